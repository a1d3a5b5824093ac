// The certificate 0504833 on the test database: its rows from the entries, the first goods line
// and the taxes, and the header's texts.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "PgConnection.h"
#include "Sprav0504833.h"
#include "TestDatabase.h"

#include "LibMainHooks.h"
#include "WorkbookRows.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// The demo template: the title, the centre and its chief accountant in "Hdr_Range", the rows in
// "Lst_Range" with their total under them.
QByteArray Template() {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("sprav.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  const auto put = [&](int Row, int Col, const char* Text, lxw_format* F = nullptr) { worksheet_write_string(ws, Row, Col, Text, F); };
  put(0, 0, "СПРАВКА (ф. 0504833)", bold);
  put(0, 2, "{@Title}");
  put(1, 2, "{@Date}");
  put(2, 0, "Учреждение");
  put(2, 1, "{Hdr.CrName}");
  put(2, 4, "по ОКПО");
  put(2, 5, "{Hdr.Okpo}");
  const char* heads[] = {"Журнал", "Дебет", "Кредит", "Наименование", "Количество", "Сумма"};
  for (int i = 0; i < 6; ++i) put(4, i, heads[i], bold);
  const char* marks[] = {"{Lst.Zho}", "{Lst.Deb}", "{Lst.Cre}", "{Lst.Name}", "{Lst.Cnt}", "{Lst.SumPrv}"};
  for (int i = 0; i < 6; ++i) put(5, i, marks[i]);
  put(6, 4, "Итого", bold);
  worksheet_write_formula(ws, 6, 5, "=SUM(F6:F6)", bold);
  worksheet_set_column(ws, 0, 0, 10, nullptr);
  worksheet_set_column(ws, 1, 2, 34, nullptr);
  worksheet_set_column(ws, 3, 3, 40, nullptr);
  worksheet_set_column(ws, 4, 5, 14, nullptr);
  workbook_define_name(wb, "Hdr_Range", "=Sheet1!$A$3:$F$3");
  workbook_define_name(wb, "Lst_Range", "=Sheet1!$A$6:$F$6");
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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

// The filled workbook of the bill, read by its cells.
TEST_F(Sprav0504833Test, FilledWorkbook) {
  const QByteArray tmpl = Template();
  if (qEnvironmentVariableIsSet("AMB_WRITE_GOLDEN")) {
    QFile out(QStringLiteral(AMB_SOURCE_DIR "/common/bill/tests/data/sprav0504833.xlsx"));
    if (out.open(QIODevice::WriteOnly)) out.write(tmpl);
  }
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'INVOICE';"
                "INSERT INTO AmbReg (Id, Shifr, Name, FirmCode) VALUES (77, '077', 'ЦБ', 701) ON CONFLICT (Id) DO UPDATE SET FirmCode = 701;"
                "DELETE FROM Firm WHERE code = 701;"
                "INSERT INTO Firm (code, shifr, name, Okpo, BuhDol, BuhFio) VALUES (701, 'ЦБ', 'ГКУ \"Центр бухгалтерии\"', '12345678', 'Главный бухгалтер', 'Петрова А.А.');"
                "UPDATE bill SET Reg = 77 WHERE keybill = 1;"
                "UPDATE BUHPROV SET DebCBC = '00011302990000000130', DebCOSGU = '130' WHERE Deb = '205';") +
              QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('INVOICE', ") + U("'Справка по форме 0504833'") +
              QStringLiteral(", '\\x") + QString::fromLatin1(tmpl.toHex()) + QStringLiteral("'::bytea)"));
  InstallLibMainHooks();
  TRepSprav0504833 rep;
  ASSERT_TRUE(rep.LoadTemplate());
  rep.KeyBill = 1;
  rep.Prepare();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("out.xlsx"));
  rep.BuildReport(false, file, false, false);
  const QStringList rows = prtest::SheetRows(file);
  ASSERT_GE(rows.size(), 8) << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(rows.at(0), U("СПРАВКА (ф. 0504833)|к документу \"Счет\" от 05.03.2015 № 17"));
  EXPECT_EQ(rows.at(1), U("за 5 марта 2015"));
  EXPECT_EQ(rows.at(2), U("Учреждение|ГКУ \"Центр бухгалтерии\"|по ОКПО|12345678"));
  EXPECT_EQ(rows.at(4), U("00011302990000000130-205-130|401|Бумага А4|5|100"));
  EXPECT_EQ(rows.at(5), U("209|401|Бумага А4|5|20"));
  EXPECT_EQ(rows.at(6), U("НДС в том числе"));
  EXPECT_EQ(rows.at(7), U("НДС в том числе"));
}

}  // namespace
