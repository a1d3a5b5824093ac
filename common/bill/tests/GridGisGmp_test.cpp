// The register of sent messages on the test database: the order of registration numbers, the
// texts of users and statuses, and the amount filter in kopecks.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridGisGmp.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Seeds three sent messages over a separate admin connection, opens the list window on the same
// test database, and compares what the list shows with fixed strings. One test drives a single
// window through successive reopens, so each filter setting carries over to the checks after it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridGisGmpTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Only user 901 is deleted and inserted again, so other users stay. Message 2 names user 999
    // to cover a user without a shown name.
    Admin->Exec(U("TRUNCATE BilGisGmp; DELETE FROM UsrList WHERE UsrCode = 901;"
                  "INSERT INTO UsrList (UsrCode, UsrName, Comm) VALUES (901, 'gis_clerk', 'Иванова Мария Петровна');"
                  "INSERT INTO BilGisGmp (BilCode, BilNum, BilDate, DateReg, TotalAmount, ChangeStatusMeaning, ChangeStatusReason, UserID) VALUES"
                  " (1, '100', '2015-03-01', '2015-03-10 09:00', 12345, 1, '', 901),"
                  " (2, '9', '2015-03-01', '2015-03-10 09:00', 500, 7, '', 999),"
                  " (3, '10', '2015-03-01', '2015-03-10 09:00', 123, 4, 'возврат', 901);"));
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override {
    // The window goes before the database it reads from is freed.
    List.reset();
    FreeCurrentDatabase();
  }
  // "BilNum:status|user" of each row, as the list shows them.
  QString Rows() {
    // The number is the raw field value, while status and user are display texts, so the status
    // code and full name appear as the user sees them. The walk leaves the cursor at the end.
    QStringList out;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(QStringLiteral("BilNum"))->AsString() + QLatin1Char(':') +
                 ds->FieldByName(QStringLiteral("ChangeStatusMeaning"))->DisplayText() + QLatin1Char('|') +
                 ds->FieldByName(QStringLiteral("UsrName"))->DisplayText();
    return out.join(QStringLiteral("; "));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TGridGisGmp> List;
};

TEST_F(GridGisGmpTest, OrderTextsAndAmountFilter) {
  List = std::make_unique<TGridGisGmp>();
  EXPECT_EQ(List->windowTitle(), U("СФ, отправленные в ГИС ГМП"));
  auto* sent = static_cast<TFltDate*>(static_cast<TDBFlt*>(List->Flt)->FindFieldByName(QStringLiteral("FltDateReg"), QStringLiteral("TFltDate")));
  ASSERT_NE(sent, nullptr);
  EXPECT_TRUE(sent->GetIsOn());
  EXPECT_TRUE(sent->MinOn());
  EXPECT_FALSE(sent->MaxOn());
  EXPECT_TRUE(sent->WithTime);
  // The lower bound moves back to 1 March 2015, before the first read, so that the rows registered
  // on 10 March pass.
  sent->SetMinValue(TDateTime::EncodeDate(2015, 3, 1).Value());
  List->ShowPlain();
  List->Reopen();
  QApplication::processEvents();
  ASSERT_TRUE(List->GetDataSet()->Active()) << List->qSelect->SQL().Text().toStdString();
  // All three share one registration time, so the number decides: 9, 10, 100 as numbers, where
  // text order would give 10, 100, 9. Status 7 and user 999 show as empty, yet their row stays
  // listed.
  EXPECT_EQ(Rows(), U("9:|; 10:деаннулирование|Иванова М. П.; 100:новое|Иванова М. П."));

  EXPECT_TRUE(amb::test::grabPng(List.get(), amb::test::screensFolder() + QStringLiteral("/GridGisGmp.png")));

  auto* amount = static_cast<TFltNumeric*>(static_cast<TDBFlt*>(List->Flt)->FindFieldByName(QStringLiteral("FltTotalAmount"), QStringLiteral("TFltInteger")));
  ASSERT_NE(amount, nullptr);
  EXPECT_TRUE(amount->Zoomed);
  // Equal bounds select exactly one amount, the 500 of message 9.
  amount->SetMinValue(500);
  amount->SetMaxValue(500);
  amount->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Rows(), U("9:|"));
  // If the bounds were taken as roubles, 5 would become 500 and find message 9 again.
  amount->SetMinValue(5);
  amount->SetMaxValue(5);
  List->Reopen();
  EXPECT_EQ(Rows(), QString()) << "the filter is in kopecks, not roubles";
}

}  // namespace
