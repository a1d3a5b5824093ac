// A contract's privileges and the people of its contract: rows of the contract only, a removed
// privilege still listed, an add that starts with the choice, and the later trust columns
// used only where the table has them.
#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "ContractsFixture.h"
#include "FldEdit.h"
#include "GridPriv.h"
#include "GuiTest.h"
#include "RefPopup.h"
#include "TableRec.h"
#include "TrustGridForm.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The fixture gives each test the same small database and a one-field master record whose AgrKey
// is 5, so grids are opened as if for contract 5. Rows of contract 6 are seeded only as strangers
// which a grid of contract 5 must leave out.
class GridPrivTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    ResetAgrRefState();
    ResetTrustColumns();
    // Contract 5 has two privileges, and the second points to code 99, which has no Privilege row.
    // The name and per cent of that row must therefore come out empty while the row itself stays.
    Admin->Exec(U("TRUNCATE AgrPrvlg, AgrTrust, Privilege RESTART IDENTITY;"
                  "INSERT INTO Privilege (keyPriv, shifr, name, prc) VALUES (1, 'V', 'Ветераны', 12.5), (2, 'I', 'Инвалиды', 50);"
                  "INSERT INTO AgrPrvlg (AgrCode, PrvCode, DocNum) VALUES (5, 1, 'Д1'), (5, 99, 'Д2'), (6, 2, 'Д3');"
                  "INSERT INTO AgrTrust (AgrCode, TrsKind, Name, Comm) VALUES (5, 1, 'Иванова', 'жена'), (5, 2, 'Петров', ''),"
                  " (6, 1, 'Сидоров', '')"));
    Master.SetRecName(QStringLiteral("AgrHdr"));
    Master.DeclareFields({"AgrKey INT"});
    Master.FieldByName(QStringLiteral("AgrKey"))->SetAsInteger(5);
  }
  void TearDown() override {
    // The hook is static and outlives the test, while the handler set in a test captures that
    // test's locals by reference, so it has to be dropped here.
    TGridPriv::ChoosePrivilege = nullptr;
    ResetTrustColumns();
    ContractsDbTest::TearDown();
  }
  // Opens Grid for contract 5 and gives each row as "A:B" in the grid's own order. The master
  // record and key go in before Reopen. Values are trimmed and a null reads as empty text, so a
  // missing name leaves "Д2:".
  template <class G>
  QStringList Rows(G& Grid, const char* A, const char* B) {
    Grid.SetMasterRecord(&Master);
    Grid.SetMasterKey(Variant(5));
    Grid.Reopen();
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(U(A))->AsString().trimmed() + QLatin1Char(':') + ds->FieldByName(U(B))->AsString().trimmed();
    return rows;
  }
  // A column description is split at semicolons and its first part is the title, so changes to the
  // later parts do not disturb these tests.
  template <class G>
  static QStringList Titles(G& Grid) {
    QStringList columns, titles;
    Grid.GetColumns(columns);
    for (const QString& c : columns) titles << c.section(QLatin1Char(';'), 0, 0);
    return titles;
  }
  TTableRec Master;
};

TEST_F(GridPrivTest, PrivilegesOfTheContract) {
  TGridPriv grid;
  grid.SetActions(MakeActionSet({actAdd, actChange, actView}));
  EXPECT_EQ(Rows(grid, "docnum", "name").join(U("|")).toStdString(), "Д1:Ветераны|Д2:");
  // Locate makes Д2 the current row; without it the next check would read the per cent of
  // whichever row the grid stood on.
  ASSERT_TRUE(grid.GetDataSet()->Locate(U("docnum"), Variant(U("Д2")), 0));
  EXPECT_TRUE(grid.GetDataSet()->FieldByName(U("prc"))->IsNull());
  EXPECT_EQ(Titles(grid), (QStringList{U("Льгота"), U("Процент"), U("Документ")}));

  // A chosen privilege shows its per cent, read-only, and is stored with the contract.
  auto rec = CreateTableRec(CurrentDatabaseName(), U("AgrPrvlg"), U("Prvkey"), U("Prvkey"));
  // The form is driven directly here, without the grid's add, so the contract and the chosen
  // privilege have to be in the record before the form receives it.
  rec->FieldByName(U("AgrCode"))->SetAsInteger(5);
  rec->FieldByName(U("PrvCode"))->SetAsInteger(2);
  TFormAgrPriv form;
  form.SetModeAndRecord(actAdd, rec.get());
  QString percent;
  // The handler is registered before ShowModal, which does not return until the form closes. What
  // it learns is kept in a local, to be checked afterwards.
  amb::test::onModal([&](QWidget*) {
    QApplication::processEvents();
    percent = form.EPrc->text();
    EXPECT_TRUE(form.EPrc->isReadOnly());
    amb::test::typeText(form.EDocNum, U("Д9"));
    form.BtnOk->click();
    // If OK was refused the form is still open; cancelling it ends the modal loop, so the test
    // fails on its checks instead of hanging.
    if (form.isVisible()) form.BtnCancelClick();
  });
  form.ShowModal();
  form.SetRecord(nullptr);
  EXPECT_EQ(percent, U("50"));
  // The two seeded rows are unchanged and the new one sorts last by key, with code 2 from the
  // record and the document number typed in the form.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(PrvCode || ':' || DocNum, ',' ORDER BY Prvkey) FROM AgrPrvlg WHERE AgrCode=5")),
            U("1:Д1,99:Д2,2:Д9"));
}

TEST_F(GridPrivTest, ACancelledPrivilegeChoiceAddsNothing) {
  TGridPriv grid;
  grid.SetActions(MakeActionSet({actAdd, actChange, actView}));
  grid.SetMasterRecord(&Master);
  grid.SetMasterKey(Variant(5));
  // Execute has to come back while the grid stays open, because the test goes on to press its Add
  // action.
  grid.NonModal = true;
  grid.Execute();
  QApplication::processEvents();
  int asked = 0;
  // Returning false plays the clerk who cancels the choice. The counter shows that the grid asked
  // once and did not ask again after the refusal.
  TGridPriv::ChoosePrivilege = [&](Variant&) {
    ++asked;
    return false;
  };
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(amb::test::cancelModalAnswers(), 0);
  // Just the two seeded rows of contract 5 remain.
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrPrvlg WHERE AgrCode=5")), U("2"));
  grid.close();
}

TEST_F(GridPrivTest, TrustColumnsFollowTheTable) {
  // Order matters: the case without the optional columns drops them from the table, and they come
  // back only after the loop, so it must stay last. Kinship appears for kind 1 alone, and even
  // there only while the Relate column exists.
  const struct {
    bool Optional;
    int Kind;
    const char* Titles;
    bool Mobile, Reg, Relate;
  } cases[] = {
      {true, 1, "Фамилия, Имя, Отчество|Адрес фактический|Адрес регистрационный|Дом.телефон|Раб.телефон|Моб.телефон|Примечание|Степень родства",
       true, true, true},
      {true, 2, "Фамилия, Имя, Отчество|Адрес фактический|Адрес регистрационный|Дом.телефон|Раб.телефон|Моб.телефон|Примечание", true,
       true, false},
      {false, 1, "Фамилия, Имя, Отчество|Адрес фактический|Дом.телефон|Раб.телефон|Примечание", false, false, false},
  };
  for (const auto& c : cases) {
    if (!c.Optional) {
      // A database of its own: the record layer reads a table's columns once per database.
      Admin->Exec(U("ALTER TABLE AgrTrust DROP COLUMN RegAddress, DROP COLUMN MobilePhone, DROP COLUMN Relate"));
      FreeCurrentDatabase();
      amb::test::OpenCurrentOnTest();
    }
    // The reset follows the table change and precedes the new grid, so that the grid works out its
    // columns from the present table and not from the previous case.
    ResetTrustColumns();
    {
      // The inner block ends the grid, the record and the form before a later case frees the
      // database they work on.
      TTrustGridForm grid;
      grid.SetKind(c.Kind);
      grid.SetActions(MakeActionSet({actAdd, actChange}));
      EXPECT_EQ(Titles(grid).join(U("|")).toStdString(), c.Titles) << c.Kind;
      // Contract and kind both filter: Сидоров is of kind 1 too but belongs to contract 6, so kind
      // 1 shows Иванова alone.
      EXPECT_EQ(Rows(grid, "Name", "Comm"), c.Kind == 1 ? QStringList{U("Иванова:жена")} : QStringList{U("Петров:")}) << c.Kind;
      // Sorting was not among the actions passed to SetActions, so the grid has to add it by
      // itself.
      EXPECT_TRUE(InActionSet(actSort, grid.Actions));
      auto rec = CreateTableRec(CurrentDatabaseName(), U("AgrTrust"), U("KeyTrs"), U("KeyTrs"));
      rec->FieldByName(U("AgrCode"))->SetAsInteger(5);
      rec->FieldByName(U("TrsKind"))->SetAsInteger(c.Kind);
      TTrustForm f;
      f.SetKind(c.Kind);
      f.SetModeAndRecord(actAdd, rec.get());
      bool seen = false;
      amb::test::onModal([&](QWidget*) {
        QApplication::processEvents();
        seen = true;
        EXPECT_TRUE(f.windowTitle().startsWith(c.Kind == 1 ? U("Члены семьи") : U("Доверенные лица"))) << f.windowTitle().toStdString();
        // isVisibleTo(&f) tells whether the control is hidden within the form, whatever the state
        // of the form's own window.
        EXPECT_EQ(f.EMobilePhone->isVisibleTo(&f), c.Mobile) << c.Kind;
        EXPECT_EQ(f.ERegAddress->isVisibleTo(&f), c.Reg) << c.Kind;
        EXPECT_EQ(f.PRelate->isVisibleTo(&f), c.Relate) << c.Kind;
        // Both address boxes offer the address references on the right button.
        for (QLineEdit* e : {static_cast<QLineEdit*>(f.EAddress), static_cast<QLineEdit*>(f.ERegAddress)}) {
          auto* menu = e->findChild<TPopupMenu_*>();
          ASSERT_NE(menu, nullptr) << e->objectName().toStdString();
          EXPECT_FALSE(menu->RefNames.isEmpty());
        }
        if (!c.Optional && c.Kind == 1) {
          EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + U("/trust-form-plain.png")));
        }
        amb::test::typeText(f.EName, U("Новый"));
        f.BtnOk->click();
        if (f.isVisible()) f.BtnCancelClick();
      });
      f.ShowModal();
      f.SetRecord(nullptr);
      EXPECT_TRUE(seen) << c.Kind;
    }
    EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AgrTrust WHERE AgrCode=5 AND Name='Новый' AND TrsKind=") + QString::number(c.Kind)),
              U("1"))
        << c.Kind << c.Optional;
    // The first and last cases are both of kind 1, so a row left behind would appear beside
    // Иванова in the last one.
    Admin->Exec(U("DELETE FROM AgrTrust WHERE Name='Новый'"));
  }
  // The dropped columns outlive the test, since SetUp empties the table but does not rebuild it;
  // later tests need the full set back.
  Admin->Exec(U("ALTER TABLE AgrTrust ADD COLUMN RegAddress VARCHAR(255), ADD COLUMN MobilePhone VARCHAR(30), ADD COLUMN Relate VARCHAR(50)"));
}

}  // namespace
