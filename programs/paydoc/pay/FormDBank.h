#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridParProv.h"
#include "GridPayGroup.h"

#include <functional>

class QGroupBox;
class TAmbFldCorRef;
class TAmbQuery;
class TFormDBank;

// The entries page of a statement document: KBK of the linked order on new entries and
// "Проводки по БО", the entries of an operation template for marked entries on the base account.
class TGridParProvBank : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvBank(QWidget* Parent = nullptr);

  QAction* BtnPostBO = nullptr;
  // The template chooser of "Проводки по БО" (budget given); false when cancelled.
  std::function<bool(int& Template, int BudCode)> ChooseTemplate;

  int GetRegCode() override;
  bool UsesOperations() override { return false; }
  void CheckAction(int& Action, const Variant& Key) override;
  void FormShow() override;
  // "Проводки по БО"; answers the number of entries made.
  int PostByObligationTemplate();

private:
  TFormDBank* Doc();
};

// The payments page of a statement document.
class TGridPayGroupBank : public TGridPayGroup {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayGroupBank(QWidget* Parent = nullptr);

  Currency GetDocSum() override;
  int GetBudCode() override;
  QString GetNumFieldName() override { return QStringLiteral("NumDoc"); }
  QString GetDateFieldName() override { return QStringLiteral("DateReg"); }
  QString GetSumFieldName() override;
  QString GetBasisFieldName() override { return QStringLiteral("Comm"); }
  int GetDirection() override;
  int GetOwnRefKind() override { return 1; }
  int GetOwnCode() override;
  int GetCorrRefKind() override;
  int GetCorrCode() override;
  QString GetPlaceText() override;
  QString GetBillPlaces() override;
  int GetPayType() override;
  void CopySrcFin(TFldsRec* Pay) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;

private:
  TFormDBank* Doc();
};

// "Документ в выписке": one statement document with its order or check, its entries and its
// payments.
class TFormDBank : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDBank(QWidget* Parent = nullptr);
  ~TFormDBank() override;

  QWidget* PMain;
  TFldEdit* ENumDoc;
  TFldEdit* EBnkChek;
  TFldComboBox* EIsDeb;
  TFldEdit* eSumDoc;
  TAmbFldCorRef* EKorrType;
  TAmbFldRefLookup* EKorrCode;
  QLabel* NKorrType;
  TFldEdit* EKorr;
  TFldEdit* eOsnov;
  QLabel* eRegCode;
  QLabel* eCBC;
  QLabel* ECosgu;
  TFldCheckBox* ECLR;
  TAmbFldRefLookup* EBudCode;
  QGroupBox* GTreasury;
  TFldEdit* EC_NAME;
  TFldEdit* EC_INN;
  TFldEdit* EC_KPP;
  TFldEdit* EC_Account;
  QWidget* PCrucial;
  TAmbFldRefLookup* ECrucial;
  class TAmbPageControl* PageControl1;

  // The centre of the document: set by the list, replaced by a chosen order's or check's.
  int CentreNo = 0;

  // The order and check choosers (the kept lists run as selectors); false when cancelled.
  std::function<bool(int Current, bool Linked, int& Key)> ChoosePlp;
  std::function<bool(int Current, bool Linked, int& Key)> ChooseChek;

  TGridParProvBank* EntriesPage();
  TGridPayGroupBank* PaymentsPage();
  bool HasEntries();
  bool HasPayments();
  Currency DocSum();
  QString SumFieldName();

  // The choice buttons of the number fields.
  void ENumDocButtonClick();
  void EBnkChekButtonClick();
  // A chosen order or check fills the document.
  void ApplyOrder(int Key);
  void ApplyCheck(int Key);
  // Entering and leaving the number fields.
  void NumberEnter(TFldEdit* Edit);
  void NumberExit(TFldEdit* Edit);
  void SumEnter();
  void SumExit();
  // The enabling rules.
  void UpdateControls();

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
  bool ValidateRecord() override;
  void AfterSaveClose(bool& CanClose) override;
  void FormShow() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // A document with payments or entries keeps its order or check; the refusal is shown.
  bool LinkMayChange();
  void ShowLinkCodes(const QString& Cbc, const QString& Cosgu);
  // What a chosen order or check gives the document, linked through LinkField.
  struct TLinkedDoc {
    QString Num;
    Currency Sum;
    int Firm = 0;
    QString Comm;
    QString Cbc;
    QString Cosgu;
    int Centre = 0;
  };
  // Runs Sql, whose first columns are the document's number, sum and counterparty, into Doc;
  // false when it finds nothing.
  bool ReadLinkedDoc(TAmbQuery& Query, const QString& Sql, TLinkedDoc& Doc);
  void TakeLinkedDoc(const char* LinkField, int Key, const TLinkedDoc& Doc);
  int IntValue(const char* Name) const;
  QString FEntryText;
  QString FLinkText;
  Currency FSumOnEnter;
};

// The last source of finance a payment page added in this run.
int& LastBankPaySrcFin();
