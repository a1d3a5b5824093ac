// The date edit of the edit windows, the select edit and the cell helpers: reading typed dates,
// the calendar button, today on a double click, the form's check and binding without writing.
#include "AmbCalendar.h"
#include "AmbSpeedButton.h"
#include "DMBmp.h"
#include "DateEdit.h"
#include "EditorTestSupport.h"
#include "FormCalendar.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SelectEdit.h"
#include "SessionSettings.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyleOptionFrame>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

using namespace edtest;
using amb::test::ScriptedPrompter;
using amb::test::typeText;

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }

// Counts the hooks of a date edit.
struct Hooks {
  explicit Hooks(TAmbEditCustom* Edit) {
    Edit->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ++Before; };
    Edit->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ++After; };
  }
  int Before = 0;
  int After = 0;
};

// A window with a date edit bound to the record's date field and a second control to leave to.
struct DateForm {
  DateForm() {
    Edit = Form.Add<TDateEdit>("EDay");
    Label = new QLabel(U("Дата документа"), &Form);
    Edit->SetLabelControl(Label);
    Other = Form.Add<QLineEdit>("Other");
    Edit->SetFldRecName(QStringLiteral("Day"));
    Edit->SetRecord(&R.Rec);
    Form.Show();
  }
  // Types Text over the whole date as a user does after entering the edit.
  void Type(const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    typeText(Edit, Text);
  }
  TTestForm Form;
  TTestRec R;
  TDateEdit* Edit;
  QLabel* Label;
  QLineEdit* Other;
};

// Presses Button of the calendar dialog once it shows, then Then (OK, Cancel, ...).
void OnCalendar(std::function<void(TFormCalendar*)> Action) {
  amb::test::onModal([Action](QWidget* w) {
    auto* dialog = qobject_cast<TFormCalendar*>(w);
    ASSERT_NE(dialog, nullptr);
    Action(dialog);
  });
}

}  // namespace

TEST(DateEdit, ReadsTypedDates) {
  const int year = QDate::currentDate().year();
  struct Row {
    const char* Text;
    bool AllowTime;
    bool Ok;
    TDateTime Value;
  };
  const Row rows[] = {
      {"05.03.2005", false, true, D(2005, 3, 5)},
      {"00.00.0000", false, true, TDateTime()},
      {"  .  .    ", false, true, TDateTime()},
      {"00.  .    ", false, true, TDateTime()},
      {"31.02.2005", false, false, TDateTime()},
      {"29.02.2004", false, true, D(2004, 2, 29)},
      {"29.02.2005", false, false, TDateTime()},
      {"05.03.05  ", false, true, D(2005, 3, 5)},
      {" 5. 3.2005", false, true, D(2005, 3, 5)},
      {"05.03.    ", false, true, D(year, 3, 5)},
      {"05.13.2005", false, false, TDateTime()},
      {"05.03.2005 10:30", true, true, TDateTime::Combine(D(2005, 3, 5), TDateTime::EncodeTime(10, 30, 0, 0))},
      {"05.03.2005 25:30", true, false, TDateTime()},
      {"05.03.2005 10:30", false, false, TDateTime()},
  };
  for (const Row& row : rows) {
    TDateTime value(-1);
    EXPECT_EQ(DateFromEditText(U(row.Text), value, row.AllowTime), row.Ok) << row.Text;
    if (row.Ok) {
      EXPECT_EQ(value, row.Value) << row.Text;
    }
  }
  // Two-digit years follow the same century window as every other date the suite reads.
  TDateTime two;
  ASSERT_TRUE(DateFromEditText(QStringLiteral("01.01.") + QString::number(year + 49).right(2), two, false));
  EXPECT_EQ(two.Year(), year + 49);
  ASSERT_TRUE(DateFromEditText(QStringLiteral("01.01.") + QString::number(year - 51).right(2), two, false));
  EXPECT_EQ(two.Year(), year + 49);
}

TEST(DateEdit, TypingPostsTheDateAndRefusesImpossibleOnes) {
  DateForm f;
  Hooks hooks(f.Edit);
  EXPECT_EQ(f.Edit->ControlKind(), TFldControl::ckDateEdit);
  EXPECT_EQ(f.Edit->text(), QStringLiteral(".."));

  f.Type(QStringLiteral("05032005"));
  EXPECT_EQ(f.Edit->text(), QStringLiteral("05.03.2005"));
  Key(f.Edit, Qt::Key_Return);
  EXPECT_EQ(f.R.Date->GetAsDateTime(), D(2005, 3, 5));
  EXPECT_EQ(f.Edit->Date(), D(2005, 3, 5));
  EXPECT_EQ(hooks.Before, 2) << "the post, then the field's new value";
  EXPECT_EQ(hooks.After, 1);

  // 31 February: the message names the label, the field keeps its date, the edit the focus.
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  f.Type(QStringLiteral("31022005"));
  f.Other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Недопустимая дата!\r\nДата документа")}));
  EXPECT_TRUE(f.Edit->hasFocus());
  EXPECT_EQ(f.R.Date->GetAsDateTime(), D(2005, 3, 5));

  // Zeros in every position are no date; a two-digit year is completed.
  f.Type(QStringLiteral("00000000"));
  f.Other->setFocus();
  EXPECT_TRUE(f.Other->hasFocus());
  EXPECT_TRUE(f.R.Date->GetAsDateTime().IsZero());
  EXPECT_TRUE(f.Edit->Date().IsZero());
  f.Type(QStringLiteral("010205"));
  Key(f.Edit, Qt::Key_Return);
  EXPECT_EQ(f.Edit->text(), QStringLiteral("01.02.2005"));
  EXPECT_EQ(f.R.Date->GetAsDateTime(), D(2005, 2, 1));
}

TEST(DateEdit, RequiredDateAndTheFormsCheck) {
  DateForm f;
  ScriptedPrompter prompter;
  f.Edit->Required = true;
  f.Type(QStringLiteral("00000000"));
  prompter.Answer(IDOK);
  EXPECT_FALSE(f.Edit->PostToField());
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательная дата!\r\nДата документа")}));

  // The form refuses the posted text, accepts the button; it is told which is which.
  f.Edit->Required = false;
  QList<bool> asked;
  bool answer = false;
  f.Edit->OnCheck = [&](QObject* Sender, bool ASelect) {
    EXPECT_EQ(Sender, f.Edit);
    asked << ASelect;
    return answer;
  };
  f.Type(QStringLiteral("07072007"));
  f.Other->setFocus();
  EXPECT_TRUE(f.Edit->hasFocus()) << "a refused post keeps the user in the edit";
  EXPECT_EQ(asked, QList<bool>({false}));
  answer = true;
  EXPECT_TRUE(f.Edit->PostToField());
  EXPECT_EQ(f.R.Date->GetAsDateTime(), D(2007, 7, 7));
  // The calendar path does not ask the form.
  OnCalendar([](TFormCalendar* c) { c->BtnCancel->click(); });
  f.Edit->Button()->click();
  EXPECT_EQ(asked, QList<bool>({false, false}));
}

TEST(DateEdit, CalendarButtonsMoveTheDate) {
  struct Row {
    const char* Name;
    TDateTime Start;
    QToolButton* TFormCalendar::*Button;
    TDateTime Chosen;
  };
  const Row rows[] = {
      {"М- from 30 April", D(2005, 4, 30), &TFormCalendar::BtnMonthDec, D(2005, 3, 31)},
      {"М- from 29 April", D(2005, 4, 29), &TFormCalendar::BtnMonthDec, D(2005, 3, 29)},
      {"Г+ from 28 February 2003", D(2003, 2, 28), &TFormCalendar::BtnYearInc, D(2004, 2, 29)},
      {"Г- from 29 February 2004", D(2004, 2, 29), &TFormCalendar::BtnYearDec, D(2003, 2, 28)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    DateForm f;
    Hooks hooks(f.Edit);
    f.Edit->SetDate(row.Start);
    OnCalendar([&row](TFormCalendar* c) {
      (c->*row.Button)->click();
      c->BtnOk->click();
    });
    f.Edit->Button()->click();
    EXPECT_EQ(f.Edit->Date(), row.Chosen);
    EXPECT_EQ(f.R.Date->GetAsDateTime(), row.Chosen);
    EXPECT_EQ(hooks.After, 1) << "the changed date runs the update hooks once";
    EXPECT_EQ(f.Form.focusWidget(), f.Edit) << "the edit is focused again";
  }
}

TEST(DateEdit, CalendarCancelAutoChangeAndTheDownKey) {
  DateForm f;
  f.Edit->SetDate(D(2005, 6, 15));
  // Down opens the calendar at the typed date; cancelling leaves everything as it was.
  f.Type(QStringLiteral("10062005"));
  TDateTime shown;
  OnCalendar([&shown](TFormCalendar* c) {
    shown = c->Calendar->CalendarDate();
    QTest::keyClick(c->Calendar, Qt::Key_Right);
    QTest::keyClick(c->Calendar, Qt::Key_Escape);
  });
  Key(f.Edit, Qt::Key_Down);
  EXPECT_EQ(shown, D(2005, 6, 10));
  EXPECT_EQ(f.Edit->text(), QStringLiteral("10.06.2005"));
  EXPECT_EQ(f.R.Date->GetAsDateTime(), D(2005, 6, 15));

  // With AutoChange the field follows the calendar, and a cancel brings it back.
  f.Edit->AutoChange = true;
  f.Edit->SetDate(D(2005, 6, 15));
  TDateTime during;
  OnCalendar([&](TFormCalendar* c) {
    QTest::keyClick(c->Calendar, Qt::Key_Right);
    during = f.R.Date->GetAsDateTime();
    QTest::keyClick(c->Calendar, Qt::Key_Escape);
  });
  f.Edit->Button()->click();
  EXPECT_EQ(during, D(2005, 6, 16));
  EXPECT_EQ(f.R.Date->GetAsDateTime(), D(2005, 6, 15));
  EXPECT_EQ(f.Edit->Date(), D(2005, 6, 15));
  EXPECT_FALSE(CalendarDialog()->OnDateChange) << "the callback is cleared after the dialog";

  // "Очистить" in the calendar empties the date.
  OnCalendar([](TFormCalendar* c) { c->BtnClear->click(); });
  f.Edit->Button()->click();
  EXPECT_TRUE(f.Edit->Date().IsZero());
  EXPECT_TRUE(f.R.Date->GetAsDateTime().IsZero());
}

TEST(DateEdit, DoubleClickTodayAndTheFieldsTime) {
  DateForm f;
  QTest::mouseDClick(f.Edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, f.Edit->height() / 2));
  EXPECT_EQ(f.Edit->Date(), TDateTime::Today());
  EXPECT_EQ(f.R.Date->GetAsDateTime(), TDateTime::Today());
  f.Edit->setReadOnly(true);
  f.Edit->SetDate(D(2001, 1, 1));
  QTest::mouseDClick(f.Edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, f.Edit->height() / 2));
  EXPECT_EQ(f.Edit->Date(), D(2001, 1, 1)) << "a read-only edit does not take today";
  f.Edit->setReadOnly(false);

  // A time of day in the field stays in Date while the text shows the day, and setting the
  // value the field holds fires nothing.
  const TDateTime withTime = TDateTime::Combine(D(2005, 3, 5), TDateTime::EncodeTime(10, 30, 0, 0));
  f.R.Date->SetAsDateTime(withTime);
  f.Edit->LoadFromField();
  EXPECT_EQ(f.Edit->text(), QStringLiteral("05.03.2005"));
  EXPECT_EQ(f.Edit->Date(), withTime);
  Hooks hooks(f.Edit);
  f.R.Rec.SetModified(false);
  f.Edit->SetDate(withTime);
  EXPECT_EQ(hooks.Before, 0);
  EXPECT_FALSE(f.R.Rec.Modified());
  EXPECT_TRUE(f.Edit->PostToField());
  EXPECT_EQ(f.R.Date->GetAsDateTime(), withTime) << "posting the unchanged text keeps the time";
}

TEST(DateEdit, UseCurrentDateShowsTodayWithoutWritingTheRecord) {
  TTestForm form;
  TTestRec r;
  auto* edit = form.Add<TDateEdit>("EDay");
  auto* other = form.Add<QLineEdit>("Other");
  edit->SetUseCurrentDate(true);
  edit->SetFldRecName(QStringLiteral("Day"));
  form.Show();
  Hooks hooks(edit);
  r.Rec.SetModified(false);
  edit->SetRecord(&r.Rec);
  EXPECT_EQ(edit->Date(), TDateTime::Today());
  EXPECT_TRUE(r.Date->IsNull()) << "merely showing a record never changes it";
  EXPECT_FALSE(r.Rec.Modified());
  EXPECT_EQ(hooks.Before, 0);
  // Entering and leaving the edit posts the shown date.
  edit->setFocus();
  EXPECT_EQ(edit->Date(), TDateTime::Today());
  other->setFocus();
  EXPECT_EQ(r.Date->GetAsDateTime(), TDateTime::Today());
  // A field with a date shows it.
  r.Date->SetAsDateTime(D(2004, 1, 2));
  edit->LoadFromField();
  EXPECT_EQ(edit->Date(), D(2004, 1, 2));
}

// A row too narrow for all its editors squeezes the others, not the date: it is read whole.
TEST(DateEdit, SqueezedRowStillShowsTheWholeDate) {
  QWidget row;
  auto* h = new QHBoxLayout(&row);
  auto* wide = new QLineEdit(&row);
  wide->setMinimumWidth(40);
  h->addWidget(wide, 1);
  auto* edit = new TDateEdit(&row);
  h->addWidget(edit);
  for (int i = 0; i < 4; ++i) h->addWidget(new QLabel(QStringLiteral("Дата получения"), &row));
  row.resize(300, 40);
  row.show();
  edit->SetDate(D(2026, 12, 12));
  QApplication::processEvents();
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit) - edit->textMargins();
  EXPECT_GE(contents.width() - 4, edit->fontMetrics().horizontalAdvance(edit->text())) << edit->text().toStdString();
}

TEST(SelectEdit, ButtonAndPostGoToTheForm) {
  TTestForm form;
  TTestRec r;
  auto* edit = form.Add<TSelectEdit>("EName");
  auto* other = form.Add<QLineEdit>("Other");
  edit->SetFieldName(QStringLiteral("Name"));
  edit->SetRecord(&r.Rec);
  form.Show();
  ASSERT_NE(edit->Button(), nullptr);
  EXPECT_EQ(edit->ButtonEditStyle(), AmbBESCustom);
  QList<bool> asked;
  edit->OnCheck = [&](QObject*, bool ASelect) {
    asked << ASelect;
    if (ASelect) edit->setText(QStringLiteral("  N-17 "));
    return true;
  };
  edit->Button()->click();
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("N-17")) << "an accepted button choice is written trimmed";
  edit->setFocus();
  edit->selectAll();
  typeText(edit, QStringLiteral("N-18"));
  other->setFocus();
  EXPECT_EQ(asked, QList<bool>({true, false}));
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("N-18"));
  // Refused, the field keeps its text and the user stays in the edit.
  edit->OnCheck = [](QObject*, bool) { return false; };
  edit->setFocus();
  edit->selectAll();
  typeText(edit, QStringLiteral("N-19"));
  other->setFocus();
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(r.Str->GetAsString(), QStringLiteral("N-19")) << "the base post wrote it before the form refused";
}

TEST(CellHelpers, SquareInRect) {
  struct Row {
    QRect Rect;
    int Align;
    QRect Square;
  };
  const Row rows[] = {
      {QRect(0, 0, 20, 10), 2, QRect(5, 0, 10, 10)},   {QRect(3, 4, 20, 10), 1, QRect(13, 4, 10, 10)},
      {QRect(3, 4, 20, 10), 0, QRect(3, 4, 10, 10)},   {QRect(0, 0, 21, 10), 2, QRect(5, 0, 10, 10)},
      {QRect(0, 0, 8, 10), 2, QRect(0, 0, 8, 10)},     {QRect(7, 7, 10, 10), 1, QRect(7, 7, 10, 10)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SquareInRect(row.Rect, row.Align), row.Square)
        << row.Rect.x() << "," << row.Rect.y() << " " << row.Rect.width() << "x" << row.Rect.height() << " align "
        << row.Align;
  }
}

TEST(CellHelpers, CheckBoxInAGridCell) {
  QTableWidget grid(2, 2);
  grid.setColumnWidth(0, 60);
  grid.resize(300, 200);
  grid.show();
  const QRect cell = grid.visualRect(grid.model()->index(0, 0));
  const QRect square = SquareInRect(cell, 2);
  EXPECT_TRUE(IsOnCellCheckBox(&grid, square.left(), square.top(), 2)) << "the border counts";
  EXPECT_TRUE(IsOnCellCheckBox(&grid, square.center().x(), square.center().y(), 2));
  EXPECT_FALSE(IsOnCellCheckBox(&grid, cell.left() + 1, square.center().y(), 2));
  EXPECT_TRUE(IsOnCellCheckBox(&grid, cell.left() + 1, square.center().y(), 0));
  EXPECT_FALSE(IsOnCellCheckBox(&grid, 299, 199, 2)) << "no cell under the point";

  // The drawing helpers paint into the square and leave the rest of the cell alone.
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setBrush(QColor(Qt::yellow));
    DrawCellCheckBox(&p, QRect(0, 0, 40, 20), true);
  }
  EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::white));
  EXPECT_NE(image.pixelColor(20, 10), QColor(Qt::white));
  QImage button(20, 20, QImage::Format_ARGB32);
  button.fill(Qt::white);
  {
    QPainter p(&button);
    DrawImageButton(&p, QRect(0, 0, 20, 20), true, 0, &DMBmp->ImageList);
  }
  EXPECT_NE(button.pixelColor(0, 0), QColor(Qt::white));
}

TEST(DateEdit, ClickingIntoTheEditSelectsItWhenTheOptionSaysSo) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    const bool saved = GlbControlSelectOnClick;
    GlbControlSelectOnClick = option;
    DateForm f;
    f.Edit->SetDate(D(2005, 3, 5));
    f.Other->setFocus();
    QTest::mouseClick(f.Edit, Qt::LeftButton, Qt::NoModifier, QPoint(12, f.Edit->height() / 2));
    EXPECT_TRUE(f.Edit->hasFocus());
    EXPECT_EQ(f.Edit->selectedText(), option ? QStringLiteral("05.03.2005") : QString());
    GlbControlSelectOnClick = saved;
  }
}
