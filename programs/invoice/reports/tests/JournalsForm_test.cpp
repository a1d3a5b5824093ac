// The invoice journal on the real test cluster: its snapshot filled on a confirmed filter, the
// columns by direction, the totals, a deleted row, the budget, the order of numbers and both
// printed journals read back from PDF.
#include "FormPlacement.h"
#include "StatementFixture.h"

#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "JournalsForm.h"
#include "PrnGridStruct.h"
#include "PreviewForm.h"
#include "SystemPrinter.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>

namespace {

using namespace prtest;
using stmt::U;

// Outgoing 71 ("12", a sum and a tax), 72 ("7", no sum), 73 ("8", no tax, budget 5); incoming
// 81; 74 of April is outside the period.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, 'К11', 'ООО \"Вектор\"', 0), (12, 'К12', 'ООО \"Орбита\"', 0);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, NumTrb, DateTrb, DateRec, DateCom, SumPrc, TaxPaySum, SprPay, CodePay,"
    " SprRec, CodeRec, Comm, BudCode) VALUES"
    " (71, 0, '12', '2024-03-05', 'T1', '2024-03-01', '2024-03-04', NULL, 100, 5, 1, 11, 1, 90, 'первый', NULL),"
    " (72, 0, '7', '2024-03-05', 'T2', NULL, '2024-03-03', NULL, NULL, 3, 1, 12, 1, 90, NULL, NULL),"
    " (73, 0, '8', '2024-03-06', NULL, NULL, NULL, NULL, 40, NULL, 1, 11, 1, 90, NULL, 5),"
    " (74, 0, '9', '2024-04-06', NULL, NULL, NULL, NULL, 40, NULL, 1, 11, 1, 90, NULL, NULL),"
    " (81, 1, '3', '2024-03-10', '55', '2024-03-01', NULL, '2024-03-11', 200, 0, 1, 90, 1, 12, NULL, NULL);";

// Runs pdftotext with "-" as its output file, so the text arrives on standard output and no second
// file is made. simplified() turns every run of spaces and line breaks into one space, which is
// why the expected texts are single long lines. A run that exceeds 60 seconds fails the test but
// still returns whatever was read.
QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// Journal is a plain pointer to the window that Open hands over to Show, so it owns nothing. Each
// Open replaces it, and the helpers below read whichever window was opened last.
class JournalsFormTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  // Direction and period are set before the window is shown, and ConfirmFilter then fills the
  // snapshot from them. The period ends on 31 March, so invoice 74 of 6 April stays out of every
  // expected list.
  TJournalsForm* Open(int Direction) {
    auto w = std::make_unique<TJournalsForm>();
    w->FltFlgDir->Value = Variant(std::int64_t(Direction));
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    Journal = Show(std::move(w));
    ConfirmFilter();
    return Journal;
  }
  std::string Totals() {
    QStringList t;
    // The order is count, sum, tax, total. The spaces around the numbers in the expected strings
    // belong to the labels' own text, as only the bar is added here.
    for (QLabel* l : {Journal->EShowCount, Journal->ESumAll, Journal->ESumTax, Journal->ESumVT}) t << l->text();
    return t.join(QLatin1Char('|')).toStdString();
  }
  TJournalsForm* Journal = nullptr;
};

TEST_F(JournalsFormTest, SnapshotByDirectionWithColumnsAndTotals) {
  struct Case {
    int Direction;
    const char* Captions;
    const char* Rows;
    const char* Totals;
  };
  // An invoice without a sum lists 0 (shown blank, never null) and its total is the tax; 7 comes
  // before 12 and 8.
  const Case cases[] = {
      {0, "Дата|Номер|Корреспондент|Дата отгр.|Сумма|НСП|Всего|Примечание",
       "7|ООО \"Орбита\"|03.03.2024||3,00р|3,00р; 12|ООО \"Вектор\"|04.03.2024|100,00р|5,00р|105,00р; "
       "8|ООО \"Вектор\"|-|40,00р||40,00р",
       " 3 | 140,00 | 8,00 | 148,00 "},
      {1, "Дата|Номер|Дата счета|№ счета|Корреспондент|Дата пост.|Сумма|НСП|Всего|Примечание",
       "3|ООО \"Орбита\"|11.03.2024|200,00р||200,00р", " 1 | 200,00 | 0,00 | 200,00 "},
  };
  for (const Case& c : cases) {
    Open(c.Direction);
    EXPECT_EQ(Captions(Journal->Grid), c.Captions) << c.Direction;
    // DateCom depends on the direction: outgoing 72 shows its DateRec, 3 March, while incoming 81
    // shows its DateCom, 11 March. Name is the other side of the invoice, the payer of an outgoing
    // one and the receiver of an incoming one. A NULL reads "-" and a zero reads as an empty cell.
    EXPECT_EQ(Rows({QStringLiteral("NumReg"), QStringLiteral("Name"), QStringLiteral("DateCom"), QStringLiteral("SumAll"),
                    QStringLiteral("SumTax"), QStringLiteral("SumVT")}),
              c.Rows)
        << c.Direction;
    // For the outgoing case the sums are 100 + 40 = 140 and the taxes 5 + 3 = 8, together 148;
    // invoice 72 adds only its tax.
    EXPECT_EQ(Totals(), c.Totals) << c.Direction;
  }
  // The supplier's invoice of an incoming one, its number right-aligned to 10.
  TField* num = Journal->GetDataSet()->FieldByName(QStringLiteral("NumTrb"));
  // The loop ended on the incoming direction, so the data set holds the single invoice 81, whose
  // stored number is '55'.
  EXPECT_EQ(num->AsString().toStdString(), "        55");
  EXPECT_EQ(Journal->windowTitle().toStdString(), "Журнал учета Счет-Фактур");
  // The same window turned to the other direction keeps its columns apart under its sub-type.
  Open(0);
  // Here the filter changes in an open window, unlike in Open, so the columns have to be rebuilt
  // by the confirmation alone.
  Journal->FltFlgDir->Value = Variant(std::int64_t(1));
  ConfirmFilter();
  EXPECT_EQ(Journal->GetFormSubType().toStdString(), "1");
  EXPECT_EQ(Captions(Journal->Grid), cases[1].Captions);
  Open(0);
  Journal->resize(1000, 300);
  amb::test::grabPng(Journal, amb::test::screensFolder() + QStringLiteral("/JournalsForm.png"));
}

TEST_F(JournalsFormTest, DeleteDropsTheRowFromTheSnapshotOnly) {
  Open(0);
  // View opens the invoice's own window on the invoice.
  ASSERT_TRUE(Journal->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(73), {}));
  QString viewed;
  // The handler is registered before the press because the invoice window is modal. It notes the
  // window's class and closes it, which lets Press return.
  amb::test::onModal([&](QWidget* W) {
    viewed = QString::fromLatin1(W->metaObject()->className());
    W->close();
  });
  Press(actView);
  EXPECT_EQ(viewed.toStdString(), "TFormBill");
  ASSERT_TRUE(Journal->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(71), {}));
  // The current row is 71, so its 100 and 5 leave the totals: 140 - 100 = 40, 8 - 5 = 3, together
  // 43. The bill table itself must still hold the invoice.
  Press(actDelete);
  EXPECT_EQ(Rows({QStringLiteral("KeyBill")}), "72; 73");
  EXPECT_EQ(Totals(), " 2 | 40,00 | 3,00 | 43,00 ");
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM bill WHERE keybill=71")), QStringLiteral("1"));
  Journal->Reopen();
  EXPECT_EQ(Rows({QStringLiteral("KeyBill")}), "72; 73") << "a refresh keeps the snapshot";
  ConfirmFilter();
  EXPECT_EQ(Rows({QStringLiteral("KeyBill")}), "72; 71; 73") << "a confirmed filter brings it back";

  // The table's name is copied while the window is open, since the check after close() needs it to
  // show that the session table went with the window.
  const QString table = Journal->JournalTable();
  EXPECT_TRUE(SessionHas(table));
  Journal->close();
  EXPECT_FALSE(SessionHas(table));
}

TEST_F(JournalsFormTest, ChosenBudgetListsOnlyItsInvoicesAndNamesIt) {
  Sql("DELETE FROM BuhSrcFin WHERE Id=5; INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (5, 'Б5', 'Областной', 0)");
  BilBudgetsInUse = [] { return true; };
  // The choice of budget is remembered in the settings store: one of this case's own.
  QTemporaryDir settings;
  ASSERT_TRUE(OpenSettingsStore(settings.path()));
  // Must follow the opening of the store, where the choice is kept. Only invoice 73 carries budget
  // 5; 71 and 72 have NULL there and drop out of the list.
  SetCurrentBudCode(5);
  Open(0);
  EXPECT_EQ(Rows({QStringLiteral("KeyBill")}), "73");
  EXPECT_EQ(WindowCaptionLines(Journal).toStdString(), "Журнал учета Счет-Фактур\r(Областной)");
  // The chosen budget lives outside the window, so it is put back to 0 by hand.
  SetCurrentBudCode(0);
}

TEST_F(JournalsFormTest, PrintedJournalsInPdf) {
  stmt::TPdfPrinting printing;
  QTemporaryDir temp;
  struct Case {
    int Direction;
    const char* Expected;
  };
  // The expected text follows the page line by line, so a heading of two lines is split: "Дата
  // отгрузки" has the other headings between its words. Unlike the grid, print writes zeros out:
  // 72 without a sum and 73 without a tax give 0,00.
  const Case cases[] = {
      {0, "Журнал учета Счет-Фактур (исходящих). За период с 01 марта 2024г. по 31 марта 2024г. Номер Дата Дата "
          "Наименование организации Сумма Налог Всего Примечание отгрузки c продаж 7 05.03.2024 03.03.2024 ООО \"Орбита\" 0,00 3,00 3,00 "
          "12 05.03.2024 04.03.2024 ООО \"Вектор\" 100,00 5,00 105,00 первый 8 06.03.2024 ООО \"Вектор\" 40,00 0,00 40,00 "
          "Итого: 140,00 8,00 148,00"},
      {1, "Журнал учета Счет-Фактур (входящих). За период с 01 марта 2024г. по 31 марта 2024г. Дата и № Рег. дата и Дата "
          "Наименование организации Сумма Налог Всего Примечание документа номер поступ. c продаж 01.03.2024 10.03.2024 11.03.2024 "
          "ООО \"Орбита\" 200,00 0,00 200,00 55 3 Итого: 200,00 0,00 200,00"},
  };
  for (const Case& c : cases) {
    Open(c.Direction);
    const QString pdf = temp.filePath(QStringLiteral("journal%1.pdf").arg(c.Direction));
    // The file name is set just before the print and cleared right after it, so only this journal
    // goes into this PDF.
    printing.Box->Printer()->PdfFileName = pdf;
    Journal->NJPrint->trigger();
    printing.Box->Printer()->PdfFileName.clear();
    EXPECT_EQ(PdfText(pdf).toStdString(), c.Expected) << c.Direction;
  }
  // The window belongs to the fixture and would outlive the local printing object, so it is
  // destroyed here first.
  Window.reset();
}

}  // namespace
