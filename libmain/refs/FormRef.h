#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class QLabel;
class TCustomRef;
class TFldEdit;

// The character case of the code editor of reference edit windows (0 as typed, 1 upper, 2
// lower).
extern int GlbRefShifrCase;

// The edit window of reference rows: the code and name editors bound to the columns the
// reference maps to the roles shifr and name, the duplicate check when either changes, no "\"
// in the codes of group references, the group mark, copies stored as new live rows, and
// deletion as a change of the del column (marked deleted, restored, deleted for good) instead
// of a DELETE.
class TFormRef : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRef(QWidget* Parent = nullptr);
  ~TFormRef() override;

  QWidget* PMain;
  QWidget* pShifr;
  QLabel* lShifr;
  TFldEdit* eShifr;
  QCheckBox* eFlgGrp;
  QWidget* pName;
  QLabel* lName;
  TFldEdit* eName;

  TCustomRef* Ref() const { return FRef; }
  // The code (or, without a shifr role, the name) as it was when the window opened.
  QString OpeningCode() const { return FOpeningCode; }
  // The del value a delete of a marked row writes (0 restore, 2 delete for good).
  int DelValue() const { return FDelValue; }

  virtual void SetRef(TCustomRef* Ref);
  virtual void BindRefFields();
  virtual void SetupGroupFlag();
  virtual QString GetIniSection();
  virtual bool HasDuplicate();
  // Shows "Дублирование поля ..." and focuses the editor when HasDuplicate.
  bool CheckDuplicate();

  void eShifrExit();
  void eNameExit();
  void eFlgGrpExit();

  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // New and copied rows are stored on OK only: neither inserted in advance nor locked.
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  void PrepareEditForm(TAmbForm* Form) override;
  void FormShow() override;

private:
  QString CodeColumn() const;
  void FitMain();
  TCustomRef* FRef = nullptr;
  QString FOpeningCode;
  int FDelValue = 0;
};
