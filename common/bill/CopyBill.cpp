/*
 * Stores invoices through INSERT … SELECT inside the database, while the program handles little
 * more than their keys. CopyBill goes from the bill to its blocks and from each block to its
 * lines, fees and taxes, handing the new keys down a level at a time. On the other path
 * tmp_TmpGenBil is created and filled, its fees and taxes are settled, and WriteTmpGenBil moves
 * its rows into the stored tables. Both paths finish with the statements of AddCalcBillSql, the
 * copy only when it has blocks. A temporary table belongs to one connection, so the statements on
 * it must share that connection.
 */
#include "CopyBill.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BillSql.h"
#include "BilRecords.h"
#include "BillRowCopy.h"
#include "DataSet.h"
#include "FormDate.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <libpq-fe.h>
#include <tuple>
#include <utility>
#include <vector>

std::function<bool(TDateTime& Date)> AskCopyBillDate = [](TDateTime& Date) {
  return InputRequiredDate(QString::fromUtf8(kCopyBillDateCaption), Date);
};

namespace {

using Replacements = std::vector<std::pair<QString, QString>>;

QString N(int Value) { return SqlIntLiteral(Value); }

using amb::bill::sql::Keys;
using amb::bill::sql::Run;


// Replaces the named columns that the record has; the rest of Fixed is dropped.
Replacements Present(const TTableRec& Rec, const Replacements& Fixed) {
  // CopyRowsSql names each pair it is given, so a pair for a column the table lacks would make the
  // whole INSERT fail.
  Replacements result;
  for (const auto& r : Fixed)
    if (Rec.FindField(r.first)) result.push_back(r);
  return result;
}

// Only whether a row comes back matters, so the select yields a constant and stops at the first
// block.
bool HasBlocks(TAmbQuery* Query, int KeyBill) {
  return !Keys(Query, {QStringLiteral("SELECT 1 FROM listblc WHERE KeyBill=") + N(KeyBill) + QStringLiteral(" LIMIT 1")}).isEmpty();
}

}  // namespace

bool CopyBill(int KeyBill, int& NewKey) {
  // NewKey stays 0 on each false return and when an exception leaves the function; it is set after
  // the transaction has succeeded.
  NewKey = 0;
  if (KeyBill == 0) return false;
  TDateTime date = TDateTime::FromDate(QDate::currentDate());
  // The question comes before the transaction starts, so no row stays locked while the user
  // thinks. An empty function object counts as a cancel, since calling it would throw.
  if (!AskCopyBillDate || !AskCopyBillDate(date)) return false;
  int y = 0, m = 0, d = 0;
  date.DecodeDate(y, m, d);

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TBilRec rec(q.DatabaseName());
  int copy = 0;
  const bool done = RunInTransaction(&q, [&] {
    const QList<int> found = Keys(&q, {QStringLiteral("SELECT keybill FROM bill WHERE keybill=") + N(KeyBill)});
    if (found.isEmpty()) return false;
    // The period follows the chosen date: 15 March 2024 gives PMonth 3 and PYear 2024, whatever
    // the original had. Columns not listed here, apart from keybill, keep the original's values.
    const Replacements fixed = Present(rec, {{QStringLiteral("FlgVar"), QStringLiteral("0")},
                                             {QStringLiteral("PMonth"), N(m)},
                                             {QStringLiteral("PYear"), N(y)},
                                             {QStringLiteral("DateReg"), SqlDateLiteral(date)},
                                             {QStringLiteral("SumStr"), QStringLiteral("0")},
                                             {QStringLiteral("SumPay"), QStringLiteral("0")},
                                             {QStringLiteral("SumRej"), QStringLiteral("0")},
                                             {QStringLiteral("SumStrVal"), QStringLiteral("0")},
                                             {QStringLiteral("SumPayVal"), QStringLiteral("0")},
                                             {QStringLiteral("SumRejVal"), QStringLiteral("0")}});
    // keybill is left out of the insert so that the table draws a new one, which RETURNING hands
    // back through Keys.
    const QList<int> key = Keys(&q, CopyRowsSql(rec, QStringLiteral("bill"), QStringLiteral("keybill"), fixed,
                                                QStringLiteral("keybill=") + N(KeyBill), QStringLiteral("keybill")));
    if (key.isEmpty()) return false;
    copy = key.first();
    // The copied keygroup still names the original's group. The new key is unknown until the
    // insert has run, so setting the group takes a second statement.
    Run(&q, {QStringLiteral("UPDATE bill SET keygroup=keybill WHERE keybill=") + N(copy)});
    return CopyBillBlocks(&q, copy, KeyBill);
  });
  if (!done) return false;
  NewKey = copy;
  return true;
}

bool CopyBillBlocks(TAmbQuery* Query, int NewKeyBill, int OldKeyBill) {
  TBlcRec blc(Query->DatabaseName());
  const Replacements fixed =
      Present(blc, {{QStringLiteral("KeyBill"), N(NewKeyBill)}, {QStringLiteral("SumStr"), QStringLiteral("0")}, {QStringLiteral("SumStrVal"), QStringLiteral("0")}});
  // Blocks are copied one by one because each new key must be paired with the old block whose
  // lines it receives. Keys returns a finished list and closes the query, so the loop body can use
  // the same Query again.
  for (int old : Keys(Query, {QStringLiteral("SELECT keyBlc FROM listblc WHERE keybill=") + N(OldKeyBill) + QStringLiteral(" ORDER BY keyBlc")})) {
    const QList<int> key =
        Keys(Query, CopyRowsSql(blc, QStringLiteral("listblc"), QStringLiteral("keyBlc"), fixed, QStringLiteral("keyBlc=") + N(old),
                                QStringLiteral("keyBlc")));
    // One block without a new key ends the whole copy with false, which CopyBill passes on, rather
    // than going on with an incomplete invoice.
    if (key.isEmpty() || !CopyBlockLines(Query, old, key.first(), NewKeyBill)) return false;
  }
  // An invoice without blocks keeps its stored sums; a recalculation would zero them.
  if (HasBlocks(Query, NewKeyBill)) {
    QStringList calc;
    AddCalcBillSql(calc, NewKeyBill);
    Run(Query, calc);
  }
  return true;
}

bool CopyBlockLines(TAmbQuery* Query, int OldKeyBlc, int NewKeyBlc, int NewKeyBill) {
  const QString db = Query->DatabaseName();
  TLsnRec lsn(db);
  TLstRec lst(db);
  TLsfRec lsf(db);
  // The three tables differ here in record, name and key column, so one loop copies them all. The
  // entries point to the local records above, which must outlive the loop.
  const struct {
    const TTableRec* Rec;
    const char* Table;
    const char* Key;
  } kinds[] = {{&lsn, "listnom", "keylsn"}, {&lst, "listtax", "keylst"}, {&lsf, "listfee", "keylsf"}};
  // Both parent keys are replaced: a row that kept the old KeyBill would sit in the new block and
  // still point to the original invoice.
  for (const auto& k : kinds) {
    const QString table = QString::fromLatin1(k.Table), key = QString::fromLatin1(k.Key);
    // The tables draw the copies' keys.
    const Replacements fixed = Present(*k.Rec, {{QStringLiteral("keyBlc"), N(NewKeyBlc)},
                                                {QStringLiteral("KeyBill"), N(NewKeyBill)},
                                                {QStringLiteral("SumStr"), QStringLiteral("0")},
                                                {QStringLiteral("SumStrVal"), QStringLiteral("0")}});
    // Drawn keys follow the rows' order: the copies stand in the order of their originals.
    Run(Query, CopyRowsSql(*k.Rec, table, key, fixed, QStringLiteral("keyBlc=") + N(OldKeyBlc) + QStringLiteral(" ORDER BY ") + key));
  }
  // Rows are not counted, because a block may have no lines, fees or taxes of its own.
  return true;
}

// ---- the generator's table ----

void CreateTmpGenBilSql(QStringList& Lines, bool Clear) {
  if (Clear) Lines.clear();
  // GENERATED BY DEFAULT accepts a row with an ID of its own as well as one with a drawn ID.
  // KeyBlc refers to that ID, not to a key of listblc.
  Lines << QStringLiteral("CREATE TEMP TABLE tmp_TmpGenBil(") << QStringLiteral("  ID INT GENERATED BY DEFAULT AS IDENTITY NOT NULL,")
        << QStringLiteral("  SrcKey INT NULL,") << QStringLiteral("  FlgType SMALLINT NULL,") << QStringLiteral("  KeyBlc INT NULL,")
        << QStringLiteral("  RefCode INT NULL,") << QStringLiteral("  BlcName VARCHAR(40) NULL,") << QStringLiteral("  EICode INT NULL,")
        << QStringLiteral("  Operation CHAR(1) NULL,") << QStringLiteral("  Argument NUMERIC NULL,") << QStringLiteral("  Cnt NUMERIC NULL,")
        << QStringLiteral("  Cost NUMERIC(19,4) NULL,") << QStringLiteral("  SumAll NUMERIC(19,4) NULL") << QStringLiteral(");");
}

void DropTmpGenBilSql(QStringList& Lines, bool Clear) {
  if (Clear) Lines.clear();
  // IF EXISTS lets this run on a connection where the table was not created.
  Lines << QStringLiteral("DROP TABLE IF EXISTS tmp_TmpGenBil;");
}

namespace {

// The two statements of a settlement: the blocks' sums over Base, then the rows of Kind whose
// stored sum no longer follows from their operation fixed at that sum.
void RecalcSql(QStringList& Lines, const char* Base, const char* Kind) {
  // Base is a whole comparison, such as "=2", while Kind is a bare number. The block sums must be
  // updated first, since the second statement compares with them. With a block of 200, a '%' row
  // of argument 5 gives 200/100*5 = 10: a stored 10.00 stays as it is, a stored 9.99 becomes '='
  // with argument 9.99. An unknown or missing operation yields the stored sum less 1, which can't
  // match, so that row becomes fixed too. A NULL result counts as 0.
  Lines << QStringLiteral("UPDATE tmp_TmpGenBil SET SumAll=(SELECT SUM(Src.SumAll) FROM tmp_TmpGenBil Src") +
               QStringLiteral(" WHERE Src.KeyBlc=tmp_TmpGenBil.ID AND Src.FlgType ") + QString::fromLatin1(Base) + QStringLiteral(")") +
               QStringLiteral(" WHERE FlgType=1;")
        << QStringLiteral("UPDATE tmp_TmpGenBil Row SET Operation='=', Argument=Row.SumAll")
        << QStringLiteral("FROM tmp_TmpGenBil Blc")
        << QStringLiteral("WHERE Row.KeyBlc=Blc.ID AND Row.FlgType=") + QString::fromLatin1(Kind) + QStringLiteral(" AND Blc.FlgType=1")
        << QStringLiteral("  AND COALESCE(Row.Operation,'')<>'='")
        << QStringLiteral("  AND ROUND(COALESCE(Row.SumAll,0),2)<>ROUND(COALESCE(CASE Row.Operation")
        << QStringLiteral("        WHEN '%' THEN Blc.SumAll/100*Row.Argument")
        // A zero divisor gives no sum, as a block without lines does.
        << QStringLiteral("        WHEN '/' THEN Blc.SumAll/NULLIF(Row.Argument,0)")
        << QStringLiteral("        WHEN '*' THEN Blc.SumAll*Row.Argument")
        << QStringLiteral("        ELSE COALESCE(Row.SumAll,0)-1 END,0),2);");
}

}  // namespace

// Each settlement computes the block sums anew and leaves the sums of the fee and tax rows alone,
// so neither relies on the other having run. The block keeps the sum of whichever ran last.
void RecalcTmpGenBilFeesSql(QStringList& Lines) { RecalcSql(Lines, "=2", "3"); }
// Lines of 1000 and a fee of 50 make the base 1050, so a '%' tax with argument 20 must be stored
// as 210 to keep its operation.
void RecalcTmpGenBilTaxesSql(QStringList& Lines) { RecalcSql(Lines, "IN (2,3)", "4"); }

void WriteTmpGenBil(TBilRec& Bill) {
  TAmbQuery q;
  q.SetDatabaseName(Bill.DatabaseName());
  const TFldRec* keyField = Bill.FindField(QStringLiteral("keybill"));
  const int bill = keyField ? keyField->GetAsInteger() : 0;
  // Turns a database error into a message that says which kind of row failed. The error has to
  // leave the transaction, as PostgreSQL refuses further statements after a failed one.
  const auto insert = [&q](const QStringList& Sql, const char* Failure) {
    try {
      Run(&q, Sql);
    } catch (const EQueryException&) {
      throw EAmbError(QString::fromUtf8(Failure));
    }
  };
  RunInTransaction(&q, [&] {
    // ID settles the order of blocks with equal names, so it is the same on each run.
    const QList<int> blocks = Keys(&q, {QStringLiteral("SELECT ID FROM tmp_TmpGenBil WHERE FlgType=1 ORDER BY BlcName, ID")});
    for (int id : blocks) {
      // 0 marks a block that was not written, whether the insert raised an error or returned no
      // key; both cases end in the same message below.
      int block = 0;
      try {
        const QList<int> key = Keys(&q, {QStringLiteral("INSERT INTO listblc(KeyBill, CodeType, Name) SELECT ") + N(bill) +
                                             QStringLiteral(", RefCode, BlcName FROM tmp_TmpGenBil WHERE ID=") + N(id) +
                                             QStringLiteral(" RETURNING keyBlc")});
        block = key.isEmpty() ? 0 : key.first();
      } catch (const EQueryException&) {
        block = 0;
      }
      if (block == 0) throw EAmbError(QStringLiteral("Не добавился блок"));
      // Two block keys meet here: id finds the rows in the temporary table, block is the stored
      // key they get. If temporary block 7 is stored as 120 in bill 55, the rows with KeyBlc=7 are
      // inserted with "120,55," in front. The text ends at "FlgType=", and each insert adds its
      // own kind.
      const QString from = QStringLiteral("FROM tmp_TmpGenBil WHERE KeyBlc=") + N(id) + QStringLiteral(" AND FlgType=");
      const QString head = N(block) + QLatin1Char(',') + N(bill) + QLatin1Char(',');
      insert({QStringLiteral("INSERT INTO listnom(keyBlc, KeyBill, CodeNom, EdIzm, Quantity, Cost, SumAll)"),
              QStringLiteral("SELECT ") + head + QStringLiteral("RefCode, EICode, Cnt, Cost, SumAll"),
              from + QStringLiteral("2 ORDER BY RefCode, ID;")},
             "Не добавилась номенклатура");
      // Fees and taxes go into tables of the same shape, apart from the name of the code column.
      for (const auto& [table, code, kind, failure] :
           {std::tuple{"listfee", "codefee", "3", "Не добавилось начисление"}, std::tuple{"listtax", "codetax", "4", "Не добавился налог"}}) {
        insert({QStringLiteral("INSERT INTO ") + QString::fromLatin1(table) + QStringLiteral("(keyblc, keybill, ") + QString::fromLatin1(code) +
                    QStringLiteral(", operation, argument, sumall)"),
                QStringLiteral("SELECT ") + head + QStringLiteral("RefCode, Operation, Argument, SumAll"),
                from + QString::fromLatin1(kind) + QStringLiteral(" ORDER BY RefCode, ID;")},
               failure);
      }
    }
    // Recalculates once, when the rows of all blocks are in place.
    QStringList calc;
    AddCalcBillSql(calc, bill);
    Run(&q, calc);
    return true;
  });
  // Bill still holds the values from before the recalculation, so it is read again to keep later
  // code from using old sums.
  Bill.Read();
}

bool BillMadeFromSource(TAmbQuery* Query, const QString& SrcTbl, int SrcId, int Kind) {
  // Table names are stored in lower case.
  QStringList sql{QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM TblToTbl TTT, bill Bil"),
                  QStringLiteral("WHERE TTT.SrcTbl=") + SqlStrLiteral(SrcTbl.toLower()), QStringLiteral("AND TTT.SrcId=") + N(SrcId),
                  QStringLiteral("AND TTT.DstTbl='bill'"), QStringLiteral("AND TTT.DstId=Bil.KeyBill")};
  if (Kind != 0) sql << QStringLiteral("AND TTT.Kind=") + N(Kind);
  // The join with bill is what keeps a link to a deleted invoice from counting.
  Run(Query, sql, true);
  const bool made = !Query->IsEmpty() && Query->Fields(0)->AsInteger() != 0;
  Query->Close();
  return made;
}
