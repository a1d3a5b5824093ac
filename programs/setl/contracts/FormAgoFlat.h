#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TAgrHRec;
class TAgrObjRec;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TObjSchRec;

// "Квартира": the flat of a contract with a natural person, on the contract window's pages
// "Объект" (the current signed step, read-only) and "Раб.стол" (the pending edit). The page
// derives the contract's sum and VAT from the counted lines, keeps a pending history row for the
// flat, and writes the flat row and its history row together.
class TFormAgoFlat : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgoFlat(QWidget* Parent = nullptr);
  ~TFormAgoFlat() override;

  // Set by the contract window before the record.
  TAgrHRec* Header = nullptr;
  bool WorkDesk = false;
  int HstCode = 0;
  bool FlatExists = false;
  bool RereadPages = false;

  // The contract window's save from the page and its re-signing (operation 4); filled by the
  // contract window's unit. Without it "Переподписать" does nothing.
  static std::function<bool(TFormAgoFlat* Page)> ResignHook;

  TObjSchRec* ObjSch() const { return FSch.get(); }

  TAmbPageControl* Pages;
  QWidget* PageDescr;
  QWidget* PageMns;
  QWidget* PagePrp;
  TFldEdit* EBldNum;
  TFldEdit* EAprNum;
  TFldEdit* EFlrNum;
  TFldEdit* EEntNum;
  TAmbFldRefLookup* ETwnCode;
  TAmbFldRefLookup* ERgnCode;
  TAmbFldRefLookup* EStrCode;
  TFldComboBox* EMotv;
  TFldEdit* ECurDate;
  TFldEdit* EPlnTrf;
  QLineEdit* EQnt;
  TFldEdit* EObjCost;
  TFldEdit* EPhone;
  TFldCheckBox* EHasDog;
  TFldCheckBox* ENeedM;
  TFldEdit* EComm;
  QLineEdit* ESum;
  QLineEdit* ETaxSum;
  QLineEdit* ETaxRate;
  QLineEdit* ETotal;
  QPushButton* BtnNds;
  QPushButton* BtnNewLst;
  QLabel* LMessage;

  // Both rows written now and read back; false when the check or a write failed.
  bool SaveAtOnce();
  // Both rows read again and shown, after a change of the contract's state rewrote them.
  void ReadStored();
  // The new flat written as the stored contract's, inside the contract's transaction; false
  // when the write failed (told).
  bool StoreWithContract();
  // The flat is new again: its contract's store was rolled back, or its contract removed.
  void ForgetStored();
  // The contract's sum and VAT from its counted lines of the page's step.
  void ShowContractSums();

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  bool DeleteRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void ActivateCurrentPage() override;
  void PageDataChanged(QObject* Form) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SetPageSum(Currency X);
  void ReadFlatSums();
  void EnableControls();
  void UpdateName();
  void ChangeVat();
  void Resign();
  TChildFormAvto* HostWindow();

  std::unique_ptr<TObjSchRec> FSch;
  QString FRememberedTrf;
  double FShownRate = 0;
  Currency FShownTax;
};
