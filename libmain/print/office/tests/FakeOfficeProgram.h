#pragma once
#include <QtCore/QFile>
#include <QtCore/QString>

namespace amb::test {

// An executable stand-in for the office program (Dir/Name, a shell script that does nothing), so
// the office layer counts as installed without LibreOffice.
inline QString WriteFakeOfficeProgram(const QString& Dir, const QString& Name = QStringLiteral("soffice"),
                                      bool Executable = true) {
  const QString path = Dir + QLatin1Char('/') + Name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write("#!/bin/sh\nexit 0\n");
  f.close();
  QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
  if (Executable) p |= QFile::ExeOwner;
  f.setPermissions(p);
  return path;
}

}  // namespace amb::test
