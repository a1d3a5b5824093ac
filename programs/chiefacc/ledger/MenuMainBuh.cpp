/*
 * Builds the main window's menus on top of those of TmenuBuh, decides which items the user sees
 * and opens the windows behind them. BuildMenu makes the items and connects them; ApplyVisibility
 * shows them afresh and then hides by rights, centre and tables; nSprSelect, nArhSelect and
 * nHelpSelect settle the rest when a menu drops down. The first showEvent of the main form runs
 * the workstation's start, the first activation signals that it is done, and CloseQuery stops it.
 * The rules read shared objects such as BuhRights, HeadRights and BuhSection, which may be null,
 * and allow for that.
 */
#include "MenuMainBuh.h"
#include "ShpzRef.h"

#include "AmbApplication.h"
#include "AmbFormIni.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhOst.h"
#include "BuhRefs.h"
#include "ChiefaccArm.h"
#include "CouRights.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "CustomRef.h"
#include "DisplayFormats.h"
#include "FormFirmCode.h"
#include "FormSetAccFoAnIspBud.h"
#include "FtpUpdate.h"
#include "GridAccChg.h"
#include "GridBuhRbsHdr.h"
#include "GridBuhZabal.h"
#include "GridChkOst.h"
#include "GridDateOst.h"
#include "GridPlanCfg.h"
#include "GridUD.h"
#include "HeadRight.h"
#include "LimReport.h"
#include "NewPlan.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "StartSignal.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

// Separators do not count, so a menu left with nothing but its separator is empty for the caller
// and can be hidden as a whole.
bool AnyItemVisible(const QMenu* Menu) {
  for (const QAction* a : Menu->actions())
    if (a->isVisible() && !a->isSeparator()) return true;
  return false;
}

// The item is appended first and then moved in front of Before. A null Before leaves it at the
// end, so callers may pass an anchor they failed to find.
QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, QAction* Before = nullptr) {
  QAction* a = AddNamedMenuItem(Menu, Name, Caption, 0);
  if (Before) {
    Menu->removeAction(a);
    Menu->insertAction(Before, a);
  }
  return a;
}

}  // namespace

TmenuMainBuh::TmenuMainBuh(QWidget* Parent) : TmenuBuh(Parent) {
  setObjectName(QStringLiteral("menuMainBuh"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // The first window made takes the role of main form and a later one leaves it alone. showEvent,
  // changeEvent and CloseQuery compare against this before they start or stop the workstation.
  if (!TAmbApplication::MainForm()) TAmbApplication::SetMainForm(this);
  Arm = new TChiefaccArm(this);
  Arm->SetAsCurrent();
  Arm->SetTitle(QStringLiteral("Итогар"));
  if (HasAmbrelSwitch(ProgramArguments())) ChiefaccMesOptions().AskOnNew = true;
  setWindowTitle(ChiefaccRightGroup());
  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  // The placement is restored and kept once the window shows.
  AmbFormIni1->SetAutoSave(false);
  AmbFormIni1->Loaded();
  resize(760, 120);
  // A menu window: across the top of the screen until the clerk places it elsewhere.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // An area of 1920 pixels at 0,0 gives left 4, top 30 and width 1912. The height is the one
    // resize has just set; the 760 of width counts only when there is no screen to ask.
    const QRect area = screen->availableGeometry();
    setGeometry(area.left() + 4, area.top() + 30, area.width() - 8, height());
  }
}

TmenuMainBuh::~TmenuMainBuh() {
  // Cleared only when it points here, so that no pointer to a destroyed window stays behind and
  // another main form keeps its role.
  if (TAmbApplication::MainForm() == this) TAmbApplication::SetMainForm(nullptr);
}


// The base menu must exist first: its Nbuhs, nReports, nSpr, nCBC and nConfig are the anchors
// below. AddNamedMenu puts a new menu at the end of the bar, which is why most menus here are
// removed and inserted again before their anchor.
void TmenuMainBuh::BuildMenu() {
  TmenuBuh::BuildMenu();
  QMenuBar* bar = MainMenu;
  QAction* first = Nbuhs->menuAction();

  nDocs = new QAction(QStringLiteral("Документы"), this);
  nDocs->setObjectName(QStringLiteral("nDocs"));
  bar->insertAction(first, nDocs);
  // Works while nDocs has no submenu. Once ApplyVisibility attaches nDocsMenu, a click drops the
  // menu and nDocsDocs opens the same list.
  connect(nDocs, &QAction::triggered, this, [this] { OpenDocuments(); });
  nDocsMenu = new QMenu(QStringLiteral("Документы"), this);
  nDocsMenu->setObjectName(QStringLiteral("nDocsMenu"));
  nDocsDocs = MenuItem(nDocsMenu, "nDocsDocs", QStringLiteral("Документы"));
  nZabal = MenuItem(nDocsMenu, "nZabal", QStringLiteral("Невостребованная задолженность"));
  connect(nDocsDocs, &QAction::triggered, this, [this] { OpenDocuments(); });
  connect(nZabal, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridBuhZabal>()); });

  nLim = AddNamedMenu(bar, "nLim", QStringLiteral("Лимиты"));
  bar->removeAction(nLim->menuAction());
  bar->insertMenu(first, nLim);
  nLimRbs = MenuItem(nLim, "nLimRbs", QStringLiteral("Бюджетные данные РБС/ГРБС/ГАИФ"));
  nLimPbs = MenuItem(nLim, "nLimPbs", QStringLiteral("Бюджетные данные ПБС/АИФ"));
  nLimRas = MenuItem(nLim, "nLimRas", QStringLiteral("Расходные расписания"));
  // The numbers are the Kind of OpenBudgetData, which also keys the window, so they must stay
  // distinct: 0, 1 and 3.
  connect(nLimRbs, &QAction::triggered, this, [this] { OpenBudgetData(0); });
  connect(nLimPbs, &QAction::triggered, this, [this] { OpenBudgetData(1); });
  connect(nLimRas, &QAction::triggered, this, [this] { OpenBudgetData(3); });

  nLimExec = MenuItem(nReports, "NLimExec", QStringLiteral("Исполнение лимитов бюджетных обязательств получателем средств бюджета"));
  connect(nLimExec, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridLimExec>()); });
  // The budget reports register their openers when their library loads.
  AddOpenerItem(nReports, "nRasKasRas", QStringLiteral("Расшифовка кассового расхода"));
  nAnIspBudSvod = AddOpenerItem(nReports, "nAnIspBudSvod", QStringLiteral("Сводный анализ использования бюджета"));
  AddOpenerItem(nReports, "nLSLim", QStringLiteral("Лицевой счет главного распорядителя бюджетных средств"));
  AddOpenerItem(nReports, "nLimBO", QStringLiteral("Справка об исполнении принятых на учет бюджетных обязательств"));
  AddOpenerItem(nReports, "nLimAcc", QStringLiteral("Отчет о состоянии лицевого счета получателя бюджетных средств (2016)"));
  nSetCbcAcc = AddOpenerItem(nReports, "nSetCbcAcc", QStringLiteral("Настройка КВК для анализа использования бюджета "));
  nSetAccFoRep = MenuItem(nReports, "nSetAccFoRep", QStringLiteral("Настройка счетов для отчетов"));
  connect(nSetAccFoRep, &QAction::triggered, this, [] { EditReportAccountSettings(); });
  nBalances = MenuItem(nReports, "nBalances", QStringLiteral("Остатки по счетам"));
  connect(nBalances, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridBalance>()); });

  QAction* spr = nSpr->menuAction();
  nExcel = AddNamedMenu(bar, "nExcel", QStringLiteral("Excel"));
  bar->removeAction(nExcel->menuAction());
  bar->insertMenu(spr, nExcel);

  // "Справочники": the account groups second, their set-up after the budget codes, then the
  // document types and the cost codes.
  const QList<QAction*> refs = nSpr->actions();
  // Inserted before the present second item, it becomes the second itself. With fewer than two
  // items in the base menu it goes to the end.
  nAccGroups = MenuItem(nSpr, "nAccGroups", QStringLiteral("Группы счетов"), refs.size() > 1 ? refs.at(1) : nullptr);
  connect(nAccGroups, &QAction::triggered, this, [this] {
    if (TCustomRef* ref = BuhGrpRef()) ref->OpenWindow(this, actView);
  });
  // Read again because the insertion above has shifted the positions. With nCBC at 3 the new item
  // goes before item 4; if nCBC is missing or last, it goes to the end.
  const QList<QAction*> after = nSpr->actions();
  const int cbc = after.indexOf(nCBC);
  nAccGrpSetup = MenuItem(nSpr, "nAccGrpSetup", QStringLiteral("Настройка групп счетов"), cbc >= 0 && cbc + 1 < after.size() ? after.at(cbc + 1) : nullptr);
  connect(nAccGrpSetup, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridAccGrp>()); });
  nSpr->addSeparator();
  nDocTypes = MenuItem(nSpr, "nDocTypes", QStringLiteral("Типы документов"));
  connect(nDocTypes, &QAction::triggered, this, [this] {
    if (TCustomRef* ref = DocTypeRef()) ref->OpenWindow(this, actView);
  });
  nShpz = MenuItem(nSpr, "nShpz", QStringLiteral("Справочник ШПЗ"));
  connect(nShpz, &QAction::triggered, this, [this] {
    if (TCustomRef* ref = MfShpzRef()) ref->OpenWindow(this, actView);
  });
  connect(nSpr, &QMenu::aboutToShow, this, [this] { nSprSelect(); });

  QAction* config = nConfig->menuAction();
  nService = AddNamedMenu(bar, "nService", QStringLiteral("Сервис"));
  bar->removeAction(nService->menuAction());
  // "Сервис" and then "Архив" are both inserted before the same anchor, which leaves them in that
  // order in front of "Конфигурация".
  bar->insertMenu(config, nService);
  nLostOst = MenuItem(nService, "nLostOst", QStringLiteral("Потерянные остатки"));
  nLostAcc = MenuItem(nService, "nLostAcc", QStringLiteral("Проводки с потерянными счетами"));
  connect(nLostOst, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridChkOst_>()); });
  connect(nLostAcc, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridChkProv_>()); });

  nArh = AddNamedMenu(bar, "nArh", QStringLiteral("Архив"));
  bar->removeAction(nArh->menuAction());
  bar->insertMenu(config, nArh);
  nClosePeriod = MenuItem(nArh, "nClosePeriod", QStringLiteral("Закрытие периода"));
  nDelOst = MenuItem(nArh, "nDelOst", QStringLiteral("Удаление остатков"));
  nHistory = nullptr;
  connect(nClosePeriod, &QAction::triggered, this, [this] { ClosePeriodClick(); });
  connect(nDelOst, &QAction::triggered, this, [this] { DeleteBalancesClick(); });
  nArh->addSeparator();
  nMoveChart = MenuItem(nArh, "nMoveChart", QStringLiteral("Переход на новый план счетов"));
  nAccChg = MenuItem(nArh, "nAccChg", QStringLiteral("Изменение счетов"));
  nPlans = MenuItem(nArh, "nPlans", QStringLiteral("Планы счетов"));
  connect(nMoveChart, &QAction::triggered, this, [this] {
    // The chart is read at the click, not when the menu is built. The status line is refreshed
    // only after a completed move; a cancelled one returns false and a failed one throws past this
    // line.
    if (MoveToNewChart(CurrentPlanId())) RefreshStatus();
  });
  connect(nAccChg, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridAccChg>()); });
  connect(nPlans, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridPlanCfg>()); });
  connect(nArh, &QMenu::aboutToShow, this, [this] { nArhSelect(); });

  // "Конфигурация": the centre rights third, the rest before the exit.
  const QList<QAction*> cfg = nConfig->actions();
  // The loop runs to the end, so the last separator wins, the one before the exit. Without a
  // separator it stays null and the items below are appended.
  QAction* exitSep = nullptr;
  for (QAction* a : cfg)
    if (a->isSeparator()) exitSep = a;
  nCouRights = MenuItem(nConfig, "nCouRights", QStringLiteral("Доступы к изменению ЦОУ"), cfg.size() > 2 ? cfg.at(2) : nullptr);
  // This item and the four after it share one anchor, so they appear in the order in which they
  // are made.
  nCurFirm = MenuItem(nConfig, "nCurFirm", QStringLiteral("Текущие реквизиты"), exitSep);
  nStyle = MenuItem(nConfig, "nStyle", QStringLiteral("Общий стиль..."), exitSep);
  nFonts = MenuItem(nConfig, "nFonts", QStringLiteral("Настройка шрифтов..."), exitSep);
  nGridPrint = MenuItem(nConfig, "nGridPrint", QStringLiteral("Настройка печати таблиц"), exitSep);
  nExcelReports = MenuItem(nConfig, "nExcelReports", QStringLiteral("Excel отчеты"), exitSep);
  connect(nCouRights, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridCouHdrRights>()); });
  connect(nCurFirm, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  // Both items open the one style window.
  for (QAction* a : {nStyle, nFonts})
    connect(a, &QAction::triggered, this, [] {
      if (MainFormHooks::EditCommonStyle) MainFormHooks::EditCommonStyle();
    });
  connect(nGridPrint, &QAction::triggered, this, [] {
    if (MainFormHooks::EditGridPrintParams) MainFormHooks::EditGridPrintParams();
  });

  nHelp = AddNamedMenu(bar, "nHelp", QStringLiteral("Помощь"));
  nAbout = MenuItem(nHelp, "nAbout", QStringLiteral("О программе"));
  nFtp = MenuItem(nHelp, "NFtpLoadExe", QStringLiteral("Обновить с FTP"));
  connect(nAbout, &QAction::triggered, this, [] {
    if (MainFormHooks::ShowAbout) MainFormHooks::ShowAbout();
  });
  connect(nFtp, &QAction::triggered, this, [this] { FtpUpdateClick(); });
  connect(nHelp, &QMenu::aboutToShow, this, [this] { nHelpSelect(); });
}

// The order matters: the base decides first, then everything under this class's rules is shown,
// and from there the rules mostly take away. A rule placed before the reset would be undone by it.
void TmenuMainBuh::ApplyVisibility() {
  TmenuBuh::ApplyVisibility();
  nExcel->menuAction()->setVisible(false);
  nExcelReports->setVisible(false);
  // The base keeps only the reports it opens; these are chiefacc's own.
  for (QAction* a : {nLimExec, nSetAccFoRep, nBalances}) a->setVisible(true);
  // With no rights object the reports menu is shown; with one it is shown here only if the user
  // may view entries.
  const TBuhRights* entryRights = BuhRights();
  if (!entryRights || InActionSet(actView, entryRights->EntryRights)) nReports->menuAction()->setVisible(true);
  // The memorial orders stay hidden, as in the base.
  NMOs->menuAction()->setVisible(false);

  // Each show decides afresh.
  QList<QAction*> ruled{nCouRights, nAccGroups, nAccGrpSetup, nShpz, nDocs};
  // nHistory, once made by an earlier call, sits among the actions of nArh and is therefore reset
  // here with the others.
  for (QMenu* m : {nDocsMenu, nLim, nService, nArh}) {
    ruled << m->menuAction();
    for (QAction* a : m->actions())
      if (!a->isSeparator()) ruled << a;
  }
  for (QAction* a : ruled) a->setVisible(true);

  TBuhSection* buh = BuhSection();
  // Without a rights object this block hides nothing and makes no history item; the HeadRights and
  // centre rules below still apply.
  if (const TBuhRights* rights = BuhRights()) {
    if (!rights->Archive) {
      for (QAction* a : {nClosePeriod, nDelOst, nMoveChart, nAccChg}) a->setVisible(false);
      if (nHistory) nHistory->setVisible(false);
    } else if (buh && buh->HasPlanHst() && !nHistory) {
      // Made at most once, at the first pass where the archive right is given and the section has
      // the closing history. Later passes only show or hide it.
      nHistory = new QAction(QStringLiteral("История закрытия"), nArh);
      nHistory->setObjectName(QStringLiteral("nHistory"));
      const QList<QAction*> items = nArh->actions();
      // Placed right after "Удаление остатков", that is before the separator that follows it in
      // the menu as built.
      const int at = items.indexOf(nDelOst);
      if (at >= 0 && at + 1 < items.size()) nArh->insertAction(items.at(at + 1), nHistory);
      else nArh->addAction(nHistory);
      connect(nHistory, &QAction::triggered, this, [this] { OpenWindow(TFormClass::Of<TGridPlanHstExist>()); });
    }
  }
  // A missing rights object counts as a missing right, the reverse of the documents rule below,
  // where it means the default actions.
  if (!(HeadRights && HeadRights->CanMoveChart))
    for (QAction* a : {nMoveChart, nAccChg, nPlans}) a->setVisible(false);
  nCouRights->setVisible(HeadRights && HeadRights->CanEditCouRights);
  // Outside the head centre the four items that change data are hidden whatever the rights say;
  // the list of charts and the history are not touched by this rule.
  if (OwnCouNo() != HeadCouNo())
    for (QAction* a : {nClosePeriod, nDelOst, nMoveChart, nAccChg}) a->setVisible(false);
  nLim->menuAction()->setVisible(OwnCouNo() == kHeadBodyCou);
  const TActionSet docRights = HeadRights ? HeadRights->DocRights : MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  const bool docs = InActionSet(actView, docRights);
  nDocs->setVisible(docs);
  // With a null menu the bar item is a plain one again and its click opens the documents directly.
  // The submenu is worth having only while the table behind its second item exists.
  nDocs->setMenu(docs && TableExists(QStringLiteral("BuhZabal")) ? nDocsMenu : nullptr);

  // Must come after the item rules above. "Архив" is set both ways because nothing else rules it
  // as a whole, while the loop below may only hide: showing nLim there would undo the centre rule.
  nArh->menuAction()->setVisible(AnyItemVisible(nArh));
  for (QMenu* m : {nLim, nService})
    if (!AnyItemVisible(m)) m->menuAction()->setVisible(false);
  ApplyMessageItems();
}

// Items are made at the first pass where one of them is available and afterwards only shown or
// hidden. Without the messaging section or its hook, mes keeps its defaults.
void TmenuMainBuh::ApplyMessageItems() {
  ChiefaccHooks::TMesAvailability mes;
  TVirtualArm* arm = CurrentVirtualArm();
  if (ChiefaccHooks::MesAvailability && arm && arm->FindSection(QStringLiteral("MesSection"))) mes = ChiefaccHooks::MesAvailability();
  const bool mail = mes.Mail && ChiefaccHooks::OpenMessageList;
  const bool system = mes.Instant && mes.CanSendSystem && ChiefaccHooks::OpenSystemMessages;
  if ((mail || system) && !nMesSep) {
    // At the end of the menu's own items, before the separator of "Выход".
    const QList<QAction*> items = nConfig->actions();
    const int exitAt = items.indexOf(nExit);
    // If a separator stands directly before the exit, the new items go above it, so the exit stays
    // set apart.
    QAction* before = exitAt > 0 && items.at(exitAt - 1)->isSeparator() ? items.at(exitAt - 1) : nExit;
    nMesSep = new QAction(nConfig);
    nMesSep->setSeparator(true);
    nConfig->insertAction(before, nMesSep);
    nMessages = MenuItem(nConfig, "nMessages", QStringLiteral("Сообщения"), before);
    connect(nMessages, &QAction::triggered, this, [] {
      if (ChiefaccHooks::OpenMessageList) ChiefaccHooks::OpenMessageList();
    });
    nSysMessages = MenuItem(nConfig, "nSysMessages", QStringLiteral("Системные сообщения"), before);
    connect(nSysMessages, &QAction::triggered, this, [] {
      if (ChiefaccHooks::OpenSystemMessages) ChiefaccHooks::OpenSystemMessages();
    });
  }
  // The separator and both items are made together, so a null separator means that the two
  // pointers below are null as well.
  if (!nMesSep) return;
  nMesSep->setVisible(mail || system);
  nMessages->setVisible(mail);
  nSysMessages->setVisible(system);
}

// Only hides. Showing the item here when the table exists would override what ApplyVisibility
// decided by the user's rights.
void TmenuMainBuh::nArhSelect() {
  TBuhSection* buh = BuhSection();
  if (buh && !buh->HasPlanCfg()) nPlans->setVisible(false);
}

// Decided each time the menu opens. Both items need a section that uses account groups; the set-up
// also needs the right to view charts, and the groups need the view right that their own reference
// reports.
void TmenuMainBuh::nSprSelect() {
  TBuhSection* buh = BuhSection();
  const bool groups = buh && buh->UsesAccountGroups();
  const TBuhRights* rights = BuhRights();
  nAccGrpSetup->setVisible(groups && rights && InActionSet(actView, rights->PlanRights));
  // The groups are a reference: shown when it lets the user see them.
  TActionSet groupRights;
  if (TCustomRef* ref = BuhGrpRef()) ref->GetRights(groupRights);
  nAccGroups->setVisible(groups && InActionSet(actView, groupRights));
}

void TmenuMainBuh::nHelpSelect() {
  nAbout->setEnabled(bool(MainFormHooks::ShowAbout));
  nFtp->setVisible(FtpUpdateConfigured());
}

void TmenuMainBuh::FtpUpdateClick() {
  if (!UpdateFromFtp()) return;
  ShowMessage(QStringLiteral("Программа успешно скопировалась.\r\nНужно будет запусть ее по новой"));
  close();
}

void TmenuMainBuh::ClosePeriodClick() {
  if (ClosePeriod()) RefreshStatus();
}

// Three steps can each stop the deletion: picking the closing, the question, and DeleteClosing
// itself. The date picked in the first is the one named in the question and deleted.
void TmenuMainBuh::DeleteBalancesClick() {
  TDateTime date = OpeningBalanceDate();
  if (!SelectClosingToDelete(date)) return;
  if (!AskYesNo(QStringLiteral("Вы действительно хотите удалить остатки за ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), date), QString(), true))
    return;
  if (DeleteClosing(date)) RefreshStatus();
}

TAmbForm* TmenuMainBuh::OpenBudgetData(int Kind) {
  TAmbForm* form = nullptr;
  // One list per kind: the kind tells the windows apart.
  const bool made = FindOrCreateWindow(TFormClass::Of<TGridBuhRbsHdr>(), form, Kind + 1);
  auto* list = qobject_cast<TGridBuhRbsHdr*>(form);
  if (!list) return form;
  // A new list gets its kind before Execute runs. One found by its key, Kind + 1 (kind 3 looks for
  // 4), already has it and is only executed again.
  if (made) {
    list->SetKind(Kind);
    list->setWindowTitle(BudgetDataKindText(Kind));
  }
  list->Execute();
  // Only a visible list that is still a top-level window is moved into the MDI area; one already
  // inside is left where it is.
  if (MdiArea && list->isVisible() && list->isWindow() && !list->IsMdiChild()) list->ShowMdiChild(MdiArea);
  return list;
}

TAmbForm* TmenuMainBuh::OpenDocuments() { return OpenWindow(TFormClass::Of<TGridUD>()); }

void TmenuMainBuh::showEvent(QShowEvent* Event) {
  if (!FStartRan && TAmbApplication::MainForm() == this && !Arm->Started) {
    // Set before the start runs, so a show event that arrives while RunStart is working does not
    // start the workstation a second time.
    FStartRan = true;
    if (!Arm->RunStart()) {
      // The application is ending already; the window goes without building its menus.
      deleteLater();
      return;
    }
    if (MainFormHooks::AddRightGroup) {
      MainFormHooks::AddRightGroup(QStringLiteral("Бухгалтерские проводки"));
      MainFormHooks::AddRightGroup(ChiefaccRightGroup());
      MainFormHooks::AddRightGroup(QStringLiteral("Справочники"));
    }
    if (MainFormHooks::InstallInspectorHook) MainFormHooks::InstallInspectorHook();
  }
  // The start names the window by its title; the caption is the right group's name.
  setWindowTitle(ChiefaccRightGroup());
  AmbFormIni1->SetAutoSave(true);
  TmenuBuh::showEvent(Event);
}

void TmenuMainBuh::changeEvent(QEvent* Event) {
  TmenuBuh::changeEvent(Event);
  // Qt sends this event on losing activation too, so the active window is checked. FActivated lets
  // the rest run once in the window's life.
  if (Event->type() != QEvent::ActivationChange || !isActiveWindow() || FActivated) return;
  FActivated = true;
  TVirtualArm* arm = CurrentVirtualArm();
  if (arm && arm->FindSection(QStringLiteral("MesSection")) && ChiefaccHooks::ShowPendingMessages) ChiefaccHooks::ShowPendingMessages();
  // The first activation opens the pending messages: the start ends here.
  if (TAmbApplication::MainForm() == this && CurrentArm() && CurrentArm()->Started) SignalStartedWhenAsked(this);
}

void TmenuMainBuh::CloseQuery(bool& CanClose) {
  // Not the framework's main window: leaving is never refused or asked about.
  CanClose = true;
  AmbFormIni1->SaveIfAuto();
  // Started is checked because a window may close before its start has succeeded, and a window
  // that is not the main form must not stop the workstation.
  if (TAmbApplication::MainForm() == this && Arm->Started) Arm->Stop();
}
