// Contract objects of a technical object: the linked page and the selector on the real test
// cluster, unlinking only the whole-object link, the region and street choice texts, and the
// object window taking the chosen contract object's address.
#include "AmbPageControl.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "FldRec.h"
#include "FormEngObj.h"
#include "GridEngAgrObj.h"
#include "GridEngApr.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {

class GridEngAgrObjTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U("TRUNCATE EngObjCluMns, Firm RESTART IDENTITY;"
                  "INSERT INTO Firm (code, shifr, name) VALUES (7, 'ОХ', 'ООО Охрана');"
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode, SgnDate) VALUES"
                  " (1, 1, '101', 1, 7, 16, 3, DATE '2025-04-01');"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, CurStat, BldNum, AprNum, StrCode, TwnCode) VALUES"
                  " (10, 1, 1, 'Склад', 4, '12', '', 9801, 9802), (11, 1, 1, 'Гараж', 4, '3', '', 9801, 9802),"
                  " (12, 1, 1, 'Офис', 4, '7', '2', 9801, 9802), (13, 1, 1, 'Снятый', 12, '1', '', 9801, 9802);"
                  "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Щит');"
                  // Склад linked as a whole and through key 5; Гараж with an unset key part.
                  "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 10), (1, 5, 10), (1, NULL, 11)"));
  }
  std::string Names(TGridEngAgrObj& List) {
    List.ShowPlain();
    List.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) rows << ds->FieldByName(U("name"))->AsString();
    rows.sort();
    return rows.join(QLatin1Char('|')).toStdString();
  }
};

TEST_F(GridEngAgrObjTest, LinkedPageAndSelectorAreComplements) {
  TGridEngAgrObj page;
  page.Linked = true;
  page.MasterKey = 1;
  page.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  EXPECT_EQ(Names(page), "Гараж|Склад");
  EXPECT_EQ(page.windowTitle(), U("Список объектов"));
  TGridEngAgrObj selector;
  selector.MasterKey = 1;
  selector.SetupSelector(0);
  // Terminated objects are not offered by the default states.
  EXPECT_EQ(Names(selector), "Офис");
  EXPECT_FALSE(selector.BtnDelete->isVisible());

  // Unlinking asks, then removes only the whole-object link.
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo().AnswerYes();
  TDataSet* ds = page.GetDataSet();
  for (ds->First(); ds->FieldByName(U("name"))->AsString() != U("Склад"); ds->Next()) {}
  page.BtnDelete->trigger();
  EXPECT_EQ(Names(page), "Гараж|Склад");
  for (ds->First(); ds->FieldByName(U("name"))->AsString() != U("Склад"); ds->Next()) {}
  page.BtnDelete->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Действительно удалить?"), U("Действительно удалить?")}));
  EXPECT_EQ(Names(page), "Гараж");
  EXPECT_EQ(Value(U("SELECT string_agg(COALESCE(EngCluCode,-1)::text, ',' ORDER BY EngCluCode) FROM EngObjCluMns WHERE AgrObjLstCode=10")),
            U("5"));
  EXPECT_EQ(Value(U("SELECT count(*) FROM AgrObj")), U("4"));
}

TEST_F(GridEngAgrObjTest, ChoiceTextsOfRegionAndStreet) {
  EXPECT_EQ(RefChoiceText(U("Ленина"), Variant(std::int64_t(12))), U("Ленина  (12)"));
  EXPECT_EQ(RefChoiceText(QString(), Variant(0)), QString());
  const struct {
    const char* Text;
    const char* Name;
    const char* Code;
  } cases[] = {{"Ленина  (12)", "Ленина", "12"}, {"ул. Мира (3)", "ул. Мира", "3"}, {"Садовая", "Садовая", ""}, {"", "", ""}};
  for (const auto& c : cases) {
    QString name, code;
    SplitRefChoiceText(U(c.Text), name, code);
    EXPECT_EQ(name, U(c.Name)) << c.Text;
    EXPECT_EQ(code, U(c.Code)) << c.Text;
  }
}

// Adding on the page of an object without name and start chooses a contract object: the link is
// written, the object takes its address and name, and the contract's signing date as its start,
// stored with the object at "Сохранить".
TEST_F(GridEngAgrObjTest, ObjectTakesTheChosenContractObject) {
  Admin->Exec(U("INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (2, 1, '')"));
  TEngObjRec rec(CurrentDatabaseName());
  ASSERT_TRUE(rec.ReadByKey(Variant(std::int64_t(2))));
  TFormEngObj form;
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  form.Pages->setCurrentIndex(2);
  QApplication::processEvents();
  form.ActivateCurrentPage();
  QApplication::processEvents();
  auto* page = qobject_cast<TGridEngAgrObj*>(form.GetPageForm(2));
  ASSERT_NE(page, nullptr);
  QString offered;
  amb::test::onModal([&](QWidget* W) {
    auto* selector = qobject_cast<TGridEngAgrObj*>(W);
    ASSERT_NE(selector, nullptr);
    TDataSet* ds = selector->GetDataSet();
    for (ds->First(); !ds->Eof() && ds->FieldByName(U("name"))->AsString() != U("Офис"); ds->Next()) {}
    offered = ds->FieldByName(U("name"))->AsString();
    selector->BtnSelect->trigger();
  });
  page->BtnAdd->trigger();
  EXPECT_EQ(offered, U("Офис"));
  EXPECT_EQ(FieldTextOf(&rec, U("Name")), U("Офис"));
  EXPECT_EQ(FieldTextOf(&rec, U("BldNum")), U("7"));
  EXPECT_EQ(FieldTextOf(&rec, U("AprNum")), U("2"));
  EXPECT_EQ(FieldIntOf(&rec, U("StrCode")), 9801);
  EXPECT_EQ(rec.FieldByName(U("BegDate"))->GetAsDateTime().ToDate(), QDate(2025, 4, 1));
  EXPECT_EQ(Value(U("SELECT string_agg(AgrObjLstCode::text, ',') FROM EngObjCluMns WHERE EngObjCode=2 AND EngCluCode=0")), U("12"));
  EXPECT_EQ(page->GetDataSet()->FieldByName(U("name"))->AsString(), U("Офис"));
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/eng_object_contract_objects.png"));
  form.BtnOk->click();
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Value(U("SELECT Name||' '||BldNum||' '||AprNum||' '||StrCode||' '||BegDate::date FROM EngObj WHERE ObjKey=2")),
            U("Офис 7 2 9801 2025-04-01"));
}

// The devices desk of the object window takes the contract object current on "Дог.объекты".
TEST_F(GridEngAgrObjTest, DeskTakesTheCurrentContractObjectOfThePage) {
  TEngObjRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  TFormEngObj form;
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  QApplication::processEvents();
  const auto open = [&](QWidget* Page) {
    form.Pages->setCurrentIndex(form.Pages->indexOf(Page));
    QApplication::processEvents();
    form.ActivateCurrentPage();
    QApplication::processEvents();
  };
  open(form.PageDesk);
  ASSERT_TRUE(form.DeskTree);
  // Before the page was opened: the first linked one by number.
  EXPECT_NE(form.DeskTree->CurAgrObjCode, 0);
  open(form.PageAgrObjects);
  auto* page = qobject_cast<TGridEngAgrObj*>(form.GetPageForm(form.Pages->indexOf(form.PageAgrObjects)));
  ASSERT_NE(page, nullptr);
  TDataSet* ds = page->GetDataSet();
  for (ds->First(); !ds->Eof() && ds->FieldByName(U("name"))->AsString() != U("Гараж"); ds->Next()) {}
  ASSERT_FALSE(ds->Eof());
  open(form.PageDesk);
  EXPECT_EQ(form.DeskTree->CurAgrObjCode, 11);
  EXPECT_TRUE(form.DeskTree->lAgrObj->text().endsWith(U("на объект:Гараж"))) << form.DeskTree->lAgrObj->text().toStdString();
  form.close();
}

}  // namespace
