// An edit window holding a date edit, a date-time panel and a month-year panel: bound in one pass
// by the window, left untouched when it only shows its record, edited and checked before saving.
#include "ChildFormAvto.h"
#include "DateEdit.h"
#include "DateTimeEdit.h"
#include "EditorTestSupport.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "WindowActions.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace edtest;

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
// Seconds and milliseconds are zero, so a value typed as hh:mm compares equal to the result.
TDateTime DT(int y, int m, int d, int h, int n) {
  return TDateTime::Combine(D(y, m, d), TDateTime::EncodeTime(h, n, 0, 0));
}

// A payment order's dates; only the window is built here, the record lives in memory.
class TPayDateWindow : public TChildFormAvto {
public:
  TPayDateWindow() {
    setWindowTitle(U("Платёжное поручение"));
    WritesRecord = false;
    auto* fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("PanelFields"));
    auto* form = new QFormLayout(fields);
    EDocDate = new TDateEdit(fields);
    EDocDate->setObjectName(QStringLiteral("EDocDate"));
    EDocDate->SetFldRecName(QStringLiteral("DocDate"));
    auto* label = new QLabel(U("Дата документа"), fields);
    label->setObjectName(QStringLiteral("LDocDate"));
    EDocDate->SetLabelControl(label);
    form->addRow(label, EDocDate);
    EPosted = new TDateTimeEdit(fields);
    EPosted->setObjectName(QStringLiteral("EPosted"));
    EPosted->SetFldRecName(QStringLiteral("Posted"));
    form->addRow(new QLabel(U("Проведено"), fields), EPosted);
    // One editor feeds three fields: for March 2005 the save test expects Period to hold
    // 01.03.2005, PMonth 3 and PYear 2005.
    EPeriod = new TMonthYearEdit(fields);
    EPeriod->setObjectName(QStringLiteral("EPeriod"));
    EPeriod->SetFldRecName(QStringLiteral("Period"));
    EPeriod->SetFldMonthName(QStringLiteral("PMonth"));
    EPeriod->SetFldYearName(QStringLiteral("PYear"));
    form->addRow(new QLabel(U("Отчётный период"), fields), EPeriod);
    AddControl(fields);
    resize(380, 150);
  }
  // Plain pointers without a delete: the editors are children of the panel, and Qt destroys them
  // with their parent.
  TDateEdit* EDocDate;
  TDateTimeEdit* EPosted;
  TMonthYearEdit* EPeriod;
};

// Owns the record in memory and keeps direct pointers to its fields, so a test can look at a field
// without going through the window. The pointers stay usable as long as Rec lives.
struct PayRec {
  PayRec() {
    DocDate = AddRecField(&Rec, ftDateTime, QStringLiteral("DocDate"));
    Posted = AddRecField(&Rec, ftDateTime, QStringLiteral("Posted"));
    Period = AddRecField(&Rec, ftDateTime, QStringLiteral("Period"));
    Month = AddRecField(&Rec, ftInteger, QStringLiteral("PMonth"));
    Year = AddRecField(&Rec, ftInteger, QStringLiteral("PYear"));
    // Each field starts null, which lets a test tell an untouched field from a written one. The
    // modified flag is reset last, so that this preparation can't be taken for a write by the
    // window.
    for (TFldRec* f : {DocDate, Posted, Period, Month, Year}) f->Clear();
    Rec.SetModified(false);
  }
  TTableRec Rec;
  TFldRec* DocDate;
  TFldRec* Posted;
  TFldRec* Period;
  TFldRec* Month;
  TFldRec* Year;
};

}  // namespace

TEST(DateEditsWindow, ViewingARecordLeavesItUnchanged) {
  // Declared before the window, so it is destroyed after it and the bound record outlives its
  // editors.
  PayRec r;
  TPayDateWindow w;
  // The switches go on before binding. The editors then show today over null fields, the case
  // where display and record differ and a write during binding would be noticed.
  w.EDocDate->SetUseCurrentDate(true);
  w.EPosted->SetUseCurrentDate(true);
  w.EPeriod->SetUseCurrentMonth(true);
  w.EPeriod->SetUseCurrentYear(true);
  w.SetModeAndRecord(actView, &r.Rec);
  w.ShowPlain();
  EXPECT_EQ(w.EDocDate->Date(), TDateTime::Today());
  EXPECT_EQ(w.EPosted->DateEdit->Date(), TDateTime::Today());
  EXPECT_EQ(w.EPeriod->GetYear(), TDateTime::Today().Year());
  EXPECT_FALSE(r.Rec.Modified()) << "a window in view mode never saves, so showing must not change";
  // The fields are checked besides the flag: a value written without raising the flag would pass
  // the check above.
  for (TFldRec* f : {r.DocDate, r.Posted, r.Period, r.Month, r.Year})
    EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
  EXPECT_FALSE(w.BtnOk->isVisible());
}

TEST(DateEditsWindow, EditedDatesAreWrittenByTheSaveCheck) {
  PayRec r;
  r.DocDate->SetAsDateTime(D(2005, 3, 14));
  // Setting the starting date must not count as a change, or the last check of the flag would
  // prove nothing about the editors.
  r.Rec.SetModified(false);
  TPayDateWindow w;
  w.SetModeAndRecord(actChange, &r.Rec);
  w.ShowPlain();
  // Qt gives keyboard focus within the active window, and the typing and leaving below depend on
  // focus, so the test stops here if activation fails.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.EDocDate->text(), QStringLiteral("14.03.2005"));

  // The user: a double click is today, the calendar's "М+" and OK a month later.
  QTest::mouseDClick(w.EDocDate, Qt::LeftButton, Qt::NoModifier, QPoint(8, w.EDocDate->height() / 2));
  EXPECT_EQ(w.EDocDate->Date(), TDateTime::Today());
  // Replaces today by a fixed date, so that the calendar's step has a known result: 15.03.2005
  // plus a month is 15.04.2005.
  w.EDocDate->SetDate(D(2005, 3, 15));
  // The handler is set up before the click, because the click opens a modal dialog and returns
  // once that dialog is closed.
  amb::test::onModal([](QWidget* dialog) {
    dialog->findChild<QToolButton*>(QStringLiteral("BtnMonthInc"))->click();
    dialog->findChild<QToolButton*>(QStringLiteral("BtnOk"))->click();
  });
  w.EDocDate->Button()->click();
  // The date chosen in the calendar is in the field already, before CheckBeforeSave runs.
  EXPECT_EQ(r.DocDate->GetAsDateTime(), D(2005, 4, 15));

  // Digits alone are typed and the editor supplies the separators: 15042005 reads as 15.04.2005
  // and 1430 as 14:30.
  Retype(w.EPosted->DateEdit, QStringLiteral("15042005"));
  Retype(w.EPosted->TimeEdit, QStringLiteral("1430"));
  w.EPeriod->MonthEdit->setFocus();
  // The month starts empty, as its fields are null, so three presses go through January and
  // February to March.
  for (int i = 0; i < 3; ++i) QTest::keyClick(w.EPeriod->MonthEdit, Qt::Key_Down);
  Retype(w.EPeriod->YearEdit, QStringLiteral("2005"));
  // Moves the focus out of the year, so its editing is finished before the window is checked.
  w.EDocDate->setFocus();

  ASSERT_TRUE(w.CheckBeforeSave());
  EXPECT_EQ(r.Posted->GetAsDateTime(), DT(2005, 4, 15, 14, 30));
  EXPECT_EQ(r.Period->GetAsDateTime(), D(2005, 3, 1));
  EXPECT_EQ(r.Month->GetAsInteger(), 3);
  EXPECT_EQ(r.Year->GetAsInteger(), 2005);
  EXPECT_TRUE(r.Rec.Modified());

  w.EDocDate->setFocus();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/date-edits.png")));
}

// A dialog over no record keeps the dates the clerk typed once "Сохранить" closes it: the caller
// reads them from its editors afterwards.
TEST(DateEditsWindow, DatesTypedInADialogWithoutARecordSurviveOk) {
  TPayDateWindow w;
  // With no record there is no field to hold the values, so the editors themselves must keep them
  // after the window closes.
  w.SetModeAndRecord(actChange, nullptr);
  // Runs while ShowModal below is waiting, so it is registered first. Capturing the window by
  // reference works because ShowModal returns before w goes out of scope.
  amb::test::onModal([&w](QWidget*) {
    Retype(w.EDocDate, QStringLiteral("14032005"));
    Retype(w.EPosted->DateEdit, QStringLiteral("15042005"));
    Retype(w.EPosted->TimeEdit, QStringLiteral("1430"));
    Retype(w.EPeriod->YearEdit, QStringLiteral("2005"));
    w.BtnOk->click();
  });
  // Stops the test unless the dialog was closed by OK; the values below matter for that outcome.
  ASSERT_EQ(w.ShowModal(), mrOk);
  EXPECT_EQ(w.EDocDate->Date(), D(2005, 3, 14));
  EXPECT_EQ(w.EPosted->GetValue(), DT(2005, 4, 15, 14, 30));
  EXPECT_EQ(w.EPeriod->GetYear(), 2005);
}
