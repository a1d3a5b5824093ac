#pragma once
#include <QtCore/QString>

// Secrets that settings files keep (FTP and login passwords) are stored in a protected form:
// encrypted with a random key of the user's own (a 0600 file in the settings folder, made on
// first use), so that neither the file nor its copy in the settings table shows them.

// "{AMBSEC1}" and the encrypted text; an empty secret stays empty.
QString ProtectSecret(const QString& Plain);
// The secret of a protected value; a value stored earlier in clear comes back as it is. A
// protected value that this user's key did not make (or that was damaged) gives an empty text.
QString UnprotectSecret(const QString& Stored);
bool IsProtectedSecret(const QString& Stored);
