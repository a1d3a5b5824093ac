// Stock records and the card procedures on the real test cluster: cards follow their lines and
// documents, a delete leaves nothing of its document, a failed write leaves nothing half done.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "StorRec.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>
#include <thread>

// GoogleTest finds this through argument-dependent lookup, so it must stay in the global namespace
// beside QString. Inside the anonymous namespace below it would not be found, and a failed
// comparison would no longer print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString N(int V) { return QString::number(V); }

// Card files: 1 prices each card, 2 at the average. Document types: 11 receipt into 1,
// 12 issue from 2 with the source price in lines, 13 transfer from 1 into 2.
class StorRecTest : public ::testing::Test {
protected:
  // Two connections are set up on purpose: Admin runs raw SQL, while the records work through the
  // current database held in Db. Checks made through Admin therefore see only what the records
  // have committed.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Emptying the tables first makes each test independent of rows left by another. TRUNCATE does
    // not restart the key sequences, so tests must compare keys with the values returned to them,
    // not with fixed numbers.
    Admin->Exec(QStringLiteral(
        "TRUNCATE storcarddef, stordocdef, storcard, stordoc, storlsn, storlsf, storlst, stordefop, BUHPROV, RSPDOC, Tax;"
        "DROP TRIGGER IF EXISTS storlsn_fail ON storlsn;"
        "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1), (2, 'Средние', 2);"
        "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, NlgCode) VALUES"
        " (11, 'Приход', 0, 1, 0, 6), (12, 'Расход', 2, 0, 1, 0), (13, 'Перемещение', 1, 2, 0, 0);"
        "INSERT INTO Tax (keyTax, name, Operation, Argument) VALUES (6, 'НДС', '%', 20);"));
    Db = amb::test::OpenCurrentOnTest();
    // With this global switch on, the failed-write test expects EAmbError from the records. It
    // outlives the fixture object, so TearDown has to turn it off.
    RaiseRecordErrors = true;
    // Only type 12 answers true. Type 14, added later with the same costsrc, shows that this hook
    // decides about the average rule and not the table row.
    StorHooks::DocTypeAveragesSource = [](int Def) { return Def == 12; };
  }
  // The hook and the error switch are globals, so they are reset here for whatever test runs next.
  // The current database is released last.
  void TearDown() override {
    StorHooks::DocTypeAveragesSource = nullptr;
    RaiseRecordErrors = false;
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS storlsn_fail ON storlsn;"));
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  // Fills the caller's record and returns the key that Insert left in it, so the same record can
  // be updated or deleted afterwards. A failed insert is reported with EXPECT, because ASSERT
  // cannot be used in a function that returns a value.
  int NewDoc(TStorDocRec& Doc, int Def, int RspDst = 5) {
    Doc.ClearValues();
    Doc.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(Def);
    Doc.FieldByName(QStringLiteral("NumReg"))->SetAsString(QStringLiteral("1"));
    Doc.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 15));
    Doc.FieldByName(QStringLiteral("RspDst"))->SetAsInteger(RspDst);
    Doc.FieldByName(QStringLiteral("SklDst"))->SetAsInteger(7);
    EXPECT_TRUE(Doc.Insert());
    return Doc.FieldByName(QStringLiteral("keydoc"))->GetAsInteger();
  }
  // A receipt line: Packs of nomenclature Nom at Cost.
  int NewLine(TStorLsnRec& Lsn, int Doc, int Def, int Kind, int Nom, const char* Packs, const char* Cost, int CardSrc = 0) {
    // Tests pass the same record again for a further line, so values of the previous one, such as
    // its key and CardDst, must go first.
    Lsn.ClearValues();
    Lsn.FieldByName(QStringLiteral("DocCode"))->SetAsInteger(Doc);
    Lsn.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(Def);
    Lsn.FieldByName(QStringLiteral("CardDef"))->SetAsInteger(Kind);
    Lsn.FieldByName(QStringLiteral("NomSrc"))->SetAsInteger(Nom);
    Lsn.FieldByName(QStringLiteral("NomDst"))->SetAsInteger(Nom);
    Lsn.FieldByName(QStringLiteral("CardSrc"))->SetAsInteger(CardSrc);
    Lsn.FieldByName(QStringLiteral("AccDst"))->SetAsString(QStringLiteral("105.01"));
    // Zero units per package is deliberate: the receipt test reads it back as 1.000, with 10 packs
    // giving 10.000 source units.
    Lsn.FieldByName(QStringLiteral("EdpSrc"))->SetAsInteger(0);
    for (const char* f : {"CPacSrc", "CntPac"}) Lsn.FieldByName(QLatin1String(f))->SetAsString(QLatin1String(Packs));
    for (const char* f : {"CostSrc", "CostDst"}) Lsn.FieldByName(QLatin1String(f))->SetAsString(QLatin1String(Cost));
    // Both sides get the same sum, so 10 packs at 2.5 give 25. A test that needs the two sides to
    // differ changes SumDst afterwards and updates the line.
    const Currency sum = Currency::Parse(QLatin1String(Cost)).Mul(Currency::Parse(QLatin1String(Packs)), TRoundMode::HalfAway);
    Lsn.FieldByName(QStringLiteral("SumSrc"))->SetAsCurrency(sum);
    Lsn.FieldByName(QStringLiteral("SumDst"))->SetAsCurrency(sum);
    EXPECT_TRUE(Lsn.Insert());
    return Lsn.FieldByName(QStringLiteral("keylsn"))->GetAsInteger();
  }
  // "key:packs/units/sum" of every card, by key.
  QString Cards() {
    // No cards give an empty text instead of NULL. A NULL in any joined column would drop that
    // card from the list, because || then yields NULL and string_agg skips it. The sum is cast to
    // two decimals so that the text has one fixed form.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(KeyCard || ':' || CntPac || '/' || Cnt || '/' || CurSum::numeric(19,2)"
                                 " || '/r' || RspCode, ';' ORDER BY KeyCard), '') FROM storcard"));
  }
  // Declared for the fixture's own SQL; using it for a record's write would put that write outside
  // the record's transaction.
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

// Follows one card through its life: created by 10 packs, raised by 4 equal ones, lowered by a
// transfer of 4 and restored when the transfer line is deleted.
TEST_F(StorRecTest, ReceiptCreatesItsCardAndAnIssueLowersIt) {
  TStorDocRec doc;
  const int d1 = NewDoc(doc, 11);
  // The header sets only DateReg, 15 March; the period date is derived from it as the first day of
  // that month.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DatePer::date FROM stordoc WHERE KeyDoc=") + N(d1)), QStringLiteral("2024-03-01"));
  TStorLsnRec lsn;
  const int l1 = NewLine(lsn, d1, 11, 2, 40, "10", "2.5");
  const int card = lsn.FieldByName(QStringLiteral("CardDst"))->GetAsInteger();
  ASSERT_GT(card, 0) << "the line learns its destination card";
  EXPECT_EQ(Scalar(QStringLiteral("SELECT EdpSrc || '/' || CntSrc FROM storlsn WHERE KeyLsn=") + N(l1)), QStringLiteral("1.000/10.000"));
  NewLine(lsn, d1, 11, 2, 40, "4", "2.5");
  EXPECT_EQ(lsn.FieldByName(QStringLiteral("CardDst"))->GetAsInteger(), card) << "an identical receipt lands on the same card";
  // 10 + 4 packs at 2.5 make 14 packs for 35.00, and r5 is the receiving person NewDoc sets by
  // default.
  EXPECT_EQ(Cards(), N(card) + QStringLiteral(":14.000/14.000/35.00/r5"));
  NewLine(lsn, d1, 11, 2, 40, "1", "3");
  EXPECT_NE(lsn.FieldByName(QStringLiteral("CardDst"))->GetAsInteger(), card) << "another price is another card";
  // The document adds up all three lines whatever card they landed on: 25 + 10 + 3 = 38. SumAll
  // equals SumDst because the document has no fees.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDst::numeric(19,2) || '/' || SumAll::numeric(19,2) FROM stordoc WHERE KeyDoc=") + N(d1)),
            QStringLiteral("38.00/38.00"));

  // A transfer takes from the first card.
  TStorDocRec out;
  const int d2 = NewDoc(out, 13, 9);
  TStorLsnRec issue;
  // The last argument names the source card. Four packs at 2.5 take 10.00 from it, leaving 14 - 4
  // = 10 packs and 35 - 10 = 25.00.
  NewLine(issue, d2, 13, 3, 40, "4", "2.5", card);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CntPac || '/' || CurSum::numeric(19,2) FROM storcard WHERE KeyCard=") + N(card)),
            QStringLiteral("10.000/25.00"));
  // Deleting the line puts it back.
  ASSERT_TRUE(issue.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CntPac || '/' || CurSum::numeric(19,2) FROM storcard WHERE KeyCard=") + N(card)),
            QStringLiteral("14.000/35.00"));
}

// The person is part of what a card belongs to, so changing it in the header has to move the goods
// of the lines already written, without the lines being saved again.
TEST_F(StorRecTest, ChangedReceivingPersonMovesTheLines) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11, 5);
  TStorLsnRec lsn;
  NewLine(lsn, d, 11, 2, 40, "3", "10");
  // A different item gives the second line its own card, so the update has to move more than one.
  NewLine(lsn, d, 11, 2, 41, "2", "10");
  doc.FieldByName(QStringLiteral("RspDst"))->SetAsInteger(6);
  // The list counts as changed when one of its fields is; SklDst alone was not touched. After a
  // successful Update the new values become the base of the comparison, so RspDst no longer counts
  // as changed.
  EXPECT_TRUE(doc.FieldsChanged(QStringLiteral("RspDst,SklDst")));
  EXPECT_FALSE(doc.FieldsChanged(QStringLiteral("SklDst")));
  ASSERT_TRUE(doc.Update());
  EXPECT_FALSE(doc.FieldsChanged(QStringLiteral("RspDst")));
  // The join goes through each line's present CardDst, so it proves that the lines were pointed at
  // cards of person 6 and that the packs arrived there.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(c.RspCode || ':' || c.CntPac, ';' ORDER BY l.KeyLsn) FROM storlsn l"
                                  " JOIN storcard c ON c.KeyCard=l.CardDst")),
            QStringLiteral("6:3.000;6:2.000"));
  // The old cards stay as rows with zero packs; they are emptied, not deleted.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CntPac::text, ';' ORDER BY KeyCard) FROM storcard WHERE RspCode=5")),
            QStringLiteral("0.000;0.000"))
      << "the old person's cards keep nothing";
}

// Two documents share a card and get the same kinds of dependent rows, so a delete that reaches
// too far shows up as clearly as one that leaves something behind.
TEST_F(StorRecTest, DeleteRemovesEverythingOfItsDocumentOnly) {
  TStorDocRec doc, other;
  const int d = NewDoc(doc, 11);
  const int o = NewDoc(other, 11);
  TStorLsnRec lsn;
  const int l = NewLine(lsn, d, 11, 2, 40, "3", "10");
  NewLine(lsn, o, 11, 2, 40, "2", "10");
  // Type 11 carries tax 6, which is 20 %. On 3 packs at 10 this gives 30 * 0.20 = 6.00, and 36.00
  // in full. Only this document gets tax rows, hence the 0 for the other one further down.
  ASSERT_TRUE(doc.RebuildDocTaxes());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) FROM storlst WHERE DocCode=") + N(d)), QStringLiteral("6.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumFull::numeric(19,2) FROM stordoc WHERE KeyDoc=") + N(d)), QStringLiteral("36.00"));
  // Entries are tied to a document in two ways: directly by Doc_Id for the header's own, and by
  // HDoc_Id for those of its lines, fees and taxes. The delete has to find both.
  for (int k : {d, o})
    Admin->Exec(QStringLiteral(
                    "INSERT INTO storlsf (DocCode, FeeCode, SumAll) VALUES (%1, 1, 1);"
                    "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('stordoc', %1), ('StorDiff', %1);"
                    "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES ('storlsn', %2, 'stordoc', %1),"
                    " ('storlsf', 1, 'stordoc', %1), ('storlst', 1, 'stordoc', %1);"
                    "INSERT INTO RSPDOC (Table_Id, CodeDoc) VALUES ('stordoc', %1);")
                    .arg(k)
                    .arg(l));
  ASSERT_TRUE(doc.Delete());
  // AND binds tighter than OR, so the HDoc_Id condition holds for any Table_Id. That makes 2
  // direct entries and 3 through the header, 5 in all, and the row written as 'StorDiff' must
  // match 'stordiff' for this to come out.
  const QString counts = QStringLiteral(
      "SELECT (SELECT count(*) FROM stordoc WHERE KeyDoc=%1) || '/' || (SELECT count(*) FROM storlsn WHERE DocCode=%1) || '/' ||"
      " (SELECT count(*) FROM storlsf WHERE DocCode=%1) || '/' || (SELECT count(*) FROM storlst WHERE DocCode=%1) || '/' ||"
      " (SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1 AND Table_Id IN ('stordoc','stordiff') OR HDoc_Id=%1) || '/' ||"
      " (SELECT count(*) FROM RSPDOC WHERE CodeDoc=%1)");
  EXPECT_EQ(Scalar(counts.arg(d)), QStringLiteral("0/0/0/0/0/0"));
  EXPECT_EQ(Scalar(counts.arg(o)), QStringLiteral("1/1/1/0/5/1")) << "the other document keeps everything";
  // The query has no WHERE because equal lines of both documents share a single card: 3 + 2 packs,
  // less the deleted 3, leave 2.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CntPac FROM storcard")), QStringLiteral("2.000")) << "only the other line stays on the card";
}

// Tries the three writes that reach the card procedure, a new line, a changed line and a changed
// header, and expects each to be undone as a whole.
TEST_F(StorRecTest, FailedWriteLeavesCardsAndSumsUnchanged) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  TStorLsnRec lsn;
  NewLine(lsn, d, 11, 2, 40, "3", "10");
  // The snapshot joins card contents and the document's sum, so a single comparison at the end
  // catches a change in either.
  const QString before = Cards() + Scalar(QStringLiteral("SELECT SumAll FROM stordoc WHERE KeyDoc=") + N(d));
  // The card procedure fails after the row is written.
  Admin->Exec(QStringLiteral("UPDATE stordocdef SET CDefDst=0 WHERE keydoc=11;"));
  // By now the document type has no destination card file, so the row itself can be written but
  // the step after it cannot find where to put the goods.
  TStorLsnRec second;
  second.ClearValues();
  second.FieldByName(QStringLiteral("DocCode"))->SetAsInteger(d);
  second.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(11);
  second.FieldByName(QStringLiteral("CardDef"))->SetAsInteger(2);
  second.FieldByName(QStringLiteral("CntPac"))->SetAsInteger(5);
  second.FieldByName(QStringLiteral("SumDst"))->SetAsInteger(50);
  EXPECT_THROW(second.Insert(), EAmbError);
  lsn.FieldByName(QStringLiteral("CntPac"))->SetAsInteger(9);
  EXPECT_THROW(lsn.Update(), EAmbError);
  // A new receiving person makes the header's update move its lines, which brings it to the same
  // failing procedure.
  doc.FieldByName(QStringLiteral("RspDst"))->SetAsInteger(8);
  EXPECT_THROW(doc.Update(), EAmbError);
  EXPECT_EQ(Cards() + Scalar(QStringLiteral("SELECT SumAll FROM stordoc WHERE KeyDoc=") + N(d)), before);
  // One row with 3.000 packs means that neither the second line nor the change to 9 survived.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || '/' || max(CntPac) FROM storlsn")), QStringLiteral("1/3.000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RspDst FROM stordoc WHERE KeyDoc=") + N(d)), QStringLiteral("5"));
}

// Guards against lost updates and against two sessions each creating a card for the same goods at
// the same moment.
TEST_F(StorRecTest, TwoConnectionsOnOneCardAddUp) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  auto writer = [&](int Count) {
    // Each thread opens a connection of its own: a libpq connection must not be used by two
    // threads at once, and only separate sessions can compete for the card.
    amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
    // Line, card and document sum go in one transaction per pass, so the sessions meet on the card
    // and document rows again and again. currval is local to its session, so it gives this
    // thread's line even while the other one is inserting.
    for (int i = 0; i < Count; ++i)
      c.Exec(QStringLiteral("BEGIN;"
                            "INSERT INTO storlsn (DocCode, DefCode, CardDef, NomDst, AccDst, CntPac, Cnt, CostDst, SumDst)"
                            " VALUES (%1, 11, 2, 40, '105.01', 1, 1, 2, 2);"
                            "SELECT StorLsnCardAdd(currval(pg_get_serial_sequence('storlsn','keylsn'))::int);"
                            "SELECT StorDocCalcSum(%1);"
                            "COMMIT;")
                 .arg(d));
  };
  // Both threads use the lambda and d by reference, so they must be joined before these go out of
  // scope, and before the totals are read.
  std::thread a(writer, 25), b(writer, 25);
  a.join();
  b.join();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storcard")), QStringLiteral("1")) << "one card for equal lines";
  // 2 threads * 25 lines of 1 pack at 2 give 50 packs for 100.00. A smaller figure would mean that
  // one session overwrote the other's addition.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT c.CntPac || '/' || c.CurSum::numeric(19,2) FROM storcard c")), QStringLiteral("50.000/100.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT sum(CntPac) FROM storlsn")), QStringLiteral("50.000"));
}

// The issue of an average-priced card: the whole remainder takes the destination's sum.
TEST(StorAverageRule, Table) {
  // Source values differ from destination values in every row, so the wanted columns show which
  // side the result came from.
  struct Case {
    const char *Remainder, *CPacSrc, *CntPac, *CostSrc, *CostDst, *SumSrc, *SumDst, *WantCost, *WantSum;
  } cases[] = {
      {"0", "3", "3", "9", "30", "27", "90", "30", "90"},          // CPacSrc = CntPac: destination price
      {"0", "0", "3", "9", "30", "27", "90", "0", "90"},           // no source packages: price 0
      {"0", "3", "4", "9", "25", "27", "100", "33.33", "100"},     // 100.00 over 3
      {"0", "3", "4", "9", "25", "27", "100.02", "33.34", "100.02"},
      {"0.5", "3", "3", "9", "30", "27", "90", "9", "27"},         // a remainder stays: unchanged
  };
  for (const Case& c : cases) {
    // The members are filled by position, in the order source packs, destination packs, then price
    // and sum pairs; swapping two of the same type would still compile.
    TStorAvgLine l{Quantity::Parse(QLatin1String(c.CPacSrc)), Quantity::Parse(QLatin1String(c.CntPac)),
                   Currency::Parse(QLatin1String(c.CostSrc)), Currency::Parse(QLatin1String(c.CostDst)),
                   Currency::Parse(QLatin1String(c.SumSrc)), Currency::Parse(QLatin1String(c.SumDst))};
    // The second argument is what stays on the card after the issue. At zero the source takes the
    // destination's sum, and its price is that sum over CPacSrc to 2 decimals: 100.02 / 3 = 33.34.
    // At 0.5 the line keeps its 9 and 27.
    ApplyAverageSourceRule(l, Quantity::Parse(QLatin1String(c.Remainder)));
    EXPECT_EQ(l.CostSrc, Currency::Parse(QLatin1String(c.WantCost))) << c.Remainder << " " << c.CPacSrc << " " << c.SumDst;
    EXPECT_EQ(l.SumSrc, Currency::Parse(QLatin1String(c.WantSum))) << c.Remainder << " " << c.CPacSrc << " " << c.SumDst;
  }
}

// The rule on the cluster: an issue that empties its card, and a type not loaded.
TEST_F(StorRecTest, AverageIssueTakesTheWholeRemainder) {
  // Card 50 holds 3 packs for 100, which no price of two decimals gives back exactly: 3 * 33.33 =
  // 99.99. Type 14 has the same costsrc as type 12 but gets false from the hook.
  Admin->Exec(QStringLiteral("INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Cost, CntPac, Cnt, CurSum)"
                             " VALUES (50, 2, 40, 1, 33.33, 3, 3, 100), (51, 2, 40, 1, 10, 3, 3, 30);"
                             "INSERT INTO stordocdef (keydoc, name, CDefSrc, costsrc) VALUES (14, 'Не загружен', 2, 1);"));
  TStorDocRec doc;
  const int d = NewDoc(doc, 12);
  TStorLsnRec lsn;
  // All 3 packs of card 50 are issued, so nothing remains and the rule applies. NewLine gives both
  // sides 3 * 33 = 99 at first.
  const int l = NewLine(lsn, d, 12, 1, 40, "3", "33", 50);
  lsn.FieldByName(QStringLiteral("SumDst"))->SetAsInteger(100);
  // Making CntPac differ from CPacSrc, 4 against 3, forces the branch that divides: 100 / 3 =
  // 33.33. With equal packs the destination price of 33 would be copied instead.
  lsn.FieldByName(QStringLiteral("CntPac"))->SetAsInteger(4);
  ASSERT_TRUE(lsn.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CostSrc::numeric(19,2) || '/' || SumSrc::numeric(19,2) FROM storlsn WHERE KeyLsn=") + N(l)),
            QStringLiteral("33.33/100.00"));
  // The line takes 100.00 and not its earlier 99, so no sum is left on a card without packs.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CntPac || '/' || CurSum::numeric(19,2) FROM storcard WHERE KeyCard=50")),
            QStringLiteral("0.000/0.00"));

  TStorDocRec other;
  const int o = NewDoc(other, 14);
  TStorLsnRec plain;
  const int p = NewLine(plain, o, 14, 1, 40, "3", "9", 51);
  // Card 51 is emptied too, so under the rule the source sum would become 100. It stays at 3 * 9 =
  // 27.
  plain.FieldByName(QStringLiteral("SumDst"))->SetAsInteger(100);
  ASSERT_TRUE(plain.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CostSrc::numeric(19,2) || '/' || SumSrc::numeric(19,2) FROM storlsn WHERE KeyLsn=") + N(p)),
            QStringLiteral("9.00/27.00"))
      << "a type not loaded takes no rule";
}

// A line switches from the document's taxes to copies of its own and back; the document's rows,
// those with LsnCode 0, must survive both steps.
TEST_F(StorRecTest, OwnTaxesCopyTheDocumentRowsAndSwitchBack) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  TStorLsnRec lsn;
  const int l = NewLine(lsn, d, 11, 2, 40, "3", "10");
  ASSERT_TRUE(doc.RebuildDocTaxes());
  Admin->Exec(QStringLiteral("INSERT INTO storlst (DocCode, LsnCode, TaxCode, Operation, Argument, CstType) VALUES (%1, 0, 7, '*', 0.1, 0);").arg(d));
  // The flag is saved first and ApplyLineTaxes called after it, in both directions. The call then
  // creates the line's rows for 1 and removes them for 0.
  lsn.FieldByName(QStringLiteral("PersNlg"))->SetAsInteger(1);
  ASSERT_TRUE(lsn.Update());
  ASSERT_TRUE(lsn.ApplyLineTaxes(false));
  // Each copy is worked out on the line's own sum of 30: tax 6 takes 20 %, which is 6.00, and tax
  // 7 multiplies by 0.1, which is 3.00.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(TaxCode || ':' || SumAll::numeric(19,2), ';' ORDER BY TaxCode) FROM storlst WHERE LsnCode=") + N(l)),
            QStringLiteral("6:6.00;7:3.00"));
  lsn.FieldByName(QStringLiteral("PersNlg"))->SetAsInteger(0);
  ASSERT_TRUE(lsn.Update());
  ASSERT_TRUE(lsn.ApplyLineTaxes(false));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlst WHERE LsnCode=") + N(l)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storlst WHERE DocCode=") + N(d)), QStringLiteral("2")) << "the document's rows stay";
}

// Unit counts are never set here; the record derives them as packs times units per package. EdPac
// of 0 is stored as 1, so 2.5 and 4 packs give 2.5 and 4 units.
TEST_F(StorRecTest, CardNormalisesUnitsPerPackage) {
  TStorCardRec card;
  card.ClearValues();
  card.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(1);
  card.FieldByName(QStringLiteral("EdPac"))->SetAsInteger(0);
  card.FieldByName(QStringLiteral("CntPac"))->SetAsFloat(2.5);
  card.FieldByName(QStringLiteral("RestCntPac"))->SetAsInteger(4);
  ASSERT_TRUE(card.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT EdPac || '/' || Cnt || '/' || RestCnt FROM storcard")), QStringLiteral("1.000/2.500/4.000"));
  // Changing only the units per package must recompute both counts from the stored packs: 2.5 * 10
  // = 25 and 4 * 10 = 40.
  card.FieldByName(QStringLiteral("EdPac"))->SetAsInteger(10);
  ASSERT_TRUE(card.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT EdPac || '/' || Cnt || '/' || RestCnt FROM storcard")), QStringLiteral("10.000/25.000/40.000"));
}

TEST_F(StorRecTest, LocationsOfCardsAndLinesAreWritten) {
  TStorCardRec card;
  card.ClearValues();
  card.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(1);
  card.FieldByName(QStringLiteral("Mesto"))->SetAsString(QStringLiteral("склад 2"));
  ASSERT_TRUE(card.Insert());
  // The second write matters as much as the first, since insert and update both have to carry the
  // field.
  card.FieldByName(QStringLiteral("Mesto"))->SetAsString(QStringLiteral("каб. 14"));
  ASSERT_TRUE(card.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Mesto FROM storcard")), QStringLiteral("каб. 14"));
  TStorDocRec doc;
  TStorLsnRec lsn;
  const int d = NewDoc(doc, 1);
  lsn.ClearValues();
  lsn.FieldByName(QStringLiteral("DocCode"))->SetAsInteger(d);
  lsn.FieldByName(QStringLiteral("DefCode"))->SetAsInteger(1);
  lsn.FieldByName(QStringLiteral("Mesto"))->SetAsString(QStringLiteral("каб. 7"));
  ASSERT_TRUE(lsn.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Mesto FROM storlsn")), QStringLiteral("каб. 7"));
}

// The header's entries and after-write steps run in its update's transaction.
TEST_F(StorRecTest, HooksOfTheUpdateShareItsTransaction) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  int entries = 0;
  bool afterOk = false;
  // The lambdas capture locals by reference while the hooks are global, and TearDown does not
  // clear these two. They must be reset before the test returns, or a later update would call into
  // dead variables.
  StorHooks::BuildStorDocEntries = [&](TStorDocRec& Rec) {
    ++entries;
    // The entry is written through the record's own query and so joins the transaction of the
    // update. Through Admin it would survive the rollback checked below.
    RunQueryLines(Rec.Query(), false, {QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('stordoc', ") + N(d) + QLatin1Char(')')});
    return true;
  };
  StorHooks::StorDocAfterWrite = [&](TStorDocRec&) { return afterOk; };
  doc.FieldByName(QStringLiteral("Comm"))->SetAsString(QStringLiteral("первый"));
  doc.EntriesPending = doc.AfterWritePending = true;
  // The entries are built first and the after-write step then refuses, so Update returns false and
  // has to take back both the header change and the entry already inserted.
  EXPECT_FALSE(doc.Update());
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(doc.EntriesPending) << "a failed save keeps its steps pending";
  // The part before the slash is empty and not '-', so the untouched Comm is an empty text, not
  // NULL. The 0 shows that the inserted entry was rolled back.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(Comm, '-') || '/' || (SELECT count(*) FROM BUHPROV) FROM stordoc WHERE KeyDoc=") + N(d)),
            QStringLiteral("/0"));
  afterOk = true;
  // The flags are still set from the failed attempt, so the same call runs both steps again and
  // clears them only now that it succeeds.
  EXPECT_TRUE(doc.Update());
  EXPECT_FALSE(doc.EntriesPending || doc.AfterWritePending);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(Comm, '-') || '/' || (SELECT count(*) FROM BUHPROV) FROM stordoc WHERE KeyDoc=") + N(d)),
            QStringLiteral("первый/1"));
  StorHooks::BuildStorDocEntries = nullptr;
  StorHooks::StorDocAfterWrite = nullptr;
}

TEST_F(StorRecTest, PlacesAttributeRowsAndMetals) {
  // The quote in the place name checks that it reaches the SQL escaped. The two rows differ only
  // in type, and the delete has to remove type 2 alone.
  ASSERT_TRUE(AddStorPlace(QStringLiteral("W'1"), 2, 11));
  ASSERT_TRUE(AddStorPlace(QStringLiteral("W'1"), 1, 11));
  ASSERT_TRUE(DeleteStorPlace(QStringLiteral("W'1"), 2, 11));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Place || ':' || Type || ':' || CodeDef, ';') FROM storplace")), QStringLiteral("W'1:1:11"));

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The third argument is the side, stored as FlgDir. The second write for side 1 replaces 900 by
  // 901, while the write for side 0 leaves side 1 alone.
  ASSERT_TRUE(WriteLineApVal(&q, 70, 1, 900, QStringLiteral("12a"), TDateTime::EncodeDate(2024, 3, 15), Quantity::Parse(QStringLiteral("1.5")),
                             Currency::Parse(QStringLiteral("10.25")), Currency::Parse(QStringLiteral("15.38")), 40));
  ASSERT_TRUE(WriteLineApVal(&q, 70, 1, 901, QStringLiteral("12a"), TDateTime::EncodeDate(2024, 3, 15), Quantity::Parse(QStringLiteral("2")),
                             Currency::Parse(QStringLiteral("1")), Currency::Parse(QStringLiteral("2")), 40));
  ASSERT_TRUE(WriteLineApVal(&q, 70, 0, 902, QString(), TDateTime::EncodeDate(2024, 3, 15), Quantity(), Currency(), Currency(), 41));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(ApType || '/' || Tbl_Id || '/' || FlgDir || '/' || ApVal || '/' || Cnt || '/' || ValSum::numeric(19,2)"
                                  " || '/' || DateReg::date, ';' ORDER BY FlgDir) FROM storapval WHERE Doc_Id=70")),
            QStringLiteral("8/storlsn/0/902/0.000/0.00/2024-03-15;8/storlsn/1/901/2.000/2.00/2024-03-15"))
      << "a write replaces the side's rows";
  ASSERT_TRUE(DeleteLineApVal(&q, 70, 0));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storapval")), QStringLiteral("1"));
  // SetUp does not empty these tables, so the test that fills them clears them itself; the same
  // goes for NomDragMet below.
  Admin->Exec(QStringLiteral("TRUNCATE storplace, storapval;"));

  TNomDragMetRec metal;
  metal.CreateOn(QString());
  metal.ClearValues();
  metal.FieldByName(QStringLiteral("NomCode"))->SetAsInteger(40);
  metal.FieldByName(QStringLiteral("Weight"))->SetAsFloat(0.1234567);
  ASSERT_TRUE(metal.Insert());
  const int id = metal.FieldByName(QStringLiteral("ID"))->GetAsInteger();
  ASSERT_GT(id, 0);
  TNomDragMetRec back;
  back.CreateOn(QString());
  // Reading into a second record takes the weight from the database and not from the fields just
  // set, which proves that all seven decimals are stored.
  ASSERT_TRUE(back.ReadByKey(Variant(id)));
  EXPECT_EQ(back.FieldByName(QStringLiteral("Weight"))->GetAsText(), QStringLiteral("0.1234567"));
  Admin->Exec(QStringLiteral("TRUNCATE NomDragMet;"));
}

// A tax row's insert and a fee's change recompute the document's sums.
TEST_F(StorRecTest, FeeAndTaxRowsKeepTheSums) {
  TStorDocRec doc;
  const int d = NewDoc(doc, 11);
  TStorLsnRec lsn;
  NewLine(lsn, d, 11, 2, 40, "2", "50");
  TStorRecLsf fee;
  fee.ClearValues();
  fee.FieldByName(QStringLiteral("DocCode"))->SetAsInteger(d);
  fee.FieldByName(QStringLiteral("SumAll"))->SetAsInteger(10);
  ASSERT_TRUE(fee.Insert());
  // The changed fee has to replace its earlier amount: the goods at 100 plus 20 make 120, not 130.
  fee.FieldByName(QStringLiteral("SumAll"))->SetAsInteger(20);
  ASSERT_TRUE(fee.Update());
  TStorRecLst tax;
  tax.ClearValues();
  tax.FieldByName(QStringLiteral("DocCode"))->SetAsInteger(d);
  tax.FieldByName(QStringLiteral("Operation"))->SetAsString(QStringLiteral("%"));
  tax.FieldByName(QStringLiteral("Argument"))->SetAsInteger(10);
  // The tax is taken on goods and fee together: 10 % of 120 is 12, so the full sum is 132.00. No
  // call to recompute follows; the insert does it.
  ASSERT_TRUE(tax.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) || '/' || SumFull::numeric(19,2) FROM stordoc WHERE KeyDoc=") + N(d)),
            QStringLiteral("120.00/132.00"));
  // Dropping the fee also lowers the tax, which is now 10 % of 100, giving 110.00.
  ASSERT_TRUE(fee.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) || '/' || SumFull::numeric(19,2) FROM stordoc WHERE KeyDoc=") + N(d)),
            QStringLiteral("100.00/110.00"));
}

// The destination card of a line by its splitting attributes: equal ones meet on one card.
TEST_F(StorRecTest, DestinationCardSplitsByItsAttributes) {
  // Documents 1 and 2 differ only in Plan_Id, so a different card can come from nothing else.
  // Document 3 is a transfer and leads to the average-priced card file.
  Admin->Exec(QStringLiteral("INSERT INTO stordoc (KeyDoc, DefCode, RspDst, SklDst, Plan_Id) VALUES"
                             " (1, 11, 5, 7, 'A'), (2, 11, 5, 7, 'B'), (3, 13, 5, 7, 'A');"));
  auto cardOf = [&](int Doc, const QString& Values) {
    const QString def = Doc == 3 ? QStringLiteral("13, 3") : QStringLiteral("11, 2");
    // The comma operator runs the first query for its effect and drops its result. The second then
    // reads the card of the line with the highest key, the one just inserted.
    return Scalar(QStringLiteral("WITH l AS (INSERT INTO storlsn (DocCode, DefCode, CardDef, NomDst, AccDst, EdpDst, CostDst, Cbc, CntPac)"
                                 " VALUES (%1, %2, %3, 1) RETURNING KeyLsn)"
                                 " SELECT StorLsnCardAdd(KeyLsn) FROM l;")
                      .arg(N(Doc), def, Values)),
           Scalar(QStringLiteral("SELECT CardDst FROM storlsn ORDER BY KeyLsn DESC LIMIT 1"));
  };
  // The reference card: each case below adds a line that changes one thing against it and asks
  // whether it lands here again.
  const QString base = cardOf(1, QStringLiteral("40, '105.01', 1, 10, NULL"));
  struct Case {
    int Doc;
    const char* Values;
    bool Same;
  } cases[] = {
      {1, "40, '105.01', 1, 10, ''", true},         // an empty code matches a card without one
      {1, "40, '105.01', 1.001, 10.001, NULL", true},  // units per package and price to 2 decimals
      {1, "40, '105.01', 1, 11, NULL", false},      // another price
      {1, "41, '105.01', 1, 10, NULL", false},      // another item
      {1, "40, '105.02', 1, 10, NULL", false},      // another account
      {1, "40, '105.01', 1, 10, '123'", false},     // another budget classification code
      {2, "40, '105.01', 1, 10, NULL", false},      // another chart of accounts
  };
  // The rounding case passes because 1.001 and 10.001 become 1.00 and 10.00 at two decimals, equal
  // to the base line's 1 and 10.
  for (const Case& c : cases) EXPECT_EQ(cardOf(c.Doc, QLatin1String(c.Values)) == base, c.Same) << c.Values;
  // An average-priced card file ignores the price.
  const QString avg = cardOf(3, QStringLiteral("40, '105.01', 1, 10, NULL"));
  // Prices 10 and 12 meet on one card here, while 10 and 11 part in the table above. The card then
  // holds 1 + 1 = 2 packs.
  EXPECT_EQ(cardOf(3, QStringLiteral("40, '105.01', 1, 12, NULL")), avg);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DefCode || '/' || CntPac || '/' || Plan_Id FROM storcard WHERE KeyCard=") + avg),
            QStringLiteral("2/2.000/A"));
}

// A new card belongs to the document's centre, or to the receiving one a document names: a
// receipt names none (0), and its goods stay with the centre that received them.
TEST_F(StorRecTest, NewCardTakesTheDocumentsCentre) {
  // NULL and 0 both mean that no receiving centre is named, so the card takes Reg, 20; only a real
  // value such as 30 replaces it.
  struct Case {
    const char* DstReg;
    const char* Want;
  } cases[] = {{"NULL", "20"}, {"0", "20"}, {"30", "30"}};
  int doc = 0;
  for (const Case& c : cases) {
    // The counter serves as the document key and also as the item, so each case gets a new card
    // and cannot land on one made by the case before.
    ++doc;
    Admin->Exec(QStringLiteral("INSERT INTO stordoc (KeyDoc, DefCode, Reg, DstReg, Plan_Id) VALUES (%1, 11, 20, %2, 'A');"
                               "WITH l AS (INSERT INTO storlsn (DocCode, DefCode, CardDef, NomDst, AccDst, CostDst, CntPac, Reg)"
                               " VALUES (%1, 11, 2, %1, '105.01', 10, 1, 20) RETURNING KeyLsn) SELECT StorLsnCardAdd(KeyLsn) FROM l;")
                    .arg(N(doc), QLatin1String(c.DstReg)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT c.Reg FROM storcard c JOIN storlsn l ON l.CardDst=c.KeyCard WHERE l.DocCode=") + N(doc)),
              QLatin1String(c.Want))
        << c.DstReg;
  }
}

}  // namespace
