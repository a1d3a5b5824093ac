#pragma once
#include "TxFile.h"

#include <QtCore/QMap>
#include <variant>

// The record layouts paydoc reads from treasury files (statements VP and VT, the appendix BD,
// queries ZF and notices UF), parsed into the columns of the received store they fill. Nothing
// here touches the database: the import windows store what these readers give.

using TTxValue = std::variant<QString, Currency, TDateTime, int>;

// One received document: the columns it fills, keyed by column name in upper case.
struct TTxDoc {
  int LineNo = 0;  // the line that completed the document
  QMap<QString, TTxValue> Values;

  bool Has(const QString& column) const { return Values.contains(column.toUpper()); }
  QString Text(const QString& column) const;
  Currency Money(const QString& column) const;
  TDateTime Date(const QString& column) const;
  int Int(const QString& column) const;
};

// The header of a received day (`AmbSedHdr`).
struct TTxDayHeader {
  QString ImpCode, Account;
  TDateTime DateReg;
  Currency BegSum, EndSum, DbSum, KrSum;
};

// What a reader took. A bad date stops the reading at its line: Error holds the conversion
// message and ErrorLine the line, and the documents before it stay.
struct TTxReadResult {
  TTxDayHeader Header;
  QString StatementId;  // the appendix: the statement it belongs to
  QVector<TTxDoc> Docs;
  QString Error;
  int ErrorLine = 0;
  bool Ok() const { return Error.isEmpty(); }
};

// Each reader raises EAmbError with its kind's message when the envelope or header fails.
TTxReadResult ReadTxStatement(const TTxFile& file);                 // VP or VT
TTxReadResult ReadTxAppendix(const TTxFile& file, bool ofVp);       // BD
TTxReadResult ReadTxQueries(const TTxFile& file);                   // ZF
TTxReadResult ReadTxNotices(const TTxFile& file);                   // UF

// Notices: the head that opened a document decides the day, the account and the treasury number
// used to find the query; the completion takes the rest from the latest head.
inline const char* const TxOpenDateReg = "OPEN_DATEREG";
inline const char* const TxOpenAccount = "OPEN_ACCOUNT";
inline const char* const TxOpenNumSed = "OPEN_NUM_SED";
