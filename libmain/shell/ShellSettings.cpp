/*
 * Keeps two settings-file pointers, which the setters replace without deleting the old one, and
 * derives settings keys from Qt class names.
 */
#include "ShellSettings.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

namespace {
TAmbIniFile* GStore = nullptr;
TAmbIniFile* GUserFile = nullptr;
}  // namespace

TAmbIniFile* ShellSettingsStore() { return GStore; }
void SetShellSettingsStore(TAmbIniFile* Store) { GStore = Store; }
TAmbIniFile* ShellUserSettingsFile() { return GUserFile; }
void SetShellUserSettingsFile(TAmbIniFile* File) { GUserFile = File; }

QString ClassNameWithoutT(const QObject* Obj) {
  if (!Obj) return {};
  // The meta-object gives the run-time class, so a TScaleSizeForm passed as a QObject yields
  // "ScaleSizeForm".
  QString name = QString::fromLatin1(Obj->metaObject()->className());
  if (name.startsWith(QLatin1Char('T')) || name.startsWith(QLatin1Char('t'))) name.remove(0, 1);
  return name;
}
