/*
 * Holds the starting values that apply until a program changes them.
 */
#include "CbSettings.h"

QChar CbSeparator = QLatin1Char('-');
QString CbZero = QStringLiteral("=");
bool CbRequired = false;
