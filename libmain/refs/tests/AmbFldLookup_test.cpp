// Value lists, the reference pick list and the filter condition of the lookups.
#include "AmbFldDBLookup.h"
#include "AmbForm.h"
#include "AmbSpeedButton.h"
#include "FldRec.h"
#include "MTable.h"
#include "RefRegList.h"
#include "RefTestSupport.h"
#include "TableRec.h"

#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void Key(QWidget* W, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString()) {
  QTest::sendKeyEvent(QTest::Press, W, Qt::Key(K), Text, Mods);
  QTest::sendKeyEvent(QTest::Release, W, Qt::Key(K), Text, Mods);
}

struct TLookupWindow {
  TLookupWindow() {
    Form.resize(300, 120);
    Edit = new TAmbFldLookup(&Form);
    Edit->setGeometry(10, 10, 160, 22);
    Field = AddRecField(&Rec, ftInteger, QStringLiteral("Flag"));
  }
  void Show() { reftest::ShowFocused(Form, Edit); }
  // A read-only yes/no list over Flag, which holds "Нет" (0), shown.
  void ShowReadOnlyYesNo() {
    Edit->SetDropDownStrings({U("Да;1"), U("Нет;0")});
    Edit->setReadOnly(true);
    Field->SetValue(Variant(0));
    Edit->SetRecord(&Rec);
    Edit->SetFieldName(QStringLiteral("Flag"));
    Show();
  }
  TAmbForm Form;
  TAmbFldLookup* Edit;
  TTableRec Rec;
  TFldRec* Field;
};

}  // namespace

TEST(AmbFldLookup, LineTextAndValue) {
  struct Row {
    const char* Line;
    const char* Text;
    const char* Value;
  } rows[] = {{"Да;1", "Да", "1"}, {"Нет", "Нет", "Нет"}, {"Итого;", "Итого;", "Итого;"}, {"a;b;c", "a", "b;c"}};
  for (const Row& r : rows) {
    EXPECT_EQ(TAmbFldLookupCustom::LineText(U(r.Line)), U(r.Text)) << r.Line;
    EXPECT_EQ(TAmbFldLookupCustom::LineValue(U(r.Line)), U(r.Value)) << r.Line;
  }
}

// A read-only yes/no list shows the text of the field's value and writes the chosen value; the
// same list editable shows and writes the value itself.
TEST(AmbFldLookup, ReadOnlyShowsTextAndWritesValue) {
  TLookupWindow w;
  w.ShowReadOnlyYesNo();
  EXPECT_EQ(w.Edit->text(), U("Нет"));
  Key(w.Edit, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(w.Edit->ListOpen());
  EXPECT_EQ(w.Edit->List()->currentRow(), 1);
  Key(w.Edit, Qt::Key_Up);
  Key(w.Edit, Qt::Key_Return);
  EXPECT_FALSE(w.Edit->ListOpen());
  EXPECT_EQ(w.Edit->text(), U("Да"));
  EXPECT_EQ(w.Field->Value().ToInt(), 1);

  TLookupWindow e;
  e.Edit->SetDropDownStrings({U("Да;1"), U("Нет;0")});
  e.Field->SetValue(Variant(0));
  e.Edit->SetRecord(&e.Rec);
  e.Edit->SetFieldName(QStringLiteral("Flag"));
  EXPECT_EQ(e.Edit->text(), QStringLiteral("0"));
  e.Edit->setText(QStringLiteral("7"));
  ASSERT_TRUE(e.Edit->PostToField());
  EXPECT_EQ(e.Field->Value().ToInt(), 7);
}

// The list is as high as its lines up to DropDownCount, below the edit, and above it when it
// would pass the bottom of the screen.
TEST(AmbFldLookup, HeightAndPlace) {
  TLookupWindow w;
  w.Show();
  QStringList many;
  for (int i = 0; i < 20; ++i) many << QStringLiteral("item %1;%1").arg(i);
  const int item = [&] {
    w.Edit->SetDropDownStrings({QStringLiteral("a")});
    return qMax(w.Edit->List()->sizeHintForRow(0), 11);
  }();
  struct Row {
    int Lines;
    int Rows;
  } rows[] = {{3, 3}, {20, 8}};
  for (const Row& r : rows) {
    w.Edit->SetDropDownStrings(many.mid(0, r.Lines));
    w.Edit->DropDown();
    EXPECT_EQ(w.Edit->List()->height(), r.Rows * item + 4) << r.Lines;
    EXPECT_EQ(w.Edit->List()->y(), w.Edit->mapToGlobal(QPoint(0, w.Edit->height())).y()) << r.Lines;
    w.Edit->CloseUp(false);
  }
  const QRect screen = w.Form.screen()->geometry();
  w.Form.move(w.Form.x(), screen.bottom() - 60);
  QApplication::processEvents();
  w.Edit->DropDown();
  EXPECT_EQ(w.Edit->List()->y() + w.Edit->List()->height(), w.Edit->mapToGlobal(QPoint(0, 0)).y());
  w.Edit->CloseUp(false);
}

// Typed letters search the open list; a pause of more than two seconds starts a new search.
TEST(AmbFldLookup, TypeAheadRestartsAfterPause) {
  TLookupWindow w;
  w.Edit->SetDropDownStrings({U("Банк"), U("Бюджет"), U("Юрлицо")});
  w.Show();
  qint64 now = 10000;
  w.Edit->List()->Clock = [&now] { return now; };
  w.Edit->DropDown();
  Key(w.Edit, Qt::Key_unknown, Qt::NoModifier, U("б"));
  now += 500;
  Key(w.Edit, Qt::Key_unknown, Qt::NoModifier, U("ю"));
  EXPECT_EQ(w.Edit->List()->currentRow(), 1);
  now += 2001;
  Key(w.Edit, Qt::Key_unknown, Qt::NoModifier, U("ю"));
  EXPECT_EQ(w.Edit->List()->SearchText(), U("ю"));
  EXPECT_EQ(w.Edit->List()->currentRow(), 2);
  EXPECT_EQ(w.Edit->text(), QString()) << "the typed letters stay in the list";
}

// Ctrl+Down opens always; Alt+Down only with a visible button that opens the list.
TEST(AmbFldLookup, KeysThatOpen) {
  TLookupWindow w;
  w.Edit->SetDropDownStrings({U("Да;1"), U("Нет;0")});
  w.Edit->WordWrap = true;
  w.Show();
  w.Edit->DropDownOnButton = false;
  Key(w.Edit, Qt::Key_Down, Qt::AltModifier);
  EXPECT_FALSE(w.Edit->ListOpen());
  Key(w.Edit, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_TRUE(w.Edit->ListOpen());
  Key(w.Edit, Qt::Key_Escape);
  EXPECT_FALSE(w.Edit->ListOpen());
}

TEST(AmbFldLookup, CorRefListsReferencesOneToThree) {
  RefRegList().Register(3, QStringLiteral("emp"), U("Сотрудники"));
  RefRegList().Register(1, QStringLiteral("org"), U("Юридические лица"));
  RefRegList().Register(2, QStringLiteral("man"), U("Физические лица"));
  TLookupWindow w;
  auto* cor = new TAmbFldCorRef(&w.Form);
  EXPECT_TRUE(cor->isReadOnly());
  EXPECT_EQ(cor->DropDownStrings(), QStringList({U("Юридические лица;1"), U("Физические лица;2"), U("Сотрудники;3")}));
  cor->SetRecord(&w.Rec);
  cor->SetFieldName(QStringLiteral("Flag"));
  cor->DropDown();
  cor->List()->setCurrentRow(2);
  cor->CloseUp(true);
  EXPECT_EQ(w.Field->Value().ToInt(), 3);
  EXPECT_EQ(cor->text(), U("Сотрудники"));
}

TEST(SqlLookupFilterCond, Modes) {
  struct Row {
    TAmbSqlLikeType Type;
    const char* Text;
    const char* Cond;
  } rows[] = {
      {AmbEFTLeft, "ab", "n ILIKE 'ab%' ESCAPE '\\'"},
      {AmbEFTRight, "ab", "n ILIKE '%ab' ESCAPE '\\'"},
      {AmbEFTMiddle, " ab ", "n ILIKE '%ab%' ESCAPE '\\'"},
      {AmbEFTEqual, "ab", "n = 'ab'"},
      {AmbEFTEqual, "a*b", "n ILIKE 'a%b' ESCAPE '\\'"},
      {AmbEFTEqual, "", "n = ''"},
      {AmbEFTMiddle, "", ""},
      {AmbEFTLeft, "o'k\\", "n ILIKE 'o''k\\\\%' ESCAPE '\\'"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SqlLookupFilterCond(QStringLiteral("n"), U(r.Text), r.Type), U(r.Cond)) << r.Text << " " << r.Type;
}

// Without DropDownWidth the list's client area is as wide as the widest text, at most twice
// the edit's width; with it, exactly that wide.
TEST(AmbFldLookup, WidthFollowsTheWidestText) {
  TLookupWindow w;
  w.Show();
  const QString longLine = QString(200, QLatin1Char('x'));
  struct Row {
    const char* Case;
    QStringList Lines;
    int DropDownWidth;
  } rows[] = {{"short", {U("Да;1"), U("Нет;0")}, 0}, {"long", {longLine}, 0}, {"fixed", {U("Да;1")}, 250}};
  for (const Row& r : rows) {
    w.Edit->SetDropDownStrings(r.Lines);
    w.Edit->DropDownWidth = r.DropDownWidth;
    w.Edit->DropDown();
    QApplication::processEvents();
    TDropDownList_* list = w.Edit->List();
    int widest = 0;
    for (const QString& line : r.Lines)
      widest = qMax(widest, list->fontMetrics().horizontalAdvance(TAmbFldLookupCustom::LineText(line)));
    if (r.DropDownWidth > 0) {
      EXPECT_EQ(list->width(), r.DropDownWidth) << r.Case;
    } else if (widest > 2 * w.Edit->width()) {
      EXPECT_EQ(list->viewport()->width(), 2 * w.Edit->width()) << r.Case;
    } else {
      EXPECT_GE(list->viewport()->width(), widest) << r.Case;
      EXPECT_LT(list->width(), w.Edit->width()) << r.Case << ": short texts make a narrow list";
    }
    w.Edit->CloseUp(false);
  }
}

// The button's own picture: a form's picture sets GlyphSetByUser, re-creating the button
// gives the standard picture back and clears it.
TEST(AmbFldLookup, GlyphSetByUser) {
  TLookupWindow w;
  EXPECT_FALSE(w.Edit->GlyphSetByUser);
  const int standard = w.Edit->Button()->ImageIndex();
  QPixmap own(8, 8);
  own.fill(Qt::red);
  w.Edit->SetButtonGlyph(QIcon(own));
  EXPECT_TRUE(w.Edit->GlyphSetByUser);
  w.Edit->SetButtonEditStyle(AmbBESCustom);
  EXPECT_FALSE(w.Edit->GlyphSetByUser);
  EXPECT_EQ(w.Edit->Button()->ImageIndex(), standard);
}

// The mouse: the button toggles the list; a press anywhere but on the edit, its button or the
// list closes it without a choice, as does moving the window; a click on an item takes it; a
// press in the list released outside it takes nothing; the right button takes nothing.
TEST(AmbFldLookup, MouseClosesAndChooses) {
  TLookupWindow w;
  w.ShowReadOnlyYesNo();
  TDropDownList_* list = w.Edit->List();
  auto open = [&] {
    if (!w.Edit->ListOpen()) QTest::mouseClick(w.Edit->Button(), Qt::LeftButton);
    return w.Edit->ListOpen();
  };
  auto itemCentre = [&](int Row) { return list->visualItemRect(list->item(Row)).center(); };

  ASSERT_TRUE(open());
  QTest::mouseClick(w.Edit->Button(), Qt::LeftButton);
  EXPECT_FALSE(w.Edit->ListOpen()) << "a second click on the button closes";

  ASSERT_TRUE(open());
  QTest::mouseClick(w.Edit, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(w.Edit->ListOpen()) << "a click into the edit keeps the list";
  QTest::mouseClick(&w.Form, Qt::LeftButton, {}, QPoint(250, 100));
  EXPECT_FALSE(w.Edit->ListOpen()) << "a click beside the edit closes";
  EXPECT_EQ(w.Edit->text(), U("Нет"));

  ASSERT_TRUE(open());
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, itemCentre(0));
  EXPECT_TRUE(w.Edit->ListOpen()) << "the right button chooses nothing";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemCentre(0));
  EXPECT_FALSE(w.Edit->ListOpen());
  EXPECT_EQ(w.Edit->text(), U("Да"));
  EXPECT_EQ(w.Field->Value().ToInt(), 1);

  ASSERT_TRUE(open());
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, itemCentre(1));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() + 30, -20));
  EXPECT_FALSE(w.Edit->ListOpen());
  EXPECT_EQ(w.Edit->text(), U("Да")) << "released outside the list";
  EXPECT_EQ(w.Field->Value().ToInt(), 1);

  ASSERT_TRUE(open());
  w.Form.move(w.Form.pos() + QPoint(20, 0));
  QApplication::processEvents();
  EXPECT_FALSE(w.Edit->ListOpen()) << "moving the window closes";
  EXPECT_EQ(w.Edit->text(), U("Да"));
}

// The list's data set is not owned: destroyed elsewhere, the lookup forgets it.
TEST(AmbFldDBLookup, ForgetsADestroyedDataSet) {
  TAmbFldDBLookupCustom edit;
  auto table = std::make_unique<TMTable>();
  edit.SetQuery(table.get());
  EXPECT_EQ(edit.Query(), table.get());
  table.reset();
  EXPECT_EQ(edit.Query(), nullptr);
}
