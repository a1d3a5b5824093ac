/*
 * Finds, reads and edits the alias file, and takes connection strings apart with the quoting rules
 * the alias lines share. Alias reads and writes go through AliasesFile(), which opens one file on
 * first use and keeps it until CloseAliasesFile(); the embedded alias alone may also be read from
 * the user's own file. ItemEnd() decides where an item stops, and splitting, masking and the
 * open-quote check all rest on it. The "Vosk" switch turns the writing functions here into no-ops.
 */
#include "AliasFile.h"

#include <QtCore/QFileInfo>
#include <memory>

#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "QueryException.h"
#include "StrUtils.h"

QString ProgramSwitches;

namespace {

// A function-local static, built at the first call, so nothing depends on the order in which
// globals are initialised.
std::unique_ptr<TAmbIniFile>& OpenedAliasesFile() {
  static std::unique_ptr<TAmbIniFile> file;
  return file;
}

const QString kCommandTimeout = QStringLiteral("AmbCommandTimeout");
const QString kConnectionTimeout = QStringLiteral("AmbConnectionTimeout");

// Alias errors are database errors of the connection layer.
[[noreturn]] void RaiseAliasError(const QString& message) { throw EDatabaseError(message); }

bool Switch(const char* word) { return TokenInList(ProgramSwitches, QStringLiteral(";"), QLatin1String(word)); }
bool Vosk() { return Switch("Vosk"); }

// A line without "=" counts as all name. The name is returned untrimmed, so SetValue can put it
// back exactly as it stood.
QString NameOf(const QString& line) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? line : line.left(eq);
}

// Lines without "=" never match, and of repeated names the first wins.
qsizetype IndexOfName(const QStringList& list, const QString& name) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].contains(QLatin1Char('=')) && NameOf(list[i]).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The value is unquoted before conversion, so AmbCommandTimeout="30" gives 30, while a missing,
// empty or non-numeric one gives defaultValue.
int IntValue(const QStringList& params, const QString& name, int defaultValue) {
  const qsizetype i = IndexOfName(params, name);
  if (i < 0) return defaultValue;
  bool ok = false;
  const int v = ConnectionItemValue(params[i]).toInt(&ok, 10);
  return ok ? v : defaultValue;
}

// An existing line keeps its place and the spelling of its name; only the value changes. A missing
// name is appended at the end.
void SetValue(QStringList& params, const QString& name, const QString& value) {
  const qsizetype i = IndexOfName(params, name);
  const QString line = name + QLatin1Char('=') + value;
  if (i < 0)
    params.append(line);
  else
    params[i] = NameOf(params[i]) + QLatin1Char('=') + value;
}

bool IsPasswordKey(const QString& name) {
  const QString n = name.trimmed();
  return n.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
         n.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

// The user's own alias file, where the embedded database's alias lives beside a site's shared
// file (which is only ever read); empty when it is the alias file itself.
QString OwnAliasFilePath(const QString& Main) {
  // Both paths are made absolute first, so a relative and a full spelling of one file compare
  // equal.
  const QString own = TAmbLocalServer::SettingsFolder() + QStringLiteral("/Aliases.ini");
  return QFileInfo(own).absoluteFilePath() == QFileInfo(Main).absoluteFilePath() ? QString() : own;
}

// The embedded alias's section, when only the user's own file holds it.
std::unique_ptr<TAmbIniFile> OwnEmbeddedAlias(const QString& Alias) {
  // Any other alias ends here, so the user's own file is not consulted for it. The returned file
  // belongs to the caller and is separate from the one AliasesFile() keeps open.
  if (Alias.compare(TAmbLocalServer::DefaultAlias(), Qt::CaseInsensitive) != 0) return nullptr;
  const QString own = OwnAliasFilePath(AliasesFile().FileName());
  if (own.isEmpty() || !QFileInfo::exists(own)) return nullptr;
  auto ini = std::make_unique<TAmbIniFile>(own);
  return ini->SectionExists(Alias) ? std::move(ini) : nullptr;
}

}  // namespace

TAmbIniFile& AliasesFile() {
  // The switches choose the path only while no file is open; a later change of ProgramSwitches
  // needs CloseAliasesFile() to move to another file. That call also ends the life of the object
  // behind references returned earlier.
  std::unique_ptr<TAmbIniFile>& file = OpenedAliasesFile();
  if (!file) {
    QString path;
    // The program's own folder is the settings folder.
    const QString local = TAmbLocalServer::SettingsFolder() + QStringLiteral("/Aliases.ini");
    if (Vosk()) {
      // There is no fallback under this switch. The error is raised before the file is stored, so
      // the next call looks again.
      if (!QFileInfo::exists(local)) RaiseAliasError(QStringLiteral("Отсутствует файл алиасов."));
      path = local;
    } else if (Switch("LocalAliases") && QFileInfo::exists(local)) {
      path = local;
    } else {
      path = TAmbLocalServer::AliasFilePath();
    }
    file = std::make_unique<TAmbIniFile>(path);
  }
  return *file;
}

void CloseAliasesFile() { OpenedAliasesFile().reset(); }

void ReadAliasParams(const QString& Alias, QStringList& List) {
  List.clear();
  if (Alias.isEmpty()) return;
  TAmbIniFile& ini = AliasesFile();
  // A section in the main alias file wins; the user's own file is tried only when it is absent
  // there.
  if (!ini.SectionExists(Alias)) {
    if (const auto own = OwnEmbeddedAlias(Alias)) {
      own->ReadSectionStoredValues(Alias, List);
      return;
    }
    RaiseAliasError(QStringLiteral("Алиас \"%1\" не найден").arg(Alias));
  }
  // An alias line is an item of the connection string: its quotes are the item's own, so a
  // quoted value keeps what stands between them (Password="'" is a lone apostrophe) and a
  // quote left open is still seen as one.
  ini.ReadSectionStoredValues(Alias, List);
}

void WriteAliasParams(const QString& Alias, const QStringList& List) {
  if (Alias.isEmpty() || Vosk()) return;
  TAmbIniFile& ini = AliasesFile();
  // Erasing first makes parameters missing from List disappear, and with them a password line the
  // section may have held.
  ini.EraseSection(Alias);
  for (const QString& line : List) {
    // The split is at the first "=", so a value may hold more of them: "Options=a=b" is stored as
    // Options with "a=b". Lines without a name or without "=" are dropped.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    const QString name = line.left(eq);
    const QString value = line.mid(eq + 1);
    if (value.trimmed().isEmpty() || IsPasswordKey(name)) continue;
    ini.WriteStoredString(Alias, name, value);
  }
}

void DeleteAlias(const QString& Alias) {
  if (Alias.isEmpty() || Vosk()) return;
  AliasesFile().EraseSection(Alias);
}

bool AliasExists(const QString& Alias) {
  return !Alias.isEmpty() && (AliasesFile().SectionExists(Alias) || OwnEmbeddedAlias(Alias));
}

QString EmbeddedAliasFilePath() {
  const QString own = OwnAliasFilePath(AliasesFile().FileName());
  return own.isEmpty() ? AliasesFile().FileName() : own;
}

// Lists the sections of the main alias file only; an embedded alias kept in the user's own file is
// not among them, though AliasExists() finds it.
void ReadAliasNames(QStringList& List) { AliasesFile().ReadSections(List); }

int AliasIndex(const QString& Alias) {
  QStringList names;
  ReadAliasNames(names);
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names[i].compare(Alias, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

// For example, "Server=db1" with "sslmode=Require" gives "require", while "Server=/tmp" with the
// same mode gives an empty string. An alias that names no sslmode gives an empty string too. A
// repeated keyword takes its last value.
QString AliasWeakSslMode(const QStringList& Params) {
  QString host, mode;
  bool hostaddr = false;
  for (const QString& line : Params) {
    const QString key = line.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    const QString val = ConnectionItemValue(line);
    if (key == QLatin1String("data source") || key == QLatin1String("server")) host = val;
    else if (key == QLatin1String("hostaddr")) hostaddr = !val.isEmpty();
    else if (key == QLatin1String("sslmode")) mode = val.toLower();
  }
  // A socket folder, or no host at all, is the local server.
  const bool network = hostaddr || (!host.isEmpty() && !host.startsWith(QLatin1Char('/')) &&
                                    host != QLatin1String("(local)") && host != QLatin1String("."));
  if (!network || mode.isEmpty() || mode == QLatin1String("verify-full")) return {};
  return mode;
}

QString AliasParamsToConnStr(const QStringList& Params) {
  QString result;
  for (const QString& line : Params) {
    // A line without "=" cannot be a timeout and passes through as it is.
    if (line.contains(QLatin1Char('='))) {
      const QString name = NameOf(line);
      if (name.compare(kCommandTimeout, Qt::CaseInsensitive) == 0 ||
          name.compare(kConnectionTimeout, Qt::CaseInsensitive) == 0)
        continue;
    }
    AppendDelimited(result, QStringLiteral(";"), line);
  }
  return result;
}

namespace {

bool IsQuote(QChar C) { return C == QLatin1Char('\'') || C == QLatin1Char('"'); }

// Where the value of the item starting at Start ends: at the ";" after it, or the text's end.
// Open: a quoted value without its closing quote.
qsizetype ItemEnd(const QString& Text, qsizetype Start, bool* Open = nullptr) {
  const qsizetype n = Text.size();
  qsizetype i = Start;
  while (i < n && Text[i] != QLatin1Char('=') && Text[i] != QLatin1Char(';')) ++i;
  if (Open) *Open = false;
  // An item without "=" has no value, so quotes in it mean nothing and it ends at the first ";" or
  // the end of the text.
  if (i >= n || Text[i] == QLatin1Char(';')) return i;
  qsizetype j = i + 1;
  while (j < n && Text[j].isSpace()) ++j;
  if (j < n && IsQuote(Text[j])) {
    const QChar quote = Text[j];
    bool closed = false;
    for (i = j + 1; i < n; ++i) {
      if (Text[i] != quote) continue;
      // A doubled quote is skipped as a pair and does not close the value. In P="a"";b";X=1 the
      // ";" after the pair is still inside, and the item ends at index 9, before X.
      if (i + 1 < n && Text[i + 1] == quote) {
        ++i;
        continue;
      }
      closed = true;
      ++i;
      break;
    }
    if (Open) *Open = !closed;
  }
  while (i < n && Text[i] != QLatin1Char(';')) ++i;
  return i;
}

}  // namespace

QStringList SplitConnectionString(const QString& Text) {
  QStringList out;
  // An end past the text stops the loop, so "a=1;" gives one item with no empty one after it,
  // while "a=1;;b=2" gives an empty item in the middle.
  for (qsizetype start = 0; start < Text.size();) {
    const qsizetype end = ItemEnd(Text, start);
    out << Text.mid(start, end - start);
    start = end + 1;
  }
  return out;
}

QString ConnectionItemValue(const QString& Item) {
  const qsizetype eq = Item.indexOf(QLatin1Char('='));
  if (eq < 0) return {};
  const QString v = Item.mid(eq + 1).trimmed();
  // The size check keeps a lone quote character from being taken for both its opening and its
  // closing one. Doubled quotes inside become single: "a""b" yields a"b.
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) {
    QString inner = v.mid(1, v.size() - 2);
    return inner.replace(QString(2, v.front()), QString(v.front()));
  }
  return v;
}

void CheckAliasParams(const QString& Alias, const QStringList& Params) {
  for (const QString& line : Params) {
    const QString name = NameOf(line).trimmed();
    // A quoted value left open would swallow every parameter after it.
    bool open = false;
    ItemEnd(line, 0, &open);
    if (open)
      RaiseAliasError(QStringLiteral("Алиас \"%1\": незакрытая кавычка в параметре %2").arg(Alias, name));
    if (name.compare(kCommandTimeout, Qt::CaseInsensitive) == 0 || name.compare(kConnectionTimeout, Qt::CaseInsensitive) == 0) {
      const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
      bool stray = false;
      for (const QChar c : value) stray = stray || c.unicode() < 0x20;
      // Only text that looks like a number is held to the integer range: 99999999999 raises, while
      // "abc" or an empty value passes here and IntValue later falls back to the default.
      bool digits = !value.isEmpty();
      for (qsizetype i = 0; i < value.size(); ++i)
        digits = digits && (value[i].isDigit() || (i == 0 && (value[i] == QLatin1Char('-') || value[i] == QLatin1Char('+'))));
      bool ok = false;
      value.toInt(&ok, 10);
      if (stray || (digits && !ok))
        RaiseAliasError(QStringLiteral("Алиас \"%1\": неверное значение параметра %2").arg(Alias, name));
    }
  }
}

int GetAliasCommandTimeout(const QStringList& Params) { return IntValue(Params, kCommandTimeout, 300); }

int GetAliasConnectionTimeout(const QStringList& Params) { return IntValue(Params, kConnectionTimeout, 60); }

void SetAliasCommandTimeout(int N, QStringList& Params) { SetValue(Params, kCommandTimeout, QString::number(N)); }

void SetAliasConnectionTimeout(int N, QStringList& Params) { SetValue(Params, kConnectionTimeout, QString::number(N)); }

bool AliasFileReadOnly() { return Vosk(); }

QString MaskConnStrPassword(const QString& ConnStr) {
  // Splitting by the quoting rules hides a quoted password whole, even with ";" in it:
  // Server=a;PWD="x;y" becomes Server=a;PWD=***. An unclosed quote is hidden up to the end of the
  // text.
  QStringList parts = SplitConnectionString(ConnStr);
  bool masked = false;
  for (QString& part : parts) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    if (eq > 0 && IsPasswordKey(part.left(eq))) {
      part = part.left(eq) + QStringLiteral("=***");
      masked = true;
    }
  }
  // Without a password the text comes back untouched, not rebuilt from its parts.
  return masked ? parts.join(QLatin1Char(';')) : ConnStr;
}

bool ReadIniValue(TAmbIniFile& Ini, QString& Value, const QString& Section, const QString& Ident) {
  // Value is overwritten even when the result is false, so a default placed in it beforehand is
  // lost. A missing key and an empty one look the same.
  Value = Ini.ReadString(Section, Ident, QString());
  return !Value.isEmpty();
}

void WriteIniValue(TAmbIniFile& Ini, const QString& Value, const QString& Section, const QString& Ident) {
  if (!Vosk()) Ini.WriteString(Section, Ident, Value);
}
