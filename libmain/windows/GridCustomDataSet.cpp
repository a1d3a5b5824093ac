/*
 * Shows a data set in a grid inside a list window and turns keys, double clicks, buttons and menu
 * items into one set of numbered actions. Input is mapped to an action by KeyToAction,
 * GetDblClickAction or a control's tag. PerformAction then checks that the action is available,
 * lets ExecuteAction run it and reopens the list on the right row. Opening is followed through the
 * data source's state change: AfterOpen sets up the fields, then the columns, then the widths and
 * commands. While the toolbar is hidden by its style its items live in the popup menu and
 * ActionItems is set, so code that walks them goes through GetActionControl. Column layout,
 * toolbar style, print parameters and row cursor are stored under names that include the grid's
 * sub type.
 */
#include "GridCustomDataSet.h"

#include "ChildFormAvto.h"
#include "FormPlacement.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormIni.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "ComponentUtils.h"
#include "CustomDBFlt.h"
#include "DMBmp.h"
#include "DataSetUtils.h"
#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "FormFind.h"
#include "GridOptions.h"
#include "FormAmbStyle.h"
#include "GridTemplate.h"
#include "GridToolBarStyle.h"
#include "MTable.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "SetOrder.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "ToolbarItems.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidgetAction>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace GridWindowHooks {
// An empty hook is a normal state: the methods below test a hook before they call it, and then do
// nothing or fall back, as CreatePrintParms falls back to a plain TCustomGridPrintParms.
std::function<TCustomGridPrintParms*(QObject*)> CreatePrintParms;
std::function<void(TGridCustomDataSet*, const TGridPrintRequest&)> PrintGrid;
std::function<bool(TGridCustomDataSet*)> ShowPrintDialog;
std::function<TPrnGridStruct*(TGridCustomDataSet*)> CreatePrintStruct;
// The flag limits the export to the marked rows; nCopyToExcelClick sets it when at least one row
// is marked.
std::function<void(TGridCustomDataSet*, bool)> ExportToExcel;
std::function<bool()> IsExcelInstalled;
std::function<void(TGridCustomDataSet*)> ShowTotals;
std::function<void(TGridCustomDataSet*, bool)> CopyToClipboard;
std::function<void(TGridCustomDataSet*)> SaveAsText;
std::function<void(TGridCustomDataSet*)> SaveReport;
// Value is written only when the user accepts, so after a cancelled dialog the caller still holds
// the text it passed in.
std::function<bool(const QString&, const QString&, QString&)> InputQuery = [](const QString& Caption,
                                                                              const QString& Prompt, QString& Value) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Value, &ok);
  if (ok) Value = text;
  return ok;
};
// While this is empty SumSelectedColumn shows its result with ShowMessage.
std::function<void(const QString&)> ShowValue;
// May return null: ShowSettings then creates a TFormAmbStyle.
std::function<TAmbForm*(QWidget*)> CreateSettingsForm;
}  // namespace GridWindowHooks

namespace {

// Section names in the settings store. Users' saved values lie under them, so a changed name would
// no longer find what was saved before.
const QString kCursors = QStringLiteral("Cursors");
const QString kFltMainDate = QStringLiteral("FltMainDate");
const QString kFiltered = QStringLiteral("Filtered");

// A number the totals add up; a boolean is none.
bool IsNumericField(const TField* f) { return f->DataType() != ftBoolean && IsNumericFieldType(f->DataType()); }

// A field's value as an exact amount.
Currency FieldAmount(const TField* f) {
  // A null counts as zero, so empty cells leave a total unchanged.
  if (f->IsNull()) return Currency();
  switch (f->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
      // Whole numbers go through 64 bits, so a large ftLargeint value is not cut to an int on its
      // way into the sum.
      return Currency::FromInt(f->AsInt64());
    case ftFloat:
      return Currency::FromDouble(f->AsFloat());
    default:
      return f->AsCurrency();
  }
}

// A run of digits and "," as a number: "12,5" or ",5" or "5,"; anything else (two commas, no
// digit) is no number.
bool RunToAmount(const QString& run, Currency& amount) {
  const int comma = int(run.indexOf(QLatin1Char(',')));
  // With no comma both searches give -1 and the run passes. "1,2,3" has its first comma at 1 and
  // its last at 3, so it is refused.
  if (comma != run.lastIndexOf(QLatin1Char(','))) return false;
  QString whole = comma < 0 ? run : run.left(comma);
  const QString frac = comma < 0 ? QString() : run.mid(comma + 1);
  // A lone "," has neither part and is no number.
  if (whole.isEmpty() && frac.isEmpty()) return false;
  if (whole.isEmpty()) whole = QStringLiteral("0");
  // The parts are joined with a point: "12,5" becomes "12.5", ",5" becomes "0.5" and "5," becomes
  // plain "5".
  return Currency::TryParse(frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac, amount);
}

// The keys a toolbar button's item shows in the Actions menu.
QKeySequence ActionsMenuKey(const QAction* Source) {
  // The match is by object name, so a button renamed in the constructor would lose its key here.
  const QString name = Source->objectName();
  if (name == QLatin1String("BtnAdd")) return QKeySequence(Qt::Key_Insert);
  if (name == QLatin1String("BtnCopy")) return QKeySequence(Qt::ControlModifier | Qt::Key_Insert);
  if (name == QLatin1String("BtnChange")) return QKeySequence(Qt::ControlModifier | Qt::Key_Enter);
  if (name == QLatin1String("BtnView")) return QKeySequence(Qt::ControlModifier | Qt::Key_F3);
  if (name == QLatin1String("BtnDelete")) return QKeySequence(Qt::Key_Delete);
  if (name == QLatin1String("BtnFilter")) return QKeySequence(Qt::ShiftModifier | Qt::Key_F2);
  if (name == QLatin1String("BtnSort")) return QKeySequence(Qt::ControlModifier | Qt::Key_F2);
  if (name == QLatin1String("BtnSelect")) return QKeySequence(Qt::Key_Enter);
  // An empty sequence tells CloneToolItem to leave the item's shortcut alone.
  return {};
}

// Accepts one name or two joined by a point, such as "orders" or "main.orders", in Latin letters,
// digits and underscores. DeleteMarkedRows puts such names into its statement unquoted, so
// "a.b.c", "1a" or a name with a space inside is refused.
bool IsPlainName(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  return re.match(name).hasMatch();
}

// The text of a query as a derived table: no trailing blanks or semicolons.
QString SubqueryText(const TAmbQuery* query) {
  // The text will stand inside brackets, where a closing semicolon would be a syntax error. Blanks
  // are trimmed again after each one removed, so "... ; ;" loses both.
  QString text = query->SQL().Text().trimmed();
  while (text.endsWith(QLatin1Char(';'))) text = text.chopped(1).trimmed();
  return text;
}

// Holds a data set still for one scope: its controls are disabled and, on leaving, it returns to
// the row it stood on. Loops below use it to walk rows without the grid following them. A null
// data set is accepted and makes the guard do nothing.
class TDisableControls {
public:
  explicit TDisableControls(TDataSet* ds) : FDs(ds) {
    if (FDs) {
      FDs->DisableControls();
      FMark = FDs->GetBookmark();
    }
  }
  ~TDisableControls() {
    if (!FDs) return;
    // An exception leaving a destructor would end the program, so a failed return to the row is
    // swallowed. EnableControls stands outside the try and runs either way; without it the
    // controls would stay frozen.
    try {
      // The scope may have closed the set or removed the row, so the bookmark is checked before it
      // is used.
      if (!FMark.isEmpty() && FDs->Active() && FDs->BookmarkValid(FMark)) FDs->GotoBookmark(FMark);
    } catch (...) {
    }
    FDs->EnableControls();
  }
  // A copy would enable the controls a second time for a single DisableControls.
  TDisableControls(const TDisableControls&) = delete;
  TDisableControls& operator=(const TDisableControls&) = delete;

private:
  TDataSet* FDs;
  TBookmark FMark;
};

}  // namespace

// ==== free helpers ====

QString MarkedKeysCondition(const std::vector<qint64>& Keys) {
  // The result starts with a space and is meant to follow a field name directly: one key gives " =
  // " and its literal, two or more give " IN (" with the literals separated by commas. No keys
  // give an empty string, which is no condition at all, so callers must rule that case out first.
  if (Keys.empty()) return {};
  if (Keys.size() == 1) return QStringLiteral(" = ") + SqlInt64Literal(Keys.front());
  QStringList items;
  for (qint64 k : Keys) items << SqlInt64Literal(k);
  return QStringLiteral(" IN (") + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Reads Field as an int from each marked row, in the order of the marks, and returns to the row
// the set stood on. Without marks the list is empty; the current row is not taken in their place.
// Grid and DataSet must not be null, and the set must be open.
QList<int> MarkedRowKeys(TAmbDBGrid* Grid, TDataSet* DataSet, const QString& Field) {
  QList<int> keys;
  const TBookmark here = DataSet->GetBookmark();
  // Disabled before the first jump, so the grid does not scroll through the marked rows.
  DataSet->DisableControls();
  for (int i = 0; i < Grid->SelectedRows().Count(); ++i) {
    DataSet->GotoBookmark(Grid->SelectedRows().Items(i));
    keys << DataSet->FieldByName(Field)->AsInteger();
  }
  DataSet->GotoBookmark(here);
  DataSet->EnableControls();
  return keys;
}

// Adds up the numbers found inside a text. "2 шт, 12,5 кг" has the runs "2", "," and "12,5": the
// lone comma is refused and the sum is 14.5. The SQL in QueryColumnSums follows the same rules, so
// the two must be changed together, or a column's sum would depend on whether the list was read to
// its end.
Currency SumDigitRuns(const QString& Text) {
  Currency sum;
  static const QRegularExpression runs(QStringLiteral("[0-9,]+"));
  for (auto it = runs.globalMatch(Text); it.hasNext();) {
    Currency amount;
    if (RunToAmount(it.next().captured(0), amount)) sum = sum + amount;
  }
  return sum;
}

// Sums columns on the server with one statement and returns one value per field, in the order of
// Fields. The list's own text becomes the common table amb_t, so its joins and conditions still
// hold and rows not yet fetched are counted. SUM over no values is NULL, so a result may be Null
// instead of zero.
std::vector<Variant> QueryColumnSums(TAmbQuery* Query, const std::vector<TField*>& Fields) {
  std::vector<Variant> result(Fields.size(), Variant::Null());
  if (!Query || Fields.empty()) return result;
  // The list's columns are renamed by position, so names the server spelled in any case (or
  // twice) still reach their sum.
  QStringList names;
  // A query of three columns is renamed to "c1,c2,c3". The sums below pick a column by FieldNo, so
  // these numbers start at 1 and follow the column order of the statement.
  for (int i = 1; i <= Query->FieldDefs().Count(); ++i) names << QStringLiteral("c%1").arg(i);
  QStringList sums;
  for (const TField* f : Fields) {
    if (IsNumericField(f)) {
      // Each sum is a subselect of its own. A text column yields one row for each run of digits,
      // and in a shared FROM those extra rows would multiply the other columns' sums.
      sums << QStringLiteral("(SELECT SUM(c%1) FROM amb_t)").arg(f->FieldNo());
    } else {
      // Every run of digits and ',' that reads as a number; other runs count 0.
      sums << QStringLiteral(
                  "(SELECT SUM(CASE WHEN m[1] ~ '^[0-9]*,?[0-9]*$' AND m[1] ~ '[0-9]' "
                  "THEN replace(m[1], ',', '.')::numeric ELSE 0 END) "
                  "FROM amb_t, LATERAL regexp_matches(amb_t.c%1::text, '[0-9,]+', 'g') AS m)")
                  .arg(f->FieldNo());
    }
  }
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  // Copied before the text is set, so that the text is taken in under the same parameter setting
  // as in the list's query.
  q.SetParamCheck(Query->ParamCheck());
  // The line breaks around the inner text matter: if the list's statement ends in a "--" comment,
  // the closing bracket on the same line would become part of that comment.
  q.SQL().SetText(QStringLiteral("WITH amb_t(") + names.join(QLatin1Char(',')) + QStringLiteral(") AS (\n") +
                  SubqueryText(Query) + QStringLiteral("\n)\nSELECT ") + sums.join(QStringLiteral(", ")));
  // The same parameter values give the sum over the same rows the list shows.
  for (int i = 0; i < Query->ParamCount(); ++i) q.SetParamValue(Query->ParamAt(i).Name, Query->ParamAt(i).Value);
  RunQuery(&q, true);
  // A field without a column in the answer keeps the Null it was given at the start.
  for (size_t i = 0; i < Fields.size() && int(i) < q.FieldCount(); ++i) result[i] = q.Fields(int(i))->Value();
  q.Close();
  return result;
}

// ==== TGridCustomDataSet ====

TGridCustomDataSet::TGridCustomDataSet(QWidget* Parent) : TFormDataSet(Parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // A main window nested as an ordinary child, because QMainWindow provides the docking areas the
  // toolbar is moved between.
  PanelGrid = new QMainWindow(this);
  PanelGrid->setObjectName(QStringLiteral("PanelGrid"));
  // QMainWindow asks to be a window of its own even when it has a parent; this flag makes it a
  // child widget that the layout can hold.
  PanelGrid->setWindowFlags(Qt::Widget);
  layout->addWidget(PanelGrid, 1);

  ButtonBar = new QToolBar(QStringLiteral("Панель управления"), PanelGrid);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  PanelGrid->addToolBar(Qt::BottomToolBarArea, ButtonBar);
  // The last argument is the control's tag, from which the action is worked out later. The order
  // of these calls is also the order of the pictures below.
  BtnAdd = AddButton("BtnAdd", QStringLiteral("Добавить"), QStringLiteral("Добавить (Ins)"), 1001);
  BtnCopy = AddButton("BtnCopy", QStringLiteral("Копия"), QStringLiteral("Копировать (Ctrl+Ins)"), 2008);
  BtnChange = AddButton("BtnChange", QStringLiteral("Изменить"), QStringLiteral("Изменить (Ctrl+Enter)"), 2002);
  BtnView = AddButton("BtnView", QStringLiteral("Просмотр"), QStringLiteral("Просмотр (Ctrl+F3)"), 2004);
  BtnDelete = AddButton("BtnDelete", QStringLiteral("Удалить"), QStringLiteral("Удаление (Del)"), 2003);
  BtnFilter = AddButton("BtnFilter", QStringLiteral("Фильтр"), QStringLiteral("Фильтр (Shift+F2)"), 9009);
  BtnRefresh = AddButton("BtnRefresh", QStringLiteral("Обновить"), QStringLiteral("Обновить"), 9013);
  BtnSort = AddButton("BtnSort", QStringLiteral("Сортировка"), QStringLiteral("Сортировать (Ctrl+F2)"), 9010);
  BtnSelect = AddButton("BtnSelect", QStringLiteral("Выбрать"), QStringLiteral("Выбрать (Enter)"), 2005);
  // Tag 0 makes AddButton connect nothing, so closing gets its own handler on the next line and
  // does not pass through PerformAction.
  BtnExit = AddButton("BtnExit", QStringLiteral("Закрыть"), QStringLiteral("Закрыть (Esc)"), 0);
  connect(BtnExit, &QAction::triggered, this, [this] { RunCommand([this] { BtnExitClick(); }); });
  // The toolbar's own pictures are the shared ones.
  const int pictures[] = {43, 44, 45, 9, 46, 47, 15, 48, 24, 25};
  const QList<QAction*> buttons = ButtonBar->actions();
  // Pictures go by position: BtnAdd takes the first, 43, BtnChange the third, 45. A button
  // inserted above shifts all that follow it; the limit of 10 keeps the index inside the array.
  for (int i = 0; i < buttons.size() && i < 10; ++i) DMBmp->AssignItemImage(buttons[i], pictures[i], false);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  // AddPopupItem connects no handler, so each item is connected by hand below; the tags serve
  // rights and enabling.
  nDelCol = AddPopupItem("nDelCol", QStringLiteral("Убрать столбец"), 1000);
  nAllCol = AddPopupItem("nAllCol", QStringLiteral("Видеть все столбцы"), 1000);
  nColsSet = AddPopupItem("nColsSet", QStringLiteral("Настроить колонки"), 1000);
  PopupMenu->addSeparator();
  NCellCopy = AddPopupItem("NCellCopy", QStringLiteral("Копировать текст ячейки"), 2000);
  NSumSelected = AddPopupItem("NSumSelected", QStringLiteral("Суммы выделенного"), 2000);
  NSumColSelected = AddPopupItem("NSumColSelected", QStringLiteral("Сумма по колонке"), 2000);
  nLegend = AddPopupItem("nLegend", QStringLiteral("Легенда"), 0);
  connect(nDelCol, &QAction::triggered, this, [this] { RunCommand([this] { nDelColClick(); }); });
  connect(nAllCol, &QAction::triggered, this, [this] { RunCommand([this] { nAllColClick(); }); });
  connect(nColsSet, &QAction::triggered, this, [this] { RunCommand([this] { nColsSetClick(); }); });
  connect(NCellCopy, &QAction::triggered, this, [this] { RunCommand([this] { NCellCopyClick(); }); });
  connect(NSumSelected, &QAction::triggered, this, [this] { RunCommand([this] { nSumClick(); }); });
  connect(NSumColSelected, &QAction::triggered, this, [this] { RunCommand([this] { NSumColSelectedClick(); }); });
  connect(nLegend, &QAction::triggered, this, [this] { RunCommand([this] { ShowLegendWindow(); }); });

  GridTemplate = new TGridTemplate(this);
  GridTemplate->setObjectName(QStringLiteral("GridTemplate"));

  // The handler captures this window, so the destructor has to take it off again.
  DataSource->OnStateChange = [this](TDataSource&) { DataSourceStateChange(); };

  // Creation.
  CollectActions();
  SetRights(RecordActionSet());
  if (BtnCopy->toolTip() == QStringLiteral("Копия")) BtnCopy->setToolTip(BtnCopy->toolTip() + QStringLiteral("(Ctrl+Ins)"));
  PrintParms = CreatePrintParms();
  LoadPrintParms();
  // Fills in the current database only when the query has none, so a name set earlier is kept.
  if (!qSelect->Active() && qSelect->DatabaseName().isEmpty()) qSelect->SetDatabaseName(CurrentDatabaseName());
  // Without column definitions the columns are still to be built; the flag makes AfterOpen do that
  // at the first opening.
  if (GridTemplate->DefFields().isEmpty()) SetRebuildColumns(true);
  // Makes ExecuteAction and ShowSettings build the query, and with it the sortable fields, before
  // they look at Order.
  if (Order->Fields().isEmpty()) SortFieldsStale = true;
  DMBmp->AssignItemImage(NCellCopy, 40, false);
  DMBmp->AssignItemImage(NSumSelected, 6, false);
  ToolbarStyle = new TGridToolBarStyle(this);
  ToolbarStyle->setObjectName(QStringLiteral("ToolbarStyle"));
  ToolbarStyle->AssignDefault();
  connect(TToolBarUserStyle::Of(ButtonBar), &TToolBarUserStyle::OnUpdateUserStyle, this,
          [this](QToolBar*) { RunCommand([this] { ApplyToolBarStyle(); }); });
  TToolBarUserStyle::Set(ButtonBar, true);
  RefreshActionControls();
  SetMaxColWidth(GlbGridMaxColWidth);
  if (GlbGridRefreshOnF5) BtnRefresh->setToolTip(QStringLiteral("Обновить (F5)"));
  if (GlbGridToolbarFixed) ButtonBar->setFloatable(false);
  // Both signals come when the user drags the bar, and the new place goes into the style at once.
  // ShowPlacedToolbar blocks them while the code itself moves the bar.
  connect(ButtonBar, &QToolBar::topLevelChanged, this, [this] { RunCommand([this] { StoreToolbarDock(); }); });
  connect(ButtonBar, &QToolBar::orientationChanged, this, [this] { RunCommand([this] { StoreToolbarDock(); }); });
}

TGridCustomDataSet::~TGridCustomDataSet() {
  // A state change during the rest of the destruction would otherwise call AfterOpen on a window
  // whose own part is already gone.
  DataSource->OnStateChange = nullptr;
}

// Creates a toolbar item. A tag other than 0 is wired to FuncBarBtnClick, which turns the tag back
// into an action, so a new command needs no handler of its own.
QAction* TGridCustomDataSet::AddButton(const char* Name, const QString& Caption, const QString& Hint, int Tag) {
  QAction* a = ButtonBar->addAction(Caption);
  a->setObjectName(QLatin1String(Name));
  a->setToolTip(Hint);
  SetControlTag(a, Tag);
  // A button of tag 0 is a subclass's own: it connects its handler itself.
  if (Tag != 0) connect(a, &QAction::triggered, this, [this, a] { RunCommand([this, a] { FuncBarBtnClick(a); }); });
  return a;
}

// Unlike AddButton it connects nothing, whatever the tag; the caller must connect the item.
QAction* TGridCustomDataSet::AddPopupItem(const char* Name, const QString& Caption, int Tag) {
  QAction* a = PopupMenu->addAction(Caption);
  a->setObjectName(QLatin1String(Name));
  SetControlTag(a, Tag);
  return a;
}

// Stands between Qt and the window's code, because Qt does not support exceptions that leave a
// slot or an event handler. A caught exception goes to the application's handler and the caller is
// not told: a result the body was to set keeps its initial value, as "taken" in eventFilter stays
// false.
void TGridCustomDataSet::RunCommand(const std::function<void()>& Body) {
  try {
    Body();
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
}

// Null both when there is no grid and when the grid is of another class, so callers must test the
// result before they use what TAmbDBGrid alone offers.
TAmbDBGrid* TGridCustomDataSet::DataGrid() {
  IAmbDBGrid* g = GetGridIntf();
  return g ? qobject_cast<TAmbDBGrid*>(g->GetGrid()) : nullptr;
}

// Without a grid nothing is marked and the count is 0.
int TGridCustomDataSet::MarkedCount() {
  IAmbDBGrid* g = GetGridIntf();
  return g ? g->GetSelectedCount() : 0;
}

// ---- the grid's events ----

void TGridCustomDataSet::AttachGrid(QWidget* Grid) {
  // A null Grid only clears the pointer; eventFilter then leaves all events to the base class.
  FGridWidget = Grid;
  if (!Grid) return;
  Grid->installEventFilter(this);
  // A scroll area receives keys and focus itself but mouse events through its viewport, so the
  // filter must sit on both.
  if (auto* view = qobject_cast<QAbstractScrollArea*>(Grid)) view->viewport()->installEventFilter(this);
  // This policy makes Qt send the signal connected below in place of a context menu event, and the
  // popup menu opens at the point asked for.
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
    if (FGridWidget) PopupMenu->popup(FGridWidget->mapToGlobal(Pos));
  });
  // Skipped when the template already holds this grid, so that it is not set a second time.
  if (GridTemplate->Grid() != Grid) GridTemplate->SetGrid(Grid);
}

// Sees the grid's events before the grid does. Returning true swallows the event; what is not
// taken here goes on to the base class and then to the grid.
bool TGridCustomDataSet::eventFilter(QObject* Watched, QEvent* Event) {
  QWidget* grid = FGridWidget;
  if (grid && Watched == grid) {
    switch (Event->type()) {
      case QEvent::FocusOut: {
        // A menu opening takes the focus for a moment: the grid is not left then.
        const auto reason = static_cast<QFocusEvent*>(Event)->reason();
        // GridExit empties ActionsMenu, so handling these two reasons would take the items away
        // from the menu that is just opening.
        if (ActionsMenu && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
          RunCommand([this] { GridExit(); });
        break;
      }
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        // The keypad modifier is left out. With it, Enter or Insert on the keypad would not
        // compare equal to the plain key in KeyToAction.
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        bool taken = false;
        // Commands have the first claim on a key, then the separator is corrected, and what
        // remains may start a search.
        RunCommand([&] { taken = GridKeyDown(key->key(), mods); });
        if (taken) return true;
        const QString text = key->text();
        // The separator the field takes, whichever of the two was typed.
        if (const QString fixed = FixedSeparator(text); fixed != text) {
          // The corrected event passes through this filter again. FixedSeparator returns the
          // character unchanged the second time, so the event goes on to the grid and no endless
          // loop arises.
          QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), fixed, key->isAutoRepeat(), key->count());
          QApplication::sendEvent(grid, &replaced);
          return true;
        }
        // Shift is allowed because it types capitals; a key with Ctrl, Alt or Meta is a shortcut
        // and not text to search for.
        if (!text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
          RunCommand([&] { taken = GridKeyPress(text); });
          if (taken) return true;
        }
        break;
      }
      case QEvent::FocusIn:
        RunCommand([this] { GridEnter(); });
        break;
      default:
        break;
    }
  } else if (grid && Event->type() == QEvent::MouseButtonDblClick) {
    if (auto* view = qobject_cast<QAbstractScrollArea*>(grid); view && Watched == view->viewport()) {
      auto* me = static_cast<QMouseEvent*>(Event);
      if (me->button() == Qt::LeftButton) {
        RunCommand([this] { GridDblClick(); });
        // Swallowed whether or not an action ran, so the grid does not start its own double-click
        // handling on top.
        return true;
      }
    }
  }
  return TFormDataSet::eventFilter(Watched, Event);
}

// Returns true when the key is used up. Escape works in steps: during an edit in the grid the
// first press cancels the edit, and the next one closes the window.
bool TGridCustomDataSet::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Escape) {
    TDataSet* ds = GetDataSet();
    if (GridEdit && ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
      ds->Cancel();
      return true;
    }
    // With closing unavailable, Escape goes on to KeyToAction, which has no action for it, and so
    // reaches the grid.
    if (IsCommandAvailable(GetExitButton())) {
      CloseWindow();
      return true;
    }
  }
  const int action = KeyToAction(Key, Shift);
  if (action == 0) return false;
  // The key counts as taken even when PerformAction drops the action as unavailable; otherwise the
  // grid would act on it in its own way.
  PerformAction(action, false);
  return true;
}

// Lets the user type either "," or "." and gives the one the selected field needs. With a decimal
// separator of "," a typed "." becomes "," in a ftFloat field; with a date separator of "." a
// typed "," becomes "." in a date field. In fields of other types the character stays as typed.
QString TGridCustomDataSet::FixedSeparator(const QString& Char) {
  if (!FixSeparators || (Char != QLatin1String(",") && Char != QLatin1String("."))) return Char;
  IAmbDBGrid* g = GetGridIntf();
  const TField* f = g ? g->GetSelectedField() : nullptr;
  if (!f) return Char;
  switch (f->DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
      return QString(FormatSettings().DecimalSeparator);
    case ftDate:
    case ftDateTime:
      return QString(FormatSettings().DateSeparator);
    default:
      return Char;
  }
}

// Starts a search with the typed character and returns true when it took it. Char must not be
// empty; eventFilter checks that. In a grid that allows editing the character belongs to the cell.
bool TGridCustomDataSet::GridKeyPress(const QString& Char) {
  TDataSet* ds = GetDataSet();
  IAmbDBGrid* g = GetGridIntf();
  if (!g || !ds || !ds->Active() || g->GetAllowEdit()) return false;
  const QChar ch = Char.at(0);
  // Control characters, the space (32) and DEL (127) do not start a search.
  if (ch.unicode() < 33 || ch.unicode() == 127) return false;
  // The data grid opens its locator for a typed character when it shows titles; the find
  // dialog takes the character only where the locator does not.
  if (TAmbDBGrid* grid = DataGrid(); grid && (grid->Options() & dgTitles)) return false;
  FindInGrid(true, Char, g);
  return true;
}

// DblClickSelect is set for the length of the action and tells ExecuteAction to drop earlier marks
// and take the clicked row alone.
void TGridCustomDataSet::GridDblClick() {
  const int action = GetDblClickAction();
  if (action == actSelect) DblClickSelect = true;
  // The action may close and delete this window, so the guarded pointer is asked before a member
  // is touched again, on the error path as well.
  QPointer<TGridCustomDataSet> self(this);
  try {
    PerformAction(action, false);
  } catch (...) {
    if (self) DblClickSelect = false;
    throw;
  }
  if (self) DblClickSelect = false;
}

void TGridCustomDataSet::GridEnter() { DoOnEnter(); }

void TGridCustomDataSet::BtnExitClick() { CloseWindow(); }

void TGridCustomDataSet::FuncBarBtnClick(QObject* Sender) {
  // An editor that refuses to give up the focus cancels the click, so a command does not run over
  // an unfinished entry.
  if (!CanUseGridKeys()) return;
  DoOnEnter();
  PerformAction(GetControlAction(Sender), false);
}

// Tests whether the focused editor may be left, by moving the focus to the grid and back. The
// answer is true at once when there is nothing to test: no focused widget, no grid, the focus
// already in the grid, or a grid that cannot take the focus.
bool TGridCustomDataSet::CanUseGridKeys() {
  QWidget* grid = FGridWidget;
  QWidget* focused = window()->focusWidget();
  if (!focused || !grid || focused == grid || grid->isAncestorOf(focused) || !grid->isVisible() || !grid->isEnabled() ||
      grid->focusPolicy() == Qt::NoFocus)
    return true;
  // The active editor runs its exit checks when it loses the focus.
  grid->setFocus(Qt::OtherFocusReason);
  // If an exit check pulled the focus back, it is not on the grid now and the answer is false.
  const bool arrived = window()->focusWidget() == grid;
  // The focus returns to where it was in both cases, since this is only a question.
  focused->setFocus(Qt::OtherFocusReason);
  return arrived;
}

// ---- actions ----

void TGridCustomDataSet::PerformAction(int Action, bool Forced) {
  // Readable by the rest of the window while the action runs, and reset on every way out as long
  // as the window still exists.
  ForcedCommand = Forced;
  QPointer<TGridCustomDataSet> self(this);
  // An unavailable action is dropped, with one exception: a change that is not allowed becomes a
  // view when viewing is, so Ctrl+Enter still opens the record.
  if (Action != 0 && !IsCommandAvailable(FindActionControl(Action))) {
    if (Action == actChange && IsCommandAvailable(FindActionControl(actView))) Action = actView;
    else Action = 0;
  }
  try {
    // The order of the tests matters: self is asked before ModalResult because the action may have
    // deleted the window. A modal result other than mrNone means the window is closing, as after a
    // selection, and reopening the list would be wasted.
    if (Action != 0 && ExecuteAction(Action) && self && ModalResult() == mrNone) {
      // An action that named no row to stand on leaves the list on the row it stands on.
      if (!LocatePending) LocateKey(CurrentKey());
      // Comes after LocateKey, which has named the row to stand on once the rows are read again.
      Reopen();
      if (FGridWidget) FGridWidget->setFocus(Qt::OtherFocusReason);
    }
  } catch (...) {
    if (self) ForcedCommand = false;
    throw;
  }
  if (self) ForcedCommand = false;
}

// Runs one action and returns true when the list has to be reopened. Actions of the record set go
// to ExecuteRecordAction; the list's own ones are handled here.
bool TGridCustomDataSet::ExecuteAction(int Action) {
  BeforeCommand();
  // Asked again although PerformAction has done so, because BeforeCommand has run in between and
  // may have changed the state.
  if (!IsCommandAvailable(FindActionControl(Action))) return false;
  bool result = false;
  if (InActionSet(Action, RecordActionSet())) {
    result = ExecuteRecordAction(Action);
  } else {
    switch (Action) {
      case actFilter:
        result = EditFilterKeepRow();
        break;
      case actSelect: {
        TDataSet* ds = GetDataSet();
        // A row still being edited is posted first, so that the values just typed are the ones
        // selected.
        if (GridEdit && ds && (ds->State() == dsEdit || ds->State() == dsInsert)) ds->Post();
        // Selecting closes only a standalone window. In an embedded one the result stays false and
        // DoOnSelect is not called.
        if (IsStandalone()) {
          IAmbDBGrid* g = GetGridIntf();
          // A double click means the clicked row alone, so marks made earlier are dropped and the
          // next line marks the current row.
          if (g && DblClickSelect) g->ClearSelection();
          // With no row marked the current one is the choice; in an empty list there is none to
          // mark.
          if (g && g->GetSelectedCount() == 0 && HasRecords()) g->SetCurrentRowSelected(true);
          // Must come after the marking above, since it copies the marked rows.
          CopySelectionToLinked();
          SetModalResult(mrOk);
          result = true;
        }
        break;
      }
      case actRefresh:
        result = Relocate();
        break;
      case actSort:
        // A window that writes its whole query itself never built the sortable columns.
        if (SortFieldsStale) TFormDataSet::BuildQuery();
        // With no sortable field there is nothing to set up, and the settings window is not
        // opened.
        if (Order->GetCount() == 0) return false;
        result = ShowSettings(2);
        // Keeps the current row across the reopening, which will bring the rows in another order.
        if (result) LocateKey(CurrentKey());
        break;
      default:
        break;
    }
    if (result && Action == actSelect) DoOnSelect();
  }
  return result;
}

// Walks up the chain of parents; KeyToAction uses the answer to leave plain F2 to the surrounding
// edit window.
bool TGridCustomDataSet::InsideEditWindow() const {
  for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const TChildFormAvto*>(w)) return true;
  return false;
}

// Translates a key into an action; 0 means the key is no command and stays with the grid. It looks
// at the configured actions and the editing state, while PerformAction still decides whether the
// action is available.
int TGridCustomDataSet::KeyToAction(int Key, Qt::KeyboardModifiers Shift) {
  TDataSet* ds = GetDataSet();
  const bool editing = ds && (ds->State() == dsEdit || ds->State() == dsInsert);
  IAmbDBGrid* g = GetGridIntf();
  const bool inPlace = g && g->GetAllowEdit();
  // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter; both count.
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  // In a grid edited in place the keys belong to the cell editor during an edit. Outside an edit,
  // plain Enter and Insert are still left to the grid.
  if (GridEdit && inPlace) {
    if (editing) return 0;
    if ((enter || Key == Qt::Key_Insert) && Shift == Qt::NoModifier) return 0;
  }
  int action = 0;
  if (Shift == Qt::NoModifier) {
    // Enter selects when selecting is available and the grid is not the editor; otherwise it opens
    // the record for change.
    if (enter) action = !GridEdit && IsCommandAvailable(FindActionControl(actSelect)) ? actSelect : actChange;
    else if (Key == Qt::Key_Insert) action = actAdd;
    else if (Key == Qt::Key_Delete) action = GridEdit ? 0 : actDelete;
    else if (Key == Qt::Key_F5) action = GlbGridRefreshOnF5 ? actRefresh : 0;
  } else if (Shift == Qt::ControlModifier) {
    if (enter) action = actChange;
    else if (Key == Qt::Key_Insert) action = inPlace ? 0 : actCopy;
  }
  // During an edit the F2 and F3 commands below are not offered.
  if (editing) return action;
  const bool filter = InActionSet(actFilter, Actions);
  const bool sort = InActionSet(actSort, Actions);
  // Inside an edit window F2 is the window's "Сохранить"; the list's filter keeps Shift+F2.
  if (Key == Qt::Key_F2 && Shift == Qt::NoModifier && InsideEditWindow()) return action;
  // Plain F2 and Shift+F2 prefer the filter, Ctrl+F2 the sorting, and each falls back to the
  // other. In a list that can sort but has no filter, all three open the sorting.
  if (Key == Qt::Key_F2 && (Shift == Qt::NoModifier || Shift == Qt::ShiftModifier)) {
    if (filter) action = actFilter;
    else if (sort) action = actSort;
  } else if (Key == Qt::Key_F2 && Shift == Qt::ControlModifier) {
    if (sort) action = actSort;
    else if (filter) action = actFilter;
  } else if (Key == Qt::Key_F3 && Shift == Qt::ControlModifier) {
    if (InActionSet(actView, Actions)) action = actView;
  }
  return action;
}

// Selecting comes first, so in a window opened for a choice a double click chooses. Otherwise the
// configured action applies, and in an empty list, where there is no record to act on, a double
// click adds one.
int TGridCustomDataSet::GetDblClickAction() {
  if (IsCommandAvailable(FindActionControl(actSelect))) return actSelect;
  if (HasRecords()) return GlbGridDblClickAction;
  return actAdd;
}

bool TGridCustomDataSet::EditFilterKeepRow() {
  // Read before the filter dialog, since afterwards the current row may be another one.
  const Variant key = CurrentKey();
  // A cancelled dialog returns false, and PerformAction then leaves the list as it is.
  if (!EditFilter()) return false;
  LocateKey(key);
  return true;
}

// Takes over one case, a deletion without a form in a list not edited in the grid, and deletes the
// rows directly from the open set. It returns false because the rows are already gone from that
// set and no form's result is waiting.
bool TGridCustomDataSet::ShowEditForm(int Action, TAmbForm* Form) {
  if (Action != actDelete || Form || GridEdit) return TFormDataSet::ShowEditForm(Action, Form);
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active() && ds->State() == dsBrowse) {
    IAmbDBGrid* g = GetGridIntf();
    // Without marks the current row goes; with marks the marked rows go, and the current one stays
    // unless it is marked.
    if (!g || g->GetSelectedCount() == 0) {
      if (HasRecords()) ds->Delete();
    } else {
      g->DeleteSelectedRecords();
    }
  }
  AfterGridDelete();
  return false;
}

// Deletes the marked rows with one DELETE by key, after asking the user. Returns false when there
// is nothing to delete, the key is not a single plain field, the user declines or no mark points
// at a row any more; otherwise it returns what running the query gives.
bool TGridCustomDataSet::DeleteMarkedRows(TAmbQuery* Query) {
  TDataSet* ds = GetDataSet();
  QString table, keys;
  GetTableName(table);
  GetKeyFields(keys);
  if (!Query || !HasRecords() || table.isEmpty() || keys.isEmpty()) return false;
  // One key field only: a list of values of two fields has no such condition.
  QStringList keyList;
  for (const QString& k : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!k.trimmed().isEmpty()) keyList << k.trimmed();
  // Table and key are written into the statement as they are, so names that would need quoting are
  // refused here.
  if (keyList.size() != 1 || !IsPlainName(keyList.front()) || !IsPlainName(table)) {
    ShowMessage(QStringLiteral("Удалить отмеченные записи можно только в таблице с одним ключевым полем"));
    return false;
  }
  IAmbDBGrid* g = GetGridIntf();
  const int marked = g ? g->GetSelectedCount() : 0;
  // Without marks the question speaks of 1 record, the current one, which is also the one
  // collected below.
  const int n = std::max(marked, 1);
  if (!AskYesNo(QStringLiteral("Отмечено записей: %1.\rУдалить их все?").arg(n), QStringLiteral("Удаление отмеченных"), true))
    return false;
  std::vector<qint64> values;
  {
    // The inner block ends the guard before the statement runs, so the list is back on its row
    // with its controls enabled by then.
    TDisableControls keep(ds);
    TField* key = ds->FieldByName(keyList.front());
    if (marked == 0) {
      values.push_back(key->AsInt64());
    } else {
      // One mark is that row, not the current one.
      for (int i = 0; i < marked; ++i) {
        const TBookmark b = g->GetSelectedBookmark(i);
        // A mark whose row has gone is passed over, as its bookmark could not be visited.
        if (!ds->BookmarkValid(b)) continue;
        ds->GotoBookmark(b);
        values.push_back(key->AsInt64());
      }
    }
  }
  // Needed before building the text: with no keys MarkedKeysCondition is empty and the WHERE line
  // would hold a bare field name.
  if (values.empty()) return false;
  // For table "orders" and key "id" the two lines read "DELETE FROM orders" and "WHERE id = ..."
  // for one row, or "WHERE id IN (...)" for several.
  Query->SQL().Assign({QStringLiteral("DELETE FROM ") + table, QStringLiteral("WHERE ") + keyList.front() + MarkedKeysCondition(values)});
  return TryRunQuery(Query, false);
}

// ---- opening ----

void TGridCustomDataSet::DataSourceStateChange() {
  TDataSet* ds = GetDataSet();
  const TDataSetState state = ds ? ds->State() : dsInactive;
  // The browse state comes after an opening but also after a posted or cancelled edit, so
  // AfterOpen must bear being run again on a set that stayed open.
  if (state == dsInactive || state == dsBrowse) {
    RunCommand([this] { AfterOpen(); });
  } else {
    RunCommand([this] { UpdateCommands(); });
  }
}

// Opens or closes the query. When the columns are about to be rebuilt anyway, the opening runs
// inside the grid model's OpenAsOne, and the rebuild that AfterOpen does on the state change
// happens within the same call.
void TGridCustomDataSet::SetQueryActive(bool Active) {
  // The joined way is taken only for opening a closed set with a rebuild pending and no automatic
  // widths; in the other cases grid stays null and the base class does the work.
  TAmbDBGrid* grid = Active && RebuildPending && !IsDataSetActive() && !NeedAutoWidth() ? DataGrid() : nullptr;
  if (!grid || grid->GridModel()->DataSet() != GetDataSet() || !grid->GridModel()->Columns().IsDefault()) {
    TFormDataSet::SetQueryActive(Active);
    return;
  }
  grid->GridModel()->OpenAsOne([this] { TFormDataSet::SetQueryActive(true); });
}

// Runs on each change to the browse or the inactive state. The order is fixed: the fields are set
// up first, the columns are built from them, and the widths are measured on the finished columns.
void TGridCustomDataSet::AfterOpen() {
  RefreshActionControls();
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active() && ds->State() == dsBrowse) {
    // Remembered after the set is closed again, so that ShowSettings can still offer the column
    // page.
    FColumnsWereOpened = true;
    SetupFields(ds);
    RebuildColumnsIfNeeded();
    // The label exists only in windows that have placed one under this name.
    if (auto* label = findChild<QLabel*>(QStringLiteral("lRecCount"))) label->setText(QString::number(GetRecordCount()));
    if (NeedAutoWidth()) AutoSizeAllRows();
  }
  // Also reached with a closed set, whose commands have to be switched as well.
  UpdateCommands();
}

void TGridCustomDataSet::AutoSizeAllRows() {
  // The widths come from a sample of the rows: a list of a million rows is never read for them.
  BeginAutoWidth();
  ApplyAutoWidth();
}

void TGridCustomDataSet::ApplyAutoWidth() {
  if (GridTemplate->GridIntf()) GridTemplate->AutoFitColumns();
}

bool TGridCustomDataSet::NeedAutoWidth() { return AutoSizeOnOpen || GetAutoWidth(); }

// Does its work once per request. Before the set is open in the browse state the request stays
// pending and is met by a later opening.
void TGridCustomDataSet::RebuildColumnsIfNeeded() {
  TDataSet* ds = GetDataSet();
  if (!RebuildPending || !ds || !ds->Active() || ds->State() != dsBrowse) return;
  RebuildColumns();
  // Cleared after the rebuild, so one that failed with an exception is tried again next time.
  RebuildPending = false;
}

void TGridCustomDataSet::RebuildColumns() {
  QStringList columns;
  GetColumns(columns);
  // A window without a column list shows the data set's own visible fields.
  if (columns.isEmpty() || !GridTemplate->GridIntf()) return;
  // Old definitions are dropped, the new ones set, and the user's saved layout is laid over them
  // last; in another order the defaults would overwrite the layout.
  GridTemplate->ClearDefFields();
  SetTemplateDefFields(columns);
  LoadColumnTemplate();
}

void TGridCustomDataSet::SetTemplateDefFields(const QStringList& Columns) { GridTemplate->SetDefFields(Columns); }

void TGridCustomDataSet::SetRebuildColumns(bool Value) {
  // Only clearing a flag that is already clear is skipped. Setting it again is not idle: it also
  // resets ColumnsLoaded, so the saved layout is read once more.
  if (Value == RebuildPending && !Value) return;
  RebuildPending = Value;
  if (Value) ColumnsLoaded = false;
}

void TGridCustomDataSet::LoadColumnTemplate() {
  // ColumnsLoaded keeps a second call from reading the stored layout over changes the user has
  // made since.
  if (!StoreColumns() || ColumnsLoaded || !GridTemplate->GridIntf()) return;
  QString sub;
  GetGridName(sub);
  GridTemplate->LoadLayout(sub);
  ColumnsLoaded = true;
}

void TGridCustomDataSet::SaveColumnTemplate() {
  if (!StoreColumns() || !GridTemplate->GridIntf()) return;
  QString sub;
  GetGridName(sub);
  GridTemplate->SaveLayout(sub);
  // What is stored is now newer than what was loaded, so the next LoadColumnTemplate may read it
  // again.
  ColumnsLoaded = false;
}

void TGridCustomDataSet::GetDefaultSortFields(QStringList& List) { TFormDataSet::GetDefaultSortFields(List); }

// ---- activation and closing ----

namespace {
// The rows a list window opens tall enough for.
constexpr int kListRowsAtLeast = 12;
constexpr int kListRowsAtMost = 25;
}  // namespace

// Besides activating the window this enlarges it once to fit its columns, toolbar and rows. It
// never shrinks it, and it keeps within the MDI area or the screen.
void TGridCustomDataSet::showEvent(QShowEvent* Event) {
  TFormDataSet::showEvent(Event);
  RunCommand([this] { FormActivate(); });
  TAmbDBGrid* grid = DataGrid();
  if (!grid) return;
  // The header and viewport are measured below, so pending layout work must be done first.
  grid->SettleLayout();
  // A list window is as wide as its visible columns and its toolbar, up to its screen's or its
  // area's width: a toolbar cut short hides its last buttons, "Выбрать" and "Закрыть", behind
  // its extension.
  int missing = grid->horizontalHeader()->length() - grid->viewport()->width();
  if (ButtonBar->isVisibleTo(this) && !ButtonBar->isFloating() && ButtonBar->orientation() == Qt::Horizontal)
    missing = qMax(missing, ButtonBar->sizeHint().width() - ButtonBar->width());
  // ...and tall enough for its rows: a screenful of a long list, all of a short one, never so
  // few that a report of three rows shows one.
  const int rowHeight = qMax(grid->verticalHeader()->defaultSectionSize(), 1);
  // A report of 3 rows asks for 12, a list of 18 for 18 and one of 400 for 25.
  const int rows = qBound(kListRowsAtLeast, grid->model() ? grid->model()->rowCount() : 0, kListRowsAtMost);
  const int missingHeight = rows * rowHeight - grid->viewport()->height();
  // A spontaneous event comes from the window system, for instance on restoring a minimised
  // window, and must not change the size the user left.
  if (Event->spontaneous() || (missing <= 0 && missingHeight <= 0)) return;
  if (QMdiSubWindow* sub = MdiSubWindow()) {
    if (sub->isMaximized() || !sub->mdiArea()) return;
    const QSize room = sub->mdiArea()->viewport()->size();
    // In an area 1000 wide a subwindow of 800 that misses 250 would want 1052 and gets 1000.
    const QSize wanted(qMin(room.width(), sub->width() + qMax(missing + 2, 0)), qMin(room.height(), sub->height() + qMax(missingHeight, 0)));
    if (wanted.width() <= sub->width() && wanted.height() <= sub->height()) return;
    // The height may already exceed the area while only the width has to grow; expandedTo keeps
    // the larger size in each direction.
    sub->resize(wanted.expandedTo(sub->size()));
    PlaceSubWindowInArea(sub);
    grid->SettleLayout();
    return;
  }
  // An embedded list is sized by its parent, and a maximised window has no room to gain.
  if (!isWindow() || isMaximized()) return;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // resize() sets the size without the frame, so the frame's share must be taken off the screen's
  // free space.
  const int frame = frameGeometry().width() - geometry().width();
  const int title = frameGeometry().height() - geometry().height();
  // Right after showing, the system may not have reported the frame yet and the difference is 0.
  // The floors of 8 and, for the height, 30 leave some room for it.
  const int widest = screen ? screen->availableGeometry().width() - qMax(frame, 8) : width() + missing;
  const int tallest = screen ? screen->availableGeometry().height() - qMax(title, 30) : height() + missingHeight;
  const QSize wanted(qMin(widest, width() + qMax(missing + 2, 0)), qMin(tallest, height() + qMax(missingHeight, 0)));
  if (wanted.width() <= width() && wanted.height() <= height()) return;
  resize(wanted.expandedTo(size()));
  grid->SettleLayout();
  PlaceWindowOnScreen(this, size());
}

// Coming back to the window runs FormActivate too, which refreshes the commands and brings an open
// list up to date. The base class handles the event first.
bool TGridCustomDataSet::event(QEvent* Event) {
  const bool result = TFormDataSet::event(Event);
  if (Event->type() == QEvent::WindowActivate && isVisible()) RunCommand([this] { FormActivate(); });
  return result;
}

void TGridCustomDataSet::FormActivate() {
  // A result already set in a running modal loop is kept, since it is about to close the window.
  // Outside one it is reset, or a window shown again would look already answered.
  if (!InModal() || ModalResult() == mrNone) SetModalResult(mrNone);
  if (IsDataSetActive()) {
    UpdateCommands();
    AfterReopen();
  } else {
    // The opening's change of state brings the commands up to date: switched off before it, every
    // menu would be switched on again at once, and the menu bar measured each time.
    try {
      Reopen();
    } catch (...) {
      // A failed opening may bring no change of state, so the commands are set for the closed list
      // here before the error goes on.
      UpdateCommands();
      throw;
    }
    // Covers an opening that ended without an error but left the set closed.
    if (!IsDataSetActive()) UpdateCommands();
  }
  // Selecting without marks leaves one mark behind, made by ExecuteAction itself. It is dropped
  // here, while two or more marks are the user's own and stay.
  if (InActionSet(actSelect, Actions) && MarkedCount() == 1)
    if (IAmbDBGrid* g = GetGridIntf()) g->ClearSelection();
  // Comes before LoadRowSelect below, which runs only with automatic saving on.
  SetAutoSave(true);
  // Read once per showing: a style changed in the settings window lives in memory until the
  // window closes and would be read back over.
  if (!FStyleLoaded) {
    ToolbarStyle->LoadFromIni(GetFormSubType());
    // An embedded list uses the default style, whatever was stored.
    if (IsParented()) ToolbarStyle->AssignDefault();
    FStyleLoaded = true;
  }
  if (TToolBarUserStyle::Get(ButtonBar)) ApplyToolBarStyle();
  if (IsStandalone() && GetAutoSave()) LoadRowSelect();
}

void TGridCustomDataSet::hideEvent(QHideEvent* Event) {
  TFormDataSet::hideEvent(Event);
  // Lets the next showing read the stored style again.
  FStyleLoaded = false;
}

// Stores the layout and the toolbar style on closing, but only once the window may really close:
// neither the base class nor an unfinished edit has objected.
void TGridCustomDataSet::CloseQuery(bool& CanClose) {
  TFormDataSet::CloseQuery(CanClose);
  if (!CanClose) return;
  // Takes over the bar's present place before the style is written below.
  StoreToolbarDock();
  if (CheckEditActive()) {
    SaveColumnTemplate();
    ToolbarStyle->SaveToIni(GetFormSubType());
  } else {
    CanClose = false;
  }
}

// A list embedded in another window keeps its toolbar docked and needs no panel for choosing and
// closing.
void TGridCustomDataSet::ParentSet() {
  TFormDataSet::ParentSet();
  ButtonBar->setFloatable(false);
  if (PanelBtn) PanelBtn->setVisible(false);
}

// ---- rights and commands ----

void TGridCustomDataSet::SetActions(const TActionSet& Set) {
  TFormDataSet::SetActions(Set);
  // An embedded list that offers none of add, change, delete and copy is made read-only in the
  // grid as well. The reverse does not hold: the actions do not switch editing on.
  if (IsParented() && !InActionSet(actAdd, Set) && !InActionSet(actChange, Set) && !InActionSet(actDelete, Set) &&
      !InActionSet(actCopy, Set))
    if (IAmbDBGrid* g = GetGridIntf()) g->SetAllowEdit(false);
  if (!PanelBtn || !GlbGridButtonPanel) return;
  // The panel's buttons stand for the toolbar's: the toolbar goes when nothing else is on it.
  BtnSelect->setVisible(false);
  BtnSelect->setEnabled(false);
  BtnExit->setVisible(false);
  BtnExit->setEnabled(false);
  // ToolbarStyle is created late in the constructor; a call before that takes the bar as visible.
  bool visible = !ToolbarStyle || ToolbarStyle->GetVisible();
  if (visible) {
    bool any = false;
    const QList<QAction*> items = ButtonBar->actions();
    // The bar stays when at least one item other than a separator is visible; the two buttons
    // hidden above no longer count.
    for (int i = 0; i < GetActionControlCount() && i < items.size(); ++i)
      any = any || (!items[i]->isSeparator() && items[i]->isVisible());
    visible = any;
  }
  ButtonBar->setVisible(visible);
}

void TGridCustomDataSet::ApplyRights() {
  TFormDataSet::ApplyRights();
  if (!RestrictCopy) return;
  TActionSet record;
  GetRecordActions(record);
  // Rights limit only the record actions. With Actions {add, delete, export}, record actions {add,
  // delete} and Rights {add} the result is {add, export}.
  TActionSet visible = (Rights & Actions) | (Actions & ~record);
  if (DeveloperMode()) visible.set(actExport);
  // Copying a cell follows the export right, unless the global setting allows copying regardless.
  SetControlVisible(NCellCopy, InActionSet(actExport, visible) || GlbGridCopyAllowed);
}

void TGridCustomDataSet::RefreshActionControls() { EnableActionControls(true); }

int TGridCustomDataSet::GetActionControlCount() {
  // ActionItems is set while the bar is hidden and its items sit in the popup menu; the bar's own
  // list would then miss them.
  return ActionItems ? int(ActionItems->Items.size()) : int(ButtonBar->actions().size());
}

QObject* TGridCustomDataSet::GetActionControl(int Index) {
  const QList<QAction*> items = ActionItems ? ActionItems->Items : ButtonBar->actions();
  // An index outside the list gives null.
  QObject* c = Index >= 0 && Index < items.size() ? items.at(Index) : nullptr;
  // With the button panel in use its two buttons answer in place of the toolbar's, so code that
  // enables or hides commands reaches the control the user sees.
  if (PanelBtn && GlbGridButtonPanel) {
    if (c == BtnSelect) return BtnSelectPan;
    if (c == BtnExit) return BtnExitPan;
  }
  return c;
}

// Enabling and availability checks must ask the control on screen, so the panel's button takes
// over when the panel is in use; GetExitButton follows the same rule.
QObject* TGridCustomDataSet::GetSelectButton() { return PanelBtn && GlbGridButtonPanel ? BtnSelectPan : static_cast<QObject*>(BtnSelect); }

QObject* TGridCustomDataSet::GetExitButton() { return PanelBtn && GlbGridButtonPanel ? BtnExitPan : static_cast<QObject*>(BtnExit); }

void TGridCustomDataSet::CreateButtonPanel() {
  PanelBtn = new QWidget(this);
  PanelBtn->setObjectName(QStringLiteral("PanelBtn"));
  auto* panel = new QHBoxLayout(PanelBtn);
  panel->setContentsMargins(4, 4, 4, 4);
  panel->setSpacing(4);
  panel->addStretch(1);
  BtnSelectPan = new QPushButton(QStringLiteral("Выбрать"), PanelBtn);
  BtnSelectPan->setObjectName(QStringLiteral("BtnSelectPan"));
  BtnSelectPan->setToolTip(QStringLiteral("Выбрать (Enter)"));
  // In a dialog an auto-default button is pressed by Enter; switched off, Enter is left to the
  // grid and KeyToAction.
  BtnSelectPan->setAutoDefault(false);
  // The same tag as BtnSelect, so FuncBarBtnClick finds the same action.
  SetControlTag(BtnSelectPan, 2005);
  BtnExitPan = new QToolButton(PanelBtn);
  BtnExitPan->setObjectName(QStringLiteral("BtnExitPan"));
  BtnExitPan->setText(QStringLiteral("Закрыть"));
  BtnExitPan->setToolTip(QStringLiteral("Закрыть (Esc)"));
  panel->addWidget(BtnSelectPan);
  panel->addWidget(BtnExitPan);
  // Added to the window's outer vertical layout, so the panel lies below the grid and its toolbar.
  layout()->addWidget(PanelBtn);

  connect(BtnSelectPan, &QPushButton::clicked, this, [this] { RunCommand([this] { FuncBarBtnClick(BtnSelectPan); }); });
  connect(BtnExitPan, &QToolButton::clicked, this, [this] { RunCommand([this] { BtnExitClick(); }); });
  PanelBtn->setVisible(GlbGridButtonPanel);
}

// Gives a control's text by the property that really holds it, which for panel buttons and toolbar
// items is the tool tip. ActionItems is searched too, so an item is recognised while it stands in
// the popup menu.
void TGridCustomDataSet::GetControlCaption(QObject* Control, QString& Text) {
  if (PanelBtn && GlbGridButtonPanel)
    if (auto* w = qobject_cast<QWidget*>(Control)) {
      Text = w->toolTip();
      return;
    }
  // A toolbar item's text is its hint.
  if (auto* a = qobject_cast<QAction*>(Control); a && (ButtonBar->actions().contains(a) || (ActionItems && ActionItems->Items.contains(a)))) {
    Text = a->toolTip();
    return;
  }
  TFormDataSet::GetControlCaption(Control, Text);
}

// Must choose the property by the same tests as GetControlCaption; otherwise a text written here
// would be read back from another place.
void TGridCustomDataSet::SetControlCaption(QObject* Control, const QString& Text) {
  if (PanelBtn && GlbGridButtonPanel)
    if (auto* w = qobject_cast<QWidget*>(Control)) {
      w->setToolTip(Text);
      return;
    }
  if (auto* a = qobject_cast<QAction*>(Control); a && (ButtonBar->actions().contains(a) || (ActionItems && ActionItems->Items.contains(a)))) {
    a->setToolTip(Text);
    return;
  }
  TFormDataSet::SetControlCaption(Control, Text);
}

// Marks the rows of the list that are already in the linked set, so the user sees an earlier
// choice when the window opens.
void TGridCustomDataSet::AfterFirstOpen() {
  TDataSet* ds = GetDataSet();
  TDataSet* linked = GetLinkedDataSet();
  IAmbDBGrid* g = GetGridIntf();
  if (!HasRecords() || !linked || !linked->Active() || !g) return;
  // Cleared before the test for an empty linked set, so an empty choice also leaves no marks.
  g->ClearSelection();
  if (linked->IsEmpty()) return;
  TDisableControls keepList(ds);
  // LocateLinkedRow moves the linked set with each hit, so its position has to be restored as well
  // as the list's.
  TDisableControls keepLinked(linked);
  for (int row = 0; row < ds->RowCount(); ++row) {
    ds->SetCurrentRow(row);
    if (LocateLinkedRow(linked)) g->SetCurrentRowSelected(true);
  }
}

// ---- linked data set ----

namespace {

// The linked set's fields, ";"-joined, and whether any of them is a text field.
QString LinkedKeyFields(TDataSet* linked, bool& anyString) {
  QString names;
  anyString = false;
  for (int i = 0; i < linked->FieldCount(); ++i) {
    TField* f = linked->Fields(i);
    AppendDelimited(names, QStringLiteral(";"), f->FieldName());
    // A single text field is enough to make the search ignore case for the whole key.
    anyString = anyString || f->DataType() == ftString || f->DataType() == ftFixedChar || f->DataType() == ftWideString ||
                f->DataType() == ftMemo;
  }
  return names;
}

// Gives the values in the shape Locate takes beside the same names: "ID" yields the plain value,
// "ID;CODE" an array of two.
Variant ValuesOf(TDataSet* ds, const QString& names) {
  const QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (list.size() == 1) return ds->FieldByName(list[0])->Value();
  std::vector<Variant> values;
  for (const QString& n : list) values.push_back(ds->FieldByName(n)->Value());
  return Variant::Array(std::move(values));
}

}  // namespace

bool TGridCustomDataSet::LocateLinkedRow(TDataSet* DataSet) {
  // Does the list's current row stand in DataSet? (DataSet is positioned on it when it does.)
  TDataSet* ds = GetDataSet();
  if (!DataSet || !ds) return false;
  bool anyString = false;
  const QString names = LinkedKeyFields(DataSet, anyString);
  // A linked set without fields has nothing to compare, and no row counts as found.
  if (names.isEmpty()) return false;
  for (const QString& n : names.split(QLatin1Char(';')))
    if (!ds->FindField(n)) return false;
  // The comparison covers all the fields of DataSet, so two rows are the same only when each of
  // them agrees.
  return DataSet->Locate(names, ValuesOf(ds, names), anyString ? TLocateOptions(loCaseInsensitive) : TLocateOptions(0));
}

// The opposite direction of LocateLinkedRow: looks for DataSet's current row in the linked set.
// The guard puts the linked set back, so this only answers and moves nothing.
bool TGridCustomDataSet::LinkedHasRow(TDataSet* DataSet) {
  TDataSet* linked = GetLinkedDataSet();
  if (!linked || !DataSet) return false;
  bool anyString = false;
  const QString names = LinkedKeyFields(linked, anyString);
  if (names.isEmpty()) return false;
  TDisableControls keep(linked);
  return linked->Locate(names, ValuesOf(DataSet, names), anyString ? TLocateOptions(loCaseInsensitive) : TLocateOptions(0));
}

// Adds DataSet's current row to the linked set. Fields are matched by name, and one that DataSet
// lacks keeps the value Append gave it.
void TGridCustomDataSet::AppendRowFrom(TDataSet* DataSet) {
  TDataSet* linked = GetLinkedDataSet();
  if (!linked || !DataSet) return;
  linked->Append();
  try {
    for (int i = 0; i < linked->FieldCount(); ++i) {
      TField* f = linked->Fields(i);
      if (TField* src = DataSet->FindField(f->FieldName())) f->SetValue(src->Value());
    }
    linked->Post();
  } catch (...) {
    // A half-filled row would keep the linked set in insert state, so it is dropped before the
    // error goes on.
    if (linked->State() == dsInsert) linked->Cancel();
    throw;
  }
}

// Copies the current row, or with All the rows one after another. With LinkedAppend the linked set
// is being added to, and rows it already has are skipped; without it no such check is made.
void TGridCustomDataSet::AppendToLinked(TDataSet* DataSet, bool All) {
  TDataSet* linked = GetLinkedDataSet();
  if (!linked || !linked->Active() || !DataSet) return;
  if (All) {
    TDisableControls keep(DataSet);
    for (int row = 0; row < DataSet->RowCount(); ++row) {
      DataSet->SetCurrentRow(row);
      if (!LinkedAppend || !LinkedHasRow(DataSet)) AppendRowFrom(DataSet);
    }
  } else if (!LinkedAppend || !LinkedHasRow(DataSet)) {
    AppendRowFrom(DataSet);
  }
}

bool TGridCustomDataSet::CopySelectionToLinked() {
  TDataSet* linked = GetLinkedDataSet();
  TDataSet* ds = GetDataSet();
  if (!linked || !linked->Active() || !ds) return false;
  IAmbDBGrid* g = GetGridIntf();
  const int marked = g ? g->GetSelectedCount() : 0;
  // Without marks the current row is the choice.
  if (marked == 0) {
    AppendToLinked(ds, false);
    linked->First();
    return true;
  }
  // Without LinkedAppend a memory table is emptied first, so the new choice replaces the old one.
  // A linked set of another class keeps its rows.
  if (auto* mem = dynamic_cast<TMTable*>(linked); mem && !LinkedAppend) mem->DeleteAllRecords();
  {
    TDisableControls keep(ds);
    for (int i = 0; i < marked; ++i) {
      const TBookmark b = g->GetSelectedBookmark(i);
      if (!ds->BookmarkValid(b)) continue;
      ds->GotoBookmark(b);
      if (!LinkedAppend || !LinkedHasRow(ds)) AppendRowFrom(ds);
    }
  }
  // The last append left the set on its newest row; callers get it at the first.
  linked->First();
  return true;
}

// ---- names, print parameters, main date filter ----

void TGridCustomDataSet::GetGridName(QString& Name) {
  Name.clear();
  if (IAmbDBGrid* g = GetGridIntf()) g->GetSubType(Name);
}

// The sub type is part of the names under which layout, print parameters, filter and date switches
// are stored, so a new one requires all of them to be read again.
void TGridCustomDataSet::SetGridName(const QString& Name) {
  QString current;
  GetGridName(current);
  IAmbDBGrid* g = GetGridIntf();
  // An unchanged name returns here, which spares the reloading and keeps unsaved column changes.
  if (Name == current || !g) return;
  g->SetSubType(Name);
  if (StoreColumns()) {
    ColumnsLoaded = false;
    SetRebuildColumns(true);
  }
  QString section;
  GetPrintSection(section);
  if (PrintParms && PrintParms->SectionExists(section)) PrintParms->Load(section);
  if (TCustomDBFlt* flt = GetFilter()) flt->SetIdent(Name);
  LoadMainDateFilter();
  LoadPrintParms();
}

// The window's own name "X" and the grid's sub type "Y" give "X_Y"; without a sub type the name
// stays "X".
void TGridCustomDataSet::GetSettingsName(QString& Name) {
  TFormDataSet::GetSettingsName(Name);
  QString sub;
  GetGridName(sub);
  if (!sub.isEmpty()) Name += QLatin1Char('_') + sub;
}

void TGridCustomDataSet::SetSubType(const QString& Text) {
  TFormDataSet::SetSubType(Text);
  SetGridName(Text);
}

// A window named "Orders" with sub type "arch" gives "PP_Orders_arch". Without an object name the
// class name takes its place, so a later renaming moves the section.
void TGridCustomDataSet::GetPrintSection(QString& Name) {
  Name = QStringLiteral("PP_") + (objectName().isEmpty() ? ClassNameWithoutT(this) : objectName());
  QString sub;
  GetGridName(sub);
  if (!sub.isEmpty()) Name += QLatin1Char('_') + sub;
}

TPrnGridStruct* TGridCustomDataSet::CreatePrintStruct() {
  return GridWindowHooks::CreatePrintStruct ? GridWindowHooks::CreatePrintStruct(this) : nullptr;
}

// Never gives null: an absent hook, or one that returns null, is answered with the plain class.
TCustomGridPrintParms* TGridCustomDataSet::CreatePrintParms() {
  if (GridWindowHooks::CreatePrintParms)
    if (TCustomGridPrintParms* p = GridWindowHooks::CreatePrintParms(this)) return p;
  return new TCustomGridPrintParms(this);
}

void TGridCustomDataSet::LoadPrintParms() {
  if (!PrintParms) return;
  QString section;
  GetPrintSection(section);
  PrintParms->Load(section);
}

void TGridCustomDataSet::ResetPrintParms() {
  if (PrintParms) PrintParms->Reset();
}

bool TGridCustomDataSet::ShowPrintDialog() {
  // A cancelled dialog returns before the save, so the stored parameters stay as they were.
  if (!GridWindowHooks::ShowPrintDialog || !GridWindowHooks::ShowPrintDialog(this)) return false;
  QString section;
  GetPrintSection(section);
  if (PrintParms) PrintParms->Save(section);
  return true;
}

// An explicit title wins; otherwise the window's caption is used.
void TGridCustomDataSet::GetGridTitle(QString& Text) { Text = GridTitle.isEmpty() ? WindowCaptionLines(this) : GridTitle; }

void TGridCustomDataSet::LoadMainDateFilter() {
  // The cast gives null for a missing filter field as well as for one without switches, and both
  // end on the line below.
  auto* field = dynamic_cast<IMainDateSwitches*>(MainDateFilter.data());
  TAmbIniFile* ini = ShellSettingsStore();
  if (!field || !field->IsUserEditable() || !ini) return;
  QString name;
  GetSettingsName(name);
  // The switch's present value is the default, so a missing entry leaves it unchanged. Switch 0 is
  // stored with "Min" and switch 1 with "Max", as SaveMainDateFilter writes them.
  field->SetSwitch(0, ini->ReadBool(kFltMainDate, name + QStringLiteral("Min"), field->GetSwitch(0)));
  field->SetSwitch(1, ini->ReadBool(kFltMainDate, name + QStringLiteral("Max"), field->GetSwitch(1)));
}

void TGridCustomDataSet::SaveMainDateFilter() {
  auto* field = dynamic_cast<IMainDateSwitches*>(MainDateFilter.data());
  TAmbIniFile* ini = ShellSettingsStore();
  if (!field || !field->IsUserEditable() || !ini) return;
  QString name;
  GetSettingsName(name);
  // The key must be built as in LoadMainDateFilter, or the saved switch would not be found again.
  ini->WriteBool(kFltMainDate, name + QStringLiteral("Min"), field->GetSwitch(0));
  ini->WriteBool(kFltMainDate, name + QStringLiteral("Max"), field->GetSwitch(1));
}

// ---- widths and the row cursor ----

bool TGridCustomDataSet::GetAutoWidth() const { return GridTemplate->AutoWidth(); }

void TGridCustomDataSet::SetAutoWidth(bool Value) { GridTemplate->SetAutoWidth(Value); }

int TGridCustomDataSet::GetMaxColWidth() const { return GridTemplate->MaxWidth; }

// A negative limit is stored as 0.
void TGridCustomDataSet::SetMaxColWidth(int Value) { GridTemplate->MaxWidth = std::max(Value, 0); }

bool TGridCustomDataSet::GetRowSelect() {
  IAmbDBGrid* g = GetGridIntf();
  return g && g->GetRowSelect();
}

void TGridCustomDataSet::SetRowSelect(bool Value) {
  IAmbDBGrid* g = GetGridIntf();
  if (!g) return;
  const bool changed = g->GetRowSelect() != Value;
  g->SetRowSelect(Value);
  // Saved only on a real change in a standalone window; an embedded list does not write its row
  // cursor.
  if (changed && IsStandalone() && GetAutoSave()) SaveRowSelect();
}

// Window "Orders", grid "Grid" and sub type "arch" give "Orders_Grid_arch". Loading and saving
// share this method, so they cannot drift apart.
QString TGridCustomDataSet::RowSelectKey() {
  QString key = objectName().isEmpty() ? ClassNameWithoutT(this) : objectName();
  key += QLatin1Char('_') + (FGridWidget ? FGridWidget->objectName() : QString());
  QString sub;
  GetGridName(sub);
  if (!sub.isEmpty()) key += QLatin1Char('_') + sub;
  return key;
}

void TGridCustomDataSet::LoadRowSelect() {
  IAmbDBGrid* g = GetGridIntf();
  TAmbIniFile* ini = ShellSettingsStore();
  // Goes to the grid directly and not through SetRowSelect, so reading the setting does not write
  // it again.
  if (g && ini) g->SetRowSelect(ini->ReadBool(kCursors, RowSelectKey(), false));
}

void TGridCustomDataSet::SaveRowSelect() {
  IAmbDBGrid* g = GetGridIntf();
  TAmbIniFile* ini = ShellSettingsStore();
  // The last argument must stay equal to the default that LoadRowSelect reads with.
  if (g && ini) ini->WriteBoolUnlessDefault(kCursors, RowSelectKey(), g->GetRowSelect(), false);
}

// ---- toolbar style ----

void TGridCustomDataSet::SetItemDisplayMode(QAction* Item, int Mode, bool Flat) {
  (void)Flat;
  if (!Item) return;
  // Items without a picture always show their text.
  const bool hasPicture = !Item->icon().isNull();
  Item->setProperty("DisplayMode", hasPicture ? Mode : 1);
  // Null when the item is not on the bar, for example while it stands in the popup menu.
  if (QWidget* w = ButtonBar->widgetForAction(Item))
    if (auto* button = qobject_cast<QToolButton*>(w)) {
      // Mode 1 shows picture and text, 2 the text alone and other values the picture alone. An
      // item without a picture is forced to 2, or its button would be blank.
      const int mode = hasPicture ? Mode : 2;
      button->setToolButtonStyle(mode == 1   ? Qt::ToolButtonTextBesideIcon
                                 : mode == 2 ? Qt::ToolButtonTextOnly
                                             : Qt::ToolButtonIconOnly);
      button->setAutoRaise(Flat);
    }
}

void TGridCustomDataSet::SetButtonsDisplayMode(int Mode, bool Flat) {
  // The panel's buttons are no actions, so the cast passes them over.
  for (int i = 0; i < GetActionControlCount(); ++i)
    if (auto* a = qobject_cast<QAction*>(GetActionControl(i))) SetItemDisplayMode(a, Mode, Flat);
}

void TGridCustomDataSet::ShowPlacedToolbar(int Align) {
  // Align 1 is the top, 3 the left, 4 the right and other values the bottom; StoreToolbarDock
  // writes the same numbers.
  Qt::ToolBarArea area = Qt::BottomToolBarArea;
  switch (Align) {
    case 1: area = Qt::TopToolBarArea; break;
    case 3: area = Qt::LeftToolBarArea; break;
    case 4: area = Qt::RightToolBarArea; break;
    default: break;  // bottom; a floating toolbar is placed at the bottom too
  }
  // A bar already in place is not added again.
  if (PanelGrid->toolBarArea(ButtonBar) == area) return;
  // The move turns the bar before its new dock is known: the style must not learn the old one.
  const QSignalBlocker quiet(ButtonBar);
  PanelGrid->addToolBar(area, ButtonBar);
}

// Brings the toolbar in line with its style: hidden with its items moved to the popup menu, or
// shown, docked and with the chosen mix of pictures and captions.
void TGridCustomDataSet::ApplyToolBarStyle() {
  if (!ToolbarStyle) return;
  if (!ToolbarStyle->GetVisible()) {
    // From here on ActionItems holds the items, and the methods that walk the commands read it
    // instead of the bar.
    MoveToolbarItemsToMenu(ButtonBar, PopupMenu, ActionItems);
    ButtonBar->hide();
    return;
  }
  if (ActionItems) {
    // Shown again after the style had hidden it.
    RestoreToolbarItems(ButtonBar, PopupMenu, ActionItems);
    ButtonBar->show();
  }
  ShowPlacedToolbar(ToolbarStyle->GetAlign());
  const quint8 view = ToolbarStyle->GetButtonView();
  const bool captions = view & 1;
  const bool images = view & 2;
  // Bit 1 of the view means captions and bit 2 pictures: 0 and 3 give mode 1 (both), 1 gives mode
  // 2 (text alone) and 2 gives mode 0 (pictures alone).
  const int mode = view == 0 ? 1 : (captions && !images) ? 2 : (captions && images) ? 1 : 0;
  SetButtonsDisplayMode(mode, ToolbarStyle->GetFlat());
}

void TGridCustomDataSet::StoreToolbarDock() {
  // While the items sit in the menu the bar is hidden by the style itself, and its state would say
  // nothing about the user's choice.
  if (!ToolbarStyle || ActionItems) return;
  if (IsStandalone()) ToolbarStyle->SetUseDefault(false);
  // In a window not shown the bar is taken as visible, so closing a hidden window does not store a
  // hidden toolbar.
  ToolbarStyle->SetVisible(ButtonBar->isVisibleTo(this) || !isVisible());
  // Stays 0 for a floating bar, which has no side; its position and width are stored below
  // instead.
  int align = 0;
  if (!ButtonBar->isFloating()) {
    switch (PanelGrid->toolBarArea(ButtonBar)) {
      case Qt::TopToolBarArea: align = 1; break;
      case Qt::LeftToolBarArea: align = 3; break;
      case Qt::RightToolBarArea: align = 4; break;
      default: align = 2; break;
    }
  }
  ToolbarStyle->SetAlign(quint8(align));
  if (ButtonBar->isFloating()) {
    ToolbarStyle->SetFloatLeft(ButtonBar->x());
    ToolbarStyle->SetFloatTop(ButtonBar->y());
    ToolbarStyle->SetFloatWidth(ButtonBar->width());
  }
}

// A place set in ToolbarDock applies only where the user's own style is off; 0 means no place was
// set.
void TGridCustomDataSet::ApplyToolbarDock() {
  if (ToolbarDock == 0 || TToolBarUserStyle::Get(ButtonBar)) return;
  ShowPlacedToolbar(ToolbarDock);
}

// ---- settings window ----

bool TGridCustomDataSet::ShowSettings(int Page) {
  // The window's own settings form comes first, then the hook's, then the standard one.
  TAmbForm* form = nullptr;
  if (SettingsFormClass) form = SettingsFormClass.Create(this);
  else if (GridWindowHooks::CreateSettingsForm) form = GridWindowHooks::CreateSettingsForm(this);
  if (!form) form = new TFormAmbStyle(this);
  // Owns the form on every way out, including the early returns below and an exception.
  std::unique_ptr<TAmbForm> owner(form);
  auto* settings = dynamic_cast<IGridSettingsForm*>(form);
  if (!settings) return false;
  TCustomDBFlt* flt = GetFilter();
  // Page 3 is the filter page: opened for it alone, the window carries the filter's title.
  form->setWindowTitle(Page == 3 && flt ? flt->Title : QStringLiteral("Настройка таблицы"));
  settings->SetToolbarPageCaption(QStringLiteral("Панель управления"));
  settings->SetToolBarStyle(ToolbarStyle);
  // The column page needs columns to show, so the set must be open now or have been open before,
  // in a window that is visible or embedded.
  const bool columns = (isVisible() || IsParented()) && (IsDataSetActive() || FColumnsWereOpened);
  settings->SetPageVisible(1, columns);
  if (columns) settings->SetListWindow(this);
  if (SortFieldsStale) TFormDataSet::BuildQuery();
  const bool sort = columns && InActionSet(actSort, Actions) && Order->GetCount() > 0;
  settings->SetPageVisible(2, sort);
  if (sort) settings->SetSortOrder(Order);
  const bool filter = InActionSet(actFilter, Actions) && flt && flt->GetFieldCount() > 0;
  settings->SetPageVisible(3, filter);
  if (filter) settings->SetFilter(flt);
  settings->SetCallFilter(AskFilter);
  settings->SetKeepAskFilter(KeepAskFilter);
  // Asked for a filter that does not exist, it reports true without showing a dialog, so a caller
  // waiting for the filter carries on.
  if (Page == 3 && !filter) return true;
  // A page that is hidden cannot be opened, and page 0 takes its place.
  settings->SetActivePage(settings->GetPageVisible(Page) ? Page : 0);
  bool result = false;
  if (form->ShowModal() == mrOk) {
    if (KeepAskFilter && settings->GetCallFilter() != AskFilter) {
      AskFilter = settings->GetCallFilter();
      QString name;
      GetSettingsName(name);
      if (TAmbIniFile* ini = ShellSettingsStore()) ini->WriteBool(kFiltered, name, AskFilter);
    }
    SaveMainDateFilter();
    // Accepting counts as a change to the rows only when sorting or a filter was offered; toolbar
    // and column settings need no reopening.
    result = sort || filter;
  }
  // The form is destroyed before the list it was working on is saved and reopened.
  owner.reset();
  // With TabMode the layout is saved at once and does not wait for CloseQuery.
  if (TabMode) SaveColumnTemplate();
  // Pages 0 and 1 are opened from menu items, with no action around them to reopen the list. For
  // sorting, PerformAction does that after this returns.
  if (Page == 0 || Page == 1) {
    if (result) {
      LocateKey(CurrentKey());
      Reopen();
    } else {
      UpdateCommands();
    }
    if (FGridWidget && (isActiveWindow() || IsParented())) FGridWidget->setFocus(Qt::OtherFocusReason);
  }
  return result;
}

void TGridCustomDataSet::nAmbStyleClick() {
  // Takes the bar's present place into the style first, so the settings window starts from what is
  // on screen.
  StoreToolbarDock();
  ShowSettings(0);
}

void TGridCustomDataSet::nColsSetClick() { ShowSettings(1); }

void TGridCustomDataSet::nDelColClick() {
  IAmbDBGrid* g = GetGridIntf();
  if (!g) return;
  // Hides the column of the selected cell in the template; nAllColClick brings it back.
  GridTemplate->HideColumn(g->GetSelectedIndex());
  UpdateCommands();
  if (FGridWidget) FGridWidget->setFocus(Qt::OtherFocusReason);
  if (TabMode) SaveColumnTemplate();
}

void TGridCustomDataSet::nAllColClick() {
  GridTemplate->ShowAllColumns();
  UpdateCommands();
  if (FGridWidget) FGridWidget->setFocus(Qt::OtherFocusReason);
  if (TabMode) SaveColumnTemplate();
}

// ---- find ----

void TGridCustomDataSet::FindInGrid(bool First, const QString& Char, IAmbDBGrid* Grid) {
  if (!Grid) return;
  // The find window is told whether the found row may be selected from it.
  const bool select = IsCommandAvailable(FindActionControl(actSelect));
  // "Find next" without an earlier text becomes a first search, since there is nothing to repeat.
  // Repeating a search yields false and so never selects.
  const bool chosen = First || TFormFind::LastText().isEmpty() ? TFormFind::FindFirst(Grid, select, nullptr, Char)
                                                                : (TFormFind::FindNext(Grid, select, nullptr), false);
  if (chosen && select) PerformAction(actSelect, false);
}

void TGridCustomDataSet::nFindFirstClick() {
  BeforeCommand();
  FindInGrid(true, QString(), GetGridIntf());
}

void TGridCustomDataSet::nFindNextClick() {
  BeforeCommand();
  FindInGrid(false, QString(), GetGridIntf());
}

// ---- sums and copies ----

QString TGridCustomDataSet::SumSelectedColumn() {
  IAmbDBGrid* g = GetGridIntf();
  TDataSet* ds = GetDataSet();
  TField* f = g ? g->GetSelectedField() : nullptr;
  if (!f || !ds || !ds->Active()) return {};
  // Decided once for the column: numbers are added exactly, while other types go by the digits in
  // their displayed text.
  const bool numeric = IsNumericField(f);
  const auto add = [&](Currency& sum) { sum = sum + (numeric ? FieldAmount(f) : SumDigitRuns(f->DisplayText())); };
  Currency sum;
  const int marked = g->GetSelectedCount();
  auto* query = dynamic_cast<TAmbQuery*>(ds);
  // Marked rows win over the whole column.
  if (marked > 0) {
    TDisableControls keep(ds);
    for (int i = 0; i < marked; ++i) {
      const TBookmark b = g->GetSelectedBookmark(i);
      if (!ds->BookmarkValid(b)) continue;
      ds->GotoBookmark(b);
      add(sum);
    }
  } else if (query && ds->CanFetchMore() && !ds->Filtered()) {
    // A list not read to its end is summed by the server, over the list's own statement.
    const Variant v = QueryColumnSums(query, {f}).front();
    // No values give Null from the server, and the sum stays zero.
    if (!v.IsNull()) sum = v.ToCurrency();
  } else {
    // A filter on the client decides row by row: it needs every row.
    if (ds->Filtered()) ds->FetchAll();
    for (int row = 0; row < ds->RowCount(); ++row) {
      // Makes each row the one the field reads from for one pass of the loop.
      TActiveRowScope scope(*ds, row);
      add(sum);
    }
  }
  // The clipboard gets the number without group separators, ready for pasting into a calculation;
  // the text shown on screen has them.
  CopyTextToClipboard(FormatCurr(QStringLiteral("###0.###"), sum));
  const QString shown = FormatCurr(QStringLiteral("#,##0.###"), sum);
  if (GridWindowHooks::ShowValue) GridWindowHooks::ShowValue(shown);
  else ShowMessage(shown);
  return shown;
}

void TGridCustomDataSet::NSumColSelectedClick() { SumSelectedColumn(); }

void TGridCustomDataSet::NCellCopyClick() {
  IAmbDBGrid* g = GetGridIntf();
  TField* f = g ? g->GetSelectedField() : nullptr;
  if (!f || !IsDataSetActive()) return;
  const QString text = f->DisplayText();
  // An empty cell leaves the clipboard as it was.
  if (!text.isEmpty()) CopyTextToClipboard(text);
}

void TGridCustomDataSet::nSumClick() { ShowTotals(); }

void TGridCustomDataSet::ShowTotals() {
  BeforeCommand();
  if (GridWindowHooks::ShowTotals) GridWindowHooks::ShowTotals(this);
}

void TGridCustomDataSet::nSelAllClick() {
  BeforeCommand();
  if (TAmbDBGrid* grid = DataGrid()) grid->MarkAll();
}

void TGridCustomDataSet::nInvertSelClick() {
  BeforeCommand();
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active()) return;
  // Rows not yet read would escape the inversion, so the set is read to its end first.
  ds->FetchAll();
  TBookmarkList& marks = grid->SelectedRows();
  // Goes by row numbers and bookmarks without moving the current row, so no position has to be
  // restored.
  for (int row = 0; row < ds->RowCount(); ++row) {
    const TBookmark b = ds->RowBookmark(row);
    if (marks.Contains(b)) marks.Remove(b);
    else marks.Insert(b);
  }
  // The marks were changed in the list itself, so the repaint is asked for here.
  grid->viewport()->update();
}

void TGridCustomDataSet::NUnSelAllClick() {
  BeforeCommand();
  if (IAmbDBGrid* g = GetGridIntf()) g->ClearSelection();
}

void TGridCustomDataSet::nSaveAsTxtClick() {
  BeforeCommand();
  if (GridWindowHooks::SaveAsText) GridWindowHooks::SaveAsText(this);
}

void TGridCustomDataSet::nCopyToClipClick() {
  BeforeCommand();
  // With marks only the marked rows are copied, without them the list as a whole.
  if (GridWindowHooks::CopyToClipboard) GridWindowHooks::CopyToClipboard(this, MarkedCount() > 0);
}

void TGridCustomDataSet::nCopyToExcelClick() {
  BeforeCommand();
  ExportToExcel(MarkedCount() > 0);
}

void TGridCustomDataSet::ExportToExcel(bool SelectionOnly) {
  if (GridWindowHooks::ExportToExcel) GridWindowHooks::ExportToExcel(this, SelectionOnly);
}

void TGridCustomDataSet::nSaveClick() {
  BeforeCommand();
  if (GridWindowHooks::SaveReport) GridWindowHooks::SaveReport(this);
}

// Switches the automatic widths on or off. Before switching on it asks for the widest column in
// characters; a cancelled question, or no way to ask it, changes nothing.
void TGridCustomDataSet::nAutoSizeClick() {
  BeforeCommand();
  if (!GetAutoWidth()) {
    QString value = QString::number(GetMaxColWidth());
    if (!GridWindowHooks::InputQuery ||
        !GridWindowHooks::InputQuery(QStringLiteral("Макс.количество символов в колонке"), QStringLiteral("Значение"), value))
      return;
    bool ok = false;
    const int width = value.trimmed().toInt(&ok);
    // Text that is no whole number keeps the former limit, and the widths are still switched on
    // below.
    if (ok) SetMaxColWidth(width);
  }
  SetAutoWidth(!GetAutoWidth());
}

// ---- printing ----

void TGridCustomDataSet::nPrintQueryClick() { PrintGrid(1); }

void TGridCustomDataSet::nPrintSelClick() { PrintGrid(3); }

void TGridCustomDataSet::nSetPPClick() { PrintGrid(6); }

// Kind 1 prints the list, 3 the marked rows and 6 opens the print parameters; other values only
// return the focus to the grid.
void TGridCustomDataSet::PrintGrid(int Kind) {
  BeforeCommand();
  if (Kind == 6) {
    ShowPrintDialog();
  } else if (Kind == 1 || Kind == 3) {
    TGridPrintRequest request;
    request.Kind = Kind;
    request.SelectionOnly = Kind == 3;
    // The current row is marked along with the others, so printing the selection has at least one
    // row when the list has any.
    if (Kind == 3)
      if (IAmbDBGrid* g = GetGridIntf(); g && HasRecords()) g->SetCurrentRowSelected(true);
    // The title comes from the print parameters, then from GridTitle, and last from the window's
    // caption.
    request.Title = PrintParms ? PrintParms->Title : QString();
    if (request.Title.isEmpty()) GetGridTitle(request.Title);
    if (PrintParms && PrintParms->PrintFilter)
      if (TCustomDBFlt* flt = GetFilter()) {
        QString caption;
        flt->GetCaptionText(caption);
        // The filter's description follows the title as a new line, when the parameters ask for
        // it.
        request.Title += QStringLiteral("\r") + caption;
      }
    if (GridWindowHooks::PrintGrid) {
      // Qt keeps override cursors on a stack, so each one set must be restored exactly once, after
      // an error too.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      try {
        GridWindowHooks::PrintGrid(this, request);
      } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
      }
      QApplication::restoreOverrideCursor();
    }
  }
  if (FGridWidget && FGridWidget->isVisible() && FGridWidget->isEnabled()) FGridWidget->setFocus(Qt::OtherFocusReason);
}

// ---- menu bars and the Actions menu ----

int TGridCustomDataSet::GetChildCount(QObject* Control) {
  // The items in ActionsMenu are the toolbar's own actions, which are reached as action controls.
  // Counted here as well, they would be handled twice.
  if (ActionsMenu && (Control == ActionsMenu || Control == ActionsMenu->menuAction())) return 0;
  if (auto* bar = qobject_cast<QMenuBar*>(Control)) return int(bar->actions().size());
  if (Control == PopupMenu && ActionItems) {
    int n = 0;
    // Toolbar items moved into the popup menu are left out for the same reason; with 8 items of
    // which 3 came from the bar the count is 5.
    for (QAction* a : PopupMenu->actions()) n += ActionItems->Items.contains(a) ? 0 : 1;
    return n;
  }
  return TFormDataSet::GetChildCount(Control);
}

// Must leave out exactly what GetChildCount leaves out, or an index would point at another item or
// past the end.
QObject* TGridCustomDataSet::GetChild(QObject* Control, int Index) {
  if (ActionsMenu && (Control == ActionsMenu || Control == ActionsMenu->menuAction())) return nullptr;
  QList<QAction*> items;
  if (auto* bar = qobject_cast<QMenuBar*>(Control)) {
    items = bar->actions();
  } else if (Control == PopupMenu && ActionItems) {
    for (QAction* a : PopupMenu->actions())
      if (!ActionItems->Items.contains(a)) items << a;
  } else {
    return TFormDataSet::GetChild(Control, Index);
  }
  return Index >= 0 && Index < items.size() ? items.at(Index) : nullptr;
}

// Visits the items below Root depth first, each before its own sub-items; Root itself is not
// passed to Body. The count is asked again at every step, so Body should not add or remove items.
void TGridCustomDataSet::ForEachMenuItem(QObject* Root, const std::function<void(QAction*)>& Body) {
  std::function<void(QObject*)> walk = [&](QObject* c) {
    for (int i = 0; i < GetChildCount(c); ++i)
      if (auto* a = qobject_cast<QAction*>(GetChild(c, i))) {
        Body(a);
        walk(a);
      }
  };
  if (Root) walk(Root);
}

// Adds the actions named by the menu's tags to the window's set; it does not take any away. An
// item whose tag names no action is passed over.
void TGridCustomDataSet::CollectMenuActions(QObject* Root) {
  ForEachMenuItem(Root, [this](QAction* a) {
    const int action = TagAction(ControlTag(a));
    if (action != 0) Actions.set(size_t(action));
  });
}

void TGridCustomDataSet::ApplyMenuRights(QObject* Root) {
  TActionSet record;
  GetRecordActions(record);
  // The same combination as in ApplyRights: Rights narrow the record actions, the others stay as
  // configured.
  const TActionSet effective = (Rights & Actions) | (Actions & ~record);
  ForEachMenuItem(Root, [this, &effective](QAction* a) {
    const int action = TagAction(ControlTag(a));
    if (action == actPrint) {
      // The global ban comes first and hides the item whatever the rights say. Without
      // RestrictCopy an allowed item keeps the visibility it had.
      if (!GlbGridCanPrint) SetControlVisible(a, false);
      else if (RestrictCopy) SetControlVisible(a, InActionSet(actPrint, effective));
    } else if (action == actExport) {
      if (!GridCanExport()) SetControlVisible(a, false);
      else if (RestrictCopy) SetControlVisible(a, InActionSet(actExport, effective));
    }
  });
}

// Removes the shortcut from an item and, through its submenu, from the items below it. Flag is
// only handed down and has no effect on the result.
void TGridCustomDataSet::ClearItemShortCut(bool Flag, QAction* Item) {
  if (!Item || Item->isSeparator()) return;
  Item->setShortcut(QKeySequence());
  if (QMenu* sub = Item->menu())
    for (QAction* a : sub->actions()) ClearItemShortCut(Flag, a);
}

// Puts the very same action into the menu, not a copy, so its enabled state and its handler are
// shared with the toolbar. Returns null when nothing could be placed.
QAction* TGridCustomDataSet::CloneToolItem(QMenu* Target, QAction* Source) {
  if (!Target || !Source) return nullptr;
  if (Source->isSeparator()) return Target->addSeparator();
  // A control standing on the toolbar cannot stand in a menu.
  if (qobject_cast<QWidgetAction*>(Source)) return nullptr;
  Target->addAction(Source);
  const QKeySequence key = ActionsMenuKey(Source);
  if (!key.isEmpty()) {
    // This context confines the key to a focused widget that holds the action. In the grid the key
    // therefore still goes through GridKeyDown, and the menu mainly shows it.
    Source->setShortcutContext(Qt::WidgetShortcut);
    Source->setShortcut(key);
  }
  return Source;
}

// Replaces the menu's content with Source; an empty list just clears the menu.
void TGridCustomDataSet::CopyToolItems(QMenu* Target, const QList<QAction*>& Source) {
  if (!Target) return;
  for (QAction* a : Target->actions()) {
    // Only takes the action out of the menu; the toolbar's own buttons must survive this. The loop
    // runs over a list returned by value, which the removal does not touch.
    Target->removeAction(a);
    // Separators are the menu's own; the other items belong to the toolbar.
    if (a->isSeparator() && a->parent() == Target) delete a;
  }
  for (QAction* s : Source) CloneToolItem(Target, s);
}

// Fills the Actions menu as it opens, so it shows the toolbar's items of that moment, and takes
// the shortcuts off when it closes. The items remain until the next filling or GridExit.
void TGridCustomDataSet::nActionsSelect(bool Selecting) {
  if (!ActionsMenu) return;
  if (Selecting) {
    CopyToolItems(ActionsMenu, ActionItems ? ActionItems->Items : ButtonBar->actions());
  } else {
    for (QAction* a : ActionsMenu->actions()) ClearItemShortCut(false, a);
  }
}

void TGridCustomDataSet::GridExit() {
  BeforeCommand();
  if (!ActionsMenu) return;
  // The shortcuts go first: once the menu is emptied, its items can no longer be reached through
  // it.
  for (QAction* a : ActionsMenu->actions()) ClearItemShortCut(false, a);
  CopyToolItems(ActionsMenu, {});
}

void TGridCustomDataSet::EnableMenuCommands(QObject* MenuBar, QAction* ExcelItem) {
  TDataSet* ds = GetDataSet();
  EnableChildControls(MenuBar, ds);
  EnableChildControls(PopupMenu, ds);
  // The export item is asked about once more, and this step can only switch it off: one already
  // disabled by the general pass stays so. ExcelItem must not be null.
  if (ExcelItem->isEnabled()) {
    bool enabled = true;
    GetCommandEnabled(ExcelItem, enabled);
    ExcelItem->setEnabled(enabled);
  }
}
