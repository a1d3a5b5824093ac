// The journal of guarded flats on the real test cluster: which flats stand in it, one row per
// contract object with the flat's data on its first row only, and the device texts.
#include "DataSet.h"
#include "EngReportTest.h"
#include "GridFlatJournal.h"
#include "PdfPrint.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class GridFlatJournalTest : public EngReportTest {
protected:
  void SetUp() override {
    Seed(
        U("TRUNCATE AgrHdr, AgrObj, AgrObjSch, EngObj, EngObjCluMns, EngHst, EngObjHst, EngObjApr, EngObjSrv RESTART IDENTITY;"
          "DELETE FROM nomops WHERE nomcode IN (9901, 9902, 9903);"
          "DELETE FROM Nomenclature WHERE keyNom IN (9901, 9902, 9903);"
          "INSERT INTO Nomenclature (keyNom, name, del) VALUES (9901, 'ИО-102', 0), (9902, 'Приток', 0), (9903, 'Фотон', 0);"
          "INSERT INTO nomops (nomcode, opstype) VALUES (9901, 1), (9902, 2), (9903, 1);"
          // 1 on guard, 2 removed, 3 preliminary, 4 nested under 1, 5 on guard without contracts, 6 suspended.
          "INSERT INTO EngObj (ObjKey, Kind, Path, Name, BldNum, AprNum) VALUES (1, 2, '', 'к1', '1', '11'), (2, 2, '', 'к2', '2', '12'),"
          " (3, 2, '', 'к3', '3', '13'), (4, 2, '       1', 'к4', '4', '14'), (5, 2, '', 'к5', '5', '15'), (6, 2, '', 'к6', '6', '16');"
          "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (1, 0, '2020-01-01', 0), (2, 0, '2020-01-01', 0),"
          " (2, 0, '2020-02-01', 3), (4, 0, '2020-01-01', 0), (5, 0, '2020-01-01', 0), (6, 0, '2020-01-01', 0), (6, 0, '2020-03-01', 2);"
          // Flat 1: contract 1 with two contract objects; flat 6: contracts 2 and 3 with one each.
          "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (1, 2, 'A1', 0, 0, 1), (2, 2, 'B2', 0, 0, 1),"
          " (3, 2, 'C3', 0, 0, 1);"
          "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (10, 1, 'a'), (11, 1, 'b'), (20, 2, 'c'), (30, 3, 'd');"
          "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Phone) VALUES (1, 10, 0, 't10'), (1, 11, 0, 't11'), (2, 20, 0, 't20'),"
          " (3, 30, 0, 't30');"
          "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 10), (6, 0, 20), (6, 0, 30);"
          // Flat 1's older and latest equipment sets: only the latest one counts.
          "INSERT INTO EngObjHst (HstKey, ObjCode, HstDate) VALUES (1, 1, '2019-01-01'), (2, 1, '2021-01-01');"
          "INSERT INTO EngObjApr (ObjCode, HstCode, NomCode, Qnt) VALUES (1, 1, 9903, 7), (1, 2, 9901, 2), (1, 2, 9901, 3),"
          " (1, 2, 9902, 1), (1, 2, 9903, 1);"
          "INSERT INTO EngObjSrv (ObjCode, SrvDate) VALUES (1, '2022-05-01'), (1, '2023-06-01')"));
  }
};

TEST_F(GridFlatJournalTest, ListsGuardedTopLevelFlatsOncePerContractObject) {
  TGridFlatJournal grid;
  grid.ShowPlain();
  grid.Reopen();
  QApplication::processEvents();
  // "flat:number:phone" per row in the journal's order; a row of a flat's further contract
  // objects has no flat.
  QStringList rows;
  TDataSet* ds = grid.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << QStringList{ds->FieldByName(U("ObjKey"))->AsString(), ds->FieldByName(U("AgrNum"))->AsString(),
                        ds->FieldByName(U("Phone"))->AsString()}
                .join(QLatin1Char(':'));
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(), "1:A1:t10|:A1:t11|5::|6:B2:t20|:C3:t30");
  ASSERT_TRUE(ds->Locate(U("ObjKey"), Variant(1), 0));
  EXPECT_EQ(ds->FieldByName(U("NomOps"))->AsString(), U("Приток"));
  EXPECT_EQ(ds->FieldByName(U("IzvOps"))->AsString(), U("ИО-102/5, Фотон/1"));
  EXPECT_EQ(ds->FieldByName(U("SrvDate"))->AsDateTime().Value(), TDateTime::EncodeDate(2023, 6, 1).Value());
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_engobj','tmp_nomops','tmp_tcoaghsrc','tmp_tcoaghdst')")).toInt(),
            0);
}

// The journal printed as "Печать" prints it, its long device names whole: every page it takes
// names its flats by contract and address.
TEST_F(GridFlatJournalTest, PrintNamesItsFlatsOnEveryPage) {
  Admin->Exec(U("UPDATE AgrObjSch SET Phone='8-902-555-12-34 радиоканал, пульт 4';"
                "UPDATE Nomenclature SET name=name || ' извещатель охранный объемный' WHERE keyNom IN (9901, 9903);"
                "UPDATE Nomenclature SET name='Прибор приемно-контрольный Приток-А-КОП' WHERE keyNom=9902;"));
  prtest::TPdfPrint printer;
  TGridFlatJournal grid;
  grid.ShowPlain();
  grid.Reopen();
  QApplication::processEvents();
  const QList<prtest::TPdfPageWords> pages = printer.Pages([&] { grid.PrintGrid(1); });
  ASSERT_FALSE(pages.isEmpty());
  int devices = 0;
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = prtest::WordTexts(pages.at(i));
    for (const char* key : {"договора", "A1", "B2", "C3", "Кв.", "11", "16"})
      EXPECT_TRUE(words.contains(U(key))) << key << ": " << words.join(QLatin1Char(' ')).toStdString();
    devices += int(words.count(U("ИО-102")));
  }
  EXPECT_EQ(devices, 1) << "the flat's detectors once";
}

}  // namespace
