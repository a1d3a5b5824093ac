#include "VatBookTable.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>
#include <libpq-fe.h>

namespace {

const QString kBlc = QStringLiteral("tmp_Blc");
const QString kKeys = QStringLiteral("tmp_Keys");

QString CheckedTemp(const QString& Name) {
  static const QRegularExpression re(QStringLiteral("^#[A-Za-z_][A-Za-z0-9_]*$"));
  if (!re.match(Name.trimmed()).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя таблицы: %1").arg(Name));
  return TempTableName(Name.trimmed());
}

bool InTransaction(TAmbQuery* Query) {
  TAmbVirtualDatabase* db = Query->Connection();
  if (db && !db->Connected()) db->Open();
  if (db) db->FinishPending();
  return db && db->Handle() && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE;
}

void Run(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// The invoice columns every inserted row takes, with zeros in the rate columns the split fills.
const char* kInvoiceColumns =
    "DateReg,NumReg,DateTrb,NumTrb,DateCom,DateAcc,CodeRec,SprRec,"
    "SumAll18,NDS18,SumAll10,NDS10,SumAllOther,NDSOther,SumAll20,NDS20,SumFree";

QString InvoiceValues(int Direction) {
  const bool out = Direction == 0;
  return QStringLiteral("Bil.DateReg,") + SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 10) + QStringLiteral(",Bil.DateTrb,") +
         SqlRightAlignExpr(QStringLiteral("Bil.NumTrb"), 10) + QStringLiteral(",Bil.DateCom,Bil.DateAcc,") +
         (out ? QStringLiteral("Bil.CodePay,Bil.SprPay") : QStringLiteral("Bil.CodeRec,Bil.SprRec")) +
         QStringLiteral(",0,0,0,0,0,0,0,0,0");
}

QString WhereClause(const QString& Where) {
  return Where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + Where;
}

// The storno and replacing invoices of the corrections of the listed source invoices
// registered up to FixDate.
QString CorrectionBills(TDateTime FixDate) {
  const QString cond = QStringLiteral(" FROM AmbBillFix f WHERE f.SrcBill IN (SELECT k FROM ") + kKeys +
                       QStringLiteral(") AND f.DateReg<=") + SqlDateLiteral(FixDate);
  return QStringLiteral("Bil.KeyBill IN (SELECT f.DstBill") + cond + QStringLiteral(" UNION SELECT f.StrBill") + cond + QLatin1Char(')');
}

void RefillKeys(TAmbQuery* Query, const QString& T) {
  Run(Query, {QStringLiteral("DELETE FROM ") + kKeys + QLatin1Char(';'),
              QStringLiteral("INSERT INTO ") + kKeys + QStringLiteral("(k) SELECT DISTINCT KeyBill FROM ") + T +
                  QStringLiteral(" WHERE KeyBill IS NOT NULL;")});
}

void BuildRows(TAmbQuery* Query, const QString& T, const QString& Where, bool ByShipment, int Direction, TDateTime FixDate,
               bool HasFix) {
  const bool corrections = HasFix && !FixDate.IsZero();
  const QString cols = QLatin1String(kInvoiceColumns);
  const QString values = InvoiceValues(Direction);
  if (ByShipment) {
    const QString insert = QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (KeyBill,SumBill,") + cols + QLatin1Char(')');
    const QString select = QStringLiteral("SELECT Bil.KeyBill,ROUND(Bil.SumPrc,2),") + values + QStringLiteral(" FROM bill Bil");
    Run(Query, {insert, select, WhereClause(Where)});
    // A corrected invoice and its storno leave the book; with a FixDate they come back below
    // through the corrections of the selected invoices.
    if (HasFix)
      Run(Query, {QStringLiteral("DELETE FROM ") + T + QStringLiteral(" WHERE KeyBill IN (SELECT StrBill FROM AmbBillFix") +
                      QStringLiteral(" UNION SELECT DstBill FROM AmbBillFix)")});
    if (corrections) {
      RefillKeys(Query, T);
      Run(Query, {insert, select, QStringLiteral("WHERE ") + CorrectionBills(FixDate)});
      Run(Query, {QStringLiteral("DELETE FROM ") + kKeys});
    }
    Run(Query, {QStringLiteral("UPDATE ") + T + QStringLiteral(" t SET DatePay=s.DatePay, SumPay=s.SumPay FROM ("),
                QStringLiteral("SELECT l.KeyBill, MAX(l.DatePay) DatePay, SUM(l.SumPay) SumPay FROM listpay l"),
                QStringLiteral("WHERE l.KeyBill IN (SELECT KeyBill FROM ") + T + QStringLiteral(") GROUP BY l.KeyBill) s"),
                QStringLiteral("WHERE s.KeyBill=t.KeyBill;"),
                QStringLiteral("UPDATE ") + T + QStringLiteral(" t SET KeyLsp=s.KeyLsp FROM ("),
                QStringLiteral("SELECT l.KeyBill, l.DatePay, MAX(l.KeyLsp) KeyLsp FROM listpay l"),
                QStringLiteral("WHERE l.KeyBill IN (SELECT KeyBill FROM ") + T + QStringLiteral(") GROUP BY l.KeyBill, l.DatePay) s"),
                QStringLiteral("WHERE t.DatePay IS NOT NULL AND s.KeyBill=t.KeyBill AND s.DatePay=t.DatePay;"),
                QStringLiteral("UPDATE ") + T + QStringLiteral(" t SET KeyPay=l.KeyPay FROM listpay l WHERE l.KeyLsp=t.KeyLsp;"),
                QStringLiteral("UPDATE ") + T + QStringLiteral(" SET Koeff=1;")});
  } else {
    const QString insert =
        QStringLiteral("INSERT INTO ") + T + QStringLiteral(" (KeyLsp,KeyBill,KeyPay,SumPay,SumBill,DatePay,") + cols + QLatin1Char(')');
    const QString select = QStringLiteral("SELECT Lsp.KeyLsp,Lsp.KeyBill,Lsp.KeyPay,ROUND(Lsp.SumPay,2),ROUND(Bil.SumPrc,2),Lsp.DatePay,") +
                           values + QStringLiteral(" FROM listpay Lsp JOIN bill Bil ON Lsp.KeyBill=Bil.KeyBill");
    Run(Query, {insert, select, WhereClause(Where)});
    if (corrections) {
      RefillKeys(Query, T);
      Run(Query, {insert, select, QStringLiteral("WHERE ") + CorrectionBills(FixDate)});
      Run(Query, {QStringLiteral("DELETE FROM ") + kKeys});
    }
    // The share is exact: a float share would move kopecks between the rate columns.
    Run(Query, {QStringLiteral("UPDATE ") + T + QStringLiteral(" SET Koeff=SumPay/SumBill WHERE SumBill<>0")});
  }
}

// Sums of one kind of tax rows per line of the listed invoices.
QString TaxSums(const QString& Cond) {
  return QStringLiteral("(SELECT x.keyblc, SUM(x.sumall) v FROM listtax x JOIN ") + kKeys +
         QStringLiteral(" k ON k.k=x.keybill WHERE ") + Cond + QStringLiteral(" GROUP BY x.keyblc) s");
}

QString SetFromTaxes(const QString& Assign, const QString& Cond) {
  return QStringLiteral("UPDATE ") + kBlc + QStringLiteral(" b SET ") + Assign + QStringLiteral(" FROM ") + TaxSums(Cond) +
         QStringLiteral(" WHERE s.keyblc=b.KeyBlc AND b.TaxCount<>0;");
}

void SplitByRate(TAmbQuery* Query, const QString& T, bool ByShipment) {
  RefillKeys(Query, T);
  Run(Query, {QStringLiteral("INSERT INTO ") + kBlc + QStringLiteral(" (KeyBill,KeyBlc,TaxCount,SumBlc)"),
              QStringLiteral("SELECT b.KeyBill, b.keyBlc, COALESCE(c.n,0), b.SumBase FROM listblc b"),
              QStringLiteral("JOIN ") + kKeys + QStringLiteral(" k ON k.k=b.KeyBill"),
              QStringLiteral("LEFT JOIN (SELECT x.keyblc, COUNT(*) n FROM listtax x JOIN ") + kKeys +
                  QStringLiteral(" k2 ON k2.k=x.keybill GROUP BY x.keyblc) c ON c.keyblc=b.keyBlc;")});
  const QString upd = QStringLiteral("UPDATE ") + kBlc + QStringLiteral(" SET ");
  const QString taxed = QStringLiteral(" WHERE TaxCount<>0");
  QStringList steps{
      SetFromTaxes(QStringLiteral("Sum18=s.v"), QStringLiteral("x.operation='%' AND x.argument=18")),
      SetFromTaxes(QStringLiteral("Sum20=s.v"), QStringLiteral("x.operation='%' AND x.argument=20")),
      SetFromTaxes(QStringLiteral("Sum10=s.v"), QStringLiteral("x.operation='%' AND x.argument=10")),
      SetFromTaxes(QStringLiteral("SumOther=s.v"), QStringLiteral("x.operation='%' AND COALESCE(x.argument,-1) NOT IN (18,20,10)")),
      SetFromTaxes(QStringLiteral("SumOther=COALESCE(b.SumOther,0)+s.v"), QStringLiteral("x.operation IS DISTINCT FROM '%'")),
      // The money quotient keeps 4 decimals before it becomes a percent, as the rates were
      // always judged.
      upd + QStringLiteral("KoeffOther=ROUND(ROUND(SumOther/SumBlc,4)*100,4)") + taxed + QStringLiteral(" AND SumBlc<>0;")};
  for (const char* rate : {"18", "20", "10"})
    steps << upd + QStringLiteral("Sum%1=SumOther, SumOther=0").arg(QLatin1String(rate)) + taxed +
                 QStringLiteral(" AND SumOther<>0 AND ROUND(ABS(%1-KoeffOther),2)<=0.4;").arg(QLatin1String(rate));
  steps << upd + QStringLiteral("Sum20=COALESCE(Sum20,0)+SumOther, SumOther=0") + taxed +
               QStringLiteral(" AND ABS(SumOther)>0.18*ABS(COALESCE(SumBlc,0));")
        << upd + QStringLiteral("Sum18=COALESCE(Sum18,0)+SumOther, SumOther=0") + taxed +
               QStringLiteral(" AND ABS(SumOther)>0.10*ABS(COALESCE(SumBlc,0));")
        << upd + QStringLiteral("Sum10=COALESCE(Sum10,0)+SumOther, SumOther=0") + taxed + QStringLiteral(" AND ABS(SumOther)>0;")
        << upd + QStringLiteral("All20=SumBlc") + taxed + QStringLiteral(" AND COALESCE(Sum20,0)<>0;")
        << upd + QStringLiteral("All18=SumBlc") + taxed + QStringLiteral(" AND COALESCE(Sum20,0)=0 AND COALESCE(Sum18,0)<>0;")
        << upd + QStringLiteral("All10=SumBlc") + taxed +
               QStringLiteral(" AND COALESCE(Sum20,0)=0 AND COALESCE(Sum18,0)=0 AND COALESCE(Sum10,0)<>0;")
        << upd + QStringLiteral("All0=SumBlc") + taxed +
               QStringLiteral(" AND COALESCE(Sum20,0)=0 AND COALESCE(Sum18,0)=0 AND COALESCE(Sum10,0)=0;");
  Run(Query, steps);
  // A row's share of each sum is written with the 4 decimals of the money columns.
  auto share = [](const char* Col, const char* Src) {
    return QStringLiteral("%1=ROUND(s.%2*COALESCE(t.Koeff,0),4)").arg(QLatin1String(Col), QLatin1String(Src));
  };
  Run(Query, {QStringLiteral("UPDATE ") + T + QStringLiteral(" t SET ") +
                  QStringList{share("SumAll18", "All18"), share("NDS18", "Sum18"), share("SumAll10", "All10"), share("NDS10", "Sum10"),
                              share("SumAll0", "All0"), share("SumAll20", "All20"), share("NDS20", "Sum20")}
                      .join(QLatin1Char(',')),
              QStringLiteral("FROM (SELECT KeyBill, SUM(All18) All18, SUM(Sum18) Sum18, SUM(All10) All10, SUM(Sum10) Sum10,"),
              QStringLiteral("SUM(All0) All0, SUM(All20) All20, SUM(Sum20) Sum20 FROM ") + kBlc +
                  QStringLiteral(" GROUP BY KeyBill) s WHERE s.KeyBill=t.KeyBill")});
  (void)ByShipment;
}

}  // namespace

QStringList VatBookMoneyColumns() {
  return {QStringLiteral("SumAll18"), QStringLiteral("NDS18"), QStringLiteral("SumAll10"), QStringLiteral("NDS10"),
          QStringLiteral("SumAll0"),  QStringLiteral("SumAll20"), QStringLiteral("NDS20"), QStringLiteral("SumFree")};
}

bool BuildVatBookTable(TAmbQuery* Query, const QString& Where, const QString& TableName, bool ByShipment, int Direction,
                       TDateTime FixDate) {
  if (!Query) throw EAmbError(QStringLiteral("BuildVatBookTable: нет запроса"));
  const QString t = CheckedTemp(TableName);
  const bool hasFix = TableExists(QStringLiteral("AmbBillFix"), Query->DatabaseName());
  const bool own = !InTransaction(Query);
  auto dropWork = [&] {
    if (Query->IsConnectionLost()) return;
    try {
      Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + kBlc + QStringLiteral(", ") + kKeys});
    } catch (...) {
    }
  };
  try {
    if (own) Run(Query, {QStringLiteral("BEGIN")});
    Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + t + QStringLiteral(", ") + kBlc + QStringLiteral(", ") + kKeys + QLatin1Char(';'),
                QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (KeyLsp INTEGER, KeyBill INTEGER, KeyPay INTEGER,"),
                QStringLiteral("SumPay NUMERIC(19,4), Koeff NUMERIC, DatePay TIMESTAMP(0), DateReg TIMESTAMP(0),"),
                QStringLiteral("NumReg VARCHAR(10), NumBil VARCHAR(25), DateTrb TIMESTAMP(0), NumTrb VARCHAR(10),"),
                QStringLiteral("DateCom TIMESTAMP(0), DateAcc TIMESTAMP(0), CodeRec INTEGER, SprRec SMALLINT,"),
                QStringLiteral("SumBill NUMERIC(19,4), SumAll18 NUMERIC(19,4), NDS18 NUMERIC(19,4), SumAll10 NUMERIC(19,4),"),
                QStringLiteral("NDS10 NUMERIC(19,4), SumAllOther NUMERIC(19,4), NDSOther NUMERIC(19,4), SumAll0 NUMERIC(19,4),"),
                QStringLiteral("SumAll20 NUMERIC(19,4), NDS20 NUMERIC(19,4), SumFree NUMERIC(19,4), FlgStr INTEGER);")});
    Run(Query, {QStringLiteral("CREATE TEMP TABLE ") + kKeys + QStringLiteral(" (k INTEGER);"),
                QStringLiteral("CREATE TEMP TABLE ") + kBlc + QStringLiteral(" (KeyBill INTEGER, KeyBlc INTEGER, TaxCount INTEGER,"),
                QStringLiteral("SumBlc NUMERIC(19,4), All18 NUMERIC(19,4), Sum18 NUMERIC(19,4), All10 NUMERIC(19,4),"),
                QStringLiteral("Sum10 NUMERIC(19,4), All0 NUMERIC(19,4), All20 NUMERIC(19,4), Sum20 NUMERIC(19,4),"),
                QStringLiteral("KoeffOther NUMERIC, SumOther NUMERIC(19,4));")});
    BuildRows(Query, t, Where, ByShipment, Direction, FixDate, hasFix);
    Run(Query, {QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET FlgStr=1 FROM pay p WHERE p.KeyPay=t.KeyPay"),
                QStringLiteral("AND COALESCE(p.KeyGroup,0)<>0 AND p.KeyGroup IS DISTINCT FROM p.KeyPay AND COALESCE(p.FlgSts,0)=1")});
    SplitByRate(Query, t, ByShipment);
    dropWork();
    Run(Query, {QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SumFree=") +
                (ByShipment ? QStringLiteral("SumBill") : QStringLiteral("SumPay")) +
                QStringLiteral("-COALESCE(SumAll18,0)-COALESCE(NDS18,0)-COALESCE(SumAll10,0)-COALESCE(NDS10,0)") +
                QStringLiteral("-COALESCE(SumAll0,0)-COALESCE(SumAll20,0)-COALESCE(NDS20,0)")});
    if (own) Run(Query, {QStringLiteral("COMMIT")});
  } catch (...) {
    if (own && !Query->IsConnectionLost()) {
      try {
        Run(Query, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    dropWork();
    throw;
  }
  return true;
}
