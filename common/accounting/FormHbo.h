#pragma once
#include "FormRef.h"

class QCheckBox;
class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TFldComboBox;
class TFldEdit;
class TGridDbo_;

// "Шаблон операции": an operation template with its lines on the page "Шаблоны проводок". The
// template is stored as soon as the window opens, so that lines can be added at once, and
// removed again on cancel; a copy takes every line of its source along.
class TFormHbo : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormHbo(QWidget* Parent = nullptr);

  TAmbPageControl* Pages;
  QWidget* PFields;
  TFldComboBox* EShifr1;
  TAmbFldRefLookup* EAcc;
  TFldEdit* EPlace;
  QWidget* PSrcFin;
  QLabel* LSrcFin;
  QCheckBox* ESrcFinBud;
  QCheckBox* ESrcFinPD;
  QCheckBox* ESrcFinCS;
  QWidget* PBudCode;
  TAmbFldRefLookup* EBudCode;
  QWidget* PGOpers;

  TGridDbo_* LinesPage();
  // The key of the template a copy was made from (0 otherwise).
  int CopiedFrom() const { return FCopiedFrom; }

  void SetRef(TCustomRef* Ref) override;
  void BindRefFields() override;
  bool HasDuplicate() override { return false; }
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void BindControls() override;
  bool CheckBeforeSave() override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  void AfterSaveClose(bool& CanClose) override;
  bool CancelRecord(int CancelMode, TFldsRec* Rec) override;

  void EAccUpdateRecord();

private:
  void CopyLines(int From, int To);
  int FCopiedFrom = 0;
  bool FStoredOnOpen = false;
};

// Opens the template Code in Mode (1 adds one); "Шаблон не найден!" and false for an unknown code.
// On OK true, with Code the template's key.
bool EditOperationTemplate(int Mode, int& Code);
// The template window, modal, on the templates reference's record.
bool ShowTemplateWindow(int Mode, int& Code);
