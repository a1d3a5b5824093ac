#pragma once
#include <QtCore/QPointer>
#include "AmbDateTime.h"
#include "BilRecordFields.h"
#include "ChildFormAvto.h"
#include "Currency.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QGroupBox;
class TAmbFldCorRef;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TAmbPageControl;
class TBilRec;
class TBlcRec;
class TDateEdit;
class TFldComboBox;
class TFldEdit;
class TMonthYearEdit;
class TSelectEdit;

// The contract choice of the invoice window: a contract of correspondent CorRef/CorCode; true
// with its key, number and date when one was chosen. The program that keeps contracts fills it
// at start; without it the number and date are typed.
extern std::function<bool(int& Key, QString& Number, TDateTime& Date, int CorRef, int CorCode)> BillSelectContractHook;

// "Счёт-фактура": the edit window of one invoice. Captions and the sides it binds follow the
// direction; the sums come from the database and are never written here; numbering, the
// reporting period, the contract, the pages of lines, payments and entries, and the keeping of
// the entries in step with the invoice's number and dates.
class TFormBill : public TChildFormAvto, protected TBilRecordFields {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBill(QWidget* Parent = nullptr);
  ~TFormBill() override;

  // Off in the programs that keep the older window: no entries page and nothing brings the
  // entries in step. A window keeps the value it was made with.
  static bool WithEntries;

  enum { PgNom = 0, PgOther = 1, PgLsp = 2, PgProv = 3, tsPays = 4, tsNotice = 5 };

  // ---- controls ----
  QLabel* LNumReg;
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  QLabel* LNumTrb;
  TFldEdit* ENumTrb;
  TDateEdit* eDateTrb;
  TAmbFldRefLookup* ECodeType;
  QLabel* LMP;
  TAmbFldCorRef* RMP;
  TAmbFldRefLookup* EMP;
  QLabel* LAP;
  TAmbFldCorRef* RAP;
  TAmbFldRefLookup* EAP;
  TAmbFldRefLookup* EEmpCode;
  TAmbFldRefLookup* EPlace;
  TAmbFldLookup* ERegCode;
  TMonthYearEdit* EMY;
  QPushButton* btnOtchP;
  TFldEdit* ESumPrc;
  TFldEdit* ESumStr;
  TFldEdit* ESumPay;
  QLineEdit* EOst;
  QLabel* LTaxPay;
  TFldEdit* ETaxPayRate;
  TFldEdit* ETaxPaySum;
  TFldEdit* ePacket;
  QWidget* PBudget;
  TAmbFldRefLookup* EBudCode;
  TFldComboBox* ESrcFin;
  TFldEdit* EBClasCode;
  TFldComboBox* ESprCnt;
  TSelectEdit* eNumDem;
  TDateEdit* EDateDem;
  QPushButton* BtnPrint;
  QPushButton* btnReport;
  QMenu* MenuPrint;
  QAction* AvSchFacItem = nullptr;
  TAmbPageControl* Pages;
  QLabel* LMO;
  TAmbFldCorRef* RMO;
  TAmbFldRefLookup* EMO;
  QLabel* LAO;
  TAmbFldCorRef* RAO;
  TAmbFldRefLookup* EAO;
  QLabel* LPltNum;
  TFldEdit* EPltNum;
  TDateEdit* EPltDate;
  QLabel* LDateSdActSpr;
  TDateEdit* EDateSdActSpr;
  QLabel* LCodVidOper;
  TFldEdit* ECodVidOper;
  QGroupBox* PRequisites;
  QLabel* LName_Recv;

  // ---- new operations ----
  virtual void FillContractKinds(QStringList& Items);
  virtual bool SelectContract(int& KeyCnt, QString& NumDem, TDateTime& DateDem);
  // Kind 1 print, 2 preview, 6 the configuration's settings.
  virtual void PrintReport(const QString& Name, int Kind);
  // The print services read the bill from the database: one not stored as shown is stored first,
  // once the clerk agrees; false when it is not.
  bool StoreForPrint();
  // The invoice Key in change (Edit) or view mode, shown modally; true when it closed with OK.
  virtual bool EditByKey(int Key, bool Edit);

  // ---- overrides ----
  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  void AfterRecordShown() override;
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

  // ---- handlers ----
  void ETaxPayRateExit();
  void btnOtchPClick();
  void ENumRegExit();
  void EDateRegExit();
  void EMYExit();
  void ENumRegButtonClick();
  void ENumTrbButtonClick();
  void EDateRegBeforeUpdateRecord();
  void EDateRegUpdateRecord();
  bool eNumDemCheck(bool Select);
  void eNumDemExit();
  void ESprCntUpdateRecord();
  void ECodeTypeUpdateRecord();
  void EMPUpdateRecord();
  void EMOUpdateRecord();
  void EBClasCodeButtonClick();
  void BtnPrintClick();
  void MenuPrintPopup();

  // The sums read again from the database and shown.
  void RefreshSums();
  // Brings the invoice's entries in step with its number, dates and lines (see the flags).
  void BringEntriesInStep();
  // Set while the contents page stores a new invoice for a block the clerk adds: that block is
  // the invoice's first, and none is made for it.
  bool FirstBlockByClerk = false;

  // State the tests look at.
  bool HeaderChanged() const { return FHeaderChanged; }
  bool LinesChanged() const { return FLinesChanged; }
  bool NoticeMade() const { return FNoticeMade; }
  TBlcRec* BlockRecord() const { return FBlc.get(); }
  int ContractKindCount() const { return FContractKinds; }

protected:
  void FormCloseQuery(bool& CanClose) override;

private:
  void RememberHeader();
  void ApplyPayerTabs();
  void ShowSalesTax();
  void ShowRest();
  void ClearContract();
  void FillContractCombo();
  bool IsAdvanceLocked();
  void SyncEntries(bool Save);
  void AddPrintItems();
  // The stored invoice's first block, named after its kind, while it has none (the option on);
  // false when its insert failed.
  bool AddFirstBlock();
  bool InsertHead(TFldsRec* Rec);

  bool FWithEntries;
  std::unique_ptr<TBlcRec> FBlc;
  std::unique_ptr<TBilRec> FOwnRec;
  bool FHeaderChanged = false;
  bool FLinesChanged = false;
  QString FNumReg;
  TDateTime FDateReg;
  TDateTime FFitDate;
  TDateTime FOldDateReg;
  QString FNumDem;
  TDateTime FDateDem;
  int FSprCnt = 600;
  int FContractKinds = 0;
  int FClosing = 0;
  bool FNoticeMade = false;
  // The kind as shown or last chosen: a save check that posts it unchanged makes no block.
  int FShownKind = 0;
  // A kind was chosen: the invoice's next write brings its first block.
  bool FFirstBlockDue = false;
  // The notices made from the bill, built when its tab is first opened.
  QPointer<QWidget> FNotices;
  void ShowNoticesPage();
  bool FPointBound = false;
};
