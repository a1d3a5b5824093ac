#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class QComboBox;
class QLineEdit;
class TAmbQuery;

// Replaces the combo's items by the values of FieldName of every row of Query. A closed query
// is opened and closed again; an open one is left open. No such field gives an empty list.
void FillComboFromQuery(TAmbQuery* Query, const QString& FieldName, QComboBox* Combo);
// The authors of the entries of Table in the current chart, registered within the dates (an
// empty date leaves that side open).
void FillEntryUsersCombo(QComboBox* Combo, const QString& Table, TDateTime DateTo, TDateTime DateFrom);
// Picks a budget classification code for the edit from the code reference, searching for the
// edit's text; the first 20 characters of the chosen code go into the edit's field, or into
// its text when it has none. KeepWhere keeps the reference's stored condition as it was.
bool SelectCbcForEdit(QLineEdit* Edit, bool KeepWhere);
// The same for a document dated DocDate: a code not in force on that date (an empty bound
// leaves its side open) is taken with a warning; the reference's condition is cleared after.
bool SelectCbcForDocument(QLineEdit* Edit, TDateTime DocDate);
