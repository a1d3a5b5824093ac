#pragma once
#include <QtCore/QByteArray>
#include <utility>
#include <vector>

// Office documents (.xlsx, .docx) are zip packages; the parts are named by their path inside.
using TZipParts = std::vector<std::pair<QByteArray, QByteArray>>;

// A zip archive in memory holding Parts in order; raises EAmbError when it cannot be made.
QByteArray ZipPackage(const TZipParts& Parts);
// The parts of the archive Data, in archive order; raises EAmbError for a damaged archive.
TZipParts UnzipPackage(const QByteArray& Data);
