// Revaluation of marked cards and the dialogs of the mass change, on the real test cluster.
#include "../../register/tests/AssetsFixture.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "CardUtils.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormCards.h"
#include "FormReValue.h"
#include "FltField.h"
#include "GridCards.h"
#include "GuiTest.h"
#include "MfRec.h"
#include "ScriptedPrompter.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

// Takes the amount as text, so that 200.80 or 1.0001 goes through Currency's own parser and picks
// up no binary fraction from a double literal on the way.
Currency C(const char* Text) { return Currency::Parse(QLatin1String(Text)); }

// Calls the calculation directly, without the fixture or a window. The return value tells whether
// the card counts as revalued: 1234.00 has no kopecks to drop, so mode 2 returns false and the two
// results are not looked at. 199.9999 does count and becomes 200, so this mode is not a plain
// truncation, which would give 199. A zero cost gives the coefficient 0, since new cost divided by
// old cost does not exist there.
TEST(ReValue, AmountsOfTheFourModes) {
  // The expected amounts are texts as ReValueLiteral prints them, without trailing zeros. 1.0001 *
  // 0.5 = 0.50005 lies halfway between 0.5000 and 0.5001 and goes to the even 0.5000, printed as
  // 0.5. 200 / 200.80 = 0.99602 is kept to four places as 0.9960, printed as 0.996.
  struct Row {
    const char* Name;
    int Mode;
    const char* Amount;
    const char* Cost;
    bool Counted;
    const char* NewCost;
    const char* Kft;
  } rows[] = {
      {"coefficient", 0, "1.5", "1000", true, "1500", "1.5"},
      {"coefficient, half to even", 0, "0.5", "1.0001", true, "0.5", "0.5"},
      {"sum", 1, "100", "400", true, "500", "1.25"},
      {"sum on no cost", 1, "100", "0", true, "100", "0"},
      {"kopecks dropped", 2, "0", "200.80", true, "200", "0.996"},
      {"kopecks close to a rouble", 2, "0", "199.9999", true, "200", "1"},
      {"no kopecks", 2, "0", "1234.00", false, "", ""},
      {"full wear", 3, "0", "700", true, "700", "1"},
  };
  for (const Row& r : rows) {
    TReValueParams p;
    p.Mode = r.Mode;
    p.Amount = C(r.Amount);
    Currency cost, kft;
    ASSERT_EQ(ReValueAmounts(p, C(r.Cost), cost, kft), r.Counted) << r.Name;
    if (!r.Counted) continue;
    EXPECT_EQ(ReValueLiteral(cost), QLatin1String(r.NewCost)) << r.Name;
    EXPECT_EQ(ReValueLiteral(kft), QLatin1String(r.Kft)) << r.Name;
  }
}

class ReValueTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Rights->Movement = 4;
    // The month the runs measure against: a charge of March is later than it, a departure in
    // January is earlier, and one in February still belongs to it.
    CalcPeriod() = TDateTime::EncodeDate(2026, 2, 1);
    Exec(QStringLiteral("TRUNCATE MfMoveDoc"));
    // The document the runs write their lines under; its key goes into Params.DocKey. Its date, 10
    // February, is later than the 5 February lines some tests insert, which makes the run's own
    // line sort last by date.
    Doc = Scalar(QStringLiteral("INSERT INTO MfMoveDoc (FlgDir, DocNum, DocDate, DocMY, Reg, BudCode, Place, Plan_Id, MTCode, Comm)"
                                " VALUES (2, 'П-1', '2026-02-10', '2026-02-01', 20, 5, '04', 'P1', 4101, 'Переоценка') RETURNING i_key"))
              .toInt();
  }
  void TearDown() override {
    List.reset();
    // Repeated here because a failed assertion can end the test before its own DROP. A trigger
    // left on MFMove would make each later update of that table raise. The function may stay,
    // since it is made with CREATE OR REPLACE.
    Exec(QStringLiteral("DROP TRIGGER IF EXISTS fail_rescale ON MFMove"));
    CalcPeriod() = TDateTime();
    AssetsTest::TearDown();
  }
  // The card file with the written-off cards shown too, the given cards marked.
  void OpenMarked(const QList<int>& Keys) {
    Rights->CardFileActions = MakeActionSet({1, 2, 3, 4, 8});
    List = std::make_unique<TGridCards>();
    List->NonModal = true;
    List->Execute();
    // Switching the filter off does not by itself change the rows the test works with; the Reopen
    // that follows reads the cards again without it, and the keys are looked up after that.
    List->FltFlgExit->SetIsOn(false);
    List->Reopen();
    for (int key : Keys) {
      // A failed ASSERT leaves this helper but not the test that called it, which would go on with
      // fewer marks; the key in the message tells which card was not found.
      ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(key), 0)) << key;
      // Marks the row that Locate has just made current, so the last key given is also the current
      // row afterwards. An empty list marks nothing, and a command then has just the current card
      // to work on.
      List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    }
  }
  // The run window over the marks, run at once.
  std::unique_ptr<TFormReValPr> Runner(int Mode, const char* Amount, bool Movements = false) {
    auto run = std::make_unique<TFormReValPr>();
    // With this off, showing the window does not start the run. The tests call Run() themselves
    // and can queue a click or read the counters around it.
    run->RunOnShow = false;
    run->Params.Mode = Mode;
    run->Params.DocKey = Doc;
    run->Params.Amount = C(Amount);
    run->Params.Movements = Movements;
    // The window borrows the data set and the marks from List. It has to be destroyed before List
    // is reset or replaced by another OpenMarked; the tests see to that by keeping it in a local
    // variable.
    run->CardQuery = List->GetDataSet();
    run->Marks = &List->DataGrid()->SelectedRows();
    return run;
  }
  QString Counters(const TFormReValPr& R) {
    // The order is total, done, later, exit: "4/2/1/1" reads as four marked cards, two revalued,
    // one held back by a later charge and one that had left earlier.
    return QStringLiteral("%1/%2/%3/%4").arg(R.lTotal->text(), R.lDone->text(), R.lLater->text(), R.lExit->text());
  }
  int Doc = 0;
  // Owned here, so that the grid outlives the run windows of a test. It is replaced by the next
  // OpenMarked and released first thing in TearDown.
  std::unique_ptr<TGridCards> List;
};

// By coefficient: the line keeps the card before and after, the card follows; a later charge
// and an earlier departure are counted apart and left alone; a departure in the month is revalued.
TEST_F(ReValueTest, CoefficientRunCountsItsCards) {
  const int card = AddCard(1, "Станок", "1000", "200");
  const int charged = AddCard(2, "Начислен", "100", "10");
  const int gone = AddCard(3, "Выбыл", "100", "10", 1);
  const int leaving = AddCard(4, "Выбывает", "100", "10", 1);
  // These months decide the outcome: March for the charged card is after the period, January is a
  // departure before it, and February is a departure within it. The card named first in the marks
  // gets a norm, an account and an inventory number, so that their copies on the movement line can
  // be recognised.
  Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, LastMY) VALUES (%1, '2026-03-01');"
                      "UPDATE MFCard SET ExitMY='2026-01-01' WHERE OfcKey=%2; UPDATE MFCard SET ExitMY='2026-02-01' WHERE OfcKey=%3;"
                      "UPDATE MFCard SET AmrNorm=10, FlgNorm=0, Account='101.3', InvNum='77' WHERE OfcKey=%4")
           .arg(charged).arg(gone).arg(leaving).arg(card));
  OpenMarked({card, charged, gone, leaving});
  auto run = Runner(0, "1.5");
  run->Run();
  EXPECT_EQ(Counters(*run), QStringLiteral("4/2/1/1"));
  EXPECT_EQ(run->eMsg->text(), U("Операция выполнена успешно."));
  // A disabled break button is the sign of a finished run; the menu test below polls the same
  // state to know when it may close the window.
  EXPECT_FALSE(run->BtnBreak->isEnabled());
  // Wear follows the cost by the same coefficient: 1000 to 1500 and 200 to 300. Here concat_ws
  // skips NULL columns instead of leaving an empty place, so a column that was not filled shortens
  // the text and fails the comparison.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws(':',FlgDir,DocCode,DocNum,DocComm,DbCost,DbLoss,KrCost,KrLoss,Kft,DbAmrNorm,KrAmrNorm,"
                                  "DbAccount,KrAccount,KrInvNum,DbBudCode) FROM MFMove WHERE OfcCode=%1").arg(card)),
            U("2:%1:П-1:Переоценка:1000.0000:200.0000:1500.0000:300.0000:1.5:10.000:10.000:101.3:101.3:77:5").arg(Doc));
  // In card number order: the revalued card, the two left alone at 100/10, and the one leaving in
  // the month at 150/15.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Cost||'/'||Loss, ',' ORDER BY OfcNum) FROM MFCard")),
            QStringLiteral("1500.0000/300.0000,100.0000/10.0000,100.0000/10.0000,150.0000/15.0000"));
}

// Sum, kopecks and full wear on their cards; a card without kopecks is skipped and not counted.
TEST_F(ReValueTest, OtherModesOnTheirCards) {
  // Card is the expected state as cost/wear/norm/norm flag. Wear is scaled by the coefficient as
  // rounded to four places: 100.40 * 0.996 = 99.9984, where the exact ratio 200 / 200.80 would
  // have given 100. For the sum, 40 * 1.25 = 50. Full wear leaves both amounts alone and changes
  // the norm and its flag.
  struct Row {
    const char* Name;
    int Mode;
    const char* Amount;
    const char* Cost;
    const char* Loss;
    const char* Counters;
    const char* Card;
  } rows[] = {
      {"sum", 1, "100", "400", "40", "1/1/0/0", "500.0000/50.0000/0.000/0"},
      {"sum on no cost", 1, "100", "0", "0", "1/1/0/0", "100.0000/0.0000/0.000/0"},
      {"kopecks", 2, "0", "200.80", "100.40", "1/1/0/0", "200.0000/99.9984/0.000/0"},
      {"no kopecks", 2, "0", "1234.00", "10", "1/0/0/0", "1234.0000/10.0000/0.000/0"},
      {"full wear", 3, "0", "700", "100", "1/1/0/0", "700.0000/100.0000/1200.000/1"},
  };
  for (const Row& r : rows) {
    // Each row starts with empty tables, so card number 1 can be used again and the queries below
    // need no WHERE to find their single row.
    Exec(QStringLiteral("TRUNCATE MFCard, MFMove"));
    const int card = AddCard(1, "Станок", r.Cost, r.Loss);
    OpenMarked({card});
    auto run = Runner(r.Mode, r.Amount);
    run->Run();
    EXPECT_EQ(Counters(*run), QLatin1String(r.Counters)) << r.Name;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost||'/'||Loss||'/'||AmrNorm||'/'||FlgNorm FROM MFCard")), QLatin1String(r.Card)) << r.Name;
    // Full wear puts the norm 1200 on both sides of the movement line and the coefficient 1, as
    // the amounts do not move. The other modes leave the card's norm at 0.
    if (r.Mode == 3) {
      EXPECT_EQ(Scalar(QStringLiteral("SELECT DbAmrNorm||'/'||KrAmrNorm||'/'||KrFlgNorm||'/'||Kft FROM MFMove")), QStringLiteral("1200.000/1200.000/1/1"));
    }
  }
}

// "Прервать" pressed while the first card runs: the second card is never touched.
TEST_F(ReValueTest, BreakStopsBeforeTheNextCard) {
  const int a = AddCard(1, "a", "100"), b = AddCard(2, "b", "100");
  OpenMarked({a, b});
  auto run = Runner(0, "2");
  // Queued before Run(), the click can be delivered only when the run lets events through. It
  // arrives while the first card is being worked on; that card is finished, and the request takes
  // effect before the next. Using the button as context drops the timer should the button be
  // destroyed first.
  QTimer::singleShot(0, run->BtnBreak, [&] { QTest::mouseClick(run->BtnBreak, Qt::LeftButton); });
  run->show();
  run->Run();
  // The total is the number of marks, so it stays 2 although one card was done.
  EXPECT_EQ(Counters(*run), QStringLiteral("2/1/0/0"));
  EXPECT_EQ(run->eMsg->text(), U("Операция прервана."));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Cost::text, ',' ORDER BY OfcNum) FROM MFCard")), QStringLiteral("200.0000,100.0000"));
}

// The later lines are rescaled with the card; when the rescale fails the card keeps everything.
TEST_F(ReValueTest, LaterLinesAreRescaledInTheCardsTransaction) {
  const int card = AddCard(1, "a", "100", "10");
  // The last argument puts this card in centre 7, outside the ones the user may change; it serves
  // the final check of the test.
  const int other = AddCard(2, "Чужой", "100", "10", 0, "04", 7);
  // Two equal lines that differ in date, one in the calculation month and one before it. The
  // difference in what happens to them shows where the rescale begins.
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DocDate, DbCost, DbLoss, KrCost, KrLoss) VALUES"
                      " (%1, 2, '2026-02-05', 100, 10, 100, 10), (%1, 2, '2026-01-20', 100, 10, 100, 10)").arg(card));
  OpenMarked({card});
  // The trigger fires on UPDATE and not on INSERT, so the run can write its own line and fails
  // when it comes to rescale the later one. That is the point where a half-finished card would
  // show.
  Exec(QStringLiteral("CREATE OR REPLACE FUNCTION fail_rescale() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                      "CREATE TRIGGER fail_rescale BEFORE UPDATE ON MFMove FOR EACH ROW EXECUTE FUNCTION fail_rescale()"));
  EXPECT_ANY_THROW(Runner(1, "50", true)->Run());
  const QString lines = QStringLiteral("SELECT string_agg(concat_ws('/',DbCost,DbLoss,KrCost,KrLoss), ',' ORDER BY DocDate) FROM MFMove");
  // Still two lines: the one the run had inserted is gone with the failed transaction, and the
  // card's cost below is unchanged too.
  EXPECT_EQ(Scalar(lines), QStringLiteral("100.0000/10.0000/100.0000/10.0000,100.0000/10.0000/100.0000/10.0000"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM MFCard WHERE OfcKey=%1").arg(card)), QStringLiteral("100.0000"));
  Exec(QStringLiteral("DROP TRIGGER fail_rescale ON MFMove"));
  auto run = Runner(1, "50", true);
  run->Run();
  // Adding 50 to 100 gives the coefficient 1.5, so wear goes from 10 to 15. In date order: the
  // January line is untouched, the line of 5 February has all four amounts rescaled, and the run's
  // own line goes from 100/10 to 150/15. The 5 February line is rescaled although the document is
  // dated the 10th, so the document's day is not the limit.
  EXPECT_EQ(Scalar(lines), QStringLiteral("100.0000/10.0000/100.0000/10.0000,150.0000/15.0000/150.0000/15.0000,"
                                          "100.0000/10.0000/150.0000/15.0000"));
  // A card of a centre the user may not change is neither revalued nor counted.
  TReValueParams p;
  p.Mode = 0;
  p.DocKey = Doc;
  p.Amount = C("2");
  // Called without the window, whose counters would merely show that nothing was added; the result
  // None tells that the card was passed over.
  EXPECT_EQ(ReValueCard(p, other, C("100")), TReValueResult::None);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM MFCard WHERE OfcKey=%1").arg(other)), QStringLiteral("100.0000"));
}

// Four lines, each but one missing a condition: 100 to 100 changes nothing, the line with FlgDir 1
// is of another kind, and the January line with 90 to 100 is before the period. What is left is
// 100 to 120 on 6 February. An empty list of cards must give an empty list of lines.
TEST_F(ReValueTest, PreCheckFindsLaterLinesThatChangeAmounts) {
  const int card = AddCard(1, "a", "100");
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DocDate, DbCost, KrCost) VALUES (%1, 2, '2026-02-05', 100, 100),"
                      " (%1, 2, '2026-02-06', 100, 120), (%1, 1, '2026-02-07', 0, 100), (%1, 2, '2026-01-07', 90, 100)").arg(card));
  const QList<int> lines = LaterChangingLines({card});
  EXPECT_EQ(lines.size(), 1);
  // value(0) yields 0 for an empty list, so a miss shows as a failed comparison and not as an
  // access out of range.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KrCost FROM MFMove WHERE i_key=%1").arg(lines.value(0))), QStringLiteral("120.0000"));
  EXPECT_TRUE(LaterChangingLines({}).isEmpty());
}

// The dialog's kinds switch the amount's caption and lock it; the picture for the docs.
TEST_F(ReValueTest, ReValueDialogModes) {
  TFormReValue form;
  form.SetModeAndRecord(actView, nullptr);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.BtnOk->isVisible());
  EXPECT_EQ(form.BtnOk->text(), U("Применить"));
  // Kind 0 comes last on purpose: it leaves the amount field enabled and the dialog in coefficient
  // mode for the typing below.
  struct Row {
    int Index;
    const char* Label;
    bool Enabled;
  } rows[] = {{1, "Сумма", true}, {2, "Сумма", false}, {3, "Сумма", false}, {0, "Коэффициент", true}};
  for (const Row& r : rows) {
    // A radio button reacts on its indicator and text, not on its whole width, so the click goes
    // four pixels from the left edge at half height; the centre of a wide button could miss.
    QTest::mouseClick(form.rgItems[r.Index], Qt::LeftButton, {}, QPoint(4, form.rgItems[r.Index]->height() / 2));
    EXPECT_EQ(form.TypeIndex(), r.Index);
    EXPECT_EQ(form.lSumm->text(), U(r.Label)) << r.Index;
    EXPECT_EQ(form.eSum->isEnabled(), r.Enabled) << r.Index;
    EXPECT_EQ(form.eMove->isEnabled(), r.Enabled) << r.Index;
  }
  // The amount is typed with a decimal comma and read back as 1.25. Text that is no number must
  // fail ValidateRecord, and a valid amount is put back before the picture is taken.
  form.eSum->setText(QStringLiteral("1,25"));
  EXPECT_EQ(form.Amount(), C("1.25"));
  form.eSum->setText(QStringLiteral("abc"));
  EXPECT_FALSE(form.ValidateRecord());
  form.eSum->setText(QStringLiteral("1,5"));
  form.eMove->setChecked(true);
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/FormReValue.png")));
}

// Only the wear tick passes; no tick is refused; an unticked editor is optional again.
TEST_F(ReValueTest, CardsDialogNeedsATick) {
  const int card = AddCard(1, "Станок", "100", "25");
  TMFCardRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(card)));
  std::unique_ptr<TFormCards> form(TChildFormAvto::CreateForRecord<TFormCards>(nullptr, actChange, &rec));
  form->ShowDocument(Doc);
  form->ELoss->setText(QStringLiteral("25"));
  // The rows share one form and their order matters: the first needs it without a tick, and the
  // tick set by the second stays on for the checks after the loop.
  struct Row {
    const char* Name;
    QCheckBox* Tick;
    bool Accepted;
    const char* Message;
  } rows[] = {{"none", nullptr, false, "Нет отмеченных"}, {"wear only", form->LLoss, true, nullptr}};
  for (const Row& r : rows) {
    if (r.Tick) r.Tick->setChecked(true);
    amb::test::ScriptedPrompter prompter;
    if (r.Message) prompter.Answer(IDOK);
    bool stayedOpen = false;
    // The handler has to be registered before ShowModal, which does not return while the window is
    // open. A refused OK leaves the window visible, and it is then cancelled, or the modal loop
    // would have no end.
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormCards*>(W);
      QTest::mouseClick(f->BtnOk, Qt::LeftButton);
      stayedOpen = f->isVisible();
      if (stayedOpen) f->BtnCancel->click();
    });
    const bool ok = form->ShowModal() == mrOk;
    EXPECT_EQ(ok, r.Accepted) << r.Name;
    EXPECT_EQ(stayedOpen, !r.Accepted) << r.Name;
    EXPECT_EQ(prompter.Texts(), r.Message ? QStringList{U(r.Message)} : QStringList()) << r.Name;
  }
  EXPECT_EQ(form->TickedColumns(), QStringList{QStringLiteral("Loss")});
  // The card's wear is 25 of 100, and the field holds a percentage, here 25.
  EXPECT_DOUBLE_EQ(form->LossPercent(), 25);
  // Required follows the tick at the moment SetChecking(true) is called, which is why it is called
  // again after the tick is removed.
  form->LSbdCode->setChecked(true);
  form->SetChecking(true);
  EXPECT_TRUE(form->ESbdCode->Required);
  form->LSbdCode->setChecked(false);
  form->SetChecking(true);
  EXPECT_FALSE(form->ESbdCode->Required);
  form->SetChecking(false);
  form->LSbdCode->setChecked(true);
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/FormCards.png")));
}


// "Переоценка" from the card file's menu: with "Переоценка движения" a later line that changes
// sums stops it and is shown; without it the run window revalues the current card.
TEST_F(ReValueTest, RevaluationFromTheCardFileMenu) {
  InstallCardFileUtilities();
  const int card = AddCard(1, "Станок", "1000", "200");
  // A line of 5 February taking the cost from 900 to 1000: one that LaterChangingLines would
  // report for this card.
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DocDate, DbCost, KrCost) VALUES (%1, 2, '2026-02-05', 900, 1000)").arg(card));
  OpenMarked({});
  ASSERT_TRUE(List->nRevalue->isVisible());
  // Registers the answer and returns at once. It must come before the menu command is triggered,
  // because trigger() stays inside the dialog's modal loop until the answer closes it.
  const auto answerDialog = [this](bool Movements) {
    amb::test::onModal([this, Movements](QWidget* W) {
      auto* form = qobject_cast<TFormReValue*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      form->ShowDocument(Doc);
      form->SetTypeIndex(0);
      form->eSum->setText(QStringLiteral("1,5"));
      form->eMove->setChecked(Movements);
      QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    });
  };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  answerDialog(true);
  QString shown;
  // The second handler in the queue: the first answers the dialog, this one takes the window shown
  // after the refusal, records its class and closes it.
  amb::test::onModal([&](QWidget* W) {
    shown = W->metaObject()->className();
    W->close();
  });
  List->nRevalue->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Переоценка невозможна. Есть документы движения с изменениями сумм/норм")});
  EXPECT_EQ(shown, QStringLiteral("TGridMove"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM MFCard")), QStringLiteral("1000.0000"));
  // The same offending line is still there; with the movements left out it no longer stops the
  // revaluation.
  answerDialog(false);
  QString counters;
  amb::test::onModal([&](QWidget* W) {
    auto* run = qobject_cast<TFormReValPr*>(W);
    ASSERT_NE(run, nullptr) << W->metaObject()->className();
    // The run starts once the window shows; the window is closed when it has ended.
    auto* timer = new QTimer(run);
    // run is captured by value because the handler's local variable is gone when the timer fires,
    // while counters belongs to the test. The tick waits until the break button is disabled, and
    // the check for non-empty counters keeps a further tick from clicking close twice.
    QObject::connect(timer, &QTimer::timeout, run, [&, run] {
      if (run->BtnBreak->isEnabled() || !counters.isEmpty()) return;
      counters = Counters(*run) + QLatin1Char('|') + run->eMsg->text();
      QTest::mouseClick(run->BtnClose, Qt::LeftButton);
    });
    timer->start(10);
  });
  List->nRevalue->trigger();
  EXPECT_EQ(counters, U("1/1/0/0|Операция выполнена успешно."));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost||'/'||Loss FROM MFCard")), QStringLiteral("1500.0000/300.0000"));
  // The hooks are static and outlive the test, so they are cleared for the tests that follow.
  AssetsCardFileHooks::ChooseMoveDoc = nullptr;
  AssetsCardFileHooks::AskMassChange = nullptr;
  AssetsCardFileHooks::RevalueCards = nullptr;
}


// "Изменение выделенных..." from the card file's menu: the dialog offers the current card's wear
// in percent; half the cost on both marked cards, under the chosen document.
TEST_F(ReValueTest, MassChangeFromTheCardFileMenu) {
  InstallCardFileUtilities();
  const int a = AddCard(1, "a", "200", "50"), b = AddCard(2, "b", "300", "0");
  OpenMarked({a, b});
  // Marking left card b current; the dialog takes its proposal from the current row, so the test
  // goes back to a, whose wear of 50 on 200 is the expected 25 percent.
  ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(a), 0));
  QString offered;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormCards*>(W);
    ASSERT_NE(form, nullptr) << W->metaObject()->className();
    offered = form->ELoss->text();
    form->ShowDocument(Doc);
    form->LLoss->setChecked(true);
    form->ELoss->setText(QStringLiteral("50"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  List->NChgSel->trigger();
  EXPECT_EQ(offered, QStringLiteral("25"));
  // 50 percent is applied to each card's own cost: 200 gives 100 and 300 gives 150.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Loss::text, ',' ORDER BY OfcNum) FROM MFCard")), QStringLiteral("100.0000,150.0000"));
  // Each card gets a line under the chosen document with its wear before and after, 50 to 100 and
  // 0 to 150. arg() replaces both %1 with the same document key.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DocCode||':'||DbLoss||':'||KrLoss, ',' ORDER BY OfcCode) FROM MFMove")),
            QStringLiteral("%1:50.0000:100.0000,%1:0.0000:150.0000").arg(Doc));
  // A completed change removes the marks, so a repeated command would not act on the same
  // selection again.
  EXPECT_EQ(List->DataGrid()->SelectedRows().Count(), 0);
  AssetsCardFileHooks::ChooseMoveDoc = nullptr;
  AssetsCardFileHooks::AskMassChange = nullptr;
  AssetsCardFileHooks::RevalueCards = nullptr;
}

}  // namespace
