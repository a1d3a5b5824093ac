#include "ExportFiles.h"
#include "AmbDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <libpq-fe.h>

QString MoveExportToFreeName(QTemporaryFile& Tmp, int Attempts, const std::function<QString(int)>& NameFor) {
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const QString name = NameFor(attempt);
    if (QFileInfo::exists(name)) continue;
    if (Tmp.rename(name)) {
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
