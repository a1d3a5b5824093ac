#pragma once
#include <QtCore/QString>
#include <functional>

class QTemporaryFile;
class TAmbDatabase;

// Gives the written temporary file the first of the names NameFor(0), NameFor(1), … (Attempts of
// them) that the folder does not hold yet, so an earlier export stays as it was. Empty when none
// is free; the file is kept once it has its name.
QString MoveExportToFreeName(QTemporaryFile& Tmp, int Attempts, const std::function<QString(int)>& NameFor);

// Commits the export's stamps when the export opened the transaction itself (Own). A failed
// commit removes the file, so no file is left whose documents are not stamped as sent.
bool CommitExportStamps(TAmbDatabase* Db, bool Own, const QString& FileName);
