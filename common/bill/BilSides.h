#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

// A document shows two of its four sides on a first side and two on a second. Each routine
// gives its first value when FirstSide equals (FlgDir = 0), else its second: with FlgDir 0 the
// first side is payer and consignee, the second recipient and consignor; any other direction
// exchanges them.
void PayRecCaption(int FlgDir, bool FirstSide, QString& Text);    // "Плательщик" / "Получатель"
void PayRecSprField(int FlgDir, bool FirstSide, QString& Text);   // "SprPay" / "SprRec"
void PayRecCodeField(int FlgDir, bool FirstSide, QString& Text);  // "CodePay" / "CodeRec"
void DstSrcCaption(int FlgDir, bool FirstSide, QString& Text);    // "Грузополучатель" / "Грузоотправитель"
void DstSrcSprField(int FlgDir, bool FirstSide, QString& Text);   // "SprDst" / "SprSrc"
void DstSrcCodeField(int FlgDir, bool FirstSide, QString& Text);  // "CodeDst" / "CodeSrc"

// True (after saying so) when the workstation keeps a working year (CurrYear of section
// CurrentYearSection of the program's settings, 0 for none) and the date lies outside it.
bool DateOutsideCurrentYear(TDateTime Date);
// The section of the working year: "FormYearIni" unless the program names its own at start.
QString CurrentYearSection();
void SetCurrentYearSection(const QString& Section);
