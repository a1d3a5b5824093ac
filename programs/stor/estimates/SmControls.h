#pragma once
// What the estimate and contract windows build alike.
class QHBoxLayout;
class QMainWindow;
class QString;
class QWidget;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TFldEdit;
class TFormDataSet;

// An edit named Name on Field, at least Width wide (0: its own width).
TFldEdit* SmFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width = 0);

// A correspondent on CorSpr and CorCode in one row: <Prefix>Spr offering the organisations and
// persons of both kinds, <Prefix>Code and its sunken name <Prefix>CodeName taking the rest.
QHBoxLayout* SmCorrespondentRow(QWidget* Parent, const QString& Prefix, TAmbFldCorRef*& Spr, TAmbFldRefLookup*& Code);

// A fixed strip "pTop" over a list's grid (Panel); the controls go into the returned widget's row.
QWidget* SmTopStrip(QMainWindow* Panel, QHBoxLayout*& Row);

// A journal of estimate headers (SmHdr by HdrKey on the current database) named Name, locked
// while a header is edited, its columns kept: its caption, default order and the kind of header
// it lists as its subtype ("1" estimates, "2" acts, "3" typical estimates).
void StartHeaderJournal(TFormDataSet& Journal, const char* Name, const QString& Caption, const QString& Order, const QString& Kind);
