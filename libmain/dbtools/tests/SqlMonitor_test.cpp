/*
 * Checks the SQL monitor from the recording of a statement to its display, filtering, saving and
 * deletion. A statement that runs while the hooks are on is stored in SqlMonitorData(), in order
 * and with its number, times and error text; the window's list then shows those that pass the
 * filter, and failed ones regardless of it. The stored items outlive the window, which can be
 * deleted and made anew over them. Many checks therefore compare two numbers, that of the stored
 * items and that of the listed rows. Dialogs and file names are answered by handlers queued before
 * the click that needs them.
 */
#include "DbToolsTestSupport.h"
#include "FormSQLcall.h"
#include "MonFltForm.h"
#include "SqlEditor.h"
#include "TextCodec.h"

#include "AmbApplication.h"
#include "AmbSqlIniFile.h"
#include "StrUtils.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <thread>

using namespace dbtoolstest;

namespace {

// Ranges are expanded, zeros dropped and repeated numbers kept at their first place only:
// "3,3,2-3" gives 3, then 2, and the closing 3 is known already. A range that runs backwards
// yields just its start, so "5-3" is 5. An empty text is valid and means an empty list; a letter
// or a semicolon makes the whole text invalid.
TEST(SqlMonitorFilter, NumberListsExpandOrAreRefused) {
  struct Case {
    const char* Text;
    bool Valid;
    const char* List;
  } cases[] = {
      {"2,5-7", true, "2,5,6,7"}, {"5-3", true, "5"},   {"1,a", false, ""},     {"", true, ""},
      {"-3", true, "3"},          {"0,1", true, "1"},  {"3,3,2-3", true, "3,2"}, {"1;2", false, ""},
  };
  for (const Case& c : cases) {
    // Starts with other content, so a valid text has to replace it; the empty text must leave an
    // empty list and not "old".
    QString list = QStringLiteral("old");
    EXPECT_EQ(ExpandNumberList(QString::fromLatin1(c.Text), list), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_EQ(list, QString::fromLatin1(c.List)) << c.Text;
    }
  }
}

// Milliseconds are rounded to whole seconds, halves upwards, before they are compared. With
// TimeComp 3 and Time 2, 2600 ms count as 3 and pass, 2400 ms count as 2 and do not. A TimeComp of
// 0 compares nothing, so even 0 ms pass against 9.
TEST(SqlMonitorFilter, DurationsRoundToWholeSeconds) {
  struct Case {
    int Comp;
    int Time;
    qint64 Ms;
    bool Passes;
  } cases[] = {
      {3, 2, 2600, true}, {3, 2, 2400, false}, {1, 3, 2500, true}, {2, 3, 2500, false},
      {4, 1, 499, true},  {5, 1, 500, true},   {6, 0, 600, false}, {0, 9, 0, true},
  };
  for (const Case& c : cases) {
    TFltRec f;
    f.TimeComp = c.Comp;
    f.Time = c.Time;
    EXPECT_EQ(PassesTime(f, c.Ms), c.Passes) << c.Comp << " " << c.Time << " " << c.Ms;
  }
}

TEST_F(MonitorTest, FailedStatementIsListedEvenWhenTheFilterHidesIt) {
  TFltRec filter;
  filter.Find = QStringLiteral("nothing_like_this");
  SetFilter(filter);
  EXPECT_TRUE(Run(QStringLiteral("SELECT 1"), true));
  EXPECT_FALSE(Run(QStringLiteral("SELECT * FROM no_such_table"), true));
  EXPECT_FALSE(Run(QStringLiteral("UPDATE no_such_table SET a = 1")));
  ASSERT_EQ(Rows().size(), 2);
  // The first listed row is number 2: the hidden SELECT 1 is stored too and has used up number 1.
  EXPECT_TRUE(Rows()[0].startsWith(U(" Запрос № 2    !Ошибка! "))) << Rows()[0];
  EXPECT_TRUE(Rows()[1].startsWith(U(" Запрос № 3    !Ошибка! "))) << Rows()[1];
  EXPECT_FALSE(Form->ReqList->item(0)->icon().isNull());
  EXPECT_EQ(Form->StatusPanels[1]->text(), U("Запрос: 3"));
  // Selecting a row is what fills the error and statement panes read below.
  Form->ReqList->setCurrentRow(0);
  EXPECT_TRUE(Form->eErr->toPlainText().contains(QStringLiteral("no_such_table")));
  EXPECT_TRUE(Form->eSql->toPlainText().startsWith(U("/* Запрос № 2  "))) << Form->eSql->toPlainText();
  EXPECT_TRUE(Form->eSql->toPlainText().endsWith(QStringLiteral("SELECT * FROM no_such_table")));
}

// The only moment to look at a running statement is from within it, so a DO block raises a notice
// and the hook for notices reads the window meanwhile.
TEST_F(MonitorTest, RunningStatementIsCountedButNotListed) {
  QString countWhileRunning;
  // No list can have -1 rows, so a hook that never ran is not mistaken for an empty list.
  int rowsWhileRunning = -1;
  // The monitor's own handler is kept and called first; without that call the notice would not be
  // stored with its statement, which the last check relies on.
  auto record = AmbHooks::MonitorNotice;
  AmbHooks::MonitorNotice = [&](TAmbVirtualDatabase* db, const QString& text) {
    record(db, text);
    countWhileRunning = Form->StatusPanels[1]->text();
    rowsWhileRunning = Form->ReqList->count();
  };
  EXPECT_TRUE(Run(U("DO $$BEGIN RAISE NOTICE 'шаг первый'; END$$")));
  EXPECT_EQ(countWhileRunning, U("Запрос: 1"));
  EXPECT_EQ(rowsWhileRunning, 0);
  ASSERT_EQ(Rows().size(), 1);
  EXPECT_TRUE(Rows()[0].contains(U("(Время выполнения 00:00:"))) << Rows()[0];
  // The notice is kept with the statement that caused it.
  EXPECT_TRUE(Form->eErr->toPlainText().contains(U("шаг первый"))) << Form->eErr->toPlainText();
}

TEST_F(MonitorTest, NumbersFilterFromTheDialog) {
  for (int i = 1; i <= 7; ++i) ASSERT_TRUE(Run(QStringLiteral("SELECT %1").arg(i), true));
  ASSERT_EQ(Rows().size(), 7);
  amb::test::ScriptedPrompter prompter;
  // For the message that refuses the first list; it appears while the filter dialog is open.
  prompter.Answer(IDOK);
  bool stayedOpen = false;
  auto setNumbers = [](QWidget* w, const QString& text) { w->findChild<QComboBox*>(QStringLiteral("eNum"))->setEditText(text); };
  amb::test::onModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), U("Фильтр запросов"));
    setNumbers(w, QStringLiteral("1,a"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
    // Still the active modal window after OK, so the refused list has neither closed the dialog
    // nor been taken over.
    stayedOpen = QApplication::activeModalWidget() == w;
    setNumbers(w, QStringLiteral("2,5-7"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
  });
  // Returns once the dialog is closed, so the filter is in force for the checks that follow.
  Form->nFilter->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Неаправильный формат списка номеров")});
  EXPECT_EQ(RowNumbers(), (QList<int>{2, 5, 6, 7}));
  EXPECT_EQ(Form->StatusPanels[3]->text(), U("Фильтр: Включен"));

  amb::test::onModal([&](QWidget* w) {
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("eNum"))->currentText(), QStringLiteral("2,5-7"));
    setNumbers(w, QStringLiteral("5-3"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
  });
  Form->nFilter->trigger();
  EXPECT_EQ(RowNumbers(), QList<int>{5});
  // The newest entry comes first, and the refused "1,a" has not been kept.
  EXPECT_EQ(MonFltHistory().Num, (QStringList{QStringLiteral("5-3"), QStringLiteral("2,5-7")}));
}

TEST_F(MonitorTest, DurationFilterRoundsHalfSecondsUp) {
  TFltRec filter;
  filter.TimeComp = 3;
  filter.Time = 2;
  SetFilter(filter);
  const QDateTime t0 = QDateTime::currentDateTime();
  // Two readings for each statement, start and end: the first takes 2.6 seconds and rounds to 3,
  // the second 2.4 and rounds to 2. With "3, 2" as the filter only the first is listed, though
  // both are counted.
  QList<QDateTime> ticks{t0, t0.addMSecs(2600), t0.addSecs(10), t0.addSecs(10).addMSecs(2400)};
  // Falls back to the real time when the list is used up, as takeFirst() must not be called on an
  // empty list.
  TSqlData::Clock = [&ticks] { return ticks.isEmpty() ? QDateTime::currentDateTime() : ticks.takeFirst(); };
  ASSERT_TRUE(Run(QStringLiteral("SELECT 'slow'"), true));
  ASSERT_TRUE(Run(QStringLiteral("SELECT 'quick'"), true));
  ASSERT_EQ(Rows().size(), 1);
  EXPECT_TRUE(Rows()[0].startsWith(U(" Запрос № 1   "))) << Rows()[0];
  // The caption keeps the exact milliseconds; rounding is for the filter alone.
  EXPECT_TRUE(Rows()[0].contains(U("(Время выполнения 00:00:02:600)"))) << Rows()[0];
  EXPECT_EQ(Form->StatusPanels[1]->text(), U("Запрос: 2"));
}

TEST_F(MonitorTest, ParameterUsedTwiceIsExpandedAtItsFirstPlaceOnly) {
  auto run = [] {
    TAmbQuery q;
    q.SetParamCheck(true);
    // One name is the beginning of the other, so a plain text replacement of :p would also damage
    // :pp.
    q.SQL().SetText(QStringLiteral("SELECT :p AS a, :pp AS b, :p AS c"));
    q.ParamByName(QStringLiteral("p")).Value = 5;
    q.ParamByName(QStringLiteral("pp")).Value = QStringLiteral("x");
    RunQuery(&q, true);
  };
  // The choice counts when a statement is recorded. The first run gets its values written into the
  // text, the second keeps the names and lists the values in a comment ahead of it, and both can
  // be compared afterwards.
  Form->nParams->setChecked(true);
  run();
  Form->nParams->setChecked(false);
  run();
  ASSERT_EQ(SqlMonitorData().Count(), 2);
  EXPECT_TRUE(Item(0)->DisplayText.endsWith(QStringLiteral("\nSELECT 5 AS a, 'x' AS b, :p AS c"))) << Item(0)->DisplayText;
  EXPECT_TRUE(Item(1)->DisplayText.endsWith(U("/* Параметры \np : 5\npp : 'x'\n*/\nSELECT :p AS a, :pp AS b, :p AS c")))
      << Item(1)->DisplayText;
}

TEST_F(MonitorTest, RecordContextIsKeptAndFilteredIgnoringCase) {
  TFltRec filter;
  filter.Kind = QStringLiteral("tablerec");
  filter.Action = U("выбор");
  SetFilter(filter);
  // Set just before the run that is meant to carry it, because the next recorded statement takes
  // it and clears it.
  SqlMonContext() = TQueryRec{QStringLiteral("TableRec"), QStringLiteral("UsrList"), U("Выбор")};
  ASSERT_TRUE(Run(QStringLiteral("SELECT 1 AS one"), true));
  // The context goes to the first statement only.
  EXPECT_TRUE(SqlMonContext().Kind.isEmpty());
  ASSERT_TRUE(Run(QStringLiteral("SELECT 2 AS two"), true));
  // Both statements are stored, but the second has no Kind and so fails the filter.
  ASSERT_EQ(Rows().size(), 1);
  EXPECT_TRUE(Item(0)->DisplayText.contains(U("Алиас Test */\n/*\nKind  : TableRec\nName  : UsrList\nAction  : Выбор\n*/\nSELECT 1 AS one")))
      << Item(0)->DisplayText;
  EXPECT_EQ(Item(1)->Kind, QString());
}

TEST_F(MonitorTest, StatementsOfASecondThreadAreAllRecorded) {
  // Declared before the worker and kept until after the join, so the connection named "Thread"
  // outlives the queries that find it by that name.
  auto other = amb::test::ConnectOnTest(QStringLiteral("Thread"));
  constexpr int kEach = 25;
  std::thread worker([] {
    for (int i = 0; i < kEach; ++i) {
      TAmbQuery q;
      q.SetDatabaseName(QStringLiteral("Thread"));
      q.SQL().SetText(QStringLiteral("SELECT 'thread', %1").arg(i));
      RunQuery(&q, true);
    }
  });
  // Runs at the same time as the worker, so both threads add to the monitor's data in mixed order;
  // the checks go by counts and not by positions.
  for (int i = 0; i < kEach; ++i) ASSERT_TRUE(Run(QStringLiteral("SELECT 'main', %1").arg(i), true));
  worker.join();
  // join() handles no events of this thread, so the event loop is given a turn before the window's
  // rows are counted.
  QTest::qWait(20);
  QApplication::processEvents();
  TSqlData& d = SqlMonitorData();
  ASSERT_EQ(d.Count(), 2 * kEach);
  int fromThread = 0;
  for (int i = 0; i < d.Count(); ++i) {
    EXPECT_TRUE(Item(i)->Finished()) << i;
    if (Item(i)->SqlText.contains(QStringLiteral("'thread'"))) ++fromThread;
  }
  EXPECT_EQ(fromThread, kEach);
  EXPECT_EQ(Rows().size(), 2 * kEach);
}

TEST_F(MonitorTest, SensitiveStatementKeepsItsSecretOutOfEveryOutput) {
  const QString secret = U("Secr3t-Пароль");
  amb::test::ScriptedPrompter prompter;
  QTemporaryDir dir;
  Form->nParams->setChecked(true);
  TAmbQuery q;
  // Has to be set before the query runs, as the text is masked while it is recorded and reported.
  q.Sensitive = true;
  // The cast fails on purpose: PostgreSQL repeats the offending value in its error message, so the
  // message needs masking as much as the statement.
  q.SQL().SetText(QStringLiteral("SELECT '%1'::int AS v").arg(secret));
  QStringList report;
  try {
    RunQuery(&q, true);
    FAIL() << "the statement should fail";
  } catch (const EQueryException& e) {
    EXPECT_FALSE(e.Message().contains(secret)) << e.Message();
    EXPECT_FALSE(e.SQL().join(QLatin1Char('\n')).contains(secret));
    EXPECT_TRUE(e.SQL().join(QLatin1Char('\n')).contains(QStringLiteral("'***'")));
    report = TFormSQLcall(e).ReportLines();
  }
  TAmbQuery p;
  p.Sensitive = true;
  p.SetParamCheck(true);
  p.SQL().SetText(QStringLiteral("SELECT length(:pw) AS n"));
  // The second way in is a parameter. Since nParams is ticked its value would be written into the
  // recorded text, where '***' has to stand instead.
  p.ParamByName(QStringLiteral("pw")).Value = secret;
  RunQuery(&p, true);
  // The server still gets the real value: its length comes back, not the 3 of the mask.
  EXPECT_EQ(p.Fields(0)->AsInteger(), secret.size());

  prompter.AnswerFile(dir.filePath(QStringLiteral("all.sql")));
  Form->SaveAll();
  QFile f(dir.filePath(QStringLiteral("all.sql")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString saved = TTextCodec::Win1251().Decode(f.readAll());
  ASSERT_EQ(SqlMonitorData().Count(), 2);
  QStringList outputs{saved, report.join(QLatin1Char('\n'))};
  // Gathers every text the monitor keeps for both statements, next to the saved file and the error
  // report, so one loop can search them all.
  for (int i = 0; i < 2; ++i) outputs << Item(i)->SqlText << Item(i)->DisplayText << Item(i)->ErrorText << Item(i)->Caption;
  for (const QString& out : outputs) EXPECT_FALSE(out.contains(secret)) << out;
  EXPECT_TRUE(saved.contains(QStringLiteral("length('***')"))) << saved;
  EXPECT_TRUE(saved.contains(U("/*Ошибка"))) << saved;
}

TEST_F(MonitorTest, SavingAllWritesErrorsAndGoInTheChosenCodePage) {
  amb::test::ScriptedPrompter prompter;
  QTemporaryDir dir;
  ASSERT_TRUE(Run(U("SELECT 'Запрос №1'"), true));
  ASSERT_FALSE(Run(QStringLiteral("SELECT nonsense FROM nowhere"), true));
  Form->nInsertGO->setChecked(true);
  // Unticked only after both statements were recorded; the stored texts keep their comments, as
  // the first check on the file shows.
  Form->nInsertComm->setChecked(false);
  // The same two items are written twice, so the files differ in their code page only. The sign №
  // exists in both, which lets one expected text serve for both.
  for (const bool dos : {false, true}) {
    Form->nSaveAsDos->setChecked(dos);
    const QString file = dir.filePath(dos ? QStringLiteral("dos.sql") : QStringLiteral("ansi.sql"));
    prompter.AnswerFile(file);
    Form->nSaveAll->trigger();
    EXPECT_EQ(prompter.Asked().last().Text, U("Сохранение запросов"));
    EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("sql"));
    EXPECT_EQ(prompter.LastFilter, U("Запрос *.sql|*.sql"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = dos ? OemToStr(bytes) : TTextCodec::Win1251().Decode(bytes);
    // Display texts were recorded with comments on.
    EXPECT_TRUE(text.startsWith(U("\r\n/* Запрос № 1  "))) << text;
    // Each statement is followed by its own GO, and the error stands in a comment ahead of the
    // statement that failed.
    EXPECT_TRUE(text.contains(U("SELECT 'Запрос №1'\r\nGO\r\n\r\n/*Ошибка\r\n"))) << text;
    EXPECT_TRUE(text.endsWith(QStringLiteral("SELECT nonsense FROM nowhere\r\nGO\r\n"))) << text;
    EXPECT_EQ(Form->Dir, dir.path());
  }
  prompter.AnswerFile(dir.filePath(QStringLiteral("one.sql")));
  Form->ReqList->setCurrentRow(0);
  Form->BtnSave->click();
  EXPECT_EQ(prompter.Asked().last().Text, U("Сохранение запроса"));
  QFile one(dir.filePath(QStringLiteral("one.sql")));
  ASSERT_TRUE(one.open(QIODevice::ReadOnly));
  // GO separates statements, so a file with a single one has none, even though nInsertGO is still
  // ticked.
  EXPECT_FALSE(TTextCodec::Win1251().Decode(one.readAll()).contains(QStringLiteral("GO")));
}

TEST_F(MonitorTest, DeletingRenumbersOnlyLaterCaptions) {
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(Run(QStringLiteral("SELECT %1").arg(i), true));
  Form->ReqList->setCurrentRow(2);
  Form->BtnDel->click();
  EXPECT_EQ(SqlMonitorData().Count(), 4);
  // Rows that remain keep the numbers they were recorded with; the list shows a gap where the
  // third was.
  EXPECT_EQ(RowNumbers(), (QList<int>{1, 2, 4, 5}));
  EXPECT_EQ(Form->ReqList->currentRow(), 1);
  EXPECT_TRUE(Item(2)->DisplayText.startsWith(U("/* Запрос № 4  ")));
  ASSERT_TRUE(Run(QStringLiteral("SELECT 6"), true));
  // A new number is the count of stored items plus one: four are left, so the sixth statement
  // becomes number 5, and two rows carry it. Numbers are thus no key for finding an item;
  // positions are.
  EXPECT_EQ(RowNumbers(), (QList<int>{1, 2, 4, 5, 5}));
  EXPECT_TRUE(Item(4)->DisplayText.startsWith(U("/* Запрос № 5  ")));
  QTest::keyClick(Form->ReqList, Qt::Key_Delete);
  EXPECT_EQ(SqlMonitorData().Count(), 4);
  Form->BtnClear->click();
  EXPECT_EQ(SqlMonitorData().Count(), 0);
  EXPECT_EQ(Form->ReqList->count(), 0);
  EXPECT_EQ(Form->StatusPanels[1]->text(), U("Запрос: 0"));
}

TEST_F(MonitorTest, StoppedMonitorRecordsNothingAndClosingStopsTheHooks) {
  Form->BtnOn->click();
  EXPECT_EQ(Form->BtnOn->text(), U("Пуск"));
  EXPECT_EQ(Form->StatusPanels[2]->text(), U("Статус: Выключен"));
  ASSERT_TRUE(Run(QStringLiteral("SELECT 1"), true));
  EXPECT_EQ(SqlMonitorData().Count(), 0);
  Form->BtnOn->click();
  EXPECT_EQ(Form->StatusPanels[2]->text(), U("Статус: Включен"));
  ASSERT_TRUE(Run(QStringLiteral("SELECT 1"), true));
  EXPECT_EQ(SqlMonitorData().Count(), 1);
  // Closing through the menu hides the window and takes the hooks off, but leaves the recorded
  // items, so the count stays at 1 after the next statement.
  Form->nExit->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(SqlMonitorHooksOn());
  ASSERT_TRUE(Run(QStringLiteral("SELECT 2"), true));
  EXPECT_EQ(SqlMonitorData().Count(), 1);
  // The window came back with its rows after being made anew.
  delete Form;
  Form = SqlMonitorForm();
  EXPECT_EQ(Rows().size(), 1);
  ToggleSqlMonitor();
  EXPECT_TRUE(Form->isVisible());
  EXPECT_TRUE(SqlMonitorHooksOn());
  // Shown and active: the toggle hides it; shown but not active: it comes up anew.
  Form->activateWindow();
  // The window system activates a window in its own time, so this waits up to 200 times 10 ms. The
  // toggle acts differently on an active and an inactive window, hence the ASSERT that follows.
  for (int i = 0; i < 200 && QApplication::activeWindow() != Form; ++i) QTest::qWait(10);
  ASSERT_EQ(QApplication::activeWindow(), Form);
  ToggleSqlMonitor();
  EXPECT_FALSE(Form->isVisible());
  QWidget other;
  other.show();
  Form->show();
  other.activateWindow();
  for (int i = 0; i < 200 && QApplication::activeWindow() != &other; ++i) QTest::qWait(10);
  ASSERT_EQ(QApplication::activeWindow(), &other);
  // Becomes null when the form is deleted. Comparing plain pointers would prove nothing, because
  // the new form may be given the same address.
  QPointer<TSqlMonForm> old(Form);
  ToggleSqlMonitor();
  EXPECT_TRUE(old.isNull());
  // The old pointer is dead after the toggle, so Form has to be fetched again before anything uses
  // it.
  Form = ExistingSqlMonitorForm();
  ASSERT_NE(Form, nullptr);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Rows().size(), 1);
}

TEST_F(MonitorTest, AutoStartNeedsTheSettingAndASettingsStore) {
  delete Form;
  QWidget main;
  TAmbApplication::SetMainForm(&main);
  // The decision to start is made once and then remembered; it is reset before each of the two
  // attempts, or the second would not look at the setting.
  ResetSqlMonitorAutoStart();
  FreeSettingsStore();
  ASSERT_TRUE(Run(QStringLiteral("SELECT 1"), true));
  // Without a settings store there is nothing to read, and the statement simply runs without a
  // monitor.
  EXPECT_EQ(ExistingSqlMonitorForm(), nullptr);
  ResetSqlMonitorAutoStart();
  ASSERT_TRUE(OpenSettingsStore());
  SettingsStore()->WriteBool(QStringLiteral("boot"), QStringLiteral("Monitor"), true);
  ASSERT_TRUE(Run(QStringLiteral("SELECT 1"), true));
  ASSERT_NE(ExistingSqlMonitorForm(), nullptr);
  // Started this way the monitor records in the background and does not put its window in front of
  // the user.
  EXPECT_FALSE(ExistingSqlMonitorForm()->isVisible());
  EXPECT_TRUE(SqlMonitorHooksOn());
  ASSERT_TRUE(Run(QStringLiteral("SELECT 2"), true));
  // The statement that started it is the first one recorded.
  ASSERT_EQ(SqlMonitorData().Count(), 2);
  EXPECT_EQ(Item(0)->SqlText, QStringLiteral("SELECT 1"));
  // The store outlives the test, so the flag is put back to keep later ones from starting a
  // monitor of their own.
  SettingsStore()->WriteBool(QStringLiteral("boot"), QStringLiteral("Monitor"), false);
  FreeSettingsStore();
  // The widget main is local, so the application must not keep a pointer to it past the end of the
  // test.
  TAmbApplication::SetMainForm(nullptr);
}

TEST_F(MonitorTest, Picture) {
  ASSERT_TRUE(Run(QStringLiteral("SELECT UsrCode, UsrName FROM UsrList ORDER BY UsrCode"), true));
  // Sets a column to itself for a code that is not expected to exist: it is there for its row in
  // the picture, not to change data.
  ASSERT_TRUE(Run(QStringLiteral("UPDATE UsrList SET Comm = Comm WHERE UsrCode = -1")));
  ASSERT_FALSE(Run(QStringLiteral("SELECT Code, Name\nFROM NoSuchReference\nWHERE Code > 0"), true));
  ASSERT_TRUE(Run(QStringLiteral("SELECT count(*) FROM AmbSchemaVersion"), true));
  Form->resize(820, 560);
  // Selects the failed statement, the third of four, so its text and error are in the panes when
  // the window is grabbed.
  Form->ReqList->setCurrentRow(2);
  Form->PageControl->setCurrentIndex(0);
  EXPECT_TRUE(amb::test::grabPng(Form, amb::test::screensFolder() + QStringLiteral("/sql-monitor.png")));
}

}  // namespace
