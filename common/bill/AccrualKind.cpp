/*
 * Trims the kind and compares it with five Ids in turn, so " Guard " still matches; only "guard"
 * and "flat" look at BilOnService, read anew on each call.
 */
#include "AccrualKind.h"

#include "GuardParams.h"

QString AccrualKindShortName(const QString& Kind) {
  const QString k = Kind.trimmed();
  const auto is = [&k](const char* Id) { return k.compare(QLatin1String(Id), Qt::CaseInsensitive) == 0; };
  if (is("guard")) return BilOnService ? QStringLiteral("Обсл.об.") : QStringLiteral("Охр.об.");
  if (is("flat")) return BilOnService ? QStringLiteral("Обсл.кв.") : QStringLiteral("Охр.кв.");
  if (is("errflat")) return QStringLiteral("Возмещ.кв.");
  if (is("fine")) return QStringLiteral("Пеня");
  if (is("errguard")) return QStringLiteral("Возмещ.об.");
  return {};
}
