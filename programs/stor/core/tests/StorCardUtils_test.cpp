// The card file window's utilities, the attribute dialog, the card movements list and the card
// window with its pages, driven through their menu items and buttons on the real test cluster.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "AmbPageControl.h"
#include "DateEdit.h"
#include "FormStorCard.h"
#include "FormAllPrizn.h"
#include "FormStorCards.h"
#include "ProvDiffCostForm.h"
#include "GridStorDragMet.h"
#include "GridDocCard.h"
#include "GridStorCard.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorDef.h"
#include "StorDocFixture.h"
#include "StorRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

namespace {

using stortest::U;

// Card files: 1 "Материалы" at fixed prices, by person and account; 2 "Средние" at average
// prices, by account; 3 "Склад" by warehouse. Workplace "W1" uses all three; chart P1.
class StorCardUtilsTest : public stortest::StorWorkplaceTest {
protected:
  // KeyCard of storcarddef is what storcard holds as DefCode. Later tests lean on details here:
  // document 1 is dated 2026-03-01, asset 1 is the one chosen in the asset dialog, and the
  // storapdef row with Src 3 and Dst 0 leaves that dialog's receiver disabled.
  QString FixtureSql() const override {
    return U("TRUNCATE storcarddef, stordocdef, storplace, storapdef, storcard, stordoc, storlsn;"
             "DELETE FROM AmbIniFile;"
             "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account, ByCostDst, IsMesto) VALUES"
             " (1, 'Материалы', 1, 1, 0, 1, 0, 0), (2, 'Средние', 2, 0, 0, 1, 1, 0), (3, 'Склад', 1, 0, 1, 0, 0, 0);"
             "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 1, 2), ('W1', 1, 3);"
             "INSERT INTO stordoc (KeyDoc, DefCode, DateReg, NumReg, Place) VALUES (1, 1, '2026-03-01', '7', 'W0'), (2, 1, '2026-03-05', '8', 'W0');"
             "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst) VALUES (1, 'Списание', 1, 0);"
             "INSERT INTO storapdef (DefCode, ApType, Src, Dst) VALUES (1, 8, 3, 0);"
             "DELETE FROM OfCard; INSERT INTO OfCard (keyOfc, path, flggrp, shifr, name, OfType, Plan_Id) VALUES (1, '1', '0', '1', 'Станок', 1, 'P1')");
  }
  void SetUp() override {
    StorWorkplaceTest::SetUp();
    Own = OwnCouNo();
  }
  // Cards as the clerk's centre keeps them: "key" plus Sql's columns.
  void Cards(const QString& Values) {
    // Empties the lines as well as the cards, so it has to be called before Lines. Each tuple
    // gives 14 values in the order from KeyCard to RestSum; the SELECT appends the same BudCode,
    // Plan_Id and EdPac to every row.
    Admin->Exec(QStringLiteral("TRUNCATE storcard, storlsn;"
                               "INSERT INTO storcard (KeyCard, DefCode, Reg, NomCode, RspCode, Account, Cbc, Cost, CntPac, Cnt, CurSum,"
                               " RestCntPac, RestCnt, RestSum, BudCode, Plan_Id, EdPac) SELECT v.*, 0, 'P1', 1 FROM (VALUES ") +
                Values + QStringLiteral(") v"));
  }
  // Adds to whatever is there, 14 values a tuple. A 0 in CardSrc or CardDst means no card on that
  // side; the three Src figures are the outflow, the last three the inflow. The insert alone
  // leaves the card's balances as they were, which RecalcOfMarkedCards relies on.
  void Lines(const QString& Values) {
    Admin->Exec(QStringLiteral("INSERT INTO storlsn (KeyLsn, DocCode, CardSrc, CardDst, AccSrc, AccDst, BudCode, Cbc, CPacSrc, CntSrc,"
                               " SumSrc, CntPac, Cnt, SumDst) VALUES ") +
                Values);
  }
  // One word per card: key:account/Cbc/person/count/sum/price. COALESCE is needed because a NULL
  // joined with || makes the whole word NULL, and string_agg would silently drop that card. The
  // cast to float8 removes trailing zeros, so 5.000 reads 5.
  QString CardState() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyCard||':'||COALESCE(Account,'-')||'/'||COALESCE(Cbc,'-')||'/'||RspCode||'/'||"
                                 "Cnt::float8||'/'||CurSum::float8||'/'||Cost::float8, ' ' ORDER BY KeyCard) FROM storcard"));
  }
  // One word per line: key:source>destination/source account>destination account/Cbc, with "-" for
  // NULL. A line out of card 1 on account 105 reads 1:1>0/105>-/-.
  QString LineState() {
    return Scalar(QStringLiteral("SELECT string_agg(KeyLsn||':'||CardSrc||'>'||CardDst||'/'||COALESCE(AccSrc,'-')||'>'||"
                                 "COALESCE(AccDst,'-')||'/'||COALESCE(Cbc,'-'), ' ' ORDER BY KeyLsn) FROM storlsn"));
  }
  // The options are set before OpenList opens the list, so no filter question comes up, and
  // FltNulOst is off because the tests also work with cards whose count is 0. The caller owns the
  // returned list.
  std::unique_ptr<TGridStorCard> CardList(int Code) {
    auto g = std::make_unique<TGridStorCard>();
    g->AskFilter = false;
    g->SetCardType(Code);
    g->FltNulOst->SetIsOn(false);
    g->resize(1000, 300);
    return stortest::OpenList(std::move(g), Rec);
  }
  // The commands act on marked rows, so the row is checked after Locate: a key that was not found
  // would otherwise mark whichever row happened to be current.
  static void Mark(TGridStorCard& G, std::initializer_list<int> Keys) {
    for (int k : Keys) {
      G.GetDataSet()->Locate(QStringLiteral("KeyCard"), Variant(k), TLocateOptions(0));
      ASSERT_EQ(G.GetDataSet()->FieldByName(QStringLiteral("KeyCard"))->AsInteger(), k);
      G.GetGridIntf()->SetCurrentRowSelected(true);
    }
  }
  // Tests put this number into Reg for the clerk's own cards and Own + 1 for a card of another
  // centre.
  int Own = 0;
};

// "Объединение": only the marked cards merge, into the smallest key, with the lines of the
// other; an average-priced card takes the price of the summed sum over the summed count.
TEST_F(StorCardUtilsTest, UnionMergesTheMarkedCardsOnly) {
  struct Case {
    const char* Name;
    int File;
    std::initializer_list<int> Marked;
    const char* Cards;
  };
  // In file 1, cards 1 and 2 give 2 + 3 = 5 and 20 + 30 = 50; their Cbc is NULL in one and empty
  // in the other, which counts as equal. Card 3 is just as alike but unmarked, so it stays. In
  // file 2, 100 + 50 = 150 over 10 + 0 = 10 gives the price 15.
  const Case cases[] = {{"two of three identical", 1, {1, 2}, "1:105/-/0/5/50/10 3:105/-/0/4/40/10 11:105/-/0/10/100/10 12:105/-/0/0/50/5"},
                        {"average prices 100/10 and 50/0", 2, {11, 12}, "11:105/-/0/10/150/15"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 2, 2, 20, 0, 0, 0), (2, 1, %1, 5, 0, '105', '', 10, 3, 3, 30, 0, 0, 0),"
                         " (3, 1, %1, 5, 0, '105', NULL, 10, 4, 4, 40, 0, 0, 0),"
                         " (11, 2, %1, 6, 0, '105', NULL, 10, 10, 10, 100, 0, 0, 0), (12, 2, %1, 6, 0, '105', NULL, 5, 0, 0, 50, 0, 0, 0)")
              .arg(Own));
    Lines(QStringLiteral("(1, 1, 2, 0, '105', NULL, 0, NULL, 1, 1, 10, 0, 0, 0), (2, 1, 0, 3, NULL, '105', 0, NULL, 0, 0, 0, 1, 1, 10)"));
    // Leaves only the two average-priced cards in the state string. The lines now name deleted
    // cards, so they are compared for file 1 only.
    if (c.File == 2) Admin->Exec(QStringLiteral("DELETE FROM storcard WHERE DefCode=1"));
    auto g = CardList(c.File);
    Mark(*g, c.Marked);
    amb::test::ScriptedPrompter prompter;
    // The answers are queued in the order the messages come: yes to the question, then OK to the
    // closing notice.
    prompter.AnswerYes().Answer(IDOK);
    ASSERT_TRUE(g->NUnionCards->isVisible());
    g->NUnionCards->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList({U("Объединить одинаковые карточки по выделенным?"), U("Процесс закончен")}));
    EXPECT_EQ(CardState(), QString::fromLatin1(c.Cards));
    if (c.File == 1) {
      EXPECT_EQ(LineState(), QStringLiteral("1:1>0/105>-/- 2:0>3/->105/-"));
    }
  }
}

// "Изменение выделенных": each row a change the dialog asks for and the cards and lines after.
TEST_F(StorCardUtilsTest, ChangeOfMarkedCards) {
  struct Case {
    const char* Name;
    const char* Twin;  // a second card, or none
    const char* Box;  // the tick box
    std::function<void(TFormStorCards*)> Fill;
    const char* Cards;
    const char* Lines;
  };
  // The dialog's lookups need real rows to choose from: the accounts 105 and 106 and the employee
  // 7.
  Admin->Exec(QStringLiteral("TRUNCATE buhplan; INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES"
                             " ('P1','105','105','a',0), ('P1','106','106','b',0);"
                             "DELETE FROM Employee WHERE keyemp=7; INSERT INTO Employee (keyemp, tabnum, family) VALUES (7, '7', 'Кладов')"));
  const auto Account106 = [](TFormStorCards* F) { F->EAccount->SetKeyValue(Variant(QStringLiteral("106"))); };
  // With a twin, card 1 becomes equal to card 2 and merges into it: 2 + 3 = 5 and 20 + 30 = 50,
  // with both lines moved to key 2. The account changes only on the side of a line where the card
  // stands. A new person leaves the lines as they were, and the Cbc "C" differs from the twin's
  // "B", so both cards remain.
  const Case cases[] = {
      {"account to a twin's", "(2, 1, %1, 5, 0, '106', 'A', 10, 3, 3, 30, 1, 1, 10)", "LAccount", Account106,
       "2:106/A/0/5/50/10", "1:2>0/106>-/A 2:0>2/->106/A"},
      {"account, no twin", "", "LAccount", Account106, "1:106/A/0/2/20/10", "1:1>0/106>-/A 2:0>1/->106/A"},
      {"only the person", "", "lRspCode", [](TFormStorCards* F) { F->ERspCode->SetKeyValue(Variant(7)); }, "1:105/A/7/2/20/10", "1:1>0/105>-/A 2:0>1/->105/A"},
      {"CBC unlike the twin's", "(2, 1, %1, 5, 0, '105', 'B', 10, 3, 3, 30, 0, 0, 0)", "LCbc",
       [](TFormStorCards* F) {
         F->ECbc->setFocus();
         // The editor already holds "A"; selecting it first makes the typed letter replace it
         // instead of being added to it.
         F->ECbc->selectAll();
         amb::test::typeText(F->ECbc, QStringLiteral("C"));
       },
       "1:105/C/0/2/20/10 2:105/B/0/3/30/10", "1:1>0/105>-/C 2:0>1/->105/C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QString cards = QStringLiteral("(1, 1, %1, 5, 0, '105', 'A', 10, 2, 2, 20, 1, 1, 10)");
    if (*c.Twin) cards += QStringLiteral(", ") + QString::fromLatin1(c.Twin);
    // One arg call is enough for both rows, since it replaces every %1 in the text.
    Cards(cards.arg(Own));
    Lines(QStringLiteral("(1, 1, 1, 0, '105', NULL, 0, 'A', 1, 1, 10, 0, 0, 0), (2, 1, 0, 1, NULL, '105', 0, 'A', 0, 0, 0, 1, 1, 10)"));
    auto g = CardList(1);
    Mark(*g, {1});
    // The handler is set up before the menu item is triggered, because trigger does not return
    // until the modal dialog has closed.
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormStorCards*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      // The attribute is ticked before its value is filled in: the tick says which attribute is to
      // change, and without it OK is refused.
      form->findChild<QCheckBox*>(QString::fromLatin1(c.Box))->click();
      c.Fill(form);
      form->BtnOk->click();
    });
    amb::test::ScriptedPrompter prompter;
    ASSERT_TRUE(g->NChgSel->isVisible());
    g->NChgSel->trigger();
    QApplication::processEvents();
    // No answer was queued and no text is expected: the change goes through without a question,
    // even where it merges two cards.
    EXPECT_EQ(prompter.Texts(), QStringList());
    EXPECT_EQ(CardState(), QString::fromLatin1(c.Cards));
    EXPECT_EQ(LineState(), QString::fromLatin1(c.Lines));
  }
}

// The attribute dialog: nothing ticked is refused, a ticked empty account too, "Место" alone is
// accepted; a card file without warehouses has no warehouse row.
TEST_F(StorCardUtilsTest, AttributeDialogChecks) {
  TStorCardRec rec(CurrentDatabaseName());
  rec.ClearValues();
  QStringList seen;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormStorCards*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    // Card file 1 has SklCode 0 and Account 1, hence a hidden warehouse row and a shown account
    // row.
    EXPECT_TRUE(form->lSklCode->isHidden());
    EXPECT_FALSE(form->LAccount->isHidden());
    EXPECT_FALSE(form->EPlace->isEnabled());
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_card_attributes.png")));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK).Answer(IDOK);
    form->BtnOk->click();
    // The flag after the colon tells whether the dialog is still open: 1 means that OK was
    // refused, 0 that it was accepted.
    seen << QStringLiteral("nothing:") + QString::number(form->isVisible()) + QLatin1Char(':') + prompter.Texts().join(QLatin1Char('|'));
    prompter.Clear();
    prompter.Answer(IDOK);
    form->LAccount->click();
    form->BtnOk->click();
    seen << QStringLiteral("empty account:") + QString::number(form->isVisible());
    // The account is required only while OK checks it. If that stuck, the editor would go on
    // demanding a value after its box is unticked.
    EXPECT_FALSE(form->EAccount->Required) << "the mark stays after the check";
    // The second click takes the tick off again, so that the next OK is judged on "Место" alone.
    form->LAccount->click();
    form->LPlace->click();
    form->BtnOk->click();
    seen << QStringLiteral("place:") + QString::number(form->isVisible());
    // Closes the dialog if a check went wrong; otherwise ShowModal would never return and the test
    // would hang. The other window handlers end in the same way.
    if (form->isVisible()) form->reject();
  });
  TFormStorCards form;
  form.SetModeAndRecord(actChange, &rec);
  // The card file decides which attribute rows are shown, so it is set before the dialog opens.
  form.SetCardFile(Section->CardDefs().FindCard(1));
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(seen, QStringList({U("nothing:1:Нет отмеченных"), QStringLiteral("empty account:1"), QStringLiteral("place:0")}));
}

// "Удаление пустых карточек" keeps a zero card a line uses and another centre's;
// "Удаление отмеченных карточек без движения" deletes a marked card with an opening balance but
// no lines and keeps a marked card with one.
TEST_F(StorCardUtilsTest, DeletionOfEmptyAndUnusedCards) {
  // Cards 1, 2 and 3 are all zero: 1 is free, 2 is used by a line, and 3 belongs to another
  // centre. Cards 4 and 5 both hold an opening balance of 4, and only 5 has a line.
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 0, 0, 0, 0, 0, 0, 0), (2, 1, %1, 5, 0, '106', NULL, 0, 0, 0, 0, 0, 0, 0),"
                       " (3, 1, %2, 5, 0, '107', NULL, 0, 0, 0, 0, 0, 0, 0), (4, 1, %1, 5, 0, '108', NULL, 1, 4, 4, 4, 4, 4, 4),"
                       " (5, 1, %1, 5, 0, '109', NULL, 1, 4, 4, 4, 4, 4, 4)")
            .arg(Own)
            .arg(Own + 1));
  Lines(QStringLiteral("(1, 1, 2, 0, NULL, NULL, 0, NULL, 0, 0, 0, 0, 0, 0), (2, 1, 0, 5, NULL, NULL, 0, NULL, 0, 0, 0, 0, 0, 0)"));
  auto g = CardList(1);
  g->nDelNullCards->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyCard::text, ',' ORDER BY KeyCard) FROM storcard")), QStringLiteral("2,3,4,5"));
  // Card 4 goes although its count is 4, because this command looks for lines and not for
  // balances. Cards 2 and 3 are not marked and are left alone.
  Mark(*g, {4, 5});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  g->NDelEmptyCards->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Удалить отмеченные карточки без движения?")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyCard::text, ',' ORDER BY KeyCard) FROM storcard")), QStringLiteral("2,3,5"));
}

// A clerk books a line on a marked card while another deletes the marked cards without
// movement: the delete waits for the booking and keeps the card.
TEST_F(StorCardUtilsTest, DeletionWaitsForALineBookedMeanwhile) {
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 4, 4, 40, 4, 4, 40)").arg(Own));
  auto g = CardList(1);
  Mark(*g, {1});
  // A second connection is needed so that the booking sits in a transaction of its own, open while
  // the list's command runs.
  amb::pg::PgConnection clerk(amb::test::TestDatabase::Instance().ConnInfo());
  clerk.Exec(QStringLiteral("BEGIN;"
                            "INSERT INTO storlsn (KeyLsn, DocCode, CardDef, CardSrc, CPacSrc, CntSrc, SumSrc) VALUES (9, 1, 1, 1, 1, 1, 10);"
                            "SELECT StorLsnCardAdd(9)"));
  // The delete blocks this thread while it waits, so the commit has to come from another one. The
  // 400 ms give the delete time to start and run into the open transaction.
  std::thread commit([&] {
    QThread::msleep(400);
    clerk.Exec(QStringLiteral("COMMIT"));
  });
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  g->NDelEmptyCards->trigger();
  // Joined before anything is read, so the commit is certainly done. It must also come before the
  // thread and clerk are destroyed: destroying a joinable std::thread ends the program, and the
  // lambda uses clerk by reference.
  commit.join();
  QApplication::processEvents();
  // The card survives with the booking applied: 4 - 1 = 3.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyCard||':'||Cnt::float8 FROM storcard")), QStringLiteral("1:3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storlsn WHERE CardSrc=1")), QStringLiteral("1"));
}

// "Пересчет остатков по отмеченным" recomputes the marked card from its opening balance and
// lines; a marked card of a centre the clerk may not change keeps its balances.
TEST_F(StorCardUtilsTest, RecalcOfMarkedCards) {
  // The 99s are wrong on purpose. Card 1 must come out as its opening 4 and 40 plus the line's 2
  // and 20, that is 6 and 60, while card 2 of the other centre must still show 99, marked or not.
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 99, 99, 99, 4, 4, 40), (2, 1, %2, 5, 0, '106', NULL, 10, 99, 99, 99, 4, 4, 40)")
            .arg(Own)
            .arg(Own + 1));
  Lines(QStringLiteral("(1, 1, 0, 1, NULL, '105', 0, NULL, 0, 0, 0, 2, 2, 20), (2, 1, 0, 2, NULL, '106', 0, NULL, 0, 0, 0, 2, 2, 20)"));
  auto g = CardList(1);
  Mark(*g, {1, 2});
  g->nRecalcOst->trigger();
  QApplication::processEvents();
  EXPECT_EQ(CardState(), QStringLiteral("1:105/-/0/6/60/10 2:106/-/0/99/99/10"));
  EXPECT_EQ(g->GetGridIntf()->GetSelectedCount(), 2) << "the marks stay";
}

// "Документы" lists the lines of the current card: a line from the card to itself is one row
// with in and out, a line to another card out only; the totals come from the whole list.
TEST_F(StorCardUtilsTest, MovementsOfACard) {
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 4, 4, 40, 4, 4, 40), (2, 1, %1, 5, 0, '106', NULL, 10, 0, 0, 0, 0, 0, 0),"
                       " (3, 1, %1, 6, 0, '106', NULL, 10, 1, 1, 1, 0, 0, 0)")
            .arg(Own));
  Lines(QStringLiteral("(1, 1, 1, 1, NULL, NULL, 0, NULL, 2, 2, 20, 2, 2, 20), (2, 2, 1, 2, NULL, NULL, 0, NULL, 1, 1, 10, 1, 1, 10),"
                       " (3, 2, 2, 1, NULL, NULL, 0, NULL, 3, 3, 30, 3, 3, 30)"));
  auto g = CardList(1);
  struct Case {
    int Card;
    const char* Rows;  // KeyLsn in-out per row
    const char* Totals;
  };
  const Case cases[] = {{1, "1:2-2 2:0-1 3:3-0", " Записей : 3 Кол-во : 5 - 3 = 2 Сумма : 50 - 30 = 20"},
                        {3, "", " Записей : 0 Кол-во : 0 - 0 = 0 Сумма : 0 - 0 = 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Card);
    // "Документы" works on the current row and not on the marks, so moving the cursor is enough to
    // choose the card.
    g->GetDataSet()->Locate(QStringLiteral("KeyCard"), Variant(c.Card), TLocateOptions(0));
    QString rows, totals;
    amb::test::onModal([&](QWidget* W) {
      auto* list = qobject_cast<TGridDocCard*>(W);
      ASSERT_NE(list, nullptr) << W->metaObject()->className();
      TDataSet* ds = list->GetDataSet();
      QStringList r;
      for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName(QStringLiteral("KeyLsn"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("LsnCntDst"))->AsString() +
                 QLatin1Char('-') + ds->FieldByName(QStringLiteral("LsnCntSrc"))->AsString();
      // Sorted so that the comparison does not depend on the order in which the list shows its
      // rows.
      r.sort();
      rows = r.join(QLatin1Char(' '));
      totals = list->LTotals->text();
      if (c.Card == 1) {
        EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/stor_card_movements.png")));
      }
      list->close();
    });
    ASSERT_TRUE(g->NDocs->isVisible());
    g->NDocs->trigger();
    QApplication::processEvents();
    EXPECT_EQ(rows, QString::fromLatin1(c.Rows));
    EXPECT_EQ(totals, U(c.Totals));
  }
}

}  // namespace

namespace {

// ---- the card window ----

// A new card's sums follow its quantity and price, rounded half away from zero to kopecks; the
// price follows the opening sum.
TEST_F(StorCardUtilsTest, CardWindowSumsFollowQuantityAndPrice) {
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 4, 4, 40, 4, 4, 40)").arg(Own));
  auto g = CardList(1);
  g->BudCode = 1;
  // The editor is given as a pointer to member because the table is built before any window
  // exists; it is applied to the form inside the handler.
  struct Step {
    TFldEdit* TFormStorCard::*Editor;
    const char* Text;
    const char* Expected;  // RestSum/CurSum/Cost
  };
  // The steps build on each other. 4 at no price gives 0; 4 * 2.5 = 10; 4 * 2.555 = 10.22; 3 *
  // 2.555 = 7.665, which rounds up to 7.67. Typing the opening sum 10 then turns the calculation
  // round: 10 / 3 = 3.33 becomes the price.
  const Step steps[] = {{&TFormStorCard::ERestCntPac, "4", "0/0/0"},
                        {&TFormStorCard::ECost, "2,5", "10/10/2.5"},
                        {&TFormStorCard::ECost, "2,555", "10.22/10.22/2.555"},
                        {&TFormStorCard::ERestCntPac, "3", "7.67/7.67/2.555"},
                        {&TFormStorCard::ERestSum, "10", "10/10/3.33"}};
  QStringList seen, expected;
  stortest::OnActiveModal<TFormStorCard>([&](TFormStorCard* form) {
    TFldsRec* rec = form->GetRecord();
    for (const Step& step : steps) {
      stortest::TypeAndLeave(form->*step.Editor, U(step.Text), form->BtnOk);
      // The sums are read from the record and not from the editors, so the check covers what would
      // be stored, free of display formatting.
      auto money = [rec](const char* F) { return rec->FieldByName(QString::fromLatin1(F))->GetAsCurrency().ToString(); };
      seen << money("RestSum") + QLatin1Char('/') + money("CurSum") + QLatin1Char('/') + money("Cost");
    }
    amb::test::leaveWithoutSaving([form] { form->reject(); });
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  for (const Step& step : steps) expected << QString::fromLatin1(step.Expected);
  EXPECT_EQ(seen, expected);
}

// A card that lines use keeps its identity fixed; at fixed prices its price and opening sum too,
// at average prices those stay editable. "Пересчитать" stores the card and recomputes it from
// its opening balance and lines.
TEST_F(StorCardUtilsTest, CardWindowWithLines) {
  struct Case {
    int File;
    bool PriceFree;
  };
  const Case cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    // The stored 9 and 90 do not agree with the opening 4 and 40 plus the line's 2 and 20, so a
    // recalculation is visible as 6 and 60. arg fills the lowest number first: Own goes to %1 and
    // the file to %2, though %2 stands earlier in the text.
    Cards(QStringLiteral("(1, %2, %1, 5, 0, '105', NULL, 10, 9, 9, 90, 4, 4, 40)").arg(Own).arg(c.File));
    Lines(QStringLiteral("(1, 1, 0, 1, NULL, '105', 0, NULL, 0, 0, 0, 2, 2, 20)"));
    auto g = CardList(c.File);
    QStringList states;
    QString minDate, after;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormStorCard*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      EXPECT_TRUE(form->HasLines());
      // The casts bring editors of different classes to one pointer type, which the braced list
      // needs. The states are taken before the recalculation, as the window opened.
      for (QWidget* e : {static_cast<QWidget*>(form->ENomCode), static_cast<QWidget*>(form->EPacCode), static_cast<QWidget*>(form->EAccount),
                         static_cast<QWidget*>(form->ERspCode), static_cast<QWidget*>(form->ECost), static_cast<QWidget*>(form->ERestSum)})
        states << e->objectName() + QLatin1Char('=') + QString::number(e->isEnabled());
      // The expected date is that of document 1, the one the card's only line belongs to.
      minDate = form->EMinDate->Date().ToDate().toString(Qt::ISODate);
      EXPECT_TRUE(form->BtnRecalc->isEnabled()) << form->windowTitle().toStdString();
      form->BtnRecalc->click();
      QApplication::processEvents();
      // Read from the window's own record, to show that the window took over the recalculated
      // count; the table is checked separately after OK.
      after = form->GetRecord()->FieldByName(QStringLiteral("Cnt"))->GetAsCurrency().ToString();
      // The recalculated card is kept.
      form->BtnOk->click();
      if (form->isVisible()) form->reject();
    });
    amb::test::ScriptedPrompter prompter;
    g->BtnChange->trigger();
    QApplication::processEvents();
    // Saving a recalculated card raises no message.
    EXPECT_EQ(prompter.Texts(), QStringList());
    // The flag turns into 0 or 1 and serves for both ECost and ERestSum, which are locked or
    // editable together.
    const QString p = QString::number(c.PriceFree);
    EXPECT_EQ(states.join(QLatin1Char(' ')), QStringLiteral("ENomCode=0 EPacCode=0 EAccount=0 ERspCode=0 ECost=") + p + QStringLiteral(" ERestSum=") + p);
    EXPECT_EQ(minDate, QStringLiteral("2026-03-01"));
    EXPECT_EQ(after, QStringLiteral("6"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cnt::float8||'/'||CurSum::float8 FROM storcard WHERE KeyCard=1")), QStringLiteral("6/60"));
  }
}

// After "Пересчитать" the card window can still be left: "Выход" stays enabled, Esc asks, and
// "Нет" puts the card back as it was when the window opened.
TEST_F(StorCardUtilsTest, CardWindowLeftUnsavedAfterRecalculation) {
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 9, 9, 90, 4, 4, 40)").arg(Own));
  Lines(QStringLiteral("(1, 1, 0, 1, NULL, '105', 0, NULL, 0, 0, 0, 2, 2, 20)"));
  // Asks the database and not the window, since the point is what is stored at each moment.
  const auto card = [this] { return Scalar(QStringLiteral("SELECT Cnt::float8||'/'||CurSum::float8 FROM storcard WHERE KeyCard=1")); };
  const QString before = card();
  auto g = CardList(1);
  amb::test::ScriptedPrompter prompter;
  bool cancelEnabled = false, closed = false;
  QString recalculated;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormStorCard*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    form->BtnRecalc->click();
    QApplication::processEvents();
    // The table already holds 6/60 while the window is still open. Leaving without saving
    // therefore has to write the old values back; merely dropping the window's record would not
    // do.
    recalculated = card();
    cancelEnabled = form->BtnCancel->isEnabled();
    // Queued just before Esc, so this answer is for the question that Esc raises and not for the
    // recalculation.
    prompter.Answer(IDNO);
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    closed = !form->isVisible();
    if (!closed) form->reject();
  });
  g->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_EQ(recalculated, QStringLiteral("6/60"));
  EXPECT_TRUE(cancelEnabled);
  EXPECT_TRUE(closed) << "Esc answers";
  // Exactly one question for the whole visit: neither the recalculation nor the way out adds
  // another.
  EXPECT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  // Back to 9/90, the figures from before the window opened, even though they disagree with the
  // lines.
  EXPECT_EQ(card(), before) << "after Нет";
}

// The metals page lists the item's metals weighed for the card's quantity; without the table
// NomDragMet there is no such page.
TEST_F(StorCardUtilsTest, CardWindowMetalsPage) {
  Cards(QStringLiteral("(1, 1, %1, 9004, 0, '105', NULL, 950, 12, 12, 11400, 12, 12, 11400)").arg(Own));
  // Weights are per unit of item 9004, and the card holds 12: 0.5 * 12 = 6 for Ag and 0.0000125 *
  // 12 = 0.00015 for Au. So small a weight also shows that the display does not round it away.
  Admin->Exec(QStringLiteral("INSERT INTO reference (code, type, shifr, name, del) VALUES (51, 'DragMet', 'Au', 'Золото', 0),"
                             " (52, 'DragMet', 'Ag', 'Серебро', 0) ON CONFLICT DO NOTHING;"
                             "DELETE FROM NomDragMet; INSERT INTO NomDragMet (NomCode, VidMet, Weight) VALUES (9004, 51, 0.0000125), (9004, 52, 0.5)"));
  auto g = CardList(1);
  for (bool withTable : {true, false}) {
    SCOPED_TRACE(withTable);
    // Renamed and not dropped, so that the table comes back with its rows and definition. The run
    // with the table goes first.
    if (!withTable) Admin->Exec(QStringLiteral("ALTER TABLE NomDragMet RENAME TO NomDragMet_off"));
    QStringList tabs;
    QString weights;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormStorCard*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      for (int i = 0; i < form->Pages->count(); ++i)
        if (form->Pages->isTabVisible(i)) tabs << form->Pages->tabText(i);
      if (withTable) {
        QTabBar* bar = form->Pages->tabBar();
        // Tab indexes count hidden pages too: only three tabs are visible, yet the metals page has
        // index 3. The page is opened with a real click before its grid is looked up.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QApplication::processEvents();
        auto* metals = form->findChild<TGridStorDragMet*>();
        ASSERT_NE(metals, nullptr);
        QStringList w;
        TDataSet* ds = metals->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
          w << ds->FieldByName(QStringLiteral("Shifr"))->AsString() + QLatin1Char('=') + ds->FieldByName(QStringLiteral("Weight"))->DisplayText();
        weights = w.join(QLatin1Char(' '));
        EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_card_metals.png")));
      }
      form->reject();
    });
    g->BtnView->trigger();
    QApplication::processEvents();
    // The name is restored before the results are compared, since later tests work on the same
    // database.
    if (!withTable) Admin->Exec(QStringLiteral("ALTER TABLE NomDragMet_off RENAME TO NomDragMet"));
    EXPECT_EQ(tabs.join(QLatin1Char('|')), withTable ? U("Остатки|Документы|Драг.металлы") : U("Остатки|Документы"));
    if (withTable) {
      EXPECT_EQ(weights, QStringLiteral("Ag=6 Au=0,00015"));
    }
  }
}

}  // namespace

namespace {

// ---- the dialogs of document lines ----

// The first attribute of the type offers only the source, and requires it: "Проставить" waits
// for it and the receiver answers 0; "Отказ" answers nothing.
TEST_F(StorCardUtilsTest, AssetsForAllLines) {
  // The type is passed on by pointer to the dialog function, so a missing type ends the test here.
  const TStorDocType* type = Section->DocDefs().FindDoc(1);
  ASSERT_NE(type, nullptr);
  struct Case {
    bool Choose;
    bool Answer;
    int Src;
  };
  for (const Case& c : {Case{true, true, 1}, Case{false, false, 0}}) {
    SCOPED_TRACE(c.Choose);
    QString states;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormAllPrizn*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      if (c.Choose) {
        EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_all_assets.png")));
      }
      // Reads "10Проставить/Отказ": source enabled, receiver disabled, then the captions of the
      // two buttons.
      states = QString::number(form->EOFSrc->isEnabled()) + QString::number(form->EOFDst->isEnabled()) + form->BtnOk->text() +
               QLatin1Char('/') + form->BtnCancel->text();
      if (!c.Choose) {
        form->BtnCancel->click();
        return;
      }
      amb::test::ScriptedPrompter prompter;
      // This answers the message about the empty source; the dialog must stay open after it, and
      // the second OK, with asset 1 chosen, closes it.
      prompter.Answer(IDOK);
      form->BtnOk->click();
      EXPECT_TRUE(form->isVisible()) << "an empty required source";
      form->EOFSrc->SetKeyValue(Variant(1));
      form->BtnOk->click();
      if (form->isVisible()) form->reject();
    });
    // Both start at -1, a value no case expects, so the comparison shows that the function writes
    // them even on "Отказ", where both come back as 0.
    int src = -1, dst = -1;
    EXPECT_EQ(ChooseAllAssets(type, src, dst), c.Answer);
    EXPECT_EQ(states, U("10Проставить/Отказ"));
    EXPECT_EQ(src, c.Src);
    EXPECT_EQ(dst, 0);
  }
}

// The price difference shows with kopecks; the chosen template comes back on OK only.
TEST_F(StorCardUtilsTest, PriceDifferenceTemplate) {
  Admin->Exec(QStringLiteral("DELETE FROM buhhoper WHERE code IN (5, 6); INSERT INTO buhhoper (code, Plan_Id, name) VALUES (5, 'P1', 'Дооценка'),"
                             " (6, 'P1', 'Уценка')"));
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    QString sum;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TProvDiffCostForm*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      // The thousands separator is the suite's own space character.
      if (ok) {
        EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_price_difference.png")));
      }
      sum = form->ESumDif->text();
      // Any kind of space is turned into a plain one, so that the text can be compared with "1
      // 234,50".
      for (QChar& ch : sum)
        if (ch.isSpace()) ch = QLatin1Char(' ');
      // Template 6 is chosen in both runs, so the button alone decides the outcome: code goes from
      // 5 to 6 on OK and stays 5 otherwise.
      form->EPrvDiff->SetKeyValue(Variant(6));
      if (ok) {
        form->BtnOk->click();
      } else {
        form->BtnCancel->click();
      }
      if (form->isVisible()) form->reject();
    });
    int code = 5;
    EXPECT_EQ(EditPrvDiffTemplate(Currency::Parse(QStringLiteral("1234.5")), code), ok);
    EXPECT_EQ(sum, QStringLiteral("1 234,50"));
    EXPECT_EQ(code, ok ? 6 : 5);
  }
}

}  // namespace

namespace {

// A line booked on a card after its window opened for deleting keeps the card.
TEST_F(StorCardUtilsTest, CardNotDeletedUnderALineBookedMeanwhile) {
  Cards(QStringLiteral("(1, 1, %1, 5, 0, '105', NULL, 10, 4, 4, 40, 4, 4, 40)").arg(Own));
  auto g = CardList(1);
  bool okEnabled = false;
  QStringList texts;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormStorCard*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    // Taken before the line is added: the window opened on a card without lines and offers the
    // deletion.
    okEnabled = form->BtnOk->isEnabled();
    // The line is stored while the window is open, so the window's earlier look at the card is out
    // of date, and the deletion has to check for lines again when OK is pressed.
    Lines(QStringLiteral("(1, 1, 1, 0, '105', NULL, 0, NULL, 1, 1, 10, 0, 0, 0)"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    texts = prompter.Texts();
    if (form->isVisible()) form->reject();
  });
  // Catches messages raised outside the handler's own prompter. The two lists are joined below, so
  // the refusal must appear exactly once, wherever it comes up.
  amb::test::ScriptedPrompter outer;
  g->BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ((texts + outer.Texts()).join(QLatin1Char('|')), U("Запись удалить нельзя - есть ссылки."));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storcard")), QStringLiteral("1"));
}

}  // namespace
