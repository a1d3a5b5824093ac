// The free keys on one fixture of every case: sound and unreserved cross-connections only,
// the latest holdings of a pair and their states, holdings without states, and the date.
#include "DataSet.h"
#include "EngFixture.h"
#include "FltNumeric.h"
#include "DBFlt.h"
#include "GridCrsEmpty.h"
#include "GuiTest.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {

class GridCrsEmptyTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U("TRUNCATE EngCross RESTART IDENTITY;"
                  "INSERT INTO EngCross (PswCode, Clue, FlgErr, FlgRez) VALUES (1,1,0,0), (1,2,1,0), (1,3,NULL,1), (1,4,0,0), (1,5,0,0),"
                  " (1,6,0,0), (1,7,0,0), (1,8,0,0), (2,1,0,0);"
                  "INSERT INTO EngObj (ObjKey, Name) VALUES (1, 'А'), (2, 'Б');"
                  // Key 4: two objects from one date, both removed since; key 5: one of them still on guard.
                  "INSERT INTO EngObjClu (CluKey, ObjCode, PswCode, Clue, BegDate) VALUES"
                  " (41, 1, 1, 4, DATE '2025-01-10'), (42, 2, 1, 4, DATE '2025-01-10'),"
                  " (51, 1, 1, 5, DATE '2025-01-10'), (52, 2, 1, 5, DATE '2025-01-10'),"
                  // Key 6: given without a state; key 7: given after the date and removed; key 8:
                  // an older holding on guard, the latest removed before the date.
                  " (61, 1, 1, 6, DATE '2025-01-01'), (71, 1, 1, 7, DATE '2025-03-01'),"
                  " (80, 2, 1, 8, DATE '2024-06-01'), (81, 1, 1, 8, DATE '2025-01-01');"
                  "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES"
                  " (1, 41, '2025-01-10', 0), (1, 41, '2025-01-20', 3), (2, 42, '2025-01-10', 0), (2, 42, '2025-01-15', 3),"
                  " (1, 51, '2025-01-10', 0), (1, 51, '2025-01-20', 3), (2, 52, '2025-01-10', 0),"
                  " (1, 71, '2025-03-01', 0), (1, 71, '2025-03-05', 3), (2, 80, '2024-06-01', 0),"
                  " (1, 81, '2025-01-01', 0), (1, 81, '2025-01-05', 3)"));
  }
  QString Free(TDateTime Date, const QString& Cond = QString()) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, false, FreeKeyStatements(Date, Cond));
    RunQueryLines(&q, true, {U("SELECT string_agg(PswCode || ':' || Clue, ',' ORDER BY PswCode, Clue) FROM tmp_crs")});
    const QString rows = q.Fields(0)->AsString();
    q.Close();
    RunQueryLines(&q, false, {U("DROP TABLE tmp_crs")});
    return rows;
  }
};

TEST_F(GridCrsEmptyTest, FreeKeysOfEveryCase) {
  EXPECT_EQ(Free(D(2025, 2, 1)), U("1:1,1:4,1:8,2:1"));
  // Without a date the date step removes nothing.
  EXPECT_EQ(Free(TDateTime()), U("1:1,1:4,1:7,1:8,2:1"));
  EXPECT_EQ(Free(D(2025, 2, 1), U("c.PswCode=1 AND c.Clue BETWEEN 4 AND 8")), U("1:4,1:8"));
}

TEST_F(GridCrsEmptyTest, ListCountsItsRowsAndDropsItsTable) {
  TgridCrsEmpty list;
  list.AskFilter = false;
  list.SetDate(D(2025, 2, 1));
  list.ShowPlain();
  list.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(list.GetRecordCount(), 4);
  EXPECT_EQ(list.lRecCount->text(), U("4"));
  EXPECT_EQ(Value(U("SELECT count(*) FROM pg_class WHERE relname='tmp_crs' AND relpersistence='t'")), U("0"));
  list.Reopen();
  EXPECT_EQ(list.GetRecordCount(), 4);
  // The pair groups filter the final rows.
  Admin->Exec(U("UPDATE EngCross SET LPair=Clue*10"));
  auto* pair = qobject_cast<TFltNumeric*>(list.Flt->findChild<TFltField*>(QStringLiteral("FltLPairNum")));
  ASSERT_NE(pair, nullptr);
  pair->SetMinValue(40);
  pair->SetMinOn(true);
  pair->SetMaxValue(80);
  pair->SetMaxOn(true);
  pair->SetIsOn(true);
  list.Reopen();
  EXPECT_EQ(list.GetRecordCount(), 2);
  EXPECT_EQ(list.lRecCount->text(), U("2"));
}

}  // namespace
