#pragma once
#include <QtCore/QString>

class TDBFlt;
class TFltCou;
class TFltField;

// The centre filter of a list whose GetWhere writes the centres' condition itself, so the
// filter keeps it out of its own SQL.
TFltCou* AddListCouFilter(TDBFlt* Filter, const QString& FieldName);

// The centre restriction of FltCou on FieldName, when one applies, joined to Where with AND.
void AppendCouCondition(QString& Where, TFltField* FltCou, const QString& FieldName);
