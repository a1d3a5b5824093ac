#pragma once
#include <QtCore/QString>

#include <vector>

class IAmbDBGrid;
class TDataSet;

// Column Key of the rows marked in Grid, in marking order, or of the current row when none is
// marked; the cursor ends where it was. Nothing for a closed or empty data set.
std::vector<int> MarkedRowInts(TDataSet* DataSet, IAmbDBGrid* Grid, const QString& Key);
