// Allowed and invalid entry rules: their lists, the invalid rule's stamp and the check of entries.
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "GridPrvRule.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using entrytest::U;

namespace {

// Every test starts from the same five rules, so the expected counts and stamps hold whatever
// order the tests run in.
class GridPrvRuleTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    // The base SetUp comes first because Admin is used here. Chart P1 gets invalid rules 1 and 3
    // and one allowed rule; the P2 rows are there to be filtered out of the lists but still
    // matched by the entry check.
    Admin->Exec(U("TRUNCATE BuhPrvInvalid, BuhPrvRule;"
                  "INSERT INTO BuhPrvInvalid (Id, Plan_Id, Deb, Cre, Name, UserName, ChgDate) VALUES"
                  " (1,'P1','1','2','Запрет','Иванов','2026-03-04 10:00'), (2,'P2','7','8','Чужой','Петров','2026-03-05'),"
                  " (3,'P1','5.1','6.2','Узкий',NULL,NULL);"
                  "INSERT INTO BuhPrvRule (Plan_Id, Deb, Cre, Name) VALUES ('P1','1','3','Можно'), ('P2','1','4','Другой план');"));
  }
};

// A rule refuses the entry when each of its accounts is the entry's or lies under it, in any chart.
TEST_F(GridPrvRuleTest, InvalidRuleRefusesItsPairAndSubAccounts) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  struct TCase {
    const char* Deb;
    const char* Cre;
    bool Allowed;
  };
  // Entry 5>6 is refused because rule 3 holds 5.1>6.2, which lie under it. Entry 1.5>2.1 passes:
  // rule 1 holds the parents 1>2, and a parent does not lie under its sub-account. 7>8 is refused
  // by a rule of P2.
  const TCase cases[] = {{"1", "2", false}, {"1", "3", true}, {"1.5", "2.1", true}, {"5", "6", false}, {"10", "2", true}, {"7", "8", false}};
  for (const TCase& c : cases)
    EXPECT_EQ(EntryAccountsAllowed(&q, QLatin1String(c.Deb), QLatin1String(c.Cre)), c.Allowed) << c.Deb << ">" << c.Cre;
}

TEST_F(GridPrvRuleTest, ListsShowTheCurrentChartOnly) {
  TGridPrvRule rules;
  rules.BuildQuery();
  RunQuery(rules.qSelect, true);
  EXPECT_EQ(rules.qSelect->RecordCount(), 1);
  EXPECT_EQ(rules.qSelect->FieldByName(QStringLiteral("Name"))->AsString(), U("Можно"));
  rules.qSelect->Close();
  TGridPrvInvalid invalid;
  EXPECT_EQ(invalid.windowTitle(), U("Недопустимые проводки"));
  EXPECT_EQ(static_cast<TDBFlt*>(invalid.Flt)->Title, U("Фильтр по Недопустимым проводкам"));
  for (const char* key : {"FltDeb", "FltCre"}) EXPECT_NE(invalid.Flt->findChild<QObject*>(QLatin1String(key)), nullptr) << key;
  invalid.BuildQuery();
  RunQuery(invalid.qSelect, true);
  EXPECT_EQ(invalid.qSelect->RecordCount(), 2);
  // Reads the current row, so rule 1 has to come first; rule 3 has a NULL user.
  EXPECT_EQ(invalid.qSelect->FieldByName(QStringLiteral("UserName"))->AsString(), U("Иванов"));
  invalid.qSelect->Close();
}

// Saved unchanged, the rule keeps who changed it and when; a changed description takes the stamp.
TEST_F(GridPrvRuleTest, InvalidRuleStampMovesOnlyOnChange) {
  auto stamp = [&] { return Scalar(QStringLiteral("SELECT UserName||' '||to_char(ChgDate,'YYYY-MM-DD') FROM BuhPrvInvalid WHERE Id=1")); };
  // The unchanged pass must run first: both passes expect the form to open with the original
  // stamp, and the second one overwrites it.
  for (bool change : {false, true}) {
    // Declared before the form, which is given its address, so the record is destroyed after the
    // form.
    TPrvInvalidRec rec(Db->DatabaseName);
    rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
    ASSERT_TRUE(rec.Read());
    TFormPrvInvalid form;
    form.SetModeAndRecord(actChange, &rec);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.lUserName->text(), U("Иванов от 04.03.2026"));
    if (change) {
      form.eComm->setText(U("Запрет 2"));
      // Posts the new text to the record's field before OK is clicked, so the save has a
      // difference to find.
      form.eComm->PostToField();
    }
    amb::test::ScriptedPrompter prompter;
    form.BtnOk->click();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    if (change) EXPECT_NE(stamp(), U("Иванов 2026-03-04"));
    else EXPECT_EQ(stamp(), U("Иванов 2026-03-04"));
  }
}

}  // namespace
