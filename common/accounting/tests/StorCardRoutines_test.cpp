// The stock card routines on a small card file: recalculation from the lines, deletion of empty
// cards, the merge of identical cards and the merge an account fold triggers, on the real
// database.
#include "BuhAccTransfer.h"
#include "BuhQueryTest.h"
#include "StorCardRoutines.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Card file 1 keeps fixed prices, 2 average prices.
class StorCardRoutinesTest : public BuhQueryTest {
protected:
  void SetUp() override {
    Seed(QStringLiteral("TRUNCATE storcarddef, storcard, stordoc, storlsn, buhplan, buhost;"
                        "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'fixed', 1), (2, 'average', 2);"
                        "INSERT INTO stordoc (KeyDoc, DateReg) VALUES (1, '2026-01-10'), (2, '2026-02-10'), (3, NULL);"
                        "UPDATE stordoc SET Plan_Id='P1';"));
  }
  // Key: CntPac/Cnt/CurSum/Cost of each card.
  QString Cards() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyCard||':'||COALESCE(CntPac,0)::float8||'/'||COALESCE(Cnt,0)::float8||'/'||"
                                 "COALESCE(CurSum,0)::float8||'/'||COALESCE(Cost,0)::float8, ' ' ORDER BY KeyCard) FROM storcard"));
  }
  QString LineCards() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyLsn||':'||CardSrc||'>'||CardDst, ' ' ORDER BY KeyLsn) FROM storlsn"));
  }
};

// Each row: a card with its opening balance and lines; the balances the recalculation gives.
TEST_F(StorCardRoutinesTest, RecalcFromOpeningBalanceAndLines) {
  struct Case {
    const char* Name;
    const char* Card;   // DefCode, RestDate, RestCntPac, RestCnt, RestSum, Cost
    const char* Lines;  // (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, SumSrc, CntPac, Cnt, SumDst), card key 1
    const char* Expected;
  };
  const Case cases[] = {
      {"all lines before the rest date", "1, '2026-03-01', 5, 5, 50, 10", "(1,1,0,1,1,10,0,0,0), (2,0,1,0,0,0,3,3,30)", "1:5/5/50/10"},
      {"no rest date: every line counts", "1, NULL, 5, 5, 50, 10", "(1,1,0,1,1,10,0,0,0), (2,0,1,0,0,0,3,3,30), (3,0,1,0,0,0,1,1,10)",
       "1:8/8/80/10"},
      {"issues by source quantities", "1, '2026-02-01', 5, 5, 50, 10", "(2,1,0,2,4,20,7,7,70)", "1:3/1/30/10"},
      {"average price, zero packages", "2, NULL, 2, 2, 20, 10", "(1,1,0,2,2,20,0,0,0)", "1:0/0/0/0"},
      {"average price rounded", "2, NULL, 0, 0, 0, 0", "(1,0,1,0,0,0,3,3,10)", "1:3/3/10/3.33"},
      {"a card without lines", "1, NULL, 4, 4, 40, 10", "", "1:4/4/40/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("TRUNCATE storcard, storlsn; DROP TABLE IF EXISTS tmp_StorCards;"
                               "INSERT INTO storcard (KeyCard, DefCode, RestDate, RestCntPac, RestCnt, RestSum, Cost, CntPac, Cnt, CurSum)"
                               " VALUES (1, %1, 99, 99, 99), (2, 1, NULL, 1, 1, 1, 1, 7, 7, 7)")
                    .arg(QString::fromLatin1(c.Card)));
    if (*c.Lines)
      Admin->Exec(QStringLiteral("INSERT INTO storlsn (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, SumSrc, CntPac, Cnt, SumDst) VALUES ") +
                  QString::fromLatin1(c.Lines));
    CreateCardRecalcTable(Q.get(), QStringLiteral("tmp_StorCards"));
    RunQueryLines(Q.get(), false, {QStringLiteral("INSERT INTO tmp_StorCards(KeyCard) VALUES (1)")});
    RecalcCardBalances(Q.get(), QStringLiteral("tmp_StorCards"));
    RunQueryLines(Q.get(), false, {QStringLiteral("DROP TABLE tmp_StorCards")});
    // Card 2 was not listed and keeps its balances.
    EXPECT_EQ(Cards(), QString::fromLatin1(c.Expected) + QStringLiteral(" 2:7/7/7/1"));
  }
}

// Zero cards that no line uses go; a used one, one with a balance and one outside the
// condition stay.
TEST_F(StorCardRoutinesTest, DeleteEmptyCardsKeepsUsedOnes) {
  Admin->Exec(QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, Reg, CntPac, Cnt, CurSum, RestCnt, RestSum) VALUES"
                             " (1, 1, 7, 0, 0, 0, 0, 0), (2, 1, 7, 0, 0, 0, 0, 0), (3, 1, 7, NULL, NULL, NULL, NULL, NULL),"
                             " (4, 1, 7, 0, 0, 0, 0, 5), (5, 1, 8, 0, 0, 0, 0, 0), (6, 1, 7, 0, 0, 0, 0, 0);"
                             "INSERT INTO storlsn (DocCode, CardSrc, CardDst) VALUES (1, 2, 0), (1, 0, 6)"));
  DeleteEmptyCards(Q.get(), QStringLiteral("Dst.Reg=7"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyCard::text, ',' ORDER BY KeyCard) FROM storcard")), QStringLiteral("2,4,5,6"));
}

// Three identical cards merge into the smallest key with the lines of the others; a card that
// differs in one attribute, or that the condition leaves out, stays as it was; an empty CBC
// equals none.
TEST_F(StorCardRoutinesTest, MergeIntoTheSmallestKey) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO storcard (KeyCard, DefCode, NomCode, Plan_Id, Account, Cbc, EdPac, Cost, CntPac, Cnt, CurSum, RestCntPac, RestCnt,"
      " RestSum, RestDate) VALUES"
      " (3, 1, 5, 'P1', '105', '', 1, 10, 1, 1, 10, 1, 1, 10, '2026-02-01'),"
      " (4, 1, 5, 'P1', '105', NULL, 1.001, 10.003, 2, 2, 20, 0, 0, 0, '2026-01-01'),"
      " (5, 1, 5, 'P1', '105', NULL, 1, 10, 3, 3, 30, 0, 0, 0, NULL),"
      " (6, 1, 5, 'P1', '105', 'X', 1, 10, 4, 4, 40, 0, 0, 0, NULL),"
      " (7, 1, 5, 'P2', '105', NULL, 1, 10, 5, 5, 50, 0, 0, 0, NULL),"
      " (8, 2, 6, 'P1', '105', NULL, 1, 10, 10, 10, 100, 0, 0, 0, NULL),"
      " (9, 2, 6, 'P1', '105', NULL, 1, 3, 0, 0, 50, 0, 0, 0, NULL);"
      "INSERT INTO storlsn (KeyLsn, DocCode, CardSrc, CardDst) VALUES (1, 1, 4, 5), (2, 1, 5, 6), (3, 1, 9, 3)"));
  MergeDuplicateCards(Q.get(), QStringLiteral("Card.Plan_Id='P1'"));
  EXPECT_EQ(Cards(), QStringLiteral("3:6/6/60/10.001 6:4/4/40/10 7:5/5/50/10 8:10/10/150/15"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RestCnt::float8||'/'||RestSum::float8||'/'||RestDate::date FROM storcard WHERE KeyCard=3")),
            QStringLiteral("1/10/2026-01-01"));
  EXPECT_EQ(LineCards(), QStringLiteral("1:3>3 2:3>6 3:8>3"));
  RunQueryLines(Q.get(), true, {QStringLiteral("SELECT to_regclass('pg_temp.tmp_dupcards') IS NULL")});
  EXPECT_TRUE(Q->Fields(0)->AsBoolean()) << "the work table is left behind";
  Q->Close();
}

// Folding 205.1 and 205.2 into 205 makes their two cards one: the fold merges them, in its own
// transaction.
TEST_F(StorCardRoutinesTest, AccountFoldMergesTheCardsItMadeEqual) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','205','205','a',1), ('P1','205.1','1','b',0),"
      " ('P1','205.2','2','c',0);"
      "INSERT INTO storcard (KeyCard, DefCode, NomCode, Plan_Id, Account, EdPac, Cost, CntPac, Cnt, CurSum) VALUES"
      " (1, 1, 5, 'P1', '205.2', 1, 10, 1, 1, 10), (2, 1, 5, 'P1', '205.1', 1, 10, 2, 2, 20), (3, 1, 6, 'P1', '205.1', 1, 10, 1, 1, 10);"
      "INSERT INTO storlsn (KeyLsn, DocCode, CardSrc, CardDst, AccSrc) VALUES (1, 1, 2, 0, '205.1')"));
  FoldSubAccounts(Q.get(), QStringLiteral("205"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyCard||':'||Account||':'||Cnt::float8, ' ' ORDER BY KeyCard) FROM storcard")),
            QStringLiteral("1:205:3 3:205:1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CardSrc||':'||AccSrc FROM storlsn")), QStringLiteral("1:205"));
}

}  // namespace
