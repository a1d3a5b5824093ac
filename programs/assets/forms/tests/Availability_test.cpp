// The availability statement on the real test cluster: the card file and the archive, the budget,
// the norm, and the printed statement in PDF.
#include "../../register/tests/AssetsFixture.h"

#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GuiTest.h"
#include "PresFormReport.h"
#include "PreviewForm.h"
#include "FakePrinterBackend.h"
#include "FormWorkbooks.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SystemPrinter.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

namespace {

using assetstest::U;
using formstest::PdfPages;

// Gives every test a calculation period of February 2024 and a preview printer of its own, and
// takes both back afterwards. Tests fill the card file with Card and the monthly archive with
// Snapshot. They then either run the statement's query through Form and Statement, or open the
// real window and answer it from handlers queued beforehand.
class AvailabilityTest : public assetstest::AssetsTest {
protected:
  // The base fixture goes first; the printer that was in place is kept in FPrevious so that
  // TearDown can put it back.
  void SetUp() override {
    AssetsTest::SetUp();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    CalcPeriod() = TDateTime::EncodeDate(2024, 2, 1);
  }
  void TearDown() override {
    // The statement's window keeps its filters from one opening to the next, so it is freed here;
    // otherwise one test's settings would reach the following test.
    FreeAvailabilityReport();
    // Must happen before the fixture is destroyed: the printer in use until now belongs to Box.
    ReplacePreviewPrinter(FPrevious);
    // The made-up printer goes with the test.
    SystemPrinter().SelectPrinter(-1);
    CalcPeriod() = TDateTime();
    AssetsTest::TearDown();
  }
  // Key, number and inventory number all come from Num. The sums are fixed, so a card's remaining
  // value is 1000 - 100 = 900. The two norms differ (12.5 and 7) so that a statement shows which
  // one FlgNorm picked. Name goes into the SQL text as it is, so it must hold no apostrophe.
  void Card(int Num, const QString& Name, int Bud = 5, int FlgNorm = 1) {
    Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, Cost, Loss, LastSum, BudCode, Plan_Id, Reg, Account, ActMY, FlgExit,"
                        " Place, FlgNorm, AmrNorm, AmrNormCur, InvNum) VALUES (%1, %1, '%2', 1000, 100, 10, %3, 'P1', 20, '101.1',"
                        " '2023-01-01', 0, '04', %4, 12.5, 7, 'И-%1')")
             .arg(Num)
             .arg(Name)
             .arg(Bud)
             .arg(FlgNorm));
  }
  // One month's archive row for a card; Month is the first day as yyyy-mm-dd. The row's own name
  // is "Card 1" and the like, unlike the names the archive test gives its cards, so that test also
  // shows that the statement takes names from the card file.
  void Snapshot(int Card, const char* Month, int FlgNorm = 1) {
    Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, OfcNum, Name, CalcMY, Account, Cost, Loss, LastSum, FlgExit, Place, FlgNorm,"
                        " AmrNorm, AmrNormCur) VALUES (%1, %1, 'Card %1', '%2', '101.1', 1000, 100, 10, 0, '04', %3, 12.5, 7)")
             .arg(Card)
             .arg(QLatin1String(Month))
             .arg(FlgNorm));
  }
  // The form in Mode, as the menu leaves it.
  std::unique_ptr<TPresFormReport> Form(int Mode) {
    auto form = std::make_unique<TPresFormReport>();
    form->SetModeAndRecord(actView, nullptr);
    form->SetStatementMode(Mode);
    // With this filter off, ended assets are not left out.
    form->FltFlgExit->SetIsOn(false);
    return form;
  }
  // Turns the rows into text such as "Станок|900", in the data set's order. A field the query does
  // not return gives "?", which lets a test check that a column is absent. The data set is left at
  // its end.
  static QStringList Rows(TDataSet* D, const QStringList& Fields) {
    QStringList rows;
    for (D->First(); !D->Eof(); D->Next()) {
      QStringList cells;
      for (const QString& f : Fields) cells << (D->FindField(f) ? D->FindField(f)->AsString() : QStringLiteral("?"));
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // Builds, runs and reads the statement, then clears up after it, so one form can be asked
  // repeatedly with other filters or another mode.
  QStringList Statement(TPresFormReport& Form, const QStringList& Fields) {
    Form.BuildStatement();
    // The archive statement (mode 1) is run as a script, the card file one as a single query.
    if (Form.Mode() == 1) RunQueryScript(Form.Query.get(), true);
    else RunQuery(Form.Query.get(), true);
    const QStringList rows = Rows(Form.Query.get(), Fields);
    // The rows are already copied; the query is closed before its working table is dropped, and
    // the drop lets the next build start afresh.
    CloseDataSet(Form.Query.get());
    DropMfTable(Form.Query->DatabaseName(), QStringLiteral("#TmpLos"));
    return rows;
  }
  TFakePrinterBackend Office{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  QTemporaryDir Temp;
};

// Card 1 has snapshots for January and February, card 2 for February only, which makes three rows
// without a period and two for February.
TEST_F(AvailabilityTest, ArchiveByMonthAndCardFile) {
  Card(1, U("Станок"));
  Card(2, U("Верстак"));
  Snapshot(1, "2024-01-01");
  Snapshot(1, "2024-02-01");
  Snapshot(2, "2024-02-01");
  auto form = Form(1);
  // Without a period: each card once per month, by name and month.
  form->FltCalcMY->SetIsOn(false);
  // Months must follow the calendar: sorted as text, "Февраль" would come before "Январь".
  EXPECT_EQ(Statement(*form, {"Name", "LastPer", "OstCost"}),
            (QStringList{U("Верстак|Февраль 2024г.|900"), U("Станок|Январь 2024г.|900"), U("Станок|Февраль 2024г.|900")}));
  // The period of one month, preset to the calculation period.
  form->FltCalcMY->SetIsOn(true);
  // With one month chosen the LastPer column is gone, hence "?"; the month stands in the caption
  // instead.
  EXPECT_EQ(Statement(*form, {"Name", "LastPer"}), (QStringList{U("Верстак|?"), U("Станок|?")}));
  EXPECT_TRUE(form->ResultCaption().endsWith(U("\rНа 01 февраля 2024г."))) << form->ResultCaption().toStdString();
  // The card file knows no period.
  form->SetStatementMode(0);
  form->FltCalcMY->SetIsOn(false);
  EXPECT_EQ(Statement(*form, {"Name", "InvNum", "LastPer"}), (QStringList{U("Верстак|И-2|?"), U("Станок|И-1|?")}));
}

// FlgNorm 1 shows AmrNorm (12,5), 0 shows AmrNormCur (7) and 2 shows 0. Budget 5 leaves out the
// card of budget 6 and is named in the title; budget 0 takes in both budgets and adds no such
// line.
TEST_F(AvailabilityTest, BudgetAndNorm) {
  Card(1, U("Станок"), 5, 0);
  Card(2, U("Верстак"), 5, 1);
  Card(3, U("Пила"), 5, 2);  // neither the current nor the fixed norm
  Card(4, U("Котел"), 6);
  struct Row {
    int Budget;
    const char* Title;
    QStringList Rows;
  } rows[] = {
      {5, "Ведомость наличия ОС по картотеке\r(Городской бюджет)", {U("Верстак|12,5"), U("Пила|0"), U("Станок|7")}},
      {0, "Ведомость наличия ОС по картотеке", {U("Верстак|12,5"), U("Котел|12,5"), U("Пила|0"), U("Станок|7")}},
  };
  for (const Row& r : rows) {
    // Set before the form is made, since the caption is read from the new form straight away.
    SetCurrentBudCode(r.Budget);
    auto form = Form(0);
    EXPECT_EQ(form->ResultCaption(), U(r.Title));
    EXPECT_EQ(Statement(*form, {"Name", "Norm"}), r.Rows) << r.Budget;
  }
}

TEST_F(AvailabilityTest, TheMenuOpensTheWindowThatLeavesEndedAssetsOutAtFirst) {
  Card(1, U("Станок"));
  Exec(QStringLiteral("UPDATE MFCard SET FlgExit=1 WHERE OfcKey=1"));
  Card(2, U("Верстак"));
  QStringList first, second;
  QString caption;
  // Handlers are queued before the call that opens their window: this one before
  // ShowAvailabilityReport, the inner one before the click on BtnOk.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TPresFormReport*>(Window);
    ASSERT_NE(form, nullptr);
    amb::test::onModal([&](QWidget* Result) {
      auto* r = qobject_cast<TShowQueryForm*>(Result);
      ASSERT_NE(r, nullptr);
      caption = r->PrintHeader.join(QLatin1Char('\r'));
      first = Rows(r->GetDataSet(), {"Name"});
      r->close();
    });
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    // Changed only after the first result was read; the second opening must find it still off and
    // list the ended card too.
    form->FltFlgExit->SetIsOn(false);
    form->close();
  });
  ShowAvailabilityReport(0);
  EXPECT_EQ(first, QStringList{U("Верстак")});
  EXPECT_EQ(caption, U("Ведомость наличия ОС по картотеке\r(Городской бюджет)"));
  // A later opening keeps what the clerk set.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TPresFormReport*>(Window);
    ASSERT_NE(form, nullptr);
    amb::test::onModal([&](QWidget* Result) {
      second = Rows(static_cast<TShowQueryForm*>(Result)->GetDataSet(), {"Name"});
      Result->close();
    });
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    form->close();
  });
  ShowAvailabilityReport(0);
  EXPECT_EQ(second, (QStringList{U("Верстак"), U("Станок")}));
}

TEST_F(AvailabilityTest, PrintedStatementEndsWithTheTotalsOnThePageOfTheLastRow) {
  // Numbers are padded to three digits so that order by name is order by number, and "Card 060" is
  // the last row.
  for (int i = 1; i <= 60; ++i) Card(i, QStringLiteral("Card %1").arg(i, 3, 10, QLatin1Char('0')));
  QStringList pages;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TPresFormReport*>(Window);
    ASSERT_NE(form, nullptr);
    amb::test::onModal([&](QWidget* Result) {
      auto* r = qobject_cast<TShowQueryForm*>(Result);
      ASSERT_NE(r, nullptr);
      QAction* print = nullptr;
      for (QAction* a : r->ButtonBar->actions())
        if (a->text() == U("Печать ведомости")) print = a;
      ASSERT_NE(print, nullptr);
      // The name is set just for this printing and cleared right after it; the pages are read back
      // once the windows are closed.
      Box.Printer()->PdfFileName = Temp.filePath(QStringLiteral("statement.pdf"));
      print->trigger();
      Box.Printer()->PdfFileName.clear();
      r->close();
    });
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    form->close();
  });
  ShowAvailabilityReport(0);
  pages = PdfPages(Temp.filePath(QStringLiteral("statement.pdf")));
  // With a single page, the checks of the last page would prove nothing about the page break.
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages.first().contains(U("Ведомость наличия основных средств"))) << pages.first().toStdString();
  EXPECT_TRUE(pages.last().contains(QStringLiteral("Card 060")));
  EXPECT_TRUE(pages.last().contains(U("Итого :"))) << pages.last().toStdString();
  // Sixty cards: cost 60 × 1000, last sum 60 × 10, loss 60 × 100, remaining value 60 × 900.
  EXPECT_TRUE(pages.last().contains(U("Итого : 60 000,00р. 600,00р. 6 000,00р. 54 000,00р."))) << pages.last().toStdString();
  // Optional: saves a picture of the first page for viewing. The wait fails if pdftoppm cannot be
  // started or runs longer than a minute.
  if (qEnvironmentVariableIsSet("AMB_WRITE_SCREENS")) {
    QProcess png;
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-f"),
                                           QStringLiteral("1"), QStringLiteral("-singlefile"), Temp.filePath(QStringLiteral("statement.pdf")),
                                           amb::test::screensFolder() + QStringLiteral("/assets-availability-statement")});
    EXPECT_TRUE(png.waitForFinished(60000));
  }
}

// Prints the report 26 times, with 20 to 45 rows, so that the page end falls at different places
// relative to the last row.
TEST_F(AvailabilityTest, TheLastRowNeverLeavesTheTotalsAlone) {
  for (int i = 1; i <= 45; ++i) Card(i, QStringLiteral("Card %1").arg(i, 3, 10, QLatin1Char('0')));
  // Every count of rows around the end of the first and second page.
  for (int n = 20; n <= 45; ++n) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Feeds the report directly, without the form. Ordered by the padded name, the first n rows
    // end with card n, so for n = 20 the last page must hold "Card 020" along with the totals.
    q.SQL().Assign({QStringLiteral("SELECT Name AS name, Cost, InvNum, Account, AmrCode, AmrNorm AS Norm, LastSum, ActMY, Loss,"
                                   " Cost-Loss AS OstCost FROM MFCard ORDER BY Name LIMIT %1")
                        .arg(n)});
    q.Open();
    const QString pdf = Temp.filePath(QStringLiteral("rows%1.pdf").arg(n));
    Box.Printer()->PdfFileName = pdf;
    PrintAvailability([] { return std::make_unique<TPrPresMF>(); }, &q, QString(), nullptr, QString(), QString());
    Box.Printer()->PdfFileName.clear();
    const QStringList pages = PdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty()) << n;
    // Does not stop the loop, so one run reports every row count that fails here.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Card %1").arg(n, 3, 10, QLatin1Char('0'))) && pages.last().contains(U("Итого :")))
        << n << ": " << pages.last().left(200).toStdString();
  }
}

}  // namespace
