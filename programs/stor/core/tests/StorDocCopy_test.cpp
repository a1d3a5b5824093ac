// Storno, copy and the after-write step of stock documents on the real test cluster: what the
// new document, its lines, cards, entries and links hold, and that a failure leaves nothing.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "SessionSettings.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Receipt 900 of type 11 into card file 1: two lines booked on their cards, a document fee, a
// tax on line 9001 and one on the fee, and entries of every kind.
class StorDocCopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, stordocdef, storplace, storcard, stordoc, storlsn, storlst, storlsf, storapval, BUHPROV,"
                  " AmbPointer, RSPDOC;"
                  "DROP TRIGGER IF EXISTS storcopy_fail ON BUHPROV;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1);"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst, rspdir, rsptype) VALUES"
                  " (11, 'Приходная накладная', 0, 1, 1, 1, 0, 0), (12, 'Требование', 1, 0, 1, 1, 0, 0);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 11), ('W1', 2, 12);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place, Shuser, BudCode, Plan_Id, Reg, RspDoc, RspDst,"
                  " AccSrc, AccDst, SumAll, SumFull, SumSrc, SumDst, NumDem, Comm) VALUES"
                  " (900, 11, '5', '2024-03-15', 'W9', 'кто-то', 1, 'P1', 0, 1, 7, '302.34', '105.36', 142, 142, 100, 125, 'Н-1', 'Бумага');"
                  "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomSrc, NomDst, AccSrc, AccDst, EdpSrc, EdpDst,"
                  " CPacSrc, CntSrc, CntPac, Cnt, CostSrc, CostDst, SumSrc, SumDst, SumProv) VALUES"
                  " (9001, 900, 11, 2, 1, 40, 40, '302.34', '105.36', 1, 1, 10, 10, 10, 10, 10, 12.5, 100, 125, 125),"
                  " (9002, 900, 11, 2, 1, 41, 41, '302.34', '105.36', 1, 1, 4, 4, 4, 4, 0, 5, 0, 20, 20);"
                  "SELECT StorLsnCardAdd(9001); SELECT StorLsnCardAdd(9002);"
                  "INSERT INTO storlsf (KeyLsf, DocCode, LsnCode, FeeCode, SumAll) VALUES (9101, 900, 0, 6, 10);"
                  "INSERT INTO storlst (KeyLst, DocCode, LsnCode, ForLsf, TaxCode, SumAll) VALUES"
                  " (9201, 900, 9001, 0, 5, 5), (9202, 900, 9101, 1, 5, 2);"
                  "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, NumDoc, DateReg, Deb, Cre, SumPrv, Comm, BudCode) VALUES"
                  " ('stordoc', 900, 'stordoc', 900, '5', '2024-03-15', '20', '30', 1, 'Шапка', 1),"
                  " ('stordiff', 900, 'stordoc', 900, '5', '2024-03-15', '105.36', '302.34', 25, 'Разница', 1),"
                  " ('storlsn', 9001, 'stordoc', 900, '5', '2024-03-15', '105.36', '302.34', 125, 'Строка', 1),"
                  " ('storlsf', 9101, 'stordoc', 900, '5', '2024-03-15', '105.36', '302.11', 10, 'Начисление', 1),"
                  " ('storlst', 9201, 'stordoc', 900, '5', '2024-03-15', '401.20', '302.34', 5, 'Налог строки', 1),"
                  " ('storlst', 9202, 'stordoc', 900, '5', '2024-03-15', '401.20', '302.11', 2, 'Налог начисления', 1);"));
    Db = amb::test::OpenCurrentOnTest();
    RaiseRecordErrors = true;
    auto* s = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(s, nullptr);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS storcopy_fail ON BUHPROV;"));
    Arm.reset();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  QString Cards() {
    return Scalar(QStringLiteral("SELECT string_agg(NomCode || ':' || CntPac::numeric(19,3) || '/' || CurSum::numeric(19,2), ';' ORDER BY NomCode)"
                                 " FROM storcard"));
  }
  // Storno of Key dated 2024-04-01 numbered Num; the new key.
  int Storno(int Key, const QString& Num) {
    TStorDocRec rec;
    EXPECT_TRUE(rec.ReadByKey(Variant(Key)));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    CopyStorDocLines(&q, &rec, true, true, Num, TDateTime::EncodeDate(2024, 4, 1), false, 0, 0, false);
    return rec.FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger();
  }
  // What nothing of a failed copy may change.
  QString State() {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM stordoc) || '|' || (SELECT count(*) FROM storlsn) || '|' ||"
                                 " (SELECT count(*) FROM storlsf) || '|' || (SELECT count(*) FROM storlst) || '|' ||"
                                 " (SELECT count(*) FROM BUHPROV) || '|' || (SELECT count(*) FROM AmbPointer)")) +
           QLatin1Char('|') + Cards();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(StorDocCopyTest, StornoNegatesTheDocumentItsCardsAndEntries) {
  EXPECT_EQ(Cards(), QStringLiteral("40:10.000/125.00;41:4.000/20.00"));
  const int s = Storno(900, QStringLiteral("С1"));
  ASSERT_NE(s, 900);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', DefCode, NumReg, DateReg::date, Place, Shuser, RspDoc, SumAll::numeric(19,2),"
                                  " SumFull::numeric(19,2), SumSrc::numeric(19,2), SumDst::numeric(19,2), NumDem, Comm) FROM stordoc"
                                  " WHERE KeyDoc=%1").arg(s)),
            U("11|С1|2024-04-01|W1|") + CurrentLoginName() + U("|0|-142.00|-142.00|-100.00|-125.00|Н-1|Бумага"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws('/', NomSrc, CPacSrc, CntSrc, CntPac, Cnt, CostSrc::numeric(19,2),"
                                  " CostDst::numeric(19,2), SumSrc::numeric(19,2), SumDst::numeric(19,2), SumProv::numeric(19,2)), ';'"
                                  " ORDER BY KeyLsn) FROM storlsn WHERE DocCode=%1").arg(s)),
            QStringLiteral("40/-10.000/-10.000/-10.000/-10.000/10.00/12.50/-100.00/-125.00/-125.00;"
                           "41/-4.000/-4.000/-4.000/-4.000/0.00/5.00/0.00/-20.00/-20.00"));
  EXPECT_EQ(Cards(), QStringLiteral("40:0.000/0.00;41:0.000/0.00")) << "the cards return to their balances before the receipt";
  // Each entry negated and pointing to the matching new row: fee 0 of the document, the line's
  // tax to the new line, the fee's tax to the new fee.
  EXPECT_EQ(Scalar(QStringLiteral(
                "SELECT string_agg(p.Table_Id || ':' || p.SumPrv::numeric(19,2) || ':' || CASE p.Table_Id"
                " WHEN 'storlsn' THEN (SELECT NomSrc::text FROM storlsn WHERE KeyLsn=p.Doc_Id AND DocCode=%1)"
                " WHEN 'storlsf' THEN (SELECT 'fee' || LsnCode FROM storlsf WHERE KeyLsf=p.Doc_Id AND DocCode=%1)"
                " WHEN 'storlst' THEN (SELECT CASE WHEN ForLsf<>0 THEN (SELECT 'fee' FROM storlsf WHERE KeyLsf=t.LsnCode AND DocCode=%1)"
                "   ELSE (SELECT NomSrc::text FROM storlsn WHERE KeyLsn=t.LsnCode AND DocCode=%1) END FROM storlst t"
                "   WHERE KeyLst=p.Doc_Id AND DocCode=%1)"
                " ELSE CASE WHEN p.Doc_Id=%1 THEN 'doc' END END || ':' || p.NumDoc || ':' || p.DateReg::date, ';' ORDER BY p.KeyProv)"
                " FROM BUHPROV p WHERE p.HDoc_Id=%1 AND p.HTable_Id='stordoc'").arg(s)),
            U("stordoc:-1.00:doc:С1:2024-04-01;stordiff:-25.00:doc:С1:2024-04-01;storlsn:-125.00:40:С1:2024-04-01;"
              "storlsf:-10.00:fee0:С1:2024-04-01;storlst:-5.00:40:С1:2024-04-01;storlst:-2.00:fee:С1:2024-04-01"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws(',', TableSrc, DocSrc, TableDst, DocDst), ';') FROM AmbPointer")),
            QStringLiteral("stordoc,900,stordocstorno,%1").arg(s));

  // The storno of the storno has the first document's signs and a second link.
  const int again = Storno(s, QStringLiteral("С2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) || '/' || SumDst::numeric(19,2) FROM stordoc WHERE KeyDoc=%1").arg(again)),
            QStringLiteral("142.00/125.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CntPac::numeric(19,3) || '/' || SumDst::numeric(19,2), ';' ORDER BY KeyLsn)"
                                  " FROM storlsn WHERE DocCode=%1").arg(again)),
            QStringLiteral("10.000/125.00;4.000/20.00"));
  EXPECT_EQ(Cards(), QStringLiteral("40:10.000/125.00;41:4.000/20.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbPointer WHERE TableDst='stordocstorno' AND DocSrc=%1 AND DocDst=%2").arg(s).arg(again)),
            QStringLiteral("1"));
}

// Acceptance as issue type 12: cards and accounts swapped (or the header's accounts when moved
// off-balance), nomenclature and quantities kept, the own centre and the header's template.
TEST_F(StorDocCopyTest, AcceptanceSwapsCardsAndAccounts) {
  const QString card = Scalar(QStringLiteral("SELECT CardDst FROM storlsn WHERE KeyLsn=9001"));
  struct Case {
    bool ReplaceAcc;
    const char* Accounts;
  } cases[] = {{false, "105.36>302.34"}, {true, "301.00>401.00"}};
  for (const Case& c : cases) {
    TStorDocRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(900)));
    rec.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(12);
    rec.FieldByName(QStringLiteral("MainOper"))->SetAsInteger(77);
    rec.FieldByName(QStringLiteral("AccSrc"))->SetAsString(QStringLiteral("301.00"));
    rec.FieldByName(QStringLiteral("AccDst"))->SetAsString(QStringLiteral("401.00"));
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    CopyStorDocLines(&q, &rec, false, false, QString(), TDateTime(), false, 12, 1, c.ReplaceAcc);
    const int a = rec.FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws('|', DefCode, CardDef, Reg, NomSrc, NomDst, AccSrc || '>' || AccDst, CPacSrc, CntPac, Oper), ';'"
                                    " ORDER BY KeyLsn) FROM storlsn l WHERE DocCode=%1").arg(a)),
              QStringLiteral("12|1|%1|40|40|%2|10.000|10.000|77;12|1|%1|41|41|%2|4.000|4.000|77").arg(OwnCouNo()).arg(QLatin1String(c.Accounts)))
        << c.ReplaceAcc;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CardSrc || '/' || CardDst FROM storlsn WHERE DocCode=%1 AND NomSrc=40").arg(a)),
              card + QStringLiteral("/0"))
        << "the receipt's card is the acceptance's source";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HDoc_Id=%1").arg(a)), QStringLiteral("0")) << "no entries copied";
  }
  // Each acceptance issued the quantities and the input sums (100 and 0) from the cards.
  EXPECT_EQ(Cards(), QStringLiteral("40:-10.000/-75.00;41:-4.000/20.00"));
}

// A copy is a header with four zero sums and nothing else.
TEST_F(StorDocCopyTest, CopyWritesTheHeaderAlone) {
  TStorDocRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(900)));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  CopyStorDocLines(&q, &rec, false, false, QStringLiteral("6"), TDateTime::EncodeDate(2024, 4, 2), true, 0, 0, false);
  const int c = rec.FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger();
  ASSERT_NE(c, 900);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', NumReg, SumAll::numeric(19,2), SumFull::numeric(19,2), SumSrc::numeric(19,2),"
                                  " SumDst::numeric(19,2), RspDoc) FROM stordoc WHERE KeyDoc=%1").arg(c)),
            QStringLiteral("6|0.00|0.00|0.00|0.00|0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM storlsn WHERE DocCode=%1) + (SELECT count(*) FROM storlsf WHERE DocCode=%1)"
                                  " + (SELECT count(*) FROM storlst WHERE DocCode=%1) + (SELECT count(*) FROM BUHPROV WHERE HDoc_Id=%1)"
                                  " + (SELECT count(*) FROM AmbPointer)").arg(c)),
            QStringLiteral("0"));
}

// A failure in the entries copy, or the backend lost after the lines, leaves no header, line,
// link or entry, and the cards as they were.
TEST_F(StorDocCopyTest, FailedStornoLeavesNothing) {
  const QString before = State();
  // The clerk declines to reconnect; the failure reaches the caller.
  AmbHooks::AskYesNo = [](const QString&, const QString&, bool) { return false; };
  AmbHooks::ShowDatabaseError = [](const EQueryException&) {};
  struct Case {
    const char* Name;
    const char* Body;
  } cases[] = {{"failure", "RAISE EXCEPTION 'сбой проводок';"}, {"killed backend", "PERFORM pg_terminate_backend(pg_backend_pid());"}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION storcopy_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %1 RETURN NEW; END $$;"
                               "DROP TRIGGER IF EXISTS storcopy_fail ON BUHPROV;"
                               "CREATE TRIGGER storcopy_fail BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION storcopy_fail();")
                    .arg(QLatin1String(c.Body)));
    TStorDocRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(900))) << c.Name;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    EXPECT_THROW(CopyStorDocLines(&q, &rec, true, true, QStringLiteral("С1"), TDateTime::EncodeDate(2024, 4, 1), false, 0, 0, false),
                 EAmbError)
        << c.Name;
    EXPECT_EQ(rec.FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger(), 900) << c.Name << ": the record keeps the source";
    EXPECT_EQ(State(), before) << c.Name;
  }
  AmbHooks::AskYesNo = nullptr;
  AmbHooks::ShowDatabaseError = nullptr;
}

// The after-write step: no accountable kind removes the registration, a set RspDoc writes one;
// the attribute values take the document's date and number and Cost × Cnt.
TEST_F(StorDocCopyTest, AfterWriteKeepsRegistrationAndValues) {
  Admin->Exec(U("INSERT INTO RSPDOC (NumDoc, Table_Id, CodeDoc) VALUES (5, 'stordoc', 900);"
                "INSERT INTO storapval (ApType, Tbl_Id, Doc_Id, FlgDir, ApVal, NumReg, Cost, Cnt, ValSum) VALUES (8, 'storlsn', 9001, 1, 3, 0, 2.5, 4, 0);"));
  TStorDocRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(900)));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  struct Case {
    int RspDir;
    const char* Rows;
  } cases[] = {{0, ""}, {1, "5|142.00|0|7|stordoc|900"}, {2, "5|142.00|1|0|stordoc|900"}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE stordocdef SET rspdir=%1 WHERE keydoc=11").arg(c.RspDir));
    ASSERT_TRUE(StorDocAfterWrite(&q, rec)) << c.RspDir;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(concat_ws('|', NumDoc, SumDoc::numeric(19,2), FlgDir, CodeEmp, Table_Id,"
                                    " CodeDoc), ';'), '') FROM RSPDOC")),
              QLatin1String(c.Rows))
        << c.RspDir;
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DateReg::date || '|' || NumReg || '|' || ValSum::numeric(19,2) FROM storapval")),
            QStringLiteral("2024-03-15|5|10.00"));
}

// A document's lines booked at once leave the cards, balances, prices and line cards that
// booking them one by one in key order leaves: equal lines share a card, new cards are made in
// the order of their first lines, an existing card is found, an average price comes from the
// card's final quantity and sum, a card of average price emptied by several moves (a new one or
// an existing one) keeps the price those moves left, of cards that repeat the latest is taken, and a line of a transfer
// leaves its source card, one that lines also go onto.
TEST_F(StorDocCopyTest, LinesGoOnTheirCardsAtOnceAsOneByOne) {
  struct Case {
    const char* Name;
    int CostKind;
    const char* Lines;  // (key, item, price, quantity, sum)
    const char* Then = "";
  };
  const Case cases[] = {
      {"fixed prices", 1, "(9301,50,10,2,20),(9302,51,5,1,5),(9303,50,10,3,30),(9304,50,12,1,12),(9305,40,12.5,2,25)"},
      {"average prices", 2, "(9301,50,10,2,20),(9302,51,5,1,5),(9303,50,11,3,34),(9304,40,7,2,14)"},
      {"an average-priced card emptied by three moves", 2, "(9301,50,10,2,20),(9302,50,15,1,15),(9303,50,0,-3,-35),(9304,51,5,1,5)"},
      {"cards that repeat, lines off their source cards", 1, "(9301,40,12.5,2,25),(9302,41,5,1,5),(9303,40,12.5,1,12.5),(9304,50,10,1,10)",
       "INSERT INTO storcard (DefCode, NomCode, BudCode, RspCode, Account, EdPac, Cost, Plan_Id)"
       " SELECT 1, 40, 1, 0, '105.36', 1, 12.5, 'P1' FROM generate_series(1, 3);"
       "UPDATE storlsn SET CardDef=3, CPacSrc=1, CntSrc=1, SumSrc=12.5, CardSrc=CASE KeyLsn WHEN 9302 THEN"
       " (SELECT KeyCard FROM storcard WHERE NomCode=41) ELSE (SELECT max(KeyCard) FROM storcard WHERE NomCode=40) END"
       " WHERE KeyLsn IN (9302, 9304);"},
      {"an existing average-priced card emptied by two lines", 2, "(9301,50,10,5,50),(9302,51,15,5,75)",
       "UPDATE storlsn SET CardDef=3, CPacSrc=5, CntSrc=5, SumSrc=SumDst, CardSrc=(SELECT KeyCard FROM storcard WHERE NomCode=40)"
       " WHERE DocCode=901;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto book = [&](bool AtOnce) {
      Admin->Exec(QStringLiteral("BEGIN; UPDATE storcarddef SET Cost=%1 WHERE KeyCard=1;"
                                 "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place, BudCode, Plan_Id) VALUES (901, 11, '6', '2024-03-16', 'W1', 1, 'P1');"
                                 "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomDst, AccDst, EdpDst, CntPac, Cnt, CostDst, SumDst)"
                                 " SELECT k, 901, 11, 2, 1, nom, '105.36', 1, cnt, cnt, cost, sum FROM (VALUES %2) v(k, nom, cost, cnt, sum);")
                      .arg(c.CostKind)
                      .arg(QLatin1String(c.Lines)) +
                  QLatin1String(c.Then));
      const QString old = Scalar(QStringLiteral("SELECT max(KeyCard) FROM storcard"));
      Admin->Exec(AtOnce ? QStringLiteral("SELECT StorDocCardAdd(901)")
                         : QStringLiteral("SELECT StorLsnCardAdd(KeyLsn) FROM storlsn WHERE DocCode=901 ORDER BY KeyLsn"));
      // Cards by their order, new ones after the old.
      const QString name = QStringLiteral("CASE WHEN c.KeyCard>%1 THEN 'new' ELSE 'old' END||dense_rank() OVER (ORDER BY c.KeyCard>%1, c.KeyCard)").arg(old);
      const QString state = Scalar(QStringLiteral("WITH n AS (SELECT c.*, ") + name + QStringLiteral(" AS nm FROM storcard c)"
                                                  " SELECT (SELECT string_agg(nm||':'||NomCode||'/'||Cost::numeric(19,2)||'/'||CntPac::numeric(19,3)||'/'||CurSum::numeric(19,2),"
                                                  " ';' ORDER BY KeyCard) FROM n)||' | '||(SELECT string_agg(l.KeyLsn||'>'||n.nm, ';' ORDER BY l.KeyLsn)"
                                                  " FROM storlsn l JOIN n ON n.KeyCard=l.CardDst WHERE l.DocCode=901)"));
      Admin->Exec(QStringLiteral("ROLLBACK"));
      return state;
    };
    const QString oneByOne = book(false);
    EXPECT_FALSE(oneByOne.isEmpty());
    EXPECT_EQ(book(true), oneByOne);
  }
}

// A document's lines booked at once wait for another writer of lines of one of their cards (its
// point held on another connection), and not for a writer of other cards.
TEST_F(StorDocCopyTest, LinesAtOnceWaitForAWriterOfTheirCards) {
  struct Case {
    const char* Held;
    bool Waits;
  } cases[] = {{"1|1|51|0|0|105.36|0", true}, {"1|1|52|0|0|105.36|0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Held);
    amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
    other.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('storcard', '%1')").arg(QLatin1String(c.Held)));
    Admin->Exec(U("BEGIN; SET LOCAL lock_timeout = '300ms';"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place, BudCode, Plan_Id) VALUES (901, 11, '6', '2024-03-16', 'W1', 1, 'P1');"
                  "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomDst, AccDst, EdpDst, CntPac, Cnt, CostDst, SumDst)"
                  " VALUES (9301, 901, 11, 2, 1, 50, '105.36', 1, 2, 2, 10, 20), (9302, 901, 11, 2, 1, 51, '105.36', 1, 1, 1, 5, 5);"));
    QString state;
    try {
      Admin->Exec(QStringLiteral("SELECT StorDocCardAdd(901)"));
    } catch (const EPgError& e) {
      state = e.SqlState();
    }
    Admin->Exec(QStringLiteral("ROLLBACK"));
    other.Exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(state, c.Waits ? QStringLiteral("55P03") : QString());
  }
}

}  // namespace
