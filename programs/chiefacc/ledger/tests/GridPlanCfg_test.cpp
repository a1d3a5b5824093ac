// The chart kinds list and the account groups: who may start a move from which row, and an
// account that may not stand beside its parent or sub-account in one group.
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridPlanCfg.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "NewPlan.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using ledgertest::U;

namespace {

// The cases set the user's right to move charts, open a list or window over the rows stored in
// SetUp, and compare its actions, its messages or the stored rows with what is expected.
class GridPlanCfgTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // P0 gets kind 0 and P1, the current chart, kind 2011. The cases count on just these two rows,
    // with P1 last.
    Admin->Exec(QStringLiteral("TRUNCATE BuhPlanCfg, BuhAccGrp, BuhPlanHst, MFCard, storcard;"
                               "INSERT INTO BuhPlanCfg (Plan_Id, Kind) VALUES ('P0', 0), ('P1', 2011);"));
  }
  // An action counts as available only when it exists, is visible and is enabled, so a button that
  // was not created, was hidden or was greyed out gives the same answer.
  static bool On(QAction* A) { return A && A->isVisible() && A->isEnabled(); }
};

TEST_F(GridPlanCfgTest, OnlyTheChartMoveRightChangesKindsAndOnlyTheCurrentChartIsCopied) {
  struct Case {
    const char* Name;
    bool Right;
    const char* Row;
    bool Change, Copy;
  };
  const Case cases[] = {
      {"without the right: view only", false, "P1", false, false},
      {"another chart's row", true, "P0", true, false},
      {"the current chart's row", true, "P1", true, true},
  };
  // The right is set before the list is opened, and each case opens a list of its own, so no
  // action state is carried over from the case before.
  for (const Case& c : cases) {
    Rights->CanMoveChart = c.Right;
    auto list = Open<TGridPlanCfg>();
    TDataSet* ds = list->GetDataSet();
    // The loop has no step of its own kind: the body moves to the next row until the wanted chart
    // is current or the rows end.
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Plan_Id"))->AsString() != QLatin1String(c.Row);) ds->Next();
    list->RefreshActionControls();
    EXPECT_EQ(On(list->BtnChange), c.Change) << c.Name;
    EXPECT_EQ(On(list->BtnDelete), c.Change) << c.Name;
    EXPECT_EQ(On(list->BtnCopy), c.Copy) << c.Name;
    EXPECT_FALSE(On(list->BtnAdd)) << c.Name;
    EXPECT_TRUE(On(list->BtnView)) << c.Name;
    // Kind 2011 is shown by its name, while kind 0 is shown as an empty text.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Kind"))->DisplayText(), QLatin1String(c.Row) == QLatin1String("P1") ? U("ЕПСБУ 2011") : QString())
        << c.Name;
  }
}

TEST_F(GridPlanCfgTest, CopyRunsTheMoveAndStandsOnTheCurrentChart) {
  Rights->CanMoveChart = true;
  CloseBefore(1, 1);
  auto list = Open<TGridPlanCfg>();
  TDataSet* ds = list->GetDataSet();
  // Charts are listed with P1 after P0, so the last row is the current one; the assertion below
  // stops the case if that order changes.
  ds->Last();
  ASSERT_EQ(ds->FieldByName(QStringLiteral("Plan_Id"))->AsString(), QStringLiteral("P1"));
  list->RefreshActionControls();
  // Set before the copy is triggered, because the window that asks for the new chart is modal.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormNewPlan*>(Window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->EOldPlan->text(), QStringLiteral("P1"));
    // Any text already in the field is selected first, so the typed code replaces it.
    form->ENewPlan->selectAll();
    amb::test::typeText(form->ENewPlan, QStringLiteral("P9"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  list->BtnCopy->trigger();
  // The new chart takes the kind of the chart it was copied from.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Plan_Id||':'||Kind, ' ' ORDER BY Plan_Id) FROM BuhPlanCfg")), QStringLiteral("P0:0 P1:2011 P9:2011"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhplan WHERE Plan_Id='P9'")), QStringLiteral("6"));
  // The list has been read again and now has three rows, yet it stands on P1 and not on the new
  // P9.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Plan_Id"))->AsString(), QStringLiteral("P1"));
  EXPECT_EQ(ds->RecordCount(), 3);
}

TEST_F(GridPlanCfgTest, AnAccountNeverStandsBesideItsParentOrSubAccountInAGroup) {
  // Each group is prepared for one check of 401.10: G1 holds its sub-account, G2 its parent, G3
  // the same account in another chart, and G4 an account that only begins with the same
  // characters.
  Admin->Exec(QStringLiteral("INSERT INTO BuhAccGrp (Plan_Id, Grp, Acc) VALUES ('P1','G1','401.10.1'), ('P1','G2','401'), ('P2','G3','401.10'),"
                             " ('P1','G4','401.101')"));
  // The groups belong to charts of kind 2011: the kind is read again.
  SetCurrentPlanId(QString());
  // Going through an empty chart makes this a real change of the current chart; setting P1 over P1
  // might not read the kind again.
  SetCurrentPlanId(QStringLiteral("P1"));
  ASSERT_TRUE(Section->UsesAccountGroups());
  struct Case {
    const char* Grp;
    const char* Acc;
    const char* Refusal;
  };
  const Case cases[] = {
      {"G1", "401.10", "Уже есть настройка на счет: 401.10.1"},
      {"G2", "401.10", "Уже есть настройка на счет: 401"},
      {"G3", "401.10", ""},  // the same account in another group, and another chart's group
      {"G4", "401.10", ""},  // 401.101 is no sub-account of 401.10
  };
  TGridAccGrp list;
  for (const Case& c : cases) {
    amb::test::ScriptedPrompter prompter;
    // A message is answered only where a refusal is expected.
    if (*c.Refusal) prompter.Answer(IDOK);
    std::unique_ptr<TFldsRec> rec(list.CreateRecordFor(nullptr));
    rec->FieldByName(QStringLiteral("Plan_Id"))->SetAsString(QStringLiteral("P1"));
    rec->FieldByName(QStringLiteral("Grp"))->SetAsString(QLatin1String(c.Grp));
    rec->FieldByName(QStringLiteral("Acc"))->SetAsString(QLatin1String(c.Acc));
    TFormAccGrp form;
    form.SetModeAndRecord(actAdd, rec.get());
    // An empty refusal text stands for acceptance, so the check must return true exactly when the
    // text is empty.
    EXPECT_EQ(form.CheckBeforeSave(), !*c.Refusal) << c.Grp;
    EXPECT_EQ(prompter.Texts().join(QString()), U(c.Refusal)) << c.Grp;
    // The window stores a new row before its check; the case's row goes with the case.
    Admin->Exec(QStringLiteral("DELETE FROM BuhAccGrp WHERE Plan_Id='P1' AND Acc='401.10'"));
  }
  // A stored row is not in its own way.
  const int stored = Scalar(QStringLiteral("SELECT Id FROM BuhAccGrp WHERE Grp='G1'")).toInt();
  // The row of G1 holds 401.10.1 and was not touched by the deletions in the loop. Read back by
  // its key and checked as a change, it must not be compared with itself.
  std::unique_ptr<TFldsRec> rec(list.CreateRecordFor(nullptr));
  ASSERT_TRUE(static_cast<TTableRec*>(rec.get())->ReadByKey(Variant(stored)));
  amb::test::ScriptedPrompter prompter;
  TFormAccGrp form;
  form.SetModeAndRecord(actChange, rec.get());
  EXPECT_TRUE(form.CheckBeforeSave()) << prompter.Texts().join(QString()).toStdString();
}

}  // namespace
