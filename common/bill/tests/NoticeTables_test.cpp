// The notice tables as the database keeps them: table ids in lower case whoever writes them.
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Sends mixed-case and upper-case table ids straight to the server as plain SQL and expects them
// back in lower case, so the folding has to happen in the database itself, on UPDATE as well as on
// INSERT.
TEST(NoticeTables, TableIdsKeptLowerCase) {
  auto admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  admin->Exec(QStringLiteral("TRUNCATE AmbNotice, AmbNoticeLst, AmbNoticeDst;"
                             "INSERT INTO AmbNotice (ID, Doc_Id, Table_Id, NumReg, SumAll) VALUES (1, 5, 'StorDoc', '1', 10.5);"
                             "INSERT INTO AmbNoticeLst (Id, HdrCode, Descr, Quantity, SumAll) VALUES (1, 1, 'line', 2, 10.5);"
                             "INSERT INTO AmbNoticeDst (Id, HdrCode, Doc_Id, Table_Id) VALUES (1, 1, 7, 'MfMoveDoc');"
                             "UPDATE AmbNotice SET Table_Id = 'MFMOVEDOC' WHERE ID = 1;"));
  // One row per table makes the bare join a single row; 10.5 reads 10.5000 since the column keeps
  // four decimals.
  EXPECT_EQ(admin->Scalar(QStringLiteral("SELECT n.Table_Id||' '||d.Table_Id||' '||l.SumAll FROM AmbNotice n, AmbNoticeDst d, AmbNoticeLst l")),
            QStringLiteral("mfmovedoc mfmovedoc 10.5000"));
  // A line needs its text.
  EXPECT_ANY_THROW(admin->Exec(QStringLiteral("INSERT INTO AmbNoticeLst (Id, HdrCode) VALUES (2, 1)")));
}

}  // namespace
