#pragma once

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldComboBox;
class TFldEdit;

// The controls the cash windows share.

// The main panel "PMain" of Window, its fields laid on the grid answered.
QGridLayout* NewRspMainGrid(QWidget* Window);

// The pages of a cash document window, named PageControl1, beginning with "Проводки" (PGProv)
// and "Платежи" (PGPay).
TAmbPageControl* NewCashDocPages(QWidget* Window);

// A period in a row of Parent: Caption (none when empty), "c" EDateBeg, "по" EDateEnd, the
// required dates of DateBeg and DateEnd.
struct TRspPeriodRow {
  QWidget* Row;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
};
TRspPeriodRow NewRspPeriodRow(QWidget* Parent, const QString& Caption);

// The row right of the budget's look-up in the accountable-person windows: the budget's name,
// "Ист.фин." (`SrcFin`) and "ЦОУ" (`Reg`).
struct TRspBudgetRow {
  QWidget* Row;
  QLabel* LSrcFin;
  TFldComboBox* ESrcFin;
  TAmbFldLookup* EReg;
};
TRspBudgetRow NewRspBudgetRow(QWidget* Parent, TAmbFldRefLookup* EBudCode);

// The budget classification code (`CBC`, at most MaxLength characters) with its "..." button
// beside it, in a row of Parent.
struct TCbcRow {
  QWidget* Row;
  TFldEdit* ECBC;
  QPushButton* BtnCBC;
};
TCbcRow NewCbcRow(QWidget* Parent, int MaxLength);
