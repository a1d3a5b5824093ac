#pragma once
#include <QtCore/QString>

class QHBoxLayout;
class QLabel;
class QWidget;
class TAmbQuery;
class TDBFlt;
class TFltField;

// A group of Flt's conditions at its end, shown opened; the group itself cannot be inverted.
TFltField* AddFilterGroup(TDBFlt* Flt, const QString& Title, const QString& Key);

// A statement list's own query Select and its work query Tmp, on the current database, neither
// checking parameters.
void UseWorkQuery(TAmbQuery* Select, TAmbQuery* Tmp);

// A caption and, after it, a framed right-aligned value Name of at least MinWidth, on Row of
// the totals panel Panel; returns the value.
QLabel* AddTotal(QWidget* Panel, QHBoxLayout* Row, const char* Caption, const char* Name, int MinWidth, const QString& Text = QString());
