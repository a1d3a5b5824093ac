#include "SmHintData.h"

void TSmHintData::AddHint(int Kind, const QString& Name, const QString& Text, const QString& Alias) {
  if (FCollecting) FItems.push_back({Kind, Name, Alias, Text});
}

bool TSmHintData::LoadComments() {
  // The comments of attributes, summation lists and bit tables have no source yet: empty.
  const QString comment;
  for (THintItem& i : FItems) {
    switch (i.Kind) {
      case 2: i.Text = QStringLiteral("Системная переменная"); break;
      case 6: i.Text = QStringLiteral("Глобальная переменная   ") + i.Text; break;
      case 4: i.Text = QStringLiteral("Дополнительный признак   ") + comment; break;
      case 5: i.Text = QStringLiteral("Список суммирования   ") + comment; break;
      case 7: i.Text = QStringLiteral("Разрядная таблица   ") + comment; break;
      default: break;
    }
  }
  FCollecting = false;
  return true;
}

QString TSmHintData::GetHint(const QString& Word) const {
  for (const THintItem& i : FItems) {
    const bool byName = i.Name.compare(Word, Qt::CaseInsensitive) == 0;
    if (!byName && (i.Alias.isEmpty() || i.Alias.compare(Word, Qt::CaseInsensitive) != 0)) continue;
    if (i.Kind != 1) return i.Text;
    QString hint = QStringLiteral("Процедура ");
    if (byName && !i.Alias.isEmpty()) hint += QStringLiteral(" (") + i.Alias + QLatin1Char(')');
    return hint + QStringLiteral("  ") + i.Text;
  }
  return QString();
}

TSmHintData& SmHintData() {
  static TSmHintData data;
  return data;
}
