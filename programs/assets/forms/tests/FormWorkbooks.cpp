/*
 * Builds an xlsx template in a temporary folder with libxlsxwriter and returns the bytes of the
 * file, or an empty array when it can't be read back.
 */
#include "FormWorkbooks.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace formstest {

QByteArray Template(const QStringList& Marks, const QList<std::pair<QString, QStringList>>& Ranges) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("t.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  for (int c = 0; c < Marks.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c), Marks[c].toUtf8().constData(), nullptr);
  for (int r = 0; r < Ranges.size(); ++r) {
    for (int c = 0; c < Ranges[r].second.size(); ++c)
      worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), Ranges[r].second[c].toUtf8().constData(), nullptr);
    // Rows count from 0 in the writer's calls but from 1 in a reference, so range 0, written to
    // row index 1, is named as $A$2:$Z$2.
    workbook_define_name(wb, Ranges[r].first.toUtf8().constData(), QStringLiteral("=Sheet1!$A$%1:$Z$%1").arg(r + 2).toUtf8().constData());
  }
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace formstest
