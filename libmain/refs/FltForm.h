#pragma once
#include "AmbForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TDBFlt;
class TFltField;
class TFltGrid;
class TIniFltList;
class TIniFltItem;

// The window in which the user edits a filter: its grid, the saved configurations with their
// menu, the count of hidden fields and the buttons. Run modally from a list window's filter
// action, or embedded as a page of another window. On OK the filter stays as edited; on cancel
// it is put back as it was when it was bound.
class TFltForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TFltForm(QWidget* Parent = nullptr);
  ~TFltForm() override;

  // Shows the window modally on Filter; true when it closed with OK.
  static bool Execute(TDBFlt* Filter, bool& Modified);
  static bool Execute(TDBFlt* Filter);
  // Made by Execute before it is shown: tests answer the window here.
  static inline std::function<void(TFltForm*)> OnExecute;

  TDBFlt* Filter() const;
  // Binds a filter, or unbinds with null.
  void SetFilter(TDBFlt* Filter);
  // The configurations store; null (the default) is the program's one. Set before SetFilter.
  void SetConfigList(TIniFltList* List) { FList = List; }
  // The grid's flag while a filter is bound, else the value kept when the window closed.
  bool Modified() const;
  // Puts the filter back as it was when bound ("Вернуть").
  void CancelChanges();
  // The window's field check; shows the refusal and answers false (the window stays open).
  bool CheckFields();
  // Auto-save of the filter's state while "Автосохранение" is ticked.
  void SaveLastConfig();
  // The configuration chosen in eVal; -1 for "<Без имени>".
  int SelectedConfig() const;

  QWidget* pServ;
  QComboBox* eVal;
  QToolButton* BtnSets;
  TFltGrid* Grid;
  QLabel* lUsrCnt;
  QWidget* pBtn;
  QPushButton* ButReset;
  QPushButton* BtnClear;
  QPushButton* ButOk;
  QPushButton* ButCancel;
  QTimer* Timer;
  QMenu* FltMenu;
  QAction* nSave;
  QAction* nSaveAs;
  QAction* nRename;
  QAction* nDel;
  QAction* nReload;
  QAction* nDef;
  QAction* nSaveLast;

  void eValChange(int Index);
  void nSaveClick();
  void nSaveAsClick();
  void nRenameClick();
  void nDelClick();
  void nDefClick();
  void nReloadClick();
  void nSaveLastClick();
  void ButResetClick();
  void BtnClearClick();
  void ButOkClick();
  void ButCancelClick();
  void GridClueClick(QObject* Sender, int X, int Y);
  // The hint of the field under a grid point, shown below the mouse (when the filter asks).
  void ShowFieldHint(const QPoint& ViewportPos);
  QWidget* HintWindow() const { return FHint; }

protected:
  void DoClose(TCloseAction& Action) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TIniFltList* List() const;
  TIniFltItem* Item() const;
  void FillConfigs(bool AutoRead);
  void UpdateMenu();
  void UpdateUsrCnt();
  void LoadConfig(int Index);
  int EffectiveResult() const;
  void CheckField(TFltField* Field);
  QString PlacementKey() const;
  void HideHint();

  QPointer<TDBFlt> FFilter;
  TIniFltList* FList = nullptr;
  QStringList FSnapshot;
  bool FModifiedKept = false;
  bool FCancelledByButton = false;
  bool FFilling = false;
  bool FFirstShow = true;
  bool FHintMayHide = false;
  int FShownIndex = 0;  // the eVal item in force, to go back to when a load fails
  QString FPlacementKey;
  QPointer<QLabel> FHint;
};

// Makes the filter window the filter page of the list windows' settings window, which their
// filter action opens.
void InstallFltFormHooks();
