#pragma once
#include "FieldTypes.h"
#include <QtCore/QString>

// Reads one SQL-style field declaration ("DstCodes VARCHAR(1024)", "Sum NUMERIC(15,2)") of a
// record without a table: name, type code, width and decimals. Every error raises EAmbError.
class TFldParser {
public:
  bool Parse(const QString& Declaration);

  int Pos = 1;  // 1-based reading position
  QString Text;
  QString Name;
  TFieldType DataType = ftUnknown;
  int Width = 0;
  int Decimals = 0;

private:
  bool AtEnd() const { return Pos > Text.size(); }
  QChar Cur() const { return Text.at(Pos - 1); }
  void SkipBlanks();
  bool ReadNumber(int& Value);
};
