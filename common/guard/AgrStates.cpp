/*
 * Packs and unpacks the three 2-bit states and builds the texts and SQL over them, so that the
 * program and the server read one integer by the same masks. The SQL builders only return text and
 * run nothing. The CASE functions nest into one another up to the effective state, and the
 * state-set codes are split by mask into conditions that the counted-lines rule reuses. Column
 * expressions are pasted in as given, so they must be valid SQL where the result is used.
 */
#include "AgrStates.h"

#include "SqlUtils.h"

#include <QtCore/QStringList>

namespace {

// Indexed by the 2-bit state, so the order must stay 0 to 3. The SQL CASE texts and ShortStateText
// both read it, and Quoted does no range check of its own.
const char* const kShortTexts[] = {"предв.", "охр.", "приост.", "расторг."};

int MaskOfCode(int Code) { return Code >= 1 && Code <= 4 ? 3 : Code >= 5 && Code <= 8 ? 12 : Code >= 9 && Code <= 12 ? 48 : 0; }

// Meant for codes 1 to 12; AppendMaskConditions checks the mask first. Code 7 has mask 12 and
// shift 2, so (7-1)%4=2 becomes 8, the suspended object value.
int ValueOfCode(int Code) {
  const int mask = MaskOfCode(Code);
  const int shift = mask == 3 ? 0 : mask == 12 ? 2 : 4;
  return ((Code - 1) % 4) << shift;
}

QString Quoted(int State) { return QLatin1Char('\'') + QString::fromUtf8(kShortTexts[State]) + QLatin1Char('\''); }

// CASE over (F & Mask): the suspended, guarded and terminated values, else preliminary.
QString MaskedCaseSql(const QString& F, int Mask, int Shift) {
  const QString e = QStringLiteral("((%1) & %2)").arg(F).arg(Mask);
  QStringList l;
  l << QStringLiteral("CASE") << QStringLiteral("WHEN %1=%2 THEN %3").arg(e).arg(2 << Shift).arg(Quoted(2))
    << QStringLiteral("WHEN %1=%2 THEN %3").arg(e).arg(1 << Shift).arg(Quoted(1))
    << QStringLiteral("WHEN %1=%2 THEN %3").arg(e).arg(3 << Shift).arg(Quoted(3)) << QStringLiteral("ELSE %1 END").arg(Quoted(0));
  return l.join(QLatin1Char('\n'));
}

// Codes are grouped by mask, one condition per level that has any. With In, {1,2,5,6} gives (F&3)
// IN (0,1) and (F&12) IN (0,4): alternatives within a level, but every level named must match. A
// code outside 1..12 has mask 0 and falls into no group. A NULL field satisfies neither form.
void AppendMaskConditions(QString& Where, const QString& Field, const std::vector<int>& Codes, bool In) {
  for (int mask : {3, 12, 48}) {
    QStringList values;
    for (int c : Codes)
      if (MaskOfCode(c) == mask) values << QString::number(ValueOfCode(c));
    if (values.isEmpty()) continue;
    const QString e = QStringLiteral("(%1&%2)").arg(Field).arg(mask);
    if (In)
      AppendAndCond(Where, values.size() == 1 ? e + QLatin1Char('=') + values.first()
                                              : e + QStringLiteral(" IN (") + values.join(QLatin1Char(',')) + QLatin1Char(')'));
    else
      AppendAndCond(Where, values.size() == 1 ? e + QStringLiteral("<>") + values.first()
                                              : QStringLiteral("(NOT (%1 IN (%2)))").arg(e, values.join(QLatin1Char(','))));
  }
}

}  // namespace

// Each argument is cut to its two low bits, so an out-of-range state cannot spill into a
// neighbour's bits. PackState(2, 1, 1) is 32+4+1=37.
int PackState(int Contract, int Object, int Line) { return ((Contract & 3) << 4) | ((Object & 3) << 2) | (Line & 3); }
int ContractStateBits(int State) { return (State & 3) << 4; }
int ObjectStateBits(int State) { return (State & 3) << 2; }
int LineStateBits(int State) { return State & 3; }
int ContractStateOf(int Packed) { return (Packed >> 4) & 3; }
int ObjectStateOf(int Packed) { return (Packed >> 2) & 3; }
int LineStateOf(int Packed) { return Packed & 3; }

QString ContractStateText(int Value) {
  switch (Value) {
    case 0: return QStringLiteral("Предварит.");
    case 16: return QStringLiteral("На охране");
    case 32: return QStringLiteral("Приостан.");
    case 48: return QStringLiteral("Снят.");
    default: return QString();
  }
}

// Object values are the contract values divided by 4, so 8 is looked up as 32 and the two levels
// share one set of texts.
QString ObjectStateText(int Value) { return Value % 4 == 0 && Value >= 0 && Value <= 12 ? ContractStateText(Value * 4) : QString(); }

QString ShortStateText(int State) { return State >= 0 && State <= 3 ? QString::fromUtf8(kShortTexts[State]) : QString(); }

QString AgrOperationName(int Code) {
  switch (Code) {
    case 0: return QStringLiteral("Взять ") + QStringLiteral("Под охрану").toLower();
    case 1: return QStringLiteral("Возобновить");
    case 2: return QStringLiteral("Приостановить");
    case 3: return QStringLiteral("Расторгнуть");
    case 4: return QStringLiteral("Переподписать");
    default: return QString();
  }
}

QString StepOperText(int Code) {
  switch (Code) {
    case 0: return QStringLiteral("Не изм.");
    case 1: return QStringLiteral("Принят под охр.");
    case 2: return QStringLiteral("Изм.сост.");
    case 3: return QStringLiteral("Нов.перечень");
    case 4: return QStringLiteral("Снят");
    default: return QString();
  }
}

// The contract decides first, then the object, and the line only when both are guarded. 21 (1, 1,
// 1) gives 1, 25 (1, 2, 1) gives 2 because the object is suspended, and 35 (2, 0, 3) gives 3
// because a terminated line stays terminated under a suspended contract.
int EffectiveLineState(int Packed) {
  const int c = ContractStateOf(Packed), o = ObjectStateOf(Packed), l = LineStateOf(Packed);
  // A suspended contract or object shows its guarded lines as suspended too.
  const auto underSuspended = [l] { return l == 1 || l == 2 ? 2 : l; };
  if (c == 0 || c == 3) return c;
  if (c == 2) return underSuspended();
  if (o == 0 || o == 3) return o;
  if (o == 2) return underSuspended();
  return l;
}

QString AgrStateCaseSql(const QString& F) { return MaskedCaseSql(F, 48, 4); }
QString ObjectStateCaseSql(const QString& F) { return MaskedCaseSql(F, 12, 2); }
QString LineStateCaseSql(const QString& F) { return MaskedCaseSql(F, 3, 0); }

// Shows the higher of the two states: the contract bits divided by 4 are on the object's scale.
// For 24 (contract 16, object 8) 8>4 holds and the object's text is taken. On a tie both texts are
// the same.
QString ObjectOrContractStateCaseSql(const QString& F) {
  return QStringLiteral("CASE WHEN ((%1) & 12)>(((%1) & 48)/4) THEN (%2) ELSE (%3) END")
      .arg(F, ObjectStateCaseSql(F), AgrStateCaseSql(F));
}

QString EffectiveStateCaseSql(const QString& F) {
  return QStringLiteral(
             "CASE WHEN ((%1) & 3)>((((%1) & 12)/4)&3) THEN (CASE WHEN ((%1) & 3)>((((%1) & 48)/16)&3) THEN (%2) ELSE (%3) END) "
             "ELSE (%4) END")
      .arg(F, LineStateCaseSql(F), AgrStateCaseSql(F), ObjectOrContractStateCaseSql(F));
}

// The texts come from StepOperText, so a list filled by the server and one filled by the program
// agree; a code without a text gives an empty string.
QString StepOperCaseSql(const QString& F) {
  QStringList l;
  l << QStringLiteral("CASE ") + F;
  for (int code = 0; code <= 4; ++code) l << QStringLiteral("WHEN %1 THEN %2").arg(code).arg(SqlStrLiteral(StepOperText(code)));
  l << QStringLiteral("ELSE '' END");
  return l.join(QLatin1Char('\n'));
}

// Prefix goes before CASE on the first line, which leaves room for a separator in a growing select
// list. There is no ELSE, so a code outside 0..4 gives NULL.
void HstOperCaseSql(QStringList& Lines, const QString& Prefix, const QString& Field) {
  static const char* const kTexts[5] = {"Вз.под охр.", "Возобновлен", "Приостановл.", "Расторгнут", "Нов.перечень"};
  Lines << Prefix + QStringLiteral("CASE ") + Field;
  for (int code = 0; code < 5; ++code)
    Lines << QStringLiteral("WHEN %1 THEN %2").arg(code).arg(SqlStrLiteral(QString::fromUtf8(kTexts[code])));
  Lines << QStringLiteral("END");
}

QString StateSetCondition(const QString& Field, const std::vector<int>& InCodes, const std::vector<int>& NotInCodes) {
  QString where;
  AppendMaskConditions(where, Field, InCodes, true);
  AppendMaskConditions(where, Field, NotInCodes, false);
  return where;
}

// An ordinary line counts when both its own state and its object's are preliminary or guarded; the
// contract state is not looked at. A line with ClcAlways set also counts while suspended, and
// drops out only when the line, object or contract is terminated. A NULL ClcAlways means an
// ordinary line.
QString CountedLinesCondition(const QString& Prefix) {
  const QString p = Prefix.isEmpty() ? QString() : Prefix + QLatin1Char('.');
  QStringList l;
  l << QStringLiteral("(") << QStringLiteral("(COALESCE(%1ClcAlways,0)=0 AND ").arg(p) + StateSetCondition(p + QStringLiteral("SqnStat"), {1, 2, 5, 6}, {})
    << QStringLiteral(")") << QStringLiteral("OR")
    << QStringLiteral("(COALESCE(%1ClcAlways,0)<>0 AND ").arg(p) + StateSetCondition(p + QStringLiteral("SqnStat"), {}, {4, 8, 12})
    << QStringLiteral(")") << QStringLiteral(")");
  return l.join(QLatin1Char('\n'));
}

QString ObjectStateTermsSql(const std::vector<int>& Values, const QString& AgrStat, const QString& ObjStat, bool Preliminary0) {
  const QString a = QStringLiteral("(") + AgrStat + QStringLiteral(" & 48)");
  const QString o = QStringLiteral("(") + ObjStat + QStringLiteral(" & 12)");
  QStringList terms;
  for (int v : Values) {
    switch (v) {
      case 8:
        terms << QStringLiteral("((%1=32 AND %2<>12) OR (%1<>48 AND %2=8))").arg(a, o);
        break;
      case 4:
        // Both 32 and 48 contain bit 32, so this one test leaves out suspended and terminated
        // contracts together.
        terms << QStringLiteral("((%1 & 32)=0 AND %2=4)").arg(AgrStat, o);
        break;
      case 12:
        terms << QStringLiteral("(%1=48 OR %2=12)").arg(a, o);
        break;
      case 0:
        terms << (Preliminary0 ? QStringLiteral("(%1<>48 AND %2=0)").arg(a, o) : QStringLiteral("(%1=0)").arg(o));
        break;
      // Unknown values add no term; if no term is left, the result is empty and not a pair of bare
      // parentheses.
      default:
        break;
    }
  }
  return terms.isEmpty() ? QString() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}
