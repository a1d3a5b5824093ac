#pragma once
#include "AmbDBGridView.h"
#include "PrintPanel.h"

#include <QtCore/QHash>

class TDataSet;

// A label of a printed list's band: fixed at X, Y, W × H, transparent, word-wrapped, with a
// margin of 2 and the frame sides Frame.
TprLabel* BandLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
                    TAlignment Align = taLeftJustify);

// The text a band shows for the field Name of D's row: dates as dd.MM.yyyy, the rest trimmed;
// empty when D is closed, has no such field, or the value is null or a zero date.
QString BandFieldText(TDataSet* D, const QString& Name);

// A one-line label of a printed form's heading or signatures: 18 high at X, Y, W; named Name
// where the form fills it in later.
TprLabel* FormLineLabel(QWidget* Band, const char* Name, const QString& Text, int X, int Y, int W, TAlignment Align = taLeftJustify);

// The signatures under a journal of operations: the executor's and the chief accountant's, each
// with its captions under the line; 66 + 18 high.
void JournalSignatureLabels(QWidget* Footer);

// The caption bands over a list's columns, each made once, centred and word-wrapped, at the top
// or under its parent band.
class THeaderBands {
public:
  explicit THeaderBands(THeaderSections& Top) : FTop(Top) {}
  THeaderSection* operator()(const QString& Caption, THeaderSection* Parent = nullptr);

private:
  THeaderSections& FTop;
  QHash<QString, THeaderSection*> FBands;
};
