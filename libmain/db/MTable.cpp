/*
 * Implements an in-memory data set: rows live in Store(), and the field objects and cursor sit
 * above it. Opening derives the definitions from the data fields, resets the store and, for a
 * persistent table, loads a CSV file that closing writes again. Sorting and moving change the
 * store's row order directly and then resynchronise the view through ResyncAfterReorder. The local
 * helpers turn field values into CSV text and back, so a change to one direction has to be matched
 * in the other. Blob streams work on a copy of the value and give it back to the field on
 * destruction.
 */
#include "MTable.h"
#include "AmbHooks.h"
#include "FieldConvert.h"
#include "StrUtils.h"
#include "TextCodec.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <exception>

namespace {

// Kinds SortRecords accepts as keys. This is narrower than HasStorage: memos, blobs and raw bytes
// can be stored but not sorted by.
bool Sortable(TFieldType type) {
  switch (type) {
    case ftString: case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftFloat: case ftCurrency:
    case ftBCD: case ftDate: case ftTime: case ftDateTime: case ftAutoInc: case ftFixedChar:
    // kinds the PostgreSQL carriers bring
    case ftLargeint: case ftFMTBcd: case ftWideString: case ftTimeStamp: case ftGuid:
      return true;
    default:
      return false;
  }
}

QStringList SplitList(const QString& text, QChar sep) {
  QStringList out;
  for (const QString& part : text.split(sep)) {
    const QString n = part.trimmed();
    // Blank parts vanish, so "A,,B," gives A and B; pairing two lists by position therefore counts
    // the non-empty names.
    if (!n.isEmpty()) out << n;
  }
  return out;
}

// Quotes a cell when it holds a comma or a quote and doubles inner quotes: a"b becomes "a""b".
// Line breaks do not trigger quoting, because CsvValue takes them out of text values beforehand.
QString CsvQuoted(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))) return text;
  QString s = text;
  s.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// One CSV line into its values: a comma inside an odd number of quotes belongs to the value.
QStringList SplitCsvLine(const QString& line) {
  // An empty line gives no values, and a comma at the very end adds no empty value after it:
  // "a,b," gives two values, "a,,b" three.
  QStringList values;
  qsizetype pos = 0;
  const qsizetype n = line.size();
  while (pos < n) {
    QString value;
    for (;;) {
      const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
      if (comma < 0) {
        value += line.mid(pos);
        pos = n;
        if (value.count(QLatin1Char('"')) % 2 != 0) throw EMTableError(QStringLiteral("Ошибка формата CSV"));
        break;
      }
      value += line.mid(pos, comma - pos);
      pos = comma + 1;
      // An odd count means the comma just passed was inside quotes, so it is put back and the next
      // piece joined on. For "x,y" in quotes the first piece has one quote, and the second brings
      // the count to two and ends the value.
      if (value.count(QLatin1Char('"')) % 2 != 0) {
        value += QLatin1Char(',');
        continue;
      }
      break;
    }
    // Outer quotes go first, then doubled ones are halved, the reverse of CsvQuoted. The size
    // check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
      value = value.mid(1, value.size() - 2);
      value.replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    values << value;
  }
  return values;
}

// Lines as the platform's string list read them: CR LF, LF or CR end a line; a break at the
// very end adds no empty line.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    // Steps over the LF of a CR LF pair, which would otherwise produce an extra empty line that
    // LoadFromCsvStream refuses.
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines << text.mid(start);
  return lines;
}

// Writes a fixed "DD/MM/YYYY HH:MM:SS" whatever the locale, for pure dates and times too.
// Milliseconds are dropped, so a value read back is cut to whole seconds.
QString CsvDateTime(TDateTime t) {
  int y, m, d, h, n, s, ms;
  t.DecodeDateTime(y, m, d, h, n, s, ms);
  const auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
  return two(d) + QLatin1Char('/') + two(m) + QLatin1Char('/') + QString::number(y).rightJustified(4, QLatin1Char('0')) +
         QLatin1Char(' ') + two(h) + QLatin1Char(':') + two(n) + QLatin1Char(':') + two(s);
}

// "DD/MM/YYYY[ HH:MM[:SS]]" or a bare time, as written by CsvDateTime.
bool ParseCsvDateTime(const QString& text, TDateTime& out) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(?:(\d{1,2})/(\d{1,2})/(\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  const QRegularExpressionMatch m = re.match(text);
  // Both halves of the pattern are optional, so blank text matches it too; the second test refuses
  // that case.
  if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty())) return false;
  TDateTime date, time;
  if (!m.captured(1).isEmpty()) {
    int year = m.captured(3).toInt();
    // Years of one or two digits are windowed around 50: 49 becomes 2049, 50 becomes 1950. Longer
    // ones are taken as written.
    if (m.captured(3).size() <= 2) year += year < 50 ? 2000 : 1900;
    if (!TDateTime::TryEncodeDate(year, m.captured(2).toInt(), m.captured(1).toInt(), date)) return false;
  }
  if (!m.captured(4).isEmpty() &&
      !TDateTime::TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0, time))
    return false;
  // A half missing from the text keeps the default TDateTime value; missing seconds read as 0. The
  // output is assigned only here, so a failed parse leaves it untouched.
  out = TDateTime::Combine(date, time);
  return true;
}

// A hidden field needs both mcsvInvisibleFields and the bit of its own kind. Field kinds without a
// bit of their own pass once the blob and visibility tests are met.
bool IncludedInCsv(const TField* f, int options) {
  if (amb::IsBlobFieldType(f->DataType()) && f->DataType() != ftMemo && f->DataType() != ftFmtMemo) return false;
  if (!f->Visible() && !(options & mcsvInvisibleFields)) return false;
  switch (f->FieldKind()) {
    case fkData: return options & mcsvDataFields;
    case fkCalculated: return options & mcsvCalcFields;
    case fkLookup: return options & mcsvLookupFields;
    default: return true;
  }
}

// Null becomes an empty cell, and so does an empty string. The loader leaves an empty cell null,
// so the two cannot be told apart after a round trip.
QString CsvValue(const TField* f) {
  if (f->IsNull()) return {};
  switch (f->DataType()) {
    case ftString: case ftMemo: case ftFixedChar: case ftWideString: case ftFmtMemo: case ftVariant: case ftGuid:
      return RemoveLineBreaks(f->AsString());
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
      return QString::number(f->AsInt64());
    case ftBoolean:
      return f->AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case ftFloat:
      // A field without a precision of its own is written with 15.
      return FloatToStrDot(f->AsFloat(), f->Precision() > 0 ? f->Precision() : 15, false);
    case ftCurrency:
      return f->AsCurrency().ToString();
    case ftBCD: case ftFMTBcd:
      return f->StorageValue().ToString();  // exact decimal text
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
      return CsvDateTime(f->AsDateTime());
    default:
      return {};
  }
}

[[noreturn]] void CsvFormatError(const TField* f, int line, const QString& value) {
  throw EMTableError(QStringLiteral("Ошибка формата CSV.\nКолонка \"%1\", Строка № %2\nЗначение \"%3\" неверного формата")
                         .arg(f->DisplayName())
                         .arg(line)
                         .arg(value));
}

// Parses one non-empty cell by the field's type; the caller handles empty cells. Whatever fails
// ends as an EMTableError naming column, line and value. Kinds not listed are skipped silently.
void SetCsvValue(TField* f, const QString& value, int line) {
  try {
    switch (f->DataType()) {
      case ftString: case ftMemo: case ftFixedChar: case ftWideString: case ftFmtMemo: case ftGuid:
        f->SetAsString(value);
        return;
      case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: {
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok);
        if (!ok) CsvFormatError(f, line, value);
        f->SetAsInt64(n);
        return;
      }
      case ftBoolean: {
        bool ok = false;
        const qlonglong n = value.trimmed().toLongLong(&ok);
        if (!ok) CsvFormatError(f, line, value);
        // Any non-zero whole number counts as true; words such as "true" are refused as a format
        // error.
        f->SetAsBoolean(n != 0);
        return;
      }
      case ftFloat:
        f->SetAsFloat(StrToFloatDot(value));
        return;
      case ftCurrency: {
        Currency c;
        // The direct Currency parse avoids a detour through floating point. Text with a comma, or
        // text Currency cannot parse, falls back to the float reader.
        if (!value.contains(QLatin1Char(',')) && Currency::TryParse(value, c)) f->SetAsCurrency(c);
        else f->SetAsFloat(StrToFloatDot(value));
        return;
      }
      case ftBCD: case ftFMTBcd: {
        QString t;
        // Decimals have no float fallback: a comma or malformed text is an error, and the
        // normalised text is stored so that no digits are lost.
        if (value.contains(QLatin1Char(',')) || !amb::NormalizeDecimalText(value, t)) CsvFormatError(f, line, value);
        f->SetValue(Variant(t));
        return;
      }
      case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: {
        TDateTime t;
        if (!ParseCsvDateTime(value, t)) CsvFormatError(f, line, value);
        f->SetAsDateTime(t);
        return;
      }
      default:
        return;
    }
  } catch (const EMTableError&) {
    // EMTableError derives from EAmbError, so this handler must stand first; otherwise an error
    // already carrying its details would be wrapped again.
    throw;
  } catch (const EAmbError&) {
    CsvFormatError(f, line, value);
  }
}

}  // namespace

// ==== TMTableBlobStream ====

TMTableBlobStream::TMTableBlobStream(TField* field, TMTable* table, TBlobStreamMode mode)
    : FField(field), FTable(table), FMode(mode) {
  // Plain write mode starts from nothing: the field is cleared at once, and the stream counts as
  // modified even if no byte is ever written. The other modes start from the field's present
  // bytes.
  if (mode == bmWrite) {
    FField->Clear();
    FModified = true;
  } else {
    FContent = FField->AsBytes();
  }
  // QBuffer accepts a new buffer only while closed, so this must come before open().
  setBuffer(&FContent);
  open(mode == bmRead ? QIODevice::ReadOnly : QIODevice::ReadWrite);
  seek(0);
}

qint64 TMTableBlobStream::writeData(const char* data, qint64 len) {
  if (FMode != bmRead) FModified = true;
  return QBuffer::writeData(data, len);
}

// The stream holds plain pointers to field and table, so both must outlive it. Errors are shown as
// messages because an exception leaving a destructor would end the program.
TMTableBlobStream::~TMTableBlobStream() {
  close();
  // Content is dropped when nothing was written or the table has been closed in the meantime, as
  // there is then no record to take it.
  if (!FModified || !FTable->Active()) return;
  try {
    FField->SetAsBytes(FContent);
  } catch (const EAmbError& e) {
    AmbHooks::Message(e.Message());
  } catch (const std::exception& e) {
    AmbHooks::Message(QString::fromUtf8(e.what()));
  }
}

// ==== TMTable ====

TMTable::TMTable() = default;

// Closing has to happen here, while the object is still a TMTable: in the base destructor the
// virtual call would no longer reach this DoBeforeClose, and a persistent table would not be
// saved.
TMTable::~TMTable() {
  try {
    Close();
  } catch (const EAmbError& e) {
    AmbHooks::Message(e.Message());
  } catch (const std::exception& e) {
    AmbHooks::Message(QString::fromUtf8(e.what()));
  }
}

// CopyStructure leaves out source fields of other kinds, and CopyRecords clears destination fields
// of such kinds instead of filling them.
bool TMTable::HasStorage(TFieldType type) {
  switch (type) {
    case ftString: case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftFloat: case ftCurrency:
    case ftBCD: case ftDate: case ftTime: case ftDateTime: case ftAutoInc: case ftBlob: case ftMemo:
    case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: case ftFixedChar:
    // kinds the PostgreSQL carriers bring (bigint, other numerics, uuid, bytea)
    case ftLargeint: case ftFMTBcd: case ftWideString: case ftGuid: case ftTimeStamp: case ftBytes: case ftVarBytes:
      return true;
    default:
      return false;
  }
}

void TMTable::InternalOpen() {
  // The definitions must be settled first, since the store is reset to their count.
  InternalInitFieldDefs();
  Store().Reset(FieldDefs().Count());
}

void TMTable::InternalInitFieldDefs() {
  // Looks for a data field before clearing anything: with none, or only calculated and lookup
  // fields, the definitions set up earlier stay in force.
  bool hasData = false;
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i)->FieldKind() == fkData) hasData = true;
  if (hasData) {
    FieldDefs().Clear();
    for (int i = 0; i < FieldCount(); ++i) {
      const TField* f = Fields(i);
      if (f->FieldKind() != fkData) continue;
      TFieldDef& def = FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
      def.Precision = f->Precision();
    }
  }
}

void TMTable::DoAfterOpen() {
  // A load failure is held back so that First() and the inherited handling still run, then
  // rethrown to whoever opened the table. Records posted before the bad line remain.
  std::exception_ptr error;
  if (Persistent && !PersistentFile.isEmpty() && QFileInfo::exists(PersistentFile)) {
    try {
      LoadFromCsvFile(PersistentFile, 0);
    } catch (...) {
      error = std::current_exception();
    }
    First();
  }
  TDataSet::DoAfterOpen();
  if (error) std::rethrow_exception(error);
}

// Runs while the rows are still present. Leaving by an exception before commit() makes QSaveFile
// discard its temporary file.
void TMTable::DoBeforeClose() {
  TDataSet::DoBeforeClose();
  if (!Persistent || PersistentFile.isEmpty()) return;
  // The old file stays until the new one is complete.
  QSaveFile file(PersistentFile);
  if (!file.open(QIODevice::WriteOnly))
    throw EMTableError(QStringLiteral("Не удалось создать файл \"%1\"").arg(PersistentFile));
  // Hidden data fields are included, since they hold data too. Calculated and lookup fields are
  // left out, as the loader fills data fields only.
  SaveToCsvStream(file, mcsvDataFields | mcsvInvisibleFields, 0);
  if (!file.commit()) throw EMTableError(QStringLiteral("Не удалось записать файл \"%1\"").arg(PersistentFile));
}

void TMTable::DoBeforeCreateFields() { FireEvent(OnBeforeCreateFields); }

// Takes the source's definitions and builds new field objects from them; the rows are left to
// CopyRecords. The table must be closed, because its present fields are destroyed.
void TMTable::CopyStructure(TDataSet* source) {
  if (!source) return;
  if (Active()) throw EDatabaseError(QStringLiteral("Операция невозможна: набор данных открыт"));
  source->FieldDefs().Update();
  FieldDefs().Clear();
  for (int i = 0; i < source->FieldDefs().Count(); ++i) {
    const TFieldDef& def = source->FieldDefs()[i];
    if (!HasStorage(def.DataType)) continue;
    FieldDefs().Add(def.Name, def.DataType, def.Size, def.Required).Precision = def.Precision;
  }
  // Fired with the new definitions in place and the old fields still alive. The loop below reads
  // the definitions afterwards, so changes a handler makes to them take effect.
  DoBeforeCreateFields();
  DestroyFields();
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const TFieldDef& def = FieldDefs()[i];
    TField* f = CreateField(def.Name, def.DataType, def.Size);
    f->SetPrecision(def.Precision);
    f->SetRequired(def.Required);
  }
  FireEvent(OnAfterCreateFields);
}

// Starts at the source's current record, so callers wanting everything call First() on it
// beforehand. Both data sets must be open, and the source cursor is not put back.
int TMTable::CopyRecords(TDataSet* source, TDataSet* dest, int maxCount) {
  if (!source || !dest || source == dest) return 0;
  std::vector<std::pair<TField*, TField*>> matched;  // dest, source
  std::vector<TField*> unmatched;
  for (int i = 0; i < dest->FieldCount(); ++i) {
    TField* d = dest->Fields(i);
    if (d->FieldKind() != fkData) continue;
    TField* s = HasStorage(d->DataType()) ? source->FindField(d->FieldName()) : nullptr;
    if (s) matched.emplace_back(d, s);
    else unmatched.push_back(d);
  }
  int count = 0;
  while (!source->Eof() && !source->IsEmpty()) {
    dest->Append();
    for (auto& [d, s] : matched) {
      try {
        // Decimals travel as their exact text.
        d->SetValue(amb::IsDecimalFieldType(s->DataType()) ? s->StorageValue() : s->Value());
      } catch (const EAmbError&) {
        // A value the destination field refuses becomes null, so one bad value does not stop the
        // copy.
        d->Clear();
      }
    }
    for (TField* d : unmatched) d->Clear();
    dest->Post();
    ++count;
    source->Next();
    // Tested after Next(), so the source rests on the first record not copied: with a limit of 2
    // it stops on the third, and another call carries on from there. Zero or less means no limit.
    if (maxCount > 0 && count >= maxCount) break;
  }
  return count;
}

// Replaces structure and rows with those of the source. Both sets of controls are released on
// success and on failure alike, and the source is closed again only if it was opened here.
// Filtered stays off afterwards.
void TMTable::CopyDataSet(TDataSet* source) {
  if (!source || source == this) return;
  Close();
  const bool wasActive = source->Active();
  source->DisableControls();
  DisableControls();
  try {
    if (!wasActive) source->Open();
    SetFiltered(false);
    CopyStructure(source);
    Open();
    source->First();
    CopyRecords(source, this, 0);
  } catch (...) {
    if (Active()) First();
    EnableControls();
    if (!wasActive) source->Close();
    source->EnableControls();
    throw;
  }
  First();
  EnableControls();
  if (!wasActive) source->Close();
  source->EnableControls();
}

// Answers for the last sort performed: changing IndexFields has no effect here until SortRecords
// runs again.
bool TMTable::IsIndexField(const TField* field) const {
  return std::find(FIndexFieldList.begin(), FIndexFieldList.end(), field) != FIndexFieldList.end();
}

// All keys are resolved before any row moves, so an unknown or unsortable field raises an error
// with the row order unchanged. An empty IndexFields leaves the order alone too.
void TMTable::SortRecords() {
  if (!Active() || Store().Count() == 0) return;
  CheckBrowseMode();
  FIndexFieldList.clear();
  std::vector<TSortKey> keys;
  for (const QString& item : SplitList(IndexFields, QLatin1Char(','))) {
    // A list window's sort order reads "Name DESC NULLS LAST": the word after the name turns
    // that key round; the NULLS part is how this table sorts anyway.
    QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool desc = false;
    if (words.size() >= 3 && words[words.size() - 2].compare(QLatin1String("NULLS"), Qt::CaseInsensitive) == 0)
      words = words.mid(0, words.size() - 2);
    // Recognised only after a one-word name: "Name DESC NULLS LAST" is first cut to two words,
    // then gives Name with desc set.
    if (words.size() == 2 && (words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ||
                              words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)) {
      desc = words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
      words.removeLast();
    }
    // When several words remain, the whole item is looked up, so a field name containing spaces,
    // such as "Unit Price", still works without a direction word.
    TField* f = FieldByName(words.size() == 1 ? words[0] : item);
    if (f->FieldKind() != fkData || f->FieldNo() <= 0 || !Sortable(f->DataType()))
      throw EDatabaseError(QStringLiteral("Cant index on field %1").arg(f->DisplayName()));
    FIndexFieldList.push_back(f);
    // FieldNo counts from 1 and store columns from 0, so field 3 sorts by column 2.
    keys.push_back(TSortKey{f->FieldNo() - 1, f->DataType(), CaseInsensitiveSort, desc});
  }
  if (keys.empty()) return;
  Store().SortRows(keys, DescendingSort);
  ResyncAfterReorder(false);
}

// Positions are those of the store, not rows of the current view; MoveCurrentRecord translates
// with RowToStorePos first. An index outside the store gives false and changes nothing.
bool TMTable::MoveRecord(int from, int to) {
  const int n = Store().Count();
  if (from < 0 || from >= n || to < 0 || to >= n) return false;
  Store().MoveRow(from, to);
  ResyncAfterReorder(false);
  return true;
}

bool TMTable::MoveCurrentRecord(int delta, bool relative) {
  CheckActive();
  CheckBrowseMode();
  const int rows = RowCount();
  const int cur = RecNo() - 1;
  if (rows == 0 || cur < 0) return false;
  int source, target;
  if (relative) {
    // The current record travels and stops at the ends: in 5 rows, from row 3 with delta 4, the
    // target 7 becomes 4.
    source = cur;
    target = std::clamp(cur + delta, 0, rows - 1);
  } else {
    // Here the record delta rows away is brought to the current place: at row 3 with delta -2, row
    // 1 moves to row 3. A source outside the view is refused below, not clamped.
    source = cur + delta;
    target = std::clamp(cur, 0, rows - 1);
  }
  if (source == target) return true;
  if (source < 0 || source >= rows) return false;
  if (!MoveRecord(RowToStorePos(source), RowToStorePos(target))) return false;
  // The cursor ends on the moved record in both modes.
  SetCurrentRow(target);
  return true;
}

void TMTable::DeleteAllRecords() {
  CheckActive();
  if (RowCount() == 0) return;
  CheckBrowseMode();
  // Clearing the store would also drop rows hidden by a filter or a master link, so those cases,
  // like set event handlers, go through the loop, which deletes just the rows in view.
  if (!BeforeDelete && !AfterDelete && !BeforeScroll && !AfterScroll && !Filtered() && !HasRecordCondition()) {
    // Nobody watches single deletes: drop everything at once.
    CheckCanModify();
    Store().Clear();
    ResyncAfterReorder(false);
    return;
  }
  DisableControls();
  try {
    // Each Delete() shortens the view, so the loop runs until it is empty; an exception from a
    // handler stops it, with the earlier deletions kept.
    First();
    while (!IsEmpty()) Delete();
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

bool TMTable::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  const std::vector<TField*> fields = GetFieldList(keyFields);
  // Fires before the search, so handlers see it even when nothing is found; the cursor then stays
  // where it was.
  FireEvent(BeforeScroll);
  if (RowCount() == 0) return false;
  const int row = FindRow(fields, keyValues, options & loCaseInsensitive);
  if (row < 0) return false;
  ScrollTo(row, false, false);
  return true;
}

// Reading is allowed in any state, writing only while a record is being edited or inserted. The
// caller owns the stream and must destroy it before posting, because the field receives the
// content only then.
std::unique_ptr<TMTableBlobStream> TMTable::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  if (mode != bmRead) {
    if (field->ReadOnly()) throw EDatabaseError(QStringLiteral("Field %1 is readonly.").arg(field->DisplayName()));
    if (State() != dsEdit && State() != dsInsert) throw EDatabaseError(QStringLiteral("Dataset is not in edit mode."));
  }
  return std::make_unique<TMTableBlobStream>(field, this, mode);
}

// ---- master and detail ----

bool TMTable::HasRecordCondition() const {
  // Without an enabled source, an open master and a non-blank MasterFields there is no restriction
  // to apply.
  const TDataSource* src = DataSource();
  return src && src->Enabled() && src->DataSet() && src->DataSet()->Active() && !MasterFields.trimmed().isEmpty();
}

// Uses DataSource() unchecked, so it may be called only while HasRecordCondition() holds. Names
// pair up by position: MasterFields "Id;Kind" with IndexFieldNames "DocId;DocKind" compares DocId
// to Id and DocKind to Kind. Surplus names in the longer list are ignored.
bool TMTable::RecordCondition() {
  const TDataSet* master = DataSource()->DataSet();
  const QStringList masterNames = SplitList(MasterFields, QLatin1Char(';'));
  const QStringList detailNames = IndexFieldNames.trimmed().isEmpty() ? masterNames : SplitList(IndexFieldNames, QLatin1Char(';'));
  for (qsizetype i = 0; i < masterNames.size() && i < detailNames.size(); ++i)
    if (!(FieldByName(detailNames[i])->Value() == master->FieldByName(masterNames[i])->Value())) return false;
  return true;
}

void TMTable::MasterChanged() {
  // The view is rebuilt first, as the old row number means nothing in the new one; listeners are
  // told last, when rows and cursor agree.
  ApplyFilterView(false);
  SetCurrentRowSilently(0);
  NotifyDataSetChanged();
}

void TMTable::MasterDisabled() { MasterChanged(); }

// ---- CSV ----

bool TMTable::SaveToCsvFile(const QString& fileName, int options, int format) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EMTableError(QStringLiteral("Не удалось создать файл \"%1\"").arg(fileName));
  return SaveToCsvStream(file, options, format);
}

bool TMTable::SaveToCsvStream(QIODevice& stream, int options, int format) {
  // Format 0 is the only one supported; any other value answers false with nothing written.
  if (format != 0) return false;
  CheckActive();
  CheckBrowseMode();
  std::vector<const TField*> fields;
  for (int i = 0; i < FieldCount(); ++i)
    if (IncludedInCsv(Fields(i), options)) fields.push_back(Fields(i));
  const TTextCodec& codec = TTextCodec::Win1251();
  const auto writeLine = [&](const QString& line) {
    const QByteArray bytes = codec.Encode(line) + "\r\n";
    if (stream.write(bytes) != bytes.size()) throw EMTableError(QStringLiteral("Ошибка записи CSV"));
  };
  QStringList cells;
  // The header carries display names, and the loader matches columns by them, so changing a
  // field's caption cuts it off from files saved earlier.
  for (const TField* f : fields) cells << CsvQuoted(f->DisplayName());
  writeLine(cells.join(QLatin1Char(',')));
  // Rows are read in place: the cursor never moves, so nothing needs restoring.
  const int rows = RowCount();
  for (int row = 0; row < rows; ++row) {
    // While the scope lives, field reads give the values of this row; it must enclose the CsvValue
    // calls and end before the next row.
    TActiveRowScope scope(*this, row);
    cells.clear();
    for (const TField* f : fields) cells << CsvQuoted(CsvValue(f));
    writeLine(cells.join(QLatin1Char(',')));
  }
  return true;
}

bool TMTable::LoadFromCsvFile(const QString& fileName, int format) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EMTableError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(fileName));
  return LoadFromCsvStream(file, format);
}

bool TMTable::LoadFromCsvStream(QIODevice& stream, int format) {
  if (format != 0) return false;
  CheckActive();
  CheckBrowseMode();
  const QStringList lines = SplitLines(TTextCodec::Win1251().Decode(stream.readAll()));
  // An empty stream counts as a successful load of nothing, so the header checks apply only when
  // there is a first line.
  if (lines.isEmpty()) return true;
  const QStringList header = SplitCsvLine(lines[0].trimmed());
  // One entry per CSV column: the field it fills, or null for a column the table does not know,
  // whose values are skipped.
  std::vector<TField*> columns(static_cast<size_t>(header.size()), nullptr);
  bool any = false;
  for (qsizetype i = 0; i < header.size(); ++i) {
    TField* match = nullptr;
    for (int k = 0; k < FieldCount() && !match; ++k) {
      TField* f = Fields(k);
      if (f->FieldKind() == fkData && f->DisplayName().compare(header[i], Qt::CaseInsensitive) == 0) match = f;
    }
    if (!match) continue;
    // Two columns with the same name would fill one field twice, the later overwriting the
    // earlier, so the load is refused before any record is added.
    if (std::find(columns.begin(), columns.end(), match) != columns.end())
      throw EMTableError(QStringLiteral("Колонка \"%1\" дублируется!").arg(header[i]));
    columns[static_cast<size_t>(i)] = match;
    any = true;
  }
  if (!any) throw EMTableError(QStringLiteral("Нет совпадения ни по одной колонке!"));

  // Rows are appended to those already present, and the cursor returns to its old record
  // afterwards.
  const TBookmark mark = GetBookmark();
  DisableControls();
  try {
    for (qsizetype n = 1; n < lines.size(); ++n) {
      // Counts data lines without the header: number 1 in a message is the second line of the
      // file.
      const int lineNo = static_cast<int>(n);
      if (lines[n].isEmpty()) throw EMTableError(QStringLiteral("Строка № %1 пустая").arg(lineNo));
      Append();
      const QStringList values = SplitCsvLine(lines[n]);
      for (qsizetype i = 0; i < values.size(); ++i) {
        // The limit is the table's field count, not the header's width: with 5 fields and a
        // 3-column header, values 4 and 5 are ignored and a sixth raises the error.
        if (i >= FieldCount())
          throw EMTableError(QStringLiteral("Строка № %1. Количество колонок несовпадает с заданным").arg(lineNo));
        TField* f = i < static_cast<qsizetype>(columns.size()) ? columns[static_cast<size_t>(i)] : nullptr;
        if (!f) continue;
        // Clearing first makes an empty cell null, whatever Append() put there. Fields the file
        // has no column for keep what Append() gave them.
        f->Clear();
        if (!values[i].isEmpty()) SetCsvValue(f, values[i], lineNo);
      }
      Post();
    }
  } catch (...) {
    // The record being read is dropped; those posted before stay.
    if (State() == dsInsert) Cancel();
    EnableControls();
    throw;
  }
  // The bookmark may have no valid record, in which case the cursor stays where the load left it.
  if (BookmarkValid(mark)) GotoBookmark(mark);
  EnableControls();
  return true;
}
