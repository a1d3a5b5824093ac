#pragma once
#include "BfpRecords.h"
#include "ChildFormAvto.h"

#include <memory>

class QCheckBox;
class QLabel;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TAmbPageControl;
class TFldComboBox;
class TFldEdit;
class TFldLabel;
class TGridBfpList;

// "Счёт": one bill for payment, its blocks and lines on "Содержание" and the invoices made from
// it on "Сч.-фактуры". The total is the database's and is read back after each change of the
// contents.
class TFormBfp : public TChildFormAvto {
  Q_OBJECT
public:
  enum : int { PgContents = 0, PgInvoices = 1 };

  Q_INVOKABLE explicit TFormBfp(QWidget* Parent = nullptr);
  ~TFormBfp() override;

  TFldEdit* ENumReg;
  TFldEdit* EDateReg;
  QCheckBox* EFlgDir;
  TAmbFldRefLookup* ECodeType;
  TAmbFldRefLookup* EPlace;
  TAmbFldCorRef* ESprSrc;
  TAmbFldRefLookup* ECodeSrc;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeDst;
  TFldEdit* ENameDst;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ECodePay;
  TFldEdit* ENamePay;
  TFldEdit* eComm;
  TFldComboBox* ESrcFin;
  TFldEdit* EBClasCode;
  TFldLabel* ESumAll;
  TAmbPageControl* Pages;

  // The block the contents list adds and edits.
  TBfpBlcRec* BlockRec() { return FBlockRec.get(); }
  TGridBfpList* ContentsList();

  void SetModeAndRecord(int NewMode, TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void BindControls() override;
  void PageDataChanged(QObject* Form) override;
  bool CheckBeforeSave() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

  void ECodeTypeUpdateRecord();
  // Resolves the typed text against the budget classification and writes the chosen code.
  void EBClasCodeButtonClick();
  void CreateFirstBlock();
  void RefreshSum();

private:
  int Key();
  void SetText(const char* Field, const QString& Text);
  QString Text(const char* Field);
  int Int(const char* Field);
  void SetInt(const char* Field, int Value);
  void ShowAll();
  std::unique_ptr<TBfpBlcRec> FBlockRec;
  bool FNamesRequired = false;
};
