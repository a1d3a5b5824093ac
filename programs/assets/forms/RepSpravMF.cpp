/*
 * Fills a spreadsheet template with one movement document and its accounting entries. The menu
 * item leads to MenuClick, which makes a fresh TRepSpravMF, loads the template and sets DocKey;
 * Execute then calls Prepare to open the queries before the base class produces the report. The
 * template receives two data sources, Hdr and Lst, and the parameters Title and Date. The queries
 * are held in FQueries because the data sources only point at them.
 */
#include "RepSpravMF.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "GridMoveDoc.h"
#include "MfDocReport.h"
#include "MfRepCfg.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "XLObject.h"
#include "XLReport.h"

namespace {
// One text serves as the report's name and as the name passed for the menu item, which keeps the
// two in step.
const QString kName = QStringLiteral("Справка по форме 0504833");
}  // namespace

TRepSpravMF::TRepSpravMF(QObject* Owner) : TXLObjectSimple(Owner) {
  Arm = QStringLiteral("ASSETS");
  Comm = kName;
  SetReportName(kName);
}

TRepSpravMF::~TRepSpravMF() = default;

// Rebuilds all the report's data for DocKey. The data sources are emptied before FQueries, as they
// point at the queries held there. The entries are sorted by column number 10, the Name, so a
// column put in before it shifts that number.
void TRepSpravMF::Prepare() {
  Report()->ClearParams();
  Report()->DataSources.clear();
  FQueries.clear();
  auto open = [this](const QStringList& Lines) { return OpenHeldQuery(FQueries, Lines); };
  const QString key = QString::number(DocKey);
  // A FlgDir other than 1, 2 or 3 gives a NULL Title.
  TAmbQuery* hdr = open({QStringLiteral("SELECT Pay.Name CrName, Pay.Okpo, Pay.BuhDol, Pay.BuhFio,"),
                         QStringLiteral("CASE Doc.FlgDir WHEN 1 THEN 'Акт приемки-передачи' WHEN 3 THEN 'Списание' WHEN 2 THEN 'Внутреннее перемещение' END Title,"),
                         QStringLiteral("Doc.DocNum, Doc.DocDate, Doc.DocDate DAteDem"),
                         QStringLiteral("FROM MfMoveDoc Doc LEFT OUTER JOIN AmbReg Reg ON Reg.Id = Doc.Reg"),
                         QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code = Reg.FirmCode WHERE Doc.i_key = ") + key});
  TXLDataSource h;
  h.Alias = QStringLiteral("Hdr");
  h.DataSet = hdr;
  Report()->DataSources.push_back(h);
  const TDateTime date = RowDate(hdr, QStringLiteral("DocDate"));
  // For FlgDir 3 and number 17 this reads: к документу "Списание" от, the date, № 17.
  Report()->SetParam(QStringLiteral("Title"), Variant(QStringLiteral("к документу \"") + CorrField(hdr, QStringLiteral("Title")) +
                                                      QStringLiteral("\" от ") + DateTextDmy(Variant(date)) + QStringLiteral(" № ") +
                                                      CorrField(hdr, QStringLiteral("DocNum"))));
  // Stays empty for a document without a date; 5 March 2024 gives "за 5 марта 2024".
  QString day;
  if (!date.IsZero()) {
    int y, m, d;
    date.DecodeDate(y, m, d);
    day = QStringLiteral("за ") + QString::number(d) + QLatin1Char(' ') + MonthNameGenitive(m) + QLatin1Char(' ') + QString::number(y);
  }
  Report()->SetParam(QStringLiteral("Date"), Variant(day));
  // One row per entry whose header and own reference are both a line of the document.
  TAmbQuery* lst = open({QStringLiteral("SELECT ''::text EmpName, 1::float8 Cnt, left(Zho.Shifr, 10) Zho, prv.Deb, prv.DebCBC, prv.DebCOSGU,"),
                         QStringLiteral("prv.Cre, prv.CreCBC, prv.CreCOSGU, left(Mov.Name, 60) Name, prv.SumPrv"),
                         QStringLiteral("FROM MfMove Mov JOIN BUHPROV prv ON lower(prv.HTable_Id) = 'mfmove' AND prv.HDoc_Id = Mov.i_key"),
                         QStringLiteral("  AND lower(prv.Table_Id) = 'mfmove' AND prv.Doc_Id = Mov.i_key"),
                         QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id = prv.ZhoCode"),
                         QStringLiteral("WHERE Mov.DocCode = ") + key,
                         QStringLiteral("ORDER BY 10 NULLS FIRST, prv.Deb NULLS FIRST, prv.DebCBC NULLS FIRST, prv.DebCOSGU NULLS FIRST,"
                                        " prv.Cre NULLS FIRST, prv.CreCBC NULLS FIRST, prv.CreCOSGU NULLS FIRST, prv.KeyProv")});
  // Makes a side show its full account, joined from three fields of the current row, such as
  // DebCBC, Deb and DebCOSGU. The inner handler copies lst and Side because it runs after Prepare
  // has returned.
  auto account = [lst](const QString& Side) {
    if (TField* f = lst->FindField(Side))
      f->OnGetText = [lst, Side](TField&, QString& Text, bool) {
        Text = FullAccountText(CorrField(lst, Side + QStringLiteral("CBC")), CorrField(lst, Side), CorrField(lst, Side + QStringLiteral("COSGU")));
      };
  };
  if (!lst->IsEmpty()) {
    account(QStringLiteral("Deb"));
    account(QStringLiteral("Cre"));
  }
  TXLDataSource l;
  l.Alias = QStringLiteral("Lst");
  l.DataSet = lst;
  l.RangeName = QStringLiteral("Lst_Range");
  // Has the report take the shown texts, and with them the full accounts set up above.
  l.DisplayTexts = true;
  Report()->DataSources.push_back(l);
}

void TRepSpravMF::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

TpSpravMF::TpSpravMF(QObject* Owner) : QObject(Owner) { setObjectName(QStringLiteral("pSpravMF")); }

// Returns null when the report tables do not exist, so the caller must expect no item. If Owner is
// not a document list, List is read at the click and not now, so it may be set later.
TRepMenuItem* TpSpravMF::CreateMenuItem(QObject* Owner, const QList<int>& Kinds) {
  if (!XLReportTablesExist()) return nullptr;
  auto* list = qobject_cast<TGridMoveDoc*>(Owner);
  return RepCfgList().CreateMenuItem(Owner, kName, [this, list](QObject* Sender) {
    if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) MenuClick(list ? list : List.data(), i->Kind);
  }, Kinds);
}

// Kinds 1 and 2 both run the report and differ in the Print flag, true for 1; 6 opens the print
// settings and 7 the template editor. Other kinds do nothing.
void TpSpravMF::MenuClick(TGridMoveDoc* From, int Kind) {
  TRepSpravMF rep;
  // Loaded before the kind is looked at: a run is refused without a template, and the editor gets
  // 2 if there is one, 1 if not.
  const bool has = rep.LoadTemplate();
  if (Kind == 1 || Kind == 2) {
    if (!has) {
      ShowMessage(QStringLiteral("Нет шаблона"));
      return;
    }
    if (!From) return;
    rep.DocKey = From->RowInt("i_key");
    // A zero key means there is no document to report on.
    if (rep.DocKey == 0) return;
    rep.Execute(Kind != 2, rep.DialogPrint);
  } else if (Kind == 6) {
    rep.EditPrintSettings();
  } else if (Kind == 7) {
    rep.EditTemplate(has ? 2 : 1);
  }
}

// Gives out the one shared object, made on first call; the menu handlers keep a pointer to it.
TpSpravMF* SpravMFHolder() {
  static QPointer<TpSpravMF> holder;
  // Owned by no window, so that it outlives any list that points it at itself.
  if (!holder) holder = new TpSpravMF(nullptr);
  return holder.data();
}
