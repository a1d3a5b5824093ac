#pragma once
#include "AmbForm.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QPushButton;
class TAmbQuery;

// "Справка по внесенным вручную": for the payers of one kind that have bills entered by hand in
// a period of months, those bills' sum beside the generated bills' sums by guard kind.
class TVedHand : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVedHand(QWidget* Parent = nullptr);
  ~TVedHand() override;

  QDateEdit* DateBeg;
  QDateEdit* DateEnd;
  // "Вид договоров:": 0 legal entities, 1 individuals.
  QComboBox* EKind;
  QPushButton* BtnRun;
  QPushButton* BtnClose;

  TAmbQuery* Result() const { return FResult.get(); }
  // Fills tmp_tmplst, opens the result on Result and drops the table on every path; false when
  // the period is refused.
  bool Build();
  QString ReportTitle() const;

private:
  std::unique_ptr<TAmbQuery> FResult;
};

// The window of the program run, shown modally on every call.
void ShowVedHand(QWidget* Owner);
