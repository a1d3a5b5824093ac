// The contract records on the real schema: keys the database assigns, a contract before its
// first signing, the pending step stored as NULL, the day model's four decimals.
#include "AgrRecords.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "FldRec.h"
#include "GuardFixture.h"

namespace {

class AgrRecordsTest : public GuardDbTest {};

// Walks from a header with just a kind and a number to an object, its terms and one line, each
// insert using the key that the one before it returned.
TEST_F(AgrRecordsTest, NeverSignedContract) {
  TAgrHRec h;
  h.FieldByName(QStringLiteral("Kind"))->SetAsInteger(1);
  h.FieldByName(QStringLiteral("AgrNum"))->SetAsString(QStringLiteral("15/2024"));
  ASSERT_TRUE(h.Insert());
  const int key = h.FieldByName(QStringLiteral("AgrKey"))->GetAsInteger();
  ASSERT_GT(key, 0);

  // A second record reads the row by key, so the values checked come from the database and not
  // from the buffer that was inserted.
  TAgrHRec r;
  r.FieldByName(QStringLiteral("AgrKey"))->SetAsInteger(key);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.FieldByName(QStringLiteral("HstCode"))->GetAsInteger(), 0);
  EXPECT_EQ(r.FieldByName(QStringLiteral("CurStat"))->GetAsInteger(), 0);
  EXPECT_TRUE(r.FieldByName(QStringLiteral("SgnDate"))->IsNull());

  // Its object with a pending step written as NULL: it still is the pending copy.
  TAgrObjRec o;
  o.FieldByName(QStringLiteral("AgrCode"))->SetAsInteger(key);
  ASSERT_TRUE(o.Insert());
  const int obj = o.FieldByName(QStringLiteral("ObjKey"))->GetAsInteger();
  // Plain SQL puts a real NULL into HstCode here.
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (%1, %2, NULL, 0)").arg(key).arg(obj));
  TAgrLstRec l;
  l.FieldByName(QStringLiteral("AgrCode"))->SetAsInteger(key);
  l.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(obj);
  l.FieldByName(QStringLiteral("SqnStat"))->SetAsInteger(PackState(0, 0, 1));
  l.FieldByName(QStringLiteral("LstSum"))->SetAsCurrency(Currency::FromInt(250));
  ASSERT_TRUE(l.Insert());
  EXPECT_GT(l.FieldByName(QStringLiteral("LstKey"))->GetAsInteger(), 0);
  // COALESCE is needed in the filter: NULL = 0 is not true in SQL, so a bare HstCode=0 would miss
  // this row.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrObjSch WHERE ObjCode=%1 AND COALESCE(HstCode,0)=0").arg(obj)), QStringLiteral("1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrObjSch WHERE COALESCE(HstCode,0)<>0")), QStringLiteral("0"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The line was inserted without setting HstCode, so finding its 250 under step 0 also shows that
  // an unset step counts as pending.
  EXPECT_EQ(ReadObjectLineSums(&q, obj, 0).LstSum, Currency::FromInt(250));
}

// Both counters of a step are the database's and come back with the insert.
TEST_F(AgrRecordsTest, StepKeysComeBackFromTheInsert) {
  // Scalar hands back a single value, so both counters are joined with a comma and split again
  // below.
  const QString first = Admin->Scalar(QStringLiteral("INSERT INTO AgrHst (AgrCode, SgnDate, SqnStat) VALUES (3, '2024-01-01', 16) RETURNING HstKey || ',' || i_key"));
  const QString second = Admin->Scalar(QStringLiteral("INSERT INTO AgrHst (AgrCode, SgnDate, SqnStat) VALUES (3, '2024-02-01', 32) RETURNING HstKey || ',' || i_key"));
  // Compared as numbers, since as text "10" would sort before "9".
  EXPECT_LT(first.section(QLatin1Char(','), 0, 0).toInt(), second.section(QLatin1Char(','), 0, 0).toInt());
  EXPECT_LT(first.section(QLatin1Char(','), 1, 1).toInt(), second.section(QLatin1Char(','), 1, 1).toInt());
}

TEST_F(AgrRecordsTest, DayModelKeepsFourDecimals) {
  TObjSchRec s;
  // The cast gives null if the field has another class, and the ASSERT stops the test before the
  // pointer is used.
  auto* day = dynamic_cast<TFldFloat*>(s.FieldByName(QStringLiteral("DayMdl")));
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->Decimals(), 4);
  s.FieldByName(QStringLiteral("AgrCode"))->SetAsInteger(1);
  s.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(1);
  // Both values need all four decimals; cut to two places, 30.4375 would come back as 30.44 and
  // 8.1234 as 8.12.
  day->SetAsText(QStringLiteral("30.4375"));
  s.FieldByName(QStringLiteral("HldMdl"))->SetAsText(QStringLiteral("8.1234"));
  ASSERT_TRUE(s.Insert());
  const int key = s.FieldByName(QStringLiteral("SchKey"))->GetAsInteger();
  // Reading the columns as text checks what was stored, apart from how the record formats it; the
  // second record below checks the way back.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT DayMdl::text || ' ' || HldMdl::text FROM AgrObjSch WHERE SchKey=%1").arg(key)),
            QStringLiteral("30.4375 8.1234"));
  TObjSchRec r;
  r.FieldByName(QStringLiteral("SchKey"))->SetAsInteger(key);
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.FieldByName(QStringLiteral("DayMdl"))->GetAsText(), QStringLiteral("30.4375"));
  EXPECT_EQ(r.FieldByName(QStringLiteral("HldMdl"))->GetAsText(), QStringLiteral("8.1234"));
}

// Every record opens on its table with its key.
TEST_F(AgrRecordsTest, RecordsOpenOnTheirTables) {
  // Nothing here calls an open method: constructing a record must be enough to make it active.
  TAgrPrivRec a;
  TAgrLstShRec b;
  TAgrObjShRec c;
  TClaimRec d;
  TSuitRec e;
  TTrustRec f;
  TSealRec g;
  const std::pair<TTableRec*, const char*> recs[] = {{&a, "prvkey"}, {&b, "lstkey"}, {&c, "objkey"}, {&d, "clmkey"},
                                                     {&e, "suikey"}, {&f, "keytrs"}, {&g, "id"}};
  for (const auto& [rec, key] : recs) {
    EXPECT_TRUE(rec->Active()) << key;
    // Lower-casing makes the comparison independent of how the record spells its key.
    EXPECT_EQ(rec->PrimaryFields().toLower(), QString::fromLatin1(key));
    EXPECT_NE(rec->FindField(QString::fromLatin1(key)), nullptr) << key;
  }
  // The seal's ID is a counter the record assigns.
  g.FieldByName(QStringLiteral("TypeSeal"))->SetAsInteger(4);
  // The same record is inserted twice without clearing it, so the second insert must take a new ID
  // instead of repeating the one left in the buffer. The expected "1,2" also needs EcSeal to start
  // empty.
  ASSERT_TRUE(g.Insert());
  ASSERT_TRUE(g.Insert());
  EXPECT_EQ(Value(QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM EcSeal")), QStringLiteral("1,2"));
}

}  // namespace
