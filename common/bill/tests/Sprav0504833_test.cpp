// The certificate 0504833 on the test database: its rows from the entries, the first goods line
// and the taxes, and the header's texts.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "PgConnection.h"
#include "Sprav0504833.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Bill 1 has two entries, two goods lines (the lower key added last) and one tax; bill 2 has an
// entry and no goods; bill 3 nothing.
const char* kRows =
    "TRUNCATE bill, listnom, listtax, BUHPROV;"
    "DELETE FROM Nomenclature WHERE keyNom IN (1, 2); DELETE FROM Tax WHERE KeyTax = 5;"
    "INSERT INTO Nomenclature (keyNom, name) VALUES (1, 'Бумага'), (2, 'Картридж');"
    "INSERT INTO Tax (KeyTax, Name) VALUES (5, 'НДС');"
    "INSERT INTO bill (keybill, NumReg, DateReg) VALUES (1, '17', '2015-03-05'), (2, '18', '2015-03-05'), (3, '19', '2015-12-25');"
    "INSERT INTO listnom (keylsn, KeyBill, CodeNom, Descr, Quantity) VALUES (20, 1, 2, 'синий', 1), (10, 1, 1, 'А4', 5);"
    "INSERT INTO listtax (keylst, keybill, codetax) VALUES (1, 1, 5);"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES ('Bill', 1, '205', '401', 100), ('bill', 1, '209', '401', 20),"
    " ('bill', 2, '205', '401', 7);";

class Sprav0504833Test : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    Db = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  // "Name|Cnt|Deb|Cre|SumPrv" of each row.
  static QStringList Rows(TRepSprav0504833& Rep) {
    QStringList rows;
    TDataSet* d = Rep.QLst.get();
    for (d->First(); !d->Eof(); d->Next()) {
      const auto t = [d](const char* F) { return d->FieldByName(QString::fromLatin1(F))->AsString().trimmed(); };
      rows << t("Name") + QLatin1Char('|') + t("Cnt") + QLatin1Char('|') + t("Deb") + QLatin1Char('|') + t("Cre") + QLatin1Char('|') +
                  (d->FieldByName(QStringLiteral("SumPrv"))->IsNull() ? QString() : d->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString());
    }
    return rows;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(Sprav0504833Test, RowsAndTexts) {
  TRepSprav0504833 rep;
  rep.KeyBill = 1;
  rep.Prepare();
  EXPECT_EQ(Rows(rep), (QStringList{U("Бумага А4|5|205|401|100"), U("Бумага А4|5|209|401|20"), U("НДС в том числе||||"),
                                    U("НДС в том числе||||")}))
      << "two entries and one tax give two tax rows; the goods line of the lowest key";
  EXPECT_EQ(rep.TitleText, U("к документу \"Счет\" от 05.03.2015 № 17"));
  EXPECT_EQ(rep.DateText, U("за 5 марта 2015"));
  EXPECT_EQ(rep.QHdr->FieldByName(QStringLiteral("NumReg"))->AsString(), QStringLiteral("17"));

  rep.KeyBill = 2;
  rep.Prepare();
  EXPECT_EQ(Rows(rep), QStringList{U("||205|401|7")}) << "no goods lines leave Name and Cnt empty";
  rep.KeyBill = 3;
  rep.Prepare();
  EXPECT_EQ(Rows(rep), QStringList()) << "a bill without entries gives an empty list";
  EXPECT_EQ(rep.DateText, U("за 25 декабря 2015"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'tmp_dop' AND relpersistence = 't'")),
            QStringLiteral("0"));
}

}  // namespace
