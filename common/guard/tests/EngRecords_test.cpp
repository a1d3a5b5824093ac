// The records of the technical tables on the real schema: subtree deletes of objects and loops,
// values the database gives new rows, the loop's children following its contract object.
#include "EngFixture.h"
#include "EngRecords.h"
#include "FldRec.h"
#include "QueryException.h"

namespace {

class EngRecordsTest : public EngDbTest {
protected:
  // Statement failures raised, so a refused delete shows as an exception.
  struct Raising {
    bool Saved = RaiseRecordErrors;
    Raising() { RaiseRecordErrors = true; }
    ~Raising() { RaiseRecordErrors = Saved; }
  };
  void FailDeleteOf(const QString& Table, const QString& Cond) {
    Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                               " IF %1 THEN RAISE EXCEPTION 'injected'; END IF; RETURN OLD; END $$;"
                               "CREATE TRIGGER t_fail BEFORE DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION t_fail()")
                    .arg(Cond, Table));
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON EngObj; DROP TRIGGER IF EXISTS t_fail ON EngObjApr"));
    EngDbTest::TearDown();
  }
  QString Keys(const QString& Table, const QString& Key) {
    return Scalar(QStringLiteral("SELECT string_agg(%1::text, ',' ORDER BY %1) FROM %2").arg(Key, Table));
  }
};

// Key 12's subtree at every depth; key 123 and its child, whose paths begin with the same
// digits, stay.
TEST_F(EngRecordsTest, ObjectDeleteTakesItsSubtreeOnly) {
  Object(QStringLiteral("A"), QString(), 12);
  Object(QStringLiteral("B"), QString(), 123);
  Object(QStringLiteral("A.1"), EngObjChildPath(QString(), 12), 5);
  Object(QStringLiteral("A.1.1"), EngObjChildPath(EngObjChildPath(QString(), 12), 5), 6);
  Object(QStringLiteral("B.1"), EngObjChildPath(QString(), 123), 7);
  EXPECT_EQ(EngObjChildPath(QString(), 12), QStringLiteral("      12"));

  TEngObjRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(12)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Keys(QStringLiteral("EngObj"), QStringLiteral("ObjKey")), QStringLiteral("7,123"));

  // A sub-object deletes only below itself.
  ASSERT_TRUE(rec.ReadByKey(Variant(7)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Keys(QStringLiteral("EngObj"), QStringLiteral("ObjKey")), QStringLiteral("123"));
}

// A failure on the object's own row leaves its descendants too.
TEST_F(EngRecordsTest, FailedObjectDeleteKeepsEveryRow) {
  Object(QStringLiteral("A"), QString(), 12);
  Object(QStringLiteral("A.1"), EngObjChildPath(QString(), 12), 5);
  FailDeleteOf(QStringLiteral("EngObj"), QStringLiteral("OLD.ObjKey=12"));
  TEngObjRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(12)));
  Raising raising;
  EXPECT_THROW(rec.Delete(), EQueryException);
  EXPECT_EQ(Keys(QStringLiteral("EngObj"), QStringLiteral("ObjKey")), QStringLiteral("5,12"));
}

class EngLoopTest : public EngRecordsTest {
protected:
  void SetUp() override {
    EngRecordsTest::SetUp();
    // Object 1's desk: device P > loop L > device D > loop L2 > device D2; loop M beside.
    P = Apr(1, 0, 0, 1, 0, 1, 0);
    L = Apr(1, 0, P, 2, 0, 0, 0, 10);
    D = Apr(1, 0, L, 1, 0, 1, 0, 10);
    L2 = Apr(1, 0, D, 2, 0, 0, 0, 10);
    D2 = Apr(1, 0, L2, 1, 0, 1, 0, 10);
    M = Apr(1, 0, P, 2, 0, 0, 0, 10);
    Apr(1, 0, M, 1, 0, 1, 0, 10);
    // Rows of another snapshot and of another object that name L as their parent.
    Apr(1, 5, L, 1, 0, 1, 0);
    Apr(2, 0, L, 1, 0, 1, 0);
  }
  int P = 0, L = 0, D = 0, L2 = 0, D2 = 0, M = 0;
  QString Remaining() { return Scalar(QStringLiteral("SELECT count(*) FROM EngObjApr")); }
};

TEST_F(EngLoopTest, LoopDeleteTakesItsSubtreeInItsSnapshotOnly) {
  TEngObjAprRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(L)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE AprKey IN (%1,%2,%3,%4)").arg(L).arg(D).arg(L2).arg(D2)),
            QStringLiteral("0"));
  EXPECT_EQ(Remaining(), QStringLiteral("5"));

  // A device goes alone, whatever hangs below it.
  ASSERT_TRUE(rec.ReadByKey(Variant(P)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Remaining(), QStringLiteral("4"));
}

TEST_F(EngLoopTest, FailedLoopDeleteKeepsEveryRow) {
  FailDeleteOf(QStringLiteral("EngObjApr"), QStringLiteral("OLD.AprKey=%1").arg(D2));
  TEngObjAprRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(L)));
  Raising raising;
  EXPECT_THROW(rec.Delete(), EQueryException);
  EXPECT_EQ(Remaining(), QStringLiteral("9"));
}

// A loop moved to another contract object takes its direct children along in the same save;
// a change of anything else leaves the children alone.
TEST_F(EngLoopTest, LoopChildrenFollowItsContractObject) {
  Admin->Exec(QStringLiteral("UPDATE EngObjApr SET AgrObjCode=77 WHERE AprKey=%1").arg(M + 1));
  TEngObjAprRec loop;
  ASSERT_TRUE(loop.ReadByKey(Variant(M)));
  loop.FieldByName(QStringLiteral("Comm"))->SetAsString(QStringLiteral("Шлейф 2"));
  ASSERT_TRUE(loop.Update());
  EXPECT_EQ(Int(QStringLiteral("SELECT AgrObjCode FROM EngObjApr WHERE AprKey=%1").arg(M + 1)), 77);

  ASSERT_TRUE(loop.ReadByKey(Variant(L)));
  loop.FieldByName(QStringLiteral("AgrObjCode"))->SetAsInteger(20);
  ASSERT_TRUE(loop.Update());
  EXPECT_EQ(loop.LastAgrObjCode(), 20);
  EXPECT_EQ(Int(QStringLiteral("SELECT AgrObjCode FROM EngObjApr WHERE AprKey=%1").arg(D)), 20);
  // Only direct children; the other snapshot's and object's rows naming L stay.
  EXPECT_EQ(Int(QStringLiteral("SELECT AgrObjCode FROM EngObjApr WHERE AprKey=%1").arg(D2)), 10);
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE AgrObjCode=20")), 2);
}

// Lineage and group are the new row's own key unless given; the record knows it at once.
TEST_F(EngRecordsTest, NewRowsTakeTheirKeyAsLineageAndGroup) {
  TEngObjAprRec apr;
  apr.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(1);
  ASSERT_TRUE(apr.Insert());
  const int key = apr.FieldByName(QStringLiteral("AprKey"))->GetAsInteger();
  EXPECT_GT(key, 0);
  EXPECT_EQ(apr.FieldByName(QStringLiteral("UniCode"))->GetAsInteger(), key);
  EXPECT_EQ(Int(QStringLiteral("SELECT UniCode FROM EngObjApr WHERE AprKey=%1").arg(key)), key);

  TEngObjHstRec head;
  head.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(1);
  ASSERT_TRUE(head.Insert());
  const int hst = head.FieldByName(QStringLiteral("HstKey"))->GetAsInteger();
  EXPECT_EQ(head.FieldByName(QStringLiteral("GrpCode"))->GetAsInteger(), hst);
  TEngObjHstRec child;
  child.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(1);
  child.FieldByName(QStringLiteral("GrpCode"))->SetAsInteger(hst);
  child.FieldByName(QStringLiteral("AgrCode"))->SetAsInteger(3);
  ASSERT_TRUE(child.Insert());
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjHst WHERE GrpCode=%1").arg(hst)), 2);
}

// A database whose equipment table has no FlgZoom works all the same.
TEST_F(EngRecordsTest, EquipmentWithoutZoomColumn) {
  {
    TEngObjAprRec with;
    EXPECT_TRUE(with.HasZoom());
  }
  FreeCurrentDatabase();
  Admin->Exec(QStringLiteral("ALTER TABLE EngObjApr DROP COLUMN FlgZoom"));
  amb::test::OpenCurrentOnTest();
  bool ok = false, zoom = true;
  {
    TEngObjAprRec without;
    zoom = without.HasZoom();
    without.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(1);
    ok = without.Insert();
  }
  FreeCurrentDatabase();
  Admin->Exec(QStringLiteral("ALTER TABLE EngObjApr ADD COLUMN FlgZoom SMALLINT NULL DEFAULT 0"));
  amb::test::OpenCurrentOnTest();
  EXPECT_FALSE(zoom);
  EXPECT_TRUE(ok);
}

}  // namespace
