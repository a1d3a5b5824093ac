// The objects and cars reference: its list's add buttons by kind, the object window's checks of
// inventory and state numbers, delete as a toggle, and the car page.
#include "FormOfc.h"
#include "GridOfc.h"
#include "OfcRef.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class GridOfcTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    amb::test::OpenCurrentOnTest();
    const QString plan = SqlStrLiteral(CurrentPlanId());
    Admin->Exec(U("TRUNCATE OfCard;"
                  "DELETE FROM reference WHERE type IN ('avtype','avgroups');"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (901,'avtype','ГАЗ','ГАЗ',0), (902,'avgroups','ЛЕГК','Легковые',0);"
                  "INSERT INTO OfCard (keyOfc, path, flggrp, shifr, gosnum, name, del, OfType) VALUES"
                  " (10, E'\\\\', '*', 'G1', NULL, 'Оборудование', 0, 1),"
                  " (11, E'\\\\', '*', 'CARS', 'CARS', 'Машины', 0, 2),"
                  " (20, E'\\\\G1\\\\', ' ', 'INV1', NULL, 'Станок', 0, 1),"
                  " (21, E'\\\\G1\\\\', ' ', 'INV2', NULL, 'Списанный', 1, 1),"
                  " (30, E'\\\\CARS\\\\', ' ', 'A1', 'А001АА', 'Газель', 0, 2);"
                  "UPDATE OfCard SET Plan_Id=") + plan);
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    ResetOfcState();
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    Prompter.reset();
    ResetOfcState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TGridOfc> OpenList(int Number) {
    auto list = std::make_unique<TGridOfc>();
    list->SetRef(CurrentDatabase()->RefList().FindOrCreate(Number));
    list->resize(800, 300);
    list->show();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  QString Path(const QString& Group) {
    auto* ref = dynamic_cast<TGrpRefClass*>(OfcRef());
    return ref->JoinGroupPath(ref->GetRootPath(), Group);
  }
  static void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    amb::test::typeText(Edit, Text);
  }
  // A window its save refused is left by "Выход", and what was typed is dropped by "Нет".
  static void LeaveUnsaved(TChildFormAvto* Form) {
    amb::test::leaveWithoutSaving([Form] { Form->BtnCancel->click(); });
  }
  // Runs Start with its window of class F filled by Fill, then OK; a window that stayed open is
  // left by "Выход", answering "Нет" to the question on what was typed when Typed. Answers
  // whether the window came.
  template <class F>
  static bool DriveOf(const std::function<void()>& Start, const std::function<void(F*)>& Fill, bool Typed = true) {
    bool seen = false;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<F*>(W);
      if (!form) {
        W->close();
        return;
      }
      seen = true;
      Fill(form);
      form->BtnOk->click();
      QApplication::processEvents();
      if (!form->isVisible()) return;
      if (Typed)
        LeaveUnsaved(form);
      else
        form->BtnCancel->click();
    });
    Start();
    QApplication::processEvents();
    return seen;
  }
  // The object window driven so.
  static bool Drive(const std::function<void()>& Start, const std::function<void(TFormOfc*)>& Fill) {
    return DriveOf<TFormOfc>(Start, Fill);
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
};

// A new object in a group: its inventory number is unique among the group's live rows, a car's
// state number among all live rows; inside a car group an object is a car, even in reference 8.
TEST_F(GridOfcTest, NewObjectsAreCheckedByTheirNumbers) {
  struct Case {
    const char* Group;
    const char* Inv;
    const char* Gos;
    const char* Refused;  // empty: stored
  } cases[] = {
      {"CARS", "INV1", "В002ВВ", ""},                      // the same number in another group
      {"G1", "INV1", "", "Уже есть такой инв.№"},           // in the same group
      {"G1", "INV2", "", ""},                               // the other row is marked deleted
      {"G1", "G9", "", ""},
      {"CARS", "A9", "А001АА", "Уже есть такой гос.№"},     // a live car has it
  };
  auto list = OpenList(kOfcRef);
  for (const Case& c : cases) {
    list->SetCurrentPath(Path(QLatin1String(c.Group)));
    Prompter->Clear();
    if (*c.Refused) Prompter->Answer(IDOK);
    int kind = 0;
    const QString before = Scalar(QStringLiteral("SELECT count(*) FROM OfCard"));
    const bool seen = Drive([&] { list->AddOfKind(list->GroupKind, false); },
                            [&](TFormOfc* F) {
                              kind = F->IsCar() ? 2 : 1;
                              Type(F->EShifr, QLatin1String(c.Inv));
                              if (F->IsCar()) {
                                Type(F->EGosNum, U(c.Gos));
                                F->EAvType->SetKeyValue(Variant(901));
                                F->EAvGrp->SetKeyValue(Variant(902));
                              }
                            });
    ASSERT_TRUE(seen) << c.Inv;
    EXPECT_EQ(kind, QLatin1String(c.Group) == QLatin1String("CARS") ? 2 : 1) << c.Inv;
    EXPECT_EQ(Prompter->Texts(), *c.Refused ? QStringList{U(c.Refused)} : QStringList{}) << c.Group << "/" << c.Inv;
    const int added = Scalar(QStringLiteral("SELECT count(*) FROM OfCard")).toInt() - before.toInt();
    EXPECT_EQ(added, *c.Refused ? 0 : 1) << c.Group << "/" << c.Inv;
  }
  EXPECT_EQ(Scalar(U("SELECT OfType||':'||path FROM OfCard WHERE shifr='INV1' AND gosnum='В002ВВ'")), QStringLiteral("2:") + Path("CARS"));
}

TEST_F(GridOfcTest, DeletingTwiceRestores) {
  auto list = OpenList(kOfcRef);
  list->SetCurrentPath(Path(QStringLiteral("G1")));
  // Deleted rows stay in sight to be restored.
  list->FltDel->SetIsOn(false);
  list->Reopen();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("keyOfc"), Variant(20), 0));
  QStringList captions;
  for (const char* expected : {"1", "0"}) {
    ASSERT_TRUE(Drive([&] { list->PerformAction(actDelete, false); }, [&](TFormOfc* F) { captions << F->BtnOk->text(); }));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT del FROM OfCard WHERE keyOfc=20")), QLatin1String(expected));
    list->Reopen();
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("keyOfc"), Variant(20), 0));
  }
  EXPECT_EQ(captions.value(1), U("Восстановить"));
  EXPECT_NE(captions.value(0), U("Восстановить"));
}

// Reference 160 lists cars only, hides its kind filter and adds cars; at the top of reference 8
// the add buttons are drop-downs of the two kinds.
TEST_F(GridOfcTest, CarReferenceAddsCarsAndShowsItsPage) {
  auto cars = OpenList(kAvCardRef);
  TDataSet* ds = cars->GetDataSet();
  QStringList keys;
  for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("keyOfc"))->AsString();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{QStringLiteral("11"), QStringLiteral("30")}));
  TFltField* type = cars->DBFlt()->FindFieldByName(QStringLiteral("FltOfType"), QStringLiteral("TFltSelectValue"));
  ASSERT_NE(type, nullptr);
  EXPECT_FALSE(type->UsrVisible);
  EXPECT_TRUE(type->GetIsOn());
  EXPECT_FALSE(cars->HasKindMenus());
  EXPECT_EQ(cars->BtnAdd->menu(), nullptr);

  bool carPage = false;
  ASSERT_TRUE(Drive([&] { cars->BtnAdd->trigger(); },
                    [&](TFormOfc* F) {
                      carPage = F->Pages->isTabVisible(F->Pages->indexOf(F->PgAvto));
                      Type(F->EShifr, QStringLiteral("A7"));
                      F->Pages->setCurrentWidget(F->PgAvto);
                      Type(F->EGosNum, U("Е777ЕЕ"));
                      F->EAvType->SetKeyValue(Variant(901));
                      F->EAvGrp->SetKeyValue(Variant(902));
                      QApplication::processEvents();
                      amb::test::grabPng(F, amb::test::screensFolder() + QStringLiteral("/assets_ofc_car.png"));
                    }));
  EXPECT_TRUE(carPage);
  EXPECT_EQ(Scalar(U("SELECT OfType||':'||AvType||':'||AvGrp FROM OfCard WHERE gosnum='Е777ЕЕ'")), QStringLiteral("2:901:902"));
  // The car list refuses a second car with the same numbers, as the list of all objects does.
  for (const char* inv : {"A7", "A8"}) {
    Prompter->Clear();
    Prompter->Answer(IDOK);
    ASSERT_TRUE(Drive([&] { cars->BtnAdd->trigger(); },
                      [&](TFormOfc* F) {
                        Type(F->EShifr, QLatin1String(inv));
                        F->Pages->setCurrentWidget(F->PgAvto);
                        Type(F->EGosNum, U("Е777ЕЕ"));
                        F->EAvType->SetKeyValue(Variant(901));
                        F->EAvGrp->SetKeyValue(Variant(902));
                      }));
    EXPECT_EQ(Prompter->Texts(), QStringList{QLatin1String(inv) == QLatin1String("A7") ? U("Уже есть такой инв.№") : U("Уже есть такой гос.№")});
  }
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM OfCard WHERE gosnum='Е777ЕЕ'")), QStringLiteral("1"));

  auto all = OpenList(kOfcRef);
  EXPECT_TRUE(all->HasKindMenus());
  ASSERT_NE(all->BtnAdd->menu(), nullptr);
  QStringList items;
  for (QAction* a : all->BtnAdd->menu()->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{U("Основные средства"), U("Автомобили")}));
  // The button itself adds nothing there.
  const QString before = Scalar(QStringLiteral("SELECT count(*) FROM OfCard"));
  EXPECT_FALSE(Drive([&] { all->BtnAdd->trigger(); }, [](TFormOfc*) {}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM OfCard")), before);
  all->SetCurrentPath(Path(QStringLiteral("G1")));
  EXPECT_FALSE(all->HasKindMenus());
}

// The objects' lists are narrowed by kind and chart only: a row of either reference whatever its
// del value is there once the deletion filter is off.
TEST_F(GridOfcTest, ListsKeepRowsOfAnyDelValue) {
  Admin->Exec(U("UPDATE OfCard SET del=2 WHERE keyOfc IN (20, 30)"));
  struct Case {
    int Number;
    const char* Group;
    int Key;
  } cases[] = {{kOfcRef, "G1", 20}, {kAvCardRef, "CARS", 30}};
  for (const Case& c : cases) {
    auto list = OpenList(c.Number);
    list->SetCurrentPath(Path(QLatin1String(c.Group)));
    list->FltDel->SetIsOn(false);
    list->Reopen();
    EXPECT_TRUE(list->GetDataSet()->Locate(QStringLiteral("keyOfc"), Variant(c.Key), 0)) << c.Number;
  }
}

// A group's code is unique among the live groups beside it; a car group keeps its code in both
// columns; a group saved with its code unchanged is no duplicate of itself.
TEST_F(GridOfcTest, GroupsAreAddedByKindWithUniqueCodes) {
  struct Case {
    int Number;
    int Kind;
    const char* Code;
    const char* Refused;
    const char* Stored;  // OfType:shifr:gosnum of the new group
  } cases[] = {{kOfcRef, 1, "G1", "Дублирование поля \"Шифр группы\"!", ""},
               {kOfcRef, 1, "G2", "", "1:G2:"},
               {kAvCardRef, 2, "TRUCKS", "", "2:TRUCKS:TRUCKS"}};
  for (const Case& c : cases) {
    auto list = OpenList(c.Number);
    Prompter->Clear();
    // The code is checked when it is left and again on OK.
    if (*c.Refused) Prompter->Answer(IDOK).Answer(IDOK);
    QString label;
    const bool seen = DriveOf<TFormOfcGrp>([&] { list->AddOfKind(c.Kind, true); },
                                           [&](TFormOfcGrp* form) {
                                             label = form->lShifr->text();
                                             EXPECT_FALSE(form->eFlgGrp->isVisible());
                                             Type(form->eShifr, QLatin1String(c.Code));
                                             Type(form->eName, QStringLiteral("Группа"));
                                           });
    ASSERT_TRUE(seen) << c.Code;
    EXPECT_EQ(label, U("Шифр группы"));
    EXPECT_EQ(Prompter->Texts(), (*c.Refused ? QStringList{U(c.Refused), U(c.Refused)} : QStringList{})) << c.Code;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM OfCard WHERE flggrp='*' AND shifr='") + QLatin1String(c.Code) + QLatin1Char('\'')),
              QStringLiteral("1"))
        << c.Code;
    if (*c.Stored) {
      EXPECT_EQ(Scalar(QStringLiteral("SELECT OfType||':'||shifr||':'||COALESCE(gosnum,'') FROM OfCard WHERE flggrp='*' AND shifr='") +
                       QLatin1String(c.Code) + QLatin1Char('\'')),
                QLatin1String(c.Stored));
    }
  }
  // G1 opened and saved as it is.
  auto list = OpenList(kOfcRef);
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("keyOfc"), Variant(10), 0));
  Prompter->Clear();
  EXPECT_TRUE(DriveOf<TFormOfcGrp>([&] { list->PerformAction(actChange, false); }, [](TFormOfcGrp*) {}, false));
  EXPECT_TRUE(Prompter->Texts().isEmpty()) << Prompter->Texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace

// A taken group code typed and OK clicked at once: the code's own check tells it once and keeps
// the window open; the click saves nothing.
TEST_F(GridOfcTest, ATakenCodeClickedAwayIsToldOnce) {
  auto list = OpenList(kOfcRef);
  Prompter->Clear();
  Prompter->Answer(IDOK);
  bool open = false;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormOfcGrp*>(W);
    if (!form) {
      W->close();
      return;
    }
    QApplication::setActiveWindow(form);
    Type(form->eName, QStringLiteral("Группа"));
    Type(form->eShifr, QStringLiteral("G1"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    open = form->isVisible();
    if (open) LeaveUnsaved(form);
  });
  list->AddOfKind(1, true);
  QApplication::processEvents();
  EXPECT_TRUE(open);
  EXPECT_EQ(Prompter->Texts(), QStringList{U("Дублирование поля \"Шифр группы\"!")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM OfCard WHERE flggrp='*' AND shifr='G1'")), QStringLiteral("1"));
}
