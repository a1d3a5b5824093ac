/*
 * Sets environment variables so that a test process and its children keep temporary files and
 * settings in folders the run removes. A mark left for children stops them from undoing their
 * parent's choice.
 */
#include "TestEnvironment.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace amb::test {

namespace {
const char kNested[] = "AMB_TEST_TEMP_NESTED";
}

void UseRunTempFolder() {
  if (qEnvironmentVariableIsSet(kNested)) return;  // a test's child: its parent chose
  const QString conninfo = qEnvironmentVariable("AMB_TEST_CONNINFO_FILE");
  if (conninfo.isEmpty()) return;
  // The cluster's setup writes this file beside conninfo; it holds the path of the run's base
  // folder.
  QFile dirFile(QFileInfo(conninfo).absolutePath() + QStringLiteral("/dir"));
  if (!dirFile.open(QIODevice::ReadOnly)) return;
  const QString base = QString::fromUtf8(dirFile.readAll()).trimmed();
  if (base.isEmpty()) return;
  const QString temp = base + QStringLiteral("/tmp");
  if (QDir().mkpath(temp)) qputenv("TMPDIR", QFile::encodeName(temp));
}

void NestChildrenTempIn(const QTemporaryDir& home) {
  const QString temp = home.path() + QStringLiteral("/tmp");
  if (!QDir().mkpath(temp)) return;
  // This changes the current process too: its later temporary files also land in home.
  qputenv("TMPDIR", QFile::encodeName(temp));
  qputenv(kNested, "1");
}

void PreparePrivateFolders(const QTemporaryDir& home) {
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const QString dir = home.path() + QLatin1Char('/') + QLatin1String(var);
    QDir().mkpath(dir);
    // The XDG runtime folder must be accessible to its owner only.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(var, QFile::encodeName(dir));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace amb::test
