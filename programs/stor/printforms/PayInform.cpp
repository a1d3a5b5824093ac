/*
 * Turns the marked stock documents of a journal into one notice, filled into an Excel template. A
 * click on the menu item finds the journal that owns the menu, takes the TpPayInform kept as a
 * child of that journal, and lets CollectNoticeDocs check the documents and fill it. The collected
 * values are then copied into a report that lives for that click, whose Execute asks for the
 * parameters, runs Prepare and hands over to the base class. Collection has to succeed before the
 * report is executed, because Prepare works from the copied keys, period and names. The component
 * outlives the click, which is how a number taken for the first notice is offered again for the
 * next one.
 */
#include "PayInform.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "XLObject.h"
#include "FormPayInform.h"
#include "GridTools.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorPrintMenu.h"
#include "StrUtils.h"
#include "XLReport.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

const QString kName = QStringLiteral("PayInform");
const QString kCaption = QStringLiteral("Извещение");
// Per-user settings section holding the keys Date, Templ and Cnt, which AskParameters reads and
// writes.
const QString kSection = QStringLiteral("PayInform");

// The journal an item of its print menu belongs to: the list holding the action whose menu
// holds the item.
TGridTools* JournalOf(QObject* Item) {
  // An item whose parent is not a menu gives null here, so the search below matches nothing and
  // the caller stops.
  auto* menu = qobject_cast<QMenu*>(Item ? Item->parent() : nullptr);
  // The menu has no direct link to its journal, so every widget of the application is tried until
  // a grid tool holds an action that opens exactly this menu.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* list = qobject_cast<TGridTools*>(w)) {
      if (!menu) continue;
      for (QAction* a : list->findChildren<QAction*>())
        if (a->menu() == menu) return list;
    }
  return nullptr;
}

}  // namespace

// ---- component ----

TpPayInform::TpPayInform(TGridTools* AJournal) : QObject(AJournal), Journal(AJournal) { setObjectName(QStringLiteral("pPayInform")); }

// The lookup relies on the object name set in the constructor and on the journal being the parent.
// Changing either would create a new component on each call and lose the proposed number. The
// journal owns the component and deletes it with itself.
TpPayInform* TpPayInform::Of(TGridTools* Journal) {
  if (!Journal) return nullptr;
  if (auto* c = Journal->findChild<TpPayInform*>(QStringLiteral("pPayInform"), Qt::FindDirectChildrenOnly)) return c;
  return new TpPayInform(Journal);
}

// Returns true only when at least one document was found and all found ones share a month and a
// recipient. After a refusal the fields may hold values of the documents read so far, so callers
// must not use them on false.
bool CollectNoticeDocs(TpPayInform& C) {
  C.Docs.clear();
  TGridTools* journal = C.Journal;
  TDataSet* ds = journal ? journal->GetDataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // Journals name the recipient column differently. With neither column present the recipient
  // stays empty and the recipient check further down is skipped.
  const QString recipient = ds->FindField(QStringLiteral("DstName")) ? QStringLiteral("DstName")
                            : ds->FindField(QStringLiteral("RecName")) ? QStringLiteral("RecName")
                                                                        : QString();
  // Locate in the loop moves the journal's cursor, so the current row is remembered first and
  // restored after a full pass.
  Variant current;
  journal->GetCurrentKey(current);
  QList<int> keys = MarkedRowKeys(journal->DataGrid(), ds, QStringLiteral("KeyDoc"));
  if (keys.isEmpty() && !current.IsNull()) keys << current.ToInt();
  bool first = true;
  QString firstRecipient;
  for (int key : keys) {
    // A marked key that can no longer be found in the data set is skipped. If this happens to all
    // of them, Docs stays empty and the result is false.
    if (!ds->Locate(QStringLiteral("KeyDoc"), Variant(key), 0)) continue;
    const TDateTime dem = ds->FieldByName(QStringLiteral("DateDem"))->AsDateTime();
    // Dates are reduced to the first of their month so that a plain comparison tests month and
    // year together: 17.03.2024 and 29.03.2024 both become 01.03.2024 and agree, while 01.04.2024
    // is refused. A missing date stays zero, so undated documents agree only with other undated
    // ones.
    const TDateTime month = dem.IsZero() ? TDateTime() : TDateTime::EncodeDate(dem.Year(), dem.ToDate().month(), 1);
    const QString rec = recipient.isEmpty() ? QString() : ds->FieldByName(recipient)->AsString().trimmed();
    if (first) {
      // A number already held by the component wins over the document's own, which keeps the first
      // proposal for later notices of this journal.
      if (C.Num.isEmpty()) C.Num = ds->FieldByName(QStringLiteral("NumDem"))->AsString().trimmed();
      C.Period = month;
      C.RecName = rec;
      firstRecipient = rec;
      // The notice names the budget of its first document.
      TField* bud = ds->FindField(QStringLiteral("BudCode"));
      C.BudCode = bud ? bud->AsInteger() : 0;
      // The component is reused, so the name of an earlier notice's budget is cleared before the
      // lookup. It stays empty for code 0 or when the reference has no such record.
      C.BudName.clear();
      if (C.BudCode != 0)
        if (TCustomRef* ref = BudgetRef(); ref && ref->ReadByCode(Variant(C.BudCode)))
          if (const TFldRec* name = ref->Record()->FindField(QStringLiteral("name"))) C.BudName = name->GetAsString().trimmed();
      first = false;
    } else {
      if (month != C.Period) {
        ShowMessage(QStringLiteral("Даты документов попадают в разные периоды"));
        return false;
      }
      if (!recipient.isEmpty() && rec != firstRecipient) {
        ShowMessage(QStringLiteral("Разные получатели"));
        return false;
      }
    }
    // The key is added only after the month and recipient checks have passed.
    C.Docs << key;
  }
  if (!current.IsNull()) journal->LocateKey(current);
  return !C.Docs.isEmpty();
}

// ---- report ----

TRepPayInform::TRepPayInform(QObject* Owner) : TXLObjectSimple(Owner), FDet(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("STOR");
  Comm = kCaption;
  SetReportName(kCaption);
}

// Defined here because the header only forward-declares TAmbQuery, and unique_ptr needs the
// complete type to delete it.
TRepPayInform::~TRepPayInform() = default;

// A zero RegDate means that nothing has been asked yet, and then both the date and the template
// text come from the user's settings. An absent or unreadable date falls back to today. The number
// is not stored in the settings, and the values are written only after the dialog is accepted.
bool TRepPayInform::AskParameters() {
  TAmbIniFile* usr = ShellUserSettingsFile();
  if (RegDate.IsZero()) {
    const QString date = usr ? usr->ReadString(kSection, QStringLiteral("Date"), QString()) : QString();
    const QDate d = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    RegDate = d.isValid() ? TDateTime::FromDate(d) : TDateTime::Today();
    Templ = usr ? usr->ReadString(kSection, QStringLiteral("Templ"), QString()) : QString();
  }
  int copies = usr ? usr->ReadInteger(kSection, QStringLiteral("Cnt"), 1) : 1;
  if (!TFormPayInform::Execute(Templ, RegDate, Num, copies)) return false;
  Copies = copies;
  if (usr) {
    // A cleared date removes the key instead of saving an empty text, so the next report starts
    // from today. A set date is written in the same dd.MM.yyyy form that is parsed above.
    if (RegDate.IsZero())
      usr->DeleteKey(kSection, QStringLiteral("Date"));
    else
      usr->WriteString(kSection, QStringLiteral("Date"), RegDate.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
    usr->WriteString(kSection, QStringLiteral("Templ"), Templ);
    usr->WriteInteger(kSection, QStringLiteral("Cnt"), copies);
  }
  return true;
}

// Reads the members filled by the click handler and by AskParameters, so it runs after both. The
// query is opened here, because the NumRec parameter at the end needs its first row.
void TRepPayInform::Prepare() {
  QStringList keys;
  for (int k : Docs) keys << SqlIntLiteral(k);
  // An empty IN list is a syntax error in SQL, so a single 0 stands in when there are no
  // documents.
  if (keys.isEmpty()) keys << QStringLiteral("0");
  TXLReport* r = Report();
  // Parameters and sources of an earlier run are removed, otherwise a second Prepare would add
  // QDet to the report again.
  r->ClearParams();
  r->DataSources.clear();
  TStorRepCfg* cfg = StorRepCfg();
  // The slashes are added whether or not a name is configured.
  auto signer = [](const QString& Name) { return QStringLiteral("/ ") + ShortenPersonName(Name.trimmed()) + QStringLiteral(" /"); };
  r->SetParam(QStringLiteral("RegDateStr"), Variant(DateTextGuillemets(RegDate)));
  r->SetParam(QStringLiteral("RegDate"), Variant(RegDate.IsZero() ? QString() : RegDate.ToDate().toString(QStringLiteral("dd.MM.yyyy"))));
  r->SetParam(QStringLiteral("BudName"), Variant(BudName));
  r->SetParam(QStringLiteral("PayName"), Variant(FirmNameOf(CurrentFirmCode())));
  r->SetParam(QStringLiteral("RecName"), Variant(RecName));
  r->SetParam(QStringLiteral("Num"), Variant(Num));
  r->SetParam(QStringLiteral("MY"), Variant(QStringLiteral("за ") + MonthYearText(Period) + QStringLiteral(" г.")));
  r->SetParam(QStringLiteral("Boss"), Variant(signer(cfg->MainFIO())));
  r->SetParam(QStringLiteral("GlBuh"), Variant(signer(cfg->BuhFIO())));

  // One row per material, document and pair of accounts: the lines' posted sums summed.
  const QString name = Templ.isEmpty() ? QStringLiteral("''") : SqlStrLiteral(Templ + QLatin1Char(' '));
  FDet->Close();
  FDet->SetDatabaseName(CurrentDatabaseName());
  // Name is assembled from the user's text, the document's number and date, and the material. With
  // the text "Акт", number 12, date 05.03.2024 and material "Бумага" it reads "Акт 12 от
  // 05.03.2024 Бумага"; a blank number or a null date simply drops its part. The postings are
  // matched by document and by line, each with its table name, and the inner joins leave out lines
  // that have no posting. The sum is taken from the line, not from the posting.
  FDet->SQL().Assign(
      {QStringLiteral("SELECT Tmp.NumRec,Tmp.DateRec,Tmp.Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.Cre,Tmp.CreCBC,Tmp.CreCOSGU,"),
       QStringLiteral("trim(") + name +
           QStringLiteral("||COALESCE(NULLIF(trim(Tmp.NumRec),'')||' ','')||CASE WHEN Tmp.DateRec IS NULL THEN '' ELSE 'от '||"
                          "to_char(Tmp.DateRec,'DD.MM.YYYY')||' ' END||COALESCE(Tmp.Name,'')) Name,"),
       QStringLiteral("Tmp.Deb Debet,Tmp.Cre Credit,SUM(Tmp.SumPrv) SumPrv FROM ("),
       QStringLiteral("SELECT Nom.Name,Doc.NumDem NumRec,Doc.DateDem DateRec,Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,"
                      "Lst.SumProv SumPrv FROM stordoc Doc JOIN storlsn Lst ON Lst.DocCode=Doc.KeyDoc"),
       QStringLiteral("JOIN Nomenclature Nom ON Nom.KeyNom=Lst.NomSrc"),
       QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Doc.KeyDoc AND Prv.HTable_Id='stordoc' AND Prv.Doc_Id=Lst.KeyLsn AND Prv.Table_Id='storlsn'"),
       QStringLiteral("WHERE Doc.KeyDoc IN (") + keys.join(QLatin1Char(',')) + QStringLiteral(")) Tmp"),
       QStringLiteral("GROUP BY Tmp.DateRec,Tmp.NumRec,Tmp.Name,Tmp.Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.Cre,Tmp.CreCBC,Tmp.CreCOSGU"),
       QStringLiteral("ORDER BY Tmp.DateRec,Tmp.NumRec,Tmp.Name,Tmp.Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.Cre,Tmp.CreCBC,Tmp.CreCOSGU")});
  RunQuery(FDet.get(), true);
  // The handlers replace only the displayed text and leave the raw account code in the field. They
  // read the classification columns of the same row, so DebCBC, DebCOSGU, CreCBC and CreCOSGU must
  // stay in the SELECT although they are not printed on their own.
  if (TField* f = FDet->FindField(QStringLiteral("Debet")))
    f->OnGetText = [](TField& F, QString& Text, bool) {
      TDataSet* d = F.DataSet();
      Text = FullAccountText(d->FieldByName(QStringLiteral("DebCBC"))->AsString(), F.AsString(), d->FieldByName(QStringLiteral("DebCOSGU"))->AsString());
    };
  if (TField* f = FDet->FindField(QStringLiteral("Credit")))
    f->OnGetText = [](TField& F, QString& Text, bool) {
      TDataSet* d = F.DataSet();
      Text = FullAccountText(d->FieldByName(QStringLiteral("CreCBC"))->AsString(), F.AsString(), d->FieldByName(QStringLiteral("CreCOSGU"))->AsString());
    };
  r->AddSource(FDet.get(), QStringLiteral("QDet"), QStringLiteral("QDet"));
  // The rows are sorted by date and then number, so this is the number of the earliest document.
  // An empty result gives an empty parameter.
  r->SetParam(QStringLiteral("NumRec"), Variant(FDet->IsEmpty() ? QString() : FDet->FieldByName(QStringLiteral("NumRec"))->AsString().trimmed()));
}

// Leaving the dialog ends the call before any parameter is set or any query is run.
void TRepPayInform::Execute(bool Print, bool Dialog) {
  if (!AskParameters()) return;
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ---- the item ----

void PayInformItemClick(QObject* Sender) {
  auto* item = dynamic_cast<TRepMenuItem*>(Sender);
  if (!item) return;
  TRepPayInform rep;
  const bool has = rep.LoadTemplate();
  // Kinds 6 and 7 are served before the template check, so the print settings and the template can
  // be edited while there is no template yet.
  if (item->Kind == 6) {
    rep.EditPrintSettings();
    return;
  }
  if (item->Kind == 7) {
    rep.EditTemplate(has ? 2 : 1);
    return;
  }
  // Unknown kinds leave silently, before the message about a missing template can appear.
  if (item->Kind != 1 && item->Kind != 2 && item->Kind != 3 && item->Kind != 5) return;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return;
  }
  TpPayInform* c = TpPayInform::Of(JournalOf(Sender));
  if (!c || !CollectNoticeDocs(*c)) return;
  // The values are copied, so a number changed in the report's dialog is not carried back to the
  // component.
  rep.Period = c->Period;
  rep.RecName = c->RecName;
  rep.BudName = c->BudName;
  rep.Num = c->Num;
  rep.Docs = c->Docs;
  // Kind 2 passes false for Print; kinds 1, 3 and 5 pass true.
  rep.Execute(item->Kind != 2, rep.DialogPrint);
}

void InstallPayInform() {
  RegisterRepCfg(kName, {.Caption = kCaption});
  RegisterStorExcelPrintForm(kName, [](QObject* Owner, const TRepCfgList::TKinds& Kinds) -> QAction* {
    // The tables are tested when a journal asks for its item, not at registration. Without them
    // the factory gives null instead of an action.
    if (!XLReportTablesExist()) return nullptr;
    TRepMenuItem* item = RepCfgList().CreateMenuItem(Owner, kName, [](QObject* Sender) { PayInformItemClick(Sender); }, Kinds);
    item->setObjectName(QStringLiteral("nPayInform"));
    return item;
  });
}
