// The history of a key on the real test cluster: a key never held shows its cross-connection
// alone, a key held twice its holdings and their state changes; opened from the cross-connection
// list for the current row.
#include "DataSet.h"
#include "EngFixture.h"
#include "GridCrsHst.h"
#include "GridEngCrs.h"
#include "GuiTest.h"

#include <QtWidgets/QApplication>

namespace {

class GridCrsHstTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U("TRUNCATE EngCross RESTART IDENTITY;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (960201, 602, 'П1', 'Гранит', 0) ON CONFLICT DO NOTHING;"
                  "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Склад'), (2, 2, 'Квартира');"
                  "INSERT INTO EngCross (PswCode, Clue, LPair, FlgErr, FlgRez) VALUES (960201, 1, 11, 0, 0), (960201, 2, 12, 1, 1),"
                  " (960201, 3, 13, 0, 1);"
                  "INSERT INTO EngObjClu (CluKey, ObjCode, PswCode, Clue, BegDate, Phone) VALUES"
                  " (1, 1, 960201, 2, '2024-01-01', '111'), (2, 2, 960201, 2, '2025-01-01', '222'), (3, 1, 960201, 3, '2025-01-01', '333');"
                  "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (1, 1, '2024-01-02', 0), (1, 1, '2024-06-01', 3),"
                  " (2, 2, '2025-01-02', 0)"));
  }
  // Kind, state text, object, telephone and pair state of each row, in date order.
  static QStringList Rows(TgridCrsHst& L) {
    QStringList out;
    TDataSet* ds = L.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << QStringList{ds->FieldByName(U("No"))->AsString(), ds->FieldByName(U("CluNStat"))->AsString(), ds->FieldByName(U("ObjName"))->AsString(),
                         ds->FieldByName(U("Phone"))->AsString(), ds->FieldByName(U("CrsNStat"))->AsString(),
                         ds->FieldByName(U("LPair"))->AsString()}
                 .join(QLatin1Char('|'));
    return out;
  }
};

TEST_F(GridCrsHstTest, HistoryOfEveryKindOfKey) {
  struct Case {
    int Clue;
    QStringList Expected;
  };
  const Case cases[] = {
      // Never held: the cross-connection alone.
      {1, {U("1|||||11")}},
      // Held twice (a flat shows no object name): two holdings, one row per state change, no
      // cross-connection row; reserved and faulty shows as faulty.
      {2,
       {U("2|предв.|Склад|111|Испорч.|12"), U("3|охр.|Склад|111|Испорч.|12"), U("3|расторгн.|Склад|111|Испорч.|12"),
        U("2|предв.||222|Испорч.|12"), U("3|охр.||222|Испорч.|12")}},
      {3, {U("2|предв.|Склад|333|Резерв.|13")}},
  };
  for (const Case& c : cases) {
    TgridCrsHst list;
    list.AskFilter = false;
    list.SetKey(c.Clue, 960201, U("Гранит"));
    list.ShowPlain();
    list.Reopen();
    EXPECT_EQ(Rows(list), c.Expected) << c.Clue;
    EXPECT_EQ(list.windowTitle(), U("История: ключ ") + QString::number(c.Clue) + U(" позывной Гранит"));
  }
}

TEST_F(GridCrsHstTest, OpenedFromTheCrossConnectionList) {
  TgridEngCrs crs;
  crs.AskFilter = false;
  crs.ShowPlain();
  crs.Reopen();
  // One history window, kept by the list, follows the current row.
  struct Case {
    int Clue;
    int Rows;
  };
  QWidget* first = nullptr;
  for (const Case& c : {Case{2, 5}, Case{1, 1}}) {
    crs.GetDataSet()->Locate(QStringLiteral("Clue"), Variant(c.Clue), 0);
    QString caption;
    int rows = 0;
    amb::test::onModal([&](QWidget* W) {
      auto* h = qobject_cast<TgridCrsHst*>(W);
      ASSERT_NE(h, nullptr);
      caption = h->windowTitle();
      rows = h->GetRecordCount();
      EXPECT_FALSE(h->BtnAdd->isVisible());
      if (!first) {
        first = W;
        amb::test::grabPng(h, amb::test::screensFolder() + QStringLiteral("/eng_key_history.png"));
      }
      EXPECT_EQ(W, first);
      W->close();
    });
    crs.ngCrsHst->trigger();
    EXPECT_EQ(caption, U("История: ключ ") + QString::number(c.Clue) + U(" позывной Гранит"));
    EXPECT_EQ(rows, c.Rows) << c.Clue;
  }
}

}  // namespace
