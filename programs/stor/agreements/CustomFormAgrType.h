#pragma once
#include "FormRef.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class TAmbPageControl;
class TCustomAgrTypeRC;
class TDefParForm;

// The edit window of an agreement (claim, suit) type: its correspondent kind, default template,
// parameters, text templates and the document parameters the texts may hold. Mode 10 views the
// parameters of one type. A used type keeps its kind and cannot be deleted; a copy takes the
// parameters, templates and their references of its source in one transaction.
class TCustomFormAgrType : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TCustomFormAgrType(QWidget* Parent = nullptr);

  enum TPage { pgTypeParams, pgTemplates, pgMainParams };
  static constexpr int ModeTypeParams = 10;

  QWidget* pOther;
  QGroupBox* rgCorr;
  QButtonGroup* rgCorrGroup;
  QRadioButton* rbFirm;
  QRadioButton* rbFlat;
  QLabel* lDefMkt;
  TAmbPageControl* Pages;

  TCustomAgrTypeRC* TypeRef() const;
  // The kind the radio group shows (1 legal entity, 2 individual).
  int ShownKind() const;
  // The source of a copy; set by the list before the window opens.
  int CopySource = 0;

  void SetRef(TCustomRef* Ref) override;
  void SetModeAndRecord(int NewMode, TFldsRec* Rec) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  bool DeleteRecord(TFldsRec* Rec) override;
  void AfterSave(int SaveMode, TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;

  // The parameters, templates and template references of type From copied to type To in one
  // transaction.
  static void CopyTypeContents(const QString& DatabaseName, int From, int To);

protected:
  virtual void KindClicked();
  // The type is used by a document or has a template: its kind stays.
  bool KindLocked();
};
