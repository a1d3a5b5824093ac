/*
 * Gives the tree window a menu bar and buttons to expand and collapse it, with their handlers run
 * through RunCommand. The constructor creates the actions, connects them, and finishes with
 * pictures, rights and check marks, since those steps need the items to exist. Afterwards the tree
 * itself holds the view options: the toggles change it, and UpdateChecks copies its state back to
 * the menu. UpdateCommands, CollectActions and ApplyRights extend the inherited versions to the
 * menu bar.
 */
#include "TreeTools.h"

#include "AmbDX.h"
#include "AmbFormList.h"
#include "ComponentUtils.h"
#include "DMBmp.h"
#include "GridOptions.h"
#include "ToolbarItems.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

TTreeTools::TTreeTools(QWidget* Parent) : TTreeCustomDataSet(Parent) {
  BtnCollaps = new QAction(QStringLiteral("Свернуть все"), this);
  BtnCollaps->setObjectName(QStringLiteral("BtnCollaps"));
  BtnCollaps->setToolTip(QStringLiteral("Свернуть все"));
  BtnExpand = new QAction(QStringLiteral("Развернуть все"), this);
  BtnExpand->setObjectName(QStringLiteral("BtnExpand"));
  BtnExpand->setToolTip(QStringLiteral("Развернуть все"));
  SetControlTag(BtnCollaps, 0);
  SetControlTag(BtnExpand, 0);
  // Both go directly before BtnSelect, so the order is collapse, expand, select.
  ButtonBar->insertAction(BtnSelect, BtnCollaps);
  ButtonBar->insertAction(BtnSelect, BtnExpand);
  connect(BtnCollaps, &QAction::triggered, this, [this] { RunCommand([this] { BtnCollapsClick(); }); });
  connect(BtnExpand, &QAction::triggered, this, [this] { RunCommand([this] { BtnExpandClick(); }); });
  CreateButtonPanel();

  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  // Keeps the bar inside this window on platforms that would otherwise show it in the system menu
  // bar.
  MenuBar->setNativeMenuBar(false);
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MenuBar);
  nFile = AddMenu("nFile", QStringLiteral("Файл"));
  nSave = AddMenuItem(nFile, "nSave", QStringLiteral("Сохранить отчет ..."), 2000);
  nActions = AddMenu("nActions", QStringLiteral("Действия"));
  ActionsMenu = nActions;
  nFind1 = AddMenu("nFind1", QStringLiteral("Поиск"));
  nFindFirst = AddMenuItem(nFind1, "nFindFirst", QStringLiteral("Старт ..."), 2000);
  nFindNext = AddMenuItem(nFind1, "nFindNext", QStringLiteral("Повтор"), 2000);
  // A menu's entry in the bar is shown or hidden through its menuAction, not through the QMenu
  // widget.
  nFind1->menuAction()->setVisible(false);
  nSelect = AddMenu("nSelect", QStringLiteral("Выделение"));
  nSelAll = AddMenuItem(nSelect, "nSelAll", QStringLiteral("Отметить все"), 2000);
  NUnSelAll = AddMenuItem(nSelect, "NUnSelAll", QStringLiteral("Снять выделение"), 2000);
  nInvertSel = AddMenuItem(nSelect, "nInvertSel", QStringLiteral("Обратить выделение"), 2000);
  nSum = AddMenuItem(nSelect, "nSum", QStringLiteral("Суммы выделенного"), 2000);
  nSelect->addSeparator();
  nCopyToClip = AddMenuItem(nSelect, "nCopyToClip", QStringLiteral("Копировать в буфер обмена"), 2000);
  nImpExcel = AddMenuItem(nSelect, "nImpExcel", QStringLiteral("Копировать в Excel"), 2000);
  nSaveAsTxt = AddMenuItem(nSelect, "nSaveAsTxt", QStringLiteral("Сохранить в текстовом файле ..."), 2000);
  NMNWindows = AddMenu("NMNWindows", QStringLiteral("Окна"));
  NMNWindows->menuAction()->setVisible(false);
  nPrints = AddMenu("nPrints", QStringLiteral("Печать"));
  nPrintQuery = AddMenuItem(nPrints, "nPrintQuery", QStringLiteral("Печать таблицы"), 2000);
  nPrintSel = AddMenuItem(nPrints, "nPrintSel", QStringLiteral("Печать выделенного фрагмента"), 2000);
  nPrints->addSeparator();
  nSetPP = AddMenuItem(nPrints, "nSetPP", QStringLiteral("Параметры печати ..."), 2000);
  nPrints->menuAction()->setVisible(false);
  nSetup = AddMenu("nSetup", QStringLiteral("Настройка"));
  nAmbStyle = AddMenuItem(nSetup, "nAmbStyle", QStringLiteral("Cтиль отображения ..."), 0);
  nSetup->addSeparator();
  nAutoSize = AddMenuItem(nSetup, "nAutoSize", QStringLiteral("Авто-ширина колонок"), 0);
  nWideCursor = AddMenuItem(nSetup, "nWideCursor", QStringLiteral("Курсор по ширине таблицы"), 0);
  nGridLines = AddMenuItem(nSetup, "nGridLines", QStringLiteral("Сетка таблицы"), 0);
  nRoot = AddMenuItem(nSetup, "nRoot", QStringLiteral("Отступ дерева"), 0);
  nTreeLines = AddMenuItem(nSetup, "nTreeLines", QStringLiteral("Линии дерева"), 0);
  // Qt flips a checkable action's mark by itself when it is clicked, while the handler flips the
  // tree's option; UpdateChecks then brings the two together from the tree.
  for (QAction* a : {nAutoSize, nWideCursor, nGridLines, nRoot, nTreeLines}) a->setCheckable(true);

  // The handler is captured by value because the connection outlives this lambda. Since it is
  // called on this, pointers to members of the base classes work as well as those of TTreeTools.
  const auto command = [this](QAction* item, auto handler) {
    connect(item, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  };
  command(nSave, &TTreeCustomDataSet::nSaveAsTxtClick);
  command(nSelAll, &TTreeCustomDataSet::nSelAllClick);
  command(NUnSelAll, &TGridCustomDataSet::NUnSelAllClick);
  command(nInvertSel, &TTreeCustomDataSet::nInvertSelClick);
  command(nSum, &TGridCustomDataSet::nSumClick);
  command(nCopyToClip, &TTreeCustomDataSet::nCopyToClipClick);
  command(nImpExcel, &TGridCustomDataSet::nCopyToExcelClick);
  command(nSaveAsTxt, &TTreeCustomDataSet::nSaveAsTxtClick);
  command(nSetPP, &TGridCustomDataSet::nSetPPClick);
  command(nAmbStyle, &TGridCustomDataSet::nAmbStyleClick);
  command(nAutoSize, &TTreeCustomDataSet::nAutoSizeClick);
  command(nWideCursor, &TTreeTools::nWideCursorClick);
  command(nGridLines, &TTreeCustomDataSet::nGridLinesClick);
  command(nRoot, &TTreeCustomDataSet::nRootClick);
  command(nTreeLines, &TTreeCustomDataSet::nTreeLinesClick);
  // Search and printing are not offered: their items only run the command prologue.
  command(nFindFirst, &TGridCustomDataSet::BeforeCommand);
  command(nFindNext, &TGridCustomDataSet::BeforeCommand);
  command(nPrintQuery, &TGridCustomDataSet::BeforeCommand);
  command(nPrintSel, &TGridCustomDataSet::BeforeCommand);
  connect(nActions, &QMenu::aboutToShow, this, [this] { RunCommand([this] { nActionsSelect(true); }); });
  connect(nActions, &QMenu::aboutToHide, this, [this] { RunCommand([this] { nActionsSelect(false); }); });
  connect(NMNWindows, &QMenu::aboutToShow, this, [this] { RunCommand([this] { NMNWindowsClick(); }); });
  connect(nPrints, &QMenu::aboutToShow, this, [this] { RunCommand([this] { nPrintsClick(); }); });

  // Creation.
  SetComponentVisible(nActions, GlbGridActionsMenu);
  const std::pair<QAction*, int> pictures[] = {{nSelAll, 16}, {NUnSelAll, 17}, {nInvertSel, 18}, {nSum, 6}, {nImpExcel, 39}};
  for (const auto& [item, code] : pictures) DMBmp->AssignItemImage(item, code, true);
  DMBmp->AssignItemImage(BtnCollaps, 54, false);
  DMBmp->AssignItemImage(BtnExpand, 53, false);
  RefreshActionControls();
  SetComponentVisible(nSave, GlbGridSaveReport);
  SetComponentVisible(nFile, GlbGridFileMenu);
  // Virtual calls made in the base constructors do not reach the overrides of this class, so the
  // menu bar's actions are collected and their rights applied here. Collecting needs the finished
  // menus.
  CollectActions();
  ApplyRights();
  UpdateChecks();
}

TTreeTools::~TTreeTools() = default;

QMenu* TTreeTools::AddMenu(const char* Name, const QString& Caption) { return AddNamedMenu(MenuBar, Name, Caption); }

QAction* TTreeTools::AddMenuItem(QMenu* Menu, const char* Name, const QString& Caption, int Tag) {
  return AddNamedMenuItem(Menu, Name, Caption, Tag);
}

void TTreeTools::showEvent(QShowEvent* Event) {
  TTreeCustomDataSet::showEvent(Event);
  RunCommand([this] {
    UpdateChecks();
    // The window menu appears only when all three hold: the window is not modal, it is standalone,
    // and there is no main MDI area. With an MDI area present it stays hidden.
    SetComponentVisible(NMNWindows, !InModal() && IsStandalone() && !MainMdiArea());
  });
}

// setChecked emits toggled but not triggered, so refreshing the marks does not run the commands
// connected to these items.
void TTreeTools::UpdateChecks() {
  nRoot->setChecked(Tree->ShowRoot());
  nGridLines->setChecked(Tree->ShowGrid());
  nTreeLines->setChecked(Tree->ShowTreeLines());
  nAutoSize->setChecked(Tree->AutoWidth());
  nWideCursor->setChecked(Tree->RowSelect());
}

void TTreeTools::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TTreeCustomDataSet::GetCommandEnabled(Control, Enabled);
  // This can only withdraw permission: with the hook unset or Excel absent the item is off, and an
  // item the base class disabled stays off.
  if (Enabled && Control == nImpExcel) Enabled = GridWindowHooks::IsExcelInstalled && GridWindowHooks::IsExcelInstalled();
}

void TTreeTools::UpdateCommands() {
  TTreeCustomDataSet::UpdateCommands();
  EnableMenuCommands(MenuBar, nImpExcel);
  // Narrows the state left by the calls above, so it must follow them. Deleting stays possible
  // with two columns but not with one, and not while whole rows are selected.
  nDelCol->setEnabled(nDelCol->isEnabled() && Tree->ColumnCount() > 1 && !Tree->RowSelect());
  UpdateChecks();
}

void TTreeTools::CollectActions() {
  TTreeCustomDataSet::CollectActions();
  if (MenuBar) CollectMenuActions(MenuBar);
}

void TTreeTools::ApplyRights() {
  TTreeCustomDataSet::ApplyRights();
  // Without a menu bar only the inherited part runs.
  if (!MenuBar) return;
  ApplyMenuRights(MenuBar);
  // Comes after ApplyMenuRights so that the global switches have the last word; they can hide an
  // item but not bring back one hidden by rights.
  if (!GlbGridSaveReport) SetControlVisible(nSave, false);
  if (!GlbGridFileMenu) SetControlVisible(nFile, false);
}

void TTreeTools::SetAutoWidth(bool Value) {
  TTreeCustomDataSet::SetAutoWidth(Value);
  nAutoSize->setChecked(Tree->AutoWidth());
}

void TTreeTools::SetRowSelect(bool Value) {
  TTreeCustomDataSet::SetRowSelect(Value);
  nWideCursor->setChecked(Value);
  // Deleting a column is ruled out while whole rows are selected; with row selection off,
  // UpdateCommands still adds the test on column count.
  nDelCol->setEnabled(!Value);
}

void TTreeTools::AfterOpen() {
  RefreshActionControls();
  TTreeCustomDataSet::AfterOpen();
}

void TTreeTools::BtnExpandClick() { Tree->FullExpand(); }

void TTreeTools::BtnCollapsClick() { Tree->FullCollapse(); }

void TTreeTools::nWideCursorClick() {
  BeforeCommand();
  // The virtual setter updates nWideCursor and nDelCol along with the tree.
  SetRowSelect(!Tree->RowSelect());
}

void TTreeTools::NMNWindowsClick() { BuildWindowMenu(NMNWindows, this); }

// Runs as the print menu opens, so the item reflects the selection at that moment: with 0 nodes
// selected it is disabled.
void TTreeTools::nPrintsClick() { nPrintSel->setEnabled(Tree->SelectedNodeCount() > 0); }
