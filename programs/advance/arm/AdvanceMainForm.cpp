/*
 * Builds the main window's menus, wires each item to the window, dialog or report it opens, and
 * shows or hides items by the user's rights. The constructor makes the arm current, creates the
 * items and sets a first visibility; StartWorkstation sets it again after the base class has
 * started and then takes captions from the settings. Rights are looked up anew on each pass and
 * not kept in the window, so a change in them shows only after ApplyVisibility or
 * ApplySettingsVisibility runs again.
 */
#include "AdvanceMainForm.h"
#include "GridRspPrvOb.h"
#include "GridRspZho.h"
#include "OborotTable.h"

#include "BilCashSections.h"
#include "Budget.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "FormBudSel.h"
#include "FormClass.h"
#include "FormFirmCode.h"
#include "GridJO0511802.h"
#include "GridRspCard.h"
#include "GridRspMis.h"
#include "MenuBuh.h"
#include "RspArm.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

bool CanView(const TActionSet& Set) { return Set.test(size_t(actView)); }

// Turns an exception from RspSection() into null, so callers can treat a section that can't be had
// as one that grants nothing. The constructor relies on this, since it applies visibility before
// StartWorkstation has run.
TRspSection* FindRspSection() {
  try {
    return RspSection();
  } catch (...) {
    return nullptr;
  }
}

// Null when there is no current arm, when it has no section "Bil", or when that section is of
// another type.
TBilRspSection* FindBilSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TBilRspSection*>(arm->SectionByName(QStringLiteral("Bil"))) : nullptr;
}

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : TBudgetMainForm(Parent) {
  setObjectName(QStringLiteral("MainForm"));
  Arm = new TRspArm(qApp);
  // Must come before anything that searches the current arm, as FindBilSection does.
  Arm->SetAsCurrent();
  setWindowTitle(AdvanceTitle);
  QApplication::setApplicationDisplayName(AdvanceTitle);

  // The configuration menu's action is the anchor for the new top-level entries; the reports menu
  // is inserted right before it.
  QAction* before = NMFConfig->menuAction();
  ngRspCard = NewMenuBarItem(menuBar(), before, this, "ngRspCard", "Картотека");
  nDoc = NewMenuBarItem(menuBar(), before, this, "nDoc", "Документы");
  nBuhs = NewMenuBarItem(menuBar(), before, this, "nBuhs", "Проводки");

  nReports = NewSubmenu(this, "nReports", "Отчеты");
  nOborot = NewMenuItem(nReports, "nOborot", "Оборотная ведомость");
  NGridJO0511802ByZho = NewMenuItem(nReports, "NGridJO0511802ByZho", "Журнал операций");
  nRspZho = NewMenuItem(nReports, "nRspZho", "Журнал-ордер №3");
  nRspSO = NewMenuItem(nReports, "nRspSO", "Журнал-ордер №7");
  ngRspPrv = NewMenuItem(nReports, "ngRspPrv", "Оборотная ведомость по проводкам");
  ngRspAcsOB = NewMenuItem(nReports, "ngRspAcsOB", "Оборотная ведомость по счетам");
  nObCbc = NewMenuItem(nReports, "nObCbc", "Оборотная ведомость по КБК");
  menuBar()->insertMenu(before, nReports);

  NMFConfig->addSeparator();
  NBudCode = NewMenuItem(NMFConfig, "NBudCode", "Бюджет");
  nCodeRec = NewMenuItem(NMFConfig, "nCodeRec", "Текущие реквизиты");
  nRspBuhIni = NewMenuItem(NMFConfig, "nRspBuhIni", "Настройка");
  nPlace = NewMenuItem(NMFConfig, "nPlace", "Настройка платежей");

  connect(ngRspCard, &QAction::triggered, this, [this] { OpenWindow<TGridRspCard>(); });
  connect(nDoc, &QAction::triggered, this, [this] { OpenWindow<TGridRspMis>(); });
  connect(nOborot, &QAction::triggered, this, [this] { OpenWindow<TFormOborotTable>(); });
  connect(nObCbc, &QAction::triggered, this, [this] { OpenWindow<TFormOborotCbcTable>(); });
  connect(NGridJO0511802ByZho, &QAction::triggered, this, [this] { OpenWindow<TGridJO0511802ByRsp>(); });
  // Hidden in this version, but wired as the items would open them.
  connect(nRspZho, &QAction::triggered, this, [this] { OpenWindow<TGridRspZho>(); });
  // The caption is read when the item is triggered, so a title changed in the settings reaches the
  // report without rewiring.
  connect(nRspSO, &QAction::triggered, this, [this] { RunJournalOrder7(nRspSO->text()); });
  connect(ngRspPrv, &QAction::triggered, this, [] { ShowEntriesTurnover(); });
  connect(ngRspAcsOB, &QAction::triggered, this, [this] { RunAdvanceEntries(ngRspAcsOB->text()); });
  connect(nBuhs, &QAction::triggered, this, [this] { ShowAccountingMenu(); });
  connect(NBudCode, &QAction::triggered, this, [this] {
    ChangeBudgetDialog();
    UpdateStatusLine();
  });
  connect(nCodeRec, &QAction::triggered, this, [] { ChooseCurrentFirm(); });
  connect(nRspBuhIni, &QAction::triggered, this, [this] { EditAdvanceSettings(); });
  connect(nPlace, &QAction::triggered, this, [this] { EditPaymentSettings(); });

  BuildBudgetStatusLine([this] { UpdateStatusLine(); });

  for (QAction* a : HiddenItems()) a->setVisible(false);
  ApplyVisibility();
  resize(1000, 650);
}

TMainForm::~TMainForm() = default;

// The journal-orders and the two turnovers exist but this program version never shows them.
QList<QAction*> TMainForm::HiddenItems() const { return {nRspZho, nRspSO, ngRspPrv, ngRspAcsOB}; }

bool TMainForm::StartWorkstation() {
  // A failed base start leaves the captions and visibility as the constructor set them.
  if (!TBudgetMainForm::StartWorkstation()) return false;
  nDoc->setText(QStringLiteral("Авансовые отчеты"));
  ApplyVisibility();
  ApplyJournalCaptions();
  return true;
}

void TMainForm::RegisterRightGroups() {
  TBudgetMainForm::RegisterRightGroups();
  // Without an installed hook there is nowhere to register the groups, so only the base class's
  // part is done.
  if (!MainFormHooks::AddRightGroup) return;
  MainFormHooks::AddRightGroup(AdvanceTitle);
  MainFormHooks::AddRightGroup(QStringLiteral("Бухгалтерские проводки"));
}

void TMainForm::ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) {
  TBudgetMainForm::ListMenuRefs(Submenu, Numbers);
  Numbers << 1 << 2 << 3 << 104;
}

void TMainForm::BuildRefMenu() {
  TBudgetMainForm::BuildRefMenu();
  ApplySettingsVisibility();
  BindBudgetStatusSources();
  UpdateStatusLine();
}

// Can be run repeatedly: each item gets its state from the current rights, not from its previous
// state. A missing section or rights object counts as no right.
void TMainForm::ApplyVisibility() {
  TRspSection* rsp = FindRspSection();
  TBuhRights* buh = BuhRights();
  const bool cards = rsp && CanView(rsp->CardRights);
  const bool entries = buh && CanView(buh->EntryRights);
  ngRspCard->setVisible(cards);
  nDoc->setVisible(true);
  nBuhs->setVisible(entries);
  for (QAction* a : {nOborot, NGridJO0511802ByZho, nObCbc}) a->setVisible(true);
  for (QAction* a : HiddenItems()) a->setVisible(false);
  bool anyReport = false;
  for (QAction* a : nReports->actions()) anyReport = anyReport || (!a->isSeparator() && a->isVisible());
  // A submenu left with nothing to open goes too.
  nReports->menuAction()->setVisible(rsp && CanView(rsp->DocRights) && nBuhs->isVisible() && anyReport);
  ApplySettingsVisibility();
}

// Kept apart from ApplyVisibility so that BuildRefMenu can refresh just these two items.
void TMainForm::ApplySettingsVisibility() {
  TRspSection* rsp = FindRspSection();
  const bool settings = rsp && rsp->GeneralSettings;
  nRspBuhIni->setVisible(settings);
  nPlace->setVisible(settings);
}

void TMainForm::ApplyJournalCaptions() {
  nRspZho->setText(RspSettings().zhoname());
  nRspSO->setText(RspSettings().soname());
}

void TMainForm::ShowAccountingMenu() {
  ShowBuhMenu(TFormClass::Of<TmenuBuh>());
  UpdateStatusLine();
}

void TMainForm::EditAdvanceSettings() {
  // Captions are reread only when Configure() returns true; otherwise the menu keeps its present
  // titles.
  if (RspSettings().Configure()) ApplyJournalCaptions();
}

void TMainForm::EditPaymentSettings() {
  // Does nothing when the section isn't found.
  if (TBilRspSection* bil = FindBilSection()) bil->Configure();
}
