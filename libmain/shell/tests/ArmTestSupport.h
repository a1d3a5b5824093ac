#pragma once
// A workstation for tests and the set-up that every start test needs: a settings file written
// beforehand, the session state of the process put back afterwards.
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "SessionSettings.h"
#include "ShellSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace armtest {

// Records the steps it runs and the exit it asks for instead of ending the test process.
class TTestArm : public TCustomArm {
public:
  QStringList Steps;
  int TerminateCode = -1;
  TAmbLocalServer::TOptions Embedded;
  bool UseEmbeddedOptions = false;

  bool OpenSession() override { Steps << QStringLiteral("OpenSession"); return TCustomArm::OpenSession(); }
  bool ConnectDatabase() override { Steps << QStringLiteral("ConnectDatabase"); return TCustomArm::ConnectDatabase(); }
  bool LoadRights() override { Steps << QStringLiteral("LoadRights"); return TCustomArm::LoadRights(); }
  bool ResolveWorkstationPlace() override {
    Steps << QStringLiteral("ResolveWorkstationPlace");
    return TCustomArm::ResolveWorkstationPlace();
  }
  void CreateSections() override { Steps << QStringLiteral("CreateSections"); TCustomArm::CreateSections(); }
  bool LoadSections() override { Steps << QStringLiteral("LoadSections"); return TCustomArm::LoadSections(); }
  bool InitProgramObjects() override { Steps << QStringLiteral("InitProgramObjects"); return true; }
  bool OpenSections() override { Steps << QStringLiteral("OpenSections"); return TCustomArm::OpenSections(); }
  bool LoadSectionSettings() override {
    Steps << QStringLiteral("LoadSectionSettings");
    return TCustomArm::LoadSectionSettings();
  }
  void OnRightsLoaded(TUsrRights& Rights) override {
    Steps << QStringLiteral("OnRightsLoaded");
    TCustomArm::OnRightsLoaded(Rights);
  }

protected:
  void TerminateApplication(int Code) override { TerminateCode = Code; }
  TAmbLocalServer::TOptions EmbeddedServerOptions() override {
    return UseEmbeddedOptions ? Embedded : TCustomArm::EmbeddedServerOptions();
  }
};

inline QString StorePath() {
  return QDir(TAmbLocalServer::SettingsFolder()).filePath(ProgramBaseName() + QStringLiteral(".ini"));
}

// A settings file of "[Section]\nKey=Value" lines, written before the start opens it.
inline void WriteStore(const QString& Text) {
  QFile f(StorePath());
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(Text.toUtf8());
}

inline QString ReadStore(const QString& Section, const QString& Ident) {
  TAmbIniFile ini(StorePath());
  return ini.ReadString(Section, Ident, QStringLiteral("<none>"));
}

// Everything a start leaves behind in the process.
inline void ResetProcessState() {
  FreeSettingsStore();
  SetShellSettingsStore(nullptr);
  SetShellUserSettingsFile(nullptr);
  FreeCurrentDatabase();
  ResetSessionOpened();
  ClearArmSections();
  CloseAliasesFile();
  GlbPasswordWithAlias = false;
  GlbPasswordSelectUsers = false;
  ShowLastUsers = false;
  LockLoginName = false;
  StoredPassword = false;
  PerUserFolder = false;
  ProgramId.clear();
  ArmTitle.clear();
  CurArmLabel.clear();
  ReportTemplateEditing = true;
  TAmbApplication::SetRawArguments({QStringLiteral("amb_shell_tests")});
}

// A private PostgreSQL cluster in a short /tmp folder (handed to postgres when we are root),
// stopped and removed with the object.
class TPrivateCluster {
public:
  TPrivateCluster() {
    QByteArray tmpl("/tmp/amb-XXXXXX");
    if (!::mkdtemp(tmpl.data())) return;
    FBase = QString::fromLocal8Bit(tmpl);
    if (::geteuid() == 0) {
      const passwd* pw = getpwnam("postgres");
      if (pw && ::chown(tmpl.constData(), pw->pw_uid, pw->pw_gid) != 0) FBase.clear();
    }
    Options.DataDir = FBase + QStringLiteral("/data");
    Options.SocketDir = FBase;
    Options.LockFile = FBase + QStringLiteral("/lock");
    Options.LogFile = FBase + QStringLiteral("/log");
    Options.AsPostgres = ::geteuid() == 0;
    Options.Throwaway = true;
  }
  ~TPrivateCluster() {
    if (FBase.isEmpty()) return;
    try {
      TAmbLocalServer(Options).Stop(true);
    } catch (const EAmbError&) {
    }
    QDir(FBase).removeRecursively();
  }
  TPrivateCluster(const TPrivateCluster&) = delete;
  TPrivateCluster& operator=(const TPrivateCluster&) = delete;

  bool Valid() const { return !FBase.isEmpty(); }
  TAmbLocalServer::TOptions Options;

private:
  QString FBase;
};

}  // namespace armtest
