// The mapping of branch codes, the workplace picker and "Запись в базу" driven as the clerk of
// the centre does it.
#include "AmbFldRefLookup.h"
#include "AssetsFixture.h"
#include "CardArchiveImport.h"
#include "DataSet.h"
#include "FormConv.h"
#include "FormPlcGet.h"
#include "GridConv.h"
#include "GridCouChgRef.h"
#include "CustomRef.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "StagedCardTransfer.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

// The tests share a small set of branch codes, two own codes and a prompter with scripted answers.
// Windows here run modally, so a test registers its handling with onModal first and then makes the
// call that opens the window; the results are read back from the database with Scalar.
class GridConvTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // Rows 1 and 3 have the same type and code and differ in Reg, so nothing but the centre can
    // tell them apart. Row 1 is already matched to 61, the other three have no own code yet.
    // OVERRIDING SYSTEM VALUE lets the insert fix the identity column, so that later checks can
    // name rows by ID. Codes 61 and 62 are deleted first so that the insert does not meet earlier
    // ones.
    Exec(U("TRUNCATE ConvShz, CouMFCard, CouMFCardLst, CouMFDragMet;"
           "DELETE FROM mfRefs WHERE Spr = 10 AND Code IN (61, 62);"
           "INSERT INTO mfRefs (Spr, Code, Name, Del) VALUES (10, 61, 'Станки', 0), (10, 62, 'Приборы', 0);"
           "INSERT INTO ConvShz (ID, Reg, TypeCode, Code, Name, Acc, NewCode) OVERRIDING SYSTEM VALUE VALUES"
           " (1, 7, 4, 5, 'Станки филиала', '05', 61), (2, 7, 4, 6, 'Приборы филиала', '06', NULL),"
           " (3, 11, 4, 5, 'Станки Лесного', '05', NULL), (4, 7, 5, 1, 'Оборудование', '01', NULL);"));
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    // The prompter goes before the base class tears down, the reverse of the order in SetUp.
    Prompter.reset();
    AssetsTest::TearDown();
  }
  // Walks the whole dataset and leaves its cursor at the end, so a caller that needs a current row
  // must position it again. A row without an own code ends in a bare slash: ID 2 reads "7/6/".
  static QStringList Rows(TGridConv& List) {
    QStringList rows;
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << QStringList{ds->FieldByName(QStringLiteral("Reg"))->AsString(), ds->FieldByName(QStringLiteral("Code"))->AsString(),
                          ds->FieldByName(QStringLiteral("bnName"))->AsString().trimmed()}
                  .join(QLatin1Char('/'));
    return rows;
  }
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
};

// A branch sees its own codes of the type, the head centre every branch's.
TEST_F(GridConvTest, ListsTheCodesOfOneTypeAndCentreWithTheOwnCodeBeside) {
  // Region 20 plays the head centre. For type 4, region 7 gets IDs 1 and 2, while 20 also gets ID
  // 3 of branch 11. The name shown for ID 1 is "Станки", that of own code 61, and not the branch's
  // "Станки филиала".
  struct Case {
    int Region, Type;
    QStringList Rows;
  } cases[] = {{7, 4, {U("7/5/Станки"), U("7/6/")}}, {20, 4, {U("7/5/Станки"), U("7/6/"), U("11/5/")}}, {7, 5, {U("7/1/")}}};
  for (const Case& c : cases) {
    TGridConv list;
    list.SetRegion(c.Region);
    list.SetTypeCode(c.Type);
    list.ShowPlain();
    list.Reopen();
    QStringList rows = Rows(list);
    // Both sides are sorted, so the test fixes which rows are listed and says nothing of their
    // order.
    rows.sort();
    QStringList want = c.Rows;
    want.sort();
    EXPECT_EQ(rows, want) << c.Region << " " << c.Type;
    EXPECT_TRUE(InActionSet(actChange, list.Actions));
    for (int a : {actAdd, actDelete, actCopy, actFilter})
      EXPECT_FALSE(InActionSet(a, list.Actions)) << a;
  }
}

// "Изменить" opens the row with the type's reference; the chosen own code is written.
TEST_F(GridConvTest, TheClerkMatchesABranchCodeInItsWindow) {
  QString listTitle, title;
  // The outer callback handles the list and registers the inner one for the row's form before it
  // asks for the change.
  amb::test::onModal([&](QWidget* W) {
    auto* list = qobject_cast<TGridConv*>(W);
    ASSERT_NE(list, nullptr);
    listTitle = list->windowTitle();
    TDataSet* ds = list->GetDataSet();
    // The loop stops on code 6, which is ID 2, and leaves the cursor there, because the change
    // below acts on the current row. Reaching the end means that the row was not listed.
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Code"))->AsInteger() != 6;) ds->Next();
    ASSERT_FALSE(ds->Eof());
    amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/assets_code_mapping.png"));
    amb::test::onModal([&title](QWidget* F) {
      auto* form = qobject_cast<TFormConv*>(F);
      ASSERT_NE(form, nullptr);
      title = form->windowTitle();
      // 62 is the own code "Приборы" from SetUp; the OK click below is what stores it.
      form->ENewCode->setText(QStringLiteral("62"));
      amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/assets_code_mapping_row.png"));
      form->BtnOk->click();
    });
    list->PerformAction(actChange, false);
    QApplication::processEvents();
    list->close();
  });
  ShowCodeMapping(7, 4);
  EXPECT_TRUE(listTitle.startsWith(U("Шифры аналитического учета"))) << listTitle.toStdString();
  EXPECT_TRUE(title.startsWith(U("Шифры аналитического учета"))) << title.toStdString();
  EXPECT_EQ(Prompter->Texts(), QStringList());
  // concat treats NULL as empty text, so an unmatched row reads "3:". Compared with SetUp, row 2
  // alone has changed, from "2:" to "2:62".
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat(ID, ':', NewCode), ',' ORDER BY ID) FROM ConvShz")), QStringLiteral("1:61,2:62,3:,4:"));
}

// "Сохранить" keeps the chosen workplace; "Отмена" keeps the old one and the transfer writes
// nothing.
TEST_F(GridConvTest, TheWorkplacePickerDecidesWhetherCardsAreWritten) {
  // The workplace is added just when it is lacking, so rows that refer to an existing '07' are
  // left alone. The staged card belongs to centre 20.
  Exec(U("INSERT INTO wrkplace (Place, Name) SELECT '07', 'Склад' WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE Place = '07');"
         "TRUNCATE ConvShz; INSERT INTO CouMFCard (i_key, cou, OfcKey, OfcNum, Name, Cost, Loss) VALUES (1, 20, 500, 1, 'Станок', 100, 40)"));
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormPlcGet*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->BtnOk->text(), U("Сохранить"));
    form->BtnCancel->click();
  });
  // After the cancel three things must hold together: the call reports false, the section still
  // has its old place "04", and no card has been written.
  EXPECT_FALSE(TransferStagedCards());
  EXPECT_EQ(Section->Place(), QStringLiteral("04"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCard")), QStringLiteral("0"));

  // The second pass meets two windows in turn, the picker and then the one for the first month, so
  // two callbacks are registered ahead of the single transfer call.
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormPlcGet*>(W);
    ASSERT_NE(form, nullptr);
    form->EPlace->SetKeyValue(Variant(QStringLiteral("07")));
    form->BtnOk->click();
  });
  // The first month keeps its proposal, 1 August 2012.
  amb::test::onModal([](QWidget* W) { W->close(); });
  Prompter->Answer(IDOK);
  EXPECT_TRUE(TransferStagedCards());
  EXPECT_EQ(Section->Place(), QStringLiteral("07"));
  // The card carries both choices: the place comes from the picker, and the month is the proposal
  // left untouched by closing its window.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('/', Place, to_char(AmrMY, 'DD.MM.YYYY')) FROM MFCard")), QStringLiteral("07/01.08.2012"));
}

// A staged subdivision waits in the consolidation window with only "Изменить" offered; a
// cancelled choice leaves it unmatched and Esc closes the window.
TEST_F(GridConvTest, StagedSubdivisionsAreMatchedOnlyByChange) {
  // A NULL in newcouid marks the subdivision as not matched yet.
  Exec(U("TRUNCATE Cousubdivision; INSERT INTO Cousubdivision (ikey, keysbd, shifr, name, Del, path, flggrp, cou, newcouid)"
         " VALUES (1, 101, 'БУХ', 'Бухгалтерия', 0, '\\', ' ', 20, NULL)"));
  bool closed = false, offered = false;
  amb::test::onModal([&](QWidget* W) {
    // The window may be deleted once it closes. QPointer turns null then, so the checks after Esc
    // do not touch a dead object.
    QPointer<QWidget> guard(W);
    auto* list = qobject_cast<TGridCouChgRef*>(W);
    ASSERT_NE(list, nullptr);
    offered = InActionSet(actChange, list->Actions) && !InActionSet(actAdd, list->Actions) && !InActionSet(actView, list->Actions);
    // The reference that opens for the choice gets Esc in its grid, where a clerk's key press
    // would land, or in the window itself if it has no grid.
    amb::test::onModal([](QWidget* S) {
      auto* grid = S->findChild<QAbstractItemView*>();
      QTest::keyClick(grid ? static_cast<QWidget*>(grid) : S, Qt::Key_Escape);
      QApplication::processEvents();
    });
    list->BtnChange->trigger();
    QApplication::processEvents();
    // The key goes to the widget with the focus, so this also covers the case where a child widget
    // could swallow Esc before the window sees it.
    QTest::keyClick(W->focusWidget() ? W->focusWidget() : W, Qt::Key_Escape);
    QApplication::processEvents();
    closed = !guard || !guard->isVisible();
    // If Esc did not close the window, it is closed here so that the modal call can return and the
    // test fails on its check instead of hanging.
    if (guard) guard->close();
  });
  RunCouChgRef(FindRefByNumber(10), 20, {actChange, actSort, actRefresh});
  EXPECT_TRUE(offered);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT coalesce(newcouid, 0) FROM Cousubdivision")), QStringLiteral("0"));
}

// The employees' window opened without actions of its own offers no record action over the
// sent rows: none of them reads a local employee by a sent key. Given "Добавить" and "Изменить",
// Enter chooses the match and Insert opens the add window.
TEST_F(GridConvTest, StagedEmployeesOfferOnlyTheActionsGiven) {
  Exec(U("TRUNCATE CouEmployee; INSERT INTO CouEmployee (keyemp, tabnum, family, Name, Patronymic, del, path, flggrp, cou, newcouid)"
         " VALUES (1, '1001', 'Петрова', 'Мария', 'Сергеевна', 0, '\\', ' ', 20, NULL)"));
  QStringList offered, opened;
  // Opens the window once and fills the two lists afresh: the record actions it offers, and the
  // class names of the windows that Enter, Insert and Delete open from the grid.
  const auto run = [&](std::initializer_list<int> Actions) {
    offered.clear();
    opened.clear();
    amb::test::onModal([&](QWidget* W) {
      auto* list = qobject_cast<TGridCouChgRef*>(W);
      ASSERT_NE(list, nullptr);
      // Sorting and refreshing are not probed, so they do not show up in the result although the
      // second run passes them.
      for (int a : {actAdd, actChange, actDelete, actView, actPrint, actCopy, actExport})
        if (InActionSet(a, list->Actions)) offered << QString::number(a);
      auto* grid = W->findChild<QAbstractItemView*>();
      for (int key : {int(Qt::Key_Return), int(Qt::Key_Insert), int(Qt::Key_Delete)}) {
        amb::test::onModal([&](QWidget* S) {
          opened << QString::fromLatin1(S->metaObject()->className());
          S->close();
        });
        QTest::keyClick(grid, Qt::Key(key));
        QApplication::processEvents();
        // A key that opens nothing leaves its callback waiting. Without this cancel it would catch
        // a window opened by a later key and record it under the wrong one.
        amb::test::cancelModalAnswers();
      }
      W->close();
    });
    // An empty list calls the form without the third argument, so the first run tests the default
    // and not an empty set passed explicitly.
    if (Actions.size() == 0) RunCouChgRef(FindRefByNumber(3), 20);
    else RunCouChgRef(FindRefByNumber(3), 20, Actions);
  };
  run({});
  EXPECT_TRUE(offered.isEmpty()) << offered.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(Prompter->Texts().isEmpty()) << Prompter->Texts().join(QLatin1Char('|')).toStdString();

  run({actAdd, actChange, actSort, actRefresh});
  // The numbers are the values of actAdd and actChange, in the order of the probe above.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  // Names follow the order of the keys: Enter opened the grid for the match, Insert the add form,
  // and Delete opened nothing.
  EXPECT_EQ(opened, (QStringList{QStringLiteral("TGridEmpCou"), QStringLiteral("TFormEmpCou")}));
  EXPECT_TRUE(Prompter->Texts().isEmpty()) << Prompter->Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT coalesce(newcouid, 0) FROM CouEmployee")), QStringLiteral("0"));
}

}  // namespace
