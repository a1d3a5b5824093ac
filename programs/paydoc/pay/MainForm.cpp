/*
 * Builds the main window of the payment documents program and opens its lists and reports. The
 * constructor sets up the workstation object and the menus and binds each command;
 * StartWorkstation later calls ApplyVisibility, which hides what the rights, the database tables
 * or the office number rule out. The lists of orders, demands and cheques are prepared once and
 * kept in members, while other windows are looked up at each call. ShowLimWaitOrders stands apart
 * from the window and serves the drill-downs of two limit reports through hooks set in the
 * constructor.
 */
#include "MainForm.h"
#include "RepBO.h"
#include "Uvedoml.h"

#include "AmbDatabase.h"
#include "BankArm.h"
#include "Budget.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "FormDataSet.h"
#include "FormFirmCode.h"
#include "GridBankChek.h"
#include "GridPlpReestr3.h"
#include "FormImpBank.h"
#include "GridPlt.h"
#include "PrIncPorForm.h"
#include "PrPltTrebByPltForm.h"
#include "RepCfgSchV.h"
#include "ReportConfig.h"
#include "GridBnkPrv.h"
#include "GridHBank.h"
#include "GridJO0511802.h"
#include "FormSetAccFoAnIspBud.h"
#include "GridPlp.h"
#include "GridSedHdr.h"
#include "GridRasKasRas.h"
#include "GridRasKasRasByDoc.h"
#include "LimReport.h"
#include "MenuBuh.h"
#include "PltPorForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "FormBudSel.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QHash>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace paydoc {

namespace {

// Returns the separator so that a caller can keep it and hide it later, as is done with nSepSed;
// without Name it gets no object name.
QAction* Separator(QMenu* Menu, const char* Name = nullptr) {
  QAction* a = Menu->addSeparator();
  if (Name) a->setObjectName(QString::fromLatin1(Name));
  return a;
}

// The view right alone decides whether a menu item shows: a set with actAdd but without actView
// leaves the item hidden.
bool CanView(const TActionSet& Set) { return Set.test(size_t(actView)); }

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : TBudgetMainForm(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  // Passed on to PrepareListWindow when the lists of orders, demands and cheques are first opened.
  ModelessWindows = true;
  WindowCloseAction = 2;
  ProgramId = QStringLiteral("paydoc");
  // The print configurations of the demands' forms, kept under their own names.
  RegisterRepCfgSchV();
  RegisterIncPorConfig();
  CheckVersionOnStart = true;

  Arm = new TBankArm(qApp);
  // Makes this object the current workstation; handlers below reach it through CurrentVirtualArm
  // rather than through the member.
  Arm->SetAsCurrent();
  ArmTitle = QStringLiteral("Платежные документы");
  Arm->SetTitle(ArmTitle);
  setWindowTitle(ArmTitle);

  // Every top-level menu is inserted before this same action, so they stand in the order of
  // insertion: Выписки, Проводки, Документы, Отчеты, Печать бланков, and then the configuration
  // menu.
  QAction* before = NMFConfig->menuAction();
  nBorder = new QMenu(QStringLiteral("Выписки"), this);
  nBorder->setObjectName(QStringLiteral("nBorder"));
  NGHBank = NewMenuItem(nBorder, "NGHBank", "Документы");
  nBordProv = NewMenuItem(nBorder, "nBordProv", "Проводки");
  NGBnkPrv = NewMenuItem(nBorder, "NGBnkPrv", "Проводки по расч.счету");
  NGridDBankFull = NewMenuItem(nBorder, "NGridDBankFull", "Расшифровка выписок");
  menuBar()->insertMenu(before, nBorder);

  nBuhs = new QAction(QStringLiteral("Проводки"), this);
  nBuhs->setObjectName(QStringLiteral("nBuhs"));
  menuBar()->insertAction(before, nBuhs);

  nDoc = new QMenu(QStringLiteral("Документы"), this);
  nDoc->setObjectName(QStringLiteral("nDoc"));
  nPlp = NewMenuItem(nDoc, "nPlp", "Платежные поручения");
  nPlt = NewMenuItem(nDoc, "nPlt", "Платежные требования");
  nBnkChk = NewMenuItem(nDoc, "nBnkChk", "Чеки");
  N4 = Separator(nDoc, "N4");
  NGPlpReestr3 = NewMenuItem(nDoc, "NGPlpReestr3", "Реестр платежных поручений");
  // Kept in a member because ApplyVisibility hides it together with the received documents below
  // it; otherwise a bare line would remain in the menu.
  nSepSed = Separator(nDoc, "nSepSed");
  nImpDebPP = NewMenuItem(nDoc, "nImpDebPP", "Входящие П/П");
  nSedHdr = NewMenuItem(nDoc, "nSedHdr", "Реестр принятых документов");
  // The tag 0 here and 1 on nZFHdr match the kinds that their click handlers pass to
  // OpenSedRegister. The handlers use constants of their own, so changing a tag does not change
  // the register opened.
  nSedHdr->setProperty("tag", 0);
  Separator(nDoc);
  nZFHdr = NewMenuItem(nDoc, "nZFHdr", "Реестр принятых запросов");
  nZFHdr->setProperty("tag", 1);
  Separator(nDoc);
  BtnBO = NewMenuItem(nDoc, "BtnBO", "Бюджетные обязательства");
  menuBar()->insertMenu(before, nDoc);

  nRep = new QMenu(QStringLiteral("Отчеты"), this);
  nRep->setObjectName(QStringLiteral("nRep"));
  NLimExec = NewMenuItem(nRep, "NLimExec", "Исполнение лимитов бюджетных обязательств получателем средств бюджета");
  NRasKasRas = NewMenuItem(nRep, "NRasKasRas", "Расшифровка кассового расхода");
  NRasKasRasByDoc = NewMenuItem(nRep, "NRasKasRasByDoc", "Расшифровка кассового расхода по документам");
  nRepBnk = NewMenuItem(nRep, "nRepBnk", "Отчет по выпискам");
  nLimWait = NewMenuItem(nRep, "nLimWait",
                  "Исполнение лимитов бюджетных обязательств получателем средств бюджета с ожидаемыми выплатами");
  NGridJO0511802ByZho = NewMenuItem(nRep, "NGridJO0511802ByZho", "Журнал операций");
  nLSLim = NewMenuItem(nRep, "nLSLim", "Лицевой счет главного распорядителя бюджетных средств");
  nLimBO = NewMenuItem(nRep, "nLimBO", "Справка об исполнении принятых на учет бюджетных обязательств");
  nBOPlp = NewMenuItem(nRep, "nBOPlp", "Отчет по бюджетным обязательствам");
  nBORep = NewMenuItem(nRep, "nBORep", "Отчет  по БО");
  connect(nBOPlp, &QAction::triggered, this, [this] { ShowRepBOPlp(this); });
  connect(nBORep, &QAction::triggered, this, [this] { OpenWindow<TGridRepBO>(); });
  nLimAcc = NewMenuItem(nRep, "nLimAcc", "Отчет о состоянии лицевого счета получателя бюджетных средств (2016)");
  Separator(nRep);
  nSetAccFoRep = NewMenuItem(nRep, "nSetAccFoRep", "Настройка счетов для отчетов");
  menuBar()->insertMenu(before, nRep);

  nBlank = new QMenu(QStringLiteral("Печать бланков"), this);
  nBlank->setObjectName(QStringLiteral("nBlank"));
  nBlankPlp = NewMenuItem(nBlank, "nBlankPlp", "Платежное поручение");
  nBlankPlt = NewMenuItem(nBlank, "nBlankPlt", "Платежное требование");
  nBlankInPor = NewMenuItem(nBlank, "nBlankInPor", "Инкассовое поручение");
  menuBar()->insertMenu(before, nBlank);

  // The program's configuration items follow the base ones.
  Separator(NMFConfig);
  NBudCode = NewMenuItem(NMFConfig, "NBudCode", "Бюджет");
  Separator(NMFConfig);
  nCodeRec = NewMenuItem(NMFConfig, "nCodeRec", "Текущие реквизиты");
  nBord = NewMenuItem(NMFConfig, "nBord", "Настройка");
  nPlace = NewMenuItem(NMFConfig, "nPlace", "Настройка платежей");
  nSep = Separator(NMFConfig, "nSep");
  nPrnCfg = NMFConfig->addMenu(QStringLiteral("Настройка печати"));
  nPrnCfg->setObjectName(QStringLiteral("nPrnCfg"));
  nPltPorCfg = NewMenuItem(nPrnCfg, "nPltPorCfg", "Платежное поручение");
  nPltTrebCfg = NewMenuItem(nPrnCfg, "nPltTrebCfg", "Платежное требование");
  nInPorCfg = NewMenuItem(nPrnCfg, "nInPorCfg", "Инкассовое поручение");
  Separator(NMFConfig);
  nRptView = NewMenuItem(NMFConfig, "nRptView", "Просмотр отчетов");
  Separator(NMFConfig);
  nBnkImp = NewMenuItem(NMFConfig, "nBnkImp", "Импорт банков из СЭД");

  connect(nPlp, &QAction::triggered, this, [this] { OpenPlpList(); });
  connect(nBnkChk, &QAction::triggered, this, [this] { OpenBankChekList(); });
  connect(NGHBank, &QAction::triggered, this, [this] { OpenWindow<TGridHBank>(); });
  connect(nPlt, &QAction::triggered, this, [this] { OpenPltList(); });
  connect(NGPlpReestr3, &QAction::triggered, this, [this] { OpenWindow<TGridPlpReestr3>(); });
  connect(nBordProv, &QAction::triggered, this, [this] { OpenWindow<TGridBordProv>(); });
  connect(NGridJO0511802ByZho, &QAction::triggered, this, [this] { OpenWindow<TGridJO0511802ByBank>(); });
  connect(NGBnkPrv, &QAction::triggered, this, [this] { OpenWindow<TGridBnkPrv>(); });
  connect(NGridDBankFull, &QAction::triggered, this, [this] { OpenWindow<TGridDBankFull>(); });
  // The report object lives on the stack for the time of its modal window, so nothing of it
  // outlives the click.
  connect(nRepBnk, &QAction::triggered, this, [] {
    TReportBnkLst report;
    report.ShowModal();
  });
  connect(BtnBO, &QAction::triggered, this, [] {
    // The reference is looked up at each click; if number 600 is not registered, the click does
    // nothing.
    if (TCustomRef* ref = FindRefByNumber(600)) ref->OpenWindow(nullptr, 0);
  });
  connect(nImpDebPP, &QAction::triggered, this, [this] { OpenIncomingPlpList(); });
  connect(nSedHdr, &QAction::triggered, this, [this] { OpenSedRegister(0); });
  connect(nZFHdr, &QAction::triggered, this, [this] { OpenSedRegister(1); });
  connect(NLimExec, &QAction::triggered, this, [this] { OpenWindow<TGridLimExec>(); });
  connect(nLimWait, &QAction::triggered, this, [this] { OpenWindow<TGridLimWait>(); });
  connect(nLSLim, &QAction::triggered, this, [this] { OpenWindow<TGridLimLS>(); });
  connect(nLimBO, &QAction::triggered, this, [this] { OpenWindow<TGridLimBO>(); });
  connect(nLimAcc, &QAction::triggered, this, [this] { OpenWindow<TGridLimAcc>(); });
  connect(NRasKasRas, &QAction::triggered, this, [this] { OpenWindow<TGridRasKasRas>(); });
  connect(NRasKasRasByDoc, &QAction::triggered, this, [this] { OpenWindow<TGridRasKasRasByDoc>(); });
  connect(nSetAccFoRep, &QAction::triggered, this, [] { EditReportAccountSettings(); });
  // The two hooks differ in the sub-type they pass, so each report drills down into a list window
  // of its own. They capture nothing of this window and ignore the widget they are given.
  ShowWaitOrdersHook = [](QWidget*, const QString& Condition) { ShowLimWaitOrders(QStringLiteral("LimWait"), Condition); };
  ShowAccOrdersHook = [](QWidget*, const QString& Condition) { ShowLimWaitOrders(QStringLiteral("LimAcc"), Condition); };
  connect(nCodeRec, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  connect(nBlankPlp, &QAction::triggered, this, [] {
    if (TPltPorRepCfg* cfg = PltPorCfg()) cfg->PrintReport(TPrTitleFormClass(), 0, true, true);
  });
  connect(nBnkImp, &QAction::triggered, this, [this] {
    TFormImpBank form(this);
    form.Setup();
    form.ShowModal();
  });
  connect(nBlankPlt, &QAction::triggered, this, [] {
    // Key 0 asks for the form without a document, which PrintDemand in the demands list never
    // does, as it returns on such a key. The first true stands where that method passes its
    // preview flag, so a blank is previewed whatever the grid settings say.
    if (TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("PltTreb"))) cfg->PrintReport(TPrTitleFormClass(), 0, true, true);
  });
  connect(nBlankInPor, &QAction::triggered, this, [] {
    if (TRepCfg* cfg = RegisterIncPorConfig()) cfg->PrintReport(TPrTitleFormClass(), 0, true, true);
  });
  connect(nPltTrebCfg, &QAction::triggered, this, [] {
    if (TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("PltTreb"))) cfg->Setup();
  });
  connect(nInPorCfg, &QAction::triggered, this, [] {
    if (TRepCfg* cfg = RegisterIncPorConfig()) cfg->Setup();
  });
  connect(nPltPorCfg, &QAction::triggered, this, [] {
    if (TPltPorRepCfg* cfg = PltPorCfg()) cfg->Setup();
  });
  // Finds the section in the current workstation at the moment of the click, so a section
  // registered after this constructor is found too. A missing workstation or section makes the
  // command do nothing. The lambda is copied into both handlers, as the local one ends with the
  // constructor.
  const auto configure = [](const QString& Name) {
    if (TVirtualArm* arm = CurrentVirtualArm())
      if (TCustomArmSection* s = arm->FindSection(Name)) s->Configure();
  };
  connect(nBord, &QAction::triggered, this, [configure] { configure(QStringLiteral("BANK")); });
  connect(nPlace, &QAction::triggered, this, [configure] { configure(QStringLiteral("Bil")); });
  connect(NBudCode, &QAction::triggered, this, [] { ChangeBudgetDialog(); });

  // Creation adds the notices item at the end of "Документы".
  NNotices = nDoc->addAction(QStringLiteral("Уведомления"));
  NNotices->setObjectName(QStringLiteral("NNotices"));
  connect(NNotices, &QAction::triggered, this, [this] { NoticesItemClick(); });

  connect(nBuhs, &QAction::triggered, this, [] { ShowBuhMenu(TFormClass::Of<TmenuBuh>()); });
  connect(nRptView, &QAction::triggered, this, [] { ShowQueryGrid(nullptr, QStringLiteral("Просмотр отчетов")); });

  // The callback captures this window and refills the status texts from the current session.
  BuildBudgetStatusLine([this] { UpdateStatusItems(); });
  // The base keeps "Окна" hidden; paydoc's menu bar has it.
  NMFWindows->menuAction()->setVisible(true);
  resize(1100, 700);
}

// Visibility is worked out only after the base start has succeeded, since it asks for user rights
// and for tables of the database; a failed start returns at once and leaves the menus as built.
bool TMainForm::StartWorkstation() {
  if (!TBudgetMainForm::StartWorkstation()) return false;
  ApplyVisibility();
  return true;
}

// Decides each item's visibility in three passes: by rights and existing tables, then by office
// number, then by whether a menu still has something to open. Later passes only hide, so their
// order after the first one matters. Some items copy the state of others set just above them, and
// moving those lines would make them read an outdated state.
void TMainForm::ApplyVisibility() {
  TBankRight* rights = BankRight();
  // Stands in when there is no bank rights object: it contains actView, so the items depending on
  // these rights are shown.
  TActionSet all = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  const TActionSet plp = rights ? rights->PlpRights : all;
  const TActionSet plt = rights ? rights->PltRights : all;
  const TActionSet bank = rights ? rights->BankRights : all;
  const bool general = rights ? rights->GeneralSettings : true;

  // Without accounting rights the item keeps the visibility it had. It has to be settled before
  // nBordProv below, which needs both this item and NGHBank.
  if (TBuhRights* buh = BuhRights()) nBuhs->setVisible(CanView(buh->EntryRights));
  nPlp->setVisible(CanView(plp));
  nPlt->setVisible(CanView(plt));
  nDoc->menuAction()->setVisible(nPlp->isVisible() || nPlt->isVisible());
  NGHBank->setVisible(CanView(bank));
  NGridDBankFull->setVisible(NGHBank->isVisible());
  nPlace->setVisible(general);
  nBord->setVisible(general);
  nBordProv->setVisible(NGHBank->isVisible() && nBuhs->isVisible());
  nLimWait->setVisible(true);
  // The table AmbSedHdr decides for the whole group: nZFHdr, nImpDebPP and the separator nSepSed
  // copy this item's state below.
  nSedHdr->setVisible(::TableExists(QStringLiteral("AmbSedHdr")));
  nSedHdr->setProperty("tag", 0);
  nZFHdr->setVisible(nSedHdr->isVisible());
  nZFHdr->setProperty("tag", 1);
  nBnkChk->setVisible(::TableExists(QStringLiteral("BankChek")));
  nImpDebPP->setVisible(nSedHdr->isVisible());
  nSepSed->setVisible(nSedHdr->isVisible());

  const int own = OwnCouNo();
  // The head office skips this block. Elsewhere the second list is hidden, and for numbers below
  // 20 the first one as well: office 5 loses both, office 25 only the second. It must follow the
  // rights pass, which would otherwise show these items again.
  if (own != HeadCouNo()) {
    if (own < 20)
      for (QAction* a : {nBuhs, nBorder->menuAction(), NGHBank, nBordProv, nBnkChk}) a->setVisible(false);
    for (QAction* a : {nPlt, NGPlpReestr3, nImpDebPP, nSedHdr, nZFHdr, nSepSed, nBnkImp, nRepBnk}) a->setVisible(false);
  }

  // A menu left with nothing to open goes too.
  for (QMenu* m : {nBorder, nRep, nBlank, nPrnCfg}) {
    bool any = false;
    // Separators do not count, or a menu holding nothing but lines would stay. For example, nRep
    // survives the loss of nRepBnk because its other reports are still visible.
    for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    if (!any) m->menuAction()->setVisible(false);
  }
}

void TMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  // The base numbers come first and the program's own are appended. Number 14 joins them only if
  // the table AmbBank exists, which is checked at each call.
  TBudgetMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 1 << 2 << 0 << 107 << 106;
  if (::TableExists(QStringLiteral("AmbBank"))) Numbers << 14;
}

void TMainForm::BuildRefMenu() {
  TBudgetMainForm::BuildRefMenu();
  // The sources are bound after the base has built its menu, and the texts are refreshed right
  // away so that the status line does not wait for the first change.
  BindBudgetStatusSources();
  UpdateStatusItems();
}

// Rewrites every status text from the current session, so it can be called at any time and as
// often as needed. A missing budget name shows as "Не определен"; a missing database or accounting
// section leaves the user or the plan empty after its label.
void TMainForm::UpdateStatusItems() {
  const QString bud = CurrentBudName();
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  EPlace->setText(QStringLiteral("Раб.место: ") + CurrentPlace());
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->GetUserName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  PPlan->setText(QStringLiteral(" План счетов: ") + (BuhSection() ? BuhSection()->PlanId() : QString()));
  ButtonBar->setEnabled(false);
}

void TMainForm::NoticesItemClick() {
  TGridUvedoml* list = nullptr;
  FindOrCreateWindow(list, 0);
  int result = 0;
  // The hook may be unset, in which case the window is found or created but not run. It requires a
  // variable for its result, which is not used here.
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
}

TGridPlp* TMainForm::OpenPlpList() {
  // The list is created, prepared and given its rights on the first opening only; later calls go
  // straight to running the kept window. Code that must act on every opening belongs below this
  // block.
  if (!FGridPlp) {
    TGridPlp* list = nullptr;
    FindOrCreateWindow(list, 0);
    FGridPlp = list;
    // Kept for the life of the main window: closing only hides it.
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
    if (TBankRight* r = BankRight()) list->SetRights(r->PlpRights);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(FGridPlp, result);
  return FGridPlp;
}

TGridPlp* TMainForm::OpenIncomingPlpList() {
  TGridPlp* list = nullptr;
  // The 1 asks for a window apart from the ordinary orders list, which uses 0 with the same class.
  // The side and the locked status filter are set only when the call returns true, so a window
  // already open keeps its setup.
  if (FindOrCreateWindow(list, 1)) {
    list->SetStatementSide(1);
    list->LockStatusFilter();
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  return list;
}

TGridSedHdr* TMainForm::OpenSedRegister(int Kind) {
  TGridSedHdr* list = nullptr;
  // Kind serves twice: it tells the two register windows apart and selects what the list shows.
  // Rights and kind are set before the window is run, and only when the call returns true.
  if (FindOrCreateWindow(list, Kind)) {
    if (TBankRight* r = BankRight()) list->SetRights(r->BankRights);
    list->SetRegisterKind(Kind);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(list, result);
  return list;
}

TGridPlt* TMainForm::OpenPltList() {
  if (!FGridPlt) {
    TGridPlt* list = nullptr;
    FindOrCreateWindow(list, 0);
    FGridPlt = list;
    // Kept for the life of the main window: closing only hides it.
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
    if (TBankRight* r = BankRight()) list->SetRights(r->PltRights);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(FGridPlt, result);
  return FGridPlt;
}

TGridBankChek* TMainForm::OpenBankChekList() {
  // Follows the same pattern as the two lists above, but sets no rights on the list.
  if (!FGridBankChek) {
    TGridBankChek* list = nullptr;
    FindOrCreateWindow(list, 0);
    FGridBankChek = list;
    if (MainFormHooks::PrepareListWindow) MainFormHooks::PrepareListWindow(list, ModelessWindows, 1);
  }
  int result = 0;
  if (MainFormHooks::ExecuteListWindow) MainFormHooks::ExecuteListWindow(FGridBankChek, result);
  return FGridBankChek;
}

}  // namespace paydoc

void ShowLimWaitOrders(const QString& SubType, const QString& Condition) {
  // One list of each sub-type for the whole run: a later drill-down reuses it with its place and size.
  static QHash<QString, QPointer<TGridPlp>> lists;
  // The lookup adds a null entry for a sub-type not seen before. The reference points into the
  // hash and could be invalidated by another insertion, so it is not used once Execute has
  // returned.
  QPointer<TGridPlp>& kept = lists[SubType];
  // QPointer turns null when its window is destroyed, so this also holds after a list has been
  // deleted: the next call then builds and sets up a fresh one.
  if (!kept) {
    kept = new TGridPlp();
    kept->SetSubType(SubType);
    // The drill-down is for looking only: viewing and sorting are offered, the remove button is
    // disabled and the utilities menu hidden. The filter question is switched off because the
    // condition comes from the caller.
    kept->SetActions(MakeActionSet({actView, actSort}));
    kept->AskFilter = false;
    kept->KeepAskFilter = false;
    if (kept->BtnRemove) kept->BtnRemove->setEnabled(false);
    if (kept->nUtils) kept->nUtils->menuAction()->setVisible(false);
  }
  // Set on every call, outside the creation block, and before Execute: a reused list would
  // otherwise open with the condition of the previous drill-down.
  kept->FixedCondition = Condition;
  kept->Execute();
}
