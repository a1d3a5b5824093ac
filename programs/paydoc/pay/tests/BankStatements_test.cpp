// The balance chain of statement days, the date move, and the documents made from payment
// orders, on the real database.
#include "AmbDatabase.h"
#include "BankStatements.h"
#include "BilBnkSection.h"
#include "BnkSection.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "GridDBank.h"
#include "PaydocWorkstation.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace,
// beside QString. With it a failed comparison shows readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TDateTime Day(int Y, int M, int D) { return TDateTime::EncodeDate(Y, M, D); }

// Account 3 is the one under test. Account 4 belongs to the same organisation and is there to show
// that its statements neither feed the chain nor change with it.
class BankStatementsTest : public PaydocSessionTest {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The seed serves several tests. Firm 22 has no account, so its documents show an empty
    // correspondent account. In the chart, 201 and 302 have TypeSub 1 and are refused as accounts
    // with sub-accounts, while 302.11 has SrcFin 1 and is the one that demands a KBK.
    Admin->Exec(QStringLiteral(
        "TRUNCATE BANKHORDER, BANKDORDER, BUHPROV, pay, listpay, plp, BANKACC, AmbTablesLog, buhplan, buhhoper, buhdoper, buhost CASCADE;"
        "DELETE FROM Firm WHERE code IN (11, 21, 22);"
        "INSERT INTO Firm (code, shifr, name, Account) VALUES (11, 'ORG', 'Организация', '40702810000000000011'),"
        " (21, 'K21', 'Поставщик', '40702810900000000021'), (22, 'K22', 'Подрядчик', NULL);"
        "INSERT INTO BANKACC (Id, Account, Comm, CodeFrm, BudCode, RegCode, Ssuda) VALUES"
        " (3, '40702810000000000003', 'Основной', 11, 5, 20, 0), (4, '40702810000000000004', 'Второй', 11, 5, 20, 0);"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub, SrcFin) VALUES ('P1','201','201',1,0), ('P1','201.01','01',0,0),"
        " ('P1','201.11','11',0,0), ('P1','302','302',1,0), ('P1','302.11','11',0,1), ('P1','401.10','10',0,0);"));
    Db = amb::test::OpenCurrentOnTest();
    OpenBankWorkstation();
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  // The arm goes first and the database last, so the accounting state is reset while the
  // connection is still open. SetUp resets that state too, so a test does not depend on what ran
  // before it.
  void TearDown() override {
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // Day:SumBeg/SumDeb/SumCre/SumEnd of the account's statements in date order.
  QString Chain() {
    // Only the day of the month is printed, so 1 April appears as a second "01" at the end of the
    // chain. The casts to two decimals give the sums one text form whatever scale is stored.
    return Scalar(QStringLiteral(
        "SELECT string_agg(to_char(DateReg,'DD')||':'||SumBeg::numeric(19,2)||'/'||SumDeb::numeric(19,2)||'/'||SumCre::numeric(19,2)"
        "||'/'||SumEnd::numeric(19,2), ' ' ORDER BY DateReg, Code) FROM BANKHORDER WHERE AccCode=3"));
  }
  // Statements of 2024-03 (day, SumBeg) with documents (debit, credit) as given.
  void Days(const QString& Values, const QString& Docs) {
    // Both arguments are ready SQL tuples in the order of the column lists, and the first value of
    // a document is its header's code. Docs may be empty, because VALUES with no tuple would not
    // parse.
    Admin->Exec(QStringLiteral("INSERT INTO BANKHORDER (Code, DateReg, SumBeg, SumDeb, SumCre, SumEnd, AccCode) VALUES ") + Values + QLatin1Char(';'));
    if (!Docs.isEmpty())
      Admin->Exec(QStringLiteral("INSERT INTO BANKDORDER (hcode, DateReg, IsDeb, SumDeb, SumCre) VALUES ") + Docs + QLatin1Char(';'));
  }
};

// A new statement follows the last one of the account with its closing balance; without one it
// is dated today and opens at 0. Other accounts' statements do not count.
TEST_F(BankStatementsTest, NewStatementFollowsTheLastOne) {
  // Today is passed in and not read from the clock, so the case without statements has a fixed
  // answer.
  const TDateTime today = Day(2026, 12, 18);
  struct Case {
    const char* Name;
    const char* Rows;
    TDateTime Date;
    const char* SumBeg;
  };
  // In the second case the statement of 31 January closes at 130.55, so the next opens on 1
  // February with 130.55; the later one of 20 February is account 4's and is ignored. The third
  // carries a negative balance over the year's end.
  const Case cases[] = {
      {"no statement yet", "", today, "0"},
      {"last of 31 January", "(1,'2024-01-30',0,0,0,100,3),(2,'2024-01-31',100,50,20,130.55,3),(3,'2024-02-20',9,0,0,9,4)",
       Day(2024, 2, 1), "130.55"},
      {"end of year", "(1,'2024-12-31',0,0,0,-7.5,3)", Day(2025, 1, 1), "-7.5"},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE BANKHORDER;"));
    if (*c.Rows) Admin->Exec(QStringLiteral("INSERT INTO BANKHORDER (Code, DateReg, SumBeg, SumDeb, SumCre, SumEnd, AccCode) VALUES ") +
                             QString::fromLatin1(c.Rows));
    const TNewStatement s = ProposeNewStatement(AccountCondition(), today);
    EXPECT_EQ(s.DateReg, c.Date) << c.Name;
    EXPECT_EQ(s.SumBeg, Currency::Parse(QString::fromLatin1(c.SumBeg))) << c.Name;
  }
}

// Recalculating from a middle row leaves the rows above and those outside the list; a failure
// on a later header leaves every header as it was.
TEST_F(BankStatementsTest, RecalculationFromTheCurrentRow) {
  Days(QStringLiteral("(1,'2024-03-01',0,0,0,0,3),(2,'2024-03-02',500,0,0,0,3),(3,'2024-03-03',1,1,1,1,3),(4,'2024-03-04',2,2,2,2,3),"
                      "(5,'2024-04-01',3,3,3,3,3)"),
       QStringLiteral("(1,'2024-03-01',1,10,0),(2,'2024-03-02',1,100,0),(2,'2024-03-02',2,0,30),(3,'2024-03-03',2,0,400),(5,'2024-04-01',1,1,0)"));
  const QString before = Chain();
  // The first code's stored opening balance starts the chain; debits add and credits subtract: 500
  // + 100 - 30 = 570, then 570 - 400 = 170, and day 4 without documents stays at 170. Day 1 keeps
  // its zeros despite a debit document of 10, and 1 April keeps its threes.
  RecalcStatementChain({2, 3, 4});
  EXPECT_EQ(Chain(), QStringLiteral("01:0.00/0.00/0.00/0.00 02:500.00/100.00/30.00/570.00 03:570.00/0.00/400.00/170.00 "
                                    "04:170.00/0.00/0.00/170.00 01:3.00/3.00/3.00/3.00"));
  (void)before;

  // The constraint bites on code 4 alone, so headers 2 and 3 are already computed when the run
  // fails: 170 - 1000 = -830. The sums are first set to stale values, so that a partly saved chain
  // would differ from the text kept below.
  Admin->Exec(QStringLiteral("UPDATE BANKHORDER SET SumBeg=500, SumEnd=0 WHERE Code IN (2,3,4);"
                             "ALTER TABLE BANKHORDER ADD CONSTRAINT t_no_negative CHECK (COALESCE(SumEnd,0) >= 0 OR Code<>4);"
                             "INSERT INTO BANKDORDER (hcode, IsDeb, SumDeb, SumCre) VALUES (4, 2, 0, 1000);"));
  const QString kept = Chain();
  EXPECT_ANY_THROW(RecalcStatementChain({2, 3, 4}));
  Admin->Exec(QStringLiteral("ALTER TABLE BANKHORDER DROP CONSTRAINT t_no_negative;"));
  EXPECT_EQ(Chain(), kept);
}

// Moving day 10 to day 5 with P on day 3: the statements after P restart from its closing
// balance plus the turnovers between; P keeps its balances. Without a statement before both
// dates the account's first opening balance stays the base. The day's documents, entries of
// the old day, payments and allocations move with it.
TEST_F(BankStatementsTest, DateMoveRestartsTheChain) {
  Days(QStringLiteral("(1,'2024-03-03',40,10,0,50,3),(2,'2024-03-07',0,5,0,0,3),(3,'2024-03-10',0,0,20,0,3),(4,'2024-03-12',0,1,0,0,3),"
                      "(9,'2024-03-06',777,0,0,777,4)"),
       QString());
  // Document 30 has two entries, registered on the 10th and on the 11th. The move changes the
  // document date in both, but the registration date only in the one of the old day, hence
  // "05/05,05/11".
  Admin->Exec(QStringLiteral(
      "INSERT INTO BANKDORDER (code, hcode, DateReg, IsDeb, SumCre, KeyPay) VALUES (30, 3, '2024-03-10', 2, 20, 70);"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id, DateDoc, DateReg, SumPrv) VALUES ('border', 30, '2024-03-10', '2024-03-10', 20),"
      " ('border', 30, '2024-03-10', '2024-03-11', 20);"
      "INSERT INTO pay (keypay, KeyGroup, DateReg, SumPrc) VALUES (70, 70, '2024-03-10', 20);"
      "INSERT INTO listpay (keylsp, KeyPay, DatePay) VALUES (1, 70, '2024-03-10');"));
  TStatementDateMove move;
  move.Code = 3;
  move.OldDate = Day(2024, 3, 10);
  move.NewDate = Day(2024, 3, 5);
  move.AccountField = QStringLiteral("AccCode");
  move.AccountCond = AccountCondition();
  MoveStatementDate(move);
  // Day 3 closes at 50 and is the base: 50 - 20 = 30 on day 5, 30 + 5 = 35 on day 7, 35 + 1 = 36
  // on day 12. The stale sums stored for those days are replaced.
  EXPECT_EQ(Chain(), QStringLiteral("03:40.00/10.00/0.00/50.00 05:50.00/0.00/20.00/30.00 07:30.00/5.00/0.00/35.00 12:35.00/1.00/0.00/36.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumBeg::numeric(19,2) FROM BANKHORDER WHERE Code=9")), QStringLiteral("777.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'DD') FROM BANKDORDER WHERE code=30")), QStringLiteral("05"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DateDoc,'DD')||'/'||to_char(DateReg,'DD'), ',' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("05/05,05/11"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'DD')||'/'||(SELECT to_char(DatePay,'DD') FROM listpay) FROM pay")),
            QStringLiteral("05/05"));

  // No statement before: the first one's opening balance (40) is the base, wherever it moves.
  move.Code = 1;
  move.OldDate = Day(2024, 3, 3);
  move.NewDate = Day(2024, 3, 8);
  MoveStatementDate(move);
  // The opening 40 passes to day 5, now the first: 40 - 20 = 20, then 20 + 5 = 25 on day 7, 25 +
  // 10 = 35 on day 8 and 35 + 1 = 36 on day 12.
  EXPECT_EQ(Chain(), QStringLiteral("05:40.00/0.00/20.00/20.00 07:20.00/5.00/0.00/25.00 08:25.00/10.00/0.00/35.00 12:35.00/1.00/0.00/36.00"));
}

// Three marked orders, one flagged for removal: two debit documents with the negated sums,
// their entries and payments, each document linked to its payment and its order executed.
TEST_F(BankStatementsTest, DocumentsFromMarkedOrders) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO BANKHORDER (Code, DateReg, SumBeg, AccCode, shuser) VALUES (1, '2024-03-15', 0, 3, 'clerk');"
      "INSERT INTO plp (keyplp, NumDoc, SumDoc, CodeRec, Fix, FlgErr) VALUES (101, 7, 100, 21, 'За охрану', 0),"
      " (102, 8, 999, 21, 'Удалить', 2), (103, 9, 250, 22, 'За ремонт', NULL);"));
  // The filter keeps the caller's order, so 103 stays ahead of 101, and a NULL flag counts as not
  // flagged. The documents are made in this order too.
  const QList<int> orders = OrdersWithoutRemovalFlag({103, 102, 101});
  EXPECT_EQ(orders, (QList<int>{103, 101}));

  // The template is a record whose fields exist only once DeclareBankSelTemplate has run, so that
  // call comes before the first FieldByName. The run stores its address, so the template must
  // outlive each call that uses the run.
  TTableRec tpl;
  DeclareBankSelTemplate(tpl);
  tpl.FieldByName(QStringLiteral("Deb"))->SetAsString(QStringLiteral("201.01"));
  tpl.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("401.10"));
  tpl.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(4);
  tpl.FieldByName(QStringLiteral("Comm"))->SetAsString(U("Оплата"));
  TOrderDocsRun run;
  run.HCode = 1;
  run.DateReg = Day(2024, 3, 15);
  run.Shuser = QStringLiteral("clerk");
  run.BudCode = 5;
  run.BaseCode = 11;
  run.OwnCou = 20;
  run.Debit = true;
  run.PayDir = 0;
  run.PayBudget = true;
  run.PlacePayIn = QStringLiteral("P1");
  run.Template = &tpl;
  const TOrderDocsResult res = AddStatementDocsForOrders(orders, run);
  EXPECT_EQ(res.FailedOrder, 0) << res.Error.toStdString();
  ASSERT_EQ(res.Made.size(), 2);
  // The inner joins make this a check of the links as well: a document without its payment or its
  // entry would drop out of the text. Sorting by document code shows order 103 made first, with
  // 250 turned into -250.00 in the document, the payment and the entry.
  EXPECT_EQ(Scalar(QStringLiteral(
                "SELECT string_agg(d.NumDoc||' '||d.IsDeb||' '||d.SumDeb::numeric(19,2)||'/'||d.SumCre::numeric(19,2)||' k'||d.KorrCode"
                "||' '||COALESCE(NULLIF(d.KorrAcc,''),'-')||' '||d.Comm||' plp'||d.PlpCode||' pay:'||p.SumPrc::numeric(19,2)||' '||p.FlgDir"
                "||' '||p.CodePay||'>'||p.CodeRec||' t'||p.CodeType||' '||p.Place||' prv:'||v.Deb||'>'||v.Cre||'='||v.SumPrv::numeric(19,2)"
                "||' '||v.Comm, '; ' ORDER BY d.code)"
                " FROM BANKDORDER d JOIN pay p ON p.KeyGroup=d.KeyPay JOIN BUHPROV v ON v.Table_Id='border' AND v.Doc_Id=d.code"
                " AND v.HDoc_Id=d.code")),
            U("9 1 -250.00/0.00 k22 - За ремонт plp103 pay:-250.00 0 22>11 t4 P1 prv:201.01>401.10=-250.00 Оплата; "
              "7 1 -100.00/0.00 k21 40702810900000000021 За охрану plp101 pay:-100.00 0 21>11 t4 P1 prv:201.01>401.10=-100.00 Оплата"));
  // The execution date is the statement's, the 15th; the order flagged for removal stays
  // unexecuted and undated.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keyplp||':'||COALESCE(FlgExec,0)||':'||COALESCE(to_char(DateExec,'DD'),'-'), ',' ORDER BY keyplp) FROM plp")),
            QStringLiteral("101:1:15,102:0:-,103:1:15"));

  // A failure on the second order leaves the first whole and the second absent.
  Admin->Exec(QStringLiteral("TRUNCATE BANKDORDER, BUHPROV, pay; UPDATE plp SET FlgExec=0, DateExec=NULL;"
                             "ALTER TABLE pay ADD CONSTRAINT t_no_big CHECK (abs(COALESCE(SumPrc,0)) < 200);"));
  // Order 101 goes first here. The limit applies to the absolute sum because debit payments are
  // negative: 100 passes and 250 fails.
  const TOrderDocsResult failed = AddStatementDocsForOrders({101, 103}, run);
  Admin->Exec(QStringLiteral("ALTER TABLE pay DROP CONSTRAINT t_no_big;"));
  EXPECT_EQ(failed.FailedOrder, 103);
  EXPECT_EQ(failed.Made.size(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(PlpCode::text, ',') FROM BANKDORDER")), QStringLiteral("101"));
  // Two strings are joined here, not added: "11" means one entry and one payment.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV")) + Scalar(QStringLiteral("SELECT COUNT(*) FROM pay")), QStringLiteral("11"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(FlgExec,0) FROM plp WHERE keyplp=103")), QStringLiteral("0"));
}

// A credit run gives the order's sums as they are and payments out of the organisation.
TEST_F(BankStatementsTest, CreditDocumentsCarryTheOrderSum) {
  Admin->Exec(QStringLiteral("INSERT INTO BANKHORDER (Code, DateReg, AccCode) VALUES (1, '2024-03-15', 3);"
                             "INSERT INTO plp (keyplp, NumDoc, SumDoc, CodeRec, Fix) VALUES (101, 7, 1500, 21, 'x');"));
  TTableRec tpl;
  DeclareBankSelTemplate(tpl);
  tpl.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("201.01"));
  TOrderDocsRun run;
  run.HCode = 1;
  run.DateReg = Day(2024, 3, 15);
  run.BaseCode = 11;
  // The mirror of the debit run: the document has IsDeb 2, the sum 1500 goes unnegated to the
  // credit column, and the payment runs from 11 to 21, not from 21 to 11.
  run.Debit = false;
  run.PayDir = 1;
  run.Template = &tpl;
  ASSERT_EQ(AddStatementDocsForOrders({101}, run).Made.size(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT d.IsDeb||' '||d.SumDeb::numeric(19,2)||'/'||d.SumCre::numeric(19,2)||' '||p.FlgDir||' '||p.CodePay||'>'||p.CodeRec"
                                  " FROM BANKDORDER d JOIN pay p ON p.KeyGroup=d.KeyPay")),
            QStringLiteral("2 0.00/1500.00 1 11>21"));
}

// The dialog's account checks, side by side.
TEST_F(BankStatementsTest, TemplateDialogChecks) {
  struct Case {
    const char* Name;
    const char* Acc;
    const char* Cbc;
    int Hbo;
    const char* Refusal;
  };
  // An empty account passes only with a template code, as the first two rows show. The placeholder
  // "ДБ" is refused without one even in lower case, and 302.11 differs between refusal and
  // acceptance only by the KBK.
  const Case cases[] = {
      {"empty without a template", "", "", 0, "Введите счет"},
      {"empty with a template", "", "", 7, ""},
      {"asterisk", "201.*", "", 0, "Введите счет"},
      {"the template's ДБ", "дб", "", 0, "Введите счет"},
      {"missing from the chart", "999", "", 0, "Нет счета 999"},
      {"with sub-accounts", "201", "", 0, "Введите субсчет для счета 201"},
      {"budget account without KBK", "302.11", "", 0, "Введите КБК"},
      {"budget account with KBK", "302.11", "00011111111111111111", 0, ""},
      {"leaf", "201.01", "", 0, ""},
  };
  for (const Case& c : cases) {
    TTableRec rec;
    DeclareBankSelTemplate(rec);
    rec.FieldByName(QStringLiteral("Deb"))->SetAsString(U(c.Acc));
    rec.FieldByName(QStringLiteral("DebCBC"))->SetAsString(U(c.Cbc));
    rec.FieldByName(QStringLiteral("HboCode"))->SetAsInteger(c.Hbo);
    QString field;
    // True picks the debit side, the one filled above. The record is new for each case, so no
    // value carries over from the case before.
    EXPECT_EQ(CheckBankSelSide(rec, true, field), U(c.Refusal)) << c.Name;
  }
}

// Plain string comparison, so it needs neither the fixture nor the database. A base matches itself
// or a prefix ended by a point: 201 covers 201.11 but not 2011. Letter case is ignored, Cyrillic
// included, and an empty base matches nothing.
TEST(BankBaseAccount, PrefixNeedsAPoint) {
  struct Case {
    const char* Acc;
    const char* Base;
    bool Expected;
  };
  const Case cases[] = {{"201.01", "201.01", true}, {"201.11", "201.01", false}, {"201.11", "201", true},   {"2011", "201", false},
                        {"201.01.5", "201.01", true}, {"а201", "А201", true},   {"201.01", "", false},   {"401.10", "201", false}};
  for (const Case& c : cases) EXPECT_EQ(IsBaseAccount(U(c.Acc), U(c.Base)), c.Expected) << c.Acc << " / " << c.Base;
}

// The settlement-centre flag is inverted row by row; a payment change reaches only the keys.
TEST_F(BankStatementsTest, FlagToggleAndPaymentChange) {
  Admin->Exec(QStringLiteral("INSERT INTO BANKDORDER (code, hcode, IsDeb, CLR) VALUES (1, 1, 1, 1), (2, 1, 1, NULL), (3, 1, 1, 0);"
                             "INSERT INTO pay (keypay, KeyGroup, CodeType, SrcFin) VALUES (1, 1, 1, 1), (2, 2, 1, 1);"));
  // Each key is inverted from its own value: 1 becomes 0, and NULL counts as 0 and becomes 1.
  // Document 3 is not listed and keeps its 0.
  ToggleStatementClrFlags({1, 2});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(code||':'||COALESCE(CLR::text,'-'), ',' ORDER BY code) FROM BANKDORDER")),
            QStringLiteral("1:0,2:1,3:0"));
  // The changes are given as SQL assignments, and one call can set several columns.
  ChangePayments({2}, {QStringLiteral("CodeType=5"), QStringLiteral("SrcFin=2")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay||':'||CodeType||'/'||SrcFin, ',' ORDER BY keypay) FROM pay")), QStringLiteral("1:1/1,2:5/2"));
}

// A template without accounts: the dialog's side checks pass, and every document gets the
// template's lines with the accounts that "ДБ" and "КР" stand for left empty.
TEST_F(BankStatementsTest, TemplateWithoutAccounts) {
  // Header 1 has two lines, each with one side open: the first leaves the debit to "ДБ", the
  // second the credit to "КР".
  Admin->Exec(QStringLiteral(
      "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2001-01-01');"
      "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','Оплата');"
      "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 1, 'ДБ', '401.10', '', 0, 'first'), (2, 1, '201.01', 'КР', '', 0, 'second');"
      "INSERT INTO BANKHORDER (Code, DateReg, AccCode) VALUES (1, '2024-03-15', 3);"
      "INSERT INTO plp (keyplp, NumDoc, SumDoc, CodeRec, Fix) VALUES (101, 7, 100, 21, 'x'), (103, 9, 250, 22, 'y');"));
  TTableRec tpl;
  DeclareBankSelTemplate(tpl);
  tpl.FieldByName(QStringLiteral("HboCode"))->SetAsInteger(1);
  tpl.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(4);
  QString field;
  EXPECT_EQ(CheckBankSelSide(tpl, true, field), QString());
  EXPECT_EQ(CheckBankSelSide(tpl, false, field), QString());
  TOrderDocsRun run;
  run.HCode = 1;
  run.DateReg = Day(2024, 3, 15);
  run.BaseCode = 11;
  run.BudCode = 5;
  run.OwnCou = 20;
  run.Debit = true;
  run.Template = &tpl;
  // Posting checks each line: the clerk accepts the lines whose account the template leaves open.
  int shown = 0;
  // The hook outlives the test unless cleared and captures a local by reference, so it is reset
  // right after the run, ahead of the ASSERT that could leave the test early.
  PostingEntryFormHook = [&shown](TProvRec&) {
    ++shown;
    return true;
  };
  const TOrderDocsResult res = AddStatementDocsForOrders({101, 103}, run);
  PostingEntryFormHook = nullptr;
  ASSERT_EQ(res.Made.size(), 2);
  // Two orders with two template lines each, and each line has an open side, so the form comes up
  // four times.
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(d.NumDoc||':'||COALESCE(NULLIF(v.Deb,''),'-')||'>'||COALESCE(NULLIF(v.Cre,''),'-')||'='"
                                  "||v.SumPrv::numeric(19,2), ',' ORDER BY d.code, v.KeyProv)"
                                  " FROM BANKDORDER d JOIN BUHPROV v ON v.Table_Id='border' AND v.Doc_Id=d.code")),
            QStringLiteral("7:->401.10=-100.00,7:201.01>-=-100.00,9:->401.10=-250.00,9:201.01>-=-250.00"));
}

}  // namespace
