#pragma once
// Rows of a list that stand out by their font.
#include "AmbDBGrid.h"

#include <functional>

namespace amb::bill {

enum class TRowFont { Plain, Bold, Italic };

// The grid draws a plain row its own way and any other in its font made bold or italic, in the
// selection's colours while selected; FontOf answers for a grid row.
void DrawRowsInFont(TAmbDBGrid* Grid, std::function<TRowFont(int Row)> FontOf);

}  // namespace amb::bill
