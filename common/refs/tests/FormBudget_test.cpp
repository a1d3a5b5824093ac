// The budget windows follow the table: the closing date only where the table has it.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "DateTimeEdit.h"
#include "FormBudget.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefWindowTest.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs one test twice, with and without the DateClose column in BuhSrcFin, and expects the
// reference, the grid's columns and data set, and the edit form to agree on it. The parameter
// decides whether SetUp drops the column.
class FormBudgetTest : public amb::test::RefWindowTestOf<::testing::TestWithParam<bool>> {
protected:
  void SetUp() override {
    ResetBudgetState();
    ConnectAdmin();
    Admin->Exec(QString::fromUtf8("TRUNCATE BuhSrcFin; INSERT INTO BuhSrcFin (Id, shifr, name, del, DateClose) VALUES"
                                  " (1, '01', 'Городской', 0, '2024-12-31');"));
    // The row is inserted with its date in both variants, and the column is dropped afterwards but
    // before the windows open, so they meet the final table.
    if (!GetParam()) Admin->Exec(QStringLiteral("ALTER TABLE BuhSrcFin DROP COLUMN DateClose"));
    OpenWindows();
  }
  void TearDown() override {
    ResetBudgetState();
    CloseWindows();
  }
};

TEST_P(FormBudgetTest, ClosingDateFollowsTheTable) {
  const bool has = GetParam();
  TBudgetRef* ref = BudgetRef();
  EXPECT_EQ(ref->HasDateClose(), has);
  EXPECT_EQ(ref->GridClass, &TGridBudget::staticMetaObject);
  TGridBudget grid;
  grid.SetRef(ref);
  grid.show();
  QApplication::processEvents();
  QStringList columns;
  grid.GetColumns(columns);
  EXPECT_EQ(columns.contains(QString::fromUtf8("Закрытие;DateClose;10")), has) << columns.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(grid.GetDataSet()->FindField(QStringLiteral("DateClose")) != nullptr, has);

  TFormBudget form;
  form.SetRef(ref);
  form.show();
  QApplication::processEvents();
  // isVisible is true only inside a shown window, hence the show() and processEvents above.
  EXPECT_EQ(form.EDateClose->isVisible(), has);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, FormBudgetTest, ::testing::Bool());

}  // namespace
