/*
 * Prints two inventory forms, kInv1Report and kInv18Report, from a temporary card table through a
 * report template. A menu item made by TpInvExc leads to MenuClick, which fills a window from the
 * saved settings and, once it is accepted, writes the answers back to MfRepCfg, MfInvRepCfg and
 * InventoryPrintState. Execute then calls Prepare, which reads those same stores into report
 * parameters, so the answers must be saved before Execute. The card table must already be filled,
 * with its rows numbered in n, because page numbers are worked out from n.
 */
#include "PrInvExc.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSql.h"
#include "DateEdit.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FormInvPrn.h"
#include "GridMFInv.h"
#include "InventoryPrintState.h"
#include "MfSection.h"
#include "MfStatements.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportKind.h"
#include "SqlUtils.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace {

// Holds the single settings object, empty until MfInvRepCfg first asks for it. After
// FreeMfInvRepCfg the next request builds a new one, so a pointer kept from before the release is
// no longer valid.
std::unique_ptr<TMfInvRepCfg>& Holder() {
  static std::unique_ptr<TMfInvRepCfg> h;
  return h;
}

TDateTime MonthStartToday() {
  const QDate d = TDateTime::Today().ToDate();
  return TDateTime::FromDate(QDate(d.year(), d.month(), 1));
}

}  // namespace

// ---- settings ----

TMfInvRepCfg::TMfInvRepCfg()
    : TMfRepTexts({QStringLiteral("VidD"), QStringLiteral("Os"), QStringLiteral("NomOsn"), QStringLiteral("DatOsn"), QStringLiteral("DatBegInv"),
                   QStringLiteral("DatEndInv"), QStringLiteral("SbdInv"), QStringLiteral("Nah")}) {}

// Osn and Mesto are not kept here but passed through to the title settings, so a change made on
// either side is seen on both.
QString TMfInvRepCfg::Osn() const { return MfInvTitRepCfg()->Osn(); }
QString TMfInvRepCfg::Mesto() const { return MfInvTitRepCfg()->Mesto(); }
void TMfInvRepCfg::SetOsn(const QString& V) { MfInvTitRepCfg()->SetOsn(V); }
void TMfInvRepCfg::SetMesto(const QString& V) { MfInvTitRepCfg()->SetMesto(V); }

QString TMfInvRepCfg::DateText(TDateTime V) { return V.IsZero() ? QString() : V.ToDate().toString(QStringLiteral("dd.MM.yyyy")); }

// Reads the same dd.MM.yyyy form that DateText writes. Blank text or an impossible date such as
// "31.02.2024" comes back as the first day of the current month, so a caller never gets an empty
// date.
TDateTime TMfInvRepCfg::DateOf(const QString& Key) const {
  const QDate d = QDate::fromString(Value(Key).trimmed(), QStringLiteral("dd.MM.yyyy"));
  return d.isValid() ? TDateTime::FromDate(d) : MonthStartToday();
}

TMfInvRepCfg* MfInvRepCfg() {
  if (!Holder()) Holder() = std::make_unique<TMfInvRepCfg>();
  return Holder().get();
}

void FreeMfInvRepCfg() {
  Holder().reset();
  // The title settings go as well, since Osn and Mesto are read through them.
  FreeMfInvTitRepCfg();
}

// ---- the forms ----

TMfInvXLReport::TMfInvXLReport(const QString& ReportName, int APerPage, bool AInv18, QObject* Owner)
    : TXLObjectSimple(Owner),
      PerPage(APerPage),
      Inv18(AInv18),
      FNom(std::make_unique<TAmbQuery>()),
      FLst(std::make_unique<TAmbQuery>()),
      FIt(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("Assets");
  Comm = ReportName;
  SetReportName(ReportName);
}

// Defined here, where AmbQuery.h is included, because unique_ptr needs the complete query type to
// destroy it.
TMfInvXLReport::~TMfInvXLReport() = default;

// The number is the count of rows on a page, 25 here and 20 for the other form; Prepare divides by
// it to spread the cards over pages.
TReppInv::TReppInv(QObject* Owner) : TMfInvXLReport(kInv1Report, 25, false, Owner) {}
TReppSli::TReppSli(QObject* Owner) : TMfInvXLReport(kInv18Report, 20, true, Owner) {}

// CardTable and FillActual must be set beforehand, as both go into the SQL text built here.
void TMfInvXLReport::Prepare() {
  TXLReport* r = Report();
  // Parameters and data sources are emptied first, so that a repeated run of the same object does
  // not add its sources a second time.
  r->ClearParams();
  r->DataSources.clear();
  r->MacroAfter = Inv18 ? QString() : QStringLiteral("PrInv");
  const QString table = TempTableName(CardTable);
  QString okpo;
  // Without a current firm, or without a row for it, the OKPO parameter is still set, but empty.
  if (const int firm = CurrentFirmCode(); firm != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT OKPO FROM Firm WHERE Code=") + SqlIntLiteral(firm)});
    RunQuery(&q, true);
    if (!q.Eof()) okpo = q.Fields(0)->AsString().trimmed();
  }
  const TInventoryPrintState& st = InventoryPrintState();
  TMfRepCfg* sig = MfRepCfg();
  TMfInvRepCfg* cfg = MfInvRepCfg();
  const auto set = [r](const QString& Name, const QString& Value) { r->SetParam(Name, Variant(Value)); };
  set(QStringLiteral("FirmName"), MfOrgName());
  set(QStringLiteral("OKPO"), okpo);
  set(QStringLiteral("Num"), st.Number);
  set(QStringLiteral("Date"), TMfInvRepCfg::DateText(st.Date));
  if (Inv18) set(QStringLiteral("DatePr"), st.Date.IsZero() ? QString() : DateTextQuoted(st.Date));
  set(QStringLiteral("BosDol"), sig->MainDol());
  set(QStringLiteral("BosFio"), sig->MainFIO());
  // Members 1 to 3 go to the commission lines and members 6 to 8 (5 + i) to the Otv lines.
  // MenuClick saves the Otv inputs under the same numbers, so the two places must change together.
  for (int i = 1; i <= 3; ++i) {
    set(QStringLiteral("MDol%1").arg(i), sig->MemberDol(i));
    set(QStringLiteral("MFio%1").arg(i), sig->MemberFIO(i));
    set(QStringLiteral("OtvDol%1").arg(i), sig->MemberDol(5 + i));
    set(QStringLiteral("OtvFio%1").arg(i), sig->MemberFIO(5 + i));
  }
  set(QStringLiteral("RabDol"), sig->RabDol());
  set(QStringLiteral("RabFio"), sig->RabFIO());
  set(QStringLiteral("VidD"), cfg->VidD());
  set(QStringLiteral("Osn"), cfg->Osn());
  set(QStringLiteral("NomOsn"), cfg->NomOsn());
  set(QStringLiteral("DatOsn"), TMfInvRepCfg::DateText(cfg->DatOsn()));
  set(QStringLiteral("DAtBeg"), TMfInvRepCfg::DateText(cfg->DatBegInv()));
  set(QStringLiteral("DatEnd"), TMfInvRepCfg::DateText(cfg->DatEndInv()));
  set(QStringLiteral("Nah"), cfg->Nah());
  set(QStringLiteral("Mesto"), cfg->Mesto());
  // The typed SbdInv feeds a different parameter on each form: here it has its own, next to the
  // subdivision of the print state, while in the other branch it becomes SbdName.
  if (Inv18) {
    set(QStringLiteral("SbdInv"), cfg->SbdInv());
    set(QStringLiteral("SbdNAme"), st.Subdivision);
  } else {
    set(QStringLiteral("SbdName"), cfg->SbdInv());
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Gathers the names of the accounts met on the cards, each once and in order, to be joined by
    // commas. Accounts with no match in buhplan have a NULL name and drop out through the WHERE.
    q.SQL().Assign({QStringLiteral("SELECT DISTINCT Acc.Name FROM ") + table + QStringLiteral(" M"),
                    QStringLiteral("LEFT OUTER JOIN buhplan Acc ON Acc.Path=M.Account AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")),
                    QStringLiteral("WHERE Acc.Name IS NOT NULL ORDER BY Acc.Name")});
    RunQuery(&q, true);
    QStringList names;
    for (q.First(); !q.Eof(); q.Next()) names << q.Fields(0)->AsString().trimmed();
    set(QStringLiteral("OC"), names.join(QStringLiteral(", ")));
  }

  // Page 1 is the template's title page; the rows go PerPage to a page from page 2.
  TAmbQuery upd;
  upd.SetDatabaseName(CurrentDatabaseName());
  // With 25 rows to a page, n from 1 to 25 gives page 2 and n = 26 gives floor(25/25)+2 = 3. This
  // must run before the queries below are opened, since they select and group by NumStr.
  upd.SQL().Assign({QStringLiteral("UPDATE ") + table + QStringLiteral(" SET NumStr=floor((n-1)/") + QString::number(PerPage) +
                    QStringLiteral(")+2")});
  RunQuery(&upd, false);

  // The queries belong to the object and outlive a run, so they are closed before their database
  // and text are set again.
  for (TAmbQuery* q : {FNom.get(), FLst.get(), FIt.get()}) {
    q->Close();
    q->SetDatabaseName(CurrentDatabaseName());
  }
  FNom->SQL().Assign({QStringLiteral("SELECT DISTINCT NumStr FROM ") + table + QStringLiteral(" ORDER BY NumStr")});
  // Parameter checking is switched on before the text is assigned, so that :NumStr is taken as a
  // parameter.
  FLst->SetParamCheck(true);
  FLst->SQL().Assign({QStringLiteral("SELECT n, Name, OfcNum, MnfDate, InvNum, SerNum, Passport,"),
                      FillActual ? QStringLiteral("Cnt Cnt1, Cost Cost1,") : QStringLiteral("0 Cnt1, 0 Cost1,"),
                      QStringLiteral("Cnt, Cost FROM ") + table, QStringLiteral("WHERE NumStr = :NumStr ORDER BY n")});
  // The totals row, with str as the page after the last page of rows: 60 cards at 25 to a page
  // fill pages 2 to 4, so str is 5. kol equals the number of cards only while n runs from 1
  // without gaps. An empty table still gives one row, of NULLs.
  FIt->SQL().Assign({QStringLiteral("SELECT max(NumStr)+1 str, max(n) kol, sum(Cnt) cnt, sum(Cost) cost FROM ") + table});
  r->DataSources.push_back(TXLDataSource::Of(FNom.get(), "QNom", "QNom_range"));
  // Lst names QNom as its master, so its rows are picked for one page number at a time through
  // :NumStr.
  r->DataSources.push_back(TXLDataSource::Of(FLst.get(), "Lst", "Lst_range", "QNom"));
  r->DataSources.push_back(TXLDataSource::Of(FIt.get(), "QIt", ""));
}

void TMfInvXLReport::Execute(bool Print, bool Dialog) {
  // A guard made before Prepare, so the three queries are closed on every way out, including an
  // exception from Prepare or from the report itself.
  struct TClose {
    TMfInvXLReport* R;
    ~TClose() {
      for (TAmbQuery* q : {R->FNom.get(), R->FLst.get(), R->FIt.get()}) q->Close();
    }
  } close{this};
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ---- the window's items ----

TpInvExc::TpInvExc(TGridMFInv* AWindow, int AForm) : QObject(AWindow), Window(AWindow), Form(AForm) {
  // Form 0 is the kInv1Report form; any other value is treated as kInv18Report, here and in the
  // methods below.
  setObjectName(AForm == 0 ? QStringLiteral("pInvExc1") : QStringLiteral("pInvExc18"));
}

QAction* TpInvExc::CreateMenuItem(QObject* Owner, const TRepCfgList::TKinds& Kinds) {
  // Callers must expect null: no item is made when the report tables do not exist.
  if (!XLReportTablesExist()) return nullptr;
  const QString title = Form == 0 ? kInv1Report : kInv18Report;
  // The handler captures this, so the item must not be triggered after this object is gone. The
  // chosen kind is read from the sender, and a sender of another type is ignored.
  TRepMenuItem* item = RepCfgList().CreateMenuItem(Owner, title, [this](QObject* Sender) {
    if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) MenuClick(i->Kind);
  }, Kinds);
  item->setObjectName(Form == 0 ? QStringLiteral("nInv1") : QStringLiteral("nInv18"));
  item->setText(title);
  return item;
}

void TpInvExc::MenuClick(int Kind) {
  if (!Window) return;
  std::unique_ptr<TMfInvXLReport> rep;
  if (Form == 0)
    rep = std::make_unique<TReppInv>();
  else
    rep = std::make_unique<TReppSli>();
  rep->CardTable = Window->CardTable();
  const TDateTime date = Window->StatementDate();
  // When this returns false the method ends before the window opens, with no setting changed.
  if (!ReportKindGoesOn(*rep, Kind, {1, 2})) return;
  TFormInvPrn dlg;
  dlg.SetUse(true, false);
  dlg.eDate->SetDate(date.IsZero() ? TDateTime::Today() : date);
  TMfRepCfg* sig = MfRepCfg();
  TMfInvRepCfg* cfg = MfInvRepCfg();
  dlg.eComDol[0]->setText(sig->MainDol());
  dlg.eComFio[0]->setText(sig->MainFIO());
  // Slot 0 of the commission inputs is the Main person, so slots 1 to 5 match the member numbers
  // directly. The Otv inputs below count from 0 and are shifted to members 6 to 8.
  for (int n = 1; n <= 5; ++n) {
    dlg.eComDol[n]->setText(sig->MemberDol(n));
    dlg.eComFio[n]->setText(sig->MemberFIO(n));
  }
  for (int i = 0; i < 3; ++i) {
    dlg.eOtvDol[i]->setText(sig->MemberDol(6 + i));
    dlg.eOtvFio[i]->setText(sig->MemberFIO(6 + i));
  }
  dlg.eRabDol->setText(sig->RabDol());
  dlg.eRabFio->setText(sig->RabFIO());
  dlg.eVidD->setText(cfg->VidD());
  dlg.eOC->setText(cfg->Os());
  dlg.eOsnov->setText(cfg->Osn());
  dlg.eNom->setText(cfg->NomOsn());
  dlg.eDat->SetDate(cfg->DatOsn());
  dlg.eDatBeg->SetDate(cfg->DatBegInv());
  dlg.eDatEnd->SetDate(cfg->DatEndInv());
  dlg.eNah->setText(cfg->Nah());
  dlg.ePlace->setText(cfg->Mesto());
  dlg.eSbdInv->setText(cfg->SbdInv());
  // A cancelled window leaves the settings and the print state as they were, and nothing is
  // printed.
  if (!dlg.Run()) return;
  // This is a reference to the shared print state, not a copy; Prepare reads the date and number
  // from it.
  TInventoryPrintState& st = InventoryPrintState();
  st.Date = dlg.eDate->Date();
  st.Number = dlg.eNum->text();
  sig->SetMainDol(dlg.eComDol[0]->text().trimmed());
  sig->SetMainFIO(dlg.eComFio[0]->text().trimmed());
  for (int n = 1; n <= 5; ++n) {
    sig->SetMemberDol(n, dlg.eComDol[n]->text().trimmed());
    sig->SetMemberFIO(n, dlg.eComFio[n]->text().trimmed());
  }
  for (int i = 0; i < 3; ++i) {
    sig->SetMemberDol(6 + i, dlg.eOtvDol[i]->text());
    sig->SetMemberFIO(6 + i, dlg.eOtvFio[i]->text());
  }
  sig->SetRabDol(dlg.eRabDol->text());
  sig->SetRabFIO(dlg.eRabFio->text());
  cfg->SetVidD(dlg.eVidD->text());
  cfg->SetOs(dlg.eOC->text());
  cfg->SetOsn(dlg.eOsnov->text());
  cfg->SetNomOsn(dlg.eNom->text());
  cfg->SetDatOsn(dlg.eDat->Date());
  cfg->SetDatBegInv(dlg.eDatBeg->Date());
  cfg->SetDatEndInv(dlg.eDatEnd->Date());
  cfg->SetNah(dlg.eNah->text());
  cfg->SetMesto(dlg.ePlace->text());
  cfg->SetSbdInv(dlg.eSbdInv->text());
  // Set before Execute, because Prepare chooses the columns of the card query by it.
  rep->FillActual = dlg.cbZap->isChecked();
  // Kind 2 passes false for Print; any other kind that got this far passes true.
  rep->Execute(Kind != 2, rep->DialogPrint);
}
