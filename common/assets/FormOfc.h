#pragma once
#include "ChildFormAvto.h"
#include "FormRef.h"
#include "RefFormRows.h"

class QGroupBox;
class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldEdit;

// "Основное средство": an object of OfCard, with its car page for a car. Its inventory number
// is unique within its group, a car's state number among all rows; deleting marks the row
// deleted or restores it.
class TFormOfc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOfc(QWidget* Parent = nullptr);
  ~TFormOfc() override;

  TAmbPageControl* Pages;
  QWidget* PgOfc;
  QWidget* PgAvto;
  TFldEdit* EShifr;
  TFldEdit* EName;
  TDateEdit* EBegDate;
  TAmbFldRefLookup* ECodeEmp;
  TAmbFldRefLookup* ESbdCode;
  QGroupBox* GPassport;
  TFldEdit* ETpNum;
  TFldEdit* ETpSer;
  TDateEdit* EMnfDate;
  TFldEdit* EGosNum;
  TAmbFldRefLookup* EAvType;
  TAmbFldRefLookup* EAvGrp;
  QGroupBox* GMove;
  TDateEdit* EMvDate;
  TFldEdit* EMoveCnt;
  QGroupBox* GSpeed;
  TDateEdit* ESpDate;
  TFldEdit* ESpdCnt;
  TAmbFldRefLookup* EReg;

  bool IsCar() const;
  void BindControls() override;
  void FormShow() override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  // Another row than this one matching Where.
  bool OtherRowExists(const QString& Where);
  TOwnRefList FOwnRefs;
};

// A group of OfCard: the reference edit window without the group mark, its code "Шифр группы".
class TFormOfcGrp : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOfcGrp(QWidget* Parent = nullptr);
  void SetRef(TCustomRef* Ref) override;
  void SetupGroupFlag() override;
  bool HasDuplicate() override;
  bool ValidateRecord() override;
};
