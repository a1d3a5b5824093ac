// The invoice's entries page: piece rows, their entries, piece delete and totals, on the real database.
#include "AmbDatabase.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "AmbFormList.h"
#include "BuhRefs.h"
#include "Prompter.h"
#include "BuhSection.h"
#include "RefClass.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridDocPrv.h"
#include "GridSelTotSum.h"
#include "GridToExcel.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Decodes a UTF-8 literal, so that the Cyrillic names in the SQL and in the expected texts compare
// equal.
QString U(const char* S) { return QString::fromUtf8(S); }

// SetUp seeds one invoice with two blocks, a fee, two taxes and seven entries, reads it into
// BillRec and opens the entries page on it. Tests move to a row, run window actions and then check
// either the grid or, through Admin's own connection, the stored rows.
class GridDocPrvTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Invoice 50: block 10 with a fee and a tax, block 11 with a tax; the books are closed to 31.12.2023.
    Admin->Exec(U("TRUNCATE buhhoper, buhdoper, buhplan, buhost, BUHPROV, BuhSrcFin, Tax, bill, listblc, listfee, listtax;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0), ('P1','401','401',0);"
                  "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
                  "INSERT INTO BuhSrcFin (Id, DateClose) VALUES (1, '2023-12-31');"
                  "INSERT INTO Tax (keyTax, path, shifr, name, flggrp) VALUES (5, '', 'T5', 'НДС 20', '');"
                  "INSERT INTO bill (keybill, FlgDir, CodeType, NumReg, DateReg, PMonth, PYear, SumPrc) VALUES"
                  " (50, 1, 3, 'N50', '2024-03-10', 2, 2024, 1500);"
                  "INSERT INTO listblc (keyBlc, KeyBill, Name, SumAll) VALUES (10, 50, 'Б1', 1000), (11, 50, 'Б2', 500);"
                  "INSERT INTO listfee (keylsf, keybill, keyblc, sumall, operation, argument) VALUES (1, 50, 10, 400, '*', 0.5);"
                  "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES"
                  " (30, 50, 10, 5, '%', 20, 200), (31, 50, 11, 5, '%', 20, 100);"
                  "INSERT INTO BUHPROV (KeyProv, Plan_Id, DateReg, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id) VALUES"
                  " (101, 'P1', '2024-02-29', '101', '201', 1500, 'h', 'bill', 50),"
                  " (102, 'P1', '2024-02-29', '101', '201', 600, 'b1a', 'listblc', 10),"
                  " (103, 'P1', '2023-12-20', '101', '202', 400, 'b1b', 'listblc', 10),"
                  " (104, 'P1', '2024-02-29', '101', '201', 400, 'f', 'listfee', 1),"
                  " (105, 'P1', '2024-02-29', '401', '201', 200, 't30', 'listtax', 30),"
                  " (106, 'P1', '2024-02-29', '401', '201', 100, 't31', 'listtax', 31),"
                  " (107, 'P1', '2024-02-29', '101', '201', 9, 'other', 'listtax', 99);"));
    TAmbDatabase* db = billtest::OpenWindowsOnTest();
    Arm = billtest::CentreArm(7);
    billtest::AddBuhSection(*Arm, db);
    billtest::AddBilSection(*Arm);
    // All the seeded accounts and entries belong to plan P1, so it has to be current before the
    // page loads.
    SetCurrentPlanId(QStringLiteral("P1"));
    BillRec = std::make_unique<TBilRec>();
    // A fatal failure in SetUp keeps the test body from running, so no test meets a page without
    // its invoice.
    ASSERT_TRUE(BillRec->ReadByKey(Variant(50)));
    Grid = std::make_unique<TGridBilPrv>();
    Grid->MasterField = QStringLiteral("KeyBill");
    // The page gets a plain pointer to the record, so BillRec must be read before this call and
    // outlive the grid. The link is made before Reopen(), which loads the rows for this invoice.
    Grid->SetMasterRecord(BillRec.get());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The template test puts a lambda here; the hook is static and would otherwise answer in later
    // tests.
    TRefClass::RunSelectWindow = nullptr;
    // The grid goes before the record it points to, and both before the arm and the database.
    Grid.reset();
    BillRec.reset();
    Arm.reset();
    ResetBuhRefs();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // Each row as "kind/group:entry text"; piece rows as "kind/group*name date".
  QStringList Rows() {
    QStringList out;
    TDataSet* ds = Grid->GetDataSet();
    ds->First();
    while (!ds->Eof()) {
      auto s = [ds](const char* F) { return ds->FieldByName(QLatin1String(F))->AsString().trimmed(); };
      const QString head = s("Bloc_Type") + QLatin1Char('/') + s("Bloc_Id");
      // A row without an entry key, blank or 0, is a piece row and gets its date; others show the
      // comment of their entry. So block 10 gives "1/10*Б1 29.02.2024" and its first entry
      // "1/10:b1a".
      out << (s("KeyProv").isEmpty() || s("KeyProv") == QLatin1String("0")
                  ? head + QLatin1Char('*') + s("Comm") + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"))
                  : head + QLatin1Char(':') + s("Comm"));
      ds->Next();
    }
    return out;
  }
  // Moves to the row of a piece by its kind and group.
  void GoToPiece(int Type, int Id) {
    TDataSet* ds = Grid->GetDataSet();
    ds->First();
    while (!ds->Eof()) {
      // Entries carry the same kind and group as the piece they stand under, so IsPieceRow() is
      // needed to tell the heading from them.
      if (ds->FieldByName(QStringLiteral("Bloc_Type"))->AsInteger() == Type && ds->FieldByName(QStringLiteral("Bloc_Id"))->AsInteger() == Id &&
          Grid->IsPieceRow())
        return;
      ds->Next();
    }
    // FAIL() leaves just this helper: the test is marked failed but goes on, with the cursor past
    // the last row.
    FAIL() << "no piece " << Type << "/" << Id;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TBilRec> BillRec;
  std::unique_ptr<TGridBilPrv> Grid;
};

// Header, block 1, its fee, its tax, block 2, its tax; every piece row first, carrying the
// invoice's date fitted into its reporting month; an empty block keeps its row; entries of
// other documents stay out.
TEST_F(GridDocPrvTest, PiecesInOrder) {
  EXPECT_EQ(Rows(), (QStringList{U("0/0*Проводки по документу 29.02.2024"), U("0/0:h"), U("1/10*Б1 29.02.2024"), U("1/10:b1a"),
                                 U("1/10:b1b"), U("3/10* 29.02.2024"), U("3/10:f"), U("4/10*НДС 20 29.02.2024"), U("4/10:t30"),
                                 U("1/11*Б2 29.02.2024"), U("4/11*НДС 20 29.02.2024"), U("4/11:t31")}));
  EXPECT_EQ(Grid->windowTitle(), U("Проводки по документу"));
  EXPECT_TRUE(amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/invoice-entries-page.png")));
}

// Change and view on a piece row do nothing; delete there asks and removes the piece's entries
// of the open period only.
TEST_F(GridDocPrvTest, PieceRowActions) {
  GoToPiece(1, 10);
  EXPECT_FALSE(Grid->RunActionAndLocate(actChange));
  EXPECT_FALSE(Grid->RunActionAndLocate(actView));
  amb::test::ScriptedPrompter prompter;
  // A refusal must leave the seven seeded entries as they were.
  prompter.Answer(IDNO);
  EXPECT_FALSE(Grid->RunActionAndLocate(actDelete));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV")), QStringLiteral("7"));
  // Goes to the piece again, so that the second delete starts from the same row whatever the
  // refused one did to the cursor.
  GoToPiece(1, 10);
  prompter.Answer(IDYES);
  EXPECT_TRUE(Grid->RunActionAndLocate(actDelete));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Удалить проводки(Б1)?"), U("Удалить проводки(Б1)?")}));
  // Of the block's two entries b1a, dated 29.02.2024, is gone, while b1b of 20.12.2023 lies in the
  // books closed to 31.12.2023 and stays. The fee and tax of the same block are pieces of their
  // own and keep their entries.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Comm, ',' ORDER BY KeyProv) FROM BUHPROV")), QStringLiteral("h,b1b,f,t30,t31,other"));
  // The cursor ends on the heading of the same block, which is still listed after the delete.
  EXPECT_TRUE(Grid->IsPieceRow());
  EXPECT_EQ(Grid->GetDataSet()->FieldByName(QStringLiteral("Bloc_Id"))->AsInteger(), 10);
}

// "По шаблону" on a tax row posts the chosen template to that line, the invoice as header
// document, and remembers the template.
TEST_F(GridDocPrvTest, ByTemplateOnAPiece) {
  // A template with a single line that posts 50 percent of the sum given when it is chosen.
  Admin->Exec(QStringLiteral("INSERT INTO buhhoper (code, Plan_Id, name) VALUES (8,'P1','t');"
                             "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (8, 8, '401', '201', '%', 50, 'half')"));
  // Takes the place of the selection window: it enters the sum 300, as the user would there, and
  // returns template 8 as the choice.
  TRefClass::RunSelectWindow = [](TRefClass&, const TRefSelectRequest&) {
    TemplateChoice().Sum = Currency::Parse(QStringLiteral("300"));
    return Variant(8);
  };
  GoToPiece(4, 11);
  EXPECT_TRUE(Grid->RunActionAndLocate(actCopy));
  EXPECT_EQ(BuhState().LastTemplateCode, 8);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Table_Id||':'||Doc_Id||':'||HTable_Id||':'||HDoc_Id||':'||NumDoc||':'||SumPrv::numeric(19,2)"
                                         " FROM BUHPROV WHERE Comm='half'")),
            QStringLiteral("listtax:31:bill:50:N50:150.00"));
  // The new entry becomes the current row of the page.
  EXPECT_EQ(Grid->GetDataSet()->FieldByName(QStringLiteral("Comm"))->AsString(), QStringLiteral("half"));
}

// "Итого" groups all entries of all pieces by the account pair.
TEST_F(GridDocPrvTest, Totals) {
  QString caption;
  QStringList rows;
  // Registered before the action, which doesn't return until the modal window closes. A window of
  // another type is closed unread, so the rows stay empty and the comparison fails.
  amb::test::onModal([&](QWidget* W) {
    caption = W->windowTitle();
    if (auto* f = qobject_cast<TFormDataSet*>(W)) {
      TDataSet* ds = f->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        rows << ds->Fields(0)->AsString() + QLatin1Char('>') + ds->Fields(1)->AsString() + QLatin1Char('=') + ds->Fields(2)->AsString();
      f->CloseWindow();
    } else {
      W->close();
    }
  });
  // On this page the refresh action is the one that opens the totals.
  Grid->ExecuteAction(actRefresh);
  EXPECT_TRUE(caption.contains(U("Итого проводок"))) << caption.toStdString();
  // 1500 + 600 + 400 = 2500 for 101>201 and 200 + 100 = 300 for 401>201. The 400 of the closed
  // period is counted too, while the 9 of the foreign tax line is not.
  EXPECT_EQ(rows, (QStringList{QStringLiteral("101>201=2500"), QStringLiteral("101>202=400"), QStringLiteral("401>201=300")}));

  // "Суммы выделенного" is the column totals of the rows, not the totals by account.
  InstallGridExportHooks();
  QString totals;
  // Takes the window's title instead of running it, so nothing waits for a user.
  TotalsHooks::Execute = [&](TGridSelTotSum* W) { totals = W->windowTitle(); };
  // The hooks are global and one of them refers to the local totals, so a destructor clears them
  // however the test ends.
  struct TReset {
    ~TReset() {
      TotalsHooks::Execute = nullptr;
      GridWindowHooks::ShowTotals = nullptr;
    }
  } reset;
  Grid->nSum->trigger();
  // The twelve rows are six piece rows and six entries.
  EXPECT_EQ(totals, U("Итоги (Отмечено 0 из 12)"));
}

}  // namespace
