#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>
#include <functional>
#include <optional>
#include <vector>

// The plain files setl exchanges with the payment systems: the registry sent (debtors or
// terminated payers), the registry of payments received (text or dBase) and the debt registry.
// Their bytes are what the partners' programs parse, so the layout is kept to the byte: CR LF,
// ";" between fields, no quoting. Nothing here touches the database.

// Asked after a file's bytes are written and before they take its name; true fails the write
// there (a disk that fills up at the last moment).
extern std::function<bool()> RegistryWriteFault;

// One payer of a registry being written.
struct TOutgoingPayer {
  QString PayName;
  QString Address;
  int PayCode = 0;
  // Both already rounded to 2 decimals; the second only with the analytic setting.
  Currency Sum0;
  std::optional<Currency> Sum1;
};

struct TOutgoingRegistry {
  Currency Total;  // "#FILESUM "
  int Type = 0;
  int Service = 0;
  std::optional<int> CouCode;  // "#COU ", contract registries only
  std::vector<TOutgoingPayer> Payers;  // in the order written
  // The record lines go out in the DOS page; the header lines always in the Windows one.
  bool RecordsInDos = false;
};

// The two families read WinOut with opposite senses: a payment-system registry ("Setl") goes out
// in the DOS page when WinOut is off, a contract registry ("AllSetl") when it is 1.
bool OutgoingRecordsInDos(bool ContractFamily, int WinOut);

// A name or an address as the receiver expects it: trimmed, upper case, "\" as "/" and ";" as
// "," (a ";" would shift every field after it).
QString RegistryFieldText(const QString& S);
// "0.00"
QString RegistrySumText(Currency S);

// Writes the file anew through a temporary file, so a failure leaves no half-written registry
// under the final name. Returns the number of characters the code page lacks (written as "?").
// EAmbError when the file cannot be written.
int WriteOutgoingRegistry(const QString& FileName, const TOutgoingRegistry& Registry);

// One row for the line table of a received registry.
struct TIncomingRow {
  QString PayName;
  QString Address;
  int PayCode = 0;
  Currency RestSum;
  QString Comm;  // the error texts of the source line, "," between them
  QString Place = QStringLiteral("flat");
};

struct TIncomingRegistry {
  QString ReeNum;
  TDateTime DateReg;  // zero when the file gave none
  std::vector<TIncomingRow> Rows;
  int ErrorLines = 0;
  // The file held at least one line that was not empty (a header line counts).
  bool HasLines = false;
};

struct TIncomingOptions {
  // The file is in the DOS page: names, addresses and header labels are converted.
  bool WinFormat = false;
  // The analytic field 8 is read (the setting Analitic and a line table with Place).
  bool Analitic = false;
};

// Reads one record line of a text registry into Out; true when the line carried an error.
bool ParseIncomingLine(const QString& Line, const TIncomingOptions& Options, std::vector<TIncomingRow>& Out);
// Applies one header line ("#value;label") to Registry.
void ParseIncomingHeader(const QString& Line, TIncomingRegistry& Registry);
// Reads a whole text or (by the ".dbf" extension) dBase registry. EAmbError when the file
// cannot be read or a dBase file lacks one of its fields; nothing is returned then.
TIncomingRegistry ReadIncomingRegistry(const QString& FileName, const TIncomingOptions& Options);
TIncomingRegistry ReadIncomingText(const QByteArray& Bytes, const TIncomingOptions& Options);

// One payer of the debt registry.
struct TDebtPayer {
  QString PayName;
  QString Address;
  int PayCode = 0;
  Currency Debt0;  // guarding
  Currency Debt1;  // false alarms
  QString Phone;
};

// "0.##"
QString DebtSumText(Currency S);
// "yyyymmdd_hhnnss_NNN.txt" for the moment and the registry's number.
QString DebtRegistryFileName(const QDateTime& Moment, int Number);
// The file in the Windows page; returns the number of characters the page lacks.
int WriteDebtRegistry(const QString& FileName, int Region, TDateTime ServerTime, const std::vector<TDebtPayer>& Payers);
