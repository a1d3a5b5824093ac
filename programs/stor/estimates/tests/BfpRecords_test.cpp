// Bills for payment on the real test cluster: the totals the database keeps, the delete through
// BfpDelDoc, the total read back, and the section's rights and contract column.
#include "BfpRecords.h"
#include "BfpSection.h"
#include "SmFixture.h"
#include "SmSection.h"

namespace {

// Writes bills, their blocks and their lines to the database, then checks the totals found there
// and the rights of the section that shows them. Insert stores one row through a record and
// returns its key; Sums reads all the totals of one bill back as a single string, so a test
// compares the whole bill at once. Every test starts from empty bfp tables, and the tests share
// only the database and the registered sections.
class BfpTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    // PostgreSQL truncates a table that others refer to only when those are named in the same
    // command, so all five stay in one statement. Sequences are not restarted by it, so a test
    // uses the key that Insert returns and does not count on 1.
    Admin->Exec(QStringLiteral("TRUNCATE bfplsn, bfplsf, bfplst, bfpblock, bfpbill;"));
  }
  // "SumNom/SumFee/SumTax/SumBase/SumAll" of each block of Bill, then the bill's SumAll.
  QString Sums(int Bill) {
    const QString b = QString::number(Bill);
    // The casts fix two decimals, so amounts compare as text. A NULL in one sum makes the whole
    // concatenation NULL, and string_agg then leaves that block out of the result.
    return Scalar(QStringLiteral("SELECT string_agg(SumNom::numeric(19,2)||'/'||SumFee::numeric(19,2)||'/'||SumTax::numeric(19,2)||'/'||"
                                 "SumBase::numeric(19,2)||'/'||SumAll::numeric(19,2), '; ' ORDER BY keyblc) FROM bfpblock WHERE keybill=") + b) +
           QStringLiteral(" = ") + Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) FROM bfpbill WHERE keybill=") + b);
  }
  // Clears the record first, so one record object can store several rows without carrying values
  // over. A failed insert is noted by EXPECT_TRUE and the test runs on: the fatal ASSERT macros
  // cannot be used in a function that returns a value.
  int Insert(TTableRec& Rec, std::initializer_list<std::pair<const char*, Variant>> Values) {
    Rec.ClearValues();
    for (const auto& [name, value] : Values) Rec.FieldByName(QLatin1String(name))->SetValue(value);
    EXPECT_TRUE(Rec.Insert());
    return Rec.FieldByName(Rec.PrimaryFields())->GetAsInteger();
  }
};

// Lines written through the records move their block's sums and the bill's total; a stored total
// in the record is never written; a moved and a deleted line leave the old block right.
TEST_F(BfpTest, TotalsFollowTheLines) {
  TBfpBillRec bill;
  const int b = Insert(bill, {{"NumReg", Variant(QStringLiteral("1"))}, {"sumall", Variant(999)}});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll::numeric(19,2) FROM bfpbill")), QStringLiteral("0.00"));
  TBfpBlcRec blc;
  const int k1 = Insert(blc, {{"keybill", Variant(b)}, {"sumall", Variant(5)}});
  const int k2 = Insert(blc, {{"keybill", Variant(b)}});
  TBfpLsnRec lsn;
  TBfpLsfRec lsf;
  TBfpLstRec lst;
  const int n1 = Insert(lsn, {{"keyblc", Variant(k1)}, {"keybill", Variant(b)}, {"cnt", Variant(2)}, {"cost", Variant(50)}, {"sumall", Variant(100)}});
  Insert(lsf, {{"keyblc", Variant(k1)}, {"keybill", Variant(b)}, {"Operation", Variant(QStringLiteral("%"))}, {"Argument", Variant(10)}, {"sumall", Variant(10)}});
  const int t1 = Insert(lst, {{"keyblc", Variant(k1)}, {"keybill", Variant(b)}, {"sumall", Variant(22)}});
  Insert(lsn, {{"keyblc", Variant(k2)}, {"keybill", Variant(b)}, {"sumall", Variant(7.5)}});
  // Block one: 100 from the line plus a fee of 10 gives the base 110, and tax 22 makes 132. Block
  // two has only 7.50, so the bill is 139.50.
  EXPECT_EQ(Sums(b), QStringLiteral("100.00/10.00/22.00/110.00/132.00; 7.50/0.00/0.00/7.50/7.50 = 139.50"));

  // One update changes both the block and the amount: the old block has to lose 100 while the new
  // one gains 40, giving 7.50 + 40 = 47.50.
  ASSERT_TRUE(lsn.ReadByKey(Variant(n1)));
  lsn.FieldByName(QStringLiteral("keyblc"))->SetAsInteger(k2);
  lsn.FieldByName(QStringLiteral("sumall"))->SetAsInteger(40);
  ASSERT_TRUE(lsn.Update());
  ASSERT_TRUE(lst.ReadByKey(Variant(t1)));
  ASSERT_TRUE(lst.Delete());
  // The fee line keeps its stored 10 although its block has no nominal sum left, so the first
  // block still counts 10 and the bill is 57.50.
  EXPECT_EQ(Sums(b), QStringLiteral("0.00/10.00/0.00/10.00/10.00; 47.50/0.00/0.00/47.50/47.50 = 57.50"));

  // Sums changed behind the triggers come right again on the updates that change nothing.
  Admin->Exec(QStringLiteral("ALTER TABLE bfpblock DISABLE TRIGGER USER; ALTER TABLE bfpbill DISABLE TRIGGER USER;"
                             "UPDATE bfpblock SET SumAll=1, SumNom=1; UPDATE bfpbill SET SumAll=1;"
                             "ALTER TABLE bfpblock ENABLE TRIGGER USER; ALTER TABLE bfpbill ENABLE TRIGGER USER;"
                             "UPDATE bfpblock SET keyblc=keyblc;"));
  // Spoils the bill alone with its triggers off, so a 57.50 seen after RecalcBfpBillSum cannot be
  // left from before.
  Admin->Exec(QStringLiteral("ALTER TABLE bfpbill DISABLE TRIGGER USER; UPDATE bfpbill SET SumAll=1; ALTER TABLE bfpbill ENABLE TRIGGER USER;"));
  ASSERT_TRUE(bill.ReadByKey(Variant(b)));
  RecalcBfpBillSum(bill);
  EXPECT_EQ(bill.FieldByName(QStringLiteral("sumall"))->GetAsCurrency(), Currency::FromDouble(57.5));
  EXPECT_EQ(Sums(b), QStringLiteral("0.00/10.00/0.00/10.00/10.00; 47.50/0.00/0.00/47.50/47.50 = 57.50"));
  // The false total travels with a real change of comm: the update must store the comment and
  // leave 57.50 alone.
  bill.FieldByName(QStringLiteral("sumall"))->SetAsInteger(1000);
  bill.FieldByName(QStringLiteral("comm"))->SetAsString(QStringLiteral("x"));
  ASSERT_TRUE(bill.Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumAll::numeric(19,2)||' '||comm FROM bfpbill")), QStringLiteral("57.50 x"));
}

// The delete of a bill sends only BfpDelDoc, which takes its blocks and lines; another bill
// keeps its own.
TEST_F(BfpTest, DeleteGoesThroughBfpDelDoc) {
  Admin->Exec(QStringLiteral("INSERT INTO bfpbill (keybill, NumReg) VALUES (1, '1'), (2, '2');"
                             "INSERT INTO bfpblock (keyblc, keybill) VALUES (10, 1), (11, 1), (20, 2);"
                             "INSERT INTO bfplsn (keyblc, keybill, sumall) VALUES (10, 1, 5), (11, 1, 6), (20, 2, 7);"
                             "INSERT INTO bfplsf (keyblc, keybill, sumall) VALUES (10, 1, 1);"
                             "INSERT INTO bfplst (keyblc, keybill, sumall) VALUES (11, 1, 2), (20, 2, 3);"));
  TBfpBillRec bill;
  ASSERT_TRUE(bill.ReadByKey(Variant(1)));
  QStringList sql;
  bill.BuildSql(3, sql);
  EXPECT_EQ(sql, QStringList{QStringLiteral("SELECT BfpDelDoc(1);")});
  ASSERT_TRUE(bill.Delete());
  // Counts run bills, blocks, lsn, lsf, lst: 2 3 3 1 2 before the delete, and one of each but no
  // lsf row after it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bfpbill)||' '||(SELECT count(*) FROM bfpblock)||' '||(SELECT count(*) FROM bfplsn)||' '||"
                                  "(SELECT count(*) FROM bfplsf)||' '||(SELECT count(*) FROM bfplst)")),
            QStringLiteral("1 1 1 0 1"));
  EXPECT_EQ(Sums(2), QStringLiteral("7.00/0.00/3.00/7.00/10.00 = 10.00"));
}

TUsrRight* AddBillsRight(TUsrRights& Rights, const char* Value) {
  TUsrRight* group = Rights.AddKind(0);
  group->LoadFromRow(QStringLiteral("Сметы"), true, 0, QString(), QString(), QString());
  TUsrRight* r = group->SubRights().AddKind(3);
  r->LoadFromRow(QStringLiteral("Счета"), false, 0, QStringLiteral("Просмотр;Изменение;Выставление"), QString::fromUtf8(Value), QString());
  return r;
}

TEST_F(BfpTest, SectionRightsAndContractColumn) {
  const struct {
    const char* Value;  // nullptr: no right
    std::initializer_list<size_t> Actions;
  } cases[] = {{nullptr, {}}, {"", {}}, {"Просмотр", {4}}, {"Выставление", {1, 2, 3, 4, 8}}, {"Изменение", {1, 2, 3, 4, 8}},
               {"Просмотр;Выставление", {1, 2, 3, 4, 8}}};
  // Section and rights are new for each case, so nothing carries over. A missing right and an
  // empty one both give no actions.
  for (const auto& c : cases) {
    TBfpSection section;
    TUsrRights rights;
    if (c.Value) AddBillsRight(rights, c.Value);
    section.ApplyRights(rights);
    TActionSet expected;
    for (size_t a : c.Actions) expected.set(a);
    EXPECT_EQ(section.Rights, expected) << (c.Value ? c.Value : "none");
  }

  // Registered right after "Smeta".
  RegisterEstimateSections();
  QStringList names;
  for (const TRegSection& r : RegSections()) names << r.Name;
  // Without this check a missing "Smeta" would give -1, and a "Bfp" at index 0 would pass the next
  // line.
  ASSERT_GE(names.indexOf(QStringLiteral("Smeta")), 0);
  EXPECT_EQ(names.indexOf(QStringLiteral("Bfp")), names.indexOf(QStringLiteral("Smeta")) + 1);

  // The answer is found once and kept for the run.
  TBfpSection section;
  section.SetDatabase(CurrentDatabase());
  EXPECT_TRUE(section.HasSprCnt());
  // With the column renamed a new lookup would not find it, so a second true can only be the kept
  // answer.
  Admin->Exec(QStringLiteral("ALTER TABLE bfpbill RENAME COLUMN SprCnt TO SprCntAway"));
  EXPECT_TRUE(section.HasSprCnt());
  // The name must be put back, because SetUp empties tables but does not restore their columns.
  Admin->Exec(QStringLiteral("ALTER TABLE bfpbill RENAME COLUMN SprCntAway TO SprCnt"));
}

}  // namespace
