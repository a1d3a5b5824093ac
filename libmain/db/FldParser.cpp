/*
 * Splits a field declaration into name, type and optional width and decimals in one pass from left
 * to right. Parse drives it, moving Pos over Text with the help of SkipBlanks and ReadNumber, and
 * maps the type word through kTypeWords. Errors leave through Fail as an exception, so a plain
 * return means success. The results are copied to the public fields at the very end, so a failed
 * Parse leaves those of the call before.
 */
#include "FldParser.h"
#include "AmbError.h"

namespace {

bool IsBlank(QChar c) { return c.unicode() <= 32; }
// Codes above 64 take in '_' and letters of other alphabets but not '(' or ',', so a type word
// ends at its opening parenthesis.
bool IsWordChar(QChar c) { return c.isDigit() || c.unicode() > 64; }
bool IsLatinLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

[[noreturn]] void Fail(const QString& message) { throw EAmbError(message); }

struct TTypeWord {
  const char* Word;
  TFieldType Code;
};

constexpr TTypeWord kTypeWords[] = {
    {"CHAR", ftString},       {"VARCHAR", ftString},        {"BINARY", ftBytes},
    {"VARBINARY", ftVarBytes}, {"DATETIME", ftDateTime},     {"SMALLDATETIME", ftDateTime},
    {"INT", ftInteger},       {"INTEGER", ftInteger},       {"SMALLINT", ftSmallint},
    {"TINYINT", ftSmallint},  {"FLOAT", ftFloat},           {"REAL", ftFloat},
    {"MONEY", ftCurrency},    {"SMALLMONEY", ftCurrency},   {"DECIMAL", ftBCD},
    {"NUMERIC", ftBCD},       {"BOOLEAN", ftBoolean},       {"BOOL", ftBoolean},
    {"UNIQUEIDENTIFIER", ftGuid},
};

}  // namespace

void TFldParser::SkipBlanks() {
  while (!AtEnd() && IsBlank(Cur())) ++Pos;
}

bool TFldParser::ReadNumber(int& Value) {
  SkipBlanks();
  const int start = Pos;
  qint64 v = 0;
  while (!AtEnd() && Cur() >= QLatin1Char('0') && Cur() <= QLatin1Char('9')) {
    v = v * 10 + (Cur().unicode() - '0');
    // Checked per digit, so v cannot overflow and the later cast to int keeps the value;
    // 2147483648 is refused.
    if (v > 0x7FFFFFFF) return false;
    ++Pos;
  }
  if (Pos == start) return false;
  Value = static_cast<int>(v);
  return true;
}

bool TFldParser::Parse(const QString& Declaration) {
  Text = Declaration;
  Pos = 1;
  if (Text.isEmpty()) Fail(QStringLiteral("Пустая строка"));

  SkipBlanks();
  if (AtEnd()) Fail(QStringLiteral("Нет имени"));
  QString name;
  const int start = Pos;
  if (Cur() == QLatin1Char('"')) {
    const int close = Text.indexOf(QLatin1Char('"'), Pos);  // Pos is 1-based: searches after the quote
    if (close < 0) Fail(QStringLiteral("Нет закрывающей кавычки (\")"));
    // The found index is 0-based and Pos 1-based, so + 2 lands just behind the quote. For "My Sum"
    // MONEY the index is 7 and Pos becomes 9; the name is cut out with both quotes still on it.
    Pos = close + 2;
    if (!AtEnd() && Cur().unicode() > 64) Fail(QStringLiteral("Кавычка (\") недопустима в имени"));
  } else if (Cur().unicode() > 64) {
    while (!AtEnd() && IsWordChar(Cur())) ++Pos;
  } else {
    Fail(QStringLiteral("Имя начинается с буквы"));
  }
  name = Text.mid(start - 1, Pos - start);
  if (AtEnd()) Fail(QStringLiteral("Нет типа"));

  SkipBlanks();
  if (AtEnd()) Fail(QStringLiteral("Нет типа"));
  if (!IsLatinLetter(Cur())) Fail(QStringLiteral("Тип начинается с буквы"));
  const int typeStart = Pos;
  while (!AtEnd() && IsWordChar(Cur())) ++Pos;
  const QString word = Text.mid(typeStart - 1, Pos - typeStart).toUpper();
  TFieldType code = ftUnknown;
  for (const TTypeWord& t : kTypeWords)
    if (word == QLatin1String(t.Word)) code = t.Code;
  if (code == ftUnknown) Fail(QStringLiteral("Нет типа ") + word);

  int width = 0, decimals = 0;
  // Other types take no size, and what follows the type or its parentheses is not read.
  if (code == ftString || code == ftFloat || code == ftBCD || code == ftBytes || code == ftVarBytes) {
    SkipBlanks();
    if (!AtEnd() && Cur() == QLatin1Char('(')) {
      ++Pos;
      if (!ReadNumber(width)) Fail(QStringLiteral("Не определена ширина"));
      if (code == ftFloat || code == ftBCD) {
        SkipBlanks();
        if (!AtEnd() && Cur() == QLatin1Char(',')) {
          ++Pos;
          if (!ReadNumber(decimals)) Fail(QStringLiteral("Не определено кол-во десятичных знаков"));
        }
      }
      SkipBlanks();
      if (AtEnd() || Cur() != QLatin1Char(')')) Fail(QStringLiteral("Нет закрывающей круглой скобки"));
      ++Pos;
    }
  }
  Name = name;
  DataType = code;
  Width = width;
  Decimals = decimals;
  return true;
}
