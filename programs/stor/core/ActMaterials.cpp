/*
 * Spreads what is left of estimate act lines over warehouse cards and keeps the result as rows of
 * a write-off document. The filling copies the open act lines and the candidate cards into two
 * temporary tables, reads the lines into memory and lets them take stock from the card copy one
 * after another, so a later line sees what earlier ones took. A row can afterwards be given
 * another card, and a final check aligns its source and destination sides by the flags of the
 * document type. One query object serves all statements, so field values are copied out before the
 * next statement runs.
 */
#include "ActMaterials.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "SqlUtils.h"

namespace {

QString L(const char* S) { return QString::fromUtf8(S); }

// NULL reads as zero here and in the number readers below; where zero would do harm, as with a
// pack size, the caller passes the result through OrOne.
Quantity QtyField(TAmbQuery* Q, const char* Name) {
  const TField* f = Q->FieldByName(QLatin1String(Name));
  return f->IsNull() ? Quantity() : Quantity::Parse(f->AsString());
}
Currency CurField(TAmbQuery* Q, const char* Name) {
  const TField* f = Q->FieldByName(QLatin1String(Name));
  return f->IsNull() ? Currency() : f->AsCurrency();
}
int IntField(TAmbQuery* Q, const char* Name) {
  const TField* f = Q->FieldByName(QLatin1String(Name));
  return f->IsNull() ? 0 : f->AsInteger();
}
QString StrField(TAmbQuery* Q, const char* Name) { return Q->FieldByName(QLatin1String(Name))->AsString(); }

// A pack size that is missing, zero or negative counts as 1, so nothing is divided by zero and
// such goods are counted by the unit.
Quantity OrOne(Quantity EdPac) { return EdPac > Quantity() ? EdPac : Quantity::FromInt(1); }

// Price times quantity kept to the currency's 4 decimals.
Currency Product(Currency Price, Quantity Qty) {
  // Both raw values are scaled integers, so their product carries the quantity's scale once too
  // often and is divided by it: 350 times 2 gives 700.0000. The product is formed in 128 bits
  // because it can outgrow 64.
  return Currency::FromRaw(amb::DivRound(static_cast<__int128>(Price.Raw()) * Qty.Raw(), Quantity::Scale, TRoundMode::HalfAway));
}

void Exec(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  Q->SQL().Assign(Lines);
  RunQuery(Q, false);
}

void Open(TAmbQuery* Q, const QStringList& Lines) {
  Q->Close();
  Q->SQL().Assign(Lines);
  RunQuery(Q, true);
}

}  // namespace

// 30 units in packs of 12 are 2.5 packs. The quotient is rounded, so 10 units in packs of 3 do not
// come back as exactly 10; rows therefore keep their units beside their packs.
Quantity StorUnitsToPacks(Quantity Units, Quantity EdPac) { return Units.Div(OrOne(EdPac), TRoundMode::HalfAway); }
Quantity StorPacksToUnits(Quantity Packs, Quantity EdPac) { return Packs.Mul(OrOne(EdPac), TRoundMode::HalfAway); }

TActMaterials::TActMaterials(const TActWriteOffType& Type, const TActWriteOffDoc& Doc) : FType(Type), FDoc(Doc) {}

// Rebuilds the rows from scratch; with no act keys the list is simply left empty.
void TActMaterials::FillActMaterials(TAmbQuery* Query) {
  FRows.clear();
  if (ActKeys.empty()) return;
  QStringList keys;
  for (int k : ActKeys) keys << SqlIntLiteral(k);
  // A type without a source card definition writes off straight from the act; the card table is
  // then created but neither filled nor read.
  const bool cards = FType.CDefSrc != 0;
  // Swallows its own errors because it also runs while another exception is being handled, and
  // after a failed statement PostgreSQL may refuse the DROP in the same transaction. A table left
  // behind is removed at the start of the next filling.
  const auto drop = [Query] {
    try {
      Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS tmp_Act"), QStringLiteral(";DROP TABLE IF EXISTS tmp_Card")});
    } catch (...) {
      // the error that interrupted the filling is the one to report
    }
  };
  // The lines are read completely before any card is sought, since the search reuses Query and
  // would close the result being walked.
  std::vector<TActLine> lines;
  try {
    // Temporary tables live as long as the session, so leftovers of an earlier filling would make
    // CREATE fail.
    Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS tmp_Act;"), QStringLiteral("DROP TABLE IF EXISTS tmp_Card;"),
                 QStringLiteral("CREATE TEMP TABLE tmp_Act("), QStringLiteral("ActKeyLsn INT NULL,"), QStringLiteral("ActHdrCode INT NULL,"),
                 QStringLiteral("ActRegNum VARCHAR(20) NULL,"), QStringLiteral("ActRegDate TIMESTAMP(0) NULL,"),
                 QStringLiteral("NomCode INT NULL,"), QStringLiteral("Cnt NUMERIC(28,13) NULL,"), QStringLiteral("Cost NUMERIC(19,4) NULL"),
                 QStringLiteral(");"),
                 QStringLiteral("CREATE TEMP TABLE tmp_Card("), QStringLiteral("keycard INT NULL,"), QStringLiteral("account VARCHAR(30) NULL,"),
                 QStringLiteral("nomcode INT NULL,"), QStringLiteral("paccode INT NULL,"), QStringLiteral("edpac NUMERIC(28,13) NULL,"),
                 QStringLiteral("cost NUMERIC(19,4) NULL,"), QStringLiteral("cntpac NUMERIC(28,13) NULL,"),
                 QStringLiteral("cnt NUMERIC(28,13) NULL,"), QStringLiteral("restdate TIMESTAMP(0) NULL"), QStringLiteral(")")});
    // The quantity is the act line's count less what StorLsnJoin already links to it: a line of 10
    // with links of 4 and 3 enters with 3, and one without links with its full 10.
    QStringList ins{QStringLiteral("INSERT INTO tmp_Act("), QStringLiteral("ActRegNum,ActRegDate,"),
                    QStringLiteral("ActKeyLsn,ActHdrCode,NomCode,"), QStringLiteral("Cnt,"), QStringLiteral("Cost"),
                    QStringLiteral(") SELECT"), QStringLiteral("Act.RegNum,Act.RegDate,"), QStringLiteral("Lsn.LsnKey,Lsn.HdrCode,Lsn.NomCode,"),
                    QStringLiteral("COALESCE(Lsn.Cnt,0)-COALESCE((SELECT SUM(Lsj.Cnt) FROM StorLsnJoin Lsj WHERE Lsj.SrcId=Lsn.LsnKey"
                                   " AND lower(Lsj.SrcTbl)='smlsn'),0),"),
                    QStringLiteral("Lsn.Cost"), QStringLiteral("FROM SmLsn Lsn"),
                    QStringLiteral("LEFT OUTER JOIN SmHdr Act ON Act.HdrKey=Lsn.HdrCode"),
                    QStringLiteral("WHERE Lsn.HdrCode IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')')};
    // The parentheses keep an OR inside the condition from escaping the filter by act.
    if (!NomCond.trimmed().isEmpty()) ins << QStringLiteral("AND (") + NomCond + QLatin1Char(')');
    // Lines used up to three decimals go: 0.0004 rounds to zero and is deleted, 0.0005 stays as
    // 0.001. This precedes the card selection, which takes only the nomenclature still in tmp_Act.
    ins << QStringLiteral(";DELETE FROM tmp_Act") << QStringLiteral("WHERE ROUND(COALESCE(Cnt,0),3)<=0");
    // An empty warehouse or person matches no card (a NULL literal would match cards without one).
    if (cards && FDoc.RspSrc != 0 && FDoc.SklSrc != 0) {
      // Working on a copy lets the allocation lower cntpac without touching storcard.
      ins << QStringLiteral(";INSERT INTO tmp_Card(") << QStringLiteral("keycard,account,nomcode,paccode,edpac,cost,cntpac,cnt,restdate")
          << QStringLiteral(") SELECT") << QStringLiteral("Src.KeyCard,Src.account,Src.nomcode,Src.paccode,Src.edpac,Src.cost,Src.cntpac,Src.cnt,Src.restdate")
          << QStringLiteral("FROM storcard Src") << QStringLiteral("WHERE Src.DefCode=") + SqlIntLiteral(FType.CDefSrc)
          << QStringLiteral("AND Src.RspCode=") + SqlIntLiteral(FDoc.RspSrc) << QStringLiteral("AND Src.SklCode=") + SqlIntLiteral(FDoc.SklSrc)
          << QStringLiteral("AND Src.cntpac>0")
          << QStringLiteral("AND Src.NomCode IN (SELECT Act.NomCode FROM tmp_Act Act)");
    }
    Exec(Query, ins);
    // The order decides which line takes stock first, and it keeps rows of one nomenclature
    // adjacent, which ApplyCardToRow relies on.
    Open(Query, {QStringLiteral("SELECT"), QStringLiteral("Lsn.ActRegNum,Lsn.ActRegDate,"), QStringLiteral("Lsn.ActKeyLsn,Lsn.ActHdrCode,"),
                 QStringLiteral("Lsn.NomCode,'('||COALESCE(Nom.Shifr,'')||')'||COALESCE(Nom.Name,'') NomName,"),
                 QStringLiteral("Nom.CodeIzm,UnitSymbol(Pac.StdName,Pac.Name) PacName,"), QStringLiteral("ROUND(Lsn.Cnt,3) Cnt,Lsn.Cost"), QStringLiteral("FROM tmp_Act Lsn"),
                 QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom=Lsn.NomCode"),
                 QStringLiteral("LEFT OUTER JOIN Reference Pac ON Nom.CodeIzm=Pac.Code"),
                 // the act line key keeps lines of one nomenclature in one order from filling to filling
                 QStringLiteral("ORDER BY NomName,Lsn.NomCode,Lsn.ActKeyLsn")});
    for (; !Query->Eof(); Query->Next()) {
      TActLine l;
      l.RegNum = StrField(Query, "ActRegNum");
      l.RegDate = Query->FieldByName(QStringLiteral("ActRegDate"))->AsDateTime();
      l.KeyLsn = IntField(Query, "ActKeyLsn");
      l.HdrCode = IntField(Query, "ActHdrCode");
      l.NomCode = IntField(Query, "NomCode");
      l.NomName = StrField(Query, "NomName");
      l.CodeIzm = IntField(Query, "CodeIzm");
      l.PacName = StrField(Query, "PacName");
      l.Rest = QtyField(Query, "Cnt");
      l.Cost = CurField(Query, "Cost");
      lines.push_back(l);
    }
    Query->Close();
    for (const TActLine& l : lines) AllocateActLinesToCards(Query, l);
  } catch (...) {
    Query->Close();
    drop();
    throw;
  }
  Query->Close();
  drop();
}

// Takes one card at a time until the line is covered. A line of 10 units meeting cards of 6 and 8
// gives rows of 6 and 4 and leaves 4 on the second card; had there been only the first, the other
// 4 would form a row without a card. It needs the temporary tables, so it works only during a
// filling.
void TActMaterials::AllocateActLinesToCards(TAmbQuery* Query, const TActLine& Line) {
  const Quantity one = Quantity::FromInt(1);
  // Without cards the line becomes a single row in the nomenclature's own unit, with a pack of 1,
  // so packs equal units.
  if (FType.CDefSrc == 0) {
    AppendActMaterialRow(Line, 0, Line.CodeIzm, Line.CodeIzm, Line.PacName, Line.PacName, Line.Cost, Line.Cost, QString(), one, Line.Rest,
                         Line.Rest);
    return;
  }
  Quantity rest = Line.Rest;  // in the nomenclature's units
  // The loop ends because each pass either covers the rest or empties a card, and emptied cards
  // are no longer selected.
  while (rest > Quantity()) {
    // The card with the earliest restdate goes first, one without a date before it; then the
    // cheaper, and the key settles ties so that the choice is repeatable.
    Open(Query, {QStringLiteral("SELECT"), QStringLiteral("Card.KeyCard,Card.account,"), QStringLiteral("Card.paccode,Card.edpac,"),
                 QStringLiteral("Card.cost,Card.cntpac,"), QStringLiteral("ROUND(Card.cntpac*COALESCE(NULLIF(Card.edpac,0),1),3) units,"),
                 QStringLiteral("UnitSymbol(Pac.StdName,Pac.Name) PacName"), QStringLiteral("FROM tmp_Card Card"),
                 QStringLiteral("LEFT OUTER JOIN Reference Pac ON Card.paccode=Pac.Code"),
                 QStringLiteral("WHERE Card.NomCode=") + SqlIntLiteral(Line.NomCode),
                 QStringLiteral("AND ROUND(COALESCE(Card.cntpac,0)*COALESCE(NULLIF(Card.edpac,0),1),3)>0"),
                 QStringLiteral("ORDER BY Card.restdate NULLS FIRST,Card.cost NULLS FIRST,Card.KeyCard"), QStringLiteral("LIMIT 1")});
    // No stock is left: the whole remainder becomes one row with card 0 and a zero source price,
    // open to a card chosen later.
    if (Query->Eof()) {
      Query->Close();
      AppendActMaterialRow(Line, 0, 0, Line.CodeIzm, QString(), Line.PacName, Currency(), Line.Cost, QString(), one, rest, rest);
      return;
    }
    const int key = IntField(Query, "KeyCard");
    const QString account = StrField(Query, "account");
    const int pac = IntField(Query, "paccode");
    const Quantity edpac = OrOne(QtyField(Query, "edpac"));
    const Currency cost = CurField(Query, "cost");
    const Quantity units = QtyField(Query, "units");
    const QString pacName = StrField(Query, "PacName");
    Query->Close();
    Quantity taken;
    Quantity packs;
    // The card holds more than is needed and keeps the difference: 10 units from 30 in packs of 12
    // subtract 10/12 of a pack.
    if (units > rest) {
      taken = rest;
      packs = StorUnitsToPacks(taken, edpac);
      Exec(Query, {QStringLiteral("UPDATE tmp_Card SET"),
                   QStringLiteral("cntpac=cntpac-") + taken.ToString(3) + QStringLiteral("/COALESCE(NULLIF(edpac,0),1)"),
                   QStringLiteral("WHERE KeyCard=") + SqlIntLiteral(key)});
    } else {
      // An exactly sufficient card also comes here. Its count is set to zero rather than reduced,
      // so no rounding remainder can bring it back into the search.
      taken = units;
      packs = StorUnitsToPacks(taken, edpac);
      Exec(Query, {QStringLiteral("UPDATE tmp_Card SET"), QStringLiteral("cntpac=0"), QStringLiteral("WHERE KeyCard=") + SqlIntLiteral(key)});
    }
    rest -= taken;
    AppendActMaterialRow(Line, key, pac, Line.CodeIzm, pacName, Line.PacName, cost, Line.Cost, account, edpac, packs, taken);
  }
}

// The source side describes the card, the destination side the act line; both start with the same
// pack count and differ in unit and price.
void TActMaterials::AppendActMaterialRow(const TActLine& Line, int Card, int PacSrc, int PacDst, const QString& PacSrcName,
                                         const QString& PacDstName, Currency CostSrc, Currency CostDst, const QString& Account,
                                         Quantity Edp, Quantity Packs, Quantity Units) {
  TActMaterialRow r;
  r.ActKeyLsn = Line.KeyLsn;
  r.ActHdrCode = Line.HdrCode;
  r.ActRegNum = Line.RegNum;
  r.ActRegDate = Line.RegDate;
  r.CardSrc = Card;
  if (Card != 0) r.NomSrcName = Line.NomName;
  r.NomSrc = r.NomDst = Line.NomCode;
  r.EdpSrc = r.EdpDst = Edp;
  r.PacSrc = PacSrc;
  r.PacDst = PacDst;
  r.PacSrcName = PacSrcName;
  r.PacDstName = PacDstName;
  r.CostSrc = CostSrc;
  r.CostDst = CostDst;
  r.CPacSrc = r.CntPac = Packs;
  r.Units = Units;
  r.SumSrc = Product(CostSrc, Packs);
  r.SumDst = Product(CostDst, Packs);
  r.AccDst = FDoc.AccDst;
  // A card's own account takes precedence over the document's.
  r.AccSrc = Account.isEmpty() ? FDoc.AccSrc : Account;
  r.Oper = FDoc.MainOper;
  // Price and sum are rounded to 2 decimals only for this text; the row's fields keep their
  // precision.
  r.ActName = Line.NomName + QStringLiteral(" : ") + r.CntPac.ToString(-1, QLatin1Char(',')) + QLatin1Char(' ') + PacDstName +
              QStringLiteral(" * ") + r.CostDst.Round(2, TRoundMode::HalfAway).ToString(-1, QLatin1Char(',')) + QStringLiteral(" = ") +
              r.SumDst.Round(2, TRoundMode::HalfAway).ToString(-1, QLatin1Char(','));
  FRows.push_back(r);
}

// Reads the card from storcard, as the temporary copy is gone after the filling. A row out of
// range or an unknown card changes nothing.
void TActMaterials::ApplyCardToRow(TAmbQuery* Query, int Row, int CardKey) {
  if (Row < 0 || Row >= int(FRows.size())) return;
  Open(Query, {QStringLiteral("SELECT"), QStringLiteral("Card.KeyCard,Card.NomCode,Card.PacCode,Card.EdPac,Card.Cost,Card.Account,"),
               QStringLiteral("UnitSymbol(Pac.StdName,Pac.Name) PacName,'('||COALESCE(Nom.Shifr,'')||')'||COALESCE(Nom.Name,'') NomName"),
               QStringLiteral("FROM storcard Card"), QStringLiteral("LEFT OUTER JOIN Reference Pac ON Pac.Code=Card.PacCode"),
               QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom=Card.NomCode"),
               QStringLiteral("WHERE Card.KeyCard=") + SqlIntLiteral(CardKey)});
  if (Query->Eof()) {
    Query->Close();
    return;
  }
  const int nom = IntField(Query, "NomCode");
  const int pac = IntField(Query, "PacCode");
  const Quantity edpac = OrOne(QtyField(Query, "EdPac"));
  const Currency cost = CurField(Query, "Cost");
  const QString account = StrField(Query, "Account");
  const QString pacName = StrField(Query, "PacName");
  const QString nomName = StrField(Query, "NomName");
  Query->Close();
  // Where a flag is off, the destination value follows the card; where it is on, the row's present
  // value is kept.
  const bool edpDstEditable = FType.CntSrc;
  const bool costDstEditable = FType.CostDst;
  const bool cntPacEditable = FType.CntSrc;
  // A row of 10 units given a card with packs of 5 at 70 counts 2 source packs and a source sum of
  // 140. A row without units keeps its pack count.
  const auto fill = [&](TActMaterialRow& r) {
    r.CardSrc = CardKey;
    r.PacSrc = r.PacDst = pac;
    r.PacSrcName = r.PacDstName = pacName;
    r.EdpSrc = edpac;
    if (!edpDstEditable) r.EdpDst = edpac;
    // The row writes off its act units; the card counts them in its own packs.
    if (r.Units > Quantity()) r.CPacSrc = StorUnitsToPacks(r.Units, edpac);
    r.CostSrc = cost;
    if (!costDstEditable) r.CostDst = cost;
    if (!cntPacEditable) r.CntPac = r.CPacSrc;
    r.SumSrc = Product(cost, r.CPacSrc);
    if (!costDstEditable) r.SumDst = r.SumSrc;
    r.NomSrc = nom;
    r.NomSrcName = nomName;
    r.AccSrc = account;
  };
  // Read before fill, which sets the card and would hide that the row had none. Replacing an
  // existing card affects that row alone.
  const bool hadNoCard = FRows[size_t(Row)].CardSrc == 0;
  const int nomDst = FRows[size_t(Row)].NomDst;
  fill(FRows[size_t(Row)]);
  if (!hadNoCard) return;
  // Once a line runs out of cards, later lines of that nomenclature get none either, so their open
  // rows stand together. The chosen card is given to them too, up to the first row that has a card
  // or another nomenclature.
  for (size_t i = size_t(Row) + 1; i < FRows.size(); ++i) {
    TActMaterialRow& r = FRows[i];
    if (r.CardSrc != 0 || r.NomDst != nomDst) break;
    fill(r);
  }
}

// Adjusts the rows as it checks them: on failure those before BadRow are already aligned and those
// after it are untouched. BadRow counts from zero and is -1 on success, when Message is left as it
// was.
bool TActMaterials::CheckRows(QString& Message, int& BadRow) {
  for (size_t i = 0; i < FRows.size(); ++i) {
    TActMaterialRow& r = FRows[i];
    if (!FType.CntSrc) {
      r.PacDst = r.PacSrc;
      r.EdpDst = r.EdpSrc;
      r.CntPac = r.CPacSrc;
    }
    // The side whose price flag alone is set wins. With both or neither set, differing prices stay
    // as they are.
    if (r.CostSrc != r.CostDst) {
      if (FType.CostSrc && !FType.CostDst) r.CostDst = r.CostSrc;
      else if (FType.CostDst && !FType.CostSrc) r.CostSrc = r.CostDst;
    }
    // The sums are settled likewise, but the destination counts by whether its sum is shown, not
    // by its price flag.
    if (r.SumSrc != r.SumDst) {
      if (FType.CostSrc && !SumDstShown()) r.SumDst = r.SumSrc;
      else if (SumDstShown() && !FType.CostSrc) r.SumSrc = r.SumDst;
    }
    // An account of blanks only counts as empty.
    if (FType.AccLstDst && r.AccDst.trimmed().isEmpty()) {
      Message = L("Поле Дебет не заполнено");
      BadRow = int(i);
      return false;
    }
  }
  BadRow = -1;
  return true;
}
