#pragma once
#include "ChildFormAvto.h"

class QLabel;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TDateEdit;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;

// The window of the accountable-person documents journal restricted to one advance report, made
// by the program that has the journal; unset, the page "Документы" stays hidden.
extern TFormClass RspMisDocumentsPageClass;

// "Авансовый отчет": one errand of one employee, with its documents.
class TFormRspMis : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspMis(QWidget* Parent = nullptr);
  ~TFormRspMis() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TAmbFldRefLookup* ECodeType;
  TAmbFldRefLookup* ECodeEmp;
  TFldEdit* EComm;
  TDateEdit* EDateRep;
  TFldCheckBox* EClosed;
  QLabel* ETabNum;
  QLabel* ESbdName;
  QLabel* LNumReg;
  TFldEdit* ENumReg;
  TAmbFldRefLookup* EBudCode;
  TFldComboBox* ESrcFin;
  TAmbFldLookup* EReg;
  class TAmbPageControl* PageControl1;

  // Some advance document belongs to the report.
  bool HasDocuments();
  // The employee's number and subdivision in the display fields.
  void ShowEmployee();
  void UpdateControls();

  TFormClass GetPageFormClass(int Index) override;
  void SetRecord(TFldsRec* Rec) override;
  void PageDataChanged(QObject* Form) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  void FormShow() override;
  void SetChecking(bool Active) override;
};
