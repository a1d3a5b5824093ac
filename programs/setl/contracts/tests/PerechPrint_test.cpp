// The object list print of a contract on the real test cluster: which objects and lines it takes,
// the rows of a line worked by its own schedule, weekday texts, the order by address, the tax
// shares, the pending list of a contract never signed, a failed build leaving nothing behind,
// and the printed appendix read back from its PDF.
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "ContractsFixture.h"
#include "DateEdit.h"
#include "FakePrinterBackend.h"
#include "FormDate.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PerechPrint.h"
#include "PrForm.h"
#include "PSchPlpForm.h"
#include "PrPerechForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "QueryWindow.h"
#include "ReportConfig.h"
#include "SystemPrinter.h"
#include "TempTableBuild.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtTest/QTest>

namespace {

// The preview prints on the fake printer "Office" without being shown, until the scope ends.
struct TPrintToPdf {
  // The printer is chosen by index, so the fake list of one printer makes index 0 mean "Office".
  // The replaced preview printer and the show-preview hook are kept for the destructor to put
  // back.
  TPrintToPdf() {
    InstallLibMainHooks();
    InstallPrintHooks();
    Office = std::make_unique<TFakePrinterBackend>(QList<TFakePrinterBackend::TPrinter>{prtest::Printer("Office")});
    SystemPrinter().SelectPrinter(0);
    Box = std::make_unique<TAmbPreviewBox>();
    Previous = ReplacePreviewPrinter(Box->Printer());
    SavedPreview = PrnDefaultShowPreview;
    PrnDefaultShowPreview = [] { return false; };
  }
  // The body runs before the members are destroyed, so the global printer pointer leaves Box's
  // printer while Box still exists. Keep the restoring here rather than relying on member order.
  ~TPrintToPdf() {
    PrnDefaultShowPreview = SavedPreview;
    ReplacePreviewPrinter(Previous);
  }
  std::unique_ptr<TFakePrinterBackend> Office;
  std::unique_ptr<TAmbPreviewBox> Box;
  TPrinterPreview* Previous = nullptr;
  decltype(PrnDefaultShowPreview) SavedPreview;
  // The directory goes with this struct, together with the PDF files in it, so a test must read
  // its PDF before the scope ends.
  QTemporaryDir Temp;
};

// The text of Pdf, blanks simplified.
void ReadPdfText(const QString& Pdf, QString& Text) {
  // The result comes back through a parameter because ASSERT_TRUE needs a void function. The last
  // argument "-" sends the text to standard output. A pdftotext that cannot be started fails the
  // wait as well.
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  // Runs of blanks and line breaks become one space, so a phrase can be searched for without
  // regard to the column layout of the page.
  Text = QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// Contract 1 is signed, with its list at step 5; contract 2 was never signed and its line stands
// at step 0. Tests build the list tables through Query and read them back as text.
class PerechPrintTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // Times are stored as hour * 256 + minute: 2048 is 08:00, 4382 is 17 * 256 + 30 or 17:30, and
    // 5120 to 5376 is 20:00 to 21:00. The lines of contract 1 in state 21 add up to 40 + 30 + 30 =
    // 100, the step's sum; the 99 in state 22 must stay out. Firm rows may survive an earlier
    // test, hence ON CONFLICT.
    Admin->Exec(U(
        "TRUNCATE AgrObjSch, Flat RESTART IDENTITY;"
        "DELETE FROM reference WHERE code IN (9601, 9602, 9603, 9604);"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES (9601, 'улицы', 'М', 'ул. Мира ', 0), (9602, 'города', 'Г', 'Ульяновск', 0),"
        " (9603, 'mnsref', 'П', 'Пульт', 0), (9604, 'mnsref', 'К', 'Кнопка', 0);"
        "INSERT INTO Firm (code, shifr, name, FIO, Post) VALUES (9611, 'ОХ', 'ФГУП Охрана', 'Сидоров С.С.', 'Директор'),"
        " (9612, 'КЛ', 'ООО Клиент', 'Клиентов К.К.', 'Генеральный директор') ON CONFLICT DO NOTHING;"
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, BegDate, CorSpr, CorCode, RecCode, CurStat, HstCode, SgnDate, LstSum, ObjSum, TaxRate, TaxSum, ErrFine) VALUES"
        " (1, 1, '77', DATE '2025-01-15', 1, 9612, 9611, 16, 5, DATE '2025-02-01', 100, 100, 0, 0, 500),"
        " (2, 1, '78', DATE '2025-03-01', 1, 9612, 9611, 0, 0, NULL, 50, 50, 10, 5, 0);"
        "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, TaxRate, TaxSum) VALUES (5, 1, DATE '2025-02-01', 16, 100, 20, 20);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, BldNum, AprNum, StrCode, TwnCode, CurStat) VALUES"
        " (10, 1, 1, 'Склад', '3', ' 7', 9601, 9602, 4), (11, 1, 1, 'Гараж', '5', '', 9601, 9602, 4),"
        " (12, 1, 1, 'Аптека', '12', NULL, 9601, 9602, 4), (20, 2, 1, 'Киоск', '1', '', 9601, 9602, 0);"
        // Weekday 1 from 08:00 to 17:30; weekday 2 without work.
        "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, b1, e1, q1, q2) VALUES (1, 10, 5, 2048, 4382, 1, 0), (1, 12, 5, 0, 0, 0, 0);"
        "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, TimeFlg, ClcFlg, LstSum, TimeSum, PlnSum, SectGrd,"
        " b1, e1, q1) VALUES"
        " (1, 5, 1, 10, 9603, 21, 0, 0, 40, 40, 0, 'Б-зал', NULL, NULL, NULL),"
        " (2, 5, 1, 10, 9604, 21, 3, 0, 30, 30, 0, 'А-касса', 5120, 5376, 1),"
        " (3, 5, 1, 11, 9603, 22, 0, 0, 99, 99, 0, 'приостановленный', NULL, NULL, NULL),"
        " (4, 5, 1, 12, 9603, 21, 2, 0, 30, 0, 30, 'вход', NULL, NULL, NULL),"
        " (5, 0, 2, 20, 9603, 0, 0, 0, 50, 50, 0, 'витрина', NULL, NULL, NULL)"));
    Query.SetDatabaseName(CurrentDatabaseName());
  }
  // The hooks go first, as they may hold references to locals of the finished test. The list
  // tables are dropped while Query can still run statements, and the shared address-order setting
  // returns to false for the next test.
  void TearDown() override {
    PerechHooks::ExtendBuild = nullptr;
    PerechHooks::ShowWindow = nullptr;
    DropPerechTables(&Query);
    Query.Close();
    AgrSets().PerechByAdr = false;
    ContractsDbTest::TearDown();
  }
  // Rows are joined by "|" and columns by ":". concat_ws skips a NULL but keeps an empty string,
  // so a row may show fewer parts than there are columns asked for. A label which itself ends in a
  // colon gives "::", as in "Итого по объекту::70,00".
  std::string Rows(const QString& Columns, const QString& Order = QStringLiteral("N")) {
    RunQueryLines(&Query, true, {QStringLiteral("SELECT concat_ws(':', ") + Columns + QStringLiteral(") FROM tmp_Perechen ORDER BY ") + Order});
    QStringList rows;
    for (Query.First(); !Query.Eof(); Query.Next()) rows << Query.Fields(0)->AsString();
    Query.Close();
    return rows.join(QLatin1Char('|')).toStdString();
  }
  // Gives the first column of the first row. No row and a NULL both become "<null>", which keeps
  // them apart from an empty string.
  QString Value(const QString& Sql) {
    RunQueryLines(&Query, true, {Sql});
    const QString v = Query.IsEmpty() || Query.Fields(0)->IsNull() ? QStringLiteral("<null>") : Query.Fields(0)->AsString();
    Query.Close();
    return v;
  }
  TAmbQuery Query;
};

TEST_F(PerechPrintTest, RowsOfTheSignedList) {
  ASSERT_TRUE(BuildPerech(&Query, 1, 5, false));
  // Гараж has no counted line; Склад's own-schedule line prints its times, then its values;
  // Аптека's day without work is empty; the total is last.
  EXPECT_EQ(Rows(QStringLiteral("SectGrd, MnsName, PeriodGrd, TimeQnt, LstSum, Flg, No")),
            "Склад:Время работы:ПНД:ВСК|ул. Мира, 3-7, Ульяновск:объекта::08:00-17:30|"
            "А-касса:Кнопка:По графику:20:00-21:00:1:0|0,00:30,00:1:1|Б-зал:Пульт:Рабочее время:0,00:40,00:1:1|"
            "Итого по объекту::70,00:2:2|Аптека:Время работы:ПНД:ВСК|ул. Мира, 12, Ульяновск:объекта:|"
            "вход:Пульт:Круглосуточно:0,00:30,00:1:1|Итого по объекту::30,00:2:2|Итого по перечню::100,00:2:3");
  // The step's tax on the total, shared over value rows and object totals.
  EXPECT_EQ(Rows(QStringLiteral("Flg, No, TaxSum, TaxAllSum"), QStringLiteral("N")),
            "||1:0|1:1:6.0000:36.0000|1:1:8.0000:48.0000|2:2:14.0000:84.0000|||1:1:6.0000:36.0000|2:2:6.0000:36.0000|"
            "2:3:20.0000:120.0000");
  // Rate 20 and tax 20 can only come from the signed step in AgrHst, since the contract's own
  // header row holds zeros for both.
  EXPECT_EQ(Value(U("SELECT concat_ws(':', CorName, RecFIO, AgrNum, LstSum, TaxRate, TaxSum, TaxAllSum) FROM tmp_AHeader")),
            U("ООО Клиент:Сидоров С.С.:77:100.0000:20:20.0000:120.0000"));
}

TEST_F(PerechPrintTest, ByAddressTheTotalStaysLast) {
  ASSERT_TRUE(BuildPerech(&Query, 1, 5, false));
  // Under Address, Аптека at 12 precedes Склад at 3-7, which is the order of digits as text and
  // not of house numbers. N keeps the rows of one object in sequence, and the grand total must not
  // be drawn up among the objects.
  EXPECT_EQ(Rows(QStringLiteral("SectGrd, MnsName"), QStringLiteral("Address, N")),
            "Аптека|ул. Мира, 12, Ульяновск|вход:Пульт|Итого по объекту:|Склад|ул. Мира, 3-7, Ульяновск|А-касса:Кнопка||"
            "Б-зал:Пульт|Итого по объекту:|Итого по перечню:");
}

TEST_F(PerechPrintTest, NeverSignedContractPrintsItsPendingList) {
  // Step 0 takes the figures from AgrHdr: 50 with a tax of 10 per cent is 5, together 55.
  ASSERT_TRUE(BuildPerech(&Query, 2, 0, false));
  EXPECT_EQ(Value(U("SELECT concat_ws(':', LstSum, TaxRate, TaxSum, TaxAllSum) FROM tmp_AHeader")), U("50.0000:10:5.0000:55.0000"));
  // The line of a pending list has state 0, not the 21 wanted in the signed list, and still has to
  // be taken.
  EXPECT_EQ(Rows(QStringLiteral("SectGrd, MnsName, LstSum")),
            "Киоск:ВСК|ул. Мира, 1, Ульяновск|витрина:Пульт:50,00|Итого по объекту::50,00|Итого по перечню::50,00");
}

TEST_F(PerechPrintTest, AFailedBuildLeavesNoTableAndTheNextOneWorks) {
  // The hook receives the statements of the build, and the added division by zero makes the server
  // raise an error while they run.
  PerechHooks::ExtendBuild = [](QStringList& Sql) { Sql << QStringLiteral("SELECT 1/0;"); };
  EXPECT_ANY_THROW(BuildPerech(&Query, 1, 5, false));
  // to_regclass answers NULL for an unknown table instead of raising an error, so "<null>" means
  // that the table is gone.
  for (const QString& t : PerechTables()) EXPECT_EQ(Value(QStringLiteral("SELECT to_regclass('") + t.toLower() + QStringLiteral("')::text")), U("<null>")) << t.toStdString();
  PerechHooks::ExtendBuild = nullptr;
  ASSERT_TRUE(BuildPerech(&Query, 1, 5, false));
  // The second build meets the tables of the first. The count of 11 shows that they are replaced:
  // six rows for Склад, four for Аптека and the grand total, not twice that.
  ASSERT_TRUE(BuildPerech(&Query, 1, 5, false));
  EXPECT_EQ(Value(U("SELECT count(*) FROM tmp_Perechen")), U("11"));
}

TEST_F(PerechPrintTest, BandHeightsBySectorLength) {
  const struct {
    // The lengths sit on both sides of each limit: 60 still fits the lowest band and 61 needs the
    // next, and the same holds at 120, 180 and 240.
    int Length, Height;
  } cases[] = {{0, 16}, {60, 16}, {61, 30}, {120, 30}, {121, 40}, {180, 40}, {181, 52}, {240, 52}, {241, 64}};
  for (const auto& c : cases) EXPECT_EQ(TprPerechForm::BandHeightFor(c.Length), c.Height) << c.Length;
  // The minute keeps its leading zero: 17 * 256 + 5 is 17:05, not 17:5.
  EXPECT_EQ(PackedTimeText(17 * 256 + 5), U("17:05"));
}

// The window the clerk sees, its "Печать", and the appendix in the PDF.
TEST_F(PerechPrintTest, ShownAndPrintedAppendix) {
  TPrintToPdf toPdf;
  const QString pdf = toPdf.Temp.filePath(QStringLiteral("perech.pdf"));
  QString title;
  int rows = 0;
  // The handler runs inside ShowPerech, while the window and its tables exist. Title and row count
  // are copied out because the checks come after the window has gone.
  PerechHooks::ShowWindow = [&](TShowQueryForm* W) {
    W->show();
    QApplication::processEvents();
    title = W->windowTitle();
    rows = W->GetDataSet()->RecordCount();
    W->resize(1100, 420);
    amb::test::grabPng(W, amb::test::screensFolder() + QStringLiteral("/setl_perech_window.png"));
    // The file name is set just for this one print and cleared after it, so that a later print on
    // the same printer does not write to this file.
    toPdf.Box->Printer()->PdfFileName = pdf;
    QAction* print = nullptr;
    // The action is looked up by object name, so renaming BtnPerechPrint breaks this test while a
    // new caption does not.
    for (QAction* a : W->ButtonBar->actions())
      if (a->objectName() == QLatin1String("BtnPerechPrint")) print = a;
    ASSERT_NE(print, nullptr);
    print->trigger();
    toPdf.Box->Printer()->PdfFileName.clear();
  };
  ShowPerech(CurrentDatabaseName(), 1, 5);
  EXPECT_EQ(title, U("Перечень объектов по договору"));
  EXPECT_EQ(rows, 11);
  // The window took its tables with it.
  EXPECT_EQ(Value(U("SELECT to_regclass('tmp_perechen')::text")), U("<null>"));

  QString printed;
  // An ASSERT inside the helper ends only the helper; this wrapper stops the test as well, so that
  // no empty text is searched.
  ASSERT_NO_FATAL_FAILURE(ReadPdfText(pdf, printed));
  // The contract date is the header's BegDate, 15 January, while the list is valid from the
  // signing date, 1 February. The tax lines follow the step: 20 per cent on 100,00 gives 120,00.
  for (const char* part : {"ПЕРЕЧЕНЬ", "объектов согласно договора № 77 от 15 января 2025г.", "Клиент:", "Перечень действителен с 01 февраля 2025г.",
                           "Склад", "08:00-17:30", "А-касса", "По графику", "Итого по объекту:", "Всего по перечню:", "100,00", "НДС 20%",
                           "Всего с НДС", "120,00", "Компенсация за необоснованный вызов", "500,00", "Сидоров С.С.", "Клиентов К.К."})
    EXPECT_TRUE(printed.contains(U(part))) << part << "\n" << printed.toStdString();
  // The parties sign under their names, without stray quotes; an address keeps no empty parts.
  for (const char* stray : {"\":\"", "\"Охрана", ", ,"})
    EXPECT_FALSE(printed.contains(U(stray))) << stray << "\n" << printed.toStdString();
  // The list total is the footer's, never a detail row.
  EXPECT_FALSE(printed.contains(U("Итого по перечню:")));
  // A row's sums print with a comma, as its tax does.
  EXPECT_TRUE(printed.contains(QStringLiteral("70,00"))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(QStringLiteral("70.00"))) << printed.toStdString();
  // The picture is for looking at and is not checked. execute waits for the program to finish, so
  // the PDF is still in the temporary directory while it is read.
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-singlefile"), pdf,
                                                 amb::test::screensFolder() + QStringLiteral("/setl_perech_print")});
}

// Pending edits ask the list's start date first; cancelling prints nothing. Without tax the
// footer says so.
TEST_F(PerechPrintTest, PendingListAsksItsStartDate) {
  TPrintToPdf toPdf;
  const QString pdf = toPdf.Temp.filePath(QStringLiteral("pending.pdf"));
  // Contract 2 is seeded with a tax of 10 per cent; both fields go to zero so that the footer
  // takes its wording for no tax.
  Admin->Exec(U("UPDATE AgrHdr SET TaxSum=0, TaxRate=0 WHERE AgrKey=2"));
  // The list is built once, and both print calls below follow this one build, the cancelled one
  // and the completed one.
  ASSERT_TRUE(BuildPerech(&Query, 2, 0, false));
  QString asked;
  // Closing the window without OK is the refusal, and PrintPerech must report it by returning
  // false.
  amb::test::onModal([&](QWidget* W) {
    asked = W->windowTitle();
    W->close();
  });
  EXPECT_FALSE(PrintPerech(CurrentDatabaseName(), 2, 0));
  EXPECT_EQ(asked, U("Дата начала действия перечня"));
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormDate*>(W);
    ASSERT_NE(form, nullptr);
    // Contract 2 has no signing date, so the 1 December entered here is what the printed
    // "действителен с" has to show.
    form->eDate->SetDate(TDateTime::EncodeDate(2025, 12, 1));
    // The file name is set before OK is pressed, because printing goes on as soon as the date
    // window closes.
    toPdf.Box->Printer()->PdfFileName = pdf;
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(PrintPerech(CurrentDatabaseName(), 2, 0));
  toPdf.Box->Printer()->PdfFileName.clear();
  QString printed;
  ASSERT_NO_FATAL_FAILURE(ReadPdfText(pdf, printed));
  for (const char* part : {"Перечень действителен с 01 декабря 2025г.", "Киоск", "витрина", "НДС не облагается."})
    EXPECT_TRUE(printed.contains(U(part))) << part << "\n" << printed.toStdString();
  EXPECT_FALSE(printed.contains(U("Всего с НДС")));
}

}  // namespace

namespace {

// The manual service name: one window for the run; its name reaches the bill printing only
// while "Брать отсюда" is ticked, and a cancelled window leaves nothing behind.
TEST(ManualInputTest, NameReachesTheBillsOnlyWhileTicked) {
  // The cases share one form object, so ticks and text stay from case to case; each handler
  // therefore sets both fields anew.
  TFormManualInput& form = ManualInput();
  EXPECT_EQ(&form, &ManualInput());
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Ручной ввод наименования услуги"));
  // Accepted and ticked gives the name, accepted without the tick gives empty text, and a
  // cancelled window gives empty text even though the box was ticked in it.
  const struct {
    bool Tick;
    bool Ok;
    const char* Expected;
  } cases[] = {{true, true, "Охрана склада"}, {false, true, ""}, {true, false, ""}};
  for (const auto& c : cases) {
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormManualInput*>(W);
      ASSERT_NE(f, nullptr);
      f->ETakeHere->setChecked(c.Tick);
      f->EName->setPlainText(QString::fromUtf8("Охрана склада"));
      if (c.Ok) QTest::mouseClick(f->BtnOk, Qt::LeftButton);
      else f->BtnCancel->click();
    });
    // Ask tells how the window was closed, not whether a name applies: the unticked case returns
    // true and still leaves the name empty.
    EXPECT_EQ(form.Ask(), c.Ok);
    // The hook is tested before it is called, so an unset one ends the test with a plain failure.
    ASSERT_TRUE(ManualServiceName);
    EXPECT_EQ(ManualServiceName(), QString::fromUtf8(c.Expected)) << c.Tick << c.Ok;
  }
}

}  // namespace
