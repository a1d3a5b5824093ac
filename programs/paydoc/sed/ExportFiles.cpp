/*
 * Writes an export file and its database stamps as one unit. WriteStampedExport fills a temporary
 * file first, then runs Stamp inside a transaction, renames the file to a free name and commits.
 * The order matters: a rename can still be undone by deleting the file, whereas a commit cannot be
 * taken back. When a transaction is already open on the session, the function joins it and leaves
 * both commit and rollback to whoever began it.
 */
#include "ExportFiles.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <libpq-fe.h>

namespace {

void Exec(TAmbDatabase* Db, const char* Sql) { PQclear(PQexec(Db->Handle(), Sql)); }

// Any status other than idle counts, so a transaction already in a failed state is also treated as
// open.
bool InTransaction(TAmbDatabase* Db) {
  return Db && Db->Handle() && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE;
}

}  // namespace

void RunSessionStatement(TAmbDatabase* Db, const char* Sql) {
  PGresult* r = PQexec(Db->Handle(), Sql);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  // The error text is copied before PQclear, which frees the result that owns it.
  const QString error = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
  PQclear(r);
  if (!ok) throw EAmbError(error);
}

QString MoveExportToFreeName(QTemporaryFile& Tmp, int Attempts, const std::function<QString(int)>& NameFor) {
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const QString name = NameFor(attempt);
    if (QFileInfo::exists(name)) continue;
    if (Tmp.rename(name)) {
      // The object still tracks the file under its new name and would delete it on destruction
      // without this.
      Tmp.setAutoRemove(false);
      return name;
    }
  }
  return QString();
}

bool CommitExportStamps(TAmbDatabase* Db, bool Own, const QString& FileName) {
  if (!Own) return true;
  PGresult* r = PQexec(Db->Handle(), "COMMIT");
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  if (!ok) QFile::remove(FileName);
  return ok;
}

TStampedExport WriteStampedExport(const QString& Folder, const QString& TmpName, const QByteArray& Bytes,
                                  const std::function<bool(QIODevice&, const QByteArray&)>& Write,
                                  const std::function<QString()>& Stamp, int Attempts, const std::function<QString(int)>& NameFor) {
  TStampedExport res;
  QTemporaryFile tmp(Folder + QLatin1Char('/') + TmpName);
  // A custom Write reports its own success; the plain path requires the full byte count. The flush
  // brings out buffered write errors before the database is touched.
  if (!tmp.open() || !(Write ? Write(tmp, Bytes) : tmp.write(Bytes) == Bytes.size()) || !tmp.flush()) {
    res.Message = QStringLiteral("Ошибка ввода/вывода: ") + (tmp.errorString().isEmpty() ? Folder : tmp.errorString());
    return res;
  }
  tmp.close();

  TAmbDatabase* db = CurrentDatabase();
  db->FinishPending();
  const bool own = !InTransaction(db);
  if (own) Exec(db, "BEGIN");
  try {
    res.Message = Stamp();
    if (!res.Message.isEmpty()) {
      if (own) Exec(db, "ROLLBACK");
      return res;
    }
    const QString name = MoveExportToFreeName(tmp, Attempts, NameFor);
    if (name.isEmpty()) {
      if (own) Exec(db, "ROLLBACK");
      res.Message = QStringLiteral("Ошибка ввода/вывода: нет свободного имени файла в ") + Folder;
      return res;
    }
    if (!CommitExportStamps(db, own, name)) {
      res.Message = QStringLiteral("Ошибка записи отметки об экспорте");
      return res;
    }
    res.Ok = true;
    res.FileName = name;
    return res;
  } catch (...) {
    // The status is checked again because the exception may arrive when the transaction has
    // already ended.
    if (own && InTransaction(db)) Exec(db, "ROLLBACK");
    throw;
  }
}
