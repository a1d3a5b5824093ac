#pragma once
// Files of the forms' tests: templates written for a case, and the printed PDF read back.
#include "PdfText.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <utility>

namespace formstest {

// A template: row 1 the parameter marks (and marks of sources without a range), one row below
// for each range with its field marks.
QByteArray Template(const QStringList& Marks, const QList<std::pair<QString, QStringList>>& Ranges = {});

using prtest::PdfPages;

}  // namespace formstest
