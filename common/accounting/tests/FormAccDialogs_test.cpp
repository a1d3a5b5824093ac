// The restructuring commands of the chart driven through their dialogs as a user would.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "FormAccDialogs.h"
#include "GridCustomDataSet.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "DataSet.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Drives the account commands of the chart through their real dialogs and then checks the chart,
// the entries and the messages shown. A dialog blocks its caller, so each test first registers a
// callback that fills in fields and clicks buttons once the window is up, and only then starts the
// command. Message boxes are answered by a scripted prompter, whose answers are queued in advance
// in the order the messages come. Its recorded texts show both what was asked and that nothing
// more was.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class FormAccDialogsTest : public BuhSectionTest {
protected:
  // 205 has an entry on its debit and no sub-accounts, 208 has the sub-account 208.1, and 301 is
  // used on the credit side. TypeSub is 1 for an account with sub-accounts. Codes are given by
  // hand, so the sequence is moved to 100 to keep new accounts from colliding with them.
  void SetUp() override {
    Seed(QStringLiteral(
        "TRUNCATE buhplan, buhost, BUHPROV;"
        "INSERT INTO buhplan (Code, Plan_Id, Path, Shifr, Name, TypeSub) VALUES (1,'P1','205','205','Касса',0), (2,'P1','301','301','d',0),"
        " (3,'P1','208','208','c',1), (4,'P1','208.1','1','c1',0);"
        "INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, Table_Id, Doc_Id) VALUES ('P1','205','301',1,'t',1);"
        "SELECT setval(pg_get_serial_sequence('buhplan','code'), 100);"));
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  // Shows the chart as path:TypeSub pairs in path order, so one comparison covers added, renamed
  // and removed accounts and their marks.
  QString Plan() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(Path||':'||TypeSub, ' ' ORDER BY Path) FROM buhplan WHERE Plan_Id='P1'"));
  }
};

// Finds a child widget by its object name. ASSERT_NE cannot be used in a function that returns a
// value, so a missing child is recorded as a failure with its name and null is returned.
template <class T>
T* Child(QWidget* W, const char* Name) {
  T* c = W->findChild<T*>(QString::fromLatin1(Name));
  EXPECT_NE(c, nullptr) << Name;
  return c;
}

// The label follows every keystroke; an empty number, a dot and a too long path are refused
// with the dialog left open.
TEST_F(FormAccDialogsTest, NewSubAccountRefusals) {
  // The account is 26 characters long. With a dot and 12345 it makes 32, over the limit of 30,
  // while a dot and 7 make 28 and fit.
  const QString acc = QStringLiteral("205.1234567890123456789012");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK).Answer(IDOK);
  TFormNewSub form(acc);
  amb::test::onModal([&](QWidget* w) {
    auto* sub = Child<QLineEdit>(w, "ESub");
    auto* ok = Child<QPushButton>(w, "BtnOk");
    // The three inputs cause one refusal each, in the order of the messages checked at the end.
    for (const char* text : {"", "1.2", "12345"}) {
      sub->setText(QString::fromLatin1(text));
      ok->click();
      EXPECT_TRUE(w->isVisible()) << text;
      // After a refusal the cursor returns to the number. Focus can be checked only when the
      // window is active, which a test run without a real desktop may not give.
      EXPECT_TRUE(sub->hasFocus() || !w->isActiveWindow()) << text;
    }
    // typeText sends keystrokes to what is already there, so the rejected number is removed first.
    sub->clear();
    amb::test::typeText(sub, QStringLiteral("7"));
    EXPECT_EQ(Child<QLabel>(w, "lPath")->text(),
              QStringLiteral("При нажатии на кнопку \"Добавить\" создастся субсчет \"") + acc + QStringLiteral(".7\" и счет \"") + acc +
                  QStringLiteral("\" в проводках и документах заменится на этот субсчет \"") + acc + QStringLiteral(".7\""));
    Child<QPushButton>(w, "btnCancel")->click();
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Не определен номер субсчета"), QStringLiteral("Недопустимая точка в номере субсчета"),
                                           QStringLiteral("Длина счета \"") + acc + QStringLiteral(".12345\" больше 30")}));
}

TEST_F(FormAccDialogsTest, SplitThenRefusedAgain) {
  amb::test::ScriptedPrompter prompter;
  amb::test::onModal([&](QWidget* w) {
    auto* sub = Child<QLineEdit>(w, "ESub");
    // The dialog suggests 0, which has to be cleared or the typed digit would be added to it.
    EXPECT_EQ(sub->text(), QStringLiteral("0"));
    sub->clear();
    amb::test::typeText(sub, QStringLiteral("1"));
    amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/chart_new_sub.png"));
    Child<QPushButton>(w, "BtnOk")->click();
  });
  // The second argument tells whether the account already has sub-accounts: 0 lets the split go
  // on, 1 below has it refused.
  EXPECT_TRUE(AddSubAccountCommand(QStringLiteral("205"), 0));
  // 205 now counts as having sub-accounts and its new 205.1 does not. The entry moves with it,
  // from 205 to 205.1.
  ASSERT_EQ(Plan(), QStringLiteral("205:1 205.1:0 208:1 208.1:0 301:0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Deb FROM BUHPROV")), QStringLiteral("205.1"));
  EXPECT_EQ(prompter.Texts(), QStringList());
  // Dropping the earlier record leaves just the two refusals to compare. Both come before a dialog
  // is opened, so no callback is registered for them.
  prompter.Clear();
  prompter.Answer(IDOK).Answer(IDOK);
  EXPECT_FALSE(AddSubAccountCommand(QStringLiteral("205"), 1));
  EXPECT_FALSE(FoldSubAccountsCommand(QStringLiteral("301"), 0));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Счет:205 уже с субсчетами"), QStringLiteral("Счет:301 уже без субсчетов")}));
}

// A refusal keeps the dialog open on the new number; a trimmed number is then moved.
TEST_F(FormAccDialogsTest, ChangeAccountNumber) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* w) {
    // The old number is shown but cannot be edited; the new one starts as a copy of it.
    EXPECT_FALSE(Child<QLineEdit>(w, "ESrc")->isEnabled());
    auto* dst = Child<QLineEdit>(w, "EDst");
    EXPECT_EQ(dst->text(), QStringLiteral("205"));
    // 205.3 would lie under 205 itself, so the move is refused and the same dialog is used for the
    // second try.
    dst->setText(QStringLiteral("205.3"));
    Child<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(w->isVisible());
    dst->setText(QStringLiteral(" 206 "));
    amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/chart_change_number.png"));
    Child<QPushButton>(w, "BtnOk")->click();
  });
  // The argument is the account's Code; 1 is account 205.
  EXPECT_TRUE(ShowChangeAccountDialog(1));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нельзя перевести счет в свой субсчет")});
  EXPECT_EQ(Plan(), QStringLiteral("206:0 208:1 208.1:0 301:0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Deb FROM BUHPROV")), QStringLiteral("206"));
}

TEST_F(FormAccDialogsTest, DeleteAccount) {
  amb::test::ScriptedPrompter prompter;
  // The answers belong to four messages in turn: yes to deleting 205, OK to the notice that it is
  // in use, yes to deleting 208, no to deleting 301.
  prompter.AnswerYes().Answer(IDOK).AnswerYes().AnswerNo();
  EXPECT_FALSE(DeleteAccountCommand(QStringLiteral("205")));
  EXPECT_TRUE(DeleteAccountCommand(QStringLiteral("208")));
  EXPECT_FALSE(DeleteAccountCommand(QStringLiteral("301")));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Удалить счет 205?"), QStringLiteral("Счету 205 - используется!"),
                                           QStringLiteral("Удалить счет 208?"), QStringLiteral("Удалить счет 301?")}));
  // Deleting 208 took its sub-account 208.1 with it. 205 is kept because of its entry and 301
  // because of the answer no.
  EXPECT_EQ(Plan(), QStringLiteral("205:0 301:0"));
}

TEST_F(FormAccDialogsTest, AskNewCbc) {
  struct TCase {
    const char* Button;
    bool Result;
    const char* Cbc;
  };
  // In both cases the field is changed to NEW. After Cancel the caller's variable must still be
  // OLD, so the text is handed over on OK alone.
  for (const TCase& c : {TCase{"BtnOk", true, "NEW"}, TCase{"BtnCancel", false, "OLD"}}) {
    amb::test::onModal([&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Новое КВК "));
      EXPECT_EQ(Child<QLineEdit>(w, "eCbc")->text(), QStringLiteral("OLD"));
      Child<QLineEdit>(w, "eCbc")->setText(QStringLiteral("NEW"));
      Child<QPushButton>(w, c.Button)->click();
    });
    QString cbc = QStringLiteral("OLD");
    EXPECT_EQ(AskNewCbc(QStringLiteral("Новое КВК "), cbc), c.Result) << c.Button;
    EXPECT_EQ(cbc, QString::fromLatin1(c.Cbc)) << c.Button;
  }
}

// "..." beside the new code lists the CBC reference's full-length codes valid on the opening
// balance date; the chosen one fills the field.
TEST_F(FormAccDialogsTest, NewCbcIsPickedFromTheReference) {
  // The first two codes have 20 digits and the third has 23. The second ended in 2001, so just the
  // first is both current and of full length.
  Admin->Exec(QStringLiteral("DELETE FROM CBCRef;"
                             "INSERT INTO CBCRef (Shifr, Name, Del, BegDate, EndDate) VALUES"
                             " ('00201040000000000500', 'valid', 0, '2000-01-01', NULL),"
                             " ('00201040000000000244', 'expired', 0, '2000-01-01', '2001-12-31'),"
                             " ('00201040000000000244000', 'too long', 0, '2000-01-01', NULL)"));
  // The form list may already exist from an earlier test and is created only when absent. It and
  // the window hooks are set up before the dialog asks for the reference.
  if (!FormList()) CreateFormList();
  InstallRefWindowHooks();
  // Starts at -1 so that a selection window that never opened differs from one with an empty list.
  int listed = -1;
  amb::test::onModal([&](QWidget* w) {
    // The inner callback must be registered before the "..." button is clicked, because the click
    // does not return until the selection window is closed.
    amb::test::onModal([&](QWidget* Select) {
      auto* grid = qobject_cast<TGridCustomDataSet*>(Select);
      ASSERT_NE(grid, nullptr) << Select->metaObject()->className();
      // The count is taken before the select action, which ends the window and its data.
      listed = grid->GetDataSet()->RecordCount();
      grid->BtnSelect->trigger();
    });
    Child<QPushButton>(w, "BtnCbc")->click();
    EXPECT_EQ(Child<QLineEdit>(w, "eCbc")->text(), QStringLiteral("00201040000000000500"));
    Child<QPushButton>(w, "BtnOk")->click();
  });
  QString cbc;
  EXPECT_TRUE(AskNewCbc(QStringLiteral("Новое КВК "), cbc));
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(cbc, QStringLiteral("00201040000000000500"));
}

}  // namespace
