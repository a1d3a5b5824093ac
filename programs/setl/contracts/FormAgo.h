#pragma once
#include "ChildFormAvto.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TAgrObjRec;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TObjSchRec;

// "Объект": a contract object with its terms of one step (the pending edit, step 0, or a signed
// step) and its pages: the working-time regime, the guard-kind lines, the properties and the
// history. The object row and its history row are written together.
class TFormAgo : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgo(QWidget* Parent = nullptr);
  ~TFormAgo() override;

  // The step the window shows; set before the record.
  int HstCode = 0;
  // The history row of the step, owned by the window.
  TObjSchRec* ObjSch() const { return FSch.get(); }

  TAmbPageControl* Pages;
  QWidget* PageDescr;
  QWidget* PageWrkReg;
  QWidget* PageMns;
  QWidget* PagePrp;
  QWidget* PageHst;
  TFldEdit* EName;
  TFldComboBox* EMotv;
  TFldComboBox* EPrmFlg;
  TAmbFldRefLookup* ETwnCode;
  TAmbFldRefLookup* ERgnCode;
  TAmbFldRefLookup* EStrCode;
  TFldEdit* EBldNum;
  TFldEdit* EAprNum;
  TFldEdit* EFlrNum;
  TFldEdit* EEntNum;
  TFldEdit* ECurDate;
  QLineEdit* EState;
  QLineEdit* EQntUU;
  TFldEdit* EComm;
  TFldEdit* EPhone;
  TFldEdit* EPlnTrf;
  TFldEdit* EObjCost;
  TFldEdit* ELstSum;
  TFldCheckBox* EHasDog;
  TFldCheckBox* ENeedM;
  QPushButton* BtnState1;
  QWidget* PnlFlat;

  // Writes both rows now and reads them back; false when the check or a write failed.
  bool SaveAtOnce();

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
  bool ValidateRecord() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  bool DeleteRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  TFldsRec* GetPageRecord(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void ActivateCurrentPage() override;
  void PageDataChanged(QObject* Form) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TAgrObjRec* ObjRec();
  void ShowHistory();
  void ShowState();
  void EnableControls();
  void ReadLineSums();
  void ToggleState();
  void MarkLinesForReread();
  void Remember();

  std::unique_ptr<TObjSchRec> FSch;
  QString FRememberedTrf;
  double FRememberedMonth = 0;
  int FLastPage = 0;
};

// Shows the object window over Obj for step HstCode in Mode; true when it was closed with OK.
bool ShowAgoForm(int Mode, TAgrObjRec* Obj, int HstCode);
