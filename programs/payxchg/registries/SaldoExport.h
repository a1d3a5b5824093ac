#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// What one export wrote.
struct TSaldoExportResult {
  QString ArchivePath;  // TC<ddmm><y><n>.<CbCode> in the folder
  QString EntryName;    // TC<ddmm><y><n>.<CbExt>, the one file inside
  int Number = 0;       // the day's export number
  int LineCount = 0;
  qint64 TotalKopecks = 0;
};

// Keeps the letters (Latin and Cyrillic, Ё included), blanks, digits and , - . / =; "|" becomes
// "/", "№" becomes "N", anything else a blank; then cut to MaxLen characters (0: not cut).
QString CleanExportText(int MaxLen, const QString& Text);
// "TC", day and month of ServerNow, the last digit of its year, Number, "." and Ext.
QString SaldoRegistryFileName(TDateTime ServerNow, int Number, const QString& Ext);

// The day's export number from flConfig: 0 for the first export of the server's day, then 1, 2…
// Taken by the server in one statement, so two workstations never share a number.
int NextExportNumber(TAmbQuery* Query);
// Gives Number back when no other export took one since.
void RollBackExportNumber(TAmbQuery* Query, int Number);

// Writes every saldo registry line, grossed up by the export commission, into the bank's TC text
// (windows-1251, CR LF) packed alone into a zip archive named with the client code as its
// extension. The archive appears under its final name only when complete; any failure gives the
// number back and raises.
TSaldoExportResult ExportSaldoRegistry(TAmbQuery* Query, const QString& Folder);
// The step that packs and places the archive; replaceable in tests to make it fail.
extern bool (*SaldoArchiveStepHook)(const QString& ZipPath);
