// The card file's utilities on the real test cluster: renumbering, inventory-number and comment
// changes, norm recalculation and the mass change, each driven from the "Утилиты" menu.
#include "AmbDBGrid.h"
#include "AssetsFixture.h"
#include "CardUtils.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormGetRenum.h"
#include "FormString.h"
#include "GridCards.h"
#include "CouSection.h"
#include "GuiTest.h"
#include "MfRec.h"
#include "QueryWindow.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

// Each test works on an open card list and answers its windows in advance: modal windows through
// onModal or AnswerInput, messages through a ScriptedPrompter, the choice of a document and the
// mass change through static hooks. An answer has to be registered before the action, because the
// action returns only after its window has closed.
class CardUtilsTest : public CardListTest {
protected:
  void SetUp() override {
    CardListTest::SetUp();
    Exec(QStringLiteral("TRUNCATE AmbEventLog, MfMoveDoc"));
    // Without this right the comment item could not be counted on; one test checks that it is
    // visible.
    Rights->EditCardComment = true;
    CalcPeriod() = Month("2021-01-01");
  }
  void TearDown() override {
    // The list goes first, while the fixture below it is still up.
    List.reset();
    // The hooks are static and outlive the test, whereas the functions put into them refer to the
    // test's variables or to the test object. Left in place, they would be called with references
    // to things already destroyed.
    AssetsCardFileHooks::ChooseMoveDoc = nullptr;
    AssetsCardFileHooks::AskMassChange = nullptr;
    // Dropped here as well, so that a trigger set by a test that ended early does not fail the
    // next one.
    Exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_once ON MFLoss; DROP TRIGGER IF EXISTS fail_once ON MFCard;"));
    CardListTest::TearDown();
  }
  static TDateTime Month(const char* Iso) { return TDateTime::FromDate(QDate::fromString(QLatin1String(Iso), Qt::ISODate)); }
  // A failed ASSERT leaves only this helper, not the test that called it; the key in the message
  // tells which card was not found.
  void GoTo(int Key) { ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(Key), 0)) << Key; }
  // Marking works on the current row, so the cursor is moved to each card and stays on the last
  // one.
  void Mark(const QList<int>& Keys) {
    for (int key : Keys) {
      GoTo(key);
      List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    }
  }
  // A current row that is not marked is not included, which is why the tests can expect an empty
  // list while the cursor stands on a card.
  QList<int> Marked() { return List->MarkedKeys(false); }
  // Period serves as both the document's date and its month. The returned key is what the lines in
  // MFMove must carry as DocCode, and the comment переоценка reappears there as DocComm.
  int AddDoc(const char* Period) {
    return Scalar(QStringLiteral("INSERT INTO MfMoveDoc (FlgDir, DocNum, DocDate, DocMY, Reg, BudCode, Place, Plan_Id, MTCode, Comm)"
                                 " VALUES (2, 'ВП-1', '%1', '%1', 20, 5, '04', 'P1', 4101, 'переоценка') RETURNING i_key")
                      .arg(QLatin1String(Period)))
        .toInt();
  }
  // Makes the next statement touching Table fail inside the transaction.
  void FailOn(const char* Table) {
    // The trigger fires for each row, so the table needs a row that the tested code touches. It
    // goes on failing until it is dropped.
    Exec(QStringLiteral("CREATE OR REPLACE FUNCTION fail_once() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                        "CREATE TRIGGER fail_once BEFORE UPDATE OR INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION fail_once();")
             .arg(QLatin1String(Table)));
  }
  // Answers the one-line input with Text (nullptr cancels).
  static void AnswerInput(const char* Text, QString* Shown = nullptr) {
    // The parameters are captured by value, as the handler runs after this function has returned.
    // Shown is a copied pointer, so the caller's string must live until the window has closed.
    amb::test::onModal([=](QWidget* W) {
      auto* form = qobject_cast<TFormString*>(W);
      ASSERT_TRUE(form);
      // Title and initial value are taken before anything is typed, so the test sees what the user
      // was offered.
      if (Shown) *Shown = form->windowTitle() + QLatin1Char('|') + form->Value;
      if (!Text) {
        form->reject();
        return;
      }
      form->SetValue(U(Text));
      form->BtnOkClick();
    });
  }
};

// Three marks (the current row among them though unmarked) numbered in row order in the card,
// its lines and snapshots; the next run offers the same start and step.
TEST_F(CardUtilsTest, RenumberingNumbersTheMarksInOrder) {
  const int a = AddCard(1, "a", "10"), b = AddCard(2, "b", "10"), c = AddCard(3, "c", "10");
  AddCard(4, "d", "10");
  // Lines and snapshots start with the number 0, which differs from each number to come, so an
  // update that misses one is seen.
  for (int k : {a, b, c}) Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, OfcNum) VALUES (%1, 0); INSERT INTO MFLoss (OfcCode, OfcNum) VALUES (%1, 0)").arg(k));
  OpenList();
  // The rows are visited in the order a, c, b, but the numbers 10, 15, 20 are expected in the
  // order a, b, c. Card d is neither marked nor current and keeps its 4.
  Mark({a, c});
  GoTo(b);
  QString offered;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormGetRenum*>(W);
    ASSERT_TRUE(form);
    offered = form->eBeg->text() + QLatin1Char('/') + form->eInc->text() + QLatin1Char('/') + form->BtnOk->text();
    form->eBeg->setText(QStringLiteral("10"));
    form->eInc->setText(QStringLiteral("5"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  List->NRenum->trigger();
  EXPECT_EQ(offered, U("1/1/Выполнить"));
  const QString nums = QStringLiteral("SELECT string_agg(OfcNum::text, ',' ORDER BY OfcCode) FROM %1");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(OfcNum::text, ',' ORDER BY OfcKey) FROM MFCard")), QStringLiteral("10,15,20,4"));
  EXPECT_EQ(Scalar(nums.arg(QStringLiteral("MFMove"))), QStringLiteral("10,15,20"));
  EXPECT_EQ(Scalar(nums.arg(QStringLiteral("MFLoss"))), QStringLiteral("10,15,20"));
  EXPECT_TRUE(Marked().isEmpty());
  // The second window is only read and then cancelled: it must offer the start 10 and the step 5
  // entered before, not the next free number.
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormGetRenum*>(W);
    offered = form->eBeg->text() + QLatin1Char('/') + form->eInc->text();
    form->BtnCancel->click();
  });
  List->NRenum->trigger();
  EXPECT_EQ(offered, QStringLiteral("10/5"));
}

// A marked card of a centre the user may not change stops the run there: the cards before it
// keep their new numbers, it and the cards after it their marks.
TEST_F(CardUtilsTest, RenumberingStopsAtAnotherCentresCard) {
  const int a = AddCard(1, "a", "10"), foreign = AddCard(2, "b", "10", "0", 0, "04", 7), c = AddCard(3, "c", "10");
  OpenList();
  // All centres are switched on in the filter so that the card of centre 7 is in the list and can
  // be marked.
  for (int i = 0; i < List->FltCou->GetItemCount(); ++i) List->FltCou->SetItemChecked(List->FltCou->GetItem(i).Code, true);
  List->FltCou->SetIsOn(true);
  List->Reopen();
  Mark({a, foreign, c});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormGetRenum*>(W);
    form->eBeg->setText(QStringLiteral("40"));
    form->eInc->setText(QStringLiteral("1"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  List->NRenum->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Чужой ЦОУ")});
  // Only the first card got its number, 40. The run neither skips the foreign card and goes on to
  // c nor takes back what it has done.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(OfcNum::text, ',' ORDER BY OfcKey) FROM MFCard")), QStringLiteral("40,2,3"));
  EXPECT_EQ(Marked(), (QList<int>{foreign, c}));
}

TEST(FormGetRenum, AStartThatIsNoNumberRaisesAndKeepsTheValues) {
  // Values other than the window's first offer of 1/1, so that a reset to those would be noticed
  // too.
  int start = 10, step = 5;
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormGetRenum*>(W);
    form->eBeg->setText(U("десять"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  EXPECT_THROW(AskRenumbering(start, step), EConvertError);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(step, 5);
}

// An empty refusal text means the number is accepted. Without the integer rule numbers are
// compared as text, so 0012 to 12 and 12 to "12 " are changes and only an identical text is
// refused. With the rule they are compared as numbers: 012 equals 12 and is refused, as is abc.
TEST(CardUtils, InventoryNumberRefusals) {
  struct Row {
    const char* Old;
    const char* New;
    bool Integer;
    bool Refused;
  } rows[] = {{"0012", "12", false, false}, {"12", "12", false, true}, {"12", "12 ", false, false},
              {"12", "012", true, true},    {"12", "abc", true, true}, {"12", "13", true, false}};
  for (const Row& r : rows)
    EXPECT_EQ(InvNumRefusal(QLatin1String(r.Old), QLatin1String(r.New), r.Integer).isEmpty(), !r.Refused) << r.Old << "->" << r.New;
}

// The new number reaches both sides of every line, the snapshots and the log; a failure after
// the card's write leaves all of it as it was.
TEST_F(CardUtilsTest, InventoryNumberChangeIsOneTransaction) {
  const int card = AddCard(7, "Станок", "10");
  Exec(QStringLiteral("UPDATE MFCard SET InvNum='0012' WHERE OfcKey=%1;"
                      "INSERT INTO MFMove (OfcCode, DbInvNum, KrInvNum) VALUES (%1, '0012', '0012');"
                      "INSERT INTO MFLoss (OfcCode, InvNum) VALUES (%1, '0012')").arg(card));
  OpenList();
  amb::test::ScriptedPrompter prompter;
  FailOn("MFLoss");
  AnswerInput("12");
  // The handler is called directly and not through the menu item, since Qt does not support
  // exceptions passing through its signal delivery.
  EXPECT_ANY_THROW(List->nChangeInvClick());
  // Card, line, snapshot and log count are read as one string, so a single comparison shows
  // whether all changed together or none did. Before the change it is 0012|00120012|0012|0.
  const QString state = QStringLiteral("SELECT (SELECT InvNum FROM MFCard)||'|'||(SELECT DbInvNum||KrInvNum FROM MFMove)||'|'||"
                                       "(SELECT InvNum FROM MFLoss)||'|'||(SELECT count(*) FROM AmbEventLog)");
  EXPECT_EQ(Scalar(state), QStringLiteral("0012|00120012|0012|0"));
  Exec(QStringLiteral("DROP TRIGGER fail_once ON MFLoss"));
  QString shown;
  AnswerInput("12", &shown);
  List->nChangeInv->trigger();
  EXPECT_EQ(shown, U("Смена инв.номера|0012"));
  EXPECT_EQ(Scalar(state), QStringLiteral("12|1212|12|1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LogID||'|'||TblName||'|'||Comm FROM AmbEventLog")),
            U("Смена инвентарного номера|MFCard|Карточка№: 7 (Код %1), Старый номер: 0012, Новый номер: 12").arg(card));
  // The card already has this number by now, so the same input is refused with a message.
  AnswerInput("12");
  prompter.Answer(IDOK);
  List->nChangeInv->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Необходимо задать номер отличный от первоначального значения")});
}

// A comment changed only in case is refused; a new one is logged, and the history shows the
// newest event first.
TEST_F(CardUtilsTest, CommentChangesAndTheirHistory) {
  const int card = AddCard(3, "Станок", "10");
  // The line carries the same comment as the card. Unlike an inventory number, a changed comment
  // is not passed on to it: at the end the card says Склад and the line still Цех 1.
  Exec(QStringLiteral("UPDATE MFCard SET Comm='Цех 1' WHERE OfcKey=%1; INSERT INTO MFMove (OfcCode, Comm) VALUES (%1, 'Цех 1')").arg(card));
  OpenList();
  EXPECT_TRUE(List->nChgComm->isVisible());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  AnswerInput("ЦЕХ 1");
  List->nChgComm->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Комментарий не изменился")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbEventLog")), QStringLiteral("0"));
  AnswerInput("Цех 2");
  List->nChgComm->trigger();
  AnswerInput("Склад");
  List->nChgComm->trigger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT Comm FROM MFCard)||'|'||(SELECT Comm FROM MFMove)")), U("Склад|Цех 1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM AmbEventLog ORDER BY ID LIMIT 1")),
            U("Карточка№: 3 (Код %1), Старый : Цех 1, Новый : Цех 2").arg(card));
  QStringList listed;
  QString caption;
  // The texts are collected while the window is open, because its grid and dataset need not exist
  // once it is closed.
  amb::test::onModal([&](QWidget* W) {
    caption = W->windowTitle();
    if (auto* grid = W->findChild<TAmbDBGrid*>())
      for (TDataSet* ds = grid->DataSet(); ds && !ds->Eof(); ds->Next()) listed << ds->FieldByName(QStringLiteral("Comm"))->AsString();
    W->close();
  });
  List->nHstClick();
  EXPECT_TRUE(caption.contains(U("История правки"))) << caption.toStdString();
  // An ASSERT, as the next check reads the first element.
  ASSERT_EQ(listed.size(), 2);
  EXPECT_TRUE(listed[0].contains(U("Новый : Склад")));
}

// A wear of 240 on a cost of 1200 leaves 80%. From the act in January 2020 to the period January
// 2021 11 months have elapsed, so a term of 60 leaves 49, and 80 / 49 * 12 = 19.592. A term of 10
// is already over: the remaining months stop at 1 instead of going negative, and the norm becomes
// 80 * 12 = 960.
TEST(CardUtils, RemainingTermNorms) {
  struct Row {
    int Term;
    int Elapsed, Remaining;
    double Norm;
  } rows[] = {{60, 11, 49, 19.592}, {10, 11, 1, 960}};
  const TDateTime act = TDateTime::EncodeDate(2020, 1, 1), period = TDateTime::EncodeDate(2021, 1, 1);
  for (const Row& r : rows) {
    const TNormCalc c = RemainingTermNorm(act, TDateTime(), r.Term, Currency::FromInt(240),
                                          Currency::FromInt(1200), period);
    EXPECT_EQ(c.Elapsed, r.Elapsed) << r.Term;
    EXPECT_EQ(c.Remaining, r.Remaining) << r.Term;
    EXPECT_DOUBLE_EQ(c.Norm, r.Norm) << r.Term;
  }
}

// Three marks, one written off: two transfer lines carrying the new norm on both sides, no
// message; a single card whose norm is already right is refused by name.
TEST_F(CardUtilsTest, NormRecalculationWritesLinesUnderTheDocument) {
  const int doc = AddDoc("2021-01-01");
  // The same figures as in the row with the term 60 above, so the new norm is 19.592 and differs
  // from the current 20.
  const auto card = [&](int Num, const char* Loss, int Exit) {
    const int key = AddCard(Num, "Станок", "1200", Loss, Exit);
    Exec(QStringLiteral("UPDATE MFCard SET ActMY='2020-01-01', AmrMonth=60, AmrNormCur=20, FlgNorm=0 WHERE OfcKey=%1").arg(key));
    return key;
  };
  const int a = card(1, "240", 0), b = card(2, "240", 0), gone = card(3, "240", 1);
  Exec(QStringLiteral("UPDATE MFCard SET FlgExit=1 WHERE OfcKey=%1").arg(gone));
  OpenList();
  // The written-off card is out of the default list: mark it through the filter-free keys.
  AssetsCardFileHooks::ChooseMoveDoc = [&](TGridCards*, int& Key) {
    Key = doc;
    return true;
  };
  QStringList messages;
  // The written-off card is passed over without a message and is missing from the count of 2. Its
  // norm and flag stay at 0 below.
  EXPECT_EQ(RecalcCardNorms(doc, {a, b, gone}, false, messages), 2);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(OfcCode||':'||FlgDir||':'||DocCode||':'||DbAmrNorm||':'||KrAmrNorm||':'||KrFlgNorm||':'||DocComm,"
                                  "',' ORDER BY OfcCode) FROM MFMove")),
            QStringLiteral("%1:2:%3:19.592:19.592:1:%4,%2:2:%3:19.592:19.592:1:%4").arg(a).arg(b).arg(doc).arg(U("переоценка")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(AmrNorm||':'||FlgNorm, ',' ORDER BY OfcKey) FROM MFCard")),
            QStringLiteral("19.592:1,19.592:1,0.000:0"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  GoTo(a);
  // Neither the period nor the wear has changed since the first run, so the calculation gives
  // 19.592 again and there is nothing to write.
  List->NAmrNorm->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Норму не нужно менять")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("2"));
  // Nothing was marked before the call; the refused card is left marked, so the user can find it.
  EXPECT_EQ(Marked(), QList<int>{a});
}

// A failure on the second card stores nothing of the run.
TEST_F(CardUtilsTest, NormRecalculationFailingMidRunStoresNothing) {
  const int doc = AddDoc("2021-01-01");
  const int a = AddCard(1, "a", "1200", "240"), b = AddCard(2, "b", "1200", "240");
  // The trigger lets card a through and fails only when b gets its new flag. By then a has been
  // written, so the zero counts below prove that its line and its norm were taken back.
  Exec(QStringLiteral("UPDATE MFCard SET ActMY='2020-01-01', AmrMonth=60;"
                      "CREATE OR REPLACE FUNCTION fail_once() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                      " IF NEW.OfcKey=%1 AND NEW.FlgNorm=1 THEN RAISE EXCEPTION 'сбой'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER fail_once BEFORE UPDATE ON MFCard FOR EACH ROW EXECUTE FUNCTION fail_once();").arg(b));
  QStringList messages;
  EXPECT_ANY_THROW(RecalcCardNorms(doc, {a, b}, false, messages));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCard WHERE FlgNorm=1")), QStringLiteral("0"));
}

class MassChangeTest : public CardUtilsTest {
protected:
  void SetUp() override {
    CardUtilsTest::SetUp();
    Doc = AddDoc("2024-04-01");
  }
  // The dialog's answer: Ticked with the values Set on the card file's record.
  void Answer(const QStringList& Ticked, std::function<void(TFldsRec&)> Set, double Percent = 0) {
    // Everything but the test object is captured by value, since the hook runs only after Answer
    // has returned.
    AssetsCardFileHooks::AskMassChange = [this, Ticked, Set, Percent](TGridCards*, TCardMassChange& C) {
      C.DocKey = Doc;
      C.Ticked = Ticked;
      C.LossPercent = Percent;
      // The request gives read access only to the record, while the real window would fill in its
      // fields; the cast lets the test do the same. Returning true stands for confirming the
      // window.
      if (Set) Set(*const_cast<TFldsRec*>(C.Values));
      return true;
    };
  }
  int Doc = 0;
};

// Only the subdivision: a line per card equal on both sides but KrSbdCode, the card's SbdCode
// changed; another centre's card keeps its mark and its state.
TEST_F(MassChangeTest, SubdivisionAloneAddsOneLinePerCard) {
  const int a = AddCard(1, "a", "100", "10"), b = AddCard(2, "b", "200", "20");
  // Each field compared below gets a value, because concat_ws leaves out NULLs and the columns
  // would no longer line up.
  Exec(QStringLiteral("UPDATE MFCard SET SbdCode=1, EmpCode=3, Account='101.3', InvNum='7'"));
  OpenList();
  Mark({a, b});
  Answer({QStringLiteral("SbdCode")}, [](TFldsRec& R) { R.FieldByName(QStringLiteral("SbdCode"))->SetAsInteger(9); });
  List->NChgSel->trigger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(concat_ws(':',OfcCode,FlgDir,DocCode,DbSbdCode,KrSbdCode,DbEmpCode,KrEmpCode,DbAccount,"
                                  "KrAccount,DbCost,KrCost,DbLoss,KrLoss,DbInvNum,KrInvNum), ',' ORDER BY OfcCode) FROM MFMove")),
            QStringLiteral("%1:2:%3:1:9:3:3:101.3:101.3:100.0000:100.0000:10.0000:10.0000:7:7,"
                           "%2:2:%3:1:9:3:3:101.3:101.3:200.0000:200.0000:20.0000:20.0000:7:7").arg(a).arg(b).arg(Doc));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SbdCode||':'||EmpCode||':'||Loss, ',' ORDER BY OfcKey) FROM MFCard")),
            QStringLiteral("9:3:10.0000,9:3:20.0000"));
  EXPECT_TRUE(Marked().isEmpty());
  // A card of another centre is left as it is.
  const int other = AddCard(3, "c", "10", "0", 0, "04", 7);
  TCardMassChange c;
  c.DocKey = Doc;
  c.Ticked = QStringList{QStringLiteral("SbdCode")};
  // The request keeps only a pointer to this record, so the record has to live until
  // ChangeMarkedCards returns.
  TMFCardRec values;
  values.FieldByName(QStringLiteral("SbdCode"))->SetAsInteger(4);
  c.Values = &values;
  // The result lists the cards actually changed. The foreign card comes first and is skipped
  // without stopping the run, unlike in renumbering.
  EXPECT_EQ(ChangeMarkedCards(c, {other, a}), QList<int>{a});
  // This card was added after the update that set SbdCode to 1, so untouched means NULL, which
  // reads as an empty string.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SbdCode FROM MFCard WHERE OfcKey=%1").arg(other)), QString());
}

// The percentage is taken of the cost, not of the present wear: for a cost of 400, 50 gives 400 *
// 50 / 100 = 200 and 0 clears the wear. At 100 the expression is the cost itself. The passes share
// one card, so the newest line is picked by the highest i_key.
TEST_F(MassChangeTest, WearPercentages) {
  struct Row {
    const char* Name;
    double Percent;
    const char* Sql;
    const char* Loss;
  } rows[] = {{"full", 100, "COALESCE(Cost,0)", "400.0000"}, {"half", 50, "COALESCE(Cost,0)*50/100.0", "200.0000"},
              {"empty", 0, "COALESCE(Cost,0)*0/100.0", "0.0000"}};
  const int card = AddCard(1, "a", "400", "10");
  TMFCardRec values;
  for (const Row& r : rows) {
    TCardMassChange c;
    c.DocKey = Doc;
    c.Ticked = QStringList{QStringLiteral("Loss")};
    c.LossPercent = r.Percent;
    c.Values = &values;
    EXPECT_EQ(MassChangeLossSql(c), QLatin1String(r.Sql)) << r.Name;
    ChangeMarkedCards(c, {card});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Loss||'|'||(SELECT KrLoss FROM MFMove ORDER BY i_key DESC LIMIT 1) FROM MFCard")),
              QLatin1String(r.Loss) + QLatin1Char('|') + QLatin1String(r.Loss)) << r.Name;
  }
}

// Cards charged after the new workplace's period or in the document's month stay as they are.
TEST_F(MassChangeTest, ChargedCardsAreLeftAlone) {
  const int early = AddCard(1, "a", "100"), late = AddCard(2, "b", "100"), charged = AddCard(3, "c", "100");
  // With the new workplace's period in February, a last charge in January is acceptable and one in
  // March is too late. The third card has no LastMY of its own but a snapshot for April, the month
  // of the document.
  Exec(QStringLiteral("UPDATE MFCard SET LastMY='2024-01-01' WHERE OfcKey=%1; UPDATE MFCard SET LastMY='2024-03-01' WHERE OfcKey=%2;"
                      "INSERT INTO MFLoss (OfcCode, LastMY) VALUES (%3, '2024-04-01')").arg(early).arg(late).arg(charged));
  TMFCardRec values;
  values.FieldByName(QStringLiteral("Place"))->SetAsString(QStringLiteral("05"));
  TCardMassChange c;
  c.DocKey = Doc;
  c.Ticked = QStringList{QStringLiteral("Place")};
  c.Values = &values;
  c.Period = Month("2024-02-01");
  EXPECT_EQ(ChangeMarkedCards(c, {early, late, charged}), QList<int>{early});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Place, ',' ORDER BY OfcKey) FROM MFCard")), QStringLiteral("05,04,04"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("1"));
}

// A new account with the first closed date 01.03.2024: the card's non-empty line accounts and
// its snapshots from March on, the new line's Db side included.
TEST_F(MassChangeTest, AccountIsRewrittenFromTheFirstClosedDate) {
  const int card = AddCard(1, "a", "100");
  // There is a line and a snapshot on each side of March 1st, so the test shows that the boundary
  // month itself is rewritten. The March line has an empty DbAccount, which must stay empty.
  Exec(QStringLiteral("UPDATE MFCard SET Account='101.3' WHERE OfcKey=%1;"
                      "INSERT INTO MFMove (OfcCode, DocMY, DbAccount, KrAccount) VALUES (%1, '2024-02-01', '101.3', '101.3'),"
                      " (%1, '2024-03-01', '', '101.3');"
                      "INSERT INTO MFLoss (OfcCode, LastMY, Account) VALUES (%1, '2024-02-01', '101.3'), (%1, '2024-03-01', '101.3');"
                      "DELETE FROM buhost WHERE Plan_Id='P1'; INSERT INTO buhost (Plan_Id, DateClose) VALUES ('P1', '2024-03-01')").arg(card));
  // Nothing is marked here: the change applies to the current row, the only card in the list.
  OpenList();
  Answer({QStringLiteral("Account")}, [](TFldsRec& R) { R.FieldByName(QStringLiteral("Account"))->SetAsString(QStringLiteral("101.4")); });
  List->NChgSel->trigger();
  // February keeps 101.3. The line added for April would have the old account on its Db side, but
  // the rewriting covers it too, so both sides read 101.4.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DocMY,'MM')||':'||DbAccount||':'||KrAccount, ',' ORDER BY i_key) FROM MFMove")),
            QStringLiteral("02:101.3:101.3,03::101.4,04:101.4:101.4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Account, ',' ORDER BY LastMY) FROM MFLoss")), QStringLiteral("101.3,101.4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Account FROM MFCard")), QStringLiteral("101.4"));
}

// A failure on the second card stores nothing of the run and keeps every mark.
TEST_F(MassChangeTest, AFailureMidRunKeepsEveryCardAndMark) {
  const int a = AddCard(1, "a", "100"), b = AddCard(2, "b", "100");
  // Only card b fails, and only when it gets the subdivision 9, so a has already gone through when
  // the error comes.
  Exec(QStringLiteral("CREATE OR REPLACE FUNCTION fail_once() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                      " IF NEW.OfcKey=%1 AND NEW.SbdCode=9 THEN RAISE EXCEPTION 'сбой'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER fail_once BEFORE UPDATE ON MFCard FOR EACH ROW EXECUTE FUNCTION fail_once();").arg(b));
  OpenList();
  Mark({a, b});
  Answer({QStringLiteral("SbdCode")}, [](TFldsRec& R) { R.FieldByName(QStringLiteral("SbdCode"))->SetAsInteger(9); });
  // Called directly for the same reason as the inventory number handler: the exception has to
  // reach the test without passing through a Qt signal.
  EXPECT_ANY_THROW(List->NChgSelClick());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCard WHERE SbdCode IS NOT NULL")), QStringLiteral("0"));
  // Card a keeps its mark although its own update succeeded, since that update was taken back. The
  // user can repeat the change for the same selection.
  EXPECT_EQ(Marked(), (QList<int>{a, b}));
}

}  // namespace
