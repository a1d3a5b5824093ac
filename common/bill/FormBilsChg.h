#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class TAmbFldRefLookup;
class TFldComboBox;
class TMonthYearEdit;

// "Изменение счетов-фактур": the values to give all marked invoices, edited in the list's
// current invoice record; only the ticked groups are given. The window writes nothing itself.
class TFormBilsChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilsChg(QWidget* Parent = nullptr);

  QCheckBox* CbPeriod;
  TMonthYearEdit* EMY;
  QCheckBox* CbSrcFin;
  TFldComboBox* ESrcFin;
  QCheckBox* CbCodeType;
  TAmbFldRefLookup* ECodeType;
  QCheckBox* CbPlace;
  TAmbFldRefLookup* EPlace;

  // The columns of the ticked groups, in the window's order.
  QStringList TickedColumns() const;

  bool CheckBeforeSave() override;
  void SetChecking(bool Active) override;
  void GetModeName(QString& Text) override { Text.clear(); }
};

// The statement that gives the invoices Keys the values of Rec in Columns, with the values as
// parameters; empty when there is nothing to change.
QString BillsChangeSql(const QStringList& Columns, const QList<int>& Keys);
