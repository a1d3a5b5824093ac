#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

class QLabel;
class QPushButton;
class TMonthYearEdit;

// The modal month picker: "Выберите период", a month and year, "Выбрать" and "Отказ".
class TMYForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TMYForm(QWidget* Parent = nullptr);

  QLabel* Label;
  TMonthYearEdit* eMY;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
};

// Asks for a month: the picker starts on Month (today when 0); OK puts the first day of the
// chosen month into Month and answers true; cancel leaves Month as it was. Flag: the month
// and the year must be given.
bool PickMonthYear(const QString& Caption, TDateTime& Month, bool Flag = false);
