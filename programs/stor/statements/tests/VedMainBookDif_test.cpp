// The reconciliation with the ledger and the turnovers by accounts on the real test cluster:
// stock lines against the entries made from them, and the entries of the chosen documents as a
// chess-table of accounts.
#include "../../core/tests/StorArmStart.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridStorAllOb.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StorDef.h"
#include "TestDatabase.h"
#include "VedMainBookDif.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks two windows against stock lines and ledger entries inserted by hand: one compares each
// line's sum with the entries made from it, the other spreads the entries over debit and credit
// accounts. Entries are tied to lines by the table name and key they carry, and both are tied to a
// document. Each window is opened with AskFilter off, read through Rows and compared as text. The
// current budget code is global and steers what the reconciliation selects, so TearDown puts it
// back to 0.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class StorLedgerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The storplace row with Type 2 admits document type 1 to workplace W1. Document type 2,
    // 'Чужой', has no such row, and a chess-table case relies on its documents being left out.
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn, stordocdef, BUHPROV; DELETE FROM AmbIniFile;"
                  "INSERT INTO storcarddef (KeyCard, Name) VALUES (1, 'Материалы');"
                  "INSERT INTO stordocdef (KeyDoc, Name, CDefDst) VALUES (1, 'Приход', 1), (2, 'Чужой', 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 1);"));
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, Section));
    Section->DocDefs().SetActive(true);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    stortest::CloseStorWorkplace(Arm);
  }
  // A document of type Def and budget Bud; its key.
  int Doc(int Key, int Def, int Bud = 1) {
    Admin->Exec(QStringLiteral("INSERT INTO stordoc (KeyDoc, DefCode, Place, Plan_Id, BudCode, NumReg, DateReg) VALUES (%1, %2, 'W1', 'P1', %3, '%1', LOCALTIMESTAMP(0))")
                    .arg(Key)
                    .arg(Def)
                    .arg(Bud));
    return Key;
  }
  void Line(int Key, int DocKey, const char* Deb, const char* Cre, const char* Sum) {
    // The sum goes in without quotes, so the text NULL becomes an SQL null. The accounts are
    // quoted, so an empty one is stored as an empty string and not as null.
    Admin->Exec(QStringLiteral("INSERT INTO storlsn (KeyLsn, DocCode, AccDst, AccSrc, SumProv) VALUES (%1, %2, '%3', '%4', %5)")
                    .arg(Key)
                    .arg(DocKey)
                    .arg(QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum)));
  }
  void Entry(const char* Table, int Id, int HDoc, const char* Deb, const char* Cre, const char* Sum, int Bud = 1) {
    // Table_Id and Doc_Id name the record the entry was made from, a stock line or the document
    // itself; HTable_Id and HDoc_Id name the document in either case.
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, BudCode, Table_Id, Doc_Id, HTable_Id, HDoc_Id)"
                               " VALUES ('P1', '2026-03-10', '%1', '%2', %3, %4, '%5', %6, 'StorDoc', %7)")
                    .arg(QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum))
                    .arg(Bud)
                    .arg(QLatin1String(Table))
                    .arg(Id)
                    .arg(HDoc));
  }
  // The rows of the open list as "cell|cell|...".
  static QStringList Rows(TDataSet* D, const QStringList& Fields) {
    QStringList rows;
    for (D->First(); !D->Eof(); D->Next()) {
      QStringList cells;
      // A missing field gives "?" in the cell, so the comparison fails with readable text instead
      // of a null pointer being used.
      for (const QString& f : Fields) cells << (D->FindField(f) ? D->FieldByName(f)->AsString() : QStringLiteral("?"));
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  QStringList Reconcile(bool ShowMatching, bool SwitchedOn, const QString& Png = QString()) {
    TVedMainBookDif w;
    w.AskFilter = false;
    // The value and the switch are set apart because the test needs both combinations: a true
    // value lists the matching lines whether the switch is on or off.
    w.FltLSum->Value = ShowMatching;
    w.FltLSum->SetIsOn(SwitchedOn);
    w.show();
    w.Reopen();
    QApplication::processEvents();
    if (!Png.isEmpty()) {
      w.resize(900, 260);
      QApplication::processEvents();
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + Png));
    }
    return Rows(w.GetDataSet(), {QStringLiteral("lsncode"), QStringLiteral("lsum"), QStringLiteral("psum")});
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
};

TEST_F(StorLedgerTest, ReconciliationListsTheLinesWhoseEntriesDiffer) {
  Doc(1, 1);
  Line(11, 1, "105.1", "302.1", "100");  // entries on other accounts
  // The debit 105.2 is not the line's 105.1, so nothing is counted for the line and it appears as
  // 11|100|0 although the sums are equal.
  Entry("storlsn", 11, 1, "105.2", "302.1", "100");
  Line(12, 1, "105.1", "302.1", "100");  // split on its own accounts, matching
  Entry("storlsn", 12, 1, "105.1", "302.1", "60");
  Entry("storlsn", 12, 1, "105.1", "302.1", "40", 2);  // another budget still counts
  Line(13, 1, "105.1", "302.1", "NULL");  // nothing to post
  Line(14, 1, "105.1", "302.1", "50");    // only a hand entry on the document
  Entry("stordoc", 1, 1, "105.1", "302.1", "50");
  Line(15, 1, "105\\1", "302.1", "30");  // a backslash is a plain character
  Entry("storlsn", 15, 1, "105\\1", "302.1", "30");
  Line(16, 1, "", "105.1", "84");  // an issue names no debit: its entry's debit is any
  Entry("storlsn", 16, 1, "401.20", "105.1", "83");
  Line(17, 1, "105.1", "", "35");  // a receipt names no credit
  Entry("storlsn", 17, 1, "105.1", "302.1", "35");
  Doc(2, 1, 2);  // another budget's document
  Line(21, 2, "105.1", "302.1", "70");

  SetCurrentBudCode(1);
  const QStringList diff = Reconcile(false, false, QStringLiteral("/stor_ledger_reconciliation.png"));
  EXPECT_EQ(diff, (QStringList{QStringLiteral("11|100|0"), QStringLiteral("14|50|0"), QStringLiteral("16|84|83")}))
      << diff.join(QLatin1Char('\n')).toStdString();
  for (const bool on : {true, false}) {
    const QStringList all = Reconcile(true, on);
    EXPECT_EQ(all.size(), 7) << "switched on: " << on << "\n" << all.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("12|100|100"))) << all.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("15|30|30"))) << all.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("17|35|35"))) << all.join(QLatin1Char('\n')).toStdString();
  }
  // With budget 0 current, lines of other budgets come in, so 21, which has no entry, shows 70
  // against 0.
  SetCurrentBudCode(0);
  EXPECT_TRUE(Reconcile(false, false).contains(QStringLiteral("21|70|0")));
}

TEST_F(StorLedgerTest, ChessTableOfTheWorkplacesDocuments) {
  struct TCase {
    const char* Name;
    std::function<void()> Fill;
    QStringList Columns;  // labels after "Счет"
    QStringList Rows;     // Acc|cells in column order
  };
  const std::vector<TCase> cases{
      {"sub-sub-accounts fold into account and sub-account; an account only debited has a row and a debit column only",
       [&] {
         Doc(1, 1);
         // Both debits shorten to 105.1 and add up, 10 + 5 = 15. Row 105.1 has the 15 under
         // Кр.401.2, its opposite account, and row 401.2 has the same 15 under Дб.105.1.
         Entry("storlsn", 1, 1, "105.1.1", "401.2", "10");
         Entry("storlsn", 2, 1, "105.1.2", "401.2", "5");
       },
       {U("Дб.105.1"), U("Кр.401.2")},
       {QStringLiteral("105.1||15"), QStringLiteral("401.2|15|"), U("ИТОГО|15|15")}},
      {"no entries leave only the total row", [&] { Doc(1, 1); }, {}, {U("ИТОГО")}},
      {"a type not used at the workplace selects nothing",
       [&] {
         Doc(1, 2);
         Entry("storlsn", 1, 1, "105.1", "401.2", "10");
       },
       {},
       {U("ИТОГО")}},
      {"no type used at the workplace selects nothing",
       [&] {
         Doc(1, 1);
         Entry("storlsn", 1, 1, "105.1", "401.2", "10");
         // The loop's TRUNCATE does not restore storplace, so this case has to stay last, and the
         // GetWhere check after the loop needs the types gone. Switching DocDefs off and on makes
         // the section read the changed list.
         Admin->Exec(QStringLiteral("DELETE FROM storplace WHERE Type=2"));
         Section->DocDefs().SetActive(false);
         Section->DocDefs().SetActive(true);
       },
       {},
       {U("ИТОГО")}},
  };
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE stordoc, storlsn, BUHPROV"));
    c.Fill();
    TGridStorAllOb w;
    w.AskFilter = false;
    w.show();
    w.Reopen();
    QApplication::processEvents();
    TDataSet* d = w.GetDataSet();
    ASSERT_NE(d, nullptr) << c.Name;
    QStringList columns, fields{QStringLiteral("Acc")};
    // The result's fields are named by number, fld plus Id, so Accounts() is what ties them to an
    // account and a side; a nonzero No means credit.
    for (const auto& a : w.Accounts()) {
      columns << (a.No ? QStringLiteral("Кр.") : QStringLiteral("Дб.")) + a.Acc;
      fields << QStringLiteral("fld") + QString::number(a.Id);
    }
    EXPECT_EQ(columns, c.Columns) << c.Name;
    if (!c.Columns.isEmpty()) {
      w.resize(640, 260);
      QApplication::processEvents();
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/stor_chess_table.png")));
    }
    EXPECT_EQ(Rows(d, fields), c.Rows) << c.Name;
    // The window is still open here, so the working tables must be gone once the list is filled,
    // not only when the window closes.
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_rsptableend','tmp_rsptableprv','tmp_rsptableaccount','tmp_tmpdoc')")),
              QStringLiteral("0"))
        << c.Name;
  }
  // The last case left the workplace without document types.
  TGridStorAllOb w;
  QString where;
  w.GetWhere(where);
  // An empty IN () is not valid SQL in PostgreSQL, so with no types the condition lists -1, which
  // no document in these tests has as its type.
  EXPECT_TRUE(where.contains(QStringLiteral("ctab.defcode IN (-1)"))) << where.toStdString();
}

}  // namespace
