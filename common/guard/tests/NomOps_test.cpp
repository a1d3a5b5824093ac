// Kinds of alarm equipment: the detector rule on the client and the server, reference 113, its
// list with the type text and the "Тип" filter, and its edit window.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "GridNomOps.h"
#include "GuiTest.h"
#include "ModalEdit.h"
#include "NomOps.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

// Checks alarm equipment from the counting rule up to its windows. The rule is computed by the
// client class and by the generated SQL, and both results are compared with the same table. The
// fixture refills Nomenclature and nomops before each test and opens the current database on them.
// Tests then go through the one shared reference: Open ties a grid to it, Rows reads the grid back
// as text, and EditThroughList runs an action with its edit window. What an edit stored is read
// over the separate Admin connection.
QString U(const char* s) { return QString::fromUtf8(s); }

// Runs Action on row Key of the list; the edit window gets Body, then OK. True when it closed
// on OK.
template <class F>
bool EditThroughList(TGridSpr& Grid, int Action, int Key, const std::function<void(F&)>& Body) {
  // Key 0 means that no row is needed, as when adding. Otherwise the row must be made current
  // first, because the action works on the current row.
  if (Key) {
    EXPECT_TRUE(Grid.GetDataSet()->Locate(Grid.KeyFields, Variant(Key), 0)) << Key;
  }
  return amb::test::editInModal<F>([&] { Grid.PerformAction(Action, true); }, Body);
}

// Units of a loop by its detector count: client and server give the same.
TEST(DetectorRule, UnitsByCount) {
  // The base units cover any count from above 0 up to BaseCnt, and each started group of OtherCnt
  // beyond it adds OtherUU. With {10, 1, 5, 0.5}, 15 has one group over, 1 + 0.5 = 1.5, and 16 has
  // two, 1 + 2 × 0.5 = 2. Even 10.005 starts a group. An OtherCnt of 0 adds nothing, so 40 stays
  // at 1.
  const struct {
    TDetectorRule Rule;
    double Count;
    double Units;
  } cases[] = {
      {{10, 1, 5, 0.5}, 10, 1},   {{10, 1, 5, 0.5}, 11, 1.5}, {{10, 1, 5, 0.5}, 15, 1.5},
      {{10, 1, 5, 0.5}, 16, 2},   {{10, 1, 5, 0.5}, 0, 0},    {{10, 1, 5, 0.5}, 3, 1},
      {{10, 1, 0, 0.5}, 40, 1},   {{0, 0, 0, 0}, 4, 0},       {{10, 1, 5, 0.5}, 10.005, 1.5},
  };
  amb::pg::PgConnection db(amb::test::TestDatabase::Instance().ConnInfo());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    EXPECT_DOUBLE_EQ(c.Rule.Units(c.Count), c.Units);
    // The arguments are pieces of SQL, not values, so literals serve here as well as NULL does
    // below.
    const QString sql = DetectorUnitsSql(QString::number(c.Count), QString::number(c.Rule.BaseCnt),
                                         QString::number(c.Rule.BaseUU), QString::number(c.Rule.OtherCnt),
                                         QString::number(c.Rule.OtherUU));
    // The brackets make the cast apply to the whole expression; without them it would bind to its
    // last term only.
    EXPECT_DOUBLE_EQ(db.Scalar(QStringLiteral("SELECT (") + sql + QStringLiteral(")::float8")).toDouble(), c.Units) << sql.toStdString();
  }
  // NULL columns count as 0.
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT ") + DetectorUnitsSql("NULL", "NULL", "NULL", "NULL", "NULL")),
            QStringLiteral("0"));
  // Plain equipment has no base or steps: 3 × 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(CountUnits(3, 0.25), 0.75);
}

// Names exist for types 1 to 6; 0 and 7 lie just outside and give an empty name. A choice is
// written as name;number, and since the list counts from 0, place 5 holds type 6.
TEST(DetectorRule, TypeNames) {
  EXPECT_EQ(OpsTypeName(0), QString());
  EXPECT_EQ(OpsTypeName(2), U("приемно-контрольные"));
  EXPECT_EQ(OpsTypeName(7), QString());
  EXPECT_EQ(OpsTypeChoices().size(), 6);
  EXPECT_EQ(OpsTypeChoices().at(5), U("инженерные сооружения;6"));
}

class NomOpsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetNomenclatureState();
    ResetDeviceNomState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Key 1 is a group without a side row, 2 has type 0, 3 is a detector and 4 a control panel
    // with a full rule. Key 5 is of nomType 0 and must stay out of the list.
    Admin->Exec(U("TRUNCATE Nomenclature, nomops;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, nomType) VALUES"
                  " (1, 'G', 'Извещатели охранные', 0, '\\', '*', 2),"
                  " (2, 'K0', 'Кабель', 0, '\\', ' ', 2),"
                  " (3, 'K1', 'Извещатель ИО-102', 0, '\\', ' ', 2),"
                  " (4, 'K2', 'Прибор ППК-4', 0, '\\', ' ', 2),"
                  " (5, 'X', 'Болт', 0, '\\', ' ', 0);"
                  "INSERT INTO nomops (nomcode, opstype, UU, InUU, BaseUU, BaseCnt, OtherUU, OtherCnt) VALUES"
                  " (2, 0, 0, 0, 0, 0, 0, 0), (3, 1, 0.5, 0, 0, 0, 0, 0), (4, 2, 1.25, 0.3, 1, 10, 0.5, 5);"));
    amb::test::OpenCurrentOnTest();
    // The form list outlives a single test, so it is created only when there is none yet.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  void TearDown() override {
    // Both references are reset while the current database is still open; it is freed last.
    ResetDeviceNomState();
    ResetNomenclatureState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TGridNomOps> Open() {
    TNomOps* ref = DeviceNomRef();
    // The reference is shared, so its view settings are set on each call, before the grid takes
    // it. With the tree off and the path at the root, the rows of the test data are listed
    // together.
    ref->SetFlgZoom(false);
    ref->ShowTree = false;
    ref->BasePath = ref->GetRootPath();
    auto grid = std::make_unique<TGridNomOps>();
    grid->SetRef(ref);
    grid->resize(900, 300);
    grid->show();
    return grid;
  }
  // Gives one shifr=text entry for each row, sorted so that the order of the list does not matter.
  // The walk leaves the data set at its end, so a caller that needs a certain row has to locate it
  // again.
  static QStringList Rows(TGridNomOps& Grid, const char* Field) {
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("shifr"))->AsString() + QLatin1Char('=') +
                  ds->FieldByName(QLatin1String(Field))->DisplayText().trimmed();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(NomOpsTest, ReferenceOfKindTwo) {
  TNomOps* ref = DeviceNomRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kDeviceNomRef);
  EXPECT_EQ(ref->GetCaption(), U("Средства ОПС"));
  EXPECT_EQ(ref->GetName(), QStringLiteral("Nomenclature2"));
  EXPECT_EQ(ref->NomType, 2);
  EXPECT_EQ(ref->GridClass, &TGridNomOps::staticMetaObject);
  EXPECT_EQ(ref->GetEditFormClass(), &TFormNomOps::staticMetaObject);
  // Repeated calls return the same object, which is why settings made in Open persist until the
  // reset.
  EXPECT_EQ(DeviceNomRef(), ref);
  // The side row is read by the nomenclature key.
  ASSERT_TRUE(ref->ReadExt(Variant(4)));
  EXPECT_EQ(ref->ExtRecord()->FieldByName(QStringLiteral("BaseCnt"))->GetAsInteger(), 10);
  // Key 1 is the group, which has no row in nomops, so there is nothing to read.
  EXPECT_FALSE(ref->ReadExt(Variant(1)));
}

// The list: kind 2 only, the type text (empty for type 0 and for groups), blank zero counts;
// the "Тип" filter keeps the group rows.
TEST_F(NomOpsTest, ListTypeTextAndFilter) {
  auto grid = Open();
  EXPECT_EQ(Rows(*grid, "stropstype"),
            (QStringList{U("G="), U("K0="), U("K1=извещатели"), U("K2=приемно-контрольные")}));
  EXPECT_EQ(Rows(*grid, "BaseCnt"), (QStringList{U("G="), U("K0="), U("K1="), U("K2=10")}));
  // Display text uses a decimal comma, while the stored values further down are compared with a
  // point.
  EXPECT_EQ(Rows(*grid, "UU"), (QStringList{U("G="), U("K0="), U("K1=0,5"), U("K2=1,25")}));
  QStringList columns;
  grid->GetColumns(columns);
  const QString joined = columns.join(QLatin1Char('|'));
  // Only the end of the column list is compared, so the columns before these are left open.
  EXPECT_TRUE(joined.endsWith(U("Тип;stropstype;20|УУ;UU;5|УУ за вход;InUU;12|Баз.УУ;BaseUU;7|За;BaseCnt;5|"
                                "Доп.УУ;OtherUU;7|За каждые;OtherCnt;11")))
      << joined.toStdString();
  grid->resize(1500, 240);
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/nomops-list.png")));

  ASSERT_NE(grid->FltOpsType, nullptr);
  TDBFlt* flt = grid->DBFlt();
  // Two places before the end of the filter as it was.
  EXPECT_EQ(grid->FltOpsType->GetIndex(), FltFieldCount(flt, nullptr) - 3);
  grid->FltOpsType->SetItemChecked(1, true);
  EXPECT_TRUE(grid->FltOpsType->GetIsOn());
  // The checked type reaches the rows only when the list is opened again.
  grid->Reopen();
  EXPECT_EQ(Rows(*grid, "stropstype"), (QStringList{U("G="), U("K1=извещатели")}));
  // Inverted, the filter keeps all but type 1. K0 with its type 0 comes back, and the group stays
  // either way.
  grid->FltOpsType->SetInverted(true);
  grid->Reopen();
  EXPECT_EQ(Rows(*grid, "stropstype"), (QStringList{U("G="), U("K0="), U("K2=приемно-контрольные")}));
}

// The edit window: the input and detector panel only for type 2; switching a control panel to
// detectors hides it and keeps the stored rule; a new kind writes its side row.
TEST_F(NomOpsTest, EditWindowPanels) {
  auto grid = Open();
  EXPECT_TRUE(EditThroughList<TFormNomOps>(*grid, actChange, 4, [](TFormNomOps& f) {
    EXPECT_TRUE(f.PnlIn->isVisible());
    EXPECT_EQ(f.EBaseCnt->text(), QStringLiteral("10"));
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/nomops-edit.png")));
    f.EOpsType->SelectChoice(1, QString());
    // The handler is called by hand after the choice, since it is what shows or hides the panel.
    f.EOpsType->OnChange(f.EOpsType);
    EXPECT_FALSE(f.PnlIn->isVisible());
    f.EUU->setText(QStringLiteral("0,7"));
  }));
  // The type and UU are the new ones, the comma stored as a point. BaseCnt 10 and OtherUU 0.5 are
  // still those of the test data, although their panel was hidden at OK.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT opstype || '|' || UU || '|' || BaseCnt || '|' || OtherUU FROM nomops WHERE nomcode = 4")),
            QStringLiteral("1|0.7|10|0.5"));

  EXPECT_TRUE(EditThroughList<TFormNomOps>(*grid, actAdd, 0, [](TFormNomOps& f) {
    // A new kind starts without the panel; it appears once type 2 is chosen.
    EXPECT_FALSE(f.PnlIn->isVisible());
    f.eShifr->setText(QStringLiteral("K3"));
    f.eName->setText(U("Прибор ППК-8"));
    f.EOpsType->SelectChoice(2, QString());
    f.EOpsType->OnChange(f.EOpsType);
    EXPECT_TRUE(f.PnlIn->isVisible());
    f.EBaseCnt->setText(QStringLiteral("8"));
  }));
  // The join finds a row only if the side row was stored under the key of the new nomenclature
  // row. The first 2 is nomType, which the test never entered in the window.
  EXPECT_EQ(Admin->Scalar(U("SELECT n.nomType || '|' || o.opstype || '|' || o.BaseCnt FROM Nomenclature n "
                            "JOIN nomops o ON o.nomcode = n.keyNom WHERE n.shifr = 'K3'")),
            QStringLiteral("2|2|8"));
}

}  // namespace
