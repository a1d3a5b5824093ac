#include "AgoWrite.h"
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
  EXPECT_EQ(AddObjectProperty(1, 6, 7), 5);
}
