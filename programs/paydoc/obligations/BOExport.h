#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <functional>

// Export of budget obligations to the treasury: the selected obligations with their lines go
// into one text file of the chosen form version. The file is written under a temporary name and
// only renamed to the first free counter once complete; the obligations are stamped as sent in
// the transaction that names it, so no stamp is left without its file and no file is replaced.

enum class TBOVersion { V160504, V160101, V140401, V130701, V130101 };

struct TBOVersionItem {
  const char* Item;  // the toolbar item's object name
  const char* Caption;
  const char* Hint;
  TBOVersion Version;
  const char* Digits;  // of the form name
};

// The five items in toolbar order, the newest first.
const QVector<TBOVersionItem>& BOVersionItems();
const TBOVersionItem* FindBOVersionItem(const QString& Item);
// Versions that state a correction inside the header and so always write a new-obligation file.
bool BOVersionNewOnly(TBOVersion V);

struct TBOExportInput {
  TBOVersion Version = TBOVersion::V160504;
  QList<int> Keys;           // KeyCnt of the obligations in mark order
  QString Folder;
  QString Product, FileVersion;  // of the FK line
  QString BudgetName;        // the budget chosen on the main form
  bool NomerToResh = false;  // "№" written as "#"
};

struct TBOExportResult {
  bool Ok = false;
  QString Message;   // the refusal, or the report of the file written
  QString FileName;
};

// The refusals that need no file: budget, budget recipient codes, mixed kinds, live locks.
// Empty when the export may go on.
QString CheckBOExport(const TBOExportInput& In);

// The file's lines as written, envelope included. Kind and Date receive the file's kind ("bn" or
// "bc") and the date that names it (the signature date of the first obligation).
QStringList BOExportLines(const TBOExportInput& In, QString* Kind = nullptr, TDateTime* Date = nullptr,
                          QString* Sender = nullptr);

// Writes the file under the first free counter of the day and stamps the obligations.
TBOExportResult ExportObligations(const TBOExportInput& In);

// Writes the bytes of a file being made; false on failure. Tests replace it to fail a write.
using TBOWriteFn = std::function<bool(class QIODevice&, const QByteArray&)>;
extern TBOWriteFn BOExportWrite;
