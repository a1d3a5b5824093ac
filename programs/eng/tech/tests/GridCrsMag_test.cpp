// The cross-connection journal on the real test cluster: keys at the date with their
// agreements, removed keys out but their cross-connections kept keyless, flats named by their
// owner, and the totals.
#include "DataSet.h"
#include "EngReportTest.h"
#include "FltNumeric.h"
#include "GridCrsMag.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// SetUp reseeds the tables before each test and Open fixes the date at 1 June 2025, so the
// expected rows do not depend on the day of the run or on an earlier test.
class GridCrsMagTest : public EngReportTest {
protected:
  void SetUp() override {
    // The journal's own tables are emptied, while reference, Firm and Flat lose only the rows with
    // the keys used here. OwnCode is resolved by Kind: object 1 of kind 1 leads to Firm 1, object
    // 2 of kind 2 to Flat 5. Agreement n7 stands under HstCode 0 and 1 with one LstKey, yet must
    // give a single row. Clue 9 has a cross-connection without a key, clue 4 a key without a
    // cross-connection.
    Seed(U(
        "TRUNCATE EngObj, EngObjClu, EngHst, EngObjCluMns, EngCross, AgrHdr, AgrObjLst RESTART IDENTITY;"
        "DELETE FROM reference WHERE code = 9602;"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES (9602, 'позывные', 'А', 'Альфа', 0);"
        "DELETE FROM Firm WHERE code = 1; INSERT INTO Firm (code, shifr, name) VALUES (1, 'ОХ', 'ООО Охрана');"
        "DELETE FROM Flat WHERE keycnt = 5; INSERT INTO Flat (keycnt, family, Name, Patronymic) VALUES (5, 'Иванов', 'Иван', 'Петрович');"
        "INSERT INTO EngObj (ObjKey, Kind, Name, OwnCode) VALUES (1, 1, 'Склад', 1), (2, 2, 'Квартира', 5);"
        // Key 1 on guard with two agreements; key 2 removed before the date; key 3 begun after
        // it; key 4 of the flat without history.
        "INSERT INTO EngObjClu (CluKey, ObjCode, PswCode, Clue, BegDate) VALUES"
        " (1, 1, 9602, 1, '2025-01-01'), (2, 1, 9602, 2, '2025-01-01'), (3, 1, 9602, 3, '2025-07-01'), (4, 2, 9602, 4, '2025-01-01');"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES"
        " (1, 1, '2025-01-01', 0), (1, 2, '2025-01-01', 0), (1, 2, '2025-05-01', 3), (1, 3, '2025-07-01', 0);"
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (7, 1, 'n7', 1, 1, 0), (8, 1, 'n8', 1, 1, 0);"
        "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode) VALUES (11, 0, 7, 70), (11, 1, 7, 70), (12, 0, 8, 80);"
        "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 1, 11), (1, 1, 12);"
        "INSERT INTO EngCross (PswCode, Clue, FlgErr, FlgRez) VALUES (9602, 1, 1, 0), (9602, 2, 0, 1), (9602, 9, 0, 0);"));
  }
  // Hides the base Open, so the call inside must name EngReportTest; unqualified, it would call
  // itself endlessly.
  static void Open(TGridCrsMag& Grid) {
    Grid.FltDate->SetMinValue(TDateTime::EncodeDate(2025, 6, 1).Value());
    EngReportTest::Open(Grid);
  }
};

TEST_F(GridCrsMagTest, KeysAtTheDateWithTheirAgreementsAndKeylessCrossConnections) {
  TGridCrsMag grid;
  Open(grid);
  QStringList rows;
  TDataSet* ds = grid.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (const char* f : {"Clue", "CluCode", "CluNStat", "AgrNum", "TcoName", "OwnName", "StrErr", "StrRez", "PswName"})
      cells << ds->FieldByName(QLatin1String(f))->AsString();
    rows << cells.join(QLatin1Char(':'));
  }
  // Sorted as text, so the check leaves the grid's own row order open.
  rows.sort();
  EXPECT_EQ(rows, (QStringList{U("1:1:на охр.:n7:Склад:ООО Охрана:*::Альфа"), U("1:1:на охр.:n8:Склад:ООО Охрана:*::Альфа"),
                               U("2:::::::*:Альфа"), U("4:4:предв.:::Иванов Иван Петрович:::Альфа"), U("9::::::::Альфа")}));
  // The totals count rows, not distinct keys: key 1 is faulty once but has two agreements, so it
  // adds 2 to the faulty and 2 of the 3 in use; key 4 is the third and the only preliminary one.
  EXPECT_EQ(grid.TotalsText(), U("Общее количество: 5\nЗадействованных: 3\nНеисправных: 2\nЗарезервированных: 1\nПредварительных: 1"));
  // Checked while the grid is still open: the temporary table must already be gone, not merely
  // dropped with the window.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname='tmp_crsmag'")).toInt(), 0);
}

TEST_F(GridCrsMagTest, TotalsOfAnEmptyListAreZeros) {
  TGridCrsMag grid;
  // No seeded key or cross-connection has clue 777, so equal bounds leave the list empty.
  grid.FltClue->SetValueText(1, QStringLiteral("777"));
  grid.FltClue->SetValueText(2, QStringLiteral("777"));
  grid.FltClue->SetIsOn(true);
  Open(grid);
  EXPECT_TRUE(grid.GetDataSet()->IsEmpty());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  grid.nTotals->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Общее количество: 0\nЗадействованных: 0\nНеисправных: 0\nЗарезервированных: 0\nПредварительных: 0")});
}

}  // namespace
