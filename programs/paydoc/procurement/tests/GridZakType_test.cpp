// The procurement types reference (3500) on the real test cluster: its list with the limit type
// and the single-supplier mark, and its edit window driven through the list's actions.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridZakType.h"
#include "GuiTest.h"
#include "ModalEdit.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "ZakTypeRef.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the procurement types list and its edit window against three seeded rows, one for each
// value of ByKotir. Open shows the list, Rows turns it into sorted text, and Edit puts the cursor
// on a row, runs an action and fills the modal window that opens. What was saved is then read
// through Admin, a session apart from the program's connection, so the checks see stored values
// and not those held by the window.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class GridZakTypeTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE ZakType;"
                  "INSERT INTO ZakType (Id, name, del, ByKotir, SingleSrc) VALUES"
                  " (1, 'Запрос котировок', 0, 1, 0), (2, 'Электронный аукцион', 0, 2, 0),"
                  " (3, 'У единственного поставщика', 0, 0, 1)"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  void TearDown() override { FreeCurrentDatabase(); }

  std::unique_ptr<TGridZakType> Open() {
    auto grid = std::make_unique<TGridZakType>();
    grid->AskFilter = false;
    grid->SetRef(ZakTypeRef());
    grid->resize(640, 200);
    grid->show();
    QApplication::processEvents();
    return grid;
  }
  // The rows are sorted, so the comparison does not depend on the order of the list. RowSingleSrc
  // counts rows from 0 while RecNo starts at 1, hence the subtraction. ByKotir is read as display
  // text to test the wording: 0, 1 and 2 show as contracts, quotations and auction.
  QStringList Rows(TGridZakType& Grid) {
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("name"))->AsString() + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("ByKotir"))->DisplayText() + QLatin1Char('|') +
                  QString::number(Grid.RowSingleSrc(ds->RecNo() - 1));
    rows.sort();
    return rows;
  }
  // Runs Action on row Key of the list; Body fills the edit window, then OK. Whether it saved.
  bool Edit(TGridZakType& Grid, int Action, int Key, const std::function<void(TFormZakType&)>& Body) {
    if (Key) {
      EXPECT_TRUE(Grid.GetDataSet()->Locate(QStringLiteral("Id"), Variant(Key), 0)) << Key;
    }
    return amb::test::editInModal<TFormZakType>([&] { Grid.PerformAction(Action, true); }, Body);
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
};

TEST_F(GridZakTypeTest, ListShowsTheLimitTypeAndTheSingleSupplierMark) {
  TZakTypeRef* ref = ZakTypeRef();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->GetGridClass(), &TGridZakType::staticMetaObject);
  EXPECT_EQ(ref->GetEditFormClass(), &TFormZakType::staticMetaObject);
  auto grid = Open();
  QStringList titles;
  QStringList columns;
  grid->GetColumns(columns);
  // A column description is parted by semicolons; its first two parts, the title and the field,
  // are compared and the rest is left out.
  for (const QString& c : columns) titles << c.section(QLatin1Char(';'), 0, 1);
  EXPECT_EQ(titles.mid(titles.size() - 2), (QStringList{U("Тип лимита;Typ.ByKotir"), U("Ед.поставщик;Typ.SingleSrc")}));
  EXPECT_EQ(Rows(*grid).join(QLatin1Char('/')).toStdString(),
            "Запрос котировок|по котировкам|0/У единственного поставщика|по договорам|1/Электронный аукцион|аукцион|0");
  EXPECT_TRUE(amb::test::grabPng(grid.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_types.png")));
}

// The window offers the three limit types and the mark; a save stamps the writer; a name that a
// live row has already is refused.
TEST_F(GridZakTypeTest, EditWindowSavesTheLimitTypeAndRefusesADuplicateName) {
  auto grid = Open();
  EXPECT_TRUE(Edit(*grid, actChange, 1, [](TFormZakType& F) {
    ASSERT_EQ(F.EByKotir->count(), 3);
    EXPECT_EQ(F.EByKotir->currentText(), U("по котировкам"));
    EXPECT_FALSE(F.ESingleSrc->isChecked());
    // Seeded row 1 holds ByKotir 1 and SingleSrc 0. Choosing 2 and clicking the unchecked mark
    // changes both, so the stored "2|1" below can only come from this save.
    F.EByKotir->SelectChoice(2, QString());
    F.EByKotir->Post();
    F.ESingleSrc->click();
    EXPECT_TRUE(amb::test::grabPng(&F, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_type_form.png")));
  }));
  // The seed leaves ChgDate unset, so a value there shows the stamp of the save. A boolean joined
  // to text reads "true" in PostgreSQL, not the "t" of a boolean selected by itself.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT ByKotir || '|' || SingleSrc || '|' || (ChgDate IS NOT NULL) FROM ZakType WHERE Id = 1")),
            QStringLiteral("2|1|true"));

  // The answers are used in order: OK for the duplicate message, then No for the question about
  // saving. The name typed below is that of row 2, whose del is 0, so it counts as taken, and the
  // table must still hold three rows afterwards.
  amb::test::ScriptedPrompter prompter;
  // The refused type is left unsaved: "Нет" to the question.
  prompter.Answer(IDOK).AnswerNo();
  EXPECT_FALSE(Edit(*grid, actAdd, 0, [](TFormZakType& F) {
    F.eName->setText(U("Электронный аукцион"));
    F.EByKotir->SelectChoice(0, QString());
    F.EByKotir->Post();
  }));
  EXPECT_TRUE(prompter.Texts().value(0).startsWith(U("Дублирование поля"))) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(prompter.Texts().value(1), U("Сохранить?"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM ZakType")), QStringLiteral("3"));
}

}  // namespace
