// The entries of a stock document rebuilt on the real test cluster, and the issue that may not
// leave its card below zero, also when two connections issue the last units at once.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "StorRec.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

// It stands outside the anonymous namespace because gtest finds PrintTo through the argument's own
// namespace, and QString is a global type. With it a failed comparison shows readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString N(int V) { return QString::number(V); }

// Document type 11 receives into card file 1, 12 issues from it. Template 1 posts a line three
// ways ('ДБ'/'КР', '%' 18 and '/' 0), template 2 posts the row's own sum.
class StorDocEntriesTest : public ::testing::Test {
protected:
  // Seeds the tables on Admin, a connection separate from the one the records use, so the tests
  // can prepare and inspect rows independently of the code they exercise. TRUNCATE removes rows
  // but not triggers, hence the explicit drop of buhprov_slow, which an aborted run could leave
  // behind to stall or fail the next one.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral(
        "TRUNCATE storcarddef, stordocdef, storcard, stordoc, storlsn, storlsf, storlst, BUHPROV, buhdoper;"
        "DROP TRIGGER IF EXISTS buhprov_slow ON BUHPROV;"
        "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1);"
        "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst) VALUES (11, 'Приход', 0, 1), (12, 'Расход', 1, 0);"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm, DebCBC) VALUES"
        " (1, 1, 'ДБ', 'КР', NULL, NULL, '', NULL),"
        " (2, 1, '401.20', 'КР', '%', 18, 'НДС', NULL),"
        " (3, 1, 'ДБ', '302.00', '/', 0, 'Деление', 'ШАБЛКБК'),"
        " (4, 2, 'ДБ', 'КР', NULL, NULL, 'Свое', NULL);"));
    Db = amb::test::OpenCurrentOnTest();
    // A global flag, put back in TearDown. The tests below expect a failed Insert or Update to
    // arrive as EAmbError.
    RaiseRecordErrors = true;
    // Installed before any document is written: the tests never call the rebuild themselves but
    // set EntriesPending and rely on doc.Update().
    InstallStorDocEntriesHook();
  }
  // The trigger name is used on BUHPROV by one test and on storlsn by another, so both are dropped
  // here, even when a test stopped halfway. The trigger function stays in the database, which is
  // why the tests define it with CREATE OR REPLACE.
  void TearDown() override {
    RaiseRecordErrors = false;
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS buhprov_slow ON BUHPROV; DROP TRIGGER IF EXISTS buhprov_slow ON storlsn;"));
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // "table:deb/cre:cbc:sum:comm" of every entry of document D, in a fixed order.
  QString Entries(int D) {
    // The inner COALESCE calls matter: joining text with NULL gives NULL, and string_agg skips
    // NULL, so an entry without DebCBC or Comm would silently vanish from the list. The outer one
    // turns "no entries" into an empty string. KeyProv comes last in the order, so several entries
    // of one line appear in the order they were written.
    return Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(Table_Id || ':' || Deb || '/' || Cre || ':' || COALESCE(DebCBC, '') || ':' || SumPrv::numeric(19,2)"
        " || ':' || COALESCE(Comm, ''), ';' ORDER BY Table_Id, Doc_Id, KeyProv), '') FROM BUHPROV WHERE HDoc_Id=%1").arg(D));
  }
  // Inserts a header of type Def through the record and returns its key, leaving Doc positioned on
  // it for later updates. The accounts 302.11 and 105.01 differ from the 302.34 and 105.36 that
  // the entries test puts on its lines, so an expected entry shows whether it took the header's
  // accounts or the line's. EXPECT is used because gtest's ASSERT macros need a void function.
  int NewDoc(TStorDocRec& Doc, int Def) {
    Doc.ClearValues();
    const QStringList f{QStringLiteral("DefCode"), QStringLiteral("NumReg"), QStringLiteral("AccSrc"), QStringLiteral("AccDst"),
                        QStringLiteral("PrvComm"), QStringLiteral("BudCode"), QStringLiteral("Reg")};
    const QStringList v{N(Def), QStringLiteral("7"), QStringLiteral("302.11"), QStringLiteral("105.01"), QStringLiteral("Поступление"),
                        QStringLiteral("1"), QStringLiteral("3")};
    // Names and values are paired by position, so both lists must keep the same length and order.
    for (int i = 0; i < f.size(); ++i) Doc.FieldByName(f[i])->SetAsString(v[i]);
    Doc.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 15));
    Doc.FieldByName(QStringLiteral("DateDem"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 14));
    EXPECT_TRUE(Doc.Insert());
    return Doc.FieldByName(QStringLiteral("keydoc"))->GetAsInteger();
  }
  // Stays usable when the backend behind Db is killed, so the state after a failure can still be
  // read.
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(StorDocEntriesTest, EntriesFollowTemplatesLinesFeesAndTaxes) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  // A line of 10 at 12.50 bought for 100.00 with template 1, one without a template, a fee and
  // three taxes (of the line, of the fee, of the document), and an entry of the header itself.
  Admin->Exec(QStringLiteral(
      "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, AccSrc, AccDst, Cbc, SumSrc, SumDst, SumProv, Oper, BudCode) VALUES"
      " (501, %1, 11, 0, '302.34', '105.36', 'ЛИНКБК', 100, 125, 125, 1, 1),"
      " (502, %1, 11, 0, '302.34', '105.36', '', 0, 40, 40, 0, 1);"
      "INSERT INTO storlsf (KeyLsf, DocCode, SumAll, Oper) VALUES (601, %1, 10, 2);"
      "INSERT INTO storlst (KeyLst, DocCode, LsnCode, ForLsf, Operation, Argument, Oper) VALUES"
      " (701, %1, 501, 0, '=', 5, 2), (702, %1, 601, 1, '=', 3, 2), (703, %1, 0, 0, '=', 2, 2);"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, NumDoc, Deb, Cre, SumPrv, Comm)"
      " VALUES ('stordoc', %1, 'stordoc', %1, 'старый', '20', '30', 1, 'Ручная');"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES ('storlsn', 502, 'stordoc', %1, '1', '2', 9);")
                  .arg(d));
  // Template 2 for the difference of the document: outputs 125 + 40 less inputs 100 + 0 give the
  // 65.00 expected under 'stordiff'.
  doc.FieldByName(QStringLiteral("PrvDiff"))->SetAsInteger(2);
  // Asks the next Update to rebuild the entries. A successful rebuild clears the flag, so it has
  // to be set again before each one.
  doc.EntriesPending = true;
  ASSERT_TRUE(doc.Update());
  EXPECT_FALSE(doc.EntriesPending);
  EXPECT_EQ(Entries(d), QStringLiteral("stordiff:105.01/302.11::65.00:Свое;"
                                       "stordoc:20/30::1.00:Ручная;"
                                       "storlsf:105.01/302.11::10.00:Свое;"
                                       "storlsn:105.36/302.34:ЛИНКБК:125.00:Поступление;"
                                       "storlsn:401.20/302.34:ЛИНКБК:22.50:НДС;"
                                       "storlsn:105.36/302.00:ШАБЛКБК:0.00:Деление;"
                                       "storlst:105.36/302.34:ЛИНКБК:5.00:Свое;"
                                       "storlst:105.01/302.11::3.00:Свое;"
                                       "storlst:105.01/302.11::2.00:Свое"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc || ' ' || DateReg::date || ' ' || DateDoc::date FROM BUHPROV WHERE Table_Id='stordoc'")),
            QStringLiteral("7 2024-03-15 2024-03-14"))
      << "the header's own entry takes the document's number and dates";
  // COALESCE makes a missing value count as different, since NULL<>3 is not true in SQL. The
  // header's own entry was inserted without these columns and is the one row counted.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HDoc_Id=%1 AND (COALESCE(Reg,0)<>3 OR COALESCE(DebReg,0)<>3 OR COALESCE(CreReg,0)<>3 OR COALESCE(BudCode,0)<>1)").arg(d)),
            QStringLiteral("1"))
      << "generated entries carry the document's centre and budget (only the header's own entry differs)";

  // Without templates nothing is generated; the header's entry stays.
  Admin->Exec(QStringLiteral("UPDATE storlsn SET Oper=0; UPDATE storlsf SET Oper=0; UPDATE storlst SET Oper=0;"));
  // The difference has its template in the header, so clearing Oper on lines, fees and taxes would
  // not stop its entry.
  doc.FieldByName(QStringLiteral("PrvDiff"))->SetAsInteger(0);
  doc.EntriesPending = true;
  ASSERT_TRUE(doc.Update());
  EXPECT_EQ(Entries(d), QStringLiteral("stordoc:20/30::1.00:Ручная"));
}

// Kills the backend in the middle of a rebuild and checks that the earlier entries survive whole.
// SumProv is raised from 125 to 200 before the second rebuild, so a rebuild that got through would
// show 200.00 instead of the old 125.00.
TEST_F(StorDocEntriesTest, KilledRebuildKeepsTheOldEntries) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  Admin->Exec(QStringLiteral(
      "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, AccSrc, AccDst, SumDst, SumProv, Oper) VALUES"
      " (501, %1, 11, 0, '302.34', '105.36', 125, 125, 2);").arg(d));
  doc.EntriesPending = true;
  ASSERT_TRUE(doc.Update());
  const QString before = Entries(d);
  ASSERT_EQ(before, QStringLiteral("storlsn:105.36/302.34::125.00:Свое"));

  // The next rebuild stalls on its insert and its backend is killed meanwhile.
  Admin->Exec(QStringLiteral(
      "CREATE OR REPLACE FUNCTION buhprov_slow() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$;"
      "CREATE TRIGGER buhprov_slow BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION buhprov_slow();"
      "UPDATE storlsn SET SumProv=200;"));
  // Read before the thread starts, because the main thread then keeps this connection busy with
  // Update; the killer needs only the number.
  const QString pid = QString::number(PQbackendPID(Db->Handle()));
  // Uses its own connection, as a libpq connection cannot serve two threads at once. It polls for
  // up to 100 × 50 ms, about 5 seconds, well inside the trigger's 30-second sleep, and then
  // terminates the backend whether or not the sleep was seen, so Update is not left waiting for
  // the whole sleep.
  std::thread killer([&] {
    amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
    for (int i = 0; i < 100; ++i) {
      if (c.Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid=%1 AND wait_event='PgSleep'").arg(pid)) ==
          QStringLiteral("1"))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    c.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
  });
  // The clerk declines to reconnect; the failure reaches the caller.
  QStringList asked;
  // The lambda holds a reference to the local list, so the global hook must be cleared before this
  // test returns.
  AmbHooks::AskYesNo = [&](const QString& Q, const QString&, bool) {
    asked << Q;
    return false;
  };
  AmbHooks::ShowDatabaseError = [](const EQueryException&) {};
  doc.EntriesPending = true;
  // A non-fatal EXPECT, so that the join below is reached even if nothing is thrown; destroying a
  // thread that is still joinable ends the process.
  EXPECT_THROW(doc.Update(), EAmbError);
  killer.join();
  AmbHooks::AskYesNo = nullptr;
  AmbHooks::ShowDatabaseError = nullptr;
  Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS buhprov_slow ON BUHPROV;"));
  EXPECT_EQ(Entries(d), before);
  // The flag is cleared by success alone, so a later Update of the same record would try the
  // rebuild again.
  EXPECT_TRUE(doc.EntriesPending) << "the rebuild is still owed";
}

// A receipt of 10 at 12.50, then issues from its card through the line record as the line
// window saves them.
class StorIssueRestTest : public StorDocEntriesTest {
protected:
  int Card = 0;
  int Issue = 0;
  // The base fixture must run first: it empties the tables and opens the database. With storlsn
  // empty, max(KeyLsn) is the receipt line just inserted, and booking it makes the single card,
  // 10.000/125.00, from which each test issues.
  void SetUp() override {
    StorDocEntriesTest::SetUp();
    TStorDocRec in;
    const int d = NewDoc(in, 11);
    Admin->Exec(QStringLiteral(
        "INSERT INTO storlsn (DocCode, DefCode, CardDef, NomSrc, NomDst, AccDst, CPacSrc, CntPac, Cnt, CostDst, SumDst)"
        " VALUES (%1, 11, 2, 40, 40, '105.01', 10, 10, 10, 12.5, 125);"
        "SELECT StorLsnCardAdd(max(KeyLsn)) FROM storlsn;").arg(d));
    Card = Scalar(QStringLiteral("SELECT KeyCard FROM storcard")).toInt();
    TStorDocRec out;
    Issue = NewDoc(out, 12);
  }
  // Reads through Admin, so it shows committed state and not what the record's connection may
  // still have open.
  QString CardState() { return Scalar(QStringLiteral("SELECT CntPac || '/' || CurSum::numeric(19,2) FROM storcard WHERE KeyCard=") + N(Card)); }
  // Prepares an issue of Packs from the card without storing it. SumSrc is worked out here at 12.5
  // a pack, e.g. 4 packs give 50.00, so quantity and sum leave the card in step. CheckSourceRest
  // asks for the refusal of an issue that would take the card below zero.
  void FillIssue(TStorLsnRec& Lsn, const char* Packs) {
    Lsn.ClearValues();
    Lsn.CheckSourceRest = true;
    const Quantity q = Quantity::Parse(QLatin1String(Packs));
    const Currency sum = Currency::Parse(QStringLiteral("12.5")).Mul(Currency::Parse(QLatin1String(Packs)), TRoundMode::HalfAway);
    Lsn.FieldByName(QStringLiteral("DocCode"))->SetAsInteger(Issue);
    Lsn.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(12);
    Lsn.FieldByName(QStringLiteral("CardDef"))->SetAsInteger(1);
    Lsn.FieldByName(QStringLiteral("CardSrc"))->SetAsInteger(Card);
    Lsn.FieldByName(QStringLiteral("NomSrc"))->SetAsInteger(40);
    Lsn.FieldByName(QStringLiteral("CPacSrc"))->SetAsFloat(q.ToDouble());
    Lsn.FieldByName(QStringLiteral("CntPac"))->SetAsFloat(q.ToDouble());
    Lsn.FieldByName(QStringLiteral("CostSrc"))->SetAsString(QStringLiteral("12.5"));
    Lsn.FieldByName(QStringLiteral("SumSrc"))->SetAsCurrency(sum);
  }
};

TEST_F(StorIssueRestTest, IssueBelowZeroIsRefusedAndChangesCountTheirOwnQuantity) {
  TStorLsnRec lsn;
  FillIssue(lsn, "4");
  // 10 − 4 leaves 6 packs, and 125.00 − 50.00 leaves 75.00.
  ASSERT_TRUE(lsn.Insert());
  EXPECT_EQ(CardState(), QStringLiteral("6.000/75.00"));
  TStorLsnRec more;
  FillIssue(more, "7");
  // Caught by hand instead of with EXPECT_THROW because the text is checked too: 6 − 7 is the -1,0
  // it reports, with a decimal comma.
  try {
    more.Insert();
    ADD_FAILURE() << "an issue of 7 from 6 was stored";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("НЕЛЬЗЯ СПИСАТЬ!!!\r\nНа карточке останется отрицательное количество: -1,0"));
  }
  EXPECT_EQ(CardState(), QStringLiteral("6.000/75.00"));
  // The refused line must be gone as well, not just its effect on the card.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlsn WHERE DocCode=") + N(Issue)), QStringLiteral("1"));

  // The stored line of 4 may grow to its own 4 plus the 6 left, not beyond.
  struct Case {
    const char* Packs;
    bool Ok;
    const char* Card;
  } cases[] = {{"10", true, "0.000/0.00"}, {"10.5", false, "0.000/0.00"}, {"3", true, "7.000/87.50"}};
  // The cases build on each other, since all of them update the same stored line. To 10: 6 + 4 −
  // 10 = 0. To 10.5: 0 + 10 − 10.5 is below zero, so it is refused and the line stays at 10. To 3:
  // 0 + 10 − 3 = 7, worth 87.50. The last result also shows that the old quantity is the stored 10
  // and not the refused 10.5 the record still held, which would give 7.5.
  for (const Case& c : cases) {
    // CntPac keeps the 4 set by FillIssue, so the card states below follow from CPacSrc and
    // SumSrc.
    lsn.FieldByName(QStringLiteral("CPacSrc"))->SetAsFloat(Quantity::Parse(QLatin1String(c.Packs)).ToDouble());
    lsn.FieldByName(QStringLiteral("SumSrc"))
        ->SetAsCurrency(Currency::Parse(QStringLiteral("12.5")).Mul(Currency::Parse(QLatin1String(c.Packs)), TRoundMode::HalfAway));
    bool ok = false;
    try {
      ok = lsn.Update();
    } catch (const EAmbError&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.Ok) << c.Packs;
    EXPECT_EQ(CardState(), QLatin1String(c.Card)) << c.Packs;
  }
}

// Two issues of the whole card, 10 packs each, overlap. The second must be judged by the balance
// the first one commits, 0, and not by the 10 visible before that commit; otherwise both would be
// stored and the card would end at -10.
TEST_F(StorIssueRestTest, TwoConnectionsIssuingTheLastUnitsOneWins) {
  // The other workstation issues 6 and holds its transaction open a moment.
  QString otherError;
  // An exception leaving a thread function would end the process, so it is kept as text. The main
  // thread reads otherError only after the join.
  std::thread other([&] {
    amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
    try {
      c.Exec(QStringLiteral("BEGIN;"
                          "INSERT INTO storlsn (DocCode, DefCode, CardDef, CardSrc, CPacSrc, CntSrc, SumSrc)"
                          " VALUES (%1, 12, 1, %2, 10, 10, 125);"
                          "SELECT StorLsnCardAdd(currval(pg_get_serial_sequence('storlsn','keylsn'))::int);"
                          "SELECT StorCardCheckRest(%2);"
                          "SELECT pg_sleep(1);"
                          "COMMIT;")
               .arg(Issue)
               .arg(Card));
    } catch (const std::exception& e) {
      otherError = QString::fromUtf8(e.what());
    }
  });
  // Ours starts once the other holds the card.
  for (int i = 0; i < 200 && Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event='PgSleep' AND datname=current_database()")) == QStringLiteral("0"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The sleep comes after the booking and the rest check in the other script, so once it is seen,
  // that transaction has changed the card and not yet committed. The loop above gives up after
  // about 4 seconds.
  TStorLsnRec lsn;
  FillIssue(lsn, "10");
  bool stored = true;
  QString message;
  try {
    stored = lsn.Insert();
  } catch (const EAmbError& e) {
    stored = false;
    message = e.Message();
  }
  // Joined before the checks, so the other transaction has ended by the time the card and lines
  // are read.
  other.join();
  EXPECT_EQ(otherError, QString());
  EXPECT_FALSE(stored);
  EXPECT_TRUE(message.startsWith(QStringLiteral("НЕЛЬЗЯ СПИСАТЬ!!!"))) << message.toStdString();
  EXPECT_EQ(CardState(), QStringLiteral("0.000/0.00"));
  // The one line left is the other connection's; ours was undone together with its booking.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlsn WHERE DocCode=") + N(Issue)), QStringLiteral("1"));
}

TEST_F(StorDocEntriesTest, MassChangeOfDebitMovesTheLinesBetweenCards) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  Admin->Exec(QStringLiteral(
      "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, NomDst, AccSrc, AccDst, Cbc, Oper, CntPac, Cnt, CostDst, SumDst) VALUES"
      " (501, %1, 11, 2, 40, '302.34', '105.01', 'К1', 2, 10, 10, 12.5, 125),"
      " (502, %1, 11, 2, 40, '302.34', '105.01', 'К1', 2, 4, 4, 12.5, 50);"
      "SELECT StorLsnCardAdd(501); SELECT StorLsnCardAdd(502); SELECT StorDocCalcSum(%1);").arg(d));
  // One row per card, ordered by account. The two lines share account, item and price and
  // therefore one card: 10 + 4 packs, 125 + 50 in sum.
  const QString cards = QStringLiteral(
      "SELECT string_agg(c.Account || ':' || c.CntPac || '/' || c.CurSum::numeric(19,2), ';' ORDER BY c.Account) FROM storcard c");
  ASSERT_EQ(Scalar(cards), QStringLiteral("105.01:14.000/175.00"));

  TStorLsnChange none;
  EXPECT_FALSE(ChangeStorDocLines(CurrentDatabaseName(), d, {501}, none)) << "nothing ticked changes nothing";
  // Only AccDst is ticked. The credit account and Cbc get values without their ticks, to show that
  // a value alone is not written: both lines keep 302.34 and К1.
  TStorLsnChange debit;
  debit.AccDst = true;
  debit.AccDstValue = QStringLiteral("105.02");
  debit.AccSrcValue = QStringLiteral("999");
  debit.CbcValue = QStringLiteral("ЧУЖОЙ");
  ASSERT_TRUE(ChangeStorDocLines(CurrentDatabaseName(), d, {501}, debit));
  EXPECT_EQ(Scalar(cards), QStringLiteral("105.01:4.000/50.00;105.02:10.000/125.00")) << "the changed line moved to a card of its new account";
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyLsn || ':' || AccSrc || '/' || AccDst || '/' || Cbc || '/' || Oper, ';' ORDER BY KeyLsn)"
                                  " FROM storlsn")),
            QStringLiteral("501:302.34/105.02/К1/2;502:302.34/105.01/К1/2"));
  // Moving a line between cards does not alter its sum, so the document's total stays 125 + 50.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDst::numeric(19,2) FROM stordoc WHERE KeyDoc=") + N(d)), QStringLiteral("175.00"));

  // A failing line undoes the whole change.
  Admin->Exec(QStringLiteral(
      "CREATE OR REPLACE FUNCTION buhprov_slow() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN IF NEW.KeyLsn = 502 AND NEW.AccDst = '105.02' THEN RAISE EXCEPTION 'сбой'; END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER buhprov_slow BEFORE UPDATE ON storlsn FOR EACH ROW EXECUTE FUNCTION buhprov_slow();"));
  debit.AccDstValue = QStringLiteral("105.02");
  EXPECT_THROW(ChangeStorDocLines(CurrentDatabaseName(), d, {501, 502}, debit), EAmbError);
  Admin->Exec(QStringLiteral("DROP TRIGGER buhprov_slow ON storlsn;"));
  EXPECT_EQ(Scalar(cards), QStringLiteral("105.01:4.000/50.00;105.02:10.000/125.00"));
}

}  // namespace
