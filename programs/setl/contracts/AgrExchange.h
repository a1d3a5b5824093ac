#pragma once
#include "AmbDateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class TAmbQuery;

// Who exports contracts, when and from where: the Info part of the exchange archive.
struct TAgrExchangeInfo {
  QString UserName;
  QString FullUserName;
  TDateTime Date;
  QString ProgramName;
  QString ProgramParam;
  QString ServerName;
  QString ServerVersion;
  QString DatabaseName;
};
// The current user, the clock and the main database; tests replace it.
extern std::function<TAgrExchangeInfo()> AgrExchangeInfoHook;

// Exp.xml of the contracts Keys in windows-1251: Info, the eleven contract tables under Doc and
// the six reference tables they point to under Ref, every row its values as SQL literals. A
// character windows-1251 lacks stops the export with an error naming the contract (or the
// reference row).
QByteArray AgreementsExchangeXml(TAmbQuery* Query, const QList<int>& Keys, const TAgrExchangeInfo& Info);
// The archive FileName holding only Exp.xml of Keys (a comma list of AgrKey values), written
// whole or not at all; "Экспорт произведен." then true.
bool ExportAgreements(const QString& FileName, const QString& Keys);

// The option-list word that shows the contract list's "Импорт договоров" and lets an archive
// replace the shared references (legal entities, individuals, employees, the common reference,
// nomenclature); the word is compared ignoring case.
inline const QString kAgrExchangeSwitch = QStringLiteral("AgrExchange");
bool AgrExchangeImportAllowed();

// Reads the archive FileName into the current database. Every refusal of the archive (in the
// order of its checks) is a message and false; the clerk is asked before anything changes. Every
// row of every table is parsed and checked against the catalogue first, then each carried table
// is emptied and refilled with its rows, keys included, identities moved past them, all in one
// transaction. True after the import's report.
bool ImportAgreements(const QString& FileName);
