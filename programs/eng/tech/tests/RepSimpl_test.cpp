// The reports of serviced installations and alarm means on the real test cluster: shares among
// fitters, objects left out for their state or equipment, open assignments at any later date,
// the group rows of the equipment set, the date check and the caption.
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DBFlt.h"
#include "EngReportTest.h"
#include "FltSelect.h"
#include "QueryUtils.h"
#include "RepSimpl.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class RepSimplTest : public EngReportTest {
protected:
  void SetUp() override {
    Seed(U(
        "TRUNCATE EngObj, EngObjPrs, EngHst, EngObjHst, EngObjApr, EngObjCluMns, AgrHdr, AgrObj RESTART IDENTITY;"
        "DELETE FROM Employee WHERE keyemp IN (7, 8);"
        "INSERT INTO Employee (keyemp, family, Name) VALUES (7, 'Петров', 'Иван'), (8, 'Сидоров', 'Олег');"
        "DELETE FROM Nomenclature WHERE keyNom IN (9901, 9902);"
        "INSERT INTO Nomenclature (keyNom, shifr, name, del) VALUES (9901, 'П1', 'Пульт', 0), (9902, 'Д1', 'Датчик', 0);"
        // Склад: on guard, weight 3, two fitters; Киоск preliminary; Офис without equipment at
        // the date; Гараж on guard with one open assignment.
        "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Склад'), (2, 1, 'Киоск'), (3, 1, 'Офис'), (4, 1, 'Гараж');"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (1, 0, '2020-01-01', 0), (3, 0, '2020-01-01', 0), (4, 0, '2020-01-01', 0);"
        "INSERT INTO EngObjHst (HstKey, GrpCode, ObjCode, HstDate, Wgh) VALUES"
        " (1, 1, 1, '2020-01-01', 3), (2, 2, 2, '2020-01-01', 1), (3, 3, 3, '2032-01-01', 1), (4, 4, 4, '2020-01-01', 2);"
        "INSERT INTO EngObjApr (ObjCode, HstCode, GrpCode, FlgGrp, AgrObjCode, NomCode, Qnt, GrpWgh) VALUES"
        " (1, 1, 0, 1, 70, 9901, 1, 3), (1, 1, 0, 2, 70, 0, 1, 0), (2, 2, 0, 1, 0, 9901, 1, 1), (4, 4, 0, 1, 0, 9902, 4, 2),"
        " (4, 0, 0, 1, 0, 9901, 9, 9);"
        "INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, EndDate) VALUES"
        " (1, 7, 1, '2020-01-01', NULL), (1, 8, 1, '2020-02-01', NULL), (1, 7, 2, '2020-01-01', NULL), (1, 7, 4, '2020-01-01', NULL),"
        " (1, 8, 4, '2019-01-01', '2019-12-31');"
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (7, 1, 'n7', 1, 1, 0);"
        "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName) VALUES (70, 7, 'a');"
        "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 70);"));
  }
  // Runs the report's batches on the current connection and reads the base table there.
  static QStringList Rows(TrSimplReport& Report, const QString& Select) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    for (const QString& s : Report.ReportSql()) RunQueryLines(&q, false, {s});
    RunQueryLines(&q, true, {Select});
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList cells;
      for (int i = 0; i < q.FieldCount(); ++i) cells << q.Fields(i)->AsString();
      rows << cells.join(QLatin1Char(':'));
    }
    q.Close();
    return rows;
  }
};

TEST_F(RepSimplTest, InstallationsAreSharedAmongTheFitters) {
  const struct {
    int Year, Fitter;
    QStringList Rows;
  } cases[] = {
      {2025, 0, {U("Петров Иван:1/2 по: Склад:1,5:n7"), U("Петров Иван:Гараж:2:"), U("Сидоров Олег:1/2 по: Склад:1,5:n7")}},
      // The fitter's own assignments only: nothing to share.
      {2025, 7, {U("Петров Иван:Гараж:2:"), U("Петров Иван:Склад:3:n7")}},
      // An open assignment has no end.
      {2031, 0, {U("Петров Иван:1/2 по: Склад:1,5:n7"), U("Петров Иван:Гараж:2:"), U("Сидоров Олег:1/2 по: Склад:1,5:n7")}},
  };
  for (const auto& c : cases) {
    TrPltSimpl w;
    w.EDate->SetDate(TDateTime::EncodeDate(c.Year, 6, 1));
    if (c.Fitter) {
      w.FltMnt->SetValueWithText(Variant(c.Fitter), U("x"));
      w.FltMnt->SetIsOn(true);
    }
    EXPECT_EQ(Rows(w, QStringLiteral("SELECT mntname, TcoName, plnqnt, COALESCE(AgrNum,'') FROM tmp_tmppln ORDER BY mntname, TcoName")), c.Rows)
        << c.Year << " " << c.Fitter;
  }
}

TEST_F(RepSimplTest, AlarmMeansOfTheEquipmentSetAtTheDate) {
  TrAprSimpl w;
  w.EDate->SetDate(TDateTime::EncodeDate(2031, 6, 1));
  EXPECT_EQ(Rows(w, QStringLiteral("SELECT TcoName, aprname, aprqnt, plnqnt, empname, COALESCE(AgrNum,'') FROM tmp_tmpapr ORDER BY TcoName")),
            (QStringList{U("Гараж:Датчик:4:2:Петров Иван:"), U("Склад:Пульт:1:3:Сидоров Олег:n7")}));
  w.FltMnt->SetValueWithText(Variant(7), U("x"));
  w.FltMnt->SetIsOn(true);
  EXPECT_EQ(Rows(w, QStringLiteral("SELECT TcoName FROM tmp_tmpapr")), QStringList{U("Гараж")});
}

TEST_F(RepSimplTest, RunNeedsADateAndNamesItInTheCaption) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TrPltSimpl w;
  w.EDate->SetDate(TDateTime());
  EXPECT_FALSE(w.ValidateRecord());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата должна быть определена.")});

  w.EDate->SetDate(TDateTime::EncodeDate(2025, 6, 1));
  EXPECT_EQ(w.ReportTitle(), U("Список обслуживания УУ на 01.06.2025."));
  w.FltMnt->SetValueWithText(Variant(7), U("Петров"));
  w.FltMnt->SetIsOn(true);
  EXPECT_TRUE(w.ReportTitle().startsWith(U("Список обслуживания УУ на 01.06.2025.\rФильтр: ")));

  // The whole run through the group engine leaves no working table behind.
  w.PrepareQuery();
  EXPECT_TRUE(w.Query->Active());
  EXPECT_GT(w.Query->RecordCount(), 0);
  w.Query->Close();
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_tmppln','tmp_tmpselobj','tmp_tcoaghsrc','tmp_tcoaghdst')"))
                .toInt(),
            0);
  TrAprSimpl a;
  EXPECT_EQ(a.ReportTitle().left(22), U("Список средств ОПС на "));
  // The window's own buttons, the date on the filter page.
  a.SetModeAndRecord(actView, nullptr);
  a.show();
  QApplication::processEvents();
  EXPECT_EQ(a.BtnOk->text(), U("Составить"));
  EXPECT_EQ(a.BtnCancel->text(), U("Закрыть"));
  EXPECT_TRUE(a.PgFlt->isAncestorOf(a.EDate));
  a.close();
}

}  // namespace
