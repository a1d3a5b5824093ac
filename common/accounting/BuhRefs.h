#pragma once
#include "Currency.h"

#include <QtCore/QString>

// The sum of an entry made by an operation-template line from the document sum, by the first
// character of Sign: "*" Sum × Value, "/" Sum ÷ Value (0 for a zero Value), "%" that percent
// of Sum, anything else Sum; to 1/10000, halves to even.
Currency TemplateLineSum(const QString& Sign, Currency Value, Currency Sum);
