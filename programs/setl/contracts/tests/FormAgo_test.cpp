#include "AgrRecords.h"
#include "AgrSets.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "ContractsFixture.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormAgo.h"
#include "FormAgrMns.h"
#include "FormWrkReg.h"
#include "GridAgoMns.h"
#include "GuiTest.h"
#include "ScheduleEditor.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

// One contract (key 1, pending sum 1500 with 300 VAT at 20 %) and its object 1 in step 0 with
// the history row and lines the test writes.
class FormAgoTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    ClearObjectRows();
    Admin->Exec(QStringLiteral("INSERT INTO reference (code, type, shifr, name) VALUES (990001, 'улицы', '1', 'ул. Полевая'), "
                               "(990002, 'mns', '2', 'Пультовая охрана'), (990003, 'mns', '3', 'Тревожная кнопка'), "
                               "(990004, 'города', '4', 'Энск'), (990005, 'районы', '5', 'Центральный')"));
    Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, CurStat, HstCode, ObjSum, TaxSum, TaxRate) "
                               "VALUES (1, 1, 16, 0, 1500, 300, 20)"));
    AgrSets().DayInMonth = 30.4;
    AgrSets().HolInMonth = 1;
  }
  void TearDown() override {
    Form.reset();
    Obj.reset();
    ContractsDbTest::TearDown();
  }
  // Object 1 of Kind in state Stat with its pending history row.
  void AddObject(int Kind, int Stat, const QString& Extra = QString()) {
    Admin->Exec(QStringLiteral("INSERT INTO AgrObj (ObjKey, AgrCode, Kind, CurStat, LstSum, TwnCode, RgnCode, StrCode, BldNum, AprNum%1) "
                               "VALUES (1, 1, %2, %3, 1234.5, 990004, 990005, 990001, '5', '12'%4)")
                    .arg(Extra.isEmpty() ? QString() : QStringLiteral(", Name"))
                    .arg(Kind)
                    .arg(Stat)
                    .arg(Extra.isEmpty() ? QString() : QStringLiteral(", '") + Extra + QLatin1Char('\'')));
    Admin->Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, MonthTime, DayMdl, HldMdl, PlnTrf, Phone) "
                               "VALUES (1, 1, 0, %1, 189, 30.4, 1, 150.5, '22-33-44')")
                    .arg(Stat));
  }
  void Open(int Mode, int Step = 0) {
    Obj = std::make_unique<TAgrObjRec>();
    Obj->FieldByName(QStringLiteral("objkey"))->SetAsInteger(1);
    ASSERT_TRUE(Obj->Read());
    Form = std::make_unique<TFormAgo>(nullptr);
    Form->HstCode = Step;
    Form->SetModeAndRecord(Mode, Obj.get());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  void ClickTab(int Index) {
    QTabBar* Bar = Form->Pages->tabBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
    QApplication::processEvents();
  }
  static void ClickAction(TGridToolBar* Grid, QAction* A) {
    auto* B = qobject_cast<QToolButton*>(Grid->ButtonBar->widgetForAction(A));
    ASSERT_NE(B, nullptr);
    QTest::mouseClick(B, Qt::LeftButton);
    QApplication::processEvents();
  }
  QString Db(const QString& Sql) { return Admin->Scalar(Sql); }
  // Any message box is answered and recorded instead of waiting for a click.
  amb::test::ScriptedPrompter Prompter;
  std::unique_ptr<TAgrObjRec> Obj;
  std::unique_ptr<TFormAgo> Form;
};

// A flat without a name is named by its street text and house, with "-" and the flat when there
// is one; a named object keeps its name.
TEST_F(FormAgoTest, FlatNamedByStreetAndHouse) {
  struct Case {
    int Kind;
    const char* Flat;
    const char* Name;
    const char* Stored;
  };
  for (const Case& C : {Case{2, "12", "", "ул. Полевая 5-12"}, Case{2, "", "", "ул. Полевая 5"}, Case{1, "12", "Склад", "Склад"}}) {
    SCOPED_TRACE(C.Stored);
    Admin->Exec(QStringLiteral("TRUNCATE AgrObj, AgrObjSch"));
    AddObject(C.Kind, 0, QString::fromUtf8(C.Name));
    Admin->Exec(QStringLiteral("UPDATE AgrObj SET AprNum='%1'").arg(QString::fromUtf8(C.Flat)));
    Open(actChange);
    EXPECT_EQ(Form->PnlFlat->isVisible(), C.Kind == 2);
    EXPECT_FALSE(Form->Pages->isTabVisible(4));
    Form->EPhone->setFocus();
    Form->EPhone->selectAll();
    amb::test::typeText(Form->EPhone, QStringLiteral("55-66"));
    Form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Db(QStringLiteral("SELECT Name FROM AgrObj")), QString::fromUtf8(C.Stored));
    EXPECT_EQ(Db(QStringLiteral("SELECT Phone FROM AgrObjSch")), QStringLiteral("55-66"));
    EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
    Form.reset();
  }
}

// Suspending a guarded object saves at once, keeps the contract and line bits, turns the object
// bits of its rows in the step and the button into "Возобновить"; after signing, the address is
// closed without the address right while responsibility and phone stay open.
TEST_F(FormAgoTest, SuspendAndResume) {
  AddObject(1, 20, QStringLiteral("Склад"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, PlnQnt, LstSum) "
                             "VALUES (1, 0, 1, 1, 990002, 21, 2, 1000)"));
  Open(actChange);
  EXPECT_EQ(Form->EState->text(), U("на охране"));
  EXPECT_EQ(Form->EQntUU->text(), QStringLiteral("2"));
  EXPECT_TRUE(Form->Pages->isTabVisible(4));
  EXPECT_FALSE(Form->EStrCode->isEnabled());
  EXPECT_FALSE(Form->EName->isEnabled());
  EXPECT_TRUE(Form->EMotv->isEnabled());
  EXPECT_TRUE(Form->EPhone->isEnabled());
  ASSERT_TRUE(Form->BtnState1->isVisible());
  EXPECT_EQ(Form->BtnState1->text(), U("Приостановить"));
  amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/setl_FormAgo_descr.png"));

  QTest::mouseClick(Form->BtnState1, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Form->BtnState1->text(), U("Возобновить"));
  EXPECT_EQ(Form->EState->text(), U("приостановл."));
  EXPECT_EQ(Db(QStringLiteral("SELECT SqnStat FROM AgrObjSch")), QStringLiteral("24"));
  EXPECT_EQ(Db(QStringLiteral("SELECT SqnStat FROM AgrObjLst")), QStringLiteral("25"));

  QTest::mouseClick(Form->BtnState1, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Form->BtnState1->text(), U("Приостановить"));
  EXPECT_EQ(Db(QStringLiteral("SELECT SqnStat FROM AgrObjSch")), QStringLiteral("20"));
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}

// A step in which the object has no history row shows the object's own state and sums, and
// nothing can be changed.
TEST_F(FormAgoTest, StepWithoutHistoryRowIsViewOnly) {
  AddObject(1, 20, QStringLiteral("Склад"));
  Open(actChange, 7);
  EXPECT_EQ(Form->Mode, actView);
  EXPECT_EQ(Form->ELstSum->text(), QStringLiteral("1\u00a0234,50"));
  EXPECT_EQ(Form->EState->text(), U("на охране"));
  EXPECT_FALSE(Form->BtnState1->isVisible());
  EXPECT_FALSE(Form->EPhone->isEnabled());
}

// The regime page edits the history row; month hours changed there are written as soon as the
// user is back on "Описание".
TEST_F(FormAgoTest, RegimePageSavesChangedMonthHours) {
  AddObject(1, 0, QStringLiteral("Склад"));
  // Monday to Friday 09:00-18:00 (hours x 256 + minutes).
  QStringList Days;
  for (int D = 1; D <= 5; ++D) Days << QStringLiteral("b%1=2304, e%1=4608, q%1=9").arg(D);
  // A stored row without its day model takes the main parameters' one.
  Admin->Exec(QStringLiteral("UPDATE AgrObjSch SET DayMdl=0, WeekTime=45, ") + Days.join(QStringLiteral(", ")));
  Open(actChange);
  ClickTab(1);
  auto* Regime = qobject_cast<TFormWrkReg*>(Form->GetPageForm(1));
  ASSERT_NE(Regime, nullptr);
  EXPECT_EQ(Regime->Schedule->DayMdlEdit()->text(), QStringLiteral("30,4"));
  amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/setl_FormAgo.png"));
  QAbstractButton* Typed = Regime->Schedule->ClcFlagGroup()->button(1);
  QTest::mouseClick(Typed, Qt::LeftButton, {}, QPoint(6, Typed->height() / 2));
  QLineEdit* Month = Regime->Schedule->MonthEdit();
  Month->setFocus();
  Month->selectAll();
  amb::test::typeText(Month, QStringLiteral("160"));
  ClickTab(0);
  EXPECT_EQ(Db(QStringLiteral("SELECT MonthTime FROM AgrObjSch")), QStringLiteral("160"));
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}

// The lines page: the time ranges' short names, the contract's VAT shared by sum, "Приост." does
// nothing to a preliminary line and "Под охрану" guards it with the contract and object bits
// kept; the object's sum follows.
TEST_F(FormAgoTest, LinesPageStatesAndVat) {
  AddObject(1, 20, QStringLiteral("Склад"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, TimeFlg, PlnQnt, LstSum) VALUES "
                             "(101, 0, 1, 1, 990002, 20, 3, 1, 1000), (102, 0, 1, 1, 990003, 21, 2, 1, 500)"));
  Open(actChange);
  ClickTab(2);
  auto* Lines = qobject_cast<TGridAgoMns*>(Form->GetPageForm(2));
  ASSERT_NE(Lines, nullptr);
  TAmbQuery* Q = Lines->qSelect;
  ASSERT_TRUE(Q->Active());
  EXPECT_EQ(Lines->LCount->text(), U(" Записей: 2"));
  ASSERT_TRUE(Lines->BtnStop->isVisible());
  Q->First();
  EXPECT_EQ(Q->FieldByName(QStringLiteral("name"))->AsString(), U("Пультовая охрана"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("tmname"))->AsString(), U("в/о"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("TaxSum"))->AsCurrency().ToString(), QStringLiteral("200"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("AllSum"))->AsCurrency().ToString(), QStringLiteral("1200"));
  Q->Next();
  EXPECT_EQ(Q->FieldByName(QStringLiteral("tmname"))->AsString(), U("к/с"));
  Q->First();

  ClickAction(Lines, Lines->BtnStop);
  EXPECT_EQ(Db(QStringLiteral("SELECT SqnStat FROM AgrObjLst WHERE LstKey=101")), QStringLiteral("20"));
  ClickAction(Lines, Lines->BtnContinue);
  EXPECT_EQ(Db(QStringLiteral("SELECT SqnStat FROM AgrObjLst WHERE LstKey=101")), QStringLiteral("21"));
  // Both lines now count for the object.
  EXPECT_EQ(Form->ELstSum->text(), QStringLiteral("1\u00a0500,00"));

  // A new line belongs to the object and step, inherits the contract and object bits, starts
  // preliminary and takes the object's tariff per unit.
  QString NewLine;
  QTimer::singleShot(0, [&] {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* Edit = qobject_cast<TFormAgrMns*>(W); Edit && Edit->isVisible()) {
        TFldsRec* R = Edit->GetRecord();
        for (const char* F : {"AgrCode", "ObjCode", "HstCode", "SqnStat"}) NewLine += FieldTextOf(R, QLatin1String(F)) + QLatin1Char('|');
        NewLine += R->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString();
        Edit->BtnCancel->click();
      }
  });
  ClickAction(Lines, qobject_cast<QAction*>(Lines->FindActionControl(actAdd)));
  EXPECT_EQ(NewLine, QStringLiteral("1|1|0|20|150.5"));
  EXPECT_EQ(Db(QStringLiteral("SELECT count(*) FROM AgrObjLst")), QStringLiteral("2"));
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}

// A property is listed once however often it is chosen; the history lists signed steps only.
TEST_F(FormAgoTest, PropertiesOnceAndHistoryOfSignedSteps) {
  AddObject(1, 20, QStringLiteral("Склад"));
  Admin->Exec(QStringLiteral("DELETE FROM PaxProperty WHERE keyPrp=990001"));
  Admin->Exec(QStringLiteral("INSERT INTO PaxProperty (keyPrp, name) VALUES (990001, 'Решетки на окнах')"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrHst (HstKey, AgrCode, Oper, SgnDate) VALUES (5, 1, 2, DATE '2025-03-01')"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, Oper, SgnDate, LstSum) "
                             "VALUES (1, 1, 5, 40, 2, DATE '2025-03-01', 700)"));
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum) "
                             "VALUES (7, 5, 1, 1, 990003, 41, 700), (8, 0, 1, 1, 990002, 21, 900)"));
  Open(actChange);
  TGridAgoPrp::ChooseProperty = [](Variant& Key) {
    Key = Variant(std::int64_t(990001));
    return true;
  };
  ClickTab(3);
  auto* Props = qobject_cast<TGridAgoPrp*>(Form->GetPageForm(3));
  ASSERT_NE(Props, nullptr);
  QAction* Add = qobject_cast<QAction*>(Props->FindActionControl(actAdd));
  ASSERT_NE(Add, nullptr);
  ClickAction(Props, Add);
  ClickAction(Props, Add);
  TGridAgoPrp::ChooseProperty = nullptr;
  EXPECT_EQ(Db(QStringLiteral("SELECT count(*) FROM AgrObjPrp")), QStringLiteral("1"));
  ASSERT_EQ(Props->qSelect->RecordCount(), 1);
  EXPECT_EQ(Props->qSelect->FieldByName(QStringLiteral("name"))->AsString(), U("Решетки на окнах"));

  ClickTab(4);
  ASSERT_EQ(Form->Pages->currentIndex(), 4);
  auto* Hst = qobject_cast<TGridHstObj*>(Form->GetPageForm(4));
  ASSERT_NE(Hst, nullptr);
  EXPECT_EQ((Messages + Prompter.Texts()).join(QLatin1Char('\n')).toStdString(), "");
  ASSERT_EQ(Hst->qSelect->RecordCount(), 1);
  EXPECT_EQ(Hst->qSelect->FieldByName(QStringLiteral("opname"))->AsString(), U("Приостановл."));
  EXPECT_EQ(Hst->qSelect->FieldByName(QStringLiteral("HstCode"))->AsInteger(), 5);
  // Its view shows the lines as they were in that step, to look at only.
  QStringList Shown;
  TGridHstObj::LinesShownHook = [&](TGridAgoMns* Lines) {
    EXPECT_FALSE(InActionSet(actChange, Lines->Actions));
    for (Lines->qSelect->First(); !Lines->qSelect->Eof(); Lines->qSelect->Next())
      Shown << Lines->qSelect->FieldByName(QStringLiteral("name"))->AsString();
  };
  QAction* View = qobject_cast<QAction*>(Hst->FindActionControl(actView));
  ASSERT_NE(View, nullptr);
  ClickAction(Hst, View);
  TGridHstObj::LinesShownHook = nullptr;
  EXPECT_EQ(Shown, QStringList{U("Тревожная кнопка")});
  EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
}

// A changed tariff per unit is written as soon as the focus leaves it, but only while the lines
// page holds lines.
TEST_F(FormAgoTest, TariffSavedAtOnceOnlyWithLines) {
  for (bool WithLine : {false, true}) {
    SCOPED_TRACE(WithLine);
    Admin->Exec(QStringLiteral("TRUNCATE AgrObj, AgrObjSch, AgrObjLst"));
    AddObject(1, 0, QStringLiteral("Склад"));
    if (WithLine)
      Admin->Exec(QStringLiteral("INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum) "
                                 "VALUES (101, 0, 1, 1, 990002, 0, 100)"));
    Open(actChange);
    ClickTab(2);
    ClickTab(0);
    Form->EPlnTrf->setFocus();
    Form->EPlnTrf->selectAll();
    amb::test::typeText(Form->EPlnTrf, QStringLiteral("200"));
    Form->EPhone->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Db(QStringLiteral("SELECT PlnTrf FROM AgrObjSch")), WithLine ? QStringLiteral("200.0000") : QStringLiteral("150.5000"));
    EXPECT_EQ(Messages + Prompter.Texts(), QStringList());
    Form.reset();
  }
}
