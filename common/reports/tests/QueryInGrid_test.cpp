// The plain query grid: the caller's query shown read-only with its caption, and still open
// afterwards.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridPrintParms.h"
#include "GridTools.h"
#include "LibMainHooks.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "QueryInGrid.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryInGrid, ShowsTheCallersQuery) {
  amb::test::OpenCurrentOnTest();
  InstallLibMainHooks();
  InstallPrintHooks();
  TCustomArm arm;
  arm.SetAsCurrent();
  // Without printers the PDF file printer takes the jobs without a word.
  amb::test::ScriptedPrompter prompter;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT n, n * 2 AS twice FROM generate_series(1, 3) n")});
  RunQuery(&q, true);
  bool shown = false;
  // The hook captures the test's locals by reference, so it is set before ShowQueryInGrid and
  // cleared right after it, while they still live.
  QueryInGridHooks::Shown = [&](TGridTools& W) {
    shown = true;
    EXPECT_EQ(W.windowTitle(), QString::fromUtf8("Выписка из лицевого счета"));
    EXPECT_EQ(W.GetDataSet(), &q);
    EXPECT_EQ(W.GetRecordCount(), 3);
    for (int a : {actAdd, actChange, actDelete, actCopy}) EXPECT_FALSE(InActionSet(a, W.Actions)) << a;
    auto* parms = dynamic_cast<TGridPrintParms*>(W.PrintParms);
    // ASSERT_NE leaves only the lambda on failure, which keeps the two reads below off a null
    // pointer; the test body itself goes on.
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(parms->DrawingType, 2);
    EXPECT_FALSE(parms->Totals.Enabled);
  };
  ShowQueryInGrid(&q, QString::fromUtf8("Выписка из лицевого счета"));
  QueryInGridHooks::Shown = nullptr;
  // The grid expectations sit inside the hook, so without this flag a grid that never opened would
  // pass the test unnoticed.
  EXPECT_TRUE(shown);
  // The query belongs to the caller, so showing it must not close it.
  EXPECT_TRUE(q.Active());
  FreeCurrentDatabase();
}

}  // namespace
