// The contract header window on the real test database: its pages and state menu by the
// contract's state and kind, and a clerk's road through it: a flat contract added from the list,
// its flat filled on the work desk, taken under guard, its step's comment changed and rolled back.
#include "AgrRecords.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "BilPlace.h"
#include "ContractsFixture.h"
#include "DataSet.h"
#include "EngRights.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormAgoFlat.h"
#include "FormAgrHead.h"
#include "FormChgAgrState.h"
#include "QueryException.h"
#include "GridAgoByAgh.h"
#include "GridAgr.h"
#include "GridCustomDataSet.h"
#include "GridEngIns.h"
#include "GridEngObj.h"
#include "GridHstHdr.h"
#include "GridPriv.h"
#include "FormDataSet.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "TrustGridForm.h"
#include "WindowActions.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <ostream>

// QString lives in the global namespace, so GoogleTest finds this printer by argument-dependent
// lookup only if it stays outside the anonymous namespace below. Without it a failed comparison of
// texts or of QStringList elements would not print as readable quoted UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each case starts from the rows SetUp writes, and its numbers recur in every test: 9301 is the
// firm in RecCode, 9302 the firm and 9201 the flat owner in CorCode, 990001 the street, 990006 the
// guard kind. Contract type 1 is of Kind 2 with one object, type 2 of Kind 1 with several.
class FormAgrHeadTest : public ContractsDbTest {
protected:
  // The window W was left as the case meant it to be; one still open fails the case with Failure
  // and is closed.
  static void ExpectClosed(TFormAgrHead* W, const char* Failure) {
    // Pending events run first, so a close that was only queued by the click counts as done and
    // does not fail the case.
    QApplication::processEvents();
    if (W->isVisible()) {
      // ADD_FAILURE does not return, so the modal result below is still set. A window left open
      // here would keep the call that showed it from returning, and the test would hang instead of
      // failing.
      ADD_FAILURE() << Failure;
      W->SetModalResult(mrCancel);
    }
  }
  // The flats' contract list with every right, open beside the test.
  static void OpenFlatList(TGridAgrFlat& List) {
    // The rights are given before Execute, and NonModal is set so that Execute returns and the
    // test can go on to press the list's buttons. The caller owns the list and must keep it alive
    // while its windows are open.
    List.SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
    List.NonModal = true;
    List.SetKind(2);
    List.Execute();
    QApplication::processEvents();
  }
  void SetUp() override {
    ContractsDbTest::SetUp();
    // The reference rows are deleted by their code range and written again, while Firm and Flat
    // rows may remain from an earlier case, hence ON CONFLICT DO NOTHING. RESTART IDENTITY makes
    // the generated keys of the truncated tables start from 1 again.
    Admin->Exec(U("TRUNCATE AgrObjSch, AgrObjPrp, AgrAPP RESTART IDENTITY;"
                  "DELETE FROM reference WHERE code BETWEEN 990001 AND 990010;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (990001, 'улицы', '1', 'ул. Полевая'),"
                  " (990004, 'города', '4', 'Энск'), (990005, 'районы', '5', 'Центральный'), (990006, 'ВидОхр', '6', 'Пульт');"
                  "INSERT INTO Firm (code, shifr, name) VALUES (9301, 'ОХР', 'ООО Охрана'), (9302, 'ВЕК', 'ООО Вектор')"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO Flat (keycnt, numcnt, family, Name, FIO) VALUES (9201, '9201', 'Петрова', 'Анна', 'Петрова Анна Борисовна')"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id, Only1Obj) VALUES"
                  " (1, 'КВ', 'Квартира', 2, 0, 1), (2, 'ЮЛ', 'Объекты фирм', 1, 0, 0)"));
    // The rights and AgrSets are shared by the whole process, not held by the fixture. Whatever is
    // set here must be undone in TearDown, or the next case would start with it.
    EnsureAgrRights().LegalContractsLevel = 3;
    EnsureAgrRights().IndividualContractsLevel = 3;
    // Both codes point at the town and district rows inserted above, so these must be in the
    // reference before a window looks them up.
    AgrSets().Town = 990004;
    AgrSets().Regn = 990005;
  }
  void TearDown() override {
    FreeChangeStateWindows();
    AgrSets().Town = AgrSets().Regn = 0;
    FreeAgrRights();
    // A test may have replaced this hook with its own answer to the type question; the value kept
    // in Saved goes back before the next case runs.
    ChooseNewContractType = Saved;
    ContractsDbTest::TearDown();
  }
  // The captions come in tab order with hidden tabs skipped. Pages are hidden rather than removed,
  // so the pg constants remain valid tab indexes whatever the contract shows, and a comparison
  // with an expected list checks both the set of pages and their order.
  static QStringList VisiblePages(TFormAgrHead* W) {
    QStringList l;
    for (int i = 0; i < W->Pages->count(); ++i)
      if (W->Pages->isTabVisible(i)) l << W->Pages->tabText(i);
    return l;
  }
  // The clerk clicks the page's tab.
  static void OpenPage(TFormAgrHead* W, int Index) {
    // A real click on the middle of the tab goes the same way as the clerk's, through the tab
    // bar's own handling, so whatever the window does on a page change is run too. The events
    // processed afterwards let the page finish its queued work before the test reads it.
    QTabBar* bar = W->Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Index).center());
    QApplication::processEvents();
  }
  // Opens contract Key in Mode and runs Body on the shown window.
  void WithWindow(int Key, int Mode, const std::function<void(TFormAgrHead*)>& Body, bool Save = true) {
    // The handler is registered before ShowAgrHeadForm because that call blocks in the modal loop;
    // the handler is the one place where the test can act on the window. An ASSERT inside Body
    // returns from Body alone, so the window is still closed below.
    TAgrHRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(Key)));
    amb::test::onModal([&](QWidget* W) {
      auto* head = qobject_cast<TFormAgrHead*>(W);
      // Some other window, such as a message box about an error, may come up instead of the
      // contract. Its class and text go into the failure, and it is closed so that the blocked
      // call returns.
      if (!head) {
        auto* box = qobject_cast<QMessageBox*>(W);
        ADD_FAILURE() << W->metaObject()->className() << " " << (box ? box->text().toStdString() : std::string());
        W->close();
        return;
      }
      QApplication::processEvents();
      Body(head);
      // OK is pressed only for a change that is to be saved; any other case leaves by Cancel. So a
      // window opened with actDelete deletes nothing here, and a test that passes Save as false
      // checks a change window without storing it.
      if (Mode == actChange && Save)
        head->BtnOk->click();
      else
        head->BtnCancelClick();
      // The window may refuse to close because it asks about saving or reports an error. The local
      // prompter answers No to what is still asked, and the modal result ends the loop.
      if (head->isVisible()) {
        // A window that refused to close fails the case; it is left keeping what was written.
        ADD_FAILURE() << "the contract window stayed open";
        amb::test::ScriptedPrompter prompter;
        prompter.AnswerNo();
        head->SetModalResult(mrCancel);
      }
    });
    ShowAgrHeadForm(Mode, &rec);
  }
  // The initializer runs when the fixture object is built, before the test body can replace the
  // hook, so this holds the hook as it was before the case.
  std::function<bool(int&)> Saved = ChooseNewContractType;
};

// The inspection acts and alarm triggers of a contract come with the technical rights; the acts
// item lists the acts of this contract only.
TEST_F(FormAgrHeadTest, InspectionActsAndTriggersOfTheContract) {
  // Both acts have ObjCode 1 and differ in AgrCode, 2 against 3. A list filtered by object instead
  // of by contract would show both А-1 and А-2 and fail.
  Admin->Exec(U("TRUNCATE EngInspect, EngSug RESTART IDENTITY;"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (2, 1, 2, '2-О', 9301, 1, 9302, 16, 5, 0), (3, 1, 2, '3-Р', 9301, 1, 9302, 16, 6, 0);"
                "INSERT INTO EngInspect (ObjCode, AgrCode, DocNum, DocDate) VALUES (1, 2, 'А-1', DATE '2025-04-01'),"
                " (1, 3, 'А-2', DATE '2025-04-02')"));
  const struct {
    bool Rights;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    // The technical rights are one shared instance, filled before the window opens. The first pass
    // gives an empty action set and level 0, which must hide both items; the second gives viewing
    // rights and level 1.
    TEngRights* r = EngRightsInstance();
    r->InspectActions = c.Rights ? MakeActionSet({actView, actFilter, actSort}) : TActionSet();
    r->FalseAlarmsLevel = c.Rights ? 1 : 0;
    QStringList acts;
    WithWindow(2, actView, [&](TFormAgrHead* W) {
      EXPECT_EQ(W->nEngIns->isVisible(), c.Rights);
      EXPECT_EQ(W->nEngSrb->isVisible(), c.Rights);
      // Without the rights there is no item to press. The lambda returns early, acts stays empty,
      // and the comparison after the window expects just that.
      if (!c.Rights) return;
      // The handler for the list must be in place before the item is triggered, because trigger()
      // does not return until the list's window is closed.
      amb::test::onModal([&](QWidget* L) {
        auto* list = qobject_cast<TGridEngIns*>(L);
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
        TDataSet* ds = list->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) acts << ds->FieldByName(U("DocNum"))->AsString();
        L->close();
      });
      W->nEngIns->trigger();
    });
    EXPECT_EQ(acts, c.Rights ? QStringList{U("А-1")} : QStringList());
  }
  // The shared rights are dropped so that the level and actions of the last pass do not reach
  // other tests.
  FreeEngRights();
}

// Pages and state items follow the state and the one-object flag.
TEST_F(FormAgrHeadTest, PagesAndStateItemsByContract) {
  // The four contracts differ in what decides the pages: 1 is in state 0, 2 in state 16 with a
  // signed step, 3 in state 48, and 4 is a flat contract in state 16 with Only1Obj set. The object
  // terms have HstCode 0, which marks the rows pending on the work desk.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (1, 1, 2, '1-П', 9301, 1, 9302, 0, 0, 0), (2, 1, 2, '2-О', 9301, 1, 9302, 16, 5, 0),"
                " (3, 1, 2, '3-Р', 9301, 1, 9302, 48, 6, 0), (4, 2, 1, '4-К', 9301, 2, 9201, 16, 7, 1);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, StrCode, BldNum, AprNum) VALUES (1, 2, 1, 'Склад', 990001, '7', ''),"
                " (2, 4, 2, 'ул. Полевая 5-12', 990001, '5', '12');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (2, 1, 0, 0), (4, 2, 0, 0);"
                "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode, SqnStat, LstSum) VALUES (2, 1, 0, 990006, 0, 1500)"));
  // State 0 offers one operation, taking under guard. State 16 offers suspension and a second
  // item. State 48 offers no operation, and its work desk is gone. With one object the first page
  // is called "Объект", and the flat contract gains the family, trusted persons and privileges
  // pages.
  const struct {
    int Key;
    QStringList Pages;
    const char* State1;  // null: no state items
    bool Terminate;
    const char* Png;
  } cases[] = {
      {1, {U("Раб.стол"), U("Параметры"), U("Тексты"), U("Оповещение")}, "Взять под охрану", false, nullptr},
      {2, {U("Объекты"), U("Раб.стол"), U("Параметры"), U("Тексты"), U("История"), U("Оповещение")}, "Приостановить", true,
       "setl_agr_head_firm.png"},
      {3, {U("Объекты"), U("Параметры"), U("Тексты"), U("История"), U("Оповещение")}, nullptr, false, nullptr},
      {4, {U("Объект"), U("Раб.стол"), U("Параметры"), U("Тексты"), U("История"), U("Члены семьи"), U("Дов. лица"), U("Льготы"),
           U("Оповещение")},
       "Приостановить", true,
       "setl_agr_head_flat.png"},
  };
  for (const auto& c : cases) {
    // Save is left at its default, so after the checks OK is pressed. The case thereby also proves
    // that a contract in each of these states can be stored unchanged and that its window closes.
    WithWindow(c.Key, actChange, [&](TFormAgrHead* W) {
      EXPECT_EQ(VisiblePages(W), c.Pages) << c.Key;
      // nOper is a menu, so its visibility is read from its menu action. The item's text is
      // compared only where a state item is expected, as under a hidden menu it says nothing to
      // the clerk.
      EXPECT_EQ(W->nOper->menuAction()->isVisible(), c.State1 != nullptr) << c.Key;
      if (c.State1) {
        EXPECT_EQ(W->nState1->text(), U(c.State1)) << c.Key;
      }
      EXPECT_EQ(W->nState2->isVisible(), c.Terminate) << c.Key;
      // ESum follows the page. The only line of contract 2 has HstCode 0 and LstSum 1500, while
      // the header stands on step 5, so the work desk gives 1500 and the signed objects give 0.
      if (c.Key == 2) {
        // The work desk's pending lines give the sums; the signed list has none yet.
        OpenPage(W, TFormAgrHead::pgWorkDesk);
        EXPECT_EQ(W->ESum->text(), U("1500"));
        OpenPage(W, TFormAgrHead::pgObjects);
        EXPECT_EQ(W->ESum->text(), U("0"));
      }
      // Just the two signed contracts, one of a firm and one of a flat, have a picture name; the
      // null ones skip this. The check is that the picture could be written, not what it shows.
      if (c.Png) {
        EXPECT_TRUE(amb::test::grabPng(W, amb::test::screensFolder() + QLatin1Char('/') + QLatin1String(c.Png)));
      }
    });
  }
}

// The delete window of a contract shows it without a field to type in nor a button that changes
// it, on every page it shows, whatever the contract's state and kind.
TEST_F(FormAgrHeadTest, DeleteWindowChangesNothing) {
  // Contract 5 adds state 32 to the states 0, 16 and 48 used for the pages, so the check covers
  // four states of a firm's contract and one flat contract.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (1, 1, 2, '1-П', 9301, 1, 9302, 0, 0, 0), (2, 1, 2, '2-О', 9301, 1, 9302, 16, 5, 0),"
                " (3, 1, 2, '3-Р', 9301, 1, 9302, 48, 6, 0), (4, 2, 1, '4-К', 9301, 2, 9201, 16, 7, 1),"
                " (5, 1, 2, '5-С', 9301, 1, 9302, 32, 8, 0);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, StrCode, BldNum, AprNum) VALUES (1, 2, 1, 'Склад', 990001, '7', ''),"
                " (2, 4, 2, 'ул. Полевая 5-12', 990001, '5', '12');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (2, 1, 0, 0), (4, 2, 0, 0);"
                "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode, SqnStat, LstSum) VALUES (2, 1, 0, 990006, 0, 1500)"));
  // This setting is shared by the process, so it is switched back after the loop.
  AgrSets().ContentTexts = true;
  // Collects the names of whatever could still change the contract: edits that are enabled and not
  // read-only, and enabled buttons other than OK and Cancel. An empty list is the pass, and on
  // failure the names show which control was left open.
  const auto open = [](TFormAgrHead* W) {
    QStringList l;
    // isVisibleTo(W) counts a widget as shown unless it or a parent below W is hidden. Controls on
    // pages behind the current one are therefore left out here, which is why the caller opens each
    // page and asks again.
    for (TFldEdit* e : W->findChildren<TFldEdit*>())
      if (e->isVisibleTo(W) && e->isEnabled() && !e->isReadOnly()) l << e->objectName();
    for (QPushButton* b : W->findChildren<QPushButton*>())
      if (b->isVisibleTo(W) && b->isEnabled() && static_cast<QWidget*>(b) != static_cast<QWidget*>(W->BtnOk) &&
          static_cast<QWidget*>(b) != static_cast<QWidget*>(W->BtnCancel))
        l << b->objectName() + QLatin1Char('/') + b->text();
    return l;
  };
  for (int key : {1, 2, 3, 4, 5}) {
    // The check runs once on the window as it opens, then after a click on each visible tab, since
    // a page's controls count only while that page is in front. WithWindow leaves a delete window
    // by Cancel, so the contract stays.
    WithWindow(key, actDelete, [&](TFormAgrHead* W) {
      EXPECT_EQ(open(W), QStringList()) << "contract " << key;
      for (int page = 0; page < W->Pages->count(); ++page) {
        if (!W->Pages->isTabVisible(page)) continue;
        OpenPage(W, page);
        EXPECT_EQ(open(W), QStringList()) << "contract " << key << ", page " << W->Pages->tabText(page).toStdString();
      }
    });
  }
  AgrSets().ContentTexts = false;
}

// "Требования" of a signed contract holds the bill places of its kind and opens the contract's
// bills of a place, editable only in an editing mode; "Excel отчеты" is bound to the form point
// of the contract's kind while the window is open.
TEST_F(FormAgrHeadTest, BillsAndReportsOfTheContract) {
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (1, 1, 2, '1-П', 9301, 1, 9302, 0, 0, 0), (2, 1, 2, '2-О', 9301, 1, 9302, 16, 5, 0)"));
  // The places fill a list shared by the process, which is cleared at the end of the test. They
  // cover guard and flats, so the single item "Охрана" expected below proves that the menu is
  // filtered by the contract's kind.
  GuardAndFlatPlaces();
  // The report points are shared too and may already be registered by an earlier test; a point is
  // registered only if the search does not find it.
  for (const char* id : {"FormAgrFirmPoint", "FormAgrFlatPoint"})
    if (!XLReportPoints()->FindPoint(QLatin1String(id)))
      XLReportPoints()->RegisterPoint(QLatin1String(id), U("Отчет в форме договора"), false, {U("Договор")}, {1});
  // Dereferencing the found point needs no check, because the loop above has made sure that it
  // exists.
  const auto bound = [](QAction* A) {
    return XLReportPoints()->FindPoint(QStringLiteral("FormAgrFirmPoint"))->Controls.FindControl(A) != nullptr;
  };
  // The preliminary contract has no signed step, so the whole "Требования" menu must be hidden. It
  // is opened for change but left by Cancel.
  WithWindow(1, actChange, [&](TFormAgrHead* W) { EXPECT_FALSE(W->nReq->menuAction()->isVisible()); }, false);
  const struct {
    int Mode;
    bool Editable;
  } cases[] = {{actChange, true}, {actView, false}};
  for (const auto& c : cases) {
    // The pointer outlives the window on purpose: afterwards it serves as a key for the search
    // among the point's controls and must not be dereferenced. The search has to fail then,
    // showing that the window took its binding away.
    QAction* excel = nullptr;
    WithWindow(2, c.Mode, [&](TFormAgrHead* W) {
      excel = W->nExcel->menuAction();
      EXPECT_TRUE(bound(excel)) << c.Mode;
      ASSERT_TRUE(W->nReq->menuAction()->isVisible()) << c.Mode;
      QStringList items;
      for (QAction* a : W->nReq->actions())
        if (!a->isSeparator()) items << a->text();
      ASSERT_EQ(items, QStringList{U("Охрана")}) << c.Mode;
      QString title;
      bool canAdd = false;
      // The title is taken from whatever window opens, so a wrong one shows up in the comparison.
      // The list fills the action set itself, and canAdd remains false if the window is not a list
      // at all.
      amb::test::onModal([&](QWidget* L) {
        title = L->windowTitle();
        if (auto* list = qobject_cast<TFormDataSet*>(L)) {
          TActionSet actions;
          list->GetActions(actions);
          canAdd = actions.test(actAdd);
        }
        L->close();
      });
      // The ASSERT on the items has already shown that the menu has an entry, so constFirst has
      // something to return. The trigger blocks until the handler above closes the bills list.
      W->nReq->actions().constFirst()->trigger();
      QApplication::processEvents();
      EXPECT_EQ(title, U("Охрана (по договору)")) << c.Mode;
      EXPECT_EQ(canAdd, c.Editable) << c.Mode;
    }, false);
    EXPECT_FALSE(bound(excel)) << c.Mode;
  }
  PlaceList().Clear();
}

// On the work desk of a contract whose objects come from technical objects only, "Тех.объект"
// is the way to add one, also to an empty list: the object window opens with the chosen
// technical object's name and address. "Отчеты в Excel" gives its reports the contract, the
// step, the work-desk flag and the header.
TEST_F(FormAgrHeadTest, ObjectFromATechnicalObjectAndListReports) {
  // The two technical objects have the same kind, town and street but different owners: 77 belongs
  // to 9302, the contract's CorCode, and 78 to 9301, its RecCode. Only a filter by the contract's
  // owner separates them. EngObj is not truncated, so both keys are deleted first.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (1, 1, 2, '1-П', 9301, 1, 9302, 0, 0, 0);"
                "DELETE FROM EngObj WHERE ObjKey IN (77, 78);"
                "INSERT INTO EngObj (ObjKey, Kind, Path, Name, OwnCode, TwnCode, RgnCode, StrCode, BldNum, FlrNum, AprNum, EntNum) VALUES"
                " (77, 1, '', 'Склад №2', 9302, 990004, 990005, 990001, '7', '2', '3', '1'),"
                " (78, 1, '', 'Чужой склад', 9301, 990004, 990005, 990001, '9', '', '', '')"));
  // The report point has four parameters: the contract's key, the step, the work-desk flag and the
  // contract itself. The test reads the first three as values and the fourth as a record.
  if (!XLReportPoints()->FindPoint(QStringLiteral("PerechPrint")))
    XLReportPoints()->RegisterPoint(QStringLiteral("PerechPrint"), U("Печать в объектах по договору"), false,
                                    {U("Код_договора"), U("Код_истории"), U("Рабочий_стол"), U("Договор")}, {0, 0, 0, 1});
  const int saved = AgrSets().AObjFromTObj;
  // The setting is shared by the process; its former value is kept in saved and put back after the
  // window closes.
  AgrSets().AObjFromTObj = 1;
  int listKind = 0;
  QString owner;
  QStringList offered;
  // The hook stands in for the window where the clerk picks a technical object. It looks at how
  // the list was filtered, then answers as if row 77 had been chosen: Key carries the choice, and
  // true means that one was made.
  TGridAgoByAgh::SelectTechObjectHook = [&](TGridEngObj* L, Variant& Key) {
    // An owner filter that is switched off gives an empty text, so the later check for the firm's
    // name fails in that case as well.
    listKind = L->KindOfFilter();
    owner = L->FltOwnCode->GetIsOn() ? L->FltOwnCode->GetValueText(0) : QString();
    // The clerk is offered the owner's objects only.
    offered = Admin->Scalar(U("SELECT string_agg(Name, ',' ORDER BY ObjKey) FROM EngObj tco WHERE ObjKey IN (77, 78) AND ") +
                            L->FltOwnCode->BuildSql())
                  .split(QLatin1Char(','));
    Key = Variant(77);
    return true;
  };
  QStringList taken;
  WithWindow(1, actChange, [&](TFormAgrHead* W) {
    OpenPage(W, TFormAgrHead::pgWorkDesk);
    auto* list = qobject_cast<TGridAgoByAgh*>(W->GetPageForm(TFormAgrHead::pgWorkDesk));
    ASSERT_NE(list, nullptr);
    // With this setting the ordinary add button is hidden and the copy button takes its place
    // under the caption "Тех.объект". It must be enabled even though the list has no row to copy.
    EXPECT_FALSE(list->BtnAdd->isVisible());
    ASSERT_TRUE(list->BtnCopy->isVisible());
    EXPECT_EQ(list->BtnCopy->text(), U("Тех.объект"));
    EXPECT_TRUE(list->BtnCopy->isEnabled());

    // The binding's callback is called directly, without running Excel. It fills a copy of the
    // point's parameter definitions, so the shared definitions stay as registered. For contract 1
    // on the work desk it gives key 1, step 0 and flag 1, and the fourth parameter must be the
    // very record of the window, not an equal one.
    TXLPointControlItem* b = XLReportPoints()->FindPoint(QStringLiteral("PerechPrint"))->Controls.FindControl(list->nExcel);
    ASSERT_NE(b, nullptr);
    TXLPointParamData params;
    params.CopyFrom(XLReportPoints()->FindPoint(QStringLiteral("PerechPrint"))->ParamDefs);
    b->OnParams(b, params);
    EXPECT_EQ(params.Param(0)->Value.ToInt(), 1);
    EXPECT_EQ(params.Param(1)->Value.ToInt(), 0);
    EXPECT_EQ(params.Param(2)->Value.ToInt(), 1);
    EXPECT_EQ(params.Param(3)->Record, W->GetRecord());

    // Fields are read in a fixed order with AgrCode last, so the final "1" in the expected list is
    // the contract's key and the one before it the entrance number. The form is then cancelled, so
    // no object is stored.
    amb::test::onModal([&](QWidget* F) {
      if (auto* form = qobject_cast<TChildFormAvto*>(F); form && form->GetRecord()) {
        for (const char* f : {"Name", "TwnCode", "RgnCode", "StrCode", "BldNum", "FlrNum", "AprNum", "EntNum", "AgrCode"})
          taken << FieldTextOf(form->GetRecord(), QLatin1String(f));
        form->BtnCancelClick();
      } else {
        ADD_FAILURE() << F->metaObject()->className();
        F->close();
      }
    });
    // The toolbar makes its own button for an action; the test finds that widget and clicks it, so
    // a button that is missing from the bar fails the case where trigger() would not.
    auto* button = qobject_cast<QToolButton*>(list->ButtonBar->widgetForAction(list->BtnCopy));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // The header was stored before the object window opened: the window closes with OK.
  });
  // The hook is static while its lambda refers to local variables of this test. It has to be
  // cleared before they go out of scope, or a later call would reach dead references.
  TGridAgoByAgh::SelectTechObjectHook = nullptr;
  AgrSets().AObjFromTObj = saved;
  EXPECT_EQ(listKind, 1);
  EXPECT_TRUE(owner.contains(U("ООО Вектор"))) << owner.toStdString();
  EXPECT_EQ(offered, QStringList{U("Склад №2")});
  EXPECT_EQ(taken, (QStringList{U("Склад №2"), U("990004"), U("990005"), U("990001"), U("7"), U("2"), U("3"), U("1"), U("1")}));
}

// A state operation needs an owner from the reference.
TEST_F(FormAgrHeadTest, StateOperationNeedsAnOwner) {
  // CorCode 0 means that no owner has been chosen from the reference, which is the condition the
  // operation has to refuse.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat) VALUES (1, 1, 2, '1', 9301, 1, 0, 0)"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  WithWindow(1, actChange, [&](TFormAgrHead* W) {
    // The state is read from the database while the window is still open, so it is the operation
    // itself that is shown to write nothing, not the later Cancel.
    W->nState1->trigger();
    EXPECT_EQ(Admin->Scalar(U("SELECT CurStat FROM AgrHdr WHERE AgrKey=1")), U("0"));
  }, false);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Собственник должен быть выбран из справочника.")});
}

// The clerk's road: add a flat contract of a type, fill its flat, take it under guard, change
// the step's comment and roll the step back; the flat's pending row, brought back by the roll back,
// is saved with the contract.
TEST_F(FormAgrHeadTest, FlatContractFromAddToRollBack) {
  // A statement the database refuses fails the case instead of waiting in its window.
  AmbHooks::ShowDatabaseError = [](const EQueryException& e) { ADD_FAILURE() << e.Message().toStdString(); };
  // The question about the contract's type is answered without its window: 1 is the flat type from
  // SetUp, and true means that the clerk made a choice. TearDown puts the former hook back.
  ChooseNewContractType = [](int& Type) {
    Type = 1;
    return true;
  };
  // Added from the list of flats.
  TGridAgrFlat list;
  list.SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  list.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  list.NonModal = true;
  list.SetKind(2);
  list.Execute();
  QApplication::processEvents();
  amb::test::onModal([&](QWidget* Window) {
    auto* W = qobject_cast<TFormAgrHead*>(Window);
    ASSERT_NE(W, nullptr);
    QApplication::processEvents();
    // A contract not yet stored has no signed object and no history, so both of these pages are
    // absent, while the flat's other pages are already there.
    EXPECT_EQ(VisiblePages(W), (QStringList{U("Раб.стол"), U("Параметры"), U("Тексты"), U("Члены семьи"), U("Дов. лица"), U("Льготы"), U("Оповещение")}));
    // The owner's reference is chosen by the kind: 2 stands for the flats, and the same 2 is later
    // found in CorSpr of the stored header.
    EXPECT_EQ(W->EOwnSpr->currentData().toInt(), 2);
    amb::test::typeText(W->EAgrNum, U("17/К"));
    W->ERecCode->SetKeyValue(Variant(std::int64_t(9301)));
    W->EOwnCode->SetKeyValue(Variant(std::int64_t(9201)));
    // The flat contract has a work desk page of its own, pgFlatWorkDesk, with the same caption as
    // pgWorkDesk. It holds a form for one flat instead of a list, so the index and the cast must
    // go together.
    OpenPage(W, TFormAgrHead::pgFlatWorkDesk);
    auto* flat = qobject_cast<TFormAgoFlat*>(W->GetPageForm(TFormAgrHead::pgFlatWorkDesk));
    ASSERT_NE(flat, nullptr);
    flat->EStrCode->SetKeyValue(Variant(std::int64_t(990001)));
    amb::test::typeText(flat->EBldNum, U("5"));
    amb::test::typeText(flat->EAprNum, U("12"));
    // One press has to store both the header and the flat typed on its page. If the window
    // refuses, it is reported and cancelled, so that the list's trigger() can return.
    W->BtnOk->click();
    if (W->isVisible()) {
      ADD_FAILURE() << "the new contract was not saved";
      W->BtnCancelClick();
    }
  });
  ASSERT_TRUE(list.BtnAdd->isVisible());
  list.BtnAdd->trigger();
  const QString key = Admin->Scalar(U("SELECT AgrKey FROM AgrHdr WHERE AgrNum='17/К'"));
  // The key is joined to the SQL texts below as it is. Were it empty, those statements would end
  // in "AgrCode=" and break with a syntax error that hides the real cause.
  ASSERT_FALSE(key.isEmpty());
  // The table holds a single header here, so no condition is needed. The parts read: Kind 2, type
  // 1, reference 2, owner 9201, one object, executing firm 9301.
  EXPECT_EQ(Admin->Scalar(U("SELECT Kind||'/'||TypeCode||'/'||CorSpr||'/'||CorCode||'/'||Only1Obj||'/'||RecCode FROM AgrHdr")),
            U("2/1/2/9201/1/9301"));
  EXPECT_EQ(Admin->Scalar(U("SELECT BldNum||'-'||AprNum FROM AgrObj WHERE AgrCode=") + key), U("5-12"));
  // The guard kind of the flat is added in its own window; here it is written directly.
  Admin->Exec(U("INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode, SqnStat, LstSum) SELECT AgrCode, ObjKey, 0, 990006, 0, 800"
                " FROM AgrObj WHERE AgrCode=") +
              key);

  // The apostrophe is deliberate: it would end an SQL string literal if the comment were put into
  // a statement unquoted.
  QString comment = U("по письму O'Brien");
  WithWindow(key.toInt(), actChange, [&](TFormAgrHead* W) {
    EXPECT_EQ(W->ESum->text(), U("800"));
    EXPECT_EQ(W->nState1->text(), U("Взять под охрану"));
    // The state dialog is modal, so its handler is set before the item is triggered. By the time
    // trigger() returns, the operation is finished and the window must already show the new state,
    // pages and items.
    amb::test::onModal([](QWidget* Dialog) {
      auto* f = qobject_cast<TFormChgAgrState*>(Dialog);
      ASSERT_NE(f, nullptr);
      f->BtnOk->click();
    });
    W->nState1->trigger();
    EXPECT_EQ(W->EState->text(), U("на охране"));
    EXPECT_EQ(VisiblePages(W), (QStringList{U("Объект"), U("Раб.стол"), U("Параметры"), U("Тексты"), U("История"), U("Члены семьи"), U("Дов. лица"),
                                      U("Льготы"), U("Оповещение")}));
    EXPECT_EQ(W->nState1->text(), U("Приостановить"));
    EXPECT_TRUE(W->nState2->isVisible());

    OpenPage(W, TFormAgrHead::pgHistory);
    auto* history = qobject_cast<TGridHstHdr*>(W->GetPageForm(TFormAgrHead::pgHistory));
    ASSERT_NE(history, nullptr);
    // Taking under guard is the contract's first step, so the history has exactly one row, and
    // that row is the current one for the change and the roll back below.
    ASSERT_EQ(history->GetDataSet()->RecordCount(), 1);
    EXPECT_EQ(history->GetDataSet()->FieldByName(U("opname"))->AsString().trimmed(), U("Вз.под охр."));
    // The hook is shared and the lambda refers to the local comment, so the former hook is put
    // back directly after the action that needs it.
    auto savedInput = GridWindowHooks::InputQuery;
    GridWindowHooks::InputQuery = [&](const QString&, const QString&, QString& Value) {
      Value = comment;
      return true;
    };
    history->PerformAction(actChange, false);
    GridWindowHooks::InputQuery = savedInput;
    // The comment is read from the database while the contract window is still open: it is stored
    // by the history list itself, without waiting for OK.
    EXPECT_EQ(Admin->Scalar(U("SELECT Comm FROM AgrHst WHERE AgrCode=") + key), comment);

    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    ASSERT_TRUE(history->BtnUndo->isVisible());
    // The roll back runs from the history page, yet the header window has to follow it: the state
    // text, the pages and the first state item return to what they were before the operation.
    history->BtnUndo->trigger();
    EXPECT_EQ(prompter.Texts(),
              QStringList{U("Договор будет возвращен в предыдущее состояние.\r\nТекущее состояние будет потеряно.\r\nВыполнить откат ?")});
    EXPECT_EQ(W->EState->text(), U("предварит."));
    EXPECT_EQ(VisiblePages(W), (QStringList{U("Раб.стол"), U("Параметры"), U("Тексты"), U("Члены семьи"), U("Дов. лица"), U("Льготы"), U("Оповещение")}));
    EXPECT_EQ(W->nState1->text(), U("Взять под охрану"));
  });
  EXPECT_EQ(Admin->Scalar(U("SELECT COUNT(*) FROM AgrHst WHERE AgrCode=") + key), U("0"));
  EXPECT_EQ(Admin->Scalar(U("SELECT CurStat FROM AgrHdr WHERE AgrKey=") + key), U("0"));
  // The aggregate joins a row for each term of each flat, so "5-12/0" proves three things: the
  // flat is still there, it has one pending term with step 0, and the roll back left no second
  // one, which would add another part after a comma.
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(o.BldNum||'-'||o.AprNum||'/'||COALESCE(s.HstCode,0), ',') FROM AgrObj o JOIN AgrObjSch s ON s.ObjCode=o.ObjKey"
                            " WHERE o.AgrCode=") + key),
            U("5-12/0"));
  // The hook is shared by the process; cleared, it no longer turns the errors of later tests into
  // failures of its own.
  AmbHooks::ShowDatabaseError = nullptr;
}

// A flat contract's pages "Члены семьи", "Дов. лица" and "Льготы" list its own rows of each kind.
TEST_F(FormAgrHeadTest, TrustAndPrivilegePagesOfAFlatContract) {
  // Contract 5 has a privilege and a person of kind 1 too, so a page that forgot to filter by
  // contract would show "Ветераны" twice or add "Чужая". Kinds 1 and 2 in AgrTrust separate the
  // family from the trusted persons.
  Admin->Exec(U("TRUNCATE AgrPrvlg, AgrTrust, Privilege RESTART IDENTITY;"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (4, 2, 1, '4-К', 9301, 2, 9201, 0, 0, 1), (5, 2, 1, '5-К', 9301, 2, 9201, 0, 0, 1);"
                "INSERT INTO Privilege (keyPriv, shifr, name, prc) VALUES (1, 'V', 'Ветераны', 12.5);"
                "INSERT INTO AgrPrvlg (AgrCode, PrvCode, DocNum) VALUES (4, 1, 'Д1'), (5, 1, 'Д2');"
                "INSERT INTO AgrTrust (AgrCode, TrsKind, Name) VALUES (4, 1, 'Иванова'), (4, 2, 'Петров'), (4, 2, 'Сидоров'),"
                " (5, 1, 'Чужая')"));
  WithWindow(4, actView, [&](TFormAgrHead* W) {
    const struct {
      int Page;
      int Kind;  // 0: the privileges
      QStringList Names;
    } pages[] = {{TFormAgrHead::pgFamily, 1, {U("Иванова")}},
                 {TFormAgrHead::pgTrusted, 2, {U("Петров"), U("Сидоров")}},
                 {TFormAgrHead::pgPriv, 0, {U("Ветераны")}}};
    for (const auto& p : pages) {
      OpenPage(W, p.Page);
      TAmbForm* form = W->GetPageForm(p.Page);
      // A zero kind selects the privileges, whose form has another class. Both forms share
      // TFormDataSet, which gives the common reading of rows below.
      if (p.Kind) {
        auto* trust = qobject_cast<TTrustGridForm*>(form);
        ASSERT_NE(trust, nullptr) << p.Page;
        EXPECT_EQ(trust->Kind(), p.Kind);
      } else {
        ASSERT_NE(qobject_cast<TGridPriv*>(form), nullptr);
      }
      auto* ds = qobject_cast<TFormDataSet*>(form)->GetDataSet();
      QStringList names;
      for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName(U("name"))->AsString().trimmed();
      // The names are sorted before the comparison, so the test does not depend on the order in
      // which the page lists them.
      names.sort();
      EXPECT_EQ(names, p.Names) << p.Page;
    }
  });
}

// "Тех.объекты" lists the technical objects linked to the contract's objects, to look at only.
TEST_F(FormAgrHeadTest, TechObjectsOfTheContract) {
  // The link row ties technical object 95077 to 1, the key of the contract's object "Склад". 95078
  // has no link, so it must stay out of the list.
  Admin->Exec(U("TRUNCATE EngObjCluMns;"
                "DELETE FROM EngObj WHERE ObjKey IN (95077, 95078);"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (2, 1, 2, '2-О', 9301, 1, 9302, 16, 5, 0);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name) VALUES (1, 2, 1, 'Склад');"
                "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (95077, 1, 'Склад: пульт'), (95078, 1, 'Чужой');"
                "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (95077, 0, 1)"));
  QStringList shown;
  bool onlyView = false;
  // The hook receives the list that the item would show and examines it in place. It is switched
  // to the plain view and read again before the keys are collected, and the action set must be
  // equal to viewing alone, with nothing beside it.
  TFormAgrHead::TechObjectsShownHook = [&](TGridEngObj* List) {
    onlyView = List->Actions == MakeActionSet({actView});
    List->ShowPlain();
    List->Reopen();
    QApplication::processEvents();
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) shown << ds->FieldByName(QStringLiteral("ObjKey"))->AsString();
  };
  WithWindow(2, actView, [](TFormAgrHead* W) { W->nEngObj->trigger(); }, false);
  // The lambda refers to this test's local variables, so the static hook is cleared before they
  // end.
  TFormAgrHead::TechObjectsShownHook = nullptr;
  EXPECT_TRUE(onlyView);
  EXPECT_EQ(shown, QStringList{U("95077")});
}

// "Ср-ва охр." lists each object's guard kinds under it; "Объекты" lists the objects alone again.
TEST_F(FormAgrHeadTest, GuardKindsShownUnderTheirObjects) {
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (2, 1, 2, '2-О', 9301, 1, 9302, 0, 0, 0);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, StrCode, BldNum, AprNum) VALUES (1, 2, 1, 'Склад', 990001, '7', '');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (2, 1, 0, 0);"
                "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode, SqnStat, LstSum) VALUES (2, 1, 0, 990006, 0, 1500)"));
  QStringList shown;
  WithWindow(2, actChange, [&](TFormAgrHead* W) {
    OpenPage(W, TFormAgrHead::pgWorkDesk);
    auto* list = qobject_cast<TGridAgoByAgh*>(W->GetPageForm(TFormAgrHead::pgWorkDesk));
    ASSERT_NE(list, nullptr);
    // Walks the rows afresh on each call, so the same lambda gives the list before and after every
    // button.
    const auto names = [list] {
      QStringList l;
      TDataSet* ds = list->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName(QStringLiteral("Name"))->AsString().trimmed();
      return l.join(QLatin1Char(','));
    };
    shown << names();
    // Three snapshots are compared in one go: at opening "Склад", after the guard kinds button
    // "Склад,Пульт", after the objects button "Склад" again. "Пульт" is the name of reference row
    // 990006, the guard kind in the object's line.
    for (QAction* a : {list->BtnMns, list->BtnObj}) {
      auto* button = qobject_cast<QToolButton*>(list->ButtonBar->widgetForAction(a));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
      QApplication::processEvents();
      shown << names();
    }
  }, false);
  EXPECT_EQ(shown, (QStringList{U("Склад"), U("Склад,Пульт"), U("Склад")}));
}

}  // namespace

namespace {

// Contract 1 has exactly one row in each of the six tables that Counts reads, so its picture is
// "1/1/1/1/1/1", a whole copy makes every part 2, and a partly stored one is seen at once by the
// part that differs.
class AgrHeadCopyTest : public FormAgrHeadTest {
protected:
  void SetUp() override {
    FormAgrHeadTest::SetUp();
    // Rows inserted with explicit keys do not advance a PostgreSQL sequence, so setval moves it
    // past them: the next contract gets key 2 and the next object key 11. Without this a stored
    // copy could be given a key already in use.
    Admin->Exec(U("TRUNCATE AgrTrust, AgrParValue, AgrDoc, AgrParm RESTART IDENTITY;"
                  "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                  " (1, 1, 2, '7-П', 9301, 1, 9302, 0, 0, 0);"
                  "SELECT setval(pg_get_serial_sequence('agrhdr','agrkey'), 1);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName, CurStat) VALUES (10, 1, 1, 'Склад', 0);"
                  "SELECT setval(pg_get_serial_sequence('agrobj','objkey'), 10);"
                  "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Oper, SqnStat) VALUES (1, 10, 0, 0, 0);"
                  "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode, SqnStat, LstSum) VALUES (1, 10, 0, 990006, 0, 100);"
                  "INSERT INTO AgrTrust (AgrCode, TrsKind, Name) VALUES (1, 2, 'Орлов');"
                  "INSERT INTO AgrParValue (AgrCode, ParName, ParValue, Agr_ID) VALUES (1, 'СРОК', '12', 0)"));
  }
  // Contracts, objects, terms, lines, trusted persons and parameter values, counted.
  QString Counts() {
    return Admin->Scalar(U("SELECT (SELECT count(*) FROM AgrHdr)||'/'||(SELECT count(*) FROM AgrObj)||'/'||(SELECT count(*) FROM AgrObjSch)"
                           "||'/'||(SELECT count(*) FROM AgrObjLst)||'/'||(SELECT count(*) FROM AgrTrust)||'/'||(SELECT count(*) FROM AgrParValue)"));
  }
  // The legal entities' contract list, shown on the row of contract 1.
  void OpenList(TgridAgr& List) {
    // The copy and delete buttons work on the list's current row, so the row is located and
    // checked before anything is pressed. The ASSERT leaves this method alone, not the test that
    // called it.
    List.SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
    List.NonModal = true;
    List.SetKind(1);
    List.Execute();
    QApplication::processEvents();
    List.LocateKey(Variant(1));
    ASSERT_EQ(List.GetDataSet()->FieldByName(U("AgrKey"))->AsInteger(), 1);
  }
};

// "Копия" writes nothing while its window is open: "Сохранить" stores the copy with its objects,
// terms, lines, trusted persons and parameters; "Отказ", Esc and the close box leave nothing, nor
// does leaving after a page stored the copy; a copy the database refuses stores nothing at all
// and keeps its window.
TEST_F(AgrHeadCopyTest, ACopyIsStoredWholeOnlyBySaving) {
  const QString source = Counts();
  ASSERT_EQ(source, U("1/1/1/1/1/1"));
  enum TLeave { kSave, kCancel, kEsc, kClose, kPageThenCancel, kRefusedThenCancel };
  // Each row is one way of leaving the copy's window, and only the first may store anything.
  // SCOPED_TRACE adds the row's name to a failure inside the loop.
  const struct {
    const char* Name;
    TLeave Leave;
    bool Stored;
  } cases[] = {{"Сохранить", kSave, true},          {"Отказ", kCancel, false},
               {"Esc", kEsc, false},                {"the close box", kClose, false},
               {"a page, then Отказ", kPageThenCancel, false}, {"refused, then Отказ", kRefusedThenCancel, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The trigger refuses the copied lines alone, while the header and the object would be
    // accepted by themselves. Anything written beside the lines and not taken back would therefore
    // show in the counts.
    if (c.Leave == kRefusedThenCancel)
      Admin->Exec(U("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'отказ'; END $$;"
                    "CREATE TRIGGER t_refuse BEFORE INSERT ON AgrObjLst FOR EACH ROW EXECUTE FUNCTION t_refuse();"));
    amb::test::ScriptedPrompter prompter;
    TgridAgr list;
    OpenList(list);
    QString opened, afterPage;
    bool stayed = false;
    int deskRows = -1;
    amb::test::onModal([&](QWidget* Window) {
      auto* W = qobject_cast<TFormAgrHead*>(Window);
      ASSERT_NE(W, nullptr);
      QApplication::processEvents();
      // Counted with the window open and nothing pressed yet, which proves that "Копия" only fills
      // the window.
      opened = Counts();
      EXPECT_EQ(W->Mode, int(actCopy));
      EXPECT_EQ(W->EAgrNum->text(), U("1")) << "no number of the kind is a figure yet";
      switch (c.Leave) {
        case kSave: QTest::mouseClick(W->BtnOk, Qt::LeftButton); break;
        case kCancel: QTest::mouseClick(W->BtnCancel, Qt::LeftButton); break;
        case kEsc: QTest::keyClick(W, Qt::Key_Escape); break;
        case kClose: W->close(); break;
        // The parameters page needs a contract key, so opening it stores the copy; all six counts
        // become 2 there. The work desk is opened next to see that it reads the stored copy, and
        // deskRows stays -1 if the page has no list form.
        case kPageThenCancel:
          OpenPage(W, TFormAgrHead::pgParams);
          afterPage = Counts();
          OpenPage(W, TFormAgrHead::pgWorkDesk);
          if (auto* desk = qobject_cast<TGridAgoByAgh*>(W->GetPageForm(TFormAgrHead::pgWorkDesk))) deskRows = desk->GetRecordCount();
          // What the page stored is asked about; "Нет" takes it back.
          if (W->MustAskSave()) prompter.Answer(IDNO);
          QTest::mouseClick(W->BtnCancel, Qt::LeftButton);
          break;
        // OK meets the trigger, so the window must remain. The counts are taken after the refusal
        // but before Cancel, so they show what the failed store left behind and not what Cancel
        // cleaned up.
        case kRefusedThenCancel:
          W->BtnOk->click();
          QApplication::processEvents();
          stayed = W->isVisible();
          afterPage = Counts();
          if (W->MustAskSave()) prompter.Answer(IDNO);
          QTest::mouseClick(W->BtnCancel, Qt::LeftButton);
          break;
      }
      ExpectClosed(W, "the copy's window stayed open");
    });
    list.BtnCopy->trigger();
    QApplication::processEvents();
    EXPECT_EQ(opened, source) << "nothing written while the window is open";
    EXPECT_EQ(Counts(), c.Stored ? U("2/2/2/2/2/2") : source);
    if (c.Leave == kPageThenCancel) {
      EXPECT_EQ(afterPage, U("2/2/2/2/2/2")) << "the page needs the copy's key: it is stored with its contents";
      EXPECT_EQ(deskRows, 1) << "the work desk shows the copied object once the copy is stored";
    }
    if (c.Leave == kRefusedThenCancel) {
      EXPECT_TRUE(stayed);
      EXPECT_EQ(afterPage, source) << "neither the header nor part of its contents";
      EXPECT_FALSE(prompter.Texts().isEmpty() && Messages.isEmpty()) << "the refusal is told";
      // The trigger goes first, since PostgreSQL will not drop a function that a trigger still
      // uses. Both must go, as they would refuse the lines of later tests.
      Admin->Exec(U("DROP TRIGGER t_refuse ON AgrObjLst; DROP FUNCTION t_refuse();"));
    }
    if (c.Stored) {
      // The joins reach the copy through its own keys, so a copied line or parameter still tied to
      // contract 1 would not be found. The parts are: number 1, state 0, type 2, the object, its
      // sum with the column's four decimals, and parameter value 12.
      EXPECT_EQ(Admin->Scalar(U("SELECT h.AgrNum||'/'||h.CurStat||'/'||h.TypeCode||'/'||o.ObjName||'/'||l.LstSum||'/'||p.ParValue"
                                " FROM AgrHdr h JOIN AgrObj o ON o.AgrCode=h.AgrKey JOIN AgrObjLst l ON l.ObjCode=o.ObjKey"
                                " JOIN AgrParValue p ON p.AgrCode=h.AgrKey WHERE h.AgrKey<>1")),
                U("1/0/2/Склад/100.0000/12"));
      // Takes away the copy and leaves contract 1, so the next row of the table starts from the
      // same counts. The sequences are not reset, so the keys of later copies keep growing.
      Admin->Exec(U("DELETE FROM AgrObjLst WHERE AgrCode<>1; DELETE FROM AgrObjSch WHERE AgrCode<>1; DELETE FROM AgrObj WHERE AgrCode<>1;"
                    "DELETE FROM AgrTrust WHERE AgrCode<>1; DELETE FROM AgrParValue WHERE AgrCode<>1; DELETE FROM AgrHdr WHERE AgrKey<>1"));
    }
    list.close();
  }
}

// "Копия" proposes the next free number among the contracts of its kind, not the source's, and
// the list stands on the copy once it is saved.
TEST_F(AgrHeadCopyTest, ACopyTakesTheNextFreeNumberOfItsKind) {
  // Among the contracts of Kind 1 only "13" is a plain number, as "Т-101" is not a figure, so the
  // next is 14. The "40" belongs to Kind 2; if it were counted, 41 would be proposed. The sequence
  // is set to 3, so the copy gets key 4, which is checked in the list.
  Admin->Exec(U("UPDATE AgrHdr SET AgrNum='13' WHERE AgrKey=1;"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (2, 1, 2, 'Т-101', 9301, 1, 9302, 0, 0, 0), (3, 2, 2, '40', 9301, 1, 9302, 0, 0, 0);"
                "SELECT setval(pg_get_serial_sequence('agrhdr','agrkey'), 3)"));
  amb::test::ScriptedPrompter prompter;
  TgridAgr list;
  OpenList(list);
  QString proposed;
  amb::test::onModal([&](QWidget* Window) {
    auto* W = qobject_cast<TFormAgrHead*>(Window);
    ASSERT_NE(W, nullptr);
    QApplication::processEvents();
    proposed = W->EAgrNum->text();
    QTest::mouseClick(W->BtnOk, Qt::LeftButton);
    ExpectClosed(W, "the copy's window stayed open");
  });
  list.BtnCopy->trigger();
  QApplication::processEvents();
  EXPECT_EQ(proposed, U("14"));
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(AgrNum, ',' ORDER BY AgrKey) FROM AgrHdr WHERE Kind=1")), U("13,Т-101,14"));
  EXPECT_EQ(list.GetDataSet()->FieldByName(U("AgrKey"))->AsInteger(), 4);
  EXPECT_EQ(list.GetDataSet()->FieldByName(U("AgrNum"))->AsString().trimmed(), U("14"));
  list.close();
}

// A copy of a contract taxed at 20 % is stored with its lines' sum and their VAT, whatever page
// the clerk saved it from: the list shows the same total the copy's work desk shows.
TEST_F(AgrHeadCopyTest, ACopyKeepsItsSumAndVat) {
  // The header's stored totals agree with its single line: a sum of 100 at 20 % gives a tax of 20
  // and a total of 120.
  Admin->Exec(U("UPDATE AgrHdr SET TaxRate=20, ObjSum=100, TaxSum=20 WHERE AgrKey=1"));
  for (const bool viaPage : {false, true}) {
    SCOPED_TRACE(viaPage ? "stored for a page, then saved" : "saved at once");
    amb::test::ScriptedPrompter prompter;
    TgridAgr list;
    OpenList(list);
    QString desk;
    amb::test::onModal([&](QWidget* Window) {
      auto* W = qobject_cast<TFormAgrHead*>(Window);
      ASSERT_NE(W, nullptr);
      QApplication::processEvents();
      if (viaPage) {
        OpenPage(W, TFormAgrHead::pgParams);
        OpenPage(W, TFormAgrHead::pgWorkDesk);
      }
      // The desk's totals are read in both passes but compared only when a page was opened first,
      // because only then has the copy been stored with lines for the desk to show.
      if (auto* d = qobject_cast<TGridAgoByAgh*>(W->GetPageForm(TFormAgrHead::pgWorkDesk)))
        desk = d->EObjSum->text() + QLatin1Char('/') + d->ETaxSum->text() + QLatin1Char('/') + d->ETotal->text();
      QTest::mouseClick(W->BtnOk, Qt::LeftButton);
      ExpectClosed(W, "the copy was not saved");
    });
    list.BtnCopy->trigger();
    QApplication::processEvents();
    // Keys come from a growing sequence, so the largest one belongs to the copy. If nothing was
    // stored, the largest is 1, the source itself, and the ASSERT stops the case.
    const QString copy = Admin->Scalar(U("SELECT max(AgrKey) FROM AgrHdr"));
    ASSERT_NE(copy, U("1"));
    EXPECT_EQ(Admin->Scalar(U("SELECT ObjSum||'/'||TaxSum||'/'||TaxRate FROM AgrHdr WHERE AgrKey=") + copy),
              U("100.0000/20.0000/20"));
    // The list is read again so that its total comes from the stored row. The loop looks for the
    // copy by key, and listed stays empty if the row is absent, which fails the comparison with
    // 120.
    list.Reopen();
    QApplication::processEvents();
    QString listed;
    TDataSet* rows = list.GetDataSet();
    for (rows->First(); !rows->Eof(); rows->Next())
      if (rows->FieldByName(U("AgrKey"))->AsInteger() == copy.toInt()) listed = rows->FieldByName(U("AllSum"))->AsCurrency().ToString(-1, QLatin1Char('.'));
    EXPECT_EQ(listed, U("120")) << "the list's total with VAT";
    list.close();
    if (viaPage) {
      EXPECT_EQ(desk, U("100/20/120")) << "the desk of the stored copy";
    }
    Admin->Exec(U("DELETE FROM AgrObjLst WHERE AgrCode<>1; DELETE FROM AgrObjSch WHERE AgrCode<>1; DELETE FROM AgrObj WHERE AgrCode<>1;"
                  "DELETE FROM AgrTrust WHERE AgrCode<>1; DELETE FROM AgrParValue WHERE AgrCode<>1; DELETE FROM AgrHdr WHERE AgrKey<>1"));
  }
}

// "Удалить" takes the contract with its objects, terms, lines, trusted persons and parameters in
// one go; while a claim refers to it, it is refused with a word and nothing goes.
TEST_F(AgrHeadCopyTest, ADeleteTakesWhatHangsOnTheContractOrNothing) {
  // The refused pass comes first because it must leave the contract in place; the second pass
  // removes the claim and deletes that same contract.
  for (const bool claimed : {true, false}) {
    SCOPED_TRACE(claimed ? "a claim refers to it" : "nothing refers to it");
    if (claimed) Admin->Exec(U("INSERT INTO AgrClaim (AgrCode, DocNum) VALUES (1, '1')"));
    else Admin->Exec(U("DELETE FROM AgrClaim"));
    const QString before = Counts();
    amb::test::ScriptedPrompter prompter;
    // One answer is prepared for the refusal message, which is expected only while the claim
    // exists.
    if (claimed) prompter.Answer(IDOK);
    TgridAgr list;
    OpenList(list);
    bool stayed = false;
    amb::test::onModal([&](QWidget* Window) {
      auto* W = qobject_cast<TFormAgrHead*>(Window);
      ASSERT_NE(W, nullptr);
      QApplication::processEvents();
      EXPECT_EQ(W->Mode, int(actDelete));
      QTest::mouseClick(W->BtnOk, Qt::LeftButton);
      QApplication::processEvents();
      // A refused delete keeps the window open, so stayed must equal claimed. It is then left by
      // Cancel, and ExpectClosed reports it if even that does not close it.
      stayed = W->isVisible();
      if (stayed) QTest::mouseClick(W->BtnCancel, Qt::LeftButton);
      ExpectClosed(W, "the window stayed open");
    });
    list.BtnDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(stayed, claimed);
    if (claimed) {
      EXPECT_EQ(Counts(), before);
      EXPECT_EQ(prompter.Texts(), QStringList{U("Договор удалить нельзя: на него ссылаются претензии.")});
    } else {
      EXPECT_EQ(Counts(), U("0/0/0/0/0/0"));
    }
    list.close();
  }
}

// A flat contract's copy shows no flat of its own until it is stored; stored by "Сохранить" or
// for another page, it brings the flat it copies once, and its flat page then shows that flat.
TEST_F(AgrHeadCopyTest, AFlatContractsCopyBringsItsFlatOnce) {
  // The source is contract 4 with flat 40 and one pending term. Both sequences are moved past
  // these keys, so the copy and its flat get new ones.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (4, 2, 1, '4-К', 9301, 2, 9201, 0, 0, 1);"
                "SELECT setval(pg_get_serial_sequence('agrhdr','agrkey'), 4);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, TwnCode, RgnCode, StrCode, BldNum, AprNum, CurStat)"
                " VALUES (40, 4, 2, 'ул. Полевая 5-12', 990004, 990005, 990001, '5', '12', 0);"
                "SELECT setval(pg_get_serial_sequence('agrobj','objkey'), 40);"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Oper, SqnStat) VALUES (4, 40, 0, 0, 0);"));
  // Contracts 1 and 4 are left out, so only the copy's flats are listed, each with its number of
  // terms. A flat brought once gives "5-12:1"; brought twice it would give two parts, and a
  // doubled term would give ":2".
  const auto flats = [&] {
    return Admin->Scalar(U("SELECT string_agg(o.BldNum||'-'||o.AprNum||':'||(SELECT count(*) FROM AgrObjSch s WHERE s.ObjCode=o.ObjKey), ',')"
                           " FROM AgrObj o WHERE o.AgrCode NOT IN (1, 4)"));
  };
  for (const bool viaPage : {false, true}) {
    SCOPED_TRACE(viaPage ? "stored for a page, then saved" : "saved at once");
    amb::test::ScriptedPrompter prompter;
    // The copy of the previous pass is removed at the start, children before the header, so
    // flats() never sees two copies at once.
    Admin->Exec(U("DELETE FROM AgrObjSch WHERE AgrCode NOT IN (1, 4); DELETE FROM AgrObj WHERE AgrCode NOT IN (1, 4);"
                  "DELETE FROM AgrHdr WHERE AgrKey NOT IN (1, 4)"));
    TGridAgrFlat list;
    OpenFlatList(list);
    list.LocateKey(Variant(4));
    ASSERT_EQ(list.GetDataSet()->FieldByName(U("AgrKey"))->AsInteger(), 4);
    QString shownBefore, shownAfter;
    amb::test::onModal([&](QWidget* Window) {
      auto* W = qobject_cast<TFormAgrHead*>(Window);
      if (!W) {
        auto* box = qobject_cast<QMessageBox*>(Window);
        ADD_FAILURE() << Window->metaObject()->className() << " " << (box ? box->text().toStdString() : std::string());
        Window->close();
        return;
      }
      QApplication::processEvents();
      auto* flat = qobject_cast<TFormAgoFlat*>(W->GetPageForm(TFormAgrHead::pgFlatWorkDesk));
      // The window is given a modal result before the return, or the list's trigger() would wait
      // for it without end.
      if (!flat) {
        ADD_FAILURE() << "no flat page";
        W->SetModalResult(mrCancel);
        return;
      }
      // The text joins the building number and the form's mode. Before the copy is stored it must
      // be an empty number in the view mode; after the parameters page has stored it, the same
      // form must show "5" in the add mode.
      shownBefore = flat->EBldNum->text() + QLatin1Char('/') + QString::number(flat->Mode);
      if (viaPage) {
        OpenPage(W, TFormAgrHead::pgParams);
        OpenPage(W, TFormAgrHead::pgFlatWorkDesk);
        shownAfter = flat->EBldNum->text() + QLatin1Char('/') + QString::number(flat->Mode);
      }
      W->BtnOk->click();
      ExpectClosed(W, "the copy was not saved");
    });
    list.BtnCopy->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shownBefore, U("/") + QString::number(actView)) << "nothing of its own yet, and nothing to type into";
    if (viaPage) {
      EXPECT_EQ(shownAfter, U("5/") + QString::number(actAdd));
    }
    EXPECT_EQ(flats(), U("5-12:1"));
    // Messages and questions are joined into one list, so an empty result shows that storing the
    // copy neither reported nor asked anything.
    EXPECT_EQ(Messages + prompter.Texts(), QStringList());
    list.close();
  }
}

// A new flat contract stored for its parameters page with the flat typed on its work desk goes
// whole when the clerk closes its window unsaved: no header, flat, term or parameter value stays,
// and nothing is told.
TEST_F(AgrHeadCopyTest, ANewContractStoredForAPageAndLeftLeavesNothing) {
  // A parameter of type 1 with default 3 gives the new contract a value row as soon as it is
  // stored, so the test can see that this row is taken back too.
  Admin->Exec(U("INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, DefValue) VALUES (1, 1, 'ЭТАЖ', '3')"));
  ChooseNewContractType = [](int& Type) {
    Type = 1;
    return true;
  };
  const QString before = Counts();
  amb::test::ScriptedPrompter prompter;
  TGridAgrFlat list;
  OpenFlatList(list);
  QString opened, stored;
  amb::test::onModal([&](QWidget* Window) {
    auto* W = qobject_cast<TFormAgrHead*>(Window);
    ASSERT_NE(W, nullptr);
    QApplication::processEvents();
    amb::test::typeText(W->EAgrNum, U("18/К"));
    W->ERecCode->SetKeyValue(Variant(std::int64_t(9301)));
    W->EOwnCode->SetKeyValue(Variant(std::int64_t(9201)));
    auto* flat = qobject_cast<TFormAgoFlat*>(W->GetPageForm(TFormAgrHead::pgFlatWorkDesk));
    ASSERT_NE(flat, nullptr);
    flat->EStrCode->SetKeyValue(Variant(std::int64_t(990001)));
    amb::test::typeText(flat->EBldNum, U("5"));
    opened = Counts();
    OpenPage(W, TFormAgrHead::pgParams);
    // In SQL, joining with NULL gives NULL, so a missing parameter value would empty the whole
    // text and not just its end. In the expected "18/К/5/1/ЭТАЖ=3" the first slash is part of the
    // contract's number; then come the building, the number of terms and the parameter.
    stored = Admin->Scalar(U("SELECT h.AgrNum||'/'||o.BldNum||'/'||(SELECT count(*) FROM AgrObjSch s WHERE s.ObjCode=o.ObjKey)"
                             "||'/'||(SELECT string_agg(ParName||'='||ParValue, ',') FROM AgrParValue p WHERE p.AgrCode=h.AgrKey)"
                             " FROM AgrHdr h JOIN AgrObj o ON o.AgrCode=h.AgrKey WHERE h.AgrNum='18/К'"));
    // Closing asks whether to save because the header has already been stored for the page. The
    // answer No must take back everything that this storing wrote, which the counts after the
    // window compare with those before it.
    prompter.Answer(IDNO);
    W->close();
    ExpectClosed(W, "the contract window stayed open");
  });
  list.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(opened, before) << "nothing written before a page needs the key";
  EXPECT_EQ(stored, U("18/К/5/1/ЭТАЖ=3")) << "the header with its flat, its term and the type's parameters";
  EXPECT_EQ(Counts(), before);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  EXPECT_EQ(Messages, QStringList());
  list.close();
}

}  // namespace

namespace {

// A state button that has nothing to change on the work desk's row says why, and writes nothing.
TEST_F(FormAgrHeadTest, StateButtonsWithNothingToChangeSayWhy) {
  // Both terms are pending ones of a contract in state 16. Object 1 with SqnStat 20 is treated as
  // already under guard, object 2 with SqnStat 16 as preliminary, so each gives its own reason for
  // refusing.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj) VALUES"
                " (2, 1, 2, '2-О', 9301, 1, 9302, 16, 0, 0);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name) VALUES (1, 2, 1, 'Склад'), (2, 2, 1, 'Гараж');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (2, 1, 0, 20), (2, 2, 0, 16)"));
  // A pointer to member names the button without a list object, so the table can be written before
  // any window exists and applied to the list that the opened page supplies.
  struct TCase {
    int Obj;
    QAction* TGridAgoByAgh::*Button;
    const char* Said;
  };
  for (const TCase& c : {TCase{1, &TGridAgoByAgh::BtnContinue, "Объект уже под охраной."},
                         TCase{2, &TGridAgoByAgh::BtnStop, "Предварительный объект можно только взять под охрану."},
                         TCase{2, &TGridAgoByAgh::BtnClr, "Предварительный объект можно только взять под охрану."}}) {
    SCOPED_TRACE(c.Said);
    // The aggregate has a fixed order, so the texts before and after can be compared as they are;
    // a change of either object's state would alter it.
    const QString before = Admin->Scalar(U("SELECT string_agg(ObjCode||':'||SqnStat, ',' ORDER BY ObjCode) FROM AgrObjSch"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    WithWindow(2, actChange, [&](TFormAgrHead* W) {
      OpenPage(W, TFormAgrHead::pgWorkDesk);
      auto* list = qobject_cast<TGridAgoByAgh*>(W->GetPageForm(TFormAgrHead::pgWorkDesk));
      ASSERT_NE(list, nullptr);
      // The state buttons act on the current row, so the list is moved to the object of the case
      // before the click.
      ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("ObjKey"), Variant(c.Obj), 0));
      QAction* button = list->*c.Button;
      ASSERT_TRUE(button->isVisible());
      auto* pressed = qobject_cast<QToolButton*>(list->ButtonBar->widgetForAction(button));
      ASSERT_NE(pressed, nullptr);
      QTest::mouseClick(pressed, Qt::LeftButton);
      QApplication::processEvents();
    }, false);
    EXPECT_EQ(prompter.Texts(), QStringList{U(c.Said)});
    EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(ObjCode||':'||SqnStat, ',' ORDER BY ObjCode) FROM AgrObjSch")), before);
  }
}

}  // namespace

namespace {

// A state operation stores the header first; the clerk then cancels the operation and leaves the
// contract unsaved: the header row is as it was. Its version for the main office is a new one:
// the server numbers every write and no client may set a version back, so the row is sent once
// more, unchanged.
TEST_F(FormAgrHeadTest, CancelledOperationLeavesTheHeaderAsItWas) {
  // The header's ObjSum is 0 while its line holds 1500. A header stored by the operation with a
  // recounted sum would thus differ from the first picture, unless leaving the window puts the old
  // row back.
  Admin->Exec(U("INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, RecCode, CorSpr, CorCode, CurStat, HstCode, Only1Obj, ObjSum) VALUES"
                " (2, 1, 2, '2-О', 9301, 1, 9302, 16, 0, 0, 0);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name) VALUES (1, 2, 1, 'Склад');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (2, 1, 0, 20);"
                "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode, SqnStat, LstSum) VALUES (2, 1, 0, 990006, 21, 1500)"));
  // The whole row becomes one JSON text without its timestamp key, so every other column is
  // compared at once and no list of columns has to be kept here.
  const QString row = U("SELECT (to_jsonb(h) - 'timestamp')::text FROM AgrHdr h WHERE AgrKey=2");
  const QString before = Admin->Scalar(row);
  amb::test::ScriptedPrompter prompter;
  // The clerk leaves unsaved: any question about saving on the way out is answered No.
  prompter.AnswerNo();
  WithWindow(2, actChange, [&](TFormAgrHead* W) {
    OpenPage(W, TFormAgrHead::pgWorkDesk);
    // The dialog is cancelled after the operation has begun, when the header may already be
    // written, and that is the point at which the contract has to be left as it was.
    amb::test::onModal([](QWidget* Dialog) {
      auto* f = qobject_cast<TFormChgAgrState*>(Dialog);
      ASSERT_NE(f, nullptr);
      f->BtnCancel->click();
    });
    ASSERT_EQ(W->nState1->text(), U("Приостановить"));
    W->nState1->trigger();
  }, false);
  EXPECT_EQ(Admin->Scalar(row).toStdString(), before.toStdString());
}

}  // namespace
