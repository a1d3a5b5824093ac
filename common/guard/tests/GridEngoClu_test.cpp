// Keys of objects on the real test cluster: the states the lists show and fold, the state
// filter, installs from a page and from a frontier still being added, the frontier choice,
// duplicates, and the guard kinds a key serves.
#include "AmbDBGrid.h"
#include "AmbPageControl.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngFixture.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "EngRights.h"
#include "GridCluMns.h"
#include "GridCrsEmpty.h"
#include "GridEngoClu.h"
#include "GridEngoFrn.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Drives the list of an object's keys and its key window through their buttons and compares what
// is shown with what the database holds. SetUp seeds six keys over two objects together with their
// operation history, so the expected states follow from those rows. A list given an object acts as
// that object's page; without one it stands alone and shows keys of all objects. Windows opened by
// a button are answered by handlers registered beforehand, nested where one window opens another.
// Values caught inside a handler are mostly checked after the button call has returned.
class GridEngoCluTest : public EngDbTest {
protected:
  // Keys 5 and 6 share the number 5 on different objects, one with call sign 0 and the other with
  // NULL, which makes the pair for the duplicates test. Keys 1, 5 and 6 get no history row and so
  // have no state. The identities of EngObjFrn and EngObjCluMns restart, so the first frontier a
  // test inserts gets key 1.
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U(
        "TRUNCATE EngObjFrn, EngObjCluMns RESTART IDENTITY;"
        "INSERT INTO reference (code, type, shifr, name, del) VALUES (960201, 602, 'П1', 'Гранит', 0),"
        " (970001, 118, 'ПУ', 'Пультовая охрана', 0), (970002, 118, 'ТК', 'Тревожная кнопка', 0) ON CONFLICT DO NOTHING;"
        "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Склад'), (2, 1, 'Офис');"
        "INSERT INTO EngObjClu (CluKey, ObjCode, PswCode, Clue, BegDate, Comm) VALUES"
        " (1, 1, 960201, 1, '2024-12-01', 'без состояния'), (2, 1, 960201, 2, '2024-12-01', 'на охране'),"
        " (3, 1, 960201, 3, '2024-12-01', 'снят'), (4, 1, 960201, 4, '2024-12-01', 'приостановлен'),"
        " (5, 1, 0, 5, '2024-12-01', 'без позывного'), (6, 2, NULL, 5, '2024-12-01', 'пустой позывной');"
        "SELECT setval(pg_get_serial_sequence('engobjclu','clukey'), 6);"
        // Key 4: taken and suspended on one date; the later row of the date stands.
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (1, 2, '2025-01-10', 0), (1, 3, '2025-01-10', 0),"
        " (1, 3, '2025-02-01', 3), (1, 4, '2025-01-10', 0), (1, 4, '2025-01-10', 2)"));
  }
  // The object has to be set before Reopen, because it decides which keys are loaded. Events are
  // processed at the end so that visibility can be checked on a list that has settled.
  std::unique_ptr<TGridEngoClu> Page(int Obj) {
    auto list = std::make_unique<TGridEngoClu>();
    list->ObjCode = Obj;
    list->ObjKind = 1;
    list->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
    list->ShowPlain();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // Sorted as text, so the expected strings do not depend on the order of the list. Two keys with
  // the same number and state both stay in the result, as 5:Предварит. does in the filter cases.
  static QString Rows(TGridEngoClu& L) {
    QStringList out;
    TDataSet* ds = L.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(U("Clue"))->AsString() + QLatin1Char(':') + ds->FieldByName(U("Status"))->AsString();
    out.sort();
    return out.join(QLatin1Char(','));
  }
  static void Locate(TGridEngoClu& L, int CluKey) { L.GetDataSet()->Locate(QStringLiteral("CluKey"), Variant(CluKey), 0); }
};

// Folding leaves keys 2 and 4. Keys 1 and 5 drop out for having no state and key 3 for being
// removed on 2025-02-01; unfolding brings back all five keys of the object.
TEST_F(GridEngoCluTest, PageShowsTheLatestStateAndFoldsStatelessAndRemovedKeys) {
  auto list = Page(1);
  EXPECT_TRUE(list->pTop->isVisible());
  EXPECT_FALSE(list->BtnCopy->isVisible());
  EXPECT_EQ(Rows(*list), U("1:Предварит.,2:На охране,3:Снят,4:Приостан.,5:Предварит."));
  list->BtnZoomOut->click();
  EXPECT_EQ(Rows(*list), U("2:На охране,4:Приостан."));
  list->BtnZoomIn->click();
  EXPECT_EQ(list->GetRecordCount(), 5);
}

TEST_F(GridEngoCluTest, StandaloneStateFilter) {
  struct Case {
    const char* Name;
    TDateTime Date;
    std::vector<int> States;
    const char* Expected;
  };
  // The date decides which history rows count. On 2025-06-01 key 2 is on guard, key 3 removed and
  // key 4 suspended. On 2024-12-31 the earliest history row, 2025-01-10, is still ahead, so the
  // same keys read Предварит., and number 9 with its start of 2025-03-01 is missing. Number 5
  // appears twice because keys 5 and 6 both carry it.
  const Case cases[] = {
      // Keys without a state row stay whatever states are chosen.
      {"on guard only", D(2025, 6, 1), {16}, "1:Предварит.,2:На охране,5:Предварит.,5:Предварит.,9:Предварит."},
      {"suspended and removed", D(2025, 6, 1), {32, 48}, "1:Предварит.,3:Снят,4:Приостан.,5:Предварит.,5:Предварит.,9:Предварит."},
      // Before any operation every key is stateless; a key installed later is left out.
      {"before the history", D(2024, 12, 31), {16}, "1:Предварит.,2:Предварит.,3:Предварит.,4:Предварит.,5:Предварит.,5:Предварит."},
  };
  // Has no history row, so it must appear in the first two cases whatever states are chosen.
  Admin->Exec(U("INSERT INTO EngObjClu (ObjCode, PswCode, Clue, BegDate) VALUES (2, 960201, 9, '2025-03-01')"));
  for (const Case& c : cases) {
    auto list = std::make_unique<TGridEngoClu>();
    list->AskFilter = false;
    list->FltStateGroup->SetIsOn(true);
    auto* date = qobject_cast<TFltNumeric*>(list->FltStateDate);
    ASSERT_NE(date, nullptr);
    // The single date of the state filter is carried in the lower bound of a numeric filter, and
    // that bound has to be switched on separately from the filter itself.
    date->SetMinValue(c.Date.Value());
    date->SetMinOn(true);
    list->FltStateDate->SetIsOn(true);
    // Each of the four states is set explicitly, checked or not, so the result does not depend on
    // what a new filter has checked at the start.
    for (int s : {0, 16, 32, 48}) list->FltState->SetItemChecked(s, std::find(c.States.begin(), c.States.end(), s) != c.States.end());
    // Nothing here calls SetIsOn for FltState, unlike the group and the date: checking an item has
    // to switch it on.
    EXPECT_TRUE(list->FltState->GetIsOn()) << c.Name;
    list->ShowPlain();
    list->Reopen();
    EXPECT_FALSE(list->pTop->isVisible());
    EXPECT_EQ(Rows(*list), U(c.Expected)) << c.Name;
  }
  // Without the filter: every key with its object; the list's picture.
  auto list = std::make_unique<TGridEngoClu>();
  list->AskFilter = false;
  list->ShowPlain();
  list->Reopen();
  QApplication::processEvents();
  // The six keys of SetUp and number 9 inserted above.
  EXPECT_EQ(list->GetRecordCount(), 7);
  Locate(*list, 6);
  EXPECT_EQ(list->GetDataSet()->FieldByName(U("obj"))->AsString(), U("Офис"));
  amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/eng_keys.png"));
}

TEST_F(GridEngoCluTest, InstallNeedsAnObjectAndTakesItsDefaults) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  {
    // No ObjCode is set, so adding must end in the message and no key window is expected; no
    // handler is registered for one.
    auto alone = std::make_unique<TGridEngoClu>();
    alone->AskFilter = false;
    alone->SetActions(MakeActionSet({actAdd, actChange}));
    alone->ShowPlain();
    alone->Reopen();
    alone->BtnAdd->trigger();
  }
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен объект")});
  auto list = Page(1);
  QString caption;
  int frontier = -1;
  TDateTime begins;
  // Registered before the trigger, because the trigger returns only after the window has closed.
  // An ASSERT inside the lambda leaves the lambda alone, and the test goes on after the trigger.
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEngoClu*>(W);
    ASSERT_NE(f, nullptr);
    caption = f->windowTitle();
    frontier = FieldIntOf(f->GetRecord(), U("FrnCode"));
    begins = f->eBegDate->Date();
    EXPECT_FALSE(f->pEnd->isVisible());
    SetFieldOf(f->GetRecord(), U("Clue"), Variant(7));
    SetFieldOf(f->GetRecord(), U("Pswcode"), Variant(960201));
    f->BindControls();
    f->BtnOk->click();
  });
  list->BtnAdd->trigger();
  EXPECT_TRUE(caption.contains(U("Установка"))) << caption.toStdString();
  EXPECT_EQ(frontier, 0);
  EXPECT_EQ(begins, TDateTime::Today());
  // COALESCE accepts both 0 and NULL as no frontier, so the check does not fix which of the two is
  // stored.
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjClu WHERE ObjCode=1 AND Clue=7 AND COALESCE(FrnCode,0)=0 AND PswCode=960201")), 1);
  // After the install the list has to stand on the new key.
  EXPECT_EQ(list->GetDataSet()->FieldByName(U("Clue"))->AsInteger(), 7);
}

// A key added on the page "Ключи" of a frontier still being added: the frontier is written first
// and the key names it; the frontier choice gives a new key its install date.
TEST_F(GridEngoCluTest, KeyOfAFrontierBeingAdded) {
  // Gets FrnKey 1, since SetUp restarted the identity; the frontier choice below looks it up by
  // that value. Its missing date is what the choice has to cope with.
  Admin->Exec(U("INSERT INTO EngObjFrn (ObjCode, Number, Name, BegDate) VALUES (1, 7, 'Склад без даты', NULL)"));
  TgridEngoFrn frontiers;
  frontiers.ObjCode = 1;
  frontiers.ObjKind = 1;
  frontiers.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  frontiers.ShowPlain();
  frontiers.Reopen();
  QStringList items;
  TDateTime withDate, withoutDate;
  int keyFrontier = -1;
  QString nameWhenKeyed, shownWhenKeyed;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TformEngFrn*>(W);
    ASSERT_NE(f, nullptr);
    amb::test::typeText(f->eNumber, U("3"));
    amb::test::typeText(f->eName, U("Второй этаж"));
    f->eBegDate->SetDate(D(2025, 3, 15));
    f->Pages->setCurrentWidget(f->PageKeys);
    QApplication::processEvents();
    auto* keys = qobject_cast<TGridEngoClu*>(f->GetOrCreatePageForm(f->Pages->indexOf(f->PageKeys)));
    ASSERT_NE(keys, nullptr);
    // A second handler for the key window, registered while the frontier window is still open and
    // before the button that opens it. By the time it runs, the key's record must already name the
    // new frontier.
    amb::test::onModal([&](QWidget* K) {
      auto* k = qobject_cast<TFormEngoClu*>(K);
      ASSERT_NE(k, nullptr);
      keyFrontier = FieldIntOf(k->GetRecord(), U("FrnCode"));
      for (int i = 0; i < k->cbFrn->count(); ++i) items << k->cbFrn->itemText(i).trimmed();
      k->eBegDate->SetDate(D(2025, 1, 1));
      // The undated frontier is chosen first, while the date still reads 2025-01-01, and must
      // leave it alone. The new frontier then replaces it with 2025-03-15. In the opposite order
      // the date kept by the undated one would no longer be the one typed in.
      k->cbFrn->setCurrentIndex(k->cbFrn->findData(QVariant(1)));
      withoutDate = k->eBegDate->Date();
      k->cbFrn->setCurrentIndex(k->cbFrn->findData(QVariant(keyFrontier)));
      withDate = k->eBegDate->Date();
      amb::test::typeText(k->eClue, U("11"));
      k->BtnOk->click();
    });
    keys->BtnAdd->trigger();
    // Read before the frontier window gets its OK, so a name found here proves that adding the key
    // wrote the frontier. The name field must still show what was typed.
    nameWhenKeyed = Scalar(U("SELECT Name FROM EngObjFrn WHERE Number=3"));
    shownWhenKeyed = f->eName->text();
    f->BtnOk->click();
  });
  frontiers.BtnAdd->trigger();
  const int frn = Int(U("SELECT FrnKey FROM EngObjFrn WHERE Number=3"));
  ASSERT_GT(frn, 0);
  EXPECT_EQ(keyFrontier, frn);
  EXPECT_EQ(nameWhenKeyed, U("Второй этаж"));
  EXPECT_EQ(shownWhenKeyed, U("Второй этаж"));
  EXPECT_EQ(Scalar(U("SELECT Name FROM EngObjFrn WHERE FrnKey=") + QString::number(frn)), U("Второй этаж"));
  EXPECT_EQ(Int(U("SELECT FrnCode FROM EngObjClu WHERE Clue=11")), frn);
  EXPECT_EQ(Scalar(U("SELECT to_char(BegDate, 'YYYY-MM-DD') FROM EngObjClu WHERE Clue=11")), U("2025-03-15"));
  EXPECT_EQ(withoutDate, D(2025, 1, 1));
  EXPECT_EQ(withDate, D(2025, 3, 15));
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[1].startsWith(U("3 "))) << items[1].toStdString();
  // Number and name fill the first 30 characters of an item and the install date follows. The
  // undated frontier has no such tail, so its trimmed text ends with the name.
  EXPECT_EQ(items[1].mid(30), U(" Уст:15.03.2025"));
  EXPECT_EQ(items[2], U("7 Склад без даты"));
}

// "Дубли" takes an empty call sign as 0 and leaves the key itself out.
TEST_F(GridEngoCluTest, DoublesTakeAnEmptyCallSignAsZero) {
  // Key 6 of object 2 has a NULL call sign and number 5. Key 5 of object 1 has call sign 0 and the
  // same number, so it is the one match, and the search has to look beyond the object of the page.
  auto list = Page(2);
  Locate(*list, 6);
  QString caption;
  QStringList found;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEngoClu*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->BtnTest->isVisible());
    amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/eng_key_window.png"));
    amb::test::onModal([&](QWidget* D) {
      auto* d = qobject_cast<TGridEngoClu*>(D);
      ASSERT_NE(d, nullptr);
      caption = d->windowTitle();
      EXPECT_FALSE(d->BtnHst->isVisible());
      EXPECT_FALSE(d->BtnAdd->isVisible());
      TDataSet* ds = d->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) found << ds->FieldByName(U("CluKey"))->AsString();
      // Closing the inner list lets the click on BtnTest return, and only then can the key window
      // be cancelled.
      D->close();
    });
    f->BtnTest->click();
    f->BtnCancel->click();
  });
  list->BtnChange->trigger();
  EXPECT_EQ(found, QStringList{U("5")});
  EXPECT_TRUE(caption.endsWith(U(", где дублируется \"Ключ\"+\"Позывной\""))) << caption.toStdString();
}

TEST_F(GridEngoCluTest, GuardKindsOfAKey) {
  // Contract 1 at version 3: object 10 with two lines; a line of version 2 is history.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode) VALUES (1, 1, '101', 1, 7, 16, 3);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName) VALUES (10, 1, 1, 'Склад');"
                "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, TimeFlg, LstSum) VALUES"
                " (100, 3, 1, 10, 970001, 6, 0, 1500), (101, 3, 1, 10, 970002, 49, 1, 200), (102, 2, 1, 10, 970001, 0, 0, 0);"
                "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 10)"));
  auto list = Page(1);
  Locate(*list, 2);
  amb::test::ScriptedPrompter prompter;
  // One answer for the message about a kind already linked, then one for the delete question, in
  // the order they come up.
  prompter.Answer(IDOK).AnswerYes();
  QStringList offered, linked, after;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEngoClu*>(W);
    ASSERT_NE(f, nullptr);
    auto* kinds = qobject_cast<TgridCluMns*>(f->GetOrCreatePageForm(0));
    ASSERT_NE(kinds, nullptr);
    kinds->Reopen();
    // The object's own link with key code 0 must not be listed among the kinds of key 2.
    EXPECT_EQ(kinds->GetRecordCount(), 0);
    EXPECT_FALSE(kinds->BtnChange->isVisible());
    amb::test::onModal([&](QWidget* S) {
      auto* s = qobject_cast<TgridCluMns*>(S);
      ASSERT_NE(s, nullptr);
      TDataSet* ds = s->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        offered << ds->FieldByName(U("mnsname"))->AsString() + QLatin1Char(':') + ds->FieldByName(U("stname"))->AsString() +
                       QLatin1Char(':') + ds->FieldByName(U("tmname"))->AsString();
      ds->Locate(QStringLiteral("AgrObjLstCode"), Variant(101), 0);
      qobject_cast<QAction*>(s->FindActionControl(actSelect))->trigger();
    });
    kinds->BtnAdd->trigger();
    TDataSet* ds = kinds->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) linked << ds->FieldByName(U("mnsname"))->AsString();
    // A line linked meanwhile (another window) is refused.
    EXPECT_FALSE(kinds->LinkGuardKind(101));
    ds->First();
    kinds->BtnDelete->trigger();
    after << QString::number(kinds->GetRecordCount());
    f->BtnOk->click();
  });
  list->BtnChange->trigger();
  offered.sort();
  EXPECT_EQ(offered, (QStringList{U("Пультовая охрана:приост.:раб."), U("Тревожная кнопка:расторг.:н.р.")}));
  EXPECT_EQ(linked, QStringList{U("Тревожная кнопка")});
  EXPECT_EQ(after, QStringList{U("0")});
  // Exactly two prompts: choosing and linking a kind asks nothing, and only the refusal and the
  // deletion do.
  ASSERT_EQ(prompter.Asked().size(), 2);
  EXPECT_EQ(prompter.Asked()[0].Text, U("Такой вид охраны есть!"));
  EXPECT_EQ(prompter.Asked()[1].Caption, U("Удалить вид охраны?"));
  EXPECT_EQ(prompter.Asked()[1].Text, U("Тревожная кнопка"));
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjCluMns WHERE EngCluCode=2")), 0);
  // A deleted key takes its links along.
  Admin->Exec(U("INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 2, 100)"));
  TEngObjCluRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(2)));
  EXPECT_TRUE(rec.Delete());
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjCluMns WHERE EngCluCode=2")), 0);
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjCluMns")), 1);
}

// "Свободные" (with the right "Кросс") offers the free keys of the window's call sign and takes
// the chosen one's number and call sign.
TEST_F(GridEngoCluTest, FreeKeyChosenIntoTheKey) {
  Admin->Exec(U("TRUNCATE EngCross RESTART IDENTITY;"
                "INSERT INTO EngCross (PswCode, Clue, FlgErr, FlgRez) VALUES (960201, 1, 0, 0), (960201, 8, 0, 0), (0, 9, 0, 0)"));
  // The rights object is shared, so its level is saved here and restored after the window closes.
  // It is raised before the list is created, and the key window must then show btnEmpty.
  TEngRights* rights = EngRightsInstance();
  const int cross = rights->CrossLevel;
  rights->CrossLevel = 2;
  auto list = Page(1);
  Locate(*list, 2);
  QStringList offered;
  int clue = 0, psw = 0;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormEngoClu*>(W);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->btnEmpty->isVisible());
    amb::test::onModal([&](QWidget* S) {
      auto* s = qobject_cast<TgridCrsEmpty*>(S);
      ASSERT_NE(s, nullptr);
      TDataSet* ds = s->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(U("Clue"))->AsString();
      ds->First();
      qobject_cast<QAction*>(s->FindActionControl(actSelect))->trigger();
    });
    f->btnEmpty->click();
    // The choice must reach the record as well as the edit field: key 2 goes from number 2 to 8
    // under the same call sign.
    clue = FieldIntOf(f->GetRecord(), U("Clue"));
    psw = FieldIntOf(f->GetRecord(), U("PswCode"));
    EXPECT_EQ(f->eClue->text(), U("8"));
    f->BtnOk->click();
  });
  list->BtnChange->trigger();
  rights->CrossLevel = cross;
  // Key 1 holds 960201/1 without a state: only 8 is free for the call sign.
  EXPECT_EQ(offered, QStringList{U("8")});
  EXPECT_EQ(clue, 8);
  EXPECT_EQ(psw, 960201);
}

}  // namespace
