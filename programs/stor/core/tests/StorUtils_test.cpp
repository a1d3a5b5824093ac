// The stock utility routines on the real test cluster: attribute tests and columns of types,
// name sub-selects, line totals, typical operations, the card search, attribute counts over
// the workplace's definitions, the card import's list helpers and the editors' arithmetic.
#include "AmbDatabase.h"
#include "AmbEditCustom.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Stands outside the anonymous namespace because googletest finds PrintTo by argument-dependent
// lookup, and QString's namespace is the global one. Moved inside, it would no longer be picked
// for failed comparisons.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The literals hold Cyrillic text as UTF-8 bytes. A Latin-1 conversion would turn each byte into
// its own character and break the comparisons.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card files 1 (splits by person and account, priced per card) and 2 (average prices, bound to
// no workplace); types 11 receipt into 1 and 12 issue from 2, both of workplace "W1", which
// uses only card file 1.
class StorUtilsTest : public ::testing::Test {
protected:
  // The rows go in over Admin before the section starts at "W1", so that it opens on these
  // definitions. A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Truncating first makes each test independent of the rows left by the one before. The tables
    // reference and Firm are not in the list, so a test that adds rows there has to remove them
    // itself.
    Admin->Exec(U("TRUNCATE storcarddef, stordocdef, storplace, storapdef, storcard, stordoc, storlsn, storlst, stordefop, buhhoper, Employee;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, Account, SklCode) VALUES"
                  " (1, 'Материалы', 1, 1, 1, 0), (2, 'Средние', 2, 0, 1, 1);"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, costdst, rspdst, sprsrc, skldst) VALUES"
                  " (11, 'Приход', 0, 1, 0, 1, 3, 1, 0), (12, 'Расход', 2, 0, 1, 0, 0, 1, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 11), ('W1', 2, 12);"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    Section = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(Section, nullptr);
    ASSERT_TRUE(Section->IsUsed());
    // Cards and typical operations belong to a chart. With P1 current, the rows that tests insert
    // for P2 must not be found.
    SetCurrentPlanId(U("P1"));
    // A global that outlives the fixture object, so TearDown sets it back.
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    stortest::CloseStorWorkplace(Arm);
  }
  // Runs on the Admin session, the same one the tests use for Exec, so it also sees temporary
  // tables created there.
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Replaces the fixture's query and destroys the previous one. A pointer from an earlier call is
  // invalid after the next call.
  TAmbQuery* NewQuery() {
    Query = std::make_unique<TAmbQuery>();
    Query->SetDatabaseName(CurrentDatabaseName());
    return Query.get();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Not owned by the fixture. It dangles after FreeCurrentDatabase() and must be assigned again
  // from a new open.
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  std::unique_ptr<TAmbQuery> Query;
};

TEST_F(StorUtilsTest, AttributeTestsAndTypeColumns) {
  const TTableRec* receipt = Section->DocDefs().FindDoc(11)->Record();
  // With no type given, the attribute counts as used, so a caller without a type gets no
  // restriction.
  EXPECT_TRUE(DefUsesAttr(nullptr, U("RspDst"))) << "no type uses everything";
  // RspDst is 3 in the fixture: a value other than 0 counts as used, not just 1.
  EXPECT_TRUE(DefUsesAttr(receipt, U("RspDst")));
  EXPECT_FALSE(DefUsesAttr(receipt, U("SklDst")));
  // A name that is not a column answers "not used" and does not raise, even with RaiseRecordErrors
  // on.
  EXPECT_FALSE(DefUsesAttr(receipt, U("NoSuchField")));

  const TStorCardType* card = Section->CardDefs().FindCard(1);
  struct {
    const char* Attr;
    bool Splits;
  } splits[] = {{"rspcode", true}, {"RSPCODE", true}, {"sklcode", false}, {"account", true}, {"cost", true}, {"nomcode", false}};
  // Upper and lower case are equal in attribute names, as both spellings of rspcode show.
  for (const auto& c : splits) EXPECT_EQ(CardFileSplitsBy(card, U(c.Attr)), c.Splits) << c.Attr;

  // The column text is caption, field and width joined by semicolons. An attribute the type does
  // not use gives an empty string instead.
  EXPECT_EQ(TypeColumnText(receipt, U("RspDst"), U("МОЛ"), 20, U("RspName")), U("МОЛ;RspName;20"));
  EXPECT_EQ(TypeColumnText(receipt, U("SklDst"), U("Склад"), 20, U("SklName")), QString());
  struct Case {
    const char* Name;
    const char* Attr;
    int Pos;
    bool Inserted;
    const char* Want;
  } cases[] = {
      {"at a position", "SprSrc", 1, true, "A|Отпр;SrcName;15|B|C"},
      {"past the end: appended", "SprSrc", 9, true, "A|B|C|Отпр;SrcName;15"},
      {"0: the attribute's own value", "RspDst", 0, true, "A|B|C|Отпр;SrcName;15"},
      {"not used: nothing", "SklDst", 1, false, "A|B|C"},
  };
  // The position is a zero-based list index: 1 puts the new column between A and B, and 9 is past
  // the three entries, so it is appended. With 0 the attribute's stored value is the index: RspDst
  // is 3, which lands after C.
  for (const Case& c : cases) {
    QStringList columns{U("A"), U("B"), U("C")};
    EXPECT_EQ(InsertTypeColumn(columns, receipt, U(c.Attr), c.Pos, 15, U("SrcName"), U("Отпр")), c.Inserted) << c.Name;
    EXPECT_EQ(columns.join(QLatin1Char('|')), U(c.Want)) << c.Name;
  }
}

// The sub-selects read the names they promise when spliced into a statement.
TEST_F(StorUtilsTest, NameSubselects) {
  // Code 9100 is put into both reference and Firm on purpose, so a lookup by code alone could
  // return the wrong name. SprSrc 1 has to lead to the firm.
  Admin->Exec(U("INSERT INTO Employee (keyemp, family) VALUES (7, 'Кузнецов');"
                "INSERT INTO reference (code, type, name) VALUES (9100, 'test', 'Склад №1') ON CONFLICT DO NOTHING;"
                "INSERT INTO Firm (code, name) VALUES (9100, 'ООО Ромашка') ON CONFLICT DO NOTHING;"
                "INSERT INTO stordoc (KeyDoc, DefCode, RspDst, SklDst, CodeSrc, SprSrc) VALUES (1, 11, 7, 9100, 9100, 1);"));
  EXPECT_EQ(RefNameSubselect(U("Ref"), U("Doc.SklDst")), U("(SELECT Ref.name FROM reference Ref WHERE Ref.code=Doc.SklDst)"));
  // An empty alias leaves two spaces before WHERE. The comparison is exact, so a change of spacing
  // in the builder shows up here.
  EXPECT_EQ(RefNameSubselect(QString(), U("5")), U("(SELECT name FROM reference  WHERE code=5)"));
  EXPECT_EQ(AllRefNameSubselect(U("Cor"), U("Doc.SprSrc"), U("Doc.CodeSrc")),
            U("(SELECT name FROM AllRef Cor WHERE Cor.Code=Doc.CodeSrc AND Cor.CodeSpr=Doc.SprSrc)"));
  const TTableRec* receipt = Section->DocDefs().FindDoc(11)->Record();
  // SklDst is 0 for type 11, so no assignment is produced. Callers that join assignments with
  // commas must allow for an empty one.
  EXPECT_EQ(RefNameAssignment(receipt, U("SklDst"), U("SklName"), U("SklDst")), QString()) << "the type has no warehouse";
  EXPECT_EQ(EmpNameAssignment(receipt, U("SklDst"), U("RspName")), QString());
  // In SQL, || gives NULL as soon as one operand is NULL, so a single name not found would empty
  // the whole result.
  const QString select = U("SELECT ") + EmpNameSubselect(U("Ref"), U("Doc.RspDst")) + U(" || '/' || ") +
                         RefNameSubselect(U("Ref"), U("Doc.SklDst")) + U(" || '/' || ") +
                         AllRefNameSubselect(U("Cor"), U("Doc.SprSrc"), U("Doc.CodeSrc")) + U(" FROM stordoc Doc");
  EXPECT_EQ(Scalar(select), U("Кузнецов/Склад №1/ООО Ромашка"));
  // The table is temporary and lives only in the Admin session. Both names start as NULL, so any
  // text read back comes from the UPDATE.
  Admin->Exec(U("CREATE TEMP TABLE names (RspDst INT, RspName TEXT, CodeSrc INT, SprSrc INT, SrcName TEXT);"
                "INSERT INTO names VALUES (7, NULL, 9100, 1, NULL);"));
  Admin->Exec(U("UPDATE names SET ") + EmpNameAssignment(receipt, U("RspDst"), U("RspName")) + U(", ") +
              CorrNameAssignment(receipt, U("SprSrc"), U("SrcName"), U("names.CodeSrc"), U("names.SprSrc")));
  EXPECT_EQ(Scalar(U("SELECT RspName || '/' || SrcName FROM names")), U("Кузнецов/ООО Ромашка"));
  // The fixture does not truncate these two tables, so the rows would otherwise stay for later
  // tests.
  Admin->Exec(U("DELETE FROM reference WHERE code=9100; DELETE FROM Firm WHERE code=9100;"));
}

TEST_F(StorUtilsTest, LineTotalsAndTypicalOperations) {
  Admin->Exec(U("INSERT INTO storlsn (DocCode, SumSrc, SumDst, SumProv) VALUES (1, 10, 12.5, 3), (1, NULL, 4, 1), (2, 100, 100, 100);"
                "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (31, 'P1', 'НДС', 'Налог'), (32, 'P2', 'НДС2', 'Другой план'),"
                " (33, 'P1', 'СБ', 'Сбор');"
                "INSERT INTO stordefop (DefCode, NFType, TFCode, OpCode) VALUES (11, 0, 6, 31), (11, 0, 7, 32), (11, 1, 6, 33);"));
  // For document 1 the NULL source sum counts as nothing: 10 on the source side, 12.5 + 4 = 16.5
  // on the destination side, and the difference is destination minus source, 6.5. The 100s belong
  // to document 2 and must not appear.
  TStorLineTotals t = GetDocLineTotals(NewQuery(), 1);
  EXPECT_EQ(QStringLiteral("%1/%2/%3/%4").arg(t.SumSrc.ToString(2), t.SumDst.ToString(2), t.Diff.ToString(2), t.SumProv.ToString(2)),
            U("10.00/16.50/6.50/4.00"));
  // Uses the same query object again, so the zeros also show that nothing is carried over from
  // document 1.
  t = GetDocLineTotals(Query.get(), 3);
  EXPECT_TRUE(t.SumSrc.IsZero() && t.SumDst.IsZero() && t.Diff.IsZero() && t.SumProv.IsZero()) << "a document without lines";
  // The function closes the query before returning, which leaves it free for the caller's next
  // statement.
  EXPECT_FALSE(Query->Active());

  const TStorDocType* receipt = Section->DocDefs().FindDoc(11);
  struct Case {
    int Kind, Code;
    const char* Want;
  } cases[] = {
      {0, 6, "31/НДС/Налог"},  // the tax's operation
      {1, 6, "33/СБ/Сбор"},    // the fee's
      {0, 7, "0//"},           // an operation of another chart
      {0, 8, "0//"},           // no operation
  };
  for (const Case& c : cases) {
    // This argument works both ways: it goes in as the tax or fee code and comes back as the
    // operation's code, or 0 when none is found. Tax 6 goes in as 6 and returns 31.
    int code = c.Code;
    // Filled with marker text so that a search without a result is seen to clear both strings and
    // not just leave them.
    QString name = U("x"), shifr = U("y");
    FindDefOperation(receipt, c.Kind, code, name, shifr);
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(code).arg(shifr, name), U(c.Want)) << c.Kind << " " << c.Code;
  }
}

TEST_F(StorUtilsTest, CardByAttributes) {
  // Cards 1, 2, 3 and 6 agree in all the listed attributes but Cbc, chart and Reg, so each case
  // shows which of these decides. Cards 4 and 5 differ in price, and their empty and NULL codes
  // must both match an empty search code.
  Admin->Exec(U("INSERT INTO storcard (KeyCard, DefCode, BudCode, NomCode, RspCode, SklCode, Account, PacCode, EdPac, Cost, Cbc, Plan_Id) VALUES"
                " (1, 1, 2, 40, 5, 0, '105.01', 3, 1, 10, NULL, 'P1'),"
                " (2, 1, 2, 40, 5, 0, '105.01', 3, 1, 10, '123', 'P1'),"
                " (3, 1, 2, 40, 5, 0, '105.01', 3, 1, 10, NULL, 'P2'),"
                " (4, 2, 2, 40, 0, 1, '105.02', 3, 1, 10, '', 'P1'),"
                " (5, 2, 2, 40, 0, 1, '105.02', 3, 1, 12, NULL, 'P1');"
                "INSERT INTO storcard (KeyCard, DefCode, BudCode, NomCode, RspCode, SklCode, Account, PacCode, EdPac, Cost, Cbc, Plan_Id, Reg)"
                " VALUES (6, 1, 2, 40, 5, 0, '105.01', 3, 1, 10, NULL, 'P1', 7);"));
  struct Case {
    const char* Name;
    int Except, Reg, Def, CostKind;
    const char *Cost, *Cbc, *EdPac;
    int Want;
  } cases[] = {
      {"an empty code matches a card without one", 0, 0, 1, 1, "10", "", "1", 1},
      {"a code matches its own card", 0, 0, 1, 1, "10", "123", "1", 2},
      {"units per package to 2 decimals", 0, 0, 1, 1, "10", "", "1.004", 1},
      {"another price", 0, 0, 1, 1, "11", "", "1", 0},
      {"the only match excepted", 1, 0, 1, 1, "10", "", "1", 0},
      {"average prices: the largest of two prices", 0, 0, 2, 2, "99", "", "1", 5},
      {"average prices, the largest excepted", 5, 0, 2, 2, "99", "", "1", 4},
      {"average file searched by price", 0, 0, 2, 1, "10", "", "1", 4},
      {"the twin of another centre is not taken", 0, 7, 1, 1, "10", "", "1", 6},
      {"a centre without a twin finds none", 0, 8, 1, 1, "10", "", "1", 0},
  };
  for (const Case& c : cases) {
    // Card file 2 splits by warehouse and account, not by person, so its cards carry person 0,
    // warehouse 1 and another account.
    const bool avg = c.Def == 2;
    // With price kind 2 the given price is ignored: 99 matches no card, yet card 5 at 12 is taken
    // before card 4 at 10. With kind 1 on the same file, a price of 10 selects card 4. The result
    // is 0 when nothing matches, and a card of another Reg is no fallback.
    const int key = FindCardByAttributes(NewQuery(), c.Except, c.Reg, c.Def, c.CostKind, 2, 40, avg ? 0 : 5, avg ? 1 : 0, 3,
                                         Quantity::Parse(U(c.EdPac)), Currency::Parse(U(c.Cost)), avg ? U("105.02") : U("105.01"), U(c.Cbc));
    EXPECT_EQ(key, c.Want) << c.Name;
  }
}

// Attribute counts over the workplace's document types and over every card file.
TEST_F(StorUtilsTest, AttributeUnions) {
  // Type 11 writes into card file 1, which "W1" uses. Type 12 takes from card file 2, which it
  // does not.
  EXPECT_TRUE(DocTypeOnPlaceCardFile(Section->DocDefs().FindDoc(11)));
  EXPECT_FALSE(DocTypeOnPlaceCardFile(Section->DocDefs().FindDoc(12))) << "its card file is not the workplace's";

  TStorDocDefRec doc;
  doc.ClearValues();
  ASSERT_TRUE(UnionDocTypeAttrs(&doc));
  auto value = [](const TFldsRec& R, const char* F) { return R.FieldByName(QString::fromLatin1(F))->GetAsInteger(); };
  // These are counts of types, not sums of values: rspdst is 3 in type 11 but adds 1.
  EXPECT_EQ(value(doc, "rspdst"), 1);
  EXPECT_EQ(value(doc, "sprsrc"), 1) << "the issue type is not counted";
  EXPECT_EQ(value(doc, "skldst"), 0);
  // Type 11 has costsrc 0 and costdst 1, and still counts in both columns, because a price on one
  // side counts for both.
  EXPECT_EQ(value(doc, "costsrc"), 1) << "uses on either side";
  EXPECT_EQ(value(doc, "costdst"), 1);
  EXPECT_FALSE(UnionDocTypeAttrs(&doc)) << "nothing changed in between";
  // The row is written past the section, over Admin. Going to "W2" and back makes the section take
  // up the new definitions.
  Admin->Exec(U("INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 2);"));
  Section->SetPlace(U("W2"));
  Section->SetPlace(U("W1"));
  EXPECT_TRUE(UnionDocTypeAttrs(&doc));
  EXPECT_EQ(value(doc, "sprsrc"), 2);
  // Type 12 now counts as well: its price is on the source side and type 11's on the destination
  // side, which makes 2.
  EXPECT_EQ(value(doc, "costsrc"), 2);

  TStorCardDefRec card;
  card.ClearValues();
  ASSERT_TRUE(UnionCardFileAttrs(&card));
  EXPECT_EQ(value(card, "account"), 2);
  EXPECT_EQ(value(card, "rspcode"), 1);
  // Card files 1 and 2 hold price kinds 1 and 2. Each kind other than 0 adds one, so the result is
  // 2 and not 3.
  EXPECT_EQ(value(card, "cost"), 2) << "no cost step for card files";
  EXPECT_FALSE(UnionCardFileAttrs(&card));
}

TEST(StorImportLists, KeepAndDrop) {
  TTableRec rec;
  // Only these declared names survive in the field list. They are matched without regard to case,
  // and the list keeps its own spelling.
  rec.DeclareFields({"KeyCard INT", "NomCode INT", "Cost INT"});
  struct Case {
    const char *Fields, *WantFields, *WantDropped, *Values, *WantValues;
  } cases[] = {
      {"KeyCard,Nom,Cost", "KeyCard,Cost", "1", "5,'a,b',7", "5,7"},
      {"nomcode,COST", "nomcode,COST", "", "1,2", "1,2"},
      {"X,KeyCard,Y", "KeyCard", "0,2", "1,2,3", "2"},
      {"KeyCard,Cost", "KeyCard,Cost", "", "1,,3", "1,3"},  // an empty value is left out too
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    // The junk must be overwritten even when no column is dropped, since the text is passed on to
    // DropValuesAt.
    QString fields = QLatin1String(c.Fields), dropped = QStringLiteral("junk");
    KeepExistingColumns(&rec, fields, dropped);
    EXPECT_EQ(fields, QLatin1String(c.WantFields)) << c.Fields;
    EXPECT_EQ(dropped, QLatin1String(c.WantDropped)) << c.Fields;
    // The dropped positions count from 0 and refer to the original list. For "X,KeyCard,Y" they
    // are "0,2", which leaves "2" of "1,2,3". A comma inside quotes does not split a value, so
    // 'a,b' is dropped whole.
    EXPECT_EQ(DropValuesAt(QLatin1String(c.Values), dropped), QLatin1String(c.WantValues)) << c.Fields;
  }
}

// Product and quotient into a bound editor (the field rounded to 3 decimals) and into an unbound
// one (its text formatted, left alone when it already reads so).
TEST_F(StorUtilsTest, EditorArithmetic) {
  TStorLsnRec lsn;
  lsn.ClearValues();
  TAmbEditCustom packs, per, units;
  packs.SetRecord(&lsn);
  packs.SetFieldName(U("CPacSrc"));
  per.SetRecord(&lsn);
  per.SetFieldName(U("EdpSrc"));
  units.SetRecord(&lsn);
  units.SetFieldName(U("CntSrc"));
  lsn.FieldByName(U("CPacSrc"))->SetAsFloat(2.5);
  lsn.FieldByName(U("EdpSrc"))->SetAsFloat(0.3333);
  // The target comes first here, while SetEditQuotient takes it last. 2.5 × 0.3333 = 0.83325,
  // stored as 0.833.
  SetEditProduct(&units, &packs, &per);
  EXPECT_DOUBLE_EQ(lsn.FieldByName(U("CntSrc"))->GetAsFloat(), 0.833);
  EXPECT_TRUE(units.text().contains(U("833"))) << "the editor shows the field: " << units.text().toStdString();

  lsn.FieldByName(U("EdpSrc"))->SetAsFloat(0);
  // Divides units by per and writes to packs. With EdpSrc at 0 there is no result, so CPacSrc
  // keeps its 2.5.
  SetEditQuotient(&units, &per, &packs);
  EXPECT_DOUBLE_EQ(lsn.FieldByName(U("CPacSrc"))->GetAsFloat(), 2.5) << "a divisor of 0 leaves the target";
  lsn.FieldByName(U("EdpSrc"))->SetAsFloat(2);
  SetEditQuotient(&units, &per, &packs);
  // 0.833 / 2 = 0.4165, rounded up in the third decimal.
  EXPECT_DOUBLE_EQ(lsn.FieldByName(U("CPacSrc"))->GetAsFloat(), 0.417);

  // Without a record the operands are read from the text, with a decimal comma: 3 × 1,5 gives
  // "4,5". A whole result keeps one decimal, so 3 / 1,5 reads "2,0".
  TAmbEditCustom a, b, target;
  a.setText(U("3"));
  b.setText(U("1,5"));
  SetEditProduct(&target, &a, &b);
  EXPECT_EQ(target.text(), U("4,5"));
  SetEditQuotient(&a, &b, &target);
  EXPECT_EQ(target.text(), U("2,0"));
  target.setText(U("2,0"));
  // Setting the text again would move the cursor to the end, so a cursor still at 1 proves that
  // the editor was left alone.
  target.setCursorPosition(1);
  SetEditQuotient(&a, &b, &target);
  EXPECT_EQ(target.cursorPosition(), 1) << "a text that already reads so is not touched";
  b.setText(U("0"));
  SetEditQuotient(&a, &b, &target);
  EXPECT_EQ(target.text(), U("2,0"));
}

TEST_F(StorUtilsTest, InventoryNumberColumn) {
  // This first call has to come before the rename, because it is the one that finds the column
  // under its real name.
  EXPECT_TRUE(CardsHaveInvNum());
  // Found once: a later change of the table is not looked at.
  Admin->Exec(U("ALTER TABLE storcard RENAME COLUMN InvNum TO InvNum2;"));
  // The workplace goes before the database it works on. Even a newly opened database does not make
  // the answer be looked up again.
  Arm.reset();
  FreeCurrentDatabase();
  Db = amb::test::OpenCurrentOnTest();
  EXPECT_TRUE(CardsHaveInvNum());
  // Truncating does not undo a renamed column, so the name is put back for the tests that follow.
  Admin->Exec(U("ALTER TABLE storcard RENAME COLUMN InvNum2 TO InvNum;"));
}

}  // namespace
