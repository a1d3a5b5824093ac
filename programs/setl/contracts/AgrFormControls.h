#pragma once
#include <QtCore/QString>

class QLineEdit;
class QWidget;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldEdit;

// The editors of the contract and object windows, named so that tests and settings find them
// and bound to their column; a width of 0 leaves the editor to its layout.
TFldEdit* AgrFieldEdit(QWidget* Parent, const char* Name, const QString& Field, int Width = 0);
TFldCheckBox* AgrFieldCheck(QWidget* Parent, const char* Name, const QString& Field, const QString& Text);
// A read-only line for a figure the window shows but never binds.
QLineEdit* AgrShownLine(QWidget* Parent, const char* Name, int Width);
// A look-up of reference Number with its name display, NameWidth wide, beside it.
QWidget* AgrFieldLookup(QWidget* Parent, TAmbFldRefLookup*& E, const char* Name, const QString& Field, int Number, int NameWidth,
                        bool Required = false);

// The name of street Code; empty for 0.
QString AgrStreetName(int Code);
// The caption of a contract or object state 0..3; empty for any other.
QString AgrStateCaption(int State);
