// The bill, payment, guard kind and warehouse references, and how a program's references menu
// lists them.
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilFlt.h"
#include "BillKinds.h"
#include "CustomMainForm.h"
#include "CustomRef.h"
#include "RefRegList.h"
#include "SprRef.h"
#include "TestDatabase.h"

#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace {

// The Cyrillic literals are UTF-8; read as Latin-1, each byte would become a character of its own
// and no caption would match.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(BillKinds, ReferencesOfTheCommonTable) {
  amb::test::OpenCurrentOnTest();
  struct Case {
    // The function itself is kept, not its result, so it is first called after the database is
    // open and can be called again to compare the pointers.
    TCustomRef* (*Ref)();
    int Number;
    const char* Name;
    const char* Caption;
  };
  const Case cases[] = {{BillKindRef, 101, "счета", "Виды счетов"},
                        {PayKindRef, 102, "оплаты", "Виды платежей"},
                        {GuardKindRef, 118, "mnsref", "Виды охраны"},
                        {WarehouseRef, 120, "СКЛАДЫ", "Склады"}};
  for (const Case& c : cases) {
    // Adds the reference number to the message of any check that fails in this pass, since the
    // checks do not name the case themselves.
    SCOPED_TRACE(c.Number);
    TCustomRef* ref = c.Ref();
    ASSERT_NE(ref, nullptr);
    EXPECT_NE(dynamic_cast<TSprRef*>(ref), nullptr);
    EXPECT_EQ(ref->GetNumber(), c.Number);
    EXPECT_EQ(ref->GetCaption(), U(c.Caption));
    EXPECT_EQ(ref->GetTableName().toLower(), QStringLiteral("reference"));
    // The registry's TableName holds the name of the kind, such as "СКЛАДЫ", while GetTableName
    // gives the database table, which is the same for all four.
    EXPECT_EQ(RefRegList().ItemByNumber(c.Number).TableName, U(c.Name));
    // Made once per database, then kept.
    EXPECT_EQ(c.Ref(), ref);
  }
  FreeCurrentDatabase();
}

// A program carrying its own guard kinds registers their class later; that class is used.
class TOwnGuardKinds : public TSprRef {
public:
  using TSprRef::TSprRef;
};

TEST(BillKinds, ALaterClassForGuardKindsWins) {
  // Registering comes before opening the database: a reference is made once per database and then
  // kept, so a class registered after the first GuardKindRef call would come too late.
  RegisterRefClass<TOwnGuardKinds>(kGuardKindRef, QStringLiteral("mnsref"), U("Виды охраны"));
  amb::test::OpenCurrentOnTest();
  EXPECT_NE(dynamic_cast<TOwnGuardKinds*>(GuardKindRef()), nullptr);
  EXPECT_EQ(RefRegList().ItemByNumber(kGuardKindRef).Caption, U("Виды охраны"));
  FreeCurrentDatabase();
  // The registration is not tied to the open database, so the plain class is registered again for
  // tests that run later.
  RegisterRefClass<TSprRef>(kGuardKindRef, QStringLiteral("mnsref"), U("Виды охраны"));
}

class TKindsMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  QList<int> Refs;

protected:
  // Hands the form the numbers of the case being tested. A 0 among them stands for a separator
  // line, as the second case expects.
  void ListMenuRefs(QMenu*, QList<int>& Numbers) override { Numbers = Refs; }
};

// Every program registers the three kinds; its menu shows the ones it lists.
TEST(BillKinds, ReferencesMenuShowsTheListedKinds) {
  CreateFormList();
  struct Case {
    QList<int> Refs;
    QStringList Texts;
  } cases[] = {
      {{101, 102}, {U("Виды счетов"), U("Виды платежей")}},
      {{101, 102, 0, 118}, {U("Виды счетов"), U("Виды платежей"), QStringLiteral("-"), U("Виды охраны")}},
  };
  for (const Case& c : cases) {
    TKindsMainForm main;
    main.Refs = c.Refs;
    main.show();
    QStringList texts;
    // A separator has no text of its own, so it is written as "-" to make its place in the menu
    // part of the comparison.
    for (const QAction* a : main.NMFRef->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, c.Texts);
    // The form is a local variable that is destroyed at the end of this pass; the application must
    // drop its pointer to it first.
    TAmbApplication::SetMainForm(nullptr);
  }
  FreeFormList();
}

}  // namespace

#include "BillKinds_test.moc"
