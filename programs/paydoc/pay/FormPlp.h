#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "EditorsFwd.h"

class QGridLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;
class TFormFileList;
class TGridPlpOsnov;
class TJPanel;

// The VAT of a sum that includes it: Sum × Rate / (Rate + 100), to kopecks, half away from zero.
Currency PlpVatSum(Currency Sum, double Rate);
// The VAT line of the purpose: the "no VAT" text for a zero VAT, else the rate, roubles and
// kopecks put into the "with VAT" text.
QString PlpVatText(double Rate, Currency Vat);
// Every whole occurrence of the number OldSum in Purpose (not a part of a longer number) is
// replaced by NewSum; Found tells whether there was one.
QString ReplaceSumInPurpose(const QString& Purpose, const QString& OldSum, const QString& NewSum, bool& Found);
// A sum as the purpose writes it: two decimals, a point.
QString PurposeSumText(Currency Sum);

// The cash-expense request fields of an order (page "Заявка на к/р").
class TFrameDemand : public QWidget {
  Q_OBJECT
public:
  explicit TFrameDemand(QWidget* Parent = nullptr);
  TFldComboBox* EDemType;
  TAmbFldRefLookup* EVidSrCode;
  TAmbFldRefLookup* ECntCode;
  TFldEdit* ENaznPlp;
};

// The edit window of a payment order: the order, its request with the basis documents, its
// attached files and its withdrawal.
class TFormPlp : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlp(QWidget* Parent = nullptr);
  ~TFormPlp() override;

  TAmbPageControl* Pages;
  TFldEdit* ENumDoc;
  TDateEdit* EDateReg;
  TFldComboBox* ESenderStatus;
  TFldComboBox* EPost;
  TAmbFldRefLookup* ECodePay;
  TAmbFldRefLookup* ECodeRec;
  QLabel* LPayBank;
  QLabel* LRecBank;
  TFldEdit* ESumDoc;
  QPushButton* BtnExpRec;
  TJPanel* pText;
  TFldMemoEdit* EFix;
  TFldEdit* EBCCFix;
  TFldEdit* EBClasCode;
  TAmbFldRefLookup* ECOSGU;
  QGroupBox* GNds;
  TFldCheckBox* EUseNDS;
  TFldEdit* EPrcNDS;
  TFldEdit* ESumNDS;
  TFldEdit* EDopFix;
  TFldComboBox* ERegCode;
  TFldEdit* ENumSed;
  TFldCheckBox* ECurStat;
  QLabel* LExport;
  // "Печать" of the button bar: the order's requests; absent without the Excel report tables.
  QToolButton* BtnPrint = nullptr;
  QMenu* nPrints = nullptr;
  TFrameDemand* FrameDemand;
  TGridPlpOsnov* GridOsnov = nullptr;
  TFormFileList* FileList = nullptr;
  QWidget* PageRemoved;

  // Opened from the list of orders found in incoming treasury statements.
  bool FromImported = false;
  // The sum text last written into the purpose.
  QString PurposeSum;
  int ShownCntCode = 0;
  // The payer and receiver whose requisites the window holds (index 1: the receiver).
  int ShownPartyCode[2] = {0, 0};

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

  // The sum button: the purpose follows the new sum.
  void eSumDocButtonClick();
  // The VAT sum and text after the sum, rate or VAT changed.
  void eSumDocUpdateRecord();
  // The payer's or receiver's requisites from the legal entity (Receiver picks the side).
  void PartyChosen(bool Receiver);
  // The obligation changed to Key (0: cleared).
  void CntCodeChanged(int Key);
  // The basis rows follow the obligation: a row for the new one, the old one's rows go.
  bool UpdateOsnovFromContract(int OldKey, int NewKey, int KindCode, const QString& KindName);
  // The selection condition of the obligation reference for this order.
  QString ObligationCondition() const;
  // The purpose limit of the payment settings.
  void EFixEnter();
  void ReloadBasis();
  // INN, KPP, account and bank of the payer and the receiver under their lookups.
  void ShowPartyLabels();
  // The purpose popup: the purpose CBC inserted at the caret.
  void EFixContextPopup();
  void SetChecking(bool Active) override;
  // The receiver's requisites as a new legal entity, which becomes the order's receiver.
  void BtnExpRecClick();
  // The user's right "Экспорт в юр.лица из документа".
  static bool MayExportReceiver();

private:
  int IntValue(const char* Field) const;
  QString TextValue(const char* Field) const;
  bool HasField(const char* Field) const;
  bool SaveWithRemainderCheck(TFldsRec* Rec, bool Insert);
  void WriteRememberedValues();
};

// The budget obligations an order of centre RegCode to receiver CodeRec may take, as a
// condition on the obligation reference's rows (alias Cnt).
QString PlpObligationCondition(int RegCode, int CodeRec);
// The statements that bring the basis rows of order KeyPlp in line with its obligation: a row of
// kind KindCode for NewKey (when above 0), the rows taken from OldKey (when 1 or more) removed.
QStringList OsnovFromContractSql(int KeyPlp, int OldKey, int NewKey, int KindCode, const QString& KindName);

// The remainder check of an obligation inside the caller's transaction: the obligation row is
// locked first, so two orders saved at once are checked one after the other. False, after the
// message, when Sum is more than what is left.
bool CheckBoRemainder(int CntCode, int KeyPlp, Currency Sum);
