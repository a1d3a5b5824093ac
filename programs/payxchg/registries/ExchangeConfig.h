#pragma once
#include "Currency.h"

#include <QtCore/QString>

class TAmbQuery;

// The exchange settings shared by every workstation: the one row of flConfig.
struct TExchangeConfig {
  QString CbCode;  // the bank's client code: the extension of its files and of our archives
  QString CbExt;   // the extension of the saldo text inside the archive
  double PrcExpToCB = 0;
  double PrcImpFromCB = 0;
};

// Empty texts and zero percentages when the table has no row.
void ReadExchangeConfig(TAmbQuery* Query, QString& CbCode, QString& CbExt, double& PrcExpToCB, double& PrcImpFromCB);
TExchangeConfig ReadExchangeConfig(TAmbQuery* Query);
// Inserts the row when there is none, else updates every row; percentages keep 3 decimals.
void SaveExchangeConfig(TAmbQuery* Query, const QString& CbCode, const QString& CbExt, double PrcExpToCB, double PrcImpFromCB);

// A stored percentage as the exact decimal it was written as (the column is a float).
Currency PercentDecimal(double Percent);
// Amount less the bank's commission, the commission rounded to kopecks half away from zero;
// a negative percentage raises the amount.
Currency NetOfCommission(double Percent, Currency Amount);
// The debt raised so that the bank's commission leaves it whole: Amount × 100 / (100 − Percent)
// in kopecks, half away from zero; unchanged for a zero amount or a percentage of 0 or 100.
Currency GrossUpByCommission(double Percent, Currency Amount);
