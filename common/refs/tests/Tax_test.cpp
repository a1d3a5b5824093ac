// Taxes: the rule's argument check and the writer's stamp.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "SessionSettings.h"
#include "Tax.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(TaxTest, ArgumentFitsOperation) {
  // Only division looks at the argument: "/" refuses 0 and takes 2, while the other operations,
  // the blank one included, accept 0.
  const struct {
    const char* Op;
    double Arg;
    bool Valid;
  } cases[] = {{"/", 0, false}, {"/", 2, true}, {"*", 0, true}, {"%", 0, true}, {" ", 0, true}, {"=", 0, true}};
  for (const auto& c : cases) EXPECT_EQ(TaxArgumentValid(QLatin1String(c.Op), c.Arg), c.Valid) << c.Op << c.Arg;
}

TEST(TaxTest, WritesStampLoginAndPlace) {
  ResetTaxState();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // Leaves the table empty, so the later queries need no WHERE: the inserted row is the only one.
  admin.Exec(QStringLiteral("TRUNCATE Tax"));
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  // The place is shared by the whole process, so it is kept here and put back at the end.
  const QString oldPlace = CurrentPlace();
  SetCurrentPlace(QStringLiteral("P7"));
  TTaxRefClass* ref = TaxRef();
  ASSERT_NE(ref, nullptr);
  TTableRec* rec = ref->Record();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("N1"));
  rec->FieldByName(QStringLiteral("Operation"))->SetAsString(QStringLiteral("%"));
  EXPECT_TRUE(rec->Insert());
  // concat_ws leaves out NULLs, so a missing stamp would shorten the text and fail the comparison.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT concat_ws('|', shifr, Shuser, Place) FROM Tax")),
            QStringLiteral("N1|") + db->LoginName() + QStringLiteral("|P7"));
  // The stamps are wiped through the other connection, so finding them again proves that Update
  // wrote them, not just Insert.
  admin.Exec(QStringLiteral("UPDATE Tax SET Shuser=NULL, Place=NULL"));
  EXPECT_TRUE(rec->Update());
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT concat_ws('|', Shuser, Place) FROM Tax")),
            db->LoginName() + QStringLiteral("|P7"));
  SetCurrentPlace(oldPlace);
  ResetTaxState();
  FreeCurrentDatabase();
}

}  // namespace
