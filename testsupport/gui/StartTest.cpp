/*
 * Prepares the process for a program start on demo rows and clears what such a start leaves
 * behind. PrepareDemoStart makes a database, an alias to it and the settings file naming that
 * alias, for a program that then starts itself; OpenDemoWorkstation opens a workstation directly
 * and writes no settings file.
 */
#include "StartTest.h"

#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbLocalServer.h"
#include "AmbSchema.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "PgConnection.h"
#include "ShellSettings.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace amb::test {

void ResetStartState() {
  FreeSettingsStore();
  SetShellSettingsStore(nullptr);
  SetShellUserSettingsFile(nullptr);
  FreeCurrentDatabase();
  ResetSessionOpened();
  CloseAliasesFile();
  ArmTitle.clear();
  CurArmLabel.clear();
  SetCurrentPlace(QString());
  // Switches of the command line and of a settings file an earlier start read.
  ProgramSwitches.clear();
  GlbPasswordWithAlias = false;
}

bool WriteProgramIni(const QByteArray& Text) {
  QDir().mkpath(TAmbLocalServer::SettingsFolder());
  QFile store(QDir(TAmbLocalServer::SettingsFolder()).filePath(ProgramBaseName() + QStringLiteral(".ini")));
  // Truncate drops what an earlier case wrote, so the file holds Text alone.
  if (!store.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  store.write(Text);
  store.close();
  return true;
}

QString PrepareDemoStart(const QByteArray& ExtraIni, const QString& User) {
  const QString catalog = TestDatabase::CreateDemo();
  const QString conninfo = TestDatabase::AddAlias(QStringLiteral("Demo"), catalog, User);
  // ExtraIni lands right after the [Printer] keys, so lines without a section header of their own
  // fall into that section.
  if (!WriteProgramIni("[Aliases]\nMainDB=Demo\n[Printer]\nNoPrinterMessaged=1\n" + ExtraIni)) return {};
  return conninfo;
}

std::unique_ptr<TCustomArm> OpenDemoWorkstation(amb::pg::PgConnection& Admin) {
  AmbSchema::ApplyDemo(Admin);
  OpenTestWorkstation();
  return NewCurrentArm();
}

}  // namespace amb::test
