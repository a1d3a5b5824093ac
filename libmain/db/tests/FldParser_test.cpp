/*
 * Checks the parser of column declarations of the form name, type and optional size. Parse leaves
 * its result in the parser's own members, which the first test compares, and raises an error with
 * a Russian message for a malformed text, which the second test compares.
 */
#include "AmbError.h"
#include "FldParser.h"
#include <gtest/gtest.h>

namespace {

// Type words match in any letter case, while the name keeps its case and its quotes. Text after
// the type, such as NOT NULL, is passed over. A size that is not given reads as 0.
TEST(FldParser, ReadsDeclarations) {
  struct Row {
    const char* Text;
    const char* Name;
    TFieldType Type;
    int Width;
    int Decimals;
  };
  const Row rows[] = {
      {"DstCodes VARCHAR(1024)", "DstCodes", ftString, 1024, 0},
      {"Sum NUMERIC(15, 2)", "Sum", ftBCD, 15, 2},
      {"Sum NUMERIC(15)", "Sum", ftBCD, 15, 0},
      {"Sum decimal ( 15 , 3 ) NOT NULL", "Sum", ftBCD, 15, 3},
      {"  Id int", "Id", ftInteger, 0, 0},
      {"Id INTEGER", "Id", ftInteger, 0, 0},
      {"Flag TinyInt", "Flag", ftSmallint, 0, 0},
      {"N SMALLINT", "N", ftSmallint, 0, 0},
      {"X FLOAT(8,2)", "X", ftFloat, 8, 2},
      {"X real", "X", ftFloat, 0, 0},
      {"Amount MONEY", "Amount", ftCurrency, 0, 0},
      {"Amount SMALLMONEY", "Amount", ftCurrency, 0, 0},
      {"D DATETIME", "D", ftDateTime, 0, 0},
      {"D smalldatetime", "D", ftDateTime, 0, 0},
      {"B BOOL", "B", ftBoolean, 0, 0},
      {"B BOOLEAN", "B", ftBoolean, 0, 0},
      {"G UNIQUEIDENTIFIER", "G", ftGuid, 0, 0},
      {"Bin BINARY(16)", "Bin", ftBytes, 16, 0},
      {"Bin VARBINARY(8000)", "Bin", ftVarBytes, 8000, 0},
      {"C CHAR", "C", ftString, 0, 0},
      {"C INT(5)", "C", ftInteger, 0, 0},  // a size part of other types is ignored
      {"\"My name\" VARCHAR(10)", "\"My name\"", ftString, 10, 0},
      {"Имя VARCHAR(20)", "Имя", ftString, 20, 0},
      {"a_1 int", "a_1", ftInteger, 0, 0},
  };
  for (const Row& r : rows) {
    // A fresh parser for each row, so an expected 0 cannot be hidden or faked by the width of the
    // row before.
    TFldParser p;
    ASSERT_TRUE(p.Parse(QString::fromUtf8(r.Text))) << r.Text;
    EXPECT_EQ(p.Name, QString::fromUtf8(r.Name)) << r.Text;
    EXPECT_EQ(p.DataType, r.Type) << r.Text;
    EXPECT_EQ(p.Width, r.Width) << r.Text;
    EXPECT_EQ(p.Decimals, r.Decimals) << r.Text;
  }
}

// The message shows how far the parse got. An empty text and a blank one differ, and Cyrillic
// letters may begin a name but not a type. An unknown type is quoted in capitals. VARCHAR takes
// one number, so the comma in "(10,2)" is met where the closing bracket is due.
TEST(FldParser, ReportsErrors) {
  struct Row {
    const char* Text;
    const char* Message;
  };
  const Row rows[] = {
      {"", "Пустая строка"},
      {"   ", "Нет имени"},
      {"1abc int", "Имя начинается с буквы"},
      {"(x int", "Имя начинается с буквы"},
      {"\"abc int", "Нет закрывающей кавычки (\")"},
      {"\"abc\"def int", "Кавычка (\") недопустима в имени"},
      {"Name", "Нет типа"},
      {"Name   ", "Нет типа"},
      {"Name 5int", "Тип начинается с буквы"},
      {"Name Текст", "Тип начинается с буквы"},
      {"Name TEXT", "Нет типа TEXT"},
      {"Name varchr(5)", "Нет типа VARCHR"},
      {"Name VARCHAR(", "Не определена ширина"},
      {"Name VARCHAR(x)", "Не определена ширина"},
      {"Name VARCHAR(10", "Нет закрывающей круглой скобки"},
      {"Name NUMERIC(10,", "Не определено кол-во десятичных знаков"},
      {"Name NUMERIC(10,2", "Нет закрывающей круглой скобки"},
      {"Name VARCHAR(10,2)", "Нет закрывающей круглой скобки"},
  };
  for (const Row& r : rows) {
    TFldParser p;
    try {
      p.Parse(QString::fromUtf8(r.Text));
      // Reached when Parse raised nothing; without it a malformed text that was accepted would
      // pass the test.
      ADD_FAILURE() << r.Text << ": no error";
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(r.Message)) << r.Text;
    }
  }
}

}  // namespace
