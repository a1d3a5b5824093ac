#pragma once
#include "AmbLocalServer.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TAmbDatabase;
class TCustomArm;
class TCustomArmSection;
class TCustomRef;
class TUsrRights;
class TVirtualArm;

// A section class: makes a new section object of that class.
using TArmSectionClass = std::function<TCustomArmSection*()>;

template <class T>
TArmSectionClass ArmSectionClass() {
  return [] { return static_cast<TCustomArmSection*>(new T); };
}

// One named part of a workstation (accounting, bank, payments ...) with its own options,
// bound to one database.
class TCustomArmSection {
public:
  TCustomArmSection();
  virtual ~TCustomArmSection();
  TCustomArmSection(const TCustomArmSection&) = delete;
  TCustomArmSection& operator=(const TCustomArmSection&) = delete;

  TVirtualArm* Arm() const { return FArm; }
  const QString& Name() const { return FName; }
  // Follows Name while the two are equal.
  QString Caption;
  TAmbDatabase* Database() const { return FDatabase; }
  QString GetDatabaseName() const;

  // Raises "Секция <Name> уже есть" when another section of the workstation has the name.
  virtual void SetSectionName(const QString& Name);
  virtual bool GetModified() const { return FModified; }
  virtual void SetModified(bool Value) { FModified = Value; }
  bool Modified() const { return GetModified(); }
  virtual bool LoadSettings() { return true; }
  virtual void SaveSettings() {}
  // The section's settings window; true when it was confirmed.
  virtual bool EditSettings() { return true; }
  virtual void SetDatabase(TAmbDatabase* Database) { FDatabase = Database; }
  // Once during the start, with the section's database current.
  virtual bool Open() { return true; }
  // At stop.
  virtual void Close() {}
  virtual bool LoadOrConfigure();
  virtual bool OwnsReference(int RefNumber) { (void)RefNumber; return false; }

  // EditSettings, then SaveIfModified when it was confirmed.
  bool Configure();
  void SaveIfModified();

private:
  friend class TVirtualArm;
  TVirtualArm* FArm = nullptr;
  QString FName;
  bool FModified = false;
  TAmbDatabase* FDatabase = nullptr;
};

// A registered section: its class, its unique name and caption.
struct TRegSection {
  TArmSectionClass SectionClass;
  QString Name;
  QString Caption;
};

// The sections the programs declare before the workstation creates them; lives for the process.
const std::vector<TRegSection>& RegSections();
// Nothing without a class; raises "Секция <Name> уже зарегистрирована" for a name taken
// (ignoring case).
void RegisterArmSection(const TArmSectionClass& SectionClass, const QString& Name, const QString& Caption);
// Registers each of Sections whose name is not taken yet (ignoring case), so a program may declare
// its sections again without error.
void RegisterArmSectionsOnce(const std::vector<TRegSection>& Sections);
// Forgets every registration (tests).
void ClearArmSections();

// The bare workstation: sections, command-line switches, label, title and the database that
// holds a reference.
class TVirtualArm : public QObject {
  Q_OBJECT
public:
  explicit TVirtualArm(QObject* Owner = nullptr);
  ~TVirtualArm() override;

  // The command-line switches: each parameter trimmed, one leading "-" or "/" dropped, trimmed
  // again; empty ones left out.
  QStringList Switches;
  QString ArmLabel;

  // Reads Switches from the parameters (the program path first, as in argv).
  void ReadSwitches(const QStringList& Arguments);
  // The switch's exact word is one of the parameters (ignoring case).
  bool HasSwitch(const QString& Name) const;

  TCustomArmSection* AddSection(const TArmSectionClass& SectionClass, const QString& Name);
  TCustomArmSection* FindSection(const QString& Name) const;
  TCustomArmSection* SectionByName(const QString& Name) const;
  int SectionCount() const { return int(FSections.size()); }
  TCustomArmSection* GetSection(int Index) const { return FSections.at(size_t(Index)).get(); }

  virtual QString GetLoginName();
  // The process's current database; raises "Нет текущей базы не создана" without one.
  virtual TAmbDatabase* GetDatabase();
  // The database of the first section that owns the reference, else GetDatabase.
  virtual TAmbDatabase* GetReferenceDatabase(int RefNumber);
  TAmbDatabase* Database() { return GetDatabase(); }
  TCustomRef* RefByNumber(int RefNumber);
  QString GetDatabaseName();
  void SetDatabaseName(const QString& Name);
  int DatabaseCount() const;
  TAmbDatabase* DatabaseAt(int Index) const;

  QString GetTitle() const;
  // Also the main window's caption when there is one.
  void SetTitle(const QString& Title);
  QString GetArmLabel() const;
  void SetArmLabel(const QString& Label);

protected:
  std::vector<std::unique_ptr<TCustomArmSection>> FSections;
};

// The current workstation; nullptr before SetAsCurrent and after it is destroyed.
TVirtualArm* CurrentVirtualArm();
TCustomArm* CurrentArm();

// What the program file says about itself (empty without version information).
struct TArmVersionInfo {
  QString ProductName;
  QString VersionText;        // with the file's date
  QString VersionTextNoDate;  // "Версия 5.2 (Сборка 1.7)"
  QString FileVersion;
  QString Copyright;
  QString Comments;
};

// The workstation of a program: its start sequence is a chain of virtual steps that the
// program's subclass extends. A False from any step ends the start and the program.
class TCustomArm : public TVirtualArm {
  Q_OBJECT
public:
  explicit TCustomArm(QObject* Owner = nullptr);
  ~TCustomArm() override;

  bool Started = false;
  bool UseAwpSettings = false;
  QString AwpGroup;
  QString ProductName, VersionText, FileVersion, Copyright, Comments;
  // The head's and the chief accountant's names of the current legal entity, put under documents.
  QString HeadName, ChiefAccName;
  // The version text without the date, for the command-line help.
  QString VersionTextNoDate;

  // Filled by the version unit; without it the version fields stay empty.
  static std::function<bool(TArmVersionInfo&)> ReadVersionInfo;

  void SetAsCurrent();
  // The start wrapper the main window calls when it is first shown.
  bool RunStart();
  int GetUserCode();
  // The process's exit code after a failed start (0 while none failed).
  int ExitCode() const { return FExitCode; }

  TAmbDatabase* GetDatabase() override;
  using TVirtualArm::GetTitle;

  virtual bool LoadSections();
  virtual bool OpenSession();
  virtual bool LoadRights();
  virtual bool ConnectDatabase();
  virtual bool ResolveWorkstationPlace();
  // True when the start must stop (the help window was shown).
  virtual bool HandleCommandLine();
  virtual void OnRightsLoaded(TUsrRights& Rights);
  virtual void CreateSections();
  virtual bool InitReferences() { return true; }
  virtual bool OpenSections();
  virtual bool InitProgramObjects() { return true; }
  virtual bool EditProgramSettings() { return true; }
  virtual bool LoadSectionSettings();
  virtual void SaveSectionSettings();
  virtual bool TableExists(const QString& Name);
  // Name=help text pairs of the command-line switches; programs append theirs.
  virtual bool ListSwitches(QStringList& List);
  virtual void GetTitle(QString& Text);
  virtual bool Start();
  virtual void Stop();
  virtual void HandleException(QObject* Sender, const std::exception& E);
  virtual void ShowException(const std::exception& E);
  virtual void AfterLogin(QString& Password) { (void)Password; }

  // The help window with the switches of List.
  void ShowCommandLineHelp(const QStringList& List);
  // The lines of the help window and its caption.
  QStringList CommandLineHelpLines(const QStringList& List) const;
  QString CommandLineCaption() const;
  // Every section's Close, with its database current.
  void CloseSections();

protected:
  // The embedded default database's cluster (the user's private one).
  virtual TAmbLocalServer::TOptions EmbeddedServerOptions();
  // The private cluster runs (started or joined), the default database exists with its schema
  // and demo rows, and its alias is written; answers the alias.
  QString UseEmbeddedDefault();
  // The alias points at the private cluster's socket folder (or is the default alias missing
  // from the alias file).
  bool IsEmbeddedAlias(const QString& Alias);
  // Tells the application to end with Code once its event loop runs.
  virtual void TerminateApplication(int Code);

private:
  bool DoStart();
  bool SessionOpen();
  bool DecideLogin(QString& Alias, QString& Login, QString& Password);
  // The login dialog of the workstation (its alias shown where logins go with an alias).
  bool AskLogin(QString& Alias, QString& Login, QString& Password);
  // The clerk typed the login into the dialog: a refused connection asks it again.
  bool FLoginTyped = false;
  bool FSessionOpened = false;
  bool FSessionResult = false;
  int FExitCode = 0;
  QString FRightsDatabase;
};

// The program's parameters as they were given, before Qt took its own options out of argv
// (TAmbApplication records them); else QCoreApplication::arguments().
QStringList ProgramArguments();

// Lets a test open the session again in the same process.
void ResetSessionOpened();
