#pragma once
#include "AmbDateTime.h"
#include "AmbVariant.h"
#include "Currency.h"
#include "FieldTypes.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <exception>
#include <vector>

// The one place where values become SQL text. Dates are written month/day/year, which the
// session's DateStyle 'ISO, MDY' reads; numbers always with '.'; text in single quotes with
// inner quotes doubled. Backslashes stay as they are: every connection checks that
// standard_conforming_strings is on, so a backslash in a literal is an ordinary character.

// ---- Literal writers ----

QString SqlStrLiteral(const QString& S);  // EAmbError for a NUL character
inline QString QuoteSqlStr(const QString& S) { return SqlStrLiteral(S); }
QString SqlIntLiteral(int N);
inline QString SqlIntStr(int N) { return SqlIntLiteral(N); }
QString SqlInt64Literal(std::int64_t N);
QString SqlBoolLiteral(bool B);
// At most Decimals fraction digits, no trailing zeros; EAmbError for NaN and infinities.
QString SqlFloatLiteralDec(int Decimals, double X);
QString SqlFloatLiteral(double X);
// The general float text (15 significant digits) with '.': every digit a typed value has.
// EAmbError for NaN and infinities.
QString SqlFloatLiteralGeneral(double X);
QString SqlCurrLiteral(Currency C);  // at most 2 fraction digits
QString SqlCurrExactLiteral(Currency C);  // every fraction digit the amount holds
inline QString SqlMoneyLiteral(Currency C) { return SqlCurrLiteral(C); }
// NULL for the zero date. A time without a date is written on 12/30/1899, since PostgreSQL
// reads no bare time as a timestamp.
QString SqlDateLiteral(TDateTime D);
inline QString SqlDateTimeLiteral(TDateTime D) { return SqlDateLiteral(D); }
// A day that bounds a range is never the empty date: the zero date is the day 12/30/1899.
QString SqlDateBoundLiteral(TDateTime D);
// The day after D's day: a period that ends on D, over a column with a time of day, is
// `Field < SqlDayAfterLiteral(D)`, so that the last day counts whole.
QString SqlDayAfterLiteral(TDateTime D);
// '\x0102'::bytea; NULL for an empty or null variant; empty for an empty array or a non-array.
QString SqlBinaryLiteral(const Variant& V);
QString SqlVarLiteral(const Variant& V);
QString SqlVarLiteralOrNull(const Variant& V);
QString SqlVarListLiteral(const std::vector<Variant>& Values);
// '{1,2,3}'::int[]: one text whatever the count, so a long key list is one constant to parse.
QString SqlIntArrayLiteral(const QList<int>& Values);

// ---- LIKE ----

// Literal: a stored value, code or path taken as it is (\, % and _ escaped).
// Pattern: text a user typed, whose % and _ stay wildcards (only \ escaped).
enum class TLikeMode { Literal, Pattern };
QString SqlLikeEscape(const QString& Text, TLikeMode Mode);
// Expr LIKE 'Pattern' ESCAPE '\' (ILIKE when IgnoreCase); Pattern is already escaped.
QString SqlLikeCond(const QString& Expr, const QString& Pattern, bool IgnoreCase = false);

// ---- Conditions ----

void AppendAndCond(QString& Where, const QString& Cond);
QString SqlDateRangeCond(const QString& Field, TDateTime DateFrom, TDateTime DateTo);
QString SqlTextMatchCond(const QString& Field, const QString& Pattern, bool IgnoreCase);
QString SqlMatchListCond(const QString& Alias, const QString& Field, const QString& Values, const QString& Delim,
                         const QString& LeftMask, const QString& RightMask, bool LeftWild, bool RightWild, int MaxLen);
QString SqlEqOrInList(const QStringList& List);
QString SqlEqOrInDelimited(const QString& Values, const QString& Delim);
QString SqlEqOrInTrimmedTokens(const QString& Text, QChar DelimChar);

// ---- Expressions ----

QString SqlLeftJoin(const QString& TableAndAlias, const QString& OnCond);
QString SqlLeftJoinAllRef(const QString& Alias, const QString& CodeSprExpr, const QString& CodeExpr);
QString SqlLeftJoinReference(const QString& Alias, const QString& CodeExpr);
QString SqlUpdateNameFromReference(const QString& Table, const QString& Field, const QString& CodeExpr);
QString SqlRightAlignExpr(const QString& Expr, int Width);
// A money expression as the text a clerk reads beside the list's sums ("4 200,00": grouped by a
// non-breaking space, two decimals after a comma); NULL stays NULL.
QString SqlMoneyTextExpr(const QString& Expr);
QString SqlPersonNameExpr(const QString& Prefix);
QString SqlIsNullExpr(TFieldType FieldType, const QString& Expr);
// Lower-cased in double quotes whatever the style: the schema's names are folded to lower case.
QString QuoteSqlIdent(const QString& Name, int Style);
QString SqlObjectPrefix(const QString& Name, const QString& DefaultName, int Style);
// Sql itself for the current server; another server's prefix raises EAmbError.
QString SqlExecViaSpSqlExec(const QString& Prefix, const QString& Sql);
QString SqlMonthCaseExpr(const QString& Expr, int FirstValue, bool UpperFirst, bool Short);
QString SqlMonthYearExpr(const QString& Expr, int FirstValue, bool UpperFirst, bool Short);

// ---- Field-type classes ----

bool IsStringFieldType(TFieldType T);
bool IsIntegerFieldType(TFieldType T);
bool IsFloatFieldType(TFieldType T);
bool IsNumericFieldType(TFieldType T);
bool IsDateFieldType(TFieldType T);
// The column type of a field in scripts and working tables: the suite's one table of field
// types to SQL types (Size: text length or decimals, Precision: digits of a BCD). Empty for a
// type without a column.
QString FieldSqlType(TFieldType Type, int Size, int Precision);

// ---- Session and errors ----

// Appends the statements every connection runs first (the list is not cleared).
void AddSessionSettings(QStringList& Lines);
int ErrorNumberOf(const std::exception& E, QString& Message);
