#pragma once
#include <QtCore/QString>

class TAmbQuery;

// The documents behind entries by their kind (the entries' Table_Id, compared ignoring case):
// the counterparty a report shows, and whether the document still exists. A kind whose table
// the database lacks is a document the suite cannot look up.

// Writes NameField of the rows of Table whose KindField is DocKind, from the documents their
// KeyField names, in one statement; other kinds' rows stay as they are.
void FillDocCounterpartyNames(TAmbQuery* Query, const QString& DocKind, const QString& Table, const QString& KindField,
                              const QString& KeyField, const QString& NameField);
// False for an empty kind; for a known kind whether the document's row exists; true otherwise.
bool DocumentExists(TAmbQuery* Query, const QString& DocKind, int DocId);
