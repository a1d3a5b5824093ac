/*
 * Provokes failing statements and follows them to what the user sees: the error window with its
 * report, or a plain message for an error raised under the suite's own code. The first test takes
 * the whole path, from TryRunQuery through the modal window to the saved file and the mail
 * client's arguments, and compares both with the same report lines. Dialogs block, so a handler or
 * answer is queued before the call that needs it. The mail hook and the support address are global
 * and are reset after each test.
 */
#include "DbToolsTestSupport.h"
#include "FormSQLcall.h"
#include "SqlEditor.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace dbtoolstest;

namespace {

class SqlCallTest : public DbToolsTest {
protected:
  // The mail hook is static, and the first test's version refers to that test's local variables,
  // so it must not outlive the test. The replacement starts nothing and reports failure.
  void TearDown() override {
    TFormSQLcall::RunMailClient = [](const QString&, const QStringList&) { return false; };
    SupportMailAddress.clear();
    DbToolsTest::TearDown();
  }
};

TEST_F(SqlCallTest, FailedStatementOpensTheWindowWithItsReport) {
  amb::test::ScriptedPrompter prompter;
  QTemporaryDir dir;
  QWidget caller;
  caller.setObjectName(QStringLiteral("CallerForm"));
  auto* edit = new QLineEdit(QStringLiteral("  Иванов "), &caller);
  edit->setObjectName(QStringLiteral("EName"));
  new QVBoxLayout(&caller);
  caller.layout()->addWidget(edit);
  caller.show();
  caller.activateWindow();
  // The report's component stack is expected to begin at this edit, so it needs the focus before
  // the query fails.
  edit->setFocus();
  QApplication::processEvents();

  QString program;
  QStringList mailArgs;
  SupportMailAddress = QStringLiteral("support@example.org");
  TFormSQLcall::RunMailClient = [&](const QString& p, const QStringList& a) {
    program = p;
    mailArgs = a;
    return true;
  };
  QStringList report;
  // TryRunQuery below does not return until this window closes, so all work on the form happens in
  // here, and report keeps the lines for the checks afterwards.
  amb::test::onModal([&](QWidget* w) {
    auto* form = static_cast<TFormSQLcall*>(w);
    EXPECT_EQ(form->windowTitle(), U("Ошибка выполнения запроса"));
    EXPECT_EQ(form->lCaption->text(), U("Произошла ошибка при обращении к базе данных Test"));
    EXPECT_EQ(form->Label1->text(), U("при выполнении запроса :"));
    EXPECT_TRUE(form->mError->toPlainText().contains(QStringLiteral("no_such_column"))) << form->mError->toPlainText();
    EXPECT_EQ(form->eSql->toPlainText(), QStringLiteral("SELECT no_such_column\nFROM UsrList\nWHERE UsrCode > 0"));
    EXPECT_EQ(form->eSql->textCursor().position(), 0);
    EXPECT_EQ(form->lCoor->text(), QStringLiteral("1:1"));
    QTextCursor c = form->eSql->textCursor();
    c.setPosition(27);
    form->eSql->setTextCursor(c);
    QTest::keyClick(form->eSql, Qt::Key_Right);
    EXPECT_EQ(form->lCoor->text(), QStringLiteral("07:02"));
    report = form->ReportLines();
    prompter.AnswerFile(dir.filePath(QStringLiteral("error.txt")));
    form->BtnSave->click();
    form->BtnMail->click();
    form->resize(640, 420);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/sql-error-window.png")));
    form->btnCancel->click();
  });
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("SELECT no_such_column"), QStringLiteral("FROM UsrList"), QStringLiteral("WHERE UsrCode > 0")});
  EXPECT_FALSE(TryRunQuery(&q, true));

  ASSERT_GE(report.size(), 20);
  EXPECT_EQ(report[0], U("/* ----------------------------- Информация о системе -------------------------------- */"));
  EXPECT_EQ(report[1], QString());
  EXPECT_TRUE(report[2].startsWith(U("Время: "))) << report[2];
  EXPECT_EQ(report[2].size(), 7 + 19);
  EXPECT_EQ(report[3], U("АРМ"));
  EXPECT_TRUE(report[4].startsWith(QStringLiteral("  ")));
  EXPECT_EQ(report[5], U("Сервер"));
  EXPECT_TRUE(report[6].startsWith(U("  Название ")));
  EXPECT_TRUE(report[7].startsWith(U("  Версия ")));
  EXPECT_EQ(report[8], U("  Текущая база ") + Db->DbName);
  EXPECT_EQ(report.mid(9, 3), (QStringList{QString(), U("/* ----------------------------- Сообщение об ошибке --------------------------------- */"), QString()}));
  const int sqlHead = int(report.indexOf(U("/* -------------------------------- Текст запроса ------------------------------------ */")));
  ASSERT_GT(sqlHead, 12);
  EXPECT_EQ(report.mid(sqlHead + 1, 6), (QStringList{QString(), QStringLiteral("SELECT no_such_column"), QStringLiteral("FROM UsrList"),
                                                     QStringLiteral("WHERE UsrCode > 0"), QString(),
                                                     U("/* ----------------------------------------------------------------------------------- */")}));
  // The stack runs from the focused control outwards, and the edit's text appears without its
  // outer blanks.
  EXPECT_EQ(report.mid(sqlHead + 7, 3), (QStringList{U("Стек визуальных компонент:"), U("  QLineEdit.EName(Иванов)"),
                                                     QStringLiteral("  QWidget.CallerForm")}));

  QFile f(dir.filePath(QStringLiteral("error.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), report.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  EXPECT_EQ(prompter.Asked().first().Text, U("Сохранение сообщения об ошибке"));
  EXPECT_EQ(prompter.LastFilter, U("Текстовый файл *.txt|*.txt"));

  EXPECT_EQ(program, QStringLiteral("xdg-email"));
  ASSERT_EQ(mailArgs.size(), 6);
  EXPECT_EQ(mailArgs[2], QLatin1Char('\'') + TFormSQLcall::ProductTitle() + U("' Сообщение об ошибке"));
  EXPECT_EQ(mailArgs[4], report.join(QLatin1Char('\n')));
  EXPECT_EQ(mailArgs[5], QStringLiteral("support@example.org"));
}

TEST_F(SqlCallTest, MailClientMissingIsReported) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormSQLcall::RunMailClient = [](const QString&, const QStringList&) { return false; };
  // The form is built straight from an exception, without a failed query or a modal loop.
  EQueryException e(QStringLiteral("boom"), Db->DatabaseName, QStringLiteral("42000"), {QStringLiteral("SELECT 1")});
  TFormSQLcall form(e);
  form.BtnMail->click();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Почтовая программа по умолчанию не найдена или письмо несоздано")});
}

TEST_F(SqlCallTest, PlainMessagesForTheSuitesOwnErrors) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TAmbQuery q;
  // The server raises this error with the code UA001, and its text must reach the user unaltered
  // as a simple message.
  q.SQL().SetText(U("DO $$BEGIN RAISE EXCEPTION 'Документ закрыт' USING ERRCODE = 'UA001'; END$$"));
  EXPECT_FALSE(TryRunQuery(&q, false));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Документ закрыт")});
}

}  // namespace
