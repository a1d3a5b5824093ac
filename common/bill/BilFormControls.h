#pragma once
#include <QtCore/QString>

#include <initializer_list>

class QGridLayout;
class QWidget;
class TAmbFldRefLookup;
class TDateEdit;
class TFldComboBox;
class TFldEdit;
class TFldLabel;

// The field editors the bill library's edit windows build their panels from.

// The upper panel "PTop" of Window, its fields laid on the grid answered, 4 pixels in.
QGridLayout* NewBilTopGrid(QWidget* Window);
// An edit of Field named Name; Width > 0 fixes its width.
TFldEdit* NewBilEdit(QWidget* Parent, const char* Name, const char* Field, int Width = 0);
// A date edit of Field named Name, 100 wide.
TDateEdit* NewBilDate(QWidget* Parent, const char* Name, const char* Field);
// A look-up of Field named Name over reference SysNo (none for 0), at least 90 wide.
TAmbFldRefLookup* NewBilRef(QWidget* Parent, const char* Name, const char* Field, int SysNo);
// Caption at Row, Col of Grid and beside it the sum in Field, sunken and right-aligned, named
// Name.
TFldLabel* NewBilSumLabel(QGridLayout* Grid, const char* Name, const char* Field, const QString& Caption, int Row, int Col);
// The drop-down choice of the source of financing, by its number in SrcFin, named ESrcFin; the
// window fills its choices.
TFldComboBox* NewBilSrcFin(QWidget* Parent);
// Lays the widgets of Strip in one row on it, left-aligned.
void LayBilRow(QWidget* Strip, std::initializer_list<QWidget*> Items);
// The widgets in one row, left-aligned, moved into a strip of Parent.
QWidget* BilControlRow(QWidget* Parent, std::initializer_list<QWidget*> Items);
