#pragma once
#include <functional>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QPushButton;
class QWidget;
class TAmbFldRefLookup;
class TChildFormAvto;
class TDateEdit;
class TFldEdit;

// The plain editors of the technical windows, named and bound to their column; a width of 0
// leaves the editor to its layout.
TFldEdit* EngFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width = 0);
TDateEdit* EngDateEdit(QWidget* Parent, const char* Name, const char* Field);

// A row named Name of labelled controls (a label for each non-empty text, a control for each
// non-null one), moved onto the row; a look-up brings its name display along unless the row
// places that itself.
QWidget* EngControlRow(QWidget* Parent, const char* Name, std::initializer_list<std::pair<const char*, QWidget*>> Items);
// A look-up of reference Ref with its name display beside it, on a row widget of its own.
QWidget* EngLookupWithName(QWidget* Parent, TAmbFldRefLookup*& E, const char* Name, const char* Field, int Ref);
// The technical edit windows written on OK only and sized to their buttons: sets Form up so and
// gives the grid of a new panel Panel for the controls (the window adds the panel).
QGridLayout* EngOkOnlyGrid(TChildFormAvto* Form, QWidget*& Panel);
// The top bar "pTop" of a technical list, hidden at first, put above the list's Grid panel: the
// "Раскрыть" / "Свернуть" pair, one always down ("Раскрыть" at first); Clicked runs on either.
QWidget* EngZoomBar(QWidget* List, QWidget* Grid, QPushButton*& ZoomIn, QPushButton*& ZoomOut, const std::function<void()>& Clicked);
