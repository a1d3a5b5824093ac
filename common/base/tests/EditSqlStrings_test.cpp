/*
 * Checks the parameter list editor against a real table. Rows are inserted through the superuser
 * connection, loaded into a list and shown in the form's grid; edits made there are stored, and
 * the result is read back by SQL rather than through the list. The tests share one table, which
 * SetUp empties before each of them.
 */
#include "BaseFixture.h"
#include "EditSqlStrings.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SqlTStrings.h"

#include <QtWidgets/QPushButton>
#include <memory>

using namespace basetest;

namespace {

class EditSqlStringsTest : public BaseTest {
protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Value is only 10 wide, far below the list's default MaxValueLength of 255, so it is the
    // column that limits a stored value.
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t_par (Section VARCHAR(100), Name VARCHAR(100), Value VARCHAR(10),"
                        " IntVal INTEGER); TRUNCATE t_par;"));
  }
  // The empty caption leaves the window title to the section name, which the first test expects as
  // "S".
  std::unique_ptr<TEditForm> Editor(TSqlTStrings* List, bool Editable) {
    return std::unique_ptr<TEditForm>(
        MakeSqlStrEditor(TFormClass::Of<TSqlStrEditForm>(), List, QString(), Editable, QStringLiteral("PerStr")));
  }
  // Ordering by Value makes the result independent of the order of the rows in the table. A row
  // with a NULL name or value would be missing from it, as string_agg skips NULLs.
  QStringList Stored(const QString& Section) {
    return Scalar(QStringLiteral("SELECT string_agg(Name||'='||Value, '|' ORDER BY Value) FROM t_par WHERE Section='") +
                  Section + QLatin1Char('\''))
        .split(QLatin1Char('|'));
  }
};

// Lines of one name show the first line's value; each row is stored into its own line, and a
// value wider than the column is cut.
TEST_F(EditSqlStringsTest, RowsGoBackIntoTheirOwnLines) {
  Exec(U("INSERT INTO t_par (Section, Name, Value) VALUES ('S','Код','1'), ('S','Код','2'), ('S','Имя','x')"));
  TSqlTStrings list(QStringLiteral("t_par"), QStringLiteral("S"));
  ASSERT_TRUE(list.Load());
  auto form = Editor(&list, true);
  TSqlStrEditGrid* grid = SqlStrEditGridOf(form.get());
  ASSERT_EQ(grid->DataRows(), 3);
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1"));
  EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("1"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("S"));
  EXPECT_FALSE(form->BtnOk->isHidden());
  // The two lines of one name get different values: a store that went by name would put both into
  // the first item and leave the second row at 2.
  grid->item(0, 1)->setText(QStringLiteral("A"));
  grid->item(1, 1)->setText(QStringLiteral("B"));
  // 13 characters, of which the column keeps the first 10: "0123456789".
  grid->item(2, 1)->setText(QStringLiteral("0123456789ABC"));
  ASSERT_TRUE(grid->Store(&list));
  EXPECT_EQ(Stored(QStringLiteral("S")), (QStringList{U("Имя=0123456789"), U("Код=A"), U("Код=B")}));
}

// A save that fails half-way leaves the stored section as it was: the delete and the inserts
// are one transaction.
TEST_F(EditSqlStringsTest, FailedSaveKeepsTheStoredSection) {
  Exec(U("INSERT INTO t_par (Section, Name, Value) VALUES ('S','Код','1')"));
  TSqlTStrings list(QStringLiteral("t_par"), QStringLiteral("S"));
  ASSERT_TRUE(list.Load());
  // The 120 characters exceed VARCHAR(100), which PostgreSQL refuses with an error instead of
  // cutting. The name is new, so the item is added after the loaded one.
  list.SetValue(QString(120, QLatin1Char('n')), QStringLiteral("2"));  // wider than the name column
  amb::test::ScriptedPrompter prompter;
  // The failed save shows a message; the scripted answer closes it.
  prompter.Answer(IDOK);
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(Stored(QStringLiteral("S")), (QStringList{U("Код=1")}));
  EXPECT_EQ(list.Count(), 2);
}

// No right to edit: read-only and no OK; an empty list: one empty row, no editing, no OK.
TEST_F(EditSqlStringsTest, ReadOnlyCases) {
  Exec(U("INSERT INTO t_par (Section, Name, Value) VALUES ('S','Код','1')"));
  TSqlTStrings list(QStringLiteral("t_par"), QStringLiteral("S"));
  ASSERT_TRUE(list.Load());
  auto form = Editor(&list, false);
  EXPECT_FALSE(SqlStrEditGridOf(form.get())->CanEdit());
  EXPECT_TRUE(form->BtnOk->isHidden());

  TSqlTStrings empty(QStringLiteral("t_par"), QStringLiteral("E"));
  // A section without rows is a successful load, not a failed one.
  ASSERT_TRUE(empty.Load());
  auto emptyForm = Editor(&empty, true);
  TSqlStrEditGrid* grid = SqlStrEditGridOf(emptyForm.get());
  EXPECT_EQ(grid->DataRows(), 1);
  EXPECT_FALSE(grid->CanEdit());
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(emptyForm->BtnOk->isHidden());
}

// Integer-carrying lines show "(Нет)"/"(Да)" and the value of their own name and integer.
TEST_F(EditSqlStringsTest, IntegerLinesAndTheModalEdit) {
  Exec(U("INSERT INTO t_par (Section, Name, Value, IntVal) VALUES ('I','Флаг','нет',0), ('I','Флаг','да',1),"
         " ('I','Число','семь',7)"));
  TSqlStrAndInt list(QStringLiteral("t_par"), QStringLiteral("I"));
  ASSERT_TRUE(list.Load());
  // Has to be set up before EditSqlStrings, which does not return until the dialog is closed.
  amb::test::onModal([](QWidget* Window) {
    TSqlStrEditGrid* grid = SqlStrEditGridOf(Window);
    // The integer selects the suffix: 0 gives "(Нет)", 1 gives "(Да)", and 7 leaves the bare name.
    EXPECT_EQ(grid->item(0, 0)->text(), U("Флаг (Нет)"));
    EXPECT_EQ(grid->item(1, 0)->text(), U("Флаг (Да)"));
    EXPECT_EQ(grid->item(2, 0)->text(), U("Число"));
    EXPECT_EQ(grid->item(1, 1)->text(), U("да"));
    grid->item(2, 1)->setText(U("восемь"));
    amb::test::grabPng(Window, amb::test::screensFolder() + QStringLiteral("/parameter-list-editor.png"));
    Window->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
  });
  EXPECT_TRUE(EditSqlStrings(TFormClass::Of<TSqlStrEditForm>(), &list, U("Строковые значения параметров"), true,
                             QStringLiteral("ParStr")));
  EXPECT_EQ(Scalar(U("SELECT Value FROM t_par WHERE Section='I' AND Name='Число'")), U("восемь"));
  // Saving rewrites the whole section, so the count shows that the two untouched rows were written
  // back and none was doubled.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t_par WHERE Section='I'")), QStringLiteral("3"));
}

}  // namespace
