/*
 * Keeps a tree of filter fields and turns their state into SQL conditions, captions and name=value
 * lines. A field hangs directly on a filter or under a parent field, and a child finds its filter
 * and prefix through its topmost ancestor. Edits end in DoChange, which calls the hooks, and
 * SetIsOn then informs the filter. GetSql wraps the condition a kind builds, and AssignState
 * copies a field by saving and loading its lines. Free functions parse those lines and create
 * fields by class name from a registry.
 */
#include "FltField.h"
#include "AmbFormat.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "FltNumeric.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <climits>

TFltField::TFltField(QObject* Owner) : QObject(Owner) {}

// Each child's destructor unlinks it from FChildren, which is what ends the loop. Children go
// first, while they can still reach the filter through this field.
TFltField::~TFltField() {
  while (!FChildren.empty()) delete FChildren.back();
  Unlink();
}

void TFltField::Unlink() {
  // GetFilter climbs through FParent, so the filter has to be told before the links below are cut.
  if (TDBFlt* flt = GetFilter()) flt->ForgetField(this);
  if (FParent) {
    std::erase(FParent->FChildren, this);
    FParent = nullptr;
  } else if (FFilter) {
    FFilter->RemoveField(this);
  }
  FFilter = nullptr;
  // Moving a field to another filter or group also passes here, so ChangeHook has to be set again
  // afterwards.
  ChangeHook = nullptr;
}

TDBFlt* TFltField::GetFilter() const { return FParent ? FParent->GetFilter() : FFilter; }

bool TFltField::ContainsField(const TFltField* Field) const {
  for (TFltField* c : FChildren)
    if (c == Field || c->ContainsField(Field)) return true;
  return false;
}

void TFltField::SetFilter(TDBFlt* Filter) {
  if (!FParent && FFilter == Filter) return;
  Unlink();
  FFilter = Filter;
  if (Filter) Filter->AddField(this);
}

void TFltField::SetParentField(TFltField* Group) {
  // Refusing the field itself and its own descendants keeps the tree free of cycles, in which
  // GetFilter and GetPrefix would never return.
  if (Group == FParent || Group == this || (Group && ContainsField(Group))) return;
  // Read before Unlink clears the links. A null Group leaves the field in its filter, now at top
  // level.
  TDBFlt* flt = Group ? Group->GetFilter() : GetFilter();
  Unlink();
  if (Group) {
    FParent = Group;
    Group->FChildren.push_back(this);
  } else {
    FFilter = flt;
    if (flt) flt->AddField(this);
  }
}

int TFltField::GetIndex() const {
  if (FParent) {
    const auto& v = FParent->FChildren;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
  }
  if (FFilter)
    for (int i = 0; i < FFilter->GetFieldCount(); ++i)
      if (FFilter->GetField(i) == this) return i;
  return -1;
}

void TFltField::SetIndex(int Index) {
  std::vector<TFltField*>* list = FParent ? &FParent->FChildren : FFilter ? &FFilter->FFields : nullptr;
  if (!list) return;
  const int cur = GetIndex();
  // Out-of-range positions go to the nearest end: with four fields, 10 becomes 3 and -1 becomes 0.
  Index = std::clamp(Index, 0, int(list->size()) - 1);
  if (cur == Index) return;
  // Index is the final position, counted after the removal: moving A to 2 in A, B, C leaves B, C
  // and then gives B, C, A.
  list->erase(list->begin() + cur);
  list->insert(list->begin() + Index, this);
  if (TDBFlt* flt = GetFilter()) flt->Changed();
}

QString TFltField::GetPrefix() const { return FParent ? FParent->GetPrefix() : FPrefix; }

void TFltField::SetPrefix(const QString& Value) {
  // Ignored for a child, which answers with its topmost ancestor's prefix. A prefix stored before
  // joining a group is kept and counts again once the field leaves.
  if (!FParent) FPrefix = Value;
}

QString TFltField::GetQualifiedColumn() const {
  QString s = GetPrefix();
  AppendDelimited(s, QStringLiteral("."), FieldName);
  return s;
}

bool TFltField::GetValueOn(int Index) const { return Index == 0 && GetIsOn(); }
QString TFltField::GetValueTitle(int Index) const { return Index == 0 ? Title : QString(); }
QString TFltField::GetValueText(int) const { return {}; }
bool TFltField::GetValueInverted(int Index) const { return Index == 0 && FInverted; }

void TFltField::SetValueOn(int Index, bool On) {
  if (Index == 0) SetIsOn(On);
}

void TFltField::SetValueInverted(int, bool Value) { SetInverted(Value); }
void TFltField::SetValueText(int, const QString&) { DoChange(); }

bool TFltField::IsValidKey(int, QChar Key) const {
  return !IsNumeric || Key.isDigit() || Key == QLatin1Char('-');
}

void TFltField::SetOption(int Value) {
  FOption = Value;
  DoChange();
}

void TFltField::SetChoiceList(const QStringList* Strings) {
  if (Strings) ChoiceList = *Strings;
  else ChoiceList.clear();
}

void TFltField::FillDropDown(int, const QPoint&, const QString&) {}

void TFltField::DoBeforeDropDown() {
  if (OnBeforeDropDown) OnBeforeDropDown(this);
}

bool TFltField::GetIsOn() const {
  if (FChildren.empty()) return FIsOn;
  for (TFltField* c : FChildren)
    if (c->GetIsOn()) return true;
  return false;
}

void TFltField::SetIsOn(bool On) {
  if (!FChildren.empty()) {
    for (TFltField* c : FChildren) c->SetIsOn(On);
  } else {
    FIsOn = On;
  }
  DoChange();
  if (TDBFlt* flt = GetFilter()) flt->DoSetIsOn(this, On);
}

// Changing the inversion of a field that is off also switches it on, whichever way the inversion
// goes.
void TFltField::SetInverted(bool Value) {
  if (Value == FInverted) return;
  FInverted = Value;
  if (GetIsOn()) DoChange();
  else SetIsOn(true);
}

void TFltField::EnsureOn(bool Changed, int Index) {
  if (Changed && !GetValueOn(Index)) SetValueOn(Index, true);
}

void TFltField::DoChange() {
  if (ChangeHook) ChangeHook(this);
  if (OnEditChange) OnEditChange(this);
}

// A handler may replace the condition, extend it or leave it alone. A replacement is returned as
// it stands, without BuildSql or inversion. Appended text goes inside the parentheses and must
// bring its own operator: condition a=1 with value " OR a IS NULL" gives (a=1 OR a IS NULL).
QString TFltField::GetSql() {
  TReplaceSql replace = rsNone;
  QString value;
  if (OnSqlValue) OnSqlValue(this, GetQualifiedColumn(), value, replace);
  if (replace == rsReplace) return value;
  QString cond = BuildSql();
  // The inversion covers the field's own condition, not appended text; an empty condition stays
  // empty instead of becoming NOT ().
  if (!cond.isEmpty() && FInverted) cond = QStringLiteral("(NOT (") + cond + QStringLiteral("))");
  if (replace == rsAppend) return QLatin1Char('(') + cond + value + QLatin1Char(')');
  return cond;
}

QString TFltField::GetFixSQLText() {
  QString sql = GetFixSQL();
  if (OnFixSQL) OnFixSQL(this, sql);
  // A group's children are fixed conditions of the same list, on or off; each one in
  // parentheses, so an OR inside one cannot escape the AND chain.
  auto enclosed = [](const QString& Cond) { return QLatin1Char('(') + Cond + QLatin1Char(')'); };
  QString children;
  for (int i = 0; i < GetChildCount(); ++i) {
    const QString child = GetChild(i)->GetFixSQLText();
    if (!child.isEmpty()) AppendAndCond(children, enclosed(child));
  }
  // Own text alone is returned bare, since a parent's loop encloses it. With children, own text
  // a=1 OR b=2 and a child's c=3 give (a=1 OR b=2) AND (c=3).
  if (children.isEmpty()) return sql;
  if (sql.isEmpty()) return children;
  return enclosed(sql) + QStringLiteral(" AND ") + children;
}

QString TFltField::DescribeValue() const {
  const QString text = GetValueText(0);
  return FInverted ? QStringLiteral("исключая ") + text : text;
}

QString TFltField::GetSqlCaption() const {
  QString caption = DescribeValue();
  if (TDBFlt* flt = GetFilter(); flt && flt->OnFieldSqlCaption)
    flt->OnFieldSqlCaption(const_cast<TFltField*>(this), caption);
  return caption;
}

QString TFltField::GetValueCaption() const {
  if (auto* d = qobject_cast<const TFltDate*>(this))
    return PeriodText(false, d->MinOn() ? TDateTime(d->MinValue()) : TDateTime(),
                      d->MaxOn() ? TDateTime(d->MaxValue()) : TDateTime());
  return GetSqlCaption();
}

void TFltField::SetUsrEdit(bool Value) {
  UsrEdit = Value;
  if (Value) return;
  CanRestored = false;
  if (TDBFlt* flt = GetFilter()) flt->Changed();
}

void TFltField::SetUsrVisible(bool Value) {
  UsrVisible = Value;
  if (TDBFlt* flt = GetFilter()) flt->Changed();
}

bool TFltField::CanRestore() const {
  if (!CanRestored) return false;
  for (TFltField* p = FParent; p; p = p->FParent)
    if (p->CanRestored) return true;
  return FParent == nullptr;
}

namespace {
QString Bit(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

bool TFltField::SaveToStrings(QStringList* Strings) const {
  if (!Strings) return false;
  // The list is emptied here, so an override must call this before adding its own lines.
  Strings->clear();
  *Strings << QStringLiteral("Inverted=") + Bit(FInverted) << QStringLiteral("Zoomed=") + Bit(Zoomed)
           << QStringLiteral("UsrVisible=") + Bit(UsrVisible);
  return true;
}

// Partial is only raised here, not cleared, so the caller starts it at false; a missing key leaves
// its member unchanged. Members are set directly, because SetInverted would switch on a field that
// was saved as off.
void TFltField::LoadBaseKeys(const QStringList& Strings, bool& Partial) {
  QString v;
  if (FindStringsValue(&Strings, QStringLiteral("Inverted"), v)) {
    const bool b = StateInt(v) != 0;
    if (CanInvert) FInverted = b;
  } else {
    Partial = true;
  }
  if (FindStringsValue(&Strings, QStringLiteral("Zoomed"), v)) Zoomed = StateInt(v) != 0;
  else Partial = true;
  if (FindStringsValue(&Strings, QStringLiteral("UsrVisible"), v)) UsrVisible = StateInt(v) != 0;
  else Partial = true;
}

bool TFltField::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  LoadBaseKeys(Strings, Partial);
  return true;
}

void TFltField::AssignState(TFltField* Source) {
  // Kinds reuse key names with different meanings: Values holds code and tick pairs for TFltBits
  // but a single value for TFltSelectValue. Hence the demand for equal kind codes.
  if (!Source || Source->KindCode() != KindCode())
    throw EFltError(QStringLiteral("Копирование несовместимых полей фильтра."));
  try {
    QStringList lines;
    if (!Source->SaveToStrings(&lines)) return;
    bool partial = false;
    LoadFromStrings(lines, partial);
  } catch (const std::exception&) {
    throw EFltError(QStringLiteral("Ошибка копирования полей фильтра."));
  }
}

void TFltField::RaiseError(const QString& Message) const { throw EFltError(Message); }

// ---- Values of state lines ----

bool FindStringsValue(const QStringList* Strings, const QString& Name, QString& Value) {
  if (!Strings) return false;
  for (const QString& line : *Strings) {
    // The first = splits the line, so a value may contain more of them. The first matching line
    // wins, and Value stays untouched when none matches.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && line.left(eq).compare(Name, Qt::CaseInsensitive) == 0) {
      Value = line.mid(eq + 1);
      return true;
    }
  }
  return false;
}

int StateInt(const QString& Text) {
  const qint64 n = StateInt64(Text);
  // Raises instead of truncating: 3000000000 fits 64 bits but not int.
  if (n < INT_MIN || n > INT_MAX) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return int(n);
}

qint64 StateInt64(const QString& Text) {
  bool ok = false;
  const qint64 n = Text.trimmed().toLongLong(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return n;
}

double ParseFloatDot(const QString& Text) {
  QString t = Text.trimmed();
  t.remove(QLatin1Char(' '));
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
  return d;
}

TDateTime ParseDateDmy(const QString& Text) {
  const QString t = Text.trimmed();
  if (t.isEmpty()) return TDateTime();
  const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
  if (!d.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text));
  return TDateTime::FromDate(d);
}

TDateTime ParseTimeHms(const QString& Text) {
  const QString t = Text.trimmed();
  if (t.isEmpty()) return TDateTime();
  const QStringList p = t.split(QLatin1Char(':'));
  bool ok = p.size() >= 2 && p.size() <= 3;
  int hms[3] = {0, 0, 0};
  for (int i = 0; ok && i < p.size(); ++i) hms[i] = p.at(i).toInt(&ok);
  TDateTime r;
  if (!ok || !TDateTime::TryEncodeTime(hms[0], hms[1], hms[2], 0, r))
    throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(Text));
  return r;
}

QString FormatTimeHms(TDateTime Time) {
  if (Time.IsZero()) return {};
  int h, m, s, ms;
  Time.DecodeTime(h, m, s, ms);
  return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

// ---- Creation ----

TFltField* CreateFltField(const QString& FieldClass, TDBFlt* Filter, TFltField* Parent, const QString& FieldName,
                          const QString& Prefix, const QString& Title, const QString& Name, int Index) {
  // This lookup needs the exact spelling, unlike TFltRegList::Find, which ignores letter case.
  auto it = FltClassRegistry().find(FieldClass);
  if (it == FltClassRegistry().end()) throw EFltError(QStringLiteral("Class %1 not found").arg(FieldClass));
  TFltField* f = it->second(Filter);
  f->setObjectName(Name);
  f->SetTitle(Title);
  f->FieldName = FieldName;
  // The prefix has to be set before the parent, since SetPrefix does nothing on a child. The index
  // comes last, because SetIndex needs the list that finally holds the field.
  f->SetPrefix(Prefix);
  f->SetFilter(Filter);
  if (Parent) f->SetParentField(Parent);
  f->SetIndex(Index);
  return f;
}

int FltFieldCount(TDBFlt* Filter, TFltField* Parent) {
  if (Parent) return Parent->GetChildCount();
  return Filter ? Filter->GetFieldCount() : 0;
}

TFltRegItem* TFltRegList::Add(const QString& ClassName, const QString& Title, TFltFieldFactory Create) {
  FItems.push_back({Title.isEmpty() ? ClassName : Title, ClassName, std::move(Create)});
  // The pointer holds until the next Add, as a growing vector moves its items.
  return &FItems.back();
}

const TFltRegItem* TFltRegList::Find(const QString& ClassName) const {
  for (const TFltRegItem& i : FItems)
    if (i.ClassName.compare(ClassName, Qt::CaseInsensitive) == 0) return &i;
  return nullptr;
}

TFltRegItem* RegisterFltKind(TFltRegList& List, const QString& ClassName, const QString& Title, TFltFieldFactory Create) {
  FltClassRegistry()[ClassName] = Create;
  return List.Add(ClassName, Title, std::move(Create));
}
