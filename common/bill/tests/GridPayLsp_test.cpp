// The allocation list of a payment: adding allowed or not, its tax column, delete with entries,
// and the generation of allocation entries with their summary, on the real test cluster.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridPayLsp.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Sums as the payment record holds them; no database needed.
TEST(CanAddAllocation, NeedsARestInThePaymentsSign) {
  struct Case {
    const char *Prc, *Pay, *Str;
    bool Expected;
  };
  const Case cases[] = {
      {"0.005", "0", "0", false},   {"-0.005", "0", "0", false},    {"0", "0", "0", false},
      {"-100", "-40", "0", true},   {"-100", "-99.995", "0", false}, {"100", "60", "0", true},
      {"100", "60", "40", false},   {"100", "99.99", "0", true},     {"100", "99.991", "0", false},
      {"100", "120", "0", false},   {"-100", "10", "0", true},
  };
  TTableRec pay;
  pay.SetRecName(QStringLiteral("pay"));
  pay.DeclareFields({"SumPrc NUMERIC(19,4)", "SumPay NUMERIC(19,4)", "SumStr NUMERIC(19,4)"});
  for (const Case& c : cases) {
    pay.FieldByName(QStringLiteral("SumPrc"))->SetAsCurrency(Currency::Parse(QLatin1String(c.Prc)));
    pay.FieldByName(QStringLiteral("SumPay"))->SetAsCurrency(Currency::Parse(QLatin1String(c.Pay)));
    pay.FieldByName(QStringLiteral("SumStr"))->SetAsCurrency(Currency::Parse(QLatin1String(c.Str)));
    EXPECT_EQ(CanAddAllocation(&pay), c.Expected) << c.Prc << " " << c.Pay << " " << c.Str;
  }
  EXPECT_FALSE(CanAddAllocation(nullptr));
}

class GridPayLspTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payment 5 of 100.00 with a tax of 5.25, 60.00 of it allocated to invoice 50 with blocks
    // of 70.00 and 30.00; rules for the payment kind and both block kinds.
    Admin->Exec(U("TRUNCATE buhplan, BUHPROV, buhoperref, reference, bill, listblc, pay, PayTax, listpay;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (1, 'оплаты', 'БН', 'Безнал', 0),"
                  " (11, 'счета', 'У', 'Услуги', 0), (12, 'счета', 'Т', 'Товары', 0);"
                  "INSERT INTO buhoperref (table_id, ref_id, flgdir, dtable_id, dref_id, account) VALUES"
                  " ('orPayType', 1, 0, '', 0, '201'), ('orBillType', 11, 0, '', 0, '401'), ('orBillType', 12, 0, '', 0, '402');"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, CodeType, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPayRate, TaxPaySum, Reg, Place)"
                  " VALUES (5, 5, 0, 1, 'П-7', '2024-03-05', 100, 60, 0, 5.25, 5.25, 3, 'ОФИС');"
                  "INSERT INTO bill (keybill, FlgDir, NumTrb, DateTrb, NumReg, DateReg, SumPrc, SumPay, Place, Comm) VALUES"
                  " (50, 0, '17', '2024-03-01', 'Р-50', '2024-03-02', 100, 60, 'ОФИС', 'Счет 50');"
                  "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll) VALUES (10, 50, 11, 70), (11, 50, 12, 30);"
                  "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (9, 50, 5, '2024-03-10', 60);"
                  "INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv) VALUES ('pay', 5, '51', '201', 100), ('PayTax', 5, '201', '303', 5.25),"
                  " ('listpay', 9, '1', '2', 60), ('listpay', 8, '1', '2', 7);"));
    billtest::OpenWindowsOnTest();
    Arm = billtest::CentreArm(7);
    SetCurrentPlanId(QStringLiteral("P1"));
    Pay = std::make_unique<TPayRec>();
    ASSERT_TRUE(Pay->ReadByKey(Variant(5)));
    Grid = std::make_unique<TGridPayLsp>();
    Grid->SetMasterRecord(Pay.get());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  void TearDown() override {
    Grid.reset();
    Pay.reset();
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  bool AddEnabled() {
    Grid->RefreshActionControls();
    return Grid->BtnAdd->isEnabled();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TPayRec> Pay;
  std::unique_ptr<TGridPayLsp> Grid;
};

// The allocation with its invoice; the tax column takes the rate 5.25/100.00 written with two
// decimals, so 60.00 shows 3.00.
TEST_F(GridPayLspTest, ListsAllocationsWithTheTaxShare) {
  TDataSet* ds = Grid->GetDataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  auto s = [ds](const char* F) { return ds->FieldByName(QLatin1String(F))->AsString().trimmed(); };
  EXPECT_EQ(QStringList({s("sumpay"), s("SumTax"), s("numtrb"), s("numreg"), s("place"), s("comm"), s("keylsp")}),
            (QStringList{QStringLiteral("60"), QStringLiteral("3"), QStringLiteral("17"), U("Р-50"), U("ОФИС"), U("Счет 50"), QStringLiteral("9")}));
  EXPECT_EQ(Grid->windowTitle(), U("Разноска платежа"));
  // Every title is a word and fits its column.
  TAmbDBGrid* grid = Grid->DataGrid();
  const QFontMetrics fm(grid->horizontalHeader()->font());
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    const QString title = grid->Columns()[i]->Caption();
    EXPECT_FALSE(title.contains(QLatin1Char('_'))) << title.toStdString();
    EXPECT_GE(grid->columnWidth(i), fm.horizontalAdvance(title)) << title.toStdString();
  }
  EXPECT_EQ(Grid->BtnRefresh->text(), U("Генер.проводок"));
  EXPECT_EQ(ControlTag(Grid->BtnRefresh), 2013);
  EXPECT_TRUE(amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/payment-allocations.png")));
}

// Adding needs a rest in the payment's sign and a place other than "АВАНС" in any letter case.
TEST_F(GridPayLspTest, AddFollowsRestAndPlace) {
  struct Case {
    const char* Place;
    const char* SumPay;
    bool Enabled;
  };
  const Case cases[] = {{"ОФИС", "60", true}, {"АВАНС", "60", false}, {"аванс", "60", false}, {"Аванс ", "60", false}, {"ОФИС", "99.995", false}};
  for (const Case& c : cases) {
    Pay->FieldByName(QStringLiteral("Place"))->SetAsString(QString::fromUtf8(c.Place));
    Pay->FieldByName(QStringLiteral("SumPay"))->SetAsCurrency(Currency::Parse(QLatin1String(c.SumPay)));
    EXPECT_EQ(AddEnabled(), c.Enabled) << c.Place << " " << c.SumPay;
  }
}

// Delete asks first; confirmed, it removes the allocation's entries (only its own) and then the
// allocation with its sums; the stand-alone list reads the payment again and says it changed.
TEST_F(GridPayLspTest, DeleteTakesTheEntries) {
  EXPECT_FALSE(Grid->Changed);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDNO);
  EXPECT_FALSE(Grid->ExecuteAction(actDelete));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM listpay")), QStringLiteral("1"));
  EXPECT_FALSE(Grid->Changed);
  prompter.Answer(IDYES);
  EXPECT_TRUE(Grid->ExecuteAction(actDelete));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Удалить запись?"), QStringLiteral("Удалить запись?")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM listpay")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id||':'||Doc_Id, ',' ORDER BY KeyProv) FROM BUHPROV")),
            QStringLiteral("pay:5,paytax:5,listpay:8"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2)||'/'||(SELECT SumPay::numeric(19,2) FROM bill) FROM pay")), QStringLiteral("0.00/0.00"));
  EXPECT_TRUE(Grid->Changed);
  EXPECT_TRUE(Pay->FieldByName(QStringLiteral("SumPay"))->GetAsCurrency().IsZero());
}

// In the invoice program "Генер.проводок" replaces the allocation's entries by the rules' and
// shows the payment's entries by account pair.
TEST_F(GridPayLspTest, GenerateShowsTheSummary) {
  Grid->GenerateEntries = true;
  QString caption;
  QStringList rows;
  amb::test::onModal([&](QWidget* W) {
    caption = W->windowTitle();
    if (auto* f = qobject_cast<TGridProvSum_*>(W)) {
      TDataSet* ds = f->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        rows << ds->FieldByName(QStringLiteral("Deb"))->AsString() + QLatin1Char('>') + ds->FieldByName(QStringLiteral("Cre"))->AsString() +
                    QLatin1Char('=') + ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString();
      EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/payment-entries-summary.png")));
      f->CloseWindow();
    } else {
      W->close();
    }
  });
  EXPECT_TRUE(Grid->ExecuteAction(actRefresh));
  EXPECT_TRUE(caption.startsWith(U("Проводки по документу"))) << caption.toStdString();
  EXPECT_EQ(rows, (QStringList{QStringLiteral("201>303=5.25"), QStringLiteral("201>401=42"), QStringLiteral("201>402=18"), QStringLiteral("51>201=100")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Table_Id='listpay' AND Doc_Id=9")), QStringLiteral("2"));
}

// "Добавить" opens the payment's unpaid invoices; closed without allocating, nothing changed.
TEST_F(GridPayLspTest, AddOpensTheUnpaidInvoices) {
  Admin->Exec(QStringLiteral("UPDATE bill SET Reg=3, SprPay=1, CodePay=4; UPDATE pay SET SprPay=1, CodePay=4"));
  ASSERT_TRUE(Pay->ReadByKey(Variant(5)));
  QString shown;
  amb::test::onModal([&](QWidget* W) {
    shown = QString::fromLatin1(W->metaObject()->className());
    if (auto* box = qobject_cast<QMessageBox*>(W)) shown += QLatin1Char(' ') + box->text();
    W->close();
  });
  EXPECT_FALSE(Grid->ExecuteAction(actAdd));
  EXPECT_EQ(shown, QStringLiteral("TGridPayRst"));
  EXPECT_FALSE(Grid->Changed);
}

// Without the entries summary (the programs other than invoice, a new list's own way) the
// command only reads the list again.
TEST_F(GridPayLspTest, GenerateOffOnlyRefreshes) {
  ASSERT_FALSE(Grid->GenerateEntries);
  EXPECT_TRUE(Grid->ExecuteAction(actRefresh));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::numeric(19,2)::text, ',' ORDER BY KeyProv) FROM BUHPROV WHERE Table_Id='listpay'")),
            QStringLiteral("60.00,7.00"));
}

}  // namespace
