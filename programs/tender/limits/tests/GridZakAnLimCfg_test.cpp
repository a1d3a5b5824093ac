// The limit-analysis configuration on the real test cluster: the list of the year, a type moved
// into an indicator through its page as a clerk does it, adding a type twice, removing one, and
// a failure after the deletes that must leave every indicator as it was.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "GridCustomDataSet.h"
#include "GridZakAnLimCfg.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "TenderTestFixture.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakSection.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridZakAnLimCfgTest : public TenderTestFixture {
protected:
  void SetUp() override {
    ResetUserRefState();
    Connect();
    Admin->Exec(U("TRUNCATE ZakAnLimCfg, ZakAnLimCfgLst;"
                  "DELETE FROM ZakType WHERE Id IN (10, 11);"
                  "INSERT INTO ZakType (Id, name, del) VALUES (10, 'Аукцион в электронной форме', 0), (11, 'Запрос котировок', 0);"
                  "INSERT INTO ZakAnLimCfg (Id, y, Name, MinPrc, MaxPrc, FromSum) VALUES"
                  " (1, 2024, 'СМП', 15, 0, 1), (2, 2024, 'Котировки', 0, 10, 0), (3, 2023, 'Прошлый год', 0, 0, 0);"
                  "INSERT INTO ZakAnLimCfgLst (Id, HdrCode, TypCode) VALUES (1, 1, 10), (2, 3, 10), (3, 2, 11);"));
    OpenWorkstation();
    Zak = static_cast<TZakSection*>(Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
    Zak->ZakRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  }
  void TearDown() override {
    ZakAnLimCfgAddStepHook = nullptr;
    TenderTestFixture::TearDown();
  }

  std::unique_ptr<TGridZakAnLimCfg> Open(int Year) {
    auto grid = std::make_unique<TGridZakAnLimCfg>();
    static_cast<TFltNumeric*>(grid->FltYear)->SetValue(Year);
    grid->NonModal = true;
    grid->Execute();
    QApplication::processEvents();
    return grid;
  }

  // Indicator: types, one group per indicator, in key order.
  QString Types() {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(c.Id || ':' || COALESCE(l.t, '-'), ' ' ORDER BY c.Id) FROM ZakAnLimCfg c LEFT JOIN"
                                        " (SELECT HdrCode, string_agg(TypCode::text, ',' ORDER BY TypCode) t FROM ZakAnLimCfgLst GROUP BY HdrCode) l"
                                        " ON l.HdrCode = c.Id"));
  }

  // Opens indicator Id's edit window on its types page and runs Body with the embedded list.
  void OnTypesPage(TGridZakAnLimCfg& G, int Id, const std::function<void(TFormZakAnLimCfg*, TGridZakAnLimCfgLst*)>& Body) {
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Id"))->AsInteger() != Id;) ds->Next();
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormZakAnLimCfg*>(QApplication::activeModalWidget());
      if (!form) return;
      seen = true;
      QTabBar* tabs = form->Pages->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
      QApplication::processEvents();
      auto* list = form->findChild<TGridZakAnLimCfgLst*>();
      if (list)
        Body(form, list);
      else
        ADD_FAILURE() << "no types page";
      if (form->isVisible()) form->BtnOk->click();
      QApplication::processEvents();
      if (form->isVisible()) form->BtnCancel->click();
    });
    G.BtnChange->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(seen) << "no edit window";
  }

  // "Добавить" of the types page, answering the reference's selection window with TypCode.
  static void AddType(TGridZakAnLimCfgLst* List, int TypCode) {
    QString asked;
    const auto saved = TRefClass::RunSelectWindow;
    TRefClass::RunSelectWindow = [&](TRefClass& Ref, const TRefSelectRequest& Request) {
      asked = Ref.GetCaption() + (Request.Modal ? QStringLiteral(" modal") : QString());
      return Variant(TypCode);
    };
    List->BtnAdd->trigger();
    QApplication::processEvents();
    TRefClass::RunSelectWindow = saved;
    EXPECT_EQ(asked, U("Типы закупки modal"));
  }

  static QStringList Shown(TGridZakAnLimCfgLst* List) {
    QStringList names;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName(QStringLiteral("TypName"))->AsString();
    return names;
  }

};

}  // namespace

// The year's indicators with their texts: bounds without decimals and blank for none, the
// base's long text, the column title as spelled; a new indicator proposes the current year.
TEST_F(GridZakAnLimCfgTest, ListOfTheYear) {
  auto grid = Open(2024);
  EXPECT_EQ(grid->windowTitle(), U("Настройка анализа по лимитам"));
  QStringList rows;
  TDataSet* ds = grid->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (const char* f : {"y", "Name", "MinPrc", "MaxPrc", "FromSum"}) cells << ds->FieldByName(QLatin1String(f))->DisplayText().trimmed();
    rows << cells.join(QLatin1Char('|'));
  }
  EXPECT_EQ(rows, (QStringList{U("2024|СМП|15||годовой объем закупок минус единственные поставщики минус для обеспечения обороны страны"),
                               U("2024|Котировки||10|годовой объем закупок")}));
  QStringList columns;
  grid->GetColumns(columns);
  EXPECT_TRUE(columns.contains(U("Конролируемый показатель;Tmp.Name;30")));
  QString year, base;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormZakAnLimCfg*>(QApplication::activeModalWidget());
    if (!form) return;
    year = form->Ey->text().trimmed();
    base = form->EFromSum->currentText();
    EXPECT_EQ(form->EFromSum->count(), 2);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/tender_anlimcfg_edit.png")));
    form->BtnCancel->click();
  });
  grid->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(year, QString::number(QDate::currentDate().year()));
  EXPECT_EQ(base, U("годовой объем закупок"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM ZakAnLimCfg")), QStringLiteral("3"));
}

// A type added to the second indicator of the year leaves the first; the other year's keeps it;
// adding it again keeps one row; removing asks "Удалить позицию?" and takes only that row.
TEST_F(GridZakAnLimCfgTest, TypesMoveWithinTheYear) {
  auto grid = Open(2024);
  OnTypesPage(*grid, 2, [&](TFormZakAnLimCfg* F, TGridZakAnLimCfgLst* L) {
    EXPECT_EQ(Shown(L), QStringList{U("Запрос котировок")});
    EXPECT_FALSE(L->BtnChange && L->BtnChange->isVisible() && L->BtnChange->isEnabled());
    AddType(L, 10);
    EXPECT_EQ(Shown(L), (QStringList{U("Запрос котировок"), U("Аукцион в электронной форме")}));
    EXPECT_EQ(L->GetDataSet()->FieldByName(QStringLiteral("TypName"))->AsString(), U("Аукцион в электронной форме"));
    EXPECT_EQ(Types(), QStringLiteral("1:- 2:10,11 3:10"));
    AddType(L, 10);
    EXPECT_EQ(Types(), QStringLiteral("1:- 2:10,11 3:10"));
    EXPECT_TRUE(amb::test::grabPng(F, amb::test::screensFolder() + QStringLiteral("/tender_anlimcfg_types.png")));

    L->GetDataSet()->First();  // "Запрос котировок"
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo().AnswerYes();
    L->BtnDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Types(), QStringLiteral("1:- 2:10,11 3:10"));
    L->BtnDelete->trigger();
    QApplication::processEvents();
    ASSERT_EQ(prompter.Asked().size(), 2);
    EXPECT_EQ(prompter.Asked().at(0).Text, U("Удалить позицию?"));
    EXPECT_EQ(prompter.Asked().at(0).Caption, U("Удаление"));
    EXPECT_EQ(Types(), QStringLiteral("1:- 2:10 3:10"));
    EXPECT_EQ(Shown(L), QStringList{U("Аукцион в электронной форме")});
  });
}

// A failure after the two deletes rolls the move back: the type stays where it was, and the
// connection takes the next move.
TEST_F(GridZakAnLimCfgTest, FailureAfterTheDeletesChangesNothing) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  ZakAnLimCfgAddStepHook = [] { throw std::runtime_error("injected"); };
  EXPECT_THROW(ZakAnLimCfgAddType(&q, 2, 10), std::runtime_error);
  EXPECT_EQ(Types(), QStringLiteral("1:10 2:11 3:10"));
  ZakAnLimCfgAddStepHook = nullptr;
  ZakAnLimCfgAddType(&q, 2, 10);
  EXPECT_EQ(Types(), QStringLiteral("1:- 2:10,11 3:10"));
}
