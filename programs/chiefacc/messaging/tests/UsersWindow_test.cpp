// "Пользователи" on the test database: users with their running programs, the filter of
// connected users, system messages to marked rows, the clean-up of registrations left by ended
// programs and the history of a workstation.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FormPopupMessage.h"
#include "GridMesSystem.h"
#include "GuiTest.h"
#include "MessageThread.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The planted state is one live program for the administrator, two for amb_t_user1 and one
// registration of his left by an ended program. The expected row lists and counts below all rest
// on it.
class UsersWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Rows already present are kept, so the insert can run before every test. User 904 has a name
    // without a database login, which the login filter needs.
    Admin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (901,'amb_t_admin','Админ'), (902,'amb_t_user1','Бух1'),"
                               " (903,'amb_t_user2','Бух2'), (904,'no_such_login','Никто') ON CONFLICT DO NOTHING"));
    amb::test::OpenCurrentOnTest();
    TGridMesSystem::SendPauseMs = 0;
    TMessageThread::Deliver = nullptr;
    // user1 runs two programs, the administrator one.
    U1a = amb::test::ConnectOnTest(QStringLiteral("U1a"), QStringLiteral("amb_t_user1"));
    U1b = amb::test::ConnectOnTest(QStringLiteral("U1b"), QStringLiteral("amb_t_user1"));
    // As the programs connect: the user is looked up in UsrList.
    for (TAmbDatabase* db : {U1a.get(), U1b.get()}) {
      db->UsrExist = true;
      db->Close();
      db->Open();
    }
    Listen(U1a.get(), QStringLiteral("Касса"));
    Listen(U1b.get(), QStringLiteral("Бухгалтерия"));
    Listen(CurrentDatabase(), QStringLiteral("Главный"));
    // A program of user1 that ended without removing its registration.
    Admin->Exec(QStringLiteral("INSERT INTO AmbMessageWait (ID, SPID, LoginTime, ParentSPID, ParentLoginTime, ARM, UserID) VALUES "
                               "('6d1c1f3e-0000-4000-8000-000000000001', 1, now(), 1, now() - interval '1 day', 'Склад', 902)"));
  }
  // Each listener is finished and destroyed here, while the connection it listens on still exists.
  void TearDown() override {
    for (auto& l : Listeners) l->Finit();
    Listeners.clear();
    MessageList()->Clear();
  }
  void Listen(TAmbDatabase* Db, const QString& Arm) {
    // TMessageThread::Open takes no database, so Db is made the current one for the call. The
    // previous one is put back before the ASSERT, which returns from this function on failure and
    // would otherwise leave the wrong database current.
    TAmbDatabase* previous = ExchangeCurrentDatabase(Db);
    auto l = std::make_unique<TMessageThread>();
    const bool ok = l->Open(Arm);
    ExchangeCurrentDatabase(previous);
    ASSERT_TRUE(ok) << l->ErrorText().toStdString();
    Listeners.push_back(std::move(l));
  }
  std::unique_ptr<TGridMesSystem> Open() {
    auto w = std::make_unique<TGridMesSystem>();
    // Without this, Execute would hold the test until the window closed.
    w->NonModal = true;
    w->Execute();
    QApplication::processEvents();
    return w;
  }
  // "user|arm|live" per row in the list's order.
  static QStringList Rows(TGridMesSystem* W) {
    // A user's own row has neither workstation nor session and comes out as "amb_t_user1||", a
    // running program as "amb_t_user1|Касса|live". The walk moves the current row and ends on the
    // first, so a GoTo must come after it.
    QStringList rows;
    TDataSet* ds = W->qSelect;
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("UsrName"))->AsString() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("Arm"))->AsString() +
                  QLatin1Char('|') + (ds->FieldByName(QStringLiteral("spid"))->AsInteger() != 0 ? QStringLiteral("live") : QString());
    ds->First();
    return rows;
  }
  static void GoTo(TGridMesSystem* W, const QString& Arm) {
    // The return from inside the loop leaves the matching row current, and that row decides which
    // actions are enabled. FAIL ends only this helper, not the test.
    TDataSet* ds = W->qSelect;
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Arm"))->AsString() == Arm) {
        return;
      }
    FAIL() << "no row " << Arm.toStdString();
  }
  static bool Enabled(TGridMesSystem* W, int Action) {
    // A control that is missing or is no QAction counts as disabled.
    auto* a = qobject_cast<QAction*>(W->FindActionControl(Action));
    return a && a->isEnabled();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbDatabase> U1a, U1b;
  std::vector<std::unique_ptr<TMessageThread>> Listeners;
};

TEST_F(UsersWindowTest, ConnectedUsersWithTheirProgramsAndTheEndedOnes) {
  auto w = Open();
  // Each user row is followed by his registrations, the ended program's with empty session.
  EXPECT_EQ(Rows(w.get()), (QStringList{QStringLiteral("amb_t_admin||"), QStringLiteral("amb_t_admin|Главный|live"),
                                        QStringLiteral("amb_t_user1||"), QStringLiteral("amb_t_user1|Бухгалтерия|live"),
                                        QStringLiteral("amb_t_user1|Касса|live"), QStringLiteral("amb_t_user1|Склад|")}));
  amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/GridMesSystem.png"));
  // The empty name stands for the first row, the administrator's own, where neither action
  // applies. A running program can be sent a message but not removed; for an ended one it is the
  // other way round.
  struct Case {
    const char* Row;
    bool Send, Remove;
  } cases[] = {{"", false, false}, {"Касса", true, false}, {"Склад", false, true}};
  for (const Case& c : cases) {
    if (*c.Row) GoTo(w.get(), QString::fromUtf8(c.Row));
    else w->qSelect->First();
    EXPECT_EQ(Enabled(w.get(), actChange), c.Send) << c.Row;
    EXPECT_EQ(Enabled(w.get(), actDelete), c.Remove) << c.Row;
  }
  // "Подключенные" switched to no: only users without a running program; a user without a
  // login is never listed while "Есть вх.идентификатор" is on.
  w->FltActive->Value = false;
  w->Reopen();
  EXPECT_EQ(Rows(w.get()), QStringList{QStringLiteral("amb_t_user2||")});
  // Value false reversed the filter; SetIsOn(false) takes it out altogether, so connected and
  // unconnected users are listed together.
  w->FltActive->SetIsOn(false);
  w->FltLoginsSid->SetIsOn(false);
  w->Reopen();
  // Only users' own rows contain "||", because a registration has a workstation between the bars.
  // The four are users 901 to 904, the last appearing now that the login filter is off.
  EXPECT_EQ(Rows(w.get()).filter(QStringLiteral("||")).size(), 4);
}

TEST_F(UsersWindowTest, ThreeMarkedRowsGetThreeMessages) {
  auto w = Open();
  w->Grid->SetMultiSelected(true);
  for (const char* arm : {"Главный", "Касса", "Бухгалтерия", "Склад"}) {
    GoTo(w.get(), QString::fromUtf8(arm));
    w->Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  // The marking loop ended on the ended program's row, where sending is disabled, and trigger()
  // does nothing on a disabled action. Moving to a live row enables it.
  GoTo(w.get(), QStringLiteral("Касса"));
  amb::test::onModal([](QWidget* Window) {
    auto* composer = qobject_cast<TFormPopupMessage*>(Window);
    ASSERT_NE(composer, nullptr);
    // The caption counts all four marked rows, including the one that will get no message.
    EXPECT_EQ(composer->LTime->text(), QStringLiteral("Адресатам...(4)"));
    EXPECT_FALSE(composer->eShowType->isVisible());
    composer->eSubj->setEditText(QString());
    amb::test::typeText(composer->eSubj->lineEdit(), QStringLiteral("Перезапуск"));
    amb::test::typeText(composer->eMess, QStringLiteral("Выйдите из программы в 18:00"));
    QTest::mouseClick(composer->BtnOk, Qt::LeftButton);
  });
  qobject_cast<QAction*>(w->FindActionControl(actChange))->trigger();
  // The ended program's row is skipped.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(ARM, ',' ORDER BY ARM) FROM AmbMessages WHERE Subject = 'Перезапуск'"
                                         " AND Message = 'Выйдите из программы в 18:00'")),
            QStringLiteral("Бухгалтерия,Главный,Касса"));
}

TEST_F(UsersWindowTest, CleanUpRemovesOnlyRegistrationsOfEndedPrograms) {
  auto w = Open();
  amb::test::ScriptedPrompter prompter;
  w->BtnClear->trigger();
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(ARM, ',' ORDER BY ARM) FROM AmbMessageWait")),
            QStringLiteral("Бухгалтерия,Главный,Касса"));
  EXPECT_EQ(Rows(w.get()).filter(QStringLiteral("Склад")).size(), 0);
  // One by one, after the question.
  Admin->Exec(QStringLiteral("INSERT INTO AmbMessageWait (ID, ParentSPID, ParentLoginTime, ARM, UserID) VALUES "
                             "(gen_random_uuid(), 1, now(), 'Старый', 902)"));
  // The row was inserted behind the window's back, so the list is read again before GoTo looks for
  // it.
  w->Reopen();
  GoTo(w.get(), QStringLiteral("Старый"));
  prompter.AnswerYes();
  qobject_cast<QAction*>(w->FindActionControl(actDelete))->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Удалить потерянную запись?")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbMessageWait WHERE ARM = 'Старый'")), QStringLiteral("0"));
}

TEST_F(UsersWindowTest, HistoryOfAListenerRowIsThatOfItsWorkstation) {
  // The third message shares the workstation "Касса" but is addressed to user 903, so it must not
  // show in the history of user 902.
  Admin->Exec(QStringLiteral("INSERT INTO AmbMessages (ARMSender, Sender, RegDate, ARM, UserID, Subject, Message) VALUES "
                             "('Главный', 901, now(), 'Касса', 902, 'Первое', 'a'), ('Главный', 901, now(), 'Бухгалтерия', 902, 'Второе', 'b'),"
                             " ('Главный', 901, now(), 'Касса', 903, 'Чужое', 'c')"));
  auto w = Open();
  struct Case {
    const char* Row;
    const char* Subjects;
  } cases[] = {{"Касса", "Первое"}, {"", "Второе,Первое"}};
  for (const Case& c : cases) {
    if (*c.Row) {
      GoTo(w.get(), QString::fromUtf8(c.Row));
    } else {
      // The rows start with the administrator, then his program, then amb_t_user1, so two steps
      // from the first reach the user's own row. GoTo with an empty name would stop at the
      // administrator.
      w->qSelect->First();
      w->qSelect->Next();
      w->qSelect->Next();  // user1's own row
    }
    QString shown, title;
    // Capturing locals by reference works because trigger() returns only after the modal history
    // has closed, which the handler itself does at its end.
    amb::test::onModal([&](QWidget* Window) {
      auto* history = qobject_cast<TGridMessageHst*>(Window);
      ASSERT_NE(history, nullptr);
      title = history->windowTitle();
      QStringList subjects;
      for (history->qSelect->First(); !history->qSelect->Eof(); history->qSelect->Next())
        subjects << history->qSelect->FieldByName(QStringLiteral("Subject"))->AsString();
      // The planted messages share one now(), so their order by date is undetermined; sorting
      // makes the comparison stable.
      subjects.sort();
      shown = subjects.join(QLatin1Char(','));
      history->close();
    });
    w->BtnHistory->trigger();
    EXPECT_EQ(shown, QString::fromUtf8(c.Subjects)) << c.Row;
    EXPECT_EQ(title, QStringLiteral("История по amb_t_user1")) << c.Row;
  }
}

}  // namespace
