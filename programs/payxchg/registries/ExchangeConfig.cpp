/*
 * Reads and writes the shared exchange settings and does the commission arithmetic that goes with
 * them. Settings travel between the flConfig table and plain values through a caller's query. The
 * two commission functions turn a stored percentage into an exact decimal through PercentDecimal,
 * then work in 128-bit integers and round once, to kopecks.
 */
#include "ExchangeConfig.h"

#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"

void ReadExchangeConfig(TAmbQuery* Query, QString& CbCode, QString& CbExt, double& PrcExpToCB, double& PrcImpFromCB) {
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT CbCode,CbExt,PrcExpToCB,PrcImpFromCB"), QStringLiteral("FROM flConfig ORDER BY Id LIMIT 1")});
  // Taken once, so that an empty table gives empty texts and zeros without a field being read.
  const bool found = !Query->IsEmpty();
  CbCode = found ? Query->FieldByName(QStringLiteral("CbCode"))->AsString().trimmed() : QString();
  CbExt = found ? Query->FieldByName(QStringLiteral("CbExt"))->AsString().trimmed() : QString();
  PrcExpToCB = found ? Query->FieldByName(QStringLiteral("PrcExpToCB"))->AsFloat() : 0;
  PrcImpFromCB = found ? Query->FieldByName(QStringLiteral("PrcImpFromCB"))->AsFloat() : 0;
  Query->Close();
}

TExchangeConfig ReadExchangeConfig(TAmbQuery* Query) {
  TExchangeConfig c;
  ReadExchangeConfig(Query, c.CbCode, c.CbExt, c.PrcExpToCB, c.PrcImpFromCB);
  return c;
}

void SaveExchangeConfig(TAmbQuery* Query, const QString& CbCode, const QString& CbExt, double PrcExpToCB, double PrcImpFromCB) {
  // Five characters is also the limit the settings dialog puts on both editors.
  const QString code = SqlStrLiteral(CbCode.left(5));
  const QString ext = SqlStrLiteral(CbExt.left(5));
  const QString exp = SqlFloatLiteralDec(3, PrcExpToCB);
  const QString imp = SqlFloatLiteralDec(3, PrcImpFromCB);
  // One text runs as one transaction: the row is made or updated, never both.
  RunQueryLines(Query, false,
                {QStringLiteral("UPDATE flConfig SET CbCode=") + code + QStringLiteral(",CbExt=") + ext + QStringLiteral(",PrcExpToCB=") +
                     exp + QStringLiteral(",PrcImpFromCB=") + imp + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO flConfig (CbCode,CbExt,PrcExpToCB,PrcImpFromCB) SELECT ") + code + QLatin1Char(',') + ext +
                     QLatin1Char(',') + exp + QLatin1Char(',') + imp + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM flConfig);")});
}

Currency PercentDecimal(double Percent) {
  // Ten places undo the float's binary noise (1.2 is 1.19999…); the value then rounds to the
  // four places of the fixed type.
  return Currency::Parse(QString::number(Percent, 'f', 10), TRoundMode::HalfAway);
}

Currency NetOfCommission(double Percent, Currency Amount) {
  // At 1.2 percent an amount of 1000.00 has raw value 10000000 and the percentage 12000; their
  // product divided by 100000000 gives 1200 kopecks, so 988.00 is left.
  if (Percent == 0) return Amount;
  const Currency p = PercentDecimal(Percent);
  // Amount × Percent / 100 in kopecks: both raw values carry four places.
  const std::int64_t kopecks =
      amb::DivRound(static_cast<__int128>(Amount.Raw()) * p.Raw(), static_cast<__int128>(100000000), TRoundMode::HalfAway);
  return Amount - Currency::FromRaw(amb::CheckedInt64(static_cast<__int128>(kopecks) * 100, "NetOfCommission"));
}

Currency GrossUpByCommission(double Percent, Currency Amount) {
  if (Amount.IsZero() || Percent == 0) return Amount;
  const Currency p = PercentDecimal(Percent);
  // For 988.00 at 1.2 percent the divisor is 1000000 - 12000 = 988000 and the value 98800000000,
  // which gives 100000 kopecks, or 1000.00.
  __int128 divisor = static_cast<__int128>(Currency::FromInt(100).Raw()) - p.Raw();
  if (divisor == 0) return Amount;
  // Amount × 100 / (100 − Percent) in kopecks.
  __int128 value = static_cast<__int128>(Amount.Raw()) * 10000;
  // Above 100 percent the divisor is negative; moving its sign to the value keeps the quotient and
  // hands DivRound a positive divisor.
  if (divisor < 0) {
    divisor = -divisor;
    value = -value;
  }
  const std::int64_t kopecks = amb::DivRound(value, divisor, TRoundMode::HalfAway);
  return Currency::FromRaw(amb::CheckedInt64(static_cast<__int128>(kopecks) * 100, "GrossUpByCommission"));
}
