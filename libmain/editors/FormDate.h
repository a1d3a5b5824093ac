#pragma once
#include "ChildFormAvto.h"

class QLabel;
class TDateEdit;

// "Ввод даты": one date, required unless the caller says otherwise.
class TFormDate : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormDate(QWidget* Parent = nullptr);

  QLabel* Label1;
  TDateEdit* eDate;
  // An empty date refuses "Выбрать" (the window checks it: the edit is bound to no record).
  bool Required = true;

protected:
  bool ValidateRecord() override;
};

// True with Date taken from the window when "Выбрать" confirmed it; Date stays otherwise.
bool InputDate(const QString& Caption, TDateTime& Date, bool Required);
bool InputRequiredDate(const QString& Caption, TDateTime& Date);
