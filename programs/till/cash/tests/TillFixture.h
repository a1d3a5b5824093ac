#pragma once
#include "AmbSqlIniFile.h"
#include "EntryPagesFixture.h"

#include <QtCore/QTemporaryDir>

namespace tilltest {

// The entry pages' database with the case's own settings store in a temporary folder.
class SettingsStoreTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(OpenSettingsStore(Dir.path()));
    OpenUserSettingsFile();
  }
  void TearDown() override {
    FreeSettingsStore();
    EntryPagesTest::TearDown();
  }
  QTemporaryDir Dir;
};

}  // namespace tilltest
