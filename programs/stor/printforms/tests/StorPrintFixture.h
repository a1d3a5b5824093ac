#pragma once
// The stock print cases on the real test cluster: the case's rows written behind the program's
// back, then the stock section at workplace "W1" with the settings store in the case's folder,
// the print hooks, a fake office printer, and the previews printing into a box; and the print
// parameter windows answered.
#include "../../core/tests/StorArmStart.h"
#include "AmbPreviewBox.h"
#include "Firm.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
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

class StorPrintTest : public ::testing::Test {
protected:
  // The rows of the cases, written before the database is opened.
  virtual QString FixtureSql() const = 0;

  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(FixtureSql());
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    InstallPrompterHooks();
    InstallLibMainHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    Section = StartStorArm(Arm, Db, QStringLiteral("W1"));
    ASSERT_NE(Section, nullptr);
  }
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    ReplacePreviewPrinter(FPrevious);
    Arm.reset();
    ResetFirmState();
    ResetStorRepCfg();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Temp;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  TFakePrinterBackend Office{{prtest::Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

}  // namespace stortest
