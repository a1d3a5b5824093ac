#include "RecordStore.h"
#include "AmbError.h"
#include "FieldConvert.h"
#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <algorithm>
#include <cstring>
#include <numeric>

QString TRecordSource::LostMessage() const {
  return QStringLiteral("Соединение с сервером потеряно: остальные строки не получены");
}

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;

enum : std::uint8_t { kNull = 0, kText = 1, kValue = 2 };

std::size_t VarintSize(std::uint32_t v) {
  std::size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

char* PutVarint(char* p, std::uint32_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<char>(v);
  return p;
}

const char* GetVarint(const char* p, std::uint32_t& v) {
  v = 0;
  int shift = 0;
  for (;;) {
    const auto b = static_cast<std::uint8_t>(*p++);
    v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return p;
    shift += 7;
  }
}

// Skips one cell; Cell (optional) receives what it holds.
const char* SkipCell(const char* p, TCellRef* cell) {
  const auto kind = static_cast<std::uint8_t>(*p++);
  if (kind == kNull) {
    if (cell) *cell = TCellRef{};
    return p;
  }
  std::uint32_t size;
  p = GetVarint(p, size);
  if (cell) *cell = TCellRef{kind == kText ? TCellRef::ckText : TCellRef::ckValue, p, static_cast<int>(size)};
  return p + size;
}

void AppendRaw(QByteArray& out, const void* data, std::size_t n) { out.append(static_cast<const char*>(data), static_cast<qsizetype>(n)); }

// The program's values, one byte string each: the type tag, then the value.
void EncodeValue(QByteArray& out, const Variant& v) {
  const auto type = static_cast<std::uint16_t>(v.VarType());
  AppendRaw(out, &type, sizeof type);
  if (v.IsByteArray()) {
    out.append(v.ToBytes());
    return;
  }
  if (v.IsArray()) {
    const int n = v.ArrayHighBound() + 1;
    char buf[8];
    out.append(buf, PutVarint(buf, static_cast<std::uint32_t>(n)) - buf);
    for (int i = 0; i < n; ++i) {
      QByteArray item;
      EncodeValue(item, v.ArrayItem(i));
      out.append(buf, PutVarint(buf, static_cast<std::uint32_t>(item.size())) - buf);
      out.append(item);
    }
    return;
  }
  switch (v.VarType()) {
    case varEmpty: case varNull:
      return;
    case varSingle: case varDouble: {
      const double d = v.ToDouble();
      AppendRaw(out, &d, sizeof d);
      return;
    }
    case varDate: {
      const double d = v.ToDateTime().Value();
      AppendRaw(out, &d, sizeof d);
      return;
    }
    case varCurrency: {
      const std::int64_t raw = v.ToCurrency().Raw();
      AppendRaw(out, &raw, sizeof raw);
      return;
    }
    case varBoolean: {
      const char b = v.ToBool() ? 1 : 0;
      out.append(b);
      return;
    }
    case varString: case varOleStr:
      out.append(v.ToString().toUtf8());
      return;
    default:
      if (v.IsIntegerType()) {
        const std::int64_t n = v.ToInt64();
        AppendRaw(out, &n, sizeof n);
        return;
      }
      out.append(v.ToString().toUtf8());
      return;
  }
}

}  // namespace

Variant TRecordStore::DecodeValue(const char* data, int size) {
  std::uint16_t type;
  std::memcpy(&type, data, sizeof type);
  const char* p = data + sizeof type;
  const int rest = size - static_cast<int>(sizeof type);
  const auto tag = static_cast<TVarType>(type);
  if (tag == TVarType(varArray | varByte)) return Variant(QByteArray(p, rest));
  if (type & varArray) {
    std::uint32_t n;
    p = GetVarint(p, n);
    std::vector<Variant> items;
    items.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint32_t itemSize;
      p = GetVarint(p, itemSize);
      items.push_back(DecodeValue(p, static_cast<int>(itemSize)));
      p += itemSize;
    }
    return Variant::Array(std::move(items));
  }
  switch (tag) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varSingle: case varDouble: {
      double d;
      std::memcpy(&d, p, sizeof d);
      return Variant::OfFloat(d, tag);
    }
    case varDate: {
      double d;
      std::memcpy(&d, p, sizeof d);
      return Variant(TDateTime(d));
    }
    case varCurrency: {
      std::int64_t raw;
      std::memcpy(&raw, p, sizeof raw);
      return Variant(Currency::FromRaw(raw));
    }
    case varBoolean:
      return Variant(*p != 0);
    case varString:
      return Variant(QString::fromUtf8(p, rest));
    case varOleStr:
      return Variant::OleStr(QString::fromUtf8(p, rest));
    default: {
      Variant probe = Variant::OfInt(0, tag);
      if (probe.IsIntegerType()) {
        std::int64_t n;
        std::memcpy(&n, p, sizeof n);
        return Variant::OfInt(n, tag);
      }
      return Variant(QString::fromUtf8(p, rest));
    }
  }
}

namespace {
bool IsIntegerTag(std::uint16_t tag) {
  switch (tag) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}
std::uint16_t TagOf(const TCellRef& cell) {
  std::uint16_t tag = 0;
  if (cell.Kind == TCellRef::ckValue && cell.Size >= 2) std::memcpy(&tag, cell.Data, sizeof tag);
  return tag;
}
}  // namespace

bool TRecordStore::ValueInt64(const TCellRef& cell, std::int64_t& out) {
  if (!IsIntegerTag(TagOf(cell)) || cell.Size < 10) return false;
  std::memcpy(&out, cell.Data + 2, sizeof out);
  return true;
}

bool TRecordStore::ValueDouble(const TCellRef& cell, double& out) {
  const std::uint16_t tag = TagOf(cell);
  if ((tag != varDouble && tag != varSingle && tag != varDate) || cell.Size < 10) return false;
  std::memcpy(&out, cell.Data + 2, sizeof out);
  return true;
}

bool TRecordStore::ValueCurrencyRaw(const TCellRef& cell, std::int64_t& out) {
  if (TagOf(cell) != varCurrency || cell.Size < 10) return false;
  std::memcpy(&out, cell.Data + 2, sizeof out);
  return true;
}

bool TRecordStore::ValueUtf8(const TCellRef& cell, const char*& data, int& size) {
  const std::uint16_t tag = TagOf(cell);
  if (tag != varString && tag != varOleStr) return false;
  data = cell.Data + 2;
  size = cell.Size - 2;
  return true;
}

TRecordStore::TRecordStore(int columnCount) : FColumnCount(columnCount) {}

TRecordStore::~TRecordStore() = default;

void TRecordStore::Reset(int columnCount) {
  FColumnCount = columnCount;
  FRows.clear();
  FRows.shrink_to_fit();
  FChunks.clear();
  FChunkUsed = FChunkSize = 0;
  FLiveBytes = FDeadBytes = FArenaBytes = 0;
  FPositionById.clear();
  FPositionById.shrink_to_fit();
  FPositionsValid = true;
  FNextId = 0;
}

char* TRecordStore::Allocate(std::size_t size) {
  if (FChunks.empty() || FChunkUsed + size > FChunkSize) {
    const std::size_t chunk = std::max(kChunkSize, size);
    FChunks.push_back(std::make_unique<char[]>(chunk));
    FChunkSize = chunk;
    FChunkUsed = 0;
    FArenaBytes += chunk;
  }
  char* p = FChunks.back().get() + FChunkUsed;
  FChunkUsed += size;
  FLiveBytes += size;
  return p;
}

std::size_t TRecordStore::RowSize(const char* data) const {
  const char* p = data;
  for (int c = 0; c < FColumnCount; ++c) p = SkipCell(p, nullptr);
  return static_cast<std::size_t>(p - data);
}

void TRecordStore::Release(const char* data) {
  const std::size_t n = RowSize(data);
  FLiveBytes -= n;
  FDeadBytes += n;
}

void TRecordStore::MaybeCompact() {
  // Rewritten rows leave their old bytes behind; copy the live ones once the waste dominates.
  if (FDeadBytes < 4 * kChunkSize || FDeadBytes < FLiveBytes) return;
  Relayout();
}

void TRecordStore::Relayout() {
  std::vector<std::unique_ptr<char[]>> old;
  old.swap(FChunks);
  FChunkUsed = FChunkSize = 0;
  FLiveBytes = FDeadBytes = FArenaBytes = 0;
  for (TRow& row : FRows) {
    const std::size_t n = RowSize(row.Data);
    char* p = Allocate(n);
    std::memcpy(p, row.Data, n);
    row.Data = p;
  }
}

int TRecordStore::AppendTextRow(const TTextCell* cells) {
  std::size_t size = 0;
  for (int c = 0; c < FColumnCount; ++c) {
    size += 1;
    if (!cells[c].IsNull) size += VarintSize(static_cast<std::uint32_t>(cells[c].Size)) + static_cast<std::size_t>(cells[c].Size);
  }
  char* data = Allocate(size);
  char* p = data;
  for (int c = 0; c < FColumnCount; ++c) {
    if (cells[c].IsNull) {
      *p++ = kNull;
      continue;
    }
    *p++ = kText;
    p = PutVarint(p, static_cast<std::uint32_t>(cells[c].Size));
    if (cells[c].Size > 0) std::memcpy(p, cells[c].Data, static_cast<std::size_t>(cells[c].Size));
    p += cells[c].Size;
  }
  const int pos = Count();
  FRows.push_back(TRow{data, FNextId, pos});
  if (FPositionsValid) FPositionById.push_back(pos);
  ++FNextId;
  return pos;
}

const char* TRecordStore::StoreEncoded(const std::vector<Variant>& values, std::size_t& size) {
  if (static_cast<int>(values.size()) != FColumnCount)
    throw EAmbError(QStringLiteral("Число значений записи (%1) не равно числу колонок (%2)").arg(values.size()).arg(FColumnCount));
  std::vector<QByteArray> encoded(values.size());
  size = 0;
  for (std::size_t c = 0; c < values.size(); ++c) {
    size += 1;
    if (values[c].IsEmptyOrNull()) continue;
    EncodeValue(encoded[c], values[c]);
    size += VarintSize(static_cast<std::uint32_t>(encoded[c].size())) + static_cast<std::size_t>(encoded[c].size());
  }
  char* data = Allocate(size);
  char* p = data;
  for (std::size_t c = 0; c < values.size(); ++c) {
    if (values[c].IsEmptyOrNull()) {
      *p++ = kNull;
      continue;
    }
    *p++ = kValue;
    p = PutVarint(p, static_cast<std::uint32_t>(encoded[c].size()));
    std::memcpy(p, encoded[c].constData(), static_cast<std::size_t>(encoded[c].size()));
    p += encoded[c].size();
  }
  return data;
}

int TRecordStore::AppendRow(const std::vector<Variant>& values) {
  std::size_t size;
  const char* data = StoreEncoded(values, size);
  const int pos = Count();
  FRows.push_back(TRow{data, FNextId, pos});
  if (FPositionsValid) FPositionById.push_back(pos);
  ++FNextId;
  return pos;
}

int TRecordStore::InsertRow(int pos, const std::vector<Variant>& values) {
  if (pos >= Count()) return AppendRow(values);
  pos = std::max(pos, 0);
  std::size_t size;
  const char* data = StoreEncoded(values, size);
  for (std::size_t i = static_cast<std::size_t>(pos); i < FRows.size(); ++i) ++FRows[i].RecNo;
  FRows.insert(FRows.begin() + pos, TRow{data, FNextId++, pos});
  InvalidatePositions();
  return pos;
}

void TRecordStore::SetRow(int pos, const std::vector<Variant>& values) {
  std::size_t size;
  const char* data = StoreEncoded(values, size);
  TRow& row = FRows[static_cast<size_t>(pos)];
  Release(row.Data);
  row.Data = data;
  MaybeCompact();
}

void TRecordStore::SetCell(int pos, int col, const Variant& value) {
  // Text cells are copied as they are; only the one cell is re-encoded.
  const TRow& row = FRows[static_cast<size_t>(pos)];
  const char* p = row.Data;
  std::vector<TCellRef> cells(static_cast<size_t>(FColumnCount));
  for (int c = 0; c < FColumnCount; ++c) p = SkipCell(p, &cells[static_cast<size_t>(c)]);
  QByteArray encoded;
  if (!value.IsEmptyOrNull()) EncodeValue(encoded, value);
  std::size_t size = 0;
  for (int c = 0; c < FColumnCount; ++c) {
    const std::size_t n = c == col ? static_cast<std::size_t>(encoded.size()) : static_cast<std::size_t>(cells[static_cast<size_t>(c)].Size);
    const bool isNull = c == col ? value.IsEmptyOrNull() : cells[static_cast<size_t>(c)].Kind == TCellRef::ckNull;
    size += 1 + (isNull ? 0 : VarintSize(static_cast<std::uint32_t>(n)) + n);
  }
  char* data = Allocate(size);
  char* q = data;
  for (int c = 0; c < FColumnCount; ++c) {
    const TCellRef& cell = cells[static_cast<size_t>(c)];
    const bool mine = c == col;
    const bool isNull = mine ? value.IsEmptyOrNull() : cell.Kind == TCellRef::ckNull;
    if (isNull) {
      *q++ = kNull;
      continue;
    }
    *q++ = mine ? kValue : (cell.Kind == TCellRef::ckText ? kText : kValue);
    const char* src = mine ? encoded.constData() : cell.Data;
    const int n = mine ? static_cast<int>(encoded.size()) : cell.Size;
    q = PutVarint(q, static_cast<std::uint32_t>(n));
    if (n > 0) std::memcpy(q, src, static_cast<std::size_t>(n));
    q += n;
  }
  Release(row.Data);
  FRows[static_cast<size_t>(pos)].Data = data;
  MaybeCompact();
}

void TRecordStore::DeleteRow(int pos) {
  Release(FRows[static_cast<size_t>(pos)].Data);
  FRows.erase(FRows.begin() + pos);
  for (std::size_t i = static_cast<std::size_t>(pos); i < FRows.size(); ++i) --FRows[i].RecNo;
  InvalidatePositions();
  if (FRows.empty()) {
    Reset(FColumnCount);
    return;
  }
  MaybeCompact();
}

void TRecordStore::MoveRow(int from, int to) {
  if (from == to) return;
  const TRow row = FRows[static_cast<size_t>(from)];
  FRows.erase(FRows.begin() + from);
  FRows.insert(FRows.begin() + to, row);
  InvalidatePositions();
}

void TRecordStore::Reorder(const std::vector<int>& order) {
  std::vector<TRow> rows;
  rows.reserve(FRows.size());
  for (int i : order) rows.push_back(FRows[static_cast<size_t>(i)]);
  FRows.swap(rows);
  InvalidatePositions();
}

TCellRef TRecordStore::Cell(int pos, int col) const {
  const char* p = FRows[static_cast<size_t>(pos)].Data;
  for (int c = 0; c < col; ++c) p = SkipCell(p, nullptr);
  TCellRef cell;
  SkipCell(p, &cell);
  return cell;
}

Variant TRecordStore::Storage(int pos, int col, TFieldType type) const {
  const TCellRef cell = Cell(pos, col);
  switch (cell.Kind) {
    case TCellRef::ckNull: return Variant::Null();
    case TCellRef::ckText: return amb::PgTextToStorage(type, cell.Data, cell.Size);
    case TCellRef::ckValue: return DecodeValue(cell.Data, cell.Size);
  }
  return Variant::Null();
}

std::vector<Variant> TRecordStore::RowStorage(int pos, const std::vector<TFieldType>& types) const {
  std::vector<Variant> values(static_cast<size_t>(FColumnCount), Variant::Null());
  const char* p = FRows[static_cast<size_t>(pos)].Data;
  for (int c = 0; c < FColumnCount; ++c) {
    TCellRef cell;
    p = SkipCell(p, &cell);
    const TFieldType type = c < static_cast<int>(types.size()) ? types[static_cast<size_t>(c)] : ftString;
    if (cell.Kind == TCellRef::ckText) values[static_cast<size_t>(c)] = amb::PgTextToStorage(type, cell.Data, cell.Size);
    else if (cell.Kind == TCellRef::ckValue) values[static_cast<size_t>(c)] = DecodeValue(cell.Data, cell.Size);
  }
  return values;
}

int TRecordStore::PositionOfId(int id) const {
  if (!FPositionsValid) {
    FPositionById.assign(static_cast<size_t>(FNextId), -1);
    for (std::size_t i = 0; i < FRows.size(); ++i) FPositionById[static_cast<size_t>(FRows[i].Id)] = static_cast<std::int32_t>(i);
    FPositionsValid = true;
  }
  if (id < 0 || id >= static_cast<int>(FPositionById.size())) return -1;
  return FPositionById[static_cast<size_t>(id)];
}

std::size_t TRecordStore::MemoryUsed() const {
  return FArenaBytes + FRows.capacity() * sizeof(TRow) + FPositionById.capacity() * sizeof(std::int32_t);
}

// ---- sorting ----

namespace {

enum class TKeyKind { Int, Real, Decimal, Text, None };

TKeyKind KeyKindOf(TFieldType type) {
  switch (amb::FieldClassOf(type)) {
    case amb::TFieldClass::Integer: case amb::TFieldClass::Boolean: return TKeyKind::Int;
    case amb::TFieldClass::Float:
      if (type == ftCurrency) return TKeyKind::Int;
      return amb::IsDecimalFieldType(type) ? TKeyKind::Decimal : TKeyKind::Real;
    case amb::TFieldClass::Date: return TKeyKind::Real;
    case amb::TFieldClass::String: return TKeyKind::Text;
    default: return TKeyKind::None;
  }
}

// The values of one key column, read once before sorting.
struct TKeyColumn {
  TKeyKind Kind = TKeyKind::None;
  bool Descending = false;
  std::vector<std::uint8_t> IsNull;
  std::vector<std::int64_t> Ints;
  std::vector<double> Reals;
  std::vector<QString> Decimals;
  std::vector<QCollatorSortKey> Texts;

  int Compare(std::size_t a, std::size_t b) const {
    if (IsNull[a] || IsNull[b]) return IsNull[a] == IsNull[b] ? 0 : (IsNull[a] ? -1 : 1);
    switch (Kind) {
      case TKeyKind::Int: return Ints[a] < Ints[b] ? -1 : (Ints[a] > Ints[b] ? 1 : 0);
      case TKeyKind::Real: return Reals[a] < Reals[b] ? -1 : (Reals[a] > Reals[b] ? 1 : 0);
      case TKeyKind::Decimal: return amb::CompareDecimalText(Decimals[a], Decimals[b]);
      case TKeyKind::Text: {
        const int r = Texts[a].compare(Texts[b]);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
      }
      case TKeyKind::None: return 0;
    }
    return 0;
  }
};

}  // namespace

void TRecordStore::SortRows(const std::vector<TSortKey>& keys, bool reverseAll) {
  const std::size_t n = FRows.size();
  if (n < 2) return;
  std::vector<TKeyColumn> columns(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const TSortKey& key = keys[k];
    TKeyColumn& col = columns[k];
    col.Kind = KeyKindOf(key.Type);
    col.Descending = key.Descending;
    if (col.Kind == TKeyKind::None) continue;
    col.IsNull.assign(n, 0);
    std::unique_ptr<QCollator> collator;
    switch (col.Kind) {
      case TKeyKind::Int: col.Ints.assign(n, 0); break;
      case TKeyKind::Real: col.Reals.assign(n, 0); break;
      case TKeyKind::Decimal: col.Decimals.resize(n); break;
      case TKeyKind::Text:
        col.Texts.reserve(n);
        collator = std::make_unique<QCollator>(amb::DatabaseTextCollator(key.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive));
        break;
      case TKeyKind::None: break;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const TCellRef cell = Cell(static_cast<int>(i), key.Column);
      bool isNull = cell.Kind == TCellRef::ckNull;
      try {
        std::int64_t quickInt;
        double quickReal;
        if (!isNull && col.Kind == TKeyKind::Int && key.Type == ftCurrency && ValueCurrencyRaw(cell, quickInt)) {
          col.Ints[i] = quickInt;
        } else if (!isNull && col.Kind == TKeyKind::Int && key.Type != ftCurrency && key.Type != ftBoolean &&
                   ValueInt64(cell, quickInt)) {
          col.Ints[i] = quickInt;
        } else if (!isNull && col.Kind == TKeyKind::Real && ValueDouble(cell, quickReal)) {
          col.Reals[i] = quickReal;
        } else if (!isNull && cell.Kind == TCellRef::ckText && col.Kind == TKeyKind::Int && key.Type != ftCurrency &&
            key.Type != ftBoolean) {
          std::int64_t v;
          if (amb::PgTextToInt64(cell.Data, cell.Size, v)) col.Ints[i] = v;
          else isNull = true;
        } else if (!isNull) {
          const Variant v = cell.Kind == TCellRef::ckText ? amb::PgTextToStorage(key.Type, cell.Data, cell.Size)
                                                          : DecodeValue(cell.Data, cell.Size);
          switch (col.Kind) {
            case TKeyKind::Int:
              col.Ints[i] = key.Type == ftCurrency ? v.ToCurrency().Raw() : (key.Type == ftBoolean ? (v.ToBool() ? 1 : 0) : v.ToInt64());
              break;
            case TKeyKind::Real: col.Reals[i] = v.ToDouble(); break;
            case TKeyKind::Decimal: {
              QString t;
              if (!amb::NormalizeDecimalText(v.ToString(), t)) isNull = true;
              col.Decimals[i] = t;
              break;
            }
            case TKeyKind::Text: col.Texts.push_back(collator->sortKey(v.ToString())); break;
            case TKeyKind::None: break;
          }
        }
      } catch (const EAmbError&) {
        isNull = true;
      }
      if (col.Kind == TKeyKind::Text && col.Texts.size() < i + 1) col.Texts.push_back(collator->sortKey(QString()));
      col.IsNull[i] = isNull ? 1 : 0;
    }
  }
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // One numeric key: sort compact (null, key, record number) items, no indirection.
  if (columns.size() == 1 && (columns[0].Kind == TKeyKind::Int || columns[0].Kind == TKeyKind::Real)) {
    const TKeyColumn& col = columns[0];
    const bool isInt = col.Kind == TKeyKind::Int;
    struct TItem {
      std::int64_t Int;
      double Real;
      std::int32_t RecNo;
      std::int32_t Index;
      bool Null;
    };
    std::vector<TItem> items(n);
    for (std::size_t i = 0; i < n; ++i)
      items[i] = TItem{isInt ? col.Ints[i] : 0, isInt ? 0.0 : col.Reals[i], FRows[i].RecNo, static_cast<std::int32_t>(i), col.IsNull[i] != 0};
    const bool desc = col.Descending;
    const auto less = [&](const TItem& a, const TItem& b) {
      int r;
      if (a.Null != b.Null) r = a.Null ? -1 : 1;
      else if (a.Null) r = 0;
      else if (isInt) r = a.Int < b.Int ? -1 : (a.Int > b.Int ? 1 : 0);
      else r = a.Real < b.Real ? -1 : (a.Real > b.Real ? 1 : 0);
      if (desc) r = -r;
      if (r == 0) r = a.RecNo < b.RecNo ? -1 : (a.RecNo > b.RecNo ? 1 : 0);
      return reverseAll ? r > 0 : r < 0;
    };
    columns.clear();
    std::stable_sort(items.begin(), items.end(), less);
    for (std::size_t i = 0; i < n; ++i) order[i] = items[i].Index;
    Reorder(order);
    // Rows read in their new order should lie in that order: scans stay sequential.
    if (n >= 4096) Relayout();
    return;
  }
  const auto compare = [&](int a, int b) {
    for (const TKeyColumn& col : columns) {
      if (col.Kind == TKeyKind::None) continue;
      int r = col.Compare(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
      if (col.Descending) r = -r;
      if (r != 0) return reverseAll ? -r : r;
    }
    const int ra = FRows[static_cast<size_t>(a)].RecNo, rb = FRows[static_cast<size_t>(b)].RecNo;
    const int r = ra < rb ? -1 : (ra > rb ? 1 : 0);
    return reverseAll ? -r : r;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
  columns.clear();
  Reorder(order);
  if (n >= 4096) Relayout();
}
