/*
 * Loads a user's rights from the database into a tree of typed values and turns single rights into
 * sets of allowed actions. TUsrRights is the root: its settings can change only while it is
 * inactive, and activating it runs one query, builds the tree and then calls the registered
 * handlers. Each right owns a list of sub-rights, and a path of names joined by backslashes leads
 * down to it. A right's choice list must be in place before its value, because kinds 2 and 3 look
 * the value up in that list.
 */
#include "UsrRights.h"
#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <QtCore/QtDebug>
#include <algorithm>
#include <cmath>

namespace {

// These words are the text form of a boolean right as well as its choice list, so text is matched
// against exactly this spelling.
const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

// The old server kept VARCHAR values without their trailing blanks.
QString RightTrimmed(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return s.left(n);
}

// TStringList.IndexOf: the first entry equal ignoring case, -1 when absent.
int ListIndexOf(const QStringList& list, const QString& s) {
  for (int i = 0; i < list.size(); ++i)
    if (list[i].compare(s, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TUsrRight

TUsrRight::TUsrRight(TUsrRightsList* Collection)
    : FCollection(Collection), FSubRights(std::make_unique<TUsrRightsList>(this)) {}

TUsrRight::~TUsrRight() = default;

TUsrRight* TUsrRight::Parent() const { return FCollection ? FCollection->Owner() : nullptr; }

// The right's own name is left out: for C inside B inside A the path is "A\B". That is the form
// FindRight takes as its group.
QString TUsrRight::GetPath() const {
  QStringList names;
  for (TUsrRight* p = Parent(); p; p = p->Parent()) names.prepend(p->Name);
  return names.join(QLatin1Char('\\'));
}

int TUsrRight::GetIntValue() const { return 0; }
bool TUsrRight::GetAsBoolean() const { return GetIntValue() != 0; }
int TUsrRight::GetAsInteger() const { return GetIntValue(); }
double TUsrRight::GetAsFloat() const { return GetIntValue(); }
QString TUsrRight::GetAsString() const { return Text; }
QString TUsrRight::GetDisplayText() const { return Text; }
Variant TUsrRight::GetAsVariant() const { return Variant(Text); }
bool TUsrRight::IsIn(const QString& S) const { return Text.contains(S); }
void TUsrRight::VarListChanged() {}

// Writes only when the truth value changes, so setting true on a right whose integer is 3 keeps
// the 3 instead of lowering it to 1.
void TUsrRight::SetAsBoolean(bool B) {
  if (B != GetAsBoolean()) SetAsInteger(B ? 1 : 0);
}

void TUsrRight::SetAsInteger(int N) {
  if (N != GetIntValue()) StoreIntValue(N);
}

// Truncates toward zero: 2.9 is stored as 2 and -2.9 as -2.
void TUsrRight::SetAsFloat(double X) { SetAsInteger(static_cast<int>(std::trunc(X))); }
void TUsrRight::SetAsString(const QString& S) { Text = S; }
void TUsrRight::SetDisplayText(const QString& S) { Text = S; }

// A null list empties the choices. The right's own list is left alone, since there is nothing to
// copy.
void TUsrRight::SetVarList(const QStringList* List) {
  if (List == &FVarList) return;
  AssignVarList(List ? *List : QStringList());
}

void TUsrRight::SetValueAt(const QString&, bool) {}
void TUsrRight::StoreIntValue(int) {}

// The list is stored before VarListChanged runs, because the kinds derive their index or chosen
// entries from the new FVarList there.
void TUsrRight::AssignVarList(const QStringList& List) {
  FVarList = List;
  VarListChanged();
}

// The choices are set before the value: kinds 2 and 3 drop words that are not in FVarList, so the
// other order would lose the value. An empty value means the user has none of his own, and
// RowDefault steps in; after LoadSql that may already be the group's value.
void TUsrRight::LoadFromRow(const QString& RowName, bool RowIsGroup, int RowKey, const QString& RowVarList,
                            const QString& RowValue, const QString& RowDefault) {
  Name = RowName;
  IsGroup = RowIsGroup;
  Key = RowKey;
  SetVarListText(RowVarList);
  SetAsString(RowValue.isEmpty() ? RowDefault : RowValue);
  DefaultText = RowDefault;
}

void TUsrRight::SetVarListText(const QString& S) {
  QStringList list;
  if (!S.isEmpty()) {
    // An empty list text takes over the parent's choices, but only from a parent of the same kind.
    // This relies on the parent having been loaded first, which the order of LoadSql's rows
    // provides.
    SplitToStrings(S, list, QStringLiteral(";"));
  } else if (TUsrRight* parent = Parent(); parent && parent->Kind == Kind) {
    list = parent->FVarList;
  }
  AssignVarList(list);
}

// ---------------------------------------------------------------------------------------------
// TBooleanRight

TBooleanRight::TBooleanRight(TUsrRightsList* Collection) : TUsrRight(Collection) {
  Kind = 1;
  VarListChanged();
}

int TBooleanRight::GetIntValue() const { return Value ? 1 : 0; }
bool TBooleanRight::GetAsBoolean() const { return Value; }
int TBooleanRight::GetAsInteger() const { return Value ? 1 : 0; }
QString TBooleanRight::GetAsString() const { return Value ? kYes : kNo; }
QString TBooleanRight::GetDisplayText() const { return QLatin1Char('"') + GetAsString() + QLatin1Char('"'); }
Variant TBooleanRight::GetAsVariant() const { return Variant(Value); }

// Answers for both words: a false right is "in" the No word and its synonyms. The match is exact,
// and other text gives false whatever the value is.
bool TBooleanRight::IsIn(const QString& S) const {
  if (S == kYes || S == QLatin1String("True") || S == QLatin1String("1")) return Value;
  if (S == kNo || S == QLatin1String("False") || S == QLatin1String("0")) return !Value;
  return false;
}

// Replaces whatever list was assigned with the two fixed words, No first, so that positions 0 and
// 1 agree with GetIntValue.
void TBooleanRight::VarListChanged() {
  if (FFilling) return;
  FFilling = true;
  FVarList = QStringList{kNo, kYes};
  FFilling = false;
}

void TBooleanRight::SetAsBoolean(bool B) { Value = B; }
void TBooleanRight::SetAsInteger(int N) { Value = N != 0; }

// Text other than these three spellings, empty text included, gives false.
void TBooleanRight::SetAsString(const QString& S) {
  Value = S == kYes || S == QLatin1String("True") || S == QLatin1String("1");
}

// A boolean right's choices are fixed, so a list from outside is ignored.
void TBooleanRight::SetVarList(const QStringList*) {}

void TBooleanRight::SetValueAt(const QString& S, bool Flag) {
  SetAsString(S);
  Value = Flag;
}

void TBooleanRight::StoreIntValue(int N) { Value = N != 0; }

// ---------------------------------------------------------------------------------------------
// TRGroupRight

TRGroupRight::TRGroupRight(TUsrRightsList* Collection) : TUsrRight(Collection) { Kind = 2; }

int TRGroupRight::GetIntValue() const { return Index; }
Variant TRGroupRight::GetAsVariant() const { return Variant(Index); }

bool TRGroupRight::IsIn(const QString& S) const {
  if (FVarList.isEmpty() || Index < 0 || Index >= FVarList.size()) return false;
  return FVarList[Index].compare(S, Qt::CaseInsensitive) == 0;
}

// Finds the current text in the new list. With Text "B", the list "A;B;C" gives index 1, while
// "A;C" has no match and the index falls back to 0; Text itself is kept.
void TRGroupRight::VarListChanged() { Index = std::max(ListIndexOf(FVarList, Text), 0); }

void TRGroupRight::SetAsString(const QString& S) {
  if (S == Text) return;
  const int i = ListIndexOf(FVarList, S);
  // A word outside the list leaves both Text and Index as they were, so the two stay in step.
  if (i < 0) return;
  Text = S;
  Index = i;
}

// Clearing a flag does nothing: one entry is replaced only by choosing another.
void TRGroupRight::SetValueAt(const QString& S, bool Flag) {
  if (Flag) SetAsString(S);
}

void TRGroupRight::StoreIntValue(int N) {
  // Also rejects every number while the list is empty, so FVarList[N] below is in range.
  if (N < 0 || N >= FVarList.size()) return;
  Index = N;
  Text = FVarList[N];
}

// ---------------------------------------------------------------------------------------------
// TSetOfRight

TSetOfRight::TSetOfRight(TUsrRightsList* Collection) : TUsrRight(Collection) { Kind = 3; }

// A single chosen entry is reported by its index, and nothing chosen by -1, since 0 is the index
// of the first entry. Whether a certain entry is chosen is a question for IsIn.
int TSetOfRight::GetIntValue() const {
  if (Indices.Count() == 1) return Indices[0];
  if (Indices.Count() == 0) return -1;
  return Indices.Count();
}

Variant TSetOfRight::GetAsVariant() const { return Variant(Text); }

bool TSetOfRight::IsIn(const QString& S) const {
  const int i = ListIndexOf(FVarList, S);
  return i >= 0 && Indices.IndexOf(i) >= 0;
}

// Reads the text again against the new list, so that Indices never points past its end; words the
// new list lacks disappear from Text too.
void TSetOfRight::VarListChanged() { SetAsString(Text); }

void TSetOfRight::SetAsString(const QString& S) {
  Indices.Clear();
  // Built aside because S can be Text itself, as it is when VarListChanged calls this. Empty parts
  // and unknown words are passed over: with the choices "A;B", the text "B;;X" leaves only B
  // chosen.
  QString text;
  for (const QString& part : S.split(QLatin1Char(';'))) {
    if (part.isEmpty()) continue;
    const int i = ListIndexOf(FVarList, part);
    if (i < 0) continue;
    Indices.Add(i);
    AppendDelimited(text, QStringLiteral(";"), part);
  }
  Text = text;
}

void TSetOfRight::SetValueAt(const QString& S, bool Flag) {
  // From here on the entry's state really changes, so an entry already chosen is not added a
  // second time. An unknown word counts as not chosen and ends here or at the next check.
  if (Flag == IsIn(S)) return;
  const int i = ListIndexOf(FVarList, S);
  if (i < 0) return;
  if (Flag) Indices.Add(i);
  else Indices.Remove(i);
  // Text is rebuilt in the order of the choice list, not in the order of choosing: with "A;B;C"
  // and C chosen, adding A gives "A;C". The sorting is done on a copy, so Indices keeps its own
  // order.
  std::vector<int> order;
  for (int k = 0; k < Indices.Count(); ++k) order.push_back(Indices[k]);
  std::sort(order.begin(), order.end());
  QStringList chosen;
  for (int k : order) chosen << FVarList[k];
  Text = chosen.join(QLatin1Char(';'));
}

// Makes N the only chosen entry, dropping the others; a number out of range changes nothing.
void TSetOfRight::StoreIntValue(int N) {
  if (N < 0 || N >= FVarList.size()) return;
  Indices.Clear();
  Indices.Add(N);
  Text = FVarList[N];
}

// ---------------------------------------------------------------------------------------------
// TStringRight, TListRight

TStringRight::TStringRight(TUsrRightsList* Collection) : TUsrRight(Collection) { Kind = 4; }
// The TStringRight constructor has already set Kind to 4, so the 5 has to be set after it.
TListRight::TListRight(TUsrRightsList* Collection) : TStringRight(Collection) { Kind = 5; }

// Stays 0 even when the text is a number, which GetAsInteger parses instead. RightToAccessSet
// reads this value, so a right of kind 4 yields no actions there.
int TStringRight::GetIntValue() const { return 0; }
bool TStringRight::GetAsBoolean() const { return GetAsInteger() != 0; }

// Blanks around the number are ignored. Text that is no whole number, such as "3.5", or one too
// large for an int gives 0.
int TStringRight::GetAsInteger() const {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

double TStringRight::GetAsFloat() const {
  try {
    return Text.isEmpty() ? 0.0 : StrToFloatSep(Text.trimmed(), QChar());
  } catch (const EAmbError&) {
    return 0.0;
  }
}

Variant TStringRight::GetAsVariant() const { return Variant(Text); }
bool TStringRight::IsIn(const QString& S) const { return Text.contains(S, Qt::CaseInsensitive); }
void TStringRight::SetAsBoolean(bool B) { Text = B ? kYes : kNo; }
void TStringRight::SetAsInteger(int N) { Text = QString::number(N); }
void TStringRight::SetAsFloat(double X) { Text = FloatToStr(X); }
void TStringRight::SetAsString(const QString& S) { Text = S; }

// Adds S at the end without a separator, or cuts out its first occurrence ignoring case: clearing
// "B" in "abc" leaves "ac". The check above ensures that S is found before it is cut.
void TStringRight::SetValueAt(const QString& S, bool Flag) {
  if (Flag == IsIn(S)) return;
  if (Flag) Text += S;
  else Text.remove(Text.indexOf(S, 0, Qt::CaseInsensitive), S.size());
}

// ---------------------------------------------------------------------------------------------
// TUsrRightsList

TUsrRightsList::~TUsrRightsList() = default;

// Searches this level only; FindRight goes down the levels by calling it once for each name.
TUsrRight* TUsrRightsList::FindByName(const QString& Name) const {
  for (const auto& r : FItems)
    if (r->Name.compare(Name, Qt::CaseInsensitive) == 0) return r.get();
  return nullptr;
}

// The new right gets this list as its collection, which is how Parent finds its way up. The list
// owns the right, and the returned pointer stays valid while the list grows, until Clear. An
// unknown kind adds nothing and gives nullptr.
TUsrRight* TUsrRightsList::AddKind(int Kind) {
  std::unique_ptr<TUsrRight> r;
  switch (Kind) {
    case 0: r = std::make_unique<TUsrRight>(this); break;
    case 1: r = std::make_unique<TBooleanRight>(this); break;
    case 2: r = std::make_unique<TRGroupRight>(this); break;
    case 3: r = std::make_unique<TSetOfRight>(this); break;
    case 4: r = std::make_unique<TStringRight>(this); break;
    case 5: r = std::make_unique<TListRight>(this); break;
    default: return nullptr;
  }
  FItems.push_back(std::move(r));
  return FItems.back().get();
}

// Destroys the rights with their whole subtrees, so pointers obtained from FindRight must not be
// used afterwards.
void TUsrRightsList::Clear() { FItems.clear(); }

// ---------------------------------------------------------------------------------------------
// TURNotifyList

void TURNotifyList::Add(TRightsNotifyEvent Handler, void* Owner) {
  // Asks for room in small steps, 4 entries at a time at first and 8 once there are eight: 4, 8,
  // 16, 24.
  if (FItems.size() == FItems.capacity()) FItems.reserve(FItems.capacity() + (FItems.size() < 8 ? 4 : 8));
  FItems.emplace_back(Handler, Owner);
}

// Takes out one matching pair of handler and owner, so a pair added twice needs two removals. An
// unknown pair is ignored.
void TURNotifyList::Remove(TRightsNotifyEvent Handler, void* Owner) {
  const auto it = std::find(FItems.begin(), FItems.end(), std::make_pair(Handler, Owner));
  if (it != FItems.end()) FItems.erase(it);
}

// ---------------------------------------------------------------------------------------------
// TUsrRights

TUsrRights::TUsrRights() = default;
TUsrRights::~TUsrRights() = default;

// Guards the setters below: the loaded tree belongs to the database, user and group it was read
// for, so these may change only after deactivation.
void TUsrRights::CheckInactive() const {
  if (FActive) throw EAmbError(QStringLiteral("Rights is active"));
}

void TUsrRights::SetDatabaseName(const QString& Value) { CheckInactive(); FDatabaseName = Value; }
void TUsrRights::SetUserRegistered(bool Value) { CheckInactive(); FUserRegistered = Value; }
void TUsrRights::SetUser(int Value) { CheckInactive(); FUser = Value; }
void TUsrRights::SetUserIsGroup(bool Value) { CheckInactive(); FUserIsGroup = Value; }
void TUsrRights::SetGroup(int Value) { CheckInactive(); FGroup = Value; }

void TUsrRights::SetActive(bool Value) {
  if (Value == FActive) return;
  if (!Value) {
    Clear();
    FActive = false;
    return;
  }
  if (FDatabaseName.isEmpty()) throw EAmbError(QStringLiteral("Не определено наименование базы данных"));
  TAmbVirtualDatabase* db = DatabaseList().FindDatabase(FDatabaseName);
  if (!db || !db->Connected())
    throw EAmbError(QStringLiteral("Не найдена база данных \"%1\"").arg(FDatabaseName));
  try {
    Load();
  } catch (...) {
    // A load that fails midway leaves part of the tree behind. It is dropped and FActive stays
    // false, so activation can be tried again.
    Clear();
    throw;
  }
  // Count is read on each pass and the pair is copied, so a handler may add another one while it
  // runs. FActive is still false then, so AddNotify only stores the new handler and this loop
  // calls it, once.
  for (int i = 0; i < FNotify.Count(); ++i) {
    const auto [handler, owner] = FNotify.Items(i);
    CallHandler(handler, owner);
  }
  FActive = true;
}

void TUsrRights::CallHandler(TRightsNotifyEvent Handler, void* Owner) {
  // A failing handler must not keep the rights from loading, but its failure is not hidden.
  try {
    Handler(Owner, *this);
  } catch (const EAmbError& e) {
    qWarning().noquote() << "rights handler failed:" << e.Message();
  } catch (const std::exception& e) {
    qWarning().noquote() << "rights handler failed:" << e.what();
  } catch (...) {
    qWarning().noquote() << "rights handler failed";
  }
}

QString TUsrRights::LoadSql() const {
  // The user's own value, and in place of the default the group's value unless that is blank
  // (the old server compared it with trailing blanks ignored). One group row per right.
  QStringList lines{QStringLiteral("SELECT"),
                    QStringLiteral("Def.rkey,Def.name,Def.path,Def.kind,Def.varlst,")};
  // A user who is a group himself, or who has no group, gets the plain defaults. Otherwise, with
  // default "0", group value "2" and no value of his own, the user ends up with "2".
  const bool overlay = !FUserIsGroup && FGroup > 0;
  lines << (overlay ? QStringLiteral("COALESCE(Grp.value,Def.defval) AS defval,") : QStringLiteral("Def.defval,"));
  // The user's number is tested in the join and not in a WHERE, so a right the user has no row for
  // still comes back, with a null value.
  lines << QStringLiteral("Def.isgrp,Usr.urkey,Usr.value") << QStringLiteral("FROM DefRights Def")
        << QStringLiteral("LEFT OUTER JOIN UsrRights Usr ON Usr.defcode=Def.rkey AND Usr.usr=") + SqlIntLiteral(FUser);
  if (overlay)
    lines << QStringLiteral("LEFT OUTER JOIN LATERAL (SELECT G.value FROM UsrRights G")
          << QStringLiteral("  WHERE G.usr=") + SqlIntLiteral(FGroup) +
                 QStringLiteral(" AND G.defcode=Def.rkey AND rtrim(G.value)<>''")
          << QStringLiteral("  ORDER BY G.urkey LIMIT 1) Grp ON true");
  // Load attaches a right to a parent that must already exist. Groups therefore come first, those
  // without a path ahead of the rest, and a path before the longer ones that begin with it.
  lines << QStringLiteral("ORDER BY Def.isgrp DESC,Def.path NULLS FIRST,Def.name NULLS FIRST");
  return lines.join(QLatin1Char('\n'));
}

void TUsrRights::Load() {
  if (!FQuery) FQuery = std::make_unique<TAmbQuery>();
  FQuery->Close();
  FQuery->SetDatabaseName(FDatabaseName);
  FQuery->SQL().SetText(LoadSql());
  RunQuery(FQuery.get(), true);
  // Rows are only ever appended below, so the tree has to be empty first.
  Clear();
  for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
    const int kind = FQuery->FieldByName(QStringLiteral("kind"))->AsInteger();
    const QString path = RightTrimmed(FQuery->FieldByName(QStringLiteral("path"))->AsString());
    TUsrRightsList* list = this;
    if (!path.isEmpty()) {
      QString group, last;
      // The last name of the path is the parent itself and what precedes it is the parent's group:
      // for "A\B" the parent is B, looked up inside A.
      SplitAtLastChar(path, QLatin1Char('\\'), group, last);
      TUsrRight* parent = FindRight(group, last);
      if (!parent) continue;  // its group is missing
      list = &parent->SubRights();
    }
    TUsrRight* right = list->AddKind(kind);
    // A row of unknown kind is skipped; rights below it then find no parent and are skipped as
    // well.
    if (!right) continue;
    // Trimming turns a value made only of blanks into an empty one, for which LoadFromRow uses the
    // default.
    right->LoadFromRow(RightTrimmed(FQuery->FieldByName(QStringLiteral("name"))->AsString()),
                       FQuery->FieldByName(QStringLiteral("isgrp"))->AsInteger() != 0,
                       FQuery->FieldByName(QStringLiteral("rkey"))->AsInteger(),
                       RightTrimmed(FQuery->FieldByName(QStringLiteral("varlst"))->AsString()),
                       RightTrimmed(FQuery->FieldByName(QStringLiteral("value"))->AsString()),
                       RightTrimmed(FQuery->FieldByName(QStringLiteral("defval"))->AsString()));
  }
  FQuery->Close();
}

// Walks down one name at a time: for group "A\B" and name "C" it finds A at the top, B in A's
// list, then C in B's. One leading backslash is allowed, an empty group searches the top level,
// and a missing step gives nullptr.
TUsrRight* TUsrRights::FindRight(const QString& Group, const QString& Name) const {
  const TUsrRightsList* list = this;
  QString rest = Group;
  if (rest.startsWith(QLatin1Char('\\'))) rest.remove(0, 1);
  while (!rest.isEmpty()) {
    const qsizetype sep = rest.indexOf(QLatin1Char('\\'));
    const QString head = sep < 0 ? rest : rest.left(sep);
    rest = sep < 0 ? QString() : rest.mid(sep + 1);
    TUsrRight* r = list->FindByName(head);
    if (!r) return nullptr;
    list = &r->SubRights();
  }
  return list->FindByName(Name);
}

void TUsrRights::AddNotify(TRightsNotifyEvent Handler, void* Owner) {
  FNotify.Add(Handler, Owner);
  // Activation has already called its handlers by now, so a late one is called at once to see the
  // loaded rights.
  if (FActive) CallHandler(Handler, Owner);
}

// The owner is kept as a bare pointer, so it has to be removed before it is destroyed. No handler
// is called here.
void TUsrRights::RemoveNotify(TRightsNotifyEvent Handler, void* Owner) { FNotify.Remove(Handler, Owner); }

// ---------------------------------------------------------------------------------------------

namespace {
// Gives nullptr when no database is current or the current name is not found; the two functions
// below then do nothing.
TUsrRights* CurrentRights() {
  const QString name = CurrentDatabaseName();
  if (name.isEmpty()) return nullptr;
  TAmbDatabase* db = FindAmbDatabase(name);
  return db ? &db->Rights() : nullptr;
}
}  // namespace

void AddCurrentRightsNotify(TRightsNotifyEvent Handler, void* Owner) {
  if (TUsrRights* r = CurrentRights()) r->AddNotify(Handler, Owner);
}

// Works on the database that is current at this moment, so it must be the one that was current
// when the handler was added.
void RemoveCurrentRightsNotify(TRightsNotifyEvent Handler, void* Owner) {
  if (TUsrRights* r = CurrentRights()) r->RemoveNotify(Handler, Owner);
}

void RightToAccessSet(const TUsrRight* Right, TActionSet& Actions) {
  // Cleared before the null check, so a missing right allows nothing and no earlier content of
  // Actions survives.
  Actions.reset();
  if (!Right) return;
  if (Right->Kind == 3) {
    // Pairs the choice words of a set right with action codes. Each word is tested on its own, so
    // any combination is possible.
    static const std::pair<const char*, int> kNamed[] = {{"Просмотр", 4}, {"Добавление", 1}, {"Изменение", 2},
                                                         {"Удаление", 3}, {"Импорт", 15},    {"Экспорт", 14},
                                                         {"Печать", 6}};
    for (const auto& [name, code] : kNamed)
      if (Right->IsIn(QString::fromUtf8(name))) Actions.set(size_t(code));
  } else {
    // Levels build on each other: 1 sets action 4, 2 adds action 1, 3 adds 2, and 4 or more adds
    // 3. A boolean right that is true counts as level 1.
    const int level = Right->GetIntValue();
    if (level > 0) Actions.set(4);
    if (level > 1) Actions.set(1);
    if (level > 2) Actions.set(2);
    if (level > 3) Actions.set(3);
  }
  // Action 8 always follows action 1, whichever branch set it, so this has to come after both.
  if (Actions.test(1)) Actions.set(8);
}
