#include "BilPlaces.h"

#include <QtCore/QStringList>

QString UnquotePlace(const QString& Text) {
  if (!Text.startsWith(QLatin1Char('\''))) return Text;
  QString s = Text.mid(1);
  // The closing quote goes only when it is the first quote left: 'a''b' keeps its inner pair.
  if (s.endsWith(QLatin1Char('\'')) && s.indexOf(QLatin1Char('\'')) == s.size() - 1) s.chop(1);
  return s;
}

QString QuotePlace(const QString& Text) {
  QString s = Text;
  s.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString AppendPlace(const QString& List, const QString& Code) {
  const QString code = Code.trimmed();
  if (code.isEmpty()) return List;
  const QStringList items = List.split(QLatin1Char(','));
  for (const QString& item : items)
    if (item.trimmed().compare(code, Qt::CaseInsensitive) == 0) return List;
  return List.trimmed().isEmpty() ? code : List + QLatin1Char(',') + code;
}
