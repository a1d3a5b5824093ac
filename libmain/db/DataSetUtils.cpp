/*
 * Helpers that read, copy, format, search and filter the records and fields of a TDataSet; most of
 * them treat a null data set as nothing to do. Lists of names come as delimited strings and mostly
 * pass through SplitTrimmed. ApplyTextFilter keeps one TAmbFilterItem per data source in the
 * collection behind AmbFilterItems and installs its Handler on the data set, which then calls
 * StatePasses for a record. The item's link watches the source, clearing the text on closing and
 * removing the item when the source is freed. TFieldGetText hooks OnGetText of its listed fields
 * and must be detached before it goes away.
 */
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "FieldConvert.h"
#include "StrUtils.h"
#include <algorithm>
#include <vector>

// Holds the text as it was typed, before any upper-casing. LocateText writes it only once its
// arguments are found usable, so an empty search leaves the former text in place.
QString LastLocateText;

namespace {

// Empty parts are dropped, so "A; ;B;" split at ';' gives just A and B. Callers therefore cannot
// rely on a part's position in the original string.
QStringList SplitTrimmed(const QString& text, QChar delim) {
  QStringList out;
  for (const QString& part : text.split(delim)) {
    const QString n = part.trimmed();
    if (!n.isEmpty()) out << n;
  }
  return out;
}

// The value of Field fit to pass to another field: decimals travel as exact text.
Variant TransferValue(const TField* field) {
  return amb::IsDecimalFieldType(field->DataType()) ? field->StorageValue() : field->Value();
}

}  // namespace

void SetCurrencyFieldsFormat(TDataSet* dataSet, const QString& format) {
  if (!dataSet || !dataSet->Active()) return;
  const QString f = format.isEmpty() ? MoneyDisplayFormat() : format;
  std::vector<TField*> changed;
  for (int i = 0; i < dataSet->FieldCount(); ++i)
    if (IsCurrencyField(dataSet->Fields(i)) && dataSet->Fields(i)->DisplayFormat() != f) changed.push_back(dataSet->Fields(i));
  // Fields that already have the format were left out above, so a repeated call ends here without
  // sending any notice to the controls.
  if (changed.empty()) return;
  // One notice for all the fields: a list of a thousand money columns lays itself out once.
  dataSet->DisableControls();
  for (TField* field : changed) field->SetDisplayFormat(f);
  dataSet->EnableControls();
}

bool IsCurrencyField(const TField* field) { return field && field->DataType() == ftCurrency; }

bool IsPlainFloatField(const TField* field) {
  if (!field) return false;
  const TFieldType t = field->DataType();
  // ftCurrency is absent on purpose: no field answers true both here and in IsCurrencyField.
  return t == ftFloat || t == ftBCD || t == ftFMTBcd;
}

void AddVisibleColumns(QStringList& list, TDataSet* dataSet) {
  if (!dataSet || !dataSet->Active()) return;
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    const TField* f = dataSet->Fields(i);
    if (f->Visible())
      list << f->DisplayName() + QLatin1Char(';') + f->FieldName() + QLatin1Char(';') + QString::number(f->DisplayWidth());
  }
}

void CreateQueryFields(TDataSet* dataSet) {
  if (!dataSet) return;
  if (dataSet->FieldCount() > 0) throw EDatabaseError(QStringLiteral("Нельзя пересоздать поля в TDataSet!"));
  // The definitions must be brought up to date before the loop, which takes name, type, size and
  // precision from them.
  dataSet->FieldDefs().Update();
  for (int i = 0; i < dataSet->FieldDefs().Count(); ++i) {
    const TFieldDef& def = dataSet->FieldDefs()[i];
    try {
      TField* f = dataSet->CreateField(def.Name, def.DataType, def.Size);
      f->SetPrecision(def.Precision);
    } catch (const EAmbError&) {
      // a field that cannot be made is left out
    }
  }
}

TField* AddCalcField(TDataSet* dataSet, TFieldType fieldType, const QString& fieldName, int size) {
  // Unlike the readers below, this does not ask for an open data set; only a null set or ftUnknown
  // is turned away.
  if (!dataSet || fieldType == ftUnknown) return nullptr;
  return dataSet->CreateField(fieldName, fieldType, size, fkCalculated);
}

void SetupQueryFields(TDataSet* dataSet, const QStringList& specs) {
  struct TSpec {
    QString Title, Name;
    int Width = 0;
    int Index = -1;
  };
  // All elements are parsed before any field is touched, so one malformed element raises while the
  // data set is still unchanged. The format is checked even when the data set is null.
  std::vector<TSpec> parsed;
  for (const QString& element : specs) {
    TSpec spec;
    int pos = 0;
    int part = 0;
    // The message quotes the element from the failing part onwards: for "Sum;;80" the empty name
    // starts at position 4, so ";80" is shown.
    const auto fail = [&](int from) {
      throw EAmbError(QStringLiteral("Неверный формат в строке ") + element.mid(from) +
                      QStringLiteral(".Должно быть \"Title;FieldName;Width[;Index]\""));
    };
    // With <= the empty part after a closing ';' is read too: "Sum;SUM;" gets an empty width,
    // taken as 0, while "Sum;SUM;80;1;" has an empty fifth part and fails.
    while (pos <= element.size()) {
      const int start = pos;
      int end = static_cast<int>(element.indexOf(QLatin1Char(';'), pos));
      if (end < 0) end = static_cast<int>(element.size());
      const QString token = element.mid(start, end - start).trimmed();
      pos = end + 1;
      bool ok = true;
      switch (part) {
        case 0: spec.Title = token; ok = !token.isEmpty(); break;
        case 1: spec.Name = token; ok = !token.isEmpty(); break;
        case 2: spec.Width = token.isEmpty() ? 0 : token.toInt(&ok); break;
        case 3: spec.Index = token.isEmpty() ? -1 : token.toInt(&ok); break;
        default: ok = false; break;
      }
      if (!ok) fail(start);
      ++part;
      if (end >= element.size()) break;
    }
    // Title and name are mandatory. "Sum" alone leaves part at 1 and fails here; "Sum;SUM" passes
    // with Width 0 and Index -1.
    if (part < 2) fail(static_cast<int>(element.size()));
    parsed.push_back(spec);
  }
  if (!dataSet) return;
  // Unlisted fields are hidden first; the listed ones are then set up in the order of the specs,
  // so if a name occurs twice the later title wins.
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField* f = dataSet->Fields(i);
    const bool named = std::any_of(parsed.begin(), parsed.end(),
                                   [&](const TSpec& s) { return s.Name.compare(f->FieldName(), Qt::CaseInsensitive) == 0; });
    if (!named) f->SetVisible(false);
  }
  for (const TSpec& s : parsed) {
    TField* f = dataSet->FindField(s.Name);
    if (!f) continue;
    f->SetDisplayLabel(s.Title);
    // Width 0 and Index -1 mean "not given" and leave the field's present width and position
    // alone.
    if (s.Width > 0) f->SetDisplayWidth(s.Width);
    if (s.Index >= 0) f->SetIndex(s.Index);
    f->SetVisible(true);
  }
}

TField* OpenDataSetField(TDataSet* dataSet, const QString& fieldName) {
  return dataSet && dataSet->Active() ? dataSet->FindField(fieldName) : nullptr;
}

QString DataSetFieldStr(TDataSet* dataSet, const QString& fieldName) {
  const TField* f = OpenDataSetField(dataSet, fieldName);
  return f ? f->AsString() : QString();
}

TDateTime DataSetFieldDate(TDataSet* dataSet, const QString& fieldName) {
  const TField* f = OpenDataSetField(dataSet, fieldName);
  return f ? f->AsDateTime() : TDateTime();
}

Currency DataSetFieldCurrency(TDataSet* dataSet, const QString& fieldName) {
  const TField* f = OpenDataSetField(dataSet, fieldName);
  return f ? f->AsCurrency() : Currency();
}

int DataSetFieldInt(TDataSet* dataSet, const QString& fieldName) {
  const TField* f = OpenDataSetField(dataSet, fieldName);
  return f ? f->AsInteger() : 0;
}

double DataSetFieldFloat(TDataSet* dataSet, const QString& fieldName) {
  const TField* f = OpenDataSetField(dataSet, fieldName);
  return f ? f->AsFloat() : 0.0;
}

bool DataSetHasRecords(TDataSet* dataSet) { return dataSet && dataSet->Active() && !dataSet->IsEmpty(); }

int VisibleRecordCount(TDataSet* dataSet) {
  if (!dataSet || !dataSet->Active()) return 0;
  // The filtered view holds exactly the records that pass.
  return dataSet->RecordCount();
}

void CopyFieldValues(TDataSet* src, TDataSet* dest, const QStringList& srcNames, const QStringList& destNames,
                     bool clearMissing) {
  if (!dest) return;
  for (qsizetype i = 0; i < destNames.size(); ++i) {
    TField* d = dest->FindField(destNames[i]);
    if (!d) continue;
    // Names are paired by position. A source list shorter than the target list counts as missing
    // fields for the rest, which are cleared or left alone according to clearMissing.
    const TField* s = src && src->Active() && i < srcNames.size() ? src->FindField(srcNames[i]) : nullptr;
    if (s) d->SetValue(TransferValue(s));
    else if (clearMissing) d->Clear();
  }
}

void AddFieldsByNames(std::vector<TField*>& list, TDataSet* dataSet, const QString& names) {
  if (!dataSet || names.isEmpty()) return;
  // If a name raises, the fields found before it have already been added to the caller's list.
  for (const QString& name : names.split(QLatin1Char(','))) list.push_back(dataSet->FieldByName(name));
}

Variant GetFieldValues(TDataSet* dataSet, const QString& names, const QString& delim) {
  // Only the first character of delim is used, so ", " splits at the comma and the trimming
  // removes the space. An empty delim means ';'.
  const QStringList list = SplitTrimmed(names.trimmed(), delim.isEmpty() ? QLatin1Char(';') : delim.at(0));
  if (list.isEmpty() || !dataSet) return Variant::Null();
  if (list.size() == 1) return dataSet->FieldByName(list[0])->Value();
  std::vector<Variant> values;
  for (const QString& n : list) values.push_back(dataSet->FieldByName(n)->Value());
  // The values stand in the order of the names, without the empty ones: "A;;B" gives two elements,
  // not three.
  return Variant::Array(std::move(values));
}

void FieldDefaultText(TField* field, QString& text, bool displayText) {
  text = field ? field->DefaultText(displayText) : QString();
}

// ---- text search ----

QString FindFieldMatch(const QString& text, const QString& fieldList, TDataSet* dataSet, int matchType,
                       bool caseSensitive) {
  if (text.isEmpty() || !dataSet) return {};
  const QString pattern = caseSensitive ? text : text.toUpper();
  // The order of the list decides when several fields match, and names the data set does not have
  // are skipped. The answer is the field's own name, not the spelling used in the list.
  for (const QString& name : SplitTrimmed(fieldList, QLatin1Char(';'))) {
    const TField* f = dataSet->FindField(name);
    if (f && TextMatches(pattern, f->DisplayText(), matchType, caseSensitive)) return f->FieldName();
  }
  return {};
}

QString LocateText(const QString& text, const QString& fieldList, TDataSet* dataSet, int mode, int matchType,
                   bool caseSensitive, bool recheck) {
  if (text.isEmpty() || !dataSet || !dataSet->Active()) return {};
  LastLocateText = text;
  const QString pattern = caseSensitive ? text : text.toUpper();
  // Taken before the first move, so that a search without a match can return to the record it
  // started from.
  const TBookmark start = dataSet->GetBookmark();
  const bool backwards = mode == 2;
  QString result;
  dataSet->DisableControls();
  try {
    // Modes other than 1 step off the current record first; otherwise repeating a search would
    // find the same record again.
    if (mode == 1) dataSet->First();
    else dataSet->MoveBy(backwards ? -1 : 1);
    for (;;) {
      // The end is tested before each match, which also covers a first step that leaves the data.
      // Searching backwards from the second of three records tests the first, steps past it, sees
      // Bof and returns to the second.
      if (dataSet->IsEmpty() || (backwards ? dataSet->Bof() : dataSet->Eof())) {
        if (dataSet->BookmarkValid(start)) dataSet->GotoBookmark(start);
        result.clear();
        break;
      }
      result = FindFieldMatch(pattern, fieldList, dataSet, matchType, caseSensitive);
      if (!result.isEmpty()) break;
      dataSet->MoveBy(backwards ? -1 : 1);
    }
    // The refreshed values may match in another field, and then that field's name is answered. If
    // the second test finds nothing, the first name stands.
    if (!result.isEmpty() && recheck) {
      dataSet->RefreshRecord();
      const QString again = FindFieldMatch(pattern, fieldList, dataSet, matchType, caseSensitive);
      if (!again.isEmpty()) result = again;
    }
  } catch (...) {
    // DisableControls has to be paired on the error path too, or the controls would stay switched
    // off after the exception.
    dataSet->EnableControls();
    throw;
  }
  dataSet->EnableControls();
  return result;
}

// ---- text filter ----

struct TAmbFilterItem::TState {
  // These texts live apart from the item so that a handler can watch them through a weak pointer.
  // A change made through the item is seen by a handler already installed.
  QString FieldNames;
  QString FilterText;
};

// Follows the filtered data source: a closing data set forgets its filter text, a freed
// source takes its item with it.
class TAmbFilterItem::TLink : public TDataLink {
public:
  explicit TLink(TAmbFilterItem& item) : FItem(item) {}
  void ActiveChanged() override {
    // The handler may still be installed when the data set opens again; with an empty text it
    // accepts every record. The field names are kept.
    if (!Active()) FItem.FState->FilterText.clear();
  }
  void DataSetChanged() override {}
  void RecordChanged(TField*) override {}
  void RowsInserted(int, int) override {}
  void RowsRemoved(int, int) override {}
  void RowsChanged(int, int) override {}
  void DataSetScrolled(int) override {}
  void LayoutChanged() override {}
  void DataSourceFreed() override {
    if (FItem.FOwner) FItem.FOwner->Remove(&FItem);  // destroys this link too: nothing may follow
  }

private:
  TAmbFilterItem& FItem;
};

TAmbFilterItem::TAmbFilterItem(TAmbFilterItems* owner, TDataSource* source)
    : FState(std::make_shared<TState>()), FLink(std::make_unique<TLink>(*this)), FOwner(owner) {
  // Connected in the body, when FState and FOwner are set, because the link's callbacks use both.
  FLink->SetDataSource(source);
}

// Defined here, where TState and TLink are complete types: the unique_ptr to TLink could not be
// destroyed from the header.
TAmbFilterItem::~TAmbFilterItem() = default;

TDataSource* TAmbFilterItem::DataSource() const { return FLink->DataSource(); }
QString TAmbFilterItem::FieldNames() const { return FState->FieldNames; }
QString TAmbFilterItem::FilterText() const { return FState->FilterText; }
void TAmbFilterItem::SetFieldNames(const QString& names) { FState->FieldNames = names; }
void TAmbFilterItem::SetFilterText(const QString& text) { FState->FilterText = text.toUpper(); }

namespace {

// Expects filterText already upper-cased, as SetFilterText stores it, and compares it with
// upper-cased display text. One matching field is enough. With a text but no field names, no
// record passes.
bool StatePasses(const QString& fieldNames, const QString& filterText, TDataSet& dataSet) {
  if (filterText.isEmpty()) return true;
  const QStringList names = SplitTrimmed(fieldNames, QLatin1Char(';'));
  for (const QString& name : names) {
    const TField* f = dataSet.FindField(name);
    if (!f) {
      // A sole field that does not exist lets every record through instead of emptying the view.
      // Among several names a missing one is merely skipped, and if all are missing the record
      // fails.
      if (names.size() == 1) return true;
      continue;
    }
    QString text = f->DisplayText().toUpper();
    // Display texts may hold no-break spaces, for instance between digit groups; as plain spaces
    // they let a typed "1 234" be found.
    text.replace(QChar(0xA0), QLatin1Char(' '));
    if (text.trimmed().contains(filterText)) return true;
  }
  return false;
}

}  // namespace

bool TAmbFilterItem::RecordPasses(TDataSet& dataSet) const { return StatePasses(FState->FieldNames, FState->FilterText, dataSet); }

TFilterRecordEvent TAmbFilterItem::Handler() const {
  // Held weakly so that the handler does not keep the state alive. Once the item is gone, lock()
  // gives null and every record is accepted.
  std::weak_ptr<TState> state = FState;
  return [state](TDataSet& dataSet, bool& accept) {
    const std::shared_ptr<TState> s = state.lock();
    accept = !s || StatePasses(s->FieldNames, s->FilterText, dataSet);
  };
}

TAmbFilterItem* TAmbFilterItems::Find(const TDataSource* source) const {
  for (const auto& item : FItems)
    if (item->DataSource() == source) return item.get();
  return nullptr;
}

// Does not look for an existing item of the same source; ApplyTextFilter calls Find first. The
// returned pointer stays valid while the vector grows, since the items are held by unique_ptr, and
// ends with Remove.
TAmbFilterItem* TAmbFilterItems::Add(TDataSource* source) {
  FItems.push_back(std::make_unique<TAmbFilterItem>(this, source));
  return FItems.back().get();
}

void TAmbFilterItems::Remove(TAmbFilterItem* item) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& p) { return p.get() == item; });
  if (it == FItems.end()) return;
  // Moved out first, so the item is destroyed only on return, when the vector no longer contains
  // it and is consistent again.
  std::unique_ptr<TAmbFilterItem> doomed = std::move(*it);
  FItems.erase(it);
}

TAmbFilterItems& AmbFilterItems() {
  static TAmbFilterItems items;
  return items;
}

void ApplyTextFilter(const QString& text, const QString& fieldList, TDataSource* dataSource) {
  if (!dataSource || !dataSource->DataSet()) return;
  TDataSet* ds = dataSource->DataSet();
  TAmbFilterItem* item = AmbFilterItems().Find(dataSource);
  if (!item) {
    // Without an item of our own, an active filter handler belongs to somebody else and is left
    // untouched. Once an item exists, its handler is replaced freely.
    if (ds->Filtered() && ds->OnFilterRecord()) return;  // filtered by other means
    item = AmbFilterItems().Add(dataSource);
  }
  item->SetFieldNames(fieldList);
  item->SetFilterText(text);
  ds->DisableControls();
  try {
    // Tests the current record against the new text while the former filter is still in force. The
    // cursor is put back only if that record will remain visible.
    const bool passed = ds->Active() && !ds->IsEmpty() && item->RecordPasses(*ds);
    const TBookmark here = ds->GetBookmark();
    // Filtering is switched off before the handler is exchanged and on again afterwards, so the
    // new condition is applied to the whole data set.
    ds->SetFiltered(false);
    if (!text.isEmpty() && text != QLatin1String(" ")) {
      ds->SetOnFilterRecord(item->Handler());
      ds->SetFiltered(true);
    } else {
      ds->SetOnFilterRecord(nullptr);
    }
    if (passed && ds->BookmarkValid(here)) {
      // Returning to the old record is a convenience: if it fails with EAmbError, the filter just
      // applied still stands.
      try {
        ds->GotoBookmark(here);
      } catch (const EAmbError&) {
      }
    }
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
}

// ---- field texts ----

// The private source drops the query when it is destroyed, so a freed query is forgotten.
TFieldGetText::TFieldGetText() : FSource(std::make_unique<TDataSource>()) {}

// The handlers capture this object, so they must be taken off the query's fields before it is
// destroyed.
TFieldGetText::~TFieldGetText() { Detach(); }

TDataSet* TFieldGetText::Query() const { return FSource->DataSet(); }

// Finds the fields through FieldNames as it is now. Set that list before SetQuery and leave it
// unchanged while a query is attached, or fields dropped from it would keep their handlers.
void TFieldGetText::Detach() {
  TDataSet* q = Query();
  if (!q) return;
  for (const QString& name : SplitTrimmed(FieldNames, QLatin1Char(';')))
    if (TField* f = q->FindField(name)) f->OnGetText = nullptr;
}

void TFieldGetText::SetQuery(TDataSet* query) {
  // The old query is released while FSource still points to it; after SetDataSet, Query() would
  // already answer the new one.
  Detach();
  FSource->SetDataSet(query);
  if (query) AttachDataSet(query);
}

void TFieldGetText::AttachField(TField* field) {
  if (!field) return;
  // The text is filled with the field's default first, so a descendant's GetText may alter it or
  // leave it. DefaultText is used because it leaves OnGetText aside; asking for the handled text
  // here would come back into this handler.
  field->OnGetText = [this](TField& f, QString& text, bool displayText) {
    text = f.DefaultText(displayText);
    GetText(f, text, displayText);
  };
}

void TFieldGetText::AttachDataSet(TDataSet* dataSet) {
  if (!dataSet) return;
  for (const QString& name : SplitTrimmed(FieldNames, QLatin1Char(';')))
    if (TField* f = dataSet->FindField(name)) AttachField(f);
}

// The type decides, not the content: a text field holding "12" gives 0, as does a null pointer.
double FieldNumValue(const TField* field) {
  if (!field) return 0;
  switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
      return field->AsInteger();
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
      return field->AsFloat();
    default:
      return 0;
  }
}
