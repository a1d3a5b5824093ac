// Rows sent by other centres: the list over a staging table, matching and copying them.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridCouChgRef.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefClass.h"
#include "RefWindowTest.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the window that lists rows staged in Coureference beside the local table reference, and
// the two actions that link them. The fixture sets the own centre to 7 through a section of the
// current workplace, and the window shows that centre's rows of the street type. NewCouId is the
// link: choosing a match fills it with an existing code, and copying fills it with the code of a
// new row in reference. Results are read back through Admin or from the window's dataset.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class GridCouChgRefTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetCouCaches();
    ResetWorkplaceState();
    ConnectAdmin();
    // Rows 101, 102 and 105 belong to centre 7 and are streets; 103 is of another type and 104 of
    // centre 8, so both must stay out. 102 is already linked to 9901, whose name differs.
    Admin->Exec(U("DELETE FROM reference WHERE code >= 9900;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9901, 'улицы', 'Лесн', 'улица Лесная', 0);"
                  "DELETE FROM Coureference;"
                  "INSERT INTO Coureference (code, type, shifr, name, del, Cou, NewCouId) VALUES (101, 'улицы', 'Лес', 'улица Лесная', 0, 7, NULL),"
                  " (102, 'улицы', 'Сад', 'улица Садовая', 1, 7, 9901), (103, 'районы', 'Юг', 'Южный район', 0, 7, NULL),"
                  " (104, 'улицы', 'Мир', 'улица Мира', 0, 8, NULL), (105, 'улицы', 'Реч', 'улица Речная', 0, 7, NULL);"
                  "GRANT ALL ON Coureference TO PUBLIC;"));
    OpenWindows();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Section = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Section->CouNo = 7;
  }
  void TearDown() override {
    // The hook is static, so a function left in it by one test would answer in later ones.
    TRefClass::RunSelectWindow = nullptr;
    Arm.reset();
    ResetCouCaches();
    ResetWorkplaceState();
    CloseWindows();
  }
  std::unique_ptr<TGridCouChgRef> Open() {
    auto w = std::make_unique<TGridCouChgRef>();
    w->SetRef(StreetRef());
    w->resize(900, 400);
    w->show();
    QApplication::processEvents();
    return w;
  }
  // Gives OldKey:NotEqual, for example 101:* for a marked row and 101: for one that agrees;
  // trimming drops blanks from the mark.
  static QStringList Rows(TGridCouChgRef& W) {
    QStringList rows;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("OldKey"))->AsString() + QLatin1Char(':') +
                  ds->FieldByName(QStringLiteral("NotEqual"))->AsString().trimmed();
    rows.sort();
    return rows;
  }
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Section = nullptr;
};

// The own centre's rows of the reference's type; a sent name that differs from its match is
// marked, and so is one without a match.
TEST_F(GridCouChgRefTest, ListsTheCentresRows) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), U("Улицы (Сведение)"));
  EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("101:*"), QStringLiteral("102:*"), QStringLiteral("105:*")}));
  Admin->Exec(U("UPDATE Coureference SET NewCouId=9901 WHERE code=101"));
  w->Reopen();
  // Names decide: the short codes Лес and Лесн still differ, yet the mark is gone.
  EXPECT_EQ(Rows(*w).first(), QStringLiteral("101:"));
}

TEST_F(GridCouChgRefTest, MatchAndCopy) {
  auto w = Open();
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("OldKey"), Variant(105), 0));
  // Answers the choice with 9901 at once, without a window.
  TRefClass::RunSelectWindow = [](TRefClass&, const TRefSelectRequest&) { return Variant(9901); };
  EXPECT_TRUE(w->ExecuteAction(actChange));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NewCouId FROM Coureference WHERE code=105 AND Cou=7")), QStringLiteral("9901"));

  // Every marked row not yet matched becomes a new live local row and its match.
  for (ds->First(); !ds->Eof(); ds->Next()) w->DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  EXPECT_TRUE(w->ExecuteAction(actAdd));
  // Only 101 gets a new row, since 102 and 105 were linked to 9901 before. Its name equals that of
  // 9901, so the count below is 2.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(s.code || '>' || r.name || ':' || r.del, ',' ORDER BY s.code)"
                            " FROM Coureference s JOIN reference r ON r.code=s.NewCouId WHERE s.Cou=7 AND s.type='улицы'")),
            U("101>улица Лесная:0,102>улица Лесная:0,105>улица Лесная:0"));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM reference WHERE type='улицы' AND name='улица Лесная'")), QStringLiteral("2"));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM Coureference WHERE NewCouId IS NULL")), QStringLiteral("2"));  // 103, 104
}

}  // namespace
