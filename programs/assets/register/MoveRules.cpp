/*
 * Keeps a register card in step with its movement lines: a line is filled from its document or
 * card, written together with the card, and undone by restoring the card from the line before it.
 * WriteMoveLine and the functions that add or copy lines run through RunRefusable, which opens a
 * transaction, takes the register's shared lock and turns a refusal into a roll-back with a
 * message. A card is inserted before its new receipt line, because the line stores the card's key.
 * The closing functions answer checks for callers, and RollBackMarkedLines repeats the roll-back
 * over a list of lines.
 */
#include "MoveRules.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CardNumbers.h"
#include "CouSection.h"
#include "DataSet.h"
#include "MFCalcAmort.h"
#include "MfRec.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QDate>

namespace {

// %1 becomes "Place," or nothing; the comma belongs to the replacement, so the list has no empty
// name either way.
const QString kAttrs = QStringLiteral(
    "InvNum,BudCode,SbdCode,EmpCode,Account,AccLoss,AnlCode,LosCode,EqpCode,AmrCode,AmrGroup,Cbc,%1AmrMonth,AmrNormCur,AmrNorm,"
    "FlgNorm,FlgNoCalc,FlgRace,Cost,Loss,CodeNom");
const QString kDesc = QStringLiteral(
    "OfcNum,Name,OfcGrp,Maker,Model,Passport,SerNum,MnfDate,ActNum,ActMY,AmrMY,Src,Comm,Oftype,Race,RaceMY,TpSer,TpNum,GosNum,"
    "AvType,AvGrp,MvDate,SpDate,MoveCnt,SpdCnt,BegDate");
const QString kVehicle = QStringLiteral("Race,RaceMY,TpSer,TpNum,AvType,AvGrp,MvDate,SpDate,MoveCnt,SpdCnt");
const QString kLast = QStringLiteral("LastMY,LastMon,LastSum");

const QString kLaterMoves = QStringLiteral("Есть более поздние документы движения\rПоменяйте карточку");
const QString kLaterCharge = QStringLiteral("Есть более поздние начисления амортизации\rПоменяйте карточку");
const QString kNotLast = QStringLiteral("Не последняя запись о движении карточки");

bool UsesPlaces() {
  TMfSection* s = SectionAssets();
  return s && s->HasPlaceColumns();
}

TDateTime FirstOfMonth(TDateTime D) {
  if (D.IsZero()) return D;
  return TDateTime::EncodeDate(D.Year(), D.Month(), 1);
}

// A missing field and a null one both give the zero date, which the callers test with IsZero.
TDateTime DateOf(const TFldsRec& Rec, const QString& Name) {
  const TFldRec* f = Rec.FindField(Name);
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

void SetInt(TFldsRec& Rec, const QString& Name, int Value) {
  if (TFldRec* f = Rec.FindField(Name)) f->SetAsInteger(Value);
}

// A zero date is stored as null, so DateOf reads it back as zero.
void SetDate(TFldsRec& Rec, const QString& Name, TDateTime Value) {
  TFldRec* f = Rec.FindField(Name);
  if (!f) return;
  if (Value.IsZero())
    f->Clear();
  else
    f->StoreAsDateTime(Value);
}

void CopyField(TFldsRec& Dest, const QString& DestName, const TFldsRec& Source, const QString& SourceName) {
  TFldRec* d = Dest.FindField(DestName);
  const TFldRec* s = Source.FindField(SourceName);
  if (d && s) d->AssignValue(*s);
}

void ClearField(TFldsRec& Rec, const QString& Name) {
  if (TFldRec* f = Rec.FindField(Name)) f->Clear();
}

void Assign(TFldsRec& Dest, const TFldsRec& Source, const QString& Names) { AssignFieldList(Dest, Source, Names, QString(), QString()); }

std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// Works for COUNT and for CASE ... THEN 1 ELSE 0 statements alike: true when the first column of
// the first row is not 0.
bool Exists(const QStringList& Lines) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true, Lines);
  return !q->IsEmpty() && q->Fields(0)->AsInteger() != 0;
}

QString LineKeyText(const TFldsRec& Line) { return SqlIntLiteral(FieldIntOf(Line, QStringLiteral("i_key"))); }

// Record writes raise inside a transaction, whatever the caller's setting.
template <class F>
auto Raising(F Body) {
  // The flag is shared by the whole program, so the caller's value is put back on both ways out,
  // return and exception.
  const bool raising = RaiseRecordErrors;
  RaiseRecordErrors = true;
  try {
    auto r = Body();
    RaiseRecordErrors = raising;
    return r;
  } catch (...) {
    RaiseRecordErrors = raising;
    throw;
  }
}

// A false result is raised as well, so that a card which was not stored cannot be followed by a
// commit of its line.
void WriteCard(TTableRec& Card, bool Insert) {
  const bool ok = Raising([&] { return Insert ? Card.Insert() : Card.Update(); });
  if (!ok) throw EAmbError(QStringLiteral("Не могу записать карточку"));
}

void WriteLine(TTableRec& Line) {
  // Key 0 or null means a new line. Callers that want a copy must therefore clear i_key first, or
  // the source line would be updated instead.
  const bool insert = FieldIntOf(Line, QStringLiteral("i_key")) == 0;
  const bool ok = Raising([&] { return insert ? Line.Insert() : Line.Update(); });
  if (!ok) throw EAmbError(QStringLiteral("Не могу записать движение"));
}

void DeleteLineWithEntries(TAmbQuery& Q, TTableRec& Line) {
  // The key is taken before the delete, so the statement for the entries does not depend on what
  // Delete leaves in the record.
  const QString key = LineKeyText(Line);
  if (!Raising([&] { return Line.Delete(); })) throw EAmbError(QStringLiteral("Не могу удалить движение"));
  Q.Close();
  RunQueryLines(&Q, false, {QStringLiteral("DELETE FROM BUHPROV WHERE lower(table_id)='mfmove' AND doc_id=") + key});
}

// Reads the card by key inside the transaction with its row locked, so that two lines of one
// card are written one after the other.
bool ReadCardLocked(TAmbQuery& Q, TTableRec& Card, int OfcKey) {
  Q.Close();
  RunQueryLines(&Q, true, {QStringLiteral("SELECT OfcKey FROM MFCard WHERE OfcKey=") + SqlIntLiteral(OfcKey) + QStringLiteral(" FOR UPDATE")});
  const bool found = !Q.IsEmpty();
  Q.Close();
  // The card is read only after the row lock is granted, so the values include what a previous
  // holder of the lock committed. Whatever the caller had in Card before is replaced; changes to
  // the card must come after this call.
  return found && Card.ReadByKey(Variant(OfcKey));
}

// A refusal inside the transaction: rolled back, then shown.
struct TRefusal {
  QString Message;
};

// Runs Body in a transaction under the register's shared lock. Body refuses by throwing TRefusal,
// which gives false; other exceptions pass on to the caller. Only the database is rolled back:
// values that Body has already set in the record objects stay there.
bool RunRefusable(const std::function<void(TAmbQuery&)>& Body) {
  auto q = NewQuery();
  QString refusal;
  try {
    RunInTransaction(&*q, [&] {
      TakeRegisterShareLock(*q);
      try {
        Body(*q);
      } catch (const TRefusal& r) {
        refusal = r.Message;
        // EAbort leaves the transaction by exception, so the work is undone before the message is
        // shown and no lock is held while the user reads it.
        throw EAbort();
      }
    });
  } catch (const EAbort&) {
    // An empty text means that the abort came from elsewhere and is passed on. A refusal must
    // therefore carry a message.
    if (refusal.isEmpty()) throw;
    ShowMessage(refusal);
    return false;
  }
  return true;
}

void RekeyReceiptRows(TAmbQuery& Q, int LineKey, int CardKey) {
  if (LineKey == 0) return;
  Q.Close();
  RunQueryLines(&Q, false,
                {QStringLiteral("UPDATE MFCardLst SET OfcCode=") + SqlIntLiteral(CardKey) + QStringLiteral(" WHERE OfcCode=") +
                     SqlIntLiteral(-LineKey) + QLatin1Char(';'),
                 QStringLiteral("UPDATE MFDragMet SET CardKey=") + SqlIntLiteral(CardKey) + QStringLiteral(" WHERE CardKey=") +
                     SqlIntLiteral(-LineKey) + QLatin1Char(';')});
}

// The card takes the document's workplace unless workplaces are kept per line and it has one.
void ApplyDocPlace(TFldsRec& Card, const TFldsRec& Line) {
  // The card's own workplace must already have been copied from the line, as CardFromLineStep
  // does, or this test would look at the old one. Without a document, or when it is not found, the
  // card keeps what it has.
  if (UsesPlaces() && !FieldTextOf(Card, QStringLiteral("Place")).trimmed().isEmpty()) return;
  const int doc = FieldIntOf(Line, QStringLiteral("DocCode"));
  if (doc == 0) return;
  auto q = NewQuery();
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Place FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(doc)});
  if (!q->IsEmpty()) SetFieldOf(Card, QStringLiteral("Place"), Variant(q->Fields(0)->AsString()));
}

// The step every line that moves a card shares: attributes from the Kr side, then the
// descriptive fields.
void CardFromLineStep(const TMoveWrite& W, TFldsRec& Line, TFldsRec& Card) {
  CopyMoveAttrs(Line, Card, QStringLiteral("Kr"), QString());
  // The opening wear of the card follows its receipt line, both when the receipt is added and when
  // it is edited; a transfer or write-off line leaves BegLoss alone.
  if ((W.Action == 1 || W.Action == 2) && FieldIntOf(Line, QStringLiteral("FlgDir")) == 1)
    CopyField(Card, QStringLiteral("BegLoss"), Line, QStringLiteral("KrLoss"));
  CardFromMove(Line, Card);
  if (W.PlaceFromDoc) ApplyDocPlace(Card, Line);
  if (W.SetLocation) SetFieldOf(Card, QStringLiteral("Location"), Variant(W.Location));
}

int CurrentCou() { return OwnCouNo(); }

}  // namespace

QString MoveAttrFields() { return kAttrs.arg(UsesPlaces() ? QStringLiteral("Place,") : QString()); }
QString MoveDescFields() { return kDesc; }
QString MoveVehicleFields() { return kVehicle; }
QString MoveLastFields() { return kLast; }

void CopyMoveAttrs(const TFldsRec& Source, TFldsRec& Dest, const QString& SourcePrefix, const QString& DestPrefix) {
  AssignFieldList(Dest, Source, MoveAttrFields(), DestPrefix, SourcePrefix);
}

// Both sides start equal, so the line says "no change" until something alters its Kr side.
void MoveFromCard(const TFldsRec& Card, TFldsRec& Line) {
  SetFieldOf(Line, QStringLiteral("OfcCode"), Variant(FieldIntOf(Card, QStringLiteral("OfcKey"))));
  Assign(Line, Card, kDesc + QLatin1Char(',') + kLast);
  CopyMoveAttrs(Card, Line, QString(), QStringLiteral("Kr"));
  CopyMoveAttrs(Card, Line, QString(), QStringLiteral("Db"));
}

void CardFromMove(const TFldsRec& Line, TFldsRec& Card) {
  CopyMoveAttrs(Line, Card, QStringLiteral("Kr"), QString());
  Assign(Card, Line, kDesc);
}

void InitMoveFromDoc(int Action, const TFldsRec& Doc, TFldsRec& Line) {
  if (Action != 1 && Action != 51 && Action != 55 && Action != 61) return;
  const bool receipt = Action == 1 || Action == 55;
  // The direction kept in the line: 1 for receipts (actions 1 and 55), 2 for a transfer (51), 3
  // for a write-off (61).
  SetInt(Line, QStringLiteral("FlgDir"), receipt ? 1 : Action == 51 ? 2 : 3);
  if (receipt) {
    SetInt(Line, QStringLiteral("Oftype"), 1);
    // Counted from today, not from the document's date: on 31 January addMonths gives the last day
    // of February, and the day is then set to 1, so AmrMY becomes 1 February.
    const QDate next = QDate::currentDate().addMonths(1);
    SetDate(Line, QStringLiteral("AmrMY"), TDateTime::EncodeDate(next.year(), next.month(), 1));
  }
  SetInt(Line, QStringLiteral("DocCode"), FieldIntOf(Doc, QStringLiteral("i_key")));
  Assign(Line, Doc, QStringLiteral("DocNum,DocDate,DocMY,MTCode"));
  SetDate(Line, QStringLiteral("BegDate"), DateOf(Doc, QStringLiteral("DocDate")));
  SetDate(Line, QStringLiteral("ActMY"), DateOf(Doc, QStringLiteral("DocMY")));
  const int bud = FieldIntOf(Doc, QStringLiteral("BudCode"));
  // Both sides get the document's budget, and below its workplace where lines keep one; a change
  // is made later on one side.
  SetInt(Line, QStringLiteral("KrBudCode"), bud);
  SetInt(Line, QStringLiteral("DbBudCode"), bud);
  const QString place = FieldTextOf(Doc, QStringLiteral("Place"));
  if (UsesPlaces()) {
    SetFieldOf(Line, QStringLiteral("KrPlace"), Variant(place));
    SetFieldOf(Line, QStringLiteral("DbPlace"), Variant(place));
  }
  if (receipt) {
    Assign(Line, Doc, QStringLiteral("KrOrgSpr,KrOrgCode"));
    TMfSection* section = SectionAssets();
    const int reg = FieldIntOf(Doc, QStringLiteral("Reg"));
    auto q = NewQuery();
    int number = 0;
    // The number is stored only when one was found; otherwise OfcNum stays as it was.
    if (NextCardNumber(q.get(), number, 0, false, QString(), 0, reg, bud, place,
                       section ? section->BillDefaultInt(QStringLiteral("OfcNumGen")) : 0))
      SetInt(Line, QStringLiteral("OfcNum"), number);
    if (section && section->BillDefaultInt(QStringLiteral("InvAutoInc")) != 0) {
      q->Close();
      // A result of 0 means no number, and KrInvNum is left untouched. The query is closed first
      // because it is used again.
      if (const int inv = NextInventoryNumber(q.get(), reg)) SetFieldOf(Line, QStringLiteral("KrInvNum"), Variant(QString::number(inv)));
    }
  } else if (Action == 61) {
    Assign(Line, Doc, QStringLiteral("DbOrgSpr,DbOrgCode"));
  }
}

// The comparison is strict: a line of the same period does not count as later. Extra is joined
// with AND as it stands, so it must be a complete condition, such as i_key<>57.
bool HasLaterMoves(int Card, const QString& Extra, TDateTime Period) {
  QString sql = QStringLiteral("SELECT CASE WHEN EXISTS (SELECT i_key FROM MFMove WHERE OfcCode=") + SqlIntLiteral(Card) +
                QStringLiteral(" AND DocMY > ") + SqlDateLiteral(Period);
  if (!Extra.isEmpty()) sql += QStringLiteral(" AND ") + Extra;
  return Exists({sql + QStringLiteral(") THEN 1 ELSE 0 END")});
}

// Unlike the test for later lines, this one includes the month itself: for 15 May the bound is 1
// May, so a charge for May already counts.
bool HasLaterDepreciation(int Card, TDateTime Date) {
  return Exists({QStringLiteral("SELECT COUNT(*) FROM MFLoss Los LEFT OUTER JOIN MFCard Card ON Los.OfcCode=Card.OfcKey"),
                 QStringLiteral("WHERE Los.OfcCode=") + SqlIntLiteral(Card) + QStringLiteral(" AND Los.LastMY >= ") +
                     SqlDateLiteral(FirstOfMonth(Date)),
                 QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Card.Plan_Id"))});
}

// The direction is sorted before the dates: a transfer of March comes ahead of a receipt of May.
// NULLS LAST keeps lines without a direction or date behind those that have one, and i_key settles
// equal dates in favour of the newer key.
QString PrevMoveSql(int Card, const QString& Extra) {
  QString sql = QStringLiteral("SELECT * FROM MFMove WHERE OfcCode=") + SqlIntLiteral(Card);
  if (!Extra.isEmpty()) sql += QStringLiteral(" AND ") + Extra;
  return sql + QStringLiteral(" ORDER BY FlgDir DESC NULLS LAST, DocMY DESC NULLS LAST, DocDate DESC NULLS LAST, i_key DESC LIMIT 1");
}

// False when the card has no lines, and for a line that is not stored yet.
bool IsLastMove(int LineKey, int Card) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true, {PrevMoveSql(Card, QString())});
  return !q->IsEmpty() && q->FieldByName(QStringLiteral("i_key"))->AsInteger() == LineKey;
}

// Line must still hold its card key and its own key: the first finds the other lines of the card,
// the second keeps Line itself out. Line is not deleted here; the caller does that afterwards in
// the same transaction.
bool RollBackCard(TTableRec& Line, TTableRec& Card) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true, {PrevMoveSql(FieldIntOf(Line, QStringLiteral("OfcCode")), QStringLiteral("i_key<>") + LineKeyText(Line))});
  const bool hasPrev = !q->IsEmpty();
  // With another line left, the kind is that line's and not the kind of the line being undone.
  // Undoing a write-off that follows a transfer gives 2, undoing a transfer that follows a receipt
  // gives 1. A lone line supplies its own kind.
  const int kind = hasPrev ? q->FieldByName(QStringLiteral("FlgDir"))->AsInteger() : FieldIntOf(Line, QStringLiteral("FlgDir"));
  if (kind == 1) {
    if (!hasPrev) return Raising([&] { return Card.Delete(); });
    // The state after the previous movement is the state to return to, hence its Kr side.
    AssignFieldList(Card, *q, MoveAttrFields(), QString(), QStringLiteral("Kr"));
  } else if (kind == 2 || kind == 3) {
    if (hasPrev)
      AssignFieldList(Card, *q, MoveAttrFields(), QString(), QStringLiteral("Kr"));
    else
      CopyMoveAttrs(Line, Card, QStringLiteral("Db"), QString());
    // The Db side holds the wear from before the movement being undone. With 100 on the previous
    // line's Kr side and 140 in DbLoss, the card gets 140, so wear added between the two movements
    // is kept. This must follow the attribute copy, which also sets Loss.
    CopyField(Card, QStringLiteral("Loss"), Line, QStringLiteral("DbLoss"));
  } else {
    return false;
  }
  // Descriptive fields have no Db and Kr copies, so a lone line can only give back its own values.
  if (hasPrev)
    AssignFieldList(Card, *q, kDesc, QString(), QString());
  else
    Assign(Card, Line, kDesc);
  TDateTime exit;
  // The card stays written off only if the line now on top is itself a write-off; its document
  // then supplies the period. Otherwise exit stays zero, and ExitMY is cleared and FlgExit set to
  // 0 below.
  if (hasPrev && kind == 3) {
    // Read before Close, because the row of the previous line is gone once the query is used
    // again.
    const int doc = q->FieldByName(QStringLiteral("DocCode"))->AsInteger();
    q->Close();
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT ExitMY FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(doc)});
    if (!q->IsEmpty() && !q->Fields(0)->IsNull()) exit = q->Fields(0)->AsDateTime();
  }
  SetDate(Card, QStringLiteral("ExitMY"), exit);
  SetInt(Card, QStringLiteral("FlgExit"), exit.IsZero() ? 0 : 1);
  WriteCard(Card, false);
  return true;
}

void TakeRegisterShareLock(TAmbQuery& Q) {
  Q.Close();
  // The lock is asked for with the current centre and chart as its arguments; the row returned is
  // not read.
  RunQueryLines(&Q, true,
                {QStringLiteral("SELECT mf_register_lock_shared(") + SqlIntLiteral(CurrentCou()) + QLatin1Char(',') +
                 SqlStrLiteral(CurrentPlanId()) + QLatin1Char(')')});
  Q.Close();
}

// Line must carry its card key, own key and period on entry, as the tests below work from them. A
// line without a card (0) skips these tests.
bool WriteMoveLine(const TMoveWrite& W, TTableRec& Line, TTableRec& Card) {
  return RunRefusable([&](TAmbQuery& q) {
    const int action = W.Action;
    const int card = FieldIntOf(Line, QStringLiteral("OfcCode"));
    const int key = FieldIntOf(Line, QStringLiteral("i_key"));
    const TDateTime period = DateOf(Line, QStringLiteral("DocMY"));
    // Asked again under the lock: another workstation may have moved or charged the card since
    // the window checked.
    if (card != 0 && (action == 2 || action == 3 || action == 51 || action == 61) &&
        HasLaterMoves(card, key != 0 ? QStringLiteral("i_key<>") + SqlIntLiteral(key) : QString(), period))
      throw TRefusal{kLaterMoves};
    // Roll-back (53) has to pass this test too: restoring an earlier state under a charge already
    // made would leave the charge without its basis.
    if (card != 0 && (action == 2 || action == 3 || action == 51 || action == 53 || action == 61) && HasLaterDepreciation(card, period))
      throw TRefusal{kLaterCharge};
    // Editing or deleting is limited to the latest line, because the card mirrors that line and an
    // older one no longer decides its state.
    if (card != 0 && (action == 2 || action == 3) && !IsLastMove(key, card)) throw TRefusal{kNotLast};
    switch (action) {
      case 1: {
        // Tested before anything is written, under the lock.
        if (!InvNumIsUnique(FieldTextOf(Line, QStringLiteral("KrInvNum")), 0, CurrentCou()))
          throw TRefusal{QStringLiteral("Дублирование поля 'Инвентарный №'")};
        Card.ClearValues();
        CardFromLineStep(W, Line, Card);
        if (!W.DocPlan.isEmpty()) SetFieldOf(Card, QStringLiteral("Plan_Id"), Variant(W.DocPlan));
        // A card without a centre is given the current one; a centre already set is kept.
        if (FieldIntOf(Card, QStringLiteral("Reg")) == 0) SetInt(Card, QStringLiteral("Reg"), CurrentCou());
        // The keys are cleared so that the insert makes a new card and its key can be read back
        // into the line.
        ClearField(Card, QStringLiteral("OfcKey"));
        ClearField(Card, QStringLiteral("i_key"));
        WriteCard(Card, true);
        SetInt(Line, QStringLiteral("OfcCode"), FieldIntOf(Card, QStringLiteral("OfcKey")));
        WriteLine(Line);
        // Comes last because it needs both keys, and a new line has its key only after WriteLine.
        RekeyReceiptRows(q, FieldIntOf(Line, QStringLiteral("i_key")), FieldIntOf(Card, QStringLiteral("OfcKey")));
        return;
      }
      case 2:
      case 51:
      case 61: {
        if (card == 0 || !ReadCardLocked(q, Card, card)) throw TRefusal{QStringLiteral("Необходимо выбрать карточку")};
        if (action == 61) {
          // A write-off copies the attributes and vehicle fields but not the full descriptive
          // list, and marks the card as gone with the period given by the caller. A transfer or an
          // edit takes the whole step in the other branch.
          CopyMoveAttrs(Line, Card, QStringLiteral("Kr"), QString());
          SetDate(Card, QStringLiteral("ExitMY"), W.ExitMY);
          SetInt(Card, QStringLiteral("FlgExit"), 1);
          Assign(Card, Line, kVehicle);
          if (W.SetLocation) SetFieldOf(Card, QStringLiteral("Location"), Variant(W.Location));
        } else {
          CardFromLineStep(W, Line, Card);
        }
        WriteCard(Card, false);
        WriteLine(Line);
        return;
      }
      case 53: {
        if (!ReadCardLocked(q, Card, card)) {
          // A line whose card is gone makes it again first, so that the roll-back has a row.
          Card.ClearValues();
          CardFromLineStep(W, Line, Card);
          if (FieldIntOf(Card, QStringLiteral("Reg")) == 0) SetInt(Card, QStringLiteral("Reg"), CurrentCou());
          WriteCard(Card, true);
          // The line must point to the remade card before the roll-back. No other line has this
          // new key, so RollBackCard works from Line alone: a receipt deletes the card again, a
          // transfer or write-off restores it from the Db side.
          SetInt(Line, QStringLiteral("OfcCode"), FieldIntOf(Card, QStringLiteral("OfcKey")));
        }
        if (!RollBackCard(Line, Card)) throw TRefusal{QStringLiteral("Не могу откатить карточку")};
        DeleteLineWithEntries(q, Line);
        return;
      }
      case 3:
        // Plain deletion leaves the card as it is; restoring it is the work of action 53.
        DeleteLineWithEntries(q, Line);
        return;
      default:
        // Other actions, such as 54, store the line alone and do not touch the card.
        WriteLine(Line);
        return;
    }
  });
}

bool RollBackMoveLine(TTableRec& Line, TTableRec& Card) {
  // The other settings keep their defaults; they matter only if the card is gone and has to be
  // made again from the line.
  TMoveWrite w;
  w.Action = 53;
  return WriteMoveLine(w, Line, Card);
}

bool MoveEntriesClosed(const TFldsRec& Line) {
  TBuhSection* buh = BuhSection();
  if (!buh) return false;
  // The budget to check is chosen from the two sides by the line's direction.
  const int bud = MoveBudCode(FieldIntOf(Line, QStringLiteral("FlgDir")), FieldIntOf(Line, QStringLiteral("KrBudCode")),
                              FieldIntOf(Line, QStringLiteral("DbBudCode")));
  const TDateTime open = buh->FirstOpenDate(bud);
  const TDateTime date = DateOf(Line, QStringLiteral("DocDate"));
  // With 1 April as the first open date, a line of 20 March goes on to the count and one of 1
  // April does not. If either date is missing the line counts as open.
  if (open.IsZero() || date.IsZero() || !(date < open)) return false;
  auto q = NewQuery();
  const int key = FieldIntOf(Line, QStringLiteral("i_key"));
  // An early date alone does not close the line: it must also have entries before the open date.
  return CountDocEntriesBefore(q.get(), QStringLiteral("mfmove"), key, QStringLiteral("mfmove"), key, open) > 0;
}

bool AddMoveFromCard(int Action, TTableRec& Line, TTableRec& Card, const QString& CardName) {
  const int card = FieldIntOf(Card, QStringLiteral("OfcKey"));
  const TDateTime period = DateOf(Line, QStringLiteral("DocMY"));
  return RunRefusable([&](TAmbQuery& q) {
    if (!ReadCardLocked(q, Card, card)) throw TRefusal{QStringLiteral("Не могу прочитать карточку")};
    // Without a period the later-line test is left out, while the charge test below still runs.
    if (!period.IsZero() && HasLaterMoves(card, QString(), period))
      throw TRefusal{QStringLiteral("Есть более поздние документы движения\r\nпо карточке ") + CardName};
    if (HasLaterDepreciation(card, period))
      throw TRefusal{QStringLiteral("Есть более поздние начисления амортизации\r\nпо карточке ") + CardName};
    // The same record may be used for several cards in turn; without this the second would
    // overwrite the first line.
    ClearField(Line, QStringLiteral("i_key"));
    SetInt(Line, QStringLiteral("OfcCode"), card);
    SetInt(Line, QStringLiteral("Oftype"), FieldIntOf(Card, QStringLiteral("Oftype")));
    QString desc = kDesc + QLatin1Char(',') + kLast;
    if (Action == 51) desc += QStringLiteral(",Cbc");
    Assign(Line, Card, desc);
    // Both sides take the card's attributes, so the budget and workplace set from the document
    // give way to those of the card.
    CopyMoveAttrs(Card, Line, QString(), QStringLiteral("Kr"));
    CopyMoveAttrs(Card, Line, QString(), QStringLiteral("Db"));
    WriteLine(Line);
    if (Action == 61) {
      SetDate(Card, QStringLiteral("ExitMY"), [&] {
        const int doc = FieldIntOf(Line, QStringLiteral("DocCode"));
        q.Close();
        RunQueryLines(&q, true, {QStringLiteral("SELECT ExitMY FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(doc)});
        const TDateTime exit = !q.IsEmpty() && !q.Fields(0)->IsNull() ? q.Fields(0)->AsDateTime() : TDateTime();
        q.Close();
        return exit;
      }());
      // The flag is set even when the document has no exit period; ExitMY is then null.
      SetInt(Card, QStringLiteral("FlgExit"), 1);
    }
    WriteCard(Card, false);
  });
}

bool AddReceiptFromCard(TTableRec& Line, const TTableRec& Source, TTableRec& NewCard) {
  const int source = FieldIntOf(Source, QStringLiteral("OfcKey"));
  return RunRefusable([&](TAmbQuery&) {
    NewCard.ClearValues();
    // Fields are matched by name, so the new card starts as a full copy of the source. The steps
    // after this replace what must differ: numbers, exit state, centre and keys.
    for (TFldRec* f : NewCard.Fields())
      if (const TFldRec* s = Source.FindField(f->FieldName())) f->AssignValue(*s);
    CopyField(NewCard, QStringLiteral("OfcNum"), Line, QStringLiteral("OfcNum"));
    // The line's inventory number must reach the card before the card is copied to the Kr side
    // below, or the number of the source card would come back into the line.
    CopyField(NewCard, QStringLiteral("InvNum"), Line, QStringLiteral("KrInvNum"));
    SetDate(NewCard, QStringLiteral("ExitMY"), TDateTime());
    SetInt(NewCard, QStringLiteral("FlgExit"), 0);
    SetInt(NewCard, QStringLiteral("Reg"), CurrentCou());
    ClearField(NewCard, QStringLiteral("i_key"));
    ClearField(NewCard, QStringLiteral("OfcKey"));
    WriteCard(NewCard, true);
    const int card = FieldIntOf(NewCard, QStringLiteral("OfcKey"));
    SetInt(Line, QStringLiteral("OfcCode"), card);
    SetInt(Line, QStringLiteral("Oftype"), FieldIntOf(NewCard, QStringLiteral("Oftype")));
    QString desc = kDesc + QLatin1Char(',') + kLast + QStringLiteral(",Cbc");
    // The line is where the number came from, so it is not copied back.
    desc.remove(QStringLiteral("OfcNum,"));
    Assign(Line, NewCard, desc);
    // Only the Kr side is filled from the card: a receipt has no state before the movement to
    // record.
    CopyMoveAttrs(NewCard, Line, QString(), QStringLiteral("Kr"));
    ClearField(Line, QStringLiteral("i_key"));
    WriteLine(Line);
    // The copied rows need the key of the new card, so they follow its insert; a failure here
    // undoes the card and line too.
    CopyCardLst(source, card);
    CopyCardDragMet(source, card);
  });
}

bool CopyReceiptLine(TTableRec& Line, TTableRec& NewCard, int SourceCard, const QString& DocPlace, const QString& DocPlan) {
  return RunRefusable([&](TAmbQuery&) {
    NewCard.ClearValues();
    SetInt(Line, QStringLiteral("OfcCode"), 0);
    // Set before the attribute copy on purpose: where lines keep workplaces, the line's KrPlace
    // then replaces DocPlace, and elsewhere DocPlace stays.
    SetFieldOf(NewCard, QStringLiteral("Place"), Variant(DocPlace));
    SetFieldOf(NewCard, QStringLiteral("Plan_Id"), Variant(DocPlan));
    CopyMoveAttrs(Line, NewCard, QStringLiteral("Kr"), QString());
    CopyField(NewCard, QStringLiteral("BegLoss"), Line, QStringLiteral("KrLoss"));
    CardFromMove(Line, NewCard);
    if (FieldIntOf(NewCard, QStringLiteral("Reg")) == 0) SetInt(NewCard, QStringLiteral("Reg"), CurrentCou());
    WriteCard(NewCard, true);
    const int card = FieldIntOf(NewCard, QStringLiteral("OfcKey"));
    SetInt(Line, QStringLiteral("OfcCode"), card);
    ClearField(Line, QStringLiteral("i_key"));
    WriteLine(Line);
    // The source card has to come as a parameter, since the line's own OfcCode already points to
    // the new card.
    CopyCardLst(SourceCard, card);
  });
}

QString CardChoiceRefusal(int Card, TDateTime Period) {
  // A write-off line bars the card whatever the period, so this comes before the early return for
  // an empty period.
  if (Exists({QStringLiteral("SELECT COUNT(i_key) FROM MFMove WHERE OfcCode=") + SqlIntLiteral(Card) + QStringLiteral(" AND FlgDir=3")}))
    return QStringLiteral("Нельзя добавить движение для выбывшей карточки!");
  if (Period.IsZero()) return QString();
  if (HasLaterMoves(Card, QString(), Period)) return kLaterMoves;
  if (HasLaterDepreciation(Card, Period)) return QStringLiteral("У выбранной карточки есть более позднее начисление амортизации!");
  return QString();
}

QString TermRefusal(int Months, int BegYear, int EndYear) {
  if (BegYear == 0 || EndYear == 0) return QString();
  // Both bounds are included: a group of 3 to 5 years accepts 36 to 60 months and refuses 61.
  if (Months >= BegYear * 12 && Months <= EndYear * 12) return QString();
  return QStringLiteral("Количество месяцев выходит за диапазон (с ") + QString::number(BegYear * 12) + QStringLiteral(" по ") +
         QString::number(EndYear * 12) + QLatin1Char(')');
}

bool LossExceedsCost(const TFldsRec& Line) {
  const TFldRec* loss = Line.FindField(QStringLiteral("KrLoss"));
  const TFldRec* cost = Line.FindField(QStringLiteral("KrCost"));
  const Currency l = loss && !loss->IsNull() ? loss->GetAsCurrency() : Currency();
  const Currency c = cost && !cost->IsNull() ? cost->GetAsCurrency() : Currency();
  // Equal amounts pass, so a fully worn item is accepted. A missing or null amount counts as 0.
  return c < l;
}

int LineCentre(int LineKey) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT COALESCE(d.Reg,0) FROM MFMove m LEFT OUTER JOIN MfMoveDoc d ON d.i_key=m.DocCode WHERE m.i_key=") +
                 SqlIntLiteral(LineKey)});
  return q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
}

// Since each line has its own transaction, lines rolled back before a stop stay rolled back, and
// the count tells the caller how many.
int RollBackMarkedLines(const QList<int>& Keys) {
  int done = 0;
  for (int key : Keys) {
    if (LineCentre(key) != CurrentCou()) {
      ShowMessage(QStringLiteral("Не ваш ЦОУ"));
      break;
    }
    TMFMoveRec line;
    if (!line.ReadByKey(Variant(key))) {
      ShowMessage(QStringLiteral("Не могу прочитать запись"));
      break;
    }
    const int card = FieldIntOf(line, QStringLiteral("OfcCode"));
    // Asked here before the transaction is opened; WriteMoveLine asks again under the lock.
    if (HasLaterDepreciation(card, DateOf(line, QStringLiteral("DocMY")))) {
      ShowMessage(QStringLiteral("Есть более поздние начисления амортизации\r\nПоменяйте карточку"));
      break;
    }
    if (MoveEntriesClosed(line)) {
      ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
      break;
    }
    TMFCardRec cardRec;
    if (!cardRec.ReadByKey(Variant(card))) {
      ShowMessage(QStringLiteral("Не могу прочитать карточку"));
      break;
    }
    // The refusal was already shown inside, so the loop ends without another message.
    if (!RollBackMoveLine(line, cardRec)) break;
    ++done;
  }
  return done;
}
