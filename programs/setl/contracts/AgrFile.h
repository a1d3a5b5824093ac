#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

class TAmbQuery;

// The single-contract file of a flat contract (".agr"): windows-1251 text, CR LF, one item a
// line as its code, "_" and its value: the header values (codes 1 to 26, 27 with the owner's
// account when individuals have one), one line 100 per trusted person or family member, three
// lines 200-202 per parameter value and one line 300 per privilege.
// A character windows-1251 cannot hold raises an error naming the contract; nothing is written.
QByteArray AgreementFileText(TAmbQuery* Query, int AgrKey);
// Writes the file of AgrKey as FileName, whole or not at all.
void WriteAgreementFile(TAmbQuery* Query, int AgrKey, const QString& FileName);
// "<number>_<owner>.agr", both trimmed, path separators and other characters no file name may
// hold replaced by "_", so the file stays in the chosen folder.
QString AgreementFileName(const QString& AgrNum, const QString& OwnerName);
