#pragma once
#include "AmbVariant.h"
#include "TxRecords.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <functional>

// The import of what the treasury sends into the store of received documents (AmbSedHdr,
// AmbSedLst): statements with their appendix, queries and notices. Each import reads and checks
// its files whole before it writes, then stores in one transaction, so a file is either stored
// completely or not at all and a second run of a stored file adds nothing. The dialogs
// (FormImpSed.h, FormImpZF.h) collect the files and options and show the messages.

// Messages for the user, in the order they arise.
using TSedMessageFn = std::function<void(const QString&)>;

// One document stored from a statement file: its key, its identifier and whether an appendix
// line confirmed it.
struct TPPItem {
  int ID = 0;
  Variant ImpCode;
  bool Found = false;
};

// The documents of one statement import, in the order of the file.
class TPPList {
public:
  void Clear() { FItems.clear(); }
  void Add(const TPPItem& Item) { FItems.append(Item); }
  int Count() const { return FItems.size(); }
  TPPItem& operator[](int Index) { return FItems[Index]; }
  const TPPItem& operator[](int Index) const { return FItems[Index]; }
  // The first item whose identifier equals ImpCode; null when none does.
  TPPItem* Find(const Variant& ImpCode);
  int IndexOf(const Variant& ImpCode) const;  // -1 when none

private:
  QVector<TPPItem> FItems;
};

// What a statement import is given.
struct TSedStatementInput {
  QString StatementFile, AppendixFile;
  bool Vt = false;        // a VT statement; else VP
  bool Correct = false;   // "Корректирующая выписка"
  bool Archive = false;   // "Архивировать"
  QString ArchiveDir;
  int RegCode = 0;        // the own accounting service centre, written on every document
  int CurrentFirm = 0;    // the current legal entity, preferred by the matching
  QString DatabaseName;   // empty: the current database
};

struct TSedStatementResult {
  bool Ok = false;        // the statement was stored
  int HdrId = 0;          // the new day
  int Cnt = 0;            // document lines the statement delivered
  bool AppendixApplied = false;
  bool Archived = false;
};

// The whole statement import: read and check both files, store the day, its documents confirmed
// by the appendix and their correspondents in one transaction, then archive both files and apply
// a correction when asked. A refused statement or a bad value in either file writes nothing.
TSedStatementResult ImportSedStatement(const TSedStatementInput& In, TPPList& List, const TSedMessageFn& Message);

// The appendix name of a statement file: "vp"/"vt" before the last character become "bd", and a
// statement in a folder "VP" looks in its sibling "BD" (folders and file found ignoring case).
// Empty when the name does not qualify or no such file exists.
QString DeriveAppendixName(const QString& StatementFile);

// Copies each file into Dir unless a file of its name is there, and removes the source of each
// file copied. False, with "Ошибка определения свободного места для архивирования", when the
// volume of Dir cannot be asked for its free space: then nothing moves.
bool ArchiveStatementFiles(const QStringList& Files, const QString& Dir, const TSedMessageFn& Message);

// The correction of the statement day HdrId against the earlier statement of its account and
// date: the flags of both statements' documents and FlgErr of the statement documents and
// payment orders made from changed or deleted ones. False with its message when no earlier
// statement or more than one is found.
bool ApplyCorrection(int HdrId, const TSedMessageFn& Message, const QString& DatabaseName = QString());

// Matching of payers and recipients with the legal entities (Firm). Among several candidates the
// lowest code is taken, so a match repeats; NULL compares as the empty text.
// Statement variant: the documents of one day.
QString MatchCorrespondentsDaySql(int HdrId, int CurrentFirm);
// Day-document variant: the documents of tmp_TmpLst, written to every row with their identifier.
QString MatchCorrespondentsTmpSql(int CurrentFirm);

// ---- queries and notices ----

enum class TSedDayKind { Queries, Notices };

struct TSedDayInput {
  QString File;
  TSedDayKind Kind = TSedDayKind::Queries;
  bool Archive = false;
  QString ArchiveDir;
  int RegCode = 0;
  int CurrentFirm = 0;
  QString DatabaseName;
};

struct TSedDayResult {
  bool Ok = false;
  int Read = 0;     // documents the file held
  int Stored = 0;   // documents new to the store
  bool Archived = false;
};

// Reads a file of queries (ZF) or notices (UF), completes each notice from its query, and stores
// the documents into their days through StoreDayDocuments; archives the file when asked.
TSedDayResult ImportSedDays(const TSedDayInput& In, const TSedMessageFn& Message);

// The working tables of a day import on the connection: tmp_TmpLst (one row per document, the
// columns of AmbSedLst from NUM_SED to OPER_PO with Comm, the day's date DateReg, ImpCode, IsDeb,
// PayCode, RecCode) and tmp_TmpHdr (the days to create). Older copies are dropped first.
void CreateSedTmpTables(const QString& DatabaseName = QString());
void DropSedTmpTables(const QString& DatabaseName = QString());
// The INSERT of one document into tmp_TmpLst; DateReg is the day it belongs to. Text is cut to
// its column's width.
// An identifier as the server keeps it, without braces; empty for an empty or malformed one
// (anything but 36 characters of the GUID form, or the same in braces).
QString SedGuidText(const QString& s);

QString SedTmpInsertSql(const TTxDoc& Doc, TDateTime DateReg);

// The query a notice answers (the first document of a day of queries with the treasury number
// and the sum): its columns are written into Doc; false, Doc untouched, when there is none.
bool FindSedQueryDocument(const QString& NumSed, const Currency& Sum, TTxDoc& Doc, const QString& DatabaseName = QString());

struct TSedStoreOptions {
  TSedDayKind Kind = TSedDayKind::Queries;
  QString Account;       // notices: the account of every day created
  int RegCode = 0;
  int CurrentFirm = 0;
  QString DatabaseName;
};

// Stores tmp_TmpLst into the days of the kind in one transaction under a point (AmbSerialize) on each
// of its (kind, date): skips documents stored before, creates the missing days, inserts the
// documents, recounts the days and matches the correspondents. The working tables are dropped
// on every path. Answers the number of documents stored.
int StoreDayDocuments(const TSedStoreOptions& Options);
