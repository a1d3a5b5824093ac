/*
 * Holds the database work behind bank statements: reading the settlement account, proposing the
 * next statement, keeping opening and closing balances chained, moving a statement to another
 * date, and creating statement lines from payment orders. BANKHORDER holds the statements and
 * BANKDORDER their lines; a line is tied to entries in BUHPROV by its code and to payments in Pay
 * through KeyPay, which holds the payment's KeyGroup. The balance rule throughout is closing =
 * opening + SumDeb - SumCre, with each opening equal to the closing before it. Longer changes are
 * built as SQL text by one function and run by another.
 */
#include "BankStatements.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BnkRec.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BilRecords.h"
#include "DataSet.h"
#include "FldRec.h"
#include "PlpRec.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QDate>
#include <QtCore/QSet>
#include <cmath>
#include <memory>

namespace {

QString N(int V) { return SqlIntLiteral(V); }
QString D(TDateTime V) { return SqlDateLiteral(V); }
QString M(Currency V) { return SqlCurrExactLiteral(V); }

QString KeyList(const QList<int>& Keys) {
  QStringList s;
  for (int k : Keys) s << N(k);
  return s.join(QLatin1Char(','));
}

std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// Closes first because one query object is reused for reads and writes in turn. Lines may hold
// several statements separated by semicolons.
void Exec(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  Q.SQL().Assign(Lines);
  RunQuery(&Q, false);
}

// The first column of the first row, or a null variant without rows.
Variant Scalar(TAmbQuery& Q, const QString& Sql) {
  Q.Close();
  Q.SQL().Assign({Sql});
  RunQuery(&Q, true);
  Variant v = Variant::Null();
  // A NULL in the first column looks the same to the caller as no row at all.
  if (!Q.IsEmpty() && !Q.Fields(0)->IsNull()) v = Q.Fields(0)->AsVariant();
  Q.Close();
  return v;
}

// A field the record does not have is skipped without an error, here and in the two setters below,
// so a misspelt name goes unnoticed.
void Set(TFldsRec& Rec, const char* Name, const Variant& Value) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetValue(Value);
}

void SetMoney(TFldsRec& Rec, const char* Name, Currency Value) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsCurrency(Value);
}

void SetDate(TFldsRec& Rec, const char* Name, TDateTime Value) {
  if (TFldRec* f = Rec.FindField(QLatin1String(Name))) f->SetAsDateTime(Value);
}

// The account of a legal entity, empty when it is not found.
QString FirmAccount(TAmbQuery& Q, int Code) {
  const Variant v = Scalar(Q, QStringLiteral("SELECT Account FROM Firm WHERE Code=") + N(Code));
  return v.IsNull() ? QString() : v.ToString().trimmed();
}

}  // namespace

// The starting value, the whole current month, is worked out once at the first call. Callers get a
// reference, so a period they set stays for the rest of the run.
TStatementPeriod& StatementPeriod() {
  static TStatementPeriod period = [] {
    const QDate today = QDate::currentDate();
    TStatementPeriod p;
    p.DateBeg = TDateTime::EncodeDate(today.year(), today.month(), 1);
    p.DateEnd = TDateTime::EncodeDate(today.year(), today.month(), today.daysInMonth());
    return p;
  }();
  return period;
}

int& StatementOwnerCode() {
  static int code = 0;
  return code;
}

bool ReadSettlementAccount(const Variant& Value, TSettlementAccount& Acc) {
  // Reset before any test, so whenever the function returns false early the caller sees default
  // values and not those of an earlier account.
  Acc = TSettlementAccount();
  if (Value.IsNull()) return false;
  auto q = NewQuery();
  // Depending on the section, Value is either the key in BANKACC or the account number itself. In
  // the second case Id is read as a constant 0, so it cannot be used to find the account again.
  const bool byKey = BnkSection()->UsesAccCode();
  if (byKey && Value.ToInt() == 0) return false;
  if (!byKey && Value.ToString().trimmed().isEmpty()) return false;
  q->SQL().Assign({QStringLiteral("SELECT ") + (byKey ? QStringLiteral("Id") : QStringLiteral("0")) +
                       QStringLiteral(",Account,Comm,CodeFrm,BudCode,RegCode,Ssuda FROM BANKACC WHERE ") +
                       (byKey ? QStringLiteral("Id=") + N(Value.ToInt()) : QStringLiteral("Account=") + SqlStrLiteral(Value.ToString())) +
                       QStringLiteral(" LIMIT 1")});
  RunQuery(q.get(), true);
  if (q->IsEmpty()) return false;
  Acc.Id = q->Fields(0)->AsInteger();
  Acc.Account = q->Fields(1)->AsString().trimmed();
  Acc.Comm = q->Fields(2)->AsString().trimmed();
  Acc.CodeFrm = q->Fields(3)->AsInteger();
  Acc.BudCode = q->Fields(4)->AsInteger();
  Acc.RegCode = q->Fields(5)->AsInteger();
  Acc.Ssuda = q->Fields(6)->AsInteger() != 0;
  return true;
}

bool ReadCurrentSettlementAccount(TSettlementAccount& Acc) { return ReadSettlementAccount(BnkSection()->CurrentAccountValue(), Acc); }

QString AccountDisplayText() { return BnkSection()->CurrentAccountNumber().ToString().trimmed(); }

QString AccountCondition(const QString& Prefix) { return BnkSection()->CurrentAccountCondition(Prefix); }

// AccountCond is ready SQL placed straight after WHERE, so it must be a complete condition on
// BANKHORDER's own columns.
TNewStatement ProposeNewStatement(const QString& AccountCond, TDateTime Today) {
  auto q = NewQuery();
  TNewStatement s;
  const Variant last = Scalar(*q, QStringLiteral("SELECT MAX(DateReg) FROM BANKHORDER WHERE ") + AccountCond);
  // The account has no statements yet: the proposal is today with the default opening sum.
  if (last.IsNull()) {
    s.DateReg = Today;
    return s;
  }
  const TDateTime l = last.ToDateTime();
  // Several statements can share the last date; the one with the highest Code counts as the
  // latest, and its closing balance becomes the new opening one.
  const Variant end = Scalar(*q, QStringLiteral("SELECT SumEnd FROM BANKHORDER WHERE DateReg=") + D(l) + QStringLiteral(" AND ") +
                                     AccountCond + QStringLiteral(" ORDER BY Code DESC LIMIT 1"));
  // floor drops the time of day before adding a day: a value of 45000.75 gives 45001.
  s.DateReg = TDateTime(std::floor(l.Value()) + 1);
  s.SumBeg = end.IsNull() ? Currency() : end.ToCurrency();
  return s;
}

// Codes must list the statements in chain order, each once; that order, not the dates, decides
// what follows what. The first one's stored SumBeg is the anchor, and turnovers are summed afresh
// from the lines. With {7, 9}, an opening of 100 for 7, turnovers +50 -20 for 7 and +0 -30 for 9,
// statement 7 closes at 130, and 9 opens at 130 and closes at 100. The window stops one row before
// the current one, so a statement's own turnover does not enter its opening balance. The left join
// keeps statements without lines, with zero turnovers.
QStringList RecalcStatementChainSql(const QList<int>& Codes) {
  if (Codes.isEmpty()) return {};
  QStringList rows;
  for (int i = 0; i < Codes.size(); ++i) rows << QStringLiteral("(%1,%2)").arg(N(Codes[i])).arg(i);
  return {QStringLiteral("WITH ord(code,n) AS (VALUES ") + rows.join(QLatin1Char(',')) + QStringLiteral("),"),
          QStringLiteral("s AS (SELECT o.code,o.n,COALESCE(SUM(d.SumDeb),0) deb,COALESCE(SUM(d.SumCre),0) cre"),
          QStringLiteral("  FROM ord o LEFT JOIN BANKDORDER d ON d.hcode=o.code GROUP BY o.code,o.n),"),
          QStringLiteral("c AS (SELECT code,deb,cre,(SELECT COALESCE(SumBeg,0) FROM BANKHORDER WHERE Code=") + N(Codes.first()) +
              QStringLiteral(")"),
          QStringLiteral("  + COALESCE(SUM(deb-cre) OVER (ORDER BY n ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),0) beg FROM s)"),
          QStringLiteral("UPDATE BANKHORDER h SET SumBeg=c.beg,SumDeb=c.deb,SumCre=c.cre,SumEnd=c.beg+c.deb-c.cre"),
          QStringLiteral("FROM c WHERE h.Code=c.code")};
}

void RecalcStatementChain(const QList<int>& Codes) {
  if (Codes.isEmpty()) return;
  auto q = NewQuery();
  Exec(*q, RecalcStatementChainSql(Codes));
}

// Only builds the text; MoveStatementDate finds PrevDate and BaseExpr and runs it. BaseExpr is the
// balance at which the recalculated part starts. Unlike RecalcStatementChainSql, this trusts the
// turnovers stored in BANKHORDER and leaves them unchanged.
QStringList StatementDateMoveSql(const TStatementDateMove& Move, TDateTime PrevDate, const QString& BaseExpr) {
  const QString c = N(Move.Code);
  const QString n = D(Move.NewDate);
  const QString o = D(Move.OldDate);
  // Only statements after PrevDate are recalculated. A zero PrevDate means nothing precedes the
  // move, and the account's whole chain is redone.
  QString scope = Move.AccountCond;
  if (!PrevDate.IsZero()) scope += QStringLiteral(" AND DateReg>") + D(PrevDate);
  // The order matters: the statement gets its new date first, because the opening balances are
  // then summed in date order, and closing balances come last, because they use the new openings.
  // The document date of entries is always moved, but the registration dates of entries, payments
  // and ListPay rows only where they still equal the old date, so a date set separately survives.
  // With a base of 500 and turnovers +100 and -30, the openings are 500 and 600 and the closings
  // 600 and 570.
  return {QStringLiteral("UPDATE BANKHORDER SET DateReg=") + n + QStringLiteral(" WHERE Code=") + c + QLatin1Char(';'),
          QStringLiteral("UPDATE BANKDORDER SET DateReg=") + n + QStringLiteral(" WHERE HCode=") + c + QLatin1Char(';'),
          QStringLiteral("UPDATE BUHPROV Prv SET DateDoc=") + n + QStringLiteral(" FROM BANKDORDER Lst WHERE Lst.HCode=") + c +
              QStringLiteral(" AND Prv.Doc_ID=Lst.Code AND Prv.Table_Id='border';"),
          QStringLiteral("UPDATE BUHPROV Prv SET DateReg=") + n + QStringLiteral(" FROM BANKDORDER Lst WHERE Lst.HCode=") + c +
              QStringLiteral(" AND Prv.Doc_ID=Lst.Code AND Prv.Table_Id='border' AND Prv.DateReg=") + o + QLatin1Char(';'),
          QStringLiteral("UPDATE Pay SET DateReg=") + n + QStringLiteral(" FROM BANKDORDER Lst WHERE Lst.HCode=") + c +
              QStringLiteral(" AND Pay.KeyGroup=Lst.KeyPay AND COALESCE(Lst.KeyPay,0)<>0 AND Pay.DateReg=") + o + QLatin1Char(';'),
          QStringLiteral("UPDATE ListPay Lsp SET DatePay=") + n + QStringLiteral(" FROM BANKDORDER Lst,Pay Pay WHERE Lst.HCode=") + c +
              QStringLiteral(" AND Pay.KeyGroup=Lst.KeyPay AND COALESCE(Lst.KeyPay,0)<>0 AND Lsp.KeyPay=Pay.KeyPay AND Lsp.DatePay=") + o +
              QLatin1Char(';'),
          // Opening balances as a running sum of the turnovers before each statement.
          QStringLiteral("WITH c AS (SELECT Code,") + BaseExpr +
              QStringLiteral("+COALESCE(SUM(COALESCE(SumDeb,0)-COALESCE(SumCre,0)) OVER (ORDER BY DateReg,Code"
                             " ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),0) beg FROM BANKHORDER WHERE ") +
              scope + QLatin1Char(')'),
          QStringLiteral("UPDATE BANKHORDER h SET SumBeg=c.beg FROM c WHERE h.Code=c.Code;"),
          QStringLiteral("UPDATE BANKHORDER SET SumEnd=COALESCE(SumBeg,0)+COALESCE(SumDeb,0)-COALESCE(SumCre,0) WHERE ") + scope +
              QLatin1Char(';')};
}

void MoveStatementDate(const TStatementDateMove& Move) {
  auto q = NewQuery();
  // The anchor is read and the rows are changed in one transaction, so a failure cannot leave
  // dates moved with balances still in the old order.
  RunInTransaction(&*q, [&] {
    // The chain changes from the earlier of the two dates onward. Moving a statement from the 10th
    // to the 5th disturbs everything from the 5th, so the anchor is the last other statement
    // before the 5th.
    const TDateTime low = Move.OldDate < Move.NewDate ? Move.OldDate : Move.NewDate;
    q->Close();
    q->SQL().Assign({QStringLiteral("SELECT DateReg,SumEnd FROM BANKHORDER WHERE Code<>") + N(Move.Code) + QStringLiteral(" AND DateReg<") +
                     D(low) + QStringLiteral(" AND ") + Move.AccountCond + QStringLiteral(" ORDER BY DateReg DESC,Code DESC LIMIT 1")});
    RunQuery(q.get(), true);
    TDateTime prev;
    QString base;
    if (!q->IsEmpty()) {
      prev = q->Fields(0)->AsDateTime();
      base = M(q->Fields(1)->AsCurrency());
      q->Close();
    } else {
      q->Close();
      // No statement before: the chain starts from the account's first opening balance.
      const Variant first = Scalar(*q, QStringLiteral("SELECT COALESCE(SumBeg,0) FROM BANKHORDER WHERE ") + Move.AccountCond +
                                           QStringLiteral(" ORDER BY DateReg,Code LIMIT 1"));
      // Read before the move, while the dates still have their old order; with no statement at all
      // the chain starts from 0.
      base = first.IsNull() ? QStringLiteral("0") : M(first.ToCurrency());
    }
    Exec(*q, StatementDateMoveSql(Move, prev, base));
  });
}

void ChangeStatementAccount(const QList<int>& Codes, int AccCode) {
  if (Codes.isEmpty()) return;
  auto q = NewQuery();
  Exec(*q, {QStringLiteral("UPDATE BANKHORDER SET AccCode=") + N(AccCode) + QStringLiteral(" WHERE Code IN (") + KeyList(Codes) +
            QLatin1Char(')')});
}

// The codes are those of statement lines in BANKDORDER, not of statements. NULL counts as 0 and
// becomes 1; any nonzero value becomes 0.
void ToggleStatementClrFlags(const QList<int>& Codes) {
  if (Codes.isEmpty()) return;
  auto q = NewQuery();
  Exec(*q, {QStringLiteral("UPDATE BANKDORDER SET"), QStringLiteral("  CLR = CASE COALESCE(CLR,0) WHEN 0 THEN 1 ELSE 0 END"),
            QStringLiteral("WHERE code IN (") + KeyList(Codes) + QLatin1Char(')')});
}

QList<int> OrdersWithoutRemovalFlag(const QList<int>& Keys) {
  if (Keys.isEmpty()) return {};
  auto q = NewQuery();
  q->SQL().Assign({QStringLiteral("SELECT KeyPlp FROM plp WHERE COALESCE(FlgErr,0)<>0 AND KeyPlp IN (") + KeyList(Keys) + QLatin1Char(')')});
  RunQuery(q.get(), true);
  QSet<int> flagged;
  for (q->First(); !q->Eof(); q->Next()) flagged.insert(q->Fields(0)->AsInteger());
  // Keeps the order of Keys and drops repeats: {3, 5, 3} with 5 flagged gives {3}. A key that has
  // no row in plp counts as unflagged and is returned.
  QList<int> out;
  for (int k : Keys)
    if (!flagged.contains(k) && !out.contains(k)) out << k;
  return out;
}

// Each order gets a transaction of its own, which writes the statement line, its accounting
// entries and the payment, then links the payment to the line. The first failure ends the run:
// orders finished before it stay written and are listed in Made, the failing one is named in
// FailedOrder, and later ones are not tried.
TOrderDocsResult AddStatementDocsForOrders(const QList<int>& Orders, const TOrderDocsRun& Run) {
  TOrderDocsResult result;
  const QString db = CurrentDatabaseName();
  auto q = NewQuery();
  // A failed write raises, so the order's transaction rolls back as a whole.
  struct Raise {
    // The flag is global, so the previous value is saved and the destructor puts it back on every
    // way out of the function.
    bool Old = RaiseRecordErrors;
    Raise() { RaiseRecordErrors = true; }
    ~Raise() { RaiseRecordErrors = Old; }
  } raise;
  for (int order : Orders) {
    int made = 0;
    try {
      RunInTransaction(&*q, [&] {
        TPlpRec plp(db);
        if (!plp.ReadByKey(Variant(order))) throw EAmbError(QStringLiteral("Не найдено платежное поручение"));
        const Currency orderSum = plp.FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency();
        // The sign is carried through the line, the entries and the payment alike. An order of 100
        // gives SumDeb -100 and SumCre 0 in a debit run, and SumDeb 0 and SumCre 100 otherwise.
        const Currency sum = Run.Debit ? -orderSum : orderSum;
        const int korr = FieldIntOf(plp, "CodeRec");
        const QString num = FieldTextOf(plp, "NumDoc").trimmed().left(10);
        const QString comm = FieldTextOf(plp, "Fix").trimmed().left(250);

        TBnkDRec doc(db);
        doc.ClearValues();
        Set(doc, "PlpCode", Variant(order));
        Set(doc, "NumDoc", Variant(num));
        Set(doc, "KorrType", Variant(1));
        Set(doc, "KorrCode", Variant(korr));
        Set(doc, "KorrAcc", Variant(FirmAccount(*q, korr).left(20)));
        Set(doc, "Comm", Variant(comm));
        Set(doc, "IsDeb", Variant(Run.Debit ? 1 : 2));
        SetMoney(doc, "SumDeb", Run.Debit ? sum : Currency());
        SetMoney(doc, "SumCre", Run.Debit ? Currency() : sum);
        SetDate(doc, "DateReg", Run.DateReg);
        Set(doc, "BudCode", Variant(Run.BudCode));
        Set(doc, "BaseCode", Variant(Run.BaseCode));
        Set(doc, "hcode", Variant(Run.HCode));
        Set(doc, "Shuser", Variant(Run.Shuser));
        // Zero for now: the payment does not exist yet, and the UPDATE at the end of the
        // transaction fills in its key.
        Set(doc, "KeyPay", Variant(0));
        Set(doc, "BankChekCode", Variant(0));
        if (!doc.Insert()) throw EAmbError(QStringLiteral("Документ не записан"));
        // Read after Insert, because the entries need the new line's code as their document key.
        const int code = FieldIntOf(doc, "code");

        const int hbo = Run.Template ? FieldIntOf(*Run.Template, "HboCode") : 0;
        // A template with an HboCode leaves the entries to PostEntriesByTemplate; otherwise a
        // single entry is written from the template's own fields, or from just the values set
        // below when there is no template.
        if (hbo != 0) {
          const TFldsRec& t = *Run.Template;
          // A closed date is refused by the posting with its own message; the payment still follows.
          PostEntriesByTemplate(num, QStringLiteral("border"), code, Run.DateReg, Run.DateReg, QStringLiteral("border"), code, sum,
                                FieldTextOf(t, "Deb").trimmed(), FieldTextOf(t, "Cre").trimmed(), FieldIntOf(t, "ZhoCode"), hbo, Run.BudCode, FieldTextOf(t, "DebCBC").trimmed(),
                                FieldTextOf(t, "CreCBC").trimmed(), FieldTextOf(t, "DebCOSGU").trimmed(), FieldTextOf(t, "CreCOSGU").trimmed(), Run.OwnCou, true);
        } else {
          TProvRec entry(db);
          entry.ClearValues();
          if (Run.Template)
            for (TFldRec* f : entry.Fields())
              if (const TFldRec* src = Run.Template->FindField(f->FieldName()); src && !src->IsNull()) f->SetValue(src->Value());
          // These assignments come after the template copy so that the sum, document keys and
          // dates of this line win over whatever the template holds.
          SetMoney(entry, "SumPrv", sum);
          Set(entry, "Table_Id", Variant(QStringLiteral("border")));
          Set(entry, "HTable_Id", Variant(QStringLiteral("border")));
          Set(entry, "Doc_Id", Variant(code));
          Set(entry, "HDoc_Id", Variant(code));
          Set(entry, "NumDoc", Variant(num));
          SetDate(entry, "DateDoc", Run.DateReg);
          SetDate(entry, "DateReg", Run.DateReg);
          if (!entry.Insert()) throw EAmbError(QStringLiteral("Проводка не записана"));
        }

        TPayRec pay(db);
        pay.ClearValues();
        // PayDir 1 means the own organisation pays. Goods move the opposite way to money, so the
        // payer is also the destination: with PayDir 1 the own code goes into CodePay and CodeDst,
        // and the correspondent's into CodeRec and CodeSrc.
        const bool out = Run.PayDir == 1;
        const int own = Run.BaseCode;
        Set(pay, "KeyGroup", Variant(0));
        Set(pay, "FlgDir", Variant(Run.PayDir));
        if (Run.PayBudget) Set(pay, "BudCode", Variant(Run.BudCode));
        Set(pay, "CodePay", Variant(out ? own : korr));
        Set(pay, "SprPay", Variant(1));
        Set(pay, "CodeRec", Variant(out ? korr : own));
        Set(pay, "SprRec", Variant(1));
        Set(pay, "Place", Variant(Run.PlacePayIn));
        Set(pay, "CodeType", Variant(Run.Template ? FieldIntOf(*Run.Template, "CodeType") : 0));
        Set(pay, "CodeSrc", Variant(out ? korr : own));
        Set(pay, "CodeDst", Variant(out ? own : korr));
        Set(pay, "SprSrc", Variant(1));
        Set(pay, "SprDst", Variant(1));
        Set(pay, "NumReg", Variant(num));
        Set(pay, "NumRec", Variant(num));
        SetDate(pay, "DateReg", Run.DateReg);
        SetDate(pay, "DateRec", Run.DateReg);
        SetMoney(pay, "SumPrc", sum);
        Set(pay, "Comm", Variant(comm));
        if (!pay.Insert()) throw EAmbError(QStringLiteral("Платеж не записан"));
        // KeyGroup was set to 0 above and is read back after Insert. Storing it in KeyPay gives
        // the link that StatementDateMoveSql follows when it moves payment dates.
        Exec(*q, {QStringLiteral("UPDATE BANKDORDER SET KeyPay=") + N(FieldIntOf(pay, "KeyGroup")) + QStringLiteral(" WHERE code=") + N(code)});
        made = code;
      });
    } catch (const EAbort&) {
      // An abort names the order but leaves Error empty. This handler has to stand before the
      // general one, which would otherwise be the place to add a message.
      result.FailedOrder = order;
      break;
    } catch (const std::exception& e) {
      result.FailedOrder = order;
      result.Error = QString::fromUtf8(e.what());
      break;
    }
    // Reached only once the transaction has returned normally, so Made never lists a line that was
    // rolled back.
    result.Made << made;
  }
  return result;
}

bool IsBaseAccount(const QString& Acc, const QString& Base) {
  const QString a = Acc.trimmed().toUpper();
  const QString b = Base.trimmed().toUpper();
  // Without this test an empty base would match an empty account and any account that starts with
  // a dot.
  if (b.isEmpty()) return false;
  // The dot keeps to real subaccounts: for base "51", both "51" and "51.1" match, but "510" does
  // not.
  return a == b || a.startsWith(b + QLatin1Char('.'));
}

// Sets holds ready SQL assignments such as "Place=1", joined as they are, so the caller must have
// turned the values into literals. Keys are matched with KeyPay of the pay table, not with the
// KeyGroup that statement lines refer to.
void ChangePayments(const QList<int>& Keys, const QStringList& Sets) {
  if (Keys.isEmpty() || Sets.isEmpty()) return;
  auto q = NewQuery();
  Exec(*q, {QStringLiteral("UPDATE pay SET ") + Sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE KeyPay IN (") + KeyList(Keys) +
            QLatin1Char(')')});
}

// The text passed in has to begin with FROM and give the entries table the alias p, because the
// sum is taken over p.sumprv. No matching entries give 0.
Currency StatementEntriesSum(const QString& FromAndWhere) {
  auto q = NewQuery();
  const Variant v = Scalar(*q, QStringLiteral("SELECT COALESCE(SUM(p.sumprv),0) ") + FromAndWhere);
  return v.IsNull() ? Currency() : v.ToCurrency();
}
