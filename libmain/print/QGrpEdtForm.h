#pragma once
#include "AmbForm.h"

#include <QtCore/QByteArray>

class QAction;
class QCheckBox;
class QSplitter;
class QToolBar;
class TGridGrpEdtGrp;
class TGridGrpEdtSum;
class TQGroups;

// The grouping editor of a grouped report: which grouping columns are used and in which order
// (with or without subtotal rows), which summed columns, the report's options, and the named
// layouts of the report. It lives as a page of the report window or as a dialog of its own.
// Every change goes straight into the bound engine; "Отмена изм." puts back what the engine
// held when it was bound.
class TQGrpEdtForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TQGrpEdtForm(QWidget* Parent = nullptr);
  ~TQGrpEdtForm() override;

  QToolBar* ButtonBar;
  QAction* BtnCancel;
  QAction* BtnSave;
  QAction* BtnRead;
  QAction* BtnOk;
  QAction* BtnExit;
  QAction* BtnAuto;
  QWidget* PanelOpt;
  QCheckBox* CBNulls;
  QCheckBox* CBItogs;
  QCheckBox* eClearSame;
  QSplitter* Splitter;
  QWidget* PanelGrp;
  QWidget* PanelSum;
  TGridGrpEdtGrp* GrdGrp;
  TGridGrpEdtSum* GrdSum;

  // Binds the engine (null unbinds and empties both lists).
  void SetGroups(TQGroups* Groups);
  TQGroups* Groups() const { return FGroups; }
  // Shows "Авто" where the report may read and save its layout by itself, and applies the
  // stored switch; Refresh refills the lists after a layout was read.
  void SetupAutoRead(bool Refresh);

  void BtnCancelClick();
  void BtnSaveClick();
  void BtnReadClick();
  void BtnOkClick();
  void BtnAutoClick();
  // Both lists into the engine.
  void WriteBack();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void ReorderUsedFirst();
  void FillLists();
  void UpdateButtons();
  bool HasLayoutStore() const;

  TQGroups* FGroups = nullptr;
  QByteArray FGrpSnapshot;
  QByteArray FSumSnapshot;
  bool FDisplayNulls = false;
  bool FAutoReadDone = false;
};
