#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

class QLineEdit;
class QPushButton;
class TDateEdit;

// "Извещение": the date, number, label template and copies of a notice printed from stock
// documents (the asset program shows the same dialog for its own notices).
class TFormPayInform : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPayInform(QWidget* Parent = nullptr);

  QLineEdit* ETempl;
  QLineEdit* EDate;
  QLineEdit* ENum;
  QLineEdit* ECnt;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // Shows the values; OK (with a valid date) writes them back.
  static bool Execute(QString& Templ, TDateTime& Date, QString& Num, int& Copies);

protected:
  void CloseQuery(bool& CanClose) override;
};
