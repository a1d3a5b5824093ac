#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"

#include <QtCore/QStringList>
#include <functional>

class QWidget;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;
class TFldsRec;
class TStorDocType;

// The sum of a tax or fee row from its operation's first character O, argument A and base B:
// blank or "=" A, "%" A × B / 100, "*" A × B, "/" B / A, any other 0; 0 when A is 0 or there is no
// operation. Rounded half away from zero to 0.0001.
Currency StorTaxFeeSum(const QString& Operation, Currency Argument, Currency Base);

// The lines "text;n" of the price-kind list for the bases 0..HighIndex (at most 2), with Kept
// getting the bases the sums are computed from. One base without a label keeps its sign;
// otherwise the bases are taken as absolute values and each line carries its label ("По вх.цене",
// "По вых.цене", "По разнице цен"); LabelSingle labels a single base too.
QStringList StorCstTypeItems(const Currency (&Bases)[3], int HighIndex, bool LabelSingle, Currency (&Kept)[3]);

// The window of one tax or fee row: on the panel PMain its code, "От суммы", "Операция",
// "Аргумент", "Сумма" and "Шбл. проводок", each on a labelled line; the sum is not typed.
class TFormTaxFeeRow : public TChildFormAvto {
  Q_OBJECT
public:
  QWidget* PMain = nullptr;
  TFldComboBox* ECstType = nullptr;
  TFldEdit* eOper = nullptr;
  TFldEdit* eArg = nullptr;
  TFldEdit* eSum = nullptr;
  QWidget* PHboCode = nullptr;
  TAmbFldRefLookup* EHboCode = nullptr;

  Currency Bases[3];
  TStorDocType* DocType = nullptr;

  void ApplyModeToControls() override;
  // The sum again from the operation, the argument and the base of the price kind.
  virtual void RecalcSum() = 0;

protected:
  explicit TFormTaxFeeRow(QWidget* Parent);
  ~TFormTaxFeeRow() override;
  // The lines on PMain, the code a lookup named CodeName on CodeField of reference RefNo; SumLine
  // adds to the line "Сумма" as it is made. A changed operation or argument recalculates the sum.
  TAmbFldRefLookup* BuildRows(const QString& CodeName, const QString& CodeField, int RefNo,
                              const std::function<void(QWidget* SumLine)>& SumLine = {});
  // The operation and argument just brought in for Code shown, the sum again, and the code's
  // entry template (Kind 0 a tax, 1 a fee) where the template is shown.
  void ShowCodeValues(int Code, int Kind);
};

// "Налог": one tax row of a document, a line or a fee row. Nothing is stored or locked when the
// window opens; the row is written by OK.
class TFormTaxFee : public TFormTaxFeeRow {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormTaxFee(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ETaxCode;

  void BindControls() override;
  void RecalcSum() override;
  void ETaxCodeUpdateRecord();

private:
  // The code whose operation and argument were last brought in: posting it again keeps the row's own.
  int FAppliedTax = 0;
};

// Opens "Налог" modally on Record; true when closed with OK.
bool EditTax(TFldsRec* Record, const Currency (&Bases)[3], TStorDocType* DocType, int TaxCode, int Mode, int HighIndex,
             QWidget* Owner = nullptr);
