// The demo bills and payments of setl with budgets in use: a payment of a demo payer, typed as
// the payment window stores it, is offered the payer's unpaid demo bills.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSchema.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "BillsWorkstation.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridBilRst.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class DemoAllocationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE bill, pay, listpay, listblc, TblToTbl"));
    for (const char* name : {"458_setl_bills.sql", "490_setl_payments.sql", "493_setl_bill_budgets.sql"})
      Admin->Exec(AmbSchema::DemoScript(QLatin1String(name)));
    // A new payment of "ТЦ" at "guard" in the city budget and the own centre.
    Admin->Exec(U("INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay,"
                  " SumStr, Place, Reg, BudCode) VALUES (49901, 49901, 0, 0, 'ПП-1', '2026-12-20', 1, 4501, 1, 1, 1000, 0, 0, 'guard', 20, 1)"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = MakeBillsArm(20);
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return true; };
  }
  void TearDown() override {
    BilBudgetsInUse = SavedBudgets;
    Window.reset();
    Pay.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TPayRec> Pay;
  std::unique_ptr<TGridPayRst> Window;
  std::function<bool()> SavedBudgets;
};

TEST_F(DemoAllocationTest, NewPaymentIsOfferedThePayersUnpaidBills) {
  Pay = std::make_unique<TPayRec>();
  ASSERT_TRUE(Pay->ReadByKey(Variant(49901)));
  Window = std::make_unique<TGridPayRst>();
  Window->Master = Pay.get();
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(Window->Prepare()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  Window->ShowPlain();
  Window->Reopen();
  QApplication::processEvents();
  QStringList rows;
  TDataSet* ds = Window->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("numreg"))->AsString().trimmed() + QLatin1Char(' ') +
                ds->FieldByName(QStringLiteral("sumrest"))->AsCurrency().ToString(2);
  // Bill 11 is another payer's; bill 9 is paid in full; the other places are not "guard"'s.
  EXPECT_TRUE(rows.contains(QStringLiteral("10 9400.00"))) << rows.join(QStringLiteral(", ")).toStdString();
  EXPECT_FALSE(rows.contains(QStringLiteral("11 9600.00")));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

}  // namespace
