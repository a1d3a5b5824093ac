// Combo fillers, the choice of a code for an edit and the choice of an operation template,
// with the selection windows stood in for by the hook they run through.
#include "AmbDatabase.h"
#include "AmbEditCustom.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Exercises the combo fillers, the choice of a budget code and the choice of an operation template
// against a small seeded database. No window opens: TRefClass::RunSelectWindow is replaced by a
// lambda that returns the key a user would have picked, or 0 for a cancelled choice. The hook and
// the reference, budget and section states are shared by the whole test program, so SetUp resets
// the states and saves the hook, and TearDown puts everything back.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Items(const QComboBox& Combo) {
  QStringList out;
  for (int i = 0; i < Combo.count(); ++i) out << Combo.itemText(i);
  return out;
}

class BuhCombosTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBuhRefs();
    ResetBudgetState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Author ivanov has two entries in chart P1 and must be listed once; sidorov posts in P2 alone
    // and must not appear. The code in CBCRef has 23 characters, three more than the choice keeps.
    Admin->Exec(U("TRUNCATE BUHPROV, buhhoper, CBCRef;"
                  "INSERT INTO BUHPROV (Plan_Id, Shuser, DateReg) VALUES ('P1', 'ivanov', '2026-01-10'),"
                  " ('P1', 'petrov', '2026-02-10'), ('P1', 'ivanov', '2026-03-10'), ('P2', 'sidorov', '2026-02-10');"
                  "INSERT INTO buhhoper (code, Plan_Id, shifr, name, BudCode) VALUES (1, 'P1', '1', 'a', 0), (2, 'P1', '2', 'b', 5);"
                  "INSERT INTO CBCRef (shifr, name, del) VALUES ('07020000000000000111222', 'Код', 0)"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    section->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
    SavedHook = TRefClass::RunSelectWindow;
  }
  void TearDown() override {
    // The hook is restored before anything else, because the lambdas the tests install capture
    // locals that are gone by now.
    TRefClass::RunSelectWindow = SavedHook;
    Arm.reset();
    ResetBuhRefs();
    ResetBudgetState();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::function<Variant(TRefClass&, const TRefSelectRequest&)> SavedHook;
};

TEST_F(BuhCombosTest, EntryAuthorsOfTheChartWithinTheDates) {
  struct Row {
    TDateTime To, From;
    QStringList Users;
  };
  // The columns are the upper bound, the lower bound and the expected authors; an empty TDateTime
  // leaves its side open. Both bounds take their own day in: from 10 February still finds petrov's
  // entry of that day. Between 1 and 28 February ivanov drops out, since his entries are of 10
  // January and 10 March.
  const Row rows[] = {{TDateTime(), TDateTime(), {QStringLiteral("ivanov"), QStringLiteral("petrov")}},
                      {TDateTime::EncodeDate(2026, 1, 31), TDateTime(), {QStringLiteral("ivanov")}},
                      {TDateTime(), TDateTime::EncodeDate(2026, 2, 10), {QStringLiteral("ivanov"), QStringLiteral("petrov")}},
                      {TDateTime::EncodeDate(2026, 2, 28), TDateTime::EncodeDate(2026, 2, 1), {QStringLiteral("petrov")}}};
  QComboBox combo;
  // The stale item has to vanish, as a filler replaces the list and does not add to it.
  combo.addItem(QStringLiteral("stale"));
  for (const Row& r : rows) {
    FillEntryUsersCombo(&combo, QStringLiteral("BUHPROV"), r.To, r.From);
    EXPECT_EQ(Items(combo), r.Users) << r.To.Value() << " " << r.From.Value();
  }
  // Only a table of the database is named in the statement.
  EXPECT_THROW(FillEntryUsersCombo(&combo, QStringLiteral("BUHPROV;DROP TABLE x"), TDateTime(), TDateTime()), EAmbError);
}

TEST_F(BuhCombosTest, ComboFromQueryKeepsTheQueryAsItWas) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT shifr FROM buhhoper ORDER BY shifr")});
  QComboBox combo;
  // The query is closed here, so the filler opens it for itself and closes it again. The field is
  // found although its case differs from the one in the SELECT.
  FillComboFromQuery(&q, QStringLiteral("SHIFR"), &combo);
  EXPECT_EQ(Items(combo), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_FALSE(q.Active());
  q.Open();
  q.Last();
  // A query that was open stays open, and a field name it does not have gives an empty list, not
  // an exception.
  FillComboFromQuery(&q, QStringLiteral("nothing"), &combo);
  EXPECT_TRUE(Items(combo).isEmpty());
  EXPECT_TRUE(q.Active());
  FillTemplateShifrCombo(&combo, nullptr);
  EXPECT_EQ(Items(combo), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The chosen code's first 20 characters go into the edit's field, or its text when unbound.
TEST_F(BuhCombosTest, CodeForAnEdit) {
  QString searched;
  // The lambda notes the text handed to the search, places the reference on the seeded code and
  // returns its Id, as a confirmed selection would.
  TRefClass::RunSelectWindow = [&](TRefClass& Ref, const TRefSelectRequest& Request) {
    searched = Request.Text;
    Ref.FindByText(QStringLiteral("07020000000000000111222"), false);
    return Ref.Record()->FieldByName(QStringLiteral("Id"))->Value();
  };
  // The condition set by the caller must outlive the choice for an edit, unlike the choice for a
  // document, which clears it.
  CbcRef()->Where = QStringLiteral("1=1");
  QLineEdit plain;
  plain.setText(QStringLiteral("0702"));
  ASSERT_TRUE(SelectCbcForEdit(&plain, true));
  EXPECT_EQ(searched, QStringLiteral("0702"));
  EXPECT_EQ(plain.text(), QStringLiteral("07020000000000000111"));
  EXPECT_EQ(CbcRef()->Where, QStringLiteral("1=1"));

  TTableRec rec;
  // The field is 25 characters wide, so the cut of the 23-character code to 20 does not come from
  // the field.
  rec.DeclareFields({"CBC VARCHAR(25)"});
  TFldEdit bound;
  bound.SetRecord(&rec);
  bound.SetFieldName(QStringLiteral("CBC"));
  ASSERT_TRUE(SelectCbcForEdit(&bound, false));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("CBC"))->GetAsString(), QStringLiteral("07020000000000000111"));
  EXPECT_EQ(bound.text(), QStringLiteral("07020000000000000111"));

  // Key 0 stands for a cancelled choice: the result is false and the text stays as typed.
  TRefClass::RunSelectWindow = [](TRefClass&, const TRefSelectRequest&) { return Variant(0); };
  plain.setText(QStringLiteral("x"));
  EXPECT_FALSE(SelectCbcForEdit(&plain, true));
  EXPECT_EQ(plain.text(), QStringLiteral("x"));
}

// A code chosen for a document dated outside the code's dates is taken with a warning; an empty
// bound leaves its side open, and the reference's condition is cleared afterwards.
TEST_F(BuhCombosTest, CodeForADocumentOutsideItsDates) {
  Admin->Exec(U("INSERT INTO CBCRef (shifr, name, del, BegDate, EndDate) VALUES"
                " ('11100000000000000111', 'С датами', 0, '2026-02-01', '2026-02-28'),"
                " ('22200000000000000222', 'Без дат', 0, NULL, NULL)"));
  const QString warning = U("Даты документа и КВК не соответствуют!");
  struct Case {
    const char* Code;
    TDateTime Doc;
    bool Warned;
  };
  // The first and the last day of the code's dates belong to it, so 1 and 28 February pass, while
  // 31 January and 1 March warn. The code with NULL dates fits a document of 2030.
  const Case cases[] = {{"11100000000000000111", TDateTime::EncodeDate(2026, 2, 1), false},
                        {"11100000000000000111", TDateTime::EncodeDate(2026, 2, 28), false},
                        {"11100000000000000111", TDateTime::EncodeDate(2026, 1, 31), true},
                        {"11100000000000000111", TDateTime::EncodeDate(2026, 3, 1), true},
                        {"22200000000000000222", TDateTime::EncodeDate(2030, 1, 1), false}};
  for (const Case& c : cases) {
    TRefClass::RunSelectWindow = [&c](TRefClass& Ref, const TRefSelectRequest&) {
      Ref.FindByText(QString::fromLatin1(c.Code), false);
      return Ref.Record()->FieldByName(QStringLiteral("Id"))->Value();
    };
    CbcRef()->Where = QStringLiteral("1=1");
    amb::test::ScriptedPrompter prompter;
    // An answer is queued just for the cases that warn. The choice succeeds in these too, because
    // the warning does not take the code back.
    if (c.Warned) prompter.Answer(IDOK);
    QLineEdit edit;
    ASSERT_TRUE(SelectCbcForDocument(&edit, c.Doc)) << c.Code;
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.Code));
    EXPECT_EQ(prompter.Texts(), c.Warned ? QStringList{warning} : QStringList()) << c.Code << " " << c.Doc.Value();
    EXPECT_TRUE(CbcRef()->Where.isEmpty());
  }
  TRefClass::RunSelectWindow = [](TRefClass&, const TRefSelectRequest&) { return Variant(0); };
  amb::test::ScriptedPrompter prompter;
  QLineEdit edit;
  EXPECT_FALSE(SelectCbcForDocument(&edit, TDateTime::EncodeDate(2026, 3, 1)));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// The template choice hands the date and sum to the list, restricts it to the budget while it
// runs and leaves nothing behind.
TEST_F(BuhCombosTest, TemplateChoice) {
  // It starts at -1, a value no expected budget has, so a hook that was not called would show.
  int budgetSeen = -1;
  bool askDate = false, modal = false;
  TRefClass::RunSelectWindow = [&](TRefClass&, const TRefSelectRequest& Request) {
    budgetSeen = TemplateBudget();
    askDate = TemplateChoice().AskDate;
    modal = Request.Modal;
    TemplateChoice().Date = TDateTime::EncodeDate(2026, 5, 6);
    TemplateChoice().Sum = Currency::Parse(QStringLiteral("12.5"));
    return Variant(2);
  };
  int code = 1;
  TDateTime date = TDateTime::EncodeDate(2026, 1, 1);
  Currency sum;
  // The hook's key 2 replaces code 1, and the date and sum it left in TemplateChoice come back
  // through the reference arguments. The final 5 is the budget the hook has to see while the
  // selection runs.
  ASSERT_TRUE(BuhHboRef()->SelectTemplate(code, true, date, true, sum, 0, 5));
  EXPECT_EQ(budgetSeen, 5);
  EXPECT_TRUE(askDate);
  EXPECT_TRUE(modal);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(date, TDateTime::EncodeDate(2026, 5, 6));
  EXPECT_EQ(sum, Currency::Parse(QStringLiteral("12.5")));
  EXPECT_EQ(TemplateBudget(), 0);
  EXPECT_FALSE(TemplateChoice().Active);

  // A selection that is not modal takes the current budget while it runs.
  SetCurrentBudCode(6);
  Variant key(0);
  QString text;
  BuhHboRef()->SelectValue(key, text, false, false);
  EXPECT_EQ(budgetSeen, 6);
  EXPECT_FALSE(modal);
  EXPECT_EQ(TemplateBudget(), 0);
}

}  // namespace
