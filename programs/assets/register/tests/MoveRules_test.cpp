// The movement rules on the real test cluster: lines move their cards and roll back in one
// transaction each.
#include "AssetsFixture.h"

#include "AmbError.h"
#include "MfRec.h"
#include "MoveRules.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"

#include <QtWidgets/QMessageBox>

namespace {

using namespace assetstest;

// The helpers build a document, start a line from it, and write or roll back that line through the
// movement rules; the card is then read back by SQL. The Kr fields hold the state a line brings to
// the card, the Db fields the state it found. The tests use action 1 for a receipt, 51 for a
// transfer and 61 for a write-off, with document kinds 1, 2 and 3.
class MoveRulesTest : public AssetsTest {
protected:
  // A document of kind FlgDir in the month Period ("2026-02-01"), dated Date.
  int AddDoc(int FlgDir, const char* Period, const char* Date, const char* Exit = nullptr, int Reg = 20) {
    // %1 serves both the kind and the document number. The two-argument arg then fills %2 with
    // Date and %3 with Period, matching the columns DocDate and DocMY. Without Exit the bare word
    // NULL goes in, unquoted. Returns the new document's key.
    return Scalar(QStringLiteral("INSERT INTO MfMoveDoc (FlgDir, DocNum, DocDate, DocMY, ExitMY, Reg, BudCode, Place, Plan_Id, MTCode)"
                                 " VALUES (%1, 'Д%1', '%2', '%3', %4, %5, 5, '04', 'P1', 4101) RETURNING i_key")
                      .arg(FlgDir).arg(QLatin1String(Date), QLatin1String(Period))
                      .arg(Exit ? QStringLiteral("'%1'").arg(QLatin1String(Exit)) : QStringLiteral("NULL"))
                      .arg(Reg))
        .toInt();
  }
  // A line of the document as the line window starts it: filled from the document, the card's
  // state on both sides for a transfer or write-off.
  std::unique_ptr<TMFMoveRec> NewLine(int Action, int Doc, int Card = 0) {
    auto line = std::make_unique<TMFMoveRec>();
    line->ClearValues();
    TMFMoveDocRec doc;
    EXPECT_TRUE(doc.ReadByKey(Variant(Doc)));
    InitMoveFromDoc(Action, doc, *line);
    // A receipt has no card yet, so Card stays 0 and the card's state is not copied. For other
    // lines the copy comes after the document's values have been set.
    if (Card != 0) {
      TMFCardRec card;
      EXPECT_TRUE(card.ReadByKey(Variant(Card)));
      MoveFromCard(card, *line);
    }
    return line;
  }
  // Sets the new state of the card, to be called after NewLine, which would otherwise overwrite it
  // with the card's present values. Sums are passed as text, so they do not go through floating
  // point.
  static void SetKr(TFldsRec& Line, const char* Cost, const char* Loss, int Emp) {
    Line.FieldByName(QStringLiteral("KrCost"))->SetAsString(QLatin1String(Cost));
    Line.FieldByName(QStringLiteral("KrLoss"))->SetAsString(QLatin1String(Loss));
    Line.FieldByName(QStringLiteral("KrEmpCode"))->SetAsInteger(Emp);
  }
  // Saves a line through WriteMoveLine with a fresh card record and plan P1. Exit is an ISO date
  // for a write-off; left out, ExitMY keeps its default. The result is false when the rules refuse
  // the line, while a database error comes out as an exception.
  bool Write(int Action, TTableRec& Line, const char* Exit = nullptr) {
    TMFCardRec card;
    TMoveWrite w;
    w.Action = Action;
    w.DocPlan = QStringLiteral("P1");
    if (Exit) w.ExitMY = TDateTime::FromDate(QDate::fromString(QLatin1String(Exit), Qt::ISODate));
    return WriteMoveLine(w, Line, card);
  }
  // The line is read again by its key, and the card is found through the line's OfcCode, so the
  // rollback works from stored values and not from a record a test still holds.
  bool RollBack(int LineKey) {
    TMFMoveRec line;
    EXPECT_TRUE(line.ReadByKey(Variant(LineKey)));
    TMFCardRec card;
    card.ReadByKey(Variant(FieldIntOf(line, QStringLiteral("OfcCode"))));
    return RollBackMoveLine(line, card);
  }
  // concat_ws skips NULL values together with their separator, so an empty column shortens the
  // result: a card without an exit month gives four parts where five columns were asked for.
  QString Card(int Key, const char* Columns) {
    return Scalar(QStringLiteral("SELECT concat_ws('|', %1) FROM MFCard WHERE OfcKey=%2").arg(QLatin1String(Columns)).arg(Key));
  }
  static int Key(const TFldsRec& Rec) { return FieldIntOf(Rec, QStringLiteral("i_key")); }
};

TEST_F(MoveRulesTest, ReceiptTransfersWriteOffThenRollBacksOneByOne) {
  const int docIn = AddDoc(1, "2026-01-01", "2026-01-15");
  auto in = NewLine(1, docIn);
  in->FieldByName(QStringLiteral("Name"))->SetAsString(U("Станок"));
  SetKr(*in, "1000", "100", 4001);
  // The window stores a new line as it opens; its rows hang on minus its key until the save.
  ASSERT_TRUE(in->Insert());
  // The key is kept because the receipt is rolled back by it at the very end, after the later
  // lines.
  const int inKey = Key(*in);
  // The characteristics and the metal are stored under minus the line's key, as no card exists
  // yet. The save must move them to the new card.
  Exec(QStringLiteral("INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 1, 'Чугун');"
                      "INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, 3, 1.5)").arg(-inKey));
  ASSERT_TRUE(Write(1, *in));
  // The save creates the card and puts its key into the line.
  const int card = FieldIntOf(*in, QStringLiteral("OfcCode"));
  ASSERT_NE(card, 0);
  // The incoming wear of 100 lands in both Loss and BegLoss; plan, centre and place come from the
  // document.
  EXPECT_EQ(Card(card, "Name, Cost, Loss, BegLoss, EmpCode, Plan_Id, Reg, Place"),
            U("Станок|1000.0000|100.0000|100.0000|4001|P1|20|04"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCardLst WHERE OfcCode=%1").arg(card)), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFDragMet WHERE CardKey=%1").arg(card)), QStringLiteral("1"));
  // No row may stay behind under a negative key.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCardLst WHERE OfcCode<0")), QStringLiteral("0"));

  // The line is built from the card as it stands now, so its Db side keeps 1000, 100 and employee
  // 4001. The rollback further down depends on that.
  auto t1 = NewLine(51, AddDoc(2, "2026-02-01", "2026-02-10"), card);
  SetKr(*t1, "1200", "150", 4002);
  ASSERT_TRUE(Write(51, *t1));
  EXPECT_EQ(Card(card, "Cost, Loss, EmpCode"), QStringLiteral("1200.0000|150.0000|4002"));
  auto t2 = NewLine(51, AddDoc(2, "2026-03-01", "2026-03-10"), card);
  SetKr(*t2, "1300", "220", 4001);
  ASSERT_TRUE(Write(51, *t2));
  // The card's wear grew by a charge before the write-off: the line keeps it on its Db side.
  Exec(QStringLiteral("UPDATE MFCard SET Loss=260 WHERE OfcKey=%1").arg(card));
  // Built after the wear was raised to 260, so that the line takes over 260 and not the 220 of the
  // second transfer.
  auto out = NewLine(61, AddDoc(3, "2026-04-01", "2026-04-05", "2026-04-01"), card);
  ASSERT_TRUE(Write(61, *out, "2026-04-01"));
  EXPECT_EQ(Card(card, "FlgExit, ExitMY::date, Loss"), QStringLiteral("1|2026-04-01|260.0000"));

  struct Step {
    int Line;
    const char* Expected;  // Cost|Loss|EmpCode|FlgExit|ExitMY
  };
  // Lines are undone from the latest back. Undoing the write-off clears the exit and keeps the
  // wear of 260; undoing the second transfer returns to 1200 and 150, so the charge of 40 made
  // after it goes too; undoing the first gives 1000 and 100. ExitMY is NULL in these states, hence
  // four parts.
  const Step steps[] = {{Key(*out), "1300.0000|260.0000|4001|0"},
                        {Key(*t2), "1200.0000|150.0000|4002|0"},
                        {Key(*t1), "1000.0000|100.0000|4001|0"}};
  for (const Step& s : steps) {
    ASSERT_TRUE(RollBack(s.Line)) << s.Line;
    EXPECT_EQ(Card(card, "Cost, Loss, EmpCode, FlgExit, ExitMY::date"), QLatin1String(s.Expected)) << "after rolling back " << s.Line;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove WHERE i_key=%1").arg(s.Line)), QStringLiteral("0"));
  }
  // The receipt created the card, so rolling it back removes the card as well as the line.
  ASSERT_TRUE(RollBack(inKey));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCard WHERE OfcKey=%1").arg(card)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("0"));
}

TEST_F(MoveRulesTest, RollingBackBeforeAWriteOffTakesItsExitMonthAndEntriesGoWithTheLine) {
  const int card = AddCard(5, "Стол", "500", "50");
  // The receipt line is inserted by SQL to give the card a history with the same 500 and 50 that
  // it holds.
  Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocCode, DocMY, DocDate, KrCost, KrLoss, DbCost, DbLoss) VALUES"
                      " (1, %1, 0, '2026-01-01', '2026-01-10', 500, 50, 0, 0)").arg(card));
  auto t = NewLine(51, AddDoc(2, "2026-02-01", "2026-02-10"), card);
  SetKr(*t, "500", "60", 4002);
  ASSERT_TRUE(Write(51, *t));
  // The write-off document has the month January, earlier than the transfer's February, while its
  // exit month is March.
  const int outDoc = AddDoc(3, "2026-01-01", "2026-01-20", "2026-03-01");
  // The cost 510 and the wear 70 differ from the other lines on purpose, so that the result shows
  // which line a value came from. Direct SQL leaves the card itself unchanged at this point.
  Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocCode, DocMY, DocDate, KrCost, KrLoss, KrEmpCode) VALUES"
                      " (3, %1, %2, '2026-01-01', '2026-01-20', 510, 70, 4001)").arg(card).arg(outDoc));
  // An accounting entry is tied to the transfer line by table name and key; it must disappear with
  // the line.
  Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, HTable_Id, Doc_Id, HDoc_Id, sumprv) VALUES ('MFMove', 'MFMove', %1, %1, 60)")
           .arg(Key(*t)));
  ASSERT_TRUE(RollBack(Key(*t)));
  // Cost 510, employee 4001 and the exit month March come from the write-off that remains. The
  // wear returns to 50, the value from before the transfer, and not to the write-off's 70 or the
  // transfer's 60.
  EXPECT_EQ(Card(card, "Cost, Loss, EmpCode, FlgExit, ExitMY::date"), QStringLiteral("510.0000|50.0000|4001|1|2026-03-01"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1").arg(Key(*t))), QStringLiteral("0"));
}

TEST_F(MoveRulesTest, TheLatestLineOrdersByKindBeforeDates) {
  const int card = AddCard(1, "Шкаф", "100");
  // Inserts a bare line with just the fields that decide the order, and returns its key.
  const auto line = [&](int FlgDir, const char* Period, const char* Date) {
    return Scalar(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocMY, DocDate) VALUES (%1, %2, '%3', '%4') RETURNING i_key")
                      .arg(FlgDir).arg(card).arg(QLatin1String(Period), QLatin1String(Date)))
        .toInt();
  };
  const int in = line(1, "2026-01-01", "2026-01-10");
  EXPECT_TRUE(IsLastMove(in, card));
  const int moved = line(2, "2026-03-01", "2026-03-10");
  // The write-off is dated February, before the March transfer, and must still count as the
  // latest: kind 3 outranks kind 2 whatever the dates.
  const int out = line(3, "2026-02-01", "2026-02-01");
  struct Case {
    int Line;
    bool Last;
  };
  for (const Case& c : {Case{in, false}, Case{moved, false}, Case{out, true}}) EXPECT_EQ(IsLastMove(c.Line, card), c.Last) << c.Line;
}

TEST_F(MoveRulesTest, CardChoiceRefusals) {
  const int live = AddCard(1, "Живая", "100");
  const int gone = AddCard(2, "Выбывшая", "100");
  const int later = AddCard(3, "С поздним", "100");
  const int charged = AddCard(4, "С начислением", "100");
  // One obstacle per card, so that a refusal can have just one cause: a write-off, a transfer in
  // May, and a charge calculated for April.
  Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocMY) VALUES (3, %1, '2026-01-01'), (2, %2, '2026-05-01');"
                      "INSERT INTO MFLoss (OfcCode, LastMY, CalcMY) VALUES (%3, '2026-03-01', '2026-04-01')")
           .arg(gone).arg(later).arg(charged));
  struct Case {
    int Card;
    const char* Message;
  };
  const Case cases[] = {{live, ""},
                        {gone, "Нельзя добавить движение для выбывшей карточки!"},
                        {later, "Есть более поздние документы движения\rПоменяйте карточку"},
                        {charged, "У выбранной карточки есть более позднее начисление амортизации!"}};
  // The question is asked for February 2026, so May and April are later than the document. The
  // written-off card is refused although its line is from January. An empty text means that the
  // card may be chosen.
  for (const Case& c : cases)
    EXPECT_EQ(CardChoiceRefusal(c.Card, TDateTime::EncodeDate(2026, 2, 1)), U(c.Message)) << c.Card;
}

TEST_F(MoveRulesTest, SaveChecksOfWearAndTerm) {
  TMFMoveRec line;
  struct LossCase {
    const char* Loss;
    bool Refused;
  };
  // Wear equal to the cost is accepted: 1000.00 against 1000.00 passes, and one hundredth more is
  // refused.
  for (const LossCase& c : {LossCase{"1000.00", false}, LossCase{"1000.01", true}, LossCase{"0", false}}) {
    line.FieldByName(QStringLiteral("KrCost"))->SetAsString(QStringLiteral("1000.00"));
    line.FieldByName(QStringLiteral("KrLoss"))->SetAsString(QLatin1String(c.Loss));
    EXPECT_EQ(LossExceedsCost(line), c.Refused) << c.Loss;
  }
  struct TermCase {
    int Months, Beg, End;
    bool Refused;
  };
  // The bounds are in years and the term in months: 5 to 7 years allow 60 to 84 months, both ends
  // included, so 59 and 85 are refused. With an end of 0 there is no upper limit here, and 200
  // passes.
  for (const TermCase& c : {TermCase{60, 5, 7, false}, TermCase{84, 5, 7, false}, TermCase{59, 5, 7, true},
                            TermCase{85, 5, 7, true}, TermCase{200, 5, 0, false}})
    EXPECT_EQ(!TermRefusal(c.Months, c.Beg, c.End).isEmpty(), c.Refused) << c.Months << " " << c.Beg << "-" << c.End;
  EXPECT_EQ(TermRefusal(59, 5, 7), U("Количество месяцев выходит за диапазон (с 60 по 84)"));
}

TEST_F(MoveRulesTest, AFailedLineWriteLeavesCardAndLineAsTheyWere) {
  const int card = AddCard(1, "Станок", "1000", "100");
  auto t = NewLine(51, AddDoc(2, "2026-02-01", "2026-02-10"), card);
  // The line is stored first so that the save below updates it, since the trigger fires on UPDATE.
  // The new values are set after this insert, so the stored row still holds the cost 1000.
  ASSERT_TRUE(t->Insert());
  SetKr(*t, "1500", "100", 4002);
  // The line's statement fails after the card was written.
  Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'отказ'; END $$;"
                      "CREATE TRIGGER t_fail BEFORE UPDATE ON MFMove FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  // The database error must reach the caller, and the card's change made before it must be undone
  // with the transaction.
  EXPECT_ANY_THROW(Write(51, *t));
  // The trigger goes first because it depends on the function. Both are removed before the checks,
  // so that they cannot disturb later tests.
  Exec(QStringLiteral("DROP TRIGGER t_fail ON MFMove; DROP FUNCTION t_fail()"));
  // The card was created without an employee, so the NULL in EmpCode leaves two parts. A third
  // part, 4002, would show that the card's update survived.
  EXPECT_EQ(Card(card, "Cost, Loss, EmpCode"), QStringLiteral("1000.0000|100.0000"));
  // The line too keeps its state from the insert: the cost is 1000, not 1500, and KrEmpCode is
  // still NULL and so is skipped.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', OfcCode, KrCost, KrEmpCode) FROM MFMove WHERE i_key=%1").arg(Key(*t))),
            QStringLiteral("%1|1000.0000").arg(card));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("1"));
}

TEST_F(MoveRulesTest, ALineSaveIsRefusedInsideItsTransactionWhenTheCardMovedMeanwhile) {
  const int card = AddCard(1, "Станок", "1000");
  auto t = NewLine(51, AddDoc(2, "2026-02-01", "2026-02-10"), card);
  SetKr(*t, "1500", "0", 4002);
  // Another workstation wrote a later line after this window chose the card.
  Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocMY) VALUES (2, %1, '2026-03-01')").arg(card));
  amb::test::ScriptedPrompter prompter;
  // The answer is given before the save, which shows the refusal as a message and waits for it.
  prompter.Answer(IDOK);
  // A refusal by the rules is an ordinary false, unlike the exception of a failed statement. The
  // later line is from March, the document from February.
  EXPECT_FALSE(Write(51, *t));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Есть более поздние документы движения\rПоменяйте карточку")});
  EXPECT_EQ(Card(card, "Cost"), QStringLiteral("1000.0000"));
}

TEST_F(MoveRulesTest, CopiesOfAReceiptLineNumberOnAndTakeTheCharacteristics) {
  const int doc = AddDoc(1, "2026-01-01", "2026-01-15");
  auto in = NewLine(1, doc);
  in->FieldByName(QStringLiteral("Name"))->SetAsString(U("Кресло"));
  in->FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(40);
  SetKr(*in, "300", "0", 4001);
  // This line was not inserted beforehand, so the save itself has to store it as well as create
  // the card.
  ASSERT_TRUE(Write(1, *in));
  const int source = FieldIntOf(*in, QStringLiteral("OfcCode"));
  Exec(QStringLiteral("INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 1, 'Кожа'), (%1, 2, 'Черное')").arg(source));
  // Numbering goes on from the source's number: n starts at 40 and is raised before it is used,
  // giving 41, 42 and 43.
  int n = FieldIntOf(*in, QStringLiteral("OfcNum"));
  for (int i = 0; i < 3; ++i) {
    in->FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(++n);
    // A new card record per copy, so that nothing is carried over from the previous one. The line
    // record is reused with the next number.
    TMFCardRec copy;
    ASSERT_TRUE(CopyReceiptLine(*in, copy, source, QStringLiteral("04"), QStringLiteral("P1")));
  }
  // For each copied card the inner query joins its characteristics in NN order, so a missing,
  // doubled or reordered row would change the text. The source card is left out.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(c.OfcNum || ':' || (SELECT string_agg(l.Name1, ',' ORDER BY l.NN) FROM MFCardLst l"
                                  " WHERE l.OfcCode=c.OfcKey), ' ' ORDER BY c.OfcNum) FROM MFCard c WHERE c.OfcKey<>%1")
                       .arg(source)),
            U("41:Кожа,Черное 42:Кожа,Черное 43:Кожа,Черное"));
  // The source and three copies give four lines with four different cards, all on the same
  // document.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(DISTINCT OfcCode) FROM MFMove WHERE DocCode=%1").arg(doc)), QStringLiteral("4"));
}

TEST_F(MoveRulesTest, MarkedRollBackStopsAtAnotherCentre) {
  // Puts a card and a transfer line on a document of the centre Reg and returns the line's key.
  // The centre is the one thing besides the card number that differs between the calls.
  const auto cardWithLine = [&](int Num, int Reg) {
    const int card = AddCard(Num, "Карта", "100");
    const int doc = AddDoc(2, "2026-02-01", "2026-02-10", nullptr, Reg);
    return Scalar(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocCode, DocMY, DocDate, DbCost, DbLoss, KrCost) VALUES"
                                 " (2, %1, %2, '2026-02-01', '2026-02-10', 90, 5, 100) RETURNING i_key")
                      .arg(card).arg(doc))
        .toInt();
  };
  const int own = cardWithLine(1, 20);
  const int other = cardWithLine(2, 7);
  const int after = cardWithLine(3, 20);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The result is the number of lines rolled back. The first belongs to centre 20 and goes; the
  // second belongs to centre 7 and ends the run with one message, so the third stays although its
  // centre is 20. What was done before the stop is kept.
  EXPECT_EQ(RollBackMarkedLines({own, other, after}), 1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не ваш ЦОУ")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(i_key::text, ',' ORDER BY i_key) FROM MFMove")),
            QStringLiteral("%1,%2").arg(other).arg(after));
}

}  // namespace
