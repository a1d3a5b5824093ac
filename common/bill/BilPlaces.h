#pragma once
#include <QtCore/QString>

// Workplace values of the bill sections' settings: stored in single quotes, read without them,
// and the comma lists their windows build.

// A stored place value without its enclosing single quotes.
QString UnquotePlace(const QString& Text);
// The value in single quotes, inner quotes doubled.
QString QuotePlace(const QString& Text);
// Code appended to the comma list unless it is one of its items already.
QString AppendPlace(const QString& List, const QString& Code);
