#include "GridColsSet.h"
#include "GridMTable.h"
#include "GridOrderBy.h"
#include "FormAmbStyle.h"
#include "GridTemplate.h"
#include "GridTools.h"
#include "GridToolsTestSupport.h"
#include "MarkWindowTestSupport.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

using gridtools::TOptionsGuard;
using gridtools::TSettingsFiles;
using marktest::ClickCell;

namespace {

// A list over an in-memory table whose columns and sort order come from its fields.
class TSetupList : public TGridMTable {
public:
  TSetupList() {
    Table.CreateField(QStringLiteral("Id"), ftInteger)->SetDisplayLabel(QStringLiteral("№"));
    Table.CreateField(QStringLiteral("Name"), ftString, 30)->SetDisplayLabel(QStringLiteral("Наименование"));
    Table.CreateField(QStringLiteral("Qty"), ftInteger)->SetDisplayLabel(QStringLiteral("Кол."));
    Table.Open();
    const char* names[] = {"Виноград", "Яблоко", "Груша"};
    for (int i = 0; i < 3; ++i) Table.AppendRecord({Variant(i + 1), Variant(QString::fromUtf8(names[i])), Variant(10 - i)});
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Id");
    resize(480, 320);
  }
  ~TSetupList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  void PrepareQuery() override {}
  QStringList ColumnNames() {
    QStringList out;
    IAmbDBGrid* g = GridTemplate->GridIntf();
    for (int i = 0; i < g->GetColumnCount(); ++i) {
      QString name;
      g->GetColumnFieldName(i, name);
      out << name;
    }
    return out;
  }
  TMTable Table;
};

void ShowWindow(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
}

// Types Text into the current cell of the field through its in-place editor and presses Enter.
void TypeIntoCell(TAmbDBGrid* grid, TField* field, const QString& text) {
  grid->SetSelectedField(field);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

// The table settings of a list window as a user works them: the column page changes the list's
// columns at once; the sort page changes the order only when the window is confirmed.
TEST(GridSetupPages, ColumnsApplyAtOnceAndACancelledSortPageChangesNothing) {
  TOptionsGuard options;
  TSettingsFiles settings;
  amb::test::ScriptedPrompter prompter;
  TSetupList w;
  ShowWindow(&w);
  ASSERT_EQ(w.ColumnNames(), (QStringList{"Id", "Name", "Qty"}));
  IAmbDBGrid* list = w.GridTemplate->GridIntf();
  bool reachedEnd = false;
  amb::test::onModal([&](QWidget* window) {
    auto* form = qobject_cast<TFormAmbStyle*>(window);
    ASSERT_TRUE(form);
    QApplication::setActiveWindow(form);
    EXPECT_EQ(form->PageControl->currentWidget(), form->PgCols);
    TGridColsSet* page = form->ColsSet();
    TAmbDBGrid* grid = page->Grid;
    EXPECT_FALSE(page->BtnSelect->isVisible());
    EXPECT_FALSE(page->MenuBar->isVisible());
    EXPECT_EQ(marktest::Column(page->MTable, "Caption"), (QStringList{"№", "Наименование", "Кол."}));
    grid->setFocus();
    // The check box hides the column; Space shows it again; the last visible one stays.
    ClickCell(grid, 0, "Mark");
    EXPECT_FALSE(list->GetColumnVisible(0));
    EXPECT_EQ(page->BtnMark->text(), QStringLiteral("Показать"));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(list->GetColumnVisible(0));
    EXPECT_EQ(page->BtnMark->text(), QStringLiteral("Убрать"));
    // A dragged row moves the list's column.
    marktest::DragRow(grid, 2, 0, "Caption");
    EXPECT_EQ(w.ColumnNames(), (QStringList{"Qty", "Id", "Name"}));
    // A double click opens the editor of a width cell, never the caption's.
    marktest::DoubleClickCell(grid, 0, "Caption");
    EXPECT_FALSE(grid->IsEditing());
    marktest::DoubleClickCell(grid, 0, "ColWidth");
    ASSERT_TRUE(grid->IsEditing());
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      editor->selectAll();
      QTest::keyClicks(editor, QStringLiteral("90"));
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();
    }
    EXPECT_EQ(list->GetColumnWidth(0), 90);
    // Keys that would add, delete or select in a list do nothing here.
    for (int key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return}) QTest::keyClick(grid, Qt::Key(key));
    EXPECT_EQ(page->MTable->RowCount(), 3);
    EXPECT_EQ(page->MTable->State(), dsBrowse);
    EXPECT_TRUE(form->isVisible());
    // A width typed into its cell; a visible column refuses width 0 and the row stays in
    // editing, Esc included, until a good width is typed.
    page->MTable->SetRecNo(3);  // Name
    TypeIntoCell(grid, page->MTableColWidth, QStringLiteral("150"));
    EXPECT_EQ(list->GetColumnWidth(2), 150);
    prompter.Answer(IDOK);
    TypeIntoCell(grid, page->MTableColWidth, QStringLiteral("0"));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Ширина должна быть между 0 и 1000")});
    EXPECT_EQ(page->MTable->State(), dsEdit);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(page->MTable->State(), dsEdit);
    EXPECT_TRUE(form->isVisible());
    TypeIntoCell(grid, page->MTableColWidth, QStringLiteral("80"));
    EXPECT_EQ(page->MTable->State(), dsBrowse);
    EXPECT_EQ(list->GetColumnWidth(2), 80);
    // The sort page, changed and then cancelled.
    form->PageControl->setCurrentWidget(form->PgSort);
    QApplication::processEvents();
    TGridOrderBy* sort = form->OrderBy();
    ASSERT_NE(sort, nullptr);
    ASSERT_EQ(sort->MTable->RowCount(), 3);
    ClickCell(sort->Grid, 1, "Mark");
    ClickCell(sort->Grid, 1, "Desc");
    EXPECT_EQ(marktest::Column(sort->MTable, "Mark"), (QStringList{" ", "*", " "}));
    reachedEnd = true;
    form->BtnCancel->click();
  });
  w.nColsSet->trigger();
  EXPECT_TRUE(reachedEnd);
  EXPECT_EQ(prompter.Pending(), 0);
  EXPECT_EQ(w.ColumnNames(), (QStringList{"Qty", "Id", "Name"}));
  QString text;
  w.Order->GetOrderBy(text);
  EXPECT_EQ(text, QString());
  EXPECT_EQ(marktest::Column(&w.Table, "Name"), (QStringList{"Виноград", "Яблоко", "Груша"}));

  // The same clicks confirmed sort the list.
  amb::test::onModal([&](QWidget* window) {
    auto* form = qobject_cast<TFormAmbStyle*>(window);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->PageControl->currentWidget(), form->PgSort);
    TGridOrderBy* sort = form->OrderBy();
    // The sort items keep the order of the columns the list was opened with.
    ASSERT_EQ(marktest::Column(sort->MTable, "Caption"), (QStringList{"№", "Наименование", "Кол."}));
    ClickCell(sort->Grid, 1, "Mark");
    ClickCell(sort->Grid, 1, "Desc");
    form->BtnOk->click();
  });
  EXPECT_FALSE(w.ExecuteAction(actSort));
  w.Order->GetOrderBy(text);
  EXPECT_EQ(text, QStringLiteral("Name DESC NULLS LAST"));
  EXPECT_EQ(marktest::Column(&w.Table, "Name"), (QStringList{"Яблоко", "Груша", "Виноград"}));
}

// A list that writes its whole query itself, never through the base's query build: its
// "Сортировка" button still opens the sort page with its columns, and so does its table
// settings window.
TEST(GridSetupPages, SortOfAListThatBuildsItsOwnQuery) {
  class TOwnQueryList : public TGridTools {
  public:
    TOwnQueryList() {
      Table.CreateField(QStringLiteral("Id"), ftInteger);
      Table.CreateField(QStringLiteral("Name"), ftString, 30);
      Table.Open();
      Table.AppendRecord({Variant(1), Variant(QStringLiteral("Груша"))});
      SetDataSet(&Table);
      KeyFields = QStringLiteral("Id");
      SetActions(MakeActionSet({actView, actSort}));
      SetRights(RecordActionSet());
      resize(480, 320);
    }
    ~TOwnQueryList() override {
      Grid->SetDataSource(nullptr);
      SetDataSet(nullptr);
    }
    void GetColumns(QStringList& List) override {
      TGridTools::GetColumns(List);
      List << QStringLiteral("Код;Id;8") << QStringLiteral("Наименование;Name;30");
    }
    void PrepareQuery() override {}
    TMTable Table;
  };
  TOptionsGuard options;
  TSettingsFiles settings;
  TOwnQueryList w;
  ShowWindow(&w);
  QToolButton* button = nullptr;
  for (QToolBar* bar : w.findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(w.BtnSort))) button = b;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  for (QAction* opener : {static_cast<QAction*>(nullptr), w.nAmbStyle}) {
    SCOPED_TRACE(opener ? "Cтиль отображения ..." : "Сортировка");
    QStringList captions;
    bool sortPage = false;
    amb::test::onModal([&](QWidget* window) {
      auto* form = qobject_cast<TFormAmbStyle*>(window);
      ASSERT_TRUE(form);
      sortPage = form->GetPageVisible(2) && (opener || form->PageControl->currentWidget() == form->PgSort);
      if (form->OrderBy()) captions = marktest::Column(form->OrderBy()->MTable, "Caption");
      window->close();
    });
    if (opener) opener->trigger();
    else QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(sortPage);
    EXPECT_EQ(captions, (QStringList{"Код", "Наименование"}));
  }
}

}  // namespace
