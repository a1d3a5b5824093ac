#pragma once
#include "GridTools.h"

#include <memory>

class TFldComboBox;
class TGridStor;
class TMTable;

// "Добавление с картотеки": the picked cards as future material lines of one section; only
// quantity and price can be changed, rows can be dropped.
class TGridStorEdit : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorEdit(QWidget* Parent = nullptr);
  ~TGridStorEdit() override;

  TFldComboBox* eIssNum;
  std::unique_ptr<TMTable> Table;
  TGridStor* Stor = nullptr;
  // The card selector's answer, replaced by tests.
  std::function<bool(TGridStor* Selector)> RunSelector;

  // The card selector; false when nothing was chosen.
  bool PickCards();
  void MakeFields();
  // One row per marked card in the order of the marks, or the current card when none is marked.
  void FillFromSelection();
  void AppendCardRow(TDataSet& Card);
  // The picking run; true on OK.
  bool RunPicking();
  void SetSections(const QStringList& Choices, TFldsRec* Line);
  void GetColumns(QStringList& List) override;
  void SetQueryActive(bool Active) override;

private:
  void SetEditable(bool Filling);
  bool FBusy = false;
};
