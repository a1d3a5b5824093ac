/*
 * Fills a list of items from a query and finds them by name. Load runs the query, resolves the
 * requested columns once into the field list and passes each row to AddFromRow, which puts the
 * item where the name order wants it. FindByName depends on that order for its binary search, so
 * placing and searching share one comparison. LastIndex remembers the last hit of that search and
 * is dropped when the list is cleared or an item deleted.
 */
#include "DataCollection.h"
#include "FieldConvert.h"
#include "SqlUtils.h"
#include <algorithm>

namespace {

// The order the rows come in from the database (ICU ru-RU), ignoring case; code point order
// would put "ё" after "я" and the binary search would miss it.
int CompareNames(const QString& a, const QString& b) {
  thread_local const QCollator collator = amb::DatabaseTextCollator(Qt::CaseInsensitive);
  return collator.compare(a, b);
}

}  // namespace

TDataCollection::TDataCollection(TItemFactory itemClass)
    : FItemClass(std::move(itemClass)), FQuery(std::make_unique<TAmbQuery>()) {}

TDataCollection::~TDataCollection() = default;

void TDataCollection::Clear() {
  FItems.clear();
  LastIndex = -1;
}

TDataItem* TDataCollection::Add(std::unique_ptr<TDataItem> item) {
  FItems.push_back(std::move(item));
  return FItems.back().get();
}

void TDataCollection::Delete(int index) {
  FItems.erase(FItems.begin() + index);
  LastIndex = -1;
}

bool TDataCollection::Load() {
  FQuery->Close();
  PrepareQuery();
  RunQuery(FQuery.get(), true);
  // The destructor runs on an exception from a row as well, and drops the field pointers before
  // the query closes, so none of them outlives the open query.
  struct TCloser {
    TAmbQuery* Q;
    std::vector<TField*>* List;
    ~TCloser() {
      List->clear();
      Q->Close();
    }
  } closer{FQuery.get(), &FFieldList};
  FFieldList = FieldNames.isEmpty() ? std::vector<TField*>() : FQuery->GetFieldList(FieldNames);
  Clear();
  for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) AddFromRow();
  return true;
}

// A sorted collection keeps its items in name order whatever order the rows came in; equal
// names keep the order of their rows.
TDataItem* TDataCollection::AddFromRow() {
  std::unique_ptr<TDataItem> owned = FItemClass();
  TDataItem* item = owned.get();
  item->LoadFromFields(FFieldList);
  auto at = FItems.end();
  // A row that arrives in order costs one comparison with the last item. Only an earlier name is
  // searched for: with A and C held, B goes in at index 1, while a second C goes to the end.
  if (Sorted && !FItems.empty() && CompareNames(item->Name, FItems.back()->Name) < 0)
    at = std::upper_bound(FItems.begin(), FItems.end(), item->Name,
                          [](const QString& name, const std::unique_ptr<TDataItem>& i) { return CompareNames(name, i->Name) < 0; });
  FItems.insert(at, std::move(owned));
  return item;
}

bool TDataCollection::FindByName(const QString& name, int& index) {
  index = -1;
  if (!Sorted) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->Name.compare(name, Qt::CaseInsensitive) == 0) {
        index = i;
        return true;
      }
    return false;
  }
  if (FItems.empty()) return false;
  if (LastIndex >= 0 && LastIndex < Count() && CompareNames(Items(LastIndex)->Name, name) == 0) {
    index = LastIndex;
    return true;
  }
  // Among equal names the hit is whichever the halving meets, not necessarily the first.
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = CompareNames(name, Items(mid)->Name);
    if (c == 0) {
      index = LastIndex = mid;
      return true;
    }
    if (c < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return false;
}

// The number is padded with zeros to ten characters, so 42 looks up the name 0000000042.
bool TDataCollection::FindByKey(std::int64_t n, int& index) {
  return FindByName(QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')), index);
}

void VarSqlLiteralByKind(const Variant& v, int kind, QString& text) {
  switch (kind) {
    case 1: text = SqlInt64Literal(v.ToInt64()); break;
    case 2: text = SqlFloatLiteral(v.ToDouble()); break;
    case 3: text = SqlDateLiteral(v.ToDateTime()); break;
    case 4: text = SqlStrLiteral(v.ToString()); break;
    case 5: text = QStringLiteral("NULL"); break;
    case 6: text = v.ToDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0"); break;
    default: text.clear(); break;
  }
}
