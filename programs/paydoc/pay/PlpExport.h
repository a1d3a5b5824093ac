#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

// Export of payment orders to the treasury: the older payment order formats and the
// cash-expense requests, one text file per export. The orders written are stamped as sent in
// the same transaction that makes the file visible under its final name, so a stamped order
// always has its file and an order whose file failed stays unsent.

enum class TExpGroup { Order, G09, F, S, F12, S12, F14, S14 };

struct TExpCommand {
  const char* Item;     // the menu item's object name
  const char* Caption;
  const char* Tag;      // the version tag of the FK line
  TExpGroup Group;
  bool Sufd;            // one FROM and TO per file
  bool EmptyZrstPurpose;
};

// The seventeen commands of the list's "Утилиты" submenu, in menu order.
const QVector<TExpCommand>& ExpCommands();
const TExpCommand* FindExpCommand(const QString& Item);

struct TPlpExportInput {
  const TExpCommand* Command = nullptr;
  QList<int> Keys;           // the orders in list order
  QString Folder;
  QString Product, Version;  // of the FK line
  QString BudgetName;        // the current budget
  TDateTime Today;           // names the file
  bool NomerToResh = false;
  bool CBCEmpty = false;
  bool SpaceNazn = false;
};

struct TPlpExportResult {
  bool Ok = false;
  QString Message;   // the refusal, or the report of the file written
  QString FileName;  // the file written
};

// The checks that need no file: the count, each order's state and budget recipient, the
// budget, and the live locks of other sessions. Empty when the export may go on.
QString CheckPlpExport(const TPlpExportInput& In);

// Writes the file and stamps the orders. Counter is the window's export counter: it moves on
// for the export and further past any name already taken in the folder.
TPlpExportResult ExportPlpOrders(const TPlpExportInput& In, int& Counter);

// The orders' lines as written (envelope included), for the file and for its checks.
QStringList PlpExportLines(const TPlpExportInput& In, QString* Error = nullptr);
