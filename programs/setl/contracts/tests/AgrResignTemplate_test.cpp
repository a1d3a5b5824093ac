// Re-signing flat contracts by their type's template on the test cluster: the refusals in the
// log, the lines kept in place for a loop, the others replaced, and the contract re-signed.
#include "AgrResignTemplate.h"
#include "AmbQuery.h"
#include "ContractsFixture.h"

namespace {

class AgrResignTemplateTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(U(
        "TRUNCATE AgrObjSch, AgrObjSh, AgrObjLstSh, EngObjCluMns RESTART IDENTITY;"
        "INSERT INTO AgrObjSh (AgrCode, ObjCost, MonthTime, LstSum, TaxSum, TaxRate) VALUES (50, 900, 10, 300, 0, 0);"
        "INSERT INTO AgrObjLstSh (LstKey, AgrCode, MnsCode, LstSum, SectGrd) VALUES (501, 50, 5, 100, 'T5'), (502, 50, 6, 200, 'T6');"
        "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, CorSpr, CorCode, CurStat, HstCode, CurDate) VALUES"
        " (1, 2, 50, '1', '2025-01-02', 2, 9, 16, 7, '2025-01-01'), (2, 1, 50, '2', NULL, 2, 9, 16, 0, NULL),"
        " (3, 2, 0, '3', NULL, 2, 9, 16, 0, NULL), (4, 2, 50, '4', NULL, 2, 0, 16, 0, NULL),"
        " (5, 2, 50, '5', NULL, 0, 3, 16, 0, NULL), (6, 2, 50, '6', NULL, 2, 9, 48, 0, NULL),"
        " (7, 2, 50, '7', NULL, 2, 9, 16, 0, '2030-01-01');"
        "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, oper) VALUES (7, 1, '2025-01-01', 16, 0);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, CurStat) VALUES (10, 1, 2, 4);"
        "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (1, 10, 0, 4), (1, 10, 7, 4);"
        "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum, SectGrd) VALUES"
        " (100, 0, 1, 10, 5, 1, 1, 'old'), (101, 0, 1, 10, 8, 1, 1, 'old'), (102, 0, 1, 10, 9, 1, 1, 'old'),"
        " (100, 7, 1, 10, 5, 1, 1, 'old');"
        "SELECT setval(pg_get_serial_sequence('agrobjlst','lstkey'), 600);"
        "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (900, 33, 100), (900, 34, 102);"));
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  TAmbQuery Q;
};

TEST_F(AgrResignTemplateTest, RefusalsAreLogged) {
  const struct {
    int Key;
    const char* Line;
  } cases[] = {
      {2, "Договор № 2 - не квартирный"},
      {3, "Договор № 3 - не определен тип"},
      {4, "Договор № 4 - не определен собственник"},
      {5, "Договор № 5 - собственник не из справочника"},
      {6, "Договор № 6 - расторгнут"},
      {7, "Договор № 7 - есть более позднее изменение"},
  };
  for (const auto& c : cases) {
    QString line;
    // One signing date serves all the rows: of these contracts only number 7, with CurDate
    // 2030-01-01, is already past 2026-01-01.
    EXPECT_FALSE(ResignByTemplate(&Q, c.Key, TDateTime::EncodeDate(2026, 1, 1), 0, QString(), line)) << c.Key;
    EXPECT_EQ(line, U(c.Line)) << c.Key;
  }
  // The seeded step 7 is still the only one, so no refusal opened a step.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrHst")), U("1"));
}

TEST_F(AgrResignTemplateTest, LoopLinesKeptInPlaceOthersReplaced) {
  QString line;
  EXPECT_TRUE(ResignByTemplate(&Q, 1, TDateTime::EncodeDate(2026, 1, 1), 0, U("по шаблону"), line));
  // The date in the log line is the contract's BegDate, 2025-01-02, and not the signing date
  // passed in.
  EXPECT_EQ(line, U("Договор № 1 от 02.01.2025"));
  // The loop's line of a kind the template has keeps its key; the rest comes from the template
  // (the signing then marks their states).
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(CASE WHEN LstKey=100 THEN 'key100' ELSE 'new' END||':'||MnsCode||':'||LstSum::int||':'||SectGrd,"
                            " ',' ORDER BY MnsCode) FROM AgrObjLst WHERE AgrCode=1 AND HstCode=0")),
            U("key100:5:100:T5,new:6:200:T6"));
  EXPECT_EQ(Admin->Scalar(U("SELECT ObjCost::int||'/'||MonthTime FROM AgrObjSch WHERE AgrCode=1 AND HstCode=0")), U("900/10"));
  // 300 is 100 + 200, the sums of the two template lines.
  EXPECT_EQ(Admin->Scalar(U("SELECT ObjSum::int FROM AgrHdr WHERE AgrKey=1")), U("300"));
  // Re-signed: a new step in force.
  EXPECT_NE(Admin->Scalar(U("SELECT HstCode FROM AgrHdr WHERE AgrKey=1")), U("7"));
  // Q still holds its connection here, so a temporary table the call had not dropped would show
  // up.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_tables WHERE tablename='tmp_agrlst'")), U("0"));
}

// A signing that fails leaves the pending copy as it was: the rewrite and the signing are one.
TEST_F(AgrResignTemplateTest, AFailedSigningKeepsThePendingCopy) {
  // The trigger fires when the new step is inserted, so the signing breaks inside the database and
  // not at one of the refusals: the call throws where a refusal would return false.
  Admin->Exec(U("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                "CREATE TRIGGER t_fail BEFORE INSERT ON AgrHst FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  QString line;
  EXPECT_ANY_THROW(ResignByTemplate(&Q, 1, TDateTime::EncodeDate(2026, 1, 1), 0, QString(), line));
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(LstKey||':'||SectGrd, ',' ORDER BY LstKey) FROM AgrObjLst WHERE AgrCode=1 AND HstCode=0")),
            U("100:old,101:old,102:old"));
  // ObjSum is not seeded and reads as 0; a rewrite that survived the failure would show 300.
  EXPECT_EQ(Admin->Scalar(U("SELECT COALESCE(ObjSum::int,0)||'/'||HstCode FROM AgrHdr WHERE AgrKey=1")), U("0/7"));
  // The trigger goes first, because PostgreSQL refuses to drop a function that a trigger still
  // uses.
  Admin->Exec(U("DROP TRIGGER t_fail ON AgrHst; DROP FUNCTION t_fail();"));
}

}  // namespace
