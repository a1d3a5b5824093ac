// The registers of purchases on the test database: the VAT share of a line, the contract text,
// the supplier's name by its reference, the numbering past 255 lines, and the list's item.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "GridBilInv.h"
#include "GuiTest.h"
#include "InvoiceRowsFixture.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrReZak.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Invoice 2 (March 1st, a legal entity, a contract number without date) comes before invoice 1
// (March 2nd, an individual, a contract date without number): block 10 is one line, block 11
// two halves. Invoice 3 has no contract and an employee as supplier.
const char* kRows =
    "TRUNCATE bill, listblc, listnom, listtax;"
    "DELETE FROM Firm WHERE code = 1; DELETE FROM Flat WHERE keycnt = 5; DELETE FROM Employee WHERE keyemp = 7;"
    "DELETE FROM Nomenclature WHERE keyNom IN (1, 2);"
    "INSERT INTO Firm (code, shifr, name, Address) VALUES (1, 'ОХР', ' Охрана', 'ул. Мира, 1');"
    "INSERT INTO Flat (keycnt, family, Name, Patronymic, Address) VALUES (5, 'Иванов', 'Иван', 'Петрович', 'ул. Ленина, 2');"
    "INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (7, 'Петров', 'Пётр', 'Ильич');"
    "INSERT INTO Nomenclature (keyNom, name) VALUES (1, 'Бумага'), (2, 'Картридж');"
    "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, NumDem, DateDem, SprSrc, CodeSrc, SumPrc) VALUES"
    " (1, 1, 1, '1', '2026-03-02', NULL, '2026-02-01', 2, 5, 360),"
    " (2, 2, 1, '2', '2026-03-01', 'Д-5', NULL, 1, 1, 50),"
    " (3, 3, 1, '3', '2026-03-03', NULL, NULL, 3, 7, 10);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase, SumTax) VALUES (10, 1, 120, 100, 20), (11, 1, 240, 200, 40),"
    " (20, 2, 50, 50, 0), (30, 3, 10, 10, 0);"
    "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Quantity, Cost, SumAll) VALUES"
    " (101, 1, 10, 1, 10, 10, 100), (112, 1, 11, 2, 1, 100, 100), (111, 1, 11, 1, 5, 20, 100),"
    " (201, 2, 20, 2, 1, 50, 50), (301, 3, 30, 1, 1, 10, 10);";

class PrReZakTest : public invoicetest::InvoiceRowsTest {
protected:
  PrReZakTest() : InvoiceRowsTest(kRows) {}
  // "Nom Lst Dogov|Korr|cSum" of each row in the register's order.
  static QStringList Rows(TRepPrReZak& Rep, bool Vat) {
    QStringList rows;
    TDataSet* d = Rep.QLst.get();
    for (d->First(); !d->Eof(); d->Next()) {
      const auto t = [d](const char* F) { return d->FieldByName(QString::fromLatin1(F))->AsString().trimmed(); };
      QString row = t("Nom") + QLatin1Char(' ') + t("Lst") + QLatin1Char(' ') + t("Dogov") + QLatin1Char('|') + t("Tovar") +
                    QLatin1Char('|') + t("Korr") + QLatin1Char('|') + d->FieldByName(QStringLiteral("cSum"))->AsCurrency().ToString();
      if (Vat) row += QLatin1Char('|') + d->FieldByName(QStringLiteral("SumNds"))->AsCurrency().ToString();
      rows << row;
    }
    return rows;
  }
};

TEST_F(PrReZakTest, LinesOfBothRegisters) {
  TRepPrReZak rep;
  rep.Keys = {1, 2, 3};
  rep.Prepare();
  EXPECT_EQ(Rows(rep, true),
            (QStringList{U("1 201 |Картридж|Охрана,ул. Мира, 1|50|0"),
                         U("2 101 от 01.02.2026|Бумага|ИвановИванПетровичул. Ленина, 2|120|20"),
                         U("3 111 от 01.02.2026|Бумага|ИвановИванПетровичул. Ленина, 2|120|20"),
                         U("4 112 от 01.02.2026|Картридж|ИвановИванПетровичул. Ленина, 2|120|20"),
                         U("5 301 |Бумага|Петров Пётр Ильич|10|0")}));
  TRepPrReZakD with;
  with.Keys = {3, 1};
  with.Prepare();
  EXPECT_EQ(Rows(with, false), (QStringList{U("1 101 от 01.02.2026|Бумага|ИвановИванПетровичул. Ленина, 2|100"),
                                           U("2 111 от 01.02.2026|Бумага|ИвановИванПетровичул. Ленина, 2|100"),
                                           U("3 112 от 01.02.2026|Картридж|ИвановИванПетровичул. Ленина, 2|100"),
                                           U("4 301 |Бумага|Петров Пётр Ильич|10")}));
}

// 300 lines of one invoice and one line of another: numbered 1 to 301 without a gap, the
// invoice's lines together.
TEST_F(PrReZakTest, NumbersPast255Lines) {
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, keygroup, FlgDir, DateReg) VALUES (4, 4, 1, '2026-02-01');"
                             "INSERT INTO listnom (keylsn, KeyBill, CodeNom, Quantity, Cost, SumAll)"
                             " SELECT 1000 + g, 4, 1, 1, 1, 1 FROM generate_series(1, 300) g;"));
  TRepPrReZak rep;
  rep.Keys = {2, 4};
  rep.Prepare();
  TDataSet* d = rep.QLst.get();
  int n = 0;
  for (d->First(); !d->Eof(); d->Next()) {
    ++n;
    ASSERT_EQ(d->FieldByName(QStringLiteral("Nom"))->AsInteger(), n);
    EXPECT_EQ(d->FieldByName(QStringLiteral("Lst"))->AsInteger(), n <= 300 ? 1000 + n : 201) << n;
  }
  EXPECT_EQ(n, 301);
  rep.Finish();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'tmp_rezak' AND relpersistence = 't'")),
            QStringLiteral("0"));
}

// The items follow "Печать выделенного фрагмента"; without a template they say so, with one
// they want two marked invoices.
TEST_F(PrReZakTest, ItemsOfTheInvoiceList) {
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE upper(Arm) = 'INVOICE';"));
  TGridBilInv list;
  const QList<QAction*> items = list.nPrints->actions();
  const int at = items.indexOf(list.nPrintSel);
  ASSERT_GE(at, 0);
  ASSERT_GT(items.size(), at + 2);
  EXPECT_EQ(items.at(at + 1)->text(), U("Реестр закупок без договора"));
  EXPECT_EQ(items.at(at + 2)->text(), U("Реестр закупок с договором"));
  TPrReZak* item = list.findChild<TPrReZak*>(QStringLiteral("PrReZak"));
  ASSERT_TRUE(item);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    item->Click(1);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  Admin->Exec(U("INSERT INTO XLReportHdr (Arm, Name) VALUES ('INVOICE', 'Реестр закупок без договора');"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  item->Click(2);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Печатать в реестр можно только выделенные счета!")});
}

}  // namespace
