#pragma once
#include "CustomMainForm.h"

class QMenu;

// The main window of a contract workstation (setl, eng): the right groups of the contract side,
// and the print settings menu filled once the workstation has started.
class TContractMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TContractMainForm(QWidget* Parent = nullptr) : TCustomMainForm(Parent) {}

  // "Настройка печати", made by the program's window.
  QMenu* nPrintCfg = nullptr;

  bool StartWorkstation() override;
  void RegisterRightGroups() override;
};
