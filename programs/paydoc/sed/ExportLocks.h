#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// The lock check every treasury export runs before it writes: documents of Table (key column
// KeyField, integer) among Keys that a live session holds in AmbLocks. A lock whose holder's
// session has ended is no obstacle. True when nothing blocks; otherwise false and Centres is the
// comma-separated list of the locked documents' service centres (CentreField, RegCode unless told).
// Table, KeyField and CentreField are names known to the caller; anything but a plain identifier is
// refused.
bool CheckExportLocks(const QString& Table, const QString& KeyField, const QList<int>& Keys, QString& Centres,
                      const QString& CentreField = QStringLiteral("RegCode"));

// The refusal shown when CheckExportLocks finds locks.
QString ExportLockedMessage(const QString& Centres);
