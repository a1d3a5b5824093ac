#pragma once
#include "Currency.h"
#include "RecArmSection.h"
#include "StorDefAP.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TFldsRec;
class TStorDefList;
class TStorSection;
class TTableRec;
class TUsrRights;

namespace StorHooks {
// The section's settings dialog (the stock settings window); true on OK. Without it the
// section has no dialog and nothing is confirmed.
inline std::function<bool(TStorSection&)> EditStorSettings;
}  // namespace StorHooks

// One definition (a card file or a document type) with its record, read by key.
class TStorDefItem {
public:
  virtual ~TStorDefItem();
  TStorDefItem(const TStorDefItem&) = delete;
  TStorDefItem& operator=(const TStorDefItem&) = delete;

  TStorDefList* Collection() const { return FCollection; }
  int Key() const { return FKey; }
  // Bound to the current workplace.
  bool Used = false;
  TTableRec* Record() const { return FRecord.get(); }

  // The record has the field and its integer value is not 0.
  bool Flag(const QString& Name) const;
  int IntOf(const QString& Name) const;
  QString GetName() const;

  // Line flags of a document type.
  bool CostDstEditable() const { return Flag(QStringLiteral("CostDst")); }
  bool CostSrcEditable() const { return Flag(QStringLiteral("CostSrc")); }
  bool CntSrcEditable() const { return Flag(QStringLiteral("CntSrc")); }
  bool NomEditable() const { return Flag(QStringLiteral("NomCode")); }
  bool AccLstSrc() const { return Flag(QStringLiteral("AccLstSrc")); }
  bool AccLstDst() const { return Flag(QStringLiteral("AccLstDst")); }
  bool AccLstAny() const { return AccLstSrc() || AccLstDst(); }
  bool DstSumEditable() const { return CostDstEditable() || (CostSrcEditable() && CntSrcEditable()); }
  bool AllowsActWriteOff() const { return true; }

  int SrcCardDef() const { return IntOf(QStringLiteral("CDefSrc")); }
  int DstCardDef() const { return IntOf(QStringLiteral("CDefDst")); }
  bool HasSrc() const { return SrcCardDef() != 0; }
  bool HasDst() const { return DstCardDef() != 0; }
  // 1 issue, 2 receipt, 3 transfer, 0 neither side.
  int Kind() const { return (HasSrc() ? 1 : 0) + (HasDst() ? 2 : 0); }

  // The two sides of a line before it is saved; each answers whether it changed a value.
  bool SyncPac(int& Dst, int Src) const;
  bool SyncEdp(Quantity& Dst, Quantity Src) const;
  bool SyncCnt(Quantity& Dst, Quantity Src) const;
  bool SyncCost(Currency& Dst, Currency& Src) const;
  bool SyncSum(Currency& Dst, Currency& Src) const;

protected:
  TStorDefItem(TStorDefList* Collection, int Key);
  // The definition's record; none in the base.
  virtual std::unique_ptr<TTableRec> CreateRecord();
  // Makes the record and reads it by the key; raises "Нет описания типа: <key>" when it cannot.
  void ReadRecord();

private:
  TStorDefList* FCollection;
  int FKey;
  std::unique_ptr<TTableRec> FRecord;
};

// A card file.
class TStorCardType : public TStorDefItem {
public:
  TStorCardType(TStorDefList* Collection, int Key);

protected:
  std::unique_ptr<TTableRec> CreateRecord() override;
};

// A document type with its attribute definitions.
class TStorDocType : public TStorDefItem {
public:
  TStorDocType(TStorDefList* Collection, int Key);
  ~TStorDocType() override;

  int ApDefCount() const { return int(FApDefs.size()); }
  TStorApDef* ApDef(int Index) const { return FApDefs.at(size_t(Index)).get(); }
  // The destination card file shows locations of its cards.
  bool DstShowsLocations() const;

protected:
  std::unique_ptr<TTableRec> CreateRecord() override;

private:
  void LoadApDefs();
  std::vector<std::unique_ptr<TStorApDef>> FApDefs;
};

// The definitions of one kind, each marked whether the workplace uses it.
class TStorDefList {
public:
  explicit TStorDefList(TStorSection* Section = nullptr);
  virtual ~TStorDefList();
  TStorDefList(const TStorDefList&) = delete;
  TStorDefList& operator=(const TStorDefList&) = delete;

  TStorSection* Section() const { return FSection; }
  bool Active() const { return FActive; }
  // True loads the list, False empties it; only on a change.
  void SetActive(bool Value);
  virtual void Load() {}
  void Clear() { FItems.clear(); }

  int Count() const { return int(FItems.size()); }
  TStorDefItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  TStorDefItem* FindByKey(int Key) const;
  int UsedCount() const;
  // The N-th used item from 0; nullptr past the end.
  TStorDefItem* UsedItem(int N) const;
  QString UsedKeyList() const;

protected:
  // The workplace the list is loaded for and the database it is read from.
  QString Place() const;
  QString DatabaseName() const;
  std::vector<std::unique_ptr<TStorDefItem>> FItems;

private:
  TStorSection* FSection;
  bool FActive = false;
};

class TCardDefList : public TStorDefList {
public:
  using TStorDefList::TStorDefList;
  void Load() override;
  TStorCardType* Card(int Index) const { return static_cast<TStorCardType*>(Items(Index)); }
  TStorCardType* FindCard(int Key) const { return static_cast<TStorCardType*>(FindByKey(Key)); }
};

class TDocDefList : public TStorDefList {
public:
  using TStorDefList::TStorDefList;
  void Load() override;
  TStorDocType* Doc(int Index) const { return static_cast<TStorDocType*>(Items(Index)); }
  TStorDocType* FindDoc(int Key) const { return static_cast<TStorDocType*>(FindByKey(Key)); }
};

// The card file keeps the write-off price kind.
bool CardTypeHasByCostDst(const TStorCardType* CardType);
// The card file prices at the average and writes off at the source price.
bool CardTypeAveragesByDst(const TStorCardType* CardType);

// The stock section "stor": the workplace and its card files and document types, the user's
// stock rights (group "STOR") and the probe of the registration number column.
class TStorSection : public TRecArmSection {
public:
  TStorSection();
  ~TStorSection() override;

  TCardDefList& CardDefs() { return *FCardDefs; }
  TDocDefList& DocDefs() { return *FDocDefs; }

  QString GetPlace() const;
  void SetPlace(const QString& Value);
  int GetShowProvEnd() const;
  void SetShowProvEnd(int Value);

  // The stock rights as last read; a right that cannot be read keeps its value.
  int DocLevel = 2;
  bool CanSetupCardFiles = true;
  bool CanEditOpening = true;
  bool CanEditSelected = true;
  bool HasDocLevel(int N) const { return N < DocLevel; }
  void RightsChanged(TUsrRights& Rights);

  void DeclareFields() override;
  void FieldChanged(TFldRec* Field) override;
  bool EditSettings() override;
  bool Open() override;
  void Close() override;
  // The section is used: both lists are loaded.
  bool IsUsed();

  // The registration number column, probed once: text (of its width) or integer.
  bool NumRegIsString();
  int NumRegWidth();
  // Expr right-aligned in the column's width when it is text, so that numbers sort as numbers.
  QString FormatNumReg(const QString& Expr);
  int GetNumRegInt(const TFldsRec& Rec);
  void SetNumRegText(TFldsRec& Rec, const QString& Text);
  QString NumRegSqlType();
  QString NumRegColumnDecl();

private:
  void ProbeNumReg();
  void ReloadLists();
  std::unique_ptr<TCardDefList> FCardDefs;
  std::unique_ptr<TDocDefList> FDocDefs;
  TUsrRights* FRights = nullptr;
  bool FNumRegProbed = false;
  bool FNumRegIsString = false;
  int FNumRegWidth = 0;
};

inline const QString kStorSectionName = QStringLiteral("stor");
inline const QString kStorRightsGroup = QStringLiteral("STOR");

// The workstation's section "stor"; a missing one raises the shell's section error.
TStorSection* StorSection();
// The section when the current workstation has one, else nullptr.
TStorSection* FindStorSection();

// Fills the stock records' hook of the average-cost rule from the section's lists (done when
// the library loads; again after a test cleared it).
void InstallStorDefHooks();

// Signatories and order data of the stock printed forms, kept in the settings section
// "StorRepSect".
class TStorRepCfg {
public:
  static constexpr int KeyCount = 31;
  TStorRepCfg();

  static QString KeyName(int Position);
  QString Value(int Position) const { return FValues.value(Position); }
  // By key name, compared ignoring case: stored and written only when it differs ignoring case.
  QString Value(const QString& Key) const;
  void SetValue(const QString& Key, const QString& Text);

  QString MainDol() const { return Value(0); }
  QString BuhFIO() const { return Value(11); }
  QString MainFIO() const { return Value(12); }
  QString RabFio() const { return Value(23); }
  QString RabDol() const { return Value(24); }
  QString Vidd() const { return Value(25); }
  QString TMC() const { return Value(26); }
  QString NumPrik() const { return Value(27); }
  QString DatePrik() const { return Value(28); }
  QString BegDate() const { return Value(29); }
  QString EndDate() const { return Value(30); }

  // Post and name of signatory N (1..10); 0 is the head.
  QString DolOf(int N) const;
  QString FioOf(int N) const;
  QString DolFioOf(int N) const;
  QString HeadLine() const;
  // Stored and written only when the text differs exactly.
  void SetDolOf(int N, const QString& Text);
  void SetFioOf(int N, const QString& Text);

private:
  static int DolPosition(int N) { return N; }
  static int FioPosition(int N) { return N == 0 ? 12 : 12 + N; }
  void Store(int Position, const QString& Text);
  QStringList FValues;
};

// The title data of the inventory statement, in the same section.
class TStorInvTitRepCfg {
public:
  TStorInvTitRepCfg();
  QString Osn() const { return FOsn; }
  QString Mesto() const { return FMesto; }
  QString Nalich() const { return FNalich; }
  QString SbdInv() const { return FSbdInv; }
  void SetOsn(const QString& Text) { Store(QStringLiteral("Osn"), FOsn, Text); }
  void SetMesto(const QString& Text) { Store(QStringLiteral("Mesto"), FMesto, Text); }
  void SetNalich(const QString& Text) { Store(QStringLiteral("Nalich"), FNalich, Text); }
  void SetSbdInv(const QString& Text) { Store(QStringLiteral("SbdInv"), FSbdInv, Text); }

private:
  static void Store(const QString& Key, QString& Value, const QString& Text);
  QString FOsn, FMesto, FNalich, FSbdInv;
};

inline const QString kStorRepSection = QStringLiteral("StorRepSect");

// Made on first use, kept to the end of the program.
TStorRepCfg* StorRepCfg();
TStorInvTitRepCfg* StorInvTitRepCfg();
// Forgets both, so that the next use reads them again (tests, a change of database).
void ResetStorRepCfg();

// Print variants of stock documents by number (0..12); empty past the list.
QString PrintVariantName(int N);
inline constexpr int PrintVariantCount() { return 13; }
