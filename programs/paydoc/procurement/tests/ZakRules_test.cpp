// Procurement rules on the real test cluster: the yearly number, the contracts of a procurement
// through chains of corrections (a cycle included), the payment orders paid under it, its sums,
// the change stamps, and what deleting a procurement and detaching a contract take with them.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "ZakRules.h"
#include "ZakSection.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the procurement rules, the register query and the loading of rights against values worked
// out by hand. Seed stores one small set of linked procurements, contracts, payment orders and
// bills, and the expected numbers in the database tests depend on it, so a changed row there means
// new figures in several tests. ZakRegisterTest derives from ZakRulesTest to run the register's
// SQL on the same rows. The rights test needs no database: it builds a tree of rights in memory
// and loads a section from it.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ZakRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Seed();
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }

  // Procurement 1 is linked to obligation 10 and to its correction 11 (which 12 corrects in
  // turn); 2 to obligation 20, whose corrections loop back (20 <- 21 <- 20); 3 to nothing.
  void Seed() {
    // Some rows are there to be left out or merged: contract 99 does not exist, the link from 2 to
    // 20 is stored twice, and 11 is both linked directly and reached as a correction of 10. A
    // ZakLst row with HdrKind 1 belongs to a procurement and one with HdrKind 2 to an agreement,
    // so rows 3 and 5 hang on ZakDopHdr 1, not on procurement 1.
    Admin->Exec(QStringLiteral(
        "TRUNCATE ZakHdr, ZakLst, ZakDopHdr, ZakByCont, TblToTbl, AmbContract, plp, PlpOsnovanie;"
        "DELETE FROM bill WHERE keybill IN (901, 902, 903);"
        "INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode) VALUES"
        " (10, 'A', 1, 0, 0), (11, 'A1', 1, 1, 10), (12, 'A2', 1, 1, 11), (13, 'B', 1, 0, 0),"
        " (20, 'C', 1, 1, 21), (21, 'C1', 1, 1, 20);"
        "INSERT INTO ZakHdr (Id, NumReg, DateReg, Cbc, COSGU, Cost) VALUES"
        " (1, 5, '2024-03-01', '07507020000000000', '221', 1000),"
        " (2, 7, '2024-12-31 15:00', '07507020000000000', '226', 500),"
        " (3, 9, '2023-05-05', NULL, NULL, 300);"
        "INSERT INTO ZakByCont (ZakCode, CntCode) VALUES (1, 10), (1, 11), (1, 99), (2, 20), (2, 20);"
        "INSERT INTO plp (keyplp, CntCode, FlgExec, BCCFix, Cosgu, SumDoc, DateReg) VALUES"
        " (101, 10, 1, '07507020000000000', '221', 100, '2024-04-01'),"
        " (102, 12, 1, '07507020000000000221', NULL, 50, '2024-04-02'),"
        " (103, 11, 1, '07507020000000000', '226', 70, '2024-04-03'),"
        " (104, 10, 0, '07507020000000000', '221', 80, '2024-04-04'),"
        " (105, 11, NULL, '07507020000000000221', NULL, 90, '2024-04-05'),"
        " (106, 13, 1, '07507020000000000', '221', 60, '2024-04-06'),"
        " (107, 21, 1, '07507020000000000226', '', 25, '2024-04-07');"
        "INSERT INTO ZakLst (Id, HdrCode, HdrKind, SumAll) VALUES (1, 1, 1, 10), (2, 1, 1, 20), (3, 1, 2, 5), (4, 2, 1, 7);"
        "INSERT INTO ZakDopHdr (Id, ZakCode, SumAll) VALUES (1, 1, 30), (2, 2, 3);"
        "INSERT INTO ZakLst (Id, HdrCode, HdrKind, SumAll) VALUES (5, 1, 2, 4);"
        "INSERT INTO bill (keybill, FlgDir, SumPay) VALUES (901, 1, 40), (902, 1, 2), (903, 1, 1000);"
        "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId) VALUES"
        " ('zakhdr', 1, 'bill', 901), ('zakhdr', 1, 'bill', 902), ('zakhdr', 2, 'bill', 903);"));
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(ZakRulesTest, NumberOfTheYear) {
  struct Row {
    TDateTime date;
    int number;
  };
  // The next number is the highest of the year plus one, or 1 in a year without rows. For 2024 it
  // is 7 + 1 = 8; a search ending at midnight of 31 December would miss number 7, registered at
  // 15:00, and give 5 + 1 = 6.
  const Row rows[] = {
      {TDateTime::EncodeDate(2024, 1, 1), 8},    // after the 31st of December's afternoon row
      {TDateTime::EncodeDate(2023, 12, 31), 10},  // a copy dated in another year: that year's
      {TDateTime::EncodeDate(2025, 1, 1), 1},    // first of a year
      {TDateTime::EncodeDate(2022, 7, 7), 1},
  };
  for (const Row& r : rows) EXPECT_EQ(ZakNextNumReg(r.date), r.number);
}

TEST_F(ZakRulesTest, ContractsWithCorrectionsEachOnceAndCyclesEnd) {
  // Contracts 10 and 11 are linked directly, and 12 comes in because its BOCode is 11.
  EXPECT_EQ(ZakContractKeys(1), (QList<int>{10, 11, 12}));  // 99 no longer exists
  EXPECT_EQ(ZakContractKeys(2), (QList<int>{20, 21}));
  EXPECT_TRUE(ZakContractKeys(3).isEmpty());
  // A correction of a correction of a correction still belongs.
  Admin->Exec(QStringLiteral("INSERT INTO AmbContract (KeyCnt, IsBO, IsLong, BOCode) VALUES (14, 1, 1, 12)"));
  EXPECT_EQ(ZakContractKeys(1), (QList<int>{10, 11, 12, 14}));
}

TEST_F(ZakRulesTest, PaidOrders) {
  // 101: code and COSGU apart; 102: COSGU after the code; 103: another COSGU; 104, 105: not
  // executed; 106: a contract of no procurement.
  EXPECT_EQ(ZakPaidOrders(1), (QList<int>{101, 102}));
  // The order hangs on 21, a contract reached only as a correction of 20, and has COSGU 226 joined
  // to its code.
  EXPECT_EQ(ZakPaidOrders(2), (QList<int>{107}));
  EXPECT_TRUE(ZakPaidOrders(3).isEmpty());
}

TEST_F(ZakRulesTest, SumsOfAFixtureEqualAHandComputedTable) {
  struct Row {
    int id, lstCnt;
    const char *lstSum;
    int dopCnt;
    const char *dopSum, *sumPay, *sumPP;
    int cntPlp;
    const char* sumOst;
  };
  const Row rows[] = {
      {1, 2, "30", 1, "30", "42", "150", 2, "850"},
      {2, 1, "7", 1, "3", "1000", "25", 1, "475"},
      {3, 0, "0", 0, "0", "0", "", 0, "300"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const TZakSums s = ZakSums(r.id);
    EXPECT_EQ(s.LstCnt, r.lstCnt);
    EXPECT_EQ(s.LstSumAll.ToString(), QLatin1String(r.lstSum));
    EXPECT_EQ(s.DopCnt, r.dopCnt);
    EXPECT_EQ(s.DopSumAll.ToString(), QLatin1String(r.dopSum));
    EXPECT_EQ(s.SumPay.ToString(), QLatin1String(r.sumPay));
    EXPECT_EQ(s.HasSumPP ? s.SumPP.ToString() : QString(), QLatin1String(r.sumPP));
    EXPECT_EQ(s.CntPlp, r.cntPlp);
    EXPECT_EQ(s.SumOst.ToString(), QLatin1String(r.sumOst));
  }
}

// The row is deleted by plain SQL from the Admin session, so what goes with it is the work of the
// database itself and not of the program's code. ZakClaim is emptied here because Seed does not
// touch it.
TEST_F(ZakRulesTest, DeletingAProcurementTakesItsLinesAgreementsAndLinks) {
  Admin->Exec(QStringLiteral("TRUNCATE ZakClaim CASCADE;"
                             "INSERT INTO ZakClaim (Id, Status, ZakCode) VALUES (1, 2, 1), (2, 2, 2), (3, 1, NULL);"
                             "DELETE FROM ZakHdr WHERE Id = 1"));
  // Its accepted claim is drawn up again, the other procurement's stays accepted.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Id || ':' || Status || ':' || COALESCE(ZakCode, 0), ',' ORDER BY Id) FROM ZakClaim")),
            QStringLiteral("1:1:0,2:2:2,3:1:0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM ZakLst")), QStringLiteral("4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM ZakDopHdr")), QStringLiteral("2"));
  // string_agg over no rows is NULL, which is read here as an empty string.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(ZakCode::text, ',') FROM ZakByCont WHERE ZakCode <> 2")), QString());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DstId::text, ',') FROM TblToTbl")), QStringLiteral("903"));
  // The bills and contracts themselves stay.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE keybill IN (901, 902)")), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbContract WHERE KeyCnt IN (10, 11)")), QStringLiteral("2"));
}

TEST_F(ZakRulesTest, AttachAndDetachTouchTheLinkOnly) {
  ZakAttach(3, 13);
  EXPECT_EQ(ZakContractKeys(3), QList<int>{13});
  EXPECT_EQ(ZakPaidOrders(3), QList<int>{});  // 106 has the code but procurement 3 has none
  // Removes one link of procurement 1. Contract 11 stays because it has a link of its own, and 12
  // because it corrects 11.
  ZakDetach(1, 10);
  EXPECT_EQ(ZakContractKeys(1), (QList<int>{11, 12}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbContract WHERE KeyCnt = 10")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM ZakByCont WHERE ZakCode = 3")), QStringLiteral("1"));
}

TEST_F(ZakRulesTest, RecordStampsEveryWrite) {
  TLogRecAvto rec(QStringLiteral("ZakDopHdr"));
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("ZakCode"))->SetAsInteger(3);
  rec.FieldByName(QStringLiteral("Comm"))->SetAsString(U("Основание"));
  ASSERT_TRUE(rec.Insert());
  // The key comes from the counter on Id.
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Id"))->GetAsInteger(), 3);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ChgDate IS NOT NULL AND UserID IS NOT NULL FROM ZakDopHdr WHERE Id = 3")),
            QStringLiteral("t"));
  // Insert brings the stamp back into the record too, since the test does not read the row again.
  EXPECT_FALSE(rec.FieldByName(QStringLiteral("ChgDate"))->IsNull());
  // Cleared behind the record's back, as the stamp left by Insert would otherwise satisfy the
  // check after Update.
  Admin->Exec(QStringLiteral("UPDATE ZakDopHdr SET ChgDate = NULL WHERE Id = 3"));
  rec.FieldByName(QStringLiteral("Comm"))->SetAsString(U("Другое"));
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ChgDate IS NOT NULL FROM ZakDopHdr WHERE Id = 3")), QStringLiteral("t"));
}

}  // namespace

namespace {

// Puts a right under one shared group, which is created on the first call and found by name on
// later ones. VarList holds the choices parted by semicolons, and Value holds those chosen, in the
// same form.
TUsrRight* AddZakRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(U("Закупки"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(U("Закупки"), true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
  return r;
}

// Each code is the position of a bit in the set, so the order of the codes does not matter.
TActionSet Set(std::initializer_list<int> Codes) {
  TActionSet s;
  for (int c : Codes) s.set(c);
  return s;
}

// The setting flag only for "Да" and never cleared; a missing right gives the empty set.
TEST(ZakSection, Rights) {
  TZakSection section;
  TUsrRights rights;
  AddZakRight(rights, "Настройка", 2, "Нет;Да", "Нет");
  AddZakRight(rights, "Закупки", 3, "Просмотр;Добавление;Изменение;Удаление;Печать", "Просмотр;Изменение");
  section.LoadRights(rights);
  EXPECT_FALSE(section.SettingFlag);
  // Viewing is action 4 and changing is action 2. The tree has no right for claims, so ClaimRights
  // is expected empty.
  EXPECT_EQ(section.ZakRights, Set({4, 2}));
  EXPECT_EQ(section.ClaimRights, TActionSet());

  TUsrRights other;
  AddZakRight(other, "Настройка", 2, "Нет;Да", "Да");
  AddZakRight(other, "Заявки", 3, "Просмотр;Добавление;Изменение;Удаление;Печать", "Просмотр");
  section.LoadRights(other);
  EXPECT_TRUE(section.SettingFlag);
  EXPECT_EQ(section.ZakRights, TActionSet());
  EXPECT_EQ(section.ClaimRights, Set({4}));
  // ZakRights was emptied by the second load, as that tree lacks the right, so sets follow the
  // latest tree. The setting flag does not: "Нет" leaves an earlier "Да" in force.
  section.LoadRights(rights);
  EXPECT_TRUE(section.SettingFlag);
}

}  // namespace

namespace {

class ZakRegisterTest : public ZakRulesTest {
protected:
  // Rows of the register as "Id:LstCnt:LstSumAll:DopCnt:SumPay:SumPP:CntPlp:SumOst".
  QStringList Rows(TZakVariant Variant, const QString& Where, int Master = 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign(ZakRegisterSql(Variant, Where, Master, QString()));
    RunQuery(&q, true);
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList f;
      // A nonzero IsAll marks the totals row, which is shown as T in place of an Id.
      f << (q.FieldByName(QStringLiteral("IsAll"))->AsInteger() ? QStringLiteral("T") : q.FieldByName(QStringLiteral("Id"))->AsString());
      // A null sum becomes an empty place and a zero stays "0", so the two can be told apart in
      // the expected rows.
      for (const char* n : {"LstCnt", "LstSumAll", "DopCnt", "SumPay", "SumPP", "CntPlp", "SumOst"})
        f << (q.FieldByName(QString::fromLatin1(n))->IsNull() ? QString() : q.FieldByName(QString::fromLatin1(n))->AsCurrency().ToString());
      rows << f.join(QLatin1Char(':'));
    }
    return rows;
  }
};

// A hand-computed table of the fixture: procurement 3 has no contracts, so empty paid sums.
TEST_F(ZakRegisterTest, SumsAndTheTotalsRow) {
  EXPECT_EQ(Rows(TZakVariant::Register, QString()),
            (QStringList{QStringLiteral("3:0::0:::0:300"), QStringLiteral("1:2:30:1:42:150:2:850"),
                         QStringLiteral("2:1:7:1:1000:25:1:475"), QStringLiteral("T:3:37:2:1042:175:3:1625")}));
  // An empty list has no totals row.
  EXPECT_TRUE(Rows(TZakVariant::Register, QStringLiteral("Hdr.Id < 0")).isEmpty());
}

TEST_F(ZakRegisterTest, SelectorNeverOffersALinkedProcurement) {
  EXPECT_EQ(Rows(TZakVariant::Selector, QString()).value(0).section(QLatin1Char(':'), 0, 0), QStringLiteral("3"));
  // Procurement 3 and the totals row. Once 3 is linked as well, nothing is left to offer and the
  // totals row goes too.
  EXPECT_EQ(Rows(TZakVariant::Selector, QString()).size(), 2);
  ZakAttach(3, 13);
  EXPECT_TRUE(Rows(TZakVariant::Selector, QString()).isEmpty());
}

// The page of a correction lists the corrected obligation's procurements too, each once; a
// BOCode loop ends.
TEST_F(ZakRegisterTest, ContractPageWalksUpToTheObligation) {
  // The walk follows BOCode upwards only, from 12 to 11 to 10, and includes the contract asked
  // for. Contract 10 therefore gives just itself, although 11 corrects it.
  EXPECT_EQ(ZakByContChain(12), (QList<int>{10, 11, 12}));
  EXPECT_EQ(ZakByContChain(10), QList<int>{10});
  EXPECT_EQ(ZakByContChain(21), (QList<int>{20, 21}));
  // The condition passed in matches no procurement, yet rows are expected, so this variant must go
  // by Master and leave the register's filter aside.
  auto ids = [&](int Master) {
    QStringList r;
    for (const QString& row : Rows(TZakVariant::ByCont, QStringLiteral("Hdr.Id < 0"), Master)) r << row.section(QLatin1Char(':'), 0, 0);
    return r.join(QLatin1Char(','));
  };
  EXPECT_EQ(ids(12), QStringLiteral("1,T"));
  EXPECT_EQ(ids(13), QString());
  EXPECT_EQ(ids(21), QStringLiteral("2,T"));
  // The link is on the correction itself, so 3 appears on the page of 12 but not on that of 10,
  // whose chain does not go down.
  ZakAttach(3, 12);
  EXPECT_EQ(ids(12), QStringLiteral("3,1,T"));
  EXPECT_EQ(ids(10), QStringLiteral("1,T"));
}

}  // namespace
