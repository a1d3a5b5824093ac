#pragma once
#include "AmbIniFile.h"
#include "ShellSettings.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A test with its own settings store ("paydoc.ini") and per-user file ("paydoc.usr") set as the
// shell's, removed again afterwards.
class ShellFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Store = std::make_unique<TAmbIniFile>(FDir.path() + QStringLiteral("/paydoc.ini"));
    User = std::make_unique<TAmbIniFile>(FDir.path() + QStringLiteral("/paydoc.usr"));
    SetShellSettingsStore(Store.get());
    SetShellUserSettingsFile(User.get());
  }
  void TearDown() override {
    SetShellSettingsStore(nullptr);
    SetShellUserSettingsFile(nullptr);
  }
  QString UserText() const {
    QFile f(User->FileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir FDir;
  std::unique_ptr<TAmbIniFile> Store;
  std::unique_ptr<TAmbIniFile> User;
};
