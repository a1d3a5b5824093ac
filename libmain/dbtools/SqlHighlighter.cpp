#include "SqlHighlighter.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

namespace {

QSet<QString> WordSet(const char* Words) {
  QSet<QString> set;
  for (const QString& w : QString::fromLatin1(Words).split(QLatin1Char(' '), Qt::SkipEmptyParts)) set.insert(w.toUpper());
  return set;
}

const QSet<QString>& ReservedWords() {
  static const QSet<QString> set = WordSet(
      "ABORT ADD ALL ALTER ANALYZE AND ANY ARRAY AS ASC ASYMMETRIC AUTHORIZATION BEGIN BETWEEN BOTH BY CALL CASCADE "
      "CASE CAST CHECK CHECKPOINT CLOSE CLUSTER COLLATE COLUMN COMMENT COMMIT CONCURRENTLY CONFLICT CONSTRAINT COPY "
      "CREATE CROSS CURRENT_DATE CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DEALLOCATE "
      "DECLARE DEFAULT DEFERRABLE DELETE DESC DISCARD DISTINCT DO DOMAIN DROP ELSE END ESCAPE EXCEPT EXECUTE EXISTS "
      "EXPLAIN EXTENSION FALSE FETCH FILTER FOR FOREIGN FROM FULL FUNCTION GRANT GROUP HAVING HOLD IF ILIKE IMMEDIATE "
      "IN INDEX INHERITS INITIALLY INNER INSERT INTERSECT INTO IS ISNULL JOIN KEY LANGUAGE LATERAL LEADING LEFT LIKE "
      "LIMIT LISTEN LOCALTIME LOCALTIMESTAMP LOCK MATERIALIZED MERGE NATURAL NO NOT NOTHING NOTIFY NOTNULL NULL NULLS "
      "OFFSET ON ONLY OR ORDER OUTER OVER OVERLAPS OWNER PARTITION PLACING PREPARE PRIMARY PROCEDURE REASSIGN "
      "RECURSIVE REFERENCES REFRESH REINDEX RELEASE RENAME REPLACE RESET RESTRICT RETURNING REVOKE RIGHT ROLE "
      "ROLLBACK ROWS SAVEPOINT SCHEMA SELECT SEQUENCE SESSION_USER SET SHOW SIMILAR SOME START SYMMETRIC TABLE "
      "TABLESAMPLE TEMP TEMPORARY THEN TO TRAILING TRANSACTION TRIGGER TRUE TRUNCATE UNION UNIQUE UNLISTEN UPDATE "
      "USER USING VACUUM VALUES VARIADIC VIEW WHEN WHERE WINDOW WITH");
  return set;
}

const QSet<QString>& DataTypes() {
  static const QSet<QString> set = WordSet(
      "BIGINT BIGSERIAL BIT BOOL BOOLEAN BPCHAR BYTEA CHAR CHARACTER CIDR DATE DATERANGE DECIMAL DOUBLE "
      "FLOAT FLOAT4 FLOAT8 INET INT INT2 INT4 INT8 INTEGER INTERVAL JSON JSONB MACADDR MONEY NUMERIC "
      "OID PRECISION REAL REGCLASS SERIAL SMALLINT SMALLSERIAL TEXT TIME TIMESTAMP TIMESTAMPTZ "
      "TIMETZ TSQUERY TSVECTOR UUID VARBINARY VARCHAR VARYING XML AMB_BIT AMB_BINARY AMB_VARBINARY");
  return set;
}

const QSet<QString>& Functions() {
  static const QSet<QString> set = WordSet(
      "ABS AGE ARRAY_AGG ARRAY_LENGTH AVG BTRIM CEIL CEILING CHAR_LENGTH COALESCE CONCAT CONCAT_WS COUNT DATE_PART "
      "DATE_TRUNC DECODE DENSE_RANK ENCODE EXTRACT FLOOR FORMAT GEN_RANDOM_UUID GENERATE_SERIES GREATEST INITCAP "
      "LAG LEAD LEAST LEFT LENGTH LOWER LPAD LTRIM MAX MD5 MIN MOD NOW NULLIF PG_ADVISORY_LOCK "
      "PG_ADVISORY_XACT_LOCK PG_BACKEND_PID PG_NOTIFY PG_SLEEP POSITION POWER RANDOM RANK REGEXP_REPLACE REPEAT "
      "REPLACE REVERSE ROUND ROW_NUMBER RPAD RTRIM SETVAL SIGN SPLIT_PART SQRT STRING_AGG STRPOS SUBSTR SUBSTRING "
      "SUM TO_CHAR TO_DATE TO_NUMBER TO_REGCLASS TO_TIMESTAMP TRIM TRUNC UPPER");
  return set;
}

const QSet<QString>& PlWords() {
  static const QSet<QString> set = WordSet(
      "ALIAS CONSTANT CONTINUE DEBUG DIAGNOSTICS ELSIF ELSEIF ERRCODE EXCEPTION EXIT FOREACH GET HINT INFO LOG LOOP "
      "MESSAGE NOTICE OPEN PERFORM QUERY RAISE RETURN RETURNS REVERSE SQLERRM SQLSTATE STRICT WARNING WHILE");
  return set;
}

const QSet<QString>& Exceptions() {
  static const QSet<QString> set = WordSet(
      "ASSERT_FAILURE CHECK_VIOLATION DATA_EXCEPTION DEADLOCK_DETECTED DIVISION_BY_ZERO FOREIGN_KEY_VIOLATION "
      "INSUFFICIENT_PRIVILEGE INVALID_TEXT_REPRESENTATION LOCK_NOT_AVAILABLE NO_DATA_FOUND NOT_NULL_VIOLATION "
      "NUMERIC_VALUE_OUT_OF_RANGE OTHERS QUERY_CANCELED RAISE_EXCEPTION SERIALIZATION_FAILURE TOO_MANY_ROWS "
      "UNDEFINED_TABLE UNIQUE_VIOLATION");
  return set;
}

const QSet<QString>& Packages() {
  static const QSet<QString> set = WordSet("INFORMATION_SCHEMA PG_CATALOG PG_TEMP PG_TOAST PUBLIC");
  return set;
}

const QSet<QString>& ClientWords() {
  static const QSet<QString> set = WordSet("GO");
  return set;
}

// The spans a block's tokens cover, kept for bracket matching.
struct TTokenSpan {
  int Start;
  int Length;
  int Kind;
};

class TBlockTokens : public QTextBlockUserData {
public:
  std::vector<TTokenSpan> Spans;
};

enum TState { stNormal = 0, stComment = 1, stString = 2, stDollar = 3 };

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

}  // namespace

std::vector<TSqlTokenKind> DefaultSqlTokenKinds() {
  std::vector<TSqlTokenKind> kinds(TSqlHighlighter::tkKindCount);
  const char* names[] = {"Comment", "Data Type", "Default Packages", "Exception", "Function", "Identifier", "Number",
                         "PL/SQL Reserved Word", "Reserved Word", "SQL*Plus Command", "Space", "String", "Symbol",
                         "Table Name", "Variable"};
  for (int i = 0; i < TSqlHighlighter::tkKindCount; ++i) kinds[size_t(i)].Name = QString::fromLatin1(names[i]);
  kinds[TSqlHighlighter::tkComment].Foreground = clNavy;
  kinds[TSqlHighlighter::tkNumber].Foreground = clBlue;
  kinds[TSqlHighlighter::tkString].Foreground = clRed;
  for (int k : {TSqlHighlighter::tkComment, TSqlHighlighter::tkException}) kinds[size_t(k)].Style = fsItalic;
  for (int k : {TSqlHighlighter::tkDataType, TSqlHighlighter::tkDefaultPackages, TSqlHighlighter::tkFunction,
                TSqlHighlighter::tkReservedWord, TSqlHighlighter::tkPLSQL, TSqlHighlighter::tkSQLPlus})
    kinds[size_t(k)].Style = fsBold;
  return kinds;
}

TSqlHighlighter::TSqlHighlighter(QTextDocument* Parent) : QSyntaxHighlighter(Parent), FKinds(DefaultSqlTokenKinds()) {}

void TSqlHighlighter::SetKinds(const std::vector<TSqlTokenKind>& Kinds) {
  // Kinds come by name, so a list from another highlighter or an older file fits.
  for (const TSqlTokenKind& k : Kinds) {
    const int i = KindIndex(k.Name);
    if (i >= 0) FKinds[size_t(i)] = k;
  }
  rehighlight();
}

int TSqlHighlighter::KindIndex(const QString& Name) const {
  for (size_t i = 0; i < FKinds.size(); ++i)
    if (FKinds[i].Name.compare(Name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TSqlHighlighter::SetTableNames(const QStringList& Names) {
  FTableNames.clear();
  FTableSet.clear();
  for (const QString& n : Names) {
    const QString t = n.trimmed();
    if (t.isEmpty()) continue;
    FTableNames << t;
    FTableSet.insert(t.toUpper());
  }
  rehighlight();
}

int TSqlHighlighter::KindAt(const QTextBlock& Block, int Position) const {
  const auto* tokens = dynamic_cast<TBlockTokens*>(Block.userData());
  if (!tokens) return -1;
  for (const TTokenSpan& s : tokens->Spans)
    if (Position >= s.Start && Position < s.Start + s.Length) return s.Kind;
  return -1;
}

QTextCharFormat TSqlHighlighter::Format(int Kind) const {
  const TSqlTokenKind& k = FKinds[size_t(Kind)];
  QTextCharFormat f;
  const QColor fore = ColorToQColor(k.Foreground);
  if (fore.isValid()) f.setForeground(fore);
  const QColor back = ColorToQColor(k.Background);
  if (back.isValid()) f.setBackground(back);
  if (k.Style & fsBold) f.setFontWeight(QFont::Bold);
  if (k.Style & fsItalic) f.setFontItalic(true);
  if (k.Style & fsUnderline) f.setFontUnderline(true);
  if (k.Style & fsStrikeOut) f.setFontStrikeOut(true);
  return f;
}

int TSqlHighlighter::WordKind(const QString& Word) const {
  const QString w = Word.toUpper();
  if (FTableSet.contains(w)) return tkTableName;
  if (ReservedWords().contains(w)) return tkReservedWord;
  if (DataTypes().contains(w)) return tkDataType;
  if (Functions().contains(w)) return tkFunction;
  if (PlWords().contains(w)) return tkPLSQL;
  if (Exceptions().contains(w)) return tkException;
  if (Packages().contains(w)) return tkDefaultPackages;
  if (ClientWords().contains(w)) return tkSQLPlus;
  return tkIdentifier;
}

void TSqlHighlighter::highlightBlock(const QString& Text) {
  auto* tokens = new TBlockTokens;
  const int n = int(Text.size());
  int i = 0;
  int state = previousBlockState() < 0 ? stNormal : previousBlockState();
  auto add = [&](int start, int end, int kind) {
    if (end <= start) return;
    tokens->Spans.push_back({start, end - start, kind});
    setFormat(start, end - start, Format(kind));
  };
  // A comment or string left open by the line before.
  if (state == stComment) {
    const int e = int(Text.indexOf(QLatin1String("*/")));
    add(0, e < 0 ? n : e + 2, tkComment);
    i = e < 0 ? n : e + 2;
    if (e >= 0) state = stNormal;
  } else if (state == stString) {
    int j = 0;
    for (; j < n; ++j)
      if (Text[j] == QLatin1Char('\'')) {
        if (j + 1 < n && Text[j + 1] == QLatin1Char('\'')) { ++j; continue; }
        break;
      }
    add(0, j < n ? j + 1 : n, tkString);
    i = j < n ? j + 1 : n;
    if (j < n) state = stNormal;
  } else if (state == stDollar) {
    const int e = int(Text.indexOf(QLatin1String("$$")));
    add(0, e < 0 ? n : e + 2, tkString);
    i = e < 0 ? n : e + 2;
    if (e >= 0) state = stNormal;
  }
  while (i < n && state == stNormal) {
    const QChar c = Text[i];
    if (c.isSpace()) {
      int j = i;
      while (j < n && Text[j].isSpace()) ++j;
      add(i, j, tkSpace);
      i = j;
    } else if (c == QLatin1Char('-') && i + 1 < n && Text[i + 1] == QLatin1Char('-')) {
      add(i, n, tkComment);
      i = n;
    } else if (c == QLatin1Char('/') && i + 1 < n && Text[i + 1] == QLatin1Char('*')) {
      const int e = int(Text.indexOf(QLatin1String("*/"), i + 2));
      add(i, e < 0 ? n : e + 2, tkComment);
      if (e < 0) state = stComment;
      i = e < 0 ? n : e + 2;
    } else if (c == QLatin1Char('\'')) {
      int j = i + 1;
      for (; j < n; ++j)
        if (Text[j] == QLatin1Char('\'')) {
          if (j + 1 < n && Text[j + 1] == QLatin1Char('\'')) { ++j; continue; }
          break;
        }
      add(i, j < n ? j + 1 : n, tkString);
      if (j >= n) state = stString;
      i = j < n ? j + 1 : n;
    } else if (c == QLatin1Char('$') && i + 1 < n && Text[i + 1] == QLatin1Char('$')) {
      const int e = int(Text.indexOf(QLatin1String("$$"), i + 2));
      add(i, e < 0 ? n : e + 2, tkString);
      if (e < 0) state = stDollar;
      i = e < 0 ? n : e + 2;
    } else if (c == QLatin1Char('"')) {
      int j = int(Text.indexOf(QLatin1Char('"'), i + 1));
      j = j < 0 ? n : j + 1;
      add(i, j, tkIdentifier);
      i = j;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && Text[i + 1].isDigit())) {
      int j = i;
      while (j < n && (Text[j].isDigit() || Text[j] == QLatin1Char('.'))) ++j;
      if (j < n && (Text[j] == QLatin1Char('e') || Text[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < n && (Text[k] == QLatin1Char('+') || Text[k] == QLatin1Char('-'))) ++k;
        if (k < n && Text[k].isDigit()) {
          j = k;
          while (j < n && Text[j].isDigit()) ++j;
        }
      }
      add(i, j, tkNumber);
      i = j;
    } else if ((c == QLatin1Char('@') || c == QLatin1Char(':') || c == QLatin1Char('$')) && i + 1 < n &&
               (IsWordChar(Text[i + 1]) || Text[i + 1] == QLatin1Char('@')) &&
               !(c == QLatin1Char(':') && i > 0 && Text[i - 1] == QLatin1Char(':'))) {
      // @variables, :parameters, $1 placeholders.
      int j = i + 1;
      while (j < n && (IsWordChar(Text[j]) || Text[j] == QLatin1Char('@'))) ++j;
      add(i, j, tkVariable);
      i = j;
    } else if (IsWordStart(c) || c == QLatin1Char('#')) {
      int j = i + 1;
      while (j < n && IsWordChar(Text[j])) ++j;
      add(i, j, WordKind(Text.mid(i, j - i)));
      i = j;
    } else {
      add(i, i + 1, tkSymbol);
      ++i;
    }
  }
  setCurrentBlockState(state);
  setCurrentBlockUserData(tokens);
}
