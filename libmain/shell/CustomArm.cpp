/*
 * Runs a program's start and stop: settings, login, database, rights and the sections that make up
 * its work. TCustomArm::RunStart calls Start, whose steps can return false to end the program.
 * OpenSession does the settings and login part once per process, ConnectDatabase opens the
 * database, and then the sections are built from the registry, opened and given their settings;
 * Stop saves and closes them. TCurrentDatabaseScope makes a section's database current around
 * those calls. The registry and the current arm are shared by the whole process.
 */
#include "CustomArm.h"

#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSecret.h"
#include "AmbSqlIniFile.h"
#include "AmbStyle.h"
#include "ArmHooks.h"
#include "FormCmdInfo.h"
#include "GridToolBarStyle.h"
#include "IniRec.h"
#include "PasswordDlg.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StrUtils.h"
#include "UsrRights.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

// Set by SetAsCurrent and cleared by that arm's destructor; it does not own the arm.
TVirtualArm* GCurrentArm = nullptr;
bool GSessionOpened = false;

// A static inside the function exists from its first use on, so other units can register sections
// from their own static initialisers, whatever order these run in.
std::vector<TRegSection>& Registry() {
  static std::vector<TRegSection> registry;
  return registry;
}

// EAmbError hands over its text as a QString; the what() of other exceptions is taken as UTF-8.
QString ErrorText(const std::exception& e) {
  if (const auto* a = dynamic_cast<const EAmbError*>(&e)) return a->Message();
  return QString::fromUtf8(e.what());
}

// Makes a database the process's current one for a scope, also when it is left by an exception.
class TCurrentDatabaseScope {
public:
  // A null Db leaves the current database alone, here and in the destructor.
  explicit TCurrentDatabaseScope(TAmbDatabase* Db) : FActive(Db != nullptr) {
    if (FActive) FPrevious = ExchangeCurrentDatabase(Db);
  }
  ~TCurrentDatabaseScope() {
    if (FActive) ExchangeCurrentDatabase(FPrevious);
  }
  // A copy would put the previous database back a second time.
  TCurrentDatabaseScope(const TCurrentDatabaseScope&) = delete;
  TCurrentDatabaseScope& operator=(const TCurrentDatabaseScope&) = delete;

private:
  bool FActive;
  TAmbDatabase* FPrevious = nullptr;
};

// The first line whose name matches wins. The value keeps its own "=" signs: "Options=a=b" gives
// "a=b". A missing name and an empty value both give an empty text.
QString ParamOf(const QStringList& Params, const QString& Name) {
  for (const QString& line : Params)
    if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
      return line.section(QLatin1Char('='), 1).trimmed();
  return {};
}

// The host an alias reaches: its Data Source (or libpq host) without a port.
QString AliasHost(const QStringList& Params) {
  QString host = ParamOf(Params, QStringLiteral("Data Source"));
  if (host.isEmpty()) host = ParamOf(Params, QStringLiteral("Server"));
  if (host.isEmpty()) host = ParamOf(Params, QStringLiteral("host"));
  // Only a number after the last ':' or ',' is cut off: "db1:5432" and "db1,1433" give "db1",
  // while a socket folder such as "/var/run/pg" has neither sign and stays whole.
  const qsizetype sep = std::max(host.lastIndexOf(QLatin1Char(':')), host.lastIndexOf(QLatin1Char(',')));
  if (sep > 0) {
    bool ok = false;
    host.mid(sep + 1).toInt(&ok);
    if (ok) host = host.left(sep);
  }
  return host;
}

// The alias logs in without a password of its own: the platform's integrated security, or no
// password over the local socket (the server trusts the socket or asks the operating system).
bool UsesIntegratedSecurity(const TAmbDatabase& Db) {
  if (Db.IsIntegratedSecurity()) return true;
  if (!Db.ParamValue(QStringLiteral("Password")).isEmpty() || !Db.ParamValue(QStringLiteral("pwd")).isEmpty())
    return false;
  const QString host = AliasHost(Db.Params);
  // No host, or a path in its place, means the local socket. A host name without a password does
  // not count, so DecideLogin goes on to the dialog.
  return host.isEmpty() || host.startsWith(QLatin1Char('/'));
}

}  // namespace

QStringList ProgramArguments() {
  const QStringList raw = TAmbApplication::RawArguments();
  return raw.isEmpty() ? QCoreApplication::arguments() : raw;
}

// Lets the next OpenSession do its work again in the same process.
void ResetSessionOpened() { GSessionOpened = false; }

// ---------------------------------------------------------------------------------------------
// TCustomArmSection

TCustomArmSection::TCustomArmSection() = default;
TCustomArmSection::~TCustomArmSection() = default;

QString TCustomArmSection::GetDatabaseName() const { return FDatabase ? FDatabase->DatabaseName : QString(); }

// Names are unique within an arm without regard to case, so a change of case alone is ignored. The
// caption follows the name as long as the two are equal; a caption set separately stays.
void TCustomArmSection::SetSectionName(const QString& Name) {
  if (Name.compare(FName, Qt::CaseInsensitive) == 0) return;
  if (FArm) {
    TCustomArmSection* other = FArm->FindSection(Name);
    if (other && other != this) throw EAmbError(QStringLiteral("Секция %1 уже есть").arg(Name));
  }
  if (Caption.compare(FName, Qt::CaseInsensitive) == 0) Caption = Name;
  FName = Name;
}

bool TCustomArmSection::LoadOrConfigure() {
  const bool loaded = LoadSettings();
  // Drops any modified mark that loading itself left, so that only later changes are saved.
  // Settings that did not load are asked for at once.
  SetModified(false);
  return loaded || Configure();
}

bool TCustomArmSection::Configure() {
  const bool confirmed = EditSettings();
  // Saves at once, provided EditSettings left the section marked as modified; an edit that was not
  // confirmed writes nothing.
  if (confirmed) SaveIfModified();
  return confirmed;
}

void TCustomArmSection::SaveIfModified() {
  if (!GetModified()) return;
  SaveSettings();
  // Cleared after SaveSettings, so an exception there leaves the section modified and a later call
  // tries again.
  SetModified(false);
}

// ---------------------------------------------------------------------------------------------
// Registration

const std::vector<TRegSection>& RegSections() { return Registry(); }

// A null class is ignored. A name taken already raises here, at registration, since CreateSections
// could not add two sections of one name.
void RegisterArmSection(const TArmSectionClass& SectionClass, const QString& Name, const QString& Caption) {
  if (!SectionClass) return;
  for (const TRegSection& r : Registry())
    if (r.Name.compare(Name, Qt::CaseInsensitive) == 0)
      throw EAmbError(QStringLiteral("Секция %1 уже зарегистрирована").arg(Name));
  Registry().push_back({SectionClass, Name, Caption});
}

// Passes over names already taken instead of raising: a repeated call with the same list changes
// nothing, and the earlier registration wins.
void RegisterArmSectionsOnce(const std::vector<TRegSection>& Sections) {
  for (const TRegSection& s : Sections) {
    const bool taken = std::any_of(Registry().begin(), Registry().end(),
                                   [&s](const TRegSection& r) { return r.Name.compare(s.Name, Qt::CaseInsensitive) == 0; });
    if (!taken) RegisterArmSection(s.SectionClass, s.Name, s.Caption);
  }
}

void ClearArmSections() { Registry().clear(); }

// ---------------------------------------------------------------------------------------------
// TVirtualArm

TVirtualArm::TVirtualArm(QObject* Owner) : QObject(Owner) {
  if (TAmbDatabase* db = FindAmbDatabase(CurrentDatabaseName())) db->DatabaseName = QStringLiteral("Database");
  ReadSwitches(ProgramArguments());
}

// The sections go while the arm's other members are still alive, since each section holds a
// pointer back to its arm. Before that the current-arm pointer is cleared, so CurrentArm() no
// longer gives an arm that is being destroyed.
TVirtualArm::~TVirtualArm() {
  if (GCurrentArm == this) GCurrentArm = nullptr;
  FSections.clear();
}

// The first argument is the program itself. One leading '-' or '/' is taken off and bare words
// count too, so "/Alias", "-Alias" and "Alias" all become "Alias".
void TVirtualArm::ReadSwitches(const QStringList& Arguments) {
  Switches.clear();
  for (int i = 1; i < Arguments.size(); ++i) {
    QString s = Arguments[i].trimmed();
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('/'))) s = s.mid(1).trimmed();
    if (!s.isEmpty()) Switches << s;
  }
}

bool TVirtualArm::HasSwitch(const QString& Name) const {
  for (const QString& s : Switches)
    if (s.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TCustomArmSection* TVirtualArm::AddSection(const TArmSectionClass& SectionClass, const QString& Name) {
  if (FindSection(Name)) throw EAmbError(QStringLiteral("Секция %1 уже есть").arg(Name));
  std::unique_ptr<TCustomArmSection> section(SectionClass());
  // The arm has to be set before the name, because SetSectionName looks for duplicates through it.
  // FSections owns the section; the returned pointer is only borrowed.
  section->FArm = this;
  TCustomArmSection* result = section.get();
  FSections.push_back(std::move(section));
  result->SetSectionName(Name);
  return result;
}

TCustomArmSection* TVirtualArm::FindSection(const QString& Name) const {
  for (const auto& s : FSections)
    if (s->Name().compare(Name, Qt::CaseInsensitive) == 0) return s.get();
  return nullptr;
}

TCustomArmSection* TVirtualArm::SectionByName(const QString& Name) const {
  TCustomArmSection* s = FindSection(Name);
  if (!s) throw EAmbError(QStringLiteral("Секция %1 не найдена").arg(Name));
  return s;
}

QString TVirtualArm::GetLoginName() { return GetDatabase()->LoginName(); }

TAmbDatabase* TVirtualArm::GetDatabase() {
  TAmbDatabase* db = FindAmbDatabase(CurrentDatabaseName());
  if (!db || CurrentDatabaseName().isEmpty()) throw EAmbError(QStringLiteral("Нет текущей базы не создана"));
  return db;
}

// The first section that owns the number decides; a number that no section owns belongs to the
// arm's database.
TAmbDatabase* TVirtualArm::GetReferenceDatabase(int RefNumber) {
  for (const auto& s : FSections)
    if (s->OwnsReference(RefNumber)) return s->Database();
  return GetDatabase();
}

TCustomRef* TVirtualArm::RefByNumber(int RefNumber) {
  TAmbDatabase* db = GetReferenceDatabase(RefNumber);
  if (!db) throw EAmbError(QStringLiteral("Не определена база для справочника с номером %1").arg(RefNumber));
  // Number 0 means no reference and gives null, but only after the database check above, which can
  // raise for 0 as well.
  if (RefNumber == 0) return nullptr;
  return db->RefList().FindOrCreate(RefNumber);
}

QString TVirtualArm::GetDatabaseName() { return GetDatabase()->DatabaseName; }
void TVirtualArm::SetDatabaseName(const QString& Name) { GetDatabase()->DatabaseName = Name; }
int TVirtualArm::DatabaseCount() const { return DatabaseList().Count(); }
// Null when the list holds something other than a TAmbDatabase at Index.
TAmbDatabase* TVirtualArm::DatabaseAt(int Index) const { return dynamic_cast<TAmbDatabase*>(DatabaseList().Items(Index)); }

QString TVirtualArm::GetTitle() const { return ArmTitle; }

void TVirtualArm::SetTitle(const QString& Title) {
  ArmTitle = Title;
  if (QWidget* main = TAmbApplication::MainForm()) main->setWindowTitle(Title);
}

// The current arm without a label of its own answers with the global CurArmLabel. SetArmLabel
// writes that global too, but only for the current arm.
QString TVirtualArm::GetArmLabel() const {
  if (ArmLabel.isEmpty() && GCurrentArm == this) return CurArmLabel;
  return ArmLabel;
}

void TVirtualArm::SetArmLabel(const QString& Label) {
  ArmLabel = Label;
  if (GCurrentArm == this) CurArmLabel = Label;
}

TVirtualArm* CurrentVirtualArm() { return GCurrentArm; }

// Null when no arm is current; an arm of another class raises instead, so the two cases stay
// apart.
TCustomArm* CurrentArm() {
  if (!GCurrentArm) return nullptr;
  auto* arm = qobject_cast<TCustomArm*>(GCurrentArm);
  if (!arm) throw EAmbError(QStringLiteral("Текущее рабочее место не является TCustomArm"));
  return arm;
}

// ---------------------------------------------------------------------------------------------
// TCustomArm

std::function<bool(TArmVersionInfo&)> TCustomArm::ReadVersionInfo;

TCustomArm::TCustomArm(QObject* Owner) : TVirtualArm(Owner) {
  CurrentDatabase()->DatabaseName = QStringLiteral("Database");
  TArmVersionInfo info;
  // Without the hook, or when it returns false, the texts keep their initial values, and
  // CommandLineHelpLines has fallbacks for empty ones.
  if (ReadVersionInfo && ReadVersionInfo(info)) {
    ProductName = info.ProductName;
    VersionText = info.VersionText;
    VersionTextNoDate = info.VersionTextNoDate;
    FileVersion = info.FileVersion;
    Copyright = info.Copyright;
    Comments = info.Comments;
  }
}

// The handler set in RunStart captured this arm, and the rights object holds a pointer to it, so
// both are detached here. The database is looked up by name because it may be gone by now.
TCustomArm::~TCustomArm() {
  TAmbApplication::SetExceptionHandler(nullptr);
  if (!FRightsDatabase.isEmpty())
    if (TAmbDatabase* db = FindAmbDatabase(FRightsDatabase))
      db->Rights().RemoveNotify(&RightsNotifyOf<TCustomArm, &TCustomArm::OnRightsLoaded>, this);
}

void TCustomArm::SetAsCurrent() { GCurrentArm = this; }

TAmbDatabase* TCustomArm::GetDatabase() { return CurrentDatabase(); }

// 0 means that there is no current database to ask.
int TCustomArm::GetUserCode() {
  const QString name = CurrentDatabaseName();
  if (name.isEmpty()) return 0;
  TAmbDatabase* db = FindAmbDatabase(name);
  return db ? db->GetUserCode() : 0;
}

// Starts once, until Stop clears Started; a repeated call just returns true. An exception from
// Start is shown and counts as a failure, which takes the handler off, queues an exit with code 1
// and returns false. Endings that are no errors, such as the help text or an update that started
// the new program, take the same way.
bool TCustomArm::RunStart() {
  TAmbApplication::SetExceptionHandler([this](const std::exception& e) { HandleException(nullptr, e); });
  if (!Started) {
    bool ok = false;
    try {
      ok = Start();
    } catch (const std::exception& e) {
      ShowException(e);
      ok = false;
    }
    if (!ok) {
      TAmbApplication::SetExceptionHandler(nullptr);
      FExitCode = 1;
      TerminateApplication(FExitCode);
      return false;
    }
    Started = true;
    if (QWidget* main = TAmbApplication::MainForm()) {
      QString title;
      GetTitle(title);
      main->setWindowTitle(title);
    }
  }
  return true;
}

void TCustomArm::TerminateApplication(int Code) {
  // Queued, so that the exit also holds when the start ran before the event loop.
  QMetaObject::invokeMethod(qApp, [Code] { QCoreApplication::exit(Code); }, Qt::QueuedConnection);
}

// The order matters: help is answered before settings are touched, the version query and the
// sections need the open database, and sections are opened before their settings are loaded.
// Sections opened before a later step fails are not closed here.
bool TCustomArm::Start() {
  if (HandleCommandLine()) return false;
  if (!OpenSession()) return false;
  if (!ConnectDatabase()) return false;
  TAmbDatabase* db = Database();
  // Without a ProgramId neither the version check nor the start record takes place. An empty hook
  // skips just its own step, and a refused version ends the start before it is recorded.
  if (!ProgramId.isEmpty() && db) {
    TAmbQuery query;
    query.SetDatabaseName(db->DatabaseName);
    if (CheckVersionOnStart && ArmHooks::CheckProgramVersion && !ArmHooks::CheckProgramVersion(query, ProgramId))
      return false;
    if (ArmHooks::RegisterProgramStart) ArmHooks::RegisterProgramStart(query, ProgramId);
  }
  if (!LoadRights()) return false;
  if (!ResolveWorkstationPlace()) return false;
  CreateSections();
  if (!LoadSections()) return false;
  if (!InitProgramObjects()) return false;
  if (!OpenSections()) return false;
  // Settings that did not load send the user to EditProgramSettings; changes made there are saved
  // at once, and a false result ends the start.
  if (!LoadSectionSettings()) {
    if (!EditProgramSettings()) return false;
    SaveSectionSettings();
  }
  return true;
}

// Settings are saved while the sections are still open. Clearing Started lets RunStart go through
// Start again.
void TCustomArm::Stop() {
  SaveSectionSettings();
  // The sections close here and only here: a start that saves settings keeps them open.
  CloseSections();
  SaveLoginUsers();
  CloseSession();
  Started = false;
}

bool TCustomArm::HandleCommandLine() {
  QStringList list;
  // A ListSwitches that returns false turns the help off, even when "/?" was given.
  if (ListSwitches(list) && (HasSwitch(QStringLiteral("?")) || HasSwitch(QStringLiteral("H")))) {
    ShowCommandLineHelp(list);
    return true;
  }
  return false;
}

// An item reads "Name=Text" and is split at its first '=' for the help, so the name itself cannot
// contain one.
bool TCustomArm::ListSwitches(QStringList& List) {
  List << QStringLiteral("Debug=Запуск в режиме отладки ошибок")
       << QStringLiteral("DirectToPrinter=Разрешение печати прямо на принтер\r\n     Используется при ошибках предосмотра")
       << QStringLiteral("Alias=Выбор алиаса");
  return true;
}

QStringList TCustomArm::CommandLineHelpLines(const QStringList& List) const {
  QString product = ProductName;
  if (product.isEmpty()) product = GetTitle();
  if (product.isEmpty())
    if (QWidget* main = TAmbApplication::MainForm()) product = main->windowTitle();
  const QString version = VersionTextNoDate.isEmpty() ? QStringLiteral("Версия 1.0 (1.1)") : VersionTextNoDate;
  QString copyright = Copyright;
  if (copyright.isEmpty())
    copyright = QStringLiteral("Copyright © ") +
                QString::number(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date().year());
  QStringList lines{GetArmLabel() + QStringLiteral(" - ") + product,
                    version + QStringLiteral(" - ") + copyright,
                    QString(),
                    QStringLiteral("Запуск: ") + GetArmLabel() + QStringLiteral(" [Параметры]"),
                    QStringLiteral("  Разделители / или -"),
                    QStringLiteral("  Допустимые параметры:"),
                    QString()};
  for (const QString& item : List)
    lines << QStringLiteral("  /") + item.section(QLatin1Char('='), 0, 0) + QStringLiteral(" - ") +
                 item.section(QLatin1Char('='), 1);
  lines << QStringLiteral("  /? или /h - Это сообщение") << QString() << QStringLiteral("  Нажмите любую клавишу ...");
  return lines;
}

QString TCustomArm::CommandLineCaption() const {
  QString caption;
  for (const QString& a : ProgramArguments()) caption += QLatin1Char(' ') + a.trimmed();
  return caption;
}

void TCustomArm::ShowCommandLineHelp(const QStringList& List) {
  TFormCmdInfo form(TAmbApplication::MainForm());
  form.setWindowTitle(CommandLineCaption());
  form.SetLines(CommandLineHelpLines(List));
  form.ShowModal();
}

void TCustomArm::GetTitle(QString& Text) { Text = ArmTitle; }

// A database that is already open passes straight through. Otherwise each round tries Open once,
// and a failure either ends the start or puts a new alias, login and password into db for the next
// round.
bool TCustomArm::ConnectDatabase() {
  TAmbDatabase* db = Database();
  while (!db->Connected()) {
    try {
      db->Open();
    } catch (const std::exception& e) {
      ShowMessage(QStringLiteral("Нет связи с базой ") + db->AliasName() + QLatin1Char('\r') + ErrorText(e));
      // A login typed into the dialog (a wrong password, another alias) is asked again; the
      // clerk who cancels ends the start.
      if (!FLoginTyped) return false;
      // The dialog starts from the alias and login that failed, but with an empty password.
      QString alias = db->AliasName(), login = db->LoginName(), password;
      if (!AskLogin(alias, login, password)) return false;
      AfterLogin(password);
      db->SetAliasName(alias);
      db->SetLoginName(login);
      db->SetPassword(password);
      if (TAmbSqlIniFile* store = SettingsStore()) WriteIniValue(*store, alias, QStringLiteral("Aliases"), QStringLiteral("MainDB"));
    }
  }
  // The settings store is tied to the database only here, once the connection stands.
  if (TAmbSqlIniFile* store = SettingsStore()) {
    store->SetDatabaseName(db->DatabaseName);
    store->SetActive(true);
  }
  return true;
}

// Loads nothing itself but registers OnRightsLoaded with the database's rights object. The name is
// kept so that the destructor can find the same database and take the registration back.
bool TCustomArm::LoadRights() {
  TAmbDatabase* db = Database();
  FRightsDatabase = db->DatabaseName;
  db->Rights().AddNotify(&RightsNotifyOf<TCustomArm, &TCustomArm::OnRightsLoaded>, this);
  return true;
}

// A right that is not found leaves ReportTemplateEditing as it was.
void TCustomArm::OnRightsLoaded(TUsrRights& Rights) {
  if (TUsrRight* r = Rights.FindRight(QStringLiteral("Справочники"), QStringLiteral("Редакция шаблонов отчетов")))
    ReportTemplateEditing = r->IsIn(QStringLiteral("Да"));
}

bool TCustomArm::ResolveWorkstationPlace() {
  // The result is not used: a work group that cannot be resolved does not stop the start.
  if (UseAwpSettings) TableExists(GetArmLabel());
  return true;
}

// Asks the hook for the work group of Name and keeps it in AwpGroup; it looks at no table itself.
// Without a hook or an answer it returns false and AwpGroup keeps its value.
bool TCustomArm::TableExists(const QString& Name) {
  if (!ArmHooks::ResolveWorkstation) return false;
  QString group;
  if (!ArmHooks::ResolveWorkstation(*Database(), Name, group)) return false;
  AwpGroup = group;
  return true;
}

void TCustomArm::CreateSections() {
  TAmbDatabase* db = Database();
  for (const TRegSection& r : RegSections()) {
    // The database is already current while SectionClass builds the section, so a constructor that
    // asks for the current database gets this one.
    TCurrentDatabaseScope scope(db);
    TCustomArmSection* section = AddSection(r.SectionClass, r.Name);
    section->SetDatabase(db);
    // Set after AddSection, because SetSectionName can overwrite the caption with the name.
    if (!r.Caption.isEmpty()) section->Caption = r.Caption;
  }
}

bool TCustomArm::LoadSections() { return InitReferences(); }

bool TCustomArm::OpenSections() {
  for (const auto& s : FSections) {
    TCurrentDatabaseScope scope(s->Database());
    // Stops at the first section that does not open; the ones before it stay open.
    if (!s->Open()) return false;
  }
  return true;
}

// A failure of the report configurations is returned only after the sections have had their turn,
// while a section neither loaded nor configured ends the loop at once. Either way Start goes on to
// EditProgramSettings.
bool TCustomArm::LoadSectionSettings() {
  const bool reports = ArmHooks::LoadReportConfigs ? ArmHooks::LoadReportConfigs() : true;
  for (const auto& s : FSections) {
    TCurrentDatabaseScope scope(s->Database());
    if (!s->LoadOrConfigure()) return false;
  }
  return reports;
}

// Unchanged sections write nothing, so Start and Stop can both call this.
void TCustomArm::SaveSectionSettings() {
  for (const auto& s : FSections) {
    TCurrentDatabaseScope scope(s->Database());
    s->SaveIfModified();
  }
}

void TCustomArm::CloseSections() {
  for (const auto& s : FSections) {
    TCurrentDatabaseScope scope(s->Database());
    s->Close();
  }
}

void TCustomArm::HandleException(QObject* Sender, const std::exception& E) {
  (void)Sender;
  ShowException(E);
}

void TCustomArm::ShowException(const std::exception& E) {
  // EAbort is a silent cancel and shows no message.
  if (dynamic_cast<const EAbort*>(&E)) return;
  ShowQueryError(E);
}

// ---------------------------------------------------------------------------------------------
// The session open

bool TCustomArm::OpenSession() {
  // Once per process: a second call (also after a failed first one) reads nothing.
  if (GSessionOpened) return true;
  GSessionOpened = true;
  return SessionOpen();
}

// UseEmbeddedDefault and IsEmbeddedAlias both take their options from here, so the socket folder
// that is compared belongs to the server that is used.
TAmbLocalServer::TOptions TCustomArm::EmbeddedServerOptions() { return TAmbLocalServer::DefaultOptions(); }

// The alias goes into the embedded alias file, not a site's, with "admin" as its user.
QString TCustomArm::UseEmbeddedDefault() {
  TAmbLocalServer server(EmbeddedServerOptions());
  server.EnsureDatabase(TAmbLocalServer::DefaultDatabase(), true);
  server.WriteAlias(EmbeddedAliasFilePath(), TAmbLocalServer::DefaultAlias(),
                    TAmbLocalServer::DefaultDatabase(), QStringLiteral("admin"));
  return TAmbLocalServer::DefaultAlias();
}

// The name alone does not decide, since a site's alias may have the same name and reach another
// server: its host is compared with the embedded socket folder. cleanPath makes "/a/b/" and "/a/b"
// equal. The default name without an entry counts as embedded.
bool TCustomArm::IsEmbeddedAlias(const QString& Alias) {
  if (Alias.compare(TAmbLocalServer::DefaultAlias(), Qt::CaseInsensitive) != 0) return false;
  if (!AliasExists(Alias)) return true;
  QStringList params;
  ReadAliasParams(Alias, params);
  return QDir::cleanPath(AliasHost(params)) == QDir::cleanPath(EmbeddedServerOptions().SocketDir);
}

// Works in a fixed order: folder, settings store, self-update, user settings and style, alias,
// login, then title and global options. The main database is only given its alias, login and
// password here; ConnectDatabase opens it. False ends the start.
bool TCustomArm::SessionOpen() {
  SetSessionDateNames();
  // Integer variants are always 32-bit integers here: Variant(int) keeps varInteger.

  const bool vosk = TokenInList(ProgramSwitches, QStringLiteral(";"), QStringLiteral("Vosk"));
  const QString iniName =
      (SettingsFileBaseName().isEmpty() ? ProgramBaseName() : SettingsFileBaseName()) + QStringLiteral(".ini");
  QString folder = TAmbLocalServer::SettingsFolder();

  // The per-user folder is a path the store opens in; the working folder never changes.
  if (PerUserFolder) {
    // The user's folder is used only where the common settings file exists. For a user folder name
    // "u1" an existing "u1" is taken first; otherwise it is "Users/u1", made when missing.
    const QString user = UserFolderName(OsUserName());
    if (!user.isEmpty() && QFileInfo::exists(QDir(folder).filePath(iniName))) {
      QString userFolder = QDir(folder).filePath(user);
      if (!QFileInfo(userFolder).isDir()) {
        const QString users = QDir(folder).filePath(QStringLiteral("Users"));
        if (!QDir().mkpath(users)) return false;
        userFolder = QDir(users).filePath(user);
        if (!QFileInfo(userFolder).isDir()) {
          if (!QDir().mkpath(userFolder)) return false;
          const QString base = QFileInfo(iniName).completeBaseName();
          // Only a folder just made is filled, so later changes to the common files do not reach a
          // user who already has one. A file that does not exist is passed over.
          for (const QString& ext : {QStringLiteral(".ini"), QStringLiteral(".usr"), QStringLiteral(".flt")}) {
            const QString source = QDir(folder).filePath(base + ext);
            if (!QFileInfo::exists(source)) continue;
            const QString target = QDir(userFolder).filePath(base + ext);
            QFile::remove(target);
            QFile::copy(source, target);
          }
        }
      }
      folder = userFolder;
    }
  }

  QString alias;
  if (vosk) {
    // Read straight from the file, because the settings store is not open yet. The alias must be
    // there already: the search for one further down is left out in this case.
    const QString own = QDir(folder).filePath(iniName);
    if (!QFileInfo::exists(own)) {
      ShowMessage(QStringLiteral("Невозможно открыть файл с сохранённым алиасом."));
      return false;
    }
    TAmbIniFile ini(own);
    alias = ini.ReadString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString());
    if (alias.isEmpty()) {
      ShowMessage(QStringLiteral("Файл инициализации не содержит алиас."));
      return false;
    }
  }

  if (!OpenSettingsStore(folder)) return false;
  TAmbSqlIniFile* store = SettingsStore();

  // Done before the alias and login are settled, so a newer program takes over without asking the
  // user first. The switch or an empty setting skips it, and a false result from the hook lets
  // this copy go on.
  if (!HasSwitch(QStringLiteral("NotUpdate"))) {
    const QString source = store->ReadString(QStringLiteral("boot"), QStringLiteral("UpdateFromFile"), QString()).trimmed();
    // The update itself belongs to the version unit; a copy that started the new program ends
    // this one.
    if (!source.isEmpty() && ArmHooks::SelfUpdateFromFile &&
        ArmHooks::SelfUpdateFromFile(source, QCoreApplication::applicationFilePath()))
      return false;
  }

  // The user file is opened before it is handed to the shell, and the shell must have it before
  // CommonStyle loads, which otherwise reads nothing.
  SettingsRecords().SetIniFile(store);
  OpenUserSettingsFile();
  SetShellSettingsStore(store);
  SetShellUserSettingsFile(UserSettingsFile());
  CommonStyle->LoadFromIni();

  // The switch turns this on whatever the setting says; without the setting the present value
  // stays.
  GlbPasswordWithAlias = HasSwitch(QStringLiteral("Alias")) ||
                         store->ReadBool(QStringLiteral("Aliases"), QStringLiteral("GlbPasswordWithAlias"), GlbPasswordWithAlias);
  GlbPasswordSelectUsers =
      store->ReadBool(QStringLiteral("Aliases"), QStringLiteral("GlbPasswordSelectUsers"), GlbPasswordSelectUsers);

  TAmbDatabase* db = Database();
  db->SetLoginName(store->ReadString(QStringLiteral("boot"), QStringLiteral("shuser"), QString()));

  if (!vosk) {
    alias = store->ReadString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString());
    // No alias anywhere: the private cluster is the program's database.
    QStringList names;
    ReadAliasNames(names);
    // A workstation pointed at a site since it last ran on the embedded database: the site's
    // aliases are offered, not the embedded one taken again.
    const bool site = EmbeddedAliasFilePath() != AliasesFile().FileName();
    // With the alias cleared and names not empty, the next step does not fall back to the embedded
    // database: a single site alias is taken, and among several the user has to choose.
    if (site && !names.isEmpty() && alias.compare(TAmbLocalServer::DefaultAlias(), Qt::CaseInsensitive) == 0 &&
        !AliasesFile().SectionExists(alias))
      alias.clear();
    // UseEmbeddedDefault runs at each start on the embedded alias, not just at the first one, so
    // its database and alias entry are seen to every time.
    if ((alias.isEmpty() && names.isEmpty()) || IsEmbeddedAlias(alias)) alias = UseEmbeddedDefault();
    // With one alias there is nothing to choose.
    else if (alias.isEmpty() && names.size() == 1) alias = names.front();
  }

  // With this option the login dialog also settles the alias, so an unknown one is merely cleared.
  // Otherwise it has to be settled now.
  if (GlbPasswordWithAlias) {
    if (!AliasExists(alias)) alias.clear();
    db->SetAliasName(alias);
  } else {
    QString chosen = alias;
    const bool known = AliasExists(alias);
    // The hook is told to ask when the alias is unknown; without the hook just a known alias
    // passes.
    const bool ok = ArmHooks::CheckOrChooseAlias ? ArmHooks::CheckOrChooseAlias(chosen, !known) : known;
    if (ok) {
      alias = chosen;
      WriteIniValue(*store, alias, QStringLiteral("Aliases"), QStringLiteral("MainDB"));
    } else {
      alias.clear();
    }
    if (alias.isEmpty()) {
      ShowMessage(QStringLiteral("Не определен Alias MainDB! Работа невозможна."));
      return false;
    }
    // Set before DecideLogin, which looks at the alias's parameters through db.
    db->SetAliasName(alias);
  }

  QString login = db->LoginName();
  QString password = db->Password();
  if (!DecideLogin(alias, login, password)) return false;
  AfterLogin(password);

  // Set again, since the dialog may have changed the alias.
  db->SetAliasName(alias);
  db->SetLoginName(login);
  db->SetPassword(password);
  WriteIniValue(*store, alias, QStringLiteral("Aliases"), QStringLiteral("MainDB"));

  SetCurrentPlace(store->ReadString(QStringLiteral("boot"), QStringLiteral("place"), QString()));
  QString title = GetTitle();
  LoadMainFormCaption(title);
  SetTitle(title);
  QGuiApplication::setApplicationDisplayName(title);
  // After the title: a printer message box is captioned with it.
  if (ArmHooks::LoadDefaultGridPrintParms) ArmHooks::LoadDefaultGridPrintParms();
  DefaultToolBarStyle->LoadFromIni();
  LoadGlobalOptions(*store);
  LoadFindSettings();
  LoadWordSettings();
  // The setting counts only where grid export is enabled in the program; when it is missing,
  // export is allowed.
  if (GridCanExportEnabled()) {
    SetGridCanExport(store->ReadInteger(QStringLiteral("GlbVar"), QStringLiteral("GlbGridCanExport"), 1) != 0);
    SetGridCanExportEnabled(true);
  }
  // A lone "?" is no usable currency sign, so the rouble abbreviation replaces it.
  if (FormatSettings().CurrencyString == QLatin1String("?")) FormatSettings().CurrencyString = QStringLiteral("р.");
  return true;
}

// True when the login is settled, with or without the dialog; false makes SessionOpen fail and
// ends the start.
bool TCustomArm::DecideLogin(QString& Alias, QString& Login, QString& Password) {
  const bool vosk = TokenInList(ProgramSwitches, QStringLiteral(";"), QStringLiteral("Vosk"));
  bool skip = vosk;
  if (StoredPassword) {
    TAmbSqlIniFile* store = SettingsStore();
    Password = UnprotectSecret(store->ReadString(QStringLiteral("boot"), QStringLiteral("Password"), QString()));
    // Quotes around the stored text are not part of the password: 'abc' in quotes, five
    // characters, gives the three inside.
    if (Password.startsWith(QLatin1Char('"')) || Password.startsWith(QLatin1Char('\'')))
      Password = Password.mid(1, Password.size() - 2);
    // Replaces the value set above: with StoredPassword the login and password must both be there
    // to skip the dialog. A protected password that this user's key did not make comes back empty
    // and so does not skip it.
    skip = !Login.isEmpty() && !Password.isEmpty();
  }
  // The recent-users text names the last user first: without the dialog that is the login.
  if (skip) {
    // "user1,user2" gives "user1".
    Login = Login.section(QLatin1Char(','), 0, 0);
    return true;
  }
  TAmbDatabase* db = Database();
  // Choosing an alias needs the dialog, and the program "UsrAdm" asks even on an alias that could
  // log in without a password.
  const bool alwaysAsk =
      GlbPasswordWithAlias || ProgramId.compare(QLatin1String("UsrAdm"), Qt::CaseInsensitive) == 0;
  if (!alwaysAsk && UsesIntegratedSecurity(*db)) {
    // The alias's own user logs in (none with the platform's integrated security: the
    // operating-system user does).
    Login = db->IsIntegratedSecurity() ? QString() : db->ParamValue(QStringLiteral("User ID"));
    return true;
  }
  // ConnectDatabase reads this flag: after a failed connection it asks again only for a login that
  // came from the dialog.
  FLoginTyped = AskLogin(Alias, Login, Password);
  return FLoginTyped;
}

// Serves both the first question and the repeats from ConnectDatabase. The texts go in as starting
// values and come back as the user's answers; the dialog itself is built by the function passed to
// ShowLoginDialog.
bool TCustomArm::AskLogin(QString& Alias, QString& Login, QString& Password) {
  return ShowLoginDialog([] { return new TPasswordDlg(TAmbApplication::MainForm()); }, GlbPasswordWithAlias, Alias,
                         QString(), Password, Login);
}
