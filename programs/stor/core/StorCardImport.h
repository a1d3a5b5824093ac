#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>

class TAmbQuery;

// Stage 1 of taking over another database's stock cards: the archive into the staging tables,
// then the automatic matching. True after "Импорт прошел успешно".
bool ImportCardArchive();
// The same for a chosen file (no file dialog).
bool ImportStorCardArchiveFile(const QString& FileName);
// No staged row of reference RefNo (31, 10, 3, 120, 110 or 309) of the own centre is left
// unmatched; else names the first and False.
bool CheckStagingMatched(int RefNo);
// Stage 3: the staged cards of the own centre still not finished become stock cards.
bool FinishCardImport();
// The same for centre N, workplace Place, opening date RestDate and chart PlanId: the number of
// cards made, -1 when a check stopped it. Each card is claimed, made and marked in one
// transaction, so a card another workstation finished meanwhile is skipped.
int FinishCardImportFor(int N, const QString& Place, const QDate& RestDate, const QString& PlanId);
