// main() of the suite's non-GUI test programs.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

// The order matters: TMPDIR is chosen before home is made in it, and children's files can be
// nested only once home exists.
int main(int argc, char** argv) {
  amb::test::UseRunTempFolder();
  QTemporaryDir home;
  amb::test::PreparePrivateFolders(home);
  amb::test::NestChildrenTempIn(home);
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  amb::test::InstallDatabaseRenewal();
  return RUN_ALL_TESTS();
}
