#pragma once
#include <QtCore/QString>

class QHBoxLayout;
class QLabel;
class QWidget;
class TAmbQuery;
class TDBFlt;
class TFltField;
class TFltPeriod;
class TFltSelectValue;

// A group of Flt's conditions at its end, shown opened; the group itself cannot be inverted.
TFltField* AddFilterGroup(TDBFlt* Flt, const QString& Title, const QString& Key);

// "Период" at the end of Flt, over the current month with both bounds on; it cannot be inverted.
TFltPeriod* AddMonthFilter(TDBFlt* Flt);

// The direction filter as the workstation's direction Direction asks: both directions (2) turn
// it off, one of them sets it on to that one.
void SetDirectionFilter(TFltSelectValue* Filter, int Direction);

// A statement list's own query Select and its work query Tmp, on the current database, neither
// checking parameters.
void UseWorkQuery(TAmbQuery* Select, TAmbQuery* Tmp);

// A caption and, after it, a framed right-aligned value Name of at least MinWidth, on Row of
// the totals panel Panel; returns the value.
QLabel* AddTotal(QWidget* Panel, QHBoxLayout* Row, const char* Caption, const char* Name, int MinWidth, const QString& Text = QString());
