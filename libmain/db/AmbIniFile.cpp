/*
 * Keeps a settings file in memory as a list of lines, each with the bytes it had on disk, so that
 * a write gives untouched lines back unchanged. A read first calls Refresh, which loads the file
 * again when its bytes differ, then scans the lines for the section and the key. A change edits
 * the lines after the same Refresh and ends in Save, which encodes them and replaces the file. The
 * typed readers and writers convert text and go through ReadString, WriteString and DeleteKey.
 * Line indexes hold only until the next Refresh or edit.
 */
#include "AmbIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <algorithm>
#include <cmath>

#include "AmbError.h"
#include "AmbFormat.h"
#include "StrUtils.h"
#include "TextCodec.h"

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsAscii(const QByteArray& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsValidUtf8(const QByteArray& bytes) {
  // Stateless: a sequence left open at the end is an error, not a wait for more bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  // decode() returns a lazy result; the conversion to QString is what runs the decoder, so
  // hasError() means something only after this line.
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

// UTF-8 but for a last character cut short (a file truncated on the way): the number of bytes
// of that character, else 0. Such a file stays UTF-8 without the broken bytes, so that a write
// neither leaves them between two lines nor turns the other values into windows-1251.
qsizetype Utf8CutAtTheEnd(const QByteArray& bytes) {
  // Three steps back are enough: a UTF-8 character has at most four bytes and a cut one lacks at
  // least the last. For a file ending in E2 82 the first step skips 82 and the second finds E2,
  // which needs 3 bytes but has 2, so the result is 2 if the bytes before are valid.
  for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto lead = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((lead & 0xC0) == 0x80) continue;  // a continuation byte: the lead is further back
    const int need = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    return need > back && IsValidUtf8(bytes.left(bytes.size() - back)) ? back : 0;
  }
  return 0;
}

// A profile read takes one pair of matching quotes off a value.
bool QuotedByReader(const QString& v) {
  return v.size() >= 2 && v.front() == v.back() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''));
}

// A line break inside a name or a value would start a line of its own in the file (a new key
// or a new section), so it is written as a blank.
QString OneLine(const QString& s) {
  if (!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'))) return s;
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('\r')) {
      r += QLatin1Char(' ');
      // A CR LF pair counts as one break and gives one blank, while two LF in a row give two.
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      r += QLatin1Char(' ');
    } else {
      r += c;
    }
  }
  return r;
}

// Takes one sign and then digits only, with no blank between them. out is set only on success, so
// callers can fall back to their default.
bool ParseIniInt(const QString& text, int& out) {
  QString s = text.trimmed();
  bool negative = false;
  if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
    negative = s[0] == QLatin1Char('-');
    s.remove(0, 1);
  }
  if (s.isEmpty() || s[0].isSpace()) return false;
  int base = 10;
  if (s.startsWith(QLatin1Char('$'))) {
    base = 16;
    s.remove(0, 1);
  } else if (s.size() > 2 && s[0] == QLatin1Char('0') && (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X'))) {
    base = 16;
    s.remove(0, 2);
  }
  if (s.isEmpty()) return false;
  // toULongLong ignores blanks around a number, so each character is checked first: "$ 5" is
  // refused here, and so is a bare "0x".
  for (QChar c : s)
    if (!(c.isDigit() && c.unicode() < 0x80) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
      return false;
  bool ok = false;
  const qulonglong magnitude = s.toULongLong(&ok, base);
  if (!ok) return false;
  if (base == 16) {
    // A hexadecimal text fills the 32 bits as written: $FFFFFFFF is -1.
    if (magnitude > 0xFFFFFFFFull) return false;
    const auto bits = static_cast<qint32>(static_cast<quint32>(magnitude));
    out = negative ? -bits : bits;
    return true;
  }
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  out = negative ? static_cast<int>(-static_cast<qlonglong>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

// Two-digit years fall into the hundred years that end 50 years from now.
int ExpandYear(int year, int digits) {
  // Three or four digits are taken as written. Otherwise, in 2030 the pivot is 1980 and its
  // century 1900: 85 gives 1985, while 45 gives 1945, which is below the pivot and becomes 2045.
  if (digits > 2) return year;
  const int pivot = QDate::currentDate().year() - 50;
  year += pivot - pivot % 100;
  if (year < pivot) year += 100;
  return year;
}

// The dots are fixed in the pattern, while DateText writes FormatSettings().DateSeparator, so
// written dates read back only while that is a dot. out changes only on success.
bool ParseDmy(const QString& text, bool withTime, TDateTime& out) {
  static const QRegularExpression re(
      QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{1,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return false;
  // ReadDate refuses a text with a time as a whole: its caller gets the default, not the date
  // part.
  if (!withTime && m.capturedLength(4) > 0) return false;
  TDateTime date;
  if (!TDateTime::TryEncodeDate(ExpandYear(m.captured(3).toInt(), static_cast<int>(m.capturedLength(3))),
                                m.captured(2).toInt(), m.captured(1).toInt(), date))
    return false;
  if (m.capturedLength(4) == 0) {
    out = date;
    return true;
  }
  TDateTime time;
  if (!TDateTime::TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0, time))
    return false;
  out = TDateTime::Combine(date, time);
  return true;
}

QString DateText(TDateTime value) {
  int y, m, d;
  value.DecodeDate(y, m, d);
  const QChar sep = FormatSettings().DateSeparator;
  return QStringLiteral("%1%2%3%4%5")
      .arg(d, 2, 10, QLatin1Char('0'))
      .arg(sep)
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(sep)
      .arg(y, 4, 10, QLatin1Char('0'));
}

bool ParseSuiteFloat(const QString& text, double& out) {
  static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?$)"));
  QString s = text.trimmed();
  if (!re.match(s).hasMatch()) return false;
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = s.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  out = v;
  return true;
}

QString WriteError(const QString& fileName) { return QStringLiteral("Не удалось записать файл %1").arg(fileName); }

}  // namespace

TAmbIniFile::TAmbIniFile(const QString& FileName) : FFileName(FileName) {}

TAmbIniFile::~TAmbIniFile() = default;

// No length limit: the suite reads back long values it wrote itself (selections of many codes).
QString TAmbIniFile::ProfileValue(const QString& Stored) {
  QString v = Stored.trimmed();
  if (QuotedByReader(v)) v = v.mid(1, v.size() - 2);
  return v;
}

// Quotes are added only where ProfileValue would alter the text. A value already in quotes gets a
// second pair, and the read takes off just that one; a lone quote character is no pair and stays
// bare.
QString TAmbIniFile::StoredValue(const QString& Value) {
  const QString v = OneLine(Value);
  const bool blankEnds = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
  if (blankEnds || QuotedByReader(v)) return QLatin1Char('"') + v + QLatin1Char('"');
  return v;
}

void TAmbIniFile::Parse(TLine& line) {
  line.Kind = TLine::Other;
  line.Name.clear();
  line.Value.clear();
  const QString t = line.Text.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return;
  if (t.startsWith(QLatin1Char('['))) {
    // The last "]" closes the header, so a name may hold brackets: "[a[1]]" gives "a[1]". Without
    // a closing bracket the line falls through and may still be a key, as "[a=1" is.
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close > 0) {
      line.Kind = TLine::Section;
      line.Name = t.mid(1, close - 1).trimmed();
      return;
    }
  }
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq < 0) return;
  line.Kind = TLine::Key;
  line.Name = t.left(eq).trimmed();
  line.Value = t.mid(eq + 1).trimmed();
}

// The text is parsed at once so that FindSection and FindKey see the new line, and Changed is set
// because there are no disk bytes for Save to copy.
TAmbIniFile::TLine TAmbIniFile::NewLine(const QString& text) const {
  TLine line;
  line.Text = text;
  line.Eol = FEol;
  line.Changed = true;
  Parse(line);
  return line;
}

// The file is read again whenever its bytes differ from what we last saw: a file's time stamp
// is too coarse to notice two quick writes of another object.
void TAmbIniFile::Refresh() {
  QFile f(FFileName);
  if (!f.exists()) {
    // Resets the lines once when the file is gone; later calls keep that empty state. Reads then
    // give defaults, and the next write makes a new file.
    if (!FLoaded || FExists || FUnreadable) {
      Load({});
      FExists = false;
    }
    return;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    // Nothing is read, and nothing may be written over a file we could not read.
    FLines.clear();
    FRaw.clear();
    FLoaded = true;
    FExists = true;
    FUnreadable = true;
    return;
  }
  const QByteArray bytes = f.readAll();
  // Equal bytes keep the parsed lines. A failed Save clears FLoaded, which forces a reload here
  // even though the disk still matches FRaw.
  if (FLoaded && FExists && !FUnreadable && bytes == FRaw) return;
  Load(bytes);
  FExists = true;
}

void TAmbIniFile::Load(const QByteArray& bytes) {
  FRaw = bytes;
  FLines.clear();
  FLoaded = true;
  FUnreadable = false;
  FUtf8 = false;
  FBom = false;
  FEol = QByteArrayLiteral("\r\n");
  QByteArray data = bytes;
  // A character cut short at the end is not read, but its bytes stay in the line, which a
  // write that does not change it gives back as it was.
  qsizetype cut = 0;
  // Pure ASCII without the mark counts as windows-1251, since it proves nothing. A cut end counts
  // as UTF-8 only when other non-ASCII text comes before it: after plain ASCII, a final byte D0
  // may just as well be a windows-1251 letter.
  if (data.startsWith(kUtf8Bom) && IsValidUtf8(data.mid(3))) {
    FBom = true;
    FUtf8 = true;
    data.remove(0, 3);
  } else if (!IsAscii(data) && IsValidUtf8(data)) {
    FUtf8 = true;
  } else if (cut = Utf8CutAtTheEnd(data); cut > 0 && !IsAscii(data.left(data.size() - cut))) {
    FUtf8 = true;
    if (data.startsWith(kUtf8Bom)) {
      FBom = true;
      data.remove(0, 3);
    }
  } else {
    cut = 0;
  }
  bool eolSeen = false;
  qsizetype pos = 0;
  while (pos < data.size()) {
    const qsizetype nl = data.indexOf('\n', pos);
    TLine line;
    if (nl < 0) {
      line.Bytes = data.mid(pos);
      pos = data.size();
    } else {
      qsizetype end = nl;
      // The test against pos keeps the look back inside the line: when LF is the first byte of the
      // file, there is no byte before it.
      if (end > pos && data[end - 1] == '\r') --end;
      line.Bytes = data.mid(pos, end - pos);
      line.Eol = data.mid(end, nl + 1 - end);
      if (!eolSeen) {
        FEol = line.Eol;
        eolSeen = true;
      }
      pos = nl + 1;
    }
    // Only a last line without a line end can hold the cut character, because its bytes are all
    // 0x80 or above and so never an LF. Text loses them, Bytes keeps them.
    const QByteArray read = pos == data.size() && line.Eol.isEmpty() ? line.Bytes.chopped(qMin(cut, line.Bytes.size())) : line.Bytes;
    line.Text = FUtf8 ? QString::fromUtf8(read) : TTextCodec::Win1251().Decode(read);
    Parse(line);
    FLines.push_back(std::move(line));
  }
}

void TAmbIniFile::Save() {
  // Refresh has emptied the lines of an unreadable file, so a write here would replace its
  // contents with just the lines added since.
  if (FUnreadable) {
    FLoaded = false;
    throw EAmbError(WriteError(FFileName));
  }
  // A character windows-1251 has no byte for turns the whole file to UTF-8 rather than into '?'.
  bool utf8 = FUtf8;
  std::vector<QByteArray> encoded(FLines.size());
  if (!utf8) {
    for (size_t i = 0; i < FLines.size() && !utf8; ++i) {
      if (!FLines[i].Changed) continue;
      int bad = 0;
      encoded[i] = TTextCodec::Win1251().Encode(FLines[i].Text, &bad);
      if (bad > 0) utf8 = true;
    }
  }
  // A switch to UTF-8 makes the old bytes of non-ASCII lines wrong, so every line is then encoded
  // again from Text, not just the changed ones.
  const bool recode = utf8 != FUtf8;
  QByteArray out;
  if (FBom) out += kUtf8Bom;
  for (size_t i = 0; i < FLines.size(); ++i) {
    const TLine& line = FLines[i];
    // A line cut short goes back as it was only while it stays last: inside the file its
    // broken character would make the whole file unreadable as UTF-8.
    const bool cutInside = utf8 && !line.Changed && !line.Eol.isEmpty() && !IsValidUtf8(line.Bytes);
    if (recode || line.Changed || cutInside) {
      if (utf8)
        encoded[i] = line.Text.toUtf8();
      else if (encoded[i].isNull())
        encoded[i] = TTextCodec::Win1251().Encode(line.Text);
    } else {
      encoded[i] = line.Bytes;
    }
    out += encoded[i];
    out += line.Eol;
  }

  try {
    // The bytes go to a temporary file, and commit() renames it over the old one. An exception
    // before that leaves the old file as it was.
    QSaveFile f(FFileName);
    const bool isNew = !QFile::exists(FFileName);
    if (!f.open(QIODevice::WriteOnly)) throw EAmbError(WriteError(FFileName));
    // Settings may hold what others should not read; a file with a password in it is made
    // private whatever mode it had before.
    const bool secret = std::any_of(FLines.begin(), FLines.end(),
                                    [](const TLine& l) { return l.Kind == TLine::Key && IsSecretIniKey(l.Name); });
    // The mode is set on the open temporary file before the write, so for such a file no content
    // is written under a wider mode.
    if ((isNew || secret) && !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw EAmbError(WriteError(FFileName));
    if (f.write(out) != out.size() || !f.commit()) throw EAmbError(WriteError(FFileName));
  } catch (...) {
    // The lines hold the change that did not reach the disk: read the file again next time.
    FLoaded = false;
    throw;
  }
  // Reached only after the commit. With FRaw set to the written bytes, the next Refresh does not
  // load our own write again.
  for (size_t i = 0; i < FLines.size(); ++i) {
    FLines[i].Bytes = encoded[i];
    FLines[i].Changed = false;
  }
  FRaw = out;
  FUtf8 = utf8;
  FExists = true;
}

// Returns the first copy's header, or -1. Keys in a later section of the same name are therefore
// not seen by the lookups.
int TAmbIniFile::FindSection(const QString& name) const {
  for (size_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].Kind == TLine::Section && SameName(FLines[i].Name, name)) return static_cast<int>(i);
  return -1;
}

int TAmbIniFile::SectionEnd(int header) const {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < FLines.size() && FLines[i].Kind != TLine::Section) ++i;
  return static_cast<int>(i);
}

int TAmbIniFile::FindKey(int header, const QString& ident) const {
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (FLines[i].Kind == TLine::Key && SameName(FLines[i].Name, ident)) return i;
  return -1;
}

QString TAmbIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
  Refresh();
  // An existing key with an empty value gives an empty string, not Default. Default comes back as
  // it is, neither trimmed nor unquoted.
  const int header = FindSection(Section.trimmed());
  if (header < 0) return Default;
  const int key = FindKey(header, Ident.trimmed());
  if (key < 0) return Default;
  return ProfileValue(FLines[key].Value);
}

void TAmbIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
  PutValue(Section, Ident, StoredValue(Value));
}

void TAmbIniFile::WriteStoredString(const QString& Section, const QString& Ident, const QString& Stored) {
  // No quotes are added here, unlike in WriteString: ReadString will take a matching pair off this
  // value, while ReadSectionStoredValues shows it.
  PutValue(Section, Ident, OneLine(Stored).trimmed());
}

void TAmbIniFile::PutValue(const QString& Section, const QString& Ident, const QString& Stored) {
  Refresh();
  // The names are trimmed the way Parse trims them; otherwise the next lookup would miss the line
  // and a second one would be added.
  const QString section = OneLine(Section).trimmed();
  const QString ident = OneLine(Ident).trimmed();
  const QString& value = Stored;
  const int header = FindSection(section);
  if (header < 0) {
    if (!FLines.empty() && FLines.back().Eol.isEmpty()) FLines.back().Eol = FEol;
    FLines.push_back(NewLine(QLatin1Char('[') + section + QLatin1Char(']')));
    FLines.push_back(NewLine(ident + QLatin1Char('=') + value));
  } else if (const int key = FindKey(header, ident); key >= 0) {
    TLine& line = FLines[key];
    // An equal value writes nothing, so the file keeps its bytes and time stamp.
    if (line.Value == value) return;
    // The line keeps its own ending and the file's spelling of the key. NewLine alone would put
    // FEol even on a last line that had no line end.
    const QByteArray eol = line.Eol;
    line = NewLine(line.Name + QLatin1Char('=') + value);
    line.Eol = eol;
  } else {
    // A section without keys takes the new line right below its header. Otherwise it follows the
    // last key, ahead of the blank lines and comments that part this section from the next.
    int at = header;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
      if (FLines[i].Kind == TLine::Key) at = i;
    if (FLines[at].Eol.isEmpty()) FLines[at].Eol = FEol;
    FLines.insert(FLines.begin() + at + 1, NewLine(ident + QLatin1Char('=') + value));
  }
  Save();
}

void TAmbIniFile::ReadSection(const QString& Section, QStringList& Strings) {
  Strings.clear();
  Refresh();
  const int header = FindSection(Section.trimmed());
  if (header < 0) return;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const TLine& line = FLines[i];
    if (line.Kind == TLine::Key && !line.Name.isEmpty() && !Strings.contains(line.Name, Qt::CaseInsensitive))
      Strings.append(line.Name);
  }
}

void TAmbIniFile::ReadSections(QStringList& Strings) {
  Strings.clear();
  Refresh();
  for (const TLine& line : FLines)
    if (line.Kind == TLine::Section && !line.Name.isEmpty() && !Strings.contains(line.Name, Qt::CaseInsensitive))
      Strings.append(line.Name);
}

void TAmbIniFile::ReadSectionValues(const QString& Section, QStringList& Strings) {
  QStringList keys;
  ReadSection(Section, keys);
  Strings.clear();
  // ReadSection and ReadString are virtual, so an override of either shows in this list too.
  for (const QString& key : keys) Strings.append(key + QLatin1Char('=') + ReadString(Section, key, QString()));
}

void TAmbIniFile::ReadSectionStoredValues(const QString& Section, QStringList& Strings) {
  QStringList keys;
  ReadSection(Section, keys);
  Strings.clear();
  // No Refresh comes between ReadSection and this lookup, so the listed keys are still at hand in
  // FLines. header is -1 only when keys is empty, and then the loop does not run.
  const int header = FindSection(Section.trimmed());
  for (const QString& key : keys) Strings.append(key + QLatin1Char('=') + FLines[size_t(FindKey(header, key))].Value.trimmed());
}

void TAmbIniFile::EraseSection(const QString& Section) {
  Refresh();
  const QString section = Section.trimmed();
  // Every copy of the section goes, so none of its keys comes back after the erase.
  for (int header = FindSection(section); header >= 0; header = FindSection(section))
    FLines.erase(FLines.begin() + header, FLines.begin() + SectionEnd(header));
  Save();
}

void TAmbIniFile::ReplaceSection(const QString& Section, const QStringList& Lines) {
  Refresh();
  const QString section = OneLine(Section).trimmed();
  int at = -1;
  for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
    // FindSection gives the first copy left, so later erasures lie at or after this index and it
    // stays valid for the insert.
    if (at < 0) at = header;
    FLines.erase(FLines.begin() + header, FLines.begin() + SectionEnd(header));
  }
  if (!Lines.isEmpty()) {
    std::vector<TLine> block;
    block.push_back(NewLine(QLatin1Char('[') + section + QLatin1Char(']')));
    for (const QString& line : Lines) {
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      // A line without "=" becomes a key with an empty value; otherwise only the first "=" splits.
      const QString ident = OneLine(eq < 0 ? line : line.left(eq)).trimmed();
      block.push_back(NewLine(ident + QLatin1Char('=') + (eq < 0 ? QString() : StoredValue(line.mid(eq + 1)))));
    }
    if (at < 0) at = int(FLines.size());
    if (at > 0 && FLines[size_t(at) - 1].Eol.isEmpty()) FLines[size_t(at) - 1].Eol = FEol;
    FLines.insert(FLines.begin() + at, block.begin(), block.end());
  }
  Save();
}

void TAmbIniFile::DeleteKey(const QString& Section, const QString& Ident) {
  Refresh();
  const int header = FindSection(Section.trimmed());
  if (header < 0) return;
  // A second line of the same key would otherwise become the value after the delete.
  const QString ident = Ident.trimmed();
  bool removed = false;
  for (int key = FindKey(header, ident); key >= 0; key = FindKey(header, ident)) {
    FLines.erase(FLines.begin() + key);
    removed = true;
  }
  if (removed) Save();
}

bool TAmbIniFile::SectionExists(const QString& Section) {
  QStringList keys;
  ReadSection(Section, keys);
  return !keys.isEmpty();
}

bool TAmbIniFile::ValueExists(const QString& Section, const QString& Ident) {
  QStringList keys;
  ReadSection(Section, keys);
  // A key with an empty value exists too, which ReadString with an empty default could not tell
  // from a missing one.
  return keys.contains(Ident.trimmed(), Qt::CaseInsensitive);
}

int TAmbIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) {
  int v = 0;
  // A missing key takes the same way as a malformed value: the empty text does not parse, so
  // Default is returned.
  return ParseIniInt(ReadString(Section, Ident, QString()), v) ? v : Default;
}

void TAmbIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value) {
  WriteString(Section, Ident, QString::number(Value));
}

bool TAmbIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TAmbIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value) {
  WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

TDateTime TAmbIniFile::ReadDate(const QString& Section, const QString& Ident, TDateTime Default) {
  TDateTime v;
  return ParseDmy(ReadString(Section, Ident, QString()), false, v) ? v : Default;
}

TDateTime TAmbIniFile::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) {
  TDateTime v;
  return ParseDmy(ReadString(Section, Ident, QString()), true, v) ? v : Default;
}

void TAmbIniFile::WriteDate(const QString& Section, const QString& Ident, TDateTime Value) {
  WriteString(Section, Ident, DateText(Value));
}

double TAmbIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) {
  double v = 0;
  return ParseSuiteFloat(ReadString(Section, Ident, QString()), v) ? v : Default;
}

void TAmbIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value) {
  WriteString(Section, Ident, FloatToStr(Value));
}

void TAmbIniFile::WriteIntegerUnlessDefault(QString Section, QString Ident, int Value, int Default) {
  // Normalizing before the choice makes the delete and the write address the same key. The
  // parameters are copies, so the caller's strings stay as they were.
  NormalizeIniKey(Section, Ident);
  if (Value == Default)
    DeleteKey(Section, Ident);
  else
    WriteInteger(Section, Ident, Value);
}

void TAmbIniFile::WriteStringUnlessDefault(QString Section, QString Ident, const QString& Value,
                                           const QString& Default) {
  NormalizeIniKey(Section, Ident);
  if (Value.compare(Default, Qt::CaseInsensitive) == 0)
    DeleteKey(Section, Ident);
  else
    WriteString(Section, Ident, Value);
}

void TAmbIniFile::WriteBoolUnlessDefault(QString Section, QString Ident, bool Value, bool Default) {
  NormalizeIniKey(Section, Ident);
  if (Value == Default)
    DeleteKey(Section, Ident);
  else
    WriteBool(Section, Ident, Value);
}

void TAmbIniFile::WriteDateUnlessDefault(QString Section, QString Ident, TDateTime Value, TDateTime Default) {
  NormalizeIniKey(Section, Ident);
  if (Value == Default)
    DeleteKey(Section, Ident);
  else
    WriteString(Section, Ident, DateToStrDmy(Value));
}

void TAmbIniFile::WriteFloatUnlessDefault(QString Section, QString Ident, double Value, double Default, int Decimals) {
  NormalizeIniKey(Section, Ident);
  // The comparison is exact and comes before any rounding: with Default 1 and Decimals 2, the
  // value 1.0001 still writes the key. The text has a dot, so ReadFloatDot is its reader;
  // ReadFloat would refuse "1.5" and give its default.
  if (Value == Default)
    DeleteKey(Section, Ident);
  else
    WriteString(Section, Ident, FloatToStrDot(Value, Decimals, false));
}

double TAmbIniFile::ReadFloatDot(const QString& Section, const QString& Ident, double Default) {
  const QString s = ReadString(Section, Ident, QString());
  return s.isEmpty() ? Default : StrToFloatDot(s);
}

QString NowKeyText() {
  int y, m, d, h, n, s, ms;
  TDateTime::Now().DecodeDateTime(y, m, d, h, n, s, ms);
  const QChar sep = FormatSettings().DateSeparator;
  // The hour has no leading zero, as in "9:05:07". Two calls within one second give the same text,
  // so a second write under that key replaces the first.
  return QStringLiteral("%1%2%3%4%5 %6:%7:%8")
      .arg(d, 2, 10, QLatin1Char('0'))
      .arg(sep)
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(sep)
      .arg(y, 4, 10, QLatin1Char('0'))
      .arg(h)
      .arg(n, 2, 10, QLatin1Char('0'))
      .arg(s, 2, 10, QLatin1Char('0'));
}

void NormalizeIniKey(QString& Section, QString& Ident) {
  if (Section.trimmed().isEmpty()) Section = QStringLiteral("No Section");
  if (Ident.trimmed().isEmpty()) Ident = NowKeyText();
}

void IniWriteLines(TAmbIniFile& Ini, QString Section, QString Ident, const QString& Text) {
  NormalizeIniKey(Section, Ident);
  // CR LF must stand first in the pattern, or each pair would split twice and leave an empty line
  // between.
  QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // a final break adds no line
  QString value;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString item = lines[i];
    bool quote = false;
    for (QChar c : item)
      if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"')) {
        quote = true;
        break;
      }
    if (quote) item = QLatin1Char('"') + item.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    if (i > 0) value += QLatin1Char(',');
    value += item;
  }
  // A list that begins and ends with a quote gets one more pair from StoredValue, and ReadString
  // takes it off before IniReadLines splits the items. The single line a b becomes "a b" here and
  // ""a b"" in the file.
  Ini.WriteString(Section, Ident, value);
}

QString IniReadLines(TAmbIniFile& Ini, const QString& Section, const QString& Ident, const QString& Default) {
  const QString s = Ini.ReadString(Section, Ident, Default);
  // NUL is not a blank; it ends the list in the loop below. An index past the end gives false, so
  // the loops that skip blanks need no bounds test.
  const auto blank = [&](qsizetype i) { return i < s.size() && s[i].unicode() >= 1 && s[i].unicode() <= ' '; };
  QStringList items;
  qsizetype p = 0;
  while (blank(p)) ++p;
  while (p < s.size() && !s[p].isNull()) {
    QString item;
    if (s[p] == QLatin1Char('"')) {
      ++p;
      // A quoted item runs to the first quote that is not doubled, or to the end of the text when
      // none closes it.
      while (p < s.size()) {
        if (s[p] == QLatin1Char('"')) {
          if (p + 1 < s.size() && s[p + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += s[p++];
      }
    } else {
      // Blanks end an unquoted item just as commas do: a b gives two items. That is why
      // IniWriteLines quotes a line with a blank in it.
      const qsizetype start = p;
      while (p < s.size() && s[p].unicode() > ' ' && s[p] != QLatin1Char(',')) ++p;
      item = s.mid(start, p - start);
    }
    items.append(item);
    while (blank(p)) ++p;
    if (p < s.size() && s[p] == QLatin1Char(',')) {
      // A comma at the very end stands for one more empty item, which the outer loop would not
      // reach: "a," gives "a" and an empty line.
      if (p + 1 == s.size()) items.append(QString());
      do ++p;
      while (blank(p));
    }
  }
  return items.join(QLatin1Char('\n'));
}

bool IsSecretIniKey(const QString& Ident) {
  // Only the end of the name counts: DbPassword matches, PasswordHint does not. Save asks this
  // about key lines, so a suffix added here also changes the mode of files on their next write.
  const QString key = Ident.trimmed();
  for (const char* secret : {"password", "passwd", "pwd"})
    if (key.endsWith(QLatin1String(secret), Qt::CaseInsensitive)) return true;
  return false;
}
