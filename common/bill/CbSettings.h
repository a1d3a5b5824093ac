#pragma once
#include <QtCore/QChar>
#include <QtCore/QString>

// How printed sums in figures and in words show their kopecks, one setting per process: the
// payment programs load them from their settings and every print form reads them.

// Put between roubles and kopecks ("-" unless set; a blank when the setting is empty).
extern QChar CbSeparator;
// Printed instead of zero kopecks ("=" unless set).
extern QString CbZero;
// The sum in words always names the kopecks.
extern bool CbRequired;
