// The register of unclaimed debts: its rows by budget, centre and account, and its buttons.
#include "AmbDBGrid.h"
#include "DataSet.h"
#include "FltSelect.h"
#include "CouSection.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "GridBuhZabal.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "PrvFilters.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using ledgertest::U;

namespace {

// The cases add debts by SQL, set the current budget or the filters, and compare the keys the list
// shows with those that Add returned. The base fixture supplies the chart, the rights and a user
// of centre 7.
class GridBuhZabalTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // The firm is deleted before it is inserted, so a row left by an earlier case cannot clash
    // with it. Account 201.11 is added to give 201 a sub-account for the account filter.
    Admin->Exec(U("TRUNCATE BuhZabal; DELETE FROM Firm WHERE code = 801;"
                  "INSERT INTO Firm (code, shifr, name) VALUES (801, 'П', 'Поставщик');"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, SrcFin, ByCosgu) VALUES"
                  " ('P1','201.11','11','Касса учреждения',0,0,2,0)"));
  }
  void TearDown() override {
    // The list goes before the base fixture takes down the surroundings it was opened in.
    List.reset();
    LedgerTest::TearDown();
  }
  // Inserts a debt of 10 dated 1 June for firm 801 and returns its key. The parameters come as
  // budget then centre, but the statement lists the centre first, so Reg fills the second place
  // and Bud the third.
  int Add(const char* Path, int Bud, int Reg, const char* Plan = "P1") {
    return Scalar(QStringLiteral("INSERT INTO BuhZabal (Plan_Id, RegCode, BudCode, Path, CodeFirm, DateBeg, SumAll)"
                                 " VALUES ('%1',%2,%3,'%4',801,'%5',10) RETURNING Id")
                      .arg(QLatin1String(Plan))
                      .arg(Reg)
                      .arg(Bud)
                      .arg(QLatin1String(Path), Iso(6, 1)))
        .toInt();
  }
  // Opens the list without blocking, so the case can go on working with it. The window belongs to
  // List; the returned pointer is valid until List is reset or OpenList is called again.
  TGridBuhZabal* OpenList() {
    List = std::make_unique<TGridBuhZabal>();
    List->NonModal = true;
    List->Execute();
    QApplication::processEvents();
    return List.get();
  }
  // The keys are sorted so that comparisons do not depend on the order of the list. The walk
  // leaves the data set at its end, so a case that needs a certain row has to locate it
  // afterwards.
  QList<int> Keys() {
    QList<int> keys;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("Id"))->AsInteger();
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  std::unique_ptr<TGridBuhZabal> List;
};

// Without a current budget every budget of the chart is listed, adding is off and the caption
// names no budget; with one, only its rows.
TEST_F(GridBuhZabalTest, BudgetDecidesRowsAddAndCaption) {
  const int a = Add("201", 5, 7);
  const int b = Add("201", 6, 7);
  // Same budget and centre but chart P2: this row must be missing from both lists below.
  Add("201", 5, 7, "P2");
  SetCurrentBudCode(0);
  OpenList();
  EXPECT_EQ(Keys(), (QList<int>{a, b}));
  EXPECT_FALSE(List->BtnAdd->isEnabled());
  EXPECT_EQ(List->windowTitle(), U("Невостребованная задолженность"));
  // The first window is destroyed before the budget changes, so the second one is built and
  // captioned under budget 5 alone.
  List.reset();
  SetCurrentBudCode(5);
  OpenList();
  EXPECT_EQ(Keys(), (QList<int>{a}));
  EXPECT_TRUE(List->BtnAdd->isEnabled());
  EXPECT_EQ(List->windowTitle(), U("Невостребованная задолженность (Городской бюджет)"));
  EXPECT_TRUE(amb::test::grabPng(List.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_unclaimed_debts.png")));
}

// A row of a centre the user may not change keeps change, copy and delete off.
TEST_F(GridBuhZabalTest, ForeignCentreRowIsViewOnly) {
  const int own = Add("201", 5, 7);
  const int foreign = Add("201", 5, 9);
  OpenList();
  // The centre filter off: every centre's rows are listed.
  List->FltCou->SetIsOn(false);
  // The changed filter reaches the rows only when the list is read again.
  List->Reopen();
  TDataSet* ds = List->GetDataSet();
  struct Row {
    int Key;
    bool Enabled;
  };
  // The foreign row comes first, so the buttons must go off and then come on again on the user's
  // own row, not merely keep their first state.
  for (const Row& r : {Row{foreign, false}, Row{own, true}}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(r.Key), 0));
    QApplication::processEvents();
    // The state of the buttons follows the current row, so it is worked out again after each move.
    List->RefreshActionControls();
    for (QAction* b : {List->BtnChange, List->BtnCopy, List->BtnDelete}) EXPECT_EQ(b->isEnabled(), r.Enabled) << r.Key;
  }
}

// "Бал.счёт" 201 also lists its sub-account 201.11.
TEST_F(GridBuhZabalTest, AccountFilterTakesSubAccounts) {
  const int a = Add("201", 5, 7);
  const int b = Add("201.11", 5, 7);
  // An account outside 201, which the filter has to leave out.
  Add("302", 5, 7);
  OpenList();
  ASSERT_NE(List->FltPath, nullptr);
  List->FltPath->SetValueByShifr(QStringLiteral("201"));
  List->FltPath->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Keys(), (QList<int>{a, b}));
}

// A stored row changes only its dates and comment.
TEST_F(GridBuhZabalTest, StoredRowEditsDatesAndCommentOnly) {
  const int key = Add("201", 5, 7);
  OpenList();
  ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("Id"), Variant(key), 0));
  // The checks inside the handler run only if the window opens. Without this flag the case would
  // pass when no window appeared.
  bool seen = false;
  amb::test::onModal([&seen](QWidget* Window) {
    auto* form = qobject_cast<TFormBuhZabal*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    seen = true;
    // The first 16 characters are exactly the two words compared; whatever follows them in the
    // caption is not checked.
    EXPECT_EQ(form->windowTitle().left(16), U("Типовой документ"));
    // The fields are of different control types, so they are cast to their common base to stand in
    // one list.
    for (QWidget* w : {static_cast<QWidget*>(form->ERegCode), static_cast<QWidget*>(form->EBudCode), static_cast<QWidget*>(form->EPath),
                       static_cast<QWidget*>(form->ECodeFirm), static_cast<QWidget*>(form->ESumAll)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : {static_cast<QWidget*>(form->EDateBeg), static_cast<QWidget*>(form->EDateEnd), static_cast<QWidget*>(form->EComm)})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Leaves the modal window without saving, which lets the trigger below return.
    form->BtnCancel->click();
  });
  List->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(seen);
}

}  // namespace
