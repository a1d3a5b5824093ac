/*
 * Builds the INV-3 inventory list as a template-driven spreadsheet report and offers it from the
 * inventory window's menu. A click takes the number and date from the window, lets the user
 * confirm the commission in a dialog, and then runs the report. Before the build the rows of the
 * temporary table #Inven are assigned to sheets. Three queries over that table then feed the
 * template: the sheet numbers, the lines of a sheet, and one row of totals. The settings must be
 * saved before Execute, because Prepare reads the signatories back from the configuration.
 */
#include "PrInvExStor.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FltInvenForm.h"
#include "FormStorCfgInv.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StrUtils.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace {

QString Inven() { return TempTableName(QStringLiteral("#Inven")); }

}  // namespace

// The queries live as long as the report object, because Prepare hands their bare pointers to the
// data sources.
TReppInv::TReppInv(QObject* Owner)
    : TXLObjectSimple(Owner), FNom(std::make_unique<TAmbQuery>()), FLst(std::make_unique<TAmbQuery>()), FIt(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("STOR");
  Comm = kInv3Report;
  SetReportName(kInv3Report);
}

// Defined here, where TAmbQuery is a complete type; the header only forward-declares it, and
// unique_ptr can't delete an incomplete type.
TReppInv::~TReppInv() = default;

void TReppInv::Prepare() {
  TXLReport* r = Report();
  // Parameters and sources are emptied first, so a second Prepare on the same object doesn't add
  // the three sources again.
  r->ClearParams();
  r->DataSources.clear();
  r->MacroAfter = QStringLiteral("PrInv");
  QString firmName, okpo;
  // With firm code 0, or no matching row, both texts stay empty and are still passed as
  // parameters.
  if (const int firm = CurrentFirmCode(); firm != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT Name, OKPO FROM Firm WHERE Code=") + SqlIntLiteral(firm)});
    RunQuery(&q, true);
    if (!q.Eof()) {
      firmName = q.FieldByName(QStringLiteral("Name"))->AsString().trimmed();
      okpo = q.FieldByName(QStringLiteral("OKPO"))->AsString().trimmed();
    }
  }
  const TStorRepCfg* cfg = StorRepCfg();
  const TStorInvTitRepCfg* tit = StorInvTitRepCfg();
  const auto set = [r](const QString& Name, const QString& Value) { r->SetParam(Name, Variant(Value)); };
  set(QStringLiteral("FirmName"), firmName);
  set(QStringLiteral("OKPO"), okpo);
  set(QStringLiteral("SbdName"), tit->SbdInv());
  set(QStringLiteral("Num"), Number);
  set(QStringLiteral("Date"), DateToStrDmy(Date));
  set(QStringLiteral("BosDol"), cfg->MainDol());
  set(QStringLiteral("BosFio"), cfg->MainFIO());
  for (int i = 1; i <= 3; ++i) set(QStringLiteral("MDol%1").arg(i), cfg->DolOf(i));
  for (int i = 1; i <= 3; ++i) set(QStringLiteral("MFio%1").arg(i), cfg->FioOf(i));
  // The persons responsible sit at positions 8 to 10 of the same signatory list whose positions 1
  // to 3 gave MDol and MFio above.
  for (int i = 1; i <= 3; ++i) set(QStringLiteral("OtvDol%1").arg(i), cfg->DolOf(7 + i));
  for (int i = 1; i <= 3; ++i) set(QStringLiteral("OtvFio%1").arg(i), cfg->FioOf(7 + i));
  set(QStringLiteral("RabDol"), cfg->RabDol());
  set(QStringLiteral("RabFio"), cfg->RabFio());
  set(QStringLiteral("VidD"), cfg->Vidd());
  set(QStringLiteral("Tmc"), cfg->TMC());
  set(QStringLiteral("Osn"), tit->Osn());
  set(QStringLiteral("Mesto"), tit->Mesto());
  set(QStringLiteral("NumPrik"), cfg->NumPrik());
  set(QStringLiteral("DatePrik"), cfg->DatePrik());
  set(QStringLiteral("DatBeg"), cfg->BegDate());
  set(QStringLiteral("DatEnd"), cfg->EndDate());

  // Sheet 1 is the title; the lines go 25 to a sheet from sheet 2. A failure is shown and the
  // build goes on with the numbers as they were.
  TAmbQuery upd;
  upd.SetDatabaseName(CurrentDatabaseName());
  upd.SQL().Assign({QStringLiteral("UPDATE ") + Inven(), QStringLiteral("  SET NumStr=floor((n-1)/25)+2")});
  TryRunQuery(&upd, false);

  for (TAmbQuery* q : {FNom.get(), FLst.get(), FIt.get()}) {
    q->Close();
    q->SetDatabaseName(CurrentDatabaseName());
  }
  // The master source: one row per sheet, for which the template repeats its QNom_range block.
  FNom->SQL().Assign({QStringLiteral("SELECT DISTINCT NumStr "), QStringLiteral(" FROM ") + Inven(), QStringLiteral(" ORDER BY NumStr")});
  // Both variants yield the columns Cnt1 and SumAll1, so the template needs no change: either
  // copies of the accounting figures or zeros.
  const QString actual = ActualFromAccounting ? QStringLiteral(",Cnt Cnt1,SumAll SumAll1") : QStringLiteral(",0 Cnt1,0 SumAll1");
  FLst->SetParamCheck(true);
  // The detail source: :NumStr is tied to the sheet number of the QNom row through the master
  // alias given below.
  FLst->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("n,NumStr,Shifr,Name,Edizm,EdName,Cost,Cnt,account,InvNum,SumAll") + actual,
                      QStringLiteral("FROM ") + Inven(), QStringLiteral("WHERE NumStr = :NumStr"), QStringLiteral("ORDER BY n")});
  // With 30 lines the last sheet is 3, so str is 4, the number of the sheet after the lines; kol
  // is 30 as long as n runs from 1 without gaps.
  FIt->SQL().Assign({QStringLiteral("SELECT max(NumStr)+1 str ,max(n) kol,sum(Cnt) cnt,sum(SumAll) SumAll FROM ") + Inven()});
  r->DataSources.push_back(TXLDataSource::Of(FNom.get(), "QNom", "QNom_range"));
  r->DataSources.push_back(TXLDataSource::Of(FLst.get(), "Lst", "Lst_range", "QNom"));
  // One row of totals without a range: its marks stand wherever the template puts them.
  r->DataSources.push_back(TXLDataSource::Of(FIt.get(), "QIt", ""));
}

void TReppInv::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ---- the inventory window's item ----

TpInvExc::TpInvExc(TFFltInvenForm* AWindow) : QObject(AWindow), Window(AWindow) { setObjectName(QStringLiteral("pInvExc")); }

// The handler reads the chosen kind from the menu item that sent the click, so one function serves
// print, view, settings and template editing.
QAction* TpInvExc::CreateItem(QObject* Owner) {
  TRepMenuItem* item = RepCfgList().CreateMenuItem(Owner, kInv3Report, [this](QObject* Sender) {
    if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) Click(i->Kind);
  }, {1, 2, 6, 7});
  item->setObjectName(QStringLiteral("nInvExc"));
  item->setText(kInv3Report);
  item->setProperty("Tag", 2000);
  return item;
}

void TpInvExc::Click(int Kind) {
  // Window is a QPointer and turns null once the window is destroyed.
  if (!Window) return;
  TReppInv rep;
  rep.Number = Window->eNum->text();
  rep.Date = Window->eDate->Date();
  if (!StartXLReportKind(rep, Kind, {1, 2, 3, 5})) return;
  {
    // The dialog lives in its own block, so it is gone before the report runs; its check box must
    // therefore be read here. Cancelling ends the click with nothing saved.
    TFormStorCfgInv params;
    if (!params.Run()) return;
    params.SaveToCfg(true);
    rep.ActualFromAccounting = params.cbZap->isChecked();
  }
  // Kind 2 is the view; the other kinds that get this far are sent to print.
  rep.Execute(Kind != 2, rep.DialogPrint);
}
