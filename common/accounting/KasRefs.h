#pragma once
#include "FormRef.h"

// The edit windows of the cash-operation references 104 and 308; the reference classes are the
// cash library's.

class TAmbFldRefLookup;

// "Операции по КБК": the pair of CBC and COSGU of an operation, its budget and its two
// templates; a pair is kept once per budget (no budget counting as 0).
class TFormCBCOper : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCBCOper(QWidget* Parent = nullptr);
  ~TFormCBCOper() override;

  QWidget* POper = nullptr;
  TAmbFldRefLookup* EOperIn = nullptr;
  TAmbFldRefLookup* EOperOut = nullptr;
  TFldEdit* ECBC = nullptr;
  TAmbFldRefLookup* ECOSGU = nullptr;
  TAmbFldRefLookup* EBudCode = nullptr;

  void BindControls() override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void ECBCButtonClick();
  void EBudCodeUpdateRecord();

protected:
  // WithCodes: the CBC, COSGU and budget of an operation (the purposes have none).
  TFormCBCOper(QWidget* Parent, bool WithCodes);
  void showEvent(QShowEvent* Event) override;
  // The links of the row are read into the template edits, written back after a save.
  virtual void ReadLinks();
  virtual void WriteLinks(int SaveMode, QStringList& Sql);
  QString LinkTable() const;
  int RowKey() const;

private:
  int FKeptTemplateBudget = 0;
  bool FBudgetKept = false;
};

// The purposes of cash orders: the templates as above and the incoming VAT template.
class TFormKasType : public TFormCBCOper {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormKasType(QWidget* Parent = nullptr);
  TAmbFldRefLookup* eOperInNDS = nullptr;
  TAmbFldRefLookup* eOperOutNDS = nullptr;
  TFldEdit* ePrcInNDS = nullptr;
  TFldEdit* ePrcOutNDS = nullptr;
  QWidget* PNds = nullptr;

  bool ValidateRecord() override;

protected:
  void ReadLinks() override;
  void WriteLinks(int SaveMode, QStringList& Sql) override;
};
