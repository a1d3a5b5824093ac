// Select panels: the kind list, leaving with "Все", look-ups, and the batch resolution.
#include "BaseFixture.h"
#include "CodeRefs.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "GuiTest.h"
#include "SelectPanel.h"
#include "SprRef.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using namespace basetest;

namespace {

// Runs TSelectPanel against two reference kinds registered for the tests and three rows put into
// the reference table. The fixture prepares the kinds, the rows and the current arm before each
// test, and the tests rely on those codes and names. They go from the kind list and its default,
// through rejected definitions and the focus rule, to single look-ups answered by a handler and
// the resolution of several panels at once.
constexpr int kTestRef = 9101;
constexpr int kOtherRef = 9102;

class SelectPanelTest : public BaseTest {
protected:
  void SetUp() override {
    BaseTest::SetUp();
    RegisterRefClass<TSprRef>(kTestRef, QStringLiteral("SelTest"), U("Виды охраны тест"));
    RegisterRefClass<TSprRef>(kOtherRef, QStringLiteral("SelOther"), U("Другой тест"));
    // The DELETE goes first, so rows left by an earlier test do not stand beside the new ones.
    // Code 91003 has the other type, which gives the batch test its second reference.
    Exec(U("DELETE FROM reference WHERE code BETWEEN 91000 AND 91010;"
           "INSERT INTO reference (code, type, shifr, name, del) VALUES (91001,'SelTest','A1','Пульт',0),"
           " (91002,'SelTest','A2','Сигнализация',0), (91003,'SelOther','B1','Другое',0)"));
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    // The arm goes before the base fixture is torn down, the reverse of the order in SetUp.
    Arm.reset();
    BaseTest::TearDown();
  }
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(SelectPanelTest, NumbersTextMakesNotChosenTheDefault) {
  TSelectPanel panel;
  panel.SetWithType(true);
  // Three numbers go in and two entries come out: 0 gives "Не выбран", kTestRef its registered
  // caption, and 77777, which the fixture does not register, is left out.
  panel.SetSprNumsText(QStringLiteral("0,") + QString::number(kTestRef) + QStringLiteral(",77777"));
  ASSERT_EQ(panel.TypeList()->count(), 2);
  EXPECT_EQ(panel.TypeList()->itemText(0), U("Не выбран"));
  EXPECT_EQ(panel.TypeList()->itemText(1), U("Виды охраны тест"));
  EXPECT_EQ(panel.TypeList()->currentIndex(), 0);
  EXPECT_EQ(panel.DefaultSprNum, 0);
  // Without a type list the first registered number becomes the default.
  TSelectPanel plain;
  plain.SetSprNumsText(QString::number(kTestRef));
  EXPECT_EQ(plain.DefaultSprName, QStringLiteral("SelTest"));
}

TEST_F(SelectPanelTest, BadDefinitionLinesRaiseAndKeepTheList) {
  TSelectPanel panel;
  // A valid list is set first, so that a failed call has something to spoil; the check after each
  // case expects this same line back.
  panel.SetSprDefs({QStringLiteral("Все;;-1")});
  struct Case {
    QStringList Lines;
    const char* Message;
  };
  // The first two cases have fewer than three parts. The third has all three, but its code is not
  // a number, hence the other message.
  const Case cases[] = {{{QStringLiteral("Без разделителей")}, "Неверный формат строки. Должно быть:\"название;шифр;код\""},
                        {{QStringLiteral("Имя;шифр")}, "Неверный формат строки. Должно быть:\"название;шифр;код\""},
                        {{QStringLiteral("Имя;шифр;код")}, "Неверно задан код справочника"}};
  for (const Case& c : cases) {
    try {
      panel.SetSprDefs(c.Lines);
      // Reached only if SetSprDefs raises nothing; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.Message;
    } catch (const ESelectTypeException& e) {
      EXPECT_EQ(e.Message(), U(c.Message));
    }
    EXPECT_EQ(panel.TypeList()->SprDefs(), QStringList{QStringLiteral("Все;;-1")});
  }
}

// With "Все" chosen and a value required, leaving the panel puts the focus back.
TEST_F(SelectPanelTest, RequiredAllKeepsTheFocus) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new TSelectPanel(&window);
  panel->setObjectName(QStringLiteral("pSel"));
  panel->SetWithType(true);
  panel->SetSprNumsText(QStringLiteral("-1,") + QString::number(kTestRef));
  panel->SetRequired(true);
  auto* other = new QLineEdit(&window);
  layout->addWidget(panel);
  layout->addWidget(other);
  window.show();
  // Qt reports a focus widget only for the active window, so the window is activated before the
  // focus is moved and checked.
  QApplication::setActiveWindow(&window);
  panel->TypeList()->setCurrentIndex(0);
  panel->TypeList()->setFocus();
  QApplication::processEvents();
  other->setFocus();
  // Pending events run before the check, so a focus return that was queued also counts.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), panel->TypeList());
  // Another kind lets the focus go.
  panel->TypeList()->setCurrentIndex(1);
  panel->TypeChosen(1);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), other);
  // A selection is refused while the list stands on "Все".
  panel->TypeList()->setCurrentIndex(0);
  EXPECT_FALSE(panel->Lookup(true, QString()));
}

TEST_F(SelectPanelTest, UnchangedLookupRaisesNoSelectValues) {
  TSelectPanel panel;
  panel.DefaultSprNum = kTestRef;
  int raised = 0;
  panel.OnSelectValues = [&](TSelectPanel*) { ++raised; };
  int code = 91001;
  QString shifr = QStringLiteral("A1"), name = U("Пульт");
  // The handler answers in place of a real selection and takes its values from the outer
  // variables, so changing those changes what the next look-up finds.
  panel.OnSelect = [&](TSelectPanel*, bool, int, const QString&, int& ACode, QString& AShifr, QString& AName) {
    ACode = code;
    AShifr = shifr;
    AName = name;
    return true;
  };
  EXPECT_TRUE(panel.Lookup(false, QStringLiteral("A1")));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(panel.SelectedCode(), 91001);
  // The same values (the name in other case) raise nothing.
  name = U("ПУЛЬТ");
  EXPECT_TRUE(panel.Lookup(false, QStringLiteral("A1")));
  EXPECT_EQ(raised, 1);
  // Code and shifr now both differ from the kept ones, so the counter goes from 1 to 2.
  code = 91002;
  shifr = QStringLiteral("A2");
  EXPECT_TRUE(panel.Lookup(false, QStringLiteral("A2")));
  EXPECT_EQ(raised, 2);
}

// Three panels of two references resolve in one batch: one temporary table, one round trip.
TEST_F(SelectPanelTest, ThreePanelsResolveInOneBatch) {
  TSelectPanel a, b, c;
  // Only the kind and the code are given; shifr and name stay empty, so the values checked at the
  // end must come from the resolution.
  a.SetValues(kTestRef, QString(), QString(), QString(), 91001);
  b.SetValues(kTestRef, QString(), QString(), QString(), 91002);
  c.SetValues(kOtherRef, QString(), QString(), QString(), 91003);
  ASSERT_NE(a.Ref(), nullptr);
  ASSERT_NE(c.Ref(), nullptr);

  TCodeRefs refs;
  for (TSelectPanel* p : {&a, &b, &c}) refs.AddRef(p->Ref(), p->SelectedCode(), QString(), p);
  const QString batch = refs.BatchLines().join(QLatin1Char('\n'));
  // Three codes give three inserts but share one table and one final SELECT, although the panels
  // use two references.
  EXPECT_EQ(batch.count(QStringLiteral("CREATE TEMPORARY TABLE")), 1);
  EXPECT_EQ(batch.count(QStringLiteral("INSERT INTO")), 3);
  EXPECT_EQ(batch.count(QStringLiteral("SELECT * FROM")), 1);

  ASSERT_TRUE(ResolvePanels({&a, &b, &c}));
  EXPECT_EQ(a.Name(), U("Пульт"));
  EXPECT_EQ(a.Shifr(), QStringLiteral("A1"));
  EXPECT_EQ(b.Name(), U("Сигнализация"));
  EXPECT_EQ(c.Name(), U("Другое"));
  EXPECT_EQ(c.NameLabel()->text(), U("Другое"));
}

}  // namespace
