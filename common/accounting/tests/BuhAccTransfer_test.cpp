// Moving, splitting, folding, deleting and copying accounts over a small chart with entries,
// template lines, COSGU permissions and CBC link lists, on the real database.
#include "BuhAccTransfer.h"
#include "BuhPosting.h"
#include "BuhQueryTest.h"
#include "ScriptedPrompter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <ostream>
#include <thread>

// GoogleTest finds this printer by argument-dependent lookup. QString is a global type, so the
// function has to stay outside the unnamed namespace below; without it a failed comparison would
// not print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// 205 with two leaves, 208 with one, 101 with 101.1; 207, 301 and 302 are leaves.
const char* kChart =
    "TRUNCATE buhplan, buhost, BUHPROV, buhhoper, buhdoper, BuhCOSGUByPlan, BuhPrvRule;"
    "DROP TABLE IF EXISTS BuhSetCbcAcc;"
    "CREATE TABLE BuhSetCbcAcc (Id INTEGER PRIMARY KEY, Plan_Id VARCHAR(8), CBC VARCHAR(20), COSGU VARCHAR(3), Acc VARCHAR(255),"
    " CosGuStr VARCHAR(255), NotIt SMALLINT);"
    "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES"
    " ('P1','101','101','a',1,0), ('P1','101.1','1','a1',0,0), ('P1','205','205','Касса',1,2), ('P1','205.1','1','k1',0,2),"
    " ('P1','205.2','2','k2',0,2), ('P1','207','207','b',0,0), ('P1','208','208','c',1,0), ('P1','208.1','1','c1',0,0),"
    " ('P1','301','301','d',0,0), ('P1','302','302','e',0,0), ('P2','205','205','other chart',0,0);"
    "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, CBC, COSGU, Reg, DebBeg, CreBeg) VALUES"
    " ('P1','205.1','2025-01-01',1,'A',NULL,7,10,0), ('P1','205.2','2025-01-01',1,'A','',7,5,0),"
    " ('P1','205.2','2025-01-01',1,'B','211',7,3,1),"
    " ('P1','301','2025-01-01',1,'A','',7,100,0), ('P1','301','2025-01-01',1,'A','211',7,4,0),"
    " ('P1','301','2025-01-01',1,'A','',8,6,0), ('P1','301','2026-01-01',1,'A','',7,9,0), ('P1','301','2025-01-01',2,'A','',7,1,0),"
    " ('P1','302','2025-01-01',1,'A',NULL,7,1,0), ('P1','302','2025-01-01',1,'A','211',7,2,0), ('P1','207','2025-01-01',1,'',NULL,7,50,0);"
    "INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, Table_Id, Doc_Id) VALUES"
    " ('P1','205.1','301',1,'t',1), ('P1','301','205.2',2,'t',2), ('P1','101.1','207',3,'t',3), ('P2','205.1','301',4,'t',4);"
    "INSERT INTO buhhoper (code, Plan_Id, name, BaseAcc) VALUES (1,'P1','op','205'), (2,'P2','op','205');"
    "INSERT INTO buhdoper (code, hcode, Plan_Id, Deb, Cre) VALUES (1,1,'P1','205.1','302'), (2,1,'P1','207','205');"
    "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU) VALUES ('P1','205.1','211'), ('P1','301','211');"
    "INSERT INTO BuhPrvRule (Plan_Id, Deb, Cre) VALUES ('P1','205.2','301');"
    "INSERT INTO BuhSetCbcAcc (Id, Plan_Id, Acc) VALUES (1,'P1','302, 205.2,101.1,,205.1'), (2,'P1','301'), (3,'P2','205.1,101');";

// The helpers fold a whole table into one string, so a single comparison covers changed, missing
// and surplus rows together. Seed, Scalar, Admin and Q come from the base class.
class BuhAccTransferTest : public BuhQueryTest {
protected:
  // Each test starts from the same chart, whatever the test before it did to the rows.
  void SetUp() override {
    Seed(QString::fromUtf8(kChart));
  }
  // One item per account as path:number:TypeSub, for chart P1 only. In the seed TypeSub is 1 for
  // accounts that have sub-accounts and 0 for leaves, so "205:205:1 205.1:1:0" is a parent
  // followed by its leaf.
  QString Plan() {
    return Scalar(QStringLiteral("SELECT string_agg(Path||':'||Shifr||':'||TypeSub, ' ' ORDER BY Path) FROM buhplan WHERE Plan_Id='P1'"));
  }
  // Covers both charts on purpose: the P2 entry 205.1>301 uses the same numbers as P1 and must
  // come out unchanged from every operation.
  QString Entries() {
    return Scalar(QStringLiteral("SELECT string_agg(Plan_Id||' '||Deb||'>'||Cre, ', ' ORDER BY Doc_Id) FROM BUHPROV"));
  }
  // Path date budget CBC COSGU centre debit/credit.
  QString Balances(const QString& Like) {
    // A NULL COSGU prints as "-" and an empty one as nothing, which leaves two blanks in a row:
    // "302 25 1 A  8 6/0" has an empty COSGU and centre 8. Keep those double blanks in expected
    // strings, as they tell the two kinds of row apart. If no path matches, string_agg gives NULL,
    // which compares as an empty string.
    return Scalar(QStringLiteral("SELECT string_agg(Path||' '||to_char(DateClose,'YY')||' '||BudCode||' '||COALESCE(CBC,'-')||' '||"
                                 "COALESCE(COSGU,'-')||' '||Reg||' '||DebBeg::numeric(19,0)||'/'||CreBeg::numeric(19,0), '; '"
                                 " ORDER BY Path, DateClose, BudCode, CBC, COSGU NULLS FIRST, Reg) FROM buhost WHERE Plan_Id='P1' AND Path LIKE '") +
                  Like + QStringLiteral("'"));
  }
  // Four parts separated by " | ": base accounts of the operation templates, their lines, the
  // COSGU permissions and the posting rules. Joining with "||" gives NULL as soon as one part has
  // no rows, so each table needs at least one row for this string to say anything. The rules part
  // has no ORDER BY and relies on the seed's single rule.
  QString Templates() {
    return Scalar(QStringLiteral("SELECT (SELECT string_agg(Plan_Id||':'||BaseAcc, ' ' ORDER BY code) FROM buhhoper)||' | '||"
                                 "(SELECT string_agg(Deb||'>'||Cre, ' ' ORDER BY code) FROM buhdoper)||' | '||"
                                 "(SELECT string_agg(Path, ' ' ORDER BY Path) FROM BuhCOSGUByPlan)||' | '||"
                                 "(SELECT string_agg(Deb||'>'||Cre, ' ') FROM BuhPrvRule)"));
  }
  // The seed writes list 1 with a blank, an empty item and no order, "302, 205.2,101.1,,205.1", so
  // a rewritten list can be recognised by its sorted and compact form.
  QString CbcLists() { return Scalar(QStringLiteral("SELECT string_agg(Id||'='||Acc, ' ' ORDER BY Id) FROM BuhSetCbcAcc")); }
  // Everything an operation may touch, to show that a failed one changed nothing.
  QString Everything() {
    // Reads the optional tables too, so it cannot be used once a test has dropped BuhPrvRule or
    // BuhSetCbcAcc.
    return Plan() + QLatin1Char('\n') + Entries() + QLatin1Char('\n') + Balances(QStringLiteral("%")) + QLatin1Char('\n') + Templates() +
           QLatin1Char('\n') + CbcLists();
  }
};

struct TCheck {
  const char* What;  // plan, entries, templates, cbc, or a LIKE pattern of balance paths
  const char* Expected;
};

TEST_F(BuhAccTransferTest, TransferCases) {
  struct TCase {
    const char* Name;
    // SQL run after the seed, for rows or dropped tables that only this case needs.
    const char* Prep;
    const char* New;
    const char* Old;
    bool Done;
    // The whole text expected from the prompter; empty means that nothing may be shown.
    const char* Message;
    std::vector<TCheck> Checks;
  };
  // The seeded P1 accounts as Plan() prints them. It has to be changed together with the accounts
  // in kChart.
  const char* unchanged = "101:101:1 101.1:1:0 205:205:1 205.1:1:0 205.2:2:0 207:207:0 208:208:1 208.1:1:0 301:301:0 302:302:0";
  // In the merge of 301 into 302, the 301 row with an empty COSGU (100) joins the 302 row with a
  // NULL one (1) and gives 101, so both count as the same key there. The 211 rows give 4+2=6, and
  // rows without a partner, such as centre 8, just move. In the 207.4 case the leaf 207 first
  // becomes a parent: its entry moves to 207.0, while its balance of 50 stays on 207 and is also
  // copied to 207.0.
  const std::vector<TCase> cases = {
      {"into its own sub-account", "", "101.1.5", "101.1", false, "Нельзя перевести счет в свой субсчет", {{"plan", unchanged}}},
      {"same number", "", "205", "205", false, "Одинаковые номера счетов", {{"plan", unchanged}}},
      {"empty last part", "", "205.", "207", false, "Неправильный счет: 205.", {{"plan", unchanged}}},
      {"missing account", "", "209", "999", false, "Нет счета: 999", {{"plan", unchanged}}},
      {"missing parent", "", "555.1", "207", false, "Нет счета: 555", {{"plan", unchanged}}},
      {"too long names the allowed length", "", "99999999999999999999999999999", "205", false,
       "Длина счета не может превышать 28 символов!", {{"plan", unchanged}}},
      {"parent to an absent number: renamed everywhere, other chart untouched",
       "",
       "206",
       "205",
       true,
       "",
       {{"plan", "101:101:1 101.1:1:0 206:206:1 206.1:1:0 206.2:2:0 207:207:0 208:208:1 208.1:1:0 301:301:0 302:302:0"},
        {"entries", "P1 206.1>301, P1 301>206.2, P1 101.1>207, P2 205.1>301"},
        {"templates", "P1:206 P2:205 | 206.1>302 207>206 | 206.1 301 | 206.2>301"},
        {"cbc", "1=101.1,206.1,206.2,302 2=301 3=205.1,101"},
        {"206%", "206.1 25 1 A - 7 10/0; 206.2 25 1 A  7 5/0; 206.2 25 1 B 211 7 3/1"}}},
      {"leaf into a leaf: balances added by date, budget, CBC, COSGU and centre",
       "",
       "302",
       "301",
       true,
       "",
       {{"plan", "101:101:1 101.1:1:0 205:205:1 205.1:1:0 205.2:2:0 207:207:0 208:208:1 208.1:1:0 302:302:0"},
        {"entries", "P1 205.1>302, P1 302>205.2, P1 101.1>207, P2 205.1>301"},
        {"30%", "302 25 1 A - 7 101/0; 302 25 1 A  8 6/0; 302 25 1 A 211 7 6/0; 302 25 2 A  7 1/0; 302 26 1 A  7 9/0"},
        {"cbc", "1=101.1,205.1,205.2,302 2=302 3=205.1,101"}}},
      {"leaf into a parent lands in .0",
       "",
       "208",
       "207",
       true,
       "",
       {{"plan", "101:101:1 101.1:1:0 205:205:1 205.1:1:0 205.2:2:0 208:208:1 208.0:0:0 208.1:1:0 301:301:0 302:302:0"},
        {"entries", "P1 205.1>301, P1 301>205.2, P1 101.1>208.0, P2 205.1>301"},
        {"20%", "205.1 25 1 A - 7 10/0; 205.2 25 1 A  7 5/0; 205.2 25 1 B 211 7 3/1; 208.0 25 1  - 7 50/0"}}},
      {"into 207.4 while 207 is a leaf makes 207.0 first",
       "",
       "207.4",
       "301",
       true,
       "",
       {{"plan", "101:101:1 101.1:1:0 205:205:1 205.1:1:0 205.2:2:0 207:207:1 207.0:0:0 207.4:4:0 208:208:1 208.1:1:0 302:302:0"},
        {"entries", "P1 205.1>207.4, P1 207.4>205.2, P1 101.1>207.0, P2 205.1>301"},
        {"templates", "P1:205 P2:205 | 205.1>302 207.0>205 | 205.1 207.4 | 205.2>207.4"},
        {"207%", "207 25 1  - 7 50/0; 207.0 25 1  - 7 50/0; 207.4 25 1 A  7 100/0; 207.4 25 1 A  8 6/0; 207.4 25 1 A 211 7 4/0; "
                 "207.4 25 2 A  7 1/0; 207.4 26 1 A  7 9/0"}}},
      {"parent into an existing parent: its own balance rows go with it",
       "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, CBC, COSGU, Reg, DebBeg, CreBeg) VALUES"
       " ('P1','205','2025-01-01',1,'A','',7,15,0);",
       "208",
       "205",
       true,
       "",
       {{"205%", ""}, {"208", "208 25 1 A  7 15/0"}}},
      {"a dropped optional table is skipped",
       "DROP TABLE BuhPrvRule; DROP TABLE BuhSetCbcAcc;",
       "206",
       "205",
       true,
       "",
       {{"entries", "P1 206.1>301, P1 301>206.2, P1 101.1>207, P2 205.1>301"}}},
  };
  for (const TCase& c : cases) {
    // Every case is seeded afresh, because a successful transfer rewrites the chart. The seed
    // recreates BuhSetCbcAcc but only truncates BuhPrvRule, so the case that drops BuhPrvRule must
    // stay last: the TRUNCATE of a following case would fail.
    Admin->Exec(QString::fromUtf8(kChart) + QString::fromUtf8(c.Prep));
    amb::test::ScriptedPrompter prompter;
    // An answer is queued only where a message is expected.
    if (*c.Message) prompter.Answer(IDOK);
    // The new number comes first and the old one second. With false as the last argument, the
    // merge of 301 into the existing 302 goes ahead without a question.
    EXPECT_EQ(TransferAccount(QString::fromUtf8(c.New), QString(), QString::fromUtf8(c.Old), false), c.Done) << c.Name;
    // Joining all the texts makes a second, unexpected message fail the comparison as well.
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), QString::fromUtf8(c.Message)) << c.Name;
    for (const TCheck& k : c.Checks) {
      const QString what = QString::fromLatin1(k.What);
      // A name that is none of the four fixed ones is taken as a LIKE pattern, so "206%" lists the
      // balances of 206 and everything below it.
      const QString got = what == QLatin1String("plan")        ? Plan()
                          : what == QLatin1String("entries")   ? Entries()
                          : what == QLatin1String("templates") ? Templates()
                          : what == QLatin1String("cbc")       ? CbcLists()
                                                               : Balances(what);
      EXPECT_EQ(got, QString::fromUtf8(k.Expected)) << c.Name << " / " << k.What;
    }
  }
}

// The same merge as in TransferCases, but with the question switched on. The answer No must give
// false and leave every table as it was.
TEST_F(BuhAccTransferTest, MergeIsAskedAndNoChangesNothing) {
  const QString before = Everything();
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  EXPECT_FALSE(TransferAccount(QStringLiteral("302"), QString(), QStringLiteral("301"), true));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Счет 302 уже есть! Перевести в него?")});
  EXPECT_EQ(Everything(), before);
}

// The steps build on one another: the split makes 301.1, and this number then appears in all the
// strings expected after the fold. Moving a step changes what the later ones must find.
TEST_F(BuhAccTransferTest, SplitFoldAndDelete) {
  AddSubAccountInTransaction(Q.get(), QStringLiteral("301"), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Path||':'||TypeSub, ' ' ORDER BY Path) FROM buhplan WHERE Path LIKE '301%'")),
            QStringLiteral("301:1 301.1:0"));
  // Entries may only point at leaves, so both P1 entries of 301 now name 301.1.
  EXPECT_EQ(Entries(), QStringLiteral("P1 205.1>301.1, P1 301.1>205.2, P1 101.1>207, P2 205.1>301"));
  // The parent keeps its own balances; the sub-account gets a copy.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FILTER (WHERE Path='301')||'/'||count(*) FILTER (WHERE Path='301.1') FROM buhost")),
            QStringLiteral("5/5"));
  // After the first split 301 is a parent, so the same call has to throw. ADD_FAILURE is reached
  // only if it does not.
  try {
    AddSubAccountInTransaction(Q.get(), QStringLiteral("301"), QStringLiteral("1"));
    ADD_FAILURE() << "a second split went through";
  } catch (const EBuhException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Счет:301 уже с субсчетами"));
  }

  // The reverse step: 205 becomes a leaf again and takes over whatever named 205.1 or 205.2.
  FoldSubAccounts(Q.get(), QStringLiteral("205"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Path||':'||TypeSub, ' ' ORDER BY Path) FROM buhplan WHERE Plan_Id='P1' AND Path LIKE '205%'")),
            QStringLiteral("205:0"));
  // Here the rows with a NULL and an empty COSGU stay apart, as 10 and 5, although a transfer into
  // an existing account adds such rows together.
  EXPECT_EQ(Balances(QStringLiteral("205%")), QStringLiteral("205 25 1 A - 7 10/0; 205 25 1 A  7 5/0; 205 25 1 B 211 7 3/1"));
  EXPECT_EQ(Entries(), QStringLiteral("P1 205>301.1, P1 301.1>205, P1 101.1>207, P2 205.1>301"));
  EXPECT_EQ(Templates(), QStringLiteral("P1:205 P2:205 | 205>302 207>205 | 205 301.1 | 205>301.1"));
  // Both 205.1 and 205.2 in list 1 turn into 205, and the duplicate is kept.
  EXPECT_EQ(CbcLists(), QStringLiteral("1=101.1,205,205,302 2=301.1 3=205.1,101"));

  struct TDel {
    const char* Acc;
    bool Deleted;
  };
  // 101 and 205 are refused because entries or templates still use them or their sub-accounts.
  // Nothing refers to 208 or 208.1, so both go.
  for (const TDel& d : {TDel{"101", false}, TDel{"205", false}, TDel{"208", true}}) {
    const QString acc = QString::fromLatin1(d.Acc);
    EXPECT_EQ(DeleteUnusedAccount(Q.get(), acc), d.Deleted) << d.Acc;
    // Compares the table with the reported result. The dot in the pattern limits the match to real
    // sub-accounts, so a number such as 2080 would not be counted.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM buhplan WHERE Plan_Id='P1' AND (Path=$1 OR Path LIKE $1||'.%')"), {acc}) == QLatin1String("0"),
              d.Deleted)
        << d.Acc;
  }
}

TEST_F(BuhAccTransferTest, CopySubAccounts) {
  // 209 is a parent without sub-accounts, the only kind of target that is accepted. Its SrcFin of
  // 5 differs from the 2 of the 205 accounts, which later shows where the copies get theirs. 21 is
  // the parent for the long numbers further down.
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub, SrcFin) VALUES ('P1','209','209',1,5), ('P1','21','21',1,0)"));
  struct TCase {
    const char* Src;
    const char* Dst;
    // Which of the two inputs the refusal concerns: 0 for the source account, 1 for the target.
    int Field;
    const char* Message;
  };
  const TCase cases[] = {
      {"999", "209", 0, "Не могу считать старый счет"},
      {"207", "209", 0, "У старого счета нет субсчетов"},
      {"205", " ", 1, "Введите номер счета"},
      {"205", "205", 1, "Одинаковые счета"},
      {"205", "999", 1, "Не могу считать новый счет"},
      {"205", "207", 1, "У нового счета не может быть субсчетов"},
      {"205", "208", 1, "У нового счета уже есть субсчета"},
      {"205", "209", 1, ""},
  };
  for (const TCase& c : cases) {
    // Starts at -1, a value no case expects, so a refusal that fails to set the field is noticed.
    int field = -1;
    EXPECT_EQ(CopySubAccountsRefusal(Q.get(), QString::fromLatin1(c.Src), QString::fromLatin1(c.Dst), field), QString::fromUtf8(c.Message))
        << c.Src << ">" << c.Dst;
    if (*c.Message) {
      EXPECT_EQ(field, c.Field) << c.Src << ">" << c.Dst;
    }
  }
  // Copying creates accounts only; the balances are compared before and after to show that none
  // came along.
  const QString balances = Balances(QStringLiteral("%"));
  CopySubAccounts(Q.get(), QStringLiteral("205"), QStringLiteral("209"));
  // The copies keep number and name from 205 but have the SrcFin of the target, 5 instead of 2.
  // The originals are listed too, to show that they did not change.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Path||':'||Shifr||':'||Name||':'||SrcFin, ' ' ORDER BY Path) FROM buhplan WHERE Path LIKE '209.%' OR Path LIKE '205.%'")),
            QStringLiteral("205.1:1:k1:2 205.2:2:k2:2 209.1:1:k1:5 209.2:2:k2:5"));
  EXPECT_EQ(Balances(QStringLiteral("%")), balances);
  // A second copy meets the copied sub-accounts under the lock and changes nothing.
  EXPECT_THROW(CopySubAccounts(Q.get(), QStringLiteral("205"), QStringLiteral("209")), EBuhException);
  // Too long: 205.1 moved under a 28-character number would have 30 characters; 29 would not fit.
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','21.3456789012345678901234567','x',1)"));
  int field = -1;
  EXPECT_EQ(CopySubAccountsRefusal(Q.get(), QStringLiteral("205"), QStringLiteral("21.3456789012345678901234567"), field), QString());
  // One character more than the accepted target: 29 plus ".1" would make 31.
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','21.34567890123456789012345678','x',1)"));
  EXPECT_EQ(CopySubAccountsRefusal(Q.get(), QStringLiteral("205"), QStringLiteral("21.34567890123456789012345678"), field),
            QStringLiteral("Длина счета не может превышать 28 символов!"));
}

// A failure in the last table rewritten undoes every table the operation had changed.
TEST_F(BuhAccTransferTest, FailureInLastTableChangesNothing) {
  // A row trigger fires only for rows that are really updated. The one rule is 205.2>301, so
  // renaming 205, folding 205 and splitting 301 each have to touch it and fail. Deleting 208 does
  // not touch it and can still succeed.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION fail_rule() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'injected'; END $$;"
      "CREATE TRIGGER fail_rule BEFORE UPDATE ON BuhPrvRule FOR EACH ROW EXECUTE FUNCTION fail_rule();"));
  // Taken once and used for all three operations, which works because each of them has to restore
  // this same state.
  const QString before = Everything();
  EXPECT_ANY_THROW(TransferAccount(QStringLiteral("206"), QString(), QStringLiteral("205"), false));
  EXPECT_EQ(Everything(), before);
  EXPECT_ANY_THROW(FoldSubAccounts(Q.get(), QStringLiteral("205")));
  EXPECT_EQ(Everything(), before);
  EXPECT_ANY_THROW(AddSubAccountInTransaction(Q.get(), QStringLiteral("301"), QStringLiteral("1")));
  EXPECT_EQ(Everything(), before);
  // The connection is usable again afterwards.
  EXPECT_TRUE(DeleteUnusedAccount(Q.get(), QStringLiteral("208")));
}

// While a posting holds the chart shared, a transfer waits for it; the entry posted meanwhile is
// renamed along with the others.
TEST_F(BuhAccTransferTest, TransferWaitsForPosting) {
  // The posting needs a session of its own, since a session never waits for its own locks.
  amb::pg::PgConnection posting(amb::test::TestDatabase::Instance().ConnInfo());
  posting.Exec(QStringLiteral("BEGIN"));
  // The lock is held until the COMMIT in the thread below.
  posting.Exec(ChartLockSql(false));
  std::atomic<bool> waited{false};
  // From here on only this thread uses the posting connection; the main thread is busy inside
  // TransferAccount.
  std::thread poster([&] {
    amb::pg::PgConnection watch(amb::test::TestDatabase::Instance().ConnInfo());
    // At most 200 rounds of 25 ms, about five seconds. After that the posting commits anyway, so
    // the test ends with waited still false instead of hanging.
    for (int i = 0; i < 200 && !waited; ++i) {
      // In PostgreSQL a session waiting for a locked row shows up as an ungranted lock of type
      // transactionid or tuple. pg_locks covers the whole server, hence the restriction to
      // sessions of this database.
      waited = watch.Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype IN ('transactionid', 'tuple') AND NOT granted"
                                                  " AND pid IN (SELECT pid FROM pg_stat_activity WHERE datname=current_database())")) != QLatin1String("0");
      if (!waited) QThread::msleep(25);
    }
    // Inserted while the transfer is already waiting and still under the old number 205.2. The
    // COMMIT then lets the transfer go on.
    posting.Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, Table_Id, Doc_Id) VALUES ('P1','205.2','302',5,'t',5)"));
    posting.Exec(QStringLiteral("COMMIT"));
  });
  const bool done = TransferAccount(QStringLiteral("206"), QString(), QStringLiteral("205"), false);
  // Joined before the checks, so that the thread has finished with posting and waited.
  poster.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(waited);
  // The last entry was posted as 205.2>302 and must come out as 206.2>302, which shows that the
  // transfer read the entries after it got the lock.
  EXPECT_EQ(Entries(), QStringLiteral("P1 206.1>301, P1 301>206.2, P1 101.1>207, P2 205.1>301, P1 206.2>302"));
}

TEST_F(BuhAccTransferTest, NextSubAccountNumber) {
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES"
                             " ('P1','401','401',1), ('P1','401.1','1',1), ('P1','401.2','2',0), ('P1','401.10A','10A',0),"
                             " ('P1','402','402',1), ('P1','402.1','1',1), ('P1','402.1.2','2',1), ('P1','402.1.2.7','7',0),"
                             " ('P1','403','403',1), ('P1','403.9','2147483647',0), ('P1','403.1','1',0), ('P2','401.5','5',0)"));
  struct TCase {
    const char* Parent;
    int Next;
  };
  for (const TCase& c : {TCase{"401", 3}, TCase{"402", 8}, TCase{"403", 2}, TCase{"404", 1}})
    EXPECT_EQ(NextSubAccountNumber(Q.get(), QString::fromLatin1(c.Parent)), c.Next) << c.Parent;
}

}  // namespace
