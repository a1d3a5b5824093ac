#pragma once
#include "FormDataSet.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class IAmbDBGrid;
class QAction;
class QMainWindow;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class TAmbDBGrid;
class TAmbQuery;
class TField;
class TGridTemplate;
class TGridCustomDataSet;
class TPrnGridStruct;
class TToolbarItemGroup;

// The class of a window's print layout (the printing layer's grid print or a subclass of it):
// makes a layout for the window.
using TPrnGridStructClass = std::function<TPrnGridStruct*(TGridCustomDataSet* Window)>;

// The grid's print parameters as far as the list window uses them; the printing layer derives
// its parameters from this and keeps them in the settings table under the window's section.
class TCustomGridPrintParms : public QObject {
  Q_OBJECT
public:
  explicit TCustomGridPrintParms(QObject* Owner = nullptr) : QObject(Owner) {}
  QString Title;
  bool PrintFilter = false;  // the filter's text goes under the title
  virtual bool SectionExists(const QString& Section) { (void)Section; return false; }
  virtual void Load(const QString& Section) { (void)Section; }
  virtual void Save(const QString& Section) { (void)Section; }
  virtual void Reset() { Title.clear(); PrintFilter = false; }
};

// What a print of the grid asks: 1 the table, 3 the marked rows.
struct TGridPrintRequest {
  int Kind = 1;
  bool SelectionOnly = false;
  QString Title;
};

// The main date filter field of a list window as the grid window sees it: a date field of the
// filter with a minimum (0) and a maximum (1) switch. The filter layer implements it.
class IMainDateSwitches {
public:
  virtual ~IMainDateSwitches() = default;
  virtual bool IsUserEditable() const = 0;
  virtual bool GetSwitch(int Index) const = 0;
  virtual void SetSwitch(int Index, bool Value) = 0;
};

// The table settings window a list window opens (pages: 0 toolbar, 1 columns, 2 sort order,
// 3 filter). TFormAmbStyle implements it.
class IGridSettingsForm {
public:
  virtual ~IGridSettingsForm() = default;
  virtual void SetToolBarStyle(class TGridToolBarStyle* Style) = 0;
  virtual void SetListWindow(TGridCustomDataSet* Window) = 0;
  virtual void SetSortOrder(class TSetOrder* Order) = 0;
  virtual void SetFilter(class TCustomDBFlt* Filter) = 0;
  virtual void SetPageVisible(int Page, bool Visible) = 0;
  virtual bool GetPageVisible(int Page) = 0;
  virtual void SetActivePage(int Page) = 0;
  // The tab caption of the toolbar page.
  virtual void SetToolbarPageCaption(const QString& Caption) = 0;
  // "Вызывать фильтр перед показом таблицы".
  virtual bool GetCallFilter() = 0;
  virtual void SetCallFilter(bool Value) = 0;
  virtual void SetKeepAskFilter(bool Value) = 0;
};

// Services of the printing and office layers, filled at start; unset, the commands do nothing.
namespace GridWindowHooks {
// The print parameters object of a new list window (a TCustomGridPrintParms when unset).
extern std::function<TCustomGridPrintParms*(QObject* Owner)> CreatePrintParms;
extern std::function<void(TGridCustomDataSet* Window, const TGridPrintRequest& Request)> PrintGrid;
// The print parameters dialog; true when confirmed.
extern std::function<bool(TGridCustomDataSet* Window)> ShowPrintDialog;
// A print layout of the window's PrintStructClass (the plain one when unset) over its grid and
// with its print parameters; the caller owns it.
extern std::function<TPrnGridStruct*(TGridCustomDataSet* Window)> CreatePrintStruct;
extern std::function<void(TGridCustomDataSet* Window, bool SelectionOnly)> ExportToExcel;
extern std::function<bool()> IsExcelInstalled;
// The column totals window.
extern std::function<void(TGridCustomDataSet* Window)> ShowTotals;
extern std::function<void(TGridCustomDataSet* Window, bool MarkedOnly)> CopyToClipboard;
extern std::function<void(TGridCustomDataSet* Window)> SaveAsText;
extern std::function<void(TGridCustomDataSet* Window)> SaveReport;
// The one-line input dialog: true with Value changed when confirmed.
extern std::function<bool(const QString& Caption, const QString& Prompt, QString& Value)> InputQuery;
// Shows a computed value ("Сумма по колонке").
extern std::function<void(const QString& Text)> ShowValue;
// The table settings window used when the window names none (the built-in one when unset).
extern std::function<TAmbForm*(QWidget* Owner)> CreateSettingsForm;
}  // namespace GridWindowHooks

// The list window with a data grid, a dockable toolbar of action buttons and a popup menu. It
// turns buttons, keys and double clicks into actions, reopens the list after an action, keeps
// the column layout, the toolbar style, the row cursor and the print parameters per window, and
// offers the table settings, find, marks and selection, sums, printing and export, and the
// hand-over of the selection to a second data set. The grid itself comes with the subclasses;
// this class reaches it only through GetGridIntf.
class TGridCustomDataSet : public TFormDataSet {
  Q_OBJECT
public:
  explicit TGridCustomDataSet(QWidget* Parent = nullptr);
  ~TGridCustomDataSet() override;

  // ---- components ----
  QMainWindow* PanelGrid;  // the grid in the middle, the four toolbar docks around it
  QToolBar* ButtonBar;
  QAction* BtnAdd;
  QAction* BtnCopy;
  QAction* BtnChange;
  QAction* BtnView;
  QAction* BtnDelete;
  QAction* BtnFilter;
  QAction* BtnRefresh;
  QAction* BtnSort;
  QAction* BtnSelect;
  QAction* BtnExit;
  QMenu* PopupMenu;
  QAction* nDelCol;
  QAction* nAllCol;
  QAction* nColsSet;
  QAction* NCellCopy;
  QAction* NSumSelected;
  QAction* NSumColSelected;
  QAction* nLegend;
  TGridTemplate* GridTemplate;
  // The bottom panel with Select and Close (only where a subclass made it).
  QWidget* PanelBtn = nullptr;
  QToolButton* BtnExitPan = nullptr;
  QPushButton* BtnSelectPan = nullptr;

  // ---- public fields ----
  bool RebuildPending = false;
  bool AutoSizeOnOpen = false;
  QString GridTitle;
  bool DblClickSelect = false;
  TCustomGridPrintParms* PrintParms = nullptr;
  // Unset: the printing layer's plain grid print.
  TPrnGridStructClass PrintStructClass;
  // The toolbar's items while the toolbar style hides the toolbar (they live in the popup).
  TToolbarItemGroup* ActionItems = nullptr;

  // ---- virtual operations ----
  // Null while no printing layer is installed.
  virtual TPrnGridStruct* CreatePrintStruct();
  virtual TCustomGridPrintParms* CreatePrintParms();
  virtual bool ShowPrintDialog();
  virtual void GetGridName(QString& Name);
  virtual void SetGridName(const QString& Name);
  virtual void LoadPrintParms();
  virtual void ResetPrintParms();
  virtual void AfterOpen();
  // A list about to set its own columns opens with its grid told once, over those columns.
  void SetQueryActive(bool Active) override;
  virtual void AutoSizeAllRows();
  virtual void RebuildColumnsIfNeeded();
  // Runs first in every menu command and action.
  virtual void BeforeCommand() {}
  virtual void BeginAutoWidth() {}
  virtual void MeasureAutoWidth() {}
  virtual void ApplyAutoWidth();
  virtual void RebuildColumns();
  // The stored column layout, loaded once per rebuild and saved when the window closes.
  virtual void LoadColumnTemplate();
  virtual void SaveColumnTemplate();
  virtual void SetTemplateDefFields(const QStringList& Columns);
  virtual bool CopySelectionToLinked();
  virtual bool LocateLinkedRow(TDataSet* DataSet);
  virtual bool LinkedHasRow(TDataSet* DataSet);
  virtual void AppendRowFrom(TDataSet* DataSet);
  virtual void GetPrintSection(QString& Name);
  virtual bool CanUseGridKeys();
  virtual void GetGridTitle(QString& Text);
  virtual bool ExecuteAction(int Action);
  virtual int KeyToAction(int Key, Qt::KeyboardModifiers Shift);
  // The list stands in an edit window (a page or a panel of it).
  bool InsideEditWindow() const;
  virtual int GetDblClickAction();
  virtual void StoreToolbarDock();
  virtual void SetItemDisplayMode(QAction* Item, int Mode, bool Flat);
  virtual void ApplyToolBarStyle();
  virtual IAmbDBGrid* GetGridIntf() { return nullptr; }
  virtual void SetAutoWidth(bool Value);
  virtual void SetRowSelect(bool Value);
  virtual bool NeedAutoWidth();
  virtual void FindInGrid(bool First, const QString& Char, IAmbDBGrid* Grid);
  virtual bool DeleteMarkedRows(TAmbQuery* Query);
  virtual void ExportToExcel(bool SelectionOnly);
  // The grid export and the column totals the export and totals hooks run (a TGridToExcel and a
  // TCalcGridTotal of the print layer, owned by the caller); nullptr lets the hook make the
  // standard one.
  virtual QObject* CreateExcelExporter() { return nullptr; }
  virtual void ShowTotals();
  virtual QObject* CreateTotals() { return nullptr; }

  // ---- overrides of the list-window base ----
  bool ShowSettings(int Page) override;
  void GetDefaultSortFields(QStringList& List) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void SetActions(const TActionSet& Set) override;
  void GetSettingsName(QString& Name) override;
  void SetSubType(const QString& Text) override;
  void LoadMainDateFilter() override;
  void SaveMainDateFilter() override;
  void RefreshActionControls() override;
  void ApplyRights() override;
  void AfterFirstOpen() override;
  void ApplyToolbarDock() override;
  void GetControlCaption(QObject* Control, QString& Text) override;
  void SetControlCaption(QObject* Control, const QString& Text) override;
  int GetActionControlCount() override;
  QObject* GetActionControl(int Index) override;
  QObject* GetCopyButton() override { return BtnCopy; }
  // With the bottom panel its buttons stand for the toolbar's Select and Close.
  QObject* GetSelectButton() override;
  QObject* GetExitButton() override;
  // Menu bars list their menus; the Actions menu shows the toolbar's items, which are not its
  // own; the popup's own items leave out the toolbar's while they live there.
  int GetChildCount(QObject* Control) override;
  QObject* GetChild(QObject* Control, int Index) override;

  // ---- the Actions menu of the subclasses' menu bars ----
  // The item loses its shortcut (a submenu with all its items).
  virtual void ClearItemShortCut(bool Flag, QAction* Item);
  // Shows Source in Target: the same action (a separator as a new one); null for items that
  // cannot stand in a menu (widgets).
  virtual QAction* CloneToolItem(QMenu* Target, QAction* Source);
  virtual void CopyToolItems(QMenu* Target, const QList<QAction*>& Source);
  // Opening the Actions menu fills it from the toolbar; closing it takes the keys away.
  void nActionsSelect(bool Selecting);
  // Leaving the grid empties the Actions menu.
  void GridExit();

  // ---- interfaces ----
  // The one path from buttons, keys and double clicks to actions.
  void PerformAction(int Action, bool Forced);
  void SetRebuildColumns(bool Value);
  bool GetAutoWidth() const;
  int GetMaxColWidth() const;
  void SetMaxColWidth(int Value);
  bool GetRowSelect();
  // The row cursor kept per window in "Cursors".
  virtual void LoadRowSelect();
  void SaveRowSelect();
  // Mode: 0 default (image), 1 image and text, 2 text only.
  void SetButtonsDisplayMode(int Mode, bool Flat);
  void AppendToLinked(TDataSet* DataSet, bool All);
  bool EditFilterKeepRow();
  void PrintGrid(int Kind);

  // The grid widget when it is the framework's data grid.
  TAmbDBGrid* DataGrid();
  // The number of marked rows of the grid (0 without a grid).
  int MarkedCount();
  // The key section of the row cursor: window name + "_" + grid name [+ "_" + sub-type].
  QString RowSelectKey();
  // The sum of the selected column over the marked rows, or over the whole list without
  // marks ("Сумма по колонке"): put on the clipboard and shown. Answers the sum's text.
  QString SumSelectedColumn();

  // ---- handlers (the menu bars of the subclasses use them) ----
  void FuncBarBtnClick(QObject* Sender);
  void BtnExitClick();
  void nSaveClick();
  void nAutoSizeClick();
  void nSumClick();
  void nFindFirstClick();
  void nFindNextClick();
  void nSelAllClick();
  void nInvertSelClick();
  void NUnSelAllClick();
  void nSaveAsTxtClick();
  void nCopyToClipClick();
  void nCopyToExcelClick();
  void nPrintQueryClick();
  void nPrintSelClick();
  void nSetPPClick();
  void nAmbStyleClick();
  void nColsSetClick();
  void nDelColClick();
  void nAllColClick();
  void NCellCopyClick();
  void NSumColSelectedClick();
  virtual void GridDblClick();
  void GridEnter();
  // Answers true when the key was taken.
  virtual bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift);
  virtual bool GridKeyPress(const QString& Char);
  // With FixSeparators a typed "," or "." becomes the separator of the selected field's kind.
  QString FixedSeparator(const QString& Char);
  void GridKeyUp() {}

protected:
  // Each time the window becomes active (and when it is shown).
  virtual void FormActivate();
  void CloseQuery(bool& CanClose) override;
  bool event(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void ParentSet() override;
  // Subclasses call it once their grid exists: keys, clicks and focus of the grid come here.
  void AttachGrid(QWidget* Grid);
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // The bottom panel with Select and Close, shown by GlbGridButtonPanel.
  void CreateButtonPanel();
  // The menu bar's Actions menu, when the subclass has one.
  QMenu* ActionsMenu = nullptr;
  // Every item of Root's menus, depth first.
  void ForEachMenuItem(QObject* Root, const std::function<void(QAction*)>& Body);
  // The actions of Root's items become the window's actions.
  void CollectMenuActions(QObject* Root);
  // Print and export items of Root's menus follow the switches and, with restricted copying,
  // the rights.
  void ApplyMenuRights(QObject* Root);
  // The items of the menu bar and the popup follow the data set; the Excel item also asks
  // GetCommandEnabled.
  void EnableMenuCommands(QObject* MenuBar, QAction* ExcelItem);
  // Runs Body as a command of the window: failures are shown, none escapes.
  void RunCommand(const std::function<void()>& Body);
  QAction* AddButton(const char* Name, const QString& Caption, const QString& Hint, int Tag);
  QAction* AddPopupItem(const char* Name, const QString& Caption, int Tag);

private:
  void DataSourceStateChange();
  void ShowPlacedToolbar(int Align);
  bool FColumnsWereOpened = false;
  bool FStyleLoaded = false;
  QPointer<QWidget> FGridWidget;
};

// The condition a delete of the marked rows writes for integer keys: " = 5" for one key,
// " IN (5,7,9)" for several; empty for none.
QString MarkedKeysCondition(const std::vector<qint64>& Keys);
// The integer Field of each row marked in Grid over DataSet, in row order, read with the
// controls off; the cursor ends on the row it stood on.
QList<int> MarkedRowKeys(TAmbDBGrid* Grid, TDataSet* DataSet, const QString& Field);
// Adds every run of digits and "," in Text as a number ("12,5 руб." gives 12,5); runs that
// are no number count 0.
Currency SumDigitRuns(const QString& Text);
// SUM of each field over the whole result of the query's text, in one statement (the query's
// parameters included); Null for a field without rows or with only NULLs.
std::vector<Variant> QueryColumnSums(TAmbQuery* Query, const QStringList& FieldNames);
