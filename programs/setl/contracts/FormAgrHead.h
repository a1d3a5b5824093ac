#pragma once
#include "ChildFormAvto.h"

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class TAgrHRec;
class TAgrObjRec;
class TAgrTypeRefClass;
class TAmbFldRefLookup;
class TAmbPageControl;
class TGridEngObj;
class TFldEdit;

// "Договор": the header of one guard contract and, on its pages, what hangs on it: the signed
// objects and the work desk (or the flat of a contract with one object), parameters, texts,
// history and notification settings. Its menu changes the contract's state.
class TFormAgrHead : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrHead(QWidget* Parent = nullptr);
  ~TFormAgrHead() override;

  enum TPage { pgObjects, pgWorkDesk, pgFlat, pgFlatWorkDesk, pgParams, pgTexts, pgHistory, pgFamily, pgTrusted, pgPriv, pgNotify, pgCount };

  TAmbPageControl* Pages;
  QMenuBar* MainMenu;
  QMenu* nOper;
  QAction* nState1;
  QAction* nState2;
  QAction* nShowCorr;
  QMenu* nExcel;
  QMenu* nReq;
  QAction* nEngIns;
  QAction* nClm;
  QAction* nSuit;
  QAction* nEngSrb;
  QAction* nEngObj;
  TFldEdit* EAgrNum;
  TFldEdit* EBegDate;
  TAmbFldRefLookup* ERecCode;
  QComboBox* EOwnSpr;
  TAmbFldRefLookup* EOwnCode;
  QComboBox* EDstSpr;
  TAmbFldRefLookup* EDstCode;
  TFldEdit* EAccount;
  QWidget* PnlAccount;
  TFldEdit* ESgnDate;
  TFldEdit* ECurDate;
  QLineEdit* EState;
  TFldEdit* EEndDate;
  TAmbFldRefLookup* ETypeCode;
  QLineEdit* ESum;
  QLineEdit* EQntUU;
  TFldEdit* EFine;
  TFldEdit* EFineDay;
  TFldEdit* EErrFine;
  TFldEdit* ECostOrder;
  QWidget* PnlCostOrder;
  TAmbFldRefLookup* EInspectCode;
  QWidget* PnlContents;
  QWidget* PnlKeys;
  TAmbFldRefLookup* EBudCode;
  TFldEdit* EAgrName;

  // A copy is stored with the contents of contract CopySource in its step CopyStep; 0 for any
  // other contract. Set before the mode.
  int CopySource = 0;
  int CopyStep = 0;

  TAgrHRec* Header() const;
  int Kind() const;
  int State() const;
  bool Only1Obj() const;
  // The owner's reference (1, 2, 205 or 206) and key as the chooser and look-up hold them.
  int OwnerReference() const;

  // Operation 0 sign, 1 resume, 2 suspend, 3 terminate, 4 re-sign; true when it was carried out.
  bool RunOperation(int Operation);
  // After a state change or a roll-back: the header read again, its state, sums and pages.
  void RefreshAfterChange();

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  // A new contract is stored in one transaction with what it copies and with the flat typed on
  // its work desk.
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  // A new contract a page stored and the clerk left unsaved goes with all that hangs on it.
  bool DeleteRecord(TFldsRec* Rec) override;
  // A new contract goes with everything its pages and its copy stored.
  void TakeBackOwn(TFldsRec* Rec) override { DeleteRecord(Rec); }
  // The pages hang on the contract's key: a new contract is stored before another page opens.
  void PageChanging(QObject* Sender, bool& AllowChange) override;
  TFormClass GetPageFormClass(int Index) override;
  TFldsRec* GetPageRecord(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  void ActivateCurrentPage() override;

  // The owner row in its reference's edit window.
  void ShowOwner();
  // The technical objects linked to the contract's objects, to look at.
  void ShowTechObjects();
  // "Претензии" and "Иски" of the contract, editable in an editing mode of the window.
  void ngClmClick();
  void ngSuitClick();
  // Runs instead of showing that list modally (tests look at it).
  static std::function<void(TGridEngObj* List)> TechObjectsShownHook;

private:
  void FillOwnerChoice();
  void OwnerChoiceChanged();
  void ShowState();
  void ShowSums(bool Force);
  void UpdateStateMenu();
  void UpdatePages();
  void EnsureObject();
  void RebuildBillsMenu();
  void BindReportPoint();
  void OpenContractBills(const QString& Place);
  TAgrTypeRefClass* TypeRef() const;
  // The new contract is not stored yet.
  bool Unstored();
  // The pages opened before the contract was stored show it anew.
  void AfterStored();

  std::unique_ptr<TAgrObjRec> FObj;
  bool FObjRead = false;
  int FSumsStep = -1;
  int FSumsKey = -1;
  bool FFillingOwner = false;
};

// Shows the contract Rec in Mode (1 add, 2 change, 3 delete, 4 view, 8 copy); true when the
// window closed with OK. A mode the record refuses ends silently. A copy (Rec made ready by
// PrepareAgreementCopy) names the contract CopySource it copies and that contract's step.
bool ShowAgrHeadForm(int Mode, TAgrHRec* Rec, int CopySource = 0, int CopyStep = 0);

// The agreement type of a new contract, chosen in reference 506 (tests replace the choice).
extern std::function<bool(int& TypeCode)> ChooseNewContractType;
