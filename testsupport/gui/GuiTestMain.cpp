// main() of the suite's window tests: the suite's application object on the offscreen platform.
#include "AmbApplication.h"
#include "GuiTest.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// An answer for a modal window that never opened would answer the next case's first window.
class TModalAnswerSweeper : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& Info) override {
    if (const int left = amb::test::cancelModalAnswers())
      std::fprintf(stderr, "%s.%s: %d answer(s) for a modal window that never opened dropped\n", Info.test_suite_name(),
                   Info.name(), left);
    // A case whose program asked to end (a refused start) leaves every later event loop, and so
    // every modal window, returning at once: the application loop is run once to take it back.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, &QEventLoop::quit);
    if (probe.exec() == -1) {
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
      QCoreApplication::exec();
    }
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
  amb::test::installUnexpectedModalGuard();
  return RUN_ALL_TESTS();
}
