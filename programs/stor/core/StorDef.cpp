/*
 * Holds the definitions of stock cards and stock documents, the section that owns them and the
 * stored settings of the stock reports. The section has one list for each kind of definition; a
 * list queries the database when it is activated, and each item reads its own record while it is
 * constructed. The section's workplace decides which definitions are marked as used, so changing
 * it reloads the active lists. The section also copies user rights into its own members whenever
 * they change, and finds out once whether NumReg is text or a number. Report settings are created
 * on first use, kept in memory and written through to the settings store when changed.
 */
#include "StorDef.h"
#include "LiveRights.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomMainForm.h"
#include "Firm.h"
#include "SqlUtils.h"
#include "StorRec.h"
#include "StrUtils.h"
#include "UsrRights.h"

#include <algorithm>

// ---- items ----

TStorDefItem::TStorDefItem(TStorDefList* Collection, int Key) : FCollection(Collection), FKey(Key) {}

TStorDefItem::~TStorDefItem() = default;

// The base has no record to offer, so ReadRecord throws for a class that does not override this.
std::unique_ptr<TTableRec> TStorDefItem::CreateRecord() { return nullptr; }

// Creates the record, puts the item's key into its primary field and reads the row. A missing
// record, key field or row all end in the same error, so a constructed definition has its data.
void TStorDefItem::ReadRecord() {
  FRecord = CreateRecord();
  bool found = false;
  if (FRecord)
    if (TFldRec* key = FRecord->FindField(FRecord->PrimaryFields())) {
      // The values are cleared before the key is set; the other way round the key would be wiped.
      FRecord->ClearValues();
      key->SetAsInteger(FKey);
      found = FRecord->Read();
    }
  if (!found) throw EAmbError(QStringLiteral("Нет описания типа: %1").arg(FKey));
}

// A column the database does not have reads as 0, so Flag sees an optional setting as switched
// off.
int TStorDefItem::IntOf(const QString& Name) const {
  if (!FRecord || Name.isEmpty()) return 0;
  const TFldRec* f = FRecord->FindField(Name);
  return f ? f->GetAsInteger() : 0;
}

bool TStorDefItem::Flag(const QString& Name) const { return IntOf(Name) != 0; }

QString TStorDefItem::GetName() const {
  const TFldRec* f = FRecord ? FRecord->FindField(QStringLiteral("name")) : nullptr;
  return f ? f->GetAsString() : QString();
}

// The destination follows the source unless the source count is editable in its own right; then
// the two may differ. True means Dst was changed. SyncEdp and SyncCnt keep the same rule.
bool TStorDefItem::SyncPac(int& Dst, int Src) const {
  if (Dst == Src || CntSrcEditable()) return false;
  Dst = Src;
  return true;
}

bool TStorDefItem::SyncEdp(Quantity& Dst, Quantity Src) const {
  if (Dst == Src || CntSrcEditable()) return false;
  Dst = Src;
  return true;
}

bool TStorDefItem::SyncCnt(Quantity& Dst, Quantity Src) const {
  if (Dst == Src || CntSrcEditable()) return false;
  Dst = Src;
  return true;
}

// The side that can be edited overwrites the one that cannot, so either argument may change. With
// source 10 and destination 12, and only the destination editable, the source becomes 12. If both
// or neither can be edited, the difference stays and the result is false.
bool TStorDefItem::SyncCost(Currency& Dst, Currency& Src) const {
  if (Dst == Src) return false;
  const bool src = CostSrcEditable(), dst = CostDstEditable();
  if (src && !dst) {
    Dst = Src;
    return true;
  }
  if (dst && !src) {
    Src = Dst;
    return true;
  }
  return false;
}

// Works like SyncCost, but the destination side is judged by whether its sum can be edited, not
// its cost.
bool TStorDefItem::SyncSum(Currency& Dst, Currency& Src) const {
  if (Dst == Src) return false;
  const bool src = CostSrcEditable(), dstSum = DstSumEditable();
  if (src && !dstSum) {
    Dst = Src;
    return true;
  }
  if (!src && dstSum) {
    Src = Dst;
    return true;
  }
  return false;
}

// The record is read here and not in the base constructor, where the virtual CreateRecord would
// not yet reach this class.
TStorCardType::TStorCardType(TStorDefList* Collection, int Key) : TStorDefItem(Collection, Key) { ReadRecord(); }

namespace {

// The definitions are read from the section's database (the current one without a section).
QString DefDatabase(const TStorDefList* List) {
  return List && List->Section() ? List->Section()->GetDatabaseName() : QString();
}

}  // namespace

std::unique_ptr<TTableRec> TStorCardType::CreateRecord() { return std::make_unique<TStorCardDefRec>(DefDatabase(Collection())); }

// LoadApDefs runs on the record's own query, so ReadRecord has to come first.
TStorDocType::TStorDocType(TStorDefList* Collection, int Key) : TStorDefItem(Collection, Key) {
  ReadRecord();
  LoadApDefs();
}

TStorDocType::~TStorDocType() = default;

std::unique_ptr<TTableRec> TStorDocType::CreateRecord() { return std::make_unique<TStorDocDefRec>(DefDatabase(Collection())); }

// Borrows the record's query, closing it before and after, and turns each storapdef row of this
// document type into an owned object.
void TStorDocType::LoadApDefs() {
  TAmbQuery* q = Record()->Query();
  q->Close();
  q->SQL().Assign({QStringLiteral("SELECT * FROM storapdef"), QStringLiteral("WHERE defcode=") + SqlIntLiteral(Key())});
  RunQuery(q, true);
  for (q->First(); !q->Eof(); q->Next()) {
    auto def = std::make_unique<TStorApDef>();
    def->DefCode = Key();
    def->SetApType(q->FieldByName(QStringLiteral("ApType"))->AsInteger());
    // Flag set 0 is the destination side, 1 the source side.
    def->SetFlags(0, q->FieldByName(QStringLiteral("Dst"))->AsInteger());
    def->SetFlags(1, q->FieldByName(QStringLiteral("Src"))->AsInteger());
    FApDefs.push_back(std::move(def));
  }
  q->Close();
}

// Asks the database on each call instead of going through the card list, so it does not depend on
// that list being active. A missing card definition gives false.
bool TStorDocType::DstShowsLocations() const {
  TAmbQuery* q = Record()->Query();
  q->Close();
  q->SQL().Assign({QStringLiteral("SELECT IsMesto FROM storcarddef"), QStringLiteral("WHERE KeyCard=") + SqlIntLiteral(DstCardDef())});
  RunQuery(q, true);
  const bool shows = !q->Eof() && q->Fields(0)->AsInteger() != 0;
  q->Close();
  return shows;
}

// Tells whether the column exists in the record, not whether it is set; a null card type gives
// false.
bool CardTypeHasByCostDst(const TStorCardType* CardType) {
  return CardType && CardType->Record()->FindField(QStringLiteral("ByCostDst")) != nullptr;
}

// The first test also covers a null CardType, so the later ones may dereference it.
bool CardTypeAveragesByDst(const TStorCardType* CardType) {
  return CardTypeHasByCostDst(CardType) && CardType->IntOf(QStringLiteral("Cost")) == 2 && CardType->Flag(QStringLiteral("ByCostDst"));
}

// ---- lists ----

TStorDefList::TStorDefList(TStorSection* Section) : FSection(Section) {}

TStorDefList::~TStorDefList() = default;

// Setting the present state again does nothing, so a reload means switching off and then on.
// FActive changes only after Load returns: if Load throws, the list stays inactive and the next
// activation tries again.
void TStorDefList::SetActive(bool Value) {
  if (Value == FActive) return;
  if (Value) {
    Load();
  } else {
    Clear();
  }
  FActive = Value;
}

// The list keeps ownership, so the pointer must not be held across a reload.
TStorDefItem* TStorDefList::FindByKey(int Key) const {
  for (const auto& i : FItems)
    if (i->Key() == Key) return i.get();
  return nullptr;
}

int TStorDefList::UsedCount() const {
  int n = 0;
  for (const auto& i : FItems) n += i->Used ? 1 : 0;
  return n;
}

// N counts from zero over the used items only. With items used, unused, used, N=1 passes the
// first, skips the second without counting it and returns the third.
TStorDefItem* TStorDefList::UsedItem(int N) const {
  for (const auto& i : FItems)
    if (i->Used && N-- == 0) return i.get();
  return nullptr;
}

// The result is empty when nothing is used, which matters to a caller that puts it into an SQL IN
// list.
QString TStorDefList::UsedKeyList() const {
  QString keys;
  for (const auto& i : FItems)
    if (i->Used) AppendDelimited(keys, QStringLiteral(","), QString::number(i->Key()));
  return keys;
}

QString TStorDefList::Place() const { return FSection ? FSection->GetPlace() : QString(); }

QString TStorDefList::DatabaseName() const {
  const QString name = FSection ? FSection->GetDatabaseName() : QString();
  return name.isEmpty() ? CurrentDatabaseName() : name;
}

namespace {

// Keys and workplace marks of one kind of definition, in the menus' order.
template <class TItem>
void LoadDefs(TStorDefList* List, std::vector<std::unique_ptr<TStorDefItem>>& Items, const QStringList& Sql, const QString& Database) {
  // The rows are gathered and the query closed before any item is built, because each item runs
  // queries of its own. The old items are dropped only after the query has succeeded.
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SQL().Assign(Sql);
  RunQuery(&q, true);
  std::vector<std::pair<int, bool>> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    // The statement passed in must have the key as its first column and a column named doc_id.
    const int key = q.Fields(0)->AsInteger();
    // The outer join leaves doc_id NULL for a definition not bound to the workplace, and that has
    // to count as unused.
    const bool used = q.FieldByName(QStringLiteral("doc_id"))->AsInteger() != 0;
    // A definition bound twice to the workplace comes once.
    auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == key; });
    // DISTINCT covers doc_id as well, so a definition bound with doc_id 11 and 12 arrives as two
    // rows. The first fixes its place in the order, and a non-zero doc_id in either makes it used.
    if (same == rows.end())
      rows.emplace_back(key, used);
    else
      same->second = same->second || used;
  }
  q.Close();
  Items.clear();
  for (const auto& [key, used] : rows) {
    auto item = std::make_unique<TItem>(List, key);
    item->Used = used;
    Items.push_back(std::move(item));
  }
}

}  // namespace

// The type and workplace conditions belong to the join. In a WHERE clause they would remove the
// unbound definitions, which are to stay in the list with Used false.
void TCardDefList::Load() {
  LoadDefs<TStorCardType>(this, FItems,
                          {QStringLiteral("SELECT DISTINCT"), QStringLiteral("Def.keycard,Def.name,p.doc_id"),
                           QStringLiteral("FROM storcarddef Def"), QStringLiteral("LEFT OUTER JOIN storplace p ON p.codedef=Def.keycard"),
                           QStringLiteral("AND p.type=1"), QStringLiteral("AND p.place=") + SqlStrLiteral(Place()),
                           QStringLiteral("ORDER BY Def.name,Def.keycard")},
                          DatabaseName());
}

// GrpNum is optional in the database, so a probe record is asked for it first. When present it
// goes into both the SELECT list and the ORDER BY, since SELECT DISTINCT can sort only by selected
// expressions.
void TDocDefList::Load() {
  bool hasGrp = false;
  {
    TStorDocDefRec probe(DatabaseName());
    hasGrp = probe.FindField(QStringLiteral("GrpNum")) != nullptr;
  }
  const QString grp = hasGrp ? QStringLiteral("Def.GrpNum,") : QString();
  LoadDefs<TStorDocType>(this, FItems,
                         {QStringLiteral("SELECT DISTINCT"), QStringLiteral("Def.keydoc,Def.name,") + grp + QStringLiteral("p.doc_id"),
                          QStringLiteral("FROM stordocdef Def"), QStringLiteral("LEFT OUTER JOIN storplace p ON p.codedef=Def.keydoc"),
                          QStringLiteral("AND p.type=2"), QStringLiteral("AND p.place=") + SqlStrLiteral(Place()),
                          QStringLiteral("ORDER BY ") + grp + QStringLiteral("Def.name,Def.keydoc")},
                         DatabaseName());
}

// ---- section ----

namespace {

// Uses the lookup that does not throw, so without a stock section the answer is simply false. True
// needs a document type with an editable source cost and a source card type whose Cost is 2.
bool DocTypeAveragesSourceOf(int DefCode) {
  TStorSection* s = FindStorSection();
  if (!s) return false;
  const TStorDocType* type = s->DocDefs().FindDoc(DefCode);
  if (!type || !type->CostSrcEditable()) return false;
  const TStorCardType* card = s->CardDefs().FindCard(type->SrcCardDef());
  return card && card->IntOf(QStringLiteral("Cost")) == 2;
}

// The initialiser runs at program start and does the registration; the variable exists to trigger
// it.
const bool GRegistered = [] {
  RegisterArmSection(ArmSectionClass<TStorSection>(), kStorSectionName, kStorRightsGroup);
  InstallStorDefHooks();
  return true;
}();

}  // namespace

void InstallStorDefHooks() { StorHooks::DocTypeAveragesSource = DocTypeAveragesSourceOf; }

TStorSection::TStorSection()
    : FCardDefs(std::make_unique<TCardDefList>(this)), FDocDefs(std::make_unique<TDocDefList>(this)) {
  DeclareFields();
}

// FRights points into a database object that the section does not own and that may already be
// destroyed, hence the check before it is used. After Close it is null.
TStorSection::~TStorSection() {
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TStorSection, &TStorSection::RightsChanged>, this);
}

void TStorSection::DeclareFields() { Record()->DeclareFields({"Place CHAR(10)", "ShowProvEnd INT"}); }

// CHAR(10) pads with spaces, and the trimmed value is what the SQL conditions compare.
QString TStorSection::GetPlace() const { return FieldByName(QStringLiteral("Place"))->GetAsString().trimmed(); }

void TStorSection::SetPlace(const QString& Value) { FieldByName(QStringLiteral("Place"))->SetAsString(Value); }

int TStorSection::GetShowProvEnd() const { return FieldByName(QStringLiteral("ShowProvEnd"))->GetAsInteger(); }

void TStorSection::SetShowProvEnd(int Value) { FieldByName(QStringLiteral("ShowProvEnd"))->SetAsInteger(Value); }

void TStorSection::FieldChanged(TFldRec* Field) {
  // Another workplace uses other definitions.
  if (Field->FieldName().compare(QStringLiteral("Place"), Qt::CaseInsensitive) == 0) ReloadLists();
}

// Only active lists are reloaded; an inactive one picks up the new workplace when it is first
// activated. Item pointers taken from a reloaded list are invalid afterwards.
void TStorSection::ReloadLists() {
  for (TStorDefList* l : {static_cast<TStorDefList*>(FCardDefs.get()), static_cast<TStorDefList*>(FDocDefs.get())})
    if (l->Active()) {
      l->SetActive(false);
      l->SetActive(true);
    }
}

// Without an installed editor hook nothing is edited and the result is false.
bool TStorSection::EditSettings() { return StorHooks::EditStorSettings && StorHooks::EditStorSettings(*this); }

bool TStorSection::Open() {
  DetectFirmRefTables();
  if (!TRecArmSection::Open()) return false;
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(kStorRightsGroup);
  // Subscribes once even if Open is called again. With neither an own nor a current database there
  // is no subscription, and the rights members keep their values.
  if (!FRights)
    if (TAmbDatabase* db = Database() ? Database() : CurrentDatabase()) {
      FRights = &db->Rights();
      // Runs at once when the rights are loaded already.
      FRights->AddNotify(RightsNotifyOf<TStorSection, &TStorSection::RightsChanged>, this);
    }
  return true;
}

// Clearing FRights lets a later Open subscribe again and leaves the destructor nothing to remove.
void TStorSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TStorSection, &TStorSection::RightsChanged>, this);
  FRights = nullptr;
  TRecArmSection::Close();
}

// Asking has a side effect: both definition lists are loaded if they were not active.
bool TStorSection::IsUsed() {
  FCardDefs->SetActive(true);
  FDocDefs->SetActive(true);
  return true;
}

void TStorSection::RightsChanged(TUsrRights& Rights) {
  // Each right is read in its own try block, so one that fails to convert does not keep the others
  // from being updated. A right that is not found leaves its member unchanged.
  auto read = [&](const char* Name, auto Apply) {
    try {
      if (const TUsrRight* r = Rights.FindRight(kStorRightsGroup, QString::fromUtf8(Name))) Apply(*r);
    } catch (const std::exception&) {
      // The earlier value stays.
    }
  };
  read("Первичные документы", [&](const TUsrRight& r) { DocLevel = r.GetAsInteger(); });
  read("Настройка картотек", [&](const TUsrRight& r) { CanSetupCardFiles = r.GetAsBoolean(); });
  read("Изменение начальных остатков", [&](const TUsrRight& r) { CanEditOpening = r.GetAsBoolean(); });
  read("Изменение выделенных утилитой", [&](const TUsrRight& r) { CanEditSelected = r.GetAsBoolean(); });
}

// NumReg is a string field in some databases and not in others, so the record's field class is
// examined once and remembered. The flag is set last: if the probe throws, the next call repeats
// it. A missing or non-string field counts as a number with width 0.
void TStorSection::ProbeNumReg() {
  if (FNumRegProbed) return;
  TStorDocRec doc(GetDatabaseName());
  const auto* f = dynamic_cast<const TFldString*>(doc.FindField(QStringLiteral("NumReg")));
  FNumRegIsString = f != nullptr;
  FNumRegWidth = f ? f->Size() : 0;
  FNumRegProbed = true;
}

bool TStorSection::NumRegIsString() {
  ProbeNumReg();
  return FNumRegIsString;
}

int TStorSection::NumRegWidth() {
  ProbeNumReg();
  return FNumRegWidth;
}

// Text is right-aligned to the column's width so that it can be compared and sorted like a number;
// a numeric column takes the expression unchanged.
QString TStorSection::FormatNumReg(const QString& Expr) {
  return NumRegIsString() ? SqlRightAlignExpr(Expr, NumRegWidth()) : Expr;
}

// Text that is not a whole number reads as 0: " 42 " gives 42, while "42a" and an empty string
// give 0.
int TStorSection::GetNumRegInt(const TFldsRec& Rec) {
  const TFldRec* f = Rec.FieldByName(QStringLiteral("NumReg"));
  if (!NumRegIsString()) return f->GetAsInteger();
  bool ok = false;
  const int n = f->GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

// A string column stores the text exactly as given, spaces included. A numeric one stores its
// number, or 0 when the text is not one, as with "A-7".
void TStorSection::SetNumRegText(TFldsRec& Rec, const QString& Text) {
  TFldRec* f = Rec.FieldByName(QStringLiteral("NumReg"));
  if (NumRegIsString()) {
    f->SetAsString(Text);
    return;
  }
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  f->SetAsInteger(ok ? n : 0);
}

// A string column of width 10 gives VARCHAR(10), so a column declared with this type has the width
// of the document's own.
QString TStorSection::NumRegSqlType() {
  return NumRegIsString() ? QStringLiteral("VARCHAR(%1)").arg(NumRegWidth()) : QStringLiteral("INT");
}

QString TStorSection::NumRegColumnDecl() { return QStringLiteral("NumReg ") + NumRegSqlType() + QStringLiteral(" NULL"); }

// Returns null when there is no current arm, no such section, or a section of another class under
// that name; StorSection throws in the same cases.
TStorSection* FindStorSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TStorSection*>(arm->FindSection(kStorSectionName)) : nullptr;
}

TStorSection* StorSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Секция %1 не найдена").arg(kStorSectionName));
  auto* s = dynamic_cast<TStorSection*>(arm->SectionByName(kStorSectionName));
  if (!s) throw EAmbError(QStringLiteral("Секция %1 не найдена").arg(kStorSectionName));
  return s;
}

// ---- report configuration ----

namespace {

// Each stem serves two keys, one ending in Dol and one in FIO. The texts are part of the stored
// keys, so changing one loses sight of the values saved under it.
const char* const kStems[] = {"First", "Second", "Third", "Four", "Five", "Six", "Seven", "Vos", "Dev", "Des"};

// Without a settings store reading gives an empty string, and WriteRepKey below drops the value
// without an error.
QString ReadRepKey(const QString& Key) {
  TAmbIniFile* store = SettingsStore();
  return store ? store->ReadString(kStorRepSection, Key, QString()) : QString();
}

void WriteRepKey(const QString& Key, const QString& Value) {
  if (TAmbIniFile* store = SettingsStore()) store->WriteString(kStorRepSection, Key, Value);
}

// The pointer lives in a function-local static, so it is ready whenever it is first asked for and
// can be reset later.
std::unique_ptr<TStorRepCfg>& RepCfg() {
  static std::unique_ptr<TStorRepCfg> cfg;
  return cfg;
}

std::unique_ptr<TStorInvTitRepCfg>& InvTitCfg() {
  static std::unique_ptr<TStorInvTitRepCfg> cfg;
  return cfg;
}

}  // namespace

// Maps a position in FValues to its stored key: 1 to 10 are the Dol keys, 13 to 22 the FIO keys,
// and the tail starts at 23. Position 13 gives "FirstFIO" and 24 gives "RabDol". The eight tail
// names reach position 30, so KeyCount must not exceed 31.
QString TStorRepCfg::KeyName(int Position) {
  if (Position == 0) return QStringLiteral("MainDol");
  if (Position >= 1 && Position <= 10) return QLatin1String(kStems[Position - 1]) + QStringLiteral("Dol");
  if (Position == 11) return QStringLiteral("BuhFIO");
  if (Position == 12) return QStringLiteral("MainFIO");
  if (Position >= 13 && Position <= 22) return QLatin1String(kStems[Position - 13]) + QStringLiteral("FIO");
  static const char* const tail[] = {"RabFio", "RabDol", "Vidd", "TMC", "NumPrik", "DatePrik", "BegDate", "EndDate"};
  if (Position >= 23 && Position < KeyCount) return QLatin1String(tail[Position - 23]);
  return QString();
}

TStorRepCfg::TStorRepCfg() {
  // Values are appended in position order, so the index in FValues equals the position KeyName
  // takes.
  for (int i = 0; i < KeyCount; ++i) FValues << ReadRepKey(KeyName(i));
  // The legal entity's own chief accountant comes first, in memory only.
  TFirmAttr attr;
  try {
    // 11 is the position of "BuhFIO" in KeyName.
    if (attr.Load(CurrentFirmCode()) && attr.HasBuhFIO && !attr.BuhFIO.trimmed().isEmpty()) FValues[11] = attr.BuhFIO;
  } catch (const std::exception&) {
    // Without the legal entity the stored name stays.
  }
}

QString TStorRepCfg::Value(const QString& Key) const {
  for (int i = 0; i < KeyCount; ++i)
    if (KeyName(i).compare(Key, Qt::CaseInsensitive) == 0) return FValues.at(i);
  return QString();
}

// Updates memory and the store together. The position is not checked here, so callers must pass a
// valid one.
void TStorRepCfg::Store(int Position, const QString& Text) {
  FValues[Position] = Text;
  WriteRepKey(KeyName(Position), Text);
}

// An unknown key is ignored. A text that differs only in letter case counts as unchanged and is
// not written.
void TStorRepCfg::SetValue(const QString& Key, const QString& Text) {
  for (int i = 0; i < KeyCount; ++i)
    if (KeyName(i).compare(Key, Qt::CaseInsensitive) == 0) {
      if (FValues.at(i).compare(Text, Qt::CaseInsensitive) != 0) Store(i, Text);
      return;
    }
}

QString TStorRepCfg::DolOf(int N) const { return N >= 0 && N <= 10 ? Value(DolPosition(N)) : QString(); }

QString TStorRepCfg::FioOf(int N) const { return N >= 0 && N <= 10 ? Value(FioPosition(N)) : QString(); }

// The space is added even when both parts are empty, so the result is never an empty string.
QString TStorRepCfg::DolFioOf(int N) const { return DolOf(N) + QLatin1Char(' ') + FioOf(N); }

QString TStorRepCfg::HeadLine() const { return DolFioOf(0); }

// The comparison is exact, so a change of letter case is stored here, unlike in SetValue. An N
// outside 0 to 10 is ignored.
void TStorRepCfg::SetDolOf(int N, const QString& Text) {
  if (N >= 0 && N <= 10 && Value(DolPosition(N)) != Text) Store(DolPosition(N), Text);
}

void TStorRepCfg::SetFioOf(int N, const QString& Text) {
  if (N >= 0 && N <= 10 && Value(FioPosition(N)) != Text) Store(FioPosition(N), Text);
}

TStorInvTitRepCfg::TStorInvTitRepCfg()
    : FOsn(ReadRepKey(QStringLiteral("Osn"))),
      FMesto(ReadRepKey(QStringLiteral("Mesto"))),
      FNalich(ReadRepKey(QStringLiteral("Nalich"))),
      FSbdInv(ReadRepKey(QStringLiteral("SbdInv"))) {}

// Value refers to the member that belongs to Key, so memory and store change together, and only
// when the text differs by more than letter case.
void TStorInvTitRepCfg::Store(const QString& Key, QString& Value, const QString& Text) {
  if (Value.compare(Text, Qt::CaseInsensitive) == 0) return;
  Value = Text;
  WriteRepKey(Key, Text);
}

// The first call reads all keys from the store; the pointer stays valid until ResetStorRepCfg.
TStorRepCfg* StorRepCfg() {
  if (!RepCfg()) RepCfg() = std::make_unique<TStorRepCfg>();
  return RepCfg().get();
}

TStorInvTitRepCfg* StorInvTitRepCfg() {
  if (!InvTitCfg()) InvTitCfg() = std::make_unique<TStorInvTitRepCfg>();
  return InvTitCfg().get();
}

// The next request reads the store afresh. Pointers obtained earlier from either function are
// invalid after this.
void ResetStorRepCfg() {
  RepCfg().reset();
  InvTitCfg().reset();
}

// The position in the array is the variant's number, so 2 gives "SchFac", and reordering would
// change what stored or passed numbers mean. PrintVariantCount must not exceed the 13 names here.
QString PrintVariantName(int N) {
  static const char* const names[] = {"Fact",   "InMove",   "SchFac",  "ActSp",    "Nakl",      "NaklMatOut", "ActSpMC",
                                      "KartM17", "PayInform", "fos_1b", "TrNklM11", "SpravHead", "Vedomost"};
  return N >= 0 && N < PrintVariantCount() ? QLatin1String(names[N]) : QString();
}
