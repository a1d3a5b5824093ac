#pragma once
#include "FltString.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class TDBFlt;
class TFltField;
class TGridTools;

// What the settlement lists of clr and setl share: their filter fields and the work table a
// list fills for one opening.

// A filter field of the kind named by Kind over Column, off until the clerk turns it on.
TFltField* AddFltOff(TDBFlt* Flt, TFltField* Parent, const char* Kind, const char* Name, const char* Title, const QString& Column);

// A text filter over Column, off until turned on. With From (a FROM clause's text, "ClrPay Lst"),
// its drop-down offers the column's values among those rows (only the rows Where keeps, when
// given), trimmed, without NULL.
TFltString* AddFltValues(TDBFlt* Flt, TFltField* Parent, const char* Name, const char* Title, const char* Column,
                         TFltStrOptions Options, const QString& From = {}, const QString& Where = {});

// Runs the text of Lines on Database as it stands (no parameters).
void RunWorkLines(const QString& Database, const QStringList& Lines);
// Drops the session's work table Table if it is there; a lost connection or a failure is let be,
// since the table goes with the session anyway.
void DropWorkTable(const QString& Database, const QString& Table);
// Reopen (the list's own reopening, which fills and reads the work table Table) and then drops
// the table, also when the reopening fails.
void ReopenOverWorkTable(const QString& Database, const QString& Table, const std::function<void()>& Reopen);

// The list of the statements' lines (ClrPay) as both programs open it: keyed by the line's id,
// ordered by the payer, its columns kept.
void PresetClrPayList(TGridTools& List);
