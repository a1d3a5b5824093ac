#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"

#include <QtCore/QStringList>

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

// "Налог": one tax row of a document, a line or a fee row. Nothing is stored or locked when the
// window opens; the row is written by OK.
class TFormTaxFee : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormTaxFee(QWidget* Parent = nullptr);
  ~TFormTaxFee() override;

  QWidget* PMain;
  TAmbFldRefLookup* ETaxCode;
  TFldComboBox* ECstType;
  TFldEdit* eOper;
  TFldEdit* eArg;
  TFldEdit* eSum;
  QWidget* PHboCode;
  TAmbFldRefLookup* EHboCode;

  Currency Bases[3];
  TStorDocType* DocType = nullptr;

  void ApplyModeToControls() override;
  void BindControls() override;
  void RecalcSum();
  void ETaxCodeUpdateRecord();

private:
  // The code whose operation and argument were last brought in: posting it again keeps the row's own.
  int FAppliedTax = 0;
};

// Opens "Налог" modally on Record; true when closed with OK.
bool EditTax(TFldsRec* Record, const Currency (&Bases)[3], TStorDocType* DocType, int TaxCode, int Mode, int HighIndex,
             QWidget* Owner = nullptr);
