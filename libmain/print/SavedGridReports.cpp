/*
 * Stores record sets and grid reports as files and reads them back into a TMTable. A record set
 * has a binary and an XML form, both with column definitions first and rows after them.
 * WriteRecordSet picks the form by its flag, LoadDataSetFromFile by the first bytes of the file.
 * Grid report N is a pair in one folder: the label file RptN.Lbl, and a data file whose columns
 * f0, f1 and so on match the label keys 0, 1 and so on. SaveGridReport gets the number from the
 * list window and hands it to WriteGridReport; ReadGridReport puts the pair together again.
 */
#include "SavedGridReports.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <set>

#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "FieldConvert.h"
#include "IAmbDBGrid.h"
#include "MTable.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "ReportsListForm.h"
#include "WaitCursor.h"

// Empty until ReadReportsDir or the list window fills it, and then an absolute, cleaned path.
QString ReportsDir;
// Chooses the form of newly saved grid reports. Those saved in the other form still load, because
// ReadGridReport looks for both data files.
bool SavedReportsXml = false;

namespace {

// Each field keeps its type, size and precision; a decimal keeps every digit as its text.
const char kMagic[] = "AMBRSET2";

// Text list in the comma form of the old string lists: an item with a blank, comma or quote
// goes in double quotes with its quotes doubled.
QString ToCommaText(const QStringList& Lines) {
  QStringList out;
  for (const QString& s : Lines) {
    // An empty item is written as two quotes. That keeps a list of one empty item apart from an
    // empty list, whose text is empty.
    bool quote = s.isEmpty();
    for (QChar c : s)
      if (c <= QChar(' ') || c == QChar(',') || c == QChar('"')) quote = true;
    if (quote) {
      QString q = s;
      // The item a "b" becomes "a ""b""" with the outer quotes added below.
      q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
      out << QStringLiteral("\"") + q + QStringLiteral("\"");
    } else {
      out << s;
    }
  }
  // The settings file itself keeps a value whose ends are quotes.
  return out.join(QChar(','));
}

QStringList FromCommaText(const QString& Text) {
  QStringList out;
  if (Text.isEmpty()) return out;
  int i = 0;
  const int n = Text.size();
  // The bound includes n so that a closing comma yields a last empty item: "a," gives "a" and "",
  // while "a" gives one item.
  while (i <= n) {
    QString item;
    if (i < n && Text[i] == QChar('"')) {
      ++i;
      while (i < n) {
        if (Text[i] == QChar('"')) {
          // A doubled quote stands for one quote inside the item. A single one ends the item, and
          // whatever follows it up to the next comma is dropped.
          if (i + 1 < n && Text[i + 1] == QChar('"')) { item += QChar('"'); i += 2; continue; }
          ++i;
          break;
        }
        item += Text[i++];
      }
      while (i < n && Text[i] != QChar(',')) ++i;
    } else {
      while (i < n && Text[i] != QChar(',')) item += Text[i++];
    }
    out << item;
    ++i;
  }
  return out;
}

void WriteValue(QDataStream& s, const TField* f) {
  const bool isNull = f->IsNull();
  // The null flag goes first, and a NULL has nothing after it. The stream has no marks between
  // values, so ReadValue must read the same types in the same order.
  s << isNull;
  if (isNull) return;
  const TFieldType t = f->DataType();
  switch (amb::FieldClassOf(t)) {
    case amb::TFieldClass::Integer: s << qint64(f->AsInt64()); break;
    case amb::TFieldClass::Float:
      // A currency goes as its raw integer and a decimal as text, so neither is rounded by passing
      // through a double.
      if (t == ftFloat) s << f->AsFloat();
      else if (t == ftCurrency) s << qint64(f->AsCurrency().Raw());
      else s << f->StorageValue().ToString();  // a decimal as its exact text
      break;
    case amb::TFieldClass::Date: s << f->AsDateTime().Value(); break;
    case amb::TFieldClass::Boolean: s << f->AsBoolean(); break;
    case amb::TFieldClass::Blob: s << f->AsBytes(); break;
    default: s << f->AsString(); break;
  }
}

Variant ReadValue(QDataStream& s, TFieldType t) {
  bool isNull = true;
  s >> isNull;
  if (isNull) return Variant::Null();
  // A stream that ends early is not reported here; LoadBinary looks at the stream status after
  // each value.
  switch (amb::FieldClassOf(t)) {
    case amb::TFieldClass::Integer: { qint64 v = 0; s >> v; return Variant(static_cast<std::int64_t>(v)); }
    case amb::TFieldClass::Float:
      if (t == ftFloat) { double v = 0; s >> v; return Variant(v); }
      if (t == ftCurrency) { qint64 v = 0; s >> v; return Variant(Currency::FromRaw(v)); }
      { QString v; s >> v; return Variant(v); }
    case amb::TFieldClass::Date: { double v = 0; s >> v; return Variant(TDateTime(v)); }
    case amb::TFieldClass::Boolean: { bool v = false; s >> v; return Variant(v); }
    case amb::TFieldClass::Blob: { QByteArray v; s >> v; return Variant(v); }
    default: { QString v; s >> v; return Variant(v); }
  }
}

struct TFileField {
  QString Name;
  TFieldType Type = ftString;
  int Size = 0;  // text length; decimals of a BCD
  int Precision = 0;
  bool Required = false;
};

TFileField FileFieldOf(const QString& Name, const TField* f) {
  // An auto-increment column is stored as a plain integer, so the loaded table holds its saved
  // numbers as ordinary values.
  return {Name, f->DataType() == ftAutoInc ? ftInteger : f->DataType(), f->Size(), f->Precision(), f->Required()};
}

// The XML form of a record set: a typed column list, then one element per row with one child
// per column (<n/> for NULL), so that a saved report reads and diffs as text.
const QString kXmlRoot = QStringLiteral("rowset");

const char* const kTypeNames[] = {
    "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date",
    "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle",
    "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString", "Largeint", "ADT", "Array", "Reference",
    "DataSet", "OraBlob", "OraClob", "Variant", "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd"};
// The index in the table is the number of the field type. The check catches a missing or extra
// name but not two names in the wrong order.
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == ftFMTBcd + 1);

// The match is exact, letter case included. For an unknown name Type keeps its value, and LoadXml
// refuses the file.
bool TypeFromName(const QString& Name, TFieldType& Type) {
  for (int i = 0; i <= ftFMTBcd; ++i)
    if (Name == QLatin1String(kTypeNames[i])) {
      Type = static_cast<TFieldType>(i);
      return true;
    }
  return false;
}

QString DateText(TDateTime Value) {
  // Readable where the calendar form gives the value back exactly; a bare time or an odd
  // fraction keeps its day number.
  if (!Value.IsZero()) {
    const QDateTime dt = Value.ToDateTime();
    if (dt.isValid() && TDateTime::FromDateTime(dt) == Value) return dt.toString(Qt::ISODateWithMs);
  }
  // Seventeen significant digits are enough for a double to read back as the same value.
  return QString::number(Value.Value(), 'g', 17);
}

QString XmlValueText(const TField* f) {
  const TFieldType t = f->DataType();
  switch (amb::FieldClassOf(t)) {
    case amb::TFieldClass::Integer: return QString::number(f->AsInt64());
    case amb::TFieldClass::Float:
      if (t == ftFloat) return QString::number(f->AsFloat(), 'g', 17);
      if (t == ftCurrency) return f->AsCurrency().ToString();
      return f->StorageValue().ToString();
    case amb::TFieldClass::Date: return DateText(f->AsDateTime());
    case amb::TFieldClass::Boolean: return f->AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case amb::TFieldClass::Blob:
      // A blob type that counts as a string type stays readable text; other blobs become hex, two
      // characters for each byte. XmlValue has to make the same split.
      if (IsStringFieldType(t)) return f->AsString();
      return QString::fromLatin1(f->AsBytes().toHex());
    default: return f->AsString();
  }
}

// The reverse of XmlValueText for one cell that is not NULL. False means that the text does not
// fit the type; Value must not be used then, and LoadXml treats the whole file as damaged.
bool XmlValue(const QString& Text, TFieldType t, Variant& Value) {
  bool ok = true;
  switch (amb::FieldClassOf(t)) {
    case amb::TFieldClass::Integer: Value = Variant(static_cast<std::int64_t>(Text.toLongLong(&ok))); return ok;
    case amb::TFieldClass::Float:
      if (t == ftFloat) { Value = Variant(Text.toDouble(&ok)); return ok; }
      if (t == ftCurrency) {
        Currency c;
        if (!Currency::TryParse(Text, c)) return false;
        Value = Variant(c);
        return true;
      }
      // A decimal stays text, so its digits do not go through a double.
      Value = Variant(Text);
      return true;
    case amb::TFieldClass::Date:
      if (Text.contains(QChar('-')) && Text.indexOf(QChar('-')) > 0) {
        const QDateTime dt = QDateTime::fromString(Text, Qt::ISODateWithMs);
        if (!dt.isValid()) return false;
        Value = Variant(TDateTime::FromDateTime(dt));
        return true;
      }
      Value = Variant(TDateTime(Text.toDouble(&ok)));
      return ok;
    case amb::TFieldClass::Boolean: Value = Variant(Text == QLatin1String("1")); return true;
    case amb::TFieldClass::Blob:
      if (IsStringFieldType(t)) { Value = Variant(Text); return true; }
      {
        const QByteArray hex = Text.toLatin1();
        // QByteArray::fromHex silently skips characters that are not hex digits, so they are
        // looked for first; otherwise a damaged value would load as shorter bytes. An odd number
        // of digits is refused as well.
        for (char c : hex)
          if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        if (hex.size() % 2) return false;
        Value = Variant(QByteArray::fromHex(hex));
        return true;
      }
    default: Value = Variant(Text); return true;
  }
}

// XML readers turn CR LF into LF and refuse most control characters: a text with any of them
// goes as the hex of its UTF-8 bytes instead (<h>).
bool XmlCarries(const QString& Text) {
  for (QChar c : Text) {
    const char16_t u = c.unicode();
    // Tab and line feed pass, a carriage return does not: "a" followed by CR LF is written as
    // 610d0a. Characters outside the basic plane also go as hex, since each half of their
    // surrogate pair fails the test.
    if ((u < 0x20 && u != '\t' && u != '\n') || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) return false;
  }
  return true;
}

bool IsXmlFile(const QString& FileName) {
  return QFileInfo(FileName).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

// Walks every row of Source from its first one with Body; the position and the controls come
// back afterwards, also after a failure.
void WalkRows(TDataSet* Source, const std::function<void()>& Body) {
  Source->DisableControls();
  const TBookmark mark = Source->GetBookmark();
  try {
    // Body gets no row argument: the TField pointers its caller holds read the row on which Source
    // stands. Body must therefore not move Source itself.
    for (Source->First(); !Source->Eof(); Source->Next()) Body();
  } catch (...) {
    Source->GotoBookmark(mark);
    Source->EnableControls();
    throw;
  }
  Source->GotoBookmark(mark);
  Source->EnableControls();
}

void WriteXmlRecordSet(QIODevice& Out, TDataSet* Source, const std::vector<TField*>& Fields,
                       const std::vector<TFileField>& Defs) {
  QXmlStreamWriter w(&Out);
  // The added line breaks and indents fall between elements, where the reader's
  // readNextStartElement skips them, so they do not become part of a value.
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(1);
  w.writeStartDocument();
  w.writeStartElement(kXmlRoot);
  w.writeStartElement(QStringLiteral("columns"));
  for (const TFileField& d : Defs) {
    w.writeEmptyElement(QStringLiteral("column"));
    w.writeAttribute(QStringLiteral("name"), d.Name);
    // A type number past the end of the table is written as "Unknown" instead of reading beyond
    // the array.
    w.writeAttribute(QStringLiteral("type"), QLatin1String(kTypeNames[d.Type <= ftFMTBcd ? d.Type : 0]));
    w.writeAttribute(QStringLiteral("size"), QString::number(d.Size));
    w.writeAttribute(QStringLiteral("precision"), QString::number(d.Precision));
    w.writeAttribute(QStringLiteral("required"), d.Required ? QStringLiteral("1") : QStringLiteral("0"));
  }
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("rows"));
  // Rows go straight to the file, as the XML form needs no row count ahead of them.
  WalkRows(Source, [&] {
    w.writeStartElement(QStringLiteral("row"));
    for (const TField* f : Fields) {
      // An empty element marks NULL, which keeps it apart from an empty string, written as a "v"
      // element without text.
      if (f->IsNull()) {
        w.writeEmptyElement(QStringLiteral("n"));
        continue;
      }
      const QString text = XmlValueText(f);
      if (XmlCarries(text))
        w.writeTextElement(QStringLiteral("v"), text);
      else
        w.writeTextElement(QStringLiteral("h"), QString::fromLatin1(text.toUtf8().toHex()));
    }
    w.writeEndElement();
  });
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
}

void WriteBinaryRecordSet(QIODevice& Out, TDataSet* Source, const std::vector<TField*>& Fields,
                          const std::vector<TFileField>& Defs) {
  QDataStream s(&Out);
  // The stream version is fixed, here and in LoadBinary, so that a later Qt with another default
  // encoding still reads the same files. Both places must change together.
  s.setVersion(QDataStream::Qt_6_4);
  // The length leaves out the closing zero of the array, so exactly eight bytes are written.
  s.writeRawData(kMagic, sizeof(kMagic) - 1);
  s << qint32(Defs.size());
  for (const TFileField& d : Defs) s << d.Name << quint8(d.Type) << qint32(d.Size) << qint32(d.Precision) << d.Required;
  // The row count stands before the rows in the file but is known only after the walk, so the rows
  // are gathered in memory first.
  QByteArray rows;
  qint32 count = 0;
  {
    QDataStream r(&rows, QIODevice::WriteOnly);
    r.setVersion(QDataStream::Qt_6_4);
    WalkRows(Source, [&] {
      for (const TField* f : Fields) WriteValue(r, f);
      ++count;
    });
  }
  s << count;
  s.writeRawData(rows.constData(), static_cast<int>(rows.size()));
}

// Writes Fields (as named in Defs) of every row of Source in the XML or the binary form. The
// file appears whole or not at all.
void WriteRecordSet(const QString& FileName, bool Xml, TDataSet* Source, const std::vector<TField*>& Fields,
                    const std::vector<TFileField>& Defs) {
  // QSaveFile writes to a temporary file and puts it in place on commit. An exception on the way,
  // for example from reading a row, destroys it uncommitted and leaves an existing file untouched.
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly))
    throw ESavedReportError(QStringLiteral("Не удалось создать файл \"%1\"").arg(FileName));
  if (Xml)
    WriteXmlRecordSet(file, Source, Fields, Defs);
  else
    WriteBinaryRecordSet(file, Source, Fields, Defs);
  if (file.error() != QFileDevice::NoError || !file.commit())
    throw ESavedReportError(QStringLiteral("Не удалось записать файл \"%1\"").arg(FileName));
}

QString ReportFileName(int No, const QString& Ext) {
  // Number 7 with the extension Lbl gives Rpt7.Lbl. ListSavedReports takes the number back out of
  // this pattern, so the two must change together.
  return QStringLiteral("Rpt%1.%2").arg(No).arg(Ext);
}

}  // namespace

QString NormalizeReportsDir(const QString& Dir) {
  // An empty Dir means the current directory. The path is made absolute, ".." parts are resolved
  // and closing slashes are cut, but the root "/" stays: /data/rpt/../old/ becomes /data/old.
  QString path = QDir::cleanPath(QFileInfo(Dir.isEmpty() ? QStringLiteral(".") : Dir).absoluteFilePath());
  while (path.size() > 1 && path.endsWith(QChar('/'))) path.chop(1);
  return path;
}

bool ReadReportsDir() {
  TAmbSqlIniFile* store = SettingsStore();
  // Without an open settings store ReportsDir keeps its value, and false tells the caller that
  // nothing was read.
  if (!store) return false;
  ReportsDir = NormalizeReportsDir(
      store->ReadString(QStringLiteral("Boot"), QStringLiteral("ReportsDir"), TAmbLocalServer::SettingsFolder()));
  return true;
}

QString ReportFileExt(bool Xml) { return Xml ? QStringLiteral("xml") : QStringLiteral("adtg"); }

QString ReportLabelFile(const QString& Folder, int No) {
  return QDir(Folder).filePath(ReportFileName(No, QStringLiteral("Lbl")));
}

QString ReportDataFile(const QString& Folder, int No) {
  // The name follows the present value of SavedReportsXml, so the result for one report changes
  // with that switch. Code that must find a report's data in either form also builds the name with
  // the other extension.
  return QDir(Folder).filePath(ReportFileName(No, ReportFileExt(SavedReportsXml)));
}

QString SafeFileInFolder(const QString& Folder, const QString& FileName) {
  const QString name = FileName.trimmed();
  // Accepts a bare name only, so the result lies directly in Folder. Both kinds of slash are
  // refused, as are the two directory names and a zero character; blanks around the name are cut
  // before the test.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
      name.contains(QChar('/')) || name.contains(QChar('\\')) || name.contains(QChar('\0')))
    throw ESavedReportError(QStringLiteral("Недопустимое имя файла \"%1\"").arg(FileName));
  return Folder.isEmpty() ? name : QDir(Folder).filePath(name);
}

bool SaveDataSetToFile(TDataSet* DataSet, const QString& FileName, const QString& Folder) {
  // With no records nothing is written, and an existing file of that name stays.
  if (!DataSetHasRecords(DataSet)) return false;
  TWaitCursor wait;
  // With an empty Folder FileName is used as a path just as it stands; otherwise it has to be a
  // bare name.
  QString name = Folder.isEmpty() ? FileName : SafeFileInFolder(Folder, FileName);
  // The extension decides the form here, not SavedReportsXml: "list" becomes "list.adtg" and is
  // binary, "list.xml" is XML, and any other extension is binary too.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".adtg");
  std::vector<TField*> fields;
  std::vector<TFileField> defs;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    fields.push_back(f);
    defs.push_back(FileFieldOf(f->FieldName(), f));
  }
  WriteRecordSet(name, IsXmlFile(name), DataSet, fields, defs);
  return true;
}

namespace {

void CreateTableFields(TMTable* Table, const std::vector<TFileField>& Defs) {
  // The table is closed and loses its old fields first, so whatever structure the caller gave it
  // is replaced by that of the file.
  Table->Close();
  Table->DestroyFields();
  Table->FieldDefs().Clear();
  for (const TFileField& d : Defs) {
    // Fields are created in file order, on which AppendRows relies when it sets values by
    // position.
    TField* f = Table->CreateField(d.Name, d.Type, d.Size);
    f->SetPrecision(d.Precision);
    f->SetRequired(d.Required);
  }
  Table->Open();
}

// Appends the rows that ReadRow gives (false: no more) with the table's controls off.
void AppendRows(TMTable* Table, const std::function<bool(std::vector<Variant>&)>& ReadRow) {
  Table->DisableControls();
  try {
    std::vector<Variant> values;
    // A row is read completely before Append, so one that turns out to be damaged does not leave a
    // half-filled record behind.
    while (ReadRow(values)) {
      Table->Append();
      // Value i belongs to column i. A NULL is simply not assigned in the new record.
      for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].IsNull()) Table->Fields(static_cast<int>(i))->SetValue(values[i]);
      Table->Post();
    }
  } catch (...) {
    // Only the controls are restored here; the rows posted before the failure remain in the table.
    Table->EnableControls();
    throw;
  }
  Table->First();
  Table->EnableControls();
}

void LoadBinary(TMTable* Table, QIODevice& In, const std::function<ESavedReportError()>& Bad) {
  QDataStream s(&In);
  s.setVersion(QDataStream::Qt_6_4);
  char magic[sizeof(kMagic) - 1] = {};
  // The signature is read again because LoadDataSetFromFile only peeked at it; this also moves the
  // stream on to the column count.
  if (s.readRawData(magic, sizeof(magic)) != int(sizeof(magic)) || QByteArray(magic, sizeof(magic)) != kMagic)
    throw Bad();
  qint32 count = 0;
  s >> count;
  // The count is checked before it sets the size of the vector, so a damaged number cannot ask for
  // a huge amount of memory.
  if (s.status() != QDataStream::Ok || count < 0 || count > 10000) throw Bad();
  std::vector<TFileField> defs(static_cast<size_t>(count));
  for (TFileField& d : defs) {
    quint8 type = 0;
    qint32 size = 0, precision = 0;
    s >> d.Name >> type >> size >> precision >> d.Required;
    // The type byte is compared with the last known type before the cast, so the code below meets
    // only listed types.
    if (type > ftFMTBcd || d.Name.isEmpty()) throw Bad();
    d.Type = static_cast<TFieldType>(type);
    d.Size = size;
    d.Precision = precision;
  }
  if (s.status() != QDataStream::Ok) throw Bad();
  qint32 rows = 0;
  CreateTableFields(Table, defs);
  s >> rows;
  if (s.status() != QDataStream::Ok || rows < 0) throw Bad();
  qint32 read = 0;
  AppendRows(Table, [&](std::vector<Variant>& values) {
    // The stored count ends the reading, not the end of the file; a count of 0 gives an empty
    // table that still has its columns.
    if (read++ >= rows) return false;
    values.clear();
    for (const TFileField& d : defs) {
      values.push_back(ReadValue(s, d.Type));
      // Checked after each value, so a file cut short stops at its first incomplete value instead
      // of yielding made-up ones.
      if (s.status() != QDataStream::Ok) throw Bad();
    }
    return true;
  });
}

void LoadXml(TMTable* Table, QIODevice& In, const std::function<ESavedReportError()>& Bad) {
  QXmlStreamReader r(&In);
  if (!r.readNextStartElement() || r.name() != kXmlRoot) throw Bad();
  if (!r.readNextStartElement() || r.name() != QLatin1String("columns")) throw Bad();
  std::vector<TFileField> defs;
  while (r.readNextStartElement()) {
    if (r.name() != QLatin1String("column")) throw Bad();
    const QXmlStreamAttributes a = r.attributes();
    TFileField d;
    d.Name = a.value(QStringLiteral("name")).toString();
    bool okSize = false, okPrecision = false;
    d.Size = a.value(QStringLiteral("size")).toInt(&okSize);
    d.Precision = a.value(QStringLiteral("precision")).toInt(&okPrecision);
    d.Required = a.value(QStringLiteral("required")) == QLatin1String("1");
    if (d.Name.isEmpty() || !TypeFromName(a.value(QStringLiteral("type")).toString(), d.Type) || !okSize ||
        !okPrecision || defs.size() >= 10000)
      throw Bad();
    defs.push_back(d);
    // Moves past the end of this column. Without it the next readNextStartElement would meet that
    // end tag, return false and end the list after one column.
    r.skipCurrentElement();
  }
  if (r.hasError() || !r.readNextStartElement() || r.name() != QLatin1String("rows")) throw Bad();
  CreateTableFields(Table, defs);
  AppendRows(Table, [&](std::vector<Variant>& values) {
    // False comes both at the end of the rows and on malformed XML; only hasError tells them
    // apart.
    if (!r.readNextStartElement()) {
      if (r.hasError()) throw Bad();
      return false;
    }
    if (r.name() != QLatin1String("row")) throw Bad();
    values.clear();
    while (r.readNextStartElement()) {
      // A cell beyond the last column is refused before its position is used as an index into
      // defs.
      if (values.size() >= defs.size()) throw Bad();
      const TFieldType type = defs[values.size()].Type;
      if (r.name() == QLatin1String("n")) {
        values.push_back(Variant::Null());
        r.skipCurrentElement();
      } else if (r.name() == QLatin1String("v") || r.name() == QLatin1String("h")) {
        const bool hex = r.name() == QLatin1String("h");
        QString text = r.readElementText();
        if (hex) {
          const QByteArray bytes = text.toLatin1();
          // The same check as in XmlValue, needed because fromHex would skip wrong characters.
          if (bytes.size() % 2 || !std::all_of(bytes.begin(), bytes.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            throw Bad();
          // The hex is turned back into text first and converted by the column type afterwards, so
          // a value of any type may come in this form.
          text = QString::fromUtf8(QByteArray::fromHex(bytes));
        }
        Variant v;
        if (!XmlValue(text, type, v)) throw Bad();
        values.push_back(v);
      } else {
        throw Bad();
      }
    }
    // A row with too few cells is refused too, which guarantees one value for each column.
    if (r.hasError() || values.size() != defs.size()) throw Bad();
    return true;
  });
  if (r.hasError()) throw Bad();
}

}  // namespace

void LoadDataSetFromFile(TMTable* Table, const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw ESavedReportError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(FileName));
  const auto bad = [&] { return ESavedReportError(QStringLiteral("Файл \"%1\" поврежден").arg(FileName)); };
  // The form is told by the content, so a renamed file still reads.
  const QByteArray head = file.peek(sizeof(kMagic) - 1);
  // Peeking leaves the read position at the start for either loader. Whatever lacks the signature
  // is tried as XML, and LoadXml refuses it if the root element is not the expected one.
  if (head == QByteArray(kMagic))
    LoadBinary(Table, file, bad);
  else
    LoadXml(Table, file, bad);
}

std::vector<TSavedReportItem> ListSavedReports(const QString& Folder) {
  std::vector<TSavedReportItem> items;
  if (Folder.isEmpty()) return items;
  const QDir dir(Folder);
  // Names come in text order, so Rpt10.Lbl stands before Rpt2.Lbl. The pattern has to match to the
  // end, which keeps out the ".new" files of WriteGridReport.
  const QStringList files = dir.entryList({QStringLiteral("Rpt*.Lbl")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    bool ok = false;
    // In Rpt12.Lbl the dot is at position 5, so two characters from position 3 give 12. A name
    // such as RptA.Lbl has no number there and is passed over.
    const int no = file.mid(3, file.indexOf(QChar('.')) - 3).toInt(&ok);
    if (!ok || no < 0) continue;
    TAmbIniFile ini(dir.filePath(file));
    items.push_back({ini.ReadString(QStringLiteral("Caption"), QStringLiteral("Caption"), QString()), no});
  }
  return items;
}

bool ResolveReportNo(const std::vector<TSavedReportItem>& Items, const QString& Name, bool OpenMode,
                     const std::function<bool()>& ConfirmReplace, int& ReportNo, bool& IsNew) {
  // Names are compared without the blanks around them but with regard to letter case. Of several
  // reports with the same name the first in the list is taken.
  const QString name = Name.trimmed();
  ReportNo = 0;
  IsNew = true;
  bool found = false;
  for (const TSavedReportItem& item : Items) {
    if (item.Name.trimmed() == name) {
      // An empty ConfirmReplace counts as a refusal, so an existing report is replaced only after
      // an explicit yes.
      if (!OpenMode && !(ConfirmReplace && ConfirmReplace())) return false;
      ReportNo = item.No;
      IsNew = false;
      found = true;
      break;
    }
    // A new report gets the highest number plus one: with 0 and 3 in use it becomes 4, and the gap
    // at 1 and 2 is not filled. An empty list gives 0.
    if (item.No + 1 > ReportNo) ReportNo = item.No + 1;
  }
  if (OpenMode && !found) return false;
  if (!found) {
    // A report after the matching one in the list must not be overwritten.
    for (const TSavedReportItem& item : Items)
      if (item.No + 1 > ReportNo) ReportNo = item.No + 1;
  }
  return true;
}

void DeleteReportFiles(int No) {
  // The data file of the other form is included, as the report may have been saved before
  // SavedReportsXml was switched.
  const QString other = QDir(ReportsDir).filePath(QStringLiteral("Rpt%1.%2").arg(No).arg(ReportFileExt(!SavedReportsXml)));
  // A file that does not exist is passed over quietly. One that cannot be removed is reported, and
  // the remaining ones are still tried.
  for (const QString& file : {ReportLabelFile(ReportsDir, No), ReportDataFile(ReportsDir, No), other})
    if (QFileInfo::exists(file) && !QFile::remove(file))
      ShowMessage(QStringLiteral("Не могу удалить файл ") + file);
}

void WriteGridReport(const QString& Folder, int No, const QString& Name, const QStringList& PrintHeader,
                     TDataSet* DataSet, IAmbDBGrid* Grid) {
  std::vector<TField*> fields;
  std::vector<TSavedReportColumn> cols;
  // Fields already taken. It keeps a field shown in two grid columns from being saved twice, the
  // first column winning, and tells the second loop which fields are left.
  std::set<TField*> seen;
  if (Grid) {
    for (int i = 0; i < Grid->GetColumnCount(); ++i) {
      TField* f = Grid->GetColumnField(i);
      // Columns without a field or with a field of another data set are left out, as the walk over
      // DataSet could not supply their rows.
      if (!f || f->DataSet() != DataSet || !seen.insert(f).second) continue;
      QString caption;
      Grid->GetColumnCaption(i, caption);
      fields.push_back(f);
      cols.push_back({caption.isEmpty() ? f->DisplayLabel() : caption, Grid->GetColumnVisible(i),
                      static_cast<int>(Grid->GetColumnAlignment(i))});
    }
  }
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (!seen.insert(f).second) continue;
    fields.push_back(f);
    // Fields that the grid does not show are saved as well, but marked hidden. Without a grid
    // there is nothing to go by, and all fields are visible.
    cols.push_back({f->DisplayLabel(), Grid == nullptr, static_cast<int>(FieldAlignment(f))});
  }

  // Both new files are made beside the old ones under names the list never shows; only when
  // both are whole do they take the report's names, so a failure leaves the old report as it
  // was.
  const QString lbl = ReportLabelFile(Folder, No);
  const QString data = ReportDataFile(Folder, No);
  const QString newLbl = lbl + QStringLiteral(".new");
  const QString newData = data + QStringLiteral(".new");
  const auto removeNew = [&] {
    QFile::remove(newLbl);
    QFile::remove(newData);
  };
  // Clears what an interrupted save may have left, so that the new label file does not start from
  // old keys.
  removeNew();
  try {
    std::vector<TFileField> defs;
    // Fields are renamed by position: the third one becomes f2 and has its caption, visibility and
    // alignment under key 2. ReadGridReport depends on this link, so fields and cols must grow
    // together.
    for (size_t k = 0; k < fields.size(); ++k) defs.push_back(FileFieldOf(QStringLiteral("f%1").arg(k), fields[k]));
    // The form is passed as a flag because the temporary name ends in ".new" and says nothing
    // about it.
    WriteRecordSet(newData, SavedReportsXml, DataSet, fields, defs);
    {
      TAmbIniFile ini(newLbl);
      ini.WriteString(QStringLiteral("Caption"), QStringLiteral("Caption"), Name);
      ini.WriteString(QStringLiteral("PrintHeader"), QStringLiteral("Caption"), ToCommaText(PrintHeader));
      for (size_t k = 0; k < cols.size(); ++k) {
        const QString key = QString::number(k);
        ini.WriteString(QStringLiteral("Labels"), key, cols[k].Caption);
        ini.WriteString(QStringLiteral("Visible"), key, cols[k].Visible ? QStringLiteral("1") : QStringLiteral("0"));
        ini.WriteString(QStringLiteral("Alignment"), key, QString::number(cols[k].Alignment));
      }
    }
    // rename(2) replaces the old file in one step; the data goes first, so a label never
    // names a data file that is not there.
    if (std::rename(QFile::encodeName(newData).constData(), QFile::encodeName(data).constData()) != 0 ||
        std::rename(QFile::encodeName(newLbl).constData(), QFile::encodeName(lbl).constData()) != 0)
      throw ESavedReportError(QStringLiteral("Не удалось записать файл \"%1\"").arg(lbl));
  } catch (...) {
    removeNew();
    throw;
  }
  // A data file of the other form belongs to the report replaced.
  const QString other = QDir(Folder).filePath(QStringLiteral("Rpt%1.%2").arg(No).arg(ReportFileExt(!SavedReportsXml)));
  // Left in place, it would be found first by ReadGridReport once SavedReportsXml is switched, and
  // old rows would appear under the new label. It goes only after both new files are in place.
  QFile::remove(other);
}

bool ReadGridReport(const QString& Folder, int No, TMTable* Table, TLoadedReport& Report) {
  const QString lbl = ReportLabelFile(Folder, No);
  TAmbIniFile ini(lbl);
  // Clears columns and flags from an earlier load, since Columns is only appended to below.
  Report = TLoadedReport();
  Report.Name = ini.ReadString(QStringLiteral("Caption"), QStringLiteral("Caption"), QString());
  Report.PrintHeader = FromCommaText(ini.ReadString(QStringLiteral("PrintHeader"), QStringLiteral("Caption"), QString()));
  QStringList labels, visible, align;
  ini.ReadSectionValues(QStringLiteral("Labels"), labels);
  ini.ReadSectionValues(QStringLiteral("Visible"), visible);
  ini.ReadSectionValues(QStringLiteral("Alignment"), align);
  QString data = ReportDataFile(Folder, No);
  // A report saved while the other form was in force keeps its file.
  if (!QFileInfo::exists(data)) data = QDir(Folder).filePath(QStringLiteral("Rpt%1.%2").arg(No).arg(ReportFileExt(!SavedReportsXml)));
  // A label without data in either form cannot be opened, so it is removed and the report no
  // longer appears in the list.
  if (!QFileInfo::exists(data)) {
    ShowMessage(QStringLiteral("Отсутствует файл отчета."));
    QFile::remove(lbl);
    return false;
  }
  LoadDataSetFromFile(Table, data);
  // Alignments count only when there is one for each label; otherwise they are ignored altogether,
  // and AlignmentSaved tells the caller so.
  const bool withAlign = labels.size() == align.size();
  Report.AlignmentSaved = withAlign;
  for (int k = 0; k < labels.size(); ++k) {
    TSavedReportColumn col;
    col.Caption = ini.ReadString(QStringLiteral("Labels"), QString::number(k), QString());
    col.Visible = ini.ReadString(QStringLiteral("Visible"), QString::number(k), QString()) == QStringLiteral("1");
    if (withAlign) {
      bool ok = false;
      const int a = ini.ReadString(QStringLiteral("Alignment"), QString::number(k), QString()).toInt(&ok);
      // Text that is not a number, or a number outside 0 to 2, becomes 0.
      col.Alignment = ok && a >= 0 && a <= 2 ? a : 0;
    }
    // A column without a matching field is still added to Report.Columns, so that index k there
    // keeps meaning key k.
    if (TField* f = Table->FindField(QStringLiteral("f%1").arg(k))) {
      f->SetDisplayLabel(col.Caption);
      f->SetVisible(col.Visible);
    }
    Report.Columns.push_back(col);
  }
  return true;
}

bool SaveGridReport(IAmbDBGrid* Grid, const QString& Caption, const QStringList& PrintHeader) {
  TDataSource* src = Grid ? Grid->GetDataSource() : nullptr;
  TDataSet* ds = src ? src->DataSet() : nullptr;
  // Without a grid, a data source or records the user is not asked for a name at all.
  if (!DataSetHasRecords(ds)) return false;
  int no = 0;
  bool isNew = true;
  QString name = Caption;
  // The list window may change ReportsDir, and the number it returns is valid for that folder, so
  // the folder is read only after the window closes.
  if (!ExecuteReportsList(false, name, no, isNew)) return false;
  TWaitCursor wait;
  WriteGridReport(ReportsDir, no, name, PrintHeader, ds, Grid);
  return true;
}
