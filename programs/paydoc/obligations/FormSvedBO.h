#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <memory>

class QLineEdit;
class TAmbFldCorRef;
class TBuhBOHdrRec;

// "Расшифровка обязательства": the lines of one obligation. After every reopen the obligation's
// SumVal and SumRub take the total of the lines' years.
class TGridSvedBOLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSvedBOLst(QWidget* Parent = nullptr);
  ~TGridSvedBOLst() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  TAmbForm* CreateEditForm(int Action) override;
  void DoAfterReopen() override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Расшифровка бюджетного обязательства": one line; the months make the current year, the
// maximum sum shows the saving.
class TFormSvedBOLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSvedBOLst(QWidget* Parent = nullptr);
  ~TFormSvedBOLst() override;

  // The obligation the line belongs to (its kind and templates decide the maximum sum).
  TFldsRec* Header = nullptr;
  TFldEdit* ENumber;
  TAmbFldRefLookup* EVidSredCode;
  TFldEdit* ECbc;
  TAmbFldRefLookup* ECosgu;
  TFldEdit* EPredmet;
  TFldEdit* EComm;
  TFldEdit* EMes[12];
  TFldEdit* EYear0;
  TFldEdit* EYear[5];
  TFldEdit* ESumMax;
  QLineEdit* EEkon;

  bool IsCorrection() const;
  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;
  void SetChecking(bool Active) override;
  // The kind of funds chosen: its name goes into VidSredstv.
  void CopyFundsKindName();
  // Year0 from the months, then the saving.
  void MonthChanged();
  void ShowSaving();

private:
  void Unhook();
  TFldsRec* FHooked = nullptr;
};

// "Сведения о принятом бюджетном обязательстве": the obligation requisites of a contract row,
// its lines, entries and procurements, checked against the posting templates and the open
// periods before it is saved.
class TFormSvedBO : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSvedBO(QWidget* Parent = nullptr);
  ~TFormSvedBO() override;

  TFldEdit* ENumBO;
  TDateEdit* EDateBO;
  TAmbFldRefLookup* EBOCode;
  TFldEdit* ENom_Izm;
  TFldCheckBox* EIsLong;
  TAmbPageControl* Pages;
  TAmbFldRefLookup* EBPCode;
  TFldEdit* ESubAccount;
  TFldEdit* EGlavBK;
  TFldEdit* EGRBS;
  TFldEdit* EFinOrgan;
  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* EOFKCode;
  TAmbFldCorRef* ESprCor;
  TAmbFldRefLookup* ECodeCor;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodeRec;
  TFldEdit* EBossDol;
  TFldEdit* EBossFIO;
  TDateEdit* EDateRuc;
  TAmbFldRefLookup* EOper;
  TAmbFldRefLookup* EOper1;
  TAmbFldRefLookup* EOper2;
  TAmbFldRefLookup* EOperMax;
  TAmbFldRefLookup* EOperEkon;
  TDateEdit* EDateSend;
  TDateEdit* EDateZaj;
  TFldComboBox* ETypeCnt;
  TFldCheckBox* EPriznak;
  TAmbFldRefLookup* ESprCnt;
  TFldEdit* EDok_Stat_Gk;
  TFldEdit* ENumBOOFK;
  TDateEdit* EDateBOOFK;
  TFldEdit* ECommOfk;

  // The record as it was when the window opened or last saved its entries.
  void TakePostingCopy();
  bool PostingFieldsChanged() const;
  // The procurement method chosen: its text goes into SposZak.
  void CopyProcurementMethod();
  // The corrected obligation chosen: the change number follows it.
  void BOCodeChosen();
  // The extra condition of reference 3000 while the lookup is open.
  QString BOChoiceCondition() const;

  bool ValidateRecord() override;
  bool CheckBeforeSave() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  bool LineExists(const QString& Condition) const;
  int FieldInt(const char* Name) const;
  std::unique_ptr<TFldsRec> FPostingCopy;
  bool FConditionSet = false;
};

// Opens the obligation window modal on Rec (the contract window's record); true on OK. A record
// without a budget recipient takes the centre's remembered requisites first.
bool EditObligation(int Mode, TBuhBOHdrRec* Rec);
// "Настройка для бюджетных обязательств" on Rec (loaded from and saved to the remembered
// requisites); true on OK.
bool EditObligationSettings(TFldsRec* Rec);

// The settings dialog.
class TFormFoSvedBO : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFoSvedBO(QWidget* Parent = nullptr);
};

// Tests answer the settings dialog here instead of showing it.
extern std::function<bool(TFormFoSvedBO& Dialog)> RunObligationSettings;
// Tests answer the obligation window here instead of showing it.
extern std::function<bool(TFormSvedBO& Window)> RunObligationWindow;
