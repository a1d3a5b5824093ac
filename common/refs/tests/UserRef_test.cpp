// The users' reference and the texts that show who changed a row.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "UserRef.h"

#include <gtest/gtest.h>

namespace {

TEST(UserRefTest, UserText) {
  ResetUserRefState();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // The three users differ in how ShrName relates to Comm: different, the same, and empty.
  admin.Exec(QString::fromUtf8("DELETE FROM UsrList WHERE UsrCode BETWEEN 9001 AND 9003;"
                               "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES"
                               " (9001, 'u9001', 'Ив', 'Иванов И.И.'), (9002, 'u9002', 'Пет', 'Пет'),"
                               " (9003, 'u9003', '', 'Сидоров С.С.');"));
  amb::test::OpenCurrentOnTest();
  // A short name goes in brackets before the comment only when it adds something: 9001 gives "(Ив)
  // Иванов И.И.", while 9002, where both are "Пет", gives it once. An unknown code gives an empty
  // text.
  const struct {
    int Code;
    const char* Want;
  } cases[] = {{9001, "(Ив) Иванов И.И."}, {9002, "Пет"}, {9003, "Сидоров С.С."}, {9999, ""}};
  for (const auto& c : cases) EXPECT_EQ(UserText(c.Code), QString::fromUtf8(c.Want)) << c.Code;
  EXPECT_EQ(DateAndUserText(9999, TDateTime()), QString());
  EXPECT_EQ(DateAndUserText(9002, TDateTime()), QString::fromUtf8("Пет"));
  // Only the ending is compared, so the test does not depend on how the date is written.
  EXPECT_TRUE(DateAndUserText(9002, TDateTime(45000)).endsWith(QString::fromUtf8(" Пет")));

  // Logins compare ignoring case; the own row does not count.
  EXPECT_TRUE(UserLoginUsed(QStringLiteral("U9001"), 9002));
  EXPECT_FALSE(UserLoginUsed(QStringLiteral("U9001"), 9001));
  EXPECT_FALSE(UserLoginUsed(QStringLiteral("u9999"), 0));

  // A deleted user leaves no rights rows.
  admin.Exec(QStringLiteral("INSERT INTO UsrRights (usr, defcode, value) VALUES (9001, 1, 'x'), (9002, 1, 'y')"));
  // Places the reference's record on the user, and the Delete below acts on that row.
  ASSERT_TRUE(FindUser(9001));
  EXPECT_TRUE(UserRef()->Record()->Delete());
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(usr::text, ',') FROM UsrRights WHERE usr BETWEEN 9001 AND 9003")),
            QStringLiteral("9002"));
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM UsrList WHERE UsrCode=9001")), QStringLiteral("0"));
  // The tables are not truncated here, so the test removes its own rows.
  admin.Exec(QStringLiteral("DELETE FROM UsrRights WHERE usr BETWEEN 9001 AND 9003;"
                            "DELETE FROM UsrList WHERE UsrCode BETWEEN 9001 AND 9003"));
  ResetUserRefState();
  FreeCurrentDatabase();
}

}  // namespace
