/*
 * Turns the text typed into a filter field into an SQL condition and keeps the field's state as
 * key=value lines. BuildSql chooses the column expression and the letter case, cuts the value at
 * the separator and gives each piece to ValueCond, which decides between equality and LIKE; the
 * results are joined with OR. The setters notify through SetIsOn or DoChange, while loading writes
 * the members directly and notifies once at the end.
 */
#include "FltString.h"
#include "DBFlt.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {
// Indexed by TFltStrOption, so the order must follow the enum. These names are written into saved
// settings, so renaming one makes older saves lose that option.
const char* const OptionNames[] = {"UpperCase", "LowerCase", "LeftSubstring", "RightSubstring", "Substring", "Like"};
}

TFltString::TFltString(QObject* Owner) : TFltField(Owner) {}

void TFltString::SetOptions(TFltStrOptions Value) {
  // Conflicting bits are settled by rank: upper case beats lower, and left substring beats right,
  // which beats middle. For example fsoSubLStr with fsoSubMStr leaves only fsoSubLStr.
  if (Value & FltOpt(fsoUpCase)) Value &= ~FltOpt(fsoLoCase);
  if (Value & FltOpt(fsoSubLStr)) Value &= ~(FltOpt(fsoSubRStr) | FltOpt(fsoSubMStr));
  if (Value & FltOpt(fsoSubRStr)) Value &= ~(FltOpt(fsoSubLStr) | FltOpt(fsoSubMStr));
  // Compared after the conflicts are settled, so a request that comes down to the present set does
  // not count as a change.
  const bool changed = Value != FOptions;
  FOptions = Value;
  EnsureOn(changed, 0);
  DoChange();
}

QString TFltString::GetValueText(int) const { return Value; }

void TFltString::SetValueText(int, const QString& Text) {
  const bool changed = Text != Value;
  Value = Text;
  // Empty text switches the field off even if it was empty before. Setting the same non-empty text
  // again leaves the on/off state alone and only notifies.
  if (Text.isEmpty()) SetIsOn(false);
  else if (changed) SetIsOn(true);
  else DoChange();
}

bool TFltString::IsValidKey(int Index, QChar Key) const {
  return Key == QLatin1Char('*') || Key == QLatin1Char(',') || TFltField::IsValidKey(Index, Key);
}

// The old server compared text ignoring case, so a field with neither case option still
// compares in upper case.
QString TFltString::ValueCond(const QString& Column, const QString& Text, bool Upper, bool Lower) const {
  QString t = Text;
  // An empty piece asks for rows with empty text. So "a,,b" gives three conditions, the middle one
  // matching the empty string.
  if (t.isEmpty()) return Column + QStringLiteral("=''");
  // The substring names say where the text sits, so the wildcard goes on the other side:
  // fsoSubLStr turns "ab" into AB%, fsoSubRStr into %AB, and fsoSubMStr into %AB%.
  bool wildL = HasOption(fsoSubMStr) || HasOption(fsoSubRStr);
  bool wildR = HasOption(fsoSubMStr) || HasOption(fsoSubLStr);
  // One star is taken from each end; any further star stays in the text.
  if (t.startsWith(QLatin1Char('*'))) {
    t.remove(0, 1);
    wildL = true;
  }
  if (t.endsWith(QLatin1Char('*'))) {
    t.chop(1);
    wildR = true;
  }
  // Nothing but stars was typed, so there is nothing to compare; the empty result makes BuildSql
  // drop this piece.
  if (t.isEmpty()) return {};
  // Must fold the same way as the UPPER or LOWER that BuildSql puts around the column, otherwise
  // the two sides could never match.
  t = Lower && !Upper ? t.toLower() : t.toUpper();
  if (!wildL && !wildR) return QStringLiteral("((") + Column + QLatin1Char('=') + SqlStrLiteral(t) + QStringLiteral("))");
  // What the user typed is a pattern: % and _ stay wildcards, a backslash is an ordinary letter.
  const QString pattern = (wildL ? QStringLiteral("%") : QString()) + SqlLikeEscape(t, TLikeMode::Pattern) +
                          (wildR ? QStringLiteral("%") : QString());
  return QStringLiteral("((") + SqlLikeCond(Column, pattern) + QStringLiteral("))");
}

QString TFltString::BuildSql() {
  // A numeric text compares a number column by its text, as the old server converted it.
  const QString f = IsNumeric ? QStringLiteral("CAST(") + GetQualifiedColumn() + QStringLiteral(" AS VARCHAR)") : GetQualifiedColumn();
  const bool lower = HasOption(fsoLoCase) && !HasOption(fsoUpCase);
  const QString c = (lower ? QStringLiteral("LOWER(") : QStringLiteral("UPPER(")) + f + QLatin1Char(')');
  const QString sep = GetSeparator();
  // Without a separator the value is used whole, with its outer blanks. With one, blanks are
  // trimmed, and a blank value becomes a test for empty text.
  if (sep.isEmpty() || amb::TrimBlanks(Value).isEmpty())
    return ValueCond(c, sep.isEmpty() ? Value : amb::TrimBlanks(Value), !lower, lower);
  QStringList conds;
  QString piece;
  auto flush = [&] {
    const QString cond = ValueCond(c, amb::TrimBlanks(piece), !lower, lower);
    if (!cond.isEmpty()) conds << QLatin1Char('(') + cond + QLatin1Char(')');
    piece.clear();
  };
  for (QChar ch : Value) {
    // Each character of the separator string cuts by itself, so ";," would split at both. With the
    // default options "ab, *cd" gives the patterns AB% and %CD%.
    if (sep.contains(ch)) flush();
    else piece += ch;
  }
  // The last piece has no separator after it, so it is added here.
  flush();
  if (conds.isEmpty()) return {};
  return QLatin1Char('(') + conds.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

bool TFltString::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  QStringList names;
  // Bit i is written as name i; the loop ends at fsoAstAsLike, which therefore has to stay the
  // last enum member.
  for (int i = 0; i <= int(fsoAstAsLike); ++i)
    if (FOptions & (1u << i)) names << QString::fromLatin1(OptionNames[i]);
  *Strings << QStringLiteral("IsOn=") + (FIsOn ? QStringLiteral("1") : QStringLiteral("0"))
           << QStringLiteral("Value=") + Value << QStringLiteral("Options=") + names.join(QLatin1Char(','));
  return true;
}

bool TFltString::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  QString v;
  // A missing key keeps the member's present value and reports the load as partial.
  if (FindStringsValue(&Strings, QStringLiteral("IsOn"), v)) FIsOn = StateInt(v) != 0;
  else Partial = true;
  if (FindStringsValue(&Strings, QStringLiteral("Value"), v)) Value = v;
  else Partial = true;
  if (FindStringsValue(&Strings, QStringLiteral("Options"), v)) {
    // Built from zero, so options absent from the list are cleared; names that match no entry are
    // skipped.
    TFltStrOptions o = 0;
    for (const QString& n : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
      for (int i = 0; i <= int(fsoAstAsLike); ++i)
        if (n.trimmed().compare(QString::fromLatin1(OptionNames[i]), Qt::CaseInsensitive) == 0) o |= 1u << i;
    FOptions = o;
  } else {
    Partial = true;
  }
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

TFltString* AddFltString(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& Title,
                         const QString& Prefix, const QString& FieldName, TFltStrOptions Options) {
  auto* f = static_cast<TFltString*>(
      CreateFltField(QStringLiteral("TFltString"), Filter, Parent, FieldName, Prefix, Title, Name, Index));
  f->SetOptions(Options | FltOpt(fsoAstAsLike));
  // Comes after SetOptions, which goes through EnsureOn, so that the new field is handed back
  // switched off.
  f->SetIsOn(false);
  return f;
}
