#include "ActionNames.h"

QString ActionDisplayName(int Action) {
  switch (Action) {
    case 1:
    case 8: return QStringLiteral("Добавление");
    case 2: return QStringLiteral("Изменение");
    case 3: return QStringLiteral("Удаление");
    case 4: return QStringLiteral("Просмотр");
    case 5: return QStringLiteral("Выбор");
    case 6:
    case 7: return QStringLiteral("Печать");
    case 9: return QStringLiteral("Фильтр");
    case 10: return QStringLiteral("Сортировка");
    case 13: return QStringLiteral("Обновление");
    default: return QString();
  }
}
