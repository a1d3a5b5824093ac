/*
 * Builds the main window's menus, ties each command to the window or action it opens, and shows or
 * hides items by the procurement section's rights. The constructor creates the workplace object
 * first and the items next, then reads the switches, and sets visibility last, once every item
 * exists. BuildRefMenu applies visibility again after the base has rebuilt its part of the menu. A
 * new list command needs an action, a connection, a place in OpenerItems and a rule in
 * ApplyVisibility.
 */
#include "TenderMainForm.h"

#include "Budget.h"
#include "BuhSection.h"
#include "CustomRef.h"
#include "DMBmp.h"
#include "FormClass.h"
#include "FormFirmCode.h"
#include "GridRepPlpPay.h"
#include "GridRepZakAnLim.h"
#include "GridRepZakLimDistr.h"
#include "GridZakAnLimCfg.h"
#include "GridZakByOrd.h"
#include "GridZakCbcNoZak.h"
#include "GridZakClm.h"
#include "GridZakHdr.h"
#include "GridZakLimit.h"
#include "GridZakPlanGraph.h"
#include "GridZakPlanHdr.h"
#include "MenuBuh.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLReportGrid.h"
#include "ZakArm.h"
#include "ZakLimDistr.h"
#include "ZakSection.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

bool CanView(const TActionSet& Set) { return Set.test(size_t(actView)); }

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : TBudgetMainForm(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  // The application object owns the workplace object, so it is not destroyed as a child of this
  // window.
  Arm = new TZakArm(qApp);
  Arm->SetAsCurrent();
  setWindowTitle(TenderTitle);

  // Every top-level entry is inserted in front of the settings menu, so the order of insertion is
  // the order on screen: procurements, claims, planning, reports, entries, then settings.
  QAction* before = NMFConfig->menuAction();
  NGridZakHdr = new QAction(QStringLiteral("Закупки"), this);
  NGridZakHdr->setObjectName(QStringLiteral("NGridZakHdr"));
  menuBar()->insertAction(before, NGridZakHdr);
  NGridClm = new QAction(QStringLiteral("Заявки"), this);
  NGridClm->setObjectName(QStringLiteral("NGridClm"));
  menuBar()->insertAction(before, NGridClm);

  NPlan = new QMenu(QStringLiteral("Планирование"), this);
  NPlan->setObjectName(QStringLiteral("NPlan"));
  NGridZakPlanHdr = NewMenuItem(NPlan, "NGridZakPlanHdr", "Планы закупок");
  NGridZakLimDistr = NewMenuItem(NPlan, "NGridZakLimDistr", "Распределение лимитов");
  NGridZakPlanGraph = NewMenuItem(NPlan, "NGridZakPlanGraph", "Планы-графики размещения заказов");
  menuBar()->insertMenu(before, NPlan);

  NRep = new QMenu(QStringLiteral("Отчеты"), this);
  NRep->setObjectName(QStringLiteral("NRep"));
  NGridZakByOrd = NewMenuItem(NRep, "NGridZakByOrd", "Итоги по группам номенклатуры");
  NGridZakAnalByOrd = NewMenuItem(NRep, "NGridZakAnalByOrd", "Анализ закупок по номенклатуре");
  NGridRepPlpPay = NewMenuItem(NRep, "NGridRepPlpPay", "Отчет по оплатам");
  NGridRepZakAnLim = NewMenuItem(NRep, "NGridRepZakAnLim", "Анализ по лимитам (закупки)");
  NGridRepZakAnLimPlan = NewMenuItem(NRep, "NGridRepZakAnLimPlan", "Анализ по лимитам (план)");
  NGridRepZakLimDistr = NewMenuItem(NRep, "NGridRepZakLimDistr", "Распределение лимитов");
  menuBar()->insertMenu(before, NRep);

  nBuhs = new QAction(QStringLiteral("Проводки"), this);
  nBuhs->setObjectName(QStringLiteral("nBuhs"));
  menuBar()->insertAction(before, nBuhs);

  NMFConfig->addSeparator();
  NGridZakLimitDog = NewMenuItem(NMFConfig, "NGridZakLimitDog", "Лимиты по договорам");
  NGridZakLimitZapr = NewMenuItem(NMFConfig, "NGridZakLimitZapr", "Лимиты по запросам котировок");
  NGridZakAnLimCfg = NewMenuItem(NMFConfig, "NGridZakAnLimCfg", "Настройка анализа по лимитам");
  NGridZakCbcNoZak = NewMenuItem(NMFConfig, "NGridZakCbcNoZak", "Не закупки");
  NMFConfig->addSeparator();
  nArmSet = NewMenuItem(NMFConfig, "nArmSet", "Настройки программы");
  nCodeRec = NewMenuItem(NMFConfig, "nCodeRec", "Текущие реквизиты");
  nXLReportSet = NewMenuItem(NMFConfig, "nXLReportSet", "Настройка Excel отчетов");

  connect(NGridZakHdr, &QAction::triggered, this, [this] { OpenWindow<TGridZakHdr>(); });
  connect(NGridClm, &QAction::triggered, this, [this] { OpenWindow<TGridZakClm>(); });
  connect(NGridZakPlanHdr, &QAction::triggered, this, [this] { OpenWindow<TGridZakPlanHdr>(); });
  connect(NGridZakLimDistr, &QAction::triggered, this, [this] { OpenWindow<TGridZakLimDistr>(); });
  connect(NGridZakCbcNoZak, &QAction::triggered, this, [this] { OpenWindow<TGridZakCbcNoZak>(); });
  connect(NGridZakLimitDog, &QAction::triggered, this, [this] { OpenWindow<TGridZakLimitDog>(); });
  connect(NGridZakLimitZapr, &QAction::triggered, this, [this] { OpenWindow<TGridZakLimitZapr>(); });
  connect(NGridZakAnLimCfg, &QAction::triggered, this, [this] { OpenWindow<TGridZakAnLimCfg>(); });
  connect(NGridRepZakAnLim, &QAction::triggered, this, [this] { OpenWindow<TGridRepZakAnLim>(); });
  connect(NGridRepZakAnLimPlan, &QAction::triggered, this, [this] { OpenWindow<TGridRepZakAnLimPlan>(); });
  connect(NGridRepZakLimDistr, &QAction::triggered, this, [this] { OpenWindow<TGridRepZakLimDistr>(); });
  connect(NGridRepPlpPay, &QAction::triggered, this, [this] { OpenWindow<TGridRepPlpPay>(); });
  connect(NGridZakByOrd, &QAction::triggered, this, [this] { OpenWindow<TGridZakByOrd>(); });
  connect(NGridZakAnalByOrd, &QAction::triggered, this, [this] { OpenWindow<TGridZakAnalByOrd>(); });
  connect(NGridZakPlanGraph, &QAction::triggered, this, [this] { OpenWindow<TGridZakPlanGraph>(); });
  // The accounting menu is not one of the list windows, so it has its own call. The status line is
  // refreshed once that call returns.
  connect(nBuhs, &QAction::triggered, this, [this] {
    ShowBuhMenu(TFormClass::Of<TmenuBuh>());
    UpdateStatusLine();
  });
  // tender has no settings dialog of its own: the command keeps the sections' settings.
  // Without a settings dialog the command's work is unseen: the clerk is told it is done.
  connect(nArmSet, &QAction::triggered, this, [this] {
    Arm->SaveSectionSettings();
    ShowMessage(QStringLiteral("Настройки программы сохранены."));
  });
  connect(nCodeRec, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  connect(nXLReportSet, &QAction::triggered, this,
          [this] { OpenXLReportList(nXLReportSet, this, QStringLiteral("Справочники"), ModelessWindows); });
  // The check runs at each opening of the menu, so the report tables are not looked up during
  // construction.
  connect(NMFConfig, &QMenu::aboutToShow, this, [this] { NMFConfigSelect(); });

  BuildBudgetStatusLine([this] { UpdateStatusLine(); });

  // Switches already present are kept, and the command line is read only when there are none. This
  // must precede ApplyMdiSwitch, which looks for one of them.
  if (Arm->Switches.isEmpty()) Arm->ReadSwitches(ProgramArguments());
  // Lists stand beside the main window as in the other programs, so its menu and "Окна" stay
  // live while one is open.
  ModelessWindows = true;
  ApplyMdiSwitch();
  ApplyVisibility();
  // The base keeps "Окна" hidden; tender lists its open windows there.
  NMFWindows->menuAction()->setVisible(true);
  resize(1100, 700);
}

void TMainForm::ApplyMdiSwitch() {
  // Without the switch WindowCloseAction keeps the value it already had.
  if (!Arm->HasSwitch(QStringLiteral("MDI"))) return;
  WindowCloseAction = 2;
}

// The commands that open list windows. ApplyVisibility starts from this set, so an item missing
// here is not made visible again by it. The entries command and the three program-setting commands
// are left out, and their visibility does not follow the procurement rights.
QList<QAction*> TMainForm::OpenerItems() const {
  return {NGridZakHdr,      NGridClm,       NGridZakPlanHdr,  NGridZakLimDistr,     NGridZakPlanGraph, NGridZakByOrd,
          NGridZakAnalByOrd, NGridRepPlpPay, NGridRepZakAnLim, NGridRepZakAnLimPlan, NGridRepZakLimDistr,
          NGridZakLimitDog, NGridZakLimitZapr, NGridZakAnLimCfg, NGridZakCbcNoZak};
}

bool TMainForm::StartWorkstation() { return TBudgetMainForm::StartWorkstation(); }

void TMainForm::RegisterRightGroups() {
  TBudgetMainForm::RegisterRightGroups();
  // The hook may be unset, and calling an empty std::function would throw, hence the test.
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(QStringLiteral("Закупки"));
}

void TMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TBudgetMainForm::ListMenuRefs(Submenu, Numbers);
  // The classifiers OKDP, OKPD and the order's list come with their own windows: a number
  // whose reference this build does not have stays off the menu.
  for (const int n : {1, 5, 42, 44, 43, 3500, 306, 38})
    if (FindRefByNumber(n)) Numbers << n;
}

// The base goes first because the steps below work on the finished menu and status line.
// Visibility comes last, so that it has the final word on the items.
void TMainForm::BuildRefMenu() {
  TBudgetMainForm::BuildRefMenu();
  BindBudgetStatusSources();
  UpdateStatusLine();
  // The image module may not exist; the item then simply has no picture.
  if (DMBmp) DMBmp->AssignItemImage(nXLReportSet, 39, false);
  ApplyVisibility();
}

void TMainForm::ApplyVisibility() {
  TZakSection* zak = FindZakSection();
  // A missing section counts as no rights, so the items tied to it are hidden, not left as they
  // were.
  const bool view = zak && CanView(zak->ZakRights);
  // Everything is shown first and narrowed afterwards, so the method can be called repeatedly and
  // an earlier hiding does not stick when rights change. The payments report belongs to none of
  // the groups below and stays visible, which also keeps the reports menu on screen.
  for (QAction* a : OpenerItems()) a->setVisible(true);
  for (QAction* a : {NGridZakHdr, NGridZakByOrd, NGridZakAnalByOrd, NGridZakPlanHdr, NGridZakPlanGraph, NGridZakLimDistr,
                     NGridRepZakLimDistr, NGridZakAnLimCfg, NGridRepZakAnLim, NGridRepZakAnLimPlan, NGridZakCbcNoZak})
    a->setVisible(view);
  // Claims have a right of their own: a user may see them without seeing procurements, or the
  // reverse.
  NGridClm->setVisible(zak && CanView(zak->ClaimRights));
  // The two limit lists follow the settings flag alone, whatever the view right says.
  const bool settings = zak && zak->SettingFlag;
  NGridZakLimitDog->setVisible(settings);
  NGridZakLimitZapr->setVisible(settings);
  // A menu left with nothing to open goes too.
  for (QMenu* m : {NPlan, NRep}) {
    bool any = false;
    // Separators do not count as something to open. Without the view right all three planning
    // items are hidden, so the result stays false and the planning menu disappears.
    for (QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    m->menuAction()->setVisible(any);
  }
}

void TMainForm::NMFConfigSelect() {
  // Visibility is tested first, so a hidden item costs no lookup of the tables. This step only
  // hides the item and does not show it again.
  if (nXLReportSet->isVisible() && !XLReportTablesExist()) nXLReportSet->setVisible(false);
}
