#pragma once
#include "SedImport.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// The import of the treasury's XML files of one folder: notices that assign a received sum
// ("ProcessAdminDoc01") go into the days of notices, registers of received payments
// ("ProcessRegPayOrder") into the day registers flCbTpHdr/flCbTpLst. Each file is read whole
// and then stored in one transaction, so a refused file leaves nothing behind.

struct TSedXmlInput {
  QString Folder;
  bool Archive = false;
  QString ArchiveDir;
  int RegCode = 0;       // the own accounting service centre, written on every notice
  int CurrentFirm = 0;   // the current legal entity, preferred by the matching
  QString DatabaseName;  // empty: the current database
};

struct TSedXmlResult {
  int Files = 0;         // files found
  int Imported = 0;      // files whose reader succeeded
  bool Stopped = false;  // a date did not convert: the files after it were not read
  QString LastDir;       // the folder of the last file read successfully
};

// The "*.xml" files directly in Folder, hidden ones included, in name order.
QStringList SedXmlFiles(const QString& Folder);

// Imports every file of SedXmlFiles(In.Folder); each refused file says why and the next
// follows. A date that does not convert stops the run at its file.
TSedXmlResult ImportSedXmlFolder(const TSedXmlInput& In, const TSedMessageFn& Message);

// One file; false when it was refused. A date that does not convert raises EConvertError
// before anything of the file is stored.
bool ImportSedXmlFile(const QString& File, const TSedXmlInput& In, const TSedMessageFn& Message);

// The text of an ISO-8859-5 byte string as the treasury writes its notices.
QString DecodeIso88595(const QByteArray& Bytes);
