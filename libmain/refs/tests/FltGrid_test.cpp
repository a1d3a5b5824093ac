// The filter grid: which rows it shows, how its cells are edited and ticked, and the filter
// page it gives the list windows' settings window.
#include "DBFlt.h"
#include "DMBmp.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltGrid.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormAmbStyle.h"
#include "GuiTest.h"
#include "SessionSettings.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Test output finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives, and not in the unnamed one below. With it a failed comparison
// prints the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Member order matters here: members are destroyed from last to first, so Window goes before Flt
// and takes its child Grid with it. The grid therefore never outlives the filter it shows. Grid is
// a plain pointer because Window owns the widget.
class FltGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    Flt.SetIdent(QStringLiteral("GridTest"));
    Window.resize(420, 360);
    auto* l = new QVBoxLayout(&Window);
    Grid = new TFltGrid(&Window);
    l->addWidget(Grid);
  }
  // FCount numbers the columns and object names in the order of the calls: the first field is
  // column t.c1 named Fld1, the sixth is t.c6. Tests that spell out a column or SQL text depend on
  // this order, so a field inserted in the middle shifts the later names. The index 1000 lies past
  // the end, and the expected row orders rely on it putting the field last.
  TFltField* Add(const char* Class, const char* Title, TFltField* Parent = nullptr) {
    const QString n = QString::number(++FCount);
    return CreateFltField(QLatin1String(Class), &Flt, Parent, QStringLiteral("c") + n, QStringLiteral("t"), U(Title),
                          QStringLiteral("Fld") + n, 1000);
  }
  // Called once the test has added its fields, since this is where the grid receives the filter.
  // The window must be active before the grid takes the focus, or key handling that depends on
  // focus would not be exercised. A failed ASSERT here leaves this helper only; the calling test
  // goes on.
  void Show() {
    Grid->SetFilter(&Flt);
    Window.show();
    Window.activateWindow();
    QApplication::setActiveWindow(&Window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Grid->setFocus();
  }
  // Writes one dot per nesting level before the title, so level 0 gives "Набор" and level 2 gives
  // "..Глубокое". ShownRow counts from 0, while the grid's own row numbers start at 1 below the
  // header: ShownRow(0) is grid row 1.
  QStringList Shown() const {
    QStringList t;
    for (int i = 0; i < Grid->Rows()->ShownCount(); ++i) {
      const TFltGridRow* r = Grid->Rows()->ShownRow(i);
      t << QString(r->Level, QLatin1Char('.')) + r->ValueTitle();
    }
    return t;
  }
  QLineEdit* Editor() const { return Grid->InplaceEditor(); }
  // Keys go to the in-place editor, not to the grid, so these tests also cover the way the editor
  // passes navigation keys on.
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Editor(), K, M); }

  TDBFlt Flt;
  QWidget Window;
  TFltGrid* Grid;
  int FCount = 0;
};

// The count of 2 is the header plus one blank row. No field stands behind that row, so the current
// row is null and the editor stays hidden; F3 is therefore sent to the grid itself and not through
// Key().
TEST_F(FltGridTest, AFilterWithoutEditableFieldsGivesOneEmptyRow) {
  Add("TFltString", "Скрытое")->UsrEdit = false;
  Show();
  EXPECT_EQ(Grid->RowCount(), 2);
  EXPECT_EQ(Grid->GetCurrentRow(), nullptr);
  EXPECT_FALSE(Editor()->isVisible());
  QTest::keyClick(Grid, Qt::Key_F3);  // nothing to switch, nothing breaks
}

// The fields get columns in order of creation: c1 the outer group, c2 its string, c3 the nested
// group, c4 the deep string, c5 the group without a row, c6 its string and c7 the set. Nothing is
// expanded at first, which leaves three rows.
TEST_F(FltGridTest, GroupsShowTheirFieldsByVisibilityAndExpansion) {
  auto* open = static_cast<TFltLook*>(Add("TFltLook", "Группа"));
  open->Visible = true;
  Add("TFltString", "Первое", open);
  auto* inner = static_cast<TFltLook*>(Add("TFltLook", "Вложенная", open));
  inner->Visible = true;
  Add("TFltString", "Глубокое", inner);
  auto* flat = static_cast<TFltLook*>(Add("TFltLook", "Без строки"));
  Add("TFltString", "Свободное", flat);
  auto* bits = static_cast<TFltBits*>(Add("TFltBits", "Набор"));
  const QStringList items{U("Один;1"), U("Два;2")};
  bits->SetChoiceList(&items);
  Show();
  // A group without its own row shows its fields at its own level, whatever its expansion.
  EXPECT_EQ(Shown(), (QStringList{U("Группа"), U("Свободное"), U("Набор")}));
  Grid->ToggleExpanded(1);
  EXPECT_EQ(Shown(), (QStringList{U("Группа"), U(".Первое"), U(".Вложенная"), U("Свободное"), U("Набор")}));
  // Row 3 is the nested group at this point, after the outer group (1) and its string (2).
  // Shift+Down in the editor must expand it just as ToggleExpanded does.
  Grid->SetRow(3);
  QTest::keyClick(Editor(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Shown(), (QStringList{U("Группа"), U(".Первое"), U(".Вложенная"), U("..Глубокое"), U("Свободное"),
                                  U("Набор")}));
  // Collapsing the outer group hides every deeper row; expanding brings them back in order.
  Grid->ToggleExpanded(1);
  EXPECT_EQ(Shown(), (QStringList{U("Группа"), U("Свободное"), U("Набор")}));
  EXPECT_EQ(Grid->Row(), 1);  // the current row went up to the collapsed group
  Grid->ToggleExpanded(1);
  // Six rows, not five, show that the nested group kept its own expansion while the outer one was
  // collapsed: its deep string is back without another toggle.
  EXPECT_EQ(Shown().size(), 6);
  // A set lists its items below itself once expanded.
  Grid->ToggleExpanded(6);
  // The set was grid row 6, the last one, so skipping six shown rows leaves exactly its items.
  EXPECT_EQ(Shown().mid(6), (QStringList{U(".Один"), U(".Два")}));
  // EditFields narrows the grid to the fields it names.
  Grid->SetEditFields({QStringLiteral("t.c6"), QStringLiteral("t.nothing")});
  // t.c6 is the sixth field added. The name that matches no field is passed over without an effect
  // on the rest.
  EXPECT_EQ(Shown(), (QStringList{U("Свободное")}));
}

TEST_F(FltGridTest, CheckRowsAreTickedByKeysAndClicks) {
  // The option is global and outlives the test, so its value is kept and put back. That happens
  // before the last check, which needs the option on.
  const bool combo = VarFltBooleanAsCombo;
  VarFltBooleanAsCombo = false;
  auto* flag = static_cast<TFltBoolean*>(Add("TFltBoolean", "Флаг"));
  auto* locked = static_cast<TFltBoolean*>(Add("TFltBoolean", "Закрытый"));
  locked->UsrReadOnly = true;
  auto* bits = static_cast<TFltBits*>(Add("TFltBits", "Набор"));
  const QStringList items{U("Один;1"), U("Два;2")};
  bits->SetChoiceList(&items);
  // A set that starts zoomed shows its items at once. The rows are then 1 for the flag, 2 for the
  // locked flag, 3 for the set, and 4 and 5 for its items.
  bits->Zoomed = true;
  Show();
  // The cases share state and must run in this order. Space ticks row 1 and Return unticks it
  // again; row 5 goes the other way round, Return first and then Space. On reads the field after
  // the key, hence a function and not a stored value.
  struct Case {
    int Row;
    Qt::Key Key;
    std::function<bool()> On;
    bool Expected;
  } cases[] = {
      {1, Qt::Key_Space, [&] { return flag->Value && flag->GetIsOn(); }, true},
      {1, Qt::Key_Return, [&] { return flag->Value; }, false},
      {2, Qt::Key_Space, [&] { return locked->Value; }, false},
      {4, Qt::Key_Space, [&] { return bits->GetItem(0).Checked; }, true},
      {5, Qt::Key_Return, [&] { return bits->GetItem(1).Checked; }, true},
      {5, Qt::Key_Space, [&] { return bits->GetItem(1).Checked; }, false},
  };
  for (const Case& c : cases) {
    Grid->SetRow(c.Row);
    // The locked flag in row 2 gets the plain style although it is a flag too: a field the user
    // may not change offers no square to tick.
    ASSERT_EQ(Grid->GetCurrentRow()->GetEditStyle(), c.Row == 2 ? fesSimple : fesCheck) << "row " << c.Row;
    Key(c.Key);
    EXPECT_EQ(c.On(), c.Expected) << "row " << c.Row << " key " << c.Key;
  }
  // A click on the check square of the editor ticks too.
  Grid->SetRow(4);
  // The point lies 3 pixels from the editor's left edge, on the square. The loop left this item
  // ticked by its Space case, so the click has to clear it.
  QTest::mouseClick(Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(3, Editor()->height() / 2));
  EXPECT_FALSE(bits->GetItem(0).Checked);
  VarFltBooleanAsCombo = combo;
  // With the option on (the default) a flag is chosen from its list instead.
  Grid->Rebuild();
  EXPECT_EQ(Grid->GetCurrentRow()->GetEditStyle(), fesList);
}

TEST_F(FltGridTest, IndicatorSwitchesFieldsTheUserMayChange) {
  auto* dead = static_cast<TFltString*>(Add("TFltString", "Без переключателя"));
  dead->UsrIsOn = false;
  auto* locked = static_cast<TFltString*>(Add("TFltString", "Только чтение"));
  locked->UsrReadOnly = true;
  Show();
  // Column 0 holds the indicator. The click goes to the viewport because a scroll area gets its
  // mouse events there, and CellRect is used in the same coordinates.
  const auto clickIndicator = [&](int Row) {
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier, Grid->CellRect(0, Row).center());
  };
  clickIndicator(1);
  EXPECT_TRUE(dead->GetIsOn());
  clickIndicator(2);
  EXPECT_FALSE(locked->GetIsOn());
  EXPECT_TRUE(Editor()->isReadOnly());
}

// Down stores "one" in the first field. "two" is dropped by Esc before the cursor moves up, so the
// second field's value is checked after that move: text that was merely hidden would have been
// stored by it.
TEST_F(FltGridTest, TypingIsCommittedByMovingAndDroppedByEsc) {
  auto* a = static_cast<TFltString*>(Add("TFltString", "А"));
  auto* b = static_cast<TFltString*>(Add("TFltString", "Б"));
  Show();
  QTest::keyClicks(Editor(), QStringLiteral("one"));
  Key(Qt::Key_Down);
  EXPECT_EQ(a->Value, QStringLiteral("one"));
  QTest::keyClicks(Editor(), QStringLiteral("two"));
  Key(Qt::Key_Escape);
  EXPECT_EQ(Editor()->text(), QString());
  Key(Qt::Key_Up);
  EXPECT_EQ(b->Value, QString());
  EXPECT_EQ(Editor()->text(), QStringLiteral("one"));
}

TEST_F(FltGridTest, RangeBoundsAreTypedInTheirOwnRows) {
  auto* n = static_cast<TFltInteger*>(Add("TFltInteger", "Сумма"));
  Show();
  EXPECT_EQ(Shown(), (QStringList{U("Сумма")}));
  Key(Qt::Key_Down, Qt::ShiftModifier);
  // The expected title of the lower bound ends in a blank; it is part of the title and must be
  // kept in the comparison.
  EXPECT_EQ(Shown(), (QStringList{U("Сумма"), U(".Минимум "), U(".Максимум")}));
  Key(Qt::Key_Down);
  QTest::keyClicks(Editor(), QStringLiteral("5"));
  Key(Qt::Key_Down);
  QTest::keyClicks(Editor(), QStringLiteral("10"));
  // Ctrl+Home returns to the field's own row and, like any move, stores what was typed, here the
  // 10 of the upper bound. The checks on MaxValue and on the summary text need this step.
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_TRUE(n->MinOn() && n->MaxOn());
  EXPECT_EQ(n->MaxValue(), 10);
  EXPECT_EQ(Editor()->text(), U("от 5 до 10"));
  // Collapsing hides the bounds again; the field keeps them.
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Rows()->ShownCount(), 1);
  EXPECT_EQ(n->GetSql(), QStringLiteral("(t.c1>=5 AND t.c1<=10)"));
}

TEST_F(FltGridTest, PastedLinesAreJoinedWithTheSeparator) {
  auto* s = static_cast<TFltString*>(Add("TFltString", "Номера"));
  s->Separator = QStringLiteral(";");
  Show();
  // The copied text ends with a line break, as a copied column of cells does. That last break must
  // not add a separator: the result is "12;15;17" and not "12;15;17;". The field takes the text
  // only with Return.
  QGuiApplication::clipboard()->setText(QStringLiteral("12\r\n15\r\n17\r\n"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Editor()->text(), QStringLiteral("12;15;17"));
  Key(Qt::Key_Return);
  EXPECT_EQ(s->Value, QStringLiteral("12;15;17"));
}

TEST_F(FltGridTest, ChoiceListOpensSearchesAndTakesALine) {
  auto* s = static_cast<TFltString*>(Add("TFltString", "Склад"));
  const QStringList choices{U("Основной"), U("Резервный"), U("Ремонтный")};
  s->SetChoiceList(&choices);
  Show();
  ASSERT_EQ(Grid->GetCurrentRow()->GetEditStyle(), fesList);
  Key(Qt::Key_Down, Qt::AltModifier);
  // The second argument of SearchKey is the time of the key in milliseconds, so the test needs no
  // waiting. Keys 500 apart extend the search: "Р" and "Ре" fit both "Резервный" and "Ремонтный",
  // and the "м" decides. The gap of 7000 before the next key starts over.
  TFltPopupListbox* list = static_cast<TFltInplace*>(Editor())->PickList();
  ASSERT_TRUE(list->isVisible());
  list->SearchKey(QChar(0x0420), 1000);          // "Р"
  list->SearchKey(QChar(0x0435), 1500);          // "е"
  list->SearchKey(QChar(0x043C), 2000);          // "м": "Рем"
  EXPECT_EQ(list->currentItem()->text(), U("Ремонтный"));
  list->SearchKey(QChar(0x041E), 9000);          // a pause starts a new search: "О"
  EXPECT_EQ(list->currentItem()->text(), U("Основной"));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(s->Value, U("Основной"));
  EXPECT_EQ(Editor()->text(), U("Основной"));
}

TEST_F(FltGridTest, ButtonRowsOpenTheFieldsPicker) {
  auto* day = static_cast<TFltDateSimple*>(Add("TFltDateSimple", "День"));
  Show();
  const TFltGridRow* row = Grid->GetCurrentRow();
  ASSERT_EQ(row->GetEditStyle(), fesButton);
  EXPECT_EQ(row->GetButtonImageIndex(), DMBmp->GetImageIndex(35));  // the calendar picture
  EXPECT_EQ(Editor()->inputMask(), QStringLiteral("00.00.0000"));
  QPoint asked;
  int calls = 0;
  // The global hook stands in for the calendar window and returns true for a chosen date. It holds
  // references to asked and calls, locals of this test, so it has to be cleared before they go out
  // of scope.
  FltPickDate = [&](TDateTime& Date, const QPoint& At) {
    ++calls;
    asked = At;
    Date = TDateTime::EncodeDate(2005, 1, 15);
    return true;
  };
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(calls, 1);
  // The picker is asked to open at the editor's lower left corner, in screen coordinates.
  EXPECT_EQ(asked, Editor()->mapToGlobal(QPoint(0, Editor()->height())));
  EXPECT_TRUE(day->GetIsOn());
  EXPECT_EQ(Editor()->text(), QStringLiteral("15.01.2005"));
  // The button acts on its release over it.
  auto* editor = static_cast<TFltInplace*>(Editor());
  const QPoint button = editor->ButtonRect().center();
  QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, button);
  EXPECT_EQ(calls, 1);
  QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, button);
  EXPECT_EQ(calls, 2);
  FltPickDate = nullptr;
}

TEST(FltEditMaskTest, EditMasksBecomeInputMasks) {
  struct Row {
    const char* Edit;
    const char* Qt;
  } rows[] = {
      {"99/99/9999;1; ", "00.00.0000; "},
      {"90:00;1; ", "09:99; "},
      {"99/9999;1;_", "00.0000;_"},
      {"", ""},
      {"LL-000", "AA-999;_"},
  };
  // Digits swap their meaning on the way: 9 is an optional digit in the edit mask and becomes Qt's
  // optional 0, while the required 0 becomes 9, so "90:00" turns into "09:99". The middle part
  // after the first semicolon is dropped, and the blank character is kept. A mask without one gets
  // "_", but an empty mask stays empty.
  for (const Row& r : rows)
    EXPECT_EQ(FltEditMaskToInputMask(QString::fromLatin1(r.Edit)), QString::fromLatin1(r.Qt)) << r.Edit;
}

// The list windows' settings window hosts the filter window on its filter page.
TEST_F(FltGridTest, SettingsWindowHostsTheFilterPage) {
  auto* s = static_cast<TFltString*>(Add("TFltString", "Имя"));
  s->SetValueText(0, QStringLiteral("before"));
  InstallFltFormHooks();
  // Cancel has to run first. It puts "before" back, so the OK pass starts from the same value; in
  // the opposite order the cancel pass would open on "after" and have no "before" to return to.
  for (const int result : {mrCancel, mrOk}) {
    TFormAmbStyle settings;
    settings.SetFilter(&Flt);
    ASSERT_NE(settings.FilterPage(), nullptr);
    auto* page = qobject_cast<TFltForm*>(settings.FilterPage()->PageWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsEmbedded());
    // The window has not been shown yet, so isVisible() would be false for any button.
    // isVisibleTo() asks whether the button would appear together with its page.
    EXPECT_FALSE(page->ButOk->isVisibleTo(page));
    if (result == mrCancel) {
      // The filter's grid takes the page's height, its buttons at the page's foot: no empty half.
      settings.resize(620, 600);
      settings.show();
      // The page is made active and the events are run before measuring, because geometry read
      // earlier could be from before the layout. mapTo then brings the filter window into the
      // page's coordinates, with 16 pixels allowed for margins.
      settings.SetActivePage(3);
      QApplication::processEvents();
      const QRect pageRect = settings.PgFlt->rect();
      const QRect shown(page->mapTo(settings.PgFlt, QPoint(0, 0)), page->size());
      EXPECT_GE(shown.bottom(), pageRect.bottom() - 16) << "the filter window reaches the page's foot";
      EXPECT_GT(page->Grid->height(), pageRect.height() / 2);
      settings.hide();
    }
    // The change is made in the field itself after the window took the filter, so cancelling has
    // to restore the state from the time of SetFilter. RunCloseQuery with the modal result set
    // goes through closing without running a dialog loop.
    s->SetValueText(0, QStringLiteral("after"));
    settings.SetModalResult(result);
    EXPECT_TRUE(settings.RunCloseQuery());
    EXPECT_EQ(s->Value, result == mrOk ? QStringLiteral("after") : QStringLiteral("before")) << result;
  }
  ListFilterHooks::CreateFilterPage = nullptr;
}

}  // namespace
