#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>
#include <vector>

// A penalty rate in percent a day, as an exact decimal of six places.
struct TFineRate {
  static constexpr std::int64_t Scale = 1000000;
  std::int64_t Raw = 0;
  bool IsZero() const { return Raw == 0; }
};
// The rate of a REAL column as the decimal it was typed as (a float keeps six places).
TFineRate FineRateFromReal(double Rate);

// One stretch of delay: from its first day, for Days days, Base charged, Sum the penalty.
struct tCFine {
  TDateTime FromDate;
  int Days = 0;
  Currency Base;
  Currency Sum;
};

// All payments of one day together.
struct tCPay {
  TDateTime Date;
  Currency Sum;
};

// The client's own reckoning of one bill's penalty, set in the decoding text beside what the
// accruals charged. Its rules differ from the server's on purpose: a payment day closes its
// stretch and is charged on the old debt, the last stretch leaves out its end day, and each
// penalty is rounded to whole roubles, halves to even.
class tCFines {
public:
  tCFines(TDateTime DateEnd, TDateTime DateFine, TFineRate Rate, Currency Debt);

  // Payments are given in date order; one that goes backwards is refused with "error add".
  void AddPay(TDateTime Date, Currency Sum);
  void Calculate();

  bool Valid() const { return FValid; }
  int Count() const { return FValid ? static_cast<int>(Fines.size()) : 0; }
  TDateTime FromDate(int I) const { return Fines[static_cast<size_t>(I)].FromDate; }
  int Days(int I) const { return Fines[static_cast<size_t>(I)].Days; }
  Currency Base(int I) const { return Fines[static_cast<size_t>(I)].Base; }
  Currency Sum(int I) const { return Fines[static_cast<size_t>(I)].Sum; }
  Currency Debt() const { return FDebt; }

private:
  void AddFine(TDateTime From, int Days);

  bool FValid = false;
  std::vector<tCFine> Fines;
  std::vector<tCPay> Pays;
  TFineRate FRate;
  TDateTime FDateFine;
  TDateTime FDateEnd;
  Currency FDebt;
  TDateTime FCurDate;
};
