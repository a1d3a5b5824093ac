// The turnover statement of accountable persons over the report period, on cards and
// documents of the real test cluster.
#include "ArmFixture.h"
#include "DataSet.h"
#include "GuiTest.h"
#include "OborotTable.h"
#include "RspReportPeriod.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

class OborotTableTest : public ArmTest {
protected:
  void SetUp() override {
    ArmTest::SetUp();
    // Akimov: a card and documents either side of April; Belova: no card, a return in March;
    // Vasin: a card of 0 and nothing else; budget 2 is not the current one.
    Admin->Exec(U("INSERT INTO RSPCARD (CodeEmp, BudCode, Reg, SumRest, DateRest) VALUES"
                  " (9001, 1, 20, 100, '2024-03-01'), (9003, 1, 20, 0, '2024-01-01'), (9001, 2, 20, 500, '2024-01-01');"
                  "INSERT INTO RSPDOC (CodeEmp, BudCode, Reg, FlgDir, SumDoc, DateReg) VALUES"
                  " (9001, 1, 20, 0, 50, '2024-03-10'), (9001, 1, 20, 1, 30, '2024-04-05 14:30'),"
                  " (9001, 1, 20, 0, 7, '2024-02-20'),"
                  " (9002, 1, 20, 1, 80, '2024-03-01'), (9001, 2, 20, 0, 999, '2024-04-10'), (9002, 1, 20, 0, 1500, '2024-04-15');"));
    Saved = ReportPeriod();
  }
  void TearDown() override {
    ReportPeriod() = Saved;
    ArmTest::TearDown();
  }
  // The rows as "name: six sums".
  static QStringList Rows(TFormOborotTable& W) {
    QStringList rows;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList sums;
      for (const char* f : {"DbBeg", "CrBeg", "DbOb", "CrOb", "DbEnd", "CrEnd"}) {
        TField* field = ds->FieldByName(QLatin1String(f));
        sums << QString::number(field->IsNull() ? 0.0 : field->AsCurrency().ToDouble(), 'f', 2);
      }
      rows << ds->FieldByName(QStringLiteral("EmpName"))->AsString().section(QLatin1Char(' '), 0, 0) + QStringLiteral(": ") +
                  sums.join(QLatin1Char(' '));
    }
    return rows;
  }
  TRspReportPeriod Saved;
};

// The opening balance is the card's plus the documents from its date to the period start (the
// earlier document before the card counts nothing); a negative one is a credit; a person without
// movement or balance is absent; the other budget stays out.
TEST_F(OborotTableTest, BalancesAndTurnoverOfThePeriod) {
  ReportPeriod() = {D(2024, 4, 1), D(2024, 4, 30)};
  TFormOborotTable w;
  w.show();
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Rows(w), (QStringList{U("Акимов: 150.00 0.00 0.00 30.00 120.00 0.00"), U("Белова: 0.00 80.00 1500.00 0.00 1420.00 0.00")}));
  EXPECT_TRUE(w.windowTitle().startsWith(U("Оборотная ведомость "))) << w.windowTitle().toStdString();
  EXPECT_EQ(w.LTotals->text(), U(" Итого: 150,00   80,00   1\u00a0500,00   30,00   1\u00a0540,00   0,00"));
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM pg_class WHERE relname = 'tmp_oborot' AND relpersistence = 't'")), QStringLiteral("0"))
      << "the work table is dropped once the list is open";

  // March: the card, the issue in the period, the return before any card of Belova's.
  ReportPeriod() = {D(2024, 3, 1), D(2024, 3, 31)};
  TFormOborotTable march;
  march.show();
  march.Reopen();
  EXPECT_EQ(Rows(march), (QStringList{U("Акимов: 100.00 0.00 50.00 0.00 150.00 0.00"), U("Белова: 0.00 0.00 0.00 80.00 0.00 80.00")}));
}

}  // namespace
