/*
 * Builds the cashier's main window and keeps its menus and bottom bar in step with the program's
 * state. The constructor creates the workstation first, then the menus with their handlers, then
 * the status items and two record sources whose change callbacks refresh the bar. BuildRefMenu
 * later attaches records to those sources and applies the user's rights to the menus. Lists and
 * journals are opened by finding or creating the window, setting its mode, and running it through
 * an optional hook or its own Execute.
 */
#include "MainForm.h"

#include "AmbDatabase.h"
#include "BilCashSections.h"
#include "Budget.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "FormBudSel.h"
#include "FormDataSet.h"
#include "FormFirmCode.h"
#include "FormIni.h"
#include "GridJO0511802.h"
#include "GridKasBook.h"
#include "GridKODay.h"
#include "GridKasOrd.h"
#include "GridKasOb.h"
#include "GridKasOst.h"
#include "GridKasSOCBC.h"
#include "GridKasSo.h"
#include "KasSection.h"
#include "KassaArm.h"
#include "MenuBuh.h"
#include "RecSource.h"
#include "SessionSettings.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

// Turns a std::exception from KasSection() into null, so the menus and windows still work without
// a cash section. Callers must test the result; those that read KOAddStat fall back to 0.
TKasSection* Kas() {
  try {
    return KasSection();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : TCustomMainForm(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  // The application object is passed as owner, not the window, and the window's destructor does
  // not delete the workstation.
  Arm = new TKassaArm(qApp);
  Arm->SetAsCurrent();
  Arm->SetTitle(ArmTitle);
  // ArmTitle gets its value in the TKassaArm constructor, so the workstation has to be created
  // before the title is read.
  setWindowTitle(ArmTitle);

  // Each top-level entry is placed before this same action, so the entries stand in the order they
  // are created, with the configuration menu after them.
  QAction* before = NMFConfig->menuAction();
  NGridKODay = NewMenuBarItem(menuBar(), before, this, "NGridKODay", "КО за день");
  NKord = NewMenuBarItem(menuBar(), before, this, "NKord", "Кассовые ордера");
  nFond = NewMenuBarItem(menuBar(), before, this, "nFond", "Фондовые ордера");
  nBuhs = NewMenuBarItem(menuBar(), before, this, "nBuhs", "Проводки");
  nReports = NewSubmenu(this, "nReports", "Отчеты");
  NKassRep = NewMenuItem(nReports, "NKassRep", "Отчет кассира");
  nKasSo = NewMenuItem(nReports, "nKasSo", "Сальдо-оборотная ведомость");
  nKasPrvOb = NewMenuItem(nReports, "nKasPrvOb", "Оборотная ведомость");
  NKasSOCBC = NewMenuItem(nReports, "NKasSOCBC", "Сальдо-оборотная ведомость по КБК");
  NGridJO0511802ByZho = NewMenuItem(nReports, "NGridJO0511802ByZho", "Журнал операций");
  menuBar()->insertMenu(before, nReports);

  NMFConfig->addSeparator();
  NBudCode = NewMenuItem(NMFConfig, "NBudCode", "Бюджет");
  NKasOst = NewMenuItem(NMFConfig, "NKasOst", "Остатки по кассе");
  nCodeRec = NewMenuItem(NMFConfig, "nCodeRec", "Текущие реквизиты");
  nDefault = NewMenuItem(NMFConfig, "nDefault", "Настройка рабочего места");
  nPlace = NewMenuItem(NMFConfig, "nPlace", "Настройка платежей");

  connect(NKord, &QAction::triggered, this, [this] { OpenJournal(0); });
  connect(nFond, &QAction::triggered, this, [this] { OpenJournal(1); });
  connect(nBuhs, &QAction::triggered, this, [this] {
    ShowBuhMenu(TFormClass::Of<TmenuBuh>());
    UpdateStatus();
  });
  connect(NBudCode, &QAction::triggered, this, [this] {
    ChangeBudgetDialog();
    UpdateStatus();
  });
  connect(nCodeRec, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  connect(nDefault, &QAction::triggered, this, [this] {
    // The bar is refreshed only when the settings dialog reports success.
    if (OpenCashSettings()) UpdateStatus();
  });
  connect(nPlace, &QAction::triggered, this, [] {
    // The section is looked up at each click under the name RegisterTillSections gives it. With no
    // current workstation or no such section the click does nothing.
    if (TVirtualArm* arm = CurrentVirtualArm())
      if (TCustomArmSection* s = arm->FindSection(QStringLiteral("Bil"))) s->Configure();
  });

  connect(NGridKODay, &QAction::triggered, this, [this] { OpenDay(); });
  connect(NKassRep, &QAction::triggered, this, [this] { OpenList<TGridKasBook>(); });
  connect(NKasOst, &QAction::triggered, this, [this] { OpenList<TGridKasOst>(); });
  connect(nKasSo, &QAction::triggered, this, [this] { OpenList<TGridKasSo>(); });
  connect(nKasPrvOb, &QAction::triggered, this, [this] { OpenList<TGridKasOb>(); });
  connect(NKasSOCBC, &QAction::triggered, this, [this] { OpenList<TGridKasSOCBC>(); });
  connect(NGridJO0511802ByZho, &QAction::triggered, this, [this] { OpenList<TGridJO0511802ByKas>(); });

  ButtonBar = NewStatusBar("ButtonBar");
  EBudget = AddStatusItem(ButtonBar, "EBudget", QStringLiteral("Бюджет: Не определен"));
  EPlace = AddStatusItem(ButtonBar, "EPlace", QStringLiteral("Раб.место: "));
  EShuser = AddStatusItem(ButtonBar, "EShuser", QStringLiteral("Пользователь: "));
  PPlan = AddStatusLabel(ButtonBar, "PPlan", QStringLiteral(" План счетов: "));
  BudDS = new TRecSource;
  BudDS->OnRecordChanged = [this](TFldRec*) { UpdateStatus(); };
  BuhDS = new TRecSource;
  BuhDS->OnRecordChanged = [this](TFldRec*) {
    // While the accounting settings are open, record changes do not touch the bar; it catches up
    // at the next UpdateStatus.
    if (!BuhState().BuhSettingsOpen) UpdateStatus();
  };
  resize(1000, 640);
}

// The two sources are created without a parent, so they must be deleted by hand. This runs before
// the base destructors remove the child widgets that their callbacks write to.
TMainForm::~TMainForm() {
  delete BudDS;
  delete BuhDS;
}

void TMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TCustomMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 1 << 2 << 3 << 104;
  // Number 308 is added only when a cash section exists and reports HasKassCBCOper(); the others
  // are added on each call, after those of the base class.
  if (TKasSection* kas = Kas(); kas && kas->HasKassCBCOper()) Numbers << 308;
}

void TMainForm::BuildRefMenu() {
  TCustomMainForm::BuildRefMenu();
  // A source that already has a record keeps it when the menu is rebuilt. If no record is
  // available yet, the source stays unattached and the next call tries again.
  if (!BudDS->TableRec())
    if (TTableRec* r = BudgetChoiceRecord()) BudDS->SetTableRec(r);
  if (!BuhDS->TableRec())
    if (TTableRec* r = PlanIdRec()) BuhDS->SetTableRec(r);
  EBudget->setVisible(true);
  ApplyVisibility();
  UpdateStatus();
}

// Missing accounting rights or a missing cash section make the matching flag false, which hides
// the entries depending on it. The reports need both rights: with order rights but no entry
// rights, NKord and NGridKODay show while nReports is hidden.
void TMainForm::ApplyVisibility() {
  TKasSection* kas = Kas();
  const bool buh = BuhRights() && BuhRights()->EntryRights.test(size_t(actView));
  const int addStat = kas ? kas->SettingInt(QStringLiteral("KOAddStat")) : 0;
  // Order rights depend on the order state in KOAddStat, so a changed setting takes effect in the
  // menu only after this method runs again.
  const bool orders = kas && kas->OrderRights(addStat).test(size_t(actView));
  nBuhs->setVisible(buh);
  NKord->setVisible(orders);
  NGridKODay->setVisible(orders);
  nReports->menuAction()->setVisible(orders && buh);
  const bool settings = kas && kas->GeneralSettings;
  nDefault->setVisible(settings);
  nPlace->setVisible(settings);
  // A reports menu with no visible item is hidden, and separators do not count as items. This step
  // can only hide the menu, so it does not undo the rights check above.
  bool any = false;
  for (QAction* a : nReports->actions()) any = any || (!a->isSeparator() && a->isVisible());
  if (!any) nReports->menuAction()->setVisible(false);
}

void TMainForm::UpdateStatus() {
  // Code 0 means that no budget is chosen, so the name is not read then. A blank name gives the
  // same "Не определен".
  const QString bud = CurrentBudCode() != 0 ? CurrentBudName().trimmed() : QString();
  EBudget->setText(QStringLiteral("Бюджет: ") + (bud.isEmpty() ? QStringLiteral("Не определен") : bud));
  EPlace->setText(QStringLiteral("Раб.место: ") + CurrentPlace());
  QString user;
  if (TAmbDatabase* db = CurrentDatabase()) user = db->LoginName();
  EShuser->setText(QStringLiteral("Пользователь: ") + user);
  PPlan->setText(QStringLiteral(" План счетов: ") + CurrentPlanId());
  // The bar only displays values; disabling it keeps its items from reacting to clicks.
  ButtonBar->setEnabled(false);
}

TGridKODay* TMainForm::OpenDay() {
  TGridKODay* day = nullptr;
  FindOrCreateWindow(day);
  TKasSection* kas = Kas();
  // The state is set on a window that was already open too, so it follows the current setting, and
  // the caption is updated after it.
  day->SetStateMode(kas ? kas->SettingInt(QStringLiteral("KOAddStat")) : 0);
  day->UpdateCaption();
  RunList(day);
  return day;
}

void TMainForm::RunList(TFormDataSet* List) {
  int result = 0;
  // A hook that returns true has run the window itself, so Execute is skipped; without a hook, or
  // when it returns false, the window runs on its own. The result value is required by the hook's
  // signature and is not read here.
  if (!MainFormHooks::ExecuteListWindow || !MainFormHooks::ExecuteListWindow(List, result)) List->Execute();
}

TGridKasOrd* TMainForm::OpenJournal(int Fond) {
  TGridKasOrd* list = nullptr;
  // Fond is the window's tag as well as its mode, so the journals for 0 and 1 are looked up as
  // separate windows.
  FindOrCreateWindow(list, Fond);
  TKasSection* kas = Kas();
  list->SetStateMode(kas ? kas->SettingInt(QStringLiteral("KOAddStat")) : 0);
  list->SetFondMode(Fond);
  list->UpdateCaption();
  int result = 0;
  if (!MainFormHooks::ExecuteListWindow || !MainFormHooks::ExecuteListWindow(list, result)) list->Execute();
  return list;
}
