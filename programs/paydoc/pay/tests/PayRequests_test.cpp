// The cash-expense and refund requests filled from the demo templates and read back.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "DataSet.h"
#include "PayRequests.h"
#include "PgConnection.h"
#include "PltPorForm.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WorkbookRows.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Rows(const QString& File) { return prtest::SheetRows(File); }

// Each test starts from two payment orders and no stored templates of its arm. Printing is
// replaced by a hook that copies the filled workbook into Dir, so a test runs PayRequestAction and
// then reads the cells from the file named in Printed.
class PayRequestsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The two orders differ where the filled form differs: order 1 has a NaznPlp text, a
    // DateLastExec and two basis rows, while order 2 has a NULL SummaNDS, an empty NaznPlp and no
    // basis. Removing the 'VErod' templates lets a test decide which request kinds have one.
    Admin->Exec(U("TRUNCATE plp, PlpOsnovanie; DELETE FROM XLReportHdr WHERE Arm = 'VErod';"
                  "DELETE FROM Firm WHERE code IN (501, 601);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (501, 'P', 'Школа'), (601, 'R', 'Связь');"
                  "INSERT INTO plp (keyplp, NumDoc, DateReg, CodePay, CodeRec, SumDoc, SummaNDS, Fix, NaznPlp, PrTaxPay, DateLastExec) VALUES"
                  " (1, 7, '2024-03-05', 501, 601, 1234.05, 0, 'Оплата', 'Расшифровка', 0, '2024-03-20'),"
                  " (2, 8, '2024-03-06', 501, 601, 10, NULL, 'Аванс', '', 1, NULL);"
                  "INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc, Predmet) VALUES"
                  " (1, 'Договор', 'Д-1', '2024-02-01', 'Связь'), (1, 'Счет', 'С-2', '2024-03-01', 'Март');"));
    amb::test::OpenCurrentOnTest();
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      // Copies goes on counting when a test clears Printed, because QFile::copy does not overwrite
      // an existing file: the second case gets print2.xlsx.
      const QString copy = Dir.filePath(QStringLiteral("print%1.xlsx").arg(++Copies));
      QFile::copy(File, copy);
      Printed << copy;
      return true;
    };
  }
  void TearDown() override {
    // The hook captures this fixture and must not outlive it. Delitel goes back to the comma
    // because the cash test changes it in a configuration that is not part of the fixture.
    XLPrintWorkbookHook = nullptr;
    if (TPltPorRepCfg* cfg = PltPorCfg()) cfg->Delitel = QStringLiteral(",");
    FreeCurrentDatabase();
  }
  void StoreTemplate(TPayRequestKind Kind) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('VErod', :n, :t)")});
    q.SetParamValue(QStringLiteral("n"), Variant(TRepPay::ReportNameOf(Kind)));
    q.SetParamValue(QStringLiteral("t"), Variant(PayRequestDemoTemplate(Kind)));
    q.ExecSQL();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QTemporaryDir Dir;
  QStringList Printed;
  int Copies = 0;
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(PayRequestsTest, CashRequestSumsBasisRowsAndParameters) {
  StoreTemplate(TPayRequestKind::Cash);
  struct Row {
    const char* delitel;
    int key;
    const char* sum;
    const char* nds;
    int basisRows;
  };
  // The stored 1234.05 prints as 1234-05 with the separator "-", and an empty separator gives the
  // comma. The NULL tax of order 2 prints as 0,00.
  const Row rows[] = {{"-", 1, "1234-05", "0-00", 2}, {"", 1, "1234,05", "0,00", 2}, {"", 2, "10,00", "0,00", 0}};
  for (const Row& r : rows) {
    PltPorCfg()->Delitel = QString::fromLatin1(r.delitel);
    Printed.clear();
    PayRequestAction(TPayRequestKind::Cash, 1, {r.key});
    ASSERT_EQ(Printed.size(), 1) << r.sum;
    const QStringList cells = Rows(Printed.first());
    EXPECT_TRUE(cells.contains(U("Сумма|") + QString::fromLatin1(r.sum))) << cells.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cells.contains(U("в т.ч. НДС|") + QString::fromLatin1(r.nds))) << r.sum;
    // The pattern is tied to the first cell of a row, so it counts the basis rows by their
    // document kind: one Договор and one Счет make 2 for order 1.
    const int basis = int(cells.filter(QRegularExpression(U("^(Договор|Счет)\\|"))).size());
    EXPECT_EQ(basis, r.basisRows) << r.sum;
    if (r.key == 1) {
      EXPECT_TRUE(cells.contains(U("ЗАЯВКА НА КАССОВЫЙ РАСХОД № 7"))) << cells.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(cells.contains(U("от «5» марта 2024 г."))) << cells.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(cells.contains(U("Назначение|Расшифровка")));
      EXPECT_TRUE(cells.contains(U("Предельная дата исполнения|20.03.2024")));
    } else {
      // With NaznPlp empty the purpose comes from Fix; order 1 has both and prints NaznPlp.
      EXPECT_TRUE(cells.contains(U("Назначение|Аванс")));
    }
  }
}

TEST_F(PayRequestsTest, NoTemplateSaysSo) {
  StoreTemplate(TPayRequestKind::Cash);
  Prompter.Answer(IDOK);
  PayRequestAction(TPayRequestKind::Refund, 1, {1});
  // A stored cash template does not serve a refund: the request ends with this one message and
  // prints nothing.
  EXPECT_EQ(Prompter.Texts(), QStringList{U("Нет шаблона")});
  EXPECT_TRUE(Printed.isEmpty());
  StoreTemplate(TPayRequestKind::Refund);
  PayRequestAction(TPayRequestKind::Refund, 1, {1});
  ASSERT_EQ(Printed.size(), 1);
  const QStringList cells = Rows(Printed.first());
  EXPECT_TRUE(cells.contains(U("ЗАЯВКА НА ВОЗВРАТ № 7")));
  // The refund prints Fix as its purpose, even though order 1 also has a NaznPlp text.
  EXPECT_TRUE(cells.contains(U("Назначение|Оплата")));
}

}  // namespace
