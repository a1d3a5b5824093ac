// The state changes report on the real test cluster: key operations left out, the contract
// numbers of an object on each of its operations, the operation texts and the caption.
#include "AgrRef.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "EngReportTest.h"
#include "Firm.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridTcoChg.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class GridTcoChgTest : public EngReportTest {
protected:
  void SetUp() override {
    // The contract links of object 1 are stored as 70 (n7) before 30 (n3), so the expected "n3,n7"
    // shows that the numbers are put in order and not taken as stored. Flat 2 has no link and so
    // no number. CluCode is 0 in row 1 and NULL in row 2, and both must count as operations of the
    // object itself; only row 3, with key 4, is a key operation.
    Seed(U("TRUNCATE AgrHdr, AgrObj, EngObj, EngObjCluMns, EngHst RESTART IDENTITY;"
           "DELETE FROM reference WHERE code = 9811;"
           "INSERT INTO reference (code, type, shifr, name, del) VALUES (9811, 'причины', 'Р', 'Ремонт', 0);"
           "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (7, 1, 'n7', 1, 1, 0), (3, 1, 'n3', 1, 1, 0);"
           "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (70, 7, 'a'), (30, 3, 'b');"
           "INSERT INTO EngObj (ObjKey, Kind, Name, OwnCode) VALUES (1, 1, 'Склад', 1), (2, 2, 'Квартира', 5);"
           "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 70), (1, 0, 30);"
           // Object 1: taken, suspended, and a key of it removed; flat 2 resumed and an unknown code.
           "INSERT INTO EngHst (HstKey, ObjCode, CluCode, HstDate, CauCode, Comm, Oper) VALUES"
           " (1, 1, 0, '2025-03-01', 9811, 'взят', 0), (2, 1, NULL, '2025-03-05', 0, '', 2),"
           " (3, 1, 4, '2025-03-06', 0, 'ключ', 3), (4, 2, 0, '2025-03-07', 0, '', 1), (5, 2, 0, '2025-03-08', 0, '', 9)"));
  }
  // "key:number:operation:cause" of every row in key order.
  static std::string Rows(TGridTcoChg& Grid) {
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << QStringList{ds->FieldByName(U("HstKey"))->AsString(), ds->FieldByName(U("AgrNum"))->AsString(),
                          ds->FieldByName(U("ThoOperName"))->AsString(), ds->FieldByName(U("CauName"))->AsString()}
                  .join(QLatin1Char(':'));
    // The sort makes the result independent of the grid's own order. It compares text, so it
    // matches key order only while the seeded HstKey values have one digit: "10:" would come
    // before "2:".
    rows.sort();
    return rows.join(QLatin1Char('|')).toStdString();
  }
};

TEST_F(GridTcoChgTest, ListsObjectOperationsWithTheirContractsButNoKeyOperations) {
  const struct {
    std::initializer_list<int> Opers;
    const char* Rows;
  } cases[] = {
      {{0}, "1:n3,n7:Вз.под охр.:Ремонт"},
      {{0, 1, 2, 3}, "1:n3,n7:Вз.под охр.:Ремонт|2:n3,n7:Приостановл.:|4::Возобновлен:"},
  };
  for (const auto& c : cases) {
    TGridTcoChg grid;
    // The second case checks operation 3 as well, so row 3 passes this filter and can be missing
    // only because it belongs to a key. Row 5 is missing because its code 9 is not among those
    // checked.
    for (int op : c.Opers) grid.FltOper->SetItemChecked(op, true);
    Open(grid);
    EXPECT_EQ(Rows(grid), c.Rows);
  }
  // An unknown operation code shows empty; the work tables are gone after the opening.
  TGridTcoChg grid;
  // With the operation filter on, the row with code 9 would not be listed, and the Locate below
  // would fail.
  grid.FltOper->SetIsOn(false);
  Open(grid);
  TDataSet* ds = grid.GetDataSet();
  ASSERT_TRUE(ds->Locate(U("HstKey"), Variant(5), 0));
  EXPECT_EQ(ds->FieldByName(U("ThoOperName"))->AsString(), QString());
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_tcohst','tmp_tcoaghsrc','tmp_tcoaghdst')")).toInt(), 0);
}

TEST_F(GridTcoChgTest, CaptionNamesTheOwnersKindAndThePeriod) {
  const TDateTime from = TDateTime::EncodeDate(2025, 3, 1), to = TDateTime::EncodeDate(2025, 3, 31);
  // The expected period comes from PeriodText itself, so the cases check the words around it, not
  // its format.
  const QString period = PeriodText(false, from, to);
  const struct {
    int Owner;  // 0 off, else the reference
    const char* Words;
  } cases[] = {{0, "Объекты и квартиры "}, {kFirmRef, "Объекты "}, {kFlatRef, "Квартиры "}};
  for (const auto& c : cases) {
    TGridTcoChg grid;
    grid.FltHstDate->SetMinValue(from.Value());
    grid.FltHstDate->SetMaxValue(to.Value());
    grid.FltHstDate->SetValueOn(0, true);
    // Owner 0 leaves the filter untouched, and the caption then names both kinds. The values 1 and
    // 5 are the OwnCode of the seeded object and flat; the text "x" must not appear in the
    // caption, which is compared whole.
    if (c.Owner) {
      grid.FltOwner->ChangeSprNum(c.Owner);
      grid.FltOwner->SetValueWithText(Variant(c.Owner == kFirmRef ? 1 : 5), U("x"));
      grid.FltOwner->SetIsOn(true);
    }
    Open(grid);
    EXPECT_EQ(grid.windowTitle(), U("Изменение состояний объектов. ") + U(c.Words) + U("на ") + period);
  }
}

}  // namespace
