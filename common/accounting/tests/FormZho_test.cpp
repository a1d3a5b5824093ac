// Journal and statement definition windows on the real database.
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormOrv.h"
#include "FormZho.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using entrytest::U;

namespace {

class FormZhoTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    // Journal 3 lists its accounts out of path order and includes 101.2.1, which has TypeSub 0.
    // Chart P2 repeats the path 101.2, so a query that forgot the chart would show up by name.
    Admin->Exec(U("INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES"
                  " ('P1','101.2','2','Машины',1), ('P1','101.2.1','1','Легковые',0), ('P1','201.5','5','Счета',1),"
                  " ('P2','101.2','2','Чужой план',1);"
                  "UPDATE BUHZHO SET Acc='201.5,101.2,101.2.1' WHERE Id=3;"));
  }
  // Account codes come from the database and cannot be written into a test, so they are turned
  // back into paths, keeping the order of the list.
  QString Codes(const QList<int>& List) {
    QStringList paths;
    for (int code : List) paths << Scalar(QStringLiteral("SELECT Path FROM buhplan WHERE Code=") + QString::number(code));
    return paths.join(QLatin1Char(','));
  }
  // Form shows journal 3, read into Rec, for a change.
  static void ShowJournal(TZhoRec& Rec, TFormZho& Form) {
    // The key must be set before Read. ASSERT_TRUE needs a void function and leaves this helper
    // alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    Rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(3);
    ASSERT_TRUE(Rec.Read());
    Form.SetModeAndRecord(actChange, &Rec);
    Form.SetRef(BuhZhoRef());
    Form.show();
    QApplication::processEvents();
  }
};

// Only accounts with sub-accounts below the top level are offered, in path order.
TEST_F(FormZhoTest, AccountChoiceOffersSecondLevelParents) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, true, ZhoAccountListSql());
  QStringList names;
  for (q.First(); !q.Eof(); q.Next()) names << q.Fields(1)->AsString();
  q.Close();
  // Two of the four seeded rows remain: 101.2.1 has no sub-accounts, and the other 101.2 belongs
  // to chart P2.
  EXPECT_EQ(names, (QStringList{U("101.2 Машины"), U("201.5 Счета")}));
}

TEST_F(FormZhoTest, ChosenAccountsAreReadBackByCode) {
  TZhoRec rec(Db->DatabaseName);
  TFormZho form;
  ASSERT_NO_FATAL_FAILURE(ShowJournal(rec, form));
  EXPECT_TRUE(form.PKind->isVisible());
  EXPECT_TRUE(form.PAcc->isVisible());
  // The stored text "201.5,101.2,101.2.1" comes back in path order and without 101.2.1, which is
  // not among the accounts offered.
  EXPECT_EQ(Codes(form.AccCodes), QStringLiteral("101.2,201.5"));
  // Cleared by hand: nothing is marked next time.
  form.EAcc->setText(QString());
  // setText changes the control alone; PostToField has to carry the empty text on before the codes
  // are read again.
  form.EAcc->PostToField();
  form.ReadAccCodes();
  EXPECT_TRUE(form.AccCodes.isEmpty());
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  form.BtnCancelClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
}

TEST_F(FormZhoTest, JournalTableWithoutOptionalColumnsShowsCodeAndName) {
  Admin->Exec(QStringLiteral("ALTER TABLE BUHZHO DROP COLUMN Kind, DROP COLUMN Path, DROP COLUMN Acc"));
  // The references and the state are dropped so that they are built anew from the narrowed table.
  // The chart is then chosen again, after the reset.
  ResetBuhRefs();
  ResetBuhState();
  SetCurrentPlanId(QStringLiteral("P1"));
  TZhoRec rec(Db->DatabaseName);
  TFormZho form;
  ASSERT_NO_FATAL_FAILURE(ShowJournal(rec, form));
  EXPECT_FALSE(form.PKind->isVisible());
  EXPECT_FALSE(form.PPath->isVisible());
  EXPECT_FALSE(form.PAcc->isVisible());
  EXPECT_TRUE(form.eShifr->isVisible());
  EXPECT_TRUE(form.eName->isVisible());
  form.BtnCancelClick();
}

TEST_F(FormZhoTest, StatementAccountsKeepOneCopyAndTheLabelFollowsTheReference) {
  SetCurrentPlace(QStringLiteral("01"));
  struct TCase {
    TOrvRefClass* Ref;
    const char* Label;
  };
  for (const TCase& c : {TCase{OrvZhoRef(), "С кредита сч."}, TCase{OrvVedRef(), "В дебет сч."}}) {
    // The form edits the reference's own record, so it is blanked before each case.
    c.Ref->Record()->ClearValues();
    TFormOrv form;
    form.SetModeAndRecord(actAdd, c.Ref->Record());
    form.SetRef(c.Ref);
    EXPECT_EQ(form.LAcc->text(), U(c.Label));
    form.AddAccount(QStringLiteral("101"));
    form.AddAccount(QStringLiteral("201"));
    // The repeated 101 is dropped and the first stays in its place, giving "101,201".
    form.AddAccount(QStringLiteral("101"));
    EXPECT_EQ(c.Ref->Record()->FieldByName(QStringLiteral("Filter"))->GetAsString(), QStringLiteral("101,201"));
    // Nothing is stored before OK.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhorved")), QStringLiteral("0"));
    // A new prompter for each pass starts with no texts, so exactly one question is expected each
    // time.
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    form.BtnCancelClick();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhorved")), QStringLiteral("0"));
  }
}

}  // namespace
