#pragma once
#include <QtCore/QString>

// The short text of an accrual kind (a billing place's Id, any case): "Охр.об.", "Охр.кв.",
// "Возмещ.кв.", "Пеня", "Возмещ.об."; the guarding ones read "Обсл." while bills are for
// servicing (BilOnService). Empty for another kind.
QString AccrualKindShortName(const QString& Kind);
