// The payments of a master document: totals against the master's sum, when "Добавить" is
// offered, what a new payment takes from the master, and how a new master adopts its group; on
// the real database, with a stand-in payment window.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridPayGroup.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Stands for the payment window of the programs: shows the payment and stores it on OK.
class TTestPayForm : public TChildFormAvto {
public:
  explicit TTestPayForm(QWidget* Parent) : TChildFormAvto(Parent) {}
  QString CorrText;
};

class GridPayGroupTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE pay, listpay;"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, SumPrc, SumPay, SumStr, NumReg, Comm) VALUES"
                  " (100, 100, 0, 600, 0, 0, '7', 'a'), (101, 100, 0, 400, 0, 0, '7', 'b'), (102, 102, 0, -200, -50, 0, '9', 'c');"
                  "SELECT setval(pg_get_serial_sequence('pay', 'keypay'), 200);"));
    billtest::OpenWindowsOnTest();
    Arm = billtest::CentreArm(7);
    Master.SetRecName(QStringLiteral("Doc"));
    Master.DeclareFields({"KeyGroup INT", "SumDoc MONEY", "NumDoc VARCHAR(30)", "DateDoc DATETIME", "Basis VARCHAR(100)",
                          "BudCode INT", "SrcFin INT"});
    PayGroupHooks::CreatePayForm = [this](QWidget* Owner, const QString& CorrText) -> TAmbForm* {
      auto* form = new TTestPayForm(Owner);
      form->CorrText = CorrText;
      return form;
    };
  }
  void TearDown() override {
    PayGroupHooks::CreatePayForm = nullptr;
    Grid.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  void Open(int KeyGroup, const char* Sum, int BudCode) {
    Master.FieldByName(QStringLiteral("KeyGroup"))->SetAsInteger(KeyGroup);
    Master.FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(Sum)));
    Master.FieldByName(QStringLiteral("NumDoc"))->SetAsString(QStringLiteral("П-12"));
    Master.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(TDateTime::FromDate(QDate(2024, 3, 15)));
    Master.FieldByName(QStringLiteral("Basis"))->SetAsString(U("по счету 5"));
    Master.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(BudCode);
    Master.FieldByName(QStringLiteral("SrcFin"))->SetAsInteger(2);
    Grid = std::make_unique<TGridPayGroup>();
    Grid->SumFieldName = QStringLiteral("SumDoc");
    Grid->NumFieldName = QStringLiteral("NumDoc");
    Grid->DateFieldName = QStringLiteral("DateDoc");
    Grid->BasisFieldName = QStringLiteral("Basis");
    Grid->OwnRefKind = 1;
    Grid->OwnCode = 11;
    Grid->CorrRefKind = 2;
    Grid->CorrCode = 22;
    Grid->PlaceText = QStringLiteral("P1");
    Grid->PayType = 4;
    Grid->CorrText = U("Корр");
    Grid->MasterField = QStringLiteral("KeyGroup");
    Grid->SetMasterRecord(&Master);
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  // The payment the list proposes for Action, as "field=value" of the fields named.
  QString Proposed(int Action, const QStringList& Fields) {
    int action = Action;
    Grid->CheckAction(action, Grid->CurrentKey());
    QStringList out;
    for (const QString& f : Fields) out << f + QLatin1Char('=') + Grid->DataRec->FieldByName(f)->GetAsString().trimmed();
    return out.join(QLatin1Char(' '));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TTableRec Master;
  std::unique_ptr<TGridPayGroup> Grid;
};

// 1000 settled by 600 and 400: nothing left, no "Добавить"; with the 400 gone, 400 is proposed.
TEST_F(GridPayGroupTest, SettledMasterOffersNoNewPayment) {
  Open(100, "1000", 5);
  EXPECT_EQ(Grid->GetRecordCount(), 2);
  EXPECT_EQ(Grid->LTotals->text(), U(" Кол-во платежей : 2 на сумму : 1000 разнесено : 0 остаток : 0"));
  EXPECT_FALSE(Grid->BtnAdd->isEnabled());
  EXPECT_TRUE(amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/payment-group.png")));
  Admin->Exec(QStringLiteral("DELETE FROM pay WHERE keypay = 101"));
  Grid->Reopen();
  EXPECT_EQ(Grid->LTotals->text(), U(" Кол-во платежей : 1 на сумму : 600 разнесено : 0 остаток : 400"));
  EXPECT_TRUE(Grid->BtnAdd->isEnabled());
  EXPECT_EQ(Proposed(actAdd, {"KeyGroup", "SumPrc", "NumReg", "NumRec", "Comm", "BudCode", "SrcFin", "Place", "CodeType", "Reg"}),
            U("KeyGroup=100 SumPrc=400 NumReg=П-12 NumRec=П-12 Comm=по счету 5 BudCode=5 SrcFin=2 Place=P1 CodeType=4 Reg=7"));
  EXPECT_EQ(Grid->DataRec->FieldByName(QStringLiteral("DateRec"))->GetAsDateTime().ToDate(), QDate(2024, 3, 15));
}

// "Добавить" by the rest, the allocated and refused sums and the budget.
TEST_F(GridPayGroupTest, WhenAddIsOffered) {
  struct Case {
    int Group;
    const char* Sum;
    int Budget;
    bool Budgets;
    bool Enabled;
  } const cases[] = {
      {300, "-500", 5, true, true},    // a refund with nothing paid yet
      {102, "-500", 5, true, false},   // a part of the refund is allocated
      {300, "500", 0, true, false},    // no budget while budgets are in use
      {300, "500", 0, false, true},    // budgets not in use
      {300, "0", 5, true, false},      // nothing to settle
  };
  auto saved = BilBudgetsInUse;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Group) + " " + c.Sum + " " + std::to_string(c.Budget));
    BilBudgetsInUse = [&c] { return c.Budgets; };
    Open(c.Group, c.Sum, c.Budget);
    EXPECT_EQ(Grid->BtnAdd->isEnabled(), c.Enabled);
  }
  BilBudgetsInUse = saved;
  Admin->Exec(QStringLiteral("UPDATE pay SET SumPay = 0 WHERE keypay = 102"));
  Open(102, "-500", 5);
  EXPECT_TRUE(Grid->BtnAdd->isEnabled());
}

// The organisation pays an outgoing document, the correspondent an incoming one; a copy keeps the
// sum and starts unallocated.
TEST_F(GridPayGroupTest, SidesOfANewPaymentAndACopy) {
  struct Case {
    int Direction;
    const char* Sides;
  } const cases[] = {
      {0, "CodePay=22 SprPay=2 CodeRec=11 SprRec=1 CodeSrc=11 SprSrc=1 CodeDst=22 SprDst=2"},
      {1, "CodePay=11 SprPay=1 CodeRec=22 SprRec=2 CodeSrc=22 SprSrc=2 CodeDst=11 SprDst=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Direction);
    Open(300, "100", 5);
    Grid->Direction = c.Direction;
    EXPECT_EQ(Proposed(actAdd, {"FlgDir"}), QStringLiteral("FlgDir=") + QString::number(c.Direction));
    EXPECT_EQ(Proposed(actAdd, {"CodePay", "SprPay", "CodeRec", "SprRec", "CodeSrc", "SprSrc", "CodeDst", "SprDst"}), QLatin1String(c.Sides));
  }
  Open(102, "-500", 5);
  EXPECT_EQ(Proposed(actCopy, {"KeyGroup", "SumPrc", "SumPay", "SumStr", "Comm", "Reg"}), U("KeyGroup=102 SumPrc=-200 SumPay=0 SumStr=0 Comm=c Reg=7"));
}

// A master without a group: its first payment makes the group, which the master then keeps;
// the payment window got the correspondent text.
TEST_F(GridPayGroupTest, NewMasterAdoptsTheGroupOfItsFirstPayment) {
  Open(0, "300", 5);
  EXPECT_EQ(Grid->GetRecordCount(), 0);
  bool seen = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = dynamic_cast<TTestPayForm*>(Window);
    ASSERT_NE(f, nullptr);
    seen = true;
    EXPECT_EQ(f->CorrText, U("Корр"));
    EXPECT_EQ(f->GetRecord()->FieldByName(QStringLiteral("SumPrc"))->GetAsCurrency().ToString(), QStringLiteral("300"));
    f->BtnOk->click();
  });
  Grid->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(seen);
  const QString key = Admin->Scalar(QStringLiteral("SELECT keypay FROM pay WHERE SumPrc = 300"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT KeyGroup FROM pay WHERE keypay = ") + key), key);
  EXPECT_EQ(Master.FieldByName(QStringLiteral("KeyGroup"))->GetAsString(), key);
  EXPECT_EQ(Grid->GetRecordCount(), 1);
  EXPECT_FALSE(Grid->BtnAdd->isEnabled());
}

}  // namespace
