// The two prints of a correction on the test database: the additional sheet of the sales book
// (its number, the totals before the correction and of the month, the rows from its day) and
// the corrective invoice's contents and rate.
#include "AmbDatabase.h"
#include "AmbSchema.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillFix.h"
#include "BillFixReports.h"
#include "DataSet.h"
#include "Firm.h"
#include "InvoiceRowsFixture.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// March 2026: corrections 1 (1 → storno 2, replaced by 3) and 2 (6 → 7, 8) on the 20th,
// correction 3 (5 → 9, 10) on the 26th; 4 an ordinary invoice.
const char* kRows =
    "TRUNCATE bill, listblc, listnom, listtax, listfee, pay, listpay, AmbBillFix;"
    "DELETE FROM Firm WHERE code IN (1, 2); DELETE FROM Nomenclature WHERE keyNom = 1;"
    "INSERT INTO Firm (code, shifr, name, Inn, KPP) VALUES (1, 'ОХР', 'Охрана', '5900000001', '590001001'),"
    " (2, 'ШК5', 'Школа № 5', '5900000002', '590002001');"
    "INSERT INTO Nomenclature (keyNom, name) VALUES (1, 'Охрана объекта');"
    "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc) VALUES"
    " (1, 1, 0, '1', '2026-03-02', 1, 2, 1, 1, 100), (2, 1, 0, '1', '2026-03-20', 1, 2, 1, 1, -100),"
    " (3, 3, 0, '3', '2026-03-20', 1, 2, 1, 1, 110), (4, 4, 0, '4', '2026-03-10', 1, 2, 1, 1, 50),"
    " (5, 5, 0, '5', '2026-03-25', 1, 2, 1, 1, 70), (6, 6, 0, '6', '2026-03-05', 1, 2, 1, 1, 40),"
    " (7, 6, 0, '6', '2026-03-20', 1, 2, 1, 1, -40), (8, 8, 0, '8', '2026-03-26', 1, 2, 1, 1, 45),"
    " (9, 5, 0, '5', '2026-03-26', 1, 2, 1, 1, -70), (10, 10, 0, '10', '2026-03-26', 1, 2, 1, 1, 75);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase, SumTax) VALUES (30, 3, 110, 93.22, 16.78);"
    "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Descr, Quantity, Cost, SumAll) VALUES (31, 3, 30, 1, 'за март', 1, 93.22, 93.22);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES (32, 3, 30, '%', 18, 16.78);"
    "INSERT INTO AmbBillFix (ID, NumReg, DateReg, SrcBill, StrBill, DstBill) VALUES"
    " (1, '1', '2026-03-20', 1, 2, 3), (2, '2', '2026-03-20', 6, 7, 8), (3, '3', '2026-03-26', 5, 9, 10);";

class BillFixReportsTest : public invoicetest::InvoiceRowsTest {
protected:
  BillFixReportsTest() : InvoiceRowsTest(kRows) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InvoiceRowsTest::SetUp());
    SetCurrentFirmCode(1);
  }
};

QString Sum(TAmbQuery* Q) { return Q->FieldByName(QStringLiteral("SumAll"))->AsCurrency().ToString(); }

TEST_F(BillFixReportsTest, AdditionalSheet) {
  // Two corrections of one day share a sheet; the next day of the month has the next one.
  for (const auto& [id, sheet] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}}) {
    TRepDopList rep;
    ASSERT_TRUE(rep.Prepare(id));
    EXPECT_EQ(rep.QTitle->FieldByName(QStringLiteral("DopListNum"))->AsInteger(), sheet) << id;
    EXPECT_EQ(rep.QTitle->FieldByName(QStringLiteral("Inn"))->AsString(), QStringLiteral("5900000001")) << id;
  }
  TRepDopList rep;
  ASSERT_TRUE(rep.Prepare(1));
  // Before the 20th: 1, 4 and 6; the month: those, 5 and the storno and replacing invoices of
  // the corrections up to the 20th.
  EXPECT_EQ(Sum(rep.QItog.get()), QStringLiteral("190"));
  EXPECT_EQ(Sum(rep.QTotal.get()), QStringLiteral("275"));
  QStringList rows;
  TAmbQuery* d = rep.QDet.get();
  for (d->First(); !d->Eof(); d->Next())
    rows << d->FieldByName(QStringLiteral("NumBil"))->AsString() + QLatin1Char(' ') + Sum(d) + QLatin1Char(' ') +
                d->FieldByName(QStringLiteral("RecINN"))->AsString();
  // From the 20th on, a storno showing its source's date and number.
  EXPECT_EQ(rows, (QStringList{U("02.03.2026/№ 1 -100 5900000002"), U("20.03.2026/№ 3 110 5900000002"),
                               U("05.03.2026/№ 6 -40 5900000002"), U("25.03.2026/№ 5 70 5900000002"),
                               U("26.03.2026/№ 8 45 5900000002")}));
  const QString table = rep.BookTable();
  rep.Finish();
  TAmbQuery q;
  RunQueryLines(&q, true, {QStringLiteral("SELECT to_regclass('pg_temp.") + table + QStringLiteral("') IS NULL")});
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

TEST_F(BillFixReportsTest, CorrectiveInvoice) {
  const auto edit = TRepDopMenu::EditName;
  QString offered;
  TRepDopMenu::EditName = [&offered](QString& Text) {
    offered = Text;
    Text = U("Услуги охраны за март");
    return true;
  };
  TRepDopMenu rep;
  EXPECT_TRUE(rep.Prepare(1));
  EXPECT_EQ(offered, U("Охрана объекта. за март"));
  EXPECT_EQ(rep.NameNom, U("Услуги охраны за март"));
  EXPECT_EQ(rep.Nds, QStringLiteral("18%"));
  EXPECT_EQ(rep.QCorr->FieldByName(QStringLiteral("keybill"))->AsInteger(), 3);
  EXPECT_EQ(rep.QListS->IsEmpty(), true);
  EXPECT_EQ(rep.QListC->FieldByName(QStringLiteral("TaxS"))->AsCurrency().ToString(), QStringLiteral("16.78"));
  // The window itself: "Содержание" with the offered text, edited and confirmed, or cancelled.
  TRepDopMenu::EditName = edit;
  for (bool ok : {true, false}) {
    QString title, shown;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormNameEd*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      title = form->windowTitle();
      shown = form->Text();
      form->SetText(U("Охрана за март"));
      if (ok) form->BtnOk->click();
      else form->BtnCancel->click();
    });
    TRepDopMenu again;
    EXPECT_EQ(again.Prepare(1), ok);
    EXPECT_EQ(title, U("Содержание (Изменение)"));
    EXPECT_EQ(shown, U("Охрана объекта. за март"));
    if (ok) {
      EXPECT_EQ(again.NameNom, U("Охрана за март"));
    }
  }
}

// The demo template, stored under the group in capitals, fills the sheet's title, a row of the
// correction's day and the month's total.
TEST_F(BillFixReportsTest, DemoTemplateOfTheSheet) {
  Admin->Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE upper(Arm) IN ('INVOICE');") +
              AmbSchema::DemoScript(QStringLiteral("382_invoice_templates.sql")) +
              QStringLiteral("UPDATE XLReportHdr SET Arm='INVOICE' WHERE Name='Доп.лист';"));
  TRepDopList rep;
  ASSERT_TRUE(rep.LoadTemplate());
  ASSERT_TRUE(rep.Prepare(3));
  QStringList rows;
  XLPrintWorkbookHook = [&rows](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    rows = prtest::SheetRows(File);
    return true;
  };
  rep.Execute(true, false);
  XLPrintWorkbookHook = nullptr;
  const QString text = rows.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(U("Дополнительный лист № 2 книги продаж"))) << text.toStdString();
  EXPECT_TRUE(text.contains(U("\n25.03.2026/№ 5|Школа № 5|5900000002|590002001|-70|"))) << text.toStdString();
  EXPECT_TRUE(text.contains(U("\nВсего за месяц|"))) << text.toStdString();
}

}  // namespace
