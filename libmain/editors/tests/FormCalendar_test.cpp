/*
 * Drives TFormCalendar with real clicks and key presses, first shown without a modal loop and then
 * through ShowModal, and checks how two dates stay apart: the one the calendar displays and the
 * one the dialog answers with. Tables hold a start date, an action stored as a function, and the
 * expected outcome. Moving changes the displayed date, the caption and OnDateChange, while Date()
 * changes only on confirming, and cancelling puts the calendar back. Modal callbacks must be
 * registered before ShowModal, which blocks until the action closes the dialog. The layout depends
 * on the global GlbCalendarBtnOKDown, so a test that changes it has to restore it.
 */
#include "FormCalendar.h"

#include "AmbCalendar.h"
#include "DMBmp.h"
#include "GuiTest.h"
#include "SessionSettings.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
// Used in failure messages only; a zero date prints as "0", so "no date" can be told from a real
// day.
std::string Dmy(TDateTime d) {
  return d.IsZero() ? std::string("0") : d.ToDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}
QString TodayText() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

// Keeps the global option as a test found it.
struct OkDownScope {
  // The member initializer runs before the constructor body, so the old value is captured before
  // it is overwritten.
  bool Saved = GlbCalendarBtnOKDown;
  explicit OkDownScope(bool Value) { GlbCalendarBtnOKDown = Value; }
  // Restoring in the destructor also covers a test body that is left early.
  ~OkDownScope() { GlbCalendarBtnOKDown = Saved; }
};

}  // namespace

TEST(FormCalendar, NamesCaptionsAndHints) {
  TFormCalendar form;
  struct Row {
    QToolButton* Button;
    const char* Name;
    const char* Text;
    const char* Hint;
  };
  const Row rows[] = {
      {form.BtnMonthDec, "BtnMonthDec", "М-", "Предыдущий месяц(Ctrl-Влево)"},
      {form.BtnMonthInc, "BtnMonthInc", "М+", "Следующий месяц(Ctrl-Вправо)"},
      {form.BtnYearDec, "BtnYearDec", "Г-", "Предыдущий год(Ctrl-Вниз)"},
      {form.BtnYearInc, "BtnYearInc", "Г+", "Следующий год(Ctrl-Вверх)"},
      {form.BtnClear, "BtnClear", "", "Очистить (Пробел)"},
      {form.BtnOk, "BtnOk", "", "Выбрать(Enter)"},
      {form.BtnCancel, "BtnCancel", "", "Выйти(Esc)"},
  };
  for (const Row& r : rows) {
    // Comparing pointers proves that the object name and the public member lead to the same
    // button, not merely that both exist.
    EXPECT_EQ(form.findChild<QToolButton*>(QLatin1String(r.Name)), r.Button) << r.Name;
    EXPECT_EQ(r.Button->text().toStdString(), r.Text) << r.Name;
    EXPECT_EQ(r.Button->toolTip().toStdString(), r.Hint) << r.Name;
    // This is the arrangement with GlbCalendarBtnOKDown off. ButtonLayouts expects OK and Cancel
    // under PBottom and a caption on Clear when it is on, so an option left on by another test
    // would matter here.
    EXPECT_EQ(r.Button->parentWidget(), form.PTop) << r.Name;
  }
  EXPECT_EQ(form.findChild<TAmbCalendar*>(QStringLiteral("Calendar")), form.Calendar);
  EXPECT_EQ(form.PTop->objectName(), QStringLiteral("PTop"));
  EXPECT_EQ(form.PBottom->objectName(), QStringLiteral("PBottom"));
  EXPECT_EQ(form.BtnDate->objectName(), QStringLiteral("BtnDate"));
  EXPECT_EQ(form.BtnDate->text(), QStringLiteral("Сегодня: ") + TodayText());
  EXPECT_EQ(form.BtnDate->toolTip(), QStringLiteral("Текущая дата(Ctrl+Пробел)"));
  // std::string makes this a comparison of text rather than of two char pointers. A class without
  // its own meta-object would report the name of its base.
  EXPECT_EQ(form.metaObject()->className(), std::string("TFormCalendar"));
  // With 1 the week begins on Monday; the double-click row of ModalOutcomes relies on it when it
  // looks for a Monday in column 0.
  EXPECT_EQ(form.Calendar->StartOfWeek(), 1);
  EXPECT_FALSE(form.Calendar->UseCurrentDate());
  struct Glyph {
    QToolButton* Button;
    int Code;
  };
  // The codes are not image indexes themselves: DMBmp translates them, and the button must carry
  // the translated index. The icon is checked separately, because a correct index alone does not
  // prove that a picture was set.
  for (const Glyph& g : {Glyph{form.BtnOk, 24}, Glyph{form.BtnCancel, 25}, Glyph{form.BtnClear, 55}}) {
    EXPECT_EQ(g.Button->property("ImageIndex").toInt(), DMBmp->GetImageIndex(g.Code)) << g.Code;
    EXPECT_FALSE(g.Button->icon().isNull()) << g.Code;
  }
  // A new dialog shows today and names it in its caption, while its Date stays 0.
  EXPECT_TRUE(form.Date().IsZero());
  // The displayed date and Date() differ from the start: the calendar needs some day to show,
  // while zero still means that nothing was chosen.
  EXPECT_EQ(form.Calendar->CalendarDate(), TDateTime::Today());
  EXPECT_EQ(form.windowTitle(), TodayText());
  EXPECT_GE(form.width(), 194);
  EXPECT_GE(form.height(), 221);
}

// The month and year buttons and the keys that press them or move the day.
TEST(FormCalendar, ButtonsAndKeysMoveTheDate) {
  struct Row {
    const char* Name;
    TDateTime From;
    // The action is stored as a function of the form because the table is built before the form
    // exists.
    std::function<void(TFormCalendar&)> Act;
    TDateTime Want;
  };
  // Takes a pointer to member, so a row can name a button now and have it looked up on the actual
  // form when the row runs.
  auto click = [](QToolButton* TFormCalendar::*Button) {
    return [Button](TFormCalendar& f) { (f.*Button)->click(); };
  };
  // Keys go to the calendar, which holds the focus in real use, so the Ctrl and Shift rows also
  // prove that the dialog's shortcuts work from there.
  auto key = [](Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    return [Key, Mods](TFormCalendar& f) { QTest::keyClick(f.Calendar, Key, Mods); };
  };
  // The last day of a month stays the last day: 30 April goes back to 31 March, and 28 February
  // 2003 goes forward a year to 29 February 2004. Another day keeps its number, as 29 April gives
  // 29 March, unless the target month is shorter: 30 January gives 28 February.
  const Row rows[] = {
      {"М- from 30 April", D(2005, 4, 30), click(&TFormCalendar::BtnMonthDec), D(2005, 3, 31)},
      {"М- from 29 April", D(2005, 4, 29), click(&TFormCalendar::BtnMonthDec), D(2005, 3, 29)},
      {"М- from 31 March", D(2005, 3, 31), click(&TFormCalendar::BtnMonthDec), D(2005, 2, 28)},
      {"М- from 31 January", D(2005, 1, 31), click(&TFormCalendar::BtnMonthDec), D(2004, 12, 31)},
      {"М+ from 30 January", D(2005, 1, 30), click(&TFormCalendar::BtnMonthInc), D(2005, 2, 28)},
      {"М+ from 28 February", D(2005, 2, 28), click(&TFormCalendar::BtnMonthInc), D(2005, 3, 31)},
      {"М+ from 15 December", D(2004, 12, 15), click(&TFormCalendar::BtnMonthInc), D(2005, 1, 15)},
      {"Г+ from 28 February 2003", D(2003, 2, 28), click(&TFormCalendar::BtnYearInc), D(2004, 2, 29)},
      {"Г- from 29 February 2004", D(2004, 2, 29), click(&TFormCalendar::BtnYearDec), D(2003, 2, 28)},
      {"Г+ from 15 June", D(2004, 6, 15), click(&TFormCalendar::BtnYearInc), D(2005, 6, 15)},
      {"Г- from 30 April", D(2005, 4, 30), click(&TFormCalendar::BtnYearDec), D(2004, 4, 30)},
      {"Ctrl+Left", D(2005, 4, 30), key(Qt::Key_Left, Qt::ControlModifier), D(2005, 3, 31)},
      {"Shift+Right", D(2005, 1, 15), key(Qt::Key_Right, Qt::ShiftModifier), D(2005, 2, 15)},
      {"Ctrl+Up", D(2003, 2, 28), key(Qt::Key_Up, Qt::ControlModifier), D(2004, 2, 29)},
      {"Ctrl+Down", D(2005, 6, 15), key(Qt::Key_Down, Qt::ControlModifier), D(2004, 6, 15)},
      {"Ctrl+Home", D(2005, 6, 15), key(Qt::Key_Home, Qt::ControlModifier), D(2005, 1, 1)},
      {"Shift+End", D(2005, 6, 15), key(Qt::Key_End, Qt::ShiftModifier), D(2005, 12, 31)},
      {"Left over the month's start", D(2005, 3, 1), key(Qt::Key_Left), D(2005, 2, 28)},
      {"Right over the year's end", D(2004, 12, 31), key(Qt::Key_Right), D(2005, 1, 1)},
      {"Up a week", D(2005, 3, 3), key(Qt::Key_Up), D(2005, 2, 24)},
      {"Down a week", D(2005, 6, 28), key(Qt::Key_Down), D(2005, 7, 5)},
      {"Home", D(2005, 6, 15), key(Qt::Key_Home), D(2005, 6, 1)},
      {"End", D(2005, 6, 15), key(Qt::Key_End), D(2005, 6, 30)},
      {"another key", D(2005, 6, 15), key(Qt::Key_A), D(2005, 6, 15)},
  };
  // One form serves the whole table, so SetDate has to reset it fully before each action.
  TFormCalendar form;
  QList<TDateTime> seen;
  form.OnDateChange = [&](QObject* Sender) {
    // The sender is the calendar inside the dialog, not the dialog, and a handler that casts
    // Sender depends on that.
    EXPECT_EQ(Sender, form.Calendar);
    seen.append(form.Calendar->CalendarDate());
  };
  form.show();
  for (const Row& r : rows) {
    form.SetDate(r.From);
    // Drops whatever SetDate may have reported, so that only notifications caused by the action
    // remain.
    seen.clear();
    r.Act(form);
    EXPECT_EQ(form.Calendar->CalendarDate(), r.Want) << r.Name << ": " << Dmy(form.Calendar->CalendarDate());
    EXPECT_EQ(form.windowTitle(), r.Want.ToDate().toString(QStringLiteral("dd.MM.yyyy"))) << r.Name;
    // The row with an unrelated key leaves the date as it was, and there no notification is
    // demanded.
    if (r.Want != r.From) {
      // Only the last notification counts, so intermediate ones are allowed. On an empty list
      // value(-1) returns a default date, so a missing notification fails the comparison instead
      // of reading outside the list.
      EXPECT_EQ(seen.value(seen.size() - 1), r.Want) << r.Name;
    }
    EXPECT_EQ(form.Date(), r.From) << r.Name << ": moving is not choosing";
    EXPECT_TRUE(form.isVisible()) << r.Name;
  }
}

// Every way of closing the modal dialog: what it answers, what Date becomes, where the
// calendar is left.
TEST(FormCalendar, ModalOutcomes) {
  const TDateTime today = TDateTime::Today();
  const TDateTime june = D(2005, 6, 15);
  struct Row {
    const char* Name;
    TDateTime Given;
    std::function<void(TFormCalendar&)> Act;
    TModalResult Result;
    TDateTime Date;
    TDateTime CalendarAfter;
  };
  auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
    // The list is copied into a vector because an initializer_list does not own its elements, and
    // they would be gone by the time the lambda runs.
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> v(list);
    return [v](TFormCalendar& f) {
      for (const auto& [k, m] : v) QTest::keyClick(f.Calendar, k, m);
    };
  };
  // Confirming sets Date to the displayed day, except that clearing sets it to zero and leaves the
  // calendar on 15 June. Cancelling returns the calendar to the given date, even to zero when
  // today was displayed in its place.
  const Row rows[] = {
      {"Enter after a move", june, keys({{Qt::Key_Right, {}}, {Qt::Key_Return, {}}}), mrOk, D(2005, 6, 16), D(2005, 6, 16)},
      {"keypad Enter", june, keys({{Qt::Key_Enter, Qt::KeypadModifier}}), mrOk, june, june},
      {"Space clears", june, keys({{Qt::Key_Space, {}}}), mrOk, TDateTime(), june},
      {"Ctrl+Space takes today", june, keys({{Qt::Key_Space, Qt::ControlModifier}}), mrOk, today, today},
      {"Shift+Space takes today", june, keys({{Qt::Key_Space, Qt::ShiftModifier}}), mrOk, today, today},
      {"Esc after moves", june, keys({{Qt::Key_Down, {}}, {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Escape, {}}}), mrCancel,
       june, june},
      {"BtnOk", june, [](TFormCalendar& f) { f.BtnOk->click(); }, mrOk, june, june},
      {"BtnClear", june, [](TFormCalendar& f) { f.BtnClear->click(); }, mrOk, TDateTime(), june},
      {"BtnDate", june, [](TFormCalendar& f) { f.BtnDate->click(); }, mrOk, today, today},
      {"BtnCancel after a move", june,
       [](TFormCalendar& f) {
         // Moves the display to 2006 first, so the expected 15 June 2005 proves that cancelling
         // undoes the move.
         f.BtnYearInc->click();
         f.BtnCancel->click();
       },
       mrCancel, june, june},
      {"closed by the window's close button", june,
       [](TFormCalendar& f) {
         f.BtnMonthInc->click();
         f.close();
       },
       mrCancel, june, june},
      {"double-click on a day", june,
       [](TFormCalendar& f) {
         // 20 June 2005 is a Monday: the first column.
         const QPoint at = f.Calendar->CellRect(0, 4).center();
         // 1 June 2005 is a Wednesday, so the displayed weeks begin on 30 May, 6, 13 and 20 June.
         // The 20th opens the fourth week and is found at row 4, so weeks are counted from 1 here.
         // The single click selects the day before the double-click confirms it.
         QTest::mouseClick(f.Calendar, Qt::LeftButton, {}, at);
         QTest::mouseDClick(f.Calendar, Qt::LeftButton, {}, at);
       },
       mrOk, D(2005, 6, 20), D(2005, 6, 20)},
      // Opened with no date: today is shown; cancelled, the date stays 0.
      {"no date, Esc", TDateTime(), keys({{Qt::Key_Left, {}}, {Qt::Key_Escape, {}}}), mrCancel, TDateTime(), TDateTime()},
      {"no date, Enter", TDateTime(), keys({{Qt::Key_Return, {}}}), mrOk, today, today},
  };
  for (const Row& r : rows) {
    TFormCalendar form;
    form.SetDate(r.Given);
    // Minus one differs from the zero date that some rows expect, so a callback or handler that
    // never ran cannot pass for "no date".
    TDateTime shownWith(-1);
    TDateTime lastChange(-1);
    form.OnDateChange = [&](QObject*) { lastChange = form.Calendar->CalendarDate(); };
    amb::test::onModal([&](QWidget* w) {
      EXPECT_EQ(w, &form) << r.Name;
      // The focus arrives with the window's activation, which a loaded machine may deliver late.
      QElapsedTimer waited;
      // The wait ends after two seconds, so a focus that never arrives becomes a failed check
      // instead of a hang.
      waited.start();
      while (QApplication::focusWidget() != form.Calendar && waited.elapsed() < 2000) QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), form.Calendar) << r.Name;
      shownWith = form.Calendar->CalendarDate();
      // SavedDate keeps the given value as it was, zero included, even while the calendar displays
      // today.
      EXPECT_EQ(form.SavedDate(), r.Given) << r.Name;
      // The action has to close the dialog, otherwise ShowModal below does not return.
      r.Act(form);
    });
    const TModalResult result = form.ShowModal();
    EXPECT_EQ(result, r.Result) << r.Name;
    EXPECT_EQ(shownWith, r.Given.IsZero() ? today : r.Given) << r.Name;
    EXPECT_EQ(form.Date(), r.Date) << r.Name << ": " << Dmy(form.Date());
    EXPECT_EQ(form.Calendar->CalendarDate(), r.CalendarAfter) << r.Name << ": " << Dmy(form.Calendar->CalendarDate());
    // A date edit following the calendar is told where it ended.
    if (r.Result == mrCancel) {
      // In "Esc after moves" the calendar goes to 22 June and then 22 July, yet the last
      // notification must carry 15 June. Otherwise a follower would keep a date the user gave up.
      EXPECT_EQ(lastChange, r.CalendarAfter) << r.Name;
    }
  }
}

// Opened near the bottom right corner, the dialog moves up and left by its size.
TEST(FormCalendar, StaysOnTheScreen) {
  TFormCalendar form;
  const QRect area = form.screen()->availableGeometry();
  // The frame is known once the window exists.
  amb::test::onModal([&](QWidget*) { form.Cancel(); });
  // This first showing only creates the window and closes it again, so that the sizes read next
  // include the frame.
  form.ShowModal();
  const int w = form.frameGeometry().width();
  const int h = form.frameGeometry().height();
  struct Row {
    const char* Name;
    QPoint At;
    QPoint Want;
  };
  // Leaves about 40 pixels to the right and below, less than the 194 by 221 minimum checked above,
  // so the dialog cannot fit there without moving.
  const QPoint corner(area.right() - 40, area.bottom() - 40);
  // The axes are corrected independently: at the right edge only x drops by the width, at the
  // bottom edge only y by the height, and in the corner both do.
  const Row rows[] = {
      {"fits", QPoint(area.left() + 10, area.top() + 10), QPoint(area.left() + 10, area.top() + 10)},
      {"bottom right corner", corner, corner - QPoint(w, h)},
      {"right edge", QPoint(area.right() - 40, area.top() + 10), QPoint(area.right() - 40 - w, area.top() + 10)},
      {"bottom edge", QPoint(area.left() + 10, area.bottom() - 40), QPoint(area.left() + 10, area.bottom() - 40 - h)},
  };
  for (const Row& r : rows) {
    // The position is set before opening; the correction happens as the dialog is shown, so it can
    // be checked only inside the callback.
    form.move(r.At);
    amb::test::onModal([&](QWidget*) {
      EXPECT_EQ(form.pos(), r.Want) << r.Name;
      EXPECT_TRUE(area.contains(form.frameGeometry())) << r.Name;
      form.Cancel();
    });
    form.ShowModal();
  }
}

// Where OK, Cancel and Clear stand with the option off and on; the pictures are kept to look at.
TEST(FormCalendar, ButtonLayouts) {
  for (const bool down : {false, true}) {
    // Declared before the form, so the option is in force while the form is built and is restored
    // only after the form is destroyed.
    OkDownScope option(down);
    TFormCalendar form;
    form.SetDate(D(2005, 5, 18));
    form.show();
    // Lets pending layout work finish; the geometry read below would otherwise not be final.
    QApplication::processEvents();
    const int h = form.BtnYearInc->height();
    // QRect::right() is left + width - 1, so adding 1 gives the first free pixel after the button.
    const int afterYear = form.BtnYearInc->geometry().right() + 1;
    EXPECT_EQ(form.BtnDate->height(), h) << down;
    EXPECT_EQ(form.PBottom->geometry().bottom(), form.height() - 1) << down;
    EXPECT_EQ(form.Calendar->geometry().top(), form.PTop->geometry().bottom() + 1) << down;
    EXPECT_EQ(form.Calendar->geometry().bottom() + 1, form.PBottom->geometry().top()) << down;
    if (!down) {
      EXPECT_EQ(form.BtnClear->text(), QString());
      // The three buttons are squares of side h, set edge to edge. With h = 20 and afterYear = 100
      // they start at 100, 120 and 140.
      int x = afterYear;
      for (QToolButton* b : {form.BtnClear, form.BtnOk, form.BtnCancel}) {
        EXPECT_EQ(b->parentWidget(), form.PTop) << b->objectName().toStdString();
        EXPECT_EQ(b->geometry(), QRect(x, 0, h, h)) << b->objectName().toStdString();
        x += h;
      }
      EXPECT_EQ(form.BtnDate->geometry(), QRect(0, 0, form.PBottom->width(), h));
      EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/calendar.png")));
    } else {
      EXPECT_EQ(form.BtnClear->text(), QStringLiteral("Очистить"));
      // With OK and Cancel moved down, Clear fills the rest of the top panel and has room for its
      // caption.
      EXPECT_EQ(form.BtnClear->geometry(), QRect(afterYear, 0, form.PTop->width() - afterYear, h));
      // Positions count from the right end of the bottom panel. With w = 200 and h = 20, Cancel
      // starts at 180 and OK at 160, and the date button takes the 160 pixels left over.
      const int w = form.PBottom->width();
      EXPECT_EQ(form.BtnCancel->parentWidget(), form.PBottom);
      EXPECT_EQ(form.BtnOk->parentWidget(), form.PBottom);
      EXPECT_EQ(form.BtnCancel->geometry(), QRect(w - h, 0, h, h));
      EXPECT_EQ(form.BtnOk->geometry(), QRect(w - 2 * h, 0, h, h));
      EXPECT_EQ(form.BtnDate->geometry(), QRect(0, 0, w - 2 * h, h));
      EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/calendar-buttons-down.png")));
    }
  }
}
