/*
 * Writes the SQL that fills the document's temporary table with the pieces a payment posts: the
 * payment itself as type 0, its tax as type 1 and one type 2 row per allocation in listpay. The
 * type 0 row must be inserted first, because the last statement reads it back from the same table.
 */
#include "GridPayPrv.h"

#include "Currency.h"
#include "FldRec.h"
#include "SqlUtils.h"

TGridPayPrv::TGridPayPrv(QWidget* Parent) : TGridDocPrv(Parent) { HTableId = QStringLiteral("pay"); }

void TGridPayPrv::FillDocTempTable(QStringList& Sql) {
  const QString t = DocTempTableName();
  TFldRec* keyF = DocField(QStringLiteral("KeyPay"));
  TFldRec* dateF = DocField(QStringLiteral("DateReg"));
  TFldRec* sumF = DocField(QStringLiteral("SumPrc"));
  TFldRec* taxF = DocField(QStringLiteral("TaxPaySum"));
  const QString key = SqlIntLiteral(keyF ? keyF->GetAsInteger() : 0);
  const QString date = SqlDateLiteral(dateF ? dateF->GetAsDateTime() : TDateTime());
  const QString head = QStringLiteral("INSERT INTO ") + t + QStringLiteral("(Doc_Id,Table_Id,Bloc_Id,Bloc_Type,DateReg,SumPrv,Comm,Bloc_Date,Bloc_Sum,Bloc_Comm)");
  auto piece = [&](const char* Table, int Type, TFldRec* Sum, const QString& Text) {
    // Each literal is used twice, for the entry columns and for the Bloc_ columns, so the order of
    // the values must follow the column list in head.
    const QString sum = SqlCurrExactLiteral(Sum ? Sum->GetAsCurrency() : Currency());
    const QString comm = SqlStrLiteral(Text);
    Sql << head + QStringLiteral(" VALUES (") + key + QLatin1Char(',') + SqlStrLiteral(QLatin1String(Table)) + QStringLiteral(",0,") +
               QString::number(Type) + QLatin1Char(',') + date + QLatin1Char(',') + sum + QLatin1Char(',') + comm + QLatin1Char(',') + date +
               QLatin1Char(',') + sum + QLatin1Char(',') + comm + QStringLiteral(");");
  };
  piece("pay", 0, sumF, QStringLiteral("Проводки по документу"));
  // The field is tested, not its value: a record holding a zero TaxPaySum still gets a tax row.
  if (taxF) piece("paytax", 1, taxF, QStringLiteral("Налог с продаж"));
  // The Bloc_Type=0 condition keeps the tax row out of the CROSS JOIN; without it, three
  // allocations of a taxed payment would give six rows.
  Sql << head + QStringLiteral(" SELECT") << QStringLiteral("Lsp.KeyLsp,'listpay',") << QStringLiteral("Lsp.KeyLsp,2,")
      << QStringLiteral("Lsp.DatePay,Lsp.SumPay,left(Bil.Comm,140),") << QStringLiteral("Lsp.DatePay,Lsp.SumPay,left(Bil.Comm,140)")
      << QStringLiteral("FROM ") + t + QStringLiteral(" Tmp CROSS JOIN listpay Lsp")
      << SqlLeftJoin(QStringLiteral("bill Bil"), QStringLiteral("Lsp.KeyBill=Bil.KeyBill"))
      << QStringLiteral("WHERE Lsp.KeyPay=") + key << QStringLiteral("AND Tmp.Bloc_Type=0;");
}
