#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <vector>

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

// What a single-contract file holds, read whole before anything is written.
struct TAgrFileTrust {
  QString Name;
  int TrsKind = 0;
  QString Address, HomePhone, WorkPhone, Comm;
};
struct TAgrFileParam {
  QString Name, Comm, Value;
};
struct TAgrFileData {
  // By the import window's field names: AgrNum, BegDate, TypeName, CorName, TwnName, RgnName,
  // StrName, BldNum, FlrNum, AprNum, EntNum, Phone, Only1Obj, HasDog, NeedM, Comm, numcnt,
  // family, name, patronymic, FIO, address, passport, Account.
  QMap<QString, QString> Values;
  std::vector<TAgrFileTrust> Trust;
  // At most 100 triples, in file order.
  std::vector<TAgrFileParam> Params;
  bool HasPrivileges = false;
};
// Reads the whole file. Lines without a "_" after their first character are skipped; a code that
// is no number, a flag (codes 15 to 17) that is no integer (empty reads as 0) and a trusted
// person line without its six literals raise an error naming the line's number. The owner's
// telephone (26) fills Phone only when the object's (14) left it empty.
TAgrFileData ParseAgreementFile(const QByteArray& Bytes);
