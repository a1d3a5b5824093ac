#include "VatBookTable.h"
#include <cmath>

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>

namespace {

QString CheckedTemp(const QString& Name) {
  static const QRegularExpression re(QStringLiteral("^#[A-Za-z_][A-Za-z0-9_]*$"));
  if (!re.match(Name.trimmed()).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя таблицы: %1").arg(Name));
  return TempTableName(Name.trimmed());
}

void Run(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// The invoice columns every row takes, with zeros in the rate columns the split fills.
const char* kInvoiceColumns =
    "DateReg,NumReg,DateTrb,NumTrb,DateCom,DateAcc,CodeRec,SprRec,"
    "SumAll18,NDS18,SumAll10,NDS10,SumAllOther,NDSOther,SumAll20,NDS20,SumFree";

// SumFree starts as the whole sum (the invoice's by invoices, the allocation's by payments): an
// invoice without calculation lines keeps it, the others get what their rates leave of it. The
// zeros have the type of the columns they fill, so that no row converts them.
QString InvoiceValues(int Direction, bool ByShipment) {
  const bool out = Direction == 0;
  const QString zero = QStringLiteral("0::NUMERIC(19,4),");
  return QStringLiteral("Bil.DateReg,") + SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 10) + QStringLiteral(",Bil.DateTrb,") +
         SqlRightAlignExpr(QStringLiteral("Bil.NumTrb"), 10) + QStringLiteral(",Bil.DateCom,Bil.DateAcc,") +
         (out ? QStringLiteral("Bil.CodePay,Bil.SprPay") : QStringLiteral("Bil.CodeRec,Bil.SprRec")) +
         QLatin1Char(',') + zero.repeated(8) +
         (ByShipment ? QStringLiteral("ROUND(Bil.SumPrc,2)") : QStringLiteral("ROUND(Lsp.SumPay,2)"));
}

QString WhereClause(const QString& Where) {
  return Where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + Where;
}

// The storno and replacing invoices of the corrections of the invoices of Rows registered up to
// FixDate, that day's whole (a correction is registered with its time of day).
QString CorrectionBills(const QString& Rows, TDateTime FixDate) {
  const QString cond = QStringLiteral(" FROM AmbBillFix f WHERE f.SrcBill IN (SELECT KeyBill FROM ") + Rows +
                       QStringLiteral(") AND f.DateReg<") + SqlDayAfterLiteral(FixDate);
  return QStringLiteral("WHERE Bil.KeyBill IN (SELECT f.DstBill") + cond + QStringLiteral(" UNION SELECT f.StrBill") + cond + QLatin1Char(')');
}

// A storno payment: one of a group that is not the group's head, with its status set.
QString StornoPayJoin(const QString& KeyPay) {
  return QStringLiteral("LEFT JOIN pay StrPay ON StrPay.KeyPay=") + KeyPay +
         QStringLiteral(" AND COALESCE(StrPay.KeyGroup,0)<>0 AND StrPay.KeyGroup IS DISTINCT FROM StrPay.KeyPay AND COALESCE(StrPay.FlgSts,0)=1");
}

const QString kStorno = QStringLiteral("CASE WHEN StrPay.KeyPay IS NOT NULL THEN 1 END");

// The levels Sel (the selection under Cond) and Rows (each row whole: its payment columns,
// share and storno mark read beside it) of the statement. The selection stays in its own level
// so that its condition sees only the invoice (and allocation) it was written for. Keep, when
// given, is the condition a row must meet to stay.
QString RowLevels(const QString& Sel, const QString& Rows, const QString& Cond, bool ByShipment, int Direction, const QString& Keep,
                  const QString& OpCode) {
  QString cols = QLatin1String(kInvoiceColumns);
  QString values = InvoiceValues(Direction, ByShipment);
  if (!OpCode.isEmpty()) {
    cols += QStringLiteral(",CodVidOper");
    values += QLatin1Char(',') + OpCode;
  }
  const QString keep = Keep.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Keep;
  if (ByShipment) {
    // The latest allocation of each invoice: its date, its greatest key of that date and its
    // payment; the sum of all of them. The allocations are sorted once, not each invoice's
    // apart; an invoice whose allocations have no date has no latest one. The selection holds
    // each invoice once, so its allocations are joined to it rather than its keys hashed apart.
    const QString lastPay = QStringLiteral("CASE WHEN s.DatePay IS NOT NULL THEN s.KeyPay END");
    return Sel + QStringLiteral(" (KeyBill,SumBill,") + cols + QStringLiteral(") AS (SELECT Bil.KeyBill,ROUND(Bil.SumPrc,2),") + values +
           QStringLiteral(" FROM bill Bil\n") + Cond + QStringLiteral("),\n") + Rows +
           QStringLiteral(" AS (SELECT b.*, s.DatePay, s.SumPay, CASE WHEN s.DatePay IS NOT NULL THEN s.KeyLsp END KeyLsp, ") + lastPay +
           QStringLiteral(" KeyPay, 1 Koeff, ") + kStorno +
           QStringLiteral(" FlgStr\nFROM ") + Sel +
           QStringLiteral(" b LEFT JOIN (SELECT DISTINCT ON (l.KeyBill) l.KeyBill, l.DatePay, l.KeyLsp, l.KeyPay,"
                          " SUM(l.SumPay) OVER (PARTITION BY l.KeyBill) SumPay\n"
                          "FROM listpay l JOIN ") +
           Sel + QStringLiteral(" k ON k.KeyBill=l.KeyBill\nORDER BY l.KeyBill, l.DatePay DESC NULLS LAST, l.KeyLsp DESC) s ON s.KeyBill=b.KeyBill\n") +
           StornoPayJoin(lastPay) + keep + QLatin1Char(')');
  }
  // The share is exact: a float share would move kopecks between the rate columns. It is taken
  // of the sums as the table keeps them.
  return Sel + QStringLiteral(" (KeyLsp,KeyBill,KeyPay,SumPay,SumBill,DatePay,") + cols +
         QStringLiteral(") AS (SELECT Lsp.KeyLsp,Lsp.KeyBill,Lsp.KeyPay,ROUND(Lsp.SumPay,2),ROUND(Bil.SumPrc,2),Lsp.DatePay,") + values +
         QStringLiteral(" FROM listpay Lsp JOIN bill Bil ON Lsp.KeyBill=Bil.KeyBill\n") + Cond + QStringLiteral("),\n") + Rows +
         QStringLiteral(" AS (SELECT b.*, CASE WHEN b.SumBill<>0 THEN b.SumPay::NUMERIC(19,4)/b.SumBill::NUMERIC(19,4) END Koeff, ") + kStorno +
         QStringLiteral(" FlgStr\nFROM ") + Sel + QStringLiteral(" b ") + StornoPayJoin(QStringLiteral("b.KeyPay")) + keep + QLatin1Char(')');
}

// The rules run over every line of the invoices of Keys, each step a level of the select: the
// tax sums by kind; the effective rate; the closeness and then the size rules as one chain (a
// rule that takes the unattributed tax leaves nothing to the later ones, as when they ran one
// after another); the base under one rate; the sums of each invoice.
QString SplitLevel(const QString& Keys) {
  const QString pct = QStringLiteral("x.operation='%'");
  auto sum = [](const QString& Cond) { return QStringLiteral("SUM(CASE WHEN ") + Cond + QStringLiteral(" THEN x.sumall END)"); };
  const QString near = QStringLiteral("SumOther<>0 AND ROUND(ABS(%1-KoeffOther),2)<=0.4");
  const QString rule = QStringLiteral("CASE WHEN TaxCount=0 THEN NULL WHEN ") + near.arg(18) + QStringLiteral(" THEN 'c18' WHEN ") +
                       near.arg(20) + QStringLiteral(" THEN 'c20' WHEN ") + near.arg(10) +
                       QStringLiteral(" THEN 'c10' WHEN ABS(SumOther)>0.18*ABS(COALESCE(SumBlc,0)) THEN 's20'") +
                       QStringLiteral(" WHEN ABS(SumOther)>0.10*ABS(COALESCE(SumBlc,0)) THEN 's18' WHEN ABS(SumOther)>0 THEN 's10' END");
  auto rate = [](const char* R) {
    return QStringLiteral("CASE k WHEN 'c%1' THEN SumOther WHEN 's%1' THEN COALESCE(Sum%1,0)+SumOther ELSE Sum%1 END n%1").arg(QLatin1String(R));
  };
  const QString taxed = QStringLiteral("CASE WHEN TaxCount<>0 AND ");
  // Each line's sums keep the 4 decimals of the money columns before they are added up.
  auto money = [](const char* Expr) { return QStringLiteral("(%1)::NUMERIC(19,4)").arg(QLatin1String(Expr)); };
  return QStringList{
      QStringLiteral("SELECT KeyBill, SUM(All18) All18, SUM(Sum18) Sum18, SUM(All10) All10, SUM(Sum10) Sum10,"),
      QStringLiteral("SUM(All0) All0, SUM(All20) All20, SUM(Sum20) Sum20 FROM ("),
      QStringLiteral("SELECT KeyBill, ") + money("n18") + QStringLiteral(" Sum18, ") + money("n20") + QStringLiteral(" Sum20, ") +
          money("n10") + QStringLiteral(" Sum10,"),
      QStringLiteral("(") + taxed + QStringLiteral("COALESCE(n20,0)<>0 THEN SumBlc END)::NUMERIC(19,4) All20,"),
      QStringLiteral("(") + taxed + QStringLiteral("COALESCE(n20,0)=0 AND COALESCE(n18,0)<>0 THEN SumBlc END)::NUMERIC(19,4) All18,"),
      QStringLiteral("(") + taxed + QStringLiteral("COALESCE(n20,0)=0 AND COALESCE(n18,0)=0 AND COALESCE(n10,0)<>0 THEN SumBlc END)::NUMERIC(19,4) All10,"),
      QStringLiteral("(") + taxed + QStringLiteral("COALESCE(n20,0)=0 AND COALESCE(n18,0)=0 AND COALESCE(n10,0)=0 THEN SumBlc END)::NUMERIC(19,4) All0"),
      QStringLiteral("FROM (SELECT r.*, ") + rate("18") + QStringLiteral(", ") + rate("20") + QStringLiteral(", ") + rate("10"),
      QStringLiteral("FROM (SELECT e.*, ") + rule + QStringLiteral(" k"),
      // The money quotient keeps 4 decimals before it becomes a percent, as the rates were
      // always judged.
      QStringLiteral("FROM (SELECT t.*, CASE WHEN TaxCount<>0 AND SumBlc<>0 THEN ROUND(ROUND(SumOther/SumBlc,4)*100,4) END KoeffOther"),
      QStringLiteral("FROM (SELECT b.KeyBill, b.keyBlc KeyBlc, COALESCE(c.n,0) TaxCount, b.SumBase SumBlc,"),
      QStringLiteral("c.s18 Sum18, c.s20 Sum20, c.s10 Sum10,"),
      // The other '%' rates, then every tax that is not a percent added to them.
      QStringLiteral("CASE WHEN c.nOther>0 THEN COALESCE(c.sPct,0)+c.sOther ELSE c.sPct END SumOther"),
      QStringLiteral("FROM listblc b JOIN ") + Keys + QStringLiteral(" k ON k.k=b.KeyBill"),
      QStringLiteral("LEFT JOIN (SELECT x.keyblc, COUNT(*) n, ") + sum(pct + QStringLiteral(" AND x.argument=18")) + QStringLiteral(" s18, ") +
          sum(pct + QStringLiteral(" AND x.argument=20")) + QStringLiteral(" s20, ") + sum(pct + QStringLiteral(" AND x.argument=10")) +
          QStringLiteral(" s10, ") + sum(pct + QStringLiteral(" AND COALESCE(x.argument,-1) NOT IN (18,20,10)")) + QStringLiteral(" sPct, ") +
          sum(QStringLiteral("x.operation IS DISTINCT FROM '%'")) + QStringLiteral(" sOther,"),
      QStringLiteral("COUNT(CASE WHEN x.operation IS DISTINCT FROM '%' THEN 1 END) nOther"),
      QStringLiteral("FROM listtax x JOIN ") + Keys + QStringLiteral(" k2 ON k2.k=x.keybill GROUP BY x.keyblc) c ON c.keyblc=b.keyBlc"),
      // OFFSET 0 keeps each level whole, so a level's values are computed once and not inlined
      // into every expression of the levels above.
      QStringLiteral("OFFSET 0) t OFFSET 0) e OFFSET 0) r OFFSET 0) z) z GROUP BY KeyBill")}
      .join(QLatin1Char('\n'));
}

// A row's share of each sum, written with the 4 decimals of the money columns; the rows of an
// invoice without lines keep what they were written with, their whole sum free of tax. By
// invoices each row is its whole invoice: the share is the sum itself.
QString Shares(bool ByShipment) {
  QStringList cols, free;
  const char* pairs[][2] = {{"SumAll18", "All18"}, {"NDS18", "Sum18"}, {"SumAll10", "All10"}, {"NDS10", "Sum10"},
                            {"SumAll0", "All0"},   {"SumAll20", "All20"}, {"NDS20", "Sum20"}};
  for (const auto& p : pairs) {
    const QString share = (ByShipment ? QStringLiteral("s.%1") : QStringLiteral("ROUND(s.%1*COALESCE(a.Koeff,0),4)")).arg(QLatin1String(p[1]));
    // SumAll0 is not among the invoice columns: it has no zero to keep.
    const QString kept = qstrcmp(p[0], "SumAll0") == 0 ? QStringLiteral("NULL") : QStringLiteral("a.") + QLatin1String(p[0]);
    cols << QStringLiteral("CASE WHEN s.KeyBill IS NULL THEN %1 ELSE %2 END").arg(kept, share);
    free << QStringLiteral("COALESCE(%1,0)").arg(share);
  }
  cols << QStringLiteral("CASE WHEN s.KeyBill IS NULL THEN a.SumFree ELSE a.SumFree-") + free.join(QLatin1Char('-')) + QStringLiteral(" END");
  return cols.join(QStringLiteral(",\n"));
}

// The table's columns and their types, in its order.
const char* const kTableColumns[][2] = {
    {"KeyLsp", "INTEGER"},          {"KeyBill", "INTEGER"},        {"KeyPay", "INTEGER"},         {"SumPay", "NUMERIC(19,4)"},
    {"Koeff", "NUMERIC"},           {"DatePay", "TIMESTAMP(0)"},   {"DateReg", "TIMESTAMP(0)"},   {"NumReg", "VARCHAR(10)"},
    {"NumBil", "VARCHAR(25)"},      {"DateTrb", "TIMESTAMP(0)"},   {"NumTrb", "VARCHAR(10)"},     {"DateCom", "TIMESTAMP(0)"},
    {"DateAcc", "TIMESTAMP(0)"},    {"CodeRec", "INTEGER"},        {"SprRec", "SMALLINT"},        {"SumBill", "NUMERIC(19,4)"},
    {"SumAll18", "NUMERIC(19,4)"},  {"NDS18", "NUMERIC(19,4)"},    {"SumAll10", "NUMERIC(19,4)"}, {"NDS10", "NUMERIC(19,4)"},
    {"SumAllOther", "NUMERIC(19,4)"}, {"NDSOther", "NUMERIC(19,4)"}, {"SumAll0", "NUMERIC(19,4)"}, {"SumAll20", "NUMERIC(19,4)"},
    {"NDS20", "NUMERIC(19,4)"},     {"SumFree", "NUMERIC(19,4)"},  {"FlgStr", "INTEGER"}};

// The columns the split fills, in the order its select gives them.
QString FilledColumns(const QString& OpCode) {
  return QStringLiteral("KeyLsp,KeyBill,KeyPay,SumPay,Koeff,DatePay,DateReg,NumReg,DateTrb,NumTrb,DateCom,DateAcc,CodeRec,SprRec,SumBill,"
                        "SumAllOther,NDSOther,FlgStr,") +
         (OpCode.isEmpty() ? QString() : QStringLiteral("CodVidOper,")) + QStringLiteral("SumAll18,NDS18,SumAll10,NDS10,SumAll0,SumAll20,NDS20,SumFree");
}

// The one statement that splits: the selection, its corrected invoices left out (and, with a
// FixDate, the corrections of the rest brought in), the split of their invoices by rate, in the
// order of FilledColumns.
QString SplitStatement(const QString& Where, bool ByShipment, int Direction, TDateTime FixDate, bool HasFix, const QString& OpCode) {
  // A corrected invoice and its storno leave the book by invoices; with a FixDate the
  // corrections of the selected invoices come back. The invoice's key is never null, and the
  // keys to leave out are hashed once rather than the corrections read again for each invoice.
  const QString keep = ByShipment && HasFix
                           ? QStringLiteral("b.KeyBill NOT IN (SELECT f.StrBill FROM AmbBillFix f WHERE f.StrBill IS NOT NULL"
                                            " UNION ALL SELECT f.DstBill FROM AmbBillFix f WHERE f.DstBill IS NOT NULL)")
                           : QString();
  QString levels = QStringLiteral("WITH ") + RowLevels(QStringLiteral("sel"), QStringLiteral("rw"), WhereClause(Where), ByShipment, Direction, keep, OpCode);
  QString rows = QStringLiteral("rw");
  if (HasFix && !FixDate.IsZero()) {
    levels += QStringLiteral(",\n") + RowLevels(QStringLiteral("fsel"), QStringLiteral("frw"), CorrectionBills(QStringLiteral("rw"), FixDate),
                                                ByShipment, Direction, QString(), OpCode) +
              QStringLiteral(",\nal AS (SELECT * FROM rw UNION ALL SELECT * FROM frw)");
    rows = QStringLiteral("al");
  }
  // The invoices to split: without corrections brought in, those of the selection (by invoices
  // each once already, read from it as they stand). An invoice the kept rows leave out is split
  // for nothing, but the rows are then read once, as they are written, rather than kept apart
  // for the keys.
  QString keys = QStringLiteral("(SELECT KeyBill k FROM sel)");
  if (rows != QLatin1String("rw") || !ByShipment) {
    levels += QStringLiteral(",\nks AS (") +
              (rows == QLatin1String("rw") ? QStringLiteral("SELECT DISTINCT KeyBill k FROM sel")
                                           : QStringLiteral("SELECT DISTINCT KeyBill k FROM ") + rows + QStringLiteral(" WHERE KeyBill IS NOT NULL")) +
              QLatin1Char(')');
    keys = QStringLiteral("ks");
  }
  levels += QStringLiteral(",\nsp AS (") + SplitLevel(keys) + QLatin1Char(')');
  return levels +
         QStringLiteral("\nSELECT a.KeyLsp,a.KeyBill,a.KeyPay,a.SumPay,a.Koeff,a.DatePay,a.DateReg,a.NumReg,a.DateTrb,a.NumTrb,a.DateCom,"
                        "a.DateAcc,a.CodeRec,a.SprRec,a.SumBill,a.SumAllOther,a.NDSOther,a.FlgStr,") +
         (OpCode.isEmpty() ? QString() : QStringLiteral("a.CodVidOper,")) + QStringLiteral("\n") +
         Shares(ByShipment) + QStringLiteral("\nFROM ") + rows + QStringLiteral(" a LEFT JOIN sp s ON s.KeyBill=a.KeyBill");
}

// The statements that make TableName anew and fill it.
QStringList TableSql(const QString& Where, const QString& TableName, bool ByShipment, int Direction, TDateTime FixDate, bool HasFix) {
  const QString t = CheckedTemp(TableName);
  QStringList cols;
  for (const auto& c : kTableColumns) cols << QLatin1String(c[0]) + QLatin1Char(' ') + QLatin1String(c[1]);
  return {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
          QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(");"),
          QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") + FilledColumns(QString()) + QStringLiteral(")\n") +
              SplitStatement(Where, ByShipment, Direction, FixDate, HasFix, QString()) + QLatin1Char(';')};
}

}  // namespace

QStringList VatBookMoneyColumns() {
  return {QStringLiteral("SumAll18"), QStringLiteral("NDS18"), QStringLiteral("SumAll10"), QStringLiteral("NDS10"),
          QStringLiteral("SumAll0"),  QStringLiteral("SumAll20"), QStringLiteral("NDS20"), QStringLiteral("SumFree")};
}

bool VatBookHasFixTable(const QString& DatabaseName) { return TableExists(QStringLiteral("AmbBillFix"), DatabaseName); }

QString VatBookSplitSelect(const QString& Where, bool ByShipment, int Direction, TDateTime FixDate, bool HasFix, const QString& OpCode) {
  // Each column of the type the table gives it, so that the rows round as they would be stored.
  const QStringList filled = FilledColumns(OpCode).split(QLatin1Char(','));
  QStringList typed;
  for (const auto& c : kTableColumns) {
    const QString name = QLatin1String(c[0]);
    typed << (filled.contains(name) ? QStringLiteral("s.") + name : QStringLiteral("NULL")) + QStringLiteral("::") + QLatin1String(c[1]) +
                 QLatin1Char(' ') + name;
  }
  if (!OpCode.isEmpty()) typed << QStringLiteral("s.CodVidOper::VARCHAR(2) CodVidOper");
  return QStringLiteral("SELECT ") + typed.join(QLatin1Char(',')) + QStringLiteral("\nFROM (") +
         SplitStatement(Where, ByShipment, Direction, FixDate, HasFix, OpCode) + QStringLiteral(") s (") + FilledColumns(OpCode) +
         QLatin1Char(')');
}

bool BuildVatBookTable(TAmbQuery* Query, const QString& Where, const QString& TableName, bool ByShipment, int Direction,
                       TDateTime FixDate) {
  if (!Query) throw EAmbError(QStringLiteral("BuildVatBookTable: нет запроса"));
  const QStringList fill = TableSql(Where, TableName, ByShipment, Direction, FixDate, VatBookHasFixTable(Query->DatabaseName()));
  const bool own = !QueryInTransaction(Query);
  // One round trip: the table made anew and filled by one statement.
  QStringList sql;
  if (own) sql << QStringLiteral("BEGIN;");
  sql << fill;
  if (own) sql << QStringLiteral("COMMIT;");
  try {
    Run(Query, sql);
  } catch (...) {
    if (own && !Query->IsConnectionLost()) {
      try {
        Run(Query, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    throw;
  }
  return true;
}
