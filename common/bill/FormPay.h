#pragma once
#include "AmbDateTime.h"
#include "BilRecordFields.h"
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridTools.h"

#include <QtCore/QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TAmbFldCorRef;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldComboBox;
class TFldEdit;
class TPayRec;

// Inserts Pay as a copy of payment SourceKey with that payment's entries of the open period and
// the current chart, in one transaction; raises after the rollback.
void InsertPaymentCopy(TPayRec* Pay, int SourceKey);

// "Сторно" of the payment window: the payments made from the payment by storno, as a rest or
// by re-offset (its group other than itself). The master key is the payment's key.
class TGridStrPay_ : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStrPay_(QWidget* Parent = nullptr);
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};

// "Платеж": the edit window of one payment. Its captions and the sides it binds follow the
// direction; it shows the rest, recomputes the sales tax, refuses an amount that no longer
// covers what was allocated and reversed, locks the correspondents once something is
// allocated, and brings the payment's entries to a changed number or date in the same
// transaction that stores the payment (a cancelled window leaves them as they were).
class TFormPay : public TChildFormAvto, protected TBilRecordFields {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPay(QWidget* Parent = nullptr);
  ~TFormPay() override;

  enum { PgLsp = 0, PgOther = 1, PgStr = 2, PgProv = 3, PgBills = 4, PgAvans = 5 };

  // Comma list of the invoice workplaces the allocation page offers.
  QString PlaceText;
  // The payment a copy is made of: the copy takes its entries when it is stored.
  int CopyOf = 0;

  // The receipt number's key release (with the key) and its value written to the record; empty
  // unless a program fills them.
  static std::function<void(TFormPay* Form, int Key)> NumRecKeyUpHook;
  static std::function<void(TFormPay* Form)> NumRecUpdateHook;

  // ---- controls ----
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  TFldEdit* ENumRec;
  TDateEdit* EDateRec;
  TAmbFldRefLookup* ECodeType;
  TAmbFldRefLookup* EEmpCode;
  QLabel* LPay;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ECodePay;
  QLabel* LDst;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeDst;
  TFldEdit* ESumPrc;
  TFldEdit* ESumStr;
  TFldEdit* ESumPay;
  QLineEdit* eSumRest;
  QLabel* LRgnCode;
  TFldEdit* eRgnCode;
  TFldEdit* EComm;
  TAmbFldRefLookup* EPlace;
  QLabel* LRec;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodeRec;
  QLabel* LSrc;
  TAmbFldCorRef* ESprSrc;
  TAmbFldRefLookup* ECodeSrc;
  QWidget* PTax;
  TFldEdit* ETaxPayRate;
  TFldEdit* ETaxPaySum;
  TFldEdit* ENumDem;
  TDateEdit* EDateDem;
  QLabel* LAccount;
  TFldEdit* EAccount;
  QWidget* PBudget;
  TAmbFldRefLookup* EBudCode;
  QLabel* LSrcFin;
  TFldComboBox* ESrcFin;
  QWidget* PCou;
  TAmbFldLookup* ERegCode;
  QWidget* PCrucial;
  TAmbFldRefLookup* ECrucial;
  QPushButton* BtnFromAgr;
  TAmbPageControl* Pages;

  // The next registration number of the workstation's payment places and own centre.
  QString NextPayNumber();
  // SumPrc − SumStr − SumPay of the record.
  Currency Rest() const;
  // The amount check; false (after its message) when the amount no longer covers what was
  // allocated and reversed.
  bool CheckAmount();
  void ShowRest();
  void RecalcTax();
  void UpdateSideEditing();

  // ---- overrides ----
  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void AfterSaveClose(bool& CanClose) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;

  // ---- handlers ----
  void ESumPrcExit();
  void ENumRegButtonClick();
  void ENumRegUpdateRecord();
  void EDateRegUpdateRecord();
  void ECodePayUpdateRecord();
  void ECodeRecUpdateRecord();

  // The statements that bring the entries under the payment's header to the number and date
  // the record holds now; empty when both are as last stored.
  QStringList EntryHeaderSql() const;

private:
  void RememberStored();
  void CopySide(TAmbFldCorRef* FromRef, TAmbFldRefLookup* From, TAmbFldCorRef* ToRef, TAmbFldRefLookup* To);

  bool FTaxShown = false;
  int FAmountRefusals = 0;
  QString FStoredNumReg;
  TDateTime FStoredDateReg;
};
