#include "ActionNames.h"
#include <gtest/gtest.h>

TEST(ActionNames, DisplayNamesOfTheActionCodes) {
  struct Row {
    int Code;
    const char* Name;
  };
  const Row rows[] = {{1, "Добавление"}, {8, "Добавление"}, {2, "Изменение"}, {3, "Удаление"}, {4, "Просмотр"},
                      {5, "Выбор"},      {6, "Печать"},     {7, "Печать"},    {9, "Фильтр"},   {10, "Сортировка"},
                      {13, "Обновление"}, {0, ""},          {11, ""},         {12, ""},        {14, ""},
                      {-1, ""}};
  for (const Row& r : rows) EXPECT_EQ(ActionDisplayName(r.Code), QString::fromUtf8(r.Name)) << "code " << r.Code;
}
