/*
 * Checks two lookups against tables: the caption for a numeric action code, and the action code
 * for a key press with its modifiers and select-mode flag. The expectations don't stop the loop,
 * so a failing row is reported by its code or name and the later rows still run.
 */
#include "ActionNames.h"
#include <gtest/gtest.h>

TEST(ActionNames, NamesOfTheActionCodes) {
  struct Row {
    int Code;
    const char* Name;
  };
  // Codes 1 and 8 share a caption, as do 6 and 7, so a caption can't be turned back into one code.
  // The codes expected to have no caption, -1 among them, give an empty string.
  const Row rows[] = {{1, "Добавление"}, {8, "Добавление"}, {2, "Изменение"}, {3, "Удаление"}, {4, "Просмотр"},
                      {5, "Выбор"},      {6, "Печать"},     {7, "Печать"},    {9, "Фильтр"},   {10, "Сортировка"},
                      {13, "Обновление"}, {0, ""},          {11, ""},         {12, ""},        {14, ""},
                      {-1, ""}};
  for (const Row& r : rows) EXPECT_EQ(EditModeName(r.Code), QString::fromUtf8(r.Name)) << "code " << r.Code;
}

TEST(ActionNames, KeysOfASimpleList) {
  struct Row {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Shift;
    bool SelectMode;
    int Action;
  };
  // Modifiers must match exactly: Ctrl+C gives 8, but Ctrl+Shift+C gives 0, no action. The keypad
  // bit doesn't count as a modifier. Select mode turns plain Enter from 2 into 5 and leaves
  // Ctrl+Enter at 2.
  const Row rows[] = {
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false, 2},
      {"Ctrl+Enter selecting", Qt::Key_Return, Qt::ControlModifier, true, 2},
      {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false, 2},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false, 8},
      {"Enter selecting", Qt::Key_Return, Qt::NoModifier, true, 5},
      {"Enter", Qt::Key_Return, Qt::NoModifier, false, 2},
      {"Insert", Qt::Key_Insert, Qt::NoModifier, false, 1},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, true, 3},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, false, 0},
      {"Alt+Insert", Qt::Key_Insert, Qt::AltModifier, false, 0},
      {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false, 0},
      {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, false, 0},
      {"C", Qt::Key_C, Qt::NoModifier, false, 0},
      {"F2", Qt::Key_F2, Qt::NoModifier, false, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(KeyToActionCode(r.Key, r.Shift, r.SelectMode), r.Action) << r.Name;
}
