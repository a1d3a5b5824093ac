// A guard kind's unit of measure is its one 'EdIzm' link: written with the kind, replaced by a
// new choice, removed when none is chosen; the kinds' list shows it.
#include "AgrRef.h"
#include "AmbFldRefLookup.h"
#include "BillKinds.h"
#include "ContractsFixture.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "DataSet.h"
#include "FormAgrMnsRef.h"
#include "GridAgrRef.h"
#include "GuiTest.h"
#include "QueryException.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

// The fixture adds nothing to ContractsDbTest. The test runs three rounds on the same kind,
// 990006, and each round starts from the link the previous one stored, so the order of the cases
// matters. A round edits the kind in the modal window, then compares the stored link and the unit
// name in the grid.
class FormAgrMnsRefTest : public ContractsDbTest {};

TEST_F(FormAgrMnsRefTest, UnitLinkFollowsTheWindow) {
  Admin->Exec(U("DELETE FROM TblToTbl WHERE lower(DstTbl)='edizm';"
                "INSERT INTO reference (code, type, shifr, name) VALUES (990006, 'mnsref', 'ПЦН', 'Пульт'),"
                " (990101, 'ед.изм.', 'шт', 'штука'), (990102, 'ед.изм.', 'м', 'метр') ON CONFLICT DO NOTHING"));
  // A database error reported through this hook becomes a test failure. The hook outlives the
  // loop, so it is cleared at the end.
  AmbHooks::ShowDatabaseError = [](const EQueryException& e) { ADD_FAILURE() << e.Message().toStdString(); };
  TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(kGuardKindRef);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetEditFormClass(), &TFormAgrMnsRef::staticMetaObject);
  // The rounds write, replace and remove the link. If the second kept the old one, string_agg
  // would give two codes instead of "990102".
  const struct {
    int Unit;
    const char* Links;
  } cases[] = {{990101, "990101"}, {990102, "990102"}, {0, ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ref->ReadByCode(Variant(std::int64_t(990006))));
    TFormAgrMnsRef form;
    form.SetRef(ref);
    form.SetModeAndRecord(actChange, ref->Record());
    amb::test::onModal([&](QWidget*) {
      QApplication::processEvents();
      form.EEdIzm->SetKeyValue(c.Unit ? Variant(std::int64_t(c.Unit)) : Variant());
      form.BtnOk->click();
      // If the save is refused the window is still open, and cancelling it lets ShowModal return.
      if (form.isVisible()) form.BtnCancelClick();
    });
    form.ShowModal();
    form.SetRecord(nullptr);
    EXPECT_EQ(Admin->Scalar(U("SELECT COALESCE(string_agg(DstID::text, ','), '') FROM TblToTbl WHERE SrcID=990006 AND lower(DstTbl)='edizm'")),
              U(c.Links))
        << c.Unit;
    // The kinds' list shows the unit just saved.
    TGridAgrMnsRef list;
    list.SetRef(ref);
    list.show();
    list.Reopen();
    // The dash matches no expected name, so a kind missing from the list also fails the last
    // round, where an empty name is expected.
    QString shown = QStringLiteral("-");
    TDataSet* ds = list.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("code"))->AsInteger() == 990006) shown = ds->FieldByName(QStringLiteral("EIName"))->AsString();
    EXPECT_EQ(shown, c.Unit == 990101 ? U("штука") : c.Unit == 990102 ? U("метр") : QString()) << c.Unit;
  }
  AmbHooks::ShowDatabaseError = nullptr;
}

}  // namespace
