// The alarm-trigger reports on the real test cluster: the rows per object and key with the
// triggers that have a cause counted, the detail by object, the list's own conditions kept out
// of the workbook, and the causes of two periods.
#include "AmbQuery.h"
#include "DataSet.h"
#include "EngReportTest.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "GridRepEngSrbAll.h"
#include "XLReport.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class RepSrabotkiTest : public EngReportTest {
protected:
  void SetUp() override {
    Seed(U("TRUNCATE EngSrb, EngObj, AgrHdr, AgrObj, EngObjCluMns RESTART IDENTITY;"
           "DELETE FROM reference WHERE code IN (9701, 9702);"
           "INSERT INTO reference (code, type, shifr, name, del) VALUES (9701, 'ПРИЧСРАБ', 'А1', 'Обрыв шлейфа', 0),"
           " (9702, 'ПРИЧСРАБ', 'Б2', 'Ошибка персонала', 0);"
           "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Склад'), (2, 1, 'Гараж');"
           "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (7, 1, 'n7', 1, 1, 0), (3, 1, 'n3', 1, 1, 0);"
           "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (70, 7, 'a'), (30, 3, 'b');"
           "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 70), (1, 0, 30), (2, 5, 70);"
           // Object 1: two keys, one trigger without a cause; object 2 one key.
           "INSERT INTO EngSrb (SrbDate, Kind, ObjCode, Clue, CauCode, CauComm) VALUES"
           " ('2010-03-01 10:00', 1, 1, 11, 9701, 'x'), ('2010-03-02 10:00', 1, 1, 11, 0, 'без причины'),"
           " ('2010-03-03 10:00', 1, 1, 12, 9702, 'y'), ('2010-03-04 10:00', 1, 2, 21, 9701, 'z'),"
           " ('2010-04-05 10:00', 1, 2, 21, 9702, 'w'), ('2010-04-06 10:00', 1, 2, 21, NULL, 'v')"));
  }
  static QStringList Rows(TDataSet* Ds, std::initializer_list<const char*> Fields) {
    QStringList rows;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      QStringList r;
      for (const char* f : Fields) r << Ds->FieldByName(QLatin1String(f))->AsString();
      rows << r.join(QLatin1Char(':'));
    }
    return rows;
  }
};

TEST_F(RepSrabotkiTest, RowsPerObjectAndKeyCountTriggersWithACauseAndListAllTriggersOfTheObject) {
  TRepSrabotki rep;
  rep.Where = QStringLiteral("Srb.SrbDate>='2010-03-01'");
  rep.DateFrom = TDateTime::EncodeDate(2010, 3, 1);
  rep.Prepare();
  // Ordered by name; the first contract by key of the whole object's links.
  EXPECT_EQ(Rows(rep.List(), {"ObjName", "Clue", "Tip", "CntSrb", "TmpNumAgr"}).join(QLatin1Char('|')),
            U("Гараж:21:Объект:2:|Склад:11:Объект:1:n3|Склад:12:Объект:1:n3"));
  const struct {
    int Obj;
    const char* Triggers;
  } cases[] = {{1, "9701:x|0:без причины|9702:y"}, {2, "9701:z|9702:w|:v"}};
  for (const auto& c : cases) {
    rep.OpenDetail(c.Obj);
    EXPECT_EQ(Rows(rep.Detail(), {"SrbCauCode", "SrbCauComm"}).join(QLatin1Char('|')), U(c.Triggers)) << c.Obj;
  }
  // Filled for each master row by its object.
  TXLReport* r = rep.Report();
  ASSERT_EQ(r->DataSources.size(), 2u);
  EXPECT_EQ(r->DataSources[0].RangeName, QStringLiteral("Range_Lst"));
  EXPECT_EQ(r->DataSources[1].RangeName, QStringLiteral("Range_Dtl"));
  EXPECT_EQ(r->DataSources[1].MasterSourceAlias, QStringLiteral("Lst"));
  rep.List()->First();
  r->DataSources[1].OnMasterRow(r->DataSources[1], *rep.List());
  EXPECT_EQ(rep.Detail()->RecordCount(), 3);
}

TEST_F(RepSrabotkiTest, ListNameConditionRestrictsTheRowsShownButNotTheWorkbook) {
  TGridRepEngSrbAll grid;
  grid.FltDate->SetMinValue(TDateTime::EncodeDate(2010, 1, 1).Value());
  grid.FltObjName->SetValueText(0, U("Склад"));
  grid.FltObjName->SetIsOn(true);
  grid.AskFilter = false;
  grid.ShowPlain();
  QApplication::processEvents();
  EXPECT_EQ(Rows(grid.GetDataSet(), {"Clue", "CauShifr"}).join(QLatin1Char('|')), U("11:А1|11:|12:Б2"));
  TRepSrabotki rep;
  rep.Where = grid.TriggerWhere();
  rep.Kind = grid.Kind();
  rep.Prepare();
  EXPECT_EQ(rep.List()->RecordCount(), 3);
  EXPECT_EQ(grid.windowTitle(), U("Сработки по объектам и квартирам"));
}

TEST_F(RepSrabotkiTest, CausesOfTwoPeriodsAreCountedApart) {
  TRepSrabOnPeriod rep;
  const auto set = [](TFltDate* F, int M) {
    F->SetMinValue(TDateTime::EncodeDate(2010, M, 1).Value());
    F->SetMaxValue(TDateTime::EncodeDate(2010, M, QDate(2010, M, 1).daysInMonth()).Value());
  };
  set(rep.FltRegDate1, 3);
  set(rep.FltRegDate2, 4);
  rep.Prepare();
  // A cause only in the second period has 0 in the first; triggers without a cause count apart.
  EXPECT_EQ(Rows(rep.List(), {"CauCode", "CauName", "CntSrb1", "CntSrb2"}).join(QLatin1Char('|')),
            U("0::1:1|9701:Обрыв шлейфа:2:0|9702:Ошибка персонала:1:1"));
  set(rep.FltRegDate2, 5);
  rep.Prepare();
  EXPECT_EQ(Rows(rep.List(), {"CauCode", "CntSrb1", "CntSrb2"}).join(QLatin1Char('|')), U("0:1:0|9701:2:0|9702:1:0"));
}

}  // namespace
