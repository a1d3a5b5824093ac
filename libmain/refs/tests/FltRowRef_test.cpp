// The multiple-choice list of the filter row dialog over a reference on the test cluster.
#include "AmbMultiSelect.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "FltGrid.h"
#include "FltSelect.h"
#include "FormFltRow.h"
#include "GridFltRef_.h"
#include "RefTestSupport.h"

#include <QtWidgets/QCheckBox>

namespace {

using reftest::U;

class TRowRefGrp : public reftest::TTestGrpRef {
public:
  using TTestGrpRef::TTestGrpRef;
  // The flag is set after the inherited setup, so nothing done there can overwrite it. The field
  // needs it to work with several chosen rows.
  void AfterCreate() override {
    TTestGrpRef::AfterCreate();
    SelectionTableSupport = true;
  }
};

// Differs from 9311 to 9313, the numbers registered in FltSelect_test.cpp, so the registrations
// cannot meet.
constexpr int kRowRef = 9321;

class FltRowRefTest : public reftest::RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    Admin->Exec(QStringLiteral(
        "INSERT INTO grp_t (code, shifr, name, del, path, flggrp) VALUES"
        " (1, 'A', 'Группа A', 0, '\\\\', '*'), (3, '11', 'Ряд 11', 0, '\\\\A\\\\', ' '),"
        " (4, '12', 'Ряд 12', 0, '\\\\A\\\\', ' ');"));
    reftest::EnsureRegistered(kRowRef, QStringLiteral("grp_t"), U("Группы строки"), RefClassOf<TRowRefGrp>());
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    // The current arm goes before the base class takes the database fixture down.
    Arm.reset();
    RefDbTest::TearDown();
  }
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(FltRowRefTest, ChosenRowsAreListedAndChangesGoBackIntoTheField) {
  TDBFlt flt;
  TFltSelect* f = AddFltSelect(&flt, nullptr, 1000, QStringLiteral("FltGrp"), U("Группа"), QStringLiteral("t"),
                               QStringLiteral("grp"), kRowRef, true);
  ASSERT_TRUE(f->MultiSelected());
  f->SetValue(Variant(3));
  ASSERT_TRUE(f->Ref()->ReadByCode(Variant(4)));
  f->Ref()->AppendRecordTo(f->MultiTable());
  // Appending fills the table only. This call makes the field read its choice back from the table,
  // here rows 3 and 4.
  f->TakeSelectionFromTable(f->MultiTable());
  ASSERT_TRUE(f->HasSelectionTable());
  ASSERT_EQ(f->MultiTable()->RecordCount(), 2);
  EXPECT_EQ(f->GetSql(), QStringLiteral("t.grp IN (3,4)"));

  // The filter is declared before the grid, and the grid before the dialog, so each is destroyed
  // after its user.
  TFltGrid grid;
  grid.SetFilter(&flt);
  TFormFltRow dialog;
  dialog.SetGrid(&grid);
  EXPECT_TRUE(dialog.PGridRef->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.PByPath->isVisibleTo(&dialog));  // a tree reference offers its groups' rows
  ASSERT_NE(dialog.GridRef, nullptr);
  EXPECT_EQ(dialog.GridRef->Selection()->RecordCount(), 2);
  // Removing a row from the list takes it out of the field's condition at once.
  dialog.GridRef->Selection()->First();
  dialog.GridRef->Selection()->Delete();
  // Deleting the first row leaves code 4. The deletion is made in the table, and this call reports
  // it onward: the condition shrinks from IN (3,4) to a plain comparison, and the grid's editor
  // follows.
  dialog.GridRef->DoDataChanged();
  EXPECT_EQ(f->MultiTable()->RecordCount(), 1);
  EXPECT_EQ(f->GetSql(), QStringLiteral("t.grp=4"));
  EXPECT_EQ(grid.InplaceEditor()->text(), f->GetValueText(0));
  dialog.EByPath->setChecked(true);
  EXPECT_TRUE(f->ByPath);
}

}  // namespace
