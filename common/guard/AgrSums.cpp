/*
 * Reads line sums and tax of a contract step, computes tax in the program, and builds the SQL that
 * does the same for whole work tables or joined rows. Step code 0 or NULL stands for the pending
 * copy throughout, any other code for a signed step. In the SQL a row's share of the contract's
 * tax takes precedence over its rate. The remaining helpers serve lists: field formats, names from
 * the reference table and the correspondent filter.
 */
#include "AgrSums.h"

#include "AgrStates.h"
#include "AmbQuery.h"
#include "DateTexts.h"
#include "FltSelect.h"
#include "SqlUtils.h"

namespace {

// Pending rows may hold NULL or 0 in HstCode; the COALESCE makes code 0 find both.
QString StepCond(int HstCode) { return QStringLiteral("COALESCE(HstCode,0)=%1").arg(HstCode); }

// SUM over no rows gives NULL, which is read as zero here and in MoneyOf.
double FloatOf(TAmbQuery* Q, int I) { return Q->Fields(I)->IsNull() ? 0.0 : Q->Fields(I)->AsFloat(); }
Currency MoneyOf(TAmbQuery* Q, int I) { return Q->Fields(I)->IsNull() ? Currency() : Q->Fields(I)->AsCurrency(); }

}  // namespace

// Unlike CountedLinesCondition, this tests only the line's own state: an ordinary line counts at 0
// or 1, one with ClcAlways at anything but 3. The object's and contract's states do not shut its
// lines out of these sums.
TObjectLineSums ReadObjectLineSums(TAmbQuery* Query, int ObjCode, int HstCode) {
  QStringList l;
  l << QStringLiteral("SELECT SUM(PlnQnt), SUM(LstSum), SUM(PlnSum), SUM(TimeSum) FROM AgrObjLst")
    << QStringLiteral("WHERE ObjCode=%1 AND ").arg(ObjCode) + StepCond(HstCode)
    << QStringLiteral("AND ((COALESCE(ClcAlways,0)=0 AND ") + StateSetCondition(QStringLiteral("SqnStat"), {1, 2}, {}) +
           QStringLiteral(") OR (COALESCE(ClcAlways,0)<>0 AND ") + StateSetCondition(QStringLiteral("SqnStat"), {}, {4}) +
           QStringLiteral("))");
  RunQueryLines(Query, true, l);
  TObjectLineSums r;
  if (!Query->IsEmpty()) {
    r.PlnQnt = FloatOf(Query, 0);
    r.LstSum = MoneyOf(Query, 1);
    r.PlnSum = MoneyOf(Query, 2);
    r.TimeSum = MoneyOf(Query, 3);
  }
  Query->Close();
  return r;
}

// Fields is pasted into the select list, so it may hold aggregates. The query is left open on the
// result.
void OpenPendingLineSums(TAmbQuery* Query, int AgrCode, int HstCode, const QString& Fields) {
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT ") + Fields + QStringLiteral(" FROM AgrObjLst"),
                 QStringLiteral("WHERE AgrCode=%1 AND ").arg(AgrCode) + StepCond(HstCode) + QStringLiteral(" AND"),
                 CountedLinesCondition()});
}

// A step that is not found gives a zero rate and sum, the same as a step without tax.
TStepTax ReadStepTax(TAmbQuery* Query, int AgrCode, int HstKey) {
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT TaxSum, TaxRate FROM AgrHst WHERE AgrCode=%1 AND HstKey=%2").arg(AgrCode).arg(HstKey)});
  TStepTax r;
  if (!Query->IsEmpty()) {
    r.Sum = MoneyOf(Query, 0);
    r.Rate = FloatOf(Query, 1);
  }
  Query->Close();
  return r;
}

// Integer arithmetic keeps the half exact. 0.26 at 18% is 2600*180000=468000000: 4 kopecks and a
// remainder above half, so 0.05. 0.25 at 18% is 450000000, exactly 4.5 kopecks, and gives 0.04.
Currency TaxOfSum(double Rate, Currency Sum) {
  // Both factors exact at 4 decimals: Sum x Rate / 100 in kopecks is N / 10^8.
  const Currency rate = Currency::FromDouble(Rate, TRoundMode::HalfAway);
  const __int128 n = static_cast<__int128>(Sum.Raw()) * rate.Raw();
  const __int128 whole = 100000000;
  // The sign is taken off first and put back at the end, so negative sums round as mirror images
  // of positive ones.
  const __int128 a = n < 0 ? -n : n;
  __int128 kopecks = a / whole;
  if ((a % whole) * 2 > whole) ++kopecks;
  const __int128 raw = (n < 0 ? -kopecks : kopecks) * 100;
  return Currency::FromRaw(amb::CheckedInt64(raw, "TaxOfSum"));
}

// The statements must run in this order: the first two fill the contract's sum, tax and rate, the
// next two derive the row's tax from them, and the last adds up the total. With Clear false they
// are appended to what Strings already holds.
void AddTaxUpdateSql(QStringList& Strings, bool Clear, const QString& Table, const QString& ContractField,
                     const QString& StepField, const QString& ContractSumField, const QString& ContractTaxField,
                     const QString& SumField, const QString& RateField, const QString& TaxField,
                     const QString& TotalField, bool Round) {
  if (Clear) Strings.clear();
  const QString& t = Table;
  Strings << QStringLiteral("UPDATE %1 SET %2=Hdr.ObjSum, %3=Hdr.TaxSum, %4=Hdr.TaxRate FROM AgrHdr Hdr")
                 .arg(t, ContractSumField, ContractTaxField, RateField)
          << QStringLiteral("WHERE %1.%2=Hdr.AgrKey AND COALESCE(%1.%3,0)=0;").arg(t, ContractField, StepField);
  Strings << QStringLiteral("UPDATE %1 SET %2=Hst.SqnLstSum, %3=Hst.TaxSum, %4=Hst.TaxRate FROM AgrHst Hst")
                 .arg(t, ContractSumField, ContractTaxField, RateField)
          << QStringLiteral("WHERE %1.%2=Hst.AgrCode AND %1.%3=Hst.HstKey;").arg(t, ContractField, StepField);
  Strings << QStringLiteral("UPDATE %1 SET %2=%3*%4/100.0 WHERE COALESCE(%3,0)<>0;").arg(t, TaxField, RateField, SumField);
  // Runs after the rate formula and overwrites it where the contract sum is known. With contract
  // sum 1000, tax 190 and rate 18, a row of 250 first gets 45 and then 47.5.
  Strings << QStringLiteral("UPDATE %1 SET %2=%3*%4/%5 WHERE COALESCE(%5,0)<>0;")
                 .arg(t, TaxField, ContractTaxField, SumField, ContractSumField);
  if (Round)
    Strings << QStringLiteral(
                   "UPDATE %1 SET %2=ROUND(CAST(%2 AS NUMERIC),2), %3=ROUND(ROUND(CAST(COALESCE(%4,0) AS NUMERIC),2)+"
                   "CAST(COALESCE(%2,0) AS NUMERIC),2);")
                   .arg(t, SumField, TotalField, TaxField);
  else
    Strings << QStringLiteral("UPDATE %1 SET %2=COALESCE(%3,0)+COALESCE(%4,0);").arg(t, TotalField, TaxField, SumField);
}

// The row's tax prefers the share over the rate, as the update statements do, and is NULL when
// neither the contract sum nor the rate is known. The inner names are Alias with _h and _c added,
// so each use within one statement needs an alias of its own. Contract must stand earlier in the
// FROM clause.
QString StepTaxJoinsSql(const QString& Contract, const QString& Step, const QString& Sum, const QString& Alias) {
  const QString h = Alias + QStringLiteral("_h"), c = Alias + QStringLiteral("_c");
  const auto pick = [&](const char* Signed, const char* Pending) {
    // A signed step that is found supplies the values, step 0 or NULL takes them from the pending
    // contract, and a step code with no matching row gives NULL.
    return QStringLiteral("CASE WHEN %1.HstKey IS NOT NULL THEN %1.%2 WHEN COALESCE(%3,0)=0 THEN %4.%5 END")
        .arg(h, QLatin1String(Signed), Step, Contract, QLatin1String(Pending));
  };
  return QStringLiteral(" LEFT OUTER JOIN AgrHst %1 ON %1.AgrCode=%2.AgrKey AND %1.HstKey=%3").arg(h, Contract, Step) +
         QStringLiteral(" CROSS JOIN LATERAL (SELECT %1 HdrSum, %2 HdrTaxSum, %3 TaxRate) %4")
             .arg(pick("SqnLstSum", "ObjSum"), pick("TaxSum", "TaxSum"), pick("TaxRate", "TaxRate"), c) +
         QStringLiteral(" CROSS JOIN LATERAL (SELECT %1.HdrSum, %1.HdrTaxSum, %1.TaxRate, CAST(CASE WHEN COALESCE(%1.HdrSum,0)<>0"
                        " THEN %1.HdrTaxSum*%2/%1.HdrSum WHEN COALESCE(%1.TaxRate,0)<>0 THEN %1.TaxRate*%2/100.0 END AS NUMERIC(19,4)) TaxSum) %3")
             .arg(c, Sum, Alias);
}

void SetTaxFieldFormats(TDataSet* DataSet, const QString& RateField, const QString& TaxSumField) {
  if (!DataSet || !DataSet->Active()) return;
  const auto isFloat = [](const TField* f) { return f && (f->DataType() == ftFloat || f->DataType() == ftCurrency); };
  if (TField* f = DataSet->FindField(RateField); isFloat(f)) f->SetDisplayFormat(QStringLiteral("#,##0.##;; "));
  if (TField* f = DataSet->FindField(TaxSumField); isFloat(f)) f->SetDisplayFormat(MoneyDisplayFormat());
}

// The code must be unique within its reference, since a scalar subquery that returns two rows is
// an error; a code without a row gives NULL.
void AddRefNameSubquery(QStringList& Strings, int RefNo, const QString& CodeExpr) {
  Strings << QStringLiteral("(SELECT AllRef.Name FROM AllRef WHERE AllRef.CodeSpr=%1 AND AllRef.Code=%2)").arg(RefNo).arg(CodeExpr);
}

void AddRefNameCaseSql(QStringList& Strings, const std::vector<int>& RefNos, const QString& CodeExpr,
                       const QString& RefNoExpr) {
  // With a single reference the row's own reference number is not checked. RefNos must not be
  // empty, because a CASE needs at least one WHEN.
  if (RefNos.size() == 1) {
    AddRefNameSubquery(Strings, RefNos.front(), CodeExpr);
    return;
  }
  Strings << QStringLiteral("(CASE ") + RefNoExpr;
  for (int n : RefNos) {
    Strings << QStringLiteral("WHEN %1 THEN").arg(n);
    AddRefNameSubquery(Strings, n, CodeExpr);
  }
  Strings << QStringLiteral("ELSE '' END)");
}

TFltSelect* AddCorrespondentFilter(TDBFlt* Filter, TFltField* Parent, int Index, const QString& CodeField,
                                   const QString& RefNoField, const QString& Title, const QString& Key) {
  // The reference number field goes before the code field here, the reverse of this function's own
  // parameter order.
  return AddFltSelectMultiRef(Filter, Parent, Index, Key, Title, RefNoField, CodeField, {1, 2, 3}, 1, true);
}
