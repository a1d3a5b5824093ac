/*
 * Keeps rows in memory behind a cursor and tells bound controls what changes. Rows come in batches
 * from a record source into FStore; a visible row number is mapped to a store position through the
 * filter view and the pending inserted row, and ActivePos decides whether a field reads the store
 * or the edit buffer. Edit or Insert fills that buffer, setters change it, and Post writes it back
 * or Cancel drops it. Cursor moves first settle an open edit through CheckBrowseMode. Data sources
 * relay changes to their links, unless DisableControls holds them back.
 */
#include "DataSet.h"
#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "FieldConvert.h"
#include <QtCore/QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// These are the negative answers of RowToStorePos: no row at all, and the pending inserted row,
// whose values are in FEditBuffer. Real positions start at 0, so a test for pos >= 0 rules out
// both.
constexpr int kPosNone = -1;
constexpr int kPosEditBuffer = -2;

[[noreturn]] void NotEditing() { throw EDatabaseError(QStringLiteral("Dataset is not in edit mode.")); }

// Blank parts are dropped, so "ID; NAME;" gives ID and NAME.
QStringList SplitNames(const QString& names) {
  QStringList out;
  for (const QString& part : names.split(QLatin1Char(';'))) {
    const QString n = part.trimmed();
    if (!n.isEmpty()) out << n;
  }
  return out;
}

// A bookmark is the row's store id as four little-endian bytes, id 1 being 01 00 00 00. It holds
// the id and not the position because positions shift when rows before it are inserted or deleted.
TBookmark MakeBookmark(int id) {
  TBookmark b(4, Qt::Uninitialized);
  qToLittleEndian<qint32>(id, b.data());
  return b;
}

// Another size, such as the empty bookmark of a dataset without a current row, gives -1, which
// callers take as not found.
int BookmarkId(const TBookmark& b) {
  if (b.size() != 4) return -1;
  return qFromLittleEndian<qint32>(b.constData());
}

}  // namespace

// ==== TFieldDefs ====

QString TFieldDefs::UniqueName(const QString& name) const {
  // Names are compared without case and the number counts up until one is free: a second ID
  // becomes ID_1, a third ID_2.
  if (IndexOf(name) < 0) return name;
  for (int i = 1;; ++i) {
    const QString candidate = name + QLatin1Char('_') + QString::number(i);
    if (IndexOf(candidate) < 0) return candidate;
  }
}

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required) {
  TFieldDef def;
  def.Name = UniqueName(name);
  def.DataType = type;
  def.Size = size;
  def.Required = required;
  // Numbers start at 1, since a field with FFieldNo 0 counts as unbound. The new definition is not
  // in the list yet, hence the + 1.
  def.FieldNo = Count() + 1;
  FItems.push_back(def);
  return FItems.back();
}

int TFieldDefs::IndexOf(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TFieldDef* TFieldDefs::Find(const QString& name) {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &FItems[static_cast<size_t>(i)];
}

void TFieldDefs::Update() {
  if (FDataSet) FDataSet->InternalInitFieldDefs();
  Updated = true;
}

// ==== TField ====

TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size, TFieldKind kind)
    : FDataSet(dataSet), FFieldName(fieldName), FDataType(dataType), FSize(size < 0 ? 0 : size), FFieldKind(kind) {}

TField::~TField() = default;

void TField::SetFieldName(const QString& name) {
  FFieldName = name;
  if (FDataSet) FDataSet->NotifyLayoutChanged();
}

bool TField::IsBlob() const { return amb::IsBlobFieldType(FDataType); }

void TField::SetDisplayLabel(const QString& label) {
  FDisplayLabel = label == FFieldName ? QString() : label;
  if (FDataSet) FDataSet->NotifyLayoutChanged();
}

// A width that was set wins, 0 included; a negative one means the type decides. A string of size
// 40 gets 40, one without a size 20, and a decimal of precision 10 gets 12.
int TField::DisplayWidth() const {
  if (FDisplayWidth >= 0) return FDisplayWidth;
  switch (FDataType) {
    case ftString: case ftFixedChar: case ftWideString: return FSize > 0 ? FSize : 20;
    case ftSmallint: return 6;
    case ftInteger: case ftAutoInc: return 11;
    case ftWord: return 5;
    case ftLargeint: return 15;
    case ftBoolean: return 5;
    case ftDate: case ftTime: return 10;
    case ftDateTime: case ftTimeStamp: return 18;
    case ftGuid: return 38;
    case ftBCD: case ftFMTBcd: return FPrecision > 0 ? FPrecision + 2 : 10;
    default: return 10;
  }
}

void TField::SetDisplayWidth(int width) {
  FDisplayWidth = width;
  if (FDataSet) FDataSet->NotifyLayoutChanged();
}

void TField::SetDisplayFormat(const QString& format) {
  FDisplayFormat = format;
  if (FDataSet) FDataSet->NotifyLayoutChanged();
}

void TField::SetVisible(bool visible) {
  if (FVisible == visible) return;
  FVisible = visible;
  if (FDataSet) FDataSet->NotifyLayoutChanged();
}

int TField::Index() const {
  if (!FDataSet) return -1;
  for (int i = 0; i < FDataSet->FieldCount(); ++i)
    if (FDataSet->Fields(i) == this) return i;
  return -1;
}

// The index is clamped and means the place after the move. With A, B, C, moving A to 1 first takes
// it out and then inserts it before C, giving B, A, C.
void TField::SetIndex(int index) {
  if (!FDataSet) return;
  auto& list = FDataSet->FFields;
  const int from = Index();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == index) return;
  auto item = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(item));
  FDataSet->NotifyLayoutChanged();
}

// A calculated field does not depend on the dataset being writable, because its value goes to
// FCalcBuffer and not into a row.
bool TField::CanModify() const {
  return !FReadOnly && FDataSet && (Calculated() || FDataSet->CanModify());
}

void TField::CheckActive() const {
  if (!FDataSet) throw EDatabaseError(QStringLiteral("Поле '%1' не связано с набором данных").arg(FFieldName));
}

// Storage form is what the store and the edit buffer hold. Value and SetValue convert from and to
// it by the field type; a field without a dataset reads as null.
Variant TField::StorageValue() const {
  if (!FDataSet) return Variant::Null();
  return FDataSet->FieldStorage(*this);
}

bool TField::IsNull() const { return StorageValue().IsNull(); }

Variant TField::Value() const { return amb::StorageToValue(FDataType, StorageValue()); }

void TField::SetValue(const Variant& value) {
  CheckActive();
  FDataSet->SetFieldStorage(*this, amb::ToStorage(FDataType, value));
}

void TField::Clear() { SetValue(Variant::Null()); }

// Starts from the storage value and not from Value. A decimal takes its digits from that text and
// only the point is replaced: 12.50 reads 12,50 where the separator is a comma. Null gives an
// empty string.
QString TField::AsString() const {
  const Variant v = StorageValue();
  if (v.IsNull()) return {};
  switch (amb::FieldClassOf(FDataType)) {
    case amb::TFieldClass::Float:
      if (amb::IsDecimalFieldType(FDataType)) {
        QString s = v.ToString();
        s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
        return s;
      }
      break;
    case amb::TFieldClass::Date:
      if (FDataType == ftDate) return FormatDateTime(QStringLiteral("dd.mm.yyyy"), v.ToDateTime());
      if (FDataType == ftTime) return FormatDateTime(QStringLiteral("h:nn:ss"), v.ToDateTime());
      return DateTimeToStr(v.ToDateTime());
    default:
      break;
  }
  return v.ToString();
}

void TField::SetAsString(const QString& value) {
  const amb::TFieldClass cls = amb::FieldClassOf(FDataType);
  // Empty text means null for classes such as numbers and dates, where it is no value. Strings,
  // blobs and the Other class pass it on as it is.
  if (value.isEmpty() && cls != amb::TFieldClass::String && cls != amb::TFieldClass::Blob && cls != amb::TFieldClass::Other) {
    Clear();
    return;
  }
  if (cls == amb::TFieldClass::Blob) {
    // One character becomes one byte, matching the fromLatin1 in DefaultText. Characters beyond
    // Latin-1 do not survive this.
    SetValue(Variant(value.toLatin1()));
    return;
  }
  SetValue(Variant(value));
}

int TField::AsInteger() const {
  const Variant v = Value();
  return v.IsNull() ? 0 : v.ToInt();
}

std::int64_t TField::AsInt64() const {
  const Variant v = Value();
  return v.IsNull() ? 0 : v.ToInt64();
}

double TField::AsFloat() const {
  const Variant v = Value();
  return v.IsNull() ? 0.0 : v.ToDouble();
}

Currency TField::AsCurrency() const {
  const Variant v = StorageValue();
  if (v.IsNull()) return Currency();
  // Decimals are parsed from their text, so no double comes between: 12.34565 becomes 12.3457 at
  // the four decimals of Currency. Text that is not a number raises EConvertError.
  if (amb::IsDecimalFieldType(FDataType)) return Currency::Parse(v.ToString(), TRoundMode::HalfAway);
  return v.ToCurrency();
}

TDateTime TField::AsDateTime() const {
  const Variant v = Value();
  return v.IsNull() ? TDateTime() : v.ToDateTime();
}

bool TField::AsBoolean() const {
  const Variant v = Value();
  return v.IsNull() ? false : v.ToBool();
}

QByteArray TField::AsBytes() const {
  const Variant v = StorageValue();
  if (v.IsNull()) return {};
  if (v.IsByteArray()) return v.ToBytes();
  return v.ToString().toUtf8();
}

QString TField::GetText(bool displayText) const {
  // A handler replaces the default text entirely. It runs for null values too, and the text starts
  // empty, so a handler that leaves it alone shows a blank.
  if (OnGetText) {
    QString text;
    OnGetText(const_cast<TField&>(*this), text, displayText);
    return text;
  }
  return DefaultText(displayText);
}

QString TField::DefaultText(bool displayText) const {
  const Variant v = StorageValue();
  if (v.IsNull()) return {};
  const bool formatted = displayText && !FDisplayFormat.isEmpty();
  switch (amb::FieldClassOf(FDataType)) {
    case amb::TFieldClass::Integer:
      return formatted ? FormatFloat(FDisplayFormat, static_cast<double>(v.ToInt64())) : QString::number(v.ToInt64());
    case amb::TFieldClass::Float:
      if (FDataType == ftCurrency) {
        if (formatted) return FormatCurr(FDisplayFormat, v.ToCurrency());
        // Money shows as money; it is edited with the currency decimals.
        const int decimals = FormatSettings().CurrencyDecimals;
        // With two currency decimals the display format is ",0.00" followed by the currency
        // string, and the edit format is "0.00", so text offered for editing carries neither
        // grouping nor currency string.
        if (displayText)
          return FormatCurr(QStringLiteral(",0.") + QString(decimals, QLatin1Char('0')), v.ToCurrency()) +
                 QLatin1Char(' ') + FormatSettings().CurrencyString;
        return FormatCurr(QStringLiteral("0.") + QString(decimals, QLatin1Char('0')), v.ToCurrency());
      }
      if (amb::IsDecimalFieldType(FDataType)) return FormatDecimalText(formatted ? FDisplayFormat : QString(), v.ToString());
      return formatted ? FormatFloat(FDisplayFormat, v.ToDouble()) : FloatToStr(v.ToDouble());
    case amb::TFieldClass::Date:
      if (formatted) return FormatDateTime(FDisplayFormat, v.ToDateTime());
      return AsString();
    case amb::TFieldClass::Boolean:
      return v.ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    case amb::TFieldClass::Blob:
      // For display a blob shows a marker instead of its contents. Byte fields, and blobs asked
      // for their edit text, give the bytes as Latin-1 characters.
      if (displayText && FDataType != ftBytes && FDataType != ftVarBytes)
        return FDataType == ftGraphic ? QStringLiteral("(GRAPHIC)") : QStringLiteral("(BLOB)");
      return QString::fromLatin1(v.ToBytes());
    default:
      return v.ToString();
  }
}

// ==== TDataSource and TDataLink ====

TDataSource::TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }

TDataSource::~TDataSource() {
  if (FDataSet) FDataSet->RemoveDataSource(this);
  FDataSet = nullptr;
  // The list is swapped out first, so links that detach or reattach during these calls do not
  // disturb the walk. Each link loses its source pointer before ActiveChanged and so finds itself
  // inactive when it looks.
  std::vector<TDataLink*> links;
  links.swap(FLinks);
  for (TDataLink* link : links) {
    link->FDataSource = nullptr;
    link->ActiveChanged();
    link->DataSourceFreed();
  }
}

template <class F>
void TDataSource::ForEachLink(F f) {
  // Walks a copy and checks each link against the live list before the call, because a callback
  // may add or remove links. A removed link is no longer called, and an added one waits for the
  // next notification.
  const std::vector<TDataLink*> links = FLinks;
  for (TDataLink* link : links)
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) f(link);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == FDataSet) return;
  if (FDataSet) FDataSet->RemoveDataSource(this);
  FDataSet = dataSet;
  // The source is registered with the new dataset before the links hear of it, so a link that asks
  // for the state or the active flag gets the new dataset's answer.
  if (FDataSet) FDataSet->AddDataSource(this);
  ForEachLink([](TDataLink* l) { l->ActiveChanged(); });
  if (OnStateChange) OnStateChange(*this);
}

void TDataSource::SetEnabled(bool enabled) {
  if (FEnabled == enabled) return;
  FEnabled = enabled;
  // TDataSet skips the links of a disabled source, so they learn of the switch here. After
  // enabling, this call also lets them catch up on changes they were not told about.
  ForEachLink([](TDataLink* l) { l->ActiveChanged(); });
}

TDataSetState TDataSource::State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }

void TDataSource::Edit() {
  // Starts an edit only from the browse state, so a running edit or insert is left alone and a
  // closed dataset does not raise.
  if (AutoEdit && FDataSet && FDataSet->State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::AddLink(TDataLink* link) {
  if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) { FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end()); }

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = source;
  if (FDataSource) FDataSource->AddLink(this);
  ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

bool TDataLink::Active() const {
  return FDataSource && FDataSource->Enabled() && FDataSource->DataSet() && FDataSource->DataSet()->Active();
}

bool TDataLink::Editing() const {
  if (!Active()) return false;
  const TDataSetState s = DataSet()->State();
  return s == dsEdit || s == dsInsert;
}

// The answer is the state after the attempt: with AutoEdit off on the source, a browsing dataset
// stays as it is and the result is false.
bool TDataLink::Edit() {
  if (!ReadOnly && FDataSource) FDataSource->Edit();
  return Editing();
}

// ==== master link ====

class TDataSet::TMasterLink : public TDataLink {
public:
  explicit TMasterLink(TDataSet& detail) : FDetail(detail) {}
  // A closed detail ignores its master. An open one is either requeried for the master's record or
  // told that there is no usable master any more.
  void ActiveChanged() override {
    if (!FDetail.Active()) return;
    if (Active()) FDetail.MasterChanged();
    else FDetail.MasterDisabled();
  }
  void DataSetChanged() override { Changed(); }
  void DataSetScrolled(int) override { Changed(); }
  // A null field means the whole record changed. A single field changes while the master is being
  // edited, and the detail waits for the end of that edit.
  void RecordChanged(TField* field) override {
    if (!field) Changed();
  }
  // Only a change that covers the master's current row concerns the detail: first 5 and count 3
  // cover rows 5 to 7.
  void RowsChanged(int first, int count) override {
    TDataSet* master = DataSet();
    if (master && master->CurrentRow() >= first && master->CurrentRow() < first + count) Changed();
  }
  void RowsInserted(int, int) override {}
  void RowsRemoved(int, int) override { Changed(); }
  void LayoutChanged() override {}

private:
  // The detail is left alone while the master is in edit, as its key may be half entered. Post and
  // Cancel return to browse before they report the row, so their RowsChanged or RowsRemoved passes
  // this test.
  void Changed() {
    if (FDetail.Active() && Active() && !Editing()) FDetail.MasterChanged();
  }
  TDataSet& FDetail;
};

// ==== TDataSet ====

TDataSet::TDataSet() : FFieldDefs(this) {}

TDataSet::~TDataSet() {
  // The master link goes first, so this object stops being a detail before it detaches as a
  // master. The sources are walked from a copy because SetDataSet(nullptr) takes each of them out
  // of FDataSources.
  FMasterLink.reset();
  const std::vector<TDataSource*> sources = FDataSources;
  for (TDataSource* s : sources) s->SetDataSet(nullptr);
}

void TDataSet::AddDataSource(TDataSource* source) {
  if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end()) FDataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) {
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source), FDataSources.end());
}

namespace {

// Calls F for each data source of Live that is still registered when its turn comes: a handler
// may free another source (a window rebuilding its field texts) while the list is walked.
template <class F>
void EachLiveSource(const std::vector<TDataSource*>& Live, F f) {
  const std::vector<TDataSource*> sources = Live;
  for (TDataSource* s : sources)
    if (std::find(Live.begin(), Live.end(), s) != Live.end()) f(s);
}

}  // namespace

template <class F>
void TDataSet::ForEachLink(F f) {
  EachLiveSource(FDataSources, [&](TDataSource* s) {
    if (s->Enabled()) s->ForEachLink(f);
  });
}

// While controls are disabled the call is only remembered, and EnableControls sends one in place
// of however many were held back.
void TDataSet::NotifyActiveChanged() {
  if (FDisableCount > 0) {
    FPendingActive = true;
    return;
  }
  ForEachLink([](TDataLink* l) { l->ActiveChanged(); });
  // OnStateChange also runs for disabled sources, whose State then reads dsInactive. OnDataChange
  // is limited to enabled ones.
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnStateChange) s->OnStateChange(*s); });
}

void TDataSet::NotifyDataSetChanged() {
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([](TDataLink* l) { l->DataSetChanged(); });
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnDataChange && s->Enabled()) s->OnDataChange(*s, nullptr); });
}

void TDataSet::NotifyLayoutChanged() {
  // A closed dataset stays silent: fields may be set up before opening, and the ActiveChanged sent
  // on opening makes the links look at them.
  if (!FActive) return;
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([](TDataLink* l) { l->LayoutChanged(); });
}

// Like the other row notifications, this one ignores an empty range and shrinks to a pending mark
// while controls are disabled. The row numbers could be out of date by the time controls are
// enabled, so EnableControls sends a full DataSetChanged instead.
void TDataSet::NotifyRowsInserted(int first, int count) {
  if (count <= 0) return;
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([=](TDataLink* l) { l->RowsInserted(first, count); });
}

void TDataSet::NotifyRowsRemoved(int first, int count) {
  if (count <= 0) return;
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([=](TDataLink* l) { l->RowsRemoved(first, count); });
}

void TDataSet::NotifyRowsChanged(int first, int count) {
  if (count <= 0) return;
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([=](TDataLink* l) { l->RowsChanged(first, count); });
  // Handlers of OnDataChange follow the current record, so they run only when FCur lies in the
  // changed range.
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnDataChange && s->Enabled() && FCur >= first && FCur < first + count) s->OnDataChange(*s, nullptr); });
}

void TDataSet::NotifyScrolled(int distance) {
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([=](TDataLink* l) { l->DataSetScrolled(distance); });
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnDataChange && s->Enabled()) s->OnDataChange(*s, nullptr); });
}

void TDataSet::NotifyRecordChanged(TField* field) {
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([=](TDataLink* l) { l->RecordChanged(field); });
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnDataChange && s->Enabled()) s->OnDataChange(*s, field); });
}

void TDataSet::NotifyEditingChanged() {
  if (FDisableCount > 0) {
    FPendingChange = true;
    return;
  }
  ForEachLink([](TDataLink* l) { l->EditingChanged(); });
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnStateChange) s->OnStateChange(*s); });
}

void TDataSet::DisableControls() { ++FDisableCount; }

// Calls nest: only the one that brings the count to 0 notifies, and a surplus call is ignored. The
// flags are cleared first, so a handler that disables controls again starts afresh. DataSetChanged
// goes out even if no change was recorded.
void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount > 0) return;
  const bool active = FPendingActive;
  FPendingActive = FPendingChange = false;
  if (active) NotifyActiveChanged();
  NotifyDataSetChanged();
}

void TDataSet::CheckActive() const {
  if (!FActive) throw EDatabaseError(QStringLiteral("Операция невозможна: набор данных закрыт"));
}

void TDataSet::CheckEditing() const {
  // FEditState is tested and not FState, because FState is switched for a while to dsCalcFields or
  // dsFilter when such handlers run, whereas FEditState still tells whether an edit is open.
  if (FEditState != dsEdit && FEditState != dsInsert) NotEditing();
}

void TDataSet::CheckCanModify() const {
  if (!GetCanModify()) throw EDatabaseError(QStringLiteral("Набор данных открыт только для чтения"));
}

// ---- fields ----

TField* TDataSet::FindField(const QString& name) const {
  for (const auto& f : FFields)
    if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) throw EDatabaseError(QStringLiteral("Поле '%1' не найдено").arg(name));
  return f;
}

TField* TDataSet::CreateField(const QString& name, TFieldType type, int size, TFieldKind kind) {
  if (FindField(name)) throw EDatabaseError(QStringLiteral("Поле '%1' уже есть в наборе данных").arg(name));
  auto field = std::make_unique<TField>(this, name, type, size, kind);
  TField* f = field.get();
  if (kind != fkData) {
    // Such a field has no column in the store and gets a slot in FCalcBuffer. Slot numbers only
    // grow until DestroyFields, so deleting one field does not move the values of the others.
    f->FCalcIndex = FCalcCount++;
    FCalcBuffer.resize(static_cast<size_t>(FCalcCount), Variant::Null());
  } else if (FActive) {
    // BindFields ran at opening, so a data field added later is bound here. Without a column of
    // that name it keeps number 0 and reads as null.
    const int def = FFieldDefs.IndexOf(name);
    f->FFieldNo = def >= 0 ? def + 1 : 0;
  }
  FFields.push_back(std::move(field));
  FCalcValid = false;
  NotifyLayoutChanged();
  return f;
}

void TDataSet::DeleteField(TField* field) {
  auto it = std::find_if(FFields.begin(), FFields.end(), [&](const auto& p) { return p.get() == field; });
  if (it == FFields.end()) return;
  FFields.erase(it);
  NotifyLayoutChanged();
}

void TDataSet::DestroyFields() {
  FFields.clear();
  FCalcCount = 0;
  FCalcBuffer.clear();
  FCalcValid = false;
}

// The result follows the order of the names. An unknown name raises through FieldByName, so
// callers get no null pointers.
std::vector<TField*> TDataSet::GetFieldList(const QString& names) const {
  std::vector<TField*> out;
  for (const QString& n : SplitNames(names)) out.push_back(FieldByName(n));
  return out;
}

// One name gives the plain value, several give an array in the order of the names, and an empty
// list gives an empty array.
Variant TDataSet::FieldValues(const QString& names) const {
  const std::vector<TField*> fields = GetFieldList(names);
  if (fields.size() == 1) return fields[0]->Value();
  std::vector<Variant> values;
  for (TField* f : fields) values.push_back(f->Value());
  return Variant::Array(std::move(values));
}

void TDataSet::SetFieldValues(const QString& names, const Variant& values) {
  const std::vector<TField*> fields = GetFieldList(names);
  // A single value for several fields is written to each of them, while an array gives item i to
  // field i. An array from FieldValues can therefore be passed back with the same names.
  if (fields.size() == 1 && !values.IsArray()) {
    fields[0]->SetValue(values);
    return;
  }
  for (std::size_t i = 0; i < fields.size(); ++i)
    fields[i]->SetValue(values.IsArray() ? values.ArrayItem(static_cast<int>(i)) : values);
}

void TDataSet::CreateFields() {
  for (int i = 0; i < FFieldDefs.Count(); ++i) {
    const TFieldDef& def = FFieldDefs[i];
    auto field = std::make_unique<TField>(this, def.Name, def.DataType, def.Size, fkData);
    field->FPrecision = def.Precision;
    field->FRequired = def.Required;
    // The mark tells SetActive which fields to free on closing; fields without it belong to the
    // program and stay.
    field->FDefaultField = true;
    // Default data fields come first, calculated ones made earlier follow them.
    FFields.insert(FFields.begin() + i, std::move(field));
  }
}

void TDataSet::BindFields() {
  bool hasData = false;
  for (const auto& f : FFields)
    if (f->FieldKind() == fkData) hasData = true;
  // One data field made beforehand is enough to suppress the default ones. The dataset then offers
  // only the fields made by hand, and each must match a column by name or the opening fails.
  if (!hasData) {
    CreateFields();
    FireEvent(OnAfterCreateFields);
  }
  for (const auto& f : FFields) {
    if (f->FieldKind() != fkData) continue;
    const int def = FFieldDefs.IndexOf(f->FieldName());
    if (def < 0) throw EDatabaseError(QStringLiteral("Поле '%1' не найдено").arg(f->FieldName()));
    f->FFieldNo = def + 1;
  }
}

std::vector<TFieldType> TDataSet::StoreTypes() const {
  std::vector<TFieldType> types;
  for (int i = 0; i < FFieldDefs.Count(); ++i) types.push_back(FFieldDefs[i].DataType);
  return types;
}

// ---- opening and closing ----

void TDataSet::InternalOpen() {
  InternalInitFieldDefs();
  FStore.Reset(FFieldDefs.Count());
}

void TDataSet::DoAfterOpen() { FireEvent(AfterOpen); }

void TDataSet::DoBeforeClose() { FireEvent(BeforeClose); }

void TDataSet::SetActive(bool active) {
  if (active == FActive) return;
  if (active) {
    FireEvent(BeforeOpen);
    FState = dsOpening;
    try {
      InternalOpen();
      BindFields();
    } catch (...) {
      // A failed opening must end closed, with the default fields gone and those made beforehand
      // kept. FActive is not set yet, so the links were never told of an opening and need no word
      // of its end.
      FState = dsInactive;
      InternalClose();
      for (auto it = FFields.begin(); it != FFields.end();)
        it = (*it)->FDefaultField ? FFields.erase(it) : it + 1;
      FStore.Reset(0);
      throw;
    }
    // The cursor, view and insert row are reset before the first batch is fetched, since FetchRows
    // uses them to number the arriving rows. FActive must be true by then, because RowCount
    // answers 0 for a closed dataset.
    FActive = true;
    FState = FEditState = dsBrowse;
    FModified = false;
    FCur = -1;
    FBof = FEof = true;
    FInsertRow = -1;
    FViewActive = false;
    FView.clear();
    InvalidateViewIndex();
    ++FChangeStamp;
    FCalcValid = false;
    EnsureFirstBatch();
    // The view is built without a notification of its own, because NotifyActiveChanged follows
    // once the cursor stands.
    if (FFiltered || HasRecordCondition()) ApplyFilterView(false);
    FCur = RowCount() > 0 ? 0 : -1;
    FEof = FCur < 0;
    NotifyActiveChanged();
    DoAfterOpen();
  } else {
    // BeforeClose still sees open data. After it FActive turns false before rows and fields go, so
    // a read that happens during the teardown gets null and not a half-released row.
    DoBeforeClose();
    FState = FEditState = dsInactive;
    FActive = false;
    InternalClose();
    for (auto it = FFields.begin(); it != FFields.end();) {
      // Fields made by the program outlive the close. They are set to number 0 and read as null
      // until the next BindFields.
      if ((*it)->FDefaultField) {
        it = FFields.erase(it);
      } else {
        (*it)->FFieldNo = 0;
        ++it;
      }
    }
    FStore.Reset(0);
    FSource = nullptr;
    FView.clear();
    FView.shrink_to_fit();
    FViewActive = false;
    InvalidateViewIndex();
    FEditBuffer.clear();
    FCur = -1;
    FBof = FEof = true;
    FInsertRow = -1;
    FModified = false;
    FCalcValid = false;
    NotifyActiveChanged();
    FireEvent(AfterClose);
  }
}

// ---- rows and fetching ----

void TDataSet::SetRecordSource(TRecordSource* source) { FSource = source; }

bool TDataSet::CanFetchMore() const { return FActive && FSource && !FSource->Complete() && !FSource->Lost(); }

// Unlike CanFetchMore this is about a source that was lost before its end: the rows already read
// remain, but they are only part of the result.
bool TDataSet::Incomplete() const { return FSource && !FSource->Complete() && FSource->Lost(); }

// True means that rows arrived. A finished source ends quietly while a lost one raises, so callers
// that must not raise ask CanFetchMore or Lost first.
bool TDataSet::FetchRows(int wanted) {
  if (!FSource || FSource->Complete()) return false;
  if (FSource->Lost()) throw EAmbError(FSource->LostMessage());
  const int before = FStore.Count();
  FSource->FetchNext(FStore, wanted);
  const int added = FStore.Count() - before;
  if (added <= 0) return false;
  InvalidateViewIndex();
  if (FViewActive) {
    // A filtered set has read everything before; rows arriving now are tested as they come.
    const int firstRow = StoreCount() + (FInsertRow >= 0 ? 1 : 0);
    int passed = 0;
    // New rows take positions behind those already in FView, so appending the ones that pass keeps
    // the view in store order.
    for (int pos = before; pos < FStore.Count(); ++pos)
      if (RowPasses(pos)) {
        FView.push_back(pos);
        ++passed;
      }
    NotifyRowsInserted(firstRow, passed);
  } else {
    // A pending inserted row pushes the rows behind it down by one: with 50 stored rows and an
    // insert at row 3, the first new row is number 51.
    NotifyRowsInserted(before + (FInsertRow >= 0 && FInsertRow <= before ? 1 : 0), added);
  }
  return true;
}

bool TDataSet::FetchMore() { return FetchRows(FFetchBatch); }

void TDataSet::FetchAll() {
  // A source that claims more but yields nothing ends the loop rather than spinning.
  while (FSource && !FSource->Complete())
    if (!FetchRows(std::max(FFetchBatch, 1000))) break;
}

void TDataSet::EnsureFirstBatch() {
  // Fetches only into an empty store and passes over a lost source, so moving the cursor in a
  // dataset without rows does not raise for it.
  if (FStore.Count() == 0 && FSource && !FSource->Complete() && !FSource->Lost()) FetchRows(FFetchBatch);
}

// Counts the rows fetched so far that the view shows, plus the pending inserted one. RecordCount
// differs on both points: it reads the source to its end and leaves the pending row out.
int TDataSet::RowCount() const {
  if (!FActive) return 0;
  return StoreCount() + (FInsertRow >= 0 ? 1 : 0);
}

int TDataSet::RowToStorePos(int row) const {
  if (row < 0) return kPosNone;
  // With an insert pending at row 2, rows 0 and 1 map as they are, row 2 is the edit buffer and
  // row 3 becomes 2. An active view then translates: in a view of positions 1, 4, 7, row 1 is
  // position 4.
  if (FInsertRow >= 0) {
    if (row == FInsertRow) return kPosEditBuffer;
    if (row > FInsertRow) --row;
  }
  if (row >= StoreCount()) return kPosNone;
  return FViewActive ? FView[static_cast<size_t>(row)] : row;
}

int TDataSet::StorePosToRow(int pos) const {
  if (pos < 0 || pos >= FStore.Count()) return -1;
  int row = pos;
  if (FViewActive) {
    // The reverse map is built on the first question after a change, so asking for many rows does
    // not scan FView each time. Code that changes FView or the number of stored rows must call
    // InvalidateViewIndex. For a view 1, 4, 7, position 4 gives row 1 and the hidden position 5
    // gives -1.
    if (!FViewIndexValid) {
      FViewIndex.assign(static_cast<size_t>(FStore.Count()), -1);
      for (std::size_t i = 0; i < FView.size(); ++i) FViewIndex[static_cast<size_t>(FView[i])] = static_cast<int>(i);
      FViewIndexValid = true;
    }
    row = FViewIndex[static_cast<size_t>(pos)];
    if (row < 0) return -1;
  }
  if (FInsertRow >= 0 && row >= FInsertRow) ++row;
  return row;
}

// The order matters: an override set by a row scope or a filter test wins over an open edit, which
// wins over the stored current row.
int TDataSet::ActivePos() const {
  if (FActiveOverride != kNoOverride) return FActiveOverride;
  if (FCur < 0) return kPosNone;
  if (FEditState == dsEdit || FEditState == dsInsert) return kPosEditBuffer;
  return RowToStorePos(FCur);
}

// ---- field values ----

void TDataSet::EnsureCalc() const {
  // A handler that reads a calculated field while it runs gets the buffer as filled so far,
  // instead of starting the calculation again without end.
  if (FCalculating) return;
  const int pos = ActivePos();
  // The buffer holds the values of one row. They are reused while position and FChangeStamp stay
  // the same, so code that alters rows or the edit buffer must raise the stamp or old results will
  // show.
  if (FCalcValid && FCalcPos == pos && FCalcStamp == FChangeStamp) return;
  auto* self = const_cast<TDataSet*>(this);
  FCalcBuffer.assign(static_cast<size_t>(FCalcCount), Variant::Null());
  FCalcPos = pos;
  FCalcStamp = FChangeStamp;
  FCalcValid = true;
  if (pos == kPosNone || !OnCalcFields) return;
  const TDataSetState old = FState;
  FCalculating = true;
  // This state is what lets SetFieldStorage accept calculated fields, and it refuses writes to
  // data fields meanwhile. The old state must come back on an exception too, or the dataset would
  // stay stuck in it.
  self->FState = dsCalcFields;
  try {
    self->OnCalcFields(*self);
  } catch (...) {
    self->FState = old;
    FCalculating = false;
    throw;
  }
  self->FState = old;
  FCalculating = false;
}

Variant TDataSet::FieldStorage(const TField& field) const {
  if (!FActive) return Variant::Null();
  if (field.Calculated()) {
    EnsureCalc();
    if (field.FCalcIndex < 0 || field.FCalcIndex >= static_cast<int>(FCalcBuffer.size())) return Variant::Null();
    return FCalcBuffer[static_cast<size_t>(field.FCalcIndex)];
  }
  // An unbound field has number 0 and so column -1, which reads as null instead of raising.
  const int col = field.FFieldNo - 1;
  if (col < 0 || !IsStoredType(field.DataType())) return Variant::Null();
  const int pos = ActivePos();
  if (pos == kPosEditBuffer) {
    if (col >= static_cast<int>(FEditBuffer.size())) return Variant::Null();
    return FEditBuffer[static_cast<size_t>(col)];
  }
  if (pos < 0 || pos >= FStore.Count() || col >= FStore.ColumnCount()) return Variant::Null();
  return FStore.Storage(pos, col, FFieldDefs[col].DataType);
}

void TDataSet::SetFieldStorage(TField& field, const Variant& storageValue) {
  CheckActive();
  if (field.Calculated()) {
    if (FState != dsCalcFields && FState != dsInternalCalc)
      throw EDatabaseError(QStringLiteral("Field %1 is readonly.").arg(field.DisplayName()));
    FCalcBuffer[static_cast<size_t>(field.FCalcIndex)] = storageValue;
    return;
  }
  if (FState != dsEdit && FState != dsInsert) NotEditing();
  if (field.ReadOnly()) throw EDatabaseError(QStringLiteral("Field %1 is readonly.").arg(field.DisplayName()));
  const int col = field.FFieldNo - 1;
  // A field without a column in the buffer is passed over silently; FModified stays as it was.
  if (col < 0 || col >= static_cast<int>(FEditBuffer.size())) return;
  if (IsStoredType(field.DataType())) FEditBuffer[static_cast<size_t>(col)] = storageValue;
  FModified = true;
  // The stamp rises before OnChange, so a handler that reads calculated fields gets them worked
  // out from the new value. The links are told last and show what the handler left behind.
  ++FChangeStamp;
  if (field.OnChange) field.OnChange(field);
  NotifyRecordChanged(&field);
}

// ---- cursor ----

void TDataSet::ScrollTo(int row, bool bof, bool eof) {
  const int old = FCur;
  // Row and flags are in place before AfterScroll, so its handlers see the new record. The links
  // then get the signed distance: from row 3 to row 10 it is 7.
  FCur = row;
  FBof = bof;
  FEof = eof;
  FireEvent(AfterScroll);
  NotifyScrolled(row - old);
}

void TDataSet::SetCurrentRowSilently(int row) {
  // Row 9 of 5 rows becomes row 4, and an empty dataset gets -1. No event or notification goes
  // out, so the caller has to send them.
  FCur = RowCount() == 0 ? -1 : std::clamp(row, 0, RowCount() - 1);
  FBof = FEof = FCur < 0;
}

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  FireEvent(BeforeScroll);
  EnsureFirstBatch();
  const bool empty = RowCount() == 0;
  ScrollTo(empty ? -1 : 0, true, empty);
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  FireEvent(BeforeScroll);
  // The last row is known only when the source has been read to its end. Without rows n - 1 is -1,
  // which stands for no current record.
  FetchAll();
  const int n = RowCount();
  ScrollTo(n - 1, n == 0, true);
}

// Returns the distance really moved. From row 8 of 10 with nothing left to fetch, a move by 5
// stops at row 9, sets Eof and returns 1. A distance of 0 still settles an open edit.
int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0) return 0;
  FireEvent(BeforeScroll);
  EnsureFirstBatch();
  if (RowCount() == 0) {
    ScrollTo(-1, true, true);
    return 0;
  }
  const int from = FCur < 0 ? 0 : FCur;
  int target = from + distance;
  bool bof = false, eof = false;
  if (distance > 0) {
    // Asks for at least the missing rows in one go: a target of 120 with 50 rows present wants 71.
    // The loop goes on if fewer arrive and ends when none do.
    while (target > RowCount() - 1 && CanFetchMore())
      if (!FetchRows(std::max(FFetchBatch, target - RowCount() + 1))) break;
    if (target > RowCount() - 1) {
      target = RowCount() - 1;
      eof = true;
    }
  } else if (target < 0) {
    target = 0;
    bof = true;
  }
  ScrollTo(target, bof, eof);
  return target - from;
}

int TDataSet::RecNo() const {
  if (!FActive || FCur < 0) return 0;
  return FCur + 1;
}

void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  // Numbers count from 1. A negative number, or one beyond the last row after fetching, leaves the
  // cursor where it is.
  if (recNo < 0) return;
  while (recNo > RowCount() && CanFetchMore())
    if (!FetchRows(std::max(FFetchBatch, recNo - RowCount()))) break;
  if (recNo > RowCount() || RowCount() == 0) return;
  FireEvent(BeforeScroll);
  // Number 0 stands before the first record: the first record is current, at the beginning.
  ScrollTo(recNo == 0 ? 0 : recNo - 1, recNo == 0, false);
}

void TDataSet::SetCurrentRow(int row) {
  CheckActive();
  CheckBrowseMode();
  if (row < 0 || row >= RowCount() || row == FCur) return;
  FireEvent(BeforeScroll);
  ScrollTo(row, false, false);
}

int TDataSet::RecordCount() {
  if (!FActive) return 0;
  FetchAll();
  return StoreCount();
}

bool TDataSet::IsEmpty() {
  if (!FActive) return true;
  EnsureFirstBatch();
  return RowCount() == 0;
}

TBookmark TDataSet::RowBookmark(int row) const {
  // The pending inserted row has no store id yet, so it gets an empty bookmark, as does a row out
  // of range.
  const int pos = RowToStorePos(row);
  if (pos < 0) return {};
  return MakeBookmark(FStore.RowId(pos));
}

// ---- editing ----

void TDataSet::InitEditBuffer(bool fromCurrent) {
  // The buffer gets one entry per store column, because field access and Post index it by column.
  // An edit starts from the stored row, a new record from nulls.
  const int pos = RowToStorePos(FCur);
  if (fromCurrent && pos >= 0) FEditBuffer = FStore.RowStorage(pos, StoreTypes());
  else FEditBuffer.assign(static_cast<size_t>(FStore.ColumnCount()), Variant::Null());
  FModified = false;
  ++FChangeStamp;
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  EnsureFirstBatch();
  // There is no record to edit in an empty dataset, so a new one is started instead.
  if (RowCount() == 0) {
    Insert();
    return;
  }
  CheckCanModify();
  FireEvent(BeforeEdit);
  // The buffer is filled before the state changes, since ActivePos sends field reads to it as soon
  // as FEditState says dsEdit.
  InitEditBuffer(true);
  FState = FEditState = dsEdit;
  NotifyEditingChanged();
  FireEvent(AfterEdit);
}

void TDataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  FireEvent(BeforeInsert);
  FireEvent(BeforeScroll);
  EnsureFirstBatch();
  const int row = FCur < 0 ? 0 : FCur;
  // The new row goes before the store row now at Row (or at the end).
  const int pos = RowToStorePos(row);
  // The row number counts in the view, but the insert needs a store position. In a view of
  // positions 1, 4, 7 with the cursor on row 1, the record will go in at 4; without a row there it
  // goes to the end.
  FInsertStorePos = pos >= 0 ? pos : FStore.Count();
  InitEditBuffer(false);
  FInsertRow = row;
  FCur = row;
  FBof = FEof = false;
  FState = FEditState = dsInsert;
  NotifyRowsInserted(row, 1);
  // The state is already dsInsert, so the handler can write default values through the fields.
  FireEvent(OnNewRecord);
  // Defaults do not count as a change by the user: a new row left untouched is then cancelled by
  // CheckBrowseMode and not posted.
  FModified = false;
  NotifyEditingChanged();
  NotifyScrolled(0);
  FireEvent(AfterInsert);
  FireEvent(AfterScroll);
}

void TDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  FireEvent(BeforeInsert);
  FireEvent(BeforeScroll);
  // The rows are read to the end first, as the new one must stand behind the last. Its row number
  // counts the visible rows, whereas its store position counts the stored ones, hidden by a filter
  // or not.
  FetchAll();
  const int row = StoreCount();
  FInsertStorePos = FStore.Count();
  InitEditBuffer(false);
  FInsertRow = row;
  const int old = FCur;
  FCur = row;
  FBof = false;
  FEof = true;
  FState = FEditState = dsInsert;
  NotifyRowsInserted(row, 1);
  FireEvent(OnNewRecord);
  FModified = false;
  NotifyEditingChanged();
  NotifyScrolled(row - old);
  FireEvent(AfterInsert);
  FireEvent(AfterScroll);
}

// Controls hand over what was typed but not yet written to the fields. This has to happen before
// FModified or required values are judged, so both Post and CheckBrowseMode call it.
void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert) NotEditing();
  ForEachLink([](TDataLink* l) { l->UpdateData(); });
  EachLiveSource(FDataSources, [&](TDataSource* s) { if (s->OnUpdateData && s->Enabled()) s->OnUpdateData(*s); });
}

// Returns where the row stands in the store. For an insert Post goes by this position and not by
// the one it asked for.
int TDataSet::InternalPost(bool inserting, int pos, const std::vector<Variant>& values) {
  if (inserting) return FStore.InsertRow(pos, values);
  FStore.SetRow(pos, values);
  return pos;
}

void TDataSet::Post() {
  if (FState != dsEdit && FState != dsInsert) return;
  UpdateRecord();
  FireEvent(BeforePost);
  // Runs after BeforePost, so that handler can still fill a missing value. An exception here
  // leaves the edit open with its buffer intact.
  for (const auto& f : FFields) {
    if (f->FieldKind() != fkData || !f->Required() || f->FFieldNo <= 0) continue;
    if (!IsStoredType(f->DataType())) continue;
    if (FEditBuffer[static_cast<size_t>(f->FFieldNo - 1)].IsNull())
      throw EDatabaseError(QStringLiteral("Поле '%1' должно иметь значение").arg(f->DisplayName()));
  }
  const bool inserting = FState == dsInsert;
  const int row = FCur;
  if (inserting) {
    // In a view 1, 4, 7 a new row at position 4 first turns the old entries into 1, 5, 8. If it
    // passes the filter it is then put in at its row number, giving 1, 4, 5, 8.
    const int pos = InternalPost(true, FInsertStorePos, FEditBuffer);
    // Store positions at or after the new row moved one down.
    if (FViewActive)
      for (int& p : FView)
        if (p >= pos) ++p;
    // The pending row ends before the filter is asked and the links are told. From here on the
    // record counts as a stored one, and leaving FInsertRow set would count it twice.
    FInsertRow = -1;
    FState = FEditState = dsBrowse;
    FEditBuffer.clear();
    ++FChangeStamp;
    InvalidateViewIndex();
    bool passes = true;
    if (FViewActive) {
      passes = RowPasses(pos);
      if (passes) FView.insert(FView.begin() + row, pos);
    }
    NotifyEditingChanged();
    if (passes) {
      NotifyRowsChanged(row, 1);
    } else {
      // The record is stored but the filter hides it. The links had counted it since the insert
      // began, so they are told that the row went away, and the cursor takes the row that moved
      // up.
      NotifyRowsRemoved(row, 1);
      SetCurrentRowSilently(row);
      NotifyScrolled(0);
    }
  } else {
    const int pos = RowToStorePos(row);
    InternalPost(false, pos, FEditBuffer);
    FState = FEditState = dsBrowse;
    FEditBuffer.clear();
    ++FChangeStamp;
    // An edit can change the values a filter looks at. A record that no longer passes leaves the
    // view but stays in the store, where no positions shift.
    if (FViewActive && !RowPasses(pos)) {
      FView.erase(FView.begin() + row);
      InvalidateViewIndex();
      NotifyEditingChanged();
      NotifyRowsRemoved(row, 1);
      SetCurrentRowSilently(row);
      NotifyScrolled(0);
    } else {
      NotifyEditingChanged();
      NotifyRowsChanged(row, 1);
    }
  }
  FModified = false;
  FireEvent(AfterPost);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  FireEvent(BeforeCancel);
  if (FState == dsInsert) {
    // The new record never reached the store, so forgetting FInsertRow removes it. The cursor ends
    // on the row that takes its number, or on the last one.
    const int row = FInsertRow;
    FInsertRow = -1;
    FState = FEditState = dsBrowse;
    FEditBuffer.clear();
    ++FChangeStamp;
    NotifyEditingChanged();
    NotifyRowsRemoved(row, 1);
    SetCurrentRowSilently(row);
    NotifyScrolled(0);
  } else {
    FState = FEditState = dsBrowse;
    FEditBuffer.clear();
    ++FChangeStamp;
    NotifyEditingChanged();
    // The row now reads from the store again, and this makes the links drop the values that were
    // shown from the buffer.
    NotifyRowsChanged(FCur, 1);
  }
  FModified = false;
  FireEvent(AfterCancel);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  UpdateRecord();
  // An edit without changes is cancelled, not posted, so moving away from an untouched new row
  // stores nothing and does not run into required fields.
  if (FModified) Post();
  else Cancel();
}

void TDataSet::InternalDelete(int pos) { FStore.DeleteRow(pos); }

void TDataSet::Delete() {
  CheckActive();
  // A pending record is not in the store, so deleting it is the same as cancelling it, without the
  // delete events.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (RowCount() == 0) throw EDatabaseError(QStringLiteral("Операция невозможна: набор данных пуст"));
  CheckCanModify();
  FireEvent(BeforeDelete);
  FireEvent(BeforeScroll);
  const int row = FCur;
  const int pos = RowToStorePos(row);
  InternalDelete(pos);
  if (FViewActive) {
    // The store closes the gap, so later positions drop by one: deleting row 1 from a view 1, 4, 7
    // removes 4 and leaves 1, 6.
    FView.erase(FView.begin() + row);
    for (int& p : FView)
      if (p > pos) --p;
  }
  InvalidateViewIndex();
  ++FChangeStamp;
  // The buffer belonged to the deleted record and is dropped, so a later Post cannot write it over
  // the row that moved up.
  if (FState == dsEdit) {
    FState = FEditState = dsBrowse;
    FEditBuffer.clear();
    NotifyEditingChanged();
  }
  FModified = false;
  NotifyRowsRemoved(row, 1);
  // Deleting the last fetched row must not hide rows the source still holds.
  if (row >= RowCount() && CanFetchMore()) FetchRows(FFetchBatch);
  const int n = RowCount();
  FCur = n == 0 ? -1 : std::min(row, n - 1);
  FBof = FEof = n == 0;
  FireEvent(AfterDelete);
  FireEvent(AfterScroll);
  NotifyScrolled(0);
}

void TDataSet::AppendRecord(const std::vector<Variant>& values) {
  Append();
  // Values go by field order, not by column. A calculated field uses up its value without taking
  // it, and fields past the end of the list keep what the new record started with.
  for (std::size_t i = 0; i < values.size() && i < FFields.size(); ++i)
    if (!FFields[i]->Calculated()) FFields[i]->SetValue(values[i]);
  Post();
}

void TDataSet::InsertRecord(const std::vector<Variant>& values) {
  Insert();
  for (std::size_t i = 0; i < values.size() && i < FFields.size(); ++i)
    if (!FFields[i]->Calculated()) FFields[i]->SetValue(values[i]);
  Post();
}

void TDataSet::ClearFields() {
  if (FState != dsEdit && FState != dsInsert) NotEditing();
  // Writes the buffer directly, so the OnChange handlers of the fields do not run. The null field
  // passed below says that the whole record changed.
  for (Variant& v : FEditBuffer) v = Variant::Null();
  FModified = true;
  ++FChangeStamp;
  NotifyRecordChanged(nullptr);
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const {
  if (!FActive || FCur < 0) return {};
  return RowBookmark(FCur);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  if (!FActive) return false;
  const int id = BookmarkId(bookmark);
  if (id < 0) return false;
  // A record that still exists but is hidden by the filter has no row, so its bookmark counts as
  // not valid.
  return StorePosToRow(FStore.PositionOfId(id)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckActive();
  CheckBrowseMode();
  // With an empty store the call does nothing. Otherwise a bookmark whose record is gone or hidden
  // raises, and the cursor stays.
  if (FStore.Count() == 0) return;
  const int id = BookmarkId(bookmark);
  const int row = StorePosToRow(id < 0 ? -1 : FStore.PositionOfId(id));
  if (row < 0)
    throw EDatabaseError(QStringLiteral("Bookmark %1 not found(RecordCount=%2)").arg(id).arg(StoreCount()));
  FireEvent(BeforeScroll);
  ScrollTo(row, false, false);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  const int ra = BookmarkValid(a) ? StorePosToRow(FStore.PositionOfId(BookmarkId(a))) : -1;
  const int rb = BookmarkValid(b) ? StorePosToRow(FStore.PositionOfId(BookmarkId(b))) : -1;
  // Bookmarks compare by row order, and one without a row sorts after one that has a row. If
  // neither has a row they are equal.
  if (ra < 0 || rb < 0) return ra < 0 && rb < 0 ? 0 : (ra < 0 ? 1 : -1);
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// ---- searching ----

namespace {

// One key of a search, tested against rows cheaply where the field type allows.
struct TKeyMatcher {
  TField* Field = nullptr;
  Variant Key;
  bool CaseInsensitive = false;
  bool Partial = false;
  bool TextKey = false;
  QString KeyText;

  bool Matches() const {
    const Variant value = Field->Value();
    // A null key matches only a null value. With any other key a null value never matches, not
    // even an empty partial key.
    if (Key.IsEmptyOrNull()) return value.IsNull();
    if (value.IsNull()) return false;
    if (TextKey) {
      const QString text = value.ToString();
      const Qt::CaseSensitivity cs = CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
      return Partial ? text.startsWith(KeyText, cs) : text.compare(KeyText, cs) == 0;
    }
    return value == Key;
  }
};

}  // namespace

// Gives the first visible row on which all keys match, or -1. It walks the rows already fetched,
// so callers run FetchAll before it.
int TDataSet::FindRow(const std::vector<TField*>& fields, const Variant& keyValues, TLocateOptions options) {
  std::vector<TKeyMatcher> keys;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    TKeyMatcher m;
    m.Field = fields[i];
    // A single value belongs to the first field. Further fields get a null key and so match only
    // where they are null.
    m.Key = keyValues.IsArray() ? keyValues.ArrayItem(static_cast<int>(i)) : (i == 0 ? keyValues : Variant::Null());
    m.CaseInsensitive = (options & loCaseInsensitive) != 0;
    m.Partial = (options & loPartialKey) != 0;
    m.TextKey = amb::FieldClassOf(m.Field->DataType()) == amb::TFieldClass::String && !m.Key.IsEmptyOrNull() &&
                (m.CaseInsensitive || m.Partial || m.Key.IsStringType());
    if (m.TextKey) m.KeyText = m.Key.ToString();
    keys.push_back(m);
  }
  // Plain data keys of text rows are compared on the stored bytes: no value is built per row.
  struct TFast {
    int Col;
    bool IsInt;
    std::int64_t Int;
    QByteArray Utf8;
    bool Trim;
  };
  std::vector<std::optional<TFast>> fast(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const TKeyMatcher& m = keys[i];
    // These keys cannot use a stored cell: a calculated or unbound field has none, and a null key
    // asks for absence. They go through Matches below.
    if (m.Field->Calculated() || m.Field->FieldNo() <= 0 || m.Key.IsEmptyOrNull()) continue;
    const amb::TFieldClass cls = amb::FieldClassOf(m.Field->DataType());
    if (cls == amb::TFieldClass::Integer && m.Key.IsIntegerType())
      fast[i] = TFast{m.Field->FieldNo() - 1, true, m.Key.ToInt64(), {}, false};
    else if (cls == amb::TFieldClass::String && m.Field->DataType() != ftGuid && m.TextKey && !m.CaseInsensitive && !m.Partial)
      fast[i] = TFast{m.Field->FieldNo() - 1, false, 0, m.KeyText.toUtf8(), amb::IsTrimmedTextType(m.Field->DataType())};
  }
  const int n = RowCount();
  for (int row = 0; row < n; ++row) {
    const int pos = RowToStorePos(row);
    bool ok = true;
    std::optional<TActiveRowScope> scope;
    for (std::size_t i = 0; i < keys.size() && ok; ++i) {
      if (fast[i] && pos >= 0) {
        const TCellRef cell = FStore.Cell(pos, fast[i]->Col);
        if (cell.Kind == TCellRef::ckText) {
          if (fast[i]->IsInt) {
            std::int64_t v;
            ok = amb::PgTextToInt64(cell.Data, cell.Size, v) && v == fast[i]->Int;
          } else {
            // Types that count as trimmed ignore trailing blanks: a cell of "AB" and three blanks
            // is compared as two bytes and matches the key AB.
            int size = cell.Size;
            if (fast[i]->Trim)
              while (size > 0 && cell.Data[size - 1] == ' ') --size;
            ok = size == fast[i]->Utf8.size() && std::memcmp(cell.Data, fast[i]->Utf8.constData(), static_cast<size_t>(size)) == 0;
          }
          continue;
        }
        // A null key never gets onto this path, so a null cell is a mismatch.
        if (cell.Kind == TCellRef::ckNull) {
          ok = false;
          continue;
        }
        std::int64_t v;
        const char* data;
        int size;
        if (fast[i]->IsInt && TRecordStore::ValueInt64(cell, v)) {
          ok = v == fast[i]->Int;
          continue;
        }
        if (!fast[i]->IsInt && TRecordStore::ValueUtf8(cell, data, size)) {
          ok = size == fast[i]->Utf8.size() && std::memcmp(data, fast[i]->Utf8.constData(), static_cast<size_t>(size)) == 0;
          continue;
        }
      }
      // Reached for keys the cell could not answer and for the pending row, which has no cell. The
      // scope points the fields at this row, is made at most once per row and ends with it.
      if (!scope) scope.emplace(*this, row);
      ok = keys[i].Matches();
    }
    if (ok) return row;
  }
  return -1;
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  // The open edit is settled and the source read to its end even if nothing matches; the cursor
  // moves only on a hit.
  FetchAll();
  const int row = FindRow(fields, keyValues, options);
  if (row < 0) return false;
  FireEvent(BeforeScroll);
  ScrollTo(row, false, false);
  return true;
}

Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields) {
  CheckActive();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  FetchAll();
  const int row = FindRow(fields, keyValues, 0);
  if (row < 0) return Variant::Null();
  // The result fields are read through a scope, so the cursor does not move, no scroll events run
  // and an open edit goes on.
  TActiveRowScope scope(*this, row);
  return FieldValues(resultFields);
}

// ---- filtering ----

bool TDataSet::RowPasses(int pos) {
  if (!(FFiltered && FOnFilterRecord) && !HasRecordCondition()) return true;
  const int oldOverride = FActiveOverride;
  const TDataSetState oldState = FState;
  // Field reads go to the tested row while the condition and the handler run, and dsFilter refuses
  // writes to it. Both settings are put back on an exception too, or later reads would stay on
  // this row.
  FActiveOverride = pos;
  FState = dsFilter;
  bool accept = true;
  try {
    // The built-in condition comes first, and the handler is asked only about rows it accepts.
    if (HasRecordCondition()) accept = RecordCondition();
    if (accept && FFiltered && FOnFilterRecord) FOnFilterRecord(*this, accept);
  } catch (...) {
    FActiveOverride = oldOverride;
    FState = oldState;
    throw;
  }
  FActiveOverride = oldOverride;
  FState = oldState;
  return accept;
}

void TDataSet::ApplyFilterView(bool notify) {
  const bool want = (FFiltered && FOnFilterRecord) || HasRecordCondition();
  // The store position is taken before the view is rebuilt, because the row number loses its
  // meaning with the old view.
  const int curPos = RowToStorePos(FCur);
  // Later batches are tested as they arrive, but the view starts from complete data, so a filter
  // reads the source to its end.
  if (want) FetchAll();
  FView.clear();
  FViewActive = false;
  InvalidateViewIndex();
  if (want) {
    FView.reserve(static_cast<size_t>(FStore.Count()));
    for (int pos = 0; pos < FStore.Count(); ++pos)
      if (RowPasses(pos)) FView.push_back(pos);
    FViewActive = true;
  }
  ++FChangeStamp;
  // The current record stays current if it is still shown: position 4 is row 1 in a view 1, 4, 7
  // and row 0 in 4, 7. If it is hidden, the cursor goes to the first row.
  int row = StorePosToRow(curPos);
  FCur = row >= 0 ? row : (RowCount() > 0 ? 0 : -1);
  FBof = row < 0;
  FEof = RowCount() == 0;
  if (notify) NotifyDataSetChanged();
}

void TDataSet::ResyncAfterReorder(bool keepRecord) {
  if (!FActive) return;
  InvalidateViewIndex();
  ++FChangeStamp;
  const int row = FCur;
  if (FViewActive || HasRecordCondition() || (FFiltered && FOnFilterRecord)) ApplyFilterView(false);
  if (!keepRecord) SetCurrentRowSilently(row);
  NotifyDataSetChanged();
}

void TDataSet::SetFiltered(bool filtered) {
  if (FFiltered == filtered) return;
  // The edit is settled under the old filter first, since the rebuild renumbers rows and has no
  // place for a pending one.
  if (FActive) CheckBrowseMode();
  FFiltered = filtered;
  if (FActive) ApplyFilterView();
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler) {
  FOnFilterRecord = std::move(handler);
  if (FActive && FFiltered) {
    CheckBrowseMode();
    ApplyFilterView();
  }
}

// Serves handlers whose answer depends on something outside the rows: the dataset cannot notice
// such a change, so the caller asks for a new test of the rows.
void TDataSet::Refilter() {
  if (!FActive) return;
  CheckBrowseMode();
  ApplyFilterView();
}

// ---- master ----

TDataSource* TDataSet::DataSource() const { return FMasterLink ? FMasterLink->DataSource() : nullptr; }

void TDataSet::SetDataSource(TDataSource* source) {
  if (source && source->DataSet() == this) throw EDatabaseError(QStringLiteral("Набор данных не может ссылаться на себя"));
  if (!FMasterLink) FMasterLink = std::make_unique<TMasterLink>(*this);
  FMasterLink->SetDataSource(source);
}

// ==== TActiveRowScope ====

TActiveRowScope::TActiveRowScope(TDataSet& dataSet, int row) : FDataSet(dataSet), FOld(dataSet.FActiveOverride) {
  const bool editing = dataSet.FEditState == dsEdit || dataSet.FEditState == dsInsert;
  // The row being edited is read from the buffer, so the scope shows the values as typed so far;
  // other rows are read from the store.
  dataSet.FActiveOverride = editing && row == dataSet.FCur ? kPosEditBuffer : dataSet.RowToStorePos(row);
}

// Puts back the former override instead of clearing it, so scopes may nest as long as they end in
// reverse order.
TActiveRowScope::~TActiveRowScope() { FDataSet.FActiveOverride = FOld; }
