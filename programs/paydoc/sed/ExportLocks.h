#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// The lock check every treasury export runs before it writes: documents of Table (key column
// KeyField, integer) among Keys that a live session holds in AmbLocks. A lock whose holder's
// session has ended is no obstacle. True when nothing blocks; otherwise false and Centres is the
// comma-separated list of the locked documents' service centres (RegCode).
// Table and KeyField are names known to the caller; anything but a plain identifier is refused.
bool CheckExportLocks(const QString& Table, const QString& KeyField, const QList<int>& Keys, QString& Centres);

// The refusal shown when CheckExportLocks finds locks.
QString ExportLockedMessage(const QString& Centres);
