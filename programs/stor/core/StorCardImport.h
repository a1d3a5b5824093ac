#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

class TAmbQuery;

// Stage 1 of taking over another database's stock cards: the archive into the staging tables,
// then the automatic matching. True after "Импорт прошел успешно".
bool ImportCardArchive();
// The same for a chosen file (no file dialog).
bool ImportStorCardArchiveFile(const QString& FileName);
