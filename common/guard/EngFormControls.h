#pragma once

class QWidget;
class TDateEdit;
class TFldEdit;

// The plain editors of the technical windows, named and bound to their column; a width of 0
// leaves the editor to its layout.
TFldEdit* EngFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width = 0);
TDateEdit* EngDateEdit(QWidget* Parent, const char* Name, const char* Field);
