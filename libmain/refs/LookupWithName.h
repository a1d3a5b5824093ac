#pragma once

class QWidget;
class TAmbFldRefLookup;

// The lookup in a row with the name of its chosen row beside it (a sunken label the lookup
// fills). LabelWidth 0 lets the name take the rest of the row. A lookup without a display field
// shows its reference's name and searches by code where the reference has one.
QWidget* LookupWithName(TAmbFldRefLookup* Lookup, int LabelWidth = 0);
