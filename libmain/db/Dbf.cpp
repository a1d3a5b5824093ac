/*
 * Reads a dBase file into typed Variants and writes such rows back, with the whole file image in
 * memory both ways. Loading checks the header, walks the column descriptors, settles where the
 * records start and then converts each live record by column type. Saving checks the columns,
 * builds header and records in one buffer and opens the target last. The small helpers handle
 * little-endian numbers and the conversion between number text and Variant. WinFormat picks the
 * codec for both directions, and loading may change it.
 */
#include "Dbf.h"

#include "AmbError.h"
#include "Currency.h"
#include "TextCodec.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <cmath>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kFieldSize = 32;
constexpr std::uint8_t kLdid866 = 0x26;
constexpr std::uint8_t kLdid1251 = 0xC9;

// The casts to quint8 matter where char is signed: a byte of 0x80 or more would otherwise spread
// its sign over the higher bits. The low byte comes first, so 0x41 0x01 is 321.
quint16 Get16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8)); }
quint32 Get32(const QByteArray& b, int at) {
  return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) | (quint32(quint8(b[at + 2])) << 16) |
         (quint32(quint8(b[at + 3])) << 24);
}
void Put16(QByteArray& b, int at, quint32 v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(QByteArray& b, int at, quint32 v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

[[noreturn]] void Fail(const QString& FileName, const QString& Why) {
  throw EAmbError(QStringLiteral("Файл ") + FileName + QStringLiteral(": ") + Why);
}

// Tries the narrowest exact type first: integer, then Currency, then double. An integer too long
// for 64 bits falls through to the later attempts. Blank text, a column filled with asterisks and
// text that is no number all become Null.
Variant ReadNumber(const QString& Text, int Decimals) {
  const QString t = Text.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char('*'))) return Variant::Null();
  if (Decimals == 0 && !t.contains(QLatin1Char('.'))) {
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok) return Variant(std::int64_t(n));
  }
  if (Decimals <= 4) {
    Currency c;
    if (Currency::TryParse(t, c)) return Variant(c);
  }
  bool ok = false;
  const double d = t.toDouble(&ok);
  return ok ? Variant(d) : Variant::Null();
}

// The number as the column shows it: right-aligned, Decimals fraction digits.
QString NumberText(const Variant& V, const TDbfField& F) {
  if (V.IsEmptyOrNull()) return QString();
  // Money is rounded as a decimal, not through double: 1.005 in a column of two decimals gives
  // 1.01, while its binary neighbour lies below the half and would give 1.00.
  if (V.VarType() == varCurrency) return V.ToCurrency().Round(std::min(F.Decimals, 4), TRoundMode::HalfAway).ToString(F.Decimals);
  if (V.IsIntegerType() && F.Decimals == 0) return V.ToString();
  if (V.IsStringType()) {
    Currency c;
    if (Currency::TryParse(V.ToString().trimmed(), c)) return c.Round(std::min(F.Decimals, 4), TRoundMode::HalfAway).ToString(F.Decimals);
  }
  const double d = V.ToDouble();
  if (!std::isfinite(d)) throw EAmbError(QStringLiteral("Недопустимое число в поле ") + F.Name);
  return QString::number(d, 'f', F.Decimals);
}

QString StrayByte(const TDbfField& F, int Row) {
  return QStringLiteral("недопустимый символ в поле %1 записи %2").arg(F.Name).arg(Row);
}

// Dates and logical values have their fixed widths whatever the column says.
int StoredLength(const TDbfField& F) { return F.Type == 'D' ? 8 : F.Type == 'L' ? 1 : F.Length; }

}  // namespace

int TDbf::FieldIndex(const QString& Name) const {
  for (int i = 0; i < Fields.size(); ++i)
    if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Existing rows grow by a Null, so that each keeps one value per column. The type and length are
// not checked here but in SaveToFile.
void TDbf::AddField(const QString& Name, char Type, int Length, int Decimals) {
  Fields.append(TDbfField{Name, Type, Length, Decimals});
  for (auto& row : Rows) row.resize(size_t(Fields.size()), Variant::Null());
}

int TDbf::AppendRow() {
  Rows.emplace_back(size_t(Fields.size()), Variant::Null());
  return int(Rows.size()) - 1;
}

void TDbf::LoadFromFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) Fail(FileName, file.errorString());
  const QByteArray b = file.readAll();
  if (b.size() < kHeaderSize + 1) Fail(FileName, QStringLiteral("не является файлом dBase"));
  const quint32 count = Get32(b, 4);
  const int headerSize = Get16(b, 8);
  const int recordSize = Get16(b, 10);
  // The low three bits of the first byte must be 3, so 0x03 and 0x83 pass and 0x04 does not. The
  // lengths are checked before anything is read through them.
  if ((quint8(b[0]) & 0x07) != 0x03 || headerSize < kHeaderSize + 1 || headerSize > b.size() || recordSize < 1)
    Fail(FileName, QStringLiteral("не является файлом dBase"));
  // Any other driver byte leaves WinFormat as the caller set it, so set it before loading.
  const std::uint8_t ldid = quint8(b[29]);
  if (ldid == kLdid1251) WinFormat = true;
  else if (ldid == kLdid866 || ldid == 0x65) WinFormat = false;
  const TTextCodec& codec = WinFormat ? TTextCodec::Win1251() : TTextCodec::Ibm866();

  // Cleared only after the header has passed, so a file refused by the checks above leaves the old
  // columns and rows in place.
  Fields.clear();
  Rows.clear();
  std::vector<int> offsets;
  // Column offsets start at 1 because byte 0 of a record is its deletion mark.
  int offset = 1;
  // The descriptors run to their terminator, whatever the header's length field says: some
  // writers put a wrong length there.
  int at = kHeaderSize;
  for (; at + kFieldSize <= b.size() && b[at] != '\r'; at += kFieldSize) {
    TDbfField f;
    const QByteArray name = b.mid(at, 11);
    // The name ends at its first NUL, or fills all 11 bytes; what follows the NUL is ignored.
    f.Name = codec.Decode(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0'))).trimmed();
    f.Type = char(QChar::fromLatin1(b[at + 11]).toUpper().toLatin1());
    f.Length = quint8(b[at + 16]);
    f.Decimals = quint8(b[at + 17]);
    // Long text columns of some writers keep the high byte of the length in the decimals.
    if (f.Type == 'C') {
      // A length byte of 44 with 1 in the decimals means 1 * 256 + 44 = 300 characters.
      f.Length += f.Decimals * 256;
      f.Decimals = 0;
    }
    Fields.append(f);
    offsets.push_back(offset);
    offset += f.Length;
  }
  // Here offset is the deletion mark plus all columns. A record may be longer than that, but a
  // shorter one would make columns read into the next record.
  if (at >= b.size() || offset > recordSize) Fail(FileName, QStringLiteral("повреждено описание полей"));
  // The records start after the header; where the header's length ends inside the descriptors,
  // they start after the descriptors when those and the record length agree.
  int dataStart = headerSize;
  // With three columns the terminator is at 32 + 3 * 32 = 128 and the records start at 129. A
  // header length of 97 ends inside the descriptors and is overridden, provided the columns fill
  // the record exactly.
  if (headerSize < at + 1) {
    if (offset != recordSize) Fail(FileName, QStringLiteral("повреждено описание полей"));
    dataStart = at + 1;
  } else if (headerSize > at + 1) {
    // A longer header may be padding, or a wrong length: the size of the records decides, and
    // a file that fits neither reading is refused rather than read shifted.
    const qint64 records = qint64(count) * recordSize;
    // The spare byte is the end-of-file mark, which some files have and others lack.
    const auto fits = [&](qint64 Start) { return b.size() - Start == records || b.size() - Start == records + 1; };
    // The position right after the terminator is tried first; the header's own length is used only
    // if that fails and the file size confirms it.
    if (offset == recordSize && fits(at + 1)) dataStart = at + 1;
    else if (!fits(headerSize)) Fail(FileName, QStringLiteral("повреждено описание полей"));
  }

  for (quint32 r = 0; r < count; ++r) {
    // Computed in 64 bits, since the record count comes from the file and the product can exceed
    // an int.
    const qint64 pos = qint64(dataStart) + qint64(r) * recordSize;
    // A file cut short is refused whole rather than read as far as it goes.
    if (pos + recordSize > b.size())
      Fail(FileName, QStringLiteral("файл короче, чем указано в его заголовке (записей %1, прочитано %2)")
                         .arg(count)
                         .arg(r));
    // Skipped records still count in r, so the record number in an error message is the position
    // in the file, not the index in Rows.
    if (b[pos] == '*') continue;
    std::vector<Variant> row;
    row.reserve(size_t(Fields.size()));
    for (int i = 0; i < Fields.size(); ++i) {
      const TDbfField& f = Fields[i];
      const QByteArray raw = b.mid(pos + offsets[size_t(i)], f.Length);
      switch (f.Type) {
        case 'N':
        case 'F':
          if (raw.contains('\0')) Fail(FileName, StrayByte(f, int(r) + 1));
          row.push_back(ReadNumber(QString::fromLatin1(raw), f.Decimals));
          break;
        case 'D': {
          // A blank or impossible date such as 20240230 becomes the zero date, not Null and not an
          // error.
          const QDate d = QDate::fromString(QString::fromLatin1(raw).trimmed(), QStringLiteral("yyyyMMdd"));
          row.push_back(Variant(d.isValid() ? TDateTime::FromDate(d) : TDateTime()));
          break;
        }
        case 'L': {
          // A column of zero length has no byte to look at and reads as unknown.
          const char c = raw.isEmpty() ? '?' : raw[0];
          if (QByteArrayLiteral("TtYy").contains(c)) row.push_back(Variant(true));
          else if (QByteArrayLiteral("FfNn").contains(c)) row.push_back(Variant(false));
          else row.push_back(Variant::Null());
          break;
        }
        default: {
          QString text = codec.Decode(raw);
          while (text.endsWith(QLatin1Char(' ')) || text.endsWith(QChar(0))) text.chop(1);
          // Padding aside, a NUL is damage: the server would refuse the value midway through a load.
          if (text.contains(QChar(0))) Fail(FileName, StrayByte(f, int(r) + 1));
          row.push_back(Variant(text));
          break;
        }
      }
    }
    Rows.push_back(std::move(row));
  }
}

// Every check of columns and values throws before the file is opened, so a value that does not fit
// leaves an existing file untouched.
void TDbf::SaveToFile(const QString& FileName) const {
  const TTextCodec& codec = WinFormat ? TTextCodec::Win1251() : TTextCodec::Ibm866();
  int recordSize = 1;
  for (const TDbfField& f : Fields) {
    // Loading keeps columns of other types as text, but they cannot be written back.
    if (!QByteArrayLiteral("CNFDL").contains(f.Type)) throw EAmbError(QStringLiteral("Неизвестный тип поля ") + f.Name);
    recordSize += StoredLength(f);
  }
  const int headerSize = kHeaderSize + kFieldSize * int(Fields.size()) + 1;
  // The record length has only 16 bits in the header. Columns of 10 and 8 characters and a date
  // make 1 + 10 + 8 + 8 = 27.
  if (recordSize > 0xFFFF || Fields.isEmpty()) throw EAmbError(QStringLiteral("Недопустимое описание полей файла dBase"));

  QByteArray out(headerSize, '\0');
  out[0] = 0x03;
  const QDate today = HeaderDate.isValid() ? HeaderDate : QDate::currentDate();
  // The year is stored as a count from 1900, so 2024 is written as 124.
  out[1] = char(today.year() - 1900);
  out[2] = char(today.month());
  out[3] = char(today.day());
  Put32(out, 4, quint32(Rows.size()));
  Put16(out, 8, quint32(headerSize));
  Put16(out, 10, quint32(recordSize));
  out[29] = char(WinFormat ? kLdid1251 : kLdid866);
  for (int i = 0; i < Fields.size(); ++i) {
    const TDbfField& f = Fields[i];
    const int at = kHeaderSize + i * kFieldSize;
    // Cut after encoding, so the limit counts bytes; the eleventh byte stays zero and ends the
    // name.
    const QByteArray name = codec.Encode(f.Name.toUpper()).left(10);
    out.replace(at, name.size(), name);
    out[at + 11] = f.Type;
    const int length = StoredLength(f);
    // The length must fit one byte, so a text column over 255, which loading accepts, is refused
    // here. A number needs more places than its decimals.
    if (length < 1 || length > 255 || (f.Type != 'C' && f.Decimals > 0 && f.Decimals >= length))
      throw EAmbError(QStringLiteral("Недопустимая длина поля ") + f.Name);
    out[at + 16] = char(length);
    out[at + 17] = char(f.Type == 'N' || f.Type == 'F' ? f.Decimals : 0);
  }
  out[headerSize - 1] = '\r';

  out.reserve(headerSize + qsizetype(Rows.size()) * recordSize + 1);
  for (const auto& row : Rows) {
    out.append(' ');
    for (int i = 0; i < Fields.size(); ++i) {
      const TDbfField& f = Fields[i];
      // Rows is public and a row may be shorter than the column list; the missing values are
      // written as Null.
      const Variant v = size_t(i) < row.size() ? row[size_t(i)] : Variant::Null();
      QByteArray cell;
      switch (f.Type) {
        case 'N':
        case 'F': {
          // Null gives empty text, which the padding below turns into blanks that load as Null
          // again.
          cell = NumberText(v, f).toLatin1();
          if (cell.size() > f.Length)
            throw EAmbError(QStringLiteral("Значение ") + QString::fromLatin1(cell) + QStringLiteral(" не помещается в поле ") + f.Name);
          cell = QByteArray(f.Length - cell.size(), ' ') + cell;
          break;
        }
        case 'D': {
          const TDateTime d = v.IsEmptyOrNull() ? TDateTime() : v.ToDateTime();
          // The zero date and Null both become eight blanks, so a Null date comes back as the zero
          // date.
          cell = d.IsZero() ? QByteArray(8, ' ') : d.ToDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
          break;
        }
        case 'L':
          cell = v.IsEmptyOrNull() ? QByteArray("?") : QByteArray(v.ToBool() ? "T" : "F");
          break;
        default:
          // Text longer than the column is cut, as the old exports did.
          cell = codec.Encode(v.IsEmptyOrNull() ? QString() : v.ToString()).left(f.Length);
          cell.append(QByteArray(f.Length - cell.size(), ' '));
          break;
      }
      out.append(cell);
    }
  }
  // The end-of-file mark, the one extra byte that LoadFromFile allows for.
  out.append('\x1A');

  QSaveFile file(FileName);
  // Until commit succeeds the old file stays in place.
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
    throw EAmbError(QStringLiteral("Ошибка записи файла ") + FileName + QStringLiteral(": ") + file.errorString());
}
