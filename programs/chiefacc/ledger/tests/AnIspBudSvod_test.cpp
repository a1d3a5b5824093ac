// The summary of the departments' budget execution analyses on the real test cluster.
#include "AmbDBGridView.h"
#include "BuhRepParams.h"
#include "DataSet.h"
#include "GridAnIspBudSvod.h"
#include "GuiTest.h"
#include "LedgerFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

namespace {

using namespace ledgertest;

// Checks the summary grid on a small hand-made set of saved analyses whose sums can be worked out
// by hand. Every test begins with the same rows and the first half of 2013 as the report period.
class AnIspBudSvodTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    SetCurrentBudCode(0);
    // C8 expired the day before the period starts. The two rows with 999 must never be counted:
    // one belongs to period 1, the other is a stored total of department 0.
    Admin->Exec(U("TRUNCATE BuhAnIspBud, BuhSetCbcAcc, CBCRef, BuhSetAnIspBud;"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_04, Acc304_06) VALUES ('P1','304.04','304.06');"
                  "INSERT INTO CBCRef (Shifr, Name, EndDate) VALUES ('C1','Живой',NULL), ('C8','Истекший','2012-12-31');"
                  "INSERT INTO BuhSetCbcAcc (Plan_Id, CBC, COSGU, Acc, CosGuStr) VALUES ('P1','C1','211','302.11','213');"
                  "INSERT INTO BuhAnIspBud (Reg,RegName,CYear,CMonth,CBC,COSGU,Acc,DT,Kt304,S401) VALUES"
                  " (7,'Отдел 7',2013,2,'C1','211','302.11',10,100,90), (7,'Отдел 7',2013,2,'C1','211','',0,5,0),"
                  " (8,'Отдел 8',2013,2,'C1','211','302.11,201.34',0,50,50), (8,'Отдел 8',2013,2,'C1','213','',0,20,0),"
                  " (8,'Отдел 8',2013,2,'C8','211','',0,3,3), (7,'Отдел 7',2013,1,'C1','211','',0,999,0),"
                  " (0,'ИТОГОВАЯ',2013,2,'C1','211','',0,999,0);"));
    // These accessors return references to a shared period, so it is set anew for each test.
    BuhRepDateBeg() = TDateTime::EncodeDate(2013, 1, 1);
    BuhRepDateEnd() = TDateTime::EncodeDate(2013, 6, 30);
  }
  static QStringList Rows(TDataSet* Ds) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      QStringList cells;
      for (const char* f : {"NN", "CBC", "COSGU", "Acc", "Kt304", "S401", "CGS", "Chk", "CbcOld"}) {
        TField* fl = Ds->FieldByName(QLatin1String(f));
        // A null cell becomes '-', which keeps it apart from an empty text.
        cells << (fl->IsNull() ? QStringLiteral("-") : fl->AsString().trimmed());
      }
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
};

// Department 0 sums every department (never a report's total rows), the Acc variants of a code
// make one line, an expired code stays struck out; department 8 alone.
TEST_F(AnIspBudSvodTest, SumsDepartmentsIntoOneLinePerCode) {
  // For all departments, C1 with 211 gives Kt304 100 + 5 + 50 = 155 and S401 90 + 0 + 50 = 140.
  // The total is 155 + 20 + 3 = 178. Chk agrees with DT + Kt304 - S401 over 211 and 213 together:
  // 10 + 175 - 140 = 45. It stands on both lines but enters the total once. For department 8 the
  // same sum is 0 + 70 - 50 = 20.
  struct Case {
    int Reg;
    QStringList Rows;
  } cases[] = {{0,
                {U("0|C1|211|302.11|155|140|213|45|-"), U("0|C1|213|-|20|0|213|45|-"), U("0|C8|211|-|3|3|-|0|1"),
                 U("2|-|-|-|178|143|-|45|-")}},
               {8, {U("0|C1|211|302.11|50|50|213|20|-"), U("0|C1|213|-|20|0|213|20|-"), U("0|C8|211|-|3|3|-|0|1"), U("2|-|-|-|73|53|-|20|-")}}};
  for (const Case& c : cases) {
    TGridAnIspBudSvod w;
    w.Year = 2013;
    w.Period = 2;
    w.Reg = c.Reg;
    // Reg 0 goes together with AllRegs; a single department clears the flag.
    w.AllRegs = c.Reg == 0;
    w.Reopen();
    EXPECT_EQ(Rows(w.GetDataSet()), c.Rows) << c.Reg;
    // The picture and the column checks need a shown window and are done once, for the fuller
    // case.
    if (c.Reg == 0) {
      w.resize(1000, 220);
      w.show();
      QApplication::processEvents();
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_budget_analysis_summary.png")));
      // A title section a column, the five code columns fixed.
      EXPECT_EQ(w.Grid->HeaderSections().Count(), w.Grid->Columns().Count());
      ASSERT_NE(w.Grid->FrozenView(), nullptr);
      QStringList fixed;
      // The frozen view knows all the grid's columns and hides those that are not fixed, so the
      // visible ones are the fixed ones.
      for (int col = 0; col < w.Grid->Columns().Count(); ++col)
        if (!w.Grid->FrozenView()->isColumnHidden(col)) fixed << w.Grid->Columns()[col]->FieldName();
      EXPECT_EQ(fixed.join(QLatin1Char(',')), QStringLiteral("PPP,FKR,KCSR,KVR,COSGU"));
    }
  }
}

// "Отдел" offers the departments of the saved analyses after an empty line for all of them;
// the one chosen narrows the summary and names itself in the caption, and all departments again
// take the name away.
TEST_F(AnIspBudSvodTest, DepartmentChosenInTheFilterNamesTheCaption) {
  TGridAnIspBudSvod w;
  // Runs the filter dialog once and reopens the list. The ASSERT macros inside leave only the
  // lambda they stand in, not the whole test.
  const auto filter = [&w](const QString& Department, QStringList* Offered) {
    // The handler must be in place before EditFilter, which blocks while the dialog is open.
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormFltAnIspBudSvod*>(W);
      ASSERT_NE(f, nullptr);
      if (Offered)
        for (int i = 0; i < f->EReg->count(); ++i) *Offered << f->EReg->itemText(i);
      f->ECYear->setValue(2013);
      // The buttons count from 0, so index 1 is the half-year, the period in which department 8
      // has rows.
      QTest::mouseClick(f->RGPeriod[1], Qt::LeftButton);
      f->EReg->setCurrentIndex(f->EReg->findText(Department));
      QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
    });
    ASSERT_TRUE(w.EditFilter());
    w.Reopen();
  };
  QStringList offered;
  filter(U("Отдел 8"), &offered);
  // Department 0 is stored too, yet its name is not offered; the empty first line stands for all
  // departments.
  EXPECT_EQ(offered, (QStringList{QString(), U("Отдел 7"), U("Отдел 8")}));
  EXPECT_EQ(w.Reg, 8);
  // The caption puts the word before the name, and the name itself begins with the same word,
  // hence the repetition.
  EXPECT_TRUE(w.windowTitle().endsWith(U("  Отдел Отдел 8"))) << w.windowTitle().toStdString();
  EXPECT_EQ(Rows(w.GetDataSet()).value(0), U("0|C1|211|302.11|50|50|213|20|-"));
  // The empty text finds the first line, which sets Reg back to 0.
  filter(QString(), nullptr);
  EXPECT_EQ(w.Reg, 0);
  EXPECT_FALSE(w.windowTitle().contains(U("Отдел"))) << w.windowTitle().toStdString();
}

// Periods run from the start of the year: 1 ends on 31 March and 2 on 30 June. Period 0 or year 0
// gives false instead of dates.
TEST(AnIspBudSvodFilter, PeriodDates) {
  TDateTime b, e;
  EXPECT_TRUE(TFormFltAnIspBudSvod::PeriodDates(2012, 1, b, e));
  EXPECT_EQ(e, TDateTime::EncodeDate(2012, 3, 31));
  EXPECT_TRUE(TFormFltAnIspBudSvod::PeriodDates(2013, 2, b, e));
  EXPECT_EQ(b, TDateTime::EncodeDate(2013, 1, 1));
  EXPECT_EQ(e, TDateTime::EncodeDate(2013, 6, 30));
  EXPECT_FALSE(TFormFltAnIspBudSvod::PeriodDates(2013, 0, b, e));
  EXPECT_FALSE(TFormFltAnIspBudSvod::PeriodDates(0, 2, b, e));
}

}  // namespace
