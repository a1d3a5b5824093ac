// The turnover statement by accruals on the real test cluster: accrual months of invoices, whole
// months of payments, the four sign cases, kind 1 swapping the two balance pairs, the rows that
// come to nothing left out, the totals panel and the printed form read back from its PDF.
#include "StatementFixture.h"

#include "AmbPreviewBox.h"
#include "DateTexts.h"
#include "FltNumeric.h"
#include "GridObByNach.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>

namespace {

using namespace prtest;
using stmt::U;

// Outgoing kind, March 2024. Альфа (31): February's invoice 100 paid in February: balanced before
// and silent within. Бета (32): +30 and -30 in March. Гамма (33): an invoice registered in March
// but accrued in February (40), paid 10 in February, an invoice registered in April accrued in
// March (70). Дельта (34): an invoice of March with an unset accrual year (50), paid 200 on the
// evening of March 31. Ф35 (35): an incoming invoice of 80 in March, seen only by kind 1.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (31, 32, 33, 34, 35, 90);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (31, '31', 'Альфа', 0), (32, '32', 'Бета', 0), (33, '33', 'Гамма', 0),"
    " (34, '34', 'Дельта', 0), (35, '35', 'Ф35', 0), (90, '90', 'Учреждение', 0);"
    "INSERT INTO bill (keybill, FlgDir, DateReg, pMonth, pYear, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (61, 0, '2024-02-05', NULL, NULL, 100, 1, 31, 1, 90), (62, 0, '2024-03-05', NULL, NULL, 30, 1, 32, 1, 90),"
    " (63, 0, '2024-03-06', NULL, NULL, -30, 1, 32, 1, 90), (64, 0, '2024-03-15', 2, 2024, 40, 1, 33, 1, 90),"
    " (65, 0, '2024-04-02', 3, 2024, 70, 1, 33, 1, 90), (66, 0, '2024-03-20', 3, 0, 50, 1, 34, 1, 90),"
    " (67, 1, '2024-03-21', NULL, NULL, 80, 1, 90, 1, 35);"
    "INSERT INTO pay (keypay, FlgDir, DateReg, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (71, 0, '2024-02-06', 100, 1, 31, 1, 90), (72, 0, '2024-02-20', 10, 1, 33, 1, 90), (73, 0, '2024-03-31 20:00', 200, 1, 34, 1, 90);";

QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

class GridObByNachTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  TGridObByNach* Open(int Kind) {
    Bil->FlgDirBill = Kind;
    auto w = std::make_unique<TGridObByNach>();
    const double march = TDateTime::EncodeDate(2024, 3, 1).Value();
    w->FltPeriod->SetMinValue(march);
    w->FltPeriod->SetMaxValue(march);
    if (w->FltCou) w->FltCou->SetIsOn(false);
    return Show(std::move(w));
  }
  std::string List() {
    return Rows({QStringLiteral("shifr"), QStringLiteral("name"), QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4"),
                 QStringLiteral("s5"), QStringLiteral("s6")});
  }
  std::string Totals(TGridObByNach* W) {
    QStringList out;
    for (QLineEdit* e : W->Edit) out << e->text();
    return out.join(QLatin1Char('|')).toStdString();
  }
};

TEST_F(GridObByNachTest, BalancesByKindAgainstHandFigures) {
  struct Case {
    const char* Why;
    int Kind;
    const char* Rows;
    const char* Totals;
  };
  // The list leaves zeros blank. Гамма owed 30 before March (accrued 40, paid 10), accrued 70 more: closing debit 100. Дельта
  // accrued 50 and paid 200: closing credit 150. Альфа and Бета come to nothing.
  const Case cases[] = {
      {"outgoing kind", 0, "33|Гамма|30,00р||70,00р||100,00р|; 34|Дельта|||50,00р|200,00р||150,00р",
       "30,00|0,00|120,00|200,00|100,00|150,00"},
      {"kind 1 swaps debit and credit of both balances, never accrued and paid", 1, "35|Ф35|||80,00р|||80,00р",
       "0,00|0,00|80,00|0,00|0,00|80,00"},
  };
  for (const Case& c : cases) {
    TGridObByNach* w = Open(c.Kind);
    EXPECT_EQ(List(), c.Rows) << c.Why;
    EXPECT_EQ(Totals(w), c.Totals) << c.Why;
    EXPECT_EQ(w->windowTitle(), U("Оборотная ведомость за Март 2024г.")) << c.Why;
    EXPECT_TRUE(SessionHas(w->OborotTable())) << "the rows live with the window";
    for (const QString& t : TGridObByNach::WorkTables()) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
  }
  // A period of two months counts whole months: Гамма's April invoice is accrued in March still,
  // and the caption names both months.
  TGridObByNach* w = Open(0);
  w->FltPeriod->SetMaxValue(TDateTime::EncodeDate(2024, 4, 10).Value());
  w->Reopen();
  EXPECT_EQ(w->windowTitle(), U("Оборотная ведомость за период с марта 2024г. по Апрель 2024г."));
  const QString table = w->OborotTable();
  w->close();
  EXPECT_FALSE(SessionHas(table)) << "dropped when the window closes";
}

TEST_F(GridObByNachTest, PrintedStatementInPdf) {
  {
    stmt::TPdfPrinting printing;
    QTemporaryDir temp;
    Open(0);
    const QString pdf = temp.filePath(QStringLiteral("oborot.pdf"));
    printing.Box->Printer()->PdfFileName = pdf;
    Press(actChange);
    printing.Box->Printer()->PdfFileName.clear();
    EXPECT_EQ(PdfText(pdf).toStdString(),
              (U("Оборотная ведомость за Март 2024г. Отпечатано ") + DateTextLong(TDateTime::Today()) +
               U(" Шифр Корреспондент Остаток на 01.03.2024г. Обороты за Март Остаток на 01.04.2024г. Дебет Кредит Дебет Кредит Дебет Кредит "
                 "33 Гамма 30,00 0,00 70,00 0,00 100,00 0,00 34 Дельта 0,00 0,00 50,00 200,00 0,00 150,00 "
                 "Итого: 30,00 0,00 120,00 200,00 100,00 150,00 -1-"))
                  .toStdString());
    Window.reset();
  }

  // December closes on the first of January of the next year.
  TPrObByNach form;
  form.DateBeg = QDate(2023, 12, 1);
  form.DateEnd = QDate(2023, 12, 31);
  form.TitlePPBeforePrint();
  EXPECT_EQ(form.EndDate->Caption(), U("Остаток на 01.01.2024г."));
  EXPECT_EQ(form.CurDate->Caption(), U("Обороты за Декабрь"));
}

}  // namespace
