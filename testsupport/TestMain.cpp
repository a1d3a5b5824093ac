// main() of the suite's non-GUI test programs.
#include "TestEnvironment.h"
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  amb::test::UseRunTempFolder();
  QTemporaryDir home;
  amb::test::PreparePrivateFolders(home);
  amb::test::NestChildrenTempIn(home);
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
