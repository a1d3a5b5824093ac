#pragma once
#include "EditorsFwd.h"
#include "FormRef.h"
#include "GridSpr.h"
#include "RefClass.h"
#include "SprRef.h"
#include "TableRec.h"

class TDBFlt;
class TOwnRefList;
class TFltField;
class TFltSelect;

inline constexpr int kBrsRef = 107;
inline constexpr int kVidSrRef = 3015;
inline constexpr int kVidDocRef = 3016;
inline constexpr int kPurposeRef = 106;

// A settlement account of the organisation (BANKACC). Keyed by Id, or by the account number
// where the table has no Id.
class TBrsRec : public TTableRec {
public:
  explicit TBrsRec(const QString& DatabaseName = QString());
};

// Reference 107, "Расчетные счета".
class TBrsRefClass : public TRefClass {
public:
  TBrsRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  // The table has no Id: the account number is the key.
  bool KeyedByAccount() const;
};

// Reference 3015, "Вид средств".
class TVidSrRef : public TSprRef {
public:
  TVidSrRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

// Reference 3016, "Вид документов".
class TVidDocRef : public TSprRef {
public:
  TVidDocRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

TBrsRefClass* BrsRef();
TVidSrRef* VidSrRef();
TVidDocRef* VidDocRef();

// A filter field "Расчетный счет" over reference 107; by the account number where the
// statements keep it as text.
TFltSelect* AddBrsFilter(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& FieldName);
// Positions Ref on the account: by key in the newer schema, by number in the older.
bool LocateBrsAccount(TCustomRef* Ref, const Variant& Value);

// The list of settlement accounts with their owner, budget and centre.
class TGridBrsRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBrsRef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void GetWhere(QString& Text) override;
  void EnsureFilterFields() override;
  // The centre filter of the head centre's workstation; nullptr elsewhere.
  TFltField* FltCou = nullptr;
};

// The edit window of a settlement account.
class TFormBrs : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBrs(QWidget* Parent = nullptr);
  ~TFormBrs() override;
  TAmbFldRefLookup* ECodeFrm;
  QCheckBox* ESsuda;
  TAmbFldRefLookup* EBudCode;
  TAmbFldLookup* ERegCode;

  void SetRecord(TFldsRec* Rec) override;
  bool ValidateRecord() override;
  // In the older schema the chosen legal entity's account becomes the account number.
  void FirmChosen();

private:
  TOwnRefList* FRefs = nullptr;
};
