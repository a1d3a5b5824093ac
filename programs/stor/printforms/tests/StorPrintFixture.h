#pragma once
// The stock print cases on the real test cluster: the case's rows written behind the program's
// back, then the stock section at workplace "W1" with the settings store in the case's folder,
// the print hooks, a fake office printer, and the previews printing into a box; and the print
// parameter windows answered.
#include "../../core/tests/StorArmStart.h"
#include "Firm.h"
#include "PrintFormFixture.h"
#include "PrintTestSupport.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <functional>

namespace stortest {

// Each modal window of class T that comes up while Timer runs is given to Answer once.
template <class T>
void AnswerEachModal(QTimer& Timer, std::function<void(T*)> Answer) {
  Timer.setInterval(5);
  QObject::connect(&Timer, &QTimer::timeout, [Answer] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!d || d->property("Answered").toBool()) return;
    d->setProperty("Answered", true);
    Answer(d);
  });
}

// Command triggered, each modal window of class T it shows given to Answer once; answers how
// many there were.
template <class T>
int AnswerWhile(QAction* Command, std::function<void(T*)> Answer) {
  int count = 0;
  QTimer timer;
  AnswerEachModal<T>(timer, [&count, Answer](T* Window) {
    ++count;
    Answer(Window);
  });
  timer.start();
  Command->trigger();
  timer.stop();
  return count;
}

class StorPrintTest : public amb::test::PrintFormTest {
protected:
  // The rows of the cases, written before the database is opened.
  virtual QString FixtureSql() const = 0;

  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(FixtureSql());
    OpenPrintEnvironment();
    if (HasFatalFailure()) return;
    Db = CurrentDatabase();
    Section = StartStorArm(Arm, Db, QStringLiteral("W1"));
    ASSERT_NE(Section, nullptr);
  }
  void TearDown() override {
    Arm.reset();
    ResetFirmState();
    ResetStorRepCfg();
    ClosePrintEnvironment();
  }

  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  TFakePrinterBackend Office{{prtest::Printer("Office")}};
};

}  // namespace stortest
