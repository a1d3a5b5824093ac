// The copy of a contract on the test cluster: what travels as pending edits, from which step,
// and a failure that leaves nothing behind.
#include "AgrCopy.h"
#include "AgrRecords.h"
#include "ContractsFixture.h"
#include "FldRec.h"

namespace {

class AgrCopyTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(U(
        "TRUNCATE AgrObjSch, AgrObjPrp, EngObjCluMns, AgrTrust, AgrPrvlg, AgrParValue RESTART IDENTITY;"
        // 1 signed in step 7, 2 never signed, 3 with every object terminated.
        "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, CurStat, HstCode, SgnDate, CurDate) VALUES"
        " (1, 1, 4501, '1', 16, 7, '2025-01-10', '2025-01-10'), (2, 1, 4501, '2', 0, 0, NULL, NULL),"
        " (3, 2, 4502, '3', 48, 9, '2024-01-10', '2024-06-01');"
        "SELECT setval(pg_get_serial_sequence('agrhdr','agrkey'), 3);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName, CurStat, SgnDate) VALUES"
        " (10, 1, 1, 'Склад', 4, '2025-01-10'), (11, 1, 1, 'Снятый', 12, '2025-01-10'), (20, 2, 1, 'Магазин', 0, NULL),"
        " (30, 3, 2, 'Квартира', 12, '2024-01-10');"
        "SELECT setval(pg_get_serial_sequence('agrobj','objkey'), 30);"
        "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum) VALUES"
        " (100, 7, 1, 10, 5, 1, 10), (100, 0, 1, 10, 6, 0, 12), (101, 7, 1, 11, 5, 3, 1), (200, 0, 2, 20, 8, 0, 4);"
        "SELECT setval(pg_get_serial_sequence('agrobjlst','lstkey'), 200);"
        "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Oper, SqnStat, SgnDate, LstSum, Phone) VALUES"
        " (1, 10, 7, 1, 4, '2025-01-10', 10, 'сигнал'), (1, 10, 0, 0, 0, NULL, 12, 'новый'), (2, 20, 0, 0, 0, NULL, 4, 'м');"
        "INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (1, 10, 3), (1, 10, 4);"
        "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (500, 0, 10), (501, 77, 10), (502, NULL, 10);"
        "INSERT INTO AgrTrust (AgrCode, TrsKind, Name) VALUES (1, 2, 'Орлов'), (3, 1, 'Соколова');"
        "INSERT INTO AgrPrvlg (AgrCode, PrvCode, DocNum) VALUES (3, 4501, 'У-1');"
        "INSERT INTO AgrParValue (AgrCode, ParName, ParValue, Agr_ID) VALUES (1, 'СРОК', '12', 0), (1, 'ИСК', 'x', 4), (3, 'СРОК', '6', 0);"));
  }
  // After a successful copy the record passed in must hold the new contract's key, so a caller
  // goes on with the copy and not with the source.
  int Copy(int Key) {
    TAgrHRec rec(CurrentDatabaseName());
    EXPECT_TRUE(rec.ReadByKey(Variant(std::int64_t(Key))));
    const int copy = CopyAgreement(Key, &rec);
    if (copy > 0) {
      EXPECT_EQ(FieldIntOf(&rec, U("AgrKey")), copy);
    }
    return copy;
  }
  // QString::arg replaces every %1 in the text, so a query may name the contract more than once.
  QString Of(int Agr, const char* Sql) { return Admin->Scalar(QString::fromUtf8(Sql).arg(Agr)); }
};

TEST_F(AgrCopyTest, PendingEditsOfTheCurrentStep) {
  // Contract 1 is at step 7, so its copy takes the line with code 5 and the terms "сигнал", while
  // the pending code 6 and "новый" stay behind. Contract 2 is at step 0 and its pending rows are
  // the ones copied. Contract 3 has no object left to copy but still passes on its person,
  // privilege and value. The value "ИСК" is left out because its Agr_ID is 4 and not 0.
  const struct {
    const char* Name;
    int Old;
    const char* Objects, *Lines, *Terms, *Props, *Links, *People, *Values;
  } cases[] = {
      {"signed: its current step", 1, "Склад:0", "5:0:0:10.0000", "0:0:0:сигнал", "3,4", "500:0,502:", "Орлов/", "СРОК=12"},
      {"never signed: its pending lines", 2, "Магазин:0", "8:0:0:4.0000", "0:0:0:м", "", "", "/", ""},
      {"every object terminated", 3, "", "", "", "", "", "Соколова/У-1", "СРОК=6"},
  };
  for (const auto& c : cases) {
    const int k = Copy(c.Old);
    // The sequence stood at 3, so a new contract's key is at least 4.
    ASSERT_GT(k, 3) << c.Name;
    // The expected text is built from the old row: status and step go back to 0, both dates are
    // empty, the type is kept and the begin date is today.
    EXPECT_EQ(Of(k, "SELECT CurStat||'/'||HstCode||'/'||COALESCE(SgnDate::text,'-')||'/'||COALESCE(CurDate::text,'-')||'/'||TypeCode"
                    "||'/'||(BegDate::date=CURRENT_DATE) FROM AgrHdr WHERE AgrKey=%1"),
              Of(c.Old, "SELECT '0/0/-/-/'||TypeCode||'/true' FROM AgrHdr WHERE AgrKey=%1"))
        << c.Name;
    EXPECT_EQ(Of(k, "SELECT string_agg(ObjName||':'||CurStat, ',' ORDER BY ObjKey) FROM AgrObj WHERE AgrCode=%1"), U(c.Objects)) << c.Name;
    EXPECT_EQ(Of(k, "SELECT string_agg(MnsCode||':'||HstCode||':'||SqnStat||':'||LstSum, ',') FROM AgrObjLst WHERE AgrCode=%1"),
              U(c.Lines))
        << c.Name;
    // Joining text with NULL gives NULL, and string_agg skips it. The COALESCE keeps a row without
    // a date in the result, while a date that was wrongly copied would show up after the phone.
    EXPECT_EQ(Of(k, "SELECT string_agg(HstCode||':'||Oper||':'||SqnStat||':'||Phone||COALESCE(SgnDate::text,''), ',') FROM AgrObjSch"
                    " WHERE AgrCode=%1"),
              U(c.Terms))
        << c.Name;
    EXPECT_EQ(Of(k, "SELECT string_agg(PrpCode::text, ',' ORDER BY PrpCode) FROM AgrObjPrp WHERE AgrCode=%1"), U(c.Props)) << c.Name;
    // The links are found through the copy's own objects, so a link still pointing at the old
    // object would be missed and fail the comparison.
    EXPECT_EQ(Of(k, "SELECT string_agg(m.EngObjCode||':'||COALESCE(m.EngCluCode::text,''), ',' ORDER BY m.EngObjCode) FROM EngObjCluMns m"
                    " JOIN AgrObj o ON o.ObjKey=m.AgrObjLstCode WHERE o.AgrCode=%1"),
              U(c.Links))
        << c.Name;
    // Each half has its own COALESCE, as a contract without people would otherwise turn the whole
    // text into NULL; contract 2 gives just "/".
    EXPECT_EQ(Of(k, "SELECT COALESCE((SELECT string_agg(Name, ',') FROM AgrTrust WHERE AgrCode=%1),'')||'/'||"
                    "COALESCE((SELECT string_agg(DocNum, ',') FROM AgrPrvlg WHERE AgrCode=%1),'')"),
              U(c.People))
        << c.Name;
    EXPECT_EQ(Of(k, "SELECT string_agg(ParName||'='||ParValue, ',') FROM AgrParValue WHERE AgrCode=%1"), U(c.Values)) << c.Name;
  }
  // The old contracts are untouched.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrObjLst WHERE AgrCode IN (1,2)")), U("4"));
  EXPECT_EQ(Admin->Scalar(U("SELECT CurStat||'/'||HstCode FROM AgrHdr WHERE AgrKey=1")), U("16/7"));
}

TEST_F(AgrCopyTest, AFailureWritesNothing) {
  // Contract 1 has two properties, so its copy is bound to reach this trigger and fail there.
  Admin->Exec(U("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                "CREATE TRIGGER t_fail BEFORE INSERT ON AgrObjPrp FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  // Compared again after the failed copy: a header, object, line or person written before the
  // error must have been rolled back.
  const QString before = Admin->Scalar(U("SELECT (SELECT count(*) FROM AgrHdr)||'/'||(SELECT count(*) FROM AgrObj)||'/'||"
                                         "(SELECT count(*) FROM AgrObjLst)||'/'||(SELECT count(*) FROM AgrTrust)"));
  TAgrHRec rec(CurrentDatabaseName());
  ASSERT_TRUE(rec.ReadByKey(Variant(std::int64_t(1))));
  EXPECT_EQ(CopyAgreement(1, &rec), -1);
  // The caller's record is also back at the source, with key 1 and step 7, and not left with a key
  // that was never stored.
  EXPECT_EQ(FieldIntOf(&rec, U("AgrKey")), 1);
  EXPECT_EQ(FieldIntOf(&rec, U("HstCode")), 7);
  EXPECT_FALSE(Messages.isEmpty());
  EXPECT_EQ(Admin->Scalar(U("SELECT (SELECT count(*) FROM AgrHdr)||'/'||(SELECT count(*) FROM AgrObj)||'/'||"
                            "(SELECT count(*) FROM AgrObjLst)||'/'||(SELECT count(*) FROM AgrTrust)")),
            before);
  // The trigger depends on the function, so it has to be dropped first.
  Admin->Exec(U("DROP TRIGGER t_fail ON AgrObjPrp; DROP FUNCTION t_fail();"));
}

}  // namespace
