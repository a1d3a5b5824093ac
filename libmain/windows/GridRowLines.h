#pragma once

class TAmbDBGrid;

// Rows Lines text lines high, kept when the grid's font changes (the grid goes back to one line
// then).
void KeepRowLines(TAmbDBGrid* Grid, int Lines);
