// The device list over two object trees on the real test cluster: the latest signing of each
// object without filters, the parent chooser's tree restriction, the keys filter and the view
// as the only record action.
#include "AmbFormList.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "GridEngAprs.h"
#include "GridEngObj.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>

#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kPanel = 200, kDetector = 201;

// Tree 1: "Банк" (1) > "Касса" (2); tree 3: "Аптека". Each object has two signings and a work
// desk; rows are named by their comment: object, then h1/h2 (signing) or d (desk), then the
// kind (p panel, s detector).
class GridEngAprsTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    NomOps(kPanel, 2, 2, 0.7);
    NomOps(kDetector, 1, 0.5);
    Admin->Exec(U("INSERT INTO nomenclature (keynom, name) VALUES (200, 'Прибор ППК'), (201, 'Извещатель') ON CONFLICT DO NOTHING"));
    Object(U("Банк"), QString(), 1);
    Object(U("Касса"), QStringLiteral("       1"), 2);
    Object(U("Аптека"), QString(), 3);
    for (int obj : {1, 2, 3}) {
      const QString o = QString::number(obj);
      const int h1 = Int(QStringLiteral("INSERT INTO EngObjHst (ObjCode, HstDate) VALUES (%1, '2024-01-01') RETURNING HstKey").arg(obj));
      const int h2 = Int(QStringLiteral("INSERT INTO EngObjHst (ObjCode, HstDate) VALUES (%1, '2024-06-01') RETURNING HstKey").arg(obj));
      for (auto [hst, tag] : {std::pair{h1, "h1"}, std::pair{h2, "h2"}, std::pair{0, "d"}}) {
        const QString t = o + QLatin1String(tag);
        const int p = Apr(obj, hst, 0, 1, kPanel, 1, 2, 0, QStringLiteral("Comm='%1p'").arg(t));
        const int l = Apr(obj, hst, p, 2, 0, 1, 0.7, 0, QStringLiteral("Comm='%1l'").arg(t));
        Apr(obj, hst, l, 1, kDetector, 2, 1, 0, QStringLiteral("Comm='%1s'").arg(t));
      }
    }
    Key(3, 17);
    if (!FormList()) CreateFormList();
    OpenArm();
  }
  static std::unique_ptr<TgridEngAprs> List() {
    auto g = std::make_unique<TgridEngAprs>();
    g->AskFilter = false;
    g->SetActions(MakeActionSet({actView, actFilter, actSort}));
    g->resize(900, 300);
    return g;
  }
  static void Open(TgridEngAprs& G) {
    G.NonModal = true;
    G.Execute();
    QApplication::processEvents();
    G.Reopen();
    QApplication::processEvents();
  }
  // The comments of the rows, sorted.
  static QString Rows(TgridEngAprs& G) {
    QStringList rows;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) rows << ds->FieldByName(QStringLiteral("Comm"))->AsString().trimmed();
    rows.sort();
    return rows.join(QLatin1Char(' '));
  }
};

TEST_F(GridEngAprsTest, WithoutFiltersOnlyTheLatestSigningOfEachObject) {
  auto g = List();
  Open(*g);
  EXPECT_EQ(Rows(*g), QStringLiteral("1h2l 1h2p 1h2s 2h2l 2h2p 2h2s 3h2l 3h2p 3h2s"));
  // A loop is named "(Шлейф)", a device by its type; the object's columns are filled.
  TDataSet* ds = g->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("Comm"), Variant(QStringLiteral("3h2l")), TLocateOptions(0)));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("NomName"))->AsString(), U("(Шлейф)"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("ObjName"))->AsString().trimmed(), U("Аптека"));
  ASSERT_TRUE(ds->Locate(QStringLiteral("Comm"), Variant(QStringLiteral("3h2p")), TLocateOptions(0)));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("NomName"))->AsString().trimmed(), U("Прибор ППК"));
  EXPECT_EQ(g->windowTitle(), U("Приборы"));
  EXPECT_TRUE(amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/eng-aprs-list.png")));
}

// As the parent chooser of a loop of "Касса" (nested in "Банк"): the type-2 devices of the
// tree, the desk of "Касса" itself and the latest signing of "Банк"; nothing of "Аптека". For
// "Банк" the desk of "Банк" and the latest signing of "Касса".
TEST_F(GridEngAprsTest, ParentChooserKeepsToTheObjectTree) {
  struct Case {
    int Obj;
    const char* Path;
    const char* Rows;
  };
  for (const Case& c : {Case{2, "       1", "1h2p 2dp"}, Case{1, "", "1dp 2h2p"}, Case{3, "", "3dp"}}) {
    auto g = List();
    TgridEngAprs::SetOnly(g->fltFlgGrp, 1);
    TgridEngAprs::SetOnly(g->fltOpsType, 2);
    g->FixOnObject(c.Obj, 1, QLatin1String(c.Path));
    Open(*g);
    EXPECT_EQ(Rows(*g), QLatin1String(c.Rows)) << c.Obj;
    EXPECT_TRUE(g->OneObject());
    EXPECT_FALSE(g->SelectSql().contains(QStringLiteral("ORDER BY"))) << "one object keeps the rows unsorted";
  }
  EXPECT_EQ(TgridEngAprs::TreeRestrictionOf(QStringLiteral("       1"), 2), QStringLiteral("       1       2"));
}

// "Ключи" keeps the rows of objects with a matching key, inverted those without.
TEST_F(GridEngAprsTest, KeysFilterAsExists) {
  for (bool inverted : {false, true}) {
    auto g = List();
    TgridEngAprs::SetOnly(g->fltFlgGrp, 1);
    TgridEngAprs::SetOnly(g->fltOpsType, 2);
    g->FltClue->SetMinValue(17);
    g->FltClue->SetMaxValue(17);
    g->FltClue->SetIsOn(true);
    g->FltClus->SetIsOn(true);
    g->FltClus->SetInverted(inverted);
    Open(*g);
    EXPECT_EQ(Rows(*g), inverted ? QStringLiteral("1h2p 2h2p") : QStringLiteral("3h2p")) << inverted;
  }
}

// "Объект" chosen: that object's latest signing only, its columns left empty and the rows
// unsorted.
TEST_F(GridEngAprsTest, ObjectFilterKeepsOneObject) {
  auto g = List();
  g->FltObjCode->SetValueWithText(Variant(std::int64_t(2)), U("Касса"));
  g->FltObjCode->SetIsOn(true);
  Open(*g);
  EXPECT_EQ(Rows(*g), QStringLiteral("2h2l 2h2p 2h2s"));
  EXPECT_TRUE(g->GetDataSet()->FieldByName(QStringLiteral("ObjName"))->IsNull());
}

// Only viewing runs: delete through the list leaves the row.
TEST_F(GridEngAprsTest, OnlyViewIsARecordAction) {
  auto g = List();
  g->SetActions(MakeActionSet({actView, actDelete, actFilter}));
  Open(*g);
  const int rows = Int(QStringLiteral("SELECT count(*) FROM EngObjApr"));
  EXPECT_FALSE(g->ExecuteAction(actDelete));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr")), rows);
}

}  // namespace
