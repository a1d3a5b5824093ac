/*
 * Drives the grid model through changes of its data set and checks what it shows and announces.
 * The first test uses an in-memory table, the others a server query whose rows arrive in batches.
 * TSignals counts the model's signals, while Qt's model tester, in warning mode, reports breaches
 * of the model protocol that the log must not contain at the end. The query tests need the
 * fixture's open connection.
 */
#include "AliasFile.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "GridTemplate.h"
#include "GridTestUtil.h"
#include "TestDatabase.h"

#include <QtCore/QLoggingCategory>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

using gridtest::TTable;
using gridtest::TTesterLog;

namespace {

// Counts the model's announcements.
struct TSignals {
  int Resets = 0, Inserted = 0, Removed = 0, Changed = 0;
  explicit TSignals(QAbstractItemModel* m) {
    QObject::connect(m, &QAbstractItemModel::modelReset, [this] { ++Resets; });
    // Both ends of the range are included, so rows 5 to 7 add 3; removals count the same way.
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int f, int l) { Inserted += l - f + 1; });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int f, int l) { Removed += l - f + 1; });
    QObject::connect(m, &QAbstractItemModel::dataChanged, [this] { ++Changed; });
  }
};

// Reads one column top to bottom through data(), as a view would, so the checks compare what is
// shown and not the table's own records.
QStringList Column(const TAmbDBGridModel& m, int col) {
  QStringList out;
  for (int row = 0; row < m.rowCount(); ++row) out << m.data(m.index(row, col)).toString();
  return out;
}

TEST(GridModel, FollowsAnInMemoryTableThroughEveryKindOfChange) {
  TTesterLog log;
  TTable table(TTable::Rows(5));
  TAmbDBGridModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  // Connected before the source is set, so the reset of that step is counted and is the only one
  // the test allows.
  TSignals sig(&model);
  model.SetDataSource(&table.S);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));
  EXPECT_EQ(model.data(model.index(1, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
  TMTable& t = table.T;

  // Insert in the middle, post, cancel an insert, edit, delete.
  t.SetRecNo(3);
  // Record number 3 is row 2, and the new record goes in before it. Rows 1 to 3 then read 2, the
  // insert, 3.
  t.InsertRecord({Variant(10), Variant(QStringLiteral("K10")), Variant(QStringLiteral("Вставка")), Variant(1.0)});
  EXPECT_EQ(Column(model, 2).mid(1, 3), (QStringList{QStringLiteral("Строка 2"), QStringLiteral("Вставка"), QStringLiteral("Строка 3")}));
  t.Insert();
  // A record being inserted already takes a row before it is posted: 6 becomes 7, and Cancel takes
  // it back.
  EXPECT_EQ(model.rowCount(), 7);
  t.Cancel();
  EXPECT_EQ(model.rowCount(), 6);
  t.First();
  t.Edit();
  t.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Правка"));
  // The model shows the field's new value while the record is still in edit state.
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("Правка"));
  t.Post();
  t.Delete();
  EXPECT_EQ(Column(model, 2).front(), QStringLiteral("Строка 2"));
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(sig.Resets, 1);  // only when the source was set

  // Sorting and filtering keep the view's rows (no reset).
  t.IndexFields = QStringLiteral("Name");
  t.DescendingSort = true;
  t.SortRecords();
  EXPECT_EQ(Column(model, 2).front(), QStringLiteral("Строка 5"));
  t.SetOnFilterRecord([](TDataSet& ds, bool& accept) { accept = ds.FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 1; });
  t.SetFiltered(true);
  // The order is now Ids 5, 4, 3, 2, 10; the filter keeps the odd ones, and 5 stays ahead of 3.
  EXPECT_EQ(Column(model, 0), (QStringList{QStringLiteral("5"), QStringLiteral("3")}));
  t.SetFiltered(false);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(sig.Resets, 1);

  // Field layout: default columns follow visibility and labels.
  t.FieldByName(QStringLiteral("Code"))->SetVisible(false);
  // Hiding Code moves Name from column 2 to column 1, where its new label is looked up next.
  EXPECT_EQ(model.columnCount(), 3);
  t.FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("Наименование"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Наименование"));

  // Own columns, moved; a batch of changes under DisableControls.
  TColumn* c = model.Columns().Add();
  c->SetFieldName(QStringLiteral("Sum"));
  model.Columns().Add()->SetFieldName(QStringLiteral("Name"));
  // The columns were added as Sum, Name; moving the second to index 0 puts Name first.
  model.Columns()[1]->SetIndex(0);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование"));
  t.DisableControls();
  for (int i = 0; i < 3; ++i) t.AppendRecord({Variant(20 + i), Variant(QString()), Variant(QStringLiteral("Пакет")), Variant(0.0)});
  t.First();
  t.Delete();
  t.EnableControls();
  // Five rows plus three appended less one deleted.
  EXPECT_EQ(model.rowCount(), 7);

  t.Close();
  EXPECT_EQ(model.rowCount(), 0);
  t.Open();
  // Reopening does not bring the old rows back.
  EXPECT_EQ(model.rowCount(), 0);
  t.AppendRecord({Variant(1), Variant(QString()), Variant(QStringLiteral("Снова")), Variant(0.0)});
  EXPECT_EQ(model.rowCount(), 1);
  model.SetDataSource(nullptr);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join(QLatin1Char('\n')).toStdString();
}

class GridQueryTest : public ::testing::Test {
protected:
  // A query binds its connection when it is made, so the current database has to be open before a
  // test body constructs one.
  void SetUp() override {
    amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    FDb = amb::test::OpenCurrentOnTest();
  }
  void TearDown() override { FreeCurrentDatabase(); }
  TAmbDatabase* FDb = nullptr;
};

TEST_F(GridQueryTest, QueryRowsArriveInBatchesAsTheViewAsks) {
  TTesterLog log;
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT g AS id, 'строка ' || g AS name FROM generate_series(1, 2500) g ORDER BY g"));
  // The test later deletes and inserts rows in the query's result.
  q.SetReadOnly(false);
  TDataSource source(&q);
  TAmbDBGridModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  model.SetDataSource(&source);
  // Connected before the query runs. The check on Inserted below therefore also shows that the
  // opening batch is not announced as inserts.
  TSignals sig(&model);
  RunQuery(&q, true);
  const int first = model.rowCount();
  EXPECT_GT(first, 0);
  // Only bounds are checked, so the batch size may change as long as the first batch is not the
  // whole result.
  EXPECT_LT(first, 2500);
  EXPECT_TRUE(model.canFetchMore(QModelIndex()));
  model.fetchMore(QModelIndex());
  EXPECT_GT(model.rowCount(), first);
  EXPECT_EQ(sig.Inserted, model.rowCount() - first);
  // Moving the cursor past the read rows reads more, and the model hears of them as inserts.
  q.SetRecNo(2000);
  // Record numbers count from 1, so record 2000 is row 1999 and at least 2000 rows must have been
  // read.
  EXPECT_GE(model.rowCount(), 2000);
  EXPECT_EQ(model.data(model.index(1999, 1)).toString(), QStringLiteral("строка 2000"));
  const int resets = sig.Resets;

  // Editing a query's rows on the client while the view looks.
  q.First();
  q.Delete();
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("2"));
  // After the deletion the cursor stands on the first row, so the new record goes in at row 0.
  q.InsertRecord({Variant(0), Variant(QStringLiteral("новая"))});
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("новая"));
  EXPECT_EQ(sig.Resets, resets);

  // Another order from the server while attached.
  q.Close();
  q.SQL().SetText(QStringLiteral("SELECT g AS id, 'строка ' || g AS name FROM generate_series(1, 2500) g ORDER BY g DESC"));
  RunQuery(&q, true);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("2500"));
  while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
  // Fetching until nothing is left must give each generated row once, in the model and in the
  // query alike.
  EXPECT_EQ(model.rowCount(), 2500);
  EXPECT_EQ(q.RowCount(), 2500);
  EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join(QLatin1Char('\n')).toStdString();
}

// Fitting the columns looks at the rows already read and never reads the rest.
TEST_F(GridQueryTest, AutoFitReadsNoFurtherRows) {
  TAmbQuery q;
  q.SQL().SetText(QStringLiteral("SELECT g AS id, repeat('ш', g % 50) AS name FROM generate_series(1, 5000) g ORDER BY g"));
  TDataSource source(&q);
  // Locals die in reverse order: the form and its grid go before the source and the query they
  // point to.
  TTestListForm form;
  form.Grid->SetDataSource(&source);
  TGridTemplate tmpl(&form);
  tmpl.SetGrid(form.Grid);
  tmpl.SetDefFields({QStringLiteral("Номер;id;3"), QStringLiteral("Имя;name;3")});
  RunQuery(&q, true);
  const int read = q.RowCount();
  // Without unread rows the equal counts below would prove nothing.
  ASSERT_TRUE(q.CanFetchMore());
  tmpl.MaxWidth = 0;
  tmpl.SetAutoWidth(true);
  EXPECT_EQ(q.RowCount(), read);
  // The template gives this column 3, and names run up to 49 letters within the first 49 rows. A
  // width beyond 40 letters shows that the fit used the rows already read.
  EXPECT_GT(tmpl.GridIntf()->GetColumnWidth(1), QFontMetrics(form.Grid->font()).horizontalAdvance(QString(40, QChar(0x448))));
}

}  // namespace
