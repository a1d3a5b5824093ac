// The cross-connection windows driven as a clerk does on the real test cluster: the list's
// names and marks, the change and delete of marked rows, the range add's checks and the look-up
// of one key's cross-connection.
#include "AmbDBGrid.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "FldEdit.h"
#include "GridEngCrs.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include "IAmbDBGrid.h"

namespace {

// Drives the cross-connection list and its windows against five seeded EngCross rows, four under
// one PswCode and one with PswCode 0. Each test opens its own list without the filter question,
// queues the prompter's answers and a handler for the coming modal window, and only then triggers
// the action, because the action blocks until that window closes. Results are checked twice: the
// texts the prompter was asked, in order, and the rows left in the table.
class GridEngCrsTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    // EngCross is emptied so each test starts from the same five rows, while the reference rows
    // may already be there and are left alone on conflict. Clue 4 occurs under both PswCode 960201
    // and PswCode 0, so Clue alone does not identify a row.
    Admin->Exec(U("TRUNCATE EngCross RESTART IDENTITY;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (960201, 602, 'П1', 'Гранит', 0), (961401, 614, 'С1', 'Стойка 1', 0)"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO EngCross (PswCode, Clue, LPair, LRow, LPCode, FlgErr, FlgRez, Comm) VALUES"
                  " (960201, 1, 11, 'А', 961401, 0, 0, 'исправен'), (960201, 2, 12, 'А', 961401, 1, 0, 'неисправен'),"
                  " (960201, 3, 13, 'Б', 961401, 0, 1, 'резерв'), (960201, 4, 14, 'Б', 961401, 1, 1, 'оба'), (0, 4, 0, '', 0, 0, 0, 'без позывного')"));
  }
  std::unique_ptr<TgridEngCrs> List() {
    auto list = std::make_unique<TgridEngCrs>();
    list->AskFilter = false;
    list->ShowPlain();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  static void Mark(TgridEngCrs& L, std::initializer_list<int> Clues) {
    TDataSet* ds = L.GetDataSet();
    for (int clue : Clues) {
      // The loop has no body: it only moves the cursor to the first row with this clue. A clue
      // that is missing would run to the end and mark whatever row is current there, so pass only
      // clues the list holds.
      for (ds->First(); !ds->Eof() && ds->FieldByName(U("Clue"))->AsInteger() != clue; ds->Next()) {}
      L.GetGridIntf()->SetCurrentRowSelected(true);
    }
  }
  // Ordering by PswCode first puts the row without a call sign ahead of the others. COALESCE keeps
  // a row with a null comment in the result, since string_agg would skip it.
  QString Comms() { return Scalar(U("SELECT string_agg(Clue || ':' || COALESCE(Comm,''), ',' ORDER BY PswCode, Clue) FROM EngCross")); }
};

TEST_F(GridEngCrsTest, MarkedRowsAreChangedAndDeletedTogether) {
  auto list = List();
  EXPECT_EQ(list->GetRecordCount(), 5);
  list->GetDataSet()->Last();
  EXPECT_EQ(list->GetDataSet()->FieldByName(U("PswName"))->AsString(), U("Гранит"));
  amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/eng_cross_connections.png"));
  Mark(*list, {1, 2, 3});
  // Nothing chosen in the change window: nothing to change.
  amb::test::ScriptedPrompter prompter;
  // Answers in the order of the prompts: OK to the nothing-to-change message, yes to the change,
  // no to the first delete, yes to the second.
  prompter.Answer(IDOK).AnswerYes().AnswerNo().AnswerYes();
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TformCrsChg*>(W);
    ASSERT_NE(f, nullptr);
    f->BtnOk->click();
  });
  // The three marks must outlive this refused change, as the next trigger asks about 3 records
  // without marking again.
  list->BtnChange->trigger();
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TformCrsChg*>(W);
    ASSERT_NE(f, nullptr);
    f->findChild<TFldEdit*>(QStringLiteral("eComm"))->setText(U("новый"));
    f->pRez->button(2)->click();
    f->BtnOk->click();
  });
  list->BtnChange->trigger();
  EXPECT_EQ(Comms(), U("4:без позывного,1:новый,2:новый,3:новый,4:оба"));
  // Clues 3 and 4 were seeded with FlgRez 1 and the change sets it on 1, 2 and 3, so 1 to 4 carry
  // it and the PswCode 0 row does not.
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngCross WHERE FlgRez=1")), 4);
  Mark(*list, {1, 2, 3});
  list->BtnDelete->trigger();
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngCross")), 5);
  Mark(*list, {1, 2, 3});
  list->BtnDelete->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Нечего менять!"), U("Изменить 3 записей?"), U("Удалить 3 записей?"), U("Удалить 3 записей?")}));
  EXPECT_EQ(Comms(), U("4:без позывного,4:оба"));
}

TEST_F(GridEngCrsTest, TemplateAddChecksItsRange) {
  auto list = List();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  const auto answer = [](int Beg, int End, bool ThenCancel) {
    // Captured by value, because the handler runs after answer() has returned and its parameters
    // are gone.
    amb::test::onModal([=](QWidget* W) {
      auto* f = qobject_cast<TformEngCrsAdd*>(W);
      ASSERT_NE(f, nullptr);
      SetFieldOf(f->GetRecord(), QStringLiteral("PswCode"), Variant(960201));
      SetFieldOf(f->GetRecord(), QStringLiteral("ClueBeg"), Variant(Beg));
      SetFieldOf(f->GetRecord(), QStringLiteral("ClueEnd"), Variant(End));
      f->BindControls();
      f->BtnOk->click();
      // A refused range leaves the window open, so it has to be cancelled for nAddTmpClick to
      // return.
      if (ThenCancel) f->BtnCancel->click();
    });
  };
  answer(3, 2, true);
  EXPECT_FALSE(list->nAddTmpClick());
  // 2 to 5 is a proper range, but 2, 3 and 4 are taken.
  answer(2, 5, true);
  EXPECT_FALSE(list->nAddTmpClick());
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Плохой промежуток ключей!"), U("Есть ключ в промежутке!")}));
  // Equal bounds are a valid range of one key: the four rows become five and the list stands on
  // the new one.
  answer(5, 5, false);
  EXPECT_TRUE(list->nAddTmpClick());
  EXPECT_EQ(list->GetDataSet()->FieldByName(U("Clue"))->AsInteger(), 5);
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngCross WHERE PswCode=960201")), 5);
}

TEST_F(GridEngCrsTest, KeyCrossingOfAPair) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(OpenKeyCrossing(960201, 9, actView));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет кроссировки!")});
  QString shown;
  amb::test::onModal([&](QWidget* W) {
    shown = W->metaObject()->className();
    W->close();
  });
  // A single match opens the record window and the call gives false, as it does with no match;
  // true comes back below, where the list is opened.
  EXPECT_FALSE(OpenKeyCrossing(960201, 1, actView));
  EXPECT_EQ(shown, U("TformEngCrs"));
  // A pair stored twice (older data) opens the list restricted to it.
  Admin->Exec(U("INSERT INTO EngCross (PswCode, Clue, Comm) VALUES (960201, 1, 'второй')"));
  int rows = 0;
  amb::test::onModal([&](QWidget* W) {
    auto* l = qobject_cast<TgridEngCrs*>(W);
    ASSERT_NE(l, nullptr);
    rows = l->GetRecordCount();
    W->close();
  });
  EXPECT_TRUE(OpenKeyCrossing(960201, 1, actView));
  EXPECT_EQ(rows, 2);
}

}  // namespace
