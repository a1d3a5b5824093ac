// Claims and suits on the test cluster: which rows each list shows, what remains of the sums,
// the actions the user's level leaves, and an add that starts with the document type.
#include "AmbDatabase.h"
#include "BilPlace.h"
#include "ContractsFixture.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngRights.h"
#include "FldEdit.h"
#include "FltString.h"
#include "FormClm.h"
#include "GridClm.h"
#include "GuiTest.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// Runs the claim and suit lists against rows seeded in the test database and compares what they
// show, allow and save with fixed texts. Each test starts from the same contracts, claims and suit
// and from rights loaded out of an empty set. A list is first opened for a contract kind or bound
// to one contract, and only then filtered and reopened, after which its rows are read as one
// string. The add and bills tests also drive windows, through handlers registered before the
// action that opens them. Rights, the type chooser and the bill places are shared by the whole
// process, so they are reset between tests.
class GridClmTest : public ContractsDbTest {
protected:
  // The seeded rows are the source of the numbers expected below. Contract 1 is of kind 1 and
  // contract 2 of kind 2, each with one claim; the third claim points at contract 99, which is not
  // inserted. The NULL repaid fine and the suit repaid above its debt are there for the edge
  // cases.
  void SetUp() override {
    ContractsDbTest::SetUp();
    TUsrRights none;
    ClaimRightsInstance()->Load(none);
    Admin->Exec(U(
        "TRUNCATE AgrClaim, AgrSuit, AgrAPP RESTART IDENTITY;"
        "INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (9701, 'Юристов', 'Пётр', 'Ильич') ON CONFLICT DO NOTHING;"
        "INSERT INTO AgrType (KeyAgrType, Name, Kind, Agr_id) VALUES (21, 'О задолженности', 1, 3), (31, 'О взыскании', 1, 4);"
        "INSERT INTO AgrAPP (AppKey, Kind, Name) VALUES (1, 1, 'ООО Ромашка'), (2, 2, 'Петров П.П.');"
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, AppCode, CurStat, SgnDate) VALUES"
        " (1, 1, '101', 0, 1, 16, '2025-01-10'), (2, 2, '202', 0, 2, 32, NULL);"
        "INSERT INTO AgrClaim (AgrCode, ClmCode, DocDate, DocNum, EmpCode, SumDeb, SumFine, SumPayDeb, SumPayFine) VALUES"
        " (1, 21, '2025-03-01', 'A1', 9701, 1000, 50, 400, NULL), (2, 21, '2025-03-02', 'B2', NULL, 300, 0, 0, 0),"
        " (99, 21, '2025-03-03', 'C9', NULL, 10, 0, 0, 0);"
        "INSERT INTO AgrSuit (AgrCode, RefCode, DocDate, DocNum, SumDeb, SumFine, SumDebPay, SumFinePay) VALUES"
        " (2, 31, '2025-04-01', 'S1', 100, 20, 150, 5);"));
  }
  // The chooser is static and one test's lambda captures a local by reference, so it must be
  // dropped before that lambda could be called again.
  void TearDown() override {
    TGridClmCustom::ChooseType = nullptr;
    FreeClaimRights();
    ContractsDbTest::TearDown();
  }
  // Reopening first makes filters set since the list was opened take effect. Rows come out as
  // "DocNum:Extra" joined by a bar, so an empty list gives an empty string.
  static QString Rows(TGridClmCustom& Grid, const char* Extra) {
    Grid.Reopen();
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(U("DocNum"))->AsString().trimmed() + QLatin1Char(':') + ds->FieldByName(U(Extra))->AsString().trimmed();
    return rows.join(QLatin1Char('|'));
  }
};

// The remainders are debt less repaid: 1000 - 400 = 600 for claim A1, 50 - 0 = 50 for its fine,
// and 100 - 150 = -50 for suit S1, which shows that an overpayment is not cut off at zero.
TEST_F(GridClmTest, ListsByKindAndContract) {
  const struct {
    const char* Name;
    bool Suits;
    int Kind;
    int Bound;
    const char* Owner;
    const char* Extra;
    const char* Rows;
  } cases[] = {
      // A claim whose contract is gone belongs to no kind.
      {"legal persons", false, 1, 0, nullptr, "AgrCorName", "A1:ООО Ромашка"},
      {"natural persons", false, 2, 0, nullptr, "AgrCorName", "B2:Петров П.П."},
      {"bound to a contract", false, 0, 1, nullptr, "OstDeb", "A1:600"},
      {"owner name filter", false, 2, 0, "петр", "AgrCorName", "B2:Петров П.П."},
      {"owner name of another kind", false, 1, 0, "петр", "AgrCorName", ""},
      {"a null repaid fine counts as 0", false, 1, 0, nullptr, "OstFine", "A1:50"},
      {"contract columns", false, 1, 0, nullptr, "AgrStatName", "A1:охр."},
      {"lawyer and type", false, 1, 0, nullptr, "EmpName", "A1:Юристов Пётр Ильич"},
      {"suits: repaid above the debt", true, 2, 0, nullptr, "OstDeb", "S1:-50"},
      {"suits of legal persons", true, 1, 0, nullptr, "OstDeb", ""},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TGridClmCustom> grid;
    if (c.Suits) grid = std::make_unique<TGridSuit>();
    else grid = std::make_unique<TGridClm>();
    // A non-zero Bound is the contract key and the case's Kind is then not used; the second
    // argument is 1 because contract 1 is of kind 1.
    if (c.Bound) grid->BindToAgreement(c.Bound, 1, true);
    else grid->OpenGeneral(c.Kind);
    // The filter text is in lower case while the stored name is "Петров П.П.", so a match also
    // proves that case is ignored. It narrows the list within its kind, hence no rows for kind 1.
    if (c.Owner) {
      grid->FltAgrCorName->Value = U(c.Owner);
      grid->FltAgrCorName->SetIsOn(true);
    }
    EXPECT_EQ(Rows(*grid, c.Extra).toStdString(), c.Rows) << c.Name;
  }
  TGridClm general;
  general.OpenGeneral(1);
  QStringList columns;
  general.GetColumns(columns);
  // The filter matches substrings, so a size of 1 means exactly one column description mentions
  // the owner name.
  EXPECT_EQ(columns.filter(U("AgrCorName")).size(), 1);
  EXPECT_EQ(static_cast<TDBFlt*>(general.Flt)->Title, U("Фильтр (Претензии)"));
  TGridSuit bound;
  bound.BindToAgreement(2, 2, false);
  bound.GetColumns(columns);
  EXPECT_TRUE(columns.filter(U("AgrNum")).isEmpty());
  EXPECT_EQ(columns.filter(U("SumDebPay")).size(), 1);
}

// What a user can do is the intersection of Actions and Rights, so both masks are compared
// together. A missing right gives the same sets as level 2. Even then a general list has no add,
// and a bound list has no filter.
TEST_F(GridClmTest, RightsLevels) {
  const struct {
    int Level;  // -1: the right is missing
    std::initializer_list<int> General;
    std::initializer_list<int> Bound;
  } cases[] = {
      {-1, {actChange, actDelete, actView, actCopy, actFilter, actSort}, {actAdd, actChange, actDelete, actView, actCopy, actSort}},
      {2, {actChange, actDelete, actView, actCopy, actFilter, actSort}, {actAdd, actChange, actDelete, actView, actCopy, actSort}},
      {1, {actView, actFilter, actSort}, {actView, actSort}},
      {0, {actFilter, actSort}, {actSort}},
  };
  for (const auto& c : cases) {
    for (bool suits : {false, true}) {
      TUsrRights none;
      // Loading the empty rights again wipes the level set in the previous round; for -1 nothing
      // is written over the result.
      ClaimRightsInstance()->Load(none);
      if (c.Level >= 0) (suits ? ClaimRightsInstance()->SuitsLevel : ClaimRightsInstance()->ClaimsLevel) = c.Level;
      std::unique_ptr<TGridClmCustom> general, bound;
      if (suits) {
        general = std::make_unique<TGridSuit>();
        bound = std::make_unique<TGridSuit>();
      } else {
        general = std::make_unique<TGridClm>();
        bound = std::make_unique<TGridClm>();
      }
      general->OpenGeneral(2);
      bound->BindToAgreement(2, 2, true);
      EXPECT_EQ(general->Actions & general->Rights, MakeActionSet(c.General)) << c.Level << suits;
      EXPECT_EQ(bound->Actions & bound->Rights, MakeActionSet(c.Bound)) << c.Level << suits;
    }
  }
  // A contract window that only shows its contract lets its documents be viewed only.
  TUsrRights none;
  // The last round of the loop left the suits level at 0, which would take away viewing as well,
  // so the rights are loaded afresh before the read-only binding is checked.
  ClaimRightsInstance()->Load(none);
  TGridSuit viewed;
  viewed.BindToAgreement(2, 2, false);
  EXPECT_EQ(viewed.Actions & viewed.Rights, MakeActionSet({actView, actSort}));
  // The other family's level is its own.
  ClaimRightsInstance()->SuitsLevel = 0;
  TGridClm claims;
  claims.BindToAgreement(1, 1, true);
  EXPECT_TRUE(InActionSet(actAdd, claims.Actions));
}

TEST_F(GridClmTest, AddAsksTheTypeFirstAndShowsWhatRemains) {
  TGridClm grid;
  grid.BindToAgreement(1, 1, true);
  // The list must not enter its own modal loop, or Execute would hold the test before it could
  // press the add button.
  grid.NonModal = true;
  grid.Execute();
  QApplication::processEvents();
  ASSERT_TRUE(grid.BtnAdd->isVisible());

  // No type chosen: nothing added, no window.
  int asked = 0;
  TGridClmCustom::ChooseType = [&](int Number, Variant&) {
    ++asked;
    EXPECT_EQ(Number, 122);
    return false;
  };
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  // The one row is the seeded claim A1, so a refused choice has written nothing.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrClaim WHERE AgrCode=1")), U("1"));

  TGridClmCustom::ChooseType = [](int, Variant& Key) {
    Key = Variant(std::int64_t(21));
    return true;
  };
  QString shownRest, leftRest, agreement, typeName;
  // The handler is set before the add is triggered, because the form runs modally inside that
  // call. It only collects the texts; they are compared after the window has gone.
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TformClm*>(W);
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    agreement = f->EAgrCode->text();
    // The type name is read through the Qt text property, so the widget's class need not be known;
    // if there is no such child the text stays empty and the later comparison fails.
    typeName = f->findChild<QWidget*>(U("ETypeCodeName")) ? f->findChild<QWidget*>(U("ETypeCodeName"))->property("text").toString()
                                                          : QString();
    shownRest = f->EOstDeb->text();
    amb::test::typeText(f->EDocNum, U("П-7"));
    // The sums show "0,00": each is typed over.
    f->ESumDeb->selectAll();
    amb::test::typeText(f->ESumDeb, U("100"));
    // Return ends the entry of each sum before the remainder is read: 100 - 150,5 leaves -50,5.
    QTest::keyClick(f->ESumDeb, Qt::Key_Return);
    f->ESumPayDeb->selectAll();
    amb::test::typeText(f->ESumPayDeb, U("150,5"));
    QTest::keyClick(f->ESumPayDeb, Qt::Key_Return);
    leftRest = f->EOstDeb->text();
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/form-clm.png")));
    f->BtnOk->click();
    // A form still open after OK means the save was refused; it is cancelled so that the modal
    // loop ends and the test reports a failure instead of hanging.
    if (f->isVisible()) {
      ADD_FAILURE() << "the claim was not saved";
      f->BtnCancelClick();
    }
  });
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(agreement, U("Дог.№ 101 от 10.01.2025"));
  EXPECT_EQ(typeName, U("О задолженности"));
  EXPECT_EQ(shownRest, U("0"));
  EXPECT_EQ(leftRest, U("-50,5"));
  // The row carries the chosen type 21 and the bound contract 1, neither of them typed in the
  // form, and today's date as the default.
  EXPECT_EQ(Admin->Scalar(U("SELECT ClmCode||'/'||AgrCode||'/'||SumDeb||'/'||SumPayDeb||'/'||(DocDate=CURRENT_DATE) FROM AgrClaim"
                            " WHERE DocNum='П-7'")),
            U("21/1/100.0000/150.5000/true"));
  grid.close();
}

// The bills menu offers the bill lists of the list's kind and opens the row contract's bills.
TEST_F(GridClmTest, BillsMenuFollowsTheKind) {
  GuardAndFlatPlaces();
  const auto items = [](TGridClm& G) {
    QStringList l;
    for (QAction* a : G.nBills->actions())
      if (!a->isSeparator()) l << a->text();
    return l;
  };
  TGridClm grid;
  // Kind 0 names no single kind, so no bill list is offered. Opening the same list again with kind
  // 2 must fill the menu anew.
  grid.OpenGeneral(0);
  EXPECT_TRUE(items(grid).isEmpty());
  grid.OpenGeneral(2);
  ASSERT_EQ(items(grid), QStringList{U("Квартиры")});
  // The menu item works on the current row, so the rows are loaded before it is triggered; here
  // that is claim B2 of contract 2.
  grid.Reopen();
  QString title;
  amb::test::onModal([&](QWidget* W) {
    title = W->windowTitle();
    W->close();
  });
  grid.nBills->actions().constFirst()->trigger();
  QApplication::processEvents();
  EXPECT_EQ(title, U("Квартиры (по договору)"));
  PlaceList().Clear();
}

}  // namespace
