#pragma once
// The editors an edit window keeps as members, for the headers that hold them by pointer only:
// one list instead of the same declarations at the head of every window.
class QCheckBox;
class QLabel;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TFldMemoEdit;
class TMonthYearEdit;
