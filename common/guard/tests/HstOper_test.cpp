// The operations window of objects and keys on the real test cluster, driven through its
// buttons and its dialog: which operations each state offers, key mode under its object, the
// minimum date, two objects on one date, a changed cause and an object's roll back.
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "FormEngObj.h"
#include "AmbPageControl.h"
#include "GuiTest.h"
#include "HstOper.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SelectPanel.h"
#include "DateEdit.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

class HstOperTest : public EngDbTest {
protected:
  std::unique_ptr<TGridHstOper> List(int Obj, int Clu = 0) {
    auto list = std::make_unique<TGridHstOper>();
    list->ObjCode = Obj;
    list->CluKey = Clu;
    list->SetMode(Clu ? 1 : 0);
    list->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
    list->ShowPlain();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // The enabled operation buttons, in toolbar order.
  static std::string Offered(TGridHstOper& L) {
    QStringList names;
    for (QAction* a : {L.BtnTake, L.BtnResume, L.BtnSuspend, L.BtnRemove, L.BtnRollBack})
      if (a->isEnabled() && a->isVisible()) names << a->text();
    return names.join(QLatin1Char('|')).toStdString();
  }
  // Runs Button's operation, answering its dialog with Date (and Comm when given).
  static void Run(QAction* Button, TDateTime Date, const QString& Comm = QString()) {
    amb::test::onModal([=](QWidget* W) {
      auto* f = qobject_cast<THstOperForm*>(W);
      ASSERT_NE(f, nullptr);
      if (f->eDate->isEnabled()) f->eDate->SetDate(Date);
      if (!Comm.isNull()) f->eComm->setText(Comm);
      f->BtnOk->click();
    });
    Button->trigger();
    QApplication::processEvents();
  }
  int Rows(const QString& Where) { return Int(QStringLiteral("SELECT count(*) FROM EngHst WHERE ") + Where); }
};

TEST_F(HstOperTest, ObjectOperationsFollowTheState) {
  const int obj = Object(U("Склад"));
  auto list = List(obj);
  EXPECT_EQ(list->windowTitle(), U("Операции над объектом."));
  EXPECT_FALSE(list->BtnAdd->isVisible());
  struct Step {
    QAction* TGridHstOper::*Button;
    int Day;
    const char* After;
  };
  const std::vector<Step> steps{
      {nullptr, 1, "Под охрану"},
      {&TGridHstOper::BtnTake, 1, "Приостановить|Снять|Откат"},
      {&TGridHstOper::BtnSuspend, 2, "Возобновить|Откат"},
      {&TGridHstOper::BtnResume, 3, "Приостановить|Снять|Откат"},
      {&TGridHstOper::BtnRemove, 4, "Откат"},
      {&TGridHstOper::BtnRollBack, 1, "Приостановить|Снять|Откат"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Button) Run((*list).*steps[i].Button, D(2025, 2, steps[i].Day));
    EXPECT_EQ(Offered(*list), steps[i].After) << "step " << i;
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Oper::text, ',' ORDER BY HstKey) FROM EngHst WHERE ObjCode=%1").arg(obj)),
            U("0,2,1"));
  EXPECT_TRUE(list->Changed);
}

// A date before the last row is refused in the dialog with its message; nothing is written.
TEST_F(HstOperTest, DateBeforeTheMinimumIsRefused) {
  const int obj = Object(U("Склад"));
  auto list = List(obj);
  Run(list->BtnTake, D(2025, 3, 10));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<THstOperForm*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), U("Объект. Приостановка охраны."));
    f->eDate->SetDate(D(2025, 3, 9));
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    f->BtnCancel->click();
  });
  list->BtnSuspend->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Минимальная дата - 10.03.2025")});
  EXPECT_EQ(Rows(QStringLiteral("ObjCode=%1").arg(obj)), 1);
}

TEST_F(HstOperTest, KeyModeWaitsForItsObject) {
  const int obj = Object(U("Офис"));
  const int clu = Key(obj, 7);
  auto keys = List(obj, clu);
  EXPECT_EQ(keys->windowTitle(), U("Операции над ключом."));
  EXPECT_EQ(Offered(*keys), "");
  auto objects = List(obj);
  Run(objects->BtnTake, D(2025, 4, 1));
  // The object's operation took the key along: its row is marked and cannot be rolled back here.
  keys->Reopen();
  EXPECT_EQ(Offered(*keys), "Приостановить|Снять");
  EXPECT_EQ(keys->GetDataSet()->FieldByName(U("Ob"))->AsString(), U("+"));
  Run(keys->BtnSuspend, D(2025, 4, 2));
  EXPECT_EQ(Offered(*keys), "Возобновить|Снять|Откат");
  EXPECT_EQ(Rows(QStringLiteral("CluCode=%1 AND COALESCE(HstGrp,0)=0").arg(clu)), 1);
  // A key's own operation is newer than the object's row: the object cannot roll back past it.
  objects->Reopen();
  EXPECT_EQ(Offered(*objects), "Приостановить|Снять");
  EXPECT_EQ(objects->MinDate(), D(2025, 4, 2));
  Run(objects->BtnSuspend, D(2025, 4, 3));
  keys->Reopen();
  EXPECT_EQ(Offered(*keys), "Откат");
}

TEST_F(HstOperTest, TwoObjectsOnOneDateAreIndependent) {
  const int a = Object(U("А")), b = Object(U("Б"));
  auto la = List(a);
  auto lb = List(b);
  Run(la->BtnTake, D(2025, 5, 1));
  Run(lb->BtnTake, D(2025, 5, 1));
  Run(la->BtnSuspend, D(2025, 5, 6));
  lb->Reopen();
  EXPECT_EQ(Offered(*la), "Возобновить|Откат");
  EXPECT_EQ(Offered(*lb), "Приостановить|Снять|Откат");
  EXPECT_EQ(lb->MinDate(), D(2025, 5, 1));
  EXPECT_EQ(la->MinDate(), D(2025, 5, 6));
}

TEST_F(HstOperTest, ChangedCauseKeepsItsRowAndRollBackTakesKeyRows) {
  const int obj = Object(U("Склад"));
  const int clu = Key(obj, 3);
  auto list = List(obj);
  Run(list->BtnTake, D(2025, 6, 1));
  Run(list->BtnSuspend, D(2025, 6, 2));
  TDataSet* ds = list->GetDataSet();
  ds->First();
  const int first = ds->FieldByName(U("HstKey"))->AsInteger();
  Run(list->BtnChange, TDateTime(), U("по договору"));
  EXPECT_EQ(list->CurrentKey().ToInt(), first);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM EngHst WHERE HstKey=%1").arg(first)), U("по договору"));
  EXPECT_EQ(Rows(QStringLiteral("CluCode=%1").arg(clu)), 2);
  amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/eng_state_operations.png"));
  // "Удалить" rolls back the latest row, with the key row the object's operation wrote.
  Run(list->BtnDelete, TDateTime());
  EXPECT_EQ(Rows(QStringLiteral("CluCode=%1").arg(clu)), 1);
  EXPECT_EQ(Rows(QStringLiteral("ObjCode=%1").arg(obj)), 2);
  EXPECT_EQ(list->CurrentKey().ToInt(), first);
  Run(list->BtnRollBack, TDateTime());
  EXPECT_EQ(Rows(QStringLiteral("ObjCode=%1").arg(obj)), 0);
  EXPECT_EQ(Offered(*list), "Под охрану");
}

// The page of the object window follows its object: its history and its minimum date, not
// before the object's start.
TEST_F(HstOperTest, PageOfTheObjectWindow) {
  const int obj = Object(U("Склад"));
  Admin->Exec(QStringLiteral("UPDATE EngObj SET Kind=1, BegDate=DATE '2025-07-05' WHERE ObjKey=%1").arg(obj));
  TEngObjRec rec(CurrentDatabaseName());
  ASSERT_TRUE(rec.ReadByKey(Variant(std::int64_t(obj))));
  TFormEngObj form;
  form.SetModeAndRecord(actChange, &rec);
  form.show();
  form.Pages->setCurrentWidget(form.PageOper);
  QApplication::processEvents();
  form.ActivateCurrentPage();
  QApplication::processEvents();
  auto* page = qobject_cast<TGridHstOper*>(form.GetPageForm(form.Pages->indexOf(form.PageOper)));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ObjCode, obj);
  EXPECT_EQ(Offered(*page), "Под охрану");
  EXPECT_EQ(page->MinDate(), D(2025, 7, 5));
  Run(page->BtnTake, D(2025, 7, 6));
  EXPECT_EQ(Rows(QStringLiteral("ObjCode=%1").arg(obj)), 1);
  EXPECT_EQ(Offered(*page), "Приостановить|Снять|Откат");
}

}  // namespace
