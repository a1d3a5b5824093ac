#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "Currency.h"

class QGroupBox;
class QLabel;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TFldsRec;

// "Проводка": the edit window of one accounting entry, for every list of entries and for the
// entries of a template whose account must be filled in. Number and date belong to the
// document when it edits a single entry; an entry of a closed period opens for view; a save
// is refused for a missing or parent account, a budget account without its code, centres that
// leave the own centre out, a closed period and a forbidden account pair.
class TFormProv : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormProv(QWidget* Parent = nullptr);
  ~TFormProv() override;

  QWidget* PDoc;
  QLabel* LNumDoc;
  TFldEdit* eNumDoc;
  QLabel* LDateDoc;
  TDateEdit* eDateDoc;
  QLabel* LSumPrv;
  TFldEdit* eSumPrv;
  QLabel* LDateReg;
  TDateEdit* eDateReg;
  QGroupBox* PDeb;
  TAmbFldRefLookup* EDeb;
  TFldEdit* EDebCBC;
  TAmbFldRefLookup* EDebCOSGU;
  TAmbFldLookup* EDebReg;
  QLabel* EAllDeb;
  QGroupBox* PCre;
  TAmbFldRefLookup* ECre;
  TFldEdit* ECreCBC;
  TAmbFldRefLookup* ECreCOSGU;
  TAmbFldLookup* ECreReg;
  QLabel* EAllCre;
  TFldEdit* eComm;
  TAmbFldRefLookup* EZho;
  TAmbFldRefLookup* EBudCode;
  QWidget* PNN_Prov;
  TFldEdit* ENN_Prov;
  QLabel* lPlan;

  // Opened for one entry (not in repeat mode).
  bool SingleEntry = true;
  bool AllCentres = false;
  // The entry's sum when the record was attached.
  Currency ProposedSum;
  QString LastAutoText;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  bool ValidateRecord() override;
  void SetChecking(bool Active) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;

  // ---- handlers ----
  void FormCreate();
  void eDateDocEnter();
  void eDateDocExit();
  void eSumPrvButtonClick();
  void EDebUpdateRecord(QObject* Sender);
  void EDebCBCUpdateRecord();
  void ECreCBCUpdateRecord();
  void EDebCOSGUUpdateRecord();
  void ECreCOSGUUpdateRecord();
  void EDebECRUpdateRecord() { EDebCOSGUUpdateRecord(); }
  void ECreECRUpdateRecord() { ECreCOSGUUpdateRecord(); }
  void EDebCBCButtonClick();
  void ECreCBCButtonClick();
  void EZhoUpdateRecord();

  // The automatic text of the current accounts: debit name, "-", credit name.
  QString AutoText() const;
  void DrawFullAccounts();

private:
  QString Text(const char* Field) const;
  void SetText(const char* Field, const QString& Value);
  void RestrictCosgu(bool Debit);
  void CbcButton(bool Debit);
  bool CheckAccount(TAmbFldRefLookup* Lookup, TFldEdit* Cbc);
  // Runs Write in a transaction under the chart's shared lock, the entry date checked again in it.
  bool WriteLocked(TFldsRec* Rec, const std::function<bool()>& Write);
  TDateTime FDocDateOnEnter;
  QString FLastDeb, FLastCre;
};

// Shows Record in the entry window in Mode (1 add, 2 change, 3 delete, 4 view, 8 copy); true
// when it was saved (or deleted). With Repeat in add mode the window opens again after each
// save with the sum cleared, until cancelled; then true with the last saved entry re-read when
// one was saved.
bool ShowEntryForm(int Mode, TFldsRec* Record, bool Repeat, bool AllCentres);

// Installs the entry window as the correction window of template posting.
void InstallEntryFormHooks();
