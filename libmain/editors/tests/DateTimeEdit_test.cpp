// The date-time panel: its date and time halves typed, stepped and checked, binding that writes
// nothing, OnChange only for the user's changes, and its layouts.
#include "AmbSpeedButton.h"
#include "DateTimeEdit.h"
#include "EditorTestSupport.h"
#include "FieldControls.h"
#include "FormCalendar.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QToolButton>

using namespace edtest;
using amb::test::ScriptedPrompter;
using amb::test::typeText;

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
TDateTime T(int h, int n, int s = 0) { return TDateTime::EncodeTime(h, n, s, 0); }
TDateTime DT(int y, int m, int d, int h, int n) { return TDateTime::Combine(D(y, m, d), T(h, n)); }

// A shown form with the panel and a plain line edit beside it, which gives the focus somewhere to
// go outside the panel. The panel is tied by name to the field that the tests read as R.Date.
// Changes counts the OnChange calls, and tests set it back to 0 after their own preparation.
struct PanelForm {
  PanelForm() {
    Panel = Form.Add<TDateTimeEdit>("EWhen");
    Other = Form.Add<QLineEdit>("Other");
    Panel->SetFldRecName(QStringLiteral("Day"));
    // The handler keeps the address of this object, so a PanelForm has to stay where it was built
    // and must not be copied.
    Panel->OnChange = [this](QObject* Sender) {
      EXPECT_EQ(Sender, Panel);
      ++Changes;
    };
    Form.Show();
  }
  // Selecting everything first makes the typed digits replace the old text. The focus stays in the
  // editor afterwards, so a check made on leaving does not run until the test moves the focus.
  void Type(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    typeText(Edit, Text);
  }
  TTestForm Form;
  TTestRec R;
  TDateTimeEdit* Panel;
  QLineEdit* Other;
  int Changes = 0;
};

}  // namespace

// The caret picks the part to step: positions 0 to 2 the hours, 4 and 5 the minutes, 7 and 8 the
// seconds, while 3, just after the colon, picks none. A step past a limit is dropped and carries
// nothing over: 10:00 with minutes down stays 10:00 and does not become 09:59.
TEST(DateTimeEdit, TimeStepsWithoutWrapping) {
  struct Row {
    const char* Name;
    TDateTime Start;
    bool Seconds;
    int Cursor;  // caret position, no selection
    bool Down;
    TDateTime Result;
  };
  const Row rows[] = {
      {"minutes up from 23:59", T(23, 59), false, 4, false, T(23, 59)},
      {"hours up from 23:59", T(23, 59), false, 1, false, T(23, 59)},
      {"hours down at 00", T(0, 30), false, 0, true, T(0, 30)},
      {"minutes down at 00", T(10, 0), false, 5, true, T(10, 0)},
      {"minutes up", T(10, 15), false, 5, false, T(10, 16)},
      {"hours down", T(10, 15), false, 2, true, T(9, 15)},
      {"after the colon nothing", T(10, 15), false, 3, false, T(10, 15)},
      {"seconds up", T(10, 15, 58), true, 8, false, T(10, 15, 59)},
      {"seconds up at 59", T(10, 15, 59), true, 7, false, T(10, 15, 59)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    PanelForm f;
    TCustomTimeEdit* time = f.Panel->TimeEdit;
    // Seconds are switched on before the caret is placed, because position 8 exists in 10:15:58
    // but not in the five characters of 10:15.
    f.Panel->SetWithSeconds(row.Seconds);
    time->SetTime(row.Start);
    time->setFocus();
    time->setCursorPosition(row.Cursor);
    Key(time, row.Down ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(time->Time(), row.Result);
  }
  // The buttons step too, and keep the part selected.
  PanelForm f;
  TCustomTimeEdit* time = f.Panel->TimeEdit;
  time->SetTime(T(8, 0));
  f.Changes = 0;
  time->setFocus();
  // Selects the two minute digits of 08:00. The second click depends on the first leaving them
  // selected: 08:01, then 08:02, with one OnChange for each click.
  time->setSelection(3, 2);
  time->UpButton()->click();
  time->UpButton()->click();
  EXPECT_EQ(time->text(), QStringLiteral("08:02"));
  EXPECT_EQ(time->selectedText(), QStringLiteral("02"));
  EXPECT_EQ(f.Changes, 2);
}

TEST(DateTimeEdit, TypingChecksAndWritesOnTheCheck) {
  PanelForm f;
  f.Panel->SetRecord(&f.R.Rec);
  f.Type(f.Panel->DateEdit, QStringLiteral("05032005"));
  // How many reports one typed date causes is left open; the test asks for at least one here and
  // for more after the time.
  const int afterDate = f.Changes;
  EXPECT_GE(afterDate, 1) << "the user's typing is reported";
  f.Type(f.Panel->TimeEdit, QStringLiteral("1430"));
  EXPECT_GT(f.Changes, afterDate);
  EXPECT_TRUE(f.R.Date->IsNull()) << "typing alone writes nothing";
  // The check is what writes: the field is null before it and holds both halves, 05.03.2005 14:30,
  // after it.
  EXPECT_TRUE(ValidateControlsInput(&f.Form));
  EXPECT_EQ(f.R.Date->GetAsDateTime(), DT(2005, 3, 5, 14, 30));
  EXPECT_EQ(f.Panel->GetValue(), DT(2005, 3, 5, 14, 30));

  // 31 February: the message, and the user stays in the date.
  ScriptedPrompter prompter;
  // The answer is queued before the focus moves, since leaving the date is what brings up the
  // message.
  prompter.Answer(IDOK);
  f.Type(f.Panel->DateEdit, QStringLiteral("31022005"));
  f.Other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Недопустимая дата!")}));
  EXPECT_TRUE(f.Panel->DateEdit->hasFocus());
  EXPECT_EQ(f.Panel->DateEdit->Date(), D(2005, 3, 5)) << "a failed reading changes nothing";

  // Zeros in every position of the date are no date.
  f.Type(f.Panel->DateEdit, QStringLiteral("00000000"));
  // Moving to the other half of the same panel also reads the date. Zeros give an empty date
  // without a message, so the count stays at 1.
  f.Panel->TimeEdit->setFocus();
  EXPECT_TRUE(f.Panel->DateEdit->Date().IsZero());
  EXPECT_EQ(prompter.Texts().size(), 1);

  // Required parts refuse no date and midnight, with the focus in the part concerned.
  f.Panel->SetRequiredDate(true);
  // Two answers for two messages: the first is used by IsValid just below, the second when the
  // focus leaves the time set to 0000.
  prompter.Answer(IDOK).Answer(IDOK);
  EXPECT_FALSE(f.Panel->IsValid());
  EXPECT_EQ(prompter.Texts().value(1), U("Обязательная дата!"));
  EXPECT_TRUE(f.Panel->DateEdit->hasFocus());
  f.Panel->SetRequiredDate(false);
  f.Panel->SetRequiredTime(true);
  // Midnight is the zero time and can't be told from no time, so a required time refuses 00:00.
  f.Type(f.Panel->TimeEdit, QStringLiteral("0000"));
  f.Panel->DateEdit->setFocus();
  EXPECT_EQ(prompter.Texts().value(2), U("Обязательное время!"));
  EXPECT_TRUE(f.Panel->TimeEdit->hasFocus());
  f.Panel->SetRequiredTime(false);
  prompter.Answer(IDOK);
  // Both parts are out of range, hours 25 and minutes 61. The requirement was lifted above, so the
  // message is about a bad time and not a missing one.
  f.Type(f.Panel->TimeEdit, QStringLiteral("2561"));
  EXPECT_FALSE(f.Panel->IsValid());
  EXPECT_EQ(prompter.Texts().value(3), U("Недопустимое время!"));
  // Backspace over an all-zero time empties it.
  f.Panel->TimeEdit->SetTime(TDateTime());
  f.Type(f.Panel->TimeEdit, QStringLiteral("0000"));
  // One Backspace clears all four zeros and leaves the bare colon.
  Key(f.Panel->TimeEdit, Qt::Key_Backspace);
  EXPECT_EQ(f.Panel->TimeEdit->text(), QStringLiteral(":"));
}

TEST(DateTimeEdit, BindingShowsWithoutWritingAndSetValueIsSilent) {
  PanelForm f;
  // A null field with UseCurrentDate shows today; the field receives it only with the check.
  f.Panel->SetUseCurrentDate(true);
  // Both the counter and the modified flag are reset after the preparation, so what follows
  // measures binding alone.
  f.Changes = 0;
  f.R.Rec.SetModified(false);
  f.Panel->SetRecord(&f.R.Rec);
  EXPECT_EQ(f.Panel->DateEdit->Date(), TDateTime::Today());
  EXPECT_TRUE(f.R.Date->IsNull());
  EXPECT_FALSE(f.R.Rec.Modified());
  EXPECT_EQ(f.Changes, 0);
  EXPECT_TRUE(f.Panel->IsValid());
  // The check has turned the shown date into a stored one. The date part alone is compared, so the
  // test says nothing about the time stored with it.
  EXPECT_EQ(f.R.Date->GetAsDateTime().DatePart(), TDateTime::Today());

  // A programmatic value fires no OnChange and reaches the field.
  f.Panel->SetValue(DT(2006, 7, 8, 9, 10));
  EXPECT_EQ(f.Changes, 0);
  EXPECT_EQ(f.Panel->DateEdit->text(), QStringLiteral("08.07.2006"));
  EXPECT_EQ(f.Panel->TimeEdit->text(), QStringLiteral("09:10"));
  EXPECT_EQ(f.R.Date->GetAsDateTime(), DT(2006, 7, 8, 9, 10));
  // Each setter replaces its own half of the shown value. Unlike SetValue they leave the field
  // alone: at the end of the test it still holds 08.07.2006 09:10.
  f.Panel->SetDatePart(D(2001, 2, 3));
  f.Panel->SetTimePart(T(4, 5));
  EXPECT_EQ(f.Changes, 0);
  EXPECT_EQ(f.Panel->GetValue(), DT(2001, 2, 3, 4, 5));

  // A record without the field leaves the parts and writes nothing; the check still reads.
  TTableRec other;
  AddRecField(&other, ftInteger, QStringLiteral("Cnt"));
  f.Panel->SetRecord(&other);
  EXPECT_EQ(f.Panel->Field(), nullptr);
  EXPECT_EQ(f.Panel->GetValue(), DT(2001, 2, 3, 4, 5));
  EXPECT_TRUE(f.Panel->IsValid());
  EXPECT_FALSE(other.Modified());
  // Unbinding forgets the field.
  f.Panel->SetRecord(nullptr);
  // If the panel still held the old field, this empty value would overwrite the 2006 date checked
  // next.
  f.Panel->SetValue(TDateTime());
  EXPECT_EQ(f.R.Date->GetAsDateTime(), DT(2006, 7, 8, 9, 10));
}

TEST(DateTimeEdit, CalendarButtonAndLayouts) {
  PanelForm f;
  f.Panel->SetRecord(&f.R.Rec);
  // The last day of April is chosen on purpose: a month back gives 31.03.2005, not 30.03.2005, so
  // the calendar keeps the month's end.
  f.Panel->SetValue(DT(2005, 4, 30, 12, 0));
  f.Changes = 0;
  amb::test::onModal([](QWidget* w) {
    auto* c = qobject_cast<TFormCalendar*>(w);
    ASSERT_NE(c, nullptr);
    c->BtnMonthDec->click();
    c->BtnOk->click();
  });
  // In the date, Down opens the calendar; in the time it steps the value.
  Key(f.Panel->DateEdit, Qt::Key_Down);
  EXPECT_EQ(f.Panel->DateEdit->Date(), D(2005, 3, 31));
  EXPECT_EQ(f.Changes, 1) << "the user's choice is a change";
  EXPECT_TRUE(f.Panel->IsValid());
  // The new date is joined with the 12:00 that was there before.
  EXPECT_EQ(f.R.Date->GetAsDateTime(), DT(2005, 3, 31, 12, 0));

  const int line = f.Panel->LineHeight();
  EXPECT_EQ(f.Panel->height(), line);
  f.Panel->SetDrawStyle(csVertical);
  EXPECT_EQ(f.Panel->height(), 2 * line);
  EXPECT_EQ(f.Panel->TimeEdit->y(), line);
  f.Panel->SetDrawStyle(csHorizontal);
  f.Panel->resize(200, f.Panel->height());
  // The percentage is the date's share of the width: 30 of 100 on 200 pixels is 60, and the time
  // begins where the date ends.
  f.Panel->SetPercent(30);
  EXPECT_EQ(f.Panel->DateEdit->width(), 60);
  EXPECT_EQ(f.Panel->TimeEdit->x(), 60);
  try {
    // A value outside 0 to 100 throws before anything is changed, so Percent still returns 30
    // afterwards.
    f.Panel->SetPercent(101);
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Процент от 0 до 100"));
  }
  EXPECT_EQ(f.Panel->Percent(), 30);
  f.Panel->SetWithSeconds(true);
  EXPECT_EQ(f.Panel->TimeEdit->text(), QStringLiteral("12:00:00"));
}

TEST(DateTimeEdit, WindowBindsAndChecksThePanel) {
  PanelForm f;
  f.R.Date->SetAsDateTime(DT(2010, 10, 10, 10, 10));
  // Here the panel is found by walking the form and bound through its field name, with no direct
  // SetRecord call.
  BindControlsToRecord(&f.Form, &f.R.Rec);
  EXPECT_EQ(f.Panel->Record(), &f.R.Rec);
  EXPECT_EQ(f.Panel->TimeEdit->text(), QStringLiteral("10:10"));
  f.Type(f.Panel->TimeEdit, QStringLiteral("1111"));
  // Just the time was retyped, so the date half must come through the check unchanged: 10.10.2010
  // with 11:11.
  EXPECT_TRUE(CheckControlsRecursive(&f.Form));
  EXPECT_EQ(f.R.Date->GetAsDateTime(), DT(2010, 10, 10, 11, 11));
}
