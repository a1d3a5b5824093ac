#pragma once
#include <QtCore/QString>
#include <functional>

class QByteArray;
class QIODevice;
class QTemporaryFile;
class TAmbDatabase;

// Gives the written temporary file the first of the names NameFor(0), NameFor(1), … (Attempts of
// them) that the folder does not hold yet, so an earlier export stays as it was. Empty when none
// is free; the file is kept once it has its name.
QString MoveExportToFreeName(QTemporaryFile& Tmp, int Attempts, const std::function<QString(int)>& NameFor);

// Runs Sql (one that begins or ends a transaction) bare on Db's session; a failure is raised
// with the server's message.
void RunSessionStatement(TAmbDatabase* Db, const char* Sql);

// Commits the export's stamps when the export opened the transaction itself (Own). A failed
// commit removes the file, so no file is left whose documents are not stamped as sent.
bool CommitExportStamps(TAmbDatabase* Db, bool Own, const QString& FileName);

// The outcome of one exchange file: its name once written, else why it was not.
struct TStampedExport {
  bool Ok = false;
  QString FileName;
  QString Message;
};

// Writes Bytes as an exchange file of Folder together with the stamps of its documents: first
// into a hidden temporary file TmpName of the folder (through Write when given), then, in the
// current transaction or one of its own, Stamp marks the documents (a message it answers is the
// refusal, and the transaction goes back), the file takes the first free of NameFor's Attempts
// names, and the commit keeps both or neither.
TStampedExport WriteStampedExport(const QString& Folder, const QString& TmpName, const QByteArray& Bytes,
                                  const std::function<bool(QIODevice&, const QByteArray&)>& Write,
                                  const std::function<QString()>& Stamp, int Attempts, const std::function<QString(int)>& NameFor);
