// The busy window of long SQL runs.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "GaugeMessageForm.h"
#include "GuiTest.h"
#include "MessageForm.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class GaugeTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Query.SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    StopGauge();
    Query.Close();
    FreeCurrentDatabase();
  }
  bool Step(const QString& Sql) {
    Query.SQL().Assign({Sql});
    return GaugeRunStep(&Query);
  }
  TAmbQuery Query;
};

TEST_F(GaugeTest, WindowAndSteps) {
  StartGauge(5);
  ASSERT_NE(GaugeMessageForm, nullptr);
  TGaugeMessageForm* form = GaugeMessageForm;
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Gauge->geometry(), QRect(37, 43, 216, 25));
  EXPECT_EQ(form->Timer->interval(), 200);
  EXPECT_EQ(form->LProcess->text(), QString::fromUtf8("Идет процесс обработки данных"));
  EXPECT_TRUE(form->BtnCancel->isDefault());
  EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/gauge.png")));
  EXPECT_TRUE(Step(QStringLiteral("SELECT 1")));
  EXPECT_TRUE(Step(QStringLiteral("CREATE TEMP TABLE tmp_gauge (a int)")));

  // The bar moves by the step and starts again past its maximum.
  SetGaugeValue(form->Gauge, 0, 0);
  SetGaugeValue(form->Gauge, 1, 12);
  SetGaugeValue(form->Gauge, 2, 10);
  form->TimerTick();
  EXPECT_EQ(form->Gauge->value(), 2);

  // A start while a window is shown replaces it.
  StartGaugeOnTop(1);
  EXPECT_NE(GaugeMessageForm, nullptr);
  EXPECT_TRUE(GaugeMessageForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  StopGauge();
  EXPECT_EQ(GaugeMessageForm, nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A failing step closes the window and stops the run although the user did nothing.
TEST_F(GaugeTest, FailingStepStops) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  StartGauge(1);
  EXPECT_FALSE(Step(QStringLiteral("SELECT * FROM no_such_table_here")));
  EXPECT_EQ(GaugeMessageForm, nullptr);
  EXPECT_TRUE(GaugeCancelled);
  EXPECT_EQ(prompter.Texts().size(), 1);
  // The next run starts afresh.
  StartGauge(1);
  EXPECT_FALSE(GaugeCancelled);
  EXPECT_TRUE(Step(QStringLiteral("SELECT 1")));
}

// "Отмена" pressed while a step runs is seen when the step returns; closing the window by
// Alt+F4 counts the same.
TEST_F(GaugeTest, CancelDuringStep) {
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton);
    StartGauge(1);
    TGaugeMessageForm* form = GaugeMessageForm;
    QTimer::singleShot(0, form, [form, byButton] {
      if (byButton) form->BtnCancel->click();
      else form->close();
    });
    // The click waits in the queue while the statement runs.
    EXPECT_FALSE(Step(QStringLiteral("SELECT pg_sleep(0.05)")));
    EXPECT_TRUE(GaugeCancelled);
    StopGauge();
  }
}

}  // namespace
