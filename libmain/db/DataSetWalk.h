#pragma once
#include <functional>

class TDataSet;

// Runs Body with the controls of DataSet disabled and comes back to its current row after it,
// also when Body throws.
void WalkKeepingPlace(TDataSet* DataSet, const std::function<void()>& Body);
