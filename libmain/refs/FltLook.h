#pragma once
#include "FltField.h"

class TFltSelect;
class TFltString;

// A group of fields: their conditions joined by AND or OR, directly or through a sub-select
// on a related table.
class TFltLook : public TFltField {
  Q_OBJECT
public:
  explicit TFltLook(QObject* Owner = nullptr);
  int KindCode() const override { return 8; }
  QString RelTab;
  QString RelFld;
  bool SelectInJoin = true;
  bool WithOR = false;

  bool GetValueOn(int Index) const override { return Index == 0 && GetIsOn(); }
  QString GetValueText(int Index) const override;
  void SetIsOn(bool On) override;
  QString BuildSql() override;
  QString DescribeValue() const override;
  bool SaveToStrings(QStringList* Strings) const override;
  bool LoadFromStrings(const QStringList& Strings, bool& Partial) override;
};

// A reference's shifr, name and row choice as one group.
class TFltSpr : public TFltLook {
  Q_OBJECT
public:
  explicit TFltSpr(QObject* Owner = nullptr);
  TFltString* ShifrField() const { return FShifr; }
  TFltString* NameField() const { return FName; }
  TFltSelect* CodeField() const { return FCode; }
  int SysNo() const;
  void SetSysNo(int Value);
  QString CodeFieldName() const;
  void SetCodeFieldName(const QString& Value);
  QString NameFieldName() const;
  void SetNameFieldName(const QString& Value);

private:
  void RenameChildren();
  TFltString* FShifr = nullptr;
  TFltString* FName = nullptr;
  TFltSelect* FCode = nullptr;
};
