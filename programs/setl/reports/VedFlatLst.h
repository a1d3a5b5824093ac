#pragma once
#include "AmbForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TAmbQuery;

// "Список договоров с физ.лицами": the flats under contract with their owners, sums and tax,
// of the contract states ticked (all states when none is) and of one district when chosen.
class TVedFlatLst : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVedFlatLst(QWidget* Parent = nullptr);
  ~TVedFlatLst() override;

  // "Заключение", "На охране", "Приостановлен", "Расторгнут".
  QCheckBox* CbState[4];
  // "Район объекта": the first item is no district.
  QComboBox* ERegion;
  // "Сортировка": 0 by contract number, 1 by the owner's name.
  QComboBox* ESort;
  QPushButton* BtnRun;
  QPushButton* BtnClose;

  TAmbQuery* Result() const { return FResult.get(); }
  // Fills tmp_flst, opens the result on Result and drops the table on every path.
  void Build();

private:
  std::unique_ptr<TAmbQuery> FResult;
};

// The window of the program run, shown modally on every call.
void ShowVedFlatLst(QWidget* Owner);
