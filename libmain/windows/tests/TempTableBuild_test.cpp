/*
 * Checks lists whose rows come from a temporary table that exists only while the list is being
 * opened. TBuiltList sends both PrepareQuery and a direct opening through one TTempTableBuild,
 * whose step creates the table and opens the list over it; the table is dropped afterwards.
 * TableExists then looks for it through a separate query on the same database name, which works
 * because a temporary table belongs to the session that made it. The last test calls
 * RunDroppingTable directly, with steps that succeed or throw.
 */
#include "GridToolsTestSupport.h"
#include "TempTableBuild.h"

#include <stdexcept>

using gridtools::GridDbTest;

namespace {

const QString kBuilt = QStringLiteral("tmp_GtBuilt");

// Whether the list's own connection still has the temporary table.
bool TableExists() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // to_regclass gives NULL for an unknown name where a plain select would fail. The name is in
  // lower case because PostgreSQL folds the unquoted tmp_GtBuilt.
  RunQueryLines(&q, true, {QStringLiteral("SELECT to_regclass('pg_temp.tmp_gtbuilt') IS NOT NULL")});
  return q.Fields(0)->AsInteger() != 0;
}

// A list over a table that each opening fills from GtDoc and drops once the list is open.
class TBuiltList : public TGridTools {
public:
  TBuiltList() : QTmp(std::make_unique<TAmbQuery>()) {
    qSelect->SetDatabaseName(CurrentDatabaseName());
    QTmp->SetDatabaseName(qSelect->DatabaseName());
    KeyFields = QStringLiteral("Code");
  }
  void PrepareQuery() override {
    FBuild.Run(QTmp.get(), kBuilt, [this] {
      // Counted before the step can fail, so a failed build counts too.
      ++Builds;
      RunQueryLines(QTmp.get(), false, {QStringLiteral("CREATE TEMP TABLE ") + kBuilt + QStringLiteral(" AS SELECT Code, Name FROM GtDoc")});
      // Thrown after the table is created, so that there is something to drop.
      if (FailBuild) throw std::runtime_error("build failed");
      TGridTools::PrepareQuery();
      // Comes back into the override below while the build is still running.
      SetQueryActive(true);
    });
  }
  void SetQueryActive(bool Active) override {
    // True sends the opening of a closed list through the build. For the call made inside the
    // build step it has to be false, or PrepareQuery would call itself without end.
    if (FBuild.OpensThroughBuild(Active, IsDataSetActive())) {
      PrepareQuery();
      return;
    }
    TGridTools::SetQueryActive(Active);
  }
  void BuildQuery() override {
    TGridTools::BuildQuery();
    qSelect->SQL().Assign({QStringLiteral("SELECT Code, Name FROM ") + kBuilt + QStringLiteral(" ORDER BY Code")});
  }
  int Builds = 0;
  bool FailBuild = false;

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FBuild;
};

class TempTableBuild : public GridDbTest {
protected:
  void Fill(int Rows) {
    Admin->Exec(QStringLiteral("INSERT INTO GtDoc (Code, Name) SELECT i, 'Документ ' || i FROM generate_series(1, %1) i").arg(Rows));
  }
};

TEST_F(TempTableBuild, EveryOpeningBuildsTheTableAndDropsItOnceTheRowsAreRead) {
  Fill(3);
  TBuiltList w;
  w.Reopen();
  ASSERT_TRUE(w.IsDataSetActive());
  EXPECT_EQ(w.GetDataSet()->RecordCount(), 3);
  EXPECT_EQ(w.Builds, 1);
  EXPECT_FALSE(TableExists());

  // Opening the closed list directly goes through the build as well.
  Admin->Exec(QStringLiteral("INSERT INTO GtDoc (Code, Name) VALUES (4, 'Ещё')"));
  w.SetQueryActive(false);
  w.SetQueryActive(true);
  ASSERT_TRUE(w.IsDataSetActive());
  // The fourth row shows that the table was filled anew and the first one not reused.
  EXPECT_EQ(w.GetDataSet()->RecordCount(), 4);
  EXPECT_EQ(w.Builds, 2);
  EXPECT_FALSE(TableExists());
}

TEST_F(TempTableBuild, AFailedBuildDropsTheTableAndTheNextOpeningBuildsAgain) {
  Fill(2);
  TBuiltList w;
  w.FailBuild = true;
  EXPECT_THROW(w.SetQueryActive(true), std::runtime_error);
  EXPECT_FALSE(w.IsDataSetActive());
  EXPECT_FALSE(TableExists());

  w.FailBuild = false;
  w.SetQueryActive(true);
  ASSERT_TRUE(w.IsDataSetActive());
  EXPECT_EQ(w.GetDataSet()->RecordCount(), 2);
  // One failed build and one good one.
  EXPECT_EQ(w.Builds, 2);
  EXPECT_FALSE(TableExists());
}

TEST_F(TempTableBuild, RunDroppingTableDropsOnEveryPathAndPassesTheStepsError) {
  struct TRow {
    const char* Name;
    bool OwnQuery;  // drop through a query of its own on the database name
    bool Fail;
  };
  const TRow rows[] = {{"given query, success", false, false},
                       {"given query, failure", false, true},
                       {"own query, success", true, false},
                       {"own query, failure", true, true}};
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Creates the table first and throws second, so the failing rows also leave a table behind for
    // RunDroppingTable.
    const auto step = [&] {
      RunQueryLines(&q, false, {QStringLiteral("CREATE TEMP TABLE ") + kBuilt + QStringLiteral(" (Code INT)")});
      if (r.Fail) throw std::runtime_error("step failed");
    };
    const auto run = [&] {
      if (r.OwnQuery) RunDroppingTable(CurrentDatabaseName(), kBuilt, step);
      else RunDroppingTable(&q, kBuilt, step);
    };
    if (r.Fail) EXPECT_THROW(run(), std::runtime_error);
    else EXPECT_NO_THROW(run());
    EXPECT_FALSE(TableExists());
  }
}

}  // namespace
