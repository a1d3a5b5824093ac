#include "AgoWrite.h"
#include "AmbSchema.h"
#include "AgrRecords.h"
#include "ContractsFixture.h"
#include "FldRec.h"

class AgoWriteTest : public ContractsDbTest {};

// The object and its history row are written together; a failed history row leaves no object.
TEST_F(AgoWriteTest, ObjectAndHistoryRowTogether) {
  Admin->Exec(QStringLiteral("TRUNCATE AgrObjSch RESTART IDENTITY"));
  TAgrObjRec Obj;
  TObjSchRec Sch;
  Obj.FieldByName(QStringLiteral("agrcode"))->SetAsInteger(1);
  Obj.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("Склад"));
  // No contract on the history row: the NOT NULL column refuses it.
  Sch.FieldByName(QStringLiteral("agrcode"))->Clear();
  EXPECT_FALSE(WriteObjectWithHistory(1, Obj, Sch));
  EXPECT_FALSE(Messages.isEmpty());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrObj")), QStringLiteral("0"));
  EXPECT_EQ(Obj.FieldByName(QStringLiteral("objkey"))->GetAsInteger(), 0);

  Sch.FieldByName(QStringLiteral("agrcode"))->SetAsInteger(1);
  ASSERT_TRUE(WriteObjectWithHistory(1, Obj, Sch));
  const int Key = Obj.FieldByName(QStringLiteral("objkey"))->GetAsInteger();
  EXPECT_NE(Key, 0);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(o.name || '/' || s.hstcode, ',') FROM AgrObj o "
                                         "JOIN AgrObjSch s ON s.objcode = o.objkey")),
            QStringLiteral("Склад/0"));
}

// The key of the row just added, whatever other rows come later; a property already listed is
// not added again.
TEST_F(AgoWriteTest, PropertyAddedOnceWithItsOwnKey) {
  Admin->Exec(QStringLiteral("TRUNCATE AgrObjPrp RESTART IDENTITY;"
                             "INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (9, 9, 1), (9, 9, 2)"));
  const int Key = AddObjectProperty(1, 5, 7);
  Admin->Exec(QStringLiteral("INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (9, 9, 3)"));
  EXPECT_EQ(Key, 3);
  EXPECT_EQ(AddObjectProperty(1, 5, 7), 0);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrObjPrp WHERE ObjCode=5")), QStringLiteral("1"));
  // A refused pair may spend a key: the key returned is the new row's own.
  const int Six = AddObjectProperty(1, 6, 7);
  EXPECT_EQ(Six, Admin->Scalar(QStringLiteral("SELECT AOPKey FROM AgrObjPrp WHERE ObjCode=6")).toInt());
  EXPECT_NE(Six, 0);
}

// A property is held once per object by the database itself, whichever writer comes; an older
// database's pairs written twice are cleaned when the pair becomes unique, the first row kept.
TEST_F(AgoWriteTest, PropertyPairIsUniqueAndOldDuplicatesAreCleaned) {
  Admin->Exec(QStringLiteral("TRUNCATE AgrObjPrp RESTART IDENTITY; INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (9, 9, 1)"));
  EXPECT_THROW(Admin->Exec(QStringLiteral("INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (8, 9, 1)")), std::exception);

  Admin->Exec(QStringLiteral("DROP INDEX agrobjprp_objcode_prpcode;"
                             "INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (9, 9, 1), (9, 9, 2), (9, 9, 2), (9, 8, 1), (9, 8, NULL);"
                             "DELETE FROM AmbSchemaVersion WHERE Script LIKE '999q%'"));
  EXPECT_EQ(AmbSchema::Apply(*Admin).size(), 1);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(AOPKey || ':' || ObjCode || '/' || COALESCE(PrpCode::text, '-'), ',' ORDER BY AOPKey)"
                                         " FROM AgrObjPrp")),
            QStringLiteral("1:9/1,4:9/2,6:8/1,7:8/-"));  // key 2 went to the refused pair
  EXPECT_EQ(AddObjectProperty(1, 9, 2), 0);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname='agrobjprp_objcode_prpcode'")), QStringLiteral("1"));
}
