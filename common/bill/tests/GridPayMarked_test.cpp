// The operations of "Утилиты" on marked payments, on the real test cluster, run from their menu
// items: what each changes, what it leaves, and that a payment is always done or untouched.
#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "AmbQuery.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "DBFlt.h"
#include "GridPay.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// A list whose centre question answers a fixed centre.
class TGridPayCou : public TGridPay {
public:
  int Cou = 0;
  int AskCouNo() override { return Cou; }
};

// A prompter that runs Before when a question starts with Prefix, as another user would between
// the question and the answer.
class TRacingPrompter : public amb::test::ScriptedPrompter {
public:
  QString Prefix;
  std::function<void()> Before;
  int MessageBox(const QString& Text, const QString& Caption, int Flags) override {
    if (Before && Text.startsWith(Prefix)) Before();
    return ScriptedPrompter::MessageBox(Text, Caption, Flags);
  }
};

class GridPayMarkedTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    TGridPay::ResetProcessState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Seed();
    Bil = billtest::OpenPayListArm(Arm, 20);
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
    SavedHook = PaysChgDialogHook;
  }
  void TearDown() override {
    Grid.reset();
    PaysChgDialogHook = SavedHook;
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS pay_fail ON pay"));
  }
  void Seed() {
    // Incoming payments of correspondent 11 (30, 31, 32) and one of 13 (33); invoices of 11:
    // 40 of 100 and 41 of 50 in early March.
    Admin->Exec(U("TRUNCATE pay, listpay, bill, BUHPROV;"
                  "DROP TRIGGER IF EXISTS pay_fail ON pay;"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, Reg, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec,"
                  " SprSrc, CodeSrc, SprDst, CodeDst, SumPrc, SumPay, SumStr, BudCode) VALUES"
                  " (30, 30, 0, 0, 0, 'P1', '1', '2024-03-10', 1, 11, 1, 12, 1, 21, 1, 22, 150, 0, 0, 0),"
                  " (31, 31, 0, 0, 0, 'P1', '2', '2024-03-11', 1, 11, 1, 12, 1, 21, 1, 22, 80, 0, 0, 0),"
                  " (32, 32, 0, 0, 0, 'P1', '3', '2024-03-12', 1, 11, 1, 12, 1, 21, 1, 22, 70, 0, 0, 0),"
                  " (33, 33, 0, 0, 0, 'P1', '4', '2024-03-13', 1, 13, 1, 12, 1, 21, 1, 22, 30, 0, 0, 0);"
                  "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay, SumStr, BudCode, Reg) VALUES"
                  " (40, 0, 'P1', '1', '2024-03-01', 1, 11, 1, 12, 100, 0, 0, 0, 0),"
                  " (41, 0, 'P1', '2', '2024-03-02', 1, 11, 1, 12, 50, 0, 0, 0, 0);"
                  "DELETE FROM reference WHERE code=4; INSERT INTO reference (code, type, shifr, name) VALUES (4, 'оплаты', 'ПП', 'Платежное поручение');"
                  "DELETE FROM Firm WHERE code IN (11, 12, 13);"
                  "INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'Вектор'), (12, 'К12', 'УВО'), (13, 'К13', 'Бета');"
                  "UPDATE pay SET CodeType=4;"));
  }
  TGridPayCou* Open(int Direction = 0) {
    Grid = std::make_unique<TGridPayCou>();
    Grid->PlaceText = QStringLiteral("P1");
    Grid->SetDirection(Direction);
    Grid->FltDateReg->SetMinValue(TDateTime::FromDate(QDate(2024, 3, 1)).Value());
    Grid->FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(2024, 3, 31)).Value());
    Grid->FltPayFullPay->SetIsOn(false);
    if (Grid->FltCou) Grid->FltCou->SetIsOn(false);
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
    return Grid.get();
  }
  void Mark(const QList<int>& Keys) {
    TDataSet* ds = Grid->GetDataSet();
    for (int k : Keys) {
      ASSERT_TRUE(ds->Locate(QStringLiteral("keypay"), Variant(k), TLocateOptions(0))) << k;
      Grid->Grid->SelectedRows().SetCurrentRowSelected(true);
    }
    ds->First();
  }
  // The list opened with Keys marked, then Command answered "Да" and its report closed: what
  // was asked and told.
  QStringList Confirmed(QAction* TGridPay::*Command, const QList<int>& Keys) {
    TGridPay* g = Open();
    Mark(Keys);
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes().Answer(IDOK);
    (g->*Command)->trigger();
    return prompter.Texts();
  }
  // The change window answered: every marked payment to the financial correspondent CodePay.
  static void AnswerChangeWithCorrespondent(std::int64_t CodePay) {
    PaysChgDialogHook = [CodePay](QWidget*, TFldsRec* Rec, TPaysChgTicks& Ticks) {
      Rec->FindField(QStringLiteral("CodePay"))->SetValue(Variant(CodePay));
      Ticks.FinCor = true;
      return true;
    };
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  QString Allocations() {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(keypay || '>' || keybill || '=' || sumpay::numeric(10,2) || '@' || to_char(datepay, 'DD'), ' '"
                                 " ORDER BY keypay, keybill), '') FROM listpay"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
  std::function<bool()> SavedBudgets;
  decltype(PaysChgDialogHook) SavedHook;
  std::unique_ptr<TGridPayCou> Grid;
};

// Both removals need two marks: with one or none they ask nothing and change nothing.
TEST_F(GridPayMarkedTest, RemovalsNeedTwoMarks) {
  Admin->Exec(QStringLiteral("SELECT Ambaddlistpay(41, 32, '2024-03-02', 70)"));
  for (int marks : {0, 1})
    for (const char* item : {"nDelSel", "nDelLsp"}) {
      SCOPED_TRACE(std::string(item) + " " + std::to_string(marks));
      TGridPay* g = Open();
      if (marks) Mark({33});
      amb::test::ScriptedPrompter prompter;
      g->findChild<QAction*>(QLatin1String(item))->trigger();
      EXPECT_TRUE(prompter.Asked().isEmpty());
      EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || '/' || (SELECT count(*) FROM listpay) FROM pay")), QStringLiteral("4/1"));
    }
}

// The financial correspondent of an allocated payment stays; the others change in one go.
TEST_F(GridPayMarkedTest, ChangeSkipsAllocated) {
  Admin->Exec(QStringLiteral("SELECT Ambaddlistpay(41, 31, '2024-03-02', 10)"));
  AnswerChangeWithCorrespondent(13);
  TGridPay* g = Open();
  Mark({30, 31, 32});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  g->NChgSel->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не все платежи изменены. Были разнесенные")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay || ':' || CodePay, ' ' ORDER BY keypay) FROM pay WHERE keypay IN (30,31,32)")),
            QStringLiteral("30:13 31:11 32:13"));
}

// A statement that fails half-way leaves every payment as it was.
TEST_F(GridPayMarkedTest, FailedChangeLeavesAll) {
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION pay_fail_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.keypay = 32 THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER pay_fail BEFORE UPDATE ON pay FOR EACH ROW EXECUTE FUNCTION pay_fail_fn();"));
  AnswerChangeWithCorrespondent(13);
  TGridPay* g = Open();
  Mark({30, 31, 32});
  EXPECT_ANY_THROW(g->NChgSelClick());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay || ':' || CodePay, ' ' ORDER BY keypay) FROM pay WHERE keypay IN (30,31,32)")),
            QStringLiteral("30:11 31:11 32:11"));
  EXPECT_EQ(g->Grid->SelectedRows().Count(), 3);
}

// A payment is allocated only to invoices whose rests sum exactly to its own, each at the
// invoice's date.
TEST_F(GridPayMarkedTest, FullAllocation) {
  struct Case {
    const char* Setup;
    QList<int> Marks;
    QStringList Texts;
    const char* Allocations;
  } const cases[] = {
      {"", {30}, {U("Можно оплатить 1 документа(ов).\r\nОплатить их?"), U("Сделана разноска для 1 платеж(а)ей")}, "30>40=100.00@01 30>41=50.00@02"},
      {"UPDATE bill SET SumPrc=60 WHERE keybill=41", {30}, {U("Нет документов для полной разноски")}, ""},
      // Two payments whose invoices interleave by date.
      {"UPDATE pay SET CodePay=13, SumPrc=60 WHERE keypay=33;"
       "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr) VALUES"
       " (42, 0, 'P1', '3', '2024-03-01', 1, 13, 10, 0, 0), (43, 0, 'P1', '4', '2024-03-03', 1, 13, 50, 0, 0)",
       {30, 33},
       {U("Можно оплатить 2 документа(ов).\r\nОплатить их?"), U("Сделана разноска для 2 платеж(а)ей")},
       "30>40=100.00@01 30>41=50.00@02 33>42=10.00@01 33>43=50.00@03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Allocations);
    Seed();
    if (*c.Setup) Admin->Exec(QLatin1String(c.Setup));
    TGridPay* g = Open();
    Mark(c.Marks);
    amb::test::ScriptedPrompter prompter;
    for (int i = 0; i < c.Texts.size(); ++i) prompter.Answer(i + 1 < c.Texts.size() ? IDYES : IDOK);
    g->nDoPay->trigger();
    EXPECT_EQ(prompter.Texts(), c.Texts);
    EXPECT_EQ(Allocations(), QLatin1String(c.Allocations));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename IN ('tmp_tmppay','tmp_tmpbil')")), QStringLiteral("0"));
  }
}

// A payment allocated by another user between the question and the write is skipped whole.
TEST_F(GridPayMarkedTest, AllocationSkipsPaymentChangedMeanwhile) {
  TGridPay* g = Open();
  Mark({30});
  TRacingPrompter prompter;
  prompter.Prefix = U("Можно оплатить");
  prompter.Before = [this] {
    auto other = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    other->Exec(QStringLiteral("SELECT Ambaddlistpay(40, 30, '2024-03-01', 10)"));
  };
  prompter.AnswerYes().Answer(IDOK);
  g->nDoPay->trigger();
  EXPECT_EQ(prompter.Texts().value(1), U("Сделана разноска для 0 платеж(а)ей\r\nПропущено платежей, изменённых за это время: 1"));
  EXPECT_EQ(Allocations(), QStringLiteral("30>40=10.00@01"));
  EXPECT_EQ(g->SkippedCount(), 1);
}

// Removal of allocations takes those of fully allocated payments; removal of payments those
// without allocations.
TEST_F(GridPayMarkedTest, Removals) {
  Admin->Exec(QStringLiteral("SELECT Ambaddlistpay(40, 31, '2024-03-01', 80); SELECT Ambaddlistpay(41, 32, '2024-03-02', 70)"));
  EXPECT_EQ(Confirmed(&TGridPay::nDelLsp, {30, 31, 32}),
            (QStringList{U("Можно удалить разноски у 2 документа(ов).\r\nУдалить их?"), U("Разноски удалены")}));
  EXPECT_EQ(Allocations(), QString());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(COALESCE(SumPay,0))::int FROM bill")), QStringLiteral("0"));
  Admin->Exec(QStringLiteral("SELECT Ambaddlistpay(40, 31, '2024-03-01', 5)"));
  EXPECT_EQ(Confirmed(&TGridPay::nDelSel, {30, 31, 33}), (QStringList{U("Доступно для удаления документов: 2\r\nУдалить их?"), U("Удалено документов: 2")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay::text, ',' ORDER BY keypay) FROM pay")), QStringLiteral("31,32"));
}

// A payment and its invoices take the centre, unless one of its invoices is of another one.
TEST_F(GridPayMarkedTest, SetCentre) {
  Admin->Exec(QStringLiteral("SELECT Ambaddlistpay(40, 30, '2024-03-01', 100); SELECT Ambaddlistpay(41, 31, '2024-03-02', 50);"
                             "UPDATE bill SET Reg=5 WHERE keybill=40"));
  TGridPayCou* g = Open();
  g->Cou = 9;
  Mark({30, 31});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  g->nSetCOUClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("ЦОУ проставлено")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keypay || ':' || Reg, ' ' ORDER BY keypay) FROM pay WHERE keypay IN (30,31)")), QStringLiteral("30:0 31:9"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(keybill || ':' || Reg, ' ' ORDER BY keybill) FROM bill")), QStringLiteral("40:5 41:9"));
}

// The swap turns a payment round with its sides exchanged pairwise and leaves an allocated one.
TEST_F(GridPayMarkedTest, SwapLeavesAllocated) {
  Admin->Exec(QStringLiteral("SELECT Ambaddlistpay(40, 31, '2024-03-01', 10)"));
  TGridPay* g = Open();
  Mark({30, 31});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  g->NSwapDirClick();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws(':', keypay, FlgDir, CodePay, CodeRec, CodeSrc, CodeDst), ' ' ORDER BY keypay)"
                                  " FROM pay WHERE keypay IN (30,31)")),
            QStringLiteral("30:1:12:11:22:21 31:0:11:12:21:22"));
}

}  // namespace

namespace {

// "В ГИС ГМП" is offered once, to a list of incoming payments, with the right to the system.
TEST_F(GridPayMarkedTest, GisGmpItem) {
  struct Case {
    bool Right;
    int Direction;
    int Items;
  } const cases[] = {{true, 0, 1}, {true, 1, 0}, {false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Direction);
    Bil->GisImportRight = c.Right;
    TGridPay* g = Open(c.Direction);
    g->FormShow();
    g->FormShow();
    int items = 0;
    for (QAction* a : g->NUtils->actions()) items += a->text() == U("В ГИС ГМП");
    EXPECT_EQ(items, c.Items);
  }
}

}  // namespace
