/*
 * Walks SQL text to answer questions about its code without being misled by quoted text or
 * comments. WalkCode drives each pass: SkipNonCode finds where a quoted or commented part ends,
 * the Skipped callback receives that part whole, and the Code callback handles one position and
 * says where to go on. ConvertNamedParams and MaskLiterals rebuild the text this way,
 * SteersTransaction looks at the first word of each statement, and IsCursorSelect judges the token
 * list that Tokens builds. No state outlives a call.
 */
#include "SqlScan.h"
#include <QtCore/QList>
#include <algorithm>

namespace SqlScan {

namespace {

bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Index just past a quoted or commented part starting at i, or i when none starts there.
qsizetype SkipNonCode(const QString& s, qsizetype i) {
  const qsizetype n = s.size();
  const QChar c = s[i];
  if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
    qsizetype j = i + 1;
    while (j < n) {
      if (s[j] == c) {
        // A doubled quote is a quote inside the text, so 'it''s' is passed over as one part of 7
        // characters.
        if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
        return j + 1;
      }
      ++j;
    }
    return n;
  }
  if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
    const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
    return e < 0 ? n : e + 1;
  }
  if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
    // PostgreSQL block comments nest: the part ends only when each opening mark has met its
    // closing one, and an unclosed comment runs to the end of the text.
    int depth = 0;
    qsizetype j = i;
    while (j < n) {
      if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) { ++depth; j += 2; continue; }
      if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
        j += 2;
        if (--depth == 0) return j;
        continue;
      }
      ++j;
    }
    return n;
  }
  // After an identifier character the dollar belongs to the name, as in a$b$c, and opens no quote.
  if (c == QLatin1Char('$') && (i == 0 || !IsIdentChar(s[i - 1]))) {
    // $tag$ ... $tag$
    qsizetype j = i + 1;
    while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')) && !(j == i + 1 && s[j].isDigit())) ++j;
    // A tag may be empty but cannot start with a digit, so $$ opens a quote while the parameter $1
    // is left as code.
    if (j < n && s[j] == QLatin1Char('$')) {
      const QString tag = s.mid(i, j - i + 1);
      const qsizetype e = s.indexOf(tag, j + 1);
      return e < 0 ? n : e + tag.size();
    }
  }
  return i;
}

// Walks s from its start: each quoted or commented part goes to Skipped(from, to) and is passed
// over; at code Code(i) answers where the walk goes on (n, the text's size, ends it).
template <class TSkipped, class TCode>
void WalkCode(const QString& s, TSkipped Skipped, TCode Code) {
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const qsizetype skip = SkipNonCode(s, i);
    if (skip != i) {
      Skipped(i, skip);
      i = skip;
      continue;
    }
    // Code must answer with a position beyond i, or the walk never ends.
    i = Code(i);
  }
}

struct TToken {
  QString Word;  // upper-cased keyword or identifier; empty for punctuation
  QChar Punct;
  int Depth;
};

QList<TToken> Tokens(const QString& s) {
  QList<TToken> out;
  int depth = 0;
  const qsizetype n = s.size();
  // Quoted text and comments leave a token whose Word is a lone quote: it equals no keyword, yet
  // still counts as something standing after a semicolon.
  WalkCode(
      s, [&](qsizetype, qsizetype) { out.append({QStringLiteral("'"), QChar(), depth}); },
      [&](qsizetype i) {
        const QChar c = s[i];
        if (c.isSpace()) return i + 1;
        if (IsIdentStart(c)) {
          qsizetype j = i + 1;
          while (j < n && IsIdentChar(s[j])) ++j;
          out.append({s.mid(i, j - i).toUpper(), QChar(), depth});
          return j;
        }
        // Both parentheses carry the depth of what they enclose: in (SELECT 1) every token has
        // depth 1.
        if (c == QLatin1Char('(')) ++depth;
        out.append({QString(), c, depth});
        if (c == QLatin1Char(')')) --depth;
        return i + 1;
      });
  return out;
}

}  // namespace

QString ConvertNamedParams(const QString& sql, QStringList& names) {
  names.clear();
  QString out;
  out.reserve(sql.size());
  const qsizetype n = sql.size();
  WalkCode(
      sql, [&](qsizetype From, qsizetype To) { out += QStringView(sql).mid(From, To - From); },
      [&](qsizetype i) {
        const QChar c = sql[i];
        if (c == QLatin1Char(':')) {
          // Both colons are copied at once, so the second one in a::int is not taken for the start
          // of a parameter named int.
          if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            out += QLatin1String("::");
            return i + 2;
          }
          // A colon right after a name or a digit starts no parameter, as in the array slice
          // a[1:n].
          if (i + 1 < n && IsIdentStart(sql[i + 1]) && (i == 0 || !IsIdentChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype idx = -1;
            // The first spelling is the one kept: :Id, :n and :ID become $1, $2 and $1, with the
            // names Id and n.
            for (qsizetype k = 0; k < names.size(); ++k)
              if (names[k].compare(name, Qt::CaseInsensitive) == 0) idx = k;
            if (idx < 0) {
              names << name;
              idx = names.size() - 1;
            }
            out += QLatin1Char('$') + QString::number(idx + 1);
            return j;
          }
        }
        out += c;
        return i + 1;
      });
  return out;
}

// Only the first word of a statement is compared, so an END that closes a CASE does not count,
// while any statement that begins with PREPARE does.
bool SteersTransaction(const QString& sql) {
  static const char* const kWords[] = {"BEGIN", "START", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE", "PREPARE"};
  bool statementStart = true;
  bool steers = false;
  const qsizetype n = sql.size();
  WalkCode(
      sql, [&](qsizetype, qsizetype) { statementStart = false; },
      [&](qsizetype i) {
        const QChar c = sql[i];
        if (c == QLatin1Char(';')) {
          statementStart = true;
          return i + 1;
        }
        qsizetype next = i + 1;
        if (statementStart && IsIdentStart(c)) {
          while (next < n && IsIdentChar(sql[next])) ++next;
          const QStringView word = QStringView(sql).mid(i, next - i);
          for (const char* w : kWords)
            if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) steers = true;
          if (steers) return n;
        }
        if (!c.isSpace() && c != QLatin1Char('(')) statementStart = false;
        return next;
      });
  return steers;
}

QString MaskLiterals(const QString& sql, QStringList* values) {
  QString out;
  out.reserve(sql.size());
  WalkCode(
      sql,
      [&](qsizetype i, qsizetype skip) {
        const QChar c = sql[i];
        // Quoted names and comments stay; quotes and dollar quotes are values.
        const bool literal = c == QLatin1Char('\'') || c == QLatin1Char('$');
        if (!literal) {
          out += QStringView(sql).mid(i, skip - i);
          return;
        }
        if (values) {
          QString body;
          if (c == QLatin1Char('\'')) {
            body = sql.mid(i + 1, skip - i - 1);
            if (body.endsWith(QLatin1Char('\''))) body.chop(1);
            body.replace(QLatin1String("''"), QLatin1String("'"));
          } else {
            const qsizetype tagEnd = sql.indexOf(QLatin1Char('$'), i + 1);
            const qsizetype tagLen = tagEnd - i + 1;
            // For $a$x$a$ the tag is 3 long and the part 7, which leaves 7 - 2 - 1 - 3 = 1
            // character of body. An unclosed quote can make the length negative, which mid would
            // take as all the rest, hence the max.
            body = sql.mid(tagEnd + 1, std::max<qsizetype>(0, skip - tagEnd - 1 - tagLen));
          }
          *values << body;
        }
        out += QLatin1String("'***'");
      },
      [&](qsizetype i) {
        out += sql[i];
        return i + 1;
      });
  return out;
}

bool IsCursorSelect(const QString& sql) {
  const QList<TToken> t = Tokens(sql);
  // Leading parentheses may wrap the statement.
  qsizetype first = 0;
  while (first < t.size() && t[first].Punct == QLatin1Char('(')) ++first;
  if (first >= t.size()) return false;
  const QString head = t[first].Word;
  if (head != QLatin1String("SELECT") && head != QLatin1String("WITH") && head != QLatin1String("VALUES")) return false;
  // Closing semicolons are allowed, but only more semicolons may follow them.
  bool sawSemicolon = false;
  for (qsizetype k = first; k < t.size(); ++k) {
    const TToken& tok = t[k];
    if (tok.Punct == QLatin1Char(';')) {
      sawSemicolon = true;
      continue;
    }
    if (sawSemicolon) return false;  // a second statement
    if (tok.Word.isEmpty()) continue;
    // Data-modifying statements inside WITH (at any depth) cannot be a cursor.
    if (head == QLatin1String("WITH") &&
        (tok.Word == QLatin1String("INSERT") || tok.Word == QLatin1String("UPDATE") || tok.Word == QLatin1String("DELETE") ||
         tok.Word == QLatin1String("MERGE")))
      return false;
    // The top level is the depth of the first word, not 0, because the statement may be wrapped:
    // in (SELECT a INTO t) both SELECT and INTO have depth 1.
    if (tok.Depth == t[first].Depth) {
      if (tok.Word == QLatin1String("INTO")) return false;
      if (tok.Word == QLatin1String("FOR") && k + 1 < t.size() &&
          (t[k + 1].Word == QLatin1String("UPDATE") || t[k + 1].Word == QLatin1String("SHARE") ||
           t[k + 1].Word == QLatin1String("NO") || t[k + 1].Word == QLatin1String("KEY")))
        return false;
    }
  }
  return true;
}

}  // namespace SqlScan
