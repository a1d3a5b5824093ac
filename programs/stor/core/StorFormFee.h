#pragma once
#include "FormTaxFee.h"

class TAmbFldRefLookup;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TFldsRec;
class TGridStorLst;
class TStorDocType;

// "Начисление": one fee row of a stock document with its own taxes on the page "Налоги". A new
// fee row is stored when the window opens, so that its taxes can refer to it.
class TStorFormFee : public TFormTaxFeeRow {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TStorFormFee(QWidget* Parent = nullptr);
  ~TStorFormFee() override;

  TAmbFldRefLookup* EFeeCode;
  TFldCheckBox* EPersNlg;
  TAmbPageControl* PageControl1;

  bool WithTaxes = false;

  TGridStorLst* TaxesPage();
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void BindControls() override;

  void RecalcSum() override;
  void EFeeCodeUpdateRecord();
  void ECstTypeUpdateRecord();
  void EPersNlgAfterUpdateRecord();

private:
  // The code whose operation and argument were last brought in: posting it again keeps the row's own.
  int FAppliedFee = 0;
  bool FInPersNlg = false;
};

// Opens "Начисление" modally on Record; true when closed with OK.
bool EditFee(TFldsRec* Record, const Currency (&Bases)[3], bool WithTaxes, TStorDocType* DocType, int FeeCode, int Mode, int HighIndex,
             QWidget* Owner = nullptr);
