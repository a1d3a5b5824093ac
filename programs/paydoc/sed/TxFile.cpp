/*
 * Carries treasury exchange text both ways between windows-1251 bytes and "|"-separated fields.
 * Reading decodes the bytes, cuts the text into numbered lines and splits each into fields; a
 * field is converted only when a typed getter asks for it, so a malformed date surfaces there and
 * not at loading. Writing collects finished lines, with the formatting helpers applied to the
 * values beforehand. Encoding waits until the end and gives either the whole output or none of it.
 */
#include "TxFile.h"

#include "AmbError.h"
#include "StrUtils.h"
#include "TextCodec.h"

#include <QtCore/QFile>

TTxLine::TTxLine(const QString& text, int lineNo) : FText(text), FLineNo(lineNo) {
  // "A|1|" splits into "A", "1" and an empty piece that is dropped, leaving two fields; "A||"
  // keeps one empty field after the tag. An empty line still has one empty field.
  FFields = text.split(QLatin1Char('|'));
  // A separator at the very end closes the last field; it opens no empty one after it.
  if (FFields.size() > 1 && text.endsWith(QLatin1Char('|'))) FFields.removeLast();
}

bool TTxLine::TagIs(const QString& tag) const {
  return Tag().compare(tag, Qt::CaseInsensitive) == 0;
}

QString TTxLine::Field(int i) const {
  return i >= 0 && i < FFields.size() ? FFields[i] : QString();
}

TDateTime TTxLine::Date(int i) const {
  const QString s = Field(i);
  if (s.isEmpty()) return {};
  const TDateTime d = StrToDateDmy(s);
  // Zero stands for "no date" only when the field is empty, so a zero from the conversion has to
  // be raised. The text is not trimmed first, unlike in Money and Int.
  if (d.IsZero()) throw EConvertError(QStringLiteral("'%1' не является датой").arg(s));
  return d;
}

Currency TTxLine::Money(int i) const {
  const QString s = Field(i).trimmed();
  Currency c;
  // Only "." separates decimals here; a "," makes the value unreadable, hence 0.
  if (s.isEmpty() || s.contains(QLatin1Char(',')) || !Currency::TryParse(s, c)) return {};
  return c;
}

int TTxLine::Int(int i) const {
  bool ok = false;
  const int v = Field(i).trimmed().toInt(&ok);
  // A number too large for int also reads as 0.
  return ok ? v : 0;
}

QString TTxLine::Guid(int i) const {
  const QString s = Field(i).trimmed();
  if (s.isEmpty()) return s;
  return QLatin1Char('{') + s + QLatin1Char('}');
}

TTxFile TTxFile::FromBytes(const QByteArray& bytes) {
  return FromText(TTextCodec::Win1251().Decode(bytes));
}

TTxFile TTxFile::FromText(const QString& text) {
  TTxFile f;
  QString cur;
  int lineNo = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // CR LF is one break. Without the skip a blank line would follow each such line and the
      // numbers would no longer match the file.
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      f.FLines.append(TTxLine(cur, ++lineNo));
      cur.clear();
    } else {
      cur.append(c);
    }
  }
  // Keeps a last line that has no line end; text ending in a break gains no extra blank line.
  if (!cur.isEmpty()) f.FLines.append(TTxLine(cur, ++lineNo));
  return f;
}

TTxFile TTxFile::Load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EAmbError(QStringLiteral("Не удалось открыть файл %1").arg(fileName));
  return FromBytes(file.readAll());
}

bool TTxFile::EnvelopeOk(const QString& headerPrefix) const {
  if (FLines.size() < 4) return false;
  if (!FLines[0].Text().startsWith(QLatin1String("FK|"))) return false;
  if (!FLines[1].Text().startsWith(QLatin1String("FROM|"))) return false;
  if (!FLines[2].Text().startsWith(QLatin1String("TO|"))) return false;
  if (!headerPrefix.isEmpty()) {
    const TTxLine& h = FLines[3];
    // "VP|" alone has one field and fails; "VP|x" has two and passes. These prefixes are
    // case-sensitive, unlike TagIs.
    if (!h.Text().startsWith(headerPrefix) || h.Count() < 2) return false;
  }
  return true;
}

// "|" has to go because the line splitting knows no escape: one left in a value would shift the
// fields after it. The empty branches drop their character, so "a\r\nb|c" becomes "a bc".
QString TxClean(const QString& value, const TTxCleanOptions& options) {
  QString r;
  r.reserve(value.size());
  const qsizetype n = value.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = value[i];
    if (c == QLatin1Char('\r')) {
      r.append(QLatin1Char(' '));
      ++i;  // the character after the CR goes with it
    } else if (c == QLatin1Char('\n') || c == QLatin1Char('|')) {
    } else if (c == QLatin1Char('_') && !options.KeepUnderscore) {
    } else if (c == QChar(0x2116) && options.NomerToResh) {
      r.append(QLatin1Char('#'));
    } else {
      r.append(c);
    }
  }
  return r;
}

QString TxDate(TDateTime d) {
  if (d.IsZero()) return {};
  int y = 0, m = 0, day = 0;
  d.DecodeDate(y, m, day);
  return QStringLiteral("%1.%2.%3")
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(y, 4, 10, QLatin1Char('0'));
}

QString TxMoney(Currency c) {
  // Halves round away from zero, so 1.005 gives 1.01. TxKopecks cuts instead: 1.239 is 123 there
  // but 1.24 here.
  return c.Round(2, TRoundMode::HalfAway).ToString(-1, QLatin1Char('.'));
}

QString TxKopecks(Currency c) {
  return QString::number(c.Raw() / (Currency::Scale / 100));
}

int TxPostCode(const QString& post) {
  static const char* const names[] = {"почтой", "телеграфом", "электронно", "срочно"};
  const QString p = post.trimmed();
  // The position in the list is the code less one, so reordering the names would change the codes
  // written.
  for (int i = 0; i < 4; ++i)
    if (p.compare(QString::fromUtf8(names[i]), Qt::CaseInsensitive) == 0) return i + 1;
  return 0;
}

QString TxFileName(const QString& folder, const QString& sender, TDateTime date, int counter,
                   const QString& kind) {
  QString c = IntToBase32(counter);
  // A counter below 32 has one digit and needs the padding. Day and month are at most 31 and
  // always fit in one digit.
  if (c.size() < 2) c.prepend(QLatin1Char('0'));
  QString dir = folder;
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir + sender + IntToBase32(date.Day()) + c + QLatin1Char('.') + kind +
         IntToBase32(date.Month());
}

void TTxWriter::AddEnvelopeFk(const QString& versionTag, const QString& product,
                              const QString& version) {
  AddRecord({QStringLiteral("FK"), versionTag, product, version, QString()});
}

void TTxWriter::AddRecord(const QStringList& fields) {
  // TTxLine drops what follows this closing bar, so a record reads back with the same number of
  // fields even when its last one is empty.
  FLines.append(fields.join(QLatin1Char('|')) + QLatin1Char('|'));
}

void TTxWriter::AddEmptyLine() { FLines.append(QString()); }

bool TTxWriter::ToBytes(QByteArray& out, int* badLine) const {
  out.clear();
  const TTextCodec& codec = TTextCodec::Win1251();
  for (int i = 0; i < FLines.size(); ++i) {
    int bad = 0;
    out += codec.Encode(FLines[i], &bad);
    if (bad) {
      // Lines already encoded are discarded, so the caller gets no partial file. badLine is
      // written only on this path.
      out.clear();
      if (badLine) *badLine = i + 1;
      return false;
    }
    out += "\r\n";
  }
  return true;
}

QString TxExportBytes(const TTxWriter& W, QByteArray& Out) {
  int bad = 0;
  if (W.ToBytes(Out, &bad)) return {};
  return QStringLiteral("Строка ") + QString::number(bad) +
         QStringLiteral(" содержит символы, которых нет в кодировке windows-1251. Экспорт невозможен.");
}
