// main() of the suite's window tests: the suite's application object on the offscreen platform.
#include "AmbApplication.h"
#include "GuiTest.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// An answer for a modal window that never opened would answer the next case's first window.
class TModalAnswerSweeper : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& Info) override {
    if (const int left = amb::test::cancelModalAnswers())
      std::fprintf(stderr, "%s.%s: %d answer(s) for a modal window that never opened dropped\n", Info.test_suite_name(),
                   Info.name(), left);
  }
};

}  // namespace

int main(int argc, char** argv) {
  amb::test::UseRunTempFolder();
  QTemporaryDir home;
  amb::test::PreparePrivateFolders(home);
  amb::test::NestChildrenTempIn(home);
  TAmbApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  amb::test::InstallDatabaseRenewal();
  ::testing::UnitTest::GetInstance()->listeners().Append(new TModalAnswerSweeper);
  return RUN_ALL_TESTS();
}
