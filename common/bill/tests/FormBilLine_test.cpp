// The tax and fee line windows driven as a user drives them, on the real database.
#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbPageControl.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "FormBilLine.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "PostingRules.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "TypeInField.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Opens a tax line of a seeded invoice and checks two results: the sum computed from the base, and
// the accounting entries posted from that sum. SetUp builds the chain both depend on: invoice,
// block, its lines, a tax in a group, and a rule linking that group to a posting template. Tests
// change the line through the editors or ChooseTax, then read the sum from the record in memory
// and the entries from BUHPROV by SQL.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class FormBilLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetTaxState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Base of block 10: nomenclature 600 and a fee 400. Template 2 posts 10 % of the line sum.
    Admin->Exec(QStringLiteral(
        "TRUNCATE buhplan, buhost, BUHPROV, buhhoper, buhdoper, buhoperref, Tax, bill, listblc, listnom, listfee, listtax;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0), ('P1','401','401',0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
        "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (2,'P1','tax');"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (2, 2, '401', '201', '%', 10, 'a');"
        "INSERT INTO Tax (keyTax, path, shifr, name, flggrp, Operation, Argument) VALUES (100, '', 'A', 'НДС', '*', '', 0),"
        " (5, 'A\\', 'T5', 'НДС 20', '', '%', 20);"
        "INSERT INTO bill (keybill, FlgDir, CodeType, NumReg, DateReg, PMonth, PYear, SumPay) VALUES (50, 1, 3, 'N50', '2024-03-10', 3, 2024, 0);"
        "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll) VALUES (10, 50, 3, 1000);"
        "INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll) VALUES (1, 50, 10, 600);"
        "INSERT INTO listfee (keylsf, keybill, keyblc, sumall) VALUES (1, 50, 10, 400);"
        "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES (30, 50, 10, 0, '%', 20, 0),"
        " (31, 50, NULL, 0, '%', 20, 0);"));
    amb::test::OpenCurrentOnTest();
    Arm = billtest::CentreArm(7);
    Bil = billtest::AddBilSection(*Arm);
    // The starting state for the tests: automatic posting on, which shows the button. A test that
    // wants it off changes the flag before Open.
    Bil->AutoProvBill = true;
    SetCurrentPlanId(QStringLiteral("P1"));
    tORrec r;
    r.set_table_id(QStringLiteral("BillTax"));
    r.set_ref_id(100);
    r.set_flgdir(1);
    r.set_dtable_id(QStringLiteral("billListBlc"));
    r.set_dref_id(3);
    r.StoreCode(2);
    BillRec = std::make_unique<TBilRec>();
    ASSERT_TRUE(BillRec->ReadByKey(Variant(50)));
    Line = std::make_unique<TLstRec>();
  }
  void TearDown() override {
    // The window holds plain pointers to Line and BillRec, so it must go before them. Bil belongs
    // to Arm and is not valid after Arm.reset().
    Form.reset();
    Line.reset();
    BillRec.reset();
    Arm.reset();
    ResetBuhState();
    ResetTaxState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // The returned window stays owned by Form and lives until the next Open or TearDown. The master
  // record is set before the line, so the invoice is known when the line is bound.
  TFormBilLst* Open(int Key, int Mode = actChange) {
    EXPECT_TRUE(Line->ReadByKey(Variant(Key)));
    Form = std::make_unique<TFormBilLst>();
    Form->MasterRecord = BillRec.get();
    Form->SetModeAndRecord(Mode, Line.get());
    Form->ShowPlain();
    QApplication::processEvents();
    return Form.get();
  }
  static void Type(TFldEdit* E, const QString& Text) { amb::test::typeAndLeave(E, Text); }
  void ChooseTax(int Code) {
    // The code is written straight to the record, past the editor, so the editor is refreshed and
    // its update handler called by hand. Needs a window from Open.
    Line->FieldByName(QStringLiteral("CodeTax"))->SetAsInteger(Code);
    Form->ECode->ShowFieldValue();
    Form->ECodeUpdateRecord();
  }
  QString Entries(int Key) {
    // One entry reads "debit>credit=sum table:key date", several are joined by "; " in key order.
    // string_agg over no rows gives NULL, which COALESCE turns into an empty string.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||HTable_Id||':'||HDoc_Id||' '||DateReg::date,"
                                 " '; ' ORDER BY KeyProv), '') FROM BUHPROV WHERE Table_Id='listtax' AND Doc_Id=") +
                  QString::number(Key));
  }
  QString Sum() { return Line->FieldByName(QStringLiteral("sumall"))->GetAsCurrency().ToString(); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBilCustomSection* Bil = nullptr;
  std::unique_ptr<TBilRec> BillRec;
  std::unique_ptr<TLstRec> Line;
  std::unique_ptr<TFormBilLst> Form;
};

TEST_F(FormBilLineTest, SumFromTheBaseByTheOperation) {
  TFormBilLst* f = Open(30);
  EXPECT_EQ(f->ESumBase->text(), QStringLiteral("1000"));
  struct Case {
    const char *Op, *Arg, *Sum;
  };
  // With the base 1000: "%" 20 gives 1000 * 20 / 100 = 200, "=" replaces the base by 150, the
  // unknown "x" leaves it at 1000, division by 0 gives 0, and 1000 / 3 is kept to four decimals.
  const Case cases[] = {{"%", "20", "200"}, {"*", "0.2", "200"}, {"=", "150", "150"}, {"x", "7", "1000"}, {"/", "0", "0"}, {"/", "3", "333.3333"}};
  for (const Case& c : cases) {
    Type(f->EOperation, QLatin1String(c.Op));
    Type(f->EArgument, QLatin1String(c.Arg));
    EXPECT_EQ(Sum(), QLatin1String(c.Sum)) << c.Op << ' ' << c.Arg;
  }
}

// Choosing a tax takes its rule and posts the line by its group's template; an argument that
// leaves the sum alone leaves the entries; another sum rewrites them by their sign.
TEST_F(FormBilLineTest, EntriesFollowTheTaxAndTheSum) {
  TFormBilLst* f = Open(30);
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(f->btnGenProv->isVisible());
  ChooseTax(5);
  EXPECT_EQ(Sum(), QStringLiteral("200"));
  // Two steps of percent: the tax is 20 % of 1000 = 200, and the template posts 10 % of that,
  // 20.00, under the invoice and its date.
  EXPECT_EQ(Entries(30), QStringLiteral("401>201=20.00 bill:50 2024-03-10"));
  ASSERT_NE(f->EntriesPage(), nullptr);
  EXPECT_TRUE(f->EntriesPage()->HasEntries());
  // Marks the row from outside the window. Finding the mark after the rule becomes "*" 0.2, again
  // 200, shows that the same row is still there.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET Comm='kept'"));
  Type(f->EOperation, QStringLiteral("*"));
  Type(f->EArgument, QStringLiteral("0.2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm||' '||SumPrv::numeric(19,2) FROM BUHPROV")), QStringLiteral("kept 20.00"));
  Type(f->EArgument, QStringLiteral("0.3"));
  // 1000 * 0.3 = 300, and 10 % of it is 30.00.
  EXPECT_EQ(Entries(30), QStringLiteral("401>201=30.00 bill:50 2024-03-10"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // From the button, with the messages of the rules.
  Admin->Exec(QStringLiteral("TRUNCATE buhoperref"));
  // The answer is queued before the click that raises the message. With the rules gone, the line's
  // old entries are removed, not kept.
  prompter.Answer(IDOK);
  f->btnGenProv->click();
  EXPECT_EQ(Entries(30), QString());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нет настройки на шаблон проводок!")});
}

// A line without a block takes the invoice's kind; without automatic posting the button is
// hidden and the page's own actions stay, but a tax choice still posts.
TEST_F(FormBilLineTest, LineWithoutBlockAndManualPosting) {
  Bil->AutoProvBill = false;
  TFormBilLst* f = Open(31);
  EXPECT_FALSE(f->btnGenProv->isVisible());
  EXPECT_EQ(f->ESumBase->text(), QStringLiteral("0"));
  Admin->Exec(QStringLiteral("UPDATE listnom SET keyBlc=NULL"));
  f->BindControls();
  // Only the nomenclature line left block 10; the fee of 400 is still in it. The base of a line
  // without a block is therefore 600, not 1000.
  EXPECT_EQ(f->ESumBase->text(), QStringLiteral("600"));
  ChooseTax(5);
  // 20 % of 600 = 120, of which the template posts 10 %, 12.00.
  EXPECT_EQ(Entries(31), QStringLiteral("401>201=12.00 bill:50 2024-03-10"));
  ASSERT_NE(f->EntriesPage(), nullptr);
  EXPECT_TRUE(InActionSet(actAdd, f->EntriesPage()->Actions));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Set without the update handler, so the one message comes from the GenerateEntries call below.
  Line->FieldByName(QStringLiteral("CodeTax"))->SetAsInteger(0);
  f->GenerateEntries(true);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Не определен налог!")});
}

TEST_F(FormBilLineTest, Picture) {
  TFormBilLst* f = Open(30);
  ChooseTax(5);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/bill_tax_line.png")));
}

// The older window has neither the button nor the entries page.
TEST_F(FormBilLineTest, OlderWindowWithoutEntries) {
  TFormBilLine::WithEntries = false;
  TFormBilLst* f = Open(30);
  // The flag is shared by all windows of the class, so it is put back at once for the later tests.
  // The open window keeps the mode it was opened in: the tax choice below still posts nothing.
  TFormBilLine::WithEntries = true;
  EXPECT_FALSE(f->btnGenProv->isVisible());
  EXPECT_FALSE(f->Pages->isVisible());
  ChooseTax(5);
  EXPECT_EQ(Sum(), QStringLiteral("200"));
  EXPECT_EQ(Entries(30), QString());
}

}  // namespace
