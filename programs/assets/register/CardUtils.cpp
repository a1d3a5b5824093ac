/*
 * Builds and runs the SQL behind the bulk and identifying changes of cards in MFCard, MFMove and
 * MFLoss. The changing functions pass a body to InRegisterTransaction, which takes the register's
 * shared lock before the body runs, so the statements of one call are committed or dropped
 * together. The two functions that work through a list of cards first lock each card's row with
 * LockCard, then skip those that fail a check, and write a movement line beside the card's own
 * change. The small helpers only compute: dates as month numbers, the norm for a remaining term,
 * the wear expression and the texts of the log.
 */
#include "CardUtils.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AssetsSettings.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "MFCalcAmort.h"
#include "MfRec.h"
#include "MfSection.h"
#include "MoveRules.h"
#include "RefDepend.h"
#include "SqlUtils.h"

#include <cmath>
#include <memory>

namespace {

QString N(int V) { return SqlIntLiteral(V); }

std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// Body inside one transaction that holds the register's lock shared.
void InRegisterTransaction(const std::function<void(TAmbQuery&)>& Body) {
  // The query lives as long as the transaction, and Body must run its statements through it to
  // stay under the lock. An exception leaving Body leaves this function too, so callers need no
  // cleanup of their own.
  auto q = NewQuery();
  RunInTransaction(&*q, [&] {
    TakeRegisterShareLock(*q);
    Body(*q);
  });
}

// Closes the query on both sides, so Q may arrive open from a SELECT and is ready for the next
// statement afterwards.
void Run(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  RunQueryLines(&Q, false, Lines);
  Q.Close();
}

// Returns the statement without a closing semicolon; callers that put it in a batch add their own.
QString LogInsertSql(const QString& Kind, const QString& Text) {
  TAmbDatabase* db = CurrentDatabase();
  const QString user = db ? db->GetShortUserName() + QLatin1Char(' ') + db->GetUserFullName() : QString();
  // The user code comes from the current workstation object when there is one, then from the
  // database, and is 0 when neither exists. The name comes from the database alone.
  const int userCode = CurrentArm() ? CurrentArm()->GetUserCode() : (db ? db->GetUserCode() : 0);
  return QStringLiteral("INSERT INTO AmbEventLog(LogID,TblName,EventDate,Comm,Usr,UsrName) SELECT ") + SqlStrLiteral(Kind) +
         QLatin1Char(',') + SqlStrLiteral(QStringLiteral("MFCard")) + QStringLiteral(",LOCALTIMESTAMP,") + SqlStrLiteral(Text) +
         QLatin1Char(',') + N(userCode) + QLatin1Char(',') + SqlStrLiteral(user);
}

QString CardText(int Key, int OfcNum) {
  return QStringLiteral("Карточка№: ") + QString::number(OfcNum) + QStringLiteral(" (Код ") + QString::number(Key) + QStringLiteral(")");
}

// True only when the section exists and its tables have the place columns; SQL that names Place,
// DbPlace or KrPlace has to ask this first.
bool UsesPlaces() {
  TMfSection* s = SectionAssets();
  return s && s->HasPlaceColumns();
}

// A zero date stays zero, since it has no year and month to build a date from.
TDateTime FirstOfMonth(TDateTime D) { return D.IsZero() ? D : TDateTime::EncodeDate(D.Year(), D.Month(), 1); }

// Months on one continuous scale, so that differences work across years: December 2020 is 24252
// and January 2021 is 24253, one apart. Only differences and comparisons of these numbers mean
// anything.
int MonthIndex(TDateTime D) { return D.Year() * 12 + D.Month(); }

// The card's row locked for the rest of the transaction; its centre, or -1 when it is gone.
int LockCard(TAmbQuery& Q, int Key) {
  // Needs an open transaction, as the row lock ends with it. The three outcomes must be kept
  // apart: -1 for no such card, 0 for a card whose centre is NULL, otherwise the centre's code.
  Q.Close();
  RunQueryLines(&Q, true, {QStringLiteral("SELECT Reg FROM MFCard WHERE OfcKey=") + N(Key) + QStringLiteral(" FOR UPDATE")});
  const int reg = Q.IsEmpty() ? -1 : (Q.Fields(0)->IsNull() ? 0 : Q.Fields(0)->AsInteger());
  Q.Close();
  return reg;
}

}  // namespace

void RenumberCard(int Key, int Number) {
  // The number is repeated in the lines and snapshots, so all three tables change in one batch.
  // Whether Number is free is not checked here; the caller has to know it.
  InRegisterTransaction([&](TAmbQuery& q) {
    const QString key = N(Key), num = N(Number);
    Run(q, {QStringLiteral("UPDATE MFCard SET OfcNum=") + num + QStringLiteral(" WHERE OfcKey=") + key + QLatin1Char(';'),
            QStringLiteral("UPDATE MFMove SET OfcNum=") + num + QStringLiteral(" WHERE OfcCode=") + key + QLatin1Char(';'),
            QStringLiteral("UPDATE MFLoss SET OfcNum=") + num + QStringLiteral(" WHERE OfcCode=") + key + QLatin1Char(';')});
  });
}

// With Integer the values are compared as numbers, so "007" against "7" counts as unchanged. Text
// that does not parse is refused as well, and an old value that does not parse counts as 0.
// Without Integer the texts are compared exactly, spaces and case included.
QString InvNumRefusal(const QString& OldValue, const QString& NewText, bool Integer) {
  bool same = false;
  if (Integer) {
    bool ok = false;
    const long long n = NewText.trimmed().toLongLong(&ok);
    same = !ok || n == OldValue.trimmed().toLongLong();
  } else {
    same = NewText == OldValue;
  }
  return same ? QStringLiteral("Необходимо задать номер отличный от первоначального значения") : QString();
}

QStringList InventoryNumberFollowSql(int Key, int OfcNum, const QString& OldValue, const QString& NewValue) {
  // The number is cut to its column, as every text written to the register is.
  const QString key = N(Key), inv = SqlStrLiteral(NewValue.left(20));
  // Each line holds the number on both its sides, and both get the new one in all lines of the
  // card whatever their date, so the history shows one number. MFCard itself is not touched here:
  // the caller has to write it in the same transaction.
  return {QStringLiteral("UPDATE MFMove SET KrInvNum=") + inv + QStringLiteral(", DbInvNum=") + inv + QStringLiteral(" WHERE OfcCode=") +
              key + QLatin1Char(';'),
          QStringLiteral("UPDATE MFLoss SET InvNum=") + inv + QStringLiteral(" WHERE OfcCode=") + key + QLatin1Char(';'),
          LogInsertSql(QStringLiteral("Смена инвентарного номера"), CardText(Key, OfcNum) + QStringLiteral(", Старый номер: ") +
                                                                     OldValue + QStringLiteral(", Новый номер: ") + NewValue) +
              QLatin1Char(';')};
}

void ChangeInventoryNumber(int Key, int OfcNum, const QString& OldValue, const QString& NewValue) {
  InRegisterTransaction([&](TAmbQuery& q) {
    // The card's own row goes first, then the statements shared with the card window's save. Both
    // cut the number to 20 characters, so the card and its copies hold the same text.
    Run(q, QStringList{QStringLiteral("UPDATE MFCard SET InvNum=") + SqlStrLiteral(NewValue.left(20)) + QStringLiteral(" WHERE OfcKey=") +
                       N(Key) + QLatin1Char(';')} +
               InventoryNumberFollowSql(Key, OfcNum, OldValue, NewValue));
  });
}

void ChangeCardComment(int Key, int OfcNum, const QString& OldComm, const QString& NewComm) {
  InRegisterTransaction([&](TAmbQuery& q) {
    // Only the stored comment is cut to 100 characters; the log row is given both texts in full.
    Run(q, {QStringLiteral("UPDATE MFCard SET Comm=") + SqlStrLiteral(NewComm.left(100)) + QStringLiteral(" WHERE OfcKey=") + N(Key) +
                QLatin1Char(';'),
            LogInsertSql(QStringLiteral("Смена комментария"),
                         CardText(Key, OfcNum) + QStringLiteral(", Старый : ") + OldComm + QStringLiteral(", Новый : ") + NewComm) +
                QLatin1Char(';')});
  });
}

// Counts from the month after the start, where start is ActMY or, when that is zero, BegDate.
// Example: start March 2020, Period January 2021, term 60: the first month is April 2020, Elapsed
// is 9 (April to December) and Remaining is 51. With neither date the result stays all zeros.
TNormCalc RemainingTermNorm(TDateTime ActMY, TDateTime BegDate, int AmrMonth, Currency Loss, Currency Cost, TDateTime Period) {
  TNormCalc r;
  const TDateTime start = ActMY.IsZero() ? BegDate : ActMY;
  if (start.IsZero()) return r;
  const int first = MonthIndex(start) + 1;
  r.Elapsed = MonthIndex(Period) - first;
  r.Remaining = AmrMonth - r.Elapsed;
  // An expired term still leaves one month, so the rest of the cost is spread over at least one
  // month and the count passed on is never zero or negative.
  if (r.Remaining <= 0) r.Remaining = 1;
  r.Norm = NormForRemainingMonths(r.Remaining, Loss, Cost);
  return r;
}

int RecalcCardNorms(int DocKey, const QList<int>& Keys, bool Single, QStringList& Messages) {
  TMFMoveDocRec doc;
  // The document is read before the transaction starts; a missing one ends the call with nothing
  // locked or written.
  if (!doc.ReadByKey(Variant(DocKey))) throw EAmbError(QStringLiteral("Не могу прочитать документ"));
  const TDateTime docMY = doc.FieldByName(QStringLiteral("DocMY"))->IsNull() ? TDateTime()
                                                                               : doc.FieldByName(QStringLiteral("DocMY"))->GetAsDateTime();
  const TDateTime period = FirstOfMonth(CalcPeriod());
  int changed = 0;
  InRegisterTransaction([&](TAmbQuery& q) {
    for (int key : Keys) {
      // Refusal texts are collected only for a single card. In a run over many cards a refused
      // card is left out silently and shows only in the returned count.
      const auto refuse = [&](const char* Text) {
        if (Single) Messages << QString::fromUtf8(Text);
      };
      // The row is locked before the record is read, so the checks and the new norm rest on values
      // that another transaction cannot change before this one ends.
      const int reg = LockCard(q, key);
      // This text goes out without Single too. A missing card (-1) passes this test and is refused
      // by the next one.
      if (reg >= 0 && !CouAllowed(reg)) {
        Messages << QStringLiteral("Чужой ЦОУ");
        continue;
      }
      TMFCardRec card;
      if (reg < 0 || !card.ReadByKey(Variant(key))) {
        refuse("Не могу прочитать записть");
        continue;
      }
      const auto date = [&](const char* Name) {
        const TFldRec* f = card.FieldByName(QLatin1String(Name));
        return f->IsNull() ? TDateTime() : f->GetAsDateTime();
      };
      const Currency cost = card.FieldByName(QStringLiteral("Cost"))->GetAsCurrency();
      const Currency loss = card.FieldByName(QStringLiteral("Loss"))->GetAsCurrency();
      if (FieldIntOf(card, QStringLiteral("FlgExit")) != 0) {
        refuse("Учет прекращен");
        continue;
      }
      // With nothing left to write off there is no norm to compute.
      if (!(loss < cost)) {
        refuse("Полный износ");
        continue;
      }
      // Depreciation later than the document's month would have been charged at the old norm, so
      // such a card is left alone.
      if (HasLaterDepreciation(key, docMY)) {
        refuse("Есть более поздние начисления амортизации");
        continue;
      }
      const TDateTime start = date("ActMY").IsZero() ? date("BegDate") : date("ActMY");
      if (start.IsZero()) {
        refuse("Нет начальной даты");
        continue;
      }
      // The first month of wear is the one after the start, and it may not lie after the period. A
      // start in June is refused for period June and accepted for July, where Elapsed is 0.
      if (MonthIndex(start) + 1 > MonthIndex(period)) {
        refuse("Большая начальная дата");
        continue;
      }
      const TNormCalc calc = RemainingTermNorm(date("ActMY"), date("BegDate"), FieldIntOf(card, QStringLiteral("AmrMonth")), loss, cost, period);
      const bool correcting = FieldIntOf(card, QStringLiteral("FlgNorm")) != 0;
      // Compared with the norm in force: the correcting one when its flag is set, else the
      // ordinary annual one. The small tolerance absorbs floating point noise, so an equal norm
      // produces no movement line.
      const double current = correcting ? card.FieldByName(QStringLiteral("AmrNorm"))->GetAsFloat()
                                        : card.FieldByName(QStringLiteral("AmrNormCur"))->GetAsFloat();
      if (std::abs(current - calc.Norm) < 0.0000001) {
        refuse("Норму не нужно менять");
        continue;
      }
      // The new norm is set in the record in memory first, because MoveFromCard is handed this
      // record to fill the line. The table gets it only from the UPDATE below, which touches just
      // these two columns.
      card.FieldByName(QStringLiteral("FlgNorm"))->SetAsInteger(1);
      card.FieldByName(QStringLiteral("AmrNorm"))->SetAsFloat(calc.Norm);
      TMFMoveRec line;
      InitMoveFromDoc(actMoveIn, doc, line);
      line.FieldByName(QStringLiteral("DocComm"))->AssignValue(*doc.FieldByName(QStringLiteral("Comm")));
      MoveFromCard(card, line);
      // Raising here undoes the whole run, the cards already done included.
      if (!line.InsertRaising()) throw EAmbError(QStringLiteral("Не могу записать движение"));
      Run(q, {QStringLiteral("UPDATE MFCard SET FlgNorm=1, AmrNorm=") + SqlFloatLiteralDec(3, calc.Norm) + QStringLiteral(" WHERE OfcKey=") +
              N(key)});
      ++changed;
    }
  });
  return changed;
}

QString MassChangeLossSql(const TCardMassChange& C) {
  // Without the tick the result is the column's own name, so the expression can stand in a SELECT
  // or an UPDATE and change nothing.
  if (!C.Ticked.contains(QStringLiteral("Loss"), Qt::CaseInsensitive)) return QStringLiteral("Loss");
  if (C.LossPercent == 100) return QStringLiteral("COALESCE(Cost,0)");
  // A NULL cost counts as 0. Example: 25 percent of a cost of 800 gives 800*25/100.0 = 200.
  return QStringLiteral("COALESCE(Cost,0)*") + SqlFloatLiteral(C.LossPercent) + QStringLiteral("/100.0");
}

QList<int> ChangeMarkedCards(const TCardMassChange& C, const QList<int>& Keys) {
  TMFMoveDocRec doc;
  if (!doc.ReadByKey(Variant(C.DocKey))) throw EAmbError(QStringLiteral("Не могу прочитать документ"));
  const TFldRec* docMYField = doc.FieldByName(QStringLiteral("DocMY"));
  const TDateTime docMY = docMYField->IsNull() ? TDateTime() : docMYField->GetAsDateTime();
  const auto ticked = [&](const char* Name) { return C.Ticked.contains(QLatin1String(Name), Qt::CaseInsensitive); };
  // The new value when ticked, else the card's own column.
  const auto V = [&](const char* Name) {
    // Gives SQL text, not a value: a literal for a ticked column, else the column name, which
    // reads the card's own value in the same statement. A missing Values record or field also
    // falls back to the name.
    const QString name = QLatin1String(Name);
    if (!ticked(Name) || !C.Values) return name;
    const TFldRec* f = C.Values->FindField(name);
    return f ? f->SqlLiteral() : name;
  };
  const QString loss = MassChangeLossSql(C);
  const bool places = UsesPlaces();
  // Joined once, as it is the same for all cards. The order has to match MTCode, DocCode, DocNum,
  // DocDate, DocMY, DocComm in the INSERT below.
  const QString docValues = N(FieldIntOf(doc, QStringLiteral("MTCode"))) + QLatin1Char(',') + N(C.DocKey) + QLatin1Char(',') +
                            doc.FieldByName(QStringLiteral("DocNum"))->SqlLiteral() + QLatin1Char(',') +
                            doc.FieldByName(QStringLiteral("DocDate"))->SqlLiteral() + QLatin1Char(',') + docMYField->SqlLiteral() +
                            QLatin1Char(',') + doc.FieldByName(QStringLiteral("Comm"))->SqlLiteral();
  QList<int> changed;
  InRegisterTransaction([&](TAmbQuery& q) {
    for (int key : Keys) {
      const QString k = N(key);
      const int reg = LockCard(q, key);
      // Refused cards are only left out of the result; the caller finds them by comparing the
      // returned keys with Keys.
      if (reg < 0 || !CouAllowed(reg)) continue;
      if (HasLaterDepreciation(key, docMY)) continue;
      // A new workplace brings its own calculation period. A card last charged after that period
      // is skipped; one charged in the same month passes. The row is already locked, so LastMY
      // cannot move before the update.
      if (ticked("Place") && !C.Period.IsZero()) {
        q.Close();
        RunQueryLines(&q, true, {QStringLiteral("SELECT LastMY FROM MFCard WHERE OfcKey=") + k});
        const bool later = !q.Fields(0)->IsNull() && C.Period < q.Fields(0)->AsDateTime();
        q.Close();
        if (later) continue;
      }
      // Columns and values match by position, so a column added to one list needs its value at the
      // same place in the other, and the place columns must come and go in both. The Db side takes
      // the card's present values and the Kr side the new ones, which is why this statement has to
      // run before any update of MFCard.
      QStringList sql{
          QStringLiteral("INSERT INTO MFMove(FlgDir,MTCode,DocCode,DocNum,DocDate,DocMY,DocComm,OfcCode,OfcGrp,OfcNum,BegDate,"
                         "Name,Maker,Model,Passport,SerNum,MnfDate,ActNum,ActMY,AmrMY,Src,Comm,Oftype,"
                         "DbInvNum,DbSbdCode,DbEmpCode,DbAccount,DbAccLoss,DbAnlCode,DbLosCode,DbEqpCode,"
                         "DbAmrCode,DbAmrGroup,DbAmrMonth,DbAmrNormCur,DbAmrNorm,DbFlgNorm,DbCost,DbLoss,DbFlgNoCalc,DbFlgRace,DbCodeNom,"
                         "DbBudCode,DbCbc,") +
              (places ? QStringLiteral("DbPlace,") : QString()) +
              QStringLiteral("KrInvNum,KrSbdCode,KrEmpCode,KrAccount,KrAccLoss,KrAnlCode,KrLosCode,KrEqpCode,KrAmrCode,"
                             "KrAmrGroup,KrAmrMonth,KrAmrNormCur,KrAmrNorm,KrFlgNorm,KrCost,KrLoss,KrFlgNoCalc,KrFlgRace,KrCodeNom,"
                             "KrBudCode,KrCbc,") +
              (places ? QStringLiteral("KrPlace,") : QString()) +
              QStringLiteral("LastMY,LastMon,LastSum,FlgRace,Race,RaceMY,TPSer,TPNum,AvType,AvGrp,GosNum,MoveCnt,MvDate,SpdCnt,SpDate,Kft)"),
          QStringLiteral("SELECT 2,") + docValues + QStringLiteral(",OfcKey,OfcGrp,OfcNum,") + V("BegDate") +
              QStringLiteral(",Name,Maker,Model,Passport,SerNum,MnfDate,ActNum,ActMY,") + V("AmrMY") +
              QStringLiteral(",Src,Comm,Oftype,InvNum,SbdCode,EmpCode,Account,AccLoss,AnlCode,LosCode,EqpCode,"
                             "AmrCode,AmrGroup,AmrMonth,AmrNormCur,AmrNorm,FlgNorm,Cost,Loss,FlgNoCalc,FlgRace,CodeNom,BudCode,Cbc,") +
              (places ? QStringLiteral("Place,") : QString()) + QStringLiteral("InvNum,") + V("SbdCode") + QLatin1Char(',') +
              V("EmpCode") + QLatin1Char(',') + V("Account") + QLatin1Char(',') + V("AccLoss") + QLatin1Char(',') + V("AnlCode") +
              QLatin1Char(',') + V("LosCode") + QLatin1Char(',') + V("EqpCode") + QLatin1Char(',') + V("AmrCode") +
              QStringLiteral(",AmrGroup,AmrMonth,AmrNormCur,AmrNorm,FlgNorm,Cost,") + loss + QLatin1Char(',') + V("FlgNoCalc") +
              QStringLiteral(",FlgRace,CodeNom,") + V("BudCode") + QLatin1Char(',') + V("Cbc") + QLatin1Char(',') +
              (places ? V("Place") + QLatin1Char(',') : QString()) + V("LastMY") +
              QStringLiteral(",LastMon,LastSum,FlgRace,Race,RaceMY,TPSer,TPNum,AvType,AvGrp,GosNum,MoveCnt,MvDate,SpdCnt,SpDate,0"),
          QStringLiteral("FROM MFCard WHERE OfcKey=") + k + QLatin1Char(';')};
      QStringList set;
      for (const char* name : {"BegDate", "BudCode", "Cbc", "SbdCode", "EmpCode", "EqpCode", "AmrCode", "AnlCode", "LosCode", "FlgNoCalc",
                               "AmrMY", "LastMY", "Loss", "Place"}) {
        if (!ticked(name)) continue;
        // Loss takes the percentage expression instead of the field of Values, the same one the
        // movement line used, so line and card agree.
        set << QLatin1String(name) + QLatin1Char('=') + (QLatin1String(name) == QLatin1String("Loss") ? loss : V(name));
      }
      // The list is empty when only Account or AccLoss is ticked: those two are written by rewrite
      // below.
      if (!set.isEmpty()) sql << QStringLiteral("UPDATE MFCard SET ") + set.join(QLatin1Char(',')) + QStringLiteral(" WHERE OfcKey=") + k + QLatin1Char(';');
      // A changed account is carried into the card's lines and snapshots from the first closed
      // date on, the new line included.
      const auto rewrite = [&](const char* Card, const char* DbCol, const char* KrCol, const char* DbCond, const char* KrCond) {
        // The condition columns choose which sides are rewritten. For the accounts it is the
        // column itself; for Cbc it is the account of the same side. A zero CloseDate drops the
        // date limit, and then all the card's lines and snapshots are rewritten.
        const QString value = V(Card);
        const QString month = C.CloseDate.IsZero() ? QString() : QStringLiteral(" AND DocMY>=") + SqlDateLiteral(C.CloseDate);
        sql << QStringLiteral("UPDATE MFMove SET ") + QLatin1String(DbCol) + QLatin1Char('=') + value + QStringLiteral(" WHERE OfcCode=") + k +
                   QStringLiteral(" AND ") + QLatin1String(DbCond) + QStringLiteral("<>''") + month + QLatin1Char(';');
        sql << QStringLiteral("UPDATE MFMove SET ") + QLatin1String(KrCol) + QLatin1Char('=') + value + QStringLiteral(" WHERE OfcCode=") + k +
                   QStringLiteral(" AND ") + QLatin1String(KrCond) + QStringLiteral("<>''") + month + QLatin1Char(';');
        sql << QStringLiteral("UPDATE MFLoss SET ") + QLatin1String(Card) + QLatin1Char('=') + value + QStringLiteral(" WHERE OfcCode=") + k +
                   (C.CloseDate.IsZero() ? QString() : QStringLiteral(" AND LastMY>=") + SqlDateLiteral(C.CloseDate)) + QLatin1Char(';');
        // For Account and AccLoss this is the only write to the card. Cbc was already set above
        // and gets the same value again.
        sql << QStringLiteral("UPDATE MFCard SET ") + QLatin1String(Card) + QLatin1Char('=') + value + QStringLiteral(" WHERE OfcKey=") + k +
                   QLatin1Char(';');
      };
      if (ticked("Account")) rewrite("Account", "DbAccount", "KrAccount", "DbAccount", "KrAccount");
      if (ticked("AccLoss")) rewrite("AccLoss", "DbAccLoss", "KrAccLoss", "DbAccLoss", "KrAccLoss");
      if (ticked("Cbc")) rewrite("Cbc", "DbCbc", "KrCbc", "DbAccount", "KrAccount");
      Run(q, sql);
      // Added only after the statements went through, so the result lists cards that were really
      // written.
      changed << key;
    }
  });
  return changed;
}
