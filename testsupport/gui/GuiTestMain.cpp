// main() of the suite's window tests: the suite's application object on the offscreen platform.
#include "AmbApplication.h"
#include "TestEnvironment.h"
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  amb::test::UseRunTempFolder();
  QTemporaryDir home;
  amb::test::PreparePrivateFolders(home);
  amb::test::NestChildrenTempIn(home);
  TAmbApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
