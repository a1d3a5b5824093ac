// The write-off proposal from acts on the real test cluster: remainders, the order in which the
// cards are taken, card-less rests, the card picked for a row, and the debit account check.
#include "ActMaterials.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds this printer through the namespace of QString, which is the global one. Inside
// the unnamed namespace below it would not be found, and failures would not show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Act 500 (№ A-1) with line 5001 of 10 units of item 40; cards of card file 1 at person 7,
// warehouse 3 are added per case.
class ActMaterialsTest : public ::testing::Test {
protected:
  // Admin is a connection of its own for preparing and checking data, while Query works through
  // the current database as the tested code does. Tables used only here are truncated, but
  // reference loses just the two unit codes. Unit 121002 has no StdName on purpose: a later test
  // expects its name to stand in for the symbol.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcard, StorLsnJoin, SmHdr, SmLsn, Nomenclature;"
                  "DELETE FROM reference WHERE code IN (121001, 121002);"
                  "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (121001, '121', '796', 'Штука', 'шт'),"
                  " (121002, '121', '778', 'Упаковка', NULL);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, CodeIzm) VALUES (40, 'Н40', 'Краска', 121001), (41, 'Н41', 'Кисть', 121001);"
                  "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, RegDate) VALUES (500, 2, 'A-1', '2024-03-01'), (501, 2, 'A-2', '2024-03-02');"
                  "INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) VALUES (5001, 500, 40, 10, 6);"));
    Db = amb::test::OpenCurrentOnTest();
    Query = std::make_unique<TAmbQuery>();
    Query->SetDatabaseName(CurrentDatabaseName());
    // By default the type takes from card file 1 and carries both prices and the debit account.
    // Tests change Type and Doc before they construct TActMaterials.
    Type.CDefSrc = 1;
    Type.CostSrc = true;
    Type.CostDst = true;
    Type.AccLstDst = true;
    Doc = {900, 7, 3, QStringLiteral("105.36"), QStringLiteral("401.20"), 0};
  }
  void TearDown() override {
    // The query goes before the database it is attached to.
    Query.reset();
    FreeCurrentDatabase();
  }
  // Card Key of item Nom: packs, units per pack, price, date of its opening balance.
  void Card(int Key, int Nom, const char* Packs, const char* EdPac, const char* Cost, const char* Date) {
    // The two-step arg() puts EdPac, Cost, Packs and Date into %3 to %6, in an order that differs
    // from the parameters. Packs is used twice: 2 packs of 5 units store CntPac 2 and Cnt 10. Cost
    // is the price of a pack, not of a unit.
    Admin->Exec(QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost, CntPac,"
                               " Cnt, RestDate) VALUES (%1, 1, 7, 3, '105.36', %2, 121002, %3, %4, %5, %5 * %3, '%6')")
                    .arg(Key).arg(Nom).arg(QLatin1String(EdPac), QLatin1String(Cost), QLatin1String(Packs), QLatin1String(Date)));
  }
  // Rows as "card:packs/units@costsrc>costdst" joined by ";".
  QString Fill(TActMaterials& M) {
    // Both acts are always asked for; 501 has no lines unless a test adds some.
    M.ActKeys = {500, 501};
    M.FillActMaterials(Query.get());
    return Text(M);
  }
  static QString Text(const TActMaterials& M) {
    QStringList out;
    for (const TActMaterialRow& r : M.Rows())
      out << QStringLiteral("%1:%2/%3@%4>%5").arg(r.CardSrc).arg(r.CPacSrc.ToString(-1), r.Units.ToString(-1), r.CostSrc.ToString(-1),
                                                          r.CostDst.ToString(-1));
    return out.join(QLatin1Char(';'));
  }
  QString TempTables() {
    // pg_class lists the temporary tables of every session in the database, so Admin can see one
    // that the filling left behind on the other connection.
    return Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_act','tmp_card') AND relpersistence='t'"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TAmbQuery> Query;
  TActWriteOffType Type;
  TActWriteOffDoc Doc;
};

TEST_F(ActMaterialsTest, AllocationCases) {
  // The first three cases fix the precision of the remainder: 10 less 9.9996 leaves 0.0004, which
  // gives no row, while 10 less 9.999 leaves 0.001 and gives one. Links stored as 'smlsn' and as
  // 'SmLsn' must both count. In the case of cards with 3 and 4 units, the first line takes 3 and
  // 2, the second takes the other 2, and its last unit comes without a card at source price 0.
  struct Case {
    const char* Name;
    const char* Setup;  // SQL run before the filling
    // Card key, item, packs, units per pack, pack price and opening date, in the order of the
    // parameters of Card.
    std::vector<std::tuple<int, int, const char*, const char*, const char*, const char*>> Cards;
    const char* Rows;
  } cases[] = {
      {"written off 10", "INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (1, 1, 'smlsn', 500, 5001, 10)",
       {{1, 40, "20", "1", "5", "2024-01-01"}}, ""},
      {"written off 9.9996", "INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (1, 1, 'SmLsn', 500, 5001, 9.9996)",
       {{1, 40, "20", "1", "5", "2024-01-01"}}, ""},
      {"written off 9.999", "INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (1, 1, 'smlsn', 500, 5001, 9.999)",
       {{1, 40, "20", "1", "5", "2024-01-01"}}, "1:0.001/0.001@5>6"},
      {"older card first although dearer", "",
       {{1, 40, "20", "1", "5", "2024-02-01"}, {2, 40, "20", "1", "7", "2024-01-01"}}, "2:10/10@7>6"},
      {"same date: the cheaper first", "",
       {{1, 40, "20", "1", "7", "2024-01-01"}, {2, 40, "20", "1", "5", "2024-01-01"}}, "2:10/10@5>6"},
      {"equal cards: the lower key first", "",
       {{2, 40, "20", "1", "5", "2024-01-01"}, {1, 40, "20", "1", "5", "2024-01-01"}}, "1:10/10@5>6"},
      {"3 and 4 for 5, the next line takes the 2 left",
       "UPDATE SmLsn SET Cnt=5 WHERE LsnKey=5001; INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) VALUES (5002, 501, 40, 3, 6)",
       {{1, 40, "3", "1", "5", "2024-01-01"}, {2, 40, "4", "1", "5", "2024-02-01"}}, "1:3/3@5>6;2:2/2@5>6;2:2/2@5>6;0:1/1@0>6"},
      {"3 for 5: the rest without card", "UPDATE SmLsn SET Cnt=5 WHERE LsnKey=5001", {{1, 40, "3", "1", "5", "2024-01-01"}},
       "1:3/3@5>6;0:2/2@0>6"},
      {"10 pieces over 2 packs of 5", "", {{1, 40, "2", "5", "30", "2024-01-01"}}, "1:2/10@30>6"},
      {"another item's card does not count", "", {{1, 41, "20", "1", "5", "2024-01-01"}}, "0:10/10@0>6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(QStringLiteral("TRUNCATE storcard, StorLsnJoin;"
                               " DELETE FROM SmLsn WHERE LsnKey<>5001; UPDATE SmLsn SET Cnt=10 WHERE LsnKey=5001;"));
    if (*c.Setup) Admin->Exec(QString::fromUtf8(c.Setup));
    for (const auto& [key, nom, packs, edpac, cost, date] : c.Cards) Card(key, nom, packs, edpac, cost, date);
    TActMaterials m(Type, Doc);
    EXPECT_EQ(Fill(m), QString::fromUtf8(c.Rows));
    EXPECT_EQ(TempTables(), QStringLiteral("0"));
  }
}

TEST_F(ActMaterialsTest, RowTextsAccountsAndTypeWithoutCards) {
  Card(1, 40, "20", "1", "5", "2024-01-01");
  TActMaterials m(Type, Doc);
  Fill(m);
  ASSERT_EQ(m.Rows().size(), 1u);
  const TActMaterialRow& r = m.Rows()[0];
  // The name of the act line shows the whole line with the act's own unit and price, while the
  // sums of the row below come from the card: 10 packs at 5 make 50.
  EXPECT_EQ(r.ActName, U("(Н40)Краска : 10 шт * 6 = 60"));
  EXPECT_EQ(r.ActRegNum, QStringLiteral("A-1"));
  EXPECT_EQ(r.NomSrcName, U("(Н40)Краска"));
  EXPECT_EQ(r.PacSrcName, U("Упаковка")) << "a unit without a symbol by its name";
  EXPECT_EQ(r.SumSrc, Currency::FromInt(50));
  EXPECT_EQ(r.AccSrc, QStringLiteral("105.36")) << "the card's account";
  EXPECT_EQ(r.AccDst, QStringLiteral("401.20"));

  // The card is still in the table, but a type without a source card file must not use it. The row
  // then takes its price of 6 and its unit from the act and the item.
  Type.CDefSrc = 0;
  TActMaterials plain(Type, Doc);
  EXPECT_EQ(Fill(plain), QStringLiteral("0:10/10@6>6"));
  EXPECT_EQ(plain.Rows()[0].PacSrc, 121001);
  EXPECT_EQ(plain.Rows()[0].PacSrcName, U("шт"));
  EXPECT_TRUE(plain.Rows()[0].NomSrcName.isEmpty());
}

TEST_F(ActMaterialsTest, EmptyWarehouseOrPersonMatchesNoCard) {
  // A card without warehouse and person must not be taken for a document without them.
  Admin->Exec(QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, RspCode, SklCode, NomCode, EdPac, Cost, CntPac, RestDate)"
                             " VALUES (9, 1, NULL, NULL, 40, 1, 5, 20, '2024-01-01'), (8, 1, 0, 0, 40, 1, 5, 20, '2024-01-01')"));
  Card(1, 40, "20", "1", "5", "2024-01-01");
  // Each document lacks one of the two, the person or the warehouse. Card 9 holds NULL and card 8
  // holds 0 in both, and card 1 fits only a document with both, so the full 10 units stay without
  // a card.
  for (TActWriteOffDoc d : {TActWriteOffDoc{900, 0, 3, {}, {}, 0}, TActWriteOffDoc{900, 7, 0, {}, {}, 0}}) {
    TActMaterials m(Type, d);
    EXPECT_EQ(Fill(m), QStringLiteral("0:10/10@0>6"));
  }
}

TEST_F(ActMaterialsTest, CardChosenForTheFirstCardlessRowFillsTheFollowingOnes) {
  Admin->Exec(QStringLiteral("INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) VALUES (5002, 501, 40, 4, 6), (5003, 501, 40, 5, 6),"
                             " (5004, 501, 41, 1, 2)"));
  Card(1, 40, "20", "5", "30", "2024-01-01");
  Doc.SklSrc = 0;  // nothing qualifies: every row comes without card
  TActMaterials m(Type, Doc);
  EXPECT_EQ(Fill(m), QStringLiteral("0:10/10@0>6;0:4/4@0>6;0:5/5@0>6;0:1/1@0>2"));
  // Row 0 has no card yet, so card 1 also goes to the later rows of item 40. With 5 units in a
  // pack, 10, 4 and 5 units become 2, 0.8 and 1 packs, and 0.8 packs at 30 cost 24.
  m.ApplyCardToRow(Query.get(), 0, 1);
  EXPECT_EQ(Text(m), QStringLiteral("1:2/10@30>6;1:0.8/4@30>6;1:1/5@30>6;0:1/1@0>2")) << "another item's row keeps no card";
  EXPECT_EQ(m.Rows()[1].SumSrc, Currency::FromInt(24));
  EXPECT_EQ(m.Rows()[2].NomSrcName, U("(Н40)Краска"));
  EXPECT_EQ(m.Rows()[2].PacSrcName, U("Упаковка")) << "a chosen card names its unit as a filled one does";
  // A row that had a card changes alone.
  Card(2, 40, "20", "1", "4", "2024-01-01");
  // Card 2 has one unit per pack, so the same 10 units become 10 packs at 4.
  m.ApplyCardToRow(Query.get(), 0, 2);
  EXPECT_EQ(Text(m), QStringLiteral("2:10/10@4>6;1:0.8/4@30>6;1:1/5@30>6;0:1/1@0>2"));
}

TEST_F(ActMaterialsTest, ConfirmationReconcilesAndWantsTheDebitAccount) {
  Card(1, 40, "20", "1", "5", "2024-01-01");
  // With no debit account in the document the rows come without one, although the type asks for
  // it.
  Doc.AccDst.clear();
  TActMaterials m(Type, Doc);
  Fill(m);
  QString message;
  int row = 0;
  // A failed check returns the message and the index of the row it stopped at.
  EXPECT_FALSE(m.CheckRows(message, row));
  EXPECT_EQ(message, U("Поле Дебет не заполнено"));
  EXPECT_EQ(row, 0);
  m.Rows()[0].AccDst = QStringLiteral("401.20");
  EXPECT_TRUE(m.CheckRows(message, row));
  // A type carrying only the source price copies it to the destination.
  Type.CostDst = false;
  TActMaterials src(Type, Doc);
  Fill(src);
  // Doc.AccDst is still empty from above, so the check would otherwise stop at the account and not
  // show what happens to the prices.
  src.Rows()[0].AccDst = QStringLiteral("401.20");
  EXPECT_TRUE(src.CheckRows(message, row));
  // The act's price of 6 gives way to the card's 5, and the destination sum becomes 10 × 5 = 50.
  EXPECT_EQ(src.Rows()[0].CostDst, Currency::FromInt(5));
  EXPECT_EQ(src.Rows()[0].SumDst, Currency::FromInt(50));
}

TEST_F(ActMaterialsTest, LinksOfTheRowsLeaveNoRemainderAndTurnTheActViewOnly) {
  // WriSum starts from 0 and this test does not write it again, so the value checked after the
  // inserts has to come from the database's reaction to the links.
  Admin->Exec(QStringLiteral("UPDATE SmLsn SET Cnt=5 WHERE LsnKey=5001; UPDATE SmHdr SET WriSum=0 WHERE HdrKey=500"));
  Card(1, 40, "3", "1", "5", "2024-01-01");
  Card(2, 40, "1", "2", "5", "2024-02-01");
  TActMaterials m(Type, Doc);
  // Card 1 gives 3 of the 5 units; the 2 left are exactly one pack of card 2.
  EXPECT_EQ(Fill(m), QStringLiteral("1:3/3@5>6;2:1/2@5>6"));
  // What the lines grid stores: one link per row with its units, in one transaction.
  QStringList sql{QStringLiteral("BEGIN")};
  int lsn = 1;
  for (const TActMaterialRow& r : m.Rows())
    sql << QStringLiteral("INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (900, %1, 'smlsn', %2, %3, %4)")
               .arg(lsn++).arg(r.ActHdrCode).arg(r.ActKeyLsn).arg(r.Units.ToString(3));
  sql << QStringLiteral("COMMIT");
  Admin->Exec(sql.join(QLatin1Char(';')));
  // The written-off sum uses the act's price: 3 + 2 units at 6 make 30, although the cards cost 5.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT WriSum::numeric(19,2) FROM SmHdr WHERE HdrKey=500")), QStringLiteral("30.00"));
  TActMaterials again(Type, Doc);
  // The links now cover all 5 units, so a second filling proposes nothing, even though the stock
  // on the cards was not reduced here.
  EXPECT_EQ(Fill(again), QString());
}

}  // namespace
