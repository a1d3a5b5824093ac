/*
 * Keeps stock cards in step with their lines by running whole-set SQL on the caller's query. One
 * pair of text builders produces the movements of a set of cards, and the recalculation nets them
 * per card and adds them to the opening balance. The cleanup routines delete empty cards and fold
 * duplicates into one. Each of these three locks its cards before it reads the balances or lines
 * it acts on, inside one transaction. Work tables mark their row kinds in the NN column, so the
 * order of the steps matters.
 */
#include "StorCardRoutines.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhAccTransfer.h"
#include "BuhPosting.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QStringList>

namespace {

// The one query object serves every step, so the result of the step before is closed first.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

const QString kDupCards = QStringLiteral("tmp_DupCards");

// The attributes that make a card, on alias "Card" with its card file "Def".
QString CardIdentity() {
  // Used as a PARTITION BY list, where nulls compare equal, so two cards that both lack an account
  // can still match. Pack size and price are compared at two decimals: 12.341 and 12.34 are the
  // same price. For card files with Cost 2 the price is replaced by 0, since it is an average that
  // differs between otherwise equal cards.
  return QStringLiteral("Card.DefCode,Card.NomCode,Card.RspCode,Card.SklCode,Card.Reg,Card.BudCode,NULLIF(Card.Cbc,''),Card.Plan_Id,"
                        "Card.Account,Card.PacCode,ROUND(COALESCE(Card.EdPac,0),2),"
                        "CASE WHEN COALESCE(Def.Cost,0)=2 THEN 0 ELSE ROUND(COALESCE(Card.Cost,0),2) END,COALESCE(Def.Cost,0)");
}

}  // namespace


QString SqlKeyListCond(const QString& Column, const QList<int>& Keys) {
  return Column + QStringLiteral(" = ANY(") + SqlIntArrayLiteral(Keys) + QLatin1Char(')');
}

// NN tells the rows apart: null for the caller's cards, 1 for the summed movements, 2 for the net
// change. Every column is nullable, so the caller can insert a bare KeyCard. Sums are rounded to
// the column scales only when they are stored here, after the adding up.
void CreateCardRecalcTable(TAmbQuery* Query, const QString& Table) {
  Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + Table + QStringLiteral("("),
               QStringLiteral("NN SMALLINT NULL, KeyCard INT NULL,"),
               QStringLiteral("SrcPac NUMERIC(28,3) NULL, SrcCnt NUMERIC(28,3) NULL, SrcSum NUMERIC(19,4) NULL,"),
               QStringLiteral("DstPac NUMERIC(28,3) NULL, DstCnt NUMERIC(28,3) NULL, DstSum NUMERIC(19,4) NULL)")});
}

namespace {

// A document without a date, or a card without one, sorts before every date.
QString MovementsWhere(const QString& DocCond) {
  // The comparison includes the rest date itself. With both dates missing, 1900-01-01 meets
  // 1900-01-01 and the line counts; an undated document against a card with a later rest date is
  // left out. The brackets around DocCond keep an OR inside it from bypassing the date test.
  QString where = QStringLiteral("WHERE COALESCE(Doc.DateReg,'1900-01-01') >= COALESCE(Crd.RestDate,'1900-01-01')");
  if (!DocCond.trimmed().isEmpty()) where += QStringLiteral(" AND (") + DocCond + QLatin1Char(')');
  return where;
}

}  // namespace

// Column names and order come from the first half, so both halves must list the same values in the
// same places. UNION ALL keeps lines that look identical, which a plain UNION would collapse. A
// card listed twice in Cards would have its lines returned twice.
QStringList CardLineMovementsSql(const QString& Cards, const QString& DocCond) {
  const QString where = MovementsWhere(DocCond);
  return {QStringLiteral("SELECT Crd.KeyCard,Lsn.DocCode,Doc.DateReg,COALESCE(Lsn.CPacSrc,0) SrcPac,COALESCE(Lsn.CntSrc,0) SrcCnt,COALESCE(Lsn.SumSrc,0) SrcSum,"),
          QStringLiteral("0::numeric DstPac,0::numeric DstCnt,0::numeric DstSum"),
          QStringLiteral("FROM ") + Cards + QStringLiteral(" Crd JOIN storlsn Lsn ON Lsn.CardSrc=Crd.KeyCard"),
          QStringLiteral("JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode"), where,
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT Crd.KeyCard,Lsn.DocCode,Doc.DateReg,0,0,0,COALESCE(Lsn.CntPac,0),COALESCE(Lsn.Cnt,0),COALESCE(Lsn.SumDst,0)"),
          QStringLiteral("FROM ") + Cards + QStringLiteral(" Crd JOIN storlsn Lsn ON Lsn.CardDst=Crd.KeyCard"),
          QStringLiteral("JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode"), where};
}

// Three issues of 2 and one receipt of 10 give the side rows (6, 0) and (0, 10), which the outer
// grouping turns into one row with 6 taken and 10 put in. A card without counted lines gives no
// row, so callers that need one per card must join outward.
QStringList CardMovementsSql(const QString& Cards, const QString& DocCond) {
  // Each side grouped by card where it is read, so the last grouping adds two short rows a card
  // instead of every line (the grouping of a year's lines spilled to disk).
  const QString where = MovementsWhere(DocCond);
  return {QStringLiteral("SELECT Side.KeyCard,SUM(Side.SrcPac) SrcPac,SUM(Side.SrcCnt) SrcCnt,SUM(Side.SrcSum) SrcSum,"),
          QStringLiteral("SUM(Side.DstPac) DstPac,SUM(Side.DstCnt) DstCnt,SUM(Side.DstSum) DstSum FROM ("),
          QStringLiteral("SELECT Crd.KeyCard,SUM(COALESCE(Lsn.CPacSrc,0)) SrcPac,SUM(COALESCE(Lsn.CntSrc,0)) SrcCnt,SUM(COALESCE(Lsn.SumSrc,0)) SrcSum,"),
          QStringLiteral("0::numeric DstPac,0::numeric DstCnt,0::numeric DstSum"),
          QStringLiteral("FROM ") + Cards + QStringLiteral(" Crd JOIN storlsn Lsn ON Lsn.CardSrc=Crd.KeyCard"),
          QStringLiteral("JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode"), where, QStringLiteral("GROUP BY Crd.KeyCard"),
          QStringLiteral("UNION ALL"),
          QStringLiteral("SELECT Crd.KeyCard,0,0,0,SUM(COALESCE(Lsn.CntPac,0)),SUM(COALESCE(Lsn.Cnt,0)),SUM(COALESCE(Lsn.SumDst,0))"),
          QStringLiteral("FROM ") + Cards + QStringLiteral(" Crd JOIN storlsn Lsn ON Lsn.CardDst=Crd.KeyCard"),
          QStringLiteral("JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode"), where, QStringLiteral("GROUP BY Crd.KeyCard"),
          QStringLiteral(") Side GROUP BY Side.KeyCard")};
}

// Works in four steps: lock the cards, store their movements as NN=1, store receipts minus issues
// as NN=2, then update storcard from the NN=2 rows. The table serves a single run, because NN=1
// rows left from an earlier one would be summed again.
void RecalcCardBalances(TAmbQuery* Query, const QString& T) {
  RunInTransaction(Query, [&] {
    Exec(Query, {QStringLiteral("SELECT 1 FROM storcard WHERE KeyCard IN (SELECT KeyCard FROM ") + T +
                 QStringLiteral(" WHERE NN IS NULL) FOR UPDATE")});
    // DISTINCT lets the caller list a card more than once without doubling its movements.
    Exec(Query, QStringList{QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (NN,KeyCard,SrcPac,SrcCnt,SrcSum,DstPac,DstCnt,DstSum)"),
                            QStringLiteral("SELECT 1,Mv.KeyCard,Mv.SrcPac,Mv.SrcCnt,Mv.SrcSum,Mv.DstPac,Mv.DstCnt,Mv.DstSum FROM (")}
                    << CardMovementsSql(QStringLiteral("(SELECT DISTINCT Tmp.KeyCard,Card.RestDate FROM ") + T +
                                        QStringLiteral(" Tmp JOIN storcard Card ON Card.KeyCard=Tmp.KeyCard WHERE Tmp.NN IS NULL)"))
                    << QStringLiteral(") Mv"));
    // The net change goes into the Src columns and may be negative. The outer join gives a card
    // without movements a row of zeros; without that row the update would pass it by and leave its
    // old current balance instead of the opening one.
    Exec(Query, {QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (NN,KeyCard,SrcPac,SrcCnt,SrcSum)"),
                 QStringLiteral("SELECT 2,Tmp.KeyCard,"),
                 QStringLiteral("COALESCE(SUM(Mov.DstPac),0)-COALESCE(SUM(Mov.SrcPac),0),"),
                 QStringLiteral("COALESCE(SUM(Mov.DstCnt),0)-COALESCE(SUM(Mov.SrcCnt),0),"),
                 QStringLiteral("COALESCE(SUM(Mov.DstSum),0)-COALESCE(SUM(Mov.SrcSum),0)"),
                 QStringLiteral("FROM (SELECT DISTINCT KeyCard FROM ") + T + QStringLiteral(" WHERE NN IS NULL) Tmp"),
                 QStringLiteral("LEFT OUTER JOIN ") + T + QStringLiteral(" Mov ON Mov.KeyCard=Tmp.KeyCard AND Mov.NN=1"),
                 QStringLiteral("GROUP BY Tmp.KeyCard")});
    // Spelled out as an expression because the right-hand sides of an UPDATE see the row as it was
    // before, so Dst.CntPac would still give the old count.
    const QString pac = QStringLiteral("(COALESCE(Dst.RestCntPac,0)+COALESCE(Src.SrcPac,0))");
    // With an opening 10 packs for 100, receipts of 5 for 80 and issues of 3 for 36, the net is 2
    // packs and 44, so the card gets 12 packs, a sum of 144 and, where Cost is 2, a price of
    // 12.00. Zero packs give price 0 and avoid the division. Other card files keep their price.
    Exec(Query, {QStringLiteral("UPDATE storcard Dst SET"),
                 QStringLiteral("Cnt=COALESCE(Dst.RestCnt,0)+COALESCE(Src.SrcCnt,0),"),
                 QStringLiteral("CntPac=") + pac + QLatin1Char(','),
                 QStringLiteral("Cost=CASE WHEN COALESCE((SELECT Def.Cost FROM storcarddef Def WHERE Def.KeyCard=Dst.DefCode),0)<>2 THEN Dst.Cost"),
                 QStringLiteral("  WHEN ") + pac + QStringLiteral("=0 THEN 0"),
                 QStringLiteral("  ELSE ROUND((COALESCE(Dst.RestSum,0)+COALESCE(Src.SrcSum,0))/") + pac + QStringLiteral(",2) END,"),
                 QStringLiteral("CurSum=ROUND(COALESCE(Dst.RestSum,0)+COALESCE(Src.SrcSum,0),2)"),
                 QStringLiteral("FROM ") + T + QStringLiteral(" Src"), QStringLiteral("WHERE Src.KeyCard=Dst.KeyCard AND Src.NN=2")});
  });
}

void DeleteEmptyCards(TAmbQuery* Query, const QString& Condition) {
  // The lock and the delete share this text, so both select by the same test. Missing balances
  // count as zero, and a negative one keeps the card. Condition is joined by a bare AND, so one
  // that contains OR has to bring its own brackets.
  QStringList empty{QStringLiteral("WHERE COALESCE(Dst.RestCnt,0)=0 AND COALESCE(Dst.Cnt,0)=0"),
                    QStringLiteral("AND COALESCE(Dst.RestSum,0)=0 AND COALESCE(Dst.CurSum,0)=0")};
  if (!Condition.trimmed().isEmpty()) empty << QStringLiteral("AND ") + Condition;
  // The empty cards are locked first, so a line being booked on one of them is committed before
  // the delete reads the lines.
  RunInTransaction(Query, [&] {
    Exec(Query, QStringList{QStringLiteral("SELECT 1 FROM storcard Dst")} << empty << QStringLiteral("FOR UPDATE"));
    Exec(Query, QStringList{QStringLiteral("DELETE FROM storcard Dst")}
                    << empty << QStringLiteral("AND NOT EXISTS (SELECT 1 FROM storlsn Lsn WHERE Lsn.CardSrc=Dst.KeyCard)")
                    << QStringLiteral("AND NOT EXISTS (SELECT 1 FROM storlsn Lsn WHERE Lsn.CardDst=Dst.KeyCard)"));
  });
}

// Works through pairs of kept and old card: find the pairs, lock all cards involved, sum each
// group, then move the lines and delete the old cards. Without duplicates the later statements
// match no rows.
void MergeDuplicateCards(TAmbQuery* Query, const QString& Condition, const QString& Extra) {
  DropTableQuiet(Query, kDupCards);
  try {
    RunInTransaction(Query, [&] {
      // ON COMMIT DROP removes the table when the transaction ends here. Inside a caller's
      // transaction it would live on, so it is also dropped explicitly, both after success and
      // before an error is passed on.
      Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kDupCards + QStringLiteral("("),
                   QStringLiteral("NN SMALLINT NULL, KeyCard INT NULL, OldCard INT NULL,"),
                   QStringLiteral("CntPac NUMERIC(28,3) NULL, Cnt NUMERIC(28,3) NULL, CurSum NUMERIC(19,4) NULL,"),
                   QStringLiteral("RestCntPac NUMERIC(28,3) NULL, RestCnt NUMERIC(28,3) NULL, RestSum NUMERIC(19,4) NULL,"),
                   QStringLiteral("RestDate TIMESTAMP(0) NULL, Cost NUMERIC(19,4) NULL) ON COMMIT DROP")});
      // Each card of a group of two or more, paired with the smallest key of its group.
      QStringList pairs{QStringLiteral("INSERT INTO ") + kDupCards + QStringLiteral(" (NN,KeyCard,OldCard)"),
                        QStringLiteral("SELECT 1,Kept,KeyCard FROM ("),
                        QStringLiteral("SELECT Card.KeyCard,MIN(Card.KeyCard) OVER w Kept"),
                        QStringLiteral("FROM storcard Card"),
                        QStringLiteral("LEFT OUTER JOIN storcarddef Def ON Def.KeyCard=Card.DefCode")};
      if (!Extra.trimmed().isEmpty()) pairs << Extra;
      if (!Condition.trimmed().isEmpty()) pairs << QStringLiteral("WHERE ") + Condition;
      // Equal cards 5, 7 and 9 give the rows (5, 7) and (5, 9); card 5 gets none for itself.
      // Condition filters before the window is computed, so if it excludes 5, card 7 is kept and
      // only 9 is merged.
      pairs << QStringLiteral("WINDOW w AS (PARTITION BY ") + CardIdentity() + QStringLiteral(")) Grp")
            << QStringLiteral("WHERE KeyCard<>Kept");
      Exec(Query, pairs);
      // Balances booked meanwhile are summed, not lost.
      Exec(Query, {QStringLiteral("SELECT 1 FROM storcard WHERE KeyCard IN (SELECT KeyCard FROM ") + kDupCards +
                   QStringLiteral(" UNION SELECT OldCard FROM ") + kDupCards + QStringLiteral(") FOR UPDATE")});
      // Adds one NN=0 row per group with its totals. The member list has to include the kept card,
      // which has no pair of its own, and UNION removes repeated pairs so that no card is summed
      // twice. For Cost 2, cards with Cnt 4 for 40 and 6 for 72 give 10, 112 and a price of 11.20;
      // otherwise the price is the average of prices that already agree at two decimals.
      Exec(Query, {QStringLiteral("INSERT INTO ") + kDupCards +
                       QStringLiteral(" (NN,KeyCard,CntPac,Cnt,CurSum,RestCntPac,RestCnt,RestSum,RestDate,Cost)"),
                   QStringLiteral("SELECT 0,Grp.Kept,"),
                   QStringLiteral("COALESCE(SUM(Card.CntPac),0),COALESCE(SUM(Card.Cnt),0),COALESCE(SUM(Card.CurSum),0),"),
                   QStringLiteral("COALESCE(SUM(Card.RestCntPac),0),COALESCE(SUM(Card.RestCnt),0),COALESCE(SUM(Card.RestSum),0),"),
                   QStringLiteral("MIN(Card.RestDate),"),
                   QStringLiteral("CASE WHEN COALESCE(MAX(Def.Cost),0)<>2 THEN AVG(COALESCE(Card.Cost,0))"),
                   QStringLiteral("  WHEN COALESCE(SUM(Card.Cnt),0)=0 THEN 0 ELSE ROUND(SUM(Card.CurSum)/SUM(Card.Cnt),2) END"),
                   QStringLiteral("FROM (SELECT KeyCard Kept,OldCard Member FROM ") + kDupCards +
                       QStringLiteral(" WHERE NN=1 UNION SELECT DISTINCT KeyCard,KeyCard FROM ") + kDupCards + QStringLiteral(" WHERE NN=1) Grp"),
                   QStringLiteral("JOIN storcard Card ON Card.KeyCard=Grp.Member"),
                   QStringLiteral("LEFT OUTER JOIN storcarddef Def ON Def.KeyCard=Card.DefCode"),
                   QStringLiteral("GROUP BY Grp.Kept")});
      // Lines move to the kept card before the old cards are deleted, so none is left pointing at
      // a card that is gone. NN=1 rows drive the moves and the delete, NN=0 rows the new balances.
      Exec(Query, {QStringLiteral("UPDATE storlsn Lsn SET CardSrc=Dup.KeyCard FROM ") + kDupCards +
                       QStringLiteral(" Dup WHERE Dup.NN=1 AND Lsn.CardSrc=Dup.OldCard;"),
                   QStringLiteral("UPDATE storlsn Lsn SET CardDst=Dup.KeyCard FROM ") + kDupCards +
                       QStringLiteral(" Dup WHERE Dup.NN=1 AND Lsn.CardDst=Dup.OldCard;"),
                   QStringLiteral("UPDATE storcard Dst SET CntPac=Dup.CntPac,Cnt=Dup.Cnt,CurSum=Dup.CurSum,"),
                   QStringLiteral("RestCntPac=Dup.RestCntPac,RestCnt=Dup.RestCnt,RestSum=Dup.RestSum,RestDate=Dup.RestDate,Cost=Dup.Cost"),
                   QStringLiteral("FROM ") + kDupCards + QStringLiteral(" Dup WHERE Dup.NN=0 AND Dst.KeyCard=Dup.KeyCard;"),
                   QStringLiteral("DELETE FROM storcard Dst USING ") + kDupCards + QStringLiteral(" Dup WHERE Dup.NN=1 AND Dst.KeyCard=Dup.OldCard;")});
    });
  } catch (...) {
    DropTableQuiet(Query, kDupCards);
    throw;
  }
  DropTableQuiet(Query, kDupCards);
}

