/*
 * Builds pieces of PostgreSQL statements as text: literals, conditions, joins, expressions, column
 * types and session settings. Values go through the literal writers, where SqlStrLiteral doubles
 * quotes and refuses NUL; field names, aliases and expressions are pasted in as given, so callers
 * must pass valid SQL there. Several condition builders return an empty string for "no condition",
 * which AppendAndCond leaves out. The literals count on AddSessionSettings: dates are written
 * month first, and "= NULL" works as a null test only with transform_null_equals on.
 */
#include "SqlUtils.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "StrUtils.h"
#include <algorithm>
#include <cmath>

namespace {

// Money rounded half away from zero to at most Keep decimals, exactly, trailing zeros dropped.
QString ExactDecimal(Currency c, int keep) {
  // Raw counts ten-thousandths, so keeping 2 decimals divides by 100: raw 12350 (1.235) becomes
  // 124 and prints as 1.24.
  std::int64_t q = amb::DivRound(c.Raw(), amb::Pow10(4 - keep), TRoundMode::HalfAway);
  // The sign is taken after rounding, so -0.0049 with 2 decimals gives 0 and not -0.
  const bool neg = q < 0;
  // Negating as unsigned keeps the smallest 64-bit value from overflowing.
  const std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
  const std::uint64_t scale = static_cast<std::uint64_t>(amb::Pow10(keep));
  // The padding keeps digits in their place: 105 with 2 decimals leaves the remainder 5, which
  // must print as 05 to give 1.05.
  QString frac = keep > 0 ? QString::number(m % scale).rightJustified(keep, QLatin1Char('0')) : QString();
  while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  QString s = QString::number(m / scale);
  if (!frac.isEmpty()) s += QLatin1Char('.') + frac;
  if (neg) s.prepend(QLatin1Char('-'));
  return s;
}

QString Parenthesized(const QString& s) { return QLatin1Char('(') + s + QLatin1Char(')'); }

QString QuotedList(const QStringList& items) {
  QStringList quoted;
  for (const QString& item : items) quoted << SqlStrLiteral(item);
  return quoted.join(QLatin1Char(','));
}

// "=" with one item, " IN (...)" with more.
QString EqOrIn(const QStringList& items, const QString& eq) {
  // An empty list gives no text at all, as IN () is a syntax error; the caller must then leave out
  // its field name too.
  if (items.isEmpty()) return {};
  if (items.size() == 1) return eq + SqlStrLiteral(items.front());
  return QStringLiteral(" IN (") + QuotedList(items) + QLatin1Char(')');
}

void RefuseNul(const QString& s) {
  // libpq sends statements as C strings: a NUL would cut the statement short.
  if (s.contains(QChar(0))) throw EAmbError(QStringLiteral("Текст с символом NUL нельзя передать серверу"));
}

}  // namespace

// ---- Literal writers ----

QString SqlStrLiteral(const QString& S) {
  RefuseNul(S);
  QString r = S;
  // Backslashes stay as they are, which relies on standard_conforming_strings being on, the
  // PostgreSQL default.
  r.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString SqlIntLiteral(int N) { return QString::number(N); }

QString SqlInt64Literal(std::int64_t N) { return QString::number(N); }

// Boolean fields are SMALLINT columns (see FieldSqlType), so the value is written as a number.
QString SqlBoolLiteral(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }

QString SqlFloatLiteralDec(int Decimals, double X) {
  // NaN and infinity have no bare numeric form in SQL, so they raise.
  if (!std::isfinite(X)) throw EAmbError(QStringLiteral("Значение %1 нельзя записать в SQL").arg(X));
  return FloatToStrDot(X, Decimals, false);
}

QString SqlFloatLiteral(double X) { return SqlFloatLiteralDec(3, X); }

QString SqlFloatLiteralGeneral(double X) {
  if (!std::isfinite(X)) throw EAmbError(QStringLiteral("Значение %1 нельзя записать в SQL").arg(X));
  return FloatToStrDotGeneral(X);
}

// Rounds to two decimals; SqlCurrExactLiteral keeps all four that the type holds and loses
// nothing.
QString SqlCurrLiteral(Currency C) { return ExactDecimal(C, 2); }

QString SqlCurrExactLiteral(Currency C) { return ExactDecimal(C, 4); }

QString SqlDateLiteral(TDateTime D) {
  // Zero means no date and comes out as a bare NULL. Where zero must stay a real date to compare
  // with, SqlDateBoundLiteral is used.
  if (D.IsZero()) return QStringLiteral("NULL");
  // 01.01.0001 .. 31.12.9999: the range both the value type and the server hold.
  if (!std::isfinite(D.Value()) || D.Value() <= -693594.0 || D.Value() >= 2958466.0)
    throw EAmbError(QStringLiteral("Дату %1 нельзя записать в SQL").arg(D.Value()));
  int y, m, d, h, n, s, ms;
  D.DecodeDateTime(y, m, d, h, n, s, ms);
  // Month first, as the session's DateStyle of ISO, MDY reads it: 5 March starts with 03/05. The
  // time follows only when it is not midnight.
  QString r = QString::asprintf("%.2d/%.2d/%.4d", m, d, y);
  if (h || n || s || ms) r += QString::asprintf(" %.2d:%.2d:%.2d.%.3d", h, n, s, ms);
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString SqlDateBoundLiteral(TDateTime D) {
  return D.IsZero() ? QStringLiteral("'12/30/1899'") : SqlDateLiteral(D);
}

// Gives midnight of the next day, so that "less than" takes in a whole day: 45000.75 becomes
// 45001. The result can itself be day 0, which must not turn into NULL here.
QString SqlDayAfterLiteral(TDateTime D) { return SqlDateBoundLiteral(TDateTime(std::floor(D.Value()) + 1)); }

QString SqlBinaryLiteral(const Variant& V) {
  if (V.IsEmptyOrNull()) return QStringLiteral("NULL");
  if (!V.IsArray()) return {};
  QByteArray bytes;
  if (V.IsByteArray()) {
    bytes = V.ToBytes();
  } else {
    // Other arrays are read item by item and cut to the low byte, so -1 becomes FF.
    for (int i = V.ArrayLowBound(); i <= V.ArrayHighBound(); ++i)
      bytes.append(static_cast<char>(V.ArrayItem(i).ToInt64() & 0xFF));
  }
  if (bytes.isEmpty()) return {};
  // The bytes 0A FF come out as '\x0AFF'::bytea, the server's hex format.
  return QStringLiteral("'\\x") + QString::fromLatin1(bytes.toHex().toUpper()) + QStringLiteral("'::bytea");
}

// A null variant gives the word NULL, while a value with no literal form gives an empty string,
// which callers must check before pasting it into a statement.
QString SqlVarLiteral(const Variant& V) {
  if (V.IsEmptyOrNull()) return QStringLiteral("NULL");
  if (V.IsIntegerType()) return SqlInt64Literal(V.ToInt64());
  if (V.IsByteArray()) return SqlBinaryLiteral(V);
  switch (V.VarType()) {
    case varSingle:
    case varDouble: return SqlFloatLiteral(V.ToDouble());
    // 1.2345 is raw 12345; divided by 10 and rounded it is 1235, written as 1.235.
    case varCurrency: return ExactDecimal(V.ToCurrency(), 3);  // as a float would, without its error
    case varDate: return SqlDateLiteral(V.ToDateTime());
    case varOleStr:
    case varString: return SqlStrLiteral(V.ToString());
    case varBoolean: return SqlBoolLiteral(V.ToBool());
    default: return {};
  }
}

QString SqlVarLiteralOrNull(const Variant& V) {
  const QString r = SqlVarLiteral(V);
  // Only the empty text literal turns into NULL. A text of blanks stays a text, and an empty
  // result from SqlVarLiteral stays empty.
  return r == QLatin1String("''") ? QStringLiteral("NULL") : r;
}

QString SqlVarListLiteral(const std::vector<Variant>& Values) {
  QStringList parts;
  for (const Variant& v : Values) {
    const QString lit = SqlVarLiteral(v);
    // Null values stay in the list as NULL; only those without a literal form drop out.
    if (!lit.isEmpty()) parts << lit;
  }
  return parts.join(QLatin1Char(','));
}

QString SqlIntArrayLiteral(const QList<int>& Values) {
  // An empty list gives '{}'::int[], which is valid and matches nothing under = ANY, so it needs
  // no special case as IN does.
  QString r = QStringLiteral("'{");
  for (qsizetype i = 0; i < Values.size(); ++i) {
    if (i) r += QLatin1Char(',');
    r += QString::number(Values[i]);
  }
  return r + QStringLiteral("}'::int[]");
}

// ---- LIKE ----

QString SqlLikeEscape(const QString& Text, TLikeMode Mode) {
  QString r;
  r.reserve(Text.size() + 8);
  for (QChar c : Text) {
    // A backslash is doubled in both modes, because SqlLikeCond names it as the escape character.
    // From 50%_ Literal makes 50\%\_, while Pattern leaves the % and _ to act as wildcards.
    if (c == QLatin1Char('\\') || (Mode == TLikeMode::Literal && (c == QLatin1Char('%') || c == QLatin1Char('_'))))
      r += QLatin1Char('\\');
    r += c;
  }
  return r;
}

QString SqlLikeCond(const QString& Expr, const QString& Pattern, bool IgnoreCase) {
  return Expr + (IgnoreCase ? QStringLiteral(" ILIKE ") : QStringLiteral(" LIKE ")) + SqlStrLiteral(Pattern) +
         QStringLiteral(" ESCAPE '\\'");
}

// ---- Conditions ----

void AppendAndCond(QString& Where, const QString& Cond) {
  if (Cond.isEmpty()) return;
  // Cond is joined as it stands: one with OR at its top level must already be in parentheses, as
  // AND binds tighter.
  Where = Where.isEmpty() ? Cond : Where + QStringLiteral(" AND ") + Cond;
}

QString SqlDateRangeCond(const QString& Field, TDateTime DateFrom, TDateTime DateTo) {
  const bool hasFrom = !DateFrom.IsZero(), hasTo = !DateTo.IsZero();
  if (!hasFrom && !hasTo) return {};
  // An open end becomes NULL here, but the branches below never put that literal into the
  // condition. A date out of range raises at this point.
  const QString from = SqlDateLiteral(DateFrom), to = SqlDateLiteral(DateTo);
  if (!hasTo) return Parenthesized(from + QStringLiteral("<=") + Field);
  if (!hasFrom) return Parenthesized(Field + QStringLiteral("<=") + to);
  if (DateFrom == DateTo) return Parenthesized(from + QLatin1Char('=') + Field);
  // Both ends are inclusive and keep their time of day, so a DateTo at midnight admits only the
  // first moment of that day.
  return Parenthesized(from + QStringLiteral("<=") + Field + QStringLiteral(" AND ") + Field + QStringLiteral("<=") + to);
}

QString SqlTextMatchCond(const QString& Field, const QString& Pattern, bool IgnoreCase) {
  // The old server compared text ignoring case whatever the switch said, so both ways do.
  Q_UNUSED(IgnoreCase);
  QString p = amb::TrimBlanks(Pattern).toUpper();
  if (p.isEmpty() || p == QLatin1String("*") || p == QLatin1String("**")) return {};
  const bool lead = p.startsWith(QLatin1Char('*'));
  if (lead) p.remove(0, 1);
  const bool trail = p.endsWith(QLatin1Char('*'));
  if (trail) p.chop(1);
  const QString f = QStringLiteral("UPPER(") + Field + QLatin1Char(')');
  // Asterisks count only at the two ends: ab* becomes a LIKE with 'AB%'. Without them this is
  // plain equality, where % and _ are ordinary characters.
  if (!lead && !trail) return Parenthesized(f + QStringLiteral(" = ") + SqlStrLiteral(p));
  const QString pattern = (lead ? QStringLiteral("%") : QString()) + SqlLikeEscape(p, TLikeMode::Pattern) +
                          (trail ? QStringLiteral("%") : QString());
  return Parenthesized(SqlLikeCond(f, pattern));
}

// Each value gets its own parenthesised group and the groups are joined by OR. With both masks %
// and both flags off, the value ab* gives only F ILIKE 'ab%', and c gives only
// upper(F)=upper('c'). An asterisk switches wildcards on for its own value alone.
QString SqlMatchListCond(const QString& Alias, const QString& Field, const QString& Values, const QString& Delim,
                         const QString& LeftMask, const QString& RightMask, bool LeftWild, bool RightWild, int MaxLen) {
  if (Field.isEmpty()) return {};
  const QString f = Alias.isEmpty() ? Field : Alias + QLatin1Char('.') + Field;
  QStringList values;
  if (Delim.isEmpty()) values << Values;
  else SplitToStrings(Values, values, Delim);
  const QString percent = QStringLiteral("%");
  QStringList conds;
  for (QString v : values) {
    bool wildL = LeftWild, wildR = RightWild;
    if (v.startsWith(QLatin1Char('*'))) {
      v.remove(0, 1);
      wildL = true;
    }
    if (v.endsWith(QLatin1Char('*'))) {
      v.chop(1);
      wildR = true;
    }
    // A lone asterisk is empty by now and adds nothing. If no value is left, the result is empty
    // and restricts nothing.
    if (v.isEmpty()) continue;
    // Cut after the asterisks are gone and before escaping and masks, so MaxLen counts characters
    // of the value alone.
    if (MaxLen > 0) v.truncate(MaxLen);
    // An empty mask switches its side off even when the value had an asterisk there.
    if (LeftMask.isEmpty()) wildL = false;
    if (RightMask.isEmpty()) wildR = false;
    // The value is typed by the user: its % and _ stay wildcards, as they were on the old server.
    const QString esc = SqlLikeEscape(v, TLikeMode::Pattern);
    QString eq = Parenthesized(QStringLiteral("upper(") + f + QStringLiteral(")=upper(") + SqlStrLiteral(v) + QLatin1Char(')'));
    QString likeL = wildL ? Parenthesized(SqlLikeCond(f, LeftMask + esc, true)) : QString();
    QString likeR = wildR ? Parenthesized(SqlLikeCond(f, esc + RightMask, true)) : QString();
    const QString likeLR = wildL && wildR ? Parenthesized(SqlLikeCond(f, LeftMask + esc + RightMask, true)) : QString();
    // A % also matches no characters, so the LIKE already covers the equal value.
    if ((wildL && LeftMask == percent) || (wildR && RightMask == percent)) eq.clear();
    // With % on both sides the two-sided pattern covers the one-sided ones too. At least one part
    // is left in every case, so the parentheses below are never empty.
    if (LeftMask == percent && RightMask == percent && wildL && wildR) likeL.clear(), likeR.clear();
    QStringList parts;
    for (const QString& part : {eq, likeL, likeR, likeLR})
      if (!part.isEmpty()) parts << part;
    conds << Parenthesized(parts.join(QStringLiteral(" OR ")));
  }
  const QString all = conds.join(QStringLiteral(" OR "));
  return conds.size() > 1 ? Parenthesized(all) : all;
}

QString SqlEqOrInList(const QStringList& List) { return EqOrIn(List, QStringLiteral("=")); }

QString SqlEqOrInDelimited(const QString& Values, const QString& Delim) {
  const QString delim = Delim.isEmpty() ? QStringLiteral(",") : Delim;
  if (Values.isEmpty()) return {};
  // Text without the delimiter is one value and gets "="; a,b, becomes IN ('a','b','').
  if (!Values.contains(delim)) return QLatin1Char('=') + SqlStrLiteral(Values);
  // Every piece between delimiters is a value, empty ones and a trailing one included.
  return QStringLiteral(" IN (") + QuotedList(Values.split(delim)) + QLatin1Char(')');
}

QString SqlEqOrInTrimmedTokens(const QString& Text, QChar DelimChar) {
  QStringList parts;
  for (const QString& part : Text.split(DelimChar)) {
    const QString t = amb::TrimBlanks(part);
    // Unlike in SqlEqOrInDelimited, empty tokens drop out: "a, ,b" gives IN ('a','b'), and text
    // with no token at all gives an empty string.
    if (!t.isEmpty()) parts << t;
  }
  return EqOrIn(parts, QStringLiteral(" ="));
}

// ---- Expressions ----

QString SqlLeftJoin(const QString& TableAndAlias, const QString& OnCond) {
  return QStringLiteral("LEFT OUTER JOIN ") + TableAndAlias + QStringLiteral(" ON ") + OnCond;
}

QString SqlLeftJoinAllRef(const QString& Alias, const QString& CodeSprExpr, const QString& CodeExpr) {
  // Without an alias the columns go unqualified, so their names must be unambiguous in the whole
  // query.
  const QString p = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  return QStringLiteral("LEFT OUTER JOIN AllRef") + (Alias.isEmpty() ? QString() : QLatin1Char(' ') + Alias) +
         QStringLiteral(" ON ") + p + QStringLiteral("CodeSpr=") + CodeSprExpr + QStringLiteral(" AND ") + p +
         QStringLiteral("Code=") + CodeExpr;
}

QString SqlLeftJoinReference(const QString& Alias, const QString& CodeExpr) {
  const QString p = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  return QStringLiteral("LEFT OUTER JOIN Reference") + (Alias.isEmpty() ? QString() : QLatin1Char(' ') + Alias) +
         QStringLiteral(" ON ") + p + QStringLiteral("Code=") + CodeExpr;
}

QString SqlUpdateNameFromReference(const QString& Table, const QString& Field, const QString& CodeExpr) {
  // Rows whose code has no match in reference keep their old value, as UPDATE ... FROM changes
  // joined rows only.
  return QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + Field +
         QStringLiteral("=Ref.Name FROM reference Ref WHERE Ref.Code=") + CodeExpr;
}

QString SqlMoneyTextExpr(const QString& Expr) {
  // to_char's own separators would follow the server's locale: the template's literal ones are
  // swapped for ours.
  return QStringLiteral("replace(replace(to_char(") + Expr + QStringLiteral(",'FM999,999,999,999,990.00'),',',chr(160)),'.',',')");
}

QString SqlRightAlignExpr(const QString& Expr, int Width) {
  // With width 5 the value 42 becomes three blanks and 42, while 1234567 loses its left part and
  // becomes 34567. A negative width is raised to 0, because RIGHT gives a negative count another
  // meaning.
  const int w = qMax(Width, 0);
  return QStringLiteral("RIGHT(") + SqlStrLiteral(QString(w, QLatin1Char(' '))) + QStringLiteral("||RTRIM(CAST(") + Expr +
         QStringLiteral(" AS TEXT)),") + QString::number(w) + QLatin1Char(')');
}

QString SqlPersonNameExpr(const QString& Prefix) {
  // Family has no COALESCE, so a NULL there makes the whole name NULL. The other two parts become
  // empty, and the blanks between the parts stay.
  return QStringLiteral("RTRIM(") + Prefix + QStringLiteral("Family)||' '||RTRIM(COALESCE(") + Prefix +
         QStringLiteral("Name,''))||' '||RTRIM(COALESCE(") + Prefix + QStringLiteral("Patronymic,''))");
}

QString SqlIsNullExpr(TFieldType FieldType, const QString& Expr) {
  if (IsNumericFieldType(FieldType)) return QStringLiteral("COALESCE(") + Expr + QStringLiteral(",0)");
  // A uuid column takes no '' as a value: compare its text instead.
  if (FieldType == ftGuid) return QStringLiteral("COALESCE(CAST(") + Expr + QStringLiteral(" AS TEXT),'')");
  // The ftGuid test has to come before this one, because IsStringFieldType is true for ftGuid too.
  if (IsStringFieldType(FieldType)) return QStringLiteral("COALESCE(") + Expr + QStringLiteral(",'')");
  if (IsDateFieldType(FieldType)) return QStringLiteral("COALESCE(") + Expr + QStringLiteral(",TIMESTAMP '1900-01-01')");
  return Expr;
}

QString QuoteSqlIdent(const QString& Name, int Style) {
  Q_UNUSED(Style);
  if (Name.isEmpty()) return {};
  RefuseNul(Name);
  // PostgreSQL folds unquoted names to lower case, so a quoted name must be lowered to find the
  // same object: MyTable becomes "mytable".
  QString n = Name.toLower();
  n.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

QString SqlObjectPrefix(const QString& Name, const QString& DefaultName, int Style) {
  if (Name.isEmpty() || Name.compare(DefaultName, Qt::CaseInsensitive) == 0) return {};
  return QuoteSqlIdent(Name, Style) + QLatin1Char('.');
}

QString SqlExecViaSpSqlExec(const QString& Prefix, const QString& Sql) {
  // An empty prefix means the current server and returns the statement unchanged; any other raises
  // instead of running the statement in the wrong place.
  if (Prefix.isEmpty()) return Sql;
  throw EAmbError(QStringLiteral("Выполнение SQL на другом сервере (%1) не поддерживается").arg(Prefix));
}

QString SqlMonthCaseExpr(const QString& Expr, int FirstValue, bool UpperFirst, bool Short) {
  QStringList lines{QStringLiteral("CASE ") + Expr};
  for (int i = 1; i <= 12; ++i) {
    const QString name = Short ? ShortMonthName(i) : MonthNameNominative(i);
    const QString first = UpperFirst ? name.left(1).toUpper() : name.left(1).toLower();
    // FirstValue is the number that stands for January: with 0, December is 11. There is no ELSE,
    // so other values give NULL.
    lines << QStringLiteral("WHEN ") + QString::number(FirstValue + i - 1) + QStringLiteral(" THEN ") +
                 SqlStrLiteral(first + name.mid(1));
  }
  lines << QStringLiteral("END");
  return lines.join(QLatin1String("\r\n"));
}

QString SqlMonthYearExpr(const QString& Expr, int FirstValue, bool UpperFirst, bool Short) {
  // EXTRACT yields 1 to 12, so only FirstValue 1 gives each date its own month name; 2 would name
  // February dates January. The casts to INT print the year without decimals.
  return QStringLiteral(" (") +
         SqlMonthCaseExpr(QStringLiteral("CAST(EXTRACT(MONTH FROM ") + Expr + QStringLiteral(") AS INT)"), FirstValue,
                          UpperFirst, Short) +
         QStringLiteral(") || ' ' || CAST(EXTRACT(YEAR FROM ") + Expr + QStringLiteral(") AS INT) || '' ");
}

// ---- Field-type classes ----

bool IsStringFieldType(TFieldType T) {
  return T == ftString || T == ftMemo || T == ftFixedChar || T == ftWideString || T == ftGuid;
}

bool IsIntegerFieldType(TFieldType T) {
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftBoolean || T == ftAutoInc || T == ftLargeint;
}

bool IsFloatFieldType(TFieldType T) { return T == ftFloat || T == ftCurrency || T == ftBCD || T == ftFMTBcd; }

bool IsNumericFieldType(TFieldType T) { return IsIntegerFieldType(T) || IsFloatFieldType(T); }

bool IsDateFieldType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }

// ---- Session and errors ----

QString FieldSqlType(TFieldType Type, int Size, int Precision) {
  const QString size = Size > 0 ? QStringLiteral("(%1)").arg(Size) : QString();
  switch (Type) {
    case ftString: case ftWideString: return QStringLiteral("VARCHAR") + size;
    case ftFixedChar: return QStringLiteral("CHAR") + size;
    case ftSmallint: return QStringLiteral("SMALLINT");
    // ftWord goes up to 65535, beyond SMALLINT, and so takes INT.
    case ftInteger: case ftWord: return QStringLiteral("INT");
    case ftBoolean: return QStringLiteral("SMALLINT");
    case ftFloat: return QStringLiteral("FLOAT");
    case ftCurrency: return QStringLiteral("NUMERIC(19,4)");
    case ftBCD: case ftFMTBcd:
      if (Precision <= 0) return QStringLiteral("NUMERIC");
      // For these types Size is the number of decimals, not a length: precision 18 and size 4 give
      // NUMERIC(18,4).
      return QStringLiteral("NUMERIC(%1,%2)").arg(Precision).arg(std::max(Size, 0));
    case ftDate: case ftDateTime: case ftTimeStamp: return QStringLiteral("TIMESTAMP(3)");
    case ftTime: return QStringLiteral("TIME");
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: return QStringLiteral("BYTEA");
    // BY DEFAULT lets an INSERT supply its own number, which ALWAYS would refuse.
    case ftAutoInc: return QStringLiteral("INT GENERATED BY DEFAULT AS IDENTITY");
    case ftMemo: return QStringLiteral("TEXT");
    case ftLargeint: return QStringLiteral("BIGINT");
    case ftGuid: return QStringLiteral("UUID");
    default: return {};
  }
}

void AddSessionSettings(QStringList& Lines) {
  // These lines are only appended; the caller has to run them on the connection before it uses
  // literals from here. The null setting rewrites just "= NULL", so a NULL literal after <> or
  // inside IN still matches nothing.
  Lines << QStringLiteral("SET DateStyle = 'ISO, MDY'") << QStringLiteral("SET transform_null_equals = on")
        << QStringLiteral("SET client_encoding = 'UTF8'")
        // The lists' statements look rows up one by one: compiling a large plan costs the first
        // screen far more than it saves.
        << QStringLiteral("SET jit = off")
        // A lock another session keeps is waited for a minute at most: a session left open over
        // a document stops no one for longer, and the clerk is told why.
        << QStringLiteral("SET lock_timeout = '60s'");
}

int ErrorNumberOf(const std::exception& E, QString& Message) {
  const auto* amb = dynamic_cast<const EAmbError*>(&E);
  // An EAmbError hands over its own QString; the text of other exceptions is read as UTF-8. The
  // returned number is 0 for every error, so callers can tell errors apart only by Message or by
  // type.
  Message = amb ? amb->Message() : QString::fromUtf8(E.what());
  return 0;
}
