/*
 * Implements the arrays, lists, named totals, bookmark helpers and variant tests declared in the
 * header. TIntArray keeps zero-filled spare slots behind its FCount items and a sorted flag that
 * decides whether IndexOf halves or scans; Add, SetItem and SetCount drop the flag, while Sort and
 * FillIndex can set it. LoadFromField collects field values as text, joins them with commas and
 * hands them to SetCommaText, so both share one parser. Bookmarks travel as hex text, which the
 * restore and validity routines turn back into bytes.
 */
#include "AmbContainers.h"
#include "AmbHooks.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The step changes after seven: 7 gives 11 slots, 8 gives 16.
int GrownCapacity(int newCount) { return newCount + (newCount <= 7 ? 4 : 8); }

int StrToIntChecked(const QString& token) {
  bool ok = false;
  const int v = token.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' не является целым числом").arg(token.trimmed()));
  return v;
}

}  // namespace

// ==== TIntArray ====

void TIntArray::Grow(int newCount) {
  // The test is >=, so a spare slot remains after growth: with 5 slots, the fifth item already
  // resizes to 9. New slots are zero, which SetCount relies on when it exposes them as items.
  if (newCount >= Capacity()) FItems.resize(static_cast<size_t>(GrownCapacity(newCount)), 0);
}

void TIntArray::Add(int value) {
  Grow(FCount + 1);
  FItems[static_cast<size_t>(FCount++)] = value;
  FSorted = false;
}

void TIntArray::AddValues(const std::vector<int>& values) {
  for (int v : values) Add(v);
}

int TIntArray::GetItem(int index) const {
  if (index < 0 || index >= FCount) throw EIntArrError();
  return FItems[static_cast<size_t>(index)];
}

void TIntArray::SetItem(int index, int value) {
  if (index < 0 || index >= FCount) throw EIntArrError();
  FItems[static_cast<size_t>(index)] = value;
  FSorted = false;
}

// Moves the tail down over the gap: deleting index 1 of {4, 7, 9} leaves {4, 9} and a zeroed third
// slot. The remaining items keep their order, so the sorted flag may stay as it is.
void TIntArray::Delete(int index) {
  if (index < 0 || index >= FCount) throw EIntArrError();
  if (FCount == 1) {
    Clear();
    return;
  }
  std::move(FItems.begin() + index + 1, FItems.begin() + FCount, FItems.begin() + index);
  FItems[static_cast<size_t>(--FCount)] = 0;
}

// Takes out the first match only; an absent value changes nothing.
void TIntArray::Remove(int value) {
  const int i = IndexOf(value);
  if (i >= 0) Delete(i);
}

int TIntArray::IndexOf(int value) const {
  if (FCount == 0) return -1;
  if (FSorted) {
    // The search must stop at FCount, since the zeros in the spare slots would break the ascending
    // order. Among duplicates lower_bound lands on the first, the same index the scan below
    // returns.
    const auto end = FItems.begin() + FCount;
    const auto it = std::lower_bound(FItems.begin(), end, value);
    return it != end && *it == value ? static_cast<int>(it - FItems.begin()) : -1;
  }
  for (int i = 0; i < FCount; ++i)
    if (FItems[static_cast<size_t>(i)] == value) return i;
  return -1;
}

void TIntArray::Clear() {
  FItems.clear();
  FItems.shrink_to_fit();
  FCount = 0;
}

void TIntArray::SetCount(int count) {
  count = std::max(count, 0);
  Grow(count);
  // Items cut off are zeroed, so a later, larger count shows zeros there and not old values. A
  // negative count has already become 0.
  for (int i = count; i < FCount; ++i) FItems[static_cast<size_t>(i)] = 0;
  FCount = count;
  FSorted = false;
}

void TIntArray::FillIndex() {
  for (int i = 0; i < FCount; ++i) FItems[static_cast<size_t>(i)] = i;
  FSorted = true;
}

void TIntArray::Sort(bool byAbsolute) {
  const auto end = FItems.begin() + FCount;
  // The widening to long long matters for the smallest int, whose absolute value does not fit an
  // int. The stable sort keeps -3 and 3 in the order they came.
  if (byAbsolute) std::stable_sort(FItems.begin(), end, [](int a, int b) { return std::abs(static_cast<long long>(a)) < std::abs(static_cast<long long>(b)); });
  else std::sort(FItems.begin(), end);
  FSorted = !byAbsolute;
}

QString TIntArray::GetCommaText() const {
  QStringList parts;
  for (int i = 0; i < FCount; ++i) parts << QString::number(FItems[static_cast<size_t>(i)]);
  return parts.join(QLatin1Char(','));
}

void TIntArray::SetCommaText(const QString& text) {
  Clear();
  if (text.isEmpty()) return;
  QStringList tokens = text.split(QLatin1Char(','));
  if (text.endsWith(QLatin1Char(','))) tokens.removeLast();  // a trailing comma adds no token
  // An empty token is no integer either: "1,,2" raises, while "1, 2," gives 1 and 2. Clearing
  // before the rethrow keeps a half-read list from being taken for a whole one.
  try {
    for (const QString& t : tokens) Add(StrToIntChecked(t));
  } catch (...) {
    Clear();
    throw;
  }
}

void TIntArray::LoadFromField(TDataSet* dataSet, const QString& fieldName, const std::vector<TBookmark>* bookmarks) {
  // Every early return, here and after the two messages, leaves the array's former items in place.
  if (!dataSet || fieldName.isEmpty() || !dataSet->Active() || dataSet->IsEmpty()) return;
  TField* field = dataSet->FindField(fieldName);
  if (!field) {
    AmbHooks::Message(QStringLiteral("Несуществующее поле ") + fieldName);
    return;
  }
  switch (field->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: break;
    default:
      AmbHooks::Message(QStringLiteral("Нецелый тип поля ") + fieldName);
      return;
  }
  QStringList values;
  // The row is remembered before the walk moves the cursor. Controls are disabled meanwhile, and
  // both the normal and the exception path must enable them again.
  const TBookmark here = dataSet->GetBookmark();
  dataSet->DisableControls();
  try {
    if (bookmarks) {
      for (const TBookmark& b : *bookmarks) {
        dataSet->GotoBookmark(b);
        values << field->AsString();
      }
    } else {
      for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) values << field->AsString();
    }
    if (dataSet->BookmarkValid(here)) dataSet->GotoBookmark(here);
  } catch (...) {
    dataSet->EnableControls();
    throw;
  }
  dataSet->EnableControls();
  // Parsed only after the data set is back in order, so a value that is no integer raises with the
  // controls already enabled.
  SetCommaText(values.join(QLatin1Char(',')));
}

// ==== TDoubleArray ====

int TDoubleArray::Add(double value) {
  // The same growth rule as TIntArray, spare slot included.
  if (FCount + 1 >= Capacity()) FItems.resize(static_cast<size_t>(GrownCapacity(FCount + 1)), 0.0);
  FItems[static_cast<size_t>(FCount)] = value;
  return FCount++;
}

double TDoubleArray::GetItem(int index) const {
  if (index < 0 || index >= FCount) throw EDoubleArrError();
  return FItems[static_cast<size_t>(index)];
}

void TDoubleArray::SetItem(int index, double value) {
  if (index < 0 || index >= FCount) throw EDoubleArrError();
  FItems[static_cast<size_t>(index)] = value;
}

void TDoubleArray::Clear() {
  FItems.clear();
  FItems.shrink_to_fit();
  FCount = 0;
}

// ==== TIntList ====

int TIntList::Add(int value) {
  // Unique is tested only at this moment; turning it on later leaves existing duplicates in the
  // list.
  if (Unique && IndexOf(value) >= 0) return -1;
  FItems.push_back(value);
  return Count() - 1;
}

int TIntList::IndexOf(int value) const {
  const auto it = std::find(FItems.begin(), FItems.end(), value);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

QString TIntList::GetCommaText() const {
  QStringList parts;
  for (int v : FItems) parts << QString::number(v);
  return parts.join(QLatin1Char(','));
}

// ==== items ====

void TDataItem::SetKeyNumber(std::int64_t n) {
  const QString digits = QString::number(n < 0 ? -n : n).rightJustified(10, QLatin1Char('0'));
  Name = n < 0 ? QLatin1Char('-') + digits : digits;
}

TNumericItem* TNumericItems::Add(const QString& name) {
  FItems.push_back(std::make_unique<TNumericItem>());
  FItems.back()->Name = name;
  return FItems.back().get();
}

void TNumericItems::ResetValues() {
  // Only the values go; names and linked components stay for the next run.
  for (auto& item : FItems) item->Value = 0;
}

TNumericItem* TNumericItems::FindByName(const QString& name) const {
  for (const auto& item : FItems)
    if (item->Name.compare(name, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

TNumericItem* TNumericItems::FindByComponent(const QObject* component) const {
  for (const auto& item : FItems)
    if (item->Component == component) return item.get();
  return nullptr;
}

// ==== free routines ====

QString UniqueComponentName(const std::function<bool(const QString&)>& exists, const QString& className) {
  if (!exists) return {};
  QString base = className;
  if (base.startsWith(QLatin1Char('T'), Qt::CaseInsensitive)) base.remove(0, 1);
  if (!exists(base)) return base;
  // "TEdit" is tried as "Edit", then "Edit1", "Edit2" and so on. The loop has no upper limit, so
  // exists must deny some candidate in the end.
  for (int i = 1;; ++i) {
    const QString candidate = base + QString::number(i);
    if (!exists(candidate)) return candidate;
  }
}

QString UniqueComponentName(const QObject* owner, const QString& className) {
  if (!owner) return {};
  return UniqueComponentName(
      [owner](const QString& name) {
        for (const QObject* child : owner->children())
          if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
      },
      className);
}

QString SaveBookmark(TDataSet* dataSet) {
  if (!dataSet || !dataSet->Active()) return {};
  // Hex keeps arbitrary bookmark bytes intact in a QString; an empty string stands for no
  // bookmark.
  return QString::fromLatin1(dataSet->GetBookmark().toHex());
}

void RestoreBookmark(TDataSet* dataSet, const QString& bookmark) {
  if (BookmarkValid(dataSet, bookmark)) dataSet->GotoBookmark(QByteArray::fromHex(bookmark.toLatin1()));
}

// The bookmark is plain text, so there is nothing to hand back to the data set; once cleared,
// BookmarkValid denies it.
void ReleaseBookmark(TDataSet*, QString& bookmark) { bookmark.clear(); }

bool BookmarkValid(TDataSet* dataSet, const QString& bookmark) {
  return dataSet && !bookmark.isEmpty() && dataSet->BookmarkValid(QByteArray::fromHex(bookmark.toLatin1()));
}

// The range test comes first because bitset::test throws for a position of 256 or more.
bool InSet(int value, const std::bitset<256>& set) { return value >= 0 && value < 256 && set.test(static_cast<size_t>(value)); }

int VarKindOf(const Variant& v) {
  switch (v.VarType()) {
    case varNull: return 5;
    case varSmallint: case varInteger: case varInt64: return 1;
    case varSingle: case varDouble: case varCurrency: return 2;
    case varDate: return 3;
    case varOleStr: case varString: return 4;
    case varBoolean: return 6;
    default: return 0;
  }
}

void EmptyVarOfKind(Variant& v, int kind) {
  if (kind == 4) v = Variant(QString());
  else if (kind == 6) v = Variant(false);
  else v = Variant(0);
}

bool VarIsEmptyOrZero(const Variant& v) {
  if (v.IsEmptyOrNull()) return true;
  if (v.IsArray()) return false;
  switch (v.VarType()) {
    case varDouble: case varCurrency: case varDate:
      // Rounding remainders count as zero here: 5e-11 does, 1e-9 does not. A varSingle is compared
      // exactly below.
      return std::fabs(v.ToDouble()) <= 1e-10;
    case varOleStr: case varString:
      return v.ToString().isEmpty();
    case varBoolean:
      return !v.ToBool();
    case varSingle:
      return v.ToDouble() == 0.0;
    default:
      // Every integer width, 64 bits included: a bigint count of 0 is zero too.
      return v.IsIntegerType() && v.ToInt64() == 0;
  }
}

bool VarsEqual(const Variant& a, const Variant& b) {
  // The type tag decides before the value, so an integer 1 and a double 1.0 differ. Past this line
  // one null test covers both sides.
  if (a.VarType() != b.VarType()) return false;
  if (a.IsEmptyOrNull()) return true;
  if (a.IsArray() || b.IsArray()) {
    // Bounds count too: the same three elements at 0..2 and at 1..3 are unequal. The recursion
    // below also handles arrays within arrays.
    if (a.ArrayLowBound() != b.ArrayLowBound() || a.ArrayHighBound() != b.ArrayHighBound()) return false;
    for (int i = a.ArrayLowBound(); i <= a.ArrayHighBound(); ++i)
      if (!VarsEqual(a.ArrayItem(i), b.ArrayItem(i))) return false;
    return true;
  }
  return a == b;
}
