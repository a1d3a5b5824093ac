#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

class TAmbQuery;

// One transfer of the bank's registry file, converted.
struct TransferRegistryLine {
  int CodeCou = 0;
  TDateTime DatePay;
  int CodePay = 0;
  QString NamePay;
  QString AddressPay;
  QString Place;
  Currency SumPay;
  Currency SumPure;
  TDateTime MYPay;
  QString CbId;
  int NumPay = 0;
};

// The registry date and number a file name "TPddmmyn.<CbCode>" gives; the decade comes from
// Today. Answers the message for a name that is not one, else an empty text.
QString CheckTransferFileName(const QString& Path, const QString& CbCode, TDateTime Today, TDateTime& DateReg, int& DayNn);

// Reads the whole file (windows-1251, CR LF or LF) and checks it against its trailer. A trailer
// that does not match answers false with its message in Error and no lines; a data line whose
// fields do not convert raises EAmbError naming its line.
bool ReadTransferRegistry(const QByteArray& Bytes, double PrcImpFromCB, QList<TransferRegistryLine>& Lines, QString& Error);

// Writes the registry header and its lines (ordered by payer name, empty names and addresses
// filled from the saldo registries) in one transaction on the query's connection; the new
// header's key.
int StoreTransferRegistry(TAmbQuery* Query, TDateTime DateReg, int DayNn, TDateTime Today, const QList<TransferRegistryLine>& Lines);

// The import of a chosen file: the name checks, the repeat question, the file read and checked
// whole, then stored; each outcome told to the user. The new header's key, 0 when nothing was
// stored.
int ImportTransferRegistryFile(TAmbQuery* Query, const QString& Path, const QString& CbCode, double PrcImpFromCB, TDateTime Today);
