#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

// Fake program files for the version tests: some bytes, a version block, some more bytes. The
// marker is put together at run time so that the test program itself carries only its own block.
inline QByteArray VersionBlockBytes(const QString& Numbers, const QByteArray& Strings = {}) {
  QByteArray b("AMBREL");
  b += "-VERSION:" + Numbers.toLatin1();
  if (!Strings.isEmpty()) b += '\x1f' + Strings;
  b += '\0';
  return b;
}

inline QByteArray ProgramBytes(const QString& Numbers, const QByteArray& Body = "body",
                               const QByteArray& Strings = {}) {
  return QByteArray("\x7f" "ELF prefix ") + Body + QByteArray(1, '\0') + VersionBlockBytes(Numbers, Strings) +
         QByteArray("tail ") + Body;
}

inline bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile f(Path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

inline QByteArray ReadBytes(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
