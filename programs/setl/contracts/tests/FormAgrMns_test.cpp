#include "AgrRecords.h"
#include "AgrSets.h"
#include "AmbFldRefLookup.h"
#include "ContractsFixture.h"
#include "FldEdit.h"
#include "FormAgrMns.h"
#include "GuiTest.h"
#include "ScheduleEditor.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

class FormAgrMnsTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    AgrSets().DayInMonth = 30.4;
    AgrSets().HolInMonth = 1;
    Obj = std::make_unique<TObjSchRec>();
    Obj->FieldByName(QStringLiteral("monthtime"))->SetAsFloat(200);
    Obj->FieldByName(QStringLiteral("daymdl"))->SetAsFloat(30.4);
    Line = std::make_unique<TAgrLstRec>();
    for (const char* F : {"AgrCode", "ObjCode", "MnsCode"}) Line->FieldByName(QString::fromLatin1(F))->SetAsInteger(1);
    Line->FieldByName(QStringLiteral("PlnTrf"))->SetAsCurrency(Currency::Parse(QStringLiteral("150.50")));
  }
  void TearDown() override {
    Form.reset();
    Line.reset();
    Obj.reset();
    ContractsDbTest::TearDown();
  }
  void Open(int Mode) {
    Form = std::make_unique<TFormAgrMns>(nullptr);
    Form->SetObjectRow(Obj.get());
    Form->SetModeAndRecord(Mode, Line.get());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  void Type(QWidget* E, const QString& Text, QWidget* Next) {
    E->setFocus();
    if (auto* L = qobject_cast<QLineEdit*>(E)) L->selectAll();
    amb::test::typeText(E, Text);
    Next->setFocus();
    QApplication::processEvents();
  }
  QString Money(const char* F) { return Line->FieldByName(QString::fromLatin1(F))->GetAsCurrency().ToString(); }
  std::unique_ptr<TObjSchRec> Obj;
  std::unique_ptr<TAgrLstRec> Line;
  std::unique_ptr<TFormAgrMns> Form;
};

// A new line: the configured day model, days at 0, "предварит."; units and time add up, a typed
// sum gives the tariff, and saving stores the hours of the range with the sums.
TEST_F(FormAgrMnsTest, NewLineSumsAndSave) {
  Open(actAdd);
  EXPECT_EQ(Form->eState->text(), U("предварит."));
  EXPECT_DOUBLE_EQ(Line->FieldByName(QStringLiteral("daymdl"))->GetAsFloat(), 30.4);
  EXPECT_DOUBLE_EQ(Line->FieldByName(QStringLiteral("q1"))->GetAsFloat(), 0);
  ASSERT_EQ(Form->CBTime->count(), 4);
  EXPECT_EQ(Form->CBTime->itemText(0), U("Рабочие по объекту 200"));
  EXPECT_FALSE(Form->POwnTime->isEnabled());

  Type(Form->ePlnQnt, QStringLiteral("3"), Form->eComm);
  EXPECT_EQ(Money("PlnSum"), QStringLiteral("451.5"));
  Type(Form->eTimeTrf, QStringLiteral("5"), Form->eComm);
  EXPECT_EQ(Money("TimeSum"), QStringLiteral("1000"));
  EXPECT_EQ(Money("LstSum"), QStringLiteral("1451.5"));

  // On the box's caption: a click beside it, in the stretched part, is no click on the box.
  QTest::mouseClick(Form->CBSum, Qt::LeftButton, {}, QPoint(8, Form->CBSum->height() / 2));
  Type(Form->eTimeSum, QStringLiteral("700"), Form->eComm);
  EXPECT_EQ(Money("TimeTrf"), QStringLiteral("3.5"));
  amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/setl_FormAgrMns.png"));

  // Reference 118 is not registered in this program yet: its lookup shows no kind, and the
  // window refuses to save without one.
  amb::test::ScriptedPrompter Prompter;
  Prompter.Answer(IDOK);
  Form->BtnOk->click();
  QApplication::processEvents();
  ASSERT_EQ(Prompter.Texts().size(), 1);
  EXPECT_TRUE(Prompter.Texts()[0].startsWith(U("Обязательный ввод!")));
  Form->EMnsCode->Required = false;
  Form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Prompter.Texts().size(), 1);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(concat_ws('|', TimeQnt, TimeTrf, TimeSum, LstSum, ClcAtSum), ';') "
                                         "FROM AgrObjLst")),
            QStringLiteral("200|3.5000|700.0000|1151.5000|1"));
}

// The line's own hours: range 3 opens the schedule; typed month hours lock the days, and the sum
// follows every recomputation. An object without month hours charges nothing by time.
TEST_F(FormAgrMnsTest, OwnHoursAndEmptyObject) {
  Obj->FieldByName(QStringLiteral("monthtime"))->SetAsFloat(0);
  Line->FieldByName(QStringLiteral("TimeTrf"))->SetAsCurrency(Currency::Parse(QStringLiteral("5")));
  Line->FieldByName(QStringLiteral("TimeSum"))->SetAsCurrency(Currency::Parse(QStringLiteral("999")));
  amb::test::ScriptedPrompter Prompter;
  Open(actAdd);
  Type(Form->eTimeTrf, QStringLiteral("5"), Form->eComm);
  EXPECT_EQ(Money("TimeSum"), QStringLiteral("0"));

  Form->CBTime->setCurrentIndex(3);
  emit Form->CBTime->activated(3);
  ASSERT_TRUE(Form->POwnTime->isEnabled());
  const TDayItem& Mon = Form->Schedule->Days()[0];
  QTest::mouseClick(Mon.Cbh, Qt::LeftButton, {}, QPoint(6, Mon.Cbh->height() / 2));
  Type(Mon.eB, QStringLiteral("0900"), Mon.eE);
  Type(Mon.eE, QStringLiteral("1700"), Form->eComm);
  EXPECT_DOUBLE_EQ(Line->FieldByName(QStringLiteral("WeekTime"))->GetAsFloat(), 8);
  const double Month = Line->FieldByName(QStringLiteral("MonthTime"))->GetAsFloat();
  EXPECT_DOUBLE_EQ(Month, 33.6);
  EXPECT_EQ(Money("TimeSum"), QStringLiteral("168"));

  QAbstractButton* Typed = Form->Schedule->ClcFlagGroup()->button(1);
  QTest::mouseClick(Typed, Qt::LeftButton, {}, QPoint(6, Typed->height() / 2));
  EXPECT_FALSE(Form->Schedule->ScheduleGroup()->isEnabled());
  Type(Form->Schedule->MonthEdit(), QStringLiteral("100"), Form->eComm);
  EXPECT_EQ(Money("TimeSum"), QStringLiteral("500"));
  EXPECT_EQ(Prompter.Texts(), QStringList());
}
