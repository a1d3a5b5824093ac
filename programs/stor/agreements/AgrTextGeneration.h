#pragma once
#include "Currency.h"

#include <QtCore/QStringList>
#include <vector>

class QWidget;
class TCustomAgrTypeRC;
class TDocxTemplate;

// The text of an agreement made from its type's template: GenerateIntoForm reads the template
// MktCode into the Word object on Form and fills it with the agreement's values (the steps are
// the type reference's, CustomAgrTypeRC.h).
void GenerateIntoForm(TCustomAgrTypeRC* TypeRef, int MktCode, QWidget* Form);

// Main into the main text, Header into every page header and Footer into every page footer of
// the document being filled; a failure of the document is shown and ends the step.
void ReplaceSimpleParams(TCustomAgrTypeRC* TypeRef, const QStringList& Main, const QStringList& Header,
                         const QStringList& Footer);
// Each line "find=replacement" replaced throughout the stories; lines without a find text are
// skipped. Stops when the progress window was cancelled.
void ReplacePairs(TDocxTemplate& Doc, const std::vector<int>& Stories, const QStringList& Lines);
// "1234 руб. 50 коп." of |Value| rounded to kopecks; ZeroText for zero.
void RublesKopecksText(const QString& ZeroText, QString& Text, Currency Value);

// The progress window of a pass over a Word document while it lives, unless the settings hide
// it.
class TWordGauge {
public:
  TWordGauge();
  ~TWordGauge();
  TWordGauge(const TWordGauge&) = delete;
  TWordGauge& operator=(const TWordGauge&) = delete;

private:
  bool FOn;
};
