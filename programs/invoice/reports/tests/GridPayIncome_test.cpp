// The incomes and expenses list on the real test cluster: quarter rows and running totals, the
// workstation of origin, and the renumbering driven through its button and dialog.
#include "StatementFixture.h"

#include "AmbDBGridView.h"
#include "FltNumeric.h"
#include "FormGetRenum.h"
#include "GridPayIncome.h"
#include "FldEdit.h"

#include <QtWidgets/QLabel>

namespace {

// 2024: П1 (income 100.00, through a cash order) and П2 (expense 40.00, through a bank order)
// in the first quarter, П3 (income 30.00) in the second, none in the third, П5 (expense 10.00)
// in the fourth.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0);"
    "DELETE FROM reference WHERE code = 391;"
    "INSERT INTO reference (code, type, shifr, name) VALUES (391, 'платежи', 'ПП', 'Платежка');"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, NumRec, DateRec, CodeType, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (61, 700, 0, 0, '3', '2024-02-10', 'П1', '2024-02-09', 391, 100, 1, 11, 1, 90),"
    " (62, 701, 1, 0, '1', '2024-03-01', 'П2', '2024-03-01', 391, 40, 1, 90, 1, 12),"
    " (63, 0, 0, 0, '2', '2024-04-05', 'П3', NULL, 391, 30, 1, 11, 1, 90),"
    " (64, 0, 1, 0, '5', '2024-10-01', 'П5', '2024-10-01', 391, 10, 1, 90, 1, 12);"
    "DELETE FROM KASSORDER WHERE code = 800; DELETE FROM BANKDORDER WHERE code = 801;"
    "INSERT INTO KASSORDER (code, KeyPay) VALUES (800, 700);"
    "INSERT INTO BANKDORDER (code, KeyPay) VALUES (801, 701);";

const QStringList kFields{QStringLiteral("NumReg"), QStringLiteral("NumRec"), QStringLiteral("CorName"), QStringLiteral("TypName"),
                          QStringLiteral("SumIn"), QStringLiteral("SumOut")};

class GridPayIncomeTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
    TGridPayIncome::RenumStart = 0;
    TGridPayIncome::RenumStep = 0;
  }
  TGridPayIncome* Open() {
    auto w = std::make_unique<TGridPayIncome>();
    w->ApplySectionFilters();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 1, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 12, 31).Value());
    return Show(std::move(w));
  }
  std::string Numbers() {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(keypay||'='||NumReg, ',' ORDER BY keypay) FROM pay")});
    return q.Fields(0)->AsString().toStdString();
  }
  // Marks the rows at Rows (0-based, list order), then presses "Перенумеровать" and answers
  // the dialog with Start and Step.
  // With Refused set, the error window that follows is answered too and Refused says it came.
  void Renumber(TGridPayIncome* W, std::initializer_list<int> Rows, int Start, int Step, bool* Refused = nullptr) {
    TDataSet* ds = W->GetDataSet();
    W->Grid->SelectedRows().Clear();
    for (int r : Rows) {
      ds->First();
      for (int i = 0; i < r; ++i) ds->Next();
      W->Grid->SelectedRows().SetCurrentRowSelected(true);
    }
    ds->First();
    amb::test::onModal([Start, Step](QWidget* Dialog) {
      auto* form = qobject_cast<TFormGetRenum*>(Dialog);
      if (!form) {
        Dialog->close();
        return;
      }
      form->eBeg->setText(QString::number(Start));
      form->eInc->setText(QString::number(Step));
      form->BtnOk->click();
    });
    if (Refused)
      amb::test::onModal([Refused](QWidget* Dialog) {
        *Refused = true;
        Dialog->close();
      });
    Press(actChange);
  }
};

TEST_F(GridPayIncomeTest, QuartersAndRunningTotals) {
  TGridPayIncome* w = Open();
  // The third quarter has no payment: no total and no running total; the first has no
  // running total.
  EXPECT_EQ(Rows(kFields),
            "1|П2 от 01.03.2024 АРМ: Банк|Орбита|Платежка||40,00р; "
            "3|П1 от 09.02.2024 АРМ: Касса|Вектор|Платежка|100,00р|; "
            "-|-|-|Итого за I квартал 2024 г.|100,00р|40,00р; "
            "2|П3|Вектор|Платежка|30,00р|; "
            "-|-|-|Итого за II квартал 2024 г.|30,00р|; "
            "-|-|-|Итого за полугодие 2024 г.|130,00р|40,00р; "
            "5|П5 от 01.10.2024|Орбита|Платежка||10,00р; "
            "-|-|-|Итого за IV квартал 2024 г.||10,00р; "
            "-|-|-|Итого за 2024 год|130,00р|50,00р");
  // The counters count the payments, not the total rows.
  EXPECT_EQ(w->LShowCount->text().toStdString(), "Платежей: 4  ");
  EXPECT_EQ(w->LSumIn->text().toStdString(), "Доходы: 130,00  ");
  EXPECT_EQ(w->LSumOut->text().toStdString(), "Расходы: 50,00  ");
  EXPECT_FALSE(SessionHas(TGridPayIncome::WorkTable()));
  EXPECT_EQ(TGridPayIncome::TotalText(2, 2024, 3), "Итого за 9 месяцев 2024 г.");
  EXPECT_EQ(w->BtnChange->text().toStdString(), "Перенумеровать");
}

TEST_F(GridPayIncomeTest, RenumberingSkipsTotalsAndIsAllOrNothing) {
  TGridPayIncome* w = Open();
  // Rows 0, 1 and 3 are payments, row 2 the first quarter's total.
  Renumber(w, {0, 1, 2, 3}, 5, 2);
  EXPECT_EQ(Numbers(), "61=7,62=5,63=9,64=5");
  EXPECT_EQ(TGridPayIncome::RenumStart, 5);
  EXPECT_EQ(TGridPayIncome::RenumStep, 2);

  // A payment that refuses its number leaves every number as it was.
  Sql("CREATE OR REPLACE FUNCTION public.f153_refuse() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN IF NEW.keypay = 64 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER f153_refuse BEFORE UPDATE ON pay FOR EACH ROW EXECUTE FUNCTION public.f153_refuse();");
  w = static_cast<TGridPayIncome*>(Window.get());
  w->Reopen();
  TDataSet* ds = w->GetDataSet();
  int rows = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) ++rows;
  bool refused = false;
  Renumber(w, {0, 1, 3, 6}, 20, 1, &refused);
  EXPECT_TRUE(refused);
  EXPECT_EQ(Numbers(), "61=7,62=5,63=9,64=5");
  Sql("DROP TRIGGER f153_refuse ON pay; DROP FUNCTION public.f153_refuse();");
  EXPECT_EQ(rows, 9);
}

}  // namespace
