#pragma once
#include <QtCore/QString>

// setl keeps its working year (key CurrYear) in a section of its own.
inline const QString kSetlYearSection = QStringLiteral("FormVigoIni");

// Makes DateOutsideCurrentYear read setl's section; setl's start calls it.
void UseSetlYearSection();
