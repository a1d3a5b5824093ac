#pragma once
// Field controls the estimate and contract windows build alike.
class QHBoxLayout;
class QString;
class QWidget;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TFldEdit;

// An edit named Name on Field, at least Width wide (0: its own width).
TFldEdit* SmFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width = 0);

// A correspondent on CorSpr and CorCode in one row: <Prefix>Spr offering the organisations and
// persons of both kinds, <Prefix>Code and its sunken name <Prefix>CodeName taking the rest.
QHBoxLayout* SmCorrespondentRow(QWidget* Parent, const QString& Prefix, TAmbFldCorRef*& Spr, TAmbFldRefLookup*& Code);
