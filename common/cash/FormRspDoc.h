#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridParProv.h"
#include "GridPayGroup.h"

class TFormRspDoc;

// Where the entries of an advance document live: a mirror shows those of the document it was
// made from, an own document (or one without a source key) its own.
struct TRspEntrySource {
  QString Table;
  int Key = 0;
  // The master field that carries Key.
  QString KeyField;
};
TRspEntrySource RspEntrySource(const TFldsRec* Doc);
// The table id is "rspdoc", whatever its letter case.
bool IsOwnRspDoc(const TFldsRec* Doc);

// "Проводки" of an advance document: the entries of the document's source, the base account on
// the document's side, templates of the document's source of finance.
class TGridParProv_ : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProv_(QWidget* Parent = nullptr);

  // Takes the source and the defaults from the document as it stands.
  void SyncWithDoc();

  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ApplyTemplate() override;

private:
  TFormRspDoc* Doc();
};

// "Платежи" of an advance document: payments between the own legal entity and the employee.
class TGridPayGroup_ : public TGridPayGroup {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayGroup_(QWidget* Parent = nullptr);

  QString GetNumFieldName() override { return QStringLiteral("NumDoc"); }
  QString GetDateFieldName() override { return QStringLiteral("DateReg"); }
  QString GetSumFieldName() override { return QStringLiteral("SumDoc"); }
  QString GetBasisFieldName() override { return QStringLiteral("Comm"); }
  int GetDirection() override;
  int GetOwnRefKind() override { return 1; }
  int GetOwnCode() override;
  int GetCorrRefKind() override { return 3; }
  int GetCorrCode() override;
  QString GetPlaceText() override;
  int GetPayType() override;
  // The kind of the paying document and the workplaces whose outgoing bills the payment window
  // offers.
  int GetDocKind() const { return 1; }
  QString GetBillPlaces() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;

private:
  TFormRspDoc* Doc();
};

// "Документ подотчета": an advance document with its entries and payments.
class TFormRspDoc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspDoc(QWidget* Parent = nullptr);
  ~TFormRspDoc() override;

  QWidget* PMain;
  QLabel* LCodeEmp;
  TAmbFldRefLookup* ECodeEmp;
  TAmbFldRefLookup* ECodeType;
  TFldEdit* ENumDoc;
  TDateEdit* EDateReg;
  TFldEdit* ESumDoc;
  TFldEdit* EComm;
  TAmbFldRefLookup* EBudCode;
  QLabel* LSrcFin;
  TFldComboBox* ESrcFin;
  TAmbFldLookup* EReg;
  QLabel* LCbc;
  TFldEdit* ECbc;
  QLabel* LAcc;
  TAmbFldRefLookup* EAcc;
  class TAmbPageControl* PageControl1;

  TGridParProv_* EntriesPage();
  TGridPayGroup_* PaymentsPage();
  bool IsOwn() const;
  bool HasSrcFin() const;
  bool HasEntries();
  bool HasPayments();
  int IntValue(const char* Name) const;
  QString TextValue(const char* Name) const;

  // The enabling rules.
  void UpdateControls();
  // After the number or the date took a new value.
  void NumberChanged(const QString& Old);
  void DateChanged(TDateTime Old);
  void SumChanged();
  void CbcChanged();
  // SumDoc, and an empty source of finance, from the entries.
  void TakeFromEntries();

  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void SetRecord(TFldsRec* Rec) override;
  void GetCaptionText(QString& Text) override;
  bool DoOnBeforePageChange(QObject* Form) override;
  void PageDataChanged(QObject* Form) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  void FormShow() override;
  bool InsertRecord(TFldsRec* Rec) override;

private:
  QString FNumOnEnter;
  TDateTime FDateOnEnter;
  QString FCbcOnEnter;
};
