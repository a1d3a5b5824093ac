#pragma once
#include "AmbDateTime.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDateEdit;
class TOrvFlt;
class TOrvRefClass;

// "Выбор отчетности": the choice of a journal-order (JournalOrder) or a statement: the
// period, detail, workplace and user, journal of operations, a row of the reference 127 or 128
// and the accounts, and on the head centre's workstation one centre. It works on a copy of the
// reference's current filter and on the shared report values; Run writes both back on OK.
class TFormFltOrv : public QDialog {
  Q_OBJECT
public:
  TFormFltOrv(bool JournalOrder, QWidget* Parent = nullptr);
  ~TFormFltOrv() override;

  bool JournalOrder = true;
  TDateEdit* eDateBeg = nullptr;
  TDateEdit* eDateEnd = nullptr;
  QComboBox* eDetail = nullptr;
  QComboBox* ePlace = nullptr;
  QComboBox* eShuser = nullptr;
  QLabel* LZho = nullptr;
  // Shown only when the chart has journals of operations.
  QWidget* PZho = nullptr;
  QComboBox* EZho = nullptr;
  QLabel* LOrv = nullptr;
  QComboBox* EOrv = nullptr;
  QLabel* LAcc = nullptr;
  QLineEdit* EAcc = nullptr;
  QPushButton* BtnAcc = nullptr;
  QCheckBox* EWithReg = nullptr;
  QComboBox* ERegCode = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;
  // EAcc must not stay empty.
  bool AccRequired = true;

  // The dialog's copy of the reference's filter.
  TOrvFlt* Flt() const { return FFlt; }
  int WithReg() const;
  int RegCode() const;

  void BtnOkClick();
  void EAccButtonClick();
  void EOrvUpdateRecord();

  // Shows the dialog modally and, on OK, writes its values back; false on cancel.
  bool Run();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void Fill();
  void KeepValues();
  TOrvRefClass* FRef = nullptr;
  TOrvFlt* FFlt = nullptr;
};

// The detail levels in the order of the dialog's list, 0 "Счет" to 8 "Год".
QStringList OrvDetailNames();
// The last centre choice of the head centre's workstation, kept for the program run.
void ResetOrvRegChoice();
