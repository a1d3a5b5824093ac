#pragma once
#include "FormRef.h"
#include "RefClass.h"
#include "SprRef.h"

class TAmbFldRefLookup;

inline constexpr int kKasTypeRef = 104;
inline constexpr int kCBCOperRef = 308;

// An operation by budget classification code (KassCBCOper).
class TKasCBCOperRec : public TTableRec {
public:
  explicit TKasCBCOperRec(const QString& DatabaseName = QString());
};

// Reference 104, the purposes of cash orders, in the common typed table; each purpose links
// to the templates of incoming and outgoing orders (and of the VAT of incoming ones).
class TKasTypeRef : public TSprRef {
public:
  TKasTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

// Reference 308, the operations by budget classification code; with a current budget only
// those of that budget and those of every budget.
class TCBCOperRef : public TRefClass {
public:
  TCBCOperRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
};

// The budget the operations by CBC are restricted to (0: all).
int CBCOperBudget();
void SetCBCOperBudget(int Value);

TKasTypeRef* KasTypeRef();
TCBCOperRef* CBCOperRef();
void ResetKasRefs();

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
