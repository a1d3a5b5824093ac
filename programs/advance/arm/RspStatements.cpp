/*
 * Prepares the conditions a statement is built with: two dates and a centre, handed back by
 * reference so that the caller can read them. With ToSQL off, none of them goes into the list's
 * own SQL condition.
 */
#include "RspStatements.h"

#include "CouSection.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "RspReportPeriod.h"
#include "RspSection.h"
#include "SqlUtils.h"

#include <QtCore/QDate>

namespace {

// In February 2024 this gives the 1st, or the 29th when Last is set.
TDateTime ThisMonthDay(bool Last) {
  const QDate today = QDate::currentDate();
  return TDateTime::EncodeDate(today.year(), today.month(), Last ? today.daysInMonth() : 1);
}

TCustomFltDate* AddPeriodDate(TDBFlt* Flt, const QString& Caption, const QString& Key, TDateTime Value, TDateTime Default) {
  // The current field count is the position, so each date lands after the fields already there.
  auto* f = qobject_cast<TCustomFltDate*>(CreateFltField(QStringLiteral("TFltDateSimple"), Flt, nullptr, QStringLiteral("DateReg"), QString(),
                                                         Caption, Key, FltFieldCount(Flt, nullptr)));
  f->ToSQL = false;
  f->CanRestored = false;
  // Each end falls back on its own: a chosen start with a zero end runs to the last day of this
  // month.
  f->SetValue(Value.IsZero() ? Default.Value() : Value.Value());
  f->SetIsOn(true);
  return f;
}

}  // namespace

void AddStatementFilters(TDBFlt* Flt, TCustomFltDate*& Beg, TCustomFltDate*& End, TFltField*& Cou) {
  Flt->Title = QStringLiteral("Фильтр для Оборотной ведомости");
  const TRspReportPeriod& p = ReportPeriod();
  // Until a period is chosen the statements cover the current month, not its first day alone.
  Beg = AddPeriodDate(Flt, QStringLiteral("Начало"), QStringLiteral("FltBeg"), p.Start, ThisMonthDay(false));
  End = AddPeriodDate(Flt, QStringLiteral("Окончание"), QStringLiteral("FltEnd"), p.End, ThisMonthDay(true));
  Cou = AddCouFilter(Flt, QStringLiteral("Reg"));
  // Cou can come back null, so callers must check it.
  if (Cou) Cou->ToSQL = false;
}

bool CardsPerBudget() {
  try {
    return RspSection()->CardByBudget();
  } catch (...) {
    // A failed lookup of the section or its setting reads the same as the setting being off.
    return false;
  }
}

