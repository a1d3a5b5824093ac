/*
 * Keeps the program's settings in an ini file and, once attached, in rows of a database table.
 * Attaching finds or makes a registration row (Kind 0) whose Id becomes the FileId of this file's
 * value rows (Kind 2); shared sections use FileId 0 instead. A file already registered is filled
 * from the table, while a newly registered one fills the table. From then on a write goes to the
 * table and then the file, and a read uses the file except for shared sections. One query object
 * serves all the table work, so each method sets it up afresh. The rest holds the program-wide
 * store and per-user file, and works out the workstation text used for registration.
 */
#include "AmbSqlIniFile.h"
#include "IniRec.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "AmbLocalServer.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <algorithm>

namespace {

// Serves the existence test in Attach only; the SQL statements spell the table name themselves, so
// a rename has to change them too.
const QString kTable = QStringLiteral("AmbSqlIniFile");

// Only the first argument is trimmed, so the literal must be given without surrounding spaces.
bool Same(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Names as the file keeps them: a line break would start a new line there. Values keep theirs
// in the table, which holds a text whole.
QString NameInFile(const QString& s) {
  // The pair goes first so that a two-character line break becomes one space: "a\r\nb" gives "a
  // b", not two spaces between the letters.
  QString r = s;
  r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  r.replace(QLatin1Char('\r'), QLatin1Char(' '));
  r.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return r.trimmed();
}

// Hands out the owning pointer itself, so callers can replace or reset the store. Being a local
// static, it is built at the first call and does not depend on the initialization order of other
// globals.
std::unique_ptr<TAmbSqlIniFile>& StoreRef() {
  static std::unique_ptr<TAmbSqlIniFile> store;
  return store;
}

std::unique_ptr<TAmbIniFile>& UserFileRef() {
  static std::unique_ptr<TAmbIniFile> file;
  return file;
}

QString& BaseNameRef() {
  static QString name;
  return name;
}

QString ReadSmallFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as empty text, which the callers take as "no route" or "no
  // hardware address".
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll());
}

QString InterfaceIpv4(const QString& name) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  QString ip;
  const QByteArray wanted = name.toLocal8Bit();
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // The list has an entry per address, so one interface can appear several times, and an entry
    // without an address has a null ifa_addr, which must be tested before its family is read.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name || wanted != a->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text)) {
      ip = QString::fromLatin1(text);
      // Leaves the loop rather than the function, so that the list is still freed below.
      break;
    }
  }
  freeifaddrs(list);
  return ip;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TAmbSqlIniFile

TAmbSqlIniFile::TAmbSqlIniFile(const QString& FileName) : TAmbIniFile(FileName), FQuery(std::make_unique<TAmbQuery>()) {}

// Defined here because the header only forward-declares TAmbQuery, and unique_ptr needs the
// complete type to delete it.
TAmbSqlIniFile::~TAmbSqlIniFile() = default;

QString TAmbSqlIniFile::DatabaseName() const { return FQuery->DatabaseName(); }

// FFileId is an Id from the table of one database, so the name has to be set before Attach looks
// the file up.
void TAmbSqlIniFile::SetDatabaseName(const QString& Name) {
  FQuery->Close();
  FQuery->SetDatabaseName(Name);
}

void TAmbSqlIniFile::SetActive(bool Value) { Value ? Attach() : Detach(); }

// The flag alone is not enough: after a lost connection it is still set, yet reads and writes must
// fall back to the plain file.
bool TAmbSqlIniFile::IsAttached() const { return FAttached && !FQuery->IsConnectionLost(); }

bool TAmbSqlIniFile::IsSharedSection(const QString& Section) const {
  const QString s = Section.trimmed();
  return std::any_of(FSharedSections.begin(), FSharedSections.end(),
                     [&](const QString& x) { return x.trimmed().compare(s, Qt::CaseInsensitive) == 0; });
}

// With FFileId 17, a shared section gives "0" and any other gives "17". Zero can stand for the
// shared rows because this class also treats it as "not registered", never as a file's own Id.
QString TAmbSqlIniFile::FileIdText(const QString& Section) const {
  return IsSharedSection(Section) ? QStringLiteral("0") : QString::number(FFileId);
}

// Keys that decide where the workstation connects or what it runs, and the folders and files it
// names, stay in the local file: a row of the shared table is anyone's to plant.
bool TAmbSqlIniFile::IsLocalOnly(const QString& Section, const QString& Ident) {
  if (Same(Section, "Aliases")) return true;
  if (Same(Section, "boot"))
    for (const char* key : {"shuser", "UpdateFromFile", "FtpHost", "FtpUsername", "FtpDir", "ZakSite"})
      if (Same(Ident, key)) return true;
  // Tests the end of the key, ignoring case: "ExportDir" and "LogFile" stay local, while "DirMode"
  // does not match here. Upload, download, reads, writes and key deletions all ask this method, so
  // a new rule takes effect in both directions.
  const QString key = Ident.trimmed();
  for (const char* place : {"dir", "path", "folder", "file"})
    if (key.endsWith(QLatin1String(place), Qt::CaseInsensitive)) return true;
  return IsSecretIniKey(Ident);
}

// Part of the registration key together with the workstation text; the absolute form makes a
// relative file name register alike for the same file.
QString TAmbSqlIniFile::FullPath() const { return QFileInfo(FileName()).absoluteFilePath(); }

void TAmbSqlIniFile::Attach() {
  if (IsAttached()) return;
  // The store works without the table: nothing is reported, it stays a plain file.
  try {
    if (!TableExists(kTable, DatabaseName())) return;
    FFileId = LookupFileId();
    // A known file takes the table's values over its own; a new one has nothing there yet, so its
    // values are sent up instead.
    if (FFileId != 0) {
      DownloadToFile();
    } else {
      FFileId = RegisterFile();
      if (FFileId == 0) return;
      UploadFromFile();
    }
    // Set last, so an exception during the copy leaves a store that was not attached working on
    // the file alone.
    FAttached = true;
  } catch (...) {
  }
}

void TAmbSqlIniFile::Detach() {
  if (!IsAttached()) return;
  // Only the state in memory is dropped. The rows stay, and the next Attach finds the same
  // registration again.
  FFileId = 0;
  FAttached = false;
}

int TAmbSqlIniFile::LookupFileId() {
  FQuery->Close();
  // Set each time because UploadFromFile switches it off on this same query, and the named
  // parameters below depend on it.
  FQuery->SetParamCheck(true);
  FQuery->SQL().Assign({QStringLiteral("SELECT Id FROM AmbSqlIniFile"),
                        QStringLiteral("WHERE Ident = :Ident AND Section = :Section AND Kind = 0"),
                        // Each login has its own copy of a file: it may write no other's.
                        QStringLiteral("AND Owner = session_user")});
  FQuery->ParamByName(QStringLiteral("Ident")).Value = FullPath();
  FQuery->ParamByName(QStringLiteral("Section")).Value = WorkstationIdentity();
  RunQuery(FQuery.get(), true);
  // Zero tells Attach that this login has not registered the file on this workstation.
  const int id = FQuery->IsEmpty() ? 0 : FQuery->Fields(0)->AsInteger();
  FQuery->Close();
  return id;
}

// A workstation registering twice at once makes one row: the second insert does nothing.
int TAmbSqlIniFile::RegisterFile() {
  FQuery->Close();
  FQuery->SetParamCheck(true);
  FQuery->SQL().Assign({QStringLiteral("INSERT INTO AmbSqlIniFile (Kind, Section, Ident)"),
                        QStringLiteral("VALUES (0, :Section, :Ident)"), QStringLiteral("ON CONFLICT DO NOTHING")});
  FQuery->ParamByName(QStringLiteral("Ident")).Value = FullPath();
  FQuery->ParamByName(QStringLiteral("Section")).Value = WorkstationIdentity();
  RunQuery(FQuery.get(), false);
  // Looks the row up instead of taking an Id from the insert, because on a conflict nothing is
  // inserted and the row in place is the one to use.
  return LookupFileId();
}

// Where a key is both a shared row and an own row, a shared section takes the shared value and
// any other section its own one.
void TAmbSqlIniFile::DownloadToFile() {
  FQuery->Close();
  FQuery->SetParamCheck(true);
  FQuery->SQL().Assign({QStringLiteral("SELECT FileId, Section, Ident, Value FROM AmbSqlIniFile"),
                        QStringLiteral("WHERE Kind = 2 AND FileId IN (0, :FileId)"), QStringLiteral("ORDER BY Id")});
  FQuery->ParamByName(QStringLiteral("FileId")).Value = FFileId;
  RunQuery(FQuery.get(), true);
  struct TRow {
    QString Section, Ident, Value;
    bool Preferred;
  };
  // Rows are gathered first because their writing order differs from the order they are read in.
  std::vector<TRow> rows;
  for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
    TRow r{FQuery->Fields(1)->AsString(), FQuery->Fields(2)->AsString(), FQuery->Fields(3)->AsString(), false};
    const bool sharedRow = FQuery->Fields(0)->AsInteger() == 0;
    // A shared row of a section this program keeps for itself is no one's to give it.
    if (IsLocalOnly(r.Section, r.Ident) || (sharedRow && !IsSharedSection(r.Section))) continue;
    // Shared rows of sections that are not shared were dropped above, so the only rows left
    // unpreferred are own rows of a shared section.
    r.Preferred = sharedRow == IsSharedSection(r.Section);
    rows.push_back(std::move(r));
  }
  FQuery->Close();
  // Later writes win, so preferred rows go last. If a shared section has an own row "A" and a
  // shared row "B" for one key, "A" is written first and "B" replaces it. The stable form keeps
  // the Id order within each group.
  std::stable_partition(rows.begin(), rows.end(), [](const TRow& r) { return !r.Preferred; });
  // Calls the base class directly, so the values just read go to the file and are not sent back to
  // the table.
  for (const TRow& r : rows) TAmbIniFile::WriteString(r.Section, r.Ident, r.Value);
}

// A value another workstation already keeps in a shared section stays: the new file joins
// the shared settings, it does not reset them.
void TAmbSqlIniFile::UploadFromFile() {
  FQuery->Close();
  // The batch carries its values as quoted text, and a colon in one, as in "12:30", must not be
  // taken for a parameter.
  FQuery->SetParamCheck(false);
  FQuery->SQL().Clear();
  QStringList sections;
  ReadSections(sections);
  for (const QString& section : sections) {
    QStringList lines;
    ReadSectionValues(section, lines);
    const bool shared = IsSharedSection(section);
    for (const QString& line : lines) {
      // Splits at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c".
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      const QString ident = line.left(eq);
      if (IsLocalOnly(section, ident)) continue;
      // All five texts go into one arg call, which fills the places in a single pass. With chained
      // calls, a value containing "%1" would itself be filled in.
      AppendSqlBatch(FQuery.get(),
                     QStringLiteral("INSERT INTO AmbSqlIniFile(Kind,FileId,Section,Ident,Value) VALUES (2,%1,%2,%3,%4)%5;")
                         .arg(FileIdText(section), QuoteSqlStr(section), QuoteSqlStr(ident), QuoteSqlStr(line.mid(eq + 1)),
                              shared ? QStringLiteral(" ON CONFLICT DO NOTHING")
                                     : QStringLiteral(" ON CONFLICT (Kind, FileId, lower(Section), lower(Ident)) "
                                                      "DO UPDATE SET Value = EXCLUDED.Value")));
    }
  }
  // A file with no keys to send leaves the batch empty, and then no statement is run.
  if (!FQuery->SQL().IsEmpty()) RunQuery(FQuery.get(), false);
  FQuery->SQL().Clear();
}

bool TAmbSqlIniFile::RunWrite() {
  try {
    RunQuery(FQuery.get(), false);
    return true;
  } catch (const EAbort&) {
    // Only an abort on a lost connection is absorbed. Any other exception passes through and stops
    // the caller before it changes the file.
    if (FQuery->IsConnectionLost()) return false;
    throw;
  }
}

QString TAmbSqlIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
  // A local-only key is read from the file even in a shared section, since its value is never sent
  // to the table.
  if (!IsAttached() || !IsSharedSection(Section) || IsLocalOnly(Section, Ident))
    return TAmbIniFile::ReadString(Section, Ident, Default);
  FQuery->Close();
  FQuery->SetParamCheck(true);
  FQuery->SQL().Assign({QStringLiteral("SELECT Value FROM AmbSqlIniFile"),
                        QStringLiteral("WHERE lower(Ident) = lower(:Ident) AND lower(Section) = lower(:Section)"),
                        QStringLiteral("AND FileId = 0 AND Kind = 2")});
  // Names are cleaned the same way as in WriteString; otherwise a name containing a line break
  // would not find its row. When no row is found the result is Default, without a look in the
  // file.
  FQuery->ParamByName(QStringLiteral("Ident")).Value = NameInFile(Ident);
  FQuery->ParamByName(QStringLiteral("Section")).Value = NameInFile(Section);
  RunQuery(FQuery.get(), true);
  // The table keeps the value itself (the file keeps it quoted where a read would change it),
  // so both places read alike.
  const QString value = FQuery->IsEmpty() ? Default : FQuery->Fields(0)->AsString();
  FQuery->Close();
  return value;
}

void TAmbSqlIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
  if (IsAttached() && !IsLocalOnly(Section, Ident)) {
    FQuery->Close();
    FQuery->SetParamCheck(true);
    // The conflict key ignores case, so writing "WIDTH" after "Width" updates the same row. Only
    // Value changes, and the row keeps the spelling it was first stored with. COALESCE stores
    // empty text where a parameter arrives as NULL.
    FQuery->SQL().Assign({QStringLiteral("INSERT INTO AmbSqlIniFile (Kind, FileId, Section, Ident, Value)"),
                          QStringLiteral("VALUES (2, :FileId, COALESCE(:Section, ''), COALESCE(:Ident, ''), COALESCE(:Value, ''))"),
                          QStringLiteral("ON CONFLICT (Kind, FileId, lower(Section), lower(Ident))"),
                          QStringLiteral("DO UPDATE SET Value = EXCLUDED.Value")});
    FQuery->ParamByName(QStringLiteral("FileId")).Value = FileIdText(Section).toInt();
    FQuery->ParamByName(QStringLiteral("Section")).Value = NameInFile(Section);
    FQuery->ParamByName(QStringLiteral("Ident")).Value = NameInFile(Ident);
    FQuery->ParamByName(QStringLiteral("Value")).Value = Value;
    // The result is not needed: whether the table took the value or the connection was lost, the
    // file is written next, and other failures leave by exception.
    RunWrite();
  }
  TAmbIniFile::WriteString(Section, Ident, Value);
}

void TAmbSqlIniFile::EraseSection(const QString& Section) {
  // Only "Aliases" is excluded, being the one section that is local as a whole; elsewhere
  // local-only is decided by key, and such keys are not sent to the table.
  if (IsAttached() && !Same(Section, "Aliases")) {
    FQuery->Close();
    FQuery->SetParamCheck(true);
    FQuery->SQL().Assign({QStringLiteral("DELETE FROM AmbSqlIniFile"),
                          QStringLiteral("WHERE lower(Section) = lower(:Section) AND FileId = :FileId AND Kind = 2")});
    FQuery->ParamByName(QStringLiteral("Section")).Value = NameInFile(Section);
    // For a shared section this is 0, so the erase removes the rows that all workstations read.
    FQuery->ParamByName(QStringLiteral("FileId")).Value = FileIdText(Section).toInt();
    RunWrite();
  }
  TAmbIniFile::EraseSection(Section);
}

void TAmbSqlIniFile::DeleteKey(const QString& Section, const QString& Ident) {
  if (IsAttached() && !IsLocalOnly(Section, Ident)) {
    FQuery->Close();
    FQuery->SetParamCheck(true);
    FQuery->SQL().Assign({QStringLiteral("DELETE FROM AmbSqlIniFile"),
                          QStringLiteral("WHERE lower(Ident) = lower(:Ident) AND lower(Section) = lower(:Section)"),
                          QStringLiteral("AND FileId = :FileId AND Kind = 2")});
    FQuery->ParamByName(QStringLiteral("Ident")).Value = NameInFile(Ident);
    FQuery->ParamByName(QStringLiteral("Section")).Value = NameInFile(Section);
    // As with erasing, a key of a shared section is deleted for all workstations.
    FQuery->ParamByName(QStringLiteral("FileId")).Value = FileIdText(Section).toInt();
    RunWrite();
  }
  TAmbIniFile::DeleteKey(Section, Ident);
}

// ---------------------------------------------------------------------------------------------
// The program-wide objects

TAmbSqlIniFile* SettingsStore() { return StoreRef().get(); }

bool OpenSettingsStore(const QString& Folder) {
  const QString base = SettingsFileBaseName().isEmpty() ? ProgramBaseName() : SettingsFileBaseName();
  const QString folder = Folder.isEmpty() ? TAmbLocalServer::SettingsFolder() : Folder;
  const QString path = QDir(folder).filePath(base + QStringLiteral(".ini"));
  // Compared before the store is replaced, while the old pointer can still be recognized. Records
  // that read some other file are left alone.
  const bool recordsOnStore = StoreRef() && SettingsRecords().IniFile() == StoreRef().get();
  // The assignment below destroys the old store, so the records must let go of it first.
  if (recordsOnStore) SettingsRecords().SetIniFile(nullptr);
  // The new store starts detached and with no shared sections; both have to be set up again after
  // reopening.
  StoreRef() = std::make_unique<TAmbSqlIniFile>(path);
  // The settings records read the store they were read from, now this one.
  if (recordsOnStore) SettingsRecords().SetIniFile(StoreRef().get());
  // Erasing a section nobody uses writes the file: it is made when missing, and a file we
  // cannot write shows now.
  try {
    StoreRef()->EraseSection(QStringLiteral("qwaszx"));
  } catch (const EAmbError&) {
    AmbHooks::Message(QStringLiteral("Ошибка открытия файла инициализации."));
    // The store object stays in place after a failure, so SettingsStore() is not null and
    // NeedStore will not try to open it again.
    return false;
  }
  return true;
}

TAmbIniFile* UserSettingsFile() { return UserFileRef().get(); }

void OpenUserSettingsFile() {
  // Does nothing until the store is open, since the name and folder come from its file.
  if (!SettingsStore()) return;
  const QFileInfo ini(SettingsStore()->FileName());
  // completeBaseName drops only the last extension: "app.v2.ini" gives "app.v2.usr".
  UserFileRef() = std::make_unique<TAmbIniFile>(ini.dir().filePath(ini.completeBaseName() + QStringLiteral(".usr")));
}

void FreeSettingsStore() {
  UserFileRef().reset();
  // The settings records keep no pointer to a freed store.
  if (StoreRef() && SettingsRecords().IniFile() == StoreRef().get()) SettingsRecords().SetIniFile(nullptr);
  StoreRef().reset();
}

QString SettingsFileBaseName() { return BaseNameRef(); }
// Takes effect at the next OpenSettingsStore; a store already open keeps its file.
void SetSettingsFileBaseName(const QString& Name) { BaseNameRef() = Name; }

namespace {
// Opens in the default settings folder, so a program that wants another folder must call
// OpenSettingsStore itself before the first setting is read or written through these functions.
TAmbSqlIniFile* NeedStore() {
  if (!SettingsStore()) OpenSettingsStore();
  return SettingsStore();
}
}  // namespace

void WriteSettingInteger(const QString& Section, const QString& Ident, int Value, int Default) {
  if (TAmbSqlIniFile* s = NeedStore()) s->WriteIntegerUnlessDefault(Section, Ident, Value, Default);
}

void WriteSettingString(const QString& Section, const QString& Ident, const QString& Value, const QString& Default) {
  if (TAmbSqlIniFile* s = NeedStore()) s->WriteStringUnlessDefault(Section, Ident, Value, Default);
}

void WriteSettingBool(const QString& Section, const QString& Ident, bool Value, bool Default) {
  if (TAmbSqlIniFile* s = NeedStore()) s->WriteBoolUnlessDefault(Section, Ident, Value, Default);
}

void WriteSettingDate(const QString& Section, const QString& Ident, TDateTime Value, TDateTime Default) {
  if (TAmbSqlIniFile* s = NeedStore()) s->WriteDateUnlessDefault(Section, Ident, Value, Default);
}

void WriteSettingFloat(const QString& Section, const QString& Ident, double Value, double Default) {
  if (TAmbSqlIniFile* s = NeedStore()) s->WriteFloatUnlessDefault(Section, Ident, Value, Default, 3);
}

double ReadSettingFloat(const QString& Section, const QString& Ident, double Default) {
  TAmbSqlIniFile* s = NeedStore();
  return s ? s->ReadFloatDot(Section, Ident, Default) : Default;
}

// Looks at the first letter only: "TMainForm" gives "MainForm", but "Table" gives "able". Settings
// are stored under the result, so a changed rule would no longer find the saved ones.
QString ClassNameWithoutT(const QString& ClassName) {
  if (ClassName.startsWith(QLatin1Char('T')) || ClassName.startsWith(QLatin1Char('t'))) return ClassName.mid(1);
  return ClassName;
}

// ---------------------------------------------------------------------------------------------
// The workstation

QString amb::station::MacText(const QString& SysfsAddress) {
  const QStringList parts = SysfsAddress.trimmed().split(QLatin1Char(':'));
  // The trim above removes the line end of the sysfs file. Hardware addresses of another length,
  // such as InfiniBand's, are turned down here.
  if (parts.size() != 6) return {};
  QStringList out;
  for (const QString& p : parts) {
    bool ok = false;
    p.toInt(&ok, 16);
    // The length is checked too, because a single digit such as "a" is also a valid number.
    if (!ok || p.size() != 2) return {};
    out << p.toUpper();
  }
  return out.join(QLatin1Char('-'));
}

QString amb::station::ChooseInterface(const QString& RouteText, QStringList Names,
                                      const std::function<QString(const QString&)>& MacOf) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...: the up default route with the
  // lowest metric.
  QString best;
  long bestMetric = 0;
  const QStringList lines = RouteText.split(QLatin1Char('\n'));
  // Starts at 1 because the first line of the route table holds the column titles.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList f = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (f.size() < 8) continue;
    bool ok = false;
    const uint flags = f[3].toUInt(&ok, 16);
    // Bit 0x1 of the hexadecimal flags marks a route that is up; a zero destination with a zero
    // mask marks the default route. Flags "0003" pass, "0002" do not.
    if (!ok || !(flags & 0x1) || f[1] != QLatin1String("00000000") || f[7] != QLatin1String("00000000")) continue;
    const long metric = f[6].toLong();
    // The empty test accepts the first candidate, as the starting metric of 0 means nothing. After
    // that only a lower metric replaces it: 100 beats 600, and on a tie the earlier line stays.
    if (best.isEmpty() || metric < bestMetric) {
      best = f[0];
      bestMetric = metric;
    }
  }
  if (!best.isEmpty()) return best;
  // No default route: an interface whose address is its own (not random, not loopback's).
  Names.sort();
  for (const QString& name : Names) {
    const QString mac = MacText(MacOf(name));
    if (mac.isEmpty() || mac == QLatin1String("00-00-00-00-00-00")) continue;
    // Bit 0x02 of the first byte marks a locally administered address: one starting "02" or "DA"
    // is skipped, one starting "00" is taken.
    if (mac.left(2).toInt(nullptr, 16) & 0x02) continue;
    return name;
  }
  return {};
}

QString WorkstationIdentity() {
  const QString host = QSysInfo::machineHostName();
  const QString net = QStringLiteral("/sys/class/net");
  const auto macOf = [&](const QString& name) { return ReadSmallFile(net + QLatin1Char('/') + name + QStringLiteral("/address")); };
  const QString iface = amb::station::ChooseInterface(ReadSmallFile(QStringLiteral("/proc/net/route")),
                                                      QDir(net).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                                                      macOf);
  const QString ip = iface.isEmpty() ? QString() : InterfaceIpv4(iface);
  const QString mac = iface.isEmpty() ? QString() : amb::station::MacText(macOf(iface));
  // With neither address the host name stands alone. If just one is missing its place stays empty,
  // so host "pc1" without an IPv4 address gives "pc1__" and the hardware address. LookupFileId
  // compares this text exactly, so a changed format would register every file anew.
  if (ip.isEmpty() && mac.isEmpty()) return host;
  return host + QLatin1Char('_') + ip + QLatin1Char('_') + mac;
}
