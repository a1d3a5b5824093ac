#pragma once

class QLabel;
class QWidget;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TFldComboBox;

// The row right of the budget's look-up in the accountable-person windows: the budget's name,
// "Ист.фин." (`SrcFin`) and "ЦОУ" (`Reg`).
struct TRspBudgetRow {
  QWidget* Row;
  QLabel* LSrcFin;
  TFldComboBox* ESrcFin;
  TAmbFldLookup* EReg;
};
TRspBudgetRow NewRspBudgetRow(QWidget* Parent, TAmbFldRefLookup* EBudCode);
