#pragma once
#include "LogRecCustom.h"

#include <QtCore/QString>

// The record class of the procurement tables: every insert and update stamps the change time,
// the user's code and name (where the table has those columns) and reads them back.
class TLogRecAvto : public TLogRecCustom {
public:
  // A record over Table with key Key (new keys by the framework's counter on it).
  TLogRecAvto(const QString& Table, const QString& Key = QStringLiteral("Id"), const QString& DatabaseName = QString());

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};
