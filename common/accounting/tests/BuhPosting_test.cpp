// Posting entries from operation templates and the statements that keep a document's entries
// in step with it, on the real database.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhQueryTest.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "ChartLockWatch.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <ostream>
#include <thread>

// Template lines are turned into BUHPROV rows, and the statements that count, renumber, recompute,
// reverse and delete such rows are then run against them. The fixture fills the chart and two
// templates, opens the current database and starts an arm. Post supplies fixed accounts and a
// fixed sum, and Entries reads the result over the separate Admin connection, which sees only
// committed rows. Posting is all or nothing: a refusal or cancel returns 0 and an error throws,
// with no entry left either way.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BuhPostingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Y = QDate::currentDate().year();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // In template 1 the first line uses the document's own accounts (ДБ and КР give way to the
    // debit and credit passed in), the second is a percentage and the third divides by zero. In
    // template 2 only the first line can be posted as it stands: 999 is not in the chart and 101
    // is a parent (TypeSub 1).
    Admin->Exec(QStringLiteral(
        "TRUNCATE buhplan, buhost, BUHPROV, buhhoper, buhdoper, BuhPrvInvalid;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101',  '101',1), ('P1','101.1','1',0), ('P1','101.2','2',0),"
        " ('P1','201','201',0), ('P1','401.10','10',0);"
        "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','three lines'), (2,'P1','needs a fix');"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm, ZhoCode, DebCBC, DebCOSGU) VALUES"
        " (1, 1, 'ДБ', 'КР', '', 0, 'base', 3, 'LINECBC', '211'),"
        " (2, 1, '401.10', '201', '%', 18, 'vat', 4, NULL, NULL),"
        " (3, 1, '101.2', '201', '/', 0, 'zero', 0, NULL, NULL),"
        " (4, 2, 'ДБ', 'КР', '', 0, 'good', 0, NULL, NULL),"
        " (5, 2, '999', '201', '', 0, 'bad', 0, NULL, NULL),"
        " (6, 2, '101', '201', '', 0, 'parent', 0, NULL, NULL);"));
    Db = amb::test::OpenCurrentOnTest();
    Cou = StartCouArm(Arm);
  }
  void TearDown() override {
    // The hook outlives the test body, while the lambdas put into it capture locals by reference,
    // so it is cleared before the rest of the teardown. The arm then goes while the database is
    // still open.
    PostingEntryFormHook = nullptr;
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  TDateTime D(int Month, int Day) { return TDateTime::EncodeDate(Y, Month, Day); }
  QString Iso(int Month, int Day) { return QDate(Y, Month, Day).toString(Qt::ISODate); }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Doc|Deb>Cre=Sum Reg/DebReg/CreReg Zho CBC COSGU Comm, in key order.
  QString Entries() {
    // Concatenation with NULL gives NULL and string_agg drops such a row, so the columns a
    // template line may leave empty are wrapped in COALESCE.
    return Scalar(QStringLiteral(
        "SELECT string_agg(Table_Id||':'||Doc_Id||' '||Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||Reg||'/'||DebReg||'/'||CreReg"
        "||' z'||COALESCE(ZhoCode,0)||' '||COALESCE(DebCBC,'')||' '||COALESCE(DebCOSGU,'')||' '||Comm, '; ' ORDER BY KeyProv) FROM BUHPROV"));
  }
  // Returns the key of the first entry, or 0 when nothing was posted. FromRaw counts
  // ten-thousandths, so 10000000 is 1000.00. Reg 0 makes the posting use the arm's own centre, 7
  // in these tests.
  int Post(const QString& Table, int DocId, TDateTime DateReg, int Template, int Reg, bool Check = false, const QString& DebCBC = QString()) {
    return PostEntriesByTemplate(QStringLiteral("N1"), QString(), 0, DateReg, DateReg, Table, DocId, Currency::FromRaw(10000000), QStringLiteral("101.1"),
                                 QStringLiteral("201"), 0, Template, 5, DebCBC, QString(), QString(), QString(), Reg, Check);
  }
  int Y = 0;
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};

TEST_F(BuhPostingTest, TemplateLinesBecomeEntries) {
  struct TCase {
    const char* Name;
    const char* Table;
    int DocId;
    int Reg;
    const char* DebCBC;
    const char* Expected;  // %1 stands for the first entry's key
  };
  // From 1000.00 the lines give the whole sum, then 1000*18/100=180.00, then 0.00, since a zero
  // divisor yields zero and no error. Centre 9 goes to the debit and credit sides of a bill while
  // Reg stays 7; for unidoc it fills all three. ARGCBC replaces LINECBC and fills lines without a
  // CBC, whereas an empty argument keeps the line's own value.
  const TCase cases[] = {
      {"document accounts, percent and zero divisor, own centre", "bill", 55, 0, "",
       "bill:55 101.1>201=1000.00 7/7/7 z3 LINECBC 211 base; bill:55 401.10>201=180.00 7/7/7 z4   vat; bill:55 101.2>201=0.00 7/7/7 z0   zero"},
      {"doc id 0 takes the first entry's", "bill", 0, 9, "ARGCBC",
       "bill:%1 101.1>201=1000.00 7/9/9 z3 ARGCBC 211 base; bill:%1 401.10>201=180.00 7/9/9 z4 ARGCBC  vat; bill:%1 101.2>201=0.00 7/9/9 z0 ARGCBC  zero"},
      {"unidoc keeps the given centre", "UniDoc", 8, 9, "",
       "unidoc:8 101.1>201=1000.00 9/9/9 z3 LINECBC 211 base; unidoc:8 401.10>201=180.00 9/9/9 z4   vat; unidoc:8 101.2>201=0.00 9/9/9 z0   zero"},
  };
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE BUHPROV"));
    const int first = Post(QString::fromLatin1(c.Table), c.DocId, D(6, 1), 1, c.Reg, false, QString::fromLatin1(c.DebCBC));
    EXPECT_EQ(QString::number(first), Scalar(QStringLiteral("SELECT MIN(KeyProv) FROM BUHPROV"))) << c.Name;
    EXPECT_EQ(Entries(), QString::fromUtf8(c.Expected).arg(first)) << c.Name;
  }
  EXPECT_EQ(Post(QStringLiteral("bill"), 1, D(6, 1), 0, 0), 0);
}

TEST_F(BuhPostingTest, ClosedDatePostsNothing) {
  // The closing date itself is still open: with DateClose on 1 March, 28 February is refused and 1
  // March is accepted.
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','") + Iso(3, 1) + QStringLiteral("')"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_EQ(Post(QStringLiteral("bill"), 5, D(2, 28), 1, 0), 0);
  EXPECT_EQ(Entries(), QString());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Дата регистрации меньше даты\nпоследнего закрытого периода проводок")});
  EXPECT_NE(Post(QStringLiteral("bill"), 5, D(3, 1), 1, 0), 0);

  // Refused under the chart's lock (the early check skipped): told once the lock is let go.
  amb::test::LockWatchingPrompter watched;
  watched.Answer(IDOK);
  EXPECT_EQ(Post(QStringLiteral("bill"), 6, D(2, 27), 1, 0, false), 0);
  EXPECT_EQ(watched.Texts(), QStringList{QStringLiteral("Дата регистрации меньше даты\nпоследнего закрытого периода проводок")});
  // A message stays up until the user answers it, and a lock held meanwhile would keep other work
  // on the chart waiting.
  EXPECT_EQ(watched.HeldAtMessage, QStringList{QStringLiteral("0")});
}

// The entry window opens for each line with an unusable account; a cancel on the second one,
// or a failing insert of the third line, leaves no entry at all.
TEST_F(BuhPostingTest, CancelOrErrorPartWayWritesNothing) {
  QStringList shown;
  // Returning false cancels. The "good" line needs no window, so only "bad" is shown; the cancel
  // stops the run before "parent" and also discards "good".
  PostingEntryFormHook = [&](TProvRec& e) {
    shown << e.FieldByName(QStringLiteral("Comm"))->GetAsString();
    return false;
  };
  EXPECT_EQ(Post(QStringLiteral("bill"), 5, D(6, 1), 2, 0, true), 0);
  EXPECT_EQ(shown, QStringList{QStringLiteral("bad")});
  EXPECT_EQ(Entries(), QString());

  PostingEntryFormHook = [&](TProvRec& e) {
    shown << e.FieldByName(QStringLiteral("Comm"))->GetAsString();
    e.FieldByName(QStringLiteral("Deb"))->SetAsString(QStringLiteral("101.2"));
    return true;
  };
  EXPECT_NE(Post(QStringLiteral("bill"), 5, D(6, 1), 2, 0, true), 0);
  // The first "bad" is left from the cancelled run; the other two names are the windows of this
  // one.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("bad"), QStringLiteral("bad"), QStringLiteral("parent")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre, ' ' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("101.1>201 101.2>201 101.2>201"));

  // The trigger fails on the third line of template 1, when two inserts have already succeeded, so
  // both must be rolled back.
  Admin->Exec(QStringLiteral("TRUNCATE BUHPROV;"
                             "CREATE FUNCTION prv_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.Comm='zero' THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER prv_fail BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION prv_fail();"));
  EXPECT_ANY_THROW(Post(QStringLiteral("bill"), 5, D(6, 1), 1, 0));
  EXPECT_EQ(Entries(), QString());
  // The connection is usable again.
  Admin->Exec(QStringLiteral("DROP TRIGGER prv_fail ON BUHPROV"));
  // PostgreSQL rejects further statements in a failed transaction until it is rolled back, so this
  // post succeeds only if the previous one ended its transaction.
  EXPECT_NE(Post(QStringLiteral("bill"), 5, D(6, 1), 1, 0), 0);

  // A check that fails only at the COMMIT, after every line went in, is an error too.
  Admin->Exec(QStringLiteral("TRUNCATE BUHPROV;"
                             "CREATE CONSTRAINT TRIGGER prv_late AFTER INSERT ON BUHPROV DEFERRABLE INITIALLY DEFERRED"
                             " FOR EACH ROW EXECUTE FUNCTION prv_fail();"));
  EXPECT_ANY_THROW(Post(QStringLiteral("bill"), 5, D(6, 1), 1, 0));
  EXPECT_EQ(Entries(), QString());
  Admin->Exec(QStringLiteral("DROP TRIGGER prv_late ON BUHPROV"));
  EXPECT_NE(Post(QStringLiteral("bill"), 5, D(6, 1), 1, 0), 0);
}

// A closing holds the chart exclusively: posting waits for it, and when the closing moved the
// closed period over the registration date meanwhile, the post is refused.
TEST_F(BuhPostingTest, PostingWaitsForAClosingAndChecksTheDateAgain) {
  amb::test::ChartHeldByClosing closing;
  TAmbQuery& cq = closing.Query;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  std::atomic<int> result{-1};
  std::thread poster([&] { result = Post(QStringLiteral("bill"), 5, D(6, 1), 1, 0); });
  // Wait until the poster's backend waits on the lock.
  bool waiting = false;
  // Polls for up to 200*25 ms = 5 s. A session waiting for a row lock shows up as an ungranted
  // transactionid or tuple lock. pg_locks covers the whole server, hence the limit to this
  // database's sessions.
  for (int i = 0; i < 200 && !waiting; ++i) {
    waiting = Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype IN ('transactionid', 'tuple') AND NOT granted"
                                       " AND pid IN (SELECT pid FROM pg_stat_activity WHERE datname=current_database())")) != QLatin1String("0");
    if (!waiting) QThread::msleep(25);
  }
  // This is an EXPECT because an ASSERT would return here and destroy a joinable thread, which
  // ends the process.
  EXPECT_TRUE(waiting);
  EXPECT_EQ(result.load(), -1);
  // One COMMIT both publishes the closing on 1 July and releases the lock. The posting date, 1
  // June, was open when the poster started, so only a check repeated after the wait can refuse it.
  RunQueryLines(&cq, false, {QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','") + Iso(7, 1) +
                                 QStringLiteral("'); COMMIT")});
  poster.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(Entries(), QString());
  EXPECT_EQ(prompter.Texts().size(), 1);
}

TEST_F(BuhPostingTest, DocumentEntryStatements) {
  // Document 5 has one entry before the closing of 1 March and two after it, covering three signs:
  // empty takes the whole sum, "=" is fixed and "%" is a share. In the SQL text "%" is followed by
  // a quote, so arg() does not take it for a place marker.
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','%1');"
                             "INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, HTable_Id, HDoc_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Sign, Value, Comm)"
                             " VALUES ('P1','bill',5,'bill',5,'A','%2','%2','101.1','201',10,'',0,'closed'),"
                             "        ('P1','bill',5,'bill',5,'A','%3','%3','101.1','201',1000.555,'=',0,'fixed'),"
                             "        ('P1','bill',5,'bill',5,'A','%3','%3','401.10','201',1,'%',18,'vat'),"
                             "        ('P1','bill',6,'bill',6,'B','%3','%3','101.1','201',77,'',0,'other')")
                  .arg(Iso(3, 1), Iso(2, 10), Iso(3, 5)));
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  // Either table and id pair can name the document, the other being left empty. The 10 February
  // entry alone precedes 1 March; in the next call an empty date lifts the limit and all three
  // count.
  EXPECT_EQ(CountDocEntriesBefore(&q, QString(), 0, QStringLiteral("Bill"), 5, D(3, 1)), 1);
  EXPECT_EQ(CountDocEntriesBefore(&q, QStringLiteral("bill"), 5, QString(), 0, TDateTime()), 3);

  // Renumbering moves only the entries of the open period.
  QStringList lines;
  // The closed entry does take number Z and document date 0402, but keeps its registration date
  // 0210, while the open ones get 0401. Document 6 is untouched.
  UpdateDocEntriesSql(lines, QStringLiteral("Bill"), 5, QStringLiteral("Z"), D(4, 2), D(4, 1));
  RunQueryLines(&q, false, lines);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Doc_Id||NumDoc||to_char(DateDoc,'MMDD')||to_char(DateReg,'MMDD'), ' ' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("5Z04020210 5Z04020401 5Z04020401 6B03050305"));

  // Recomputed sums: "=" keeps its sum; the kopeck as written decides whether a sum changed.
  EXPECT_TRUE(RecalcDocEntrySums(QStringLiteral("bill"), 5, Currency::FromRaw(10005550)));
  // 1000.555 is rounded to 1000.56, and 18% of it, 180.0999, to 180.10; the "=" entry stays at
  // 1000.5550. The next call finds these sums already stored and returns false.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::text, ' ' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=5")),
            QStringLiteral("1000.5600 1000.5550 180.1000"));
  EXPECT_FALSE(RecalcDocEntrySums(QStringLiteral("bill"), 5, Currency::FromRaw(10005550)));

  // A storno copies every entry negated under the new document.
  lines.clear();
  // The list was cleared first because it still held the renumbering statements, which would run
  // again. The entry of the closed period is copied too, and all copies are registered on 0502.
  StornoDocEntriesSql(lines, QStringLiteral("bill"), 5, QStringLiteral("bill"), 9, 9, D(5, 1), D(5, 2));
  RunQueryLines(&q, false, lines);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id||HDoc_Id||':'||Doc_Id||' '||SumPrv::numeric(19,2)||' '||Deb||Comm||NumDoc||to_char(DateReg,'MMDD'),"
                                  " '; ' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=9")),
            QStringLiteral("bill9:9 -1000.56 101.1closedZ0502; bill9:9 -1000.56 101.1fixedZ0502; bill9:9 -180.10 401.10vatZ0502"));

  // Deleting: the document's entries go; a failing delete raises.
  TTableRec rec;
  rec.DeclareFields({"Id INTEGER"});
  rec.SetRecName(QStringLiteral("Bill"));
  rec.SetPrimaryFields(QStringLiteral("Id"));
  rec.SetDatabaseName(Db->DatabaseName);
  rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(9);
  // The record says which entries go: its name, in lower case, is matched with Table_Id and its
  // primary key with Doc_Id.
  DeleteRecordEntries(rec);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=9")), QStringLiteral("0"));
  Admin->Exec(QStringLiteral("CREATE FUNCTION prv_keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kept'; END $$;"
                             "CREATE TRIGGER prv_keep BEFORE DELETE ON BUHPROV FOR EACH ROW EXECUTE FUNCTION prv_keep();"));
  rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(6);
  EXPECT_ANY_THROW(DeleteRecordEntries(rec));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=6")), QStringLiteral("1"));
}

TEST_F(BuhPostingTest, DetailEntriesAreDeletedThroughCheckedNames) {
  // Details 1 and 2 belong to master 10, detail 3 to master 11. The bill entry shares Doc_Id 1
  // with a detail, so it survives only if Table_Id is part of the condition.
  Admin->Exec(QStringLiteral("TRUNCATE listtax;"
                             "INSERT INTO listtax (keylst, keybill) VALUES (1, 10), (2, 10), (3, 11);"
                             "INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg) VALUES"
                             " ('P1','listtax',1,'101.1','201',1,'%1'), ('P1','listtax',2,'101.1','201',2,'%1'),"
                             " ('P1','listtax',3,'101.1','201',3,'%1'), ('P1','bill',1,'101.1','201',4,'%1')")
                  .arg(Iso(6, 1)));
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  auto run = [&](const QString& Table, const QString& Key, const QString& Master) {
    QStringList lines;
    AddDelDetailEntriesSql(lines, QStringLiteral("ListTax"), 10, Table, Key, Master);
    RunQueryLines(&q, false, lines);
  };
  const QString all = Scalar(QStringLiteral("SELECT string_agg(Table_Id||Doc_Id, ' ' ORDER BY KeyProv) FROM BUHPROV"));
  // SQL cannot take table and column names as bound values, so they have to be checked as names.
  // Each of these three calls must raise and leave the entries equal to the list in all.
  EXPECT_ANY_THROW(run(QStringLiteral("nosuchtable"), QStringLiteral("keylst"), QStringLiteral("keybill")));
  EXPECT_ANY_THROW(run(QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("keybill=keybill OR 1=1 --")));
  EXPECT_ANY_THROW(run(QStringLiteral("listtax d; DELETE FROM BUHPROV; --"), QStringLiteral("keylst"), QStringLiteral("keybill")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id||Doc_Id, ' ' ORDER BY KeyProv) FROM BUHPROV")), all);
  run(QStringLiteral("ListTax"), QStringLiteral("KeyLst"), QStringLiteral("KeyBill"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id||Doc_Id, ' ' ORDER BY KeyProv) FROM BUHPROV")), QStringLiteral("listtax3 bill1"));
}

TEST_F(BuhPostingTest, ForbiddenCorrespondences) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  EXPECT_TRUE(EntryAccountsAllowed(&q, QStringLiteral("101"), QStringLiteral("201")));
  Admin->Exec(QStringLiteral("INSERT INTO BuhPrvInvalid (Plan_Id, Deb, Cre) VALUES ('P1','101.1','201')"));
  struct TCase {
    const char* Deb;
    const char* Cre;
    bool Allowed;
  };
  // The ban on 101.1>201 also stops its parent 101, but not the sibling 101.2. Codes are compared
  // by whole levels: 1011 and 2011 share leading characters with the banned accounts and are still
  // different ones.
  for (const TCase& c : {TCase{"101", "201", false}, TCase{"101.1", "201", false}, TCase{"101.2", "201", true}, TCase{"101.1", "2011", true},
                         TCase{"1011", "201", true}})
    EXPECT_EQ(EntryAccountsAllowed(&q, QString::fromLatin1(c.Deb), QString::fromLatin1(c.Cre)), c.Allowed) << c.Deb << ">" << c.Cre;
  Admin->Exec(QStringLiteral("DROP TABLE BuhPrvInvalid"));
  // Without the table there are no restrictions to apply, so its absence means permission and not
  // an error.
  EXPECT_TRUE(EntryAccountsAllowed(&q, QStringLiteral("101.1"), QStringLiteral("201")));
}

TEST_F(BuhPostingTest, AccountNeedsFix) {
  // In order: empty, blanks only, a mask, a parent account, and one that is not in the chart.
  // Spaces around a usable account do not matter.
  for (const char* acc : {"", "  ", "101.*", "101", "999"}) EXPECT_TRUE(AccountNeedsFix(QString::fromLatin1(acc))) << acc;
  EXPECT_FALSE(AccountNeedsFix(QStringLiteral(" 101.1 ")));
}

TEST(BuhPostingSql, Conditions) {
  // A non-zero id in the first pair wins and selects by the header columns; with 0 the second pair
  // selects by the entry's own document.
  EXPECT_EQ(DocEntriesCond(QStringLiteral("Bill"), 4, QStringLiteral("ListPay"), 7), QStringLiteral("HTable_ID='bill' AND HDoc_ID=4"));
  EXPECT_EQ(DocEntriesCond(QStringLiteral("Bill"), 0, QStringLiteral("ListPay"), 7), QStringLiteral("Table_Id='listpay' AND Doc_ID=7"));
  QStringList lines;
  AddDocEntriesWhere(lines, QStringLiteral("Bill"), 3);
  // Both calls append and keep earlier lines. The WHERE part needs a statement in front of it,
  // while the delete is complete with its semicolon.
  AddDelDocEntriesSql(lines, QStringLiteral("Bill"), 3);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("WHERE Table_Id='bill'"), QStringLiteral("AND Doc_ID=3"), QStringLiteral("SELECT buhDelProvDoc('bill',3);")}));
}

}  // namespace
