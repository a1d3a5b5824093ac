#pragma once
#include "Colors.h"

#include <QtCore/QString>

// Colours as the settings files and column lists write them: a name of the platform's colour
// set ("clRed", "clWindowText", ...) or a number ("$" and hexadecimal digits, or decimal).

// The name of a named colour; false for any other value.
bool ColorToIdent(TColor Color, QString& Ident);
// The colour of a name (ignoring case); false for a text that names none.
bool IdentToColor(const QString& Ident, TColor& Color);
// The name when the colour has one, else "$" and eight hexadecimal digits.
QString ColorToString(TColor Color);
// A name or a number; EConvertError for any other text.
TColor StringToColor(const QString& Text);
