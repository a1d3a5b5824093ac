// The inventory statement on the real test cluster: the grouping and numbering of its rows in
// both modes, the only responsible person, the band statement and its title page in PDF, and
// the INV-1 and INV-18 workbooks read back.
#include "../../register/tests/AssetsFixture.h"
#include "AmbSchema.h"

#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "AssetsSettings.h"
#include "CustomDBFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FakePrinterBackend.h"
#include "FltNumeric.h"
#include "FormInvPrn.h"
#include "FormWorkbooks.h"
#include "WorkbookRows.h"
#include "GridMFInv.h"
#include "GuiTest.h"
#include "InventoryPrintState.h"
#include "PrInvExc.h"
#include "PrInven.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"
#include "SetOrder.h"
#include "SystemPrinter.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <xlsxwriter.h>

namespace {

using assetstest::U;
using formstest::PdfPages;
using prtest::SheetGrid;

// Runs the inventory statement's window over cards that each case inserts itself. The usual path
// is Card or Snapshot to fill the tables, Open to build the window, then Rows to read its list as
// text or a report to print it. Printed pages go to the preview box instead of a real printer.
class InventoryTest : public assetstest::AssetsTest {
protected:
  // The settings store has to be open before the section is erased, and the cached configurations
  // are dropped as well, because a value held in memory would otherwise outlast the erased one.
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(U("DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) = 'mfrepsect'; DELETE FROM XLReportHdr;"
           "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (31, '017', 'Сидоров', 'Иван', 'Иванович'),"
           " (32, '018', 'Кузнецова', 'Анна', 'Сергеевна') ON CONFLICT (keyemp) DO NOTHING;"));
    ASSERT_TRUE(OpenSettingsStore());
    FreeMfInvRepCfg();
    // The signatories an earlier case kept, in the store's file or in memory, are gone.
    SettingsStore()->EraseSection(QStringLiteral("MfRepSect"));
    *MfRepCfg() = TMfRepCfg();
    RegisterInvenVedCfg();
    SystemPrinter().SelectPrinter(0);
    // The replaced preview printer is remembered so that TearDown can put it back; Box belongs to
    // this fixture and is gone after the case.
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    // March 2024 is the calculation month for all cases here; the archive statement's period
    // starts from it.
    CalcPeriod() = TDateTime::EncodeDate(2024, 3, 1);
    InventoryPrintState() = TInventoryPrintState();
  }
  // The window goes first, while the settings, the preview printer and the database it works with
  // are still there.
  void TearDown() override {
    List.reset();
    FreeMfInvRepCfg();
    XLPrintWorkbookHook = nullptr;
    ReplacePreviewPrinter(FPrevious);
    SystemPrinter().SelectPrinter(-1);
    CalcPeriod() = TDateTime();
    FreeSettingsStore();
    AssetsTest::TearDown();
  }
public:
  // A card of the register with the attributes the grouping looks at.
  void Card(int Key, int Num, const char* Name, const char* Cost, int Emp = 31, int Bud = 5) {
    // Num fills both the card number and the inventory number, so two cards with the same Num,
    // name, cost, budget and person differ only in their key. That is how the cases make cards
    // that fall into one row.
    Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, Cost, Loss, FlgExit, Place, Reg, Plan_Id, BudCode, Account, InvNum,"
                        " SerNum, Passport, MnfDate, EmpCode) VALUES (%1, %2, '%3', %4, 0, 0, '04', 20, 'P1', %5, '101.3', 'И-%2', 'S',"
                        " 'П', '2019-05-01', %6)")
             .arg(Key).arg(Num).arg(U(Name), QLatin1String(Cost)).arg(Bud).arg(Emp));
  }
  // Adds one month's record of a card to MFLoss, the table the archive statement is tried on. The
  // month is given as its first day, for example "2024-03-01".
  void Snapshot(int Card, const char* Month, const char* Cost = "100") {
    Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, OfcNum, Name, CalcMY, Account, Cost, Loss, LastSum, FlgExit, Place, EmpCode)"
                        " VALUES (%1, 1, 'x', '%2', '101.3', %3, 0, 0, 0, '04', 31)")
             .arg(Card).arg(QLatin1String(Month), QLatin1String(Cost)));
  }
protected:
  // Replaces the window of an earlier call, so a pointer returned before is no longer valid. The
  // archive mode is set before Execute, and NonModal lets Execute return while the window stays
  // open for the case to work with.
  TGridMFInv* Open(bool Archive) {
    List = std::make_unique<TGridMFInv>();
    List->SetArchiveMode(Archive);
    List->NonModal = true;
    List->Execute();
    QApplication::processEvents();
    return List.get();
  }
  // Walks the whole list from the first record and joins the trimmed fields with a bar, so two
  // chairs at 100 read "1|Стул|2|200". The cursor is left at the end.
  QStringList Rows(const QStringList& Fields = {"n", "name", "Cnt", "Cost"}) {
    QStringList rows;
    TDataSet* d = List->GetDataSet();
    for (d->First(); !d->Eof(); d->Next()) {
      QStringList cells;
      for (const QString& f : Fields) cells << d->FieldByName(f)->AsString().trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  TFakePrinterBackend Office{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  QTemporaryDir Temp;
  std::unique_ptr<TGridMFInv> List;
};

TEST_F(InventoryTest, RowsGroupByTheAttributesAndTheCostAndAreNumberedInTheWindowsOrder) {
  // Each case names its mode, the cards to insert, the rows expected and the person expected.
  // Person is empty when the rows don't agree on one.
  struct Case {
    const char* What;
    bool Archive;
    std::function<void(InventoryTest&)> Fill;
    QStringList Rows;
    QString Person;
  } cases[] = {
      {"equal cards make one row, another cost another", false,
       [](InventoryTest& t) {
         // Cards 1 and 2 match in everything and add up to 2 pieces and 200; card 3 differs only
         // in its cost of 150 and gets row 2. Card 4 also has another person, so if its budget
         // were let in, the person's name would turn out empty too.
         t.Card(1, 7, "Стул", "100");
         t.Card(2, 7, "Стул", "100");
         t.Card(3, 7, "Стул", "150");
         t.Card(4, 8, "Архив", "10", 32, 6);  // another budget stays out
       },
       {U("1|Стул|2|200"), U("2|Стул|1|150")}, U("Сидоров Иван Иванович")},
      {"two responsible persons leave the name empty", false,
       [](InventoryTest& t) {
         t.Card(1, 1, "Стол", "100");
         t.Card(2, 2, "Шкаф", "300", 32);
       },
       {U("1|Стол|1|100"), U("2|Шкаф|1|300")}, QString()},
      {"a card charged in three months of the period counts three times", true,
       [](InventoryTest& t) {
         t.Card(1, 1, "Стол", "100");
         // Three monthly records of 100 give a count of 3 and a cost of 300 for the one card. The
         // December record would make it 4 and 400 if the period's lower bound were ignored.
         for (const char* m : {"2024-01-01", "2024-02-01", "2024-03-01"}) t.Snapshot(1, m);
         t.Snapshot(1, "2023-12-01");  // before the period
       },
       {U("1|Стол|3|300")}, U("Сидоров Иван Иванович")},
  };
  for (const Case& c : cases) {
    // Each case starts from empty tables, since cards of the previous one would join its groups.
    Exec(QStringLiteral("TRUNCATE MFCard, MFLoss"));
    c.Fill(*this);
    Open(c.Archive);
    // The period is widened only after the window is open, because opening sets it to the
    // calculation month. The filter takes dates as numbers, and the list shows the new period
    // after Reopen.
    if (c.Archive) {
      auto* period = static_cast<TFltNumeric*>(List->FltCalcMY);
      period->SetMinValue(TDateTime::EncodeDate(2024, 1, 1).Value());
      period->SetMaxValue(TDateTime::EncodeDate(2024, 3, 1).Value());
      List->Reopen();
    }
    EXPECT_EQ(Rows(), c.Rows) << c.What;
    EXPECT_EQ(InventoryPrintState().Person, c.Person) << c.What;
    List->close();
  }
}

TEST_F(InventoryTest, ThePeriodStartsAtTheCalculationMonthWhateverASavedConfigurationHeld) {
  const auto saved = ListFilterHooks::RestoreFilterConfig;
  // The counter is static so that the lambda can reach it without a capture; it is set to zero
  // separately because a static keeps its value if the case is run again.
  static int restored = 0;
  restored = 0;
  // Plays a saved configuration that moves the period to January 2020 and switches it off. If the
  // window applied its own period before this call, the checks below would see these values.
  ListFilterHooks::RestoreFilterConfig = [](TCustomDBFlt* F) {
    ++restored;
    if (auto* p = F->findChild<TFltNumeric*>(QStringLiteral("FltCalcMY"))) {
      p->SetMinValue(TDateTime::EncodeDate(2020, 1, 1).Value());
      p->SetIsOn(false);
    }
    return true;
  };
  // In the archive the period filter is on, takes part in the SQL and dates the statement 1 March
  // 2024. Outside it the filter is off and the statement's date is empty.
  for (bool archive : {true, false}) {
    Open(archive);
    EXPECT_EQ(List->FltCalcMY->GetIsOn(), archive);
    EXPECT_EQ(List->FltCalcMY->ToSQL, archive);
    EXPECT_EQ(List->StatementDate(), archive ? TDateTime::EncodeDate(2024, 3, 1) : TDateTime());
    EXPECT_EQ(List->windowTitle(), archive ? U("Инвентаризационная ведомость по архиву (Городской бюджет)")
                                           : U("Инвентаризационная ведомость (Городской бюджет)"));
    List->close();
  }
  // Both openings must have gone through the hook; without that the checks above would prove
  // nothing about a saved configuration.
  EXPECT_GE(restored, 2);
  ListFilterHooks::RestoreFilterConfig = saved;
}

TEST_F(InventoryTest, ANewOrderNumbersTheRowsAgainAndTheTableGoesWithTheWindow) {
  Card(1, 1, "Бак", "100");
  Card(2, 2, "Ведро", "300");
  Card(3, 3, "Арка", "200");
  Open(false);
  // The first order is by name, although the cards were inserted in another one.
  EXPECT_EQ(Rows({"n", "name"}), (QStringList{U("1|Арка"), U("2|Бак"), U("3|Ведро")}));
  // By falling cost the rows are 300, 200 and 100, and the numbers follow the new order instead of
  // staying with their cards.
  List->Order->SetOrderBy(QStringLiteral("MF.Cost DESC"));
  List->Reopen();
  EXPECT_EQ(Rows({"n", "name"}), (QStringList{U("1|Ведро"), U("2|Арка"), U("3|Бак")}));
  // Reopening with nothing changed must number from 1 again, not carry on from 3.
  List->Reopen();
  EXPECT_EQ(Rows({"n", "name"}), (QStringList{U("1|Ведро"), U("2|Арка"), U("3|Бак")}));
  // Another statement's "#MFCard" is not the window's table.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname='tmp_mfcard'")), QStringLiteral("0"));
  List->close();
  // Lets the events left by closing run before the table is looked for.
  QApplication::processEvents();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Temporary tables belong to one session, so the question is asked on the program's own
  // connection. to_regclass gives NULL for a name that doesn't exist, which makes a dropped table
  // read as true.
  q.SQL().Assign({QStringLiteral("SELECT to_regclass('pg_temp.tmp_mfcardinv0') IS NULL")});
  RunQuery(&q, true);
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// The pages and their rows: row 2 the page number of "QNom", row 3 inside it the rows of "Lst".
QByteArray PagedTemplate() {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("t.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  const char* const top[] = {"{@Date}", "{@DatePr}", "{@Num}", "{@OC}", "{QIt.str}", "{QIt.kol}", "{QIt.cnt}"};
  for (int c = 0; c < 7; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), top[c], nullptr);
  worksheet_write_string(ws, 1, 0, "{QNom.NumStr}", nullptr);
  const char* const lst[] = {"{Lst.n}", "{Lst.Cnt}", "{Lst.Cnt1}", "{Lst.Cost1}"};
  for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 2, lxw_col_t(c), lst[c], nullptr);
  // The ranges are nested: QNom covers rows 2 and 3, Lst only row 3. Each page therefore repeats
  // its number row together with the lines that belong to it.
  workbook_define_name(wb, "QNom_range", "=Sheet1!$A$2:$Z$3");
  workbook_define_name(wb, "Lst_range", "=Sheet1!$A$3:$Z$3");
  // Closing is what writes the file, so it comes before the read. The bytes are in memory by the
  // time the temporary folder is removed.
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(InventoryTest, TheExcelFormsCutTheRowsIntoPagesOfTheirSize) {
  // Gives the chart the account path 101.3, the same account that Card writes.
  Exec(QStringLiteral("UPDATE buhplan SET Path='101.3' WHERE Plan_Id='P1'"));
  Open(false);
  InventoryPrintState().Date = TDateTime::EncodeDate(2024, 1, 5);
  // Date and number are set here directly, as no print dialog is shown in this case.
  InventoryPrintState().Number = QStringLiteral("7");
  struct Case {
    const char* What;
    int Cards;
    bool Inv18;
    bool FillActual;
    // Numbering starts at 2, and the expected Str is one above the last page: pages 2 and 3 give
    // 4. With no cards there are no pages and Str is empty.
    QStringList Pages;  // the page numbers in order
    QString Str;
  } cases[] = {
      {"INV-1: 25 rows are one page", 25, false, true, {QStringLiteral("2")}, QStringLiteral("3")},
      {"INV-18: 25 rows are 20 and 5", 25, true, false, {QStringLiteral("2"), QStringLiteral("3")}, QStringLiteral("4")},
      {"an empty statement has no pages", 0, false, false, {}, QString()},
  };
  for (const Case& c : cases) {
    Exec(QStringLiteral("TRUNCATE MFCard"));
    // Every card has its own number, so nothing is grouped and 25 cards are 25 rows.
    for (int i = 1; i <= c.Cards; ++i) Card(i, i, "Стул", "10");
    List->Reopen();
    std::unique_ptr<TMfInvXLReport> rep;
    if (c.Inv18) rep = std::make_unique<TReppSli>();
    else rep = std::make_unique<TReppInv>();
    // The report works on the window's table, so the Reopen above has to come first for it to hold
    // this case's cards.
    rep->CardTable = List->CardTable();
    rep->FillActual = c.FillActual;
    rep->Prepare();
    const QString file = Temp.filePath(QStringLiteral("inv.xlsx"));
    // A file left by the previous case must not be taken for this one's result.
    QFile::remove(file);
    // The template is stored under the name the report itself gives, which differs by form, and it
    // is the only one in the table when LoadTemplate looks for it.
    Exec(QStringLiteral("DELETE FROM XLReportHdr; INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Assets', '%1', '\\x%2'::bytea)")
             .arg(rep->Name(), QString::fromLatin1(PagedTemplate().toHex())));
    ASSERT_TRUE(rep->LoadTemplate()) << c.What;
    rep->Prepare();
    rep->BuildReport(false, file, false, false);
    const QStringList rows = SheetGrid(file);
    ASSERT_FALSE(rows.isEmpty()) << c.What;
    const QStringList head = rows.first().split(QLatin1Char('|'));
    EXPECT_EQ(head.value(0), QStringLiteral("05.01.2024")) << c.What;
    // A parameter the form does not have leaves its mark.
    EXPECT_EQ(head.value(1), c.Inv18 ? U("\"05\" января 2024г.") : QStringLiteral("{@DatePr}")) << c.What;
    EXPECT_EQ(head.value(3), c.Inv18 ? QStringLiteral("{@OC}") : c.Cards == 0 ? QString() : U("Нежилые")) << c.What;
    EXPECT_EQ(head.value(4), c.Str) << c.What;
    QStringList pages;
    int lines = 0;
    bool actualShown = true;
    // Row 0 is the head. Below it a row with a single filled cell is a page number, and one with
    // at least four cells is a line of the list; an emptied row is neither.
    for (int i = 1; i < rows.size(); ++i) {
      const QStringList cells = rows[i].split(QLatin1Char('|'));
      if (cells.size() == 1 && !cells[0].isEmpty()) pages << cells[0];
      if (cells.size() >= 4 && !cells[0].isEmpty()) {
        ++lines;
        // The cells are n, Cnt, Cnt1 and Cost1. With FillActual the actual count must repeat the
        // booked one; without it both the actual count and the actual cost must read 0.
        if (cells[2] != (c.FillActual ? cells[1] : QStringLiteral("0"))) actualShown = false;
        if (!c.FillActual && cells[3] != QStringLiteral("0")) actualShown = false;
      }
    }
    EXPECT_EQ(pages, c.Pages) << c.What;
    EXPECT_EQ(lines, c.Cards) << c.What;
    EXPECT_TRUE(actualShown) << c.What;
  }
}

// Clicks the sub-item Kind of the window's print item Name, answers the dialog with Answer and
// returns the pages printed (none when nothing was printed).
QStringList PrintThrough(InventoryTest& T, TGridMFInv* List, TAmbPreviewBox& Box, const QString& Pdf, const char* Name, const QString& Kind,
                         const std::function<void(TFormInvPrn*)>& Answer) {
  // The file's existence at the end is the sign that something was printed, so an older one is
  // removed first.
  QFile::remove(Pdf);
  QAction* item = List->findChild<QAction*>(QLatin1String(Name));
  EXPECT_NE(item, nullptr) << Name;
  if (!item || !item->menu()) return {};
  // The answer has to be in place before the item is triggered, because the dialog opens inside
  // that call.
  amb::test::onModal([&](QWidget* W) {
    auto* d = qobject_cast<TFormInvPrn*>(W);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), U("Параметры печати инвентаризационной ведомости"));
    EXPECT_EQ(d->BtnOk->text(), U("Печать"));
    EXPECT_TRUE(d->PInvVedTit->isVisibleTo(d) && !d->pOsn->isVisibleTo(d));
    // A null Answer stands for a clerk who closes the dialog without printing.
    if (!Answer) {
      d->close();
      return;
    }
    Answer(d);
    QTest::mouseClick(d->BtnOk, Qt::LeftButton);
  });
  for (QAction* sub : item->menu()->actions())
    if (sub->text() == Kind) {
      // The PDF name is set only around the trigger, so no other print of the window lands in this
      // file.
      Box.Printer()->PdfFileName = Pdf;
      sub->trigger();
      Box.Printer()->PdfFileName.clear();
    }
  (void)T;
  return QFile::exists(Pdf) ? PdfPages(Pdf) : QStringList();
}

TEST_F(InventoryTest, TheBandStatementCountsEachPageInWordsAndTheTitlePageNamesTheCommission) {
  // Forty numbers and one repeat make 41 cards in 40 rows; the first row has 2 pieces for 200.
  for (int i = 1; i <= 40; ++i) Card(i, i, "Стул", "100");
  Card(41, 1, "Стул", "100");  // with card 1: one row of two
  SetCurrentBudCode(0);
  Open(false);
  // Place 0 of the commission is the chairman and place 1 the first member. The spaces around the
  // chairman's post must be gone from both the page and the stored setting.
  const auto answer = [](TFormInvPrn* d) {
    d->eDate->SetDate(TDateTime::EncodeDate(2024, 3, 1));
    d->eNum->setText(QStringLiteral("7"));
    d->eComDol[0]->setText(U("  Директор "));
    d->eComFio[0]->setText(U("Волков В.В."));
    d->eComDol[1]->setText(U("Бухгалтер"));
    d->eComFio[1]->setText(U("Зайцева З.З."));
    d->EOsn->setText(U("Приказ № 5"));
  };
  const QString pdf = Temp.filePath(QStringLiteral("inv.pdf"));
  // Cancelled: nothing printed, nothing stored.
  EXPECT_TRUE(PrintThrough(*this, List.get(), Box, pdf, "nInvVedTit", U("Печать"), nullptr).isEmpty());
  // This has to be checked before the real print, which stores the chairman's post.
  EXPECT_EQ(MfRepCfg()->MainDol(), QString());
  const QStringList pages = PrintThrough(*this, List.get(), Box, pdf, "nInvVedTit", U("Печать"), answer);
  // One title page and three pages of the statement. The check stops the case on another count,
  // since the lines below index the list; pages[0] is the title, so pages[1] is the statement's
  // page 1.
  ASSERT_EQ(pages.size(), 4);
  // The title page: the commission joined, no budget without one, the only responsible person.
  EXPECT_TRUE(pages[0].contains(U("Инвентаризационная опись и сличительная ведомость № 7 на 01 марта 2024г.")));
  EXPECT_TRUE(pages[0].contains(U("Комиссия в составе Директор Волков В.В., Бухгалтер Зайцева З.З. на основании Приказ № 5")));
  EXPECT_TRUE(pages[0].contains(U("Сидоров Иван Иванович Фамилия, имя, отчество материально ответственного лица")));
  EXPECT_FALSE(pages[0].contains(U("Бюджет")));
  // Each page of the statement: its own number, sums and count in words; the row of two cards first.
  EXPECT_TRUE(pages[1].contains(U("1 Стул 05.2019 И-1 S П 2 200,00р")));
  // The totals of the pages add up to the last line: 29 + 11 + 1 = 41 pieces, and 2 900 + 1 100 +
  // 100 = 4 100.
  EXPECT_TRUE(pages[1].contains(U("Итого по странице 1 29 2 900,00р а) количество порядковых номеров Двадцать девять")));
  EXPECT_TRUE(pages[2].contains(U("Итого по странице 2 11 1 100,00р а) количество порядковых номеров Одиннадцать")));
  EXPECT_TRUE(pages[3].contains(U("Итого по странице 3 1 100,00р а) количество порядковых номеров Один")));
  EXPECT_TRUE(pages[3].contains(U("Итого : 41 4 100,00р Итого по описи: количество порядковых номеров Сорок один")));
  EXPECT_TRUE(pages[3].contains(U("Председатель комиссии: Директор Волков В.В.")));
  EXPECT_TRUE(pages[3].contains(U("Члены комиссии: 1. Бухгалтер Зайцева З.З.")));
  EXPECT_TRUE(pages[3].contains(U("Указанные в настоящей описи данные и подсчеты проверил:")));
  EXPECT_EQ(MfRepCfg()->MainDol(), U("Директор"));
  EXPECT_EQ(MfInvTitRepCfg()->Osn(), U("Приказ № 5"));
  // Pictures are written only on request. The page numbers for pdftoppm count from 1, so 1 is the
  // title, 2 the first page of the statement and 4 its last.
  if (qEnvironmentVariableIsSet("AMB_WRITE_SCREENS")) {
    const std::pair<int, const char*> shots[] = {{1, "/assets-inventory-title"}, {2, "/assets-inventory-statement"},
                                                 {4, "/assets-inventory-statement-end"}};
    for (const auto& [page, name] : shots) {
      QProcess png;
      png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                             QString::number(page), QStringLiteral("-singlefile"), pdf,
                                             amb::test::screensFolder() + QLatin1String(name)});
      EXPECT_TRUE(png.waitForFinished(60000));
    }
    List->resize(1100, 500);
    EXPECT_TRUE(amb::test::grabPng(List.get(), amb::test::screensFolder() + QStringLiteral("/assets-inventory-window.png")));
    // The same dialog is shown in its two layouts, one for the band statement and one for the
    // Excel forms, chosen by SetUse.
    TFormInvPrn band, excel;
    band.SetUse(false, true);
    excel.SetUse(true, false);
    band.SetModeAndRecord(actChange, band.GetRecord());
    excel.SetModeAndRecord(actChange, excel.GetRecord());
    EXPECT_TRUE(amb::test::grabPng(&band, amb::test::screensFolder() + QStringLiteral("/assets-inventory-print-dialog.png")));
    EXPECT_TRUE(amb::test::grabPng(&excel, amb::test::screensFolder() + QStringLiteral("/assets-inventory-excel-dialog.png")));
  }
}

TEST_F(InventoryTest, TheTitlePageAndTheExcelFormsShareOneStoredBasisAndLocation) {
  // Each value is set through one configuration and read through the other, in both directions, so
  // two separate copies would be noticed.
  MfInvRepCfg()->SetOsn(U("Приказ № 5"));
  EXPECT_EQ(MfInvTitRepCfg()->Osn(), U("Приказ № 5"));
  MfInvTitRepCfg()->SetMesto(U("Склад"));
  EXPECT_EQ(MfInvRepCfg()->Mesto(), U("Склад"));
  // A change of letter case alone is not written; dates keep the suite's format.
  MfInvTitRepCfg()->SetOsn(U("ПРИКАЗ № 5"));
  MfInvRepCfg()->SetDatBegInv(TDateTime::EncodeDate(2024, 1, 5));
  // Dropping the cached configuration forces the next read to come from the store. The basis
  // returns in its first spelling, which shows that the upper-case text never reached it.
  FreeMfInvRepCfg();
  EXPECT_EQ(MfInvRepCfg()->Osn(), U("Приказ № 5"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("MfRepSect"), QStringLiteral("DatBegInv"), QString()), QStringLiteral("05.01.2024"));
  EXPECT_EQ(MfInvRepCfg()->DatBegInv(), TDateTime::EncodeDate(2024, 1, 5));
}

TEST_F(InventoryTest, TheDemoTemplatesOfBothFormsFillEveryPage) {
  Exec(AmbSchema::DemoScript(QStringLiteral("407_asset_inventory_templates.sql")));
  // With 20 lines a page on INV-18, 22 cards make pages of 20 and 2, while INV-1 takes them all on
  // one.
  for (int i = 1; i <= 22; ++i) Card(i, i, "Стул", "10");
  Open(false);
  for (bool inv18 : {false, true}) {
    std::unique_ptr<TMfInvXLReport> rep;
    if (inv18) rep = std::make_unique<TReppSli>();
    else rep = std::make_unique<TReppInv>();
    rep->CardTable = List->CardTable();
    ASSERT_TRUE(rep->LoadTemplate()) << inv18;
    const QString file = Temp.filePath(QStringLiteral("demo.xlsx"));
    QFile::remove(file);
    rep->Prepare();
    rep->BuildReport(false, file, false, false);
    const QStringList rows = SheetGrid(file);
    int lines = 0, pages = 0;
    for (const QString& r : rows) {
      // In the demo templates a page is recognised by the row that begins with its page label, and
      // a line by the card's name in a cell of its own.
      if (r.startsWith(U("Страница|"))) ++pages;
      if (r.contains(U("|Стул|"))) ++lines;
    }
    EXPECT_EQ(lines, 22) << inv18;
    EXPECT_EQ(pages, inv18 ? 2 : 1) << inv18;
    // Only INV-1's macro is unknown, and it is skipped.
    EXPECT_EQ(rep->Report()->Messages().size(), inv18 ? 0 : 1) << rep->Report()->Messages().join(';').toStdString();
  }
}

}  // namespace
