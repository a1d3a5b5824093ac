#pragma once
#include "ChildFormAvto.h"
#include "StorRef.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class TAmbDBGrid;
class TAmbFldRefLookup;
class TAmbQuery;
class TDataSource;
class TFldCheckBox;
class TFldEdit;
class TOwnRefList;
class TStorApDef;
class TStorDefOpRec;

// Reference 310: the document types, their list with the workplace's mark, the rules that tie a
// type to its card files, and its edit window.

class TStorDocDefRef : public TRefClass {
public:
  TStorDocDefRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  void GetRights(TActionSet& Set) const override;
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// What the rules need of a card file: its key (0 none) and mandatory attributes and price kind.
struct TDocDefCard {
  int Key = 0;
  bool Rsp = false, Skl = false, Acc = false;
  int Cost = 0;
  bool Exists() const { return Key != 0; }
  bool Priced() const { return Exists() && Cost != 0; }
};
// The card file by key from the database; Key 0 when there is none.
TDocDefCard ReadDocDefCard(const QString& Database, int Key);

struct TBoxState {
  bool Checked = false;
  bool Enabled = true;
};

// The person, warehouse and account rows of one side: Filled and Required boxes.
struct TSideBoxes {
  TBoxState Rsp[2], Skl[2], Acc[2];
};
struct TLineBoxes {
  TBoxState SrcCost, SrcAcc, DstNom, DstCnt, DstCost, DstAcc;
};

// The edit window's rules over the type's record.
class TDocDefRules {
public:
  explicit TDocDefRules(TFldsRec* Doc) : FDoc(Doc) {}
  TDocDefCard Src, Dst;
  bool Editing = true;

  int Col(const QString& Name) const;
  void SetCol(const QString& Name, int Value);

  // The card file of a side changed (or the window binds): its mandatory attributes are forced
  // into the header flags; the line flags follow.
  void RefreshSide(bool Source, TSideBoxes& Boxes, TLineBoxes& Lines);
  // A header box pair clicked: bits 0 and 1 of Column (others kept).
  void SetHeaderFlags(const QString& Column, bool Filled, bool Required);
  // The display of one header pair by its column (a value without bit 0 loses bit 1).
  void HeaderBoxes(const QString& Column, TBoxState Boxes[2]);
  void ApplySourceLines(TLineBoxes& Lines);
  void ApplyDestLines(TLineBoxes& Lines);
  // A line box clicked: the column of the box is stored, then the rules of both sides.
  void LineClick(const QString& Column, bool Checked, TLineBoxes& Lines);

  // The save rules; an error text refuses the save.
  QString PrepareSave(bool TaxesTicked, int Direction, const QList<int>& TickedPrintVariants);

private:
  void SideAttr(const QString& Column, bool Mandatory, TBoxState Boxes[2]);
  TFldsRec* FDoc;
  bool FInSrc = false, FInDst = false;
};

// An empty text or a (schema-qualified) procedure name.
bool IsProcedureName(const QString& Name);
// "!n;" for every variant, in order.
QString PrintDefsText(const QList<int>& Variants);
bool PrintDefTicked(const QString& PrtDefs, int Variant);
// The linked-document choices: types with an accounting centre on the destination side and a
// name, as (name, key).
QList<QPair<QString, int>> LinkedDocChoices(const QString& Database);
// The typical operations of a type for a grid: taxes (NFType 0) or fees (1), by name.
QStringList DefOperGridSql(int NFType, int DefCode);
// A typical operation with these values exists already (other than KeyRec).
bool DefOperDuplicate(const QString& Database, int TFCode, int OpCode, int NFType, int DefCode, int KeyRec);

// Writes the type (insert, update or delete by Action) and its fixed-asset attribute row in one
// transaction; false and nothing written when any part fails. ApExisted: the row was there when
// the window opened; Ap holds the flags (its DefCode is set here for a new type).
bool SaveDocDefWithAttr(TTableRec& Doc, int Action, TStorApDef& Ap, bool ApExisted,
                        const std::function<bool()>& WriteDoc = {});

class TGridDocDef : public TGridStorDefMarked {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDocDef(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void CheckAction(int& Action, const Variant& Key) override;

protected:
  QString KeyColumn() const override { return kStorDefPrefix + QStringLiteral(".keydoc"); }
};

// The edit window of a document type: page 1 with the card-file rules, page 2 with the defaults
// and the typical operations, page 3 with the rest.
class TformDocDef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformDocDef(QWidget* Parent = nullptr);
  ~TformDocDef() override;

  QTabWidget* Pages = nullptr;
  QCheckBox* cbNlg = nullptr;
  TAmbFldRefLookup* lcCDefSrc = nullptr;
  TAmbFldRefLookup* lcCDefDst = nullptr;
  QComboBox* cbDocDefCode = nullptr;
  QComboBox* cbRspDir = nullptr;
  QListWidget* lbPrint = nullptr;
  QCheckBox* cbApSrcFill = nullptr;
  QCheckBox* cbApSrcReq = nullptr;
  QCheckBox* cbApDstFill = nullptr;
  QCheckBox* cbApDstReq = nullptr;
  TAmbFldRefLookup* lcDefAccS = nullptr;
  TAmbFldRefLookup* lcDefAccD = nullptr;
  TAmbFldRefLookup* lcNlgCode = nullptr;
  QLabel* lPrvComm = nullptr;
  QLineEdit* ePrvComm = nullptr;
  QWidget* pGrpNum = nullptr;
  TFldEdit* eGrpNum = nullptr;
  TAmbFldRefLookup* lcRspType = nullptr;
  TFldEdit* eBtnCaption = nullptr;
  TFldEdit* eProcName = nullptr;
  TFldCheckBox* cbShowSum = nullptr;
  // The typical operations: taxes and fees, with one set of commands for the grid last focused.
  TAmbDBGrid* GridTax = nullptr;
  TAmbDBGrid* GridFee = nullptr;
  QAction* aOperAdd = nullptr;
  QAction* aOperChange = nullptr;
  QAction* aOperDelete = nullptr;
  // Header pairs by column: filled, required.
  QMap<QString, QPair<QCheckBox*, QCheckBox*>> Header;
  // Line boxes by column.
  QMap<QString, QCheckBox*> Lines;

  TDocDefRules* Rules() const { return FRules.get(); }
  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // Reads the side's card file from its lookup and applies the rules.
  void SideChanged(bool Source);
  void ShowLines(const TLineBoxes& L);

  TAmbQuery* OperQuery(int NFType) const;
  // The kind the commands work on: 1 when the fee grid was focused last, else 0.
  int OperKind() const { return FOperFee ? 1 : 0; }
  void SetOperKind(int NFType) { FOperFee = NFType == 1; }
  // The type's key the operations hang on; 0 while the type is not stored.
  int OperDefCode() const;
  // Reopens the grid of NFType, on KeyRec when given.
  void OpenOperations(int NFType, int KeyRec = 0);
  void OperAdd();
  void OperChange();
  void OperDelete();

private:
  void ShowSide(bool Source, const TSideBoxes& B);
  void ShowHeader(const QString& Column);
  void HeaderClicked(const QString& Column);
  std::unique_ptr<TDocDefRules> FRules;
  std::unique_ptr<TStorApDef> FAp;
  std::unique_ptr<TOwnRefList> FRefs;
  std::unique_ptr<TStorDefOpRec> FOp;
  std::unique_ptr<TAmbQuery> FTaxQuery, FFeeQuery;
  std::unique_ptr<TDataSource> FTaxSource, FFeeSource;
  QString FPrtDefs;  // as the type had them when the window opened
  bool FApExisted = false;
  bool FBinding = false;
  bool FOperFee = false;
  void EditOperation(int Action);
  void UpdateOperActions();
  QWidget* MakeOperGrid(QWidget* Parent, const QString& Title, int NFType);
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

class QLabel;

// One typical operation of a type: a posting template for a tax (kind 0) or a fee (kind 1).
class TFormDefOper : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDefOper(QWidget* Parent = nullptr);
  ~TFormDefOper() override;
  TAmbFldRefLookup* EOpCode = nullptr;
  TAmbFldRefLookup* ETFCode = nullptr;
  QLabel* LTFCode = nullptr;
  // Title, label and reference by NFType.
  void SetKind(int NFType);
  // A duplicate is refused with "Накой налог уже есть!".
  bool ValidateRecord() override;
  // A new operation is stored on OK only.
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;

private:
  QWidget* PMain = nullptr;
  std::unique_ptr<TOwnRefList> FRefs;
};
