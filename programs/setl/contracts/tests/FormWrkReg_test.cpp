/*
 * Shows a regime record on the page in change and then in view mode, and checks the hours
 * displayed and what is written back. Both passes share one record, so the view pass sees the
 * holiday flag saved by the first.
 */
#include "AgrRecords.h"
#include "AgrSets.h"
#include "ContractsFixture.h"
#include "FormWrkReg.h"
#include "GuiTest.h"
#include "ScheduleEditor.h"
#include "WindowActions.h"
#include "WorkRegime.h"

#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

class FormWrkRegTest : public ContractsDbTest {};

// A new object's regime: Monday to Friday 09:00-18:00, 45 h a week; the day model comes from the
// main parameters; the page is read-only in view.
TEST_F(FormWrkRegTest, DefaultsAndModes) {
  AgrSets().DayInMonth = 30.4;
  AgrSets().HolInMonth = 1;
  TObjSchRec Row;
  SetNewRegimeDefaults(Row, AgrSets().DayInMonth, AgrSets().HolInMonth);
  for (int Mode : {actChange, actView}) {
    SCOPED_TRACE(Mode);
    TFormWrkReg Page;
    Page.ShowRecord(Mode, &Row);
    Page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    const TDayItem& Mon = Page.Schedule->Days()[0];
    EXPECT_EQ(Mon.eB->text(), QStringLiteral("09:00"));
    EXPECT_EQ(Mon.eE->text(), QStringLiteral("18:00"));
    EXPECT_TRUE(Page.Schedule->Days()[5].Cbh->isChecked());
    // Five days of nine hours from 09:00 to 18:00, the break not taken off, make 45.
    EXPECT_EQ(Page.Schedule->WeekEdit()->text(), QStringLiteral("45,0"));
    EXPECT_EQ(Page.Schedule->DayMdlEdit()->text(), QStringLiteral("30,4"));
    EXPECT_EQ(Page.Schedule->ScheduleGroup()->isEnabled(), Mode == actChange);
    if (Mode == actChange) {
      amb::test::grabPng(&Page, amb::test::screensFolder() + QStringLiteral("/setl_FormWrkReg.png"));
      QCheckBox* Hld = Page.Schedule->HldFlag();
      // Clicks near the left edge, where the box is drawn; the centre of a wide check box can lie
      // outside its clickable part.
      QTest::mouseClick(Hld, Qt::LeftButton, {}, QPoint(6, Hld->height() / 2));
      // This call carries the page's values into Row, so the checks on the record come after it.
      EXPECT_TRUE(Page.CheckBeforeSave());
      EXPECT_EQ(Row.FieldByName(QStringLiteral("HldFlg"))->GetAsInteger(), 1);
      // 45 hours / 7 days * 30.4 days = 195.43, rounded to two places; the one holiday a month
      // takes nothing off with the flag set.
      EXPECT_DOUBLE_EQ(Row.FieldByName(QStringLiteral("MonthTime"))->GetAsFloat(), 195.43);
    }
  }
}
