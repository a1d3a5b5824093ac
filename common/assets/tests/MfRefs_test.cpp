#include "MfRefs.h"
#include "MfUtils.h"

#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(MfUtilsTest, MoveBudCodeByDirection) {
  struct Case {
    int FlgDir, Kr, Db, Expected;
  } cases[] = {{3, 5, 0, 5}, {3, 5, 8, 8}, {2, 0, 7, 7}, {2, 4, 7, 4}, {1, 0, 7, 0}, {1, 6, 7, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(MoveBudCode(c.FlgDir, c.Kr, c.Db), c.Expected) << c.FlgDir << ' ' << c.Kr << ' ' << c.Db;
}

TEST(MfUtilsTest, ServiceTermInYearsAndMonths) {
  struct Case {
    int Y1, M1, D1, Y2, M2, D2;
    const char* Expected;
  } cases[] = {
      {2020, 1, 15, 2022, 3, 10, "2 года, 1 мес."}, {2020, 1, 1, 2022, 1, 1, "2 года"},
      {2021, 5, 3, 2021, 5, 28, ""},               {2022, 3, 10, 2020, 1, 15, "2 года, 1 мес."},
      {2020, 3, 20, 2021, 3, 5, "11 мес."},        {2020, 11, 1, 2021, 2, 1, "3 мес."},
      {2020, 1, 1, 2021, 2, 1, "1 год, 1 мес."},   {2000, 1, 1, 2005, 1, 1, "5 лет"},
      {2000, 1, 1, 2011, 1, 1, "11 лет"},          {2000, 1, 1, 2021, 1, 1, "21 год"},
      {1990, 1, 1, 2014, 1, 1, "24 года"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ServiceTermText(TDateTime::EncodeDate(c.Y1, c.M1, c.D1), TDateTime::EncodeDate(c.Y2, c.M2, c.D2)),
              QString::fromUtf8(c.Expected))
        << c.Y1 << '-' << c.M1 << '-' << c.D1;
  EXPECT_EQ(ServiceTermText(TDateTime(), TDateTime::EncodeDate(2020, 1, 1)), QString());
}

TEST(MfUtilsTest, GroupDisplayShowsYearsWhenSet) {
  EXPECT_EQ(AmrGroupDisplayText(5, 7, QStringLiteral("Машины")), QStringLiteral("(5-7) Машины"));
  EXPECT_EQ(AmrGroupDisplayText(0, 7, QStringLiteral("Машины")), QStringLiteral("(0-7) Машины"));
  EXPECT_EQ(AmrGroupDisplayText(0, 0, QStringLiteral("Машины")), QStringLiteral("Машины"));
}

class MfRefsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE mfRefs, MfAmrGroups"));
    amb::test::OpenCurrentOnTest();
    ResetMfRefState();
  }
  void TearDown() override {
    ResetMfRefState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// The two simple code references share mfRefs but never see each other's rows.
TEST_F(MfRefsTest, CodeReferencesKeepTheirOwnSpr) {
  TMfRefClass* anl = MfAnlRef();
  TMfRefClass* eqp = MfEqpRef();
  ASSERT_TRUE(anl && eqp);
  EXPECT_EQ(anl->Spr(), 10);
  EXPECT_EQ(eqp->Spr(), 12);

  TTableRec* rec = anl->Record();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("Code"))->SetAsInteger(5);
  rec->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Анализ"));
  ASSERT_TRUE(rec->Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Spr FROM mfRefs WHERE Code = 5")), QStringLiteral("10"));

  // A cleared record still belongs to its reference.
  rec->ClearValues();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Spr"))->GetAsInteger(), 10);

  TMfRefRec probe(0);
  probe.SetRecName(QStringLiteral("mfRefs"));
  probe.CreateOn(CurrentDatabaseName());
  probe.FieldByName(QStringLiteral("Code"))->SetAsInteger(5);
  EXPECT_TRUE(anl->DuplicateExists(&probe));
  EXPECT_FALSE(eqp->DuplicateExists(&probe));

  EXPECT_TRUE(eqp->GetJoin(QStringLiteral("Eqp"), QStringLiteral("MF.EqpCode")).endsWith(QStringLiteral(" AND Eqp.Spr=12")))
      << eqp->GetJoin(QStringLiteral("Eqp"), QStringLiteral("MF.EqpCode")).toStdString();
  EXPECT_TRUE(anl->GetBaseWhere().contains(QStringLiteral("MfRef.Spr=10")));
}

// A copied row opens with its code emptied to 0 and its other values; a missing row refuses.
TEST_F(MfRefsTest, CopyStartsWithCodeZero) {
  Admin->Exec(QStringLiteral("INSERT INTO mfRefs (Spr, Code, Name, Del) VALUES (12, 7, 'Станок', 0), (10, 8, 'Чужой', 0)"));
  TGridMfRef grid;
  grid.SetRef(MfEqpRef());
  ASSERT_TRUE(grid.DataRec);
  int action = actCopy;
  grid.CheckAction(action, Variant(std::int64_t(7)));
  ASSERT_EQ(action, actCopy);
  EXPECT_EQ(grid.DataRec->FindField(QStringLiteral("Code"))->GetAsInteger(), 0);
  EXPECT_EQ(grid.DataRec->FindField(QStringLiteral("Name"))->GetAsString(), QStringLiteral("Станок"));
  EXPECT_EQ(grid.DataRec->FindField(QStringLiteral("Spr"))->GetAsInteger(), 12);
}

TEST_F(MfRefsTest, GroupReferenceRefusesDuplicateShifr) {
  Admin->Exec(QStringLiteral("INSERT INTO MfAmrGroups (Id, Shifr, Name, BegYear, EndYear) VALUES (1, '3', 'Третья', 5, 7)"));
  TMfAmrGroupRef* groups = MfAmrGroupRef();
  ASSERT_TRUE(groups);
  EXPECT_FALSE(groups->GetAllowDuplicates());
  EXPECT_TRUE(groups->GetJoin(QStringLiteral("Grp"), QStringLiteral("Shf.AmrGroup")).contains(QStringLiteral("Grp.id")));
}

}  // namespace
