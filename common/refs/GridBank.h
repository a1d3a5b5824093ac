#pragma once
#include "FormRef.h"
#include "GridSpr.h"

class TFldEdit;
class TFltString;

// The list of banks: BIC and correspondent account, sorted and filtered by both.
class TGridBank : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBank(QWidget* Parent = nullptr);
  TFltString* FltMFO = nullptr;
  TFltString* FltKabank = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetDefaultOrder(QStringList& List) override;
  void EnsureFilterFields() override;
};

// The edit window of a bank.
class TFormBank : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBank(QWidget* Parent = nullptr);
  TFldEdit* eMFO;
  TFldEdit* eKabank;
};

// The list of treasury bodies: the body's INN, kept in the path column.
class TGridOfk : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOfk(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void SetDefaultOrder(QStringList& List) override;
};

// The edit window of a treasury body.
class TFormOfk : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOfk(QWidget* Parent = nullptr);
  TFldEdit* EPath;
  void SetRecord(TFldsRec* Rec) override;
};

// A column of the reference's record, by any letter case.
bool RefHasColumn(TCustomRef* Ref, const QString& Column);
