// The reconciliation of objects with contract objects on the real test cluster: the rules of
// agreement, the packed states decoded, one object's data once before its other contract
// objects, a contract object beginning later counted as absent, and a cancel keeping the list.
#include "DataSet.h"
#include "EngReportTest.h"
#include "EngRights.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "GaugeMessageForm.h"
#include "GridEngoClu.h"
#include "GridObjByAgr.h"
#include "GuiTest.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class GridObjByAgrTest : public EngReportTest {
protected:
  void SetUp() override {
    // Object n is "On" (its state) with contract objects k of packed states; the date is 1 June 2011.
    Seed(U("TRUNCATE EngObj, EngHst, EngObjCluMns, AgrHdr, AgrObj, AgrObjSch RESTART IDENTITY;"
           "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (1, 1, 'Д1', 1, 1, 0);"
           "INSERT INTO EngObj (ObjKey, Kind, Name, BegDate) SELECT n, 1, 'O' || n, DATE '2011-01-01' FROM generate_series(1, 10) n;"
           "INSERT INTO EngObj (ObjKey, Kind, Name, BegDate) VALUES (11, 1, 'O11', DATE '2011-06-02');"
           "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper, ObjStat) VALUES"
           " (1, 0, '2011-02-01', 0, 16), (1, 0, '2011-07-01', 3, 48), (2, 0, '2011-02-01', 0, 16), (3, NULL, '2011-02-01', 2, 32),"
           " (4, 0, '2011-02-01', 2, 32), (5, 0, '2011-02-01', 2, 32), (6, 0, '2011-02-01', 0, 16), (7, 0, '2011-02-01', 0, 16),"
           " (8, 0, '2011-02-01', 0, 16), (9, 0, '2011-02-01', 0, 16), (10, 0, '2011-06-01 15:00', 0, 16), (11, 0, '2011-06-02', 0, 16),"
           // A key's own history never counts for its object.
           " (2, 4, '2011-03-01', 3, 48);"
           "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName, BegDate) SELECT k, 1, 'A' || k, DATE '2011-01-01'"
           " FROM unnest(ARRAY[10, 20, 21, 30, 40, 50, 71, 72, 73, 90, 100]) k;"
           "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName, BegDate) VALUES (80, 1, 'A80', DATE '2011-07-01');"
           "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 10), (2, 0, 20), (2, NULL, 21), (3, 0, 30),"
           " (4, 0, 40), (5, 0, 50), (7, 0, 73), (7, 0, 72), (7, 0, 71), (8, 0, 80), (9, 0, 90), (10, 0, 100);"
           // C in bits 4-5: 16 on guard, 32 suspended, 48 removed; 24 is B 2 over C 1, 36 is B 1 under C 2.
           "INSERT INTO AgrObjSch (AgrCode, ObjCode, SgnDate, SqnStat, Phone) VALUES (1, 10, '2011-02-01', 32, 't10'),"
           " (1, 10, '2011-07-01', 16, 'later'), (1, 20, '2011-02-01', 16, ''), (1, 21, '2011-02-01', 32, ''), (1, 30, '2011-02-01', 48, ''),"
           " (1, 40, '2011-02-01', 0, ''), (1, 50, '2011-02-01', 16, ''), (1, 71, '2011-02-01', 32, ''), (1, 72, '2011-02-01', 48, ''),"
           " (1, 80, '2011-02-01', 16, ''), (1, 90, '2011-02-01', 24, ''), (1, 100, '2011-02-01', 36, '')"));
  }
  static QString Rows(TDataSet* Ds) {
    QStringList rows;
    for (Ds->First(); !Ds->Eof(); Ds->Next())
      rows << QStringList{Ds->FieldByName(U("ObjKey"))->AsString(), Ds->FieldByName(U("tName"))->AsString(),
                          Ds->FieldByName(U("StatStr"))->AsString(), Ds->FieldByName(U("aObjCode"))->AsString(),
                          Ds->FieldByName(U("aStatStr"))->AsString()}
                  .join(QLatin1Char(':'));
    return rows.join(QLatin1Char('|'));
  }
};

TEST_F(GridObjByAgrTest, ListsOnlyTheObjectsWhoseStatesDisagreeWithTheirContractObjects) {
  TGridObjByAgr grid;
  grid.FltDate->SetValue(TDateTime::EncodeDate(2011, 6, 1).Value());
  grid.AskFilter = false;
  grid.ShowPlain();
  QApplication::processEvents();
  // 2 (one contract object on guard), 3 (removed), 4 (preliminary) and 11 (begins later) agree
  // or are left out; 8's contract object begins after the date.
  EXPECT_EQ(Rows(grid.GetDataSet()),
            U("1:O1:На охр.:10:Приостан.|5:O5:Приостан.:50:На охр.|6:O6:На охр.::Отсутствует|7:O7:На охр.:71:Приостан.|"
              "7:::72:Снят|7:::73:Предварит.|8:O8:На охр.::Отсутствует|9:O9:На охр.:90:Приостан.|10:O10:На охр.:100:Приостан."));
  TDataSet* ds = grid.GetDataSet();
  ASSERT_TRUE(ds->Locate(U("ObjKey"), Variant(1), 0));
  EXPECT_EQ(ds->FieldByName(U("hAgrNum"))->AsString(), U("Д1"));
  EXPECT_EQ(ds->FieldByName(U("aPhone"))->AsString(), U("t10"));
  EXPECT_EQ(ds->FieldByName(U("aDate"))->AsDateTime(), TDateTime::EncodeDate(2011, 2, 1));
  // A contract object without terms has no date of its own.
  ASSERT_TRUE(ds->Locate(U("aObjCode"), Variant(73), 0));
  EXPECT_TRUE(ds->FieldByName(U("aDate"))->IsNull());
  EXPECT_EQ(grid.windowTitle(), U("Сверка по состоянию с дог. объектами. Объекты и квартиры на 01.06.2011 г."));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_q1','tmp_all','tmp_min','tmp_allobj')")).toInt(), 0);
  grid.resize(1100, 320);
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/eng_obj_by_agr.png")));
  // The date field cannot be switched off.
  grid.FltDate->SetIsOn(false);
  EXPECT_TRUE(grid.FltDate->GetIsOn());

  // A cancel during the chain keeps the list as it was.
  Admin->Exec(U("UPDATE EngHst SET ObjStat=48 WHERE ObjCode=1"));
  QTimer::singleShot(0, [] { GaugeCancelled = true; });
  grid.Reopen();
  EXPECT_TRUE(Rows(grid.GetDataSet()).startsWith(U("1:O1:На охр.:10:")));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_q1','tmp_all','tmp_min','tmp_allobj')")).toInt(), 0);
  grid.Reopen();
  EXPECT_TRUE(Rows(grid.GetDataSet()).startsWith(U("1:O1:Снят:10:")));
}

// A row opens for change only under the clerk's right of its kind, as the objects' and flats'
// own lists allow it; else it opens for viewing.
TEST_F(GridObjByAgrTest, ARowIsChangedOnlyUnderTheRightOfItsKind) {
  Admin->Exec(U("INSERT INTO EngObj (ObjKey, Kind, Name, BegDate) VALUES (12, 2, 'F12', DATE '2011-01-01');"
                "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper, ObjStat) VALUES (12, 0, '2011-02-01', 0, 16)"));
  TEngRights* rights = EngRightsInstance();
  const int objects = rights->ObjectsLevel, flats = rights->FlatsLevel;
  TGridObjByAgr grid;
  grid.FltDate->SetValue(TDateTime::EncodeDate(2011, 6, 1).Value());
  grid.AskFilter = false;
  grid.ShowPlain();
  QApplication::processEvents();
  TDataSet* ds = grid.GetDataSet();
  QObject* change = grid.FindActionControl(actChange);
  ASSERT_NE(change, nullptr);
  // levels: 1 viewing, 2 changing
  for (auto [objectsLevel, flatsLevel] : {std::pair{2, 1}, std::pair{1, 2}}) {
    rights->ObjectsLevel = objectsLevel;
    rights->FlatsLevel = flatsLevel;
    for (auto [key, level] : {std::pair{1, objectsLevel}, std::pair{12, flatsLevel}}) {
      ASSERT_TRUE(ds->Locate(U("ObjKey"), Variant(key), 0)) << key;
      EXPECT_EQ(grid.IsCommandAvailable(change), level > 1) << key << " at level " << level;
      int action = actChange;
      grid.CheckAction(action, Variant(key));
      EXPECT_EQ(action, level > 1 ? actChange : actView) << key << " at level " << level;
    }
  }
  rights->ObjectsLevel = objects;
  rights->FlatsLevel = flats;
}

TEST_F(GridObjByAgrTest, KeysAreReconciledWithTheGuardKindsOfTheirContractObjects) {
  Admin->Exec(U("TRUNCATE EngObjClu, AgrObjLst, AgrObjLstCng, EngObjFrn RESTART IDENTITY; DELETE FROM EngHst WHERE COALESCE(CluCode,0)<>0;"
                "INSERT INTO EngObjClu (CluKey, ObjCode, Clue, BegDate) SELECT k, 1, 100 + k, DATE '2011-01-01' FROM generate_series(1, 4) k;"
                "INSERT INTO EngObjClu (CluKey, ObjCode, Clue, BegDate) VALUES (5, 1, 105, DATE '2011-06-02');"
                "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper, CluStat) SELECT 1, k, '2011-02-01', 0, 16 FROM generate_series(1, 5) k;"
                "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode) SELECT l, 5, 1, 10, 0 FROM unnest(ARRAY[10, 20, 21, 41, 42]) l;"
                "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 1, 10), (1, 3, 20), (1, 3, 21), (1, 4, 42), (1, 4, 41);"
                "UPDATE AgrObjSch SET HstCode=5 WHERE ObjCode=10;"
                "INSERT INTO AgrObjLstCng (AgrCode, LstCode, NewHstCode, NewSqnStat) VALUES (1, 10, 5, 32), (1, 20, 5, 16), (1, 21, 5, 32),"
                " (1, 41, 5, 48), (1, 42, 5, 32)"));
  TGridCluByAgr grid;
  grid.FltDate->SetValue(TDateTime::EncodeDate(2011, 6, 1).Value());
  grid.AskFilter = false;
  grid.ShowPlain();
  QApplication::processEvents();
  QStringList rows;
  TDataSet* ds = grid.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << QStringList{ds->FieldByName(U("CluKey"))->AsString(), ds->FieldByName(U("cClue"))->AsString(), ds->FieldByName(U("StatStr"))->AsString(),
                        ds->FieldByName(U("lLstCode"))->AsString(), ds->FieldByName(U("lStatStr"))->AsString(), ds->FieldByName(U("hAgrNum"))->AsString()}
                .join(QLatin1Char(':'));
  // 3 has one guard kind on guard; 5 is installed after the date.
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(),
            "1:101:На охр.:10:Приостан.:Д1|2:102:На охр.::Отсутствует:|4:104:На охр.:41:Снят:Д1|4:::42:Приостан.:Д1");
  EXPECT_EQ(grid.windowTitle(), U("Сверка по состоянию с видами охраны. Объекты и квартиры на 01.06.2011 г."));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_q1','tmp_all','tmp_min','tmp_allclu')")).toInt(), 0);

  // "Просмотр" opens the key's own window.
  TGridCluByAgr opened;
  opened.FltDate->SetValue(TDateTime::EncodeDate(2011, 6, 1).Value());
  opened.AskFilter = false;
  opened.NonModal = true;
  opened.Execute();
  QApplication::processEvents();
  ASSERT_TRUE(opened.GetDataSet()->Locate(U("CluKey"), Variant(4), 0));
  QString caption, clue;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEngoClu*>(W);
    ASSERT_NE(f, nullptr);
    caption = f->windowTitle();
    clue = f->eClue->text();
    f->close();
  });
  ASSERT_TRUE(opened.BtnView->isEnabled());
  opened.BtnView->trigger();
  EXPECT_EQ(amb::test::cancelModalAnswers(), 0);
  EXPECT_TRUE(caption.startsWith(U("Ключ"))) << caption.toStdString();
  EXPECT_EQ(clue, U("104"));
}

TEST(PackedContractStates, DecodeTheHighestCodeWithTiesToTheStoredOne) {
  amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
  const struct {
    int A, B, C, Object, Key;
  } cases[] = {{0, 2, 1, 32, 32}, {0, 1, 2, 32, 32}, {0, 0, 1, 16, 16}, {0, 3, 3, 48, 48}, {3, 1, 2, 32, 48}, {1, 1, 1, 16, 16}, {2, 0, 1, 16, 32}};
  for (const auto& k : cases) {
    const QString packed = QString::number(k.A | k.B << 2 | k.C << 4);
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT ") + ObjectSqnStatExpr(packed)).toInt(), k.Object) << k.A << k.B << k.C;
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT ") + KeySqnStatExpr(packed)).toInt(), k.Key) << k.A << k.B << k.C;
  }
}

}  // namespace

namespace {

// The window manager activates the list while its chain lets events through (the gauge comes and
// goes): the list is built once, without a second chain over the same work tables.
TEST_F(GridObjByAgrTest, ActivationDuringTheChainBuildsTheListOnce) {
  TGridObjByAgr grid;
  grid.FltDate->SetValue(TDateTime::EncodeDate(2011, 6, 1).Value());
  grid.AskFilter = false;
  grid.ShowPlain();
  QApplication::processEvents();
  grid.GetDataSet()->Close();
  for (int i = 0; i < 3; ++i) QCoreApplication::postEvent(&grid, new QEvent(QEvent::WindowActivate));
  grid.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Prompts->Texts(), QStringList()) << "no query error";
  ASSERT_TRUE(grid.GetDataSet()->Active());
  EXPECT_TRUE(Rows(grid.GetDataSet()).startsWith(U("1:O1:На охр.:10:")));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_q1','tmp_all','tmp_min','tmp_allobj')")).toInt(), 0);
}

}  // namespace
