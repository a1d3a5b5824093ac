#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QList>
#include <QtCore/QString>

class TAmbQuery;

// Table ids of the distribution documents in entries and operation documents.
inline const QString kShzHdrTable = QStringLiteral("mfshzhdr");
inline const QString kShzLstTable = QStringLiteral("mfshzlst");

// The statement that writes the operation document of one distribution line: the operation is
// the template linked to the cost code in the current chart, both accounts the code's own. A
// code without such a link (or without a row in BuhShz) writes nothing.
QString OperDocInsertSql(int BudCode, int DocKey, int LineKey, Currency Sum, TDateTime Date, const QString& NumDoc, int CostCode);

// Replaces the operation documents (and so the entries) of the whole document in one transaction
// on Query's connection, the entries stamped with the own centre. Refused without a current
// budget ("Не выбран бюджет") or with a date in a closed period; a document without lines keeps
// what it has. True when the postings were rebuilt.
bool RebuildDocumentPostings(TAmbQuery* Query, int DocKey, const QString& NumDoc, TDateTime Date);
// The same for one line, with the same period check.
bool RebuildLinePostings(int LineKey, int DocKey, int CostCode, TDateTime Date, const QString& NumDoc, Currency Sum, int BudCode);

// Entries of the line's own table id and key / of the document as header.
bool ShzLineHasPostings(int LineKey);
bool ShzDocHasPostings(int DocKey);

// One column of all entries of the document := Value (an SQL literal); true when the document
// has entries.
bool UpdateShzDocEntries(int DocKey, const QString& Field, const QString& Value);

// Takes the charges behind the chosen cost codes (all rows of tmp_TmpShzLst when Codes is empty)
// into the document: one transaction under the register's lock, only undistributed charges are
// stamped and the lines are built from exactly those. The number of lines made.
int FillShzDocument(TAmbQuery* Query, int DocKey, const QList<int>& Codes, bool NullCode);
