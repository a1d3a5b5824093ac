#pragma once
#include "TreeCustomDataSet.h"

class QMenuBar;

// The tree window nearly every tree list derives from: the toolbar with "Свернуть все" and
// "Развернуть все", a menu bar ("Файл", "Действия", "Выделение", "Окна", "Настройка" with the
// tree's view switches), the optional Actions menu and bottom panel of the toolbar list windows,
// and the rights on menu items. Search and printing are the tree's own incremental search and
// are not offered in the menus.
class TTreeTools : public TTreeCustomDataSet {
  Q_OBJECT
public:
  explicit TTreeTools(QWidget* Parent = nullptr);
  ~TTreeTools() override;

  QAction* BtnCollaps;
  QAction* BtnExpand;
  QMenuBar* MenuBar = nullptr;
  QMenu* nFile;
  QAction* nSave;
  QMenu* nActions;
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
  QMenu* nSetup;
  QAction* nAmbStyle;
  QAction* nAutoSize;
  QAction* nWideCursor;
  QAction* nGridLines;
  QAction* nRoot;
  QAction* nTreeLines;

  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void UpdateCommands() override;
  void CollectActions() override;
  void ApplyRights() override;
  void SetAutoWidth(bool Value) override;
  void SetRowSelect(bool Value) override;
  void AfterOpen() override;

  void BtnExpandClick();
  void BtnCollapsClick();
  void nWideCursorClick();
  void NMNWindowsClick();
  void nPrintsClick();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QMenu* AddMenu(const char* Name, const QString& Caption);
  QAction* AddMenuItem(QMenu* Menu, const char* Name, const QString& Caption, int Tag);
  void UpdateChecks();
};
