// The template flat of an agreement type: its page follows the type's kind, a type keeps one
// template, and the template's sum, VAT and lines follow its guard-kind lines.
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrSets.h"
#include "AgrTypeRef.h"
#include "AmbPageControl.h"
#include "ContractsFixture.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormAgoSh.h"
#include "FormAgrMns.h"
#include "FormAgrType.h"
#include "GridAgoSh.h"
#include "GuiTest.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

// Works on agreement type 2, stored with kind 1. The helpers press real tabs and tool buttons, so
// the tests also cover whether a user could reach them.
class FormAgoShTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    // The template tables are not among those the base setup empties. The reference rows are
    // deleted before insertion because other tests use the same codes.
    Admin->Exec(U("TRUNCATE AgrObjSh, AgrObjLstSh, AgrMaket RESTART IDENTITY;"
                  "DELETE FROM reference WHERE code BETWEEN 990001 AND 990003;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (990002, 'mns', '2', 'Пультовая охрана'),"
                  " (990003, 'mns', '3', 'Тревожная кнопка');"
                  "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (2, 'КВ', 'Квартиры', 1, 0)"));
    AgrSets().DayInMonth = 30.4;
    AgrSets().HolInMonth = 1;
    // The list belongs to the current database, which is freed after each test, so the pointer is
    // fetched anew every time and not deleted here.
    Types = dynamic_cast<TAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef));
    ASSERT_NE(Types, nullptr);
  }
  QString Db(const char* Sql) { return Admin->Scalar(U(Sql)); }
  static void ClickTab(TAmbPageControl* Pages, int Index) {
    QTabBar* Bar = Pages->tabBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
    QApplication::processEvents();
  }
  static void ClickAction(TGridToolBar* Grid, int Action) {
    auto* A = qobject_cast<QAction*>(Grid->FindActionControl(Action));
    ASSERT_NE(A, nullptr);
    // The grid knows actions, not buttons; the bar gives the button that stands for the action, so
    // that it can be clicked with the mouse.
    auto* B = qobject_cast<QToolButton*>(Grid->ButtonBar->widgetForAction(A));
    ASSERT_NE(B, nullptr);
    QTest::mouseClick(B, Qt::LeftButton);
    QApplication::processEvents();
  }
  static bool ActionEnabled(TGridToolBar* Grid, int Action) {
    auto* A = qobject_cast<QAction*>(Grid->FindActionControl(Action));
    // A missing or hidden action counts as disabled, so a false result means only that the user
    // cannot press it.
    return A && A->isVisible() && A->isEnabled();
  }
  TAgrTypeRefClass* Types = nullptr;
};

// A clerk makes a type one of individuals, adds its template flat from the page, finds the add
// button off while it is there, and turns the type back: the page goes and takes its place.
TEST_F(FormAgoShTest, TemplatePageFollowsTheKindAndHoldsOneFlat) {
  ASSERT_TRUE(Types->ReadByCode(Variant(2)));
  TFormAgrType form;
  form.SetRef(Types);
  form.SetModeAndRecord(actChange, Types->Record());
  QString newTemplate;
  // ShowModal blocks until the window closes, so the whole scenario is handed over beforehand and
  // runs while the window is open. A failed ASSERT inside leaves only this callback, not the test.
  amb::test::onModal([&](QWidget* M) {
    ASSERT_EQ(M, &form);
    QApplication::processEvents();
    EXPECT_FALSE(form.Pages->isTabVisible(TFormAgrType::pgFlatTemplate));
    form.rbFlat->click();
    ASSERT_TRUE(form.Pages->isTabVisible(TFormAgrType::pgFlatTemplate));
    ClickTab(form.Pages, TFormAgrType::pgFlatTemplate);
    auto* list = qobject_cast<TGridAgoSh*>(form.GetPageForm(TFormAgrType::pgFlatTemplate));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(ActionEnabled(list, actCopy));
    ASSERT_TRUE(ActionEnabled(list, actAdd));
    // Registered before the add button is clicked, since that click opens the template window and
    // comes back only after it is closed.
    amb::test::onModal([&](QWidget* T) {
      auto* sh = qobject_cast<TFormAgoSh*>(T);
      ASSERT_NE(sh, nullptr);
      EXPECT_TRUE(sh->windowTitle().startsWith(U("Шаблон объекта")));
      TFldsRec* r = sh->GetRecord();
      // Taken before anything is typed, so the text holds the defaults of a new template: type key
      // 2, kind 2, state 0, and then the 45 hour week.
      for (const char* f : {"AgrCode", "Kind", "SqnStat"}) newTemplate += FieldTextOf(r, QLatin1String(f)) + QLatin1Char('|');
      newTemplate += FieldTextOf(r, QStringLiteral("WeekTime"));
      sh->EPlnTrf->setFocus();
      sh->EPlnTrf->selectAll();
      amb::test::typeText(sh->EPlnTrf, QStringLiteral("150"));
      sh->BtnOk->click();
      // If OK did not close the window, cancelling does, so a refused save shows up in the later
      // checks instead of leaving the test waiting.
      if (sh->isVisible()) sh->BtnCancelClick();
    });
    ClickAction(list, actAdd);
    ASSERT_TRUE(list->qSelect->Active());
    EXPECT_EQ(list->qSelect->RecordCount(), 1);
    EXPECT_FALSE(ActionEnabled(list, actAdd)) << "a second template flat";
    EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/setl_agr_type_flat.png")));

    form.rbFirm->click();
    EXPECT_FALSE(form.Pages->isTabVisible(TFormAgrType::pgFlatTemplate));
    // The template page was the current one when it was hidden, so the selection has to move to a
    // page that is still visible.
    EXPECT_EQ(form.Pages->currentIndex(), int(TFormAgrType::pgTypeParams));
    form.BtnOk->click();
    if (form.isVisible()) form.BtnCancelClick();
  });
  form.ShowModal();
  form.SetRecord(nullptr);
  EXPECT_EQ(newTemplate, U("2|2|0|45"));
  // The template saved from the inner window stays in the table even though its type went back to
  // the other kind. The cast fixes the text at two decimals.
  EXPECT_EQ(Db("SELECT AgrCode||'/'||PlnTrf::numeric(9,2) FROM AgrObjSh"), U("2/150.00"));
  EXPECT_EQ(Db("SELECT Kind||'/'||Only1Obj FROM AgrType WHERE KeyAgrType=2"), U("1/0"));
  EXPECT_EQ(Messages, QStringList());
}

// The template's window sums its lines, keeps the VAT to four decimals and follows a new rate;
// its lines show their state and time range, and a new line takes the template and its tariff.
TEST_F(FormAgoShTest, TemplateSumsVatAndLines) {
  // Quantities 1.5 + 2 give 3.5 and sums 1000.1234 + 5.0001 give 1005.1235. One line has state 0
  // and the other state 1, and both count.
  Admin->Exec(U("UPDATE AgrType SET Kind=2, Only1Obj=1;"
                "INSERT INTO AgrObjSh (ObjKey, AgrCode, Kind, SqnStat, PlnTrf, TaxRate, MonthTime, DayMdl) VALUES (7, 2, 2, 0, 80, 13, 189, 30.4);"
                "INSERT INTO AgrObjLstSh (AgrCode, ObjCode, MnsCode, SqnStat, TimeFlg, PlnQnt, LstSum) VALUES"
                " (2, 7, 990002, 0, 3, 1.5, 1000.1234), (2, 7, 990003, 1, 0, 2, 5.0001)"));
  // Declared before the form, which works on this very record, so it is destroyed after it.
  TAgrObjShRec rec;
  rec.FieldByName(QStringLiteral("ObjKey"))->SetAsInteger(7);
  ASSERT_TRUE(rec.Read());
  TFormAgoSh form;
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.EQnt->text(), U("3,5"));
  // Unlike the contract's flat page, nothing is rounded line by line; that would give 1000.12 +
  // 5.00 = 1005.12.
  EXPECT_EQ(rec.FieldByName(QStringLiteral("LstSum"))->GetAsCurrency().ToString(), U("1005.1235"));
  // 1005.1235 x 13 % = 130.666055: four decimals, not kopecks.
  EXPECT_EQ(rec.FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency().ToString(), U("130.6661"));
  // Rounding happens only for display: 1005.1235 + 130.6661 = 1135.7896, shown as 1135,79.
  EXPECT_EQ(form.EAllSum->text(), U("1\u00a0135,79"));

  form.ETaxRate->setFocus();
  form.ETaxRate->selectAll();
  amb::test::typeText(form.ETaxRate, QStringLiteral("20"));
  // The new rate takes effect when the focus leaves its field, and the pending events are then
  // processed: 1005.1235 x 20 % = 201.0247.
  form.ETaxSum->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency().ToString(), U("201.0247"));

  auto* lines = qobject_cast<TGridAgoShMns*>(form.GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->qSelect->Active());
  TAmbQuery* q = lines->qSelect;
  q->First();
  QStringList shown;
  for (; !q->Eof(); q->Next())
    shown << q->FieldByName(QStringLiteral("name"))->AsString() + QLatin1Char('|') + q->FieldByName(QStringLiteral("stname"))->AsString() +
                 QLatin1Char('|') + q->FieldByName(QStringLiteral("tmname"))->AsString();
  // The order matters in this comparison. State 0 with time flag 3 reads "предв." and "в/о", state
  // 1 with flag 0 reads "охр." and "раб.".
  EXPECT_EQ(shown, QStringList({U("Пультовая охрана|предв.|в/о"), U("Тревожная кнопка|охр.|раб.")}));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/setl_agr_flat_template.png")));

  QString newLine;
  amb::test::onModal([&](QWidget* M) {
    auto* line = qobject_cast<TFormAgrMns*>(M);
    ASSERT_NE(line, nullptr);
    TFldsRec* r = line->GetRecord();
    for (const char* f : {"AgrCode", "ObjCode", "SqnStat"}) newLine += FieldTextOf(r, QLatin1String(f)) + QLatin1Char('|');
    newLine += r->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString();
    // The template's month hours are the object hours the line's ranges offer.
    EXPECT_DOUBLE_EQ(line->Hours(), 189);
    // The new line is only inspected, never saved, which is why the table still holds two lines
    // below.
    line->BtnCancelClick();
  });
  ClickAction(lines, actAdd);
  // Type 2, template 7 and tariff 80 are copied from the template row, and the line starts in
  // state 0.
  EXPECT_EQ(newLine, U("2|7|0|80"));
  EXPECT_EQ(Db("SELECT COUNT(*) FROM AgrObjLstSh"), U("2"));
  // Detaches the record from the form before both go out of scope.
  form.SetRecord(nullptr);
  EXPECT_EQ(Messages, QStringList());
}

}  // namespace
