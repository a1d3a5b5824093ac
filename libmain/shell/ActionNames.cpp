/*
 * Two stateless lookups over the same action codes: one gives a code its caption, the other turns
 * a key press into a code, with 0 for a key that stands for no action.
 */
#include "ActionNames.h"

QString EditModeName(int Action) {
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

int KeyToActionCode(int Key, Qt::KeyboardModifiers Shift, bool SelectMode) {
  // The keypad's Enter is the same key as Return.
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  // The keypad flag is no modifier the user pressed.
  Shift &= ~Qt::KeypadModifier;
  // The comparison is exact: Ctrl+Shift+Enter matches neither this branch nor the unmodified one
  // and gives 0, as Ctrl+Insert does.
  if (Shift == Qt::ControlModifier) {
    if (enter) return 2;
    if (Key == Qt::Key_C) return 8;
    return 0;
  }
  if (Shift != Qt::NoModifier) return 0;
  if (enter) return SelectMode ? 5 : 2;
  if (Key == Qt::Key_Insert) return 1;
  if (Key == Qt::Key_Delete) return 3;
  return 0;
}
