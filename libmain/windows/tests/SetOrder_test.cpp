#include "AmbDBGrid.h"
#include "GridOrderBy.h"
#include "GridTestUtil.h"
#include "GridTemplate.h"
#include "GuiTest.h"
#include "MarkWindowTestSupport.h"
#include "MTable.h"
#include "SetOrder.h"

#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

using gridtest::TUserFile;

namespace {

const QStringList kFields = {QStringLiteral("Колонка А;A"), QStringLiteral("Колонка Б;B"), QStringLiteral("Колонка В;C")};

QStringList ItemNames(const TSetOrder& o) {
  QStringList out;
  for (int i = 0; i < o.GetCount(); ++i)
    out << (o.Items(i)->Active ? QStringLiteral("+") : QStringLiteral("-")) + o.Items(i)->FieldName +
               (o.Items(i)->Desc ? QStringLiteral("↓") : QString());
  return out;
}

TEST(SetOrder, StoredOrderBecomesOrderByWithNullsAsTheOldServerSortedThem) {
  struct Row {
    const char* Stored;
    const char* OrderBy;
    const char* Items;
  };
  const Row rows[] = {
      {"B DESC;A", "B DESC NULLS LAST,A NULLS FIRST", "+B↓ +A -C"},
      {"", "", "-A -B -C"},
      {"c;b;a;x;y", "C NULLS FIRST,B NULLS FIRST,A NULLS FIRST", "+C +B +A"},
      // More pieces than items: only as many pieces as items are read.
      {"x;y;z;A", "", "-A -B -C"},
      // Names come only from the offered columns: anything else is dropped.
      {"A; DROP TABLE usrlist --;B DESC", "A NULLS FIRST,B DESC NULLS LAST", "+A +B↓ -C"},
      {"A;A", "A NULLS FIRST", "+A -B -C"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Stored);
    TSetOrder order;
    order.SetFields(kFields);
    order.SetOrderText(QString::fromUtf8(r.Stored));
    QString text;
    order.GetOrderBy(text);
    EXPECT_EQ(text, QString::fromUtf8(r.OrderBy));
    EXPECT_EQ(ItemNames(order).join(QLatin1Char(' ')), QString::fromUtf8(r.Items));
    // What GetOrderBy writes reads back to the same order.
    TSetOrder again;
    again.SetFields(kFields);
    again.SetOrderBy(text);
    EXPECT_EQ(ItemNames(again), ItemNames(order));
  }
  TSetOrder order;
  order.SetFields(kFields);
  order.SetOrderText(QStringLiteral("B DESC;A"));
  QString stored;
  order.GetOrderText(stored);
  EXPECT_EQ(stored, QStringLiteral("B DESC;A"));
}

TEST(SetOrder, FieldLinesAndTheirErrors) {
  TSetOrder order;
  order.SetFields({QStringLiteral("Дата;DocDate desc;лишнее  "), QString(), QStringLiteral("Номер;Num   ")});
  ASSERT_EQ(order.GetCount(), 2);
  EXPECT_EQ(order.Items(0)->Caption, QStringLiteral("Дата"));
  EXPECT_EQ(order.Items(0)->FieldName, QStringLiteral("DocDate"));
  EXPECT_TRUE(order.Items(0)->Desc);
  EXPECT_EQ(order.Items(1)->FieldName, QStringLiteral("Num"));
  order.Items(1)->MoveTo(0);
  EXPECT_EQ(order.Items(1)->Position(), 1);
  EXPECT_EQ(order.Items(0)->FieldName, QStringLiteral("Num"));
  try {
    order.SetFields({QStringLiteral("A;A"), QStringLiteral("Без поля"), QStringLiteral("C;C")});
    ADD_FAILURE() << "no error";
  } catch (const EOrderErr& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Ош. в элементе 1. Формат:\"Caption;FieldName[;Other]\""));
  }
  EXPECT_EQ(order.GetCount(), 1);
  EXPECT_THROW(order.SetFields({QStringLiteral("A;  ")}), EOrderErr);
}

TEST(SetOrder, AutoSaveKeepsAnOrderPerSubType) {
  TUserFile user;
  TAmbForm owner;
  TSetOrder order(&owner);
  order.setObjectName(QStringLiteral("Order"));
  order.SetFields(kFields);
  order.AutoSave = true;
  QString key;
  order.SettingsKey(key);
  EXPECT_EQ(key, QStringLiteral("AmbForm.Order"));
  user.File->WriteString(QStringLiteral("Sort tables"), QStringLiteral("AmbForm.Order_Счета"), QStringLiteral("C DESC"));
  order.SetSubType(QStringLiteral("Банки"));
  order.SetOrderText(QStringLiteral("B"));
  // Switching the sub-type saves the old one's order and reads the new one's at the next use.
  order.SetSubType(QStringLiteral("Счета"));
  EXPECT_EQ(user.File->ReadString(QStringLiteral("Sort tables"), QStringLiteral("AmbForm.Order_Банки"), QString()), QStringLiteral("B"));
  QString text;
  order.GetOrderBy(text);
  EXPECT_EQ(text, QStringLiteral("C DESC NULLS LAST"));
  order.SetSubType(QStringLiteral("счета"));  // the same, ignoring case
  EXPECT_TRUE(order.Loaded());
  TSetOrder noOwner;
  noOwner.setObjectName(QStringLiteral("Order"));
  noOwner.SettingsKey(key);
  EXPECT_EQ(key, QStringLiteral("NoOwner.Order"));
}

QAction* Action(QWidget* w, const char* name) { return w->findChild<QAction*>(QLatin1String(name)); }

// Order saves itself under its name in User's file, which holds "B DESC;A" for it.
void KeepStoredOrder(TUserFile& User, TSetOrder& Order) {
  Order.setObjectName(QStringLiteral("Order"));
  Order.SetFields(kFields);
  Order.AutoSave = true;
  User.File->WriteString(QStringLiteral("Sort tables"), QStringLiteral("NoOwner.Order"), QStringLiteral("B DESC;A"));
}

// The window as a user works it: Space on the "Вкл" column switches rows off, "Применить"
// closes it with OK.
TEST(SetOrder, SortWindowUnmarkingEveryRowGivesTheDefaultOrder) {
  TUserFile user;
  TSetOrder order;
  KeepStoredOrder(user, order);
  QStringList captions;
  amb::test::onModal([&](QWidget* w) {
    auto* window = qobject_cast<TGridOrderBy*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Сортировка"));
    TAmbDBGrid* grid = window->Grid;
    for (int i = 0; i < grid->GridModel()->columnCount(); ++i)
      if (!grid->isColumnHidden(i)) captions << grid->GridModel()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(gridtest::Cell(grid, 0, "Caption"), QStringLiteral("Колонка Б"));
    EXPECT_EQ(gridtest::Cell(grid, 0, "Desc"), QStringLiteral("*"));
    grid->SetSelectedIndex(0);  // "Вкл"
    grid->setFocus();
    for (int row = 0; row < 2; ++row) {
      QTest::keyClick(grid, Qt::Key_Space);
      QTest::keyClick(grid, Qt::Key_Down);
    }
    Action(w, "BtnSelect")->trigger();
  });
  EXPECT_TRUE(ShowSortOrder(&order));
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Вкл"), QStringLiteral("Обратная"), QStringLiteral("Колонка")}));
  QString text;
  order.GetOrderBy(text);
  EXPECT_EQ(text, QString());
  EXPECT_EQ(user.File->ReadString(QStringLiteral("Sort tables"), QStringLiteral("NoOwner.Order"), QStringLiteral("?")), QString());
  // The items keep the window's order: the former B and A first, C last.
  EXPECT_EQ(ItemNames(order), (QStringList{QStringLiteral("-B↓"), QStringLiteral("-A"), QStringLiteral("-C")}));
}

TEST(SetOrder, SortWindowMovesAndMarksRows) {
  TSetOrder order;
  order.SetFields(kFields);
  amb::test::onModal([&](QWidget* w) {
    auto* window = qobject_cast<TGridOrderBy*>(w);
    TAmbDBGrid* grid = window->Grid;
    window->MTable->Last();                  // C
    Action(w, "BtnUp")->trigger();             // C above B
    grid->SetSelectedIndex(0);
    Action(w, "BtnMark")->trigger();           // C on
    grid->SetSelectedIndex(1);
    Action(w, "BtnMark")->trigger();           // C descending
    window->MTable->First();                 // A
    grid->SetSelectedIndex(0);
    Action(w, "BtnMark")->trigger();           // A on
    Action(w, "BtnSelect")->trigger();
  });
  EXPECT_TRUE(ShowSortOrder(&order));
  QString text;
  order.GetOrderBy(text);
  EXPECT_EQ(text, QStringLiteral("A NULLS FIRST,C DESC NULLS LAST"));
  EXPECT_EQ(ItemNames(order), (QStringList{QStringLiteral("+A"), QStringLiteral("+C↓"), QStringLiteral("-B")}));
}

// The window worked by a user: clicks on the check boxes, Space, a dragged row, "Вверх";
// Enter applies nothing, only "Применить" does.
TEST(SetOrder, SortWindowWorkedWithMouseAndKeys) {
  TSetOrder order;
  order.SetFields(kFields);
  bool checked = false;
  amb::test::onModal([&](QWidget* w) {
    auto* window = qobject_cast<TGridOrderBy*>(w);
    ASSERT_NE(window, nullptr);
    TAmbDBGrid* grid = window->Grid;
    EXPECT_FALSE(window->MenuBar->isVisible());
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(window->PanelGrid->toolBarArea(window->ButtonBar), Qt::RightToolBarArea);
    EXPECT_EQ(window->ButtonBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(window->BtnMark->text(), QStringLiteral("Вкл/Выкл"));
    EXPECT_EQ(window->BtnSelect->text(), QStringLiteral("Применить"));
    EXPECT_EQ(window->GridTemplate->Version, 1);
    grid->setFocus();
    marktest::ClickCell(grid, 2, "Mark");  // C on
    marktest::ClickCell(grid, 2, "Desc");  // C descending
    marktest::ClickCell(grid, 1, "Caption");  // a click beside the boxes marks nothing
    EXPECT_EQ(marktest::Column(window->MTable, "Mark"), (QStringList{" ", " ", "*"}));
    EXPECT_EQ(marktest::Column(window->MTable, "Desc"), (QStringList{" ", " ", "*"}));
    marktest::DragRow(grid, 2, 0, "Caption");  // C first
    EXPECT_EQ(marktest::Column(window->MTable, "Caption"),
              (QStringList{QStringLiteral("Колонка В"), QStringLiteral("Колонка А"), QStringLiteral("Колонка Б")}));
    window->MTable->Last();  // B
    grid->SetSelectedField(window->MTableMark);
    QTest::keyClick(grid, Qt::Key_Space);  // B on
    grid->SetSelectedField(window->MTableDesc);
    QTest::keyClick(grid, Qt::Key_Space);  // B descending
    QTest::keyClick(grid, Qt::Key_Space);  // and back
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->ModalResult(), mrNone);
    Action(w, "BtnUp")->trigger();  // B above A
    EXPECT_EQ(marktest::Column(window->MTable, "Caption"),
              (QStringList{QStringLiteral("Колонка В"), QStringLiteral("Колонка Б"), QStringLiteral("Колонка А")}));
    checked = true;
    Action(w, "BtnSelect")->trigger();
  });
  EXPECT_TRUE(ShowSortOrder(&order));
  EXPECT_TRUE(checked);
  QString text;
  order.GetOrderBy(text);
  EXPECT_EQ(text, QStringLiteral("C DESC NULLS LAST,B NULLS FIRST"));
  EXPECT_EQ(ItemNames(order), (QStringList{QStringLiteral("+C↓"), QStringLiteral("+B"), QStringLiteral("-A")}));
}

// Whatever the user did in the window, Esc closes it without touching the order or its
// stored text.
TEST(SetOrder, SortWindowClosedWithEscChangesNothing) {
  TUserFile user;
  TSetOrder order;
  KeepStoredOrder(user, order);
  amb::test::onModal([&](QWidget* w) {
    auto* window = qobject_cast<TGridOrderBy*>(w);
    ASSERT_NE(window, nullptr);
    TAmbDBGrid* grid = window->Grid;
    grid->setFocus();
    marktest::ClickCell(grid, 0, "Mark");  // B off
    marktest::ClickCell(grid, 2, "Mark");  // C on
    window->MTable->First();
    Action(w, "BtnDown")->trigger();
    QTest::keyClick(grid, Qt::Key_Escape);
    if (window->isVisible()) {
      ADD_FAILURE() << "Esc left the window open";
      window->SetModalResult(mrCancel);
    }
  });
  EXPECT_FALSE(ShowSortOrder(&order));
  QString text;
  order.GetOrderText(text);
  EXPECT_EQ(text, QStringLiteral("B DESC;A"));
  EXPECT_EQ(ItemNames(order), (QStringList{QStringLiteral("+B↓"), QStringLiteral("+A"), QStringLiteral("-C")}));
  EXPECT_EQ(user.File->ReadString(QStringLiteral("Sort tables"), QStringLiteral("NoOwner.Order"), QString()),
            QStringLiteral("B DESC;A"));
}

}  // namespace
