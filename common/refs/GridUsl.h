#pragma once
#include "FormRef.h"
#include "GridSpr.h"
#include "RefFormRows.h"

class QLabel;
class TAmbFldRefLookup;
class TFldCheckBox;

// The list of the suite's users: to look at only.
class TGridUsl : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridUsl(QWidget* Parent = nullptr);
  void ApplyRefRights() override;
};

// The edit window of a user: the login shown read only, "Скрыть", the employee where the tables
// have one; a login another user has (in any letter case) is refused; a deleted user takes his
// rights with him.
class TFormUsl : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormUsl(QWidget* Parent = nullptr);
  ~TFormUsl() override;
  TFldCheckBox* EDel;
  QLabel* LEmpCode = nullptr;
  TAmbFldRefLookup* EEmpCode;

  void BindRefFields() override;
  void SetRef(TCustomRef* Ref) override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TOwnRefList FOwnRefs;
};
