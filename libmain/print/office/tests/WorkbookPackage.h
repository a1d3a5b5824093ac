#pragma once
// A written workbook's package read back, and the exports' showing of a workbook recorded, for
// the tests of the exports to the office program.
#include "DataToExcel.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

namespace officetest {

// The parts of the package at Path; none when it does not open.
inline TZipParts ReadPackage(const QString& Path) {
  QFile f(Path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Path.toStdString();
  return UnzipPackage(f.readAll());
}

// The part Name of Parts; empty when there is none.
inline QByteArray PackagePart(const TZipParts& Parts, const char* Name) {
  for (const auto& p : Parts)
    if (p.first == Name) return p.second;
  return {};
}

// The workbooks an export shows land in Shown instead of opening.
inline void RecordShownWorkbooks(QStringList& Shown) {
  DataToExcelHooks::ShowWorkbook = [&Shown](const QUrl& Url) {
    Shown << Url.toLocalFile();
    return true;
  };
}

}  // namespace officetest
