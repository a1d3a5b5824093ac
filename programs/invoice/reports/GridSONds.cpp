/*
 * Calculates, per payer, the invoice charges and payments of a period with opening and closing
 * balances, counting only the part of each invoice whose tax lines pass the rate filter. Reopen
 * runs Calculate, which gathers per-invoice figures in a temp table; the derived class groups
 * these into its result table, adds a total row and supplies the SELECT the list reads. One form
 * shows plain balances, the other adds VAT columns, and a single flag switches the table, the sums
 * and the query together. Both working tables live only during a calculation, so activating a
 * closed list means calculating again. The order matters: fill, total, read, drop.
 */
#include "GridSONds.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridMessage.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>

namespace {

const QString kBilEnd = QStringLiteral("tmp_BilEnd");

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// A money product or quotient as the old server's money type kept it: to 4 decimals.
QString M(const QString& Expr) { return QStringLiteral("ROUND(") + Expr + QStringLiteral(",4)"); }

// Only A is put in brackets, so B must already hold together next to AND; Calculate passes B as a
// bracketed OR. With A empty the result is B alone, which leaves no dangling AND in the WHERE.
QString And(const QString& A, const QString& B) {
  if (A.trimmed().isEmpty()) return B;
  if (B.trimmed().isEmpty()) return A;
  return QLatin1Char('(') + A + QStringLiteral(") AND ") + B;
}

// Drops a work table when the scope ends, however it ends.
class TDropGuard {
public:
  // The query is borrowed and must outlive the guard. In Calculate it is the member QTmp, while
  // the guard is a local, so the drop still has a query to run on when an exception unwinds.
  TDropGuard(TAmbQuery* Query, QString Table) : FQuery(Query), FTable(std::move(Table)) {}
  ~TDropGuard() { DropTableQuiet(FQuery, FTable); }
  TDropGuard(const TDropGuard&) = delete;
  TDropGuard& operator=(const TDropGuard&) = delete;

private:
  TAmbQuery* FQuery;
  QString FTable;
};

}  // namespace

// ---- TGridSONdsCustom ----

TGridSONdsCustom::TGridSONdsCustom(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  // A temp table is visible only in the session that created it, so QTmp, which builds the tables,
  // and qSelect, which reads the result, have to work on the same connection.
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actFilter, actSort}));
  DefaultOrder = QStringLiteral("Cor.Name");

  TDBFlt* flt = EnsureDBFlt(this);
  // Evaluated anew for each field, so a new filter takes the position after those already present;
  // the order of the calls below is the order of the filters.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltBilFlgDir = AddBilDirFilter(flt, nullptr, QStringLiteral("Bil.FlgDir"));
  FltBilFlgDir->SetTitle(QStringLiteral("Направление"));
  // The direction is switched on with the value 0 and closed to user editing, so the statement
  // covers that one direction.
  FltBilFlgDir->Value = Variant(std::int64_t(0));
  FltBilFlgDir->SetIsOn(true);
  FltBilFlgDir->SetUsrEdit(false);
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  // The period is not a plain condition on invoices: DateCond applies it to both invoice and
  // payment dates, and separately for the time before the start. It therefore stays out of the
  // common WHERE.
  FltDateReg->ToSQL = false;
  // The only filter created here on Cor.Name; Calculate looks for that prefix in the condition to
  // decide whether to join the payers.
  FltBilCorName = AddFltString(flt, nullptr, at(), QStringLiteral("FltBilCorName"), QStringLiteral("Наименование плательщика"), QString(),
                               QStringLiteral("Cor.Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  FltBilCorName->SetIsOn(false);
  FltCodePay = AddBilPayerFilter(flt, QStringLiteral("Bil."));
  FltTaxRate = static_cast<TFltReal*>(CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("TaxRate"), QString(),
                                                     QStringLiteral("Ставка налога"), QStringLiteral("FltTaxRate"), at()));
  // The rate is computed inside the calculation's SQL and is no column of the invoices, so
  // Calculate builds this condition itself.
  FltTaxRate->ToSQL = false;
  FltRound = static_cast<TFltIntSimple*>(CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("Round"), QString(),
                                                        QStringLiteral("Округление до знака"), QStringLiteral("FltRound"), at()));
  // Number of decimals used when rates are compared, 2 by default; it is a setting for FltTaxRate
  // and not a condition of its own.
  FltRound->SetValue(2);
  FltRound->ToSQL = false;
  FltBilPlace = AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Same(Column->FieldName(), "CorShifr")) Alignment = taRightJustify;
  };
  AskFilter = true;
  CollectActions();
  resize(1000, 520);
}

TGridSONdsCustom::~TGridSONdsCustom() = default;

// After the dialog is accepted, the chosen number of decimals is passed on to the rate filter. A
// cancelled dialog leaves the rounding as it was.
bool TGridSONdsCustom::EditFilter() {
  if (!TGridToolBar::EditFilter()) return false;
  FltTaxRate->Round = int(FltRound->Value());
  return true;
}

// Payers' rows have NN 0 and the total row 1, so NN has to lead any sort order to keep the total
// last: "Cor.Name" becomes "Bil.NN,Cor.Name".
void TGridSONdsCustom::GetOrderBy(QString& Text) {
  TGridToolBar::GetOrderBy(Text);
  Text = Text.trimmed().isEmpty() ? QStringLiteral("Bil.NN") : QStringLiteral("Bil.NN,") + Text;
}

void TGridSONdsCustom::GetSortFields(QStringList& List) {
  List << QStringLiteral("Шифр;") + SqlRightAlignExpr(QStringLiteral("Cor.Shifr"), 10) << QStringLiteral("Плательщик;CorName");
}

// All the working statements share QTmp, so whatever it still holds open is closed before the next
// one runs.
void TGridSONdsCustom::Exec(const QStringList& Lines) {
  QTmp->Close();
  RunQueryLines(QTmp.get(), false, Lines);
}

// Builds the period's condition on another column by lending the filter that column's name for a
// moment, then restoring it. For the time before the start the upper bound is switched off first
// and the rest negated: for a period from the 1st to the 31st, negating both bounds would also let
// in dates after the 31st. An empty condition stays empty and is not negated.
QString TGridSONdsCustom::DateCond(const QString& Column, bool BeforeStart) {
  const QString column = FltDateReg->FieldName;
  const bool maxOn = FltDateReg->MaxOn();
  FltDateReg->FieldName = Column;
  if (BeforeStart) FltDateReg->SetMaxOn(false);
  QString cond = FltDateReg->BuildSql();
  if (BeforeStart) FltDateReg->SetMaxOn(maxOn);
  FltDateReg->FieldName = column;
  if (BeforeStart && !cond.isEmpty()) cond = QStringLiteral("NOT ") + cond;
  return cond;
}

// FBuilding is raised for the whole calculation so that activating the list within it reads the
// finished table instead of starting another calculation. It must be cleared on both paths: left
// set, a later activation would go straight to a table that has been dropped. On failure the log
// and the result table are removed before the exception goes on.
void TGridSONdsCustom::Reopen() {
  FBuilding = true;
  TGridMessage::Start(windowTitle(), false, true, false);
  try {
    Calculate();
  } catch (...) {
    FBuilding = false;
    TGridMessage::FreeLog();
    DropResultTable();
    throw;
  }
  FBuilding = false;
}

void TGridSONdsCustom::SetQueryActive(bool Active) {
  // The list reads a table only a calculation makes.
  if (Active && !FBuilding && !IsDataSetActive()) {
    Reopen();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TGridSONdsCustom::Calculate() {
  QString own;
  // These conditions are written against the alias Bil of the invoice table. Both the charges and
  // the payments branch use that alias, so one text serves both.
  TGridToolBar::GetWhere(own);
  // The payer's name is joined only for a condition on it: the join cannot be dropped by the
  // planner (the union of references has no key it can prove).
  static const QRegularExpression corRef(QStringLiteral("\\bCor\\."), QRegularExpression::CaseInsensitiveOption);
  const QString corJoin = own.contains(corRef)
                              ? QStringLiteral(" ") + SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Bil.SprPay"), QStringLiteral("Bil.CodePay"))
                              : QString();
  // Without a lower bound nothing lies before the period, so there are no opening figures: the
  // "before" conditions become FALSE and everything up to the upper bound counts as turnover.
  const bool opening = FltDateReg->GetIsOn() && FltDateReg->MinOn();
  const bool periodOn = FltDateReg->GetIsOn();
  // An empty condition lets every row through, as it did when it was left out of the WHERE.
  const auto cond = [](const QString& C) { return C.trimmed().isEmpty() ? QStringLiteral("TRUE") : QLatin1Char('(') + C + QLatin1Char(')'); };
  // Called once for invoice dates and once for payment dates, since a payment belongs to the
  // period by its own date, not by that of its invoice.
  const auto dates = [&](const QString& Column, QString& Before, QString& Within) {
    Before = opening ? cond(DateCond(Column, true)) : QStringLiteral("FALSE");
    Within = cond(periodOn ? DateCond(Column, false) : QString());
  };
  QString billBefore, billWithin, payBefore, payWithin;
  dates(QStringLiteral("Bil.DateReg"), billBefore, billWithin);
  dates(QStringLiteral("Lsp.DatePay"), payBefore, payWithin);
  QString rateCond;
  if (FltTaxRate->GetIsOn()) {
    const QString column = FltTaxRate->FieldName;
    const int round = FltTaxRate->Round;
    // The filter is pointed at the computed rate for one BuildSql call and then put back. COALESCE
    // makes a line without tax count as rate 0, so it can be selected by asking for 0.
    FltTaxRate->FieldName = QStringLiteral("COALESCE(TaxRate,0)");
    FltTaxRate->Round = int(FltRound->Value());
    rateCond = FltTaxRate->BuildSql();
    FltTaxRate->FieldName = column;
    FltTaxRate->Round = round;
  }

  CreateResultTable();
  // Covers a failure between here and the explicit drop after FillResultTable.
  TDropGuard dropBilEnd(QTmp.get(), kBilEnd);
  Exec({QStringLiteral("DROP TABLE IF EXISTS ") + kBilEnd});

  // Every step of the calculation in one statement, each a level of it: the invoices'
  // charges and payments before and within the period, the taxed part of each invoice's
  // lines, the charges and payments scaled to that part and its VAT. Only invoices with a
  // taxed part can reach the result, so the charges and payments are read for those alone.
  if (opening) {
    TGridMessage::AddLine(QStringLiteral("Считываем начальный дебет"));
    TGridMessage::AddLine(QStringLiteral("Считываем начальный кредит"));
  }
  // The messages name levels of the single statement below, so they are written together before it
  // runs and do not mark the end of separate steps.
  TGridMessage::AddLine(QStringLiteral("Считываем начислено"));
  TGridMessage::AddLine(QStringLiteral("Считываем оплачено"));
  TGridMessage::AddLine(QStringLiteral("Суммируем"));
  TGridMessage::AddLine(QStringLiteral("Считываем налоги"));
  if (!rateCond.trimmed().isEmpty()) TGridMessage::AddLine(QStringLiteral("Удаляем налоги, не попадающие под фильтр на ставку"));
  TGridMessage::AddLine(QStringLiteral("Высчитываем новую сумму блока по налогам"));
  TGridMessage::AddLine(QStringLiteral("Подправляем дебет и кредит в СФ"));
  TGridMessage::AddLine(QStringLiteral("Проставляем налоги в СФ"));
  // CREATE TABLE AS takes its column types from the expressions, so the cast fixes them at four
  // decimals, the precision M rounds to.
  const QString m4 = QStringLiteral("CAST(%1 AS NUMERIC(19,4))");
  // The part of a line's sum that belongs to one tax row. With a sum of 120, a whole tax of 20 and
  // a row of 5, it is 120*5/20 = 30; a row of 15 gives the other 90. A line with no tax row has a
  // null TaxSum, the comparison is not true, and the whole sum stays.
  const QString share = QStringLiteral("CASE WHEN TaxSum<>BlcSumTax AND BlcSumTax<>0 THEN ") +
                        M(M(QStringLiteral("BlcSum*TaxSum")) + QStringLiteral("/BlcSumTax")) + QStringLiteral(" ELSE BlcSum END");
  // The invoice's whole debit, opening plus period. In the level s it is the full charge, but in
  // the final SELECT the same text reads the columns of s and so means the debit already scaled.
  const QString d = QStringLiteral("(COALESCE(DbBeg,0)+COALESCE(DbOb,0))");
  const QString scaledWhen = QStringLiteral("ROUND(BlcSum,2)<>ROUND(") + d + QStringLiteral(",2) AND ") + d + QStringLiteral("<>0");
  // Brings a charge or payment down to the taxed part in the ratio BlcSum to whole debit. With a
  // debit of 300, a taxed part of 150 and 90 paid, the debit becomes 150 and the payment
  // 90*150/300 = 45. Amounts equal to the cent stay untouched, as does an invoice with payments
  // but no debit, where there is nothing to divide by.
  const auto scaled = [&](const char* Column) {
    const QString c = QLatin1String(Column);
    return m4.arg(QStringLiteral("CASE WHEN ") + scaledWhen + QStringLiteral(" THEN ") +
                  M(M(QStringLiteral("COALESCE(") + c + QStringLiteral(",0)*BlcSum")) + QLatin1Char('/') + d) + QStringLiteral(" ELSE ") + c +
                  QStringLiteral(" END")) +
           QLatin1Char(' ') + c;
  };
  // Shares the invoice's VAT between the opening and the period debit. It must be used on the
  // scaled columns: a VAT of 25 with a scaled period debit of 150 out of 150 gives 25. With no
  // debit the CASE has no ELSE and the VAT is null.
  const auto vat = [&](const char* Column) {
    return m4.arg(QStringLiteral("CASE WHEN ") + d + QStringLiteral("<>0 THEN ") +
                  M(M(QStringLiteral("COALESCE(NdsSum,0)*COALESCE(") + QLatin1String(Column) + QStringLiteral(",0)")) + QLatin1Char('/') + d) +
                  QStringLiteral(" END"));
  };
  const QString taxed = QStringLiteral(" AND Bil.KeyBill IN (SELECT KeyBill FROM t)");
  // The levels build on each other: t taxed parts, b charges and payments, g sums per invoice, f
  // the flags o and p, e the figures those flags admit, s the scaled amounts. An invoice of 100
  // fully paid before the start has o false, so its opening figures are emptied and it stays only
  // if the period moved it. A rate condition that comes out null keeps the line, because of IS NOT
  // FALSE. A rate not given as a percentage is tax over base: 20 on 100 is 0.2*100 = 20.
  Exec({QStringLiteral("CREATE TEMP TABLE ") + kBilEnd + QStringLiteral(" AS"),
        // The taxed part of each invoice's lines: a line whose kept tax is only part of its
        // whole tax keeps that share of its sum.
        QStringLiteral("WITH t AS (SELECT KeyBill,") + m4.arg(QStringLiteral("SUM(") + share + QLatin1Char(')')) + QStringLiteral(" BlcSum,") +
            m4.arg(QStringLiteral("SUM(TaxSum)")) + QStringLiteral(" NdsSum FROM"),
        QStringLiteral(" (SELECT Blc.KeyBill,Blc.SumAll BlcSum,Blc.SumTax BlcSumTax,Lst.SumAll TaxSum,"),
        QStringLiteral("  CAST(CASE WHEN Lst.Operation='%' THEN Lst.Argument WHEN COALESCE(Blc.SumBase,0)=0 THEN 0 ELSE ") +
            M(QStringLiteral("Lst.SumAll/Blc.SumBase")) + QStringLiteral("*100 END AS REAL) TaxRate"),
        QStringLiteral("  FROM listblc Blc LEFT JOIN listtax Lst ON Lst.keyblc=Blc.keyBlc) x"),
        rateCond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + rateCond + QStringLiteral(") IS NOT FALSE"),
        QStringLiteral(" GROUP BY KeyBill HAVING COALESCE(SUM(") + share + QStringLiteral("),0)<>0),"),
        QStringLiteral("b AS (SELECT Bil.KeyBill,Bil.SprPay,Bil.CodePay,CASE WHEN ") + billBefore + QStringLiteral(" THEN Bil.SumPrc END Db1,") +
            QStringLiteral("NULL::NUMERIC Cr2,CASE WHEN ") + billWithin + QStringLiteral(" THEN Bil.SumPrc END Db4,NULL::NUMERIC Cr5 FROM Bill Bil") + corJoin,
        QStringLiteral(" WHERE ") + And(own, QLatin1Char('(') + billBefore + QStringLiteral(" OR ") + billWithin + QLatin1Char(')')) + taxed,
        QStringLiteral(" UNION ALL SELECT Bil.KeyBill,Bil.SprPay,Bil.CodePay,NULL,SUM(CASE WHEN ") + payBefore + QStringLiteral(" THEN Lsp.SumPay END),") +
            QStringLiteral("NULL,SUM(CASE WHEN ") + payWithin + QStringLiteral(" THEN Lsp.SumPay END)"),
        QStringLiteral(" FROM ListPay Lsp JOIN Bill Bil ON Lsp.KeyBill=Bil.KeyBill") + corJoin,
        QStringLiteral(" WHERE ") + And(own, QLatin1Char('(') + payBefore + QStringLiteral(" OR ") + payWithin + QLatin1Char(')')) + taxed,
        QStringLiteral(" GROUP BY Bil.KeyBill,Bil.SprPay,Bil.CodePay),"),
        // Per invoice: the opening figures when they leave a balance, the period's when it
        // has a charge or a payment.
        QStringLiteral("g AS (SELECT KeyBill,SprPay,CodePay,SUM(Db1) Db1,SUM(Cr2) Cr2,SUM(Db4) Db4,SUM(Cr5) Cr5 FROM b GROUP BY KeyBill,SprPay,CodePay),"),
        QStringLiteral("f AS (SELECT g.*,") + (opening ? QStringLiteral("ROUND(COALESCE(Db1,0)-COALESCE(Cr2,0),2)<>0") : QStringLiteral("FALSE")) +
            QStringLiteral(" o,ROUND(COALESCE(Db4,0),2)<>0 OR ROUND(COALESCE(Cr5,0),2)<>0 p FROM g),"),
        QStringLiteral("e AS (SELECT f.KeyBill,SprPay SprCor,CodePay CodeCor,CASE WHEN o THEN Db1 END DbBeg,CASE WHEN o THEN Cr2 END CrBeg,"),
        QStringLiteral(" CASE WHEN p THEN Db4 END DbOb,CASE WHEN p THEN Cr5 END CrOb,t.BlcSum,t.NdsSum FROM f JOIN t ON t.KeyBill=f.KeyBill WHERE o OR p),"),
        QStringLiteral("s AS (SELECT KeyBill,SprCor,CodeCor,") + scaled("DbBeg") + QLatin1Char(',') + scaled("CrBeg") + QLatin1Char(',') + scaled("DbOb") +
            QLatin1Char(',') + scaled("CrOb") + QStringLiteral(",BlcSum,NdsSum FROM e)"),
        QStringLiteral("SELECT CAST(0 AS SMALLINT) NN,KeyBill,SprCor,CodeCor,DbBeg,CrBeg,") + vat("DbBeg") + QStringLiteral(" NdsBeg,DbOb,CrOb,") +
            vat("DbOb") + QStringLiteral(" NdsOb,BlcSum,NdsSum FROM s")});

  TGridMessage::AddLine(QStringLiteral("Группируем по плательщикам"));
  // Needs tmp_BilEnd filled and the empty result table in place; the per-invoice rows are not used
  // after this.
  FillResultTable();
  DropTableQuiet(QTmp.get(), kBilEnd);
  TGridMessage::AddLine(QStringLiteral("Считаем итого"));
  AddTotals();

  TGridMessage::AddLine(QStringLiteral("Расчет закончен. Считываем результат."));
  // The list is closed first so that reopening reads the new table. The calls name the base class
  // because this class's own Reopen would start the calculation again.
  TGridToolBar::SetQueryActive(false);
  TGridToolBar::Reopen();
  DropResultTable();
  TGridMessage::Finish();
}

// ---- TGridSONds ----

TGridSONds::TGridSONds(QWidget* Parent) : TGridSONds(Parent, false) {}

// FWithVat decides whether the three Nds columns exist. The table, the filling, the totals and the
// list's SELECT all test it, so a change to one of them has to be made in the others too.
TGridSONds::TGridSONds(QWidget* Parent, bool WithVat) : TGridSONdsCustom(Parent), FWithVat(WithVat) {
  setObjectName(WithVat ? QStringLiteral("GridSONdsBlc") : QStringLiteral("GridSONds"));
  DesignCaption = WithVat ? QStringLiteral("Расшифровка раздельного учета по налогам(по плательщикам)") : QStringLiteral("Раздельный учет по налогам");
  setWindowTitle(DesignCaption);
}

// Dropping first clears a table of the same name left in the session, which would make the CREATE
// fail.
void TGridSONds::CreateResultTable() {
  Exec({QStringLiteral("DROP TABLE IF EXISTS ") + ResultTable() + QLatin1Char(';'),
        QStringLiteral("CREATE TEMP TABLE ") + ResultTable() +
            QStringLiteral(" (NN SMALLINT NULL, SprCor INT NULL, CodeCor INT NULL, DbBeg NUMERIC(19,4) NULL, CrBeg NUMERIC(19,4) NULL,"
                           " DbOb NUMERIC(19,4) NULL, CrOb NUMERIC(19,4) NULL, DbEnd NUMERIC(19,4) NULL, CrEnd NUMERIC(19,4) NULL") +
            (FWithVat ? QStringLiteral(", NdsBeg NUMERIC(19,4) NULL, NdsOb NUMERIC(19,4) NULL, NdsEnd NUMERIC(19,4) NULL)") : QStringLiteral(")"))});
}

void TGridSONds::DropResultTable() { DropTableQuiet(QTmp.get(), ResultTable()); }

// Balances are stored net at this stage: DbBeg holds opening debit minus credit and may be
// negative, while CrBeg and CrEnd stay null until AddTotals splits them. HAVING keeps payers with
// a charge or payment in the period, so one with only an opening balance gets no row and does not
// enter the total.
void TGridSONds::FillResultTable() {
  const QString z = QStringLiteral("COALESCE(%1,0)");
  // Each term has its own COALESCE, since a single null would make the whole balance null. An
  // invoice with 150 charged and 45 paid in the period closes at 105.
  const QString netEnd = QStringLiteral("(") + z.arg(QStringLiteral("DbBeg")) + QLatin1Char('+') + z.arg(QStringLiteral("DbOb")) + QLatin1Char('-') +
                         z.arg(QStringLiteral("CrBeg")) + QLatin1Char('-') + z.arg(QStringLiteral("CrOb")) + QLatin1Char(')');
  QString vatCols, vatSums;
  if (FWithVat) {
    // The opening VAT in proportion of the unpaid opening debit, the closing VAT in proportion of
    // the unpaid whole debit.
    vatCols = QStringLiteral(",NdsBeg,NdsOb,NdsEnd");
    // Worked out per invoice before summing. An opening VAT of 10 on a debit of 50 with 20 paid
    // becomes 10*30/50 = 6. At the end, a VAT of 25 on a debit of 150 with 45 paid leaves
    // 25*105/150 = 17.5. A zero debit gives 0 instead of a division error.
    vatSums = QStringLiteral(",SUM(CASE WHEN COALESCE(DbBeg,0)=0 THEN 0 ELSE ") +
              M(M(QStringLiteral("COALESCE(NdsBeg,0)*(COALESCE(DbBeg,0)-COALESCE(CrBeg,0))")) + QStringLiteral("/DbBeg")) +
              QStringLiteral(" END),SUM(NdsOb),SUM(CASE WHEN COALESCE(DbBeg,0)+COALESCE(DbOb,0)=0 THEN 0 ELSE ") +
              M(M(QStringLiteral("(COALESCE(NdsBeg,0)+COALESCE(NdsOb,0))*") + netEnd) + QStringLiteral("/(COALESCE(DbBeg,0)+COALESCE(DbOb,0))")) +
              QStringLiteral(" END)");
  }
  Exec({QStringLiteral("INSERT INTO ") + ResultTable() + QStringLiteral(" (NN,SprCor,CodeCor,DbBeg,DbOb,CrOb,DbEnd") + vatCols + QLatin1Char(')'),
        QStringLiteral("SELECT 0,SprCor,CodeCor,COALESCE(SUM(DbBeg),0)-COALESCE(SUM(CrBeg),0),SUM(DbOb),SUM(CrOb),SUM(") + netEnd + QLatin1Char(')') +
            vatSums,
        QStringLiteral("FROM ") + kBilEnd + QStringLiteral(" GROUP BY SprCor,CodeCor"),
        QStringLiteral("HAVING COALESCE(SUM(DbOb),0)<>0 OR COALESCE(SUM(CrOb),0)<>0")});
}

// The total is inserted before the updates, while the payers' balances are still signed. Payers at
// 100 and -30 give a total debit of 70; summed after the split, it would show 100 debit and 30
// credit. SUM without GROUP BY returns a row even for an empty table, so the total row is there
// when no payer is.
void TGridSONds::AddTotals() {
  const QString t = ResultTable();
  QString cols = QStringLiteral("DbBeg,CrBeg,DbOb,CrOb,DbEnd,CrEnd");
  if (FWithVat) cols += QStringLiteral(",NdsBeg,NdsOb,NdsEnd");
  QStringList sums;
  for (const QString& c : cols.split(QLatin1Char(','))) sums << QStringLiteral("SUM(") + c + QLatin1Char(')');
  // The total row nets like the payers' rows: a negative balance moves to the credit column.
  Exec({QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (NN,") + cols + QStringLiteral(") SELECT 1,") + sums.join(QLatin1Char(',')) +
            QStringLiteral(" FROM ") + t + QLatin1Char(';'),
        QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CrBeg=-DbBeg,DbBeg=0 WHERE DbBeg<0;"),
        QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CrEnd=-DbEnd,DbEnd=0 WHERE DbEnd<0")});
}

// Replaces the text of the list's query with a SELECT over the result table. Here Bil is that
// table, not the invoices, and the filter's conditions are not repeated, as Calculate has already
// applied them. The total row has no payer, so its name comes from the CASE on NN.
void TGridSONds::BuildQuery() {
  TGridSONdsCustom::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Bil.NN,"), QStringLiteral("CASE Bil.NN WHEN 0 THEN Cor.Shifr ELSE '' END CorShifr,"),
                         QStringLiteral("CASE Bil.NN WHEN 0 THEN Cor.Name ELSE 'ИТОГО' END CorName,"),
                         FWithVat ? QStringLiteral("Bil.NdsBeg,Bil.NdsOb,Bil.NdsEnd,") : QString(),
                         QStringLiteral("Bil.DbBeg,Bil.CrBeg,Bil.DbOb,Bil.CrOb,Bil.DbEnd,Bil.CrEnd"),
                         QStringLiteral("FROM ") + ResultTable() + QStringLiteral(" Bil"),
                         // One look-up by key per payer: a join would read every reference whole.
                         QStringLiteral("LEFT JOIN LATERAL (SELECT Shifr, Name FROM AllRef WHERE CodeSpr=Bil.SprCor AND Code=Bil.CodeCor OFFSET 0) Cor ON TRUE"),
                         order});
}

// Each entry is title, field and width; the field has to match a name that BuildQuery selects.
void TGridSONds::GetColumns(QStringList& List) {
  TGridSONdsCustom::GetColumns(List);
  List << QStringLiteral("Шифр;CorShifr;10") << QStringLiteral("Плательщик;CorName;20") << QStringLiteral("Нач.Дебет;DbBeg;12")
       << QStringLiteral("Нач.Кредит;CrBeg;12") << QStringLiteral("Начислено;DbOb;12") << QStringLiteral("Оплачено;CrOb;12")
       << QStringLiteral("Кон.Дебет;DbEnd;12") << QStringLiteral("Кон.Кредит;CrEnd;12");
}

// ---- TGridSONdsBlc ----

TGridSONdsBlc::TGridSONdsBlc(QWidget* Parent) : TGridSONds(Parent, true) {}

// Calls the common base directly, passing over TGridSONds, whose list would otherwise add the same
// columns a second time. The VAT columns sit next to the debits they are part of.
void TGridSONdsBlc::GetColumns(QStringList& List) {
  TGridSONdsCustom::GetColumns(List);
  List << QStringLiteral("Шифр;CorShifr;10") << QStringLiteral("Плательщик;CorName;20") << QStringLiteral("Нач.Дебет;DbBeg;12")
       << QStringLiteral("В т.ч.НДС;NdsBeg;12") << QStringLiteral("Нач.Кредит;CrBeg;12") << QStringLiteral("Начислено;DbOb;12")
       << QStringLiteral("В т.ч.НДС;NdsOb;12") << QStringLiteral("Оплачено;CrOb;12") << QStringLiteral("Кон.Дебет;DbEnd;12")
       << QStringLiteral("В т.ч.НДС;NdsEnd;12") << QStringLiteral("Кон.Кредит;CrEnd;12");
}
