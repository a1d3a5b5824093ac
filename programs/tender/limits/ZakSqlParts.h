#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TFltField;

// The non-empty parts joined by " AND ".
QString SqlAnd(const QStringList& Parts);
// The filter field's own condition written on another column; empty while it is off.
QString FltCondOn(TFltField* Flt, const QString& FieldName);
