/*
 * Fills an Excel report with the accounting entries of one obligation, in one of three kinds that
 * differ in heading, summed column and posting template. A menu click stores or reads the owner
 * window's record, takes its KeyCnt and hands it to the report object, whose Prepare opens the
 * header and total queries and describes all three sources to the report engine. The kind must be
 * set before the template is loaded, because the report name comes from it. A small demo workbook
 * using the same aliases and range names is built at the end.
 */
#include "PrSprBO.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FldRec.h"
#include "GridCustomDataSet.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLReportItem.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// Sum and Template are SQL fragments pasted into the totals query in Prepare, so they may use only
// its aliases Lst and Cnt and must stay ASCII, being read as Latin-1. Report and Line are Russian
// text and are read as UTF-8.
struct TKind {
  const char* Report;
  const char* Sum;
  const char* Template;
  const char* Line;
};

// The order is the kind number less one. The third sum treats a missing amount as zero on each
// line: lines with maximum 500 and year 450, and maximum 300 and no year, give 50 + 300 = 350.
const TKind kKinds[] = {
    {"Принимаемое обязательство(конкурсные процедуры)", "SUM(Lst.SumMax)", "Cnt.OperMax", "Приняты на учет обязательства текущего года"},
    {"Принятие обязательства по завершению конкурсных процедур", "SUM(Lst.Year0)", "Cnt.Oper", "Приняты на учет обязательства текущего года"},
    {"Экономия по результатам конкурсных процедур", "SUM(COALESCE(Lst.SumMax,0)-COALESCE(Lst.Year0,0))", "Cnt.OperEkon",
     "Экономия по результатам конкурса текущего года"},
};

// Kind 1 gives index 0 and kind 3 index 2; 0 or 4 gives null, which callers must test. A new
// report object has kind 0, so it prepares nothing until SetKind is called.
const TKind* KindOf(int Kind) { return Kind >= 1 && Kind <= 3 ? &kKinds[Kind - 1] : nullptr; }

}  // namespace

QString SprBOReportName(int Kind) {
  const TKind* k = KindOf(Kind);
  return k ? QString::fromUtf8(k->Report) : QString();
}

TRepSprBO::TRepSprBO(QObject* Owner)
    : TXLObjectSimple(Owner), QHdr(std::make_unique<TAmbQuery>()), QBA(std::make_unique<TAmbQuery>()), QLst(std::make_unique<TAmbQuery>()) {
  if (TVirtualArm* arm = CurrentVirtualArm()) Arm = arm->GetArmLabel();
  for (TAmbQuery* q : {QHdr.get(), QBA.get(), QLst.get()}) q->SetDatabaseName(CurrentDatabaseName());
}

TRepSprBO::~TRepSprBO() = default;

// Sets the kind and the report name together, so that the template and the queries can't disagree.
// An unknown kind leaves the name empty.
void TRepSprBO::SetKind(int Value) {
  Kind = Value;
  SetReportName(SprBOReportName(Kind));
}

bool TRepSprBO::Prepare() {
  const TKind* k = KindOf(Kind);
  if (!k) return false;
  const QString key = SqlIntLiteral(KeyCnt);
  // The payer's requisites are those of the workstation's own legal entity.
  QHdr->Close();
  // Kind 1 is dated by DateZaj and the others by DateBO, both returned as DateReg so the code
  // below needs no case. The number and date in Osnov are coalesced because joining text with a
  // NULL in SQL would make the whole text NULL.
  QHdr->SQL().Assign(
      {QStringLiteral("SELECT Hdr.NumBO NumReg, Hdr.SumRub,") + (Kind == 1 ? QStringLiteral("Hdr.DateZaj") : QStringLiteral("Hdr.DateBO")) +
           QStringLiteral(" DateReg, OFK.Shifr OFKShifr, OFK.Name OFKName, Bp.Shifr BPShifr, Bp.Name BPName,"),
       QStringLiteral("Pay.SubAccount,Pay.Name CrName, Pay.Okpo,"), QStringLiteral("Hdr.BossDol,Hdr.BossFio,"),
       QStringLiteral("Hdr.GlBuhDol, Hdr.GlBuhFio, Hdr.RabPhone,"),
       QStringLiteral("CASE Hdr.TypeCnt WHEN 1 THEN 'Государственный контракт №' ELSE 'Договор №' END||"
                      "COALESCE(Hdr.NumBOOFK,'')||' от '||COALESCE(to_char(Hdr.DateBOOFK,'DD.MM.YYYY'),'')"),
       QStringLiteral(" Osnov"), QStringLiteral("FROM AmbContract Hdr"),
       QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=") + SqlIntLiteral(CurrentFirmCode()),
       QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Pay.BPCode"), QStringLiteral("LEFT OUTER JOIN Reference OFK ON Pay.OFKCode=OFK.Code"),
       QStringLiteral("WHERE Hdr.KeyCnt = ") + key});
  RunQuery(QHdr.get(), true);
  if (QHdr->IsEmpty()) {
    QHdr->Close();
    return false;
  }
  QBA->Close();
  // The key limits this to one obligation, so grouping by its template field gives at most one
  // row. The aggregate needs the grouping, and with it an obligation without lines, or with a
  // nonzero IsLong, gives no row instead of a row of NULLs.
  QBA->SQL().Assign({QStringLiteral("SELECT "), QString::fromLatin1(k->Sum) + QStringLiteral(" SumDoc,"),
                     QString::fromLatin1(k->Template) + QStringLiteral(" OperCode,"), SqlStrLiteral(QString::fromUtf8(k->Line)) + QStringLiteral(" Name"),
                     QStringLiteral("FROM AmbContractLst Lst"), QStringLiteral("LEFT OUTER JOIN AmbContract Cnt ON Cnt.KeyCnt=Lst.HdrCode"),
                     QStringLiteral("WHERE Lst.HdrCode = ") + key, QStringLiteral("AND COALESCE(Cnt.IsLong,0)=0"),
                     QStringLiteral("GROUP BY ") + QString::fromLatin1(k->Template)});
  RunQuery(QBA.get(), true);
  if (QBA->IsEmpty()) {
    QBA->Close();
    // The header query is already open here, so this exit closes both.
    QHdr->Close();
    return false;
  }
  TPlanRefClass* plan = BuhPlanRef();
  // Without a chart of accounts reference the account is joined by path alone, for example on
  // Prv.Deb=Deb.Path.
  const auto join = [plan](const QString& Alias, const QString& Key) {
    return plan ? plan->GetJoin(Alias, Key) : SqlLeftJoin(QStringLiteral("buhplan ") + Alias, Key + QLatin1Char('=') + Alias + QStringLiteral(".Path"));
  };
  QLst->Close();
  // Set before the text is assigned, since that text holds the parameter :OperCode. The name
  // matches the column of the totals query, which is declared as this source's master below.
  // Prepare doesn't run this query itself.
  QLst->SetParamCheck(true);
  // An entry is kept only when its debit and credit accounts together match a pair in the template
  // OperCode. The conditions on Op and Prv in WHERE also drop lines without entries, despite the
  // left joins.
  QLst->SQL().Assign({QStringLiteral("SELECT Prv.SumPrv,Prv.Deb,Prv.Cre,Zho.Shifr Zho,"), QStringLiteral("Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin DebSrcFin,"),
                      QStringLiteral("Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin CreSrcFin"), QStringLiteral("FROM AmbContractLst Lst"),
                      QStringLiteral("LEFT OUTER JOIN AmbContract Cnt ON Cnt.KeyCnt=Lst.HdrCode"),
                      QStringLiteral("LEFT OUTER JOIN BUHPROV Prv ON Prv.Table_Id=") + SqlStrLiteral(AmbContractLstTableId()) +
                          QStringLiteral(" AND Prv.Doc_Id=Lst.Id"),
                      join(QStringLiteral("Cre"), QStringLiteral("Prv.Cre")), join(QStringLiteral("Deb"), QStringLiteral("Prv.Deb")),
                      QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Prv.ZhoCode"),
                      QStringLiteral("LEFT OUTER JOIN buhdoper Op ON Deb.Plan_ID=Op.Plan_ID AND Deb.Path=Op.Deb and Cre.Plan_ID=Op.Plan_ID AND Cre.Path=Op.Cre"),
                      QStringLiteral("WHERE Op.HCode=:OperCode"), QStringLiteral("AND Lst.HdrCode = ") + key,
                      QStringLiteral("AND Prv.htable_id=") + SqlStrLiteral(AmbContractTableId()), QStringLiteral("AND Prv.hdoc_id=") + key,
                      QStringLiteral("ORDER BY Prv.DebCBC,Prv.DebCOSGU")});
  const auto text = [this](const char* Side) { return TAccGetText::ForSide(QLst.get(), Side); };
  FDebText = text("Deb");
  FCreText = text("Cre");

  TXLReport* r = Report();
  // Cleared first so that a second Prepare doesn't add the same sources again. The sources hold
  // plain pointers to queries this object owns, so it must outlive their use.
  r->DataSources.clear();
  r->ClearParams();
  const auto source = [r](TAmbQuery* Q, const char* Alias, const char* Range, const char* Master) {
    TXLDataSource s;
    s.DataSet = Q;
    s.Alias = QLatin1String(Alias);
    s.RangeName = QLatin1String(Range);
    s.MasterSourceAlias = QLatin1String(Master);
    r->DataSources.push_back(s);
  };
  // The aliases are what template cells name, as in {Hdr.CrName}, and the ranges must exist in the
  // workbook under these names.
  source(QHdr.get(), "Hdr", "Hdr", "");
  source(QBA.get(), "BA", "BA_Range", "");
  source(QLst.get(), "Lst", "Lst_range", "BA");
  const TField* date = QHdr->FieldByName(QStringLiteral("DateReg"));
  // A missing date leaves the three parts at zero, and each zero becomes empty text below.
  int y = 0, m = 0, d = 0;
  if (!date->IsNull()) date->AsDateTime().DecodeDate(y, m, d);
  r->SetParam(QStringLiteral("FDay"), Variant(d ? QString::number(d) : QString()));
  r->SetParam(QStringLiteral("FMonth"), Variant(m ? MonthNameGenitive(m) : QString()));
  // Two digits with a leading zero, so 2005 gives "05"; the demo template prints "20" before it.
  r->SetParam(QStringLiteral("FYear"), Variant(y ? QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')) : QString()));
  r->SetParam(QStringLiteral("FBudName"), Variant(CurrentBudName()));
  const QString dateText = date->IsNull() ? QString() : date->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
  r->SetParam(QStringLiteral("Title"), Variant(QStringLiteral("к документу \"Принятое бюджетное обязательство\" от ") + dateText + QStringLiteral(" № ") +
                                               QHdr->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed()));
  r->SetParam(QStringLiteral("Osnov"), Variant(QHdr->FieldByName(QStringLiteral("Osnov"))->AsString().trimmed() + QLatin1Char(',') + SprBOReportName(Kind)));
  return true;
}

// ==== the menu ====

TPr_SprBO::TPr_SprBO(QObject* Owner) : QObject(Owner) {}

// OwnerWindow should be set before this call, as it becomes the item's owner. The handler reads
// Kind at the moment of the click, so each kind needs its own object: a second call here would
// switch the first item to the new kind too.
QAction* TPr_SprBO::CreateReportMenuItem(int AKind, const QList<int>& Actions) {
  Kind = AKind;
  TRepMenuItem* item = CreateXLReportItem(OwnerWindow ? static_cast<QObject*>(OwnerWindow) : this, SprBOReportName(Kind), Actions,
                                          [this](int K) { ReportMenuClick(K); });
  if (item) item->setObjectName(QStringLiteral("nSprBO%1").arg(Kind));
  return item;
}

// Setup actions are offered first, as they need no obligation. The template is checked before the
// window is saved, so a missing one stores nothing.
void TPr_SprBO::ReportMenuClick(int Action) {
  TRepSprBO rep;
  rep.SetKind(Kind);
  const bool has = rep.LoadTemplate();
  if (RunXLSetupKind(rep, Action, has)) return;
  if (Action != 1 && Action != 2) return;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return;
  }
  int key = 0;
  if (auto* edit = qobject_cast<TChildFormAvto*>(OwnerWindow)) {
    // A window being edited is stored first; its own messages say why when it cannot be.
    if (edit->IsEditMode(edit->Mode) && !edit->SaveFromPage()) return;
    // Read after the save above, from the record as stored. A missing or null key becomes 0 and
    // ends the click silently below.
    const TFldRec* f = edit->Record ? edit->Record->FindField(QStringLiteral("KeyCnt")) : nullptr;
    key = f && !f->IsNull() ? f->GetAsInteger() : 0;
  } else if (auto* list = qobject_cast<TGridCustomDataSet*>(OwnerWindow)) {
    TDataSet* ds = list->GetDataSet();
    // From a list the current row is taken, and only when its data set is open and not empty.
    const TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("KeyCnt")) : nullptr;
    key = f && !f->IsNull() ? f->AsInteger() : 0;
  }
  if (key == 0) return;
  rep.KeyCnt = key;
  if (!rep.Prepare()) return;
  if (Action == 2) rep.BuildReport(true, QString(), false, false);
  else rep.Execute(true, rep.DialogPrint);
}

QByteArray SprBODemoTemplate(int Kind) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("demo.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  // Rows and columns count from zero here, while the names defined below use Excel's numbering:
  // row 6 is Excel row 7. The library expects UTF-8 text.
  const auto put = [ws](int Row, int Col, const QString& Text) { worksheet_write_string(ws, Row, Col, Text.toUtf8().constData(), nullptr); };
  put(0, 0, SprBOReportName(Kind));
  put(1, 0, QStringLiteral("{@Title}"));
  put(2, 0, QStringLiteral("от «{@FDay}» {@FMonth} 20{@FYear} г."));
  put(3, 0, QStringLiteral("Учреждение"));
  put(3, 1, QStringLiteral("{Hdr.CrName}"));
  put(3, 2, QStringLiteral("Лицевой счет {Hdr.SubAccount}"));
  put(4, 0, QStringLiteral("Бюджет"));
  put(4, 1, QStringLiteral("{@FBudName}"));
  put(5, 0, QStringLiteral("Основание"));
  put(5, 1, QStringLiteral("{@Osnov}"));
  put(6, 0, QStringLiteral("{BA.Name}"));
  put(6, 3, QStringLiteral("{BA.SumDoc}"));
  put(7, 0, QStringLiteral("{Lst.Deb}"));
  put(7, 1, QStringLiteral("{Lst.Cre}"));
  put(7, 2, QStringLiteral("{Lst.Zho}"));
  put(7, 3, QStringLiteral("{Lst.SumPrv}"));
  put(9, 0, QStringLiteral("Руководитель"));
  put(9, 1, QStringLiteral("{Hdr.BossDol}"));
  put(9, 2, QStringLiteral("{Hdr.BossFio}"));
  put(10, 0, QStringLiteral("Исполнитель"));
  put(10, 1, QStringLiteral("{Hdr.GlBuhFio}"));
  put(10, 2, QStringLiteral("{Hdr.RabPhone}"));
  workbook_define_name(wb, "Hdr", "=Sheet1!$A$1:$D$6");
  // Covers the total row 7 and the entry row 8, so Lst_range lies inside it, matching the master
  // and detail sources set in Prepare.
  workbook_define_name(wb, "BA_Range", "=Sheet1!$A$7:$D$8");
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$8:$D$8");
  // Closing is what writes the file, so it must come before the read. The bytes are returned
  // because the temporary folder is deleted on return; if the file can't be opened the result is
  // empty.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
