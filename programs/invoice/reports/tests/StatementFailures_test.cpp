// A statement that fails half-way leaves none of its work tables on the window's connection and
// the error reaches the caller.
#include "StatementFixture.h"

#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridChkLsn.h"
#include "GridLstDbCr.h"
#include "GridMovePay.h"
#include "GridObByNach.h"
#include "GridSFSO.h"
#include "GridSONds.h"

namespace {

// Breaks each statement window in turn by renaming a table away through the separate admin
// connection, then checks that the second refresh throws and that the listed work tables are gone
// from the session. Every case refills the same rows, refreshes once with the schema whole, and
// puts the table back before the next case begins. The rows hang together by key: invoice 71 for
// 100 owns 711 and 7111, and payment 61 for 150 names the same correspondent, 1/11.
const char* kFixture =
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, NumTrb, SumPrc, SprPay, CodePay) VALUES (71, 0, '1', '2024-03-05', 'C1', 100, 1, 11);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase, SumTax) VALUES (711, 71, 100, 100, 0);"
    "INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll) VALUES (7111, 71, 711, 100);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, DateReg, SumPrc, SprPay, CodePay) VALUES (61, 61, 0, '2024-03-06', 150, 1, 11);";

class StatementFailuresTest : public stmt::StatementTest {};

TEST_F(StatementFailuresTest, WorkTablesGoWhenAStepFails) {
  struct Case {
    const char* Window;
    const char* Table;  // taken away after the first opening
    // A factory, so that each window is built only in its own turn, after the rows are refilled.
    std::function<std::unique_ptr<TFormDataSet>()> Make;
    QStringList Tables;
  };
  // Both bounds lie in March 2024, so the fixture's invoice of the 5th and payment of the 6th fall
  // inside.
  const auto period = [](TFltNumeric* F) {
    F->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    F->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
  };
  const Case cases[] = {
      {"TGridChkLsn", "listfee",
       [&] {
         auto w = std::make_unique<TGridChkLsn>();
         period(w->FltDateReg);
         return std::unique_ptr<TFormDataSet>(std::move(w));
       },
       {TGridChkLsn::WorkTable()}},
      {"TGridSONds", "listtax",
       [&] {
         auto w = std::make_unique<TGridSONds>();
         period(w->FltDateReg);
         return std::unique_ptr<TFormDataSet>(std::move(w));
       },
       {QStringLiteral("tmp_End"), QStringLiteral("tmp_Bil"), QStringLiteral("tmp_BilEnd"), QStringLiteral("tmp_ListTax")}},
      {"TGridLstDbCr", "BANKDORDER",
       [&] {
         auto w = std::make_unique<TGridLstDbCr>();
         w->Creditor = true;
         period(w->FltPeriod);
         w->FltShowProv->Value = true;
         w->FltShowProv->IsNull = false;
         w->FltShowProv->SetIsOn(true);
         return std::unique_ptr<TFormDataSet>(std::move(w));
       },
       {TGridLstDbCr::WorkTable()}},
      {"TGridPayOfBill", "listpay",
       [&] {
         auto w = std::make_unique<TGridPayOfBill>();
         period(w->FltDateReg);
         return std::unique_ptr<TFormDataSet>(std::move(w));
       },
       {QStringLiteral("tmp_PayOfBill"), TGridPayStatement::WorkTable()}},
      {"TGridSFSO", "RSPDOC",
       [&] {
         auto w = std::make_unique<TGridSFSO>();
         w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
         w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
         w->FltDetail->Value = Variant(std::int64_t(TGridSFSO::cutCorrEntries));
         return std::unique_ptr<TFormDataSet>(std::move(w));
       },
       TGridSFSO::WorkTables()},
      {"TGridObByNach", "pay",
       [&] {
         auto w = std::make_unique<TGridObByNach>();
         period(w->FltPeriod);
         return std::unique_ptr<TFormDataSet>(std::move(w));
       },
       TGridObByNach::WorkTables()},
  };
  for (const Case& c : cases) {
    // The fixture inserts fixed keys, so the previous case's rows must go first.
    Sql("TRUNCATE bill, listblc, listnom, pay, listpay");
    Sql(kFixture);
    Window = c.Make();
    Window->ShowPlain();
    // This refresh must succeed with every table in place, so the later throw can be put down to
    // the rename.
    Window->Reopen();
    const QString table = QString::fromUtf8(c.Table);
    Admin->Exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" RENAME TO gone_") + table);
    EXPECT_ANY_THROW(Window->Reopen()) << c.Window;
    // Asked while the window still exists, so its destruction cannot be what removed the tables.
    // Temporary tables are visible only to their own session, so Admin could not answer this.
    for (const QString& t : c.Tables) EXPECT_FALSE(SessionHas(t)) << c.Window << ' ' << t.toStdString();
    Window.reset();
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this rename and later
    // cases find the table.
    Admin->Exec(QStringLiteral("ALTER TABLE gone_") + table + QStringLiteral(" RENAME TO ") + table);
  }
}

}  // namespace
