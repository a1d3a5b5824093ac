// The fees reference: its list columns, the edit window's check and the writer's stamp, on the
// real database.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BillTestArm.h"
#include "DataSet.h"
#include "FeeRef.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridRefFee.h"
#include "GuiTest.h"
#include "ModalEdit.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "../../refs/tests/TaxRuleTest.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Drives the fee reference through its own list and edit window and checks what reaches the Fee
// table. Each case starts from two seeded fees and a grid bound to the reference; Edit finds a row
// there and sends it through the grid's change action into the modal window. Admin is a connection
// of the fixture's own, used to seed the rows and read them back by SQL, so a saved value is
// checked in the table and not just on the screen.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class FeeRefTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFeeState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Fee 1 carries an argument and fee 2 a zero one, the pair ListColumns compares. Fee 2 starts
    // with "*", so a refused "/" can be seen to have left the row alone.
    Admin->Exec(U("TRUNCATE Fee;"
                  "INSERT INTO Fee (keyFee, shifr, name, del, path, flggrp, Operation, Argument) VALUES"
                  " (1, 'F1', 'Доставка', 0, '\\', ' ', '=', 50), (2, 'F2', 'Упаковка', 0, '\\', ' ', '*', 0);"));
    billtest::OpenWindowsOnTest();
    InstallRefWindowHooks();
    TFeeRefClass* ref = FeeRef();
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with Grid
    // empty.
    ASSERT_NE(ref, nullptr);
    ref->SetFlgZoom(false);
    ref->ShowTree = false;
    ref->BasePath = ref->GetRootPath();
    Grid = std::make_unique<TGridRefFee>();
    Grid->SetRef(ref);
    Grid->resize(700, 400);
    Grid->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The grid goes first, while the reference and the database it works on are still there.
    Grid.reset();
    ResetFeeState();
    FreeCurrentDatabase();
  }
  // Opens fee Key for a change and runs Body on the window; true when the window closed saved.
  bool Edit(int Key, const std::function<void(TFormFee&)>& Body) {
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a missing key is
    // reported and the edit still goes on.
    EXPECT_TRUE(Grid->GetDataSet()->Locate(Grid->KeyFields, Variant(Key), 0)) << Key;
    return amb::test::editInModal<TFormFee>([&] { Grid->PerformAction(actChange, true); }, Body);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TGridRefFee> Grid;
};

TEST_F(FeeRefTest, RegisteredUnderSeven) {
  EXPECT_EQ(RefRegList().ItemByNumber(kFeeRef).TableName, QStringLiteral("Fee"));
  EXPECT_EQ(FeeRef()->GetCaption(), U("Начисления"));
  // Compares pointers: the current list must hand out the very object FeeRef() returns.
  EXPECT_EQ(CurrentRefList().RefByNumber(kFeeRef), FeeRef());
}

// The rule and the argument come third and fourth; a zero argument shows nothing.
TEST_F(FeeRefTest, ListColumns) {
  ASSERT_NO_FATAL_FAILURE(amb::test::ExpectRuleColumns(*Grid));
  ASSERT_TRUE(Grid->GetDataSet()->Locate(QStringLiteral("keyFee"), Variant(2), 0));
  EXPECT_EQ(Grid->GetDataSet()->FieldByName(QStringLiteral("Argument"))->DisplayText().trimmed(), QString());
  // The fee with 50 is the counter-check: the blank above comes from the zero, not from a column
  // that shows nothing.
  ASSERT_TRUE(Grid->GetDataSet()->Locate(QStringLiteral("keyFee"), Variant(1), 0));
  EXPECT_EQ(Grid->GetDataSet()->FieldByName(QStringLiteral("Argument"))->DisplayText().trimmed(), QStringLiteral("50"));
}

// "/" with 0 is refused with "Деление на 0" and the focus on the argument; "*" with 0 is kept,
// with the reason, the writer and the workplace.
TEST_F(FeeRefTest, DivisionByZeroRefused) {
  struct Case {
    const char* Operation;
    bool Saved;
  } const cases[] = {{"/", false}, {"*", true}};
  // The refused case runs first, while the row still holds its seeded "*"; after a saved case "*"
  // would prove less.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Operation);
    amb::test::ScriptedPrompter prompter;
    if (!c.Saved) prompter.Answer(IDOK);
    const bool saved = Edit(2, [&](TFormFee& f) {
      EXPECT_EQ(f.EOperation->count(), 5);
      EXPECT_TRUE(f.EReason->isVisible());
      amb::test::ChooseRuleWithZero(f, c.Operation);
      if (c.Saved) {
        amb::test::typeText(f.EReason, U("Приказ 5"));
        EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/fee-edit.png")));
        // Leaves only the lambda; the checks after Edit still run.
        return;
      }
      amb::test::ExpectArgumentRefused(f);
    });
    if (c.Saved) {
      EXPECT_TRUE(saved);
    }
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Operation FROM Fee WHERE keyFee = 2")), QStringLiteral("*"));
    EXPECT_EQ(prompter.Texts(), c.Saved ? QStringList() : QStringList{U("Деление на 0")});
  }
  // In SQL a NULL joined with || makes the whole string NULL, so a missing Reason fails the
  // comparison too. Shuser is checked only for being filled.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Operation||'|'||Reason||'|'||(Shuser IS NOT NULL) FROM Fee WHERE keyFee = 2")),
            U("*|Приказ 5|true"));
}

}  // namespace
