/*
 * Reverses a bill by writing a second, negative bill tied to it through keygroup, which holds the
 * source's key. StornoBill is the entry: it checks, settles the date, then checks again under a
 * row lock inside a transaction, its own or the caller's. From there one path reverses the whole
 * bill after its payments are cleared, and the other reverses the unpaid rest and mirrors the
 * payment allocations too. Both copy rows table by table, replacing chosen columns by SQL
 * expressions, and finish by recalculating the sums and correcting the reversed ones. Nearly every
 * helper reuses the one query passed in, so each closes it before returning.
 */
#include "StornoBill.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BillSql.h"
#include "BilRecords.h"
#include "BillRowCopy.h"
#include "BuhPosting.h"
#include "Currency.h"
#include "DataSet.h"
#include "FormDate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <libpq-fe.h>
#include <map>
#include <tuple>
#include <vector>

// A replaceable question: it gets the proposed date, may change it, and answers false to cancel
// the reversal.
std::function<bool(TDateTime& Date)> AskStornoBillDate = [](TDateTime& Date) {
  return InputRequiredDate(QString::fromUtf8(kStornoBillDateCaption), Date);
};

// One date for the whole run of the program, zero until StornoBill first needs a proposal.
TDateTime& StornoBillDate() {
  static TDateTime date;
  return date;
}

namespace {

QString N(int Value) { return SqlIntLiteral(Value); }

using amb::bill::sql::Run;

// Takes the first column of the first row, so the statement must return the key there. No row
// gives 0, which the callers treat as failure where they test it.
int RunKey(TAmbQuery* Query, const QStringList& Lines) {
  Run(Query, Lines, true);
  const int key = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return key;
}

// The copy of one row of Table under its key, answering the new key.
QStringList CopyRowSql(const TTableRec& Rec, const QString& Table, const QString& KeyColumn, int Key,
                       const std::vector<std::pair<QString, QString>>& Fixed, const QString& Skip) {
  // Each pair in Fixed is a column and the SQL expression stored in place of its copied value. The
  // expressions read the source row, so "-SumAll" for one column and "SumAll" for another both
  // start from the old sum. The callers pass the key column as Skip, since the copy needs a key of
  // its own.
  return CopyRowsSql(Rec, Table, Skip, Fixed, KeyColumn + QLatin1Char('=') + N(Key), KeyColumn);
}

// Why the invoice may not be reversed; empty when it may. Locks the row when Lock.
QString Refusal(TAmbQuery* Query, int KeyBill, bool Lock, bool& Found) {
  // With Lock the row stays locked until the transaction ends, so a second reversal of the same
  // bill waits here and then meets the first one's result. An absent bill also answers an empty
  // text; Found is what tells it from a bill that may be reversed.
  Run(Query,
      {QStringLiteral("SELECT COALESCE(keygroup,0) AS keygroup, COALESCE(SumStr,0) AS sumstr FROM bill WHERE keybill=") + N(KeyBill) +
       (Lock ? QStringLiteral(" FOR UPDATE") : QString())},
      true);
  Found = !Query->IsEmpty();
  if (!Found) {
    Query->Close();
    return QString();
  }
  const int group = Query->FieldByName(QStringLiteral("keygroup"))->AsInteger();
  const Currency reversed = Query->FieldByName(QStringLiteral("sumstr"))->AsCurrency();
  Query->Close();
  // A keygroup of 0 or the bill's own key marks an ordinary bill. If bill 71 reverses bill 50, it
  // carries keygroup 50 and is refused here.
  if (group != 0 && group != KeyBill) return QStringLiteral("Это сторнирующая запись!");
  // The comparison is strict and ignores the sign: a raw value of 100 still passes, 101 is
  // refused.
  if (reversed.Abs() > Currency::FromRaw(100)) return QStringLiteral("Сумма сторно не ноль");
  // The recalculation of a reversed invoice with lines takes its reversed sum from the lines;
  // an existing storno invoice tells.
  Run(Query, {QStringLiteral("SELECT count(*) FROM bill WHERE keygroup=") + N(KeyBill) + QStringLiteral(" AND keybill<>") + N(KeyBill)}, true);
  const bool reversedBefore = Query->Fields(0)->AsInteger() != 0;
  Query->Close();
  return reversedBefore ? QStringLiteral("Сумма сторно не ноль") : QString();
}

bool HasBlocks(TAmbQuery* Query, int KeyBill) {
  Run(Query, {QStringLiteral("SELECT 1 FROM listblc WHERE KeyBill=") + N(KeyBill) + QStringLiteral(" LIMIT 1")}, true);
  const bool any = !Query->IsEmpty();
  Query->Close();
  return any;
}

}  // namespace

// The update of the source and the insert of the copy are separate statements, so they hold
// together only inside the caller's transaction. Answers the new bill's key, or 0 after a message
// when the bill can't be read.
int StornoRecBill(TAmbQuery* Query, int KeyBill, TDateTime Date) {
  Run(Query, {QStringLiteral("SELECT COALESCE(SumPrc,0) AS sumprc, COALESCE(SumPay,0) AS sumpay, COALESCE(SumStr,0) AS sumstr"),
              QStringLiteral("FROM bill WHERE keybill=") + N(KeyBill)},
      true);
  if (Query->IsEmpty()) {
    Query->Close();
    ShowMessage(QStringLiteral("StornoRecBill: Не могу прочитать запись"));
    return 0;
  }
  // What is neither paid nor reversed yet. A bill of 1000 with 300 paid has a rest of 700: its
  // SumStr rises by 700 and the storno bill gets SumPrc -700. For an overpaid bill the rest is
  // negative and the signs turn round.
  const Currency rest = Query->FieldByName(QStringLiteral("sumprc"))->AsCurrency() -
                        Query->FieldByName(QStringLiteral("sumpay"))->AsCurrency() -
                        Query->FieldByName(QStringLiteral("sumstr"))->AsCurrency();
  Query->Close();
  Run(Query, {QStringLiteral("UPDATE bill SET SumStr=COALESCE(SumStr,0)+") + SqlCurrExactLiteral(rest) +
              QStringLiteral(" WHERE keybill=") + N(KeyBill)});
  int y = 0, m = 0, d = 0;
  Date.DecodeDate(y, m, d);
  TBilRec rec(Query->DatabaseName());
  const QString date = SqlDateLiteral(Date);
  // The copy is made after the update above, so SumStr has to be set to 0 explicitly or it would
  // inherit the source's new value. TaxPaySum changes its sign where the rate is zero or null and
  // is copied as it is otherwise. Year and month follow the storno date, not the source's period.
  return RunKey(Query, CopyRowSql(rec, QStringLiteral("bill"), QStringLiteral("keybill"), KeyBill,
                                  {{QStringLiteral("TaxPaySum"),
                                    QStringLiteral("CASE WHEN COALESCE(TaxPayRate,0)=0 THEN -TaxPaySum ELSE TaxPaySum END")},
                                   {QStringLiteral("SumPrc"), SqlCurrExactLiteral(-rest)},
                                   {QStringLiteral("SumPay"), QStringLiteral("0")},
                                   {QStringLiteral("SumStr"), QStringLiteral("0")},
                                   {QStringLiteral("DateReg"), date},
                                   {QStringLiteral("DateRec"), date},
                                   {QStringLiteral("PYear"), N(y)},
                                   {QStringLiteral("PMonth"), N(m)},
                                   {QStringLiteral("keygroup"), N(KeyBill)}},
                                  QStringLiteral("keybill")));
}

int StornoRecBlc(TAmbQuery* Query, int KeyBlc, int NewBill) {
  Run(Query, {QStringLiteral("SELECT 1 FROM listblc WHERE keyBlc=") + N(KeyBlc)}, true);
  const bool found = !Query->IsEmpty();
  Query->Close();
  if (!found) {
    ShowMessage(QStringLiteral("StornoRecBlc: Не могу прочитать запись"));
    return 0;
  }
  TBlcRec rec(Query->DatabaseName());
  // The part already reversed is left out: a block of 500 with 200 reversed becomes -300.
  return RunKey(Query, CopyRowSql(rec, QStringLiteral("listblc"), QStringLiteral("keyBlc"), KeyBlc,
                                  {{QStringLiteral("SumAll"), QStringLiteral("-(COALESCE(SumAll,0)-COALESCE(SumStr,0))")},
                                   {QStringLiteral("SumStr"), QStringLiteral("0")},
                                   {QStringLiteral("KeyBill"), N(NewBill)}},
                                  QStringLiteral("keyBlc")));
}

int StornoBill(TAmbQuery* Query, int KeyBill) { return StornoBill(Query, KeyBill, TStornoBillOptions()); }

namespace {

bool HasAllocations(TAmbQuery* Query, int KeyBill) {
  Run(Query, {QStringLiteral("SELECT count(keylsp) FROM listpay WHERE keybill=") + N(KeyBill)}, true);
  const bool any = Query->Fields(0)->AsInteger() != 0;
  Query->Close();
  return any;
}

bool HasLines(TAmbQuery* Query, int KeyBill) {
  // Looks at goods, taxes and fees together; a single one of any kind is enough for the
  // recalculation to have something to sum.
  Run(Query, {QStringLiteral("SELECT EXISTS(SELECT 1 FROM listnom WHERE keybill=") + N(KeyBill) +
              QStringLiteral(") OR EXISTS(SELECT 1 FROM listtax WHERE keybill=") + N(KeyBill) +
              QStringLiteral(") OR EXISTS(SELECT 1 FROM listfee WHERE keybill=") + N(KeyBill) + QLatin1Char(')')},
      true);
  const bool any = Query->Fields(0)->AsBoolean();
  Query->Close();
  return any;
}

// All keys are read before returning, so the caller can run other statements on the same query
// inside its loop.
std::vector<int> Keys(TAmbQuery* Query, const QString& Sql) {
  Run(Query, {Sql}, true);
  std::vector<int> keys;
  for (Query->First(); !Query->Eof(); Query->Next()) keys.push_back(Query->Fields(0)->AsInteger());
  Query->Close();
  return keys;
}

// The whole bill reversed, inside the caller's transaction with the bill locked; the storno key.
int StornoWholeBill(TAmbQuery* Query, int KeyBill, TDateTime Date) {
  const QString d = SqlDateLiteral(Date);
  int y = 0, m = 0, day = 0;
  Date.DecodeDate(y, m, day);
  // Expects the allocations to be gone already: the paid sums are set to zero here and the whole
  // price is marked as reversed, in both currencies.
  Run(Query, {QStringLiteral("UPDATE bill SET SumPay=0, SumPayVal=0, SumStr=SumPrc, SumStrVal=SumPrcVal WHERE keybill=") + N(KeyBill)});
  TBilRec bil(Query->DatabaseName());
  // The full price is negated, not the rest as in StornoRecBill: 1000 gives a storno of -1000
  // whatever had been paid before.
  const int newBill = RunKey(Query, CopyRowSql(bil, QStringLiteral("bill"), QStringLiteral("keybill"), KeyBill,
                                               {{QStringLiteral("SumPrc"), QStringLiteral("-SumPrc")},
                                                {QStringLiteral("SumPrcVal"), QStringLiteral("-SumPrcVal")},
                                                {QStringLiteral("SumPay"), QStringLiteral("0")},
                                                {QStringLiteral("SumPayVal"), QStringLiteral("0")},
                                                {QStringLiteral("SumStr"), QStringLiteral("0")},
                                                {QStringLiteral("SumStrVal"), QStringLiteral("0")},
                                                {QStringLiteral("SumRej"), QStringLiteral("0")},
                                                {QStringLiteral("SumRejVal"), QStringLiteral("0")},
                                                {QStringLiteral("DateReg"), d},
                                                {QStringLiteral("DateRec"), d},
                                                {QStringLiteral("PYear"), N(y)},
                                                {QStringLiteral("PMonth"), N(m)},
                                                {QStringLiteral("keygroup"), N(KeyBill)}},
                                               QStringLiteral("keybill")));
  // The source has already been updated at this point, so the caller has to roll back on 0.
  if (newBill == 0) return 0;
  TBlcRec blc(Query->DatabaseName());
  TLsnRec lsn(Query->DatabaseName());
  TLstRec lst(Query->DatabaseName());
  TLsfRec lsf(Query->DatabaseName());
  // Going in key order makes the copies get their keys in the same order as the originals.
  const std::vector<int> blocks = Keys(Query, QStringLiteral("SELECT keyBlc FROM listblc WHERE keybill=") + N(KeyBill) +
                                                  QStringLiteral(" ORDER BY keyBlc"));
  for (int block : blocks) {
    const int newBlock = RunKey(Query, CopyRowSql(blc, QStringLiteral("listblc"), QStringLiteral("keyBlc"), block,
                                                  {{QStringLiteral("KeyBill"), N(newBill)},
                                                   {QStringLiteral("SumAll"), QStringLiteral("-(COALESCE(SumAll,0)-COALESCE(SumStr,0))")},
                                                   {QStringLiteral("SumAllVal"), QStringLiteral("-(COALESCE(SumAllVal,0)-COALESCE(SumStrVal,0))")},
                                                   {QStringLiteral("SumStr"), QStringLiteral("0")},
                                                   {QStringLiteral("SumStrVal"), QStringLiteral("0")}},
                                                  QStringLiteral("keyBlc")));
    for (int line : Keys(Query, QStringLiteral("SELECT keylsn FROM listnom WHERE keyBlc=") + N(block) + QStringLiteral(" ORDER BY keylsn"))) {
      // The source line's reversed sums are cleared; the reversal is recorded by the ListStr row
      // written below. For a line of 3 pieces and 90 in all, the copy has -3, -90 and a SumStr of
      // -90, while ListStr keeps 3 and 90, because it is selected from the source line.
      Run(Query, {QStringLiteral("UPDATE listnom SET SumStr=0, SumStrVal=0 WHERE keylsn=") + N(line)});
      const int newLine = RunKey(Query, CopyRowSql(lsn, QStringLiteral("listnom"), QStringLiteral("keylsn"), line,
                                                   {{QStringLiteral("KeyBill"), N(newBill)},
                                                    {QStringLiteral("keyBlc"), N(newBlock)},
                                                    {QStringLiteral("Quantity"), QStringLiteral("-Quantity")},
                                                    {QStringLiteral("SumAll"), QStringLiteral("-SumAll")},
                                                    {QStringLiteral("SumAllVal"), QStringLiteral("-SumAllVal")},
                                                    {QStringLiteral("SumStr"), QStringLiteral("-SumAll")},
                                                    {QStringLiteral("SumStrVal"), QStringLiteral("-SumAllVal")}},
                                                   QStringLiteral("keylsn")));
      Run(Query, {QStringLiteral("INSERT INTO ListStr(billsrc,billdst,datelss,lsnsrc,lsndst,quantity,sumstr,sumstrval)"),
                  QStringLiteral("SELECT ") + N(KeyBill) + QLatin1Char(',') +
                      N(newBill) + QLatin1Char(',') + d + QLatin1Char(',') + N(line) + QLatin1Char(',') + N(newLine) +
                      QStringLiteral(",Quantity,SumAll,SumAllVal"),
                  QStringLiteral("FROM listnom WHERE keylsn=") + N(line)});
    }
    // The tuple type is spelled out because the two records have different classes, and the loop's
    // list needs one common element type with a base pointer.
    for (const auto& [table, key, rec] : {std::tuple<const char*, const char*, const TTableRec*>{"listtax", "keylst", &lst},
                                          std::tuple<const char*, const char*, const TTableRec*>{"listfee", "keylsf", &lsf}}) {
      const QString t = QString::fromLatin1(table), k = QString::fromLatin1(key);
      for (int line : Keys(Query, QStringLiteral("SELECT ") + k + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE keyBlc=") + N(block) +
                                      QStringLiteral(" ORDER BY ") + k)) {
        // Unlike goods lines, taxes and fees have no linking row, so the source row itself is
        // marked as fully reversed. The copy below gets both sums negated.
        Run(Query, {QStringLiteral("UPDATE ") + t + QStringLiteral(" SET sumstr=sumall, sumstrval=sumallval WHERE ") + k + QLatin1Char('=') + N(line)});
        RunKey(Query, CopyRowSql(*rec, t, k, line,
                                 {{QStringLiteral("keybill"), N(newBill)},
                                  {QStringLiteral("keyblc"), N(newBlock)},
                                  {QStringLiteral("sumall"), QStringLiteral("-sumall")},
                                  {QStringLiteral("sumallval"), QStringLiteral("-sumallval")},
                                  {QStringLiteral("sumstr"), QStringLiteral("-sumall")},
                                  {QStringLiteral("sumstrval"), QStringLiteral("-sumallval")}},
                                 k));
      }
    }
  }
  // The recalculation sums the lines: a bill whose blocks carry no lines keeps its stored sums.
  // The source's reversed sum from its lines would leave its nomenclature looking unpaid, so it
  // is set back to the whole sum. The storno bill reverses itself in full as its lines do, also
  // when it has none: otherwise it would stand as a negative debt beside its reversed source.
  for (int key : {newBill, KeyBill}) {
    // Runs for both bills, and either is skipped when it has no lines, since a recalculation would
    // replace its stored sums by zeros.
    if (!HasLines(Query, key)) continue;
    QStringList calc;
    AddCalcBillSql(calc, key);
    Run(Query, calc);
  }
  // Comes after the recalculation, which would otherwise overwrite it. With a price of 1000 the
  // source ends at 1000 reversed of 1000 and the storno at -1000 of -1000, so with nothing paid
  // both have a rest of 0.
  Run(Query, {QStringLiteral("UPDATE bill SET SumStr=SumPrc, SumStrVal=SumPrcVal WHERE keybill IN (") + N(KeyBill) + QLatin1Char(',') +
                  N(newBill) + QLatin1Char(')')});
  return newBill;
}

}  // namespace

// Answers the storno bill's key, or 0 when the reversal is refused or cancelled. Errors from the
// database are passed on. When the caller has already opened a transaction, neither a 0 nor an
// error rolls anything back here; that is left to the caller.
int StornoBill(TAmbQuery* Query, int KeyBill, const TStornoBillOptions& Options) {
  bool found = false;
  // Refused before the date is asked; asked again under the lock below.
  QString refusal = Refusal(Query, KeyBill, false, found);
  // Found is not looked at yet: a missing bill passes this check and is reported after the locked
  // one.
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return 0;
  }
  TDateTime date = Options.Date;
  // A date given in the options is taken without asking.
  if (date.IsZero()) {
    TDateTime& remembered = StornoBillDate();
    // A whole bill's storno proposes today; the invoices' the date confirmed last.
    if (remembered.IsZero() || Options.WholeBill) remembered = TDateTime::FromDate(QDate::currentDate());
    // The question edits a copy, so a cancelled one leaves the remembered date at the value that
    // was proposed. An empty AskStornoBillDate counts as a cancel.
    date = remembered;
    if (!AskStornoBillDate || !AskStornoBillDate(date)) return 0;
    remembered = date;
  }
  bool clearApproved = false;
  // Asked before the transaction begins, so that no lock taken here is held while the user
  // decides.
  if (Options.WholeBill && HasAllocations(Query, KeyBill)) {
    if (!Options.AskClearPayments || !Options.AskClearPayments()) return 0;
    clearApproved = true;
  }

  // Inside a caller's transaction no BEGIN, COMMIT or ROLLBACK is sent, because a COMMIT here
  // would also end the caller's work.
  const bool own = !QueryInTransaction(Query);
  int newBill = 0;
  try {
    if (own) Run(Query, {QStringLiteral("BEGIN")});
    // The first check was made without a lock, and another user may have reversed or deleted the
    // bill while the questions were open.
    refusal = Refusal(Query, KeyBill, true, found);
    if (!refusal.isEmpty() || !found) {
      if (own) Run(Query, {QStringLiteral("ROLLBACK")});
      if (!refusal.isEmpty()) ShowMessage(refusal);
      else ShowMessage(QStringLiteral("StornoRecBill: Не могу прочитать запись"));
      return 0;
    }
    // Entries are written: postings of the chart wait for us, closings are kept out.
    Run(Query, {ChartLockSql(false)});
    if (Options.WholeBill) {
      // Allocations made since the question are asked about now, under the lock.
      if (HasAllocations(Query, KeyBill)) {
        const bool approved = clearApproved || (Options.AskClearPayments && Options.AskClearPayments());
        // A missing ClearPayments callback stops the reversal just as a refusal does; with
        // allocations left in place the paid sums could not be set to zero.
        if (!approved || !Options.ClearPayments || !Options.ClearPayments(Query, KeyBill)) {
          if (own) Run(Query, {QStringLiteral("ROLLBACK")});
          return 0;
        }
        // The callback was handed this same query and may have left it open.
        Query->Close();
      }
      newBill = StornoWholeBill(Query, KeyBill, date);
      if (own) Run(Query, {newBill ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")});
      Query->Close();
      return newBill;
    }
    newBill = StornoRecBill(Query, KeyBill, date);
    if (newBill == 0) {
      if (own) Run(Query, {QStringLiteral("ROLLBACK")});
      return 0;
    }
    const QString d = SqlDateLiteral(date);

    // Lines in block order; one storno block per source block met through its lines.
    Run(Query, {QStringLiteral("SELECT keylsn, keyBlc FROM listnom WHERE keybill=") + N(KeyBill),
                QStringLiteral("ORDER BY keyblc NULLS FIRST, keylsn")},
        true);
    // The list is read to its end first, as the loop over it runs its own statements on Query.
    std::vector<std::pair<int, int>> lines;
    for (Query->First(); !Query->Eof(); Query->Next()) lines.emplace_back(Query->Fields(0)->AsInteger(), Query->Fields(1)->AsInteger());
    Query->Close();
    std::map<int, int> blocks;
    std::vector<std::pair<int, int>> pairs;
    TLsnRec lsn(Query->DatabaseName());
    for (const auto& [line, block] : lines) {
      int newBlock = 0;
      if (auto it = blocks.find(block); it != blocks.end()) {
        newBlock = it->second;
      } else {
        newBlock = StornoRecBlc(Query, block, newBill);
        blocks.emplace(block, newBlock);
        pairs.emplace_back(block, newBlock);
      }
      // SumStr takes the source's SumAll with its sign unchanged, although SumAll itself is
      // negated in the same copy: both expressions read the source row.
      const int newLine = RunKey(Query, CopyRowSql(lsn, QStringLiteral("listnom"), QStringLiteral("keylsn"), line,
                                                   {{QStringLiteral("KeyBill"), N(newBill)},
                                                    {QStringLiteral("keyBlc"), N(newBlock)},
                                                    {QStringLiteral("Quantity"), QStringLiteral("-Quantity")},
                                                    {QStringLiteral("SumStr"), QStringLiteral("SumAll")},
                                                    {QStringLiteral("SumAll"), QStringLiteral("-SumAll")}},
                                                   QStringLiteral("keylsn")));
      // Links the two lines and records what was reversed with the source's signs. The correction
      // of the source's SumStr at the end sums these rows.
      Run(Query, {QStringLiteral("INSERT INTO ListStr(billsrc,billdst,datelss,lsnsrc,lsndst,quantity,sumstr)"),
                  QStringLiteral("SELECT ") + N(KeyBill) + QLatin1Char(',') +
                      N(newBill) + QLatin1Char(',') + d + QLatin1Char(',') + N(line) + QLatin1Char(',') + N(newLine) +
                      QStringLiteral(",Quantity,SumAll"),
                  QStringLiteral("FROM listnom WHERE keylsn=") + N(line)});
    }

    // Taxes and fees of the blocks met: both their sum and their reversed sum negated.
    if (!pairs.empty()) {
      // The key pairs go into a temporary table so that taxes and fees can each be copied by one
      // joined statement. Blocks 4 and 6 copied as 20 and 21 give the rows (4,20) and (6,21). An
      // empty pair list is kept out above, since VALUES needs at least one row.
      QStringList map{QStringLiteral("DROP TABLE IF EXISTS tmp_TmpBlc;"),
                      QStringLiteral("CREATE TEMP TABLE tmp_TmpBlc(oldkey INT NULL, newkey INT NULL);"),
                      QStringLiteral("INSERT INTO tmp_TmpBlc(OldKey, NewKey) VALUES")};
      QStringList values;
      for (const auto& [oldKey, newKey] : pairs) values << QStringLiteral("  (") + N(oldKey) + QLatin1Char(',') + N(newKey) + QLatin1Char(')');
      map << values.join(QStringLiteral(",\n")) + QLatin1Char(';');
      Run(Query, map);
      for (const auto& [table, key, alias, code] :
           {std::tuple{"listtax", "keylst", "lst", "codetax"}, std::tuple{"listfee", "keylsf", "lsf", "codefee"}}) {
        const QString t = QString::fromLatin1(table), k = QString::fromLatin1(key), a = QString::fromLatin1(alias);
        // The join replaces each old block key by its new one and leaves out rows of blocks that
        // were not copied. The key column is not listed, so the database assigns it.
        Run(Query, {QStringLiteral("INSERT INTO ") + t + QStringLiteral("(keybill,keyblc,") + QString::fromLatin1(code) +
                        QStringLiteral(",operation,argument,sumall,sumstr)"),
                    QStringLiteral("SELECT ") + N(newBill) +
                        QStringLiteral(",tbl.newkey,") + a + QLatin1Char('.') + QString::fromLatin1(code) + QLatin1Char(',') + a +
                        QStringLiteral(".operation,") + a + QStringLiteral(".argument,-") + a + QStringLiteral(".sumall,-") + a +
                        QStringLiteral(".sumall"),
                    QStringLiteral("FROM ") + t + QLatin1Char(' ') + a,
                    QStringLiteral("JOIN tmp_TmpBlc tbl ON tbl.oldkey=") + a + QStringLiteral(".keyblc"),
                    QStringLiteral("WHERE ") + a + QStringLiteral(".keybill=") + N(KeyBill),
                    // Drawn keys follow the originals' order.
                    QStringLiteral("ORDER BY ") + a + QLatin1Char('.') + k});
      }
      // Dropped at once, so the name is free on this connection for whatever follows.
      Run(Query, {QStringLiteral("DROP TABLE IF EXISTS tmp_TmpBlc")});
    }

    // The allocations: negated on the storno invoice at the storno date, with their entries.
    Run(Query, {QStringLiteral("SELECT keylsp, KeyPay, COALESCE(SumPay,0) AS sumpay FROM listpay WHERE KeyBill=") + N(KeyBill) +
                QStringLiteral(" ORDER BY keylsp")},
        true);
    std::vector<std::tuple<int, int, Currency>> allocations;
    for (Query->First(); !Query->Eof(); Query->Next())
      allocations.emplace_back(Query->Fields(0)->AsInteger(), Query->Fields(1)->AsInteger(), Query->Fields(2)->AsCurrency());
    Query->Close();
    QStringList entries;
    for (const auto& [key, pay, sum] : allocations) {
      // The counter-allocation stays on the same payment: 300 allocated from it to the source
      // becomes -300 on the storno bill, and the two cancel out for that payment.
      const int copy = RunKey(Query, {QStringLiteral("SELECT Ambaddlistpay(") + N(newBill) + QLatin1Char(',') + N(pay) + QLatin1Char(',') + d +
                                      QLatin1Char(',') + SqlCurrExactLiteral(-sum) + QLatin1Char(')')});
      // The function called above takes no comment, so the original's is carried over separately.
      Run(Query, {QStringLiteral("UPDATE listpay SET Comm=(SELECT Comm FROM listpay WHERE keylsp=") + N(key) +
                  QStringLiteral(") WHERE keylsp=") + N(copy)});
      // The statements for the entries are gathered over all allocations and sent together after
      // the loop.
      StornoDocEntriesSql(entries, QStringLiteral("listpay"), key, QStringLiteral("pay"), pay, copy, date, date);
    }
    if (!entries.isEmpty()) Run(Query, entries);

    // The sums of both invoices from their lines. An invoice without blocks keeps its stored
    // sums (a recalculation would zero them); the source keeps its rest as reversed.
    // The source's rest is the storno's negated sum as StornoRecBill wrote it.
    Run(Query, {QStringLiteral("SELECT -COALESCE(SumPrc,0) FROM bill WHERE keybill=") + N(newBill)}, true);
    // Has to be read before the loop below, because recalculating the storno bill may replace its
    // SumPrc.
    const Currency rest = Query->Fields(0)->AsCurrency();
    Query->Close();
    // An example for the source: linked lines of 1000 are counted whole, though only a rest of 700
    // was reversed. The correction then gives 1000 - 1000 + 700 = 700.
    for (int key : {KeyBill, newBill}) {
      if (!HasBlocks(Query, key)) continue;
      QStringList calc;
      AddCalcBillSql(calc, key);
      Run(Query, calc);
      // The recalculation counts the linked lines whole; the invoice reverses only its rest.
      if (key == KeyBill)
        Run(Query, {QStringLiteral("UPDATE bill SET SumStr=COALESCE(SumStr,0)-COALESCE((SELECT SUM(s.sumstr) FROM ListStr s JOIN listnom m ON m.keylsn=s.lsnsrc"
                                                                            " JOIN listblc b ON b.keyBlc=m.keyBlc WHERE s.billsrc=") +
                    N(KeyBill) + QStringLiteral("),0)+") + SqlCurrExactLiteral(rest) + QStringLiteral(" WHERE keybill=") + N(KeyBill)});
    }
    if (own) Run(Query, {QStringLiteral("COMMIT")});
  } catch (...) {
    if (own) {
      // A failing ROLLBACK, for instance on a lost connection, is swallowed so that the caller
      // gets the first error and not this one.
      try {
        Run(Query, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    Query->Close();
    throw;
  }
  Query->Close();
  return newBill;
}

// A condition that holds for bills which neither reverse another nor have been reversed. If 71
// reverses 50, then 71 fails on its KeyGroup and 50 fails because 71 exists; a bill with a null
// KeyGroup and no storno passes. Alias must differ from StrBil, which the subquery uses itself.
// The text has no outer brackets, so put it in brackets before joining it with OR or NOT.
QString BillNotStornoSql(const QString& Alias) {
  const QString a = Alias + QLatin1Char('.');
  return QStringLiteral("COALESCE(") + a + QStringLiteral("KeyGroup,0) IN (0,") + a +
         QStringLiteral("KeyBill) AND NOT EXISTS (SELECT 1 FROM bill StrBil WHERE StrBil.KeyGroup=") + a +
         QStringLiteral("KeyBill AND StrBil.KeyBill<>") + a + QStringLiteral("KeyBill)");
}
