// Payments generated from the centre's statement lines and payers set on them, on the real test
// cluster.
#include "AmbDatabase.h"
#include "ClrPayGeneration.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Lines: A paid by entity 901, B of 0.00 by 901, C without payer, D by an individual.
const QString A = QStringLiteral("00000000-0000-0000-0000-00000000000a");
const QString B = QStringLiteral("00000000-0000-0000-0000-00000000000b");
const QString C = QStringLiteral("00000000-0000-0000-0000-00000000000c");
const QString D = QStringLiteral("00000000-0000-0000-0000-00000000000d");

class ClrPayGenerationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DROP TRIGGER IF EXISTS t_fail ON AmbTablesLink;"
                  "TRUNCATE ClrPay, pay, AmbTablesLink;"
                  "DELETE FROM Firm WHERE code BETWEEN 900 AND 999;"
                  "INSERT INTO Firm (code, name, Inn, Account, del) VALUES"
                  " (901, 'Альфа', '7701', '40702', 0), (903, 'Бета', '7702', '40799', 0), (902, 'Бета-2', '7702', '40711', 0),"
                  " (904, 'Гамма', '7703', '40733', 1);"
                  "INSERT INTO ClrPay (ID, SumAll, SprPay, CodePay, DocNum, DocDate, KorINN, KorAccount) VALUES"
                  " ('00000000-0000-0000-0000-00000000000a', 125.5, 1, '901', 'П-1', '2024-03-05', '7701', '40702'),"
                  " ('00000000-0000-0000-0000-00000000000b', 0, 1, '901', 'П-2', '2024-03-06', '7702', '40000'),"
                  " ('00000000-0000-0000-0000-00000000000c', 10, NULL, NULL, 'П-3', '2024-03-07', '7703', '40733'),"
                  " ('00000000-0000-0000-0000-00000000000d', 10, 2, '17', 'П-4', '2024-03-08', '', '');"
                  "SELECT setval(pg_get_serial_sequence('pay','keypay'), 500);"));
    amb::test::OpenCurrentOnTest();
    CurArmLabel = QStringLiteral("setl");
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON AmbTablesLink"));
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  QString Payments() {
    return Scalar(QStringLiteral(
        "SELECT string_agg(p.NumReg||' '||p.DateReg::date||' '||p.SumPrc::numeric(19,2)||' '||p.SprPay||':'||p.CodePay||' '||"
        "p.CodeDst||' g'||(p.KeyGroup=p.keypay)||' '||p.Comm||' '||p.Place||' t'||p.CodeType||' l'||"
        "(SELECT count(*) FROM AmbTablesLink k WHERE k.DstCode=p.keypay AND k.DstTBL='pay' AND k.SrcTBL='ClrPay'"
        " AND k.Arm='setl' AND k.SrcID=(SELECT ID FROM ClrPay WHERE DocNum=p.NumReg)), '; ' ORDER BY p.NumReg) FROM pay p"));
  }
  TClrPayDefaults Defaults() {
    TClrPayDefaults d;
    d.Place = QStringLiteral("ОФИС");
    d.PayType = 4;
    return d;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// Each line with a payer and a sum gives one payment with the line's number, date, sum and payer
// and one link; the zero sum and the missing payer are reported once each.
TEST_F(ClrPayGenerationTest, PaysEachLineOnceWithItsLink) {
  const TClrPayGenResult r = GenerateClrPayments({A, B, C}, Defaults());
  EXPECT_EQ(r.Created, 1);
  EXPECT_EQ(r.Message(), U("Были ошибки:\rне определен код плательщика\rнулевая сумма"));
  EXPECT_EQ(Payments(), U("П-1 2024-03-05 125.50 1:901 901 gtrue Электронный платеж ОФИС t4 l1"));

  // Again over the same line: it already has its payment, so nothing is added.
  const TClrPayGenResult again = GenerateClrPayments({A}, Defaults());
  EXPECT_EQ(again.Created, 0);
  EXPECT_EQ(again.AlreadyPaid, 1);
  EXPECT_EQ(again.Message(), U("Были ошибки:\rплатеж уже создан: 1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*)||'/'||(SELECT count(*) FROM AmbTablesLink) FROM pay")), QStringLiteral("1/1"));
}

// A payer of another reference is not a legal-entity code and is no payer here.
TEST_F(ClrPayGenerationTest, PayerOfAnotherReferenceIsNone) {
  EXPECT_TRUE(GenerateClrPayments({D}, Defaults()).NoPayer);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), QStringLiteral("0"));
}

// A failure at the link rolls the payment of that line back and is reported as a server error.
TEST_F(ClrPayGenerationTest, FailedLinkLeavesNoPayment) {
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             "BEGIN RAISE EXCEPTION 'link refused'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON AmbTablesLink FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  EXPECT_THROW(GenerateClrPayments({A}, Defaults()), EQueryException);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pay")), QStringLiteral("0"));
  // The connection is usable afterwards and the line is paid once the link can be written.
  Admin->Exec(QStringLiteral("DROP TRIGGER t_fail ON AmbTablesLink"));
  EXPECT_EQ(GenerateClrPayments({A}, Defaults()).Created, 1);
}

// Another workstation generating from the same line while this one waits on the line's lock:
// after its commit this run finds its link and adds nothing.
TEST_F(ClrPayGenerationTest, ConcurrentRunsGiveOnePayment) {
  auto other = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  other->Exec(QStringLiteral("BEGIN; SELECT 1 FROM ClrPay WHERE ID='") + A + QStringLiteral("' FOR UPDATE"));
  TClrPayGenResult r;
  std::thread run([&] { r = GenerateClrPayments({A}, Defaults()); });
  // Wait until the run stands on the lock.
  for (int i = 0; i < 200 && Scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")) == QStringLiteral("0"); ++i)
    QThread::msleep(10);
  other->Exec(QStringLiteral("INSERT INTO pay (keypay, KeyGroup, NumReg) VALUES (1, 1, 'П-1');"
                             "INSERT INTO AmbTablesLink (Arm, SrcTBL, SrcID, DstTBL, DstCode) VALUES ('setl', 'ClrPay', '") +
              A + QStringLiteral("', 'pay', 1); COMMIT"));
  run.join();
  EXPECT_EQ(r.Created, 0);
  EXPECT_EQ(r.AlreadyPaid, 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*)||'/'||(SELECT count(*) FROM AmbTablesLink) FROM pay")), QStringLiteral("1/1"));
}

// The first rule matches account and number, the second the number alone (lowest code of
// several); a line without a live match keeps its payer.
TEST_F(ClrPayGenerationTest, AutomaticPayers) {
  EXPECT_EQ(AutoSetClrPayers({A, B, C, D}), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DocNum||'='||COALESCE(SprPay::text,'-')||':'||COALESCE(CodePay,'-'), ' ' ORDER BY DocNum) FROM ClrPay")),
            QStringLiteral("П-1=1:901 П-2=1:902 П-3=-:- П-4=2:17"));
}

// The flag and the payer set by hand touch only the lines named.
TEST_F(ClrPayGenerationTest, FlagAndPayerByHand) {
  SetClrNotPay({A, C}, true);
  SetClrPayer({C}, 903);
  SetClrNotPay({A}, false);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DocNum||'='||COALESCE(NotPay,0)||' '||COALESCE(CodePay,'-'), ' ' ORDER BY DocNum) FROM ClrPay")),
            QStringLiteral("П-1=0 901 П-2=0 901 П-3=1 903 П-4=0 17"));
  EXPECT_ANY_THROW(SetClrNotPay({QStringLiteral("1); DROP TABLE pay; --")}, true));
}

}  // namespace
