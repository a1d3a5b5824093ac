// The contract workstation's probes of optional tables and columns: asked once, then kept.
#include "ContractsFixture.h"
#include "GrdArm.h"

namespace {

using GrdArmTest = ContractsDbTest;

TEST_F(GrdArmTest, ProbesAreAskedOnceAndKept) {
  Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS AgrExpRec; DROP TABLE IF EXISTS AgrTarif"));
  TGrdArm arm;
  EXPECT_FALSE(arm.HasAgrExpRec());
  EXPECT_FALSE(HasAgrTarif());
  EXPECT_TRUE(arm.HasCostOrder());
  EXPECT_TRUE(arm.HasTrustMobilePhone());
  EXPECT_TRUE(arm.HasTrustRelate());
  Admin->Exec(QStringLiteral("CREATE TABLE AgrExpRec (AgrCode INT); CREATE TABLE AgrTarif (Code INT);"
                             "ALTER TABLE AgrHdr DROP COLUMN CostOrder; ALTER TABLE AgrTrust DROP COLUMN MobilePhone"));
  // The workstation keeps its first answers; the tariff table is asked each time.
  EXPECT_FALSE(arm.HasAgrExpRec());
  EXPECT_TRUE(arm.HasCostOrder());
  EXPECT_TRUE(arm.HasTrustMobilePhone());
  EXPECT_TRUE(HasAgrTarif());
  // A new workstation asks again (the record layer keeps the columns it read for the process).
  TGrdArm next;
  EXPECT_TRUE(next.HasAgrExpRec());
}

}  // namespace
