/*
 * Builds two list windows on TGridCustomDataSet, both with a grid bound to DataSource: TGridTools
 * adds a full menu bar, a quick-search box and a text filter, TGridToolBar a shorter menu of its
 * own. A menu choice goes from the action through RunCommand to a handler, mostly one of the base
 * class. The constructors build grid and menus before CollectActions and ApplyRights run, and the
 * destructors detach the grid first. Search and filter share the text in EFind, the last direction
 * and the SearchFilterOn flag. Whether the search box stays is settled at the first show, so code
 * that touches it must accept null pointers.
 */
#include "GridTools.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "ComponentUtils.h"
#include "CustomMainForm.h"
#include "DMBmp.h"
#include "DataSetUtils.h"
#include "GridOptions.h"
#include "GridTemplate.h"
#include "GridToolBarStyle.h"
#include "SessionSettings.h"
#include "StrUtils.h"
#include "ToolbarItems.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidgetAction>

namespace {

// dgEditing is absent, and DoShow relies on that: a grid that has gained it by the first show
// loses the quick-search box.
constexpr TDBGridOptions kGridOptions = dgConfirmDelete | dgMultiSelect | dgCancelOnExit | dgRowLines | dgTabs |
                                        dgColumnResize | dgColLines | dgTitles | dgIndicator;

}  // namespace

// ==== TGridTools ====

TGridTools::TGridTools(QWidget* Parent)
    : TGridTools(Parent, [](QWidget* Owner) { return new TAmbDBGrid(Owner); }) {}

// MakeGrid lets a descendant supply its own kind of grid. It receives PanelGrid as the parent and
// must return a real object, because the result is used at once. The grid has to exist before the
// menus, since later steps here read its options.
TGridTools::TGridTools(QWidget* Parent, const std::function<TAmbDBGrid*(QWidget*)>& MakeGrid) : TGridCustomDataSet(Parent) {
  Grid = MakeGrid(PanelGrid);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetUserStyle(true);
  Grid->SetOptions(kGridOptions);
  Grid->SetDataSource(DataSource);
  PanelGrid->setCentralWidget(Grid);
  AttachGrid(Grid);

  CreateButtonPanel();

  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  // Keeps the bar inside this widget on platforms that would otherwise move it to the system's
  // global menu bar, where the search box in its corner would have no place.
  MenuBar->setNativeMenuBar(false);
  // The bar goes into the layout's menu-bar slot, above the laid-out widgets, so the base
  // constructor must already have created the layout.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MenuBar);

  nFile = AddMenu("nFile", QStringLiteral("Файл"), 2014);
  nSave = AddMenuItem(nFile, "nSave", QStringLiteral("Сохранить отчет ..."), 2014);
  N2 = nFile->addSeparator();
  N2->setObjectName(QStringLiteral("N2"));
  N2->setVisible(false);
  nActions = AddMenu("nActions", QStringLiteral("Действия"), 0);
  ActionsMenu = nActions;
  nFind1 = AddMenu("nFind1", QStringLiteral("Поиск"), 0);
  nFindFirst = AddMenuItem(nFind1, "nFindFirst", QStringLiteral("Старт ..."), 2000);
  nFindNext = AddMenuItem(nFind1, "nFindNext", QStringLiteral("Повтор"), 2000);
  nSelect = AddMenu("nSelect", QStringLiteral("Выделение"), 0);
  NSelAll = AddMenuItem(nSelect, "NSelAll", QStringLiteral("Выделить все"), 2000);
  NUnSelAll = AddMenuItem(nSelect, "NUnSelAll", QStringLiteral("Снять выделение"), 2000);
  nInvertSel = AddMenuItem(nSelect, "nInvertSel", QStringLiteral("Обратить выделение"), 2000);
  nSum = AddMenuItem(nSelect, "nSum", QStringLiteral("Суммы выделенного"), 2000);
  nCopySep = nSelect->addSeparator();
  nCopySep->setObjectName(QStringLiteral("nCopySep"));
  nCopyToClip = AddMenuItem(nSelect, "nCopyToClip", QStringLiteral("Копировать в буфер обмена"), 2014);
  nImpExcel = AddMenuItem(nSelect, "nImpExcel", QStringLiteral("Копировать в Excel"), 2014);
  nSaveAsTxt = AddMenuItem(nSelect, "nSaveAsTxt", QStringLiteral("Сохранить в текстовом файле ..."), 2014);
  NMNWindows = AddMenu("NMNWindows", QStringLiteral("Окна"), 0);
  NMNWinSep = NMNWindows->addSeparator();
  NMNWinSep->setObjectName(QStringLiteral("NMNWinSep"));
  // Stays hidden until DoShow knows whether this is a standalone window.
  NMNWindows->menuAction()->setVisible(false);
  nPrints = AddMenu("nPrints", QStringLiteral("Печать"), 1006);
  nPrintQuery = AddMenuItem(nPrints, "nPrintQuery", QStringLiteral("Печать таблицы"), 2006);
  nPrintSel = AddMenuItem(nPrints, "nPrintSel", QStringLiteral("Печать выделенного фрагмента"), 2006);
  N1 = nPrints->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  nSetPP = AddMenuItem(nPrints, "nSetPP", QStringLiteral("Параметры печати ..."), 0);
  nSetup = AddMenu("nSetup", QStringLiteral("Настройка"), 0);
  nAmbStyle = AddMenuItem(nSetup, "nAmbStyle", QStringLiteral("Cтиль отображения ..."), 0);
  nAutoSize = AddMenuItem(nSetup, "nAutoSize", QStringLiteral("Авто-ширина"), 0);
  nAutoSize->setCheckable(true);
  nWideCursor = AddMenuItem(nSetup, "nWideCursor", QStringLiteral("Курсор по ширине таблицы"), 0);
  nWideCursor->setCheckable(true);
  // Off by default: a list not showing the box does not build it only to remove it at its show.
  if (GlbGridQuickSearch) BuildQuickSearch();

  // Connects a menu item to a handler run inside RunCommand. The pointer type is TGridTools, so it
  // takes base-class handlers, which convert implicitly, as well as nWideCursorClick. The call
  // goes through this, so a virtual handler reaches its override.
  const auto command = [this](QAction* item, void (TGridTools::*handler)()) {
    connect(item, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  };
  command(nSave, &TGridCustomDataSet::nSaveClick);
  command(nFindFirst, &TGridCustomDataSet::nFindFirstClick);
  command(nFindNext, &TGridCustomDataSet::nFindNextClick);
  command(NSelAll, &TGridCustomDataSet::nSelAllClick);
  command(NUnSelAll, &TGridCustomDataSet::NUnSelAllClick);
  command(nInvertSel, &TGridCustomDataSet::nInvertSelClick);
  command(nSum, &TGridCustomDataSet::nSumClick);
  command(nCopyToClip, &TGridCustomDataSet::nCopyToClipClick);
  command(nImpExcel, &TGridCustomDataSet::nCopyToExcelClick);
  command(nSaveAsTxt, &TGridCustomDataSet::nSaveAsTxtClick);
  command(nPrintQuery, &TGridCustomDataSet::nPrintQueryClick);
  command(nPrintSel, &TGridCustomDataSet::nPrintSelClick);
  command(nSetPP, &TGridCustomDataSet::nSetPPClick);
  command(nAmbStyle, &TGridCustomDataSet::nAmbStyleClick);
  command(nAutoSize, &TGridCustomDataSet::nAutoSizeClick);
  command(nWideCursor, &TGridTools::nWideCursorClick);
  // The same handler hears both ends of the menu's life: true just before it opens, false just
  // before it closes.
  connect(nActions, &QMenu::aboutToShow, this, [this] { RunCommand([this] { nActionsSelect(true); }); });
  connect(nActions, &QMenu::aboutToHide, this, [this] { RunCommand([this] { nActionsSelect(false); }); });
  connect(nFind1, &QMenu::aboutToShow, this, [this] { nFind1Select(true); });
  connect(nFind1, &QMenu::aboutToHide, this, [this] { nFind1Select(false); });
  connect(NMNWindows, &QMenu::aboutToShow, this, [this] { RunCommand([this] { NMNWindowsClick(); }); });
  connect(nPrints, &QMenu::aboutToShow, this, [this] { RunCommand([this] { nPrintsClick(); }); });
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { RunCommand([this] { PopupMenuPopup(); }); });

  // Creation.
  if (GlbGridCellTips) Grid->SetCellTips(true);
  if (Grid->Options() & dgMultiSelect) {
    if (GlbGridMultiSelect) Grid->SetMultiSelected(true);  // the grid drops the platform option itself
    else Grid->SetMultiSelected(false);
  }
  Grid->SetNumerated(GlbGridNumerated);
  // UpdateRecordCount tests for the button itself, so a change of records reported while there is
  // no RecordCountButton does no harm.
  Grid->OnChgRecords = [this](TAmbDBGrid*) { UpdateRecordCount(); };
  SetComponentVisible(nActions, GlbGridActionsMenu);
  const std::pair<QAction*, int> pictures[] = {{NSelAll, 16}, {NUnSelAll, 17},   {nInvertSel, 18}, {nSum, 6},
                                              {nCopyToClip, 40}, {nImpExcel, 39}, {nPrintQuery, 7}, {nPrintSel, 18},
                                              {nSetPP, 10}};
  for (const auto& [item, code] : pictures) DMBmp->AssignItemImage(item, code, true);
  // The menu bar shows a picture instead of the caption: "Поиск" and "Файл" keep their text.
  nFind1->setProperty("ImageIndex", DMBmp->GetImageIndex(75));
  nFile->setProperty("ImageIndex", DMBmp->GetImageIndex(49));
  DMBmp->AssignItemImage(nSaveAsTxt, 50, false);
  // An action's isVisible is its own flag and does not depend on the window being on screen, so it
  // can be asked here. Without a visible nSum there is no count button either.
  if (nSum->isVisible()) {
    RecordCountButton = new QAction(this);
    RecordCountButton->setObjectName(QStringLiteral("RecordCountButton"));
    DMBmp->AssignItemImage(RecordCountButton, 6, false);
    RecordCountButton->setToolTip(nSum->text());
    SetControlTag(RecordCountButton, ControlTag(nSum));
    const QList<QAction*> bar = MenuBar->actions();
    // Places the button before the first menu. With an empty bar the null position makes
    // insertAction append it.
    MenuBar->insertAction(bar.isEmpty() ? nullptr : bar.first(), RecordCountButton);
    // The button triggers nSum instead of calling the handler, so a click takes the same
    // RunCommand route as the menu item.
    connect(RecordCountButton, &QAction::triggered, nSum, &QAction::trigger);
  }
  SetComponentVisible(nSave, GlbGridSaveReport);
  SetComponentVisible(nFile, GlbGridFileMenu);

  // Has to follow the last menu change: CollectActions walks the finished MenuBar, and ApplyRights
  // then works on it. Called from a constructor, both resolve to the versions of this class, not
  // to a descendant's override.
  CollectActions();
  ApplyRights();
}

TGridTools::~TGridTools() {
  // The grid leaves the data source before the base frees it.
  Grid->SetDataSource(nullptr);
}

QMenu* TGridTools::AddMenu(const char* Name, const QString& Caption, int Tag) {
  return AddNamedMenu(MenuBar, Name, Caption, Tag);
}

QAction* TGridTools::AddMenuItem(QMenu* Menu, const char* Name, const QString& Caption, int Tag) {
  return AddNamedMenuItem(Menu, Name, Caption, Tag);
}

// Creates the search box in the right corner of the menu bar, so MenuBar must exist. PFindItem
// owns the whole tree, PFind with the buttons and EFindPanel with the arrows and the edit, and
// deleting it deletes them all. The arrows search in a fixed direction, while BtnEFind repeats the
// last one used.
void TGridTools::BuildQuickSearch() {
  PFindItem = new QWidget(MenuBar);
  PFindItem->setObjectName(QStringLiteral("PFindItem"));
  auto* outer = new QHBoxLayout(PFindItem);
  outer->setContentsMargins(8, 0, 2, 0);  // the blank separator before the box
  outer->setSpacing(0);
  PFind = new QWidget(PFindItem);
  PFind->setObjectName(QStringLiteral("PFind"));
  outer->addWidget(PFind);
  auto* row = new QHBoxLayout(PFind);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  const auto button = [this](QWidget* parent, const char* name, const QString& hint, int picture) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIcon(DMBmp->ImageList.Icon(DMBmp->GetImageIndex(picture)));
    return b;
  };
  BtnEFind = button(PFind, "BtnEFind", QString(), 75);
  BtnEFindOff = button(PFind, "BtnEFindOff", QStringLiteral("Отфильтровать по поиску"), 47);
  BtnEFindOn = button(PFind, "BtnEFindOn", QStringLiteral("Очистить фильтр по поиску"), 17);
  // The filter starts off, so of the two filter buttons BtnEFindOff shows first; SetFilterButtons
  // swaps them later.
  BtnEFindOn->setVisible(false);
  EFindPanel = new QFrame(PFind);
  EFindPanel->setObjectName(QStringLiteral("EFindPanel"));
  EFindPanel->setFrameShape(QFrame::StyledPanel);
  EFindPanel->setFrameShadow(QFrame::Sunken);
  auto* inner = new QHBoxLayout(EFindPanel);
  inner->setContentsMargins(1, 1, 1, 1);
  inner->setSpacing(0);
  BtnEFindUp = button(EFindPanel, "BtnEFindUp", QString(), 21);
  BtnEFindDown = button(EFindPanel, "BtnEFindDown", QString(), 20);
  EFind = new QLineEdit(EFindPanel);
  EFind->setObjectName(QStringLiteral("EFind"));
  EFind->setFrame(false);
  EFind->setMinimumWidth(140);
  inner->addWidget(BtnEFindUp);
  inner->addWidget(BtnEFindDown);
  inner->addWidget(EFind);
  row->addWidget(BtnEFind);
  row->addWidget(BtnEFindOff);
  row->addWidget(BtnEFindOn);
  row->addWidget(EFindPanel);
  MenuBar->setCornerWidget(PFindItem, Qt::TopRightCorner);
  // Enter is caught in eventFilter, because textChanged does not fire when the user merely wants
  // the next match.
  EFind->installEventFilter(this);
  connect(EFind, &QLineEdit::textChanged, this, [this] { RunCommand([this] { EFindChange(); }); });
  connect(BtnEFind, &QToolButton::clicked, this, [this] { RunCommand([this] { FindText(LastSearchBackward); }); });
  connect(BtnEFindUp, &QToolButton::clicked, this, [this] { RunCommand([this] { FindText(true); }); });
  connect(BtnEFindDown, &QToolButton::clicked, this, [this] { RunCommand([this] { FindText(false); }); });
  connect(BtnEFindOff, &QToolButton::clicked, this, [this] { RunCommand([this] { BtnEFindOffClick(); }); });
  connect(BtnEFindOn, &QToolButton::clicked, this, [this] { RunCommand([this] { BtnEFindOnClick(); }); });
}

// ---- show ----

void TGridTools::showEvent(QShowEvent* Event) {
  TGridCustomDataSet::showEvent(Event);
  RunCommand([this] { DoShow(); });
}

// Runs at each show, but the part after the FShown test runs once. The search box is decided here
// and not in the constructor because the grid's options may have changed in between.
void TGridTools::DoShow() {
  nAutoSize->setChecked(GetAutoWidth());
  // The list of windows is offered in a standalone, non-modal window when there is no main MDI
  // area. It is worked out anew at each show.
  SetComponentVisible(NMNWindows, !InModal() && IsStandalone() && !MainMdiArea());
  if (FShown) return;
  FShown = true;
  const bool allowed = GlbGridQuickSearch && !(Grid->Options() & dgEditing);
  // Covers a switch turned on after construction. A child created once its parent is already
  // visible stays hidden until it is shown explicitly, hence the show call.
  if (allowed && !PFindItem) {
    BuildQuickSearch();
    PFindItem->show();
  }
  if (!allowed) {
    if (PFindItem) {
      // The bar gives up the corner widget before it is deleted. The deletion takes the child
      // widgets along, so every pointer into the tree is cleared below; FindText, EFindChange,
      // PrepareQuery and SetFilterButtons test those pointers and then do nothing with the box.
      MenuBar->setCornerWidget(nullptr, Qt::TopRightCorner);
      delete PFindItem;
      PFindItem = nullptr;
      PFind = nullptr;
      BtnEFind = BtnEFindOff = BtnEFindOn = BtnEFindUp = BtnEFindDown = nullptr;
      EFindPanel = nullptr;
      EFind = nullptr;
    }
    // Leaving here also skips the popup command below, so a grid without the search box has no
    // filter by cell text; PopupMenuPopup checks for that.
    return;
  }
  // The caption given here is provisional: PopupMenuPopup rewrites it with the current column each
  // time the menu opens.
  if (EFind && !FilterByCellItem) {
    FilterByCellItem = new QAction(QStringLiteral("Отфильтровать по тексту ячейки"), this);
    FilterByCellItem->setObjectName(QStringLiteral("FilterByCellItem"));
    SetControlTag(FilterByCellItem, 2000);
    DMBmp->AssignItemImage(FilterByCellItem, 47, false);
    PopupMenu->insertAction(NCellCopy, FilterByCellItem);
    connect(FilterByCellItem, &QAction::triggered, this, [this] { RunCommand([this] { FilterByCellText(); }); });
  }
}

void TGridTools::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridCustomDataSet::GetCommandEnabled(Control, Enabled);
  // Can only take permission away, never restore what the base refused. The hook is tested before
  // it is called, so with no hook installed the Excel command stays disabled.
  if (Enabled && Control == nImpExcel) Enabled = GridWindowHooks::IsExcelInstalled && GridWindowHooks::IsExcelInstalled();
}

void TGridTools::CollectActions() {
  TGridCustomDataSet::CollectActions();
  if (!MenuBar) return;
  CollectMenuActions(MenuBar);
}

void TGridTools::ApplyRights() {
  TGridCustomDataSet::ApplyRights();
  if (!MenuBar) return;
  ApplyMenuRights(MenuBar);
  // The global switches come after the rights, so a command they turn off ends hidden whatever
  // ApplyMenuRights decided. GlbGridSaveReport governs the text export as well as the report.
  if (!GlbGridSaveReport) {
    SetControlVisible(nSave, false);
    SetControlVisible(nSaveAsTxt, false);
  }
  if (!GlbGridFileMenu) SetControlVisible(nFile, false);
}

void TGridTools::UpdateCommands() {
  TGridCustomDataSet::UpdateCommands();
  EnableMenuCommands(MenuBar, nImpExcel);
  // Narrows the state the base has just set, so it must come after the base call. With two visible
  // columns deletion stays possible, with one it does not, and a whole-row cursor rules it out
  // because no single column is selected.
  nDelCol->setEnabled(nDelCol->isEnabled() && CountVisibleColumns(GetGridIntf()) > 1 && !GetRowSelect());
}

void TGridTools::PrepareQuery() {
  if (EFind) {
    // Clearing the box would otherwise fire textChanged and make EFindChange search or filter rows
    // that are about to be replaced.
    const QSignalBlocker block(EFind);
    EFind->clear();
  }
  TGridCustomDataSet::PrepareQuery();
}

void TGridTools::PrepareAndOpenQuery() {
  TDataSet* ds = GetDataSet();
  // The qualified name calls this class's version even when a descendant overrides PrepareQuery.
  TGridTools::PrepareQuery();
  // The data set is fetched once, so the disable and the enable reach the same object. Each
  // DisableControls needs its EnableControls, on failure too; otherwise the grid would stop
  // following the data. The exception then goes on to the caller.
  if (ds) ds->DisableControls();
  try {
    SetQueryActive(true);
  } catch (...) {
    if (ds) ds->EnableControls();
    throw;
  }
  if (ds) ds->EnableControls();
}

IAmbDBGrid* TGridTools::GetGridIntf() { return Grid ? Grid->AmbDBGridInterface() : nullptr; }

void TGridTools::SetAutoWidth(bool Value) {
  TGridCustomDataSet::SetAutoWidth(Value);
  // The mark is read back from GetAutoWidth, so it shows the state in force and not merely the one
  // asked for.
  nAutoSize->setChecked(GetAutoWidth());
}

void TGridTools::SetRowSelect(bool Value) {
  TGridCustomDataSet::SetRowSelect(Value);
  nWideCursor->setChecked(Value);
  // Immediate feedback for the popup command; UpdateCommands also takes the number of visible
  // columns into account.
  nDelCol->setEnabled(!Value);
}

// Toggles from the grid's actual state, not from the check mark, which the checkable action has
// already flipped by itself. SetRowSelect then sets the mark to match.
void TGridTools::nWideCursorClick() { SetRowSelect(!GetRowSelect()); }

void TGridTools::NMNWindowsClick() { BuildWindowMenu(NMNWindows, this); }

// Checked as the menu opens, since rows can be marked or unmarked at any time in between.
void TGridTools::nPrintsClick() { nPrintSel->setEnabled(MarkedCount() > 0); }

// ---- keys and menus ----

bool TGridTools::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  // The find items carry no shortcuts while their menu is closed, so the grid's keys are matched
  // here. Modifiers must match exactly: F3 repeats, Alt+F3 starts, and Ctrl+F3 goes on to the
  // base. A hidden item also leaves its key to the base.
  if (Key == Qt::Key_F3 && Shift == Qt::NoModifier && nFindNext->isVisible()) {
    nFindNext->trigger();
    return true;
  }
  if (Key == Qt::Key_F3 && Shift == Qt::AltModifier && nFindFirst->isVisible()) {
    nFindFirst->trigger();
    return true;
  }
  return TGridCustomDataSet::GridKeyDown(Key, Shift);
}

void TGridTools::nFind1Select(bool Selecting) {
  // While the menu is open it shows the keys; afterwards the grid keeps them.
  nFindFirst->setShortcut(Selecting ? QKeySequence(Qt::AltModifier | Qt::Key_F3) : QKeySequence());
  nFindNext->setShortcut(Selecting ? QKeySequence(Qt::Key_F3) : QKeySequence());
}

bool TGridTools::eventFilter(QObject* Watched, QEvent* Event) {
  if (EFind && Watched == EFind && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Enter on the number pad arrives with KeypadModifier, which is masked out so that both keys
    // work. With Shift, Ctrl or Alt the key passes through. Returning true consumes it, so the
    // edit does not see it as well.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
      RunCommand([this] { FindText(LastSearchBackward); });
      return true;
    }
  }
  return TGridCustomDataSet::eventFilter(Watched, Event);
}

void TGridTools::PopupMenuPopup() {
  if (!FilterByCellItem) return;
  QString caption;
  // Without a selected column the caption stays empty and the item shows an empty pair of quotes.
  // The item names the column, while the filter itself uses the cell's text.
  if (IAmbDBGrid* g = GetGridIntf(); g && g->GetSelectedIndex() >= 0) g->GetColumnCaption(g->GetSelectedIndex(), caption);
  FilterByCellItem->setText(QStringLiteral("Отфильтровать по \"") + caption + QLatin1Char('"'));
}

// ---- quick search ----

void TGridTools::GetVisibleColumnList(QString& Text) {
  Text.clear();
  IAmbDBGrid* g = GetGridIntf();
  if (!g) return;
  for (int i = 0; i < g->GetColumnCount(); ++i) {
    // A column of zero width counts as hidden. With Code and Sum showing and Name hidden, the list
    // holds Code and Sum, so search, filter and highlight keep to what the user can see.
    if (!g->GetColumnVisible(i) || g->GetColumnWidth(i) <= 0) continue;
    QString name;
    g->GetColumnFieldName(i, name);
    if (!name.isEmpty()) AppendDelimited(Text, QStringLiteral(";"), name);
  }
}

void TGridTools::SelectColumnByField(const QString& FieldName) {
  IAmbDBGrid* g = GetGridIntf();
  if (!g || FieldName.isEmpty()) return;
  for (int i = 0; i < g->GetColumnCount(); ++i) {
    QString name;
    g->GetColumnFieldName(i, name);
    // The same visibility test as in GetVisibleColumnList, so a second, hidden column on the same
    // field is passed over. The first match wins; with no match the selection stays where it was.
    if (g->GetColumnVisible(i) && g->GetColumnWidth(i) > 0 && name.compare(FieldName, Qt::CaseInsensitive) == 0) {
      g->SetSelectedIndex(i);
      return;
    }
  }
}

// Searches the visible columns from the current row and moves the grid to the match. LocateText
// returns the name of the field that matched, or an empty string for no match.
void TGridTools::FindText(bool Backward) {
  // Stored before the checks below, so the direction is remembered even if the search cannot run.
  LastSearchBackward = Backward;
  QString fields;
  GetVisibleColumnList(fields);
  TDataSet* ds = GetDataSet();
  if (fields.isEmpty() || !ds || !ds->Active() || !EFind) return;
  const QString text = EFind->text();
  const int mode = Backward ? 2 : 0;
  QString found = LocateText(text, fields, ds, mode, 1, false, false);
  // Wraps once. Example: in ten rows with the cursor on row 8 and the match on row 3, the forward
  // search finds nothing; the cursor goes to row 1, which is tested by itself, and the second
  // LocateText continues to row 3.
  if (found.isEmpty() && !text.isEmpty() && !ds->IsEmpty()) {
    // Round the end of the list: the first row (or the last) is tested itself, then the rest.
    if (Backward) ds->Last();
    else ds->First();
    found = FindFieldMatch(text, fields, ds, 1, false);
    if (found.isEmpty()) found = LocateText(text, fields, ds, mode, 1, false, false);
  }
  // An empty result is harmless here, since SelectColumnByField ignores an empty name.
  SelectColumnByField(found);
}

void TGridTools::Highlight(const QString& Text, const QString& Fields) {
  Grid->SetHighlightText(Text);
  Grid->SetHighlightFields(Fields);
  Grid->viewport()->update();
}

// Follows the typing in one of two ways. With the filter on, the rows are filtered again at each
// change. With it off, the cursor moves only when the current row no longer matches, so
// lengthening the text does not jump from a row that still fits. The highlight follows in both
// cases.
void TGridTools::EFindChange() {
  if (!EFind) return;
  const QString text = EFind->text();
  QString fields;
  GetVisibleColumnList(fields);
  if (SearchFilterOn) {
    ApplyTextFilterIfFields(text, fields);
  } else if (TDataSet* ds = GetDataSet(); ds && ds->Active() && !ds->IsEmpty() &&
                                          FindFieldMatch(text, fields, ds, 1, false).isEmpty()) {
    FindText(LastSearchBackward);
  }
  Highlight(text, fields);
}

// The button names give the state, not the action: BtnEFindOff shows while the filter is off, and
// clicking it turns the filter on.
void TGridTools::SetFilterButtons(bool FilterOn) {
  if (!BtnEFindOff) return;
  BtnEFindOff->setVisible(!FilterOn);
  BtnEFindOn->setVisible(FilterOn);
}

void TGridTools::BtnEFindOffClick() {
  if (!EFind) return;
  // From now on EFindChange filters at each change of the text instead of moving the cursor.
  SearchFilterOn = true;
  SetFilterButtons(true);
  QString fields;
  GetVisibleColumnList(fields);
  ApplyTextFilter(EFind->text(), fields);
  Highlight(EFind->text(), fields);
}

void TGridTools::BtnEFindOnClick() {
  QString fields;
  GetVisibleColumnList(fields);
  ApplyTextFilter(QString(), fields);
  // The buttons and the flag change after the filter call returns, so an exception there leaves
  // them still saying that the filter is on. The search text stays in the box and stays
  // highlighted.
  SetFilterButtons(false);
  SearchFilterOn = false;
  Highlight(EFind ? EFind->text() : QString(), fields);
}

// Filters on the selected cell's field alone, using its displayed text and not the search box. As
// it turns SearchFilterOn on, the next change in the box replaces this filter with one over the
// visible columns.
void TGridTools::FilterByCellText() {
  TField* f = Grid->SelectedField();
  if (!f || !IsDataSetActive() || GetDataSet()->IsEmpty()) return;
  // Kept as a separate string because the filter can change the current row, and with it what the
  // field displays.
  const QString text = f->DisplayText();
  if (text.isEmpty() || f->FieldName().isEmpty()) return;
  SearchFilterOn = true;
  SetFilterButtons(true);
  ApplyTextFilter(text, f->FieldName());
  Highlight(text, f->FieldName());
}

void TGridTools::ApplyTextFilter(const QString& Text, const QString& FieldList) {
  ::ApplyTextFilter(Text, FieldList, DataSource);
  // The search box, both filter buttons and the cell command filter through this method, so the
  // count is refreshed in one place.
  UpdateRecordCount();
}

void TGridTools::ApplyTextFilterIfFields(const QString& Text, const QString& FieldList) {
  // With no visible field there is nothing to filter on, and the filter in force stays as it is.
  if (!FieldList.isEmpty()) ApplyTextFilter(Text, FieldList);
}

void TGridTools::UpdateRecordCount() {
  if (!TabMode || !RecordCountButton) return;
  const int count = Grid->RecordCount();
  // An empty list shows the picture without a number; 125 rows show "125". Outside TabMode the
  // text is left alone.
  RecordCountButton->setText(count == 0 ? QString() : QString::number(count));
}

// ==== TGridToolBar ====

TGridToolBar::TGridToolBar(QWidget* Parent) : TGridCustomDataSet(Parent) {
  Grid = new TAmbDBGrid(PanelGrid);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetUserStyle(true);
  Grid->SetOptions(kGridOptions);
  Grid->SetDataSource(DataSource);
  PanelGrid->setCentralWidget(Grid);
  AttachGrid(Grid);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  MainMenu->setNativeMenuBar(false);
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MainMenu);
  // The menu and its action get the same object name, so a lookup by name finds whichever of the
  // two it asks for.
  const auto menu = [this](const char* name, const QString& caption) {
    auto* m = new QMenu(caption, MainMenu);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    MainMenu->addMenu(m);
    return m;
  };
  // Takes base-class handlers only, which is why nWideCursor below, whose handler belongs to
  // TGridToolBar, is wired by hand.
  const auto item = [this](QMenu* m, const char* name, const QString& caption, void (TGridCustomDataSet::*handler)()) {
    QAction* a = m->addAction(caption);
    a->setObjectName(QLatin1String(name));
    SetControlTag(a, 2000);
    connect(a, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    return a;
  };
  nSetup = menu("nSetup", QStringLiteral("Настройка"));
  nAmbStyle = item(nSetup, "nAmbStyle", QStringLiteral("Cтиль отображения ..."), &TGridCustomDataSet::nAmbStyleClick);
  nAutoSize = item(nSetup, "nAutoSize", QStringLiteral("Авто-ширина"), &TGridCustomDataSet::nAutoSizeClick);
  nAutoSize->setCheckable(true);
  nSetup->addSeparator();
  nSave = item(nSetup, "nSave", QStringLiteral("Сохранить отчет ..."), &TGridCustomDataSet::nSaveClick);
  nWideCursor = nSetup->addAction(QStringLiteral("Курсор по ширине таблицы"));
  nWideCursor->setObjectName(QStringLiteral("nWideCursor"));
  nWideCursor->setCheckable(true);
  SetControlTag(nWideCursor, 2000);
  connect(nWideCursor, &QAction::triggered, this, [this] { RunCommand([this] { nWideCursorClick(); }); });
  nFind1 = menu("nFind1", QStringLiteral("Поиск"));
  nFindFirst = item(nFind1, "nFindFirst", QStringLiteral("Старт ..."), &TGridCustomDataSet::nFindFirstClick);
  // Unlike in TGridTools, the find shortcuts are set for good, so the menu actions themselves
  // react to F3 and Alt+F3.
  nFindFirst->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_F3));
  nFindNext = item(nFind1, "nFindNext", QStringLiteral("Повтор"), &TGridCustomDataSet::nFindNextClick);
  nFindNext->setShortcut(QKeySequence(Qt::Key_F3));
  nSelect = menu("nSelect", QStringLiteral("Выделение"));
  nSelAll = item(nSelect, "nSelAll", QStringLiteral("Выделить все"), &TGridCustomDataSet::nSelAllClick);
  NUnSelAll = item(nSelect, "NUnSelAll", QStringLiteral("Снять выделение"), &TGridCustomDataSet::NUnSelAllClick);
  nInvertSel = item(nSelect, "nInvertSel", QStringLiteral("Обратить выделение"), &TGridCustomDataSet::nInvertSelClick);
  nSum = item(nSelect, "nSum", QStringLiteral("Суммы выделенного"), &TGridCustomDataSet::nSumClick);
  nSelect->addSeparator();
  nCopyToClip = item(nSelect, "nCopyToClip", QStringLiteral("Копировать в буфер обмена"), &TGridCustomDataSet::nCopyToClipClick);
  nImpExcel = item(nSelect, "nImpExcel", QStringLiteral("Копировать в Excel"), &TGridCustomDataSet::nCopyToExcelClick);
  nSaveAsTxt = item(nSelect, "nSaveAsTxt", QStringLiteral("Сохранить в текстовом файле ..."), &TGridCustomDataSet::nSaveAsTxtClick);
  NMNWindows = menu("NMNWindows", QStringLiteral("Окна"));
  // showEvent decides whether this menu appears.
  NMNWindows->menuAction()->setVisible(false);
  nPrints = menu("nPrints", QStringLiteral("Печать"));
  nPrintQuery = item(nPrints, "nPrintQuery", QStringLiteral("Печать таблицы"), &TGridCustomDataSet::nPrintQueryClick);
  nPrintSel = item(nPrints, "nPrintSel", QStringLiteral("Печать выделенного фрагмента"), &TGridCustomDataSet::nPrintSelClick);
  nPrints->addSeparator();
  nSetPP = item(nPrints, "nSetPP", QStringLiteral("Параметры печати ..."), &TGridCustomDataSet::nSetPPClick);
  connect(NMNWindows, &QMenu::aboutToShow, this, [this] { RunCommand([this] { NMNWindowsClick(); }); });
  connect(nPrints, &QMenu::aboutToShow, this, [this] { RunCommand([this] { nPrintsClick(); }); });

  if (Grid->Options() & dgMultiSelect) Grid->SetMultiSelected(GlbGridMultiSelect);
  SetComponentVisible(nSave, GlbGridSaveReport);
  CollectActions();
  ApplyRights();
}

// Detaches the grid while DataSource still exists; the base destructor runs after this.
TGridToolBar::~TGridToolBar() { Grid->SetDataSource(nullptr); }

void TGridToolBar::showEvent(QShowEvent* Event) {
  TGridCustomDataSet::showEvent(Event);
  // Read at each show because the automatic width can change without going through this menu, and
  // the window's modal or standalone state can differ from one show to the next.
  nAutoSize->setChecked(GetAutoWidth());
  SetComponentVisible(NMNWindows, !InModal() && IsStandalone() && !MainMdiArea());
}

void TGridToolBar::UpdateCommands() {
  TGridCustomDataSet::UpdateCommands();
  TDataSet* ds = GetDataSet();
  // Both menus are judged against the same data set, which is why it is fetched once above.
  EnableChildControls(MainMenu, ds);
  EnableChildControls(PopupMenu, ds);
  // The Excel item needs one more condition than the data set gives. The question starts from true
  // and is asked only if the item is still enabled, so the answer can disable it but not bring it
  // back.
  if (nImpExcel->isEnabled()) {
    bool enabled = true;
    GetCommandEnabled(nImpExcel, enabled);
    nImpExcel->setEnabled(enabled);
  }
  // Comes last because it combines the state just set for the popup menu with the column count and
  // the cursor mode.
  nDelCol->setEnabled(nDelCol->isEnabled() && CountVisibleColumns(GetGridIntf()) > 1 && !GetRowSelect());
}

void TGridToolBar::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridCustomDataSet::GetCommandEnabled(Control, Enabled);
  if (Enabled && Control == nImpExcel) Enabled = GridWindowHooks::IsExcelInstalled && GridWindowHooks::IsExcelInstalled();
}

IAmbDBGrid* TGridToolBar::GetGridIntf() { return Grid ? Grid->AmbDBGridInterface() : nullptr; }

void TGridToolBar::SetAutoWidth(bool Value) {
  TGridCustomDataSet::SetAutoWidth(Value);
  nAutoSize->setChecked(GetAutoWidth());
}

void TGridToolBar::SetRowSelect(bool Value) {
  TGridCustomDataSet::SetRowSelect(Value);
  nWideCursor->setChecked(Value);
  nDelCol->setEnabled(!Value);
}

void TGridToolBar::nWideCursorClick() { SetRowSelect(!GetRowSelect()); }

void TGridToolBar::NMNWindowsClick() { BuildWindowMenu(NMNWindows, this); }

void TGridToolBar::nPrintsClick() { nPrintSel->setEnabled(MarkedCount() > 0); }
