#pragma once
#include "AmbVariant.h"
#include "FieldTypes.h"
#include <QtCore/QByteArray>
#include <QtCore/QCollator>
#include <QtCore/QString>
#include <cstdint>

// The one place where a stored cell becomes a field value. Cells come in two forms: the text
// PostgreSQL sends (DateStyle ISO, bytea as hex) and values put in by the program. Both are
// brought to the field type's storage form here, so the query, the in-memory table, sorting,
// CSV and grids agree on what a field holds.
//
// Storage form (the variant a record buffer holds for a field of a type):
//   integer kinds            varInteger (large integer: varInt64)
//   Boolean                  varBoolean
//   float                    varDouble
//   currency                 varCurrency, exact
//   BCD, FMT BCD             varString: exact decimal text with '.', normalised ("-12.5")
//   date, time, date-time    varDate
//   string kinds, GUID       varString (GUID as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX})
//   bytes and blob kinds     byte array
//   variant                  any variant
// Null is Variant::Null() everywhere.

namespace amb {

enum class TFieldClass { Other, String, Integer, Float, Date, Boolean, Blob };

// The family a field type belongs to for conversions and comparisons (BCD is Float, memo is
// String, GUID is String, Boolean has its own).
TFieldClass FieldClassOf(TFieldType type);
bool IsBlobFieldType(TFieldType type);  // blob, memo, graphic, formatted memo, OLE, typed binary
inline bool IsDecimalFieldType(TFieldType type) { return type == ftBCD || type == ftFMTBcd; }
bool IsTrimmedTextType(TFieldType type);  // string and fixed char lose trailing blanks on read

// ---- PostgreSQL text -> storage form ----

// The storage form of a text cell for a field of Type. Text that does not fit the type raises
// EConvertError; a NUMERIC beyond the money range raises EOverflow.
Variant PgTextToStorage(TFieldType type, const char* data, qsizetype size);

// Typed readers of one text cell, for sorting and searching without a variant per cell.
bool PgTextToInt64(const char* data, qsizetype size, std::int64_t& out);
bool PgTextToDouble(const char* data, qsizetype size, double& out);
bool PgTextToCurrency(const char* data, qsizetype size, Currency& out);  // EOverflow beyond range
bool PgTextToDateTime(const char* data, qsizetype size, TDateTime& out);   // date, time or timestamp
bool PgTextToBool(const char* data, qsizetype size, bool& out);
QByteArray PgTextToBytes(const char* data, qsizetype size);  // '\x..' hex; anything else as it is
QString PgTextToString(TFieldType type, const char* data, qsizetype size);
QString PgUuidToGuid(const char* data, qsizetype size);

// ---- program values -> storage form ----

// Brings V to the storage form of Type (Empty and Null give Null). Raises EConvertError for a
// value the type cannot hold.
Variant ToStorage(TFieldType type, const Variant& v);

// The value a field answers with: the storage form, except decimals, which answer as exact
// currency when they fit (at most 4 decimals, within range) and as double otherwise.
Variant StorageToValue(TFieldType type, const Variant& stored);

// ---- decimals kept as text ----

// Normalised decimal text ("-0012.50" -> "-12.5"; "," or "." accepted; blanks skipped); false
// when Text is no plain decimal number (an exponent is allowed and expanded).
bool NormalizeDecimalText(const QString& text, QString& out);
// Compares two normalised decimal texts by value (-1, 0, 1). "NaN" orders after every number.
int CompareDecimalText(const QString& a, const QString& b);
// Exact currency of a decimal text when it has at most 4 decimals and fits; false otherwise.
bool DecimalTextToCurrency(const QString& text, Currency& out);

// ---- texts ----

// Texts in the order the database sorts them (ICU ru-RU), so that rows sorted on the client
// fall as the server would give them.
QCollator DatabaseTextCollator(Qt::CaseSensitivity Case = Qt::CaseSensitive);

}  // namespace amb
