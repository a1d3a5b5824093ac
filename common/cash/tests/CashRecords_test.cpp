// Cash orders, advance documents and cards on the real test cluster: store, reload, compare.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "KasNumbering.h"
#include "KasRecords.h"
#include "PgConnection.h"
#include "RspRecords.h"
#include "TestDatabase.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString N(int V) { return QString::number(V); }

class CashRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE KASSORDER, RSPDOC, RSPCARD, TblToTbl, BUHPROV, pay, listpay, PayTax;"
                               "DROP TRIGGER IF EXISTS kassorder_fail ON KASSORDER;"));
    Db = amb::test::OpenCurrentOnTest();
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS kassorder_fail ON KASSORDER;"));
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // A new receipt order of 1 500.00 to accountable person 77.
  int NewOrder(TKasOrdRec& Rec, int FlgAcc = 1) {
    Rec.ClearValues();
    Rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(0);
    Rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(12);
    Rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 5));
    Rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("1500"));
    Rec.FieldByName(QStringLiteral("FlgAcc"))->SetAsInteger(FlgAcc);
    Rec.FieldByName(QStringLiteral("CodeKor"))->SetAsInteger(77);
    Rec.FieldByName(QStringLiteral("SprKor"))->SetAsInteger(3);
    Rec.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(4);
    Rec.FieldByName(QStringLiteral("Osnov"))->SetAsString(QStringLiteral("Возврат аванса"));
    Rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(2);
    Rec.FieldByName(QStringLiteral("RegCode"))->SetAsInteger(5);
    EXPECT_TRUE(Rec.Insert());
    return Rec.FieldByName(QStringLiteral("code"))->GetAsInteger();
  }
  // The advance documents of the order: "dir/sum/emp/num/comm" per row.
  QString AdvanceDocs(int Code) {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(FlgDir || '/' || SumDoc::numeric(19,2) || '/' || CodeEmp || '/' || NumDoc || '/' || Comm"
                                 " || '/' || BudCode || '/' || Reg, ';'), '') FROM RSPDOC WHERE Table_Id='korder' AND CodeDoc=") +
                  N(Code));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(CashRecordsTest, Builds) { SUCCEED(); }

}  // namespace
