#pragma once
#include "GridCustomDataSet.h"

class QFrame;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;

// The list window nearly every list of the suite derives from: the grid window with a menu bar
// above the grid ("Файл", "Действия", "Поиск", "Выделение", "Окна", "Печать", "Настройка"), an
// optional bottom panel with Select and Close, the optional quick-search box with its text
// filter, a record-count button, and the rules that tie the menu items to the window's actions
// and the user's rights. Toolbar, popup and menus share one QAction per command: the Actions
// menu shows the toolbar's own actions.
class TGridTools : public TGridCustomDataSet {
  Q_OBJECT
public:
  explicit TGridTools(QWidget* Parent = nullptr);
  ~TGridTools() override;

  // ---- components ----
  TAmbDBGrid* Grid = nullptr;
  QMenuBar* MenuBar = nullptr;
  QMenu* nFile;
  QAction* nSave;
  QAction* N2;
  QMenu* nActions = nullptr;
  QMenu* nFind1;
  QAction* nFindFirst;
  QAction* nFindNext;
  QMenu* nSelect;
  QAction* NSelAll;
  QAction* NUnSelAll;
  QAction* nInvertSel;
  QAction* nSum;
  QAction* nCopySep;
  QAction* nCopyToClip;
  QAction* nImpExcel;
  QAction* nSaveAsTxt;
  QMenu* NMNWindows;
  QAction* NMNWinSep;
  QMenu* nPrints;
  QAction* nPrintQuery;
  QAction* nPrintSel;
  QAction* N1;
  QAction* nSetPP;
  QMenu* nSetup;
  QAction* nAmbStyle;
  QAction* nAutoSize;
  QAction* nWideCursor;
  // The quick-search box: null while its option is off and once removed at the first show when
  // not allowed.
  QWidget* PFindItem = nullptr;
  QWidget* PFind = nullptr;
  QToolButton* BtnEFind = nullptr;
  QToolButton* BtnEFindOff = nullptr;
  QToolButton* BtnEFindOn = nullptr;
  QFrame* EFindPanel = nullptr;
  QToolButton* BtnEFindUp = nullptr;
  QToolButton* BtnEFindDown = nullptr;
  QLineEdit* EFind = nullptr;

  bool LastSearchBackward = false;
  bool SearchFilterOn = false;
  // "Отфильтровать по тексту ячейки" (only with the quick-search box).
  QAction* FilterByCellItem = nullptr;
  // The record-count button on the menu bar (only when "Суммы выделенного" is offered).
  QAction* RecordCountButton = nullptr;

  // ---- overrides ----
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void UpdateCommands() override;
  void PrepareQuery() override;
  void CollectActions() override;
  void ApplyRights() override;
  IAmbDBGrid* GetGridIntf() override;
  void SetAutoWidth(bool Value) override;
  void SetRowSelect(bool Value) override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;

  // ---- new operations ----
  // The field names of the visible grid columns wider than 0, ";"-joined.
  virtual void GetVisibleColumnList(QString& Text);

  // ---- quick search ----
  void FindText(bool Backward);
  void SelectColumnByField(const QString& FieldName);
  void ApplyTextFilter(const QString& Text, const QString& FieldList);
  void ApplyTextFilterIfFields(const QString& Text, const QString& FieldList);
  void FilterByCellText();
  void EFindChange();
  void BtnEFindOffClick();
  void BtnEFindOnClick();
  void UpdateRecordCount();

  // ---- handlers ----
  void nWideCursorClick();
  void NMNWindowsClick();
  void nFind1Select(bool Selecting);
  void nPrintsClick();
  void PopupMenuPopup();

protected:
  // A window whose grid MakeGrid makes (a descendant of the data grid).
  TGridTools(QWidget* Parent, const std::function<TAmbDBGrid*(QWidget* Parent)>& MakeGrid);
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // The show steps of the menus and the quick-search box.
  virtual void DoShow();
  QMenu* AddMenu(const char* Name, const QString& Caption, int Tag);
  QAction* AddMenuItem(QMenu* Menu, const char* Name, const QString& Caption, int Tag);
  // The end of a PrepareQuery that has filled the table its query reads: this class's
  // preparation, then the query opened with the data set's controls off.
  void PrepareAndOpenQuery();

private:
  void BuildQuickSearch();
  void SetFilterButtons(bool FilterOn);
  void Highlight(const QString& Text, const QString& Fields);
  bool FShown = false;
};

// The grid window with a plain menu ("Настройка", "Поиск", "Выделение", "Окна", "Печать") and
// no Actions menu, bottom panel, quick search or record count.
class TGridToolBar : public TGridCustomDataSet {
  Q_OBJECT
public:
  explicit TGridToolBar(QWidget* Parent = nullptr);
  ~TGridToolBar() override;

  TAmbDBGrid* Grid = nullptr;
  QMenuBar* MainMenu = nullptr;
  QMenu* nSetup;
  QAction* nAmbStyle;
  QAction* nAutoSize;
  QAction* nSave;
  QAction* nWideCursor;
  QMenu* nFind1;
  QAction* nFindFirst;
  QAction* nFindNext;
  QMenu* nSelect;
  QAction* nSelAll;
  QAction* NUnSelAll;
  QAction* nInvertSel;
  QAction* nSum;
  QAction* nCopyToClip;
  QAction* nImpExcel;
  QAction* nSaveAsTxt;
  QMenu* NMNWindows;
  QMenu* nPrints;
  QAction* nPrintQuery;
  QAction* nPrintSel;
  QAction* nSetPP;

  void UpdateCommands() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  IAmbDBGrid* GetGridIntf() override;
  void SetAutoWidth(bool Value) override;
  void SetRowSelect(bool Value) override;

  void nWideCursorClick();
  void NMNWindowsClick();
  void nPrintsClick();

protected:
  void showEvent(QShowEvent* Event) override;
};
