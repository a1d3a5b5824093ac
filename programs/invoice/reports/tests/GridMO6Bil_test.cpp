// Memorial order 6 on the real test cluster: balances, turnovers by kind and the folding of
// single documents against hand figures.
#include "StatementFixture.h"

#include "AmbDBGridView.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridMO6Bil.h"

#include <QtWidgets/QScrollBar>

namespace {

// March 2024. Вектор: invoices 71 (kind СЧ, 100.00) and 72 (no kind, 40.00); Орбита: February's
// invoice of 100.00 and the incoming payment П1 of 150.00 (kind СЧ) late on March's last day; Груз: only January's
// 30.00; Заря: only 0.004; Сфера: March's invoice wholly reversed.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12, 13, 14, 15);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0), (13, '13', 'Сфера', 0),"
    " (14, '14', 'Груз', 0), (15, '15', 'Заря', 0);"
    "DELETE FROM reference WHERE code IN (392);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (392, 'счета', 'СЧ', 'Счет');"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, CodeType, SumPrc, SumStr, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (71, 0, '1', '2024-03-05', 392, 100, NULL, 1, 11, 1, 90),"
    " (72, 0, '2', '2024-03-06', 0, 40, 0, 1, 11, 1, 90),"
    " (73, 0, '3', '2024-03-07', 392, 20, 20, 1, 13, 1, 90),"
    " (74, 0, '4', '2024-02-10', 392, 100, NULL, 1, 12, 1, 90),"
    " (75, 0, '5', '2024-01-15', 392, 30, NULL, 1, 14, 1, 90),"
    " (76, 0, '6', '2024-01-20', 392, 0.004, NULL, 1, 15, 1, 90);"
    "INSERT INTO pay (keypay, FlgDir, NumReg, DateReg, CodeType, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (61, 0, 'П1', '2024-03-31 15:30', 392, 150, 1, 12, 1, 90);";

const QStringList kFields{QStringLiteral("Korr"),  QStringLiteral("NumDoc"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"),
                          QStringLiteral("Db0"),   QStringLiteral("Db392"),  QStringLiteral("DbObor"), QStringLiteral("Cr392"),
                          QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd")};

class GridMO6BilTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  TGridMO6Bil* Open(bool Dir0, bool Dir1) {
    auto w = std::make_unique<TGridMO6Bil>();
    w->ApplySectionFilters(true);
    for (TFltBits* f : {w->FltBilDir, w->FltPayDir}) {
      f->SetItemChecked(0, Dir0);
      f->SetItemChecked(1, Dir1);
    }
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    return Show(std::move(w));
  }
};

TEST_F(GridMO6BilTest, BalancesTurnoversAndFolding) {
  TGridMO6Bil* w = Open(true, true);
  // Вектор keeps its two documents under it; Орбита's one payment folds into its row and its
  // debit of 100.00 against 150.00 paid closes at a credit of 50.00; Груз stands on its opening
  // balance alone; Заря's 0.004 and Сфера's reversed invoice are gone.
  EXPECT_EQ(Rows(kFields),
            "Вектор|-|-|-|40,00р|100,00р|140,00р|-|-|140,00р|-; "
            "Вектор|1|-|-|-|100,00р|100,00р|-|-|-|-; "
            "Вектор|2|-|-|40,00р|-|40,00р|-|-|-|-; "
            "Груз|-|30,00р|-|-|-|-|-|-|30,00р|-; "
            "Орбита|П1|100,00р|-|-|-|-|150,00р|150,00р|-|50,00р; "
            "ИТОГО|-|130,00р|-|40,00р|100,00р|140,00р|150,00р|150,00р|170,00р|50,00р");
  // One kind on both sides gives two columns; the documents without a kind are headed "***".
  EXPECT_EQ(Captions(w->Grid),
            "Шифр|Лиц.счет|Наименование поставщика|Грузополучатель/\n Грузоотправитель|Лиц.счет|Дата|Номер документа|дебет|кредит|***|СЧ|сумма|СЧ|сумма|дебет|кредит");
  // The shifr shows on correspondent rows only (the total row has none).
  EXPECT_EQ(Rows({QStringLiteral("Shifr")}), "11; ; ; 14; 12; -");
  for (const QString& t : TGridMO6Bil::WorkTables()) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
  EXPECT_EQ(w->windowTitle().toStdString(), "Журнал операций расчетов с поставщиками и подрядчиками (по типам) " +
                                                PeriodText(false, TDateTime::EncodeDate(2024, 3, 1), TDateTime::EncodeDate(2024, 3, 31)).toStdString());
  w->resize(1800, 330);
  amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/GridMO6Bil.png"));
  // The columns up to the supplier stay while the sums scroll.
  w->resize(700, 330);
  w->Grid->horizontalScrollBar()->setValue(w->Grid->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(FixedCaptions(w->Grid), "Шифр|Лиц.счет|Наименование поставщика");
  EXPECT_TRUE(w->Grid->FrozenView()->isVisible());
  amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/GridMO6Bil_scrolled.png"));
}

TEST_F(GridMO6BilTest, DirectionsDecideTheDocuments) {
  struct Case {
    bool Dir0, Dir1;
    const char* Rows;
  };
  // Without a direction nothing is read but the total row; with direction 1 alone nothing of
  // the fixture counts either, since every document of it is of direction 0.
  const Case cases[] = {{false, false, "ИТОГО|-|-|-|-|-|-|-|-|-|-"}, {false, true, "ИТОГО|-|-|-|-|-|-|-|-|-|-"}};
  for (const Case& c : cases) {
    Open(c.Dir0, c.Dir1);
    EXPECT_EQ(Rows({QStringLiteral("Korr"), QStringLiteral("NumDoc"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"),
                    QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd"), QStringLiteral("Shifr"), QStringLiteral("Cargo"),
                    QStringLiteral("DateDoc")}),
              c.Rows)
        << c.Dir0 << c.Dir1;
  }
}

}  // namespace
