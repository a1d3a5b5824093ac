#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "QueryUtils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;
class TProvRec;
class TTableRec;

// Writing, rewriting, counting and deleting the entries (BUHPROV) of documents. Table ids are
// written and compared in lower case.

// Shows a prepared entry in the entry window (add mode) for the user to correct its accounts;
// true when the user accepted it. It must not write the entry: posting writes all lines of a
// template together. Filled by the entry window's library; unset, a correction counts as
// cancelled.
extern std::function<bool(TProvRec& Entry)> PostingEntryFormHook;

// The statement that takes the point (AmbSerialize) of the current chart for the running transaction:
// shared for posting, exclusive for closings and chart moves, so that they never interleave.
QString ChartLockSql(bool Exclusive);
// ROLLBACK on the query's connection, errors of the rollback itself swallowed.
void RollbackQuietly(TAmbQuery* Query);

// Posts one entry per line of the operation template for a document and returns the key of the
// first entry (0 when nothing was posted). Every line is prepared first (the entry window
// opens for a line whose account needs fixing when Check is set); then all are written in one
// transaction under the chart's shared lock, the registration date checked again inside it. A
// cancel or an error writes nothing. EntryNo, when given, goes into NN_Prov of every entry.
// Defaults, when given, fill a line that names no journal-order or budget code with the entries
// page's own; a line still without a journal-order, or without the budget code its account
// needs, then opens the entry window, which refuses it as it refuses a typed entry.
struct TEntryDefaults {
  int ZhoCode = 0;
  QString DebCBC, CreCBC;
};
int PostEntriesByTemplate(const QString& NumDoc, const QString& HTable, int HDocId, TDateTime DateDoc, TDateTime DateReg,
                          const QString& Table, int DocId, Currency Sum, const QString& DebAcc, const QString& CreAcc, int ZhoCode,
                          int Template, int BudCode, const QString& DebCBC, const QString& CreCBC, const QString& DebCOSGU,
                          const QString& CreCOSGU, int Reg, bool Check, const QString& EntryNo = QString(),
                          const TEntryDefaults* Defaults = nullptr);

// True unless Acc is a usable leaf account of the current chart.
bool AccountNeedsFix(const QString& Acc);

void AddDocEntriesWhere(QStringList& Lines, const QString& Table, int DocId);
void AddDelDocEntriesSql(QStringList& Lines, const QString& Table, int DocId);
void AddDelDetailEntriesSql(QStringList& Lines, const QString& EntryTable, int MasterId, const QString& DetailTable,
                            const QString& DetailKeyField, const QString& MasterKeyField);
// New number and dates for a document's entries; entries inside the closed period keep theirs.
void UpdateDocEntriesSql(QStringList& Lines, const QString& Table, int DocId, const QString& NumDoc, TDateTime DateDoc,
                         TDateTime DateReg);
void UpdateDetailEntriesSql(QStringList& Lines, const QString& EntryTable, int MasterId, const QString& DetailTable,
                            const QString& DetailKeyField, const QString& MasterKeyField, const QString& NumDoc, TDateTime DateDoc,
                            TDateTime DateReg);
// Deletes the entries of the record's document; a failure raises, so the caller's save stops.
void DeleteRecordEntries(TTableRec& Rec);
QString DocEntriesCond(const QString& HTable, int HDocId, const QString& Table, int DocId);
int CountDocEntriesBefore(TAmbQuery* Query, const QString& HTable, int HDocId, const QString& Table, int DocId, TDateTime Date);
// Recomputes the template-driven sums of a document's entries from BaseSum; true when an entry
// changed. Sums compare as they are written (to the kopeck).
bool RecalcDocEntrySums(const QString& Table, int DocId, Currency BaseSum);
// The INSERT that copies a document's entries negated as entries of another document.
void StornoDocEntriesSql(QStringList& Lines, const QString& Table, int SrcDocId, const QString& HTable, int HDocId, int NewDocId,
                         TDateTime DateDoc, TDateTime DateReg);
// False when a forbidden correspondence covers the pair (each side or a sub-account of it).
bool EntryAccountsAllowed(TAmbQuery* Query, const QString& DebAcc, const QString& CreAcc);
