// The accounting schema and the entry record on the real database.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "PgConnection.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Tests the entry record TProvRec and the tables beneath it on a real database. AddEntry writes
// through the record on the current database, Scalar reads the stored row back on that same
// database, and Admin changes rows past the record through its own connection, as another writer
// would. Expected values are therefore mostly compared with the row rather than with the object
// that wrote it. SetUp chooses chart P1, which new entries must carry. PrintTo makes googletest
// show a QString as quoted text when a check fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ProvRecTest : public ::testing::Test {
protected:
  // The chart is chosen last, once the state left by an earlier test is reset and the database is
  // open.
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, true, {Sql});
    return q.IsEmpty() ? QStringLiteral("<none>") : q.Fields(0)->AsString();
  }
  // A new entry with the given source; its key.
  int AddEntry(const QString& TableId, int DocId, const QString& Database = QString()) {
    TProvRec rec(Database);
    // Clearing comes before the assignments, so the entry holds only the values set here and
    // whatever Insert adds.
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("Deb"))->SetAsString(QStringLiteral("101.11"));
    rec.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("201.01"));
    rec.FieldByName(QStringLiteral("SumPrv"))->SetAsString(QStringLiteral("100.25"));
    rec.FieldByName(QStringLiteral("Table_Id"))->SetAsString(TableId);
    rec.FieldByName(QStringLiteral("Doc_Id"))->SetAsInteger(DocId);
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // cannot stand in a function returning int.
    EXPECT_TRUE(rec.Insert());
    // The key is generated while inserting and is read from the same record; callers check that it
    // is above zero.
    return rec.FieldByName(QStringLiteral("KeyProv"))->GetAsInteger();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(ProvRecTest, SchemaKeepsTableIdsLowerAndPathsByteOrdered) {
  // Written in mixed case by plain SQL, so the lower case read below must come from the schema and
  // not from TProvRec.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, HTable_Id, Doc_Id) VALUES ('PayTax', 'BILL', 5);"
                             "INSERT INTO BuhOperDoc (Table_Id, HTable_Id) VALUES ('StorDoc', 'StorDoc');"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Table_Id || '/' || HTable_Id FROM BUHPROV WHERE Doc_Id=5")), QStringLiteral("paytax/bill"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Table_Id || '/' || HTable_Id FROM BuhOperDoc")), QStringLiteral("stordoc/stordoc"));
  // An update has to lower the id as well as an insert: 'Pay' is read back as 'pay'.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET Table_Id='Pay' WHERE Doc_Id=5"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Table_Id FROM BUHPROV WHERE Doc_Id=5")), QStringLiteral("pay"));
  // Every account path column compares byte-wise.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT c.collname, ',') FROM pg_attribute a JOIN pg_collation c ON c.oid=a.attcollation"
                                  " WHERE a.attname IN ('path','deb','cre') AND a.attrelid IN ('buhprov'::regclass, 'buhplan'::regclass,"
                                  " 'buhost'::regclass, 'buhdoper'::regclass, 'buhprvrule'::regclass, 'buhzho'::regclass)")),
            QStringLiteral("C"));
  // The names are sorted to give a fixed order. A new index whose name starts with buhprovby has
  // to be added to this list.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE tablename='buhprov'"
                                  " AND indexname LIKE 'buhprovby%'")),
            QStringLiteral("buhprovbycre,buhprovbydate,buhprovbydeb,buhprovbydoc,buhprovbyhdoc"));
  // Adding or dropping a column of this table changes the count, so the number has to follow the
  // schema.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_name='buhsetanispbud' AND column_name<>'plan_id'")),
            QStringLiteral("32"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name='buhprov' AND column_name='value'")),
            QStringLiteral("numeric"));
}

// Each case: the source the writer gives, and the entry as stored ("#" is the entry's key).
TEST_F(ProvRecTest, EntryPointsToItsSourceOrItself) {
  struct Case {
    const char* TableId;
    int DocId;
    const char* Stored;  // Table_Id/Doc_Id/HTable_Id/HDoc_Id
  };
  // Without a document number the entry's own key takes its place, while a given table id is kept
  // in lower case. If the new key is 41, {"PayTax", 0} must be stored as "paytax/41/paytax/41".
  // The second pair repeats the first, as AddEntry sets no header source.
  const Case cases[] = {{"", 0, "/#//#"}, {"Pay", 17, "pay/17/pay/17"}, {"PayTax", 0, "paytax/#/paytax/#"}};
  for (const Case& c : cases) {
    const int key = AddEntry(QString::fromUtf8(c.TableId), c.DocId);
    ASSERT_GT(key, 0);
    const QString expected = QString::fromUtf8(c.Stored).replace(QLatin1Char('#'), QString::number(key));
    // COALESCE is needed for the two ids because in SQL a null operand turns the whole
    // concatenation into null.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(Table_Id,'')||'/'||Doc_Id||'/'||COALESCE(HTable_Id,'')||'/'||HDoc_Id FROM BUHPROV"
                                    " WHERE KeyProv=") + QString::number(key)),
              expected)
        << c.TableId;
    // The record holds what the row holds.
    TProvRec rec;
    // Read into a fresh record, so the values compared come from the database and not from what
    // Insert left in memory.
    ASSERT_TRUE(rec.ReadByKey(Variant(key)));
    EXPECT_EQ(rec.FieldByName(QStringLiteral("Table_Id"))->GetAsString() + QLatin1Char('/') + rec.FieldByName(QStringLiteral("Doc_Id"))->GetAsString() +
                  QLatin1Char('/') + rec.FieldByName(QStringLiteral("HTable_Id"))->GetAsString() + QLatin1Char('/') +
                  rec.FieldByName(QStringLiteral("HDoc_Id"))->GetAsString(),
              expected);
    EXPECT_EQ(rec.FieldByName(QStringLiteral("Plan_Id"))->GetAsString().trimmed(), QStringLiteral("P1"));
    // The text form also shows the column's four decimals: 100.25 comes back as 100.2500.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPrv::text FROM BUHPROV WHERE KeyProv=") + QString::number(key)), QStringLiteral("100.2500"));
    EXPECT_FALSE(rec.FieldByName(QStringLiteral("ChgDate"))->IsNull());
  }
  // Looks at the whole table and counts a null as zero, so no entry may be left without a document
  // number.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE COALESCE(Doc_Id,0)=0")), QStringLiteral("0"));
}

TEST_F(ProvRecTest, UnchangedSaveKeepsAuthorAndChangeTime) {
  const int key = AddEntry(QStringLiteral("Pay"), 3);
  const QString where = QStringLiteral(" WHERE KeyProv=") + QString::number(key);
  // Plants a stamp that the test's own login and the present time would not produce, so any
  // rewriting of it shows.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET Shuser='other', UserID=999, ChgDate='2001-02-03 04:05:06', ExeId=77") + where);
  const QString stamp = QStringLiteral("SELECT Shuser||'/'||UserID||'/'||to_char(ChgDate,'YYYY-MM-DD HH24:MI:SS')||'/'||ExeId FROM BUHPROV") + where;
  const QString before = Scalar(stamp);
  TProvRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(key)));
  // Nothing was changed since the read, so the update must succeed and still leave all four stamp
  // columns alone.
  ASSERT_TRUE(rec.Update());
  EXPECT_EQ(Scalar(stamp), before);
  // A real change takes the writer's stamp.
  rec.FieldByName(QStringLiteral("Comm"))->SetAsString(U("Оплата"));
  ASSERT_TRUE(rec.Update());
  EXPECT_NE(Scalar(QStringLiteral("SELECT Shuser FROM BUHPROV") + where), QStringLiteral("other"));
  EXPECT_NE(Scalar(QStringLiteral("SELECT UserID FROM BUHPROV") + where), QStringLiteral("999"));
  EXPECT_NE(Scalar(QStringLiteral("SELECT to_char(ChgDate,'YYYY') FROM BUHPROV") + where), QStringLiteral("2001"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM BUHPROV") + where), U("Оплата"));
}

// An older entries table without the change columns still takes entries.
TEST_F(ProvRecTest, TableWithoutOptionalColumnsTakesEntries) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  // PostgreSQL looks in the temporary schema first, so on this session the plain name BUHPROV now
  // means this table, and the record uses it unaware. It has no ChgDate, UserID or ExeId, and no
  // triggers.
  RunQueryLines(&q, false, {QStringLiteral("CREATE TEMP TABLE BUHPROV (KeyProv INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
                                           " Plan_Id VARCHAR(8), Place VARCHAR(8), Shuser VARCHAR(8), DateReg TIMESTAMP(0), Deb VARCHAR(30),"
                                           " Cre VARCHAR(30), SumPrv NUMERIC(19,4), Comm VARCHAR(255), Table_Id VARCHAR(30), Doc_Id INTEGER,"
                                           " HTable_Id VARCHAR(30), HDoc_Id INTEGER)")});
  const int key = AddEntry(QString(), 0);
  ASSERT_GT(key, 0);
  // With no trigger on the temporary table, the key can have reached Doc_Id and HDoc_Id only
  // through the record's Insert.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Doc_Id||'/'||HDoc_Id FROM pg_temp.buhprov WHERE KeyProv=") + QString::number(key)),
            QString::number(key) + QLatin1Char('/') + QString::number(key));
  TProvRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(key)));
  // Both answers must follow the columns of the table actually read, and the update below must
  // then do without them.
  EXPECT_FALSE(HasChangeLogFields(rec));
  EXPECT_FALSE(HasExeIdField(rec));
  rec.FieldByName(QStringLiteral("Comm"))->SetAsString(QStringLiteral("x"));
  EXPECT_TRUE(rec.Update());
  // Once the temporary table is gone, the plain name reaches the real entries table again on this
  // session.
  RunQueryLines(&q, false, {QStringLiteral("DROP TABLE pg_temp.buhprov")});
}

}  // namespace
