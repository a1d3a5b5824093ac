#include "StartTest.h"

#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "SessionSettings.h"
#include "ShellSettings.h"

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
}

bool WriteProgramIni(const QByteArray& Text) {
  QDir().mkpath(TAmbLocalServer::SettingsFolder());
  QFile store(QDir(TAmbLocalServer::SettingsFolder()).filePath(ProgramBaseName() + QStringLiteral(".ini")));
  if (!store.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  store.write(Text);
  store.close();
  return true;
}

}  // namespace amb::test
