#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <memory>
#include <variant>
#include <vector>

// Type tags of the suite's variant, numbered as the platform numbered them (callers compare them).
enum TVarType : std::uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varBoolean = 0x000B,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varString = 0x0100,
  varArray = 0x2000,
  varTypeMask = 0x0FFF,
};

// The small variant of the record model: one value with the type tag it was made with.
// Integers are held as 64 bits, floats as double, money exact, text as QString; a byte array is
// varArray|varByte, other arrays hold variants (one dimension, low bound 0).
class Variant {
public:
  Variant() = default;  // Empty
  Variant(int v) : FType(varInteger), FData(static_cast<std::int64_t>(v)) {}
  Variant(std::int64_t v) : FType(varInt64), FData(v) {}
  Variant(double v) : FType(varDouble), FData(v) {}
  Variant(Currency v) : FType(varCurrency), FData(v) {}
  Variant(TDateTime v) : FType(varDate), FData(v) {}
  Variant(const QString& v) : FType(varString), FData(v) {}
  Variant(const char* utf8) : FType(varString), FData(QString::fromUtf8(utf8)) {}
  Variant(bool v) : FType(varBoolean), FData(v) {}
  explicit Variant(const QByteArray& bytes) : FType(TVarType(varArray | varByte)), FData(bytes) {}

  static Variant Null() { Variant v; v.FType = varNull; return v; }
  // An integer of one of the integer tags (small integer, byte, word, long word, ...).
  static Variant OfInt(std::int64_t v, TVarType type);
  // A float of tag single or double.
  static Variant OfFloat(double v, TVarType type);
  static Variant OleStr(const QString& v) { Variant r(v); r.FType = varOleStr; return r; }
  static Variant Array(std::vector<Variant> items);

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsEmptyOrNull() const { return FType == varEmpty || FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }
  bool IsByteArray() const { return FType == TVarType(varArray | varByte); }
  bool IsIntegerType() const;
  bool IsFloatType() const;   // single, double, currency
  bool IsStringType() const;  // string, OLE string
  bool IsNumericType() const { return IsIntegerType() || IsFloatType(); }

  // Conversions. Empty and Null give 0, false, "" and the zero date; text that is no number
  // raises EConvertError; numbers out of range raise EOverflow.
  std::int64_t ToInt64() const;
  int ToInt() const;
  double ToDouble() const;
  Currency ToCurrency() const;
  TDateTime ToDateTime() const;
  bool ToBool() const;
  // Text as the platform wrote it: numbers in the suite's format (decimal ','), dates as
  // dd.mm.yyyy[ h:mm:ss], Booleans as True/False, byte arrays as their bytes in Latin-1.
  QString ToString() const;
  QByteArray ToBytes() const;  // byte arrays; empty for others

  // Arrays: elements of a byte array are byte variants.
  int ArrayLowBound() const { return 0; }
  int ArrayHighBound() const;
  Variant ArrayItem(int index) const;

  // The platform's variant equality: numbers by value across integer and float tags, text
  // exactly, dates by value, Null equals Null, Empty equals Empty; anything else is unequal.
  friend bool operator==(const Variant& a, const Variant& b);

private:
  using Items = std::shared_ptr<const std::vector<Variant>>;
  TVarType FType = varEmpty;
  std::variant<std::monostate, std::int64_t, double, Currency, TDateTime, QString, bool, QByteArray, Items> FData;
};
