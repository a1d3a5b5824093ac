/*
 * Reckons one bill's penalty in two steps. AddPay takes payments up to the penalty's first day
 * straight off the debt and stores later ones by day; Calculate then walks the stored days,
 * charging a stretch for each while debt remains. Calculate runs once, after the last AddPay,
 * since both move FCurDate and FDebt.
 */
#include "CFines.h"

#include "Prompter.h"

TFineRate FineRateFromReal(double Rate) {
  // A rate of 0.1 prints as 0.100000 and, without its point, reads as 100000.
  return {QString::number(static_cast<float>(Rate), 'f', 6).remove(QLatin1Char('.')).toLongLong()};
}

tCFines::tCFines(TDateTime DateEnd, TDateTime DateFine, TFineRate Rate, Currency Debt)
    : FValid(!Rate.IsZero() && !DateFine.IsZero()) {
  if (!FValid) return;
  FRate = Rate;
  FDateFine = DateFine;
  FDateEnd = DateEnd;
  FDebt = Debt;
}

void tCFines::AddPay(TDateTime Date, Currency Sum) {
  if (!FValid) return;
  if (Date < FCurDate) {
    ShowMessage(QStringLiteral("error add"));
    return;
  }
  if (Date > FDateEnd) {
    FCurDate = Date;
    return;
  }
  if (Date <= FDateFine) {
    FCurDate = Date;
    FDebt -= Sum;
    return;
  }
  if (Date == FCurDate && !Pays.empty()) {
    Pays.back().Sum += Sum;
    return;
  }
  FCurDate = Date;
  Pays.push_back({Date, Sum});
}

void tCFines::AddFine(TDateTime From, int Days) {
  // Base (4 decimals) x days x rate (6 decimals) / 100, to whole roubles.
  const __int128 scaled = static_cast<__int128>(FDebt.Raw()) * Days * FRate.Raw;
  const __int128 divisor = static_cast<__int128>(Currency::Scale) * TFineRate::Scale * 100;
  Fines.push_back({From, Days, FDebt, Currency::FromInt(amb::DivRound(scaled, divisor, TRoundMode::HalfEven))});
}

void tCFines::Calculate() {
  if (!FValid) return;
  FCurDate = FDateFine;
  for (const tCPay& p : Pays) {
    if (FDebt <= Currency()) return;
    // With a start on the 10th and a payment on the 15th this is 6 days, and the next stretch
    // starts on the 16th.
    AddFine(FCurDate, p.Date.DayNumber() - FCurDate.DayNumber() + 1);
    FDebt -= p.Sum;
    FCurDate = p.Date.AddDays(1);
  }
  if (FDebt > Currency() && FCurDate <= FDateEnd) {
    AddFine(FCurDate, FDateEnd.DayNumber() - FCurDate.DayNumber());
    FDebt = Currency();
    FCurDate = FDateEnd.AddDays(1);
  }
}
