// The state-change windows driven as a clerk would: the date refused before the last change and
// accepted on it, the operations behind the button, a failure keeping the window open, the
// object's cause and note, and the values for marked contracts.
#include "AgrRecords.h"
#include "AgrSign.h"
#include "ContractsFixture.h"
#include "DateEdit.h"
#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormChgAgrState.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SelectPanel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Runs the windows that change a contract's or object's state against a real database. A test
// usually builds a signed contract with Signed, queues a callback with onModal that fills in the
// window and presses its buttons, and then makes the call that opens the window. That call blocks
// until the callback has closed the window, so the checks on the stored rows come after it.
// Messages go to a scripted prompter, whose recorded texts show what the clerk was told.
class FormChgAgrStateTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE AgrObjSch, AgrObjLstCng RESTART IDENTITY"));
  }
  // All test dates fall in 2026, the year the refusal text expects.
  static TDateTime Day(int M, int D) { return TDateTime::FromDate(QDate(2026, M, D)); }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // A contract signed on 10.03 with one object and one line; its object's key in Obj.
  int Signed(int& Obj) {
    const int agr = Scalar(QStringLiteral("INSERT INTO AgrHdr (Kind, AgrNum, ObjSum) VALUES (1, '7', 50) RETURNING AgrKey")).toInt();
    Obj = Scalar(QStringLiteral("INSERT INTO AgrObj (AgrCode) VALUES (%1) RETURNING ObjKey").arg(agr)).toInt();
    // HstCode 0 marks the rows not yet tied to a step. Signing adds a row of its own to AgrObjSch,
    // which is why later checks find two for this object.
    Admin->Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, LstSum) VALUES (%1, %2, 0, 50);"
                               "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, LstSum, TimeSum) VALUES (%1, %2, 0, 50, 50)")
                    .arg(agr)
                    .arg(Obj));
    TAgrSign s;
    // The signing works through a table of its own: it must exist before AddContract and is
    // dropped once Sign is done.
    s.CreateTable();
    s.Date = Day(3, 10);
    s.AddContract(agr);
    s.Sign();
    s.DropTable();
    return agr;
  }
  static void SetDate(TDateEdit* E, TDateTime D) { E->SetDate(D); }
};

TEST_F(FormChgAgrStateTest, DateBeforeTheLastChangeIsRefusedTheSameDayAccepted) {
  int obj = 0;
  const int agr = Signed(obj);
  QString action, title;
  bool stayedOpen = false;
  amb::test::ScriptedPrompter prompter;
  // One answer for the one refusal expected; the check of Texts below fails if another message
  // appears.
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormChgAgrState*>(W);
    ASSERT_TRUE(f);
    action = f->LabAction->text();
    title = f->windowTitle();
    EXPECT_EQ(f->eNewDate->Date().ToDate(), QDate::currentDate()) << "opens on today";
    // One day before the last change, which the call below passes as 10.03, so OK must be refused
    // and the window must stay.
    SetDate(f->eNewDate, Day(3, 9));
    // Double quotes and an apostrophe in the note show that it reaches the SQL without breaking
    // it.
    amb::test::typeText(f->eComm, U("по \"письму\" O'Brien"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/setl_chg_agr_state.png")));
    f->BtnOk->click();
    stayedOpen = f->isVisible();
    // The limit itself is allowed: 10.03 is not earlier than 10.03.
    SetDate(f->eNewDate, Day(3, 10));
    f->BtnOk->click();
  });
  // The callback above runs inside this call, so action, title and stayedOpen are filled in when
  // it returns.
  EXPECT_TRUE(ShowChangeContractState(agr, 2, Day(3, 10)));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата должна быть больше либо равна\r\nдаты последнего изменения договора. (10.03.2026)")});
  EXPECT_EQ(title, U("Изменение состояния договора"));
  EXPECT_EQ(action, U("Приостановить договор с:"));
  // Two steps: the signing and the suspension. The refused attempt left none.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AgrHst WHERE AgrCode=%1").arg(agr)), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT oper || ' ' || to_char(SgnDate,'DD.MM') || ' ' || Comm FROM AgrHst WHERE AgrCode=%1"
                                  " ORDER BY HstKey DESC LIMIT 1").arg(agr)),
            U("2 10.03 по \"письму\" O'Brien"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CurStat FROM AgrHdr WHERE AgrKey=%1").arg(agr)), QStringLiteral("32"));
}

TEST_F(FormChgAgrStateTest, EachOperationRunsItsRoutine) {
  // Never signed, so operation 0 is its first step and takes it to state 16.
  const int fresh = Scalar(QStringLiteral("INSERT INTO AgrHdr (Kind, ObjSum) VALUES (1, 0) RETURNING AgrKey")).toInt();
  int obj = 0;
  const int agr = Signed(obj);
  struct Case {
    int Agr, Operation;
    const char* Action;
    const char* Header;  // CurStat and the last step's oper after the operation
  } cases[] = {
      {fresh, 0, "Взять под охрану договор с:", "16 0"},
      {agr, 3, "Расторгнуть договор с:", "48 3"},
      {agr, 4, "Переподписать договор с:", "48 4"},
  };
  // The order matters: operations 3 and 4 run on the same contract, so 4 meets one already
  // terminated. It adds its own step but the state stays 48.
  for (const Case& c : cases) {
    QString action;
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormChgAgrState*>(W);
      ASSERT_TRUE(f);
      action = f->LabAction->text();
      // Later than the 10.03 passed as the last change, so the date check does not get in the way.
      SetDate(f->eNewDate, Day(4, 1));
      f->BtnOk->click();
    });
    EXPECT_TRUE(ShowChangeContractState(c.Agr, c.Operation, Day(3, 10))) << c.Operation;
    EXPECT_EQ(action, U(c.Action));
    // Joined through the header's HstCode, so this also proves that the header points at the new
    // step.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT h.CurStat || ' ' || s.oper FROM AgrHdr h JOIN AgrHst s ON s.HstKey=h.HstCode WHERE h.AgrKey=%1")
                         .arg(c.Agr)),
              QLatin1String(c.Header))
        << c.Operation;
  }
  // Cancel does nothing.
  amb::test::onModal([](QWidget* W) { qobject_cast<TFormChgAgrState*>(W)->BtnCancel->click(); });
  EXPECT_FALSE(ShowChangeContractState(agr, 2, Day(3, 10)));
  // Three steps: the signing and operations 3 and 4. The cancelled suspension added nothing.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AgrHst WHERE AgrCode=%1").arg(agr)), QStringLiteral("3"));
}

TEST_F(FormChgAgrStateTest, AFailedOperationKeepsTheWindowOpenAndWritesNothing) {
  int obj = 0;
  const int agr = Signed(obj);
  // Suspending writes to AgrObjLstCng, so the failure comes in the middle of the operation and not
  // at its start.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_agr_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " RAISE EXCEPTION 'injected'; END $$;"
                             "CREATE TRIGGER tst_agr_fail BEFORE INSERT ON AgrObjLstCng FOR EACH ROW EXECUTE FUNCTION tst_agr_fail();"));
  bool stayedOpen = false;
  amb::test::ScriptedPrompter prompter;  // the failure goes to the error window, nothing else is asked
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormChgAgrState*>(W);
    SetDate(f->eNewDate, Day(4, 1));
    f->BtnOk->click();
    stayedOpen = f->isVisible();
    // The failed OK did not close the window, so Cancel has to, or the call below would not
    // return.
    f->BtnCancel->click();
  });
  EXPECT_FALSE(ShowChangeContractState(agr, 2, Day(3, 10)));
  // Dropped before the checks, because a failed ASSERT would leave the test and keep the trigger
  // for the tests that follow.
  Admin->Exec(QStringLiteral("DROP TRIGGER tst_agr_fail ON AgrObjLstCng; DROP FUNCTION tst_agr_fail();"));
  EXPECT_TRUE(stayedOpen);
  // The message may come by either route, so both lists are joined and must hold one text between
  // them.
  const QStringList shown = Messages + prompter.Texts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("injected"))) << shown[0].toStdString();
  // State 16, one step and two AgrObjSch rows are just what Signed leaves behind, so the
  // suspension was rolled back whole.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CurStat || ' ' || (SELECT count(*) FROM AgrHst) || ' ' || (SELECT count(*) FROM AgrObjSch)"
                                  " FROM AgrHdr WHERE AgrKey=%1").arg(agr)),
            QStringLiteral("16 1 2"));
}

TEST_F(FormChgAgrStateTest, ObjectNoteWithAQuoteIsStoredAsTyped) {
  int obj = 0;
  Signed(obj);
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormChgObjState*>(W);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), U("Изменение состояния объекта"));
    amb::test::typeText(f->eComm, U("снят по 'заявке'"));
    f->BtnOk->click();
  });
  EXPECT_TRUE(ShowChangeObjectState(obj));
  // The note lands in the row with HstCode 0, while the row of signed step 1 keeps an empty one.
  // No cause was chosen, so the code reads 0 in both.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(COALESCE(HstCode,0) || ':' || COALESCE(CauComm,'-') || ':' || COALESCE(CauCode,0), ','"
                                  " ORDER BY HstCode) FROM AgrObjSch WHERE ObjCode=%1").arg(obj)),
            U("0:снят по 'заявке':0,1:-:0"));
}

TEST_F(FormChgAgrStateTest, AgrChangeWithNoBoxTickedRefusesToClose) {
  int obj = 0;
  const int agr = Signed(obj);
  TAgrHRec rec(CurrentDatabaseName());
  rec.FieldByName(QStringLiteral("AgrKey"))->SetAsInteger(agr);
  ASSERT_TRUE(rec.Read());
  // The window works on rec, which is declared first and so outlives it.
  std::unique_ptr<TFormAgrChange> f(TChildFormAvto::CreateForRecord<TFormAgrChange>(nullptr, actChange, &rec));
  QStringList set;
  bool stayedOpen = false;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormAgrChange*>(W);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->EBudCode->isHidden());
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/setl_agr_change.png")));
    form->BtnOk->click();
    stayedOpen = form->isVisible();
    form->CErrFine->setChecked(true);
    form->EErrFine->setFocus();
    amb::test::typeText(form->EErrFine, QStringLiteral("125"));
    // A click made in code does not move the focus, so the field is left by hand to let the typed
    // amount be taken over before OK.
    form->CAgrName->setFocus();
    form->BtnOk->click();
  });
  EXPECT_EQ(f->ShowModal(), mrOk);
  // SetList yields one assignment for each ticked box, here the fine alone. It is read after the
  // window has closed but while the form still exists.
  set = f->SetList(rec);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  ASSERT_EQ(set.size(), 1);
  EXPECT_TRUE(set[0].startsWith(QStringLiteral("ErrFine=125"))) << set[0].toStdString();
}

}  // namespace

namespace {

// The mass-action window takes the operation's name as its title and hands back what was typed.
TEST_F(FormChgAgrStateTest, AgrChgStateCarriesTheOperationAndItsAnswers) {
  TFormAgrChgState f;
  EXPECT_EQ(f.CauCode(), 0);
  f.SetOperation(3);
  EXPECT_EQ(f.windowTitle(), U("Расторгнуть"));
  // An unknown code is still stored in Operation; just the title stays as it was.
  f.SetOperation(9);
  EXPECT_EQ(f.windowTitle(), U("Расторгнуть")) << "a code without a name keeps the title";
  EXPECT_EQ(f.Operation, 9);
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormAgrChgState*>(W);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->BtnOk->text(), U("Выполнить"));
    form->ENewDate->SetDate(Day(5, 1));
    amb::test::typeText(form->EComm, U("по 'акту'"));
    form->BtnOk->click();
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  // This window stores nothing here by itself: the caller reads the answers from its fields after
  // mrOk.
  EXPECT_EQ(f.ENewDate->Date().ToDate(), QDate(2026, 5, 1));
  EXPECT_EQ(f.EComm->text(), U("по 'акту'"));
}

}  // namespace
