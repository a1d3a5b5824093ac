/*
 * Builds the card of material assets, form 0504041, as a spreadsheet report for one or several
 * stock cards, and installs the stock statements into the program. Prepare sets up a master query
 * with one row per card and a detail query with that card's movements, which the report links
 * through the key of the current card. The menu handler asks for the signatory and the date, saves
 * the signatory to the configuration that Prepare reads, and then runs the report for the current
 * or the marked cards. InstallStorStatements registers the settings and the template macro and
 * hooks the items into the card window's print menu.
 */
#include "RepKart0504041.h"

#include "DragMet.h"
#include "FltInvenForm.h"
#include "PrInven.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "GridStorCard.h"
#include "PrKartM17.h"
#include "PrStorForms.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorPrintHooks.h"
#include "StrUtils.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

// The key under which the settings are registered and the menu item is created, so both places
// must use the same constant.
const QString kName = QStringLiteral("Kart0504041");
const QString kCaption = QStringLiteral("Карточка МЦ (ф. 0504041)");

// Returns an SQL expression, not a name. Firm 7 gives a subselect on Code = 7 wrapped in COALESCE;
// firm 0 gives an empty string literal. Either way the FirmName column exists and isn't null when
// the firm is missing.
QString CurrentFirmNameSql() {
  const int firm = CurrentFirmCode();
  if (firm == 0) return QStringLiteral("''");
  return QStringLiteral("COALESCE((SELECT Name FROM Firm WHERE Code = ") + SqlIntLiteral(firm) + QStringLiteral("), '')");
}

}  // namespace

TRepKart0504041::TRepKart0504041(QObject* Owner)
    : TXLObjectSimple(Owner), FTtl(std::make_unique<TAmbQuery>()), FLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("STOR");
  Comm = kCaption;
  SetReportName(kCaption);
}

// Defined here because the unique_ptr members need the complete TAmbQuery to delete it.
TRepKart0504041::~TRepKart0504041() = default;

void TRepKart0504041::Prepare() {
  QStringList keys;
  for (int k : Cards) keys << QString::number(k);
  // An empty IN () is a syntax error in SQL, so key 0 takes the place of an empty list.
  if (keys.isEmpty()) keys << QStringLiteral("0");
  FTtl->Close();
  FTtl->SetDatabaseName(CurrentDatabaseName());
  // The outer joins keep a card in the report even when its item, person, account or warehouse
  // isn't found; those names are then null. Cards come out by key and not in the order they were
  // marked. The keys are integers, so they can be joined into the text unquoted.
  FTtl->SQL().Assign(
      {QStringLiteral("SELECT Card.KeyCard KeyCard, Card.DefCode, Card.place, Card.edpac, Card.cntpac, Card.cnt, Card.CurSum Summa,"),
       QStringLiteral("Card.restdate, Card.Cost, Card.NomCode, Nom.Name NomName, Nom.Shifr NomShifr, Nom.EdIzm NomEdIzm, Nom.Classifier NomClass,"),
       CurrentFirmNameSql() + QStringLiteral(" FirmName, Card.RspCode, Emp.Name EmpName, Sbd.Name SbdName,"),
       QStringLiteral("Card.Account CardAccount, Acc.Name AccName, Card.BudCode, Card.SklCode, Skl.Name SklName,"),
       QStringLiteral("Card.PacCode, Pac.Name PacName, 0 ResCnt"),
       QStringLiteral("FROM storcard Card"),
       QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keynom = Card.NomCode"),
       QStringLiteral("LEFT OUTER JOIN AllRef Emp ON Emp.CodeSpr = 3 AND Emp.Code = Card.RspCode"),
       QStringLiteral("LEFT OUTER JOIN Employee E ON E.KeyEmp = Card.RspCode"),
       QStringLiteral("LEFT OUTER JOIN Buhplan Acc ON Acc.Path = Card.Account AND Acc.Plan_id = ") + SqlStrLiteral(CurrentPlanId()),
       QStringLiteral("LEFT OUTER JOIN Reference Skl ON Skl.Code = Card.SklCode"),
       QStringLiteral("LEFT OUTER JOIN Reference Pac ON Pac.Code = Card.PacCode"),
       QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd = E.SbdCode"),
       QStringLiteral("WHERE Card.KeyCard IN (") + keys.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY Card.KeyCard")});
  // A line shows only the side that concerns this card; one from a card to itself is listed once.
  FLst->Close();
  FLst->SetDatabaseName(CurrentDatabaseName());
  FLst->SetParamCheck(true);
  // :KeyCard is the key of the master row. For a line that moves goods from card 12 to card 15,
  // the pass for card 12 fills the Src columns and shows zeros in the Dst ones, and the pass for
  // card 15 does the reverse.
  FLst->SQL().Assign(
      {QStringLiteral("SELECT Doc.keydoc, Lsn.KeyLsn, Doc.defcode, Doc.place, Doc.NumReg, Doc.DateReg, Doc.NumDem, Doc.DateDem,"),
       QStringLiteral("Doc.SumDst, def.name DefName, Lsn.CardSrc LsnCardSrc, Lsn.CardDst LsnCardDst,"),
       QStringLiteral("CASE WHEN Lsn.CardSrc = :KeyCard THEN Lsn.CntSrc ELSE 0 END LsnCntSrc,"),
       QStringLiteral("CASE WHEN Lsn.CardDst = :KeyCard THEN Lsn.Cnt ELSE 0 END LsnCntDst,"),
       QStringLiteral("CASE WHEN Lsn.CardSrc = :KeyCard THEN Lsn.CostSrc ELSE 0 END LsnCostSrc,"),
       QStringLiteral("CASE WHEN Lsn.CardDst = :KeyCard THEN Lsn.CostDst ELSE 0 END LsnCostDst,"),
       QStringLiteral("CASE WHEN Lsn.CardSrc = :KeyCard THEN Lsn.SumSrc ELSE 0 END LsnSumSrc,"),
       QStringLiteral("CASE WHEN Lsn.CardDst = :KeyCard THEN Lsn.SumDst ELSE 0 END LsnSumDst"),
       QStringLiteral("FROM storlsn Lsn"),
       QStringLiteral("LEFT OUTER JOIN stordoc Doc ON Doc.keydoc = Lsn.doccode"),
       QStringLiteral("LEFT OUTER JOIN stordocdef def ON def.keydoc = Doc.defcode"),
       QStringLiteral("WHERE Lsn.CardSrc = :KeyCard OR Lsn.CardDst = :KeyCard"),
       QStringLiteral("ORDER BY Doc.DateDem, Doc.NumDem, Lsn.KeyLsn")});
  // Just the master is opened here; the detail depends on a card key and is left to the report.
  RunQuery(FTtl.get(), true);

  TXLReport* r = Report();
  r->DataSources.clear();
  r->AddSource(FTtl.get(), QStringLiteral("Ttl"), QStringLiteral("Ttl"));
  TXLDataSource lst;
  lst.DataSet = FLst.get();
  lst.Alias = QStringLiteral("Lst");
  lst.RangeName = QStringLiteral("Lst");
  // Links the movements to the cards; without it the detail would have no card to take :KeyCard
  // from.
  lst.MasterSourceAlias = QStringLiteral("Ttl");
  r->DataSources.push_back(lst);
  r->ClearParams();
  TStorRepCfg* cfg = StorRepCfg();
  r->SetParam(QStringLiteral("Dol"), Variant(cfg->RabDol().trimmed()));
  // The name is set between slashes as the signature's transcript; an empty name leaves "//".
  r->SetParam(QStringLiteral("Podp"), Variant(QStringLiteral("/") + cfg->RabFio().trimmed() + QStringLiteral("/")));
  // The blank date form keeps the century and decade of this year.
  const QString year = QString::number(QDate::currentDate().year()).left(3) + QLatin1Char(' ');
  // In 2031 the stub passed for an undated form is "203" and a blank, leaving room for the last
  // digit.
  r->SetParam(QStringLiteral("DateFill"), Variant(DateTextQuotedOrBlank(year, FillDate)));
}

void TRepKart0504041::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ---- the card file window's item ----

TpKart0504041::TpKart0504041(TGridStorCard* AWindow) : QObject(AWindow), Window(AWindow) {
  setObjectName(QStringLiteral("pKart0504041"));
  // Without the report tables no menu item is made, which is why the install hook tests Item
  // before inserting it.
  if (!XLReportTablesExist()) return;
  TRepMenuItem* item = RepCfgList().CreateMenuItem(AWindow, kName, [this](QObject* Sender) {
    if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) Click(i->Kind);
  }, {1, 2, 3, 6, 7});
  item->setObjectName(QStringLiteral("nKart0504041"));
  Item = item;
}

void TpKart0504041::Click(int Kind) {
  if (!Window) return;
  TRepKart0504041 rep;
  if (!StartXLReportKind(rep, Kind, {1, 2, 3})) return;
  TStorRepCfg* cfg = StorRepCfg();
  TFormStorCfgActSp dialog;
  // The dialog is shared with another act: the part not needed here is hidden, the date panel is
  // shown, and the height is fixed to fit what remains.
  dialog.PInvVed->hide();
  dialog.PDateFill->show();
  dialog.eRabDol->setText(cfg->RabDol());
  dialog.eRabFio->setText(cfg->RabFio());
  dialog.EDateFill->setText(DateToStrDmy(TDateTime::FromDate(QDate::currentDate())));
  dialog.setFixedHeight(163);
  if (!dialog.Run()) return;
  // Saved before Execute, since Prepare takes the position and name from the configuration and not
  // from the dialog.
  cfg->SetValue(QStringLiteral("RabDol"), dialog.eRabDol->text().trimmed());
  cfg->SetValue(QStringLiteral("RabFio"), dialog.eRabFio->text().trimmed());
  // The date goes to the report object alone and isn't stored, so the next dialog again starts
  // with today.
  rep.FillDate = StrToDateDmy(dialog.EDateFill->text().trimmed());
  if (Kind == 1 || Kind == 2) {
    Variant key;
    Window->GetCurrentKey(key);
    // No current card, as in an empty list, means there is nothing to print.
    if (key.IsNull()) return;
    rep.Cards = {key.ToInt()};
    rep.Execute(Kind == 1, rep.DialogPrint);
    return;
  }
  // Every marked card in one workbook; the current one when none is marked.
  TAmbDBGrid* grid = Window->DataGrid();
  // Marking the current row lets the one call below cover both cases.
  if (grid && grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  rep.Cards = MarkedRowKeys(grid, Window->GetDataSet(), QStringLiteral("KeyCard"));
  // Kind 3 builds the workbook without sending it to the printer.
  rep.Execute(false, rep.DialogPrint);
  Variant key;
  Window->GetCurrentKey(key);
  if (!key.IsNull()) Window->LocateKey(key);
  Window->Reopen();
}

void InstallStorStatements() {
  RegisterRepCfg(kName, {.Caption = kCaption});
  RegisterInvenVedCfg();
  InstallDragMetReports();
  // INV-3's sheets are laid out by its template; nothing is left to do after the build.
  RegisterXLMacro(QStringLiteral("PrInv"), [](TXLWorkbook&) {});
  StorPrintHooks::CardPrintItems = [](TGridStorCard* Window) {
    // The handler is a child of the window, which deletes it, so the plain new needs no matching
    // delete.
    auto* p = new TpKart0504041(Window);
    // Puts the item first in the menu. For an empty menu value(0) gives null, and insertAction
    // then simply appends.
    if (p->Item && Window->nPrints) Window->nPrints->insertAction(Window->nPrints->actions().value(0), p->Item);
    AddKartM17Item(Window);
    AddInvenCardItem(Window);
  };
}
