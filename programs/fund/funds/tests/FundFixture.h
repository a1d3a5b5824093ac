#pragma once
// The statements the fund tests start from: no documents; the articles "01" Содержание (its
// analytics A Аренда and B Ремонт) and "02" Связь (C Телефон); the regions 1, 2 and 20.
#include <QtCore/QString>

inline QString FundArticlesSql() {
  return QString::fromUtf8(
      "DELETE FROM AmbDispLst; DELETE FROM AmbDisp; DELETE FROM AmbParAnalitic; DELETE FROM AmbParagraf;"
      "DELETE FROM ClrRegion;"
      "INSERT INTO ClrRegion (Code, Name) VALUES (1, 'Центральный'), (2, 'Нагорный'), (20, 'Город');"
      "INSERT INTO AmbParagraf (ID, Shifr, Name, Del) VALUES (1, '01', 'Содержание', 0), (2, '02', 'Связь', 0);"
      "INSERT INTO AmbParAnalitic (ID, Shifr, Name, Del, ParCode) VALUES"
      " (11, 'A', 'Аренда', 0, 1), (12, 'B', 'Ремонт', 0, 1), (21, 'C', 'Телефон', 0, 2);");
}
