#pragma once
#include "LogRecCustom.h"
#include "TableRec.h"

#include <QtCore/QString>

// A received treasury day (AmbSedHdr): a statement, a day of queries or a day of notices. Its
// writes stamp the server's time, the user's code and full name unless the caller switches
// StampChanges off.
class TSedHdrRec : public TLogRecCustom {
public:
  explicit TSedHdrRec(const QString& DatabaseName = QString());

protected:
  // The day goes with its documents, and not while work hangs on them (DeleteSedDay).
  bool DoDelete() override;
};

// A received treasury document (AmbSedLst).
class TSedLstRec : public TTableRec {
public:
  explicit TSedLstRec(const QString& DatabaseName = QString());

  // Statements the next update runs in its own transaction before the document's row (the
  // payer carried over to the order and the statement document); cleared by every update.
  QStringList CarryOver;

protected:
  bool DoUpdate() override;
};
