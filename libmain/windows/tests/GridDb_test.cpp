/*
 * Tests list windows whose rows come from a database. A test inserts rows through Admin and then
 * shows the window, which opens its query; what follows is checked in the SQL text, in the current
 * row and in the table itself. Questions are answered by the scripted prompter, while the
 * clipboard and the value display are replaced through program-wide hooks. Rows have to be
 * inserted before the window is shown or reopened, because an open list goes on showing what it
 * has read.
 */
#include "GridOrderBy.h"
#include "FormAmbStyle.h"
#include "GridToolsTestSupport.h"
#include "StrUtils.h"

#include <QtWidgets/QPushButton>

using gridtools::GridDbTest;
using gridtools::SendKey;
using gridtools::TDocList;

namespace {

void ShowWindow(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
}

// Reads the active row: the current one, or inside a TActiveRowScope the row of that scope, which
// lets a loop read the list without moving the cursor.
int Code(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Code"))->AsInteger(); }

class GridDb : public GridDbTest {
protected:
  // Row 7 becomes "Документ 0007", 7.25 and "Оплата 7,5 руб.". The sum tests count on the quarter
  // in Amount and on the half inside the text of Note.
  void Fill(int Rows) {
    Admin->Exec(QStringLiteral("INSERT INTO GtDoc (Code, Name, Amount, Note) SELECT i, 'Документ ' || lpad(i::text, 4, '0'), "
                               "i + 0.25, 'Оплата ' || i || ',5 руб.' FROM generate_series(1, %1) i")
                    .arg(Rows));
  }
  // Marking works on the current row, so this moves the cursor to the code first and leaves it
  // there.
  void Mark(TDocList& w, int code) {
    ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(code), TLocateOptions(0)));
    w.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
};

TEST_F(GridDb, DeleteMarkedRowsRunsOneConditionOnTheKey) {
  GlbGridMultiSelect = true;
  Fill(10);
  TDocList w;
  ShowWindow(&w);
  ASSERT_TRUE(w.IsDataSetActive());
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  amb::test::ScriptedPrompter prompter;
  struct TRow {
    const char* Name;
    std::vector<int> Marks;
    int Current;
    bool Yes;
    const char* Condition;  // null: nothing runs
    QStringList Left;
  };
  // The cases run in order on one table, so each Left starts from what the case before left: ten
  // rows lose 5, 7 and 9, then none, then 6, then 8.
  const TRow rows[] = {
      {"three marks", {5, 7, 9}, 2, true, "WHERE Code IN (5,7,9)", {"1", "2", "3", "4", "6", "8", "10"}},
      {"declined", {1, 2}, 2, false, nullptr, {"1", "2", "3", "4", "6", "8", "10"}},
      {"one mark is that row, not the current one", {6}, 2, true, "WHERE Code = 6", {"1", "2", "3", "4", "8", "10"}},
      {"no mark: the current row", {}, 8, true, "WHERE Code = 8", {"1", "2", "3", "4", "10"}},
  };
  for (const TRow& r : rows) {
    w.Grid->SelectedRows().Clear();
    for (int code : r.Marks) Mark(w, code);
    // Comes after the marking, which has moved the cursor. In the first and third cases the
    // current row is not a marked one, so a delete by position would show.
    ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(r.Current), TLocateOptions(0)));
    prompter.Clear();
    prompter.Answer(r.Yes ? IDYES : IDNO);
    // Emptied before each case, so that the text checked below can only come from this call.
    q.SQL().Clear();
    EXPECT_EQ(w.DeleteMarkedRows(&q), r.Condition != nullptr) << r.Name;
    ASSERT_EQ(prompter.Asked().size(), 1) << r.Name;
    // With no marks the question still speaks of one record, the current one: max(0, 1) = 1.
    EXPECT_EQ(prompter.Asked()[0].Text,
              QStringLiteral("Отмечено записей: %1.\rУдалить их все?").arg(std::max<int>(int(r.Marks.size()), 1)))
        << r.Name;
    EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Удаление отмеченных")) << r.Name;
    if (r.Condition) {
      EXPECT_EQ(q.SQL().Text(), QStringLiteral("DELETE FROM GtDoc\n") + QString::fromLatin1(r.Condition)) << r.Name;
    }
    EXPECT_EQ(Code(w.GetDataSet()), r.Current) << r.Name;  // the position is restored
    EXPECT_EQ(Codes(), r.Left) << r.Name;
    // The list still shows the deleted rows, which is why the last case can stand on 8 after its
    // deletion. Reading it again lets the next case locate among the rows that are left.
    w.Reopen();
  }
  EXPECT_TRUE(DbErrors.isEmpty());
}

TEST_F(GridDb, DeleteMarkedRowsRefusesAKeyOfTwoFields) {
  GlbGridMultiSelect = true;
  Admin->Exec(QStringLiteral("INSERT INTO GtPair VALUES (1, 1), (1, 2), (2, 1)"));
  struct TPairs : TDocList {
    void BuildQuery() override {
      // The base step is called directly, not through TDocList, and its SQL is then replaced whole
      // by a query that has both key fields.
      TGridTools::BuildQuery();
      qSelect->SQL().Assign({QStringLiteral("SELECT A, B FROM GtPair ORDER BY A, B")});
    }
  } w;
  w.TableName = QStringLiteral("GtPair");
  w.KeyFields = QStringLiteral("A,B");
  w.VariantKey = true;
  ShowWindow(&w);
  w.Grid->SelectedRows().SetCurrentRowSelected(true);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The refusal is the only message: no question about deleting follows, and the three pairs
  // remain.
  EXPECT_FALSE(w.DeleteMarkedRows(&q));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Удалить отмеченные записи можно только в таблице с одним ключевым полем")});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM GtPair")), 3);
}

TEST_F(GridDb, SortOrderChosenInTheSettingsReordersTheListOnTheServer) {
  Fill(5);
  TDocList w;
  ShowWindow(&w);
  ASSERT_EQ(w.Order->GetCount(), 3);
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(4), TLocateOptions(0)));
  // Queued before the key is sent, since Ctrl+F2 opens the settings modally and returns only after
  // they are closed.
  amb::test::onModal([](QWidget* window) {
    auto* form = qobject_cast<TFormAmbStyle*>(window);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Настройка таблицы"));
    EXPECT_EQ(form->PageControl->currentWidget(), form->PgSort);
    EXPECT_FALSE(form->PageControl->isTabVisible(3));  // the filter has no fields
    TMTable* t = form->OrderBy()->MTable;
    ASSERT_TRUE(t->Locate(QStringLiteral("Caption"), Variant(QStringLiteral("Сумма")), TLocateOptions(0)));
    t->Edit();
    // Mark takes the column into the order and Desc turns its direction, which together give
    // "Amount DESC" in the query.
    t->FieldByName(QStringLiteral("Mark"))->SetAsString(QStringLiteral("*"));
    t->FieldByName(QStringLiteral("Desc"))->SetAsString(QStringLiteral("*"));
    t->Post();
    form->BtnOk->click();
  });
  SendKey(w.Grid, Qt::Key_F2, Qt::ControlModifier);
  EXPECT_TRUE(w.Texts.last().endsWith(QStringLiteral("ORDER BY Amount DESC NULLS LAST"))) << w.Texts.last().toStdString();
  QList<int> codes;
  TDataSet* ds = w.GetDataSet();
  for (int row = 0; row < ds->RowCount(); ++row) {
    TActiveRowScope scope(*ds, row);
    codes << Code(ds);
  }
  // Amount is the code plus 0.25, so falling amounts mean falling codes.
  EXPECT_EQ(codes, (QList<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(Code(ds), 4);  // the same row after the reopen
  EXPECT_TRUE(DbErrors.isEmpty());
}

TEST_F(GridDb, ColumnSumOfAListNotReadToItsEndComesFromTheServer) {
  Fill(1000);
  TDocList w;
  w.resize(1400, 400);  // every column in view: scrolling sideways makes the grid read on
  ShowWindow(&w);
  TDataSet* ds = w.GetDataSet();
  // The premise of the test: part of the 1000 rows is still unread, so a sum over the rows at hand
  // would be too small.
  ASSERT_TRUE(ds->CanFetchMore());
  QString clip;
  // The sum is caught here instead of reaching the clipboard. The lambda refers to the local clip,
  // so the hook has to be cleared before the test ends.
  ClipboardHooks().SetText = [&](const QString& Text) { clip = Text; };
  GridWindowHooks::ShowValue = [](const QString&) {};
  w.Grid->SetSelectedField(ds->FieldByName(QStringLiteral("Amount")));
  w.SumSelectedColumn();
  EXPECT_EQ(clip, QStringLiteral("500750"));  // 1 + ... + 1000 + 1000 × 0,25
  ds->FieldByName(QStringLiteral("Note"))->SetDisplayLabel(QStringLiteral("Примечание"));
  // Lays the columns out again from the data set's fields, with the label just set, so that Note
  // can be selected.
  w.Grid->Columns().RestoreDefaults();
  w.Grid->SetSelectedField(ds->FieldByName(QStringLiteral("Note")));
  w.SumSelectedColumn();
  // Numbers are taken out of the text with a decimal comma: 500500 for the whole parts and 1000 ×
  // 0.5 = 500 for the halves.
  EXPECT_EQ(clip, QStringLiteral("501000"));  // "Оплата i,5 руб." for each i
  EXPECT_TRUE(ds->CanFetchMore());  // the list was not walked
  ClipboardHooks().SetText = nullptr;
  GridWindowHooks::ShowValue = nullptr;
  EXPECT_TRUE(DbErrors.isEmpty());
}

// A list of its own columns is laid out once as it opens, never first over the data set's
// fields; the grid still stands on the opened rows, and a refresh keeps the columns.
TEST_F(GridDb, ListOpensOverItsOwnColumnsInOneReset) {
  Fill(5);
  TDocList w;
  int resets = 0;
  // Connected before the window is shown, so that the resets made while opening are counted.
  QObject::connect(w.Grid->GridModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  ShowWindow(&w);
  EXPECT_EQ(resets, 1);
  TAmbDBGridModel* model = w.Grid->GridModel();
  ASSERT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Код"));
  EXPECT_EQ(model->rowCount(), 5);
  EXPECT_EQ(model->CellText(0, 1), QStringLiteral("Документ 0001"));
  EXPECT_EQ(w.Grid->currentIndex().row(), 0);
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(4), TLocateOptions(0)));
  // Model rows count from 0, so code 4 stands in row 3; the grid follows a Locate made on the data
  // set.
  EXPECT_EQ(w.Grid->currentIndex().row(), 3);
  w.BtnRefresh->trigger();
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(Code(w.GetDataSet()), 4);
}

TEST_F(GridDb, RefreshReopensOnTheSameRow) {
  Fill(5);
  TDocList w;
  ShowWindow(&w);
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(3), TLocateOptions(0)));
  // Changed past the open window, which can learn the new name only by reading the list again.
  Admin->Exec(QStringLiteral("UPDATE GtDoc SET Name = 'Новое' WHERE Code = 3"));
  const int opens = w.Texts.size();
  w.BtnRefresh->trigger();
  // Texts grows with each opening, so one more entry means the refresh ran the query exactly once.
  EXPECT_EQ(w.Texts.size(), opens + 1);
  EXPECT_EQ(Code(w.GetDataSet()), 3);
  EXPECT_EQ(w.GetDataSet()->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Новое"));
}

}  // namespace
