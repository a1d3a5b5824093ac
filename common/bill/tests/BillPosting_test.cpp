// The posting routines of invoices on the real test cluster.
#include "AmbDatabase.h"
#include "BilCustomSection.h"
#include "BillPosting.h"
#include "BillTestArm.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "PostingRules.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Google Test finds PrintTo by the namespace of the argument's type. QString is in the global
// namespace, so this function has to stay outside the unnamed one, or failed comparisons would not
// show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }
// A zero date becomes "0", so a missing date shows in a failed comparison as something other than
// a real day.
QString Iso(TDateTime T) { return T.IsZero() ? QStringLiteral("0") : T.ToDate().toString(Qt::ISODate); }

TEST(FitDateToPeriod, PlacesTheDateInTheReportingMonth) {
  struct Case {
    int Month, Year;
    TDateTime Date;
    const char* Expected;
  };
  // A date inside the month stays; a later one moves back to the month's last day, so 2 April for
  // March gives 31 March. A zero date also gives the last day, 29 February in 2024 and 28 in 2023.
  // With month 0 or 13, or the year 1900, there is no usable period and the date is returned
  // unchanged.
  const Case cases[] = {
      {3, 2024, D(2024, 3, 15), "2024-03-15"}, {3, 2024, D(2024, 4, 2), "2024-03-31"}, {12, 2024, D(2025, 1, 5), "2024-12-31"},
      {0, 2024, D(2024, 7, 9), "2024-07-09"},  {5, 1900, D(2024, 7, 9), "2024-07-09"}, {13, 2024, D(2024, 7, 9), "2024-07-09"},
      {2, 2024, TDateTime(), "2024-02-29"},    {2, 2023, TDateTime(), "2023-02-28"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Iso(FitDateToPeriod(c.Month, c.Year, c.Date)), QLatin1String(c.Expected)) << c.Month << '/' << c.Year;
}

class BillPostingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The accounting and tax modules keep state between calls, so it is dropped before the tables
    // are filled anew; otherwise a test could work with rows of the test before it.
    ResetBuhState();
    ResetTaxState();
    // Admin is a connection of its own, apart from the one the routines use. Tests fill the tables
    // through it and read back what the routines have written.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Taxes: group A, group B inside A, tax 5 in B, tax 6 in A; the books are closed at 31.12.2023.
    Admin->Exec(QStringLiteral(
        "TRUNCATE buhplan, buhost, BUHPROV, buhhoper, buhdoper, buhoperref, Tax, bill, listblc, listfee, listtax;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0), ('P1','401','401',0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
        "INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','by B'), (2,'P1','by A');"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 1, '101', '201', '', 0, 'b'), (2, 2, '401', '201', '%', 10, 'a');"
        "INSERT INTO Tax (keyTax, path, shifr, flggrp) VALUES (100, '', 'A', '*'), (101, 'A\\', 'B', '*'), (5, 'A\\B\\', 'T5', ''),"
        " (6, 'A\\', 'T6', ''), (7, '', 'T7', '');"));
    amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 7;
    // The templates and accounts above belong to plan P1, so it has to be the current plan before
    // anything is posted.
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    // Goes the opposite way to SetUp: the arm with its section is destroyed while the database is
    // still open, and the database is closed last.
    Arm.reset();
    ResetBuhState();
    ResetTaxState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Table:Doc Deb>Cre=Sum header NumDoc DateDoc DateReg, in key order.
  QString Entries() {
    // Empty fields are turned into '' or 0, because in SQL joining a NULL with || would make the
    // whole entry NULL and string_agg would leave it out. The order by KeyProv shows in which
    // order the entries were made.
    return Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(Table_Id||':'||Doc_Id||' '||COALESCE(Deb,'')||'>'||COALESCE(Cre,'')||'='||COALESCE(SumPrv,0)::numeric(19,2)||' '||"
        "COALESCE(HTable_Id,'')||':'||COALESCE(HDoc_Id,0)||' '||COALESCE(NumDoc,'')||' '||COALESCE(DateDoc::date::text,'')||' '||COALESCE(DateReg::date::text,''),"
        " '; ' ORDER BY KeyProv), '') FROM BUHPROV"));
  }
  // Stores the template code for one reference row, in direction 1 and for one block type. Code 0
  // is a valid value: the rule then exists but names no template.
  void Rule(const char* Kind, int Ref, int BlockType, int Code) {
    tORrec r;
    r.set_table_id(QLatin1String(Kind));
    r.set_ref_id(Ref);
    r.set_flgdir(1);
    r.set_dtable_id(QStringLiteral("billListBlc"));
    r.set_dref_id(BlockType);
    r.StoreCode(Code);
  }
  // Posts one tax line of 1000.00 for bill 50: Currency keeps four decimals, so the raw value is
  // 10000000. The first date, 31 March, becomes the entry's DateReg and the second, 10 March, its
  // DateDoc. Messages decides whether a missing rule is reported to the user.
  bool PostTax(int Tax, int BlockType, int LineKey, bool Messages = true) {
    tORrec r;
    return PostLineByRule(r, QStringLiteral("N1"), QStringLiteral("bill"), 0, Messages, TaxRef(), Tax, QStringLiteral("BillTax"), BlockType,
                          QStringLiteral("billListBlc"), 1, LineKey, QStringLiteral("listtax"), 50, Currency::FromRaw(10000000), D(2024, 3, 31), D(2024, 3, 10));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(BillPostingTest, ParentGroupOfATreeRow) {
  // The parent is the last name in the row's path: tax 5 has 'A\B\', so its group is B, code 101,
  // and B with path 'A\' belongs to A, code 100. Rows at the top level and the unknown code 999
  // give 0, which is where a walk up the groups ends.
  EXPECT_EQ(RefParentGroupCode(TaxRef(), 5), 101);
  EXPECT_EQ(RefParentGroupCode(TaxRef(), 101), 100);
  EXPECT_EQ(RefParentGroupCode(TaxRef(), 6), 100);
  EXPECT_EQ(RefParentGroupCode(TaxRef(), 100), 0);
  EXPECT_EQ(RefParentGroupCode(TaxRef(), 7), 0);
  EXPECT_EQ(RefParentGroupCode(TaxRef(), 999), 0);
}

// Rules on both groups: tax 5 takes its nearest group's template, tax 6 the outer group's; the
// block type is part of the rule.
TEST_F(BillPostingTest, LineRuleFoundUpTheGroups) {
  // Template 1 posts the full sum as 101>201, template 2 posts 10 percent as 401>201. Tax 5 finds
  // the rule of group B first and gives 1000.00; tax 6 lies directly in A and gives 100.00, so the
  // entries show which rule was used.
  Rule("BillTax", 101, 3, 1);
  Rule("BillTax", 100, 3, 2);
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(PostTax(5, 3, 30));
  EXPECT_TRUE(PostTax(6, 3, 31));
  EXPECT_EQ(Entries(), QStringLiteral("listtax:30 101>201=1000.00 bill:50 N1 2024-03-10 2024-03-31; "
                                      "listtax:31 401>201=100.00 bill:50 N1 2024-03-10 2024-03-31"));
  // Its own rule wins over the groups'; posting again replaces the line's entries.
  Rule("BillTax", 5, 3, 2);
  EXPECT_TRUE(PostTax(5, 3, 30));
  EXPECT_EQ(Entries(), QStringLiteral("listtax:31 401>201=100.00 bill:50 N1 2024-03-10 2024-03-31; "
                                      "listtax:30 401>201=100.00 bill:50 N1 2024-03-10 2024-03-31"));
  // No answer was prepared for the prompter, and the empty list shows that successful posting asks
  // and reports nothing.
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// Without a rule, or with a rule of code 0, the line ends with no entries; the message comes
// only when asked for.
TEST_F(BillPostingTest, NoRuleOrNoTemplateLeavesNoEntries) {
  Rule("BillTax", 100, 3, 2);
  Rule("BillTax", 101, 3, 0);
  // Entries are planted for all three lines, so the empty result at the end proves that they were
  // deleted and not merely that none were added.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('listtax', 30), ('listtax', 31), ('listtax', 32)"));
  amb::test::ScriptedPrompter prompter;
  // Two answers for three calls: the third is made with messages off and must not ask for one.
  prompter.Answer(IDOK).Answer(IDOK);
  EXPECT_FALSE(PostTax(5, 3, 30));  // group B's rule has no template; A's is not reached
  // Tax 7 has no group above it and no rule of its own, so the search ends without a result.
  EXPECT_FALSE(PostTax(7, 3, 31));
  // Group A has a rule, but only for block type 3; for type 4 it does not count.
  EXPECT_FALSE(PostTax(6, 4, 32, false));
  EXPECT_EQ(Entries(), QString());
  // The texts tell the two cases apart, in the order of the calls: a rule that names no template,
  // then no rule at all.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Нет шаблона проводок из настройки!"), QStringLiteral("Нет настройки на шаблон проводок!")}));
}

// A posting that cannot be made (closed date) keeps the line's old entries.
TEST_F(BillPostingTest, FailedPostingKeepsTheOldEntries) {
  Rule("BillTax", 5, 3, 1);
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, DateReg) VALUES ('listtax', 30, '2024-02-01')"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  tORrec r;
  // PostTax has its dates fixed in March 2024, so the call is written out here with 1 December
  // 2023, which lies before the closing date of account 201. Compare the test above, where a
  // missing rule does delete the old entries.
  EXPECT_FALSE(PostLineByRule(r, QStringLiteral("N1"), QStringLiteral("bill"), 0, true, TaxRef(), 5, QStringLiteral("BillTax"), 3,
                              QStringLiteral("billListBlc"), 1, 30, QStringLiteral("listtax"), 50, Currency::FromRaw(10000000), D(2023, 12, 1), D(2023, 12, 1)));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Table_Id='listtax' AND Doc_Id=30")), QStringLiteral("1"));
}

// Entries of the invoice and of its pieces get the new number and dates; those on or before the
// opening date keep their entry date; another invoice's entries stay.
TEST_F(BillPostingTest, HeaderRewriteOfAllPieces) {
  // Bill 50 has a block, a fee and a tax, each with an entry, and two entries of its own, one
  // dated before the closing of 31 December 2023. Bill 51 has the same kinds of row only to show
  // that it is left alone.
  Admin->Exec(QStringLiteral(
      "INSERT INTO bill (keybill, SumPay) VALUES (50, 0), (51, 0);"
      "INSERT INTO listblc (keyBlc, KeyBill) VALUES (10, 50), (11, 51);"
      "INSERT INTO listfee (keylsf, keybill, keyblc) VALUES (20, 50, 10);"
      "INSERT INTO listtax (keylst, keybill, keyblc) VALUES (30, 50, 10), (31, 51, 11);"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id, NumDoc, DateDoc, DateReg) VALUES"
      " ('bill', 50, 'old', '2023-12-01', '2023-12-20'), ('bill', 50, 'old', '2024-01-01', '2024-02-05'),"
      " ('listblc', 10, 'old', '2024-01-01', '2024-02-01'), ('listfee', 20, 'old', '2024-01-01', '2024-02-01'),"
      " ('listtax', 30, 'old', '2024-01-01', '2024-02-01'), ('listtax', 31, 'old', '2024-01-01', '2024-02-01'),"
      " ('bill', 51, 'old', '2024-01-01', '2024-02-01')"));
  UpdateBillEntriesHeader(50, QStringLiteral("N7"), D(2024, 3, 10), D(2024, 3, 31));
  // The first entry shows the split: number and document date are new, but its DateReg stays
  // 2023-12-20, because that day is in the closed period.
  EXPECT_EQ(Entries(), QStringLiteral("bill:50 >=0.00 :0 N7 2024-03-10 2023-12-20; bill:50 >=0.00 :0 N7 2024-03-10 2024-03-31; "
                                      "listblc:10 >=0.00 :0 N7 2024-03-10 2024-03-31; listfee:20 >=0.00 :0 N7 2024-03-10 2024-03-31; "
                                      "listtax:30 >=0.00 :0 N7 2024-03-10 2024-03-31; listtax:31 >=0.00 :0 old 2024-01-01 2024-02-01; "
                                      "bill:51 >=0.00 :0 old 2024-01-01 2024-02-01"));
  // Without a fitted date the entry dates stay.
  UpdateBillEntriesHeader(50, QStringLiteral("N8"), D(2024, 3, 11), TDateTime());
  // The number has changed to N8 while DateReg is still the 31 March written by the first call, so
  // a zero date means "leave the entry dates".
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT NumDoc||' '||DateReg::date, ',') FROM BUHPROV WHERE Table_Id='listblc'")),
            QStringLiteral("N8 2024-03-31"));
}

// The server's rebuild gives an invoice the entries the client routines give it piece by
// piece: blocks by their kind's rule, the fee and taxes by theirs with the group walk.
class BillGenProvTest : public BillPostingTest {
protected:
  void SetUp() override {
    BillPostingTest::SetUp();
    Bil = billtest::AddBilSection(*Arm);
    Bil->AutoProvBill = true;
    Admin->Exec(QStringLiteral(
        "INSERT INTO bill (keybill, FlgDir, CodeType, NumReg, DateReg, PMonth, PYear, Reg, SumPay) VALUES (50, 1, 9, 'N50', '2024-04-02', 3, 2024, 7, 0);"
        "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll) VALUES (10, 50, 3, 1000), (11, 50, 4, 500), (12, 50, 8, 70);"
        "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, sumall) VALUES (20, 50, 10, 1, 50);"
        "INSERT INTO listtax (keylst, keybill, keyblc, codetax, sumall) VALUES (30, 50, 10, 5, 200), (31, 50, 11, 6, 100);"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (3, 2, 'ДБ', '201', '', 0, 'asked');"));
    // Block types 3 and 4 have rules, type 8 has none. The rule for 9 belongs to the invoice's own
    // CodeType and is used only when posting goes by document type; then block 12, of type 8, gets
    // entries too.
    Rule("billListBlc", 3, 0, 1);
    Rule("billListBlc", 4, 0, 2);
    Rule("billListBlc", 9, 0, 1);
    Rule("BillTax", 101, 3, 1);
    Rule("BillTax", 100, 4, 2);
    Rule("BillFee", 1, 3, 2);
  }
  // Hides the base method of the same name and passes calls with a block type on to it. With block
  // type 0 the second part of the key is left unset, as the rules for blocks are read without it.
  void Rule(const char* Kind, int Ref, int BlockType, int Code) {
    if (BlockType != 0) return BillPostingTest::Rule(Kind, Ref, BlockType, Code);
    tORrec r;
    r.set_table_id(QLatin1String(Kind));
    r.set_ref_id(Ref);
    r.set_flgdir(1);
    r.StoreCode(Code);
  }
  QString Snapshot() {
    // Sorted by table, document and debit account and not by key, and the key is left out, because
    // client and server need not write the entries in the same order. concat_ws skips NULL fields,
    // so a NULL and an empty string give different text.
    return Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(concat_ws('|', Table_Id, Doc_Id, HTable_Id, HDoc_Id, Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre,"
        " SumPrv, Comm, Sign, Value, ZhoCode, BudCode, Reg, DebReg, CreReg, DebCBC, CreCBC, DebCOSGU, CreCOSGU), E'\\n'"
        " ORDER BY Table_Id, Doc_Id, Deb), '') FROM BUHPROV"));
  }
  // Makes the entries the server is expected to make, piece by piece. Keys, types and sums repeat
  // the rows inserted in SetUp, so a change there has to be made here as well. The entry date is
  // 31 March because the invoice's 2 April is fitted to its period, March 2024.
  void PostByClient(bool ByDocType) {
    const TDateTime date = D(2024, 3, 31), doc = D(2024, 4, 2);
    const struct { int Key, Type; qint64 Sum; } blocks[] = {{10, 3, 1000}, {11, 4, 500}, {12, 8, 70}};
    for (const auto& b : blocks) {
      tORrec r;
      r.set_table_id(QStringLiteral("billListBlc"));
      r.set_ref_id(ByDocType ? 9 : b.Type);
      r.set_flgdir(1);
      // A block without a rule, or with code 0, is passed over. By block type this leaves out
      // block 12; by document type it leaves out none.
      if (r.Read() && r.code() != 0)
        PostEntriesByTemplate(QStringLiteral("N50"), QString(), 0, doc, date, QStringLiteral("listblc"), b.Key, Currency::FromRaw(b.Sum * 10000),
                              QString(), QString(), 0, r.code(), 0, QString(), QString(), QString(), QString(), 0, true);
    }
    // The fee is looked up without a reference, so only its own rule counts. The taxes pass
    // TaxRef, which is needed to climb from tax 5 to group B and from tax 6 to group A.
    tORrec r;
    PostLineByRule(r, QStringLiteral("N50"), QStringLiteral("bill"), 0, false, nullptr, 1, QStringLiteral("BillFee"), 3, QStringLiteral("billListBlc"),
                   1, 20, QStringLiteral("listfee"), 50, Currency::FromRaw(500000), date, doc);
    PostLineByRule(r, QStringLiteral("N50"), QStringLiteral("bill"), 0, false, TaxRef(), 5, QStringLiteral("BillTax"), 3, QStringLiteral("billListBlc"),
                   1, 30, QStringLiteral("listtax"), 50, Currency::FromRaw(2000000), date, doc);
    PostLineByRule(r, QStringLiteral("N50"), QStringLiteral("bill"), 0, false, TaxRef(), 6, QStringLiteral("BillTax"), 4, QStringLiteral("billListBlc"),
                   1, 31, QStringLiteral("listtax"), 50, Currency::FromRaw(1000000), date, doc);
  }
  TBilCustomSection* Bil = nullptr;
};

TEST_F(BillGenProvTest, SameEntriesAsTheClientRoutines) {
  for (bool byDocType : {false, true}) {
    Admin->Exec(QStringLiteral("TRUNCATE BUHPROV"));
    // The "asked" line of template 2 would open the entry window on the client; the server skips it.
    PostingEntryFormHook = [](TProvRec&) { return false; };
    // Moving the line to template -2 takes it out of template 2 while the client posts. It is
    // moved back before the server runs, so the server has to skip it by itself.
    Admin->Exec(QStringLiteral("UPDATE buhdoper SET hcode = -2 WHERE code = 3"));
    PostByClient(byDocType);
    const QString client = Snapshot();
    // Two empty snapshots would also be equal, so the comparison means something only if the
    // client has made entries.
    ASSERT_FALSE(client.isEmpty());
    Admin->Exec(QStringLiteral("UPDATE buhdoper SET hcode = 2 WHERE code = 3"));
    // An old entry of a piece goes away.
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, DateReg) VALUES ('listblc', 12, '2024-03-01')"));
    Bil->ProvByDocType = byDocType;
    EXPECT_TRUE(GenerateBillEntries(50));
    EXPECT_EQ(Snapshot(), client) << byDocType;
    PostingEntryFormHook = nullptr;
  }
  // This describes the last pass, by document type, where all three blocks have entries. In the
  // first pass block 12 has none, so the entry planted for it has to be gone for the snapshots to
  // match.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT Table_Id||':'||Doc_Id, ',') FROM BUHPROV")),
            QStringLiteral("listblc:10,listblc:11,listblc:12,listfee:20,listtax:30,listtax:31"));
  // With the switch off the call returns false and writes nothing, although the rules and the
  // invoice are still in place.
  Bil->AutoProvBill = false;
  Admin->Exec(QStringLiteral("TRUNCATE BUHPROV"));
  EXPECT_FALSE(GenerateBillEntries(50));
  EXPECT_EQ(Snapshot(), QString());
}

// An entry of the invoice in the closed period, or a fitted date there, stops the rebuild before
// anything is deleted.
TEST_F(BillGenProvTest, ClosedPeriodRefusesBeforeDeleting) {
  // Only the tax entry lies in the closed period; the invoice's own entry is in an open month. One
  // closed entry of a single piece is enough to refuse the whole rebuild.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, DateReg) VALUES ('listtax', 31, '2023-12-20'), ('bill', 50, '2024-03-01')"));
  const QString before = Snapshot();
  EXPECT_ANY_THROW(GenerateBillEntries(50));
  EXPECT_EQ(Snapshot(), before);
  // Now the closed entry is gone and the invoice's period is moved to November 2023, so the
  // refusal can only come from the fitted date. The one entry left is the invoice's own of 1 March
  // 2024.
  Admin->Exec(QStringLiteral("DELETE FROM BUHPROV WHERE Table_Id = 'listtax'; UPDATE bill SET PMonth = 11, PYear = 2023, DateReg = '2023-11-05'"));
  EXPECT_ANY_THROW(GenerateBillEntries(50));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV")), QStringLiteral("1"));
}

}  // namespace
