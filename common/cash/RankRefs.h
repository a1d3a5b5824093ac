#pragma once
#include "FormRef.h"
#include "GridSpr.h"
#include "GridTools.h"
#include "RefClass.h"

class TFldEdit;
class QLabel;

inline constexpr int kKatRef = 212;
inline constexpr int kRankTypeRef = 255;
inline constexpr int kRankRef = 257;

// References kept together in RefWithC, told apart by their number in Type.
class TRefWithUC : public TRefClass {
public:
  TRefWithUC(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
};

// Rows with a user code, unique within the reference.
class TRefUserCode : public TRefWithUC {
public:
  TRefUserCode(TRefListClass* List, const QString& TableName, const QString& Caption);
  void DefineFields() override;
};

// Reference 257 "Звания".
class TRankRef : public TRefUserCode {
public:
  TRankRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  bool LookupByShifr() const override { return false; }
};

// Reference 255 "Службы".
class TRankTypeRef : public TRefUserCode {
public:
  TRankTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

// Reference 212 "Категории работников": open to every user; group rows never listed.
class TKatRefClass : public TRefUserCode {
public:
  TKatRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetBaseWhere() const override;
  int GetAccessLevel() const override;
};

class TGridRefUserCode : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRefUserCode(QWidget* Parent = nullptr);
  void SetRef(TCustomRef* Ref) override;
  QString GetSelectFields() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
};

// The message of a user code already taken in its reference.
QString UserCodeTakenText(const QString& Code);

class TFormRefUserCode : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRefUserCode(QWidget* Parent = nullptr);
  QLabel* lUsrCode = nullptr;
  TFldEdit* eUsrCode = nullptr;

  bool HasDuplicate() override;
  bool ValidateRecord() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;

private:
  bool WriteRecord(TFldsRec* Rec, bool Insert);
};

// The links of one row of a reference with the rows of another, kept in TblToTbl.
class TGridTTTRef : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTTTRef(QWidget* Parent = nullptr);
  ~TGridTTTRef() override;

  // The table on the source side when there is no source reference.
  QString SrcTable;
  // The reference on the destination side (required) and, when set, the one on the source
  // side whose rows link to the master row.
  TCustomRef* LinkedRef = nullptr;
  TCustomRef* SrcRef = nullptr;

  void Setup(const QString& SourceTable, int LinkedNumber, int SourceNumber = 0);
  TCustomRef* ShownRef() const;
  int MasterKey();

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool ExecuteAction(int Action) override;

  // Writes one link unless it is there already.
  void WriteLink(int SrcId, int DstId);
  // The link of the master row with the chosen Key (a row of the shown reference).
  void AddLink(int Key);
  void DeleteCurrentLink();

protected:
  QString SrcTableName() const;
  QString DstTableName() const;
};

class TGridRankKat : public TGridTTTRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRankKat(QWidget* Parent = nullptr);
};

class TGridKatRank : public TGridTTTRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKatRank(QWidget* Parent = nullptr);
};

// "Звание", with its categories on the page "Категории".
class TFormRank : public TFormRefUserCode {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRank(QWidget* Parent = nullptr);
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  TGridTTTRef* Links() { return qobject_cast<TGridTTTRef*>(GetPageForm(0)); }
};

// A category, with its ranks on the page "Звания".
class TFormKat : public TFormRefUserCode {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormKat(QWidget* Parent = nullptr);
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  TGridTTTRef* Links() { return qobject_cast<TGridTTTRef*>(GetPageForm(0)); }
};
