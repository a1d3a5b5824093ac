// Reference 1434: the districts are chosen and viewed only, whatever the user's rights.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "ClrRef.h"
#include "DataSet.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefRegList.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ClrRefTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetClrRefState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The delete comes first so that a rerun on the same test database does not add to or collide
    // with rows left from before. The tests below rely on these exact rows: code 20 is looked up
    // by key, and the grid must count three.
    Admin->Exec(QString::fromUtf8("DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES"
                                  " (1, 'Центральный'), (2, 'Нагорный'), (20, 'Город');"));
    amb::test::OpenCurrentOnTest();
    // TearDown does not free the form list, so a later test in the same process finds it and skips
    // the creation.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  void TearDown() override {
    ResetClrRefState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(ClrRefTest, RegisteredAsRegionWithItsRoles) {
  const TRefRegItem* item = RefRegList().FindByNumber(kClrRegionRef);
  ASSERT_NE(item, nullptr);
  TClrRegionRef* ref = ClrRegionRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetCaption(), QString::fromUtf8("Районы"));
  EXPECT_EQ(ref->FieldName(RefRoleCode).toLower(), QStringLiteral("code"));
  // Code and Shifr are two roles served by one column, so both must resolve to "code".
  // Lower-casing keeps the check independent of how the column name is spelled.
  EXPECT_EQ(ref->FieldName(RefRoleShifr).toLower(), QStringLiteral("code"));
  EXPECT_EQ(ref->FieldName(RefRoleName).toLower(), QStringLiteral("name"));
  EXPECT_EQ(ref->GetFieldCaption(RefRoleShifr), QString::fromUtf8("Код"));
  EXPECT_EQ(ref->GetFieldCaption(RefRoleName), QString::fromUtf8("Наименование"));
  ASSERT_TRUE(ref->ReadByCode(Variant(20)));
  EXPECT_EQ(ref->GetFieldValue(RefRoleName).ToString(), QString::fromUtf8("Город"));
}

// Even full access gives only the viewing commands.
TEST_F(ClrRefTest, ListOffersNoAddChangeDeleteOrCopy) {
  TClrRegionRef* ref = ClrRegionRef();
  ref->SetAccessLevel(4);
  TActionSet rights;
  ref->GetRights(rights);
  for (int a : {actAdd, actChange, actDelete, actCopy}) EXPECT_FALSE(rights.test(size_t(a))) << a;
  EXPECT_TRUE(rights.test(size_t(actView)));

  TGridSpr w;
  w.SetRef(ref);
  w.resize(600, 300);
  w.show();
  // The shown window gets its pending events handled here, before its data set is examined.
  QApplication::processEvents();
  ASSERT_TRUE(w.GetDataSet() && w.GetDataSet()->Active());
  EXPECT_EQ(w.GetRecordCount(), 3);
  for (int a : {actAdd, actChange, actDelete, actCopy}) {
    QObject* control = w.FindActionControl(a);
    // A command may have no control, or have one that is unavailable. Either counts as not
    // offered.
    EXPECT_TRUE(!control || !w.IsCommandAvailable(control)) << a;
  }
}

}  // namespace
