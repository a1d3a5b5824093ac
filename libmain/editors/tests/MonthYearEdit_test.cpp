// The month-year panel: its list and year edit used as a user uses them, the filling of the
// missing part, the mandatory check on leaving, binding to date and number fields without
// writing them, the year limits, the calendar arithmetic of Wrapable and the layout.
#include "EditorTestSupport.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"

#include <QtWidgets/QMenu>

using namespace edtest;
using amb::test::ScriptedPrompter;
using amb::test::typeText;

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }

// A record with one date and two number fields, all null and the record unmodified. A later
// Modified() or a value in a field can then only come from the panel under test.
struct MonthYearRec {
  MonthYearRec() {
    Date = AddRecField(&Rec, ftDateTime, QStringLiteral("MY"));
    Month = AddRecField(&Rec, ftInteger, QStringLiteral("PMonth"));
    Year = AddRecField(&Rec, ftInteger, QStringLiteral("PYear"));
    for (TFldRec* f : {Date, Month, Year}) f->Clear();
    Rec.SetModified(false);
  }
  TTableRec Rec;
  TFldRec* Date;
  TFldRec* Month;
  TFldRec* Year;
};

// A shown panel with an edit beside it to move the focus to, counting both notifications. The
// handlers hold this object's address, so it must not be copied or moved.
struct PanelForm {
  PanelForm() {
    Panel = Form.Add<TMonthYearEdit>("EPeriod");
    Other = Form.Add<QLineEdit>("Other");
    Panel->OnChange = [this](QObject*) { ++Changes; };
    Panel->OnUpdateRecord = [this](QObject*) { ++Updates; };
    Form.Show();
    // Out of the panel, so that the first part entered is not left by another.
    Other->setFocus();
  }
  // Goes through the keyboard, unlike setText(), so the edit's own filtering applies. Selecting
  // everything first makes the new year replace the old one.
  void TypeYear(const QString& Text) {
    Panel->YearEdit->setFocus();
    Panel->YearEdit->selectAll();
    typeText(Panel->YearEdit, Text);
  }
  TTestForm Form;
  TMonthYearEdit* Panel;
  QLineEdit* Other;
  int Changes = 0;
  int Updates = 0;
};

int ThisYear() { return TDateTime::Today().Year(); }
int ThisMonth() { return TDateTime::Today().Month(); }

}  // namespace

TEST(MonthYearEdit, ListOfThirteenAndMonthNumbers) {
  PanelForm f;
  TMonthEdit* list = f.Panel->MonthEdit;
  // The item checks below index into the list, so a wrong count ends the test here.
  ASSERT_EQ(list->count(), 13);
  EXPECT_EQ(list->itemText(0), QString());
  EXPECT_EQ(list->itemText(1), U("Январь"));
  EXPECT_EQ(list->itemText(12), U("Декабрь"));
  EXPECT_EQ(f.Panel->ClearItem->text(), U("Очистить"));
  f.Panel->SetMonth(5);
  EXPECT_EQ(list->currentText(), U("Май"));
  // Without Wrapable a month past December is no month, which is the blank item at index 0.
  f.Panel->SetMonth(13);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(f.Panel->GetMonth(), 0);
  EXPECT_TRUE(f.Panel->IsMonthEmpty());
  EXPECT_EQ(f.Changes, 0) << "programmatic settings are no user change";
  // A list of its own starting at January; an empty list is the default one again.
  f.Panel->SetFirstMonth(1);
  f.Panel->SetMonthList({U("Январь"), U("Февраль"), U("Март")});
  f.Panel->SetMonth(3);
  EXPECT_EQ(list->currentText(), U("Март"));
  EXPECT_EQ(f.Panel->GetMonth(), 3);
  f.Panel->SetFirstMonth(0);
  f.Panel->SetMonthList({});
  EXPECT_EQ(list->count(), 13);
}

TEST(MonthYearEdit, ClearThenChooseMarchAndTypeTheYear) {
  PanelForm f;
  f.Panel->SetValue(D(2004, 11, 1));
  // Clearing empties both parts, and an empty year is displayed as "0".
  f.Panel->ClearItem->trigger();
  EXPECT_TRUE(f.Panel->GetValue().IsZero());
  EXPECT_EQ(f.Panel->YearEdit->text(), QStringLiteral("0"));

  // Down three times in the closed list: March; the choice is the user's change.
  f.Panel->MonthEdit->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(f.Panel->MonthEdit, Qt::Key_Down);
  EXPECT_EQ(f.Panel->GetMonth(), 3);
  // Exactly one notification per key press. As nothing was reset in between, this also shows that
  // SetValue() and the clear item raised none.
  EXPECT_EQ(f.Changes, 3);
  EXPECT_EQ(f.Updates, 3);
  f.TypeYear(QStringLiteral("2005"));
  // The date is complete as soon as the year is typed; leaving the edit afterwards changes
  // nothing.
  EXPECT_EQ(f.Panel->GetValue(), D(2005, 3, 1));
  f.Other->setFocus();
  EXPECT_EQ(f.Panel->GetValue(), D(2005, 3, 1));

  // Digits only; Up steps the year, Enter posts it.
  f.Panel->YearEdit->setFocus();
  f.Panel->YearEdit->end(false);
  typeText(f.Panel->YearEdit, QStringLiteral("x"));
  EXPECT_EQ(f.Panel->YearEdit->text(), QStringLiteral("2005"));
  Key(f.Panel->YearEdit, Qt::Key_Up);
  EXPECT_EQ(f.Panel->GetYear(), 2006);
  // Taken after the Up key, so that only the update posted by Enter is measured.
  const int updates = f.Updates;
  Key(f.Panel->YearEdit, Qt::Key_Return);
  EXPECT_EQ(f.Updates, updates + 1);
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // setText() gets round the digit filter of the keyboard, which lets an unreadable year reach the
  // check made on Enter.
  f.Panel->YearEdit->setText(QStringLiteral("20x5"));
  Key(f.Panel->YearEdit, Qt::Key_Return);
  EXPECT_EQ(prompter.Texts(), QStringList({U("Недопустимый год!")}));
}

TEST(MonthYearEdit, LeavingOnePartFillsTheOther) {
  // The two parts before, which of them is left, and what both hold afterwards.
  struct Row {
    const char* Name;
    bool LeaveMonth;  // else the year edit
    int Month;
    const char* Year;
    bool AutoFill;
    int ExpMonth;
    int ExpYear;
  };
  // The part being left decides. Month 0 with 2005 gets this month when the year is left, but both
  // are cleared when the month is left, since emptying a part means no period at all.
  const Row rows[] = {
      {"a month without a year takes this year", true, 3, "", true, 3, ThisYear()},
      {"a year without a month takes this month", false, 0, "2005", true, ThisMonth(), 2005},
      {"an empty month clears both", true, 0, "2005", true, 0, 0},
      {"an empty year clears both", false, 3, "", true, 0, 0},
      {"both given stay", false, 3, "2005", true, 3, 2005},
      {"without AutoFill nothing is filled", true, 3, "", false, 3, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // A new panel for each row, so that nothing filled in by one row reaches the next.
    PanelForm f;
    f.Panel->AutoFill = row.AutoFill;
    f.Panel->SetMonth(row.Month);
    f.Panel->YearEdit->setText(QString::fromLatin1(row.Year));
    QWidget* part = row.LeaveMonth ? static_cast<QWidget*>(f.Panel->MonthEdit) : f.Panel->YearEdit;
    // The fill is triggered by losing the focus, so the part must first have it. The values are
    // set beforehand, while neither part is focused.
    part->setFocus();
    f.Other->setFocus();
    EXPECT_TRUE(f.Other->hasFocus());
    EXPECT_EQ(f.Panel->GetMonth(), row.ExpMonth);
    EXPECT_EQ(f.Panel->GetYear(), row.ExpYear);
  }
}

TEST(MonthYearEdit, RequiredMonthAndYearOnLeavingThePanel) {
  PanelForm f;
  ScriptedPrompter prompter;
  f.Panel->Required = true;
  // With filling on, leaving the year would put in this month and there would be nothing to
  // report.
  f.Panel->AutoFill = false;
  f.Panel->SetYear(2005);
  prompter.Answer(IDOK);
  f.Panel->YearEdit->setFocus();
  f.Other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Обязательный месяц!")}));
  // The focus does not stay on the edit the user went to; it returns to the part that is missing.
  EXPECT_TRUE(f.Panel->MonthEdit->hasFocus());
  // Moving inside the panel is no leaving.
  f.Panel->YearEdit->setFocus();
  EXPECT_EQ(prompter.Texts().size(), 1);
  f.Panel->SetMonth(4);
  f.Panel->SetYear(0);
  // Called directly, the check throws its message, while on leaving the panel the same kind of
  // message is shown as a prompt.
  try {
    f.Panel->IsValid();
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Обязательный год!"));
  }
  EXPECT_TRUE(f.Panel->YearEdit->hasFocus());
}

TEST(MonthYearEdit, BindingShowsAndWritesNothing) {
  PanelForm f;
  MonthYearRec r;
  f.Panel->SetFldRecName(QStringLiteral("MY"));
  f.Panel->SetFldMonthName(QStringLiteral("PMonth"));
  f.Panel->SetFldYearName(QStringLiteral("PYear"));
  // With both set, null fields are displayed as today's month and year. The checks below make sure
  // that this stays on the screen and does not reach the record.
  f.Panel->SetUseCurrentMonth(true);
  f.Panel->SetUseCurrentYear(true);
  f.Panel->SetRecord(&r.Rec);
  EXPECT_EQ(f.Panel->GetMonth(), ThisMonth());
  EXPECT_EQ(f.Panel->GetYear(), ThisYear());
  EXPECT_TRUE(r.Date->IsNull());
  EXPECT_TRUE(r.Month->IsNull());
  EXPECT_TRUE(r.Year->IsNull());
  EXPECT_FALSE(r.Rec.Modified()) << "a window that only shows its record finds it unchanged";
  EXPECT_EQ(f.Changes, 0);

  // The check writes every bound field.
  f.Panel->SetValue(D(2005, 2, 10));
  EXPECT_TRUE(f.Panel->IsValid());
  EXPECT_EQ(r.Date->GetAsDateTime(), D(2005, 2, 1));
  EXPECT_EQ(r.Month->GetAsInteger(), 2);
  EXPECT_EQ(r.Year->GetAsInteger(), 2005);

  // Values in the fields are shown; a new month field name binds that field alone.
  f.Panel->SetUseCurrentMonth(false);
  f.Panel->SetUseCurrentYear(false);
  MonthYearRec shown;
  shown.Date->SetAsDateTime(D(2003, 7, 1));
  // Not bound yet, and deliberately different from July, so the display tells which field was read
  // last.
  AddRecField(&shown.Rec, ftInteger, QStringLiteral("PMonth2"))->SetAsInteger(9);
  shown.Rec.SetModified(false);
  // With no month and year fields bound, the date field alone supplies both parts.
  f.Panel->SetFldMonthName(QString());
  f.Panel->SetFldYearName(QString());
  f.Panel->SetRecord(&shown.Rec);
  EXPECT_EQ(f.Panel->GetValue(), D(2003, 7, 1));
  EXPECT_FALSE(shown.Rec.Modified());
  // A name set while a record is bound takes effect at once: the month turns to 9 although the
  // date field, still bound, says July.
  f.Panel->SetFldMonthName(QStringLiteral("PMonth2"));
  EXPECT_EQ(f.Panel->GetMonth(), 9);
  EXPECT_EQ(f.Panel->MonthField(), shown.Rec.FindField(QStringLiteral("PMonth2")));
  EXPECT_EQ(f.Panel->DateField(), shown.Date);
  EXPECT_FALSE(shown.Rec.Modified());

  // Unbound, checks write nothing.
  f.Panel->SetRecord(nullptr);
  EXPECT_EQ(f.Panel->DateField(), nullptr);
  EXPECT_EQ(f.Panel->MonthField(), nullptr);
  // If the panel still held on to the date field, the check would overwrite July 2003 with this
  // date.
  f.Panel->SetValue(D(2011, 1, 1));
  EXPECT_TRUE(f.Panel->IsValid());
  EXPECT_EQ(shown.Date->GetAsDateTime(), D(2003, 7, 1));
}

TEST(MonthYearEdit, YearLimitsAndWrapping) {
  PanelForm f;
  f.Panel->SetYear(1999);
  f.Panel->SetMinYear(2000);
  // A new minimum also corrects the year already entered, from 1999 to 2000.
  EXPECT_EQ(f.Panel->GetYear(), 2000);
  f.Panel->SetMaxYear(1990);
  EXPECT_EQ(f.Panel->MaxYear(), 2600) << "a maximum below the minimum is ignored";
  f.Panel->SetMaxYear(2010);
  f.Panel->SetYear(2010);
  f.Panel->YearEdit->setFocus();
  // The Up key stops at the maximum instead of passing it or starting over.
  Key(f.Panel->YearEdit, Qt::Key_Up);
  EXPECT_EQ(f.Panel->GetYear(), 2010);

  struct Row {
    const char* Name;
    TDateTime Start;
    int DefaultDay;
    std::function<void(TMonthYearEdit*)> Act;
    int Month;
    int Year;
    int Day;
  };
  // Changing the year cuts the day to fit, so 29 February becomes the 28th in 2005. Changing the
  // month lets the day run over: February 2005 has 28 days, so day 31 ends up as 3 March. Month
  // numbers count across the year's end, except that 0 is kept for no month; from January 2005, -1
  // is therefore November 2004.
  const Row rows[] = {
      {"a year on 29 February keeps February", D(2004, 2, 1), 29, [](TMonthYearEdit* p) { p->SetYear(2005); }, 2, 2005,
       28},
      {"month 13 is January of the next year", D(2005, 12, 1), 1, [](TMonthYearEdit* p) { p->SetMonth(13); }, 1, 2006,
       1},
      {"month -1 is November of the year before", D(2005, 1, 1), 1, [](TMonthYearEdit* p) { p->SetMonth(-1); }, 11,
       2004, 1},
      {"month 0 stays no month", D(2005, 1, 1), 1, [](TMonthYearEdit* p) { p->SetMonth(0); }, 0, 2005, 1},
      {"day 31 of February runs on", D(2005, 1, 1), 31, [](TMonthYearEdit* p) { p->SetMonth(2); }, 3, 2005, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    PanelForm g;
    // The start value is set before Wrapable is on, so no calendar arithmetic touches it.
    g.Panel->SetValue(row.Start);
    g.Panel->Wrapable = true;
    g.Panel->SetDefaultDay(row.DefaultDay);
    row.Act(g.Panel);
    EXPECT_EQ(g.Panel->GetMonth(), row.Month);
    EXPECT_EQ(g.Panel->GetYear(), row.Year);
    EXPECT_EQ(g.Panel->DefaultDay(), row.Day);
  }
  // Without Wrapable nothing but the part moves.
  PanelForm plain;
  plain.Panel->SetValue(D(2005, 12, 1));
  plain.Panel->SetMonth(13);
  EXPECT_EQ(plain.Panel->GetMonth(), 0);
  EXPECT_EQ(plain.Panel->GetYear(), 2005);
  EXPECT_TRUE(D(2004, 12, 1) == plain.Panel->GetValue()) << "month 0 with a year is December before it";
}

TEST(MonthYearEdit, LayoutFollowsRatioAndDrawStyle) {
  PanelForm f;
  // At the initial ratio the 300 pixels are shared equally. Ratio is the month's width over the
  // year's, so 2 gives 200 and 100.
  f.Panel->resize(300, f.Panel->height());
  EXPECT_EQ(f.Panel->height(), f.Panel->LineHeight());
  EXPECT_EQ(f.Panel->MonthEdit->width(), 150);
  f.Panel->SetRatio(2);
  EXPECT_EQ(f.Panel->MonthEdit->width(), 200);
  EXPECT_EQ(f.Panel->YearEdit->width(), 100);
  // A ratio of zero is ignored and the last good one stays.
  f.Panel->SetRatio(0);
  EXPECT_EQ(f.Panel->Ratio(), 2.0);
  // Stacked, each part takes the full width and the panel grows to two lines, with the year below
  // the month.
  f.Panel->SetDrawStyle(csVertical);
  EXPECT_EQ(f.Panel->height(), 2 * f.Panel->LineHeight());
  EXPECT_EQ(f.Panel->YearEdit->width(), 300);
  EXPECT_EQ(f.Panel->YearEdit->y(), f.Panel->LineHeight());
}
