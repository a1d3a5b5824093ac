#pragma once
#include "ChildFormAvto.h"
#include "MfStatements.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class TAmbQuery;
class TDBFlt;
class TFltForm;
class TMonthYearEdit;

// "Ведомость движения основных средств": the receipts or the expenses of a period of months,
// one row per movement line, with the card's charge over the period and its wear at the end.
class TFormFltMoveVed : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltMoveVed(QWidget* Parent = nullptr);
  ~TFormFltMoveVed() override;

  QGroupBox* gbPeriod;
  TMonthYearEdit* BegMY;
  TMonthYearEdit* EndMY;
  QWidget* PanelFlt;
  QCheckBox* cbReValue;
  QCheckBox* cbFull;
  std::unique_ptr<TAmbQuery> QR;
  TDBFlt* Flt;
  TFltField* FltFlgDir = nullptr;
  TFltField* FltMT = nullptr;
  TFltField* FltFromCard = nullptr;
  TMfFltFields F;

  // True for receipts ("приход"), false for expenses.
  bool Receipt = true;

  // Writes the script of the statement into QR; false (and a message) for a wrong period.
  bool BuildScript();
  QString ResultTitle() const;

  void UpdateButtons() override;
  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;
  void GetModeName(QString& Text) override;

private:
  // The WHERE text of one insert on Side ("Kr" or "Db"); Changes for the transfer inserts.
  QString InsertWhere(const QString& Side, bool Changes);
  void RunStatement();
  TFltForm* FFltForm;
};

// Opens the one window for receipts (Receipt) or expenses, made on first use and kept.
void ShowMoveStatement(bool Receipt);
void FreeMoveStatement();
