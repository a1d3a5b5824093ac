/*
 * Turns on StampChanges before handing each insert or update to the base class, which must see the
 * flag when it writes.
 */
#include "LogRecAvto.h"

#include "AmbDatabase.h"

TLogRecAvto::TLogRecAvto(const QString& Table, const QString& Key, const QString& DatabaseName) {
  SetRecName(Table);
  CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetKeyFields(Key, Key);
}

bool TLogRecAvto::DoInsert() {
  StampChanges = true;
  return TLogRecCustom::DoInsert();
}

bool TLogRecAvto::DoUpdate() {
  StampChanges = true;
  return TLogRecCustom::DoUpdate();
}
