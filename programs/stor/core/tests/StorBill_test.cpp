// Bills made from stock documents on the real test cluster: merged lines, fixed sums, the
// adjustment to the document's sum, blocks under other workstations' writes, and a failure
// that leaves nothing.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "AmbFormList.h"
#include "BilRecords.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FormAddBill.h"
#include "FormBill.h"
#include "AmbFldRefLookup.h"
#include "AmbSpeedButton.h"
#include "FldEdit.h"
#include "GridBilRefs.h"
#include "ScriptedPrompter.h"
#include "StorArmStart.h"
#include "StorBilSection.h"
#include "CustomArm.h"
#include "FldRec.h"
#include "Firm.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StorBill.h"
#include "StorDef.h"
#include "StorDocFixture.h"
#include "TestDatabase.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using stortest::OnModalOf;
using stortest::U;

// Type 31 issues from card file 1 with both prices; document 700 is its header, lines and
// taxes added per test.
class StorBillTest : public ::testing::Test {
protected:
  // Firms and the bill type are shared reference rows that are not truncated, hence ON CONFLICT DO
  // NOTHING. Document 700 starts with zero sums, and Lines sets SumDst later. The form list is not
  // created here, because only the derived window fixture needs it.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE stordocdef, storplace, stordoc, storlsn, storlst, storlsf, BillRefs, bill, listblc, listnom, listfee, listtax;"
                  "DELETE FROM AmbIniFile;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (55, 'счета', '1', 'Реализация') ON CONFLICT DO NOTHING;"
                  "INSERT INTO wrkplace (place, name) VALUES ('W1', 'Склад');"
                  "INSERT INTO Firm (code, shifr, name) VALUES (1, 'С', 'ГБУ Центр снабжения'), (5, 'П', 'ООО Покупатель') ON CONFLICT DO NOTHING;"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, costdst) VALUES (31, 'Реализация', 1, 0, 1, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 31);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, Place, NumReg, DateReg, NumDem, DateDem, CodeDst, SprDst, NlgType, SumDst, SumFull)"
                  " VALUES (700, 31, 'W1', '12', '2026-04-10', 'Д-1', '2026-04-01', 5, 1, 0, 0, 0);"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    InstallLibMainHooks();
    Section = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(Section, nullptr);
    ASSERT_TRUE(Section->IsUsed());
    // Firm 1 becomes the current firm, while the document's consignee is firm 5.
    SetCurrentFirmCode(1);
  }
  // The workstation goes first because its sections work on the database. The settings store and
  // the connection close after it.
  void TearDown() override {
    Arm.reset();
    ResetFirmState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Lines as (nomenclature, quantity, price, sum, own taxes); the document's SumDst follows.
  void Lines(const QString& Values) {
    // Each tuple fills both sides of a line: the item, price and sum go to the source and
    // destination columns alike. The update then sets SumDst to lines plus fees plus taxes, so a
    // test must insert its fees and taxes before calling this. For example, a line of 100 with a
    // fee of 10 and a tax of 16.67 gives 126.67. COALESCE keeps the sum from becoming null when
    // there are no fees or taxes.
    Admin->Exec(U("INSERT INTO storlsn (DocCode, NomSrc, NomDst, PacSrc, PacDst, CPacSrc, CntPac, CostSrc, CostDst, SumSrc, SumDst,"
                  " SumProv, PersNlg) SELECT 700, n, n, 7, 7, c, c, p, p, s, s, s, o FROM (VALUES ") + Values +
                U(") v (n, c, p, s, o); UPDATE stordoc SET SumDst = (SELECT SUM(SumDst) FROM storlsn WHERE DocCode = 700)"
                  " + COALESCE((SELECT SUM(SumAll) FROM storlsf WHERE DocCode = 700), 0)"
                  " + COALESCE((SELECT SUM(SumAll) FROM storlst WHERE DocCode = 700), 0) WHERE KeyDoc = 700;"));
  }
  // Builds the bill record in memory, fills it from document 700 and stores it, returning the new
  // key. The direction and type are set after the prefill so that the test's values are the ones
  // stored. No link to the document is made here.
  int Make() {
    TBilRec bill(CurrentDatabaseName());
    PrefillBillFromDoc(&bill, 700);
    bill.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(0);
    bill.FieldByName(QStringLiteral("CodeType"))->SetAsInteger(55);
    return MakeBillFromDoc(&bill, 700);
  }
  // Reads through the test's own connection, so it sees only what the program's connection has
  // committed.
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
};

// Lines merge when the item is the same and the prices differ by less than half a kopeck. The
// merged line adds the quantities, keeps the first line's price and recomputes the sum from the
// two.
TEST_F(StorBillTest, LinesWithinHalfAKopeckBecomeOne) {
  // In the first case 10.001 and 10.004 differ by 0.003 and merge into 2 × 10.001 = 20.002,
  // although the document's own sums make 20.00. In the second the difference is 0.01 and both
  // lines stay. In the third the prices are equal but the items differ.
  const struct {
    const char* Lines;
    const char* Expected;
  } cases[] = {
      {"(40, 1, 10.001, 10.00, 0), (40, 1, 10.004, 10.00, 0)", "2.000 x 10.0010 = 20.0020"},
      {"(40, 1, 10.00, 10.00, 0), (40, 1, 10.01, 10.01, 0)", "1.000 x 10.0000 = 10.0000; 1.000 x 10.0100 = 10.0100"},
      {"(40, 1, 10.00, 10.00, 0), (41, 1, 10.00, 10.00, 0)", "1.000 x 10.0000 = 10.0000; 1.000 x 10.0000 = 10.0000"},
  };
  for (const auto& c : cases) {
    // Document 700 stays between cases. Only its lines and the previous bill are removed, and
    // Lines recalculates the document's sum.
    Admin->Exec(U("TRUNCATE storlsn, bill, listblc, listnom;"));
    Lines(QString::fromLatin1(c.Lines));
    const int key = Make();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Quantity::numeric(19,3) || ' x ' || Cost || ' = ' || SumAll, '; ' ORDER BY keylsn)"
                                    " FROM listnom WHERE KeyBill = ") + QString::number(key)),
              QString::fromLatin1(c.Expected))
        << c.Lines;
  }
}

TEST_F(StorBillTest, TaxesIncludedMakeEveryFeeAndTaxFixed) {
  // LsnCode 0 ties the fee and the tax to the document as a whole. Both are percentages here, so
  // the test can see them turn into fixed sums.
  Admin->Exec(U("UPDATE stordoc SET NlgType = 1 WHERE KeyDoc = 700;"
                "INSERT INTO storlsf (DocCode, LsnCode, FeeCode, Operation, Argument, SumAll) VALUES (700, 0, 1, '%', 10, 10);"
                "INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, SumAll) VALUES (700, 0, 1, '%', 20, 16.67);"));
  // The tax is inside the line's 100.00: 20 % of it would be 20.00, not its 16.67.
  Lines(QStringLiteral("(40, 4, 25, 100, 0)"));
  const int key = Make();
  const QString k = QString::number(key);
  // The operation changes from a percentage to "=", and the argument becomes the amount stored in
  // the document. Recalculation on the bill then cannot move it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT operation || argument::numeric(19,2) || '/' || sumall FROM listfee WHERE keybill = ") + k),
            QStringLiteral("=10.00/10.0000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT operation || argument::numeric(19,2) || '/' || sumall FROM listtax WHERE keybill = ") + k),
            QStringLiteral("=16.67/16.6700"));
  // 100 + 10 + 16.67 equals the document's SumDst, so there is no difference left to adjust.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc FROM bill WHERE keybill = ") + k), QStringLiteral("126.6700"));
}

TEST_F(StorBillTest, DifferenceToTheDocumentLandsOnTheLargestFixedTax) {
  // Two fixed taxes of different size and one percentage tax show which of them takes the
  // difference.
  Admin->Exec(U("INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, SumAll) VALUES"
                " (700, 0, 1, '=', 5, 5), (700, 0, 2, '=', 8, 8), (700, 0, 3, '%', 2, 2);"));
  // The merged line is 2 × 10.001 = 20.002 on the bill; the document says 20.01 + 15.00.
  Lines(QStringLiteral("(40, 1, 10.001, 10.00, 0), (40, 1, 10.004, 10.01, 0)"));
  const int key = Make();
  const QString k = QString::number(key);
  // The bill would come to 20.002 + 15 = 35.002 against the document's 35.01. The missing 0.008 is
  // rounded to 0.01 and added to the larger fixed tax, 8 to 8.01; the smaller fixed tax and the
  // percentage one stay as they were.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(codetax || operation || sumall, ' ' ORDER BY codetax) FROM listtax WHERE keybill = ") + k),
            QStringLiteral("1=5.0000 2=8.0100 3=2.0000"));
  // Rounded because the merged line keeps its third decimal: 20.002 + 5 + 8.01 + 2 = 35.012.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT round(SumPrc, 2) FROM bill WHERE keybill = ") + k), QStringLiteral("35.01"));
}

TEST_F(StorBillTest, BlocksTakeTheKeysTheirInsertsReturn) {
  // Another workstation's bill has written a block with a higher key.
  Admin->Exec(U("INSERT INTO listblc (keyBlc, KeyBill, Name) VALUES (900000, 999, 'Чужой');"
                "INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, SumAll) VALUES (700, 1, 1, '%', 20, 4);"));
  // The flag 1 marks the first line as having its own taxes, which gives it a block apart from the
  // common one.
  Lines(QStringLiteral("(40, 1, 20, 20, 1), (41, 1, 30, 30, 0)"));
  // The line's key is known only after the insert, so the tax was seeded with a provisional
  // LsnCode and is moved to the first line here. It had to exist before Lines ran, to be counted
  // in the document's sum.
  Admin->Exec(U("UPDATE storlst SET LsnCode = (SELECT MIN(KeyLsn) FROM storlsn WHERE DocCode = 700) WHERE DocCode = 700;"));
  const int key = Make();
  const QString k = QString::number(key);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM listblc WHERE KeyBill = ") + k), QStringLiteral("2")) << "the common and the line's own";
  // The join needs both the block and the bill to agree. A line filed under the highest block key,
  // 900000, would belong to bill 999 and drop out of the count.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM listnom n JOIN listblc b ON b.keyBlc = n.keyBlc AND b.KeyBill = n.KeyBill"
                                  " WHERE n.KeyBill = ") + k),
            QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM listtax t JOIN listnom n ON n.keyBlc = t.keyblc AND n.CodeNom = 40"
                                  " WHERE t.keybill = ") + k),
            QStringLiteral("1"))
      << "the line's tax in the line's block";
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyBill FROM listblc WHERE keyBlc = 900000")), QStringLiteral("999"));
  // Two lines and the line's own tax: 20 + 30 + 4.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc FROM bill WHERE keybill = ") + k), QStringLiteral("54.0000"));
}

TEST_F(StorBillTest, FailureLeavesNoBill) {
  // The fixed tax is what makes the bill insert into listtax; without it the trigger would never
  // fire. The trigger stands in for a database error in the middle of making the bill.
  Admin->Exec(U("INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, SumAll) VALUES (700, 0, 1, '=', 5, 5);"
                "CREATE FUNCTION test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'отказ'; END $$;"
                "CREATE TRIGGER test_refuse BEFORE INSERT ON listtax FOR EACH ROW EXECUTE FUNCTION test_refuse();"));
  Lines(QStringLiteral("(40, 1, 10, 10, 0)"));
  EXPECT_THROW(Make(), EAmbError);
  // The trigger and its function live in the database beyond this test, so they are dropped at
  // once. The throw check above does not end the test when it fails, so this line runs in that
  // case too. The second Make below also depends on it.
  Admin->Exec(U("DROP TRIGGER test_refuse ON listtax; DROP FUNCTION test_refuse();"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM bill) + (SELECT COUNT(*) FROM listblc) + (SELECT COUNT(*) FROM listnom)")),
            QStringLiteral("0"));
  // The connection is usable again.
  EXPECT_GT(Make(), 0);
}

TEST_F(StorBillTest, LinkKeepsTheDocumentsDateNumberAndComment) {
  Lines(QStringLiteral("(40, 1, 10, 10, 0)"));
  const int key = Make();
  // Making the bill leaves it unlinked; this call writes the row in BillRefs. The number stored is
  // the document's registration number 12, not its demand number.
  InsertBillRef(key, 700);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Tbl_Id || ' ' || Doc_Id || ' ' || Doc_Num || ' ' || Doc_Date::date FROM BillRefs WHERE KeyBill = ") +
                   QString::number(key)),
            QStringLiteral("stordoc 700 12 2026-04-10"));
  // Removes the link alone; the bill itself must still be there.
  DeleteBillRef(key, 700);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BillRefs")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM bill")), QStringLiteral("1"));
}

}  // namespace

namespace {

// The bills of document 700 made and unlinked through their list, as a clerk does.
class StorBillWindowsTest : public StorBillTest {
protected:
  // The base fixture runs first because the sections added here need its workstation and database.
  void SetUp() override {
    StorBillTest::SetUp();
    if (!FormList()) CreateFormList();
    auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    // The bills seeded below carry the same number in Reg.
    cou->CouNo = 20;
    Bil = static_cast<TStorBilSection*>(Arm->AddSection(ArmSectionClass<TStorBilSection>(), QStringLiteral("Bil")));
    Bil->SetDatabase(Db);
    Bil->PlaceBill = U("W1");
    Bil->PlacePay = U("W1");
    Bil->FlgDirBill = 2;
    Lines(QStringLiteral("(40, 2, 12.5, 25, 0)"));
    // Bills 90 to 92 are inserted with explicit keys, which does not advance the serial. setval
    // moves it to 100, so bills made by the tests get keys from 101 up and can be told from the
    // seeded ones.
    Admin->Exec(U("UPDATE stordoc SET SumFull = 25, Comm = 'По договору 7' WHERE KeyDoc = 700;"
                  "INSERT INTO bill (keybill, FlgDir, NumReg, Reg) VALUES (90, 0, '41', 20), (91, 1, '77', 20), (92, 0, 'А-3', 20);"
                  "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"));
  }
  // The bill journal of the workplace W1, open on its bills.
  void ShowJournal(TGridStorBil& List) {
    // The place filter belongs to the section, so it is set before the list reads its rows.
    Bil->SetFltPlaceBill(U("W1"));
    List.AskFilter = false;
    List.show();
    List.Reopen();
    QApplication::processEvents();
  }
  TStorBilSection* Bil = nullptr;
};

TEST_F(StorBillWindowsTest, MakeFromTheDocumentThenDisconnect) {
  amb::test::ScriptedPrompter prompter;
  TGridBilRefsByStorDoc list;
  list.SetDocument(700);
  list.resize(900, 300);
  list.show();
  list.Reopen();
  QApplication::processEvents();
  EXPECT_TRUE(list.BtnMakeBill->isVisible());
  // The handler is registered before the button is pressed, since the dialog runs its own loop and
  // returns only once it is closed.
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormAddBill*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    EXPECT_EQ(FieldTextOf(form->Record, "NumTrb").trimmed(), QStringLiteral("Д-1"));
    EXPECT_EQ(FieldIntOf(form->Record, "FlgDir"), 0) << "the type issues from a card file";
    EXPECT_EQ(FieldIntOf(form->Record, "CodeDst"), 5);
    EXPECT_EQ(FieldIntOf(form->Record, "CodePay"), 5) << "the payer from the consignee";
    // "Следующий номер" follows the latest outgoing bill's.
    ASSERT_NE(form->ENumReg->Button(), nullptr);
    QApplication::setActiveWindow(form);
    form->ENumReg->Button()->click();
    // Of the seeded bills only number 41 counts: 77 has the other direction and "А-3" is not a
    // plain number. The next one is therefore 42.
    EXPECT_EQ(FieldTextOf(form->Record, "NumReg").trimmed(), QStringLiteral("42"));
    EXPECT_EQ(form->ENumReg->text(), QStringLiteral("42"));
    form->ECodeType->SetKeyValue(Variant(55));
    // Carries the chosen type from the editor into the record. The window is confirmed only if
    // this succeeds.
    ASSERT_TRUE(form->ECodeType->PostToField());
    QApplication::processEvents();
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_add_bill.png"));
    // Then the bill window on the stored bill: its OK keeps the bill and links it.
    OnModalOf<TFormBill>([](TFormBill* Bill) {
      EXPECT_EQ(FieldTextOf(Bill->Record, "SumPrc").trimmed(), QStringLiteral("25"));
      Bill->BtnOk->click();
    }, form);
    // Confirming opens the bill window from within this click, so the handler for it has been set
    // just above.
    form->BtnOk->click();
  });
  list.BtnMakeBill->trigger();
  QApplication::processEvents();
  // The new bill has the highest key because the serial was moved past the seeded ones.
  const QString bill = Scalar(QStringLiteral("SELECT MAX(keybill) FROM bill"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumReg FROM bill WHERE keybill = ") + bill), QStringLiteral("42"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(KeyBill) || ' ' || MAX(Doc_Id) FROM BillRefs")), QStringLiteral("1 ") + bill + QStringLiteral(" 700"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrc FROM bill WHERE keybill = ") + bill), QStringLiteral("25.0000"));
  // The list has reread itself after the bill was made; the test does not reopen it.
  EXPECT_EQ(list.GetDataSet()->RecordCount(), 1);

  // Queued before the button, which asks for confirmation.
  prompter.AnswerYes();
  list.BtnDisconnect->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Разорвать связь с документом,\n\rпородившем счет-фактуру")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BillRefs")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM bill WHERE keybill = ") + bill), QStringLiteral("1")) << "the bill stays";
  // The row goes with its link, again without a reopen by the test.
  EXPECT_EQ(list.GetDataSet()->RecordCount(), 0);
}

}  // namespace

namespace {

// Uses a section of its own that is not added to the workstation, so the settings store and the
// stock section's workplace are all it can draw on. Places are stored in single quotes and lose
// them on loading; a payment place that was never stored falls back to the stock workplace.
TEST_F(StorBillTest, BillSectionSettingsLoseTheirQuotesAndFollowTheWorkplace) {
  TStorBilSection bil;
  TAmbSqlIniFile* s = SettingsStore();
  s->WriteString(QStringLiteral("Place"), QStringLiteral("PlaceBill"), QStringLiteral("'W2'"));
  s->WriteString(QStringLiteral("Place"), QStringLiteral("FltPlaceBill"), QStringLiteral("'W2,W3'"));
  s->WriteString(QStringLiteral("Boot"), QStringLiteral("TaxPayRate"), QStringLiteral("1.5"));
  {
    amb::test::ScriptedPrompter prompter;
    EXPECT_TRUE(bil.LoadSettings());
    // The prompter has no answers queued, so loading must get by without a question.
    EXPECT_TRUE(prompter.Texts().isEmpty());
  }
  EXPECT_EQ(bil.PlaceBill, QStringLiteral("W2"));
  EXPECT_EQ(bil.PlacePay, QStringLiteral("W1")) << "the stock workplace by default";
  EXPECT_DOUBLE_EQ(bil.TaxPayRate, 1.5);
  EXPECT_EQ(bil.DefPost, U("почтой"));
  // A rate of 1.5 is still in the store at this point. Saving 0 must remove that entry, not merely
  // skip writing it.
  bil.TaxPayRate = 0;
  bil.SaveSettings();
  // The quotes taken off on loading are put back on saving, so the next load finds the same form.
  EXPECT_EQ(s->ReadString(QStringLiteral("Place"), QStringLiteral("PlacePay"), QString()), QStringLiteral("'W1'"));
  EXPECT_EQ(s->ReadString(QStringLiteral("Boot"), QStringLiteral("TaxPayRate"), QStringLiteral("none")), QStringLiteral("none"))
      << "a rate of 0 is not kept";

  // Before the workstation's first workplace is chosen nothing is asked here: the workstation
  // asks for the workplace first and the places follow it.
  s->WriteString(QStringLiteral("Place"), QStringLiteral("PlaceBill"), QStringLiteral("''"));
  s->WriteString(QStringLiteral("Place"), QStringLiteral("PlacePay"), QStringLiteral("''"));
  // Takes the stock workplace away, so there is no default for the bill places to fall back on.
  Section->SetPlace(QString());
  TStorBilSection first;
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(first.LoadSettings());
  EXPECT_TRUE(prompter.Texts().isEmpty());
  Section->SetPlace(U("W1"));
  // Loading a second time on the same section picks up the workplace chosen since, so the first
  // load must not have fixed the empty places.
  EXPECT_TRUE(first.LoadSettings());
  EXPECT_EQ(first.PlaceBill + QLatin1Char('/') + first.PlacePay, QStringLiteral("W1/W1"));
}

}  // namespace

namespace {

TEST_F(StorBillWindowsTest, CancelledBillWindowRemovesTheBill) {
  amb::test::ScriptedPrompter prompter;
  TGridBilRefsByStorDoc list;
  list.SetDocument(700);
  list.show();
  list.Reopen();
  QApplication::processEvents();
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormAddBill*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    // Set before the OK below, which opens the bill window on a bill that is already stored.
    // Cancelling there must undo that stored bill.
    OnModalOf<TFormBill>([](TFormBill* Bill) { Bill->BtnCancel->click(); }, form);
    form->BtnOk->click();
  });
  list.BtnMakeBill->trigger();
  QApplication::processEvents();
  // Keys above 100 are the bills made by the test, so the seeded ones are not counted. Lines and
  // links are added in, so one zero shows that all three are gone.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM bill WHERE keybill > 100) + (SELECT COUNT(*) FROM listnom)"
                                  " + (SELECT COUNT(*) FROM BillRefs)")),
            QStringLiteral("0"));
}

}  // namespace

namespace {

TEST_F(StorBillWindowsTest, BillJournalShowsTheDocumentOfEachBill) {
  // The link names the table and the document key. The journal must follow it to registration
  // number 12 and the name of type 31.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, NumReg, Place, Reg, DateReg) VALUES (95, 0, '9', 'W1', 20, '2026-04-11');"
                "INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (95, 'stordoc', 700);"));
  TGridStorBil list;
  ShowJournal(list);
  TDataSet* ds = list.GetDataSet();
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("KeyBill"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("StorNumReg"))->AsString() +
                QLatin1Char('/') + ds->FieldByName(QStringLiteral("StorDefName"))->AsString();
  EXPECT_TRUE(rows.contains(U("95:12/Реализация"))) << rows.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("90:/"))) << "a bill without a document: " << rows.join(QLatin1Char(' ')).toStdString();
  QStringList columns;
  list.GetColumns(columns);
  EXPECT_TRUE(columns.contains(U("№ док-та;StorNumReg;10")));
}

// The exports take bills of the journal: with none listed they are off.
TEST_F(StorBillWindowsTest, BillJournalExportsWaitForABill) {
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, NumReg, Place, Reg, DateReg) VALUES (97, 0, '97', 'W1', 20, '2026-04-12');"));
  Bil->SetFltPlaceBill(U("W1"));
  TGridStorBil list;
  list.AskFilter = false;
  list.show();
  // The order matters: the first pass needs the bills, and the second deletes every one of them
  // before the list is read again.
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed);
    if (!listed) Admin->Exec(QStringLiteral("DELETE FROM bill"));
    list.Reopen();
    QApplication::processEvents();
    // Makes sure the list really is in the state the pass is about, so the checks on the actions
    // cannot succeed for the wrong reason.
    ASSERT_EQ(list.GetRecordCount() > 0, listed);
    EXPECT_EQ(list.nExportDbf->isEnabled(), listed);
    EXPECT_EQ(list.nExportGisGmp->isEnabled(), listed);
    // Does not depend on a listed bill, so it stays enabled in both passes.
    EXPECT_TRUE(list.nGisGmpRegister->isEnabled());
  }
}

// The journal's "Утилиты" export the current bill to dBase in the DOS page and tell so; its
// print menu holds the certificate right after "Печать выделенного фрагмента".
TEST_F(StorBillWindowsTest, BillJournalExportsAndPrintsTheCertificate) {
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, NumReg, Place, Reg, DateReg, SprPay, CodePay) VALUES (96, 0, '96', 'W1', 20, '2026-04-12', 1, 1);"));
  TGridStorBil list;
  ShowJournal(list);
  // The seeded bills may be listed too, and the export takes the current one, so the cursor is put
  // on bill 96 and checked.
  list.LocateKey(Variant(96));
  ASSERT_EQ(list.CurrentKey().ToInt(), 96);
  ASSERT_NE(list.nUtils, nullptr);
  QStringList utils;
  for (QAction* a : list.nUtils->actions()) utils << a->text();
  EXPECT_EQ(utils, (QStringList{U("Экспорт отмеченных в DBF"), U("Экспорт в файл ГИС ГМП"), U("СФ, отправленные в ГИС ГМП")}));
  const QList<QAction*> prints = list.nPrints->actions();
  const int at = prints.indexOf(list.nPrintSel);
  ASSERT_GE(at, 0);
  // Guards the read of the next action, which would be past the end if the selection print were
  // last.
  ASSERT_GT(prints.size(), at + 1);
  EXPECT_EQ(prints.at(at + 1)->text(), U("Справка по форме 0504833"));

  // The folder and the exported file are removed when this object goes out of scope.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("bills.dbf"));
  {
    amb::test::ScriptedPrompter prompter;
    // The answers are given in the order they are asked for: first the file name, then the closing
    // message.
    prompter.AnswerFile(file).Answer(IDOK);
    list.nExportDbf->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Экспорт произведен")});
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // A dBase header begins with a fixed part of 32 bytes, so this check comes before the header is
  // read by position.
  ASSERT_GT(bytes.size(), 32);
  // Byte 29 of the header is the language driver, which tells a reader the code page of the text.
  EXPECT_EQ(quint8(bytes.at(29)), 0x26) << "the stock program writes IBM866";
  // The record count takes four bytes from offset 4, lowest first, so for one bill the first byte
  // is enough.
  EXPECT_EQ(bytes.at(4), 1) << "the current bill alone";
}

}  // namespace
