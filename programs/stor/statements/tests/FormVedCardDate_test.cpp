// Cards with suspicious dates on the real test cluster: early issues and early receipts both
// listed with the earlier date, the reset to that date, and a failed reset changing nothing.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormVedCardDate.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StatementFixture.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Gives comparisons of card lists readable text on failure; it has to stay outside the unnamed
// namespace to be found through QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card file 1 keeps average prices and no attributes. All cards open on 1 March. Card 1: an
// early issue (1 February) and a later receipt; card 2: an early receipt (15 January) and an
// early issue (1 February); card 3: lines only after its opening date; card 4: an early receipt
// and a later issue of the same quantity.
class FormVedCardDateTest : public stortest::StatementTest<::testing::Test> {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // In storlsn a receipt names its card in CardDst and an issue in CardSrc. The stored current
    // balances of cards 1, 2 and 4 deliberately differ from opening plus lines: card 1 holds 9,
    // but 5 - 2 + 4.125 is 7.125. The expected figures can therefore come only from a
    // recalculation. The fractions are exact in binary, so they print without rounding noise.
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn; DELETE FROM AmbIniFile;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES"
                  " (9140, 'БУМ', 'Бумага', 0, '\\', ' '), (9141, 'КАР', 'Картон', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', 2, 0, 0, 0);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, Plan_Id, Cost, RestDate, RestCntPac, RestCnt, RestSum, CntPac, Cnt, CurSum)"
                  " VALUES (1, 1, 9140, 'P1', 10, '2026-03-01', 5, 5, 50, 9, 9, 90), (2, 1, 9141, 'P1', 10, '2026-03-01', 1, 1, 10, 1, 1, 10),"
                  " (3, 1, 9140, 'P1', 10, '2026-03-01', 1, 1, 10, 2, 2, 20), (4, 1, 9141, 'P1', 10, '2026-03-01', 0, 0, 0, -2, -2, -20);"
                  "INSERT INTO stordoc (KeyDoc, DateReg) VALUES (1, '2026-01-15'), (2, '2026-02-01'), (3, '2026-03-05');"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, CostSrc, SumSrc, CntPac, Cnt, CostDst, SumDst) VALUES"
                  " (2, 1, 0, 2, 2, 10, 20, 0, 0, 0, 0), (3, 0, 1, 0, 0, 0, 0, 4.125, 4.125, 10, 41.25),"
                  " (1, 0, 2, 0, 0, 0, 0, 3.5, 3.5, 10, 35), (2, 2, 0, 1.25, 1.25, 10, 12.5, 0, 0, 0, 0),"
                  " (3, 0, 3, 0, 0, 0, 0, 1, 1, 10, 10),"
                  " (2, 0, 4, 0, 0, 0, 0, 2, 2, 10, 20), (3, 4, 0, 2, 2, 10, 20, 0, 0, 0, 0);"));
    OpenWorkplace();
  }
  // The trigger is dropped here and not in the test that creates it, so it goes even when that
  // test stops early; left in place, it would make every later update of card 4 fail. IF EXISTS
  // covers tests that never create it, and the trigger goes before the function it depends on.
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON storcard; DROP FUNCTION IF EXISTS t_fail()"));
    CloseWorkplace();
  }
  // The card file and the filter flag are set before the form is handed to OpenList. Rec belongs
  // to the fixture and so outlives the list returned to the test.
  std::unique_ptr<TFormVedCardDate> List() {
    auto g = std::make_unique<TFormVedCardDate>();
    g->AskFilter = false;
    g->SetCardFile(1, nullptr);
    return stortest::OpenList(std::move(g), Rec);
  }
  // Gives "card:date" pairs in the list's own order, so the comparison checks the sorting too; an
  // empty list gives an empty string.
  static QString Rows(TFormVedCardDate& G) {
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("keycard"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("md"))->AsString();
    return rows.join(QLatin1Char(' '));
  }
  // Reads the table itself, not the list, in key order. The float8 casts drop trailing zeros, so
  // the text does not depend on the columns' scale. A NULL in any of these columns would make the
  // card vanish from the text, because string_agg skips NULLs.
  QString Cards() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(KeyCard||':'||to_char(RestDate,'YYYY-MM-DD')||'/'||RestCntPac::float8||'/'||"
                                        "RestSum::float8||'/'||CntPac::float8||'/'||Cnt::float8||'/'||CurSum::float8||'/'||Cost::float8,"
                                        " ' ' ORDER BY KeyCard) FROM storcard"));
  }
  std::unique_ptr<TFldsRec> Rec;
};

// Card 2 has lines of 15 January and 1 February and must show the earlier. Card 3 has only a line
// of 5 March, after its opening on 1 March, so it is neither listed nor changed.
TEST_F(FormVedCardDateTest, ListsEarlyCardsAndResetsThem) {
  auto list = List();
  EXPECT_EQ(Rows(*list), U("1:01.02.2026 2:15.01.2026 4:01.02.2026"));
  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the action is triggered, because the question comes up while the
  // action runs.
  prompter.AnswerYes();
  list->NSetDocDate->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(list->Changed);
  // The same list, not reopened, must now be empty: no line is earlier than the new opening dates.
  // With every line now counted as turnover, openings become zero, and the price follows from the
  // balance: card 1 has 41.25 - 20 = 21.25 for 2.125 pieces, which is 10.
  EXPECT_EQ(Rows(*list), QString());
  // Card 1: 4.125 in, 2 out; card 2: 3.5 in, 1.25 out; card 4: nothing left, price 0.
  EXPECT_EQ(Cards(), QStringLiteral("1:2026-02-01/0/0/2.125/2.125/21.25/10 2:2026-01-15/0/0/2.25/2.25/22.5/10 "
                                    "3:2026-03-01/1/10/2/2/20/10 4:2026-02-01/0/0/0/0/0/0"));
}

// Calls the reset function directly, without list or prompt, to check that it is all or nothing.
TEST_F(FormVedCardDateTest, FailedResetChangesNoCard) {
  const QString before = Cards();
  // Only card 4 is refused; returning NEW lets updates of other cards through. Card 1 could
  // therefore be changed on its own if the reset did not undo its work.
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
                             " IF NEW.KeyCard=4 THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END$$;"
                             "CREATE TRIGGER t_fail BEFORE UPDATE ON storcard FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  // The query runs on the workplace's database, not on the Admin connection.
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  EXPECT_ANY_THROW(ResetCardOpeningDates(&q, {{1, TDateTime::EncodeDate(2026, 2, 1)}, {4, TDateTime::EncodeDate(2026, 2, 1)}}));
  // Admin is a separate connection and sees committed data only, so a difference here would mean
  // that part of the reset was committed.
  EXPECT_EQ(Cards(), before);
}

}  // namespace
