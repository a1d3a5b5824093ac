#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// The cash checks' file for the treasury ("zn"). The file is written under a temporary name and
// renamed to the day's first free counter once complete; the checks are stamped as sent in the
// transaction that names it, so an earlier file of the day is never replaced and no check is
// stamped without its file.

struct TChekExportInput {
  bool V2016 = true;         // "Экспорт 2016", else "Экспорт 2015"
  QList<int> Keys;           // ID of the checks in mark order
  QString Folder;
  QString Product, Version;  // of the FK line
};

struct TChekExportResult {
  bool Ok = false;
  QString Message;  // the refusal, or the report of the file written
  QString FileName;
  int RefusedKey = 0;  // the check a refusal stands on
};

// The refusals in their order, check by check, then the lock check. Empty when the export may go
// on; RefusedKey names the check refused (0 for locks).
QString CheckChekExport(const TChekExportInput& In, int* RefusedKey = nullptr);

// The file's lines; Sender and Date (the first check's signature date) name it.
QStringList ChekExportLines(const TChekExportInput& In, QString* Sender = nullptr, class TDateTime* Date = nullptr);

// Writes the file under the first free counter of the day and stamps the checks.
TChekExportResult ExportBankCheks(const TChekExportInput& In);

// Writes the bytes of the file being made; false on failure. Tests replace it to fail a write.
using TChekWriteFn = std::function<bool(class QIODevice&, const class QByteArray&)>;
extern TChekWriteFn ChekExportWrite;
