#pragma once
// Signing of preliminary contracts and re-signing of one signed contract: each turns the pending
// copy (step code 0) into a new history step in one transaction.
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <memory>

class TAmbQuery;

// Signs a list of contracts. Calling order: CreateTable, set Date, CauCode and Comm, insert the
// keys into WorkTable() through Query() (the table is a temporary table of that connection), Sign,
// DropTable.
class TAgrSign {
public:
  // On the named database; the current one when the name is empty.
  explicit TAgrSign(const QString& DatabaseName = QString());
  ~TAgrSign();
  TAgrSign(const TAgrSign&) = delete;
  TAgrSign& operator=(const TAgrSign&) = delete;

  TAmbQuery* Query() const { return FQuery.get(); }
  const QString& WorkTable() const { return FTable; }

  // A leftover of an earlier signing on the connection is dropped first.
  void CreateTable();
  void AddContract(int AgrKey);
  // Signs every listed contract that is still preliminary; the others are skipped silently and
  // taken out of the work table. The number of contracts signed.
  int Sign();
  // Errors are ignored: the table may be gone with a lost connection.
  void DropTable();

  TDateTime Date;
  int CauCode = 0;
  QString Comm;

private:
  std::unique_ptr<TAmbQuery> FQuery;
  QString FTable;
};

// Re-signs one contract from its pending copy, keeping its state; the new step's key.
int ResignContract(TAmbQuery* Query, int AgrCode, int CauCode, const QString& Comm, TDateTime Date);

// The code of the user who writes a step: the suite's user of the query's connection.
int AgrStepUserCode(TAmbQuery* Query);
