/*
 * Checks the period step by step, reporting only the first failure, and derives the year and
 * quarter.
 */
#include "CheckQuarterPeriod.h"

#include "Prompter.h"

#include <QtCore/QDate>

bool CheckQuarterPeriod(TDateTime DateBeg, TDateTime DateEnd, int& Year, int& Quarter) {
  const QDate beg = DateBeg.ToDate();
  const QDate end = DateEnd.ToDate();
  const auto refuse = [](const char* Text) {
    ShowMessage(QString::fromUtf8(Text));
    return false;
  };
  if (beg.year() != end.year()) return refuse("Задайте период в одном году");
  if (beg.day() != 1) return refuse("Дата начала не с первого числа");
  if (end.day() != end.daysInMonth()) return refuse("Дата окончания не последнее число месяца");
  if (beg.month() != 1) return refuse("Дата начала не с начала года");
  // Months 3, 6, 9 and 12 pass, so a period ending on 30 June gives 6 / 3 = quarter 2.
  if (end.month() % 3 != 0) return refuse("Дата окончания не конец квартала");
  Year = beg.year();
  Quarter = end.month() / 3;
  return true;
}
