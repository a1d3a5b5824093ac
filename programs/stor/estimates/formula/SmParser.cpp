/*
 * Runs a formula straight from its tokens: no syntax tree is built, and values are computed while
 * the text is read. RunText makes a TRun with its own scanner and locals, reads the declarations
 * and the main block, then copies out the result variables. The reading methods recurse into one
 * another over one scanner, so each must leave it at the token its caller expects. Branches not
 * taken and check-only runs pass through the same code with Suppressed() true, which holds back
 * the effects. Syntax errors end the run, while arithmetic and handler errors become messages and
 * count as 0.
 */
#include "SmParser.h"

#include "TextCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The value 5 follows the scanner's own kinds 0 to 4, so it cannot be mistaken for one of them.
// The others are also character codes: 123 and 125 are { and }, so a token with such a code acts
// as НАЧАЛО or КОНЕЦ.
constexpr std::uint8_t kIf = 63, kThen = 64, kElse = 35, kBegin = 123, kEnd = 125, kRepeat = 5;

const std::vector<TKeyWordDef>& LanguageKeyWords() {
  static const std::vector<TKeyWordDef> words{{QStringLiteral("ЕСЛИ"), kIf},      {QStringLiteral("ТО"), kThen},
                                              {QStringLiteral("ИНАЧЕ"), kElse},   {QStringLiteral("НАЧАЛО"), kBegin},
                                              {QStringLiteral("КОНЕЦ"), kEnd},    {QStringLiteral("ПОВТОРИТЬ"), kRepeat}};
  return words;
}

// The order matters: LevelOf compares codes with opAnd and opOr, so a new operator must stand
// inside its precedence group. The codes run from 242 to 255 and leave no room above them in the
// type.
enum : std::uint8_t {
  opNot = 242, opMul, opDiv, opPow, opAnd, opAdd, opSub, opOr, opEq, opNe, opLt, opGt, opLe, opGe
};

// A lower level binds tighter, and one level is applied from left to right. As ^ shares a level
// with *, 2*3^2 is (2*3)^2 = 36. The operators & and | bind tighter than comparisons, so
// comparisons joined by them need parentheses.
int LevelOf(std::uint8_t op) {
  if (op == opNot) return 1;
  if (op <= opAnd) return 2;
  if (op <= opOr) return 3;
  return 4;
}

const QString kMissingOp = QStringLiteral("Пропущен оператор или \";\"");
const QString kAfterOp = QStringLiteral("После оператора может быть число,переменная,функция или \"(\"");
const QString kExpected = QStringLiteral("Ожидается число,переменная или функция");

QStringList* gMessages = nullptr;

[[noreturn]] void Fail(const QString& Text) { throw ESpSyntaxError(Text); }

// An expression's end: the tokens that close it.
struct TEndSet {
  // B = 0 means that there is no second closing token. It has to be tested because 0 is also
  // tkEnd: without the test, the end of the text would close an expression instead of being an
  // error.
  std::uint8_t A = 0, B = 0;
  bool Has(std::uint8_t T) const { return T == A || (B != 0 && T == B); }
};

struct TItem {
  bool IsOp = false;
  std::uint8_t Op = 0;
  double V = 0;
};

// A result carries at most 15 significant digits, as its decimal text would.
double Through15Digits(double V) {
  // Rounding removes binary noise: 0.1+0.2 is held as 0.30000000000000004 and comes out as 0.3.
  if (!std::isfinite(V)) return V;
  char buf[64];
  const auto w = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::general, 15);
  double r = 0;
  std::from_chars(buf, w.ptr, r);
  return r;
}

// A decimal literal of an expression: a sign, digits with at most one point, an exponent.
bool ParseDecimal(const QString& Text, double& V) {
  QByteArray s = Text.toLatin1();
  qsizetype i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  const qsizetype start = i;
  int digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int exp = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
    if (exp == 0) return false;
  }
  if (i != s.size()) return false;
  QByteArray body = s.mid(start);
  if (body.startsWith('.')) body.prepend('0');
  const auto r = std::from_chars(body.constData(), body.constData() + body.size(), V);
  if (r.ec != std::errc() || !std::isfinite(V)) return false;
  if (neg) V = -V;
  return true;
}

// An integer item of a list: signs, then decimal digits or "$" and hexadecimal digits.
bool ParseListInteger(const QString& Text, qint64& V) {
  qsizetype i = 0;
  bool neg = false;
  // Each minus flips the sign, so "--5" is 5 and "-$1F" is -31. The digits are converted before
  // the sign is applied, and a number too large for qint64 gives false and leaves V alone.
  while (i < Text.size() && (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-'))) {
    if (Text[i] == QLatin1Char('-')) neg = !neg;
    ++i;
  }
  int base = 10;
  if (i < Text.size() && Text[i] == QLatin1Char('$')) base = 16, ++i;
  bool ok = false;
  const qint64 v = Text.mid(i).toLongLong(&ok, base);
  if (!ok) return false;
  V = neg ? -v : v;
  return true;
}

QString Money2(double V) { return QString::number(V, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString ErrorTextOf(const std::exception& E) {
  if (const auto* a = dynamic_cast<const EAmbError*>(&E)) return a->Message();
  return QString::fromUtf8(E.what());
}

}  // namespace

// ---- variables ----

const std::array<QString, 5>& TLocVarList::ResultNames() {
  // RunText copies the results by position, so this order is also the order of FResults.
  static const std::array<QString, 5> names{QStringLiteral("СуммаБазовая"), QStringLiteral("СуммаВсего"), QStringLiteral("СуммаЗарплаты"),
                                            QStringLiteral("СуммаПоМашинам"), QStringLiteral("СуммаЗППоМашинам")};
  return names;
}

// Duplicates are not tested here; Declarations does that before it calls. Each variable has its
// own allocation, so pointers from Find stay valid while the vector grows.
TLocVariable* TLocVarList::Add(const QString& Name) {
  FItems.push_back(std::make_unique<TLocVariable>(Name.toUpper()));
  return FItems.back().get();
}

TLocVariable* TLocVarList::Find(const QString& Name) const {
  for (const auto& v : FItems)
    if (v->Name.compare(Name, Qt::CaseInsensitive) == 0) return v.get();
  return nullptr;
}

void TLocVarList::Reset() {
  FItems.clear();
  for (const QString& n : ResultNames()) Add(n);
}

// The value is stored before OnChange runs, so the handler already sees it. Assigning an equal
// value calls nothing.
void TGlbVariable::SetValue(double V) {
  const bool changed = V != Value;
  Value = V;
  if (changed && System && OnChange) OnChange(*this);
}

TLocVariable* TGlbVarList::Add(const QString& Name) {
  if (Find(Name)) return nullptr;
  FItems.push_back(std::make_unique<TGlbVariable>(Name));
  return FItems.back().get();
}

void TGlbVarList::ResetValues() {
  for (auto& v : FItems) {
    v->Value = 0;
    v->Touched = false;
  }
}

// ---- environment ----

TParseData::TParseData() : FHandlers(SysFuncTable().size()) {}

// Parser and environment point at each other without ownership. Whichever is destroyed first
// clears the other's pointer, so either order works.
TParseData::~TParseData() {
  if (FParser) FParser->FParseData = nullptr;
}

const TSysFuncDef* TParseData::FindFunction(const QString& Name) const {
  const int i = FindSysFunc(Name);
  return i < 0 ? nullptr : &SysFuncTable()[static_cast<size_t>(i)];
}

bool TParseData::BindFunction(const QString& ShortName, TSysFuncHandler Handler) {
  const auto& t = SysFuncTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].Name.compare(ShortName, Qt::CaseInsensitive) == 0) {
      FHandlers[i] = std::move(Handler);
      return true;
    }
  return false;
}

void SetCalcMessages(QStringList* Lines) { gMessages = Lines; }

void AddCalcMessage(const QString& Text) {
  if (gMessages) gMessages->append(Text);
}

// ---- one run ----

struct TSmParser::TRun {
  TSmParser& P;
  TCustomScanner S;
  TLocVarList& Locals;
  std::vector<TSysParamName> ParamNames;
  // A count rather than a flag, so that leaving an inner skipped branch does not turn effects on
  // again inside an outer one.
  int SkipDepth = 0;
  int Depth = 0;

  TRun(TSmParser& Parser, TLocVarList& L) : P(Parser), Locals(L) {}

  bool Suppressed() const { return SkipDepth > 0 || P.CheckOnly; }

  // Counts nesting for the scope it lives in, and the destructor also restores the count when an
  // error unwinds. If the constructor itself throws, no destructor runs, but the run is over by
  // then.
  struct TDeeper {
    TRun& R;
    explicit TDeeper(TRun& Run) : R(Run) {
      if (++R.Depth > kMaxDepth) Fail(QStringLiteral("Слишком глубокая вложенность"));
    }
    ~TDeeper() { --R.Depth; }
  };
  struct TSkip {
    TRun& R;
    bool On;
    TSkip(TRun& Run, bool Suppress) : R(Run), On(Suppress) {
      if (On) ++R.SkipDepth;
    }
    ~TSkip() {
      if (On) --R.SkipDepth;
    }
  };

  // The grammar reads forward through here because the token limit is tested here. A loop reads
  // its body again on each pass, so a huge repeat count ends in a syntax error.
  std::uint8_t Next() {
    if (S.TokensRead() > kMaxTokens) Fail(QStringLiteral("Слишком много повторений"));
    return S.NextToken();
  }

  bool FindParam(const QString& Name, int& Index) const {
    for (const TSysParamName& n : ParamNames)
      if (n.Name.compare(Name, Qt::CaseInsensitive) == 0) {
        Index = n.Index;
        return true;
      }
    return false;
  }
  double ParamValue(int Index) const {
    const TParseData* d = P.FParseData;
    return d && Index >= 0 && Index < 5 ? d->Params[static_cast<size_t>(Index)] : 0;
  }
  TLocVariable* FindVar(const QString& Name) const {
    if (TLocVariable* v = Locals.Find(Name)) return v;
    return P.FGlobals.Find(Name);
  }
  int FindFunc(const QString& Name) const { return FindSysFunc(Name); }

  QString MissingOpText(const TEndSet& End, bool InCondition) const {
    QString t = QStringLiteral("Пропущен оператор или ");
    if (InCondition) return t + QStringLiteral("\"то\"");
    for (char c : {';', ',', ')', ',', '}'})
      if (End.Has(static_cast<std::uint8_t>(c))) t += QStringLiteral("\"") + QLatin1Char(c) + QStringLiteral("\",");
    return t;
  }

  static void MathError(const char* Text) { AddCalcMessage(QStringLiteral("Математическая ошибка: ") + QString::fromUtf8(Text)); }

  static double Apply(std::uint8_t Op, double A, double B) {
    double r = 0;
    switch (Op) {
      case opMul: r = A * B; break;
      case opDiv:
        if (B == 0) {
          MathError("деление на ноль");
          return 0;
        }
        r = A / B;
        break;
      case opPow:
        // The power is computed through a logarithm, so the base must be above zero: 0^2 and
        // (-2)^2 both add a message and give 0. The form !(A > 0) also catches NaN.
        if (!(A > 0)) {
          MathError("недопустимая операция");
          return 0;
        }
        r = std::exp(B * std::log(A));
        break;
      case opAnd:
      case opOr: {
        const double ta = std::trunc(A), tb = std::trunc(B);
        constexpr double kLimit = 9223372036854775808.0;
        // Converting a double outside the qint64 range is undefined, so the range is tested first;
        // 2^63 itself does not fit, hence the strict upper bound. For example, 6.7 & 3.2 becomes 6
        // & 3 = 2.
        if (!(ta >= -kLimit && ta < kLimit && tb >= -kLimit && tb < kLimit)) {
          MathError("недопустимая операция");
          return 0;
        }
        const auto ia = static_cast<qint64>(ta), ib = static_cast<qint64>(tb);
        r = static_cast<double>(Op == opAnd ? (ia & ib) : (ia | ib));
        break;
      }
      case opAdd: r = A + B; break;
      case opSub: r = A - B; break;
      case opEq: r = A == B; break;
      case opNe: r = A != B; break;
      case opLt: r = A < B; break;
      case opGt: r = A > B; break;
      case opLe: r = A <= B; break;
      case opGe: r = A >= B; break;
      default: break;
    }
    if (!std::isfinite(r)) {
      MathError("переполнение");
      return 0;
    }
    return r;
  }

  double Literal(const QString& Text) const {
    double v = 0;
    if (!ParseDecimal(Text, v)) Fail(kExpected);
    return v;
  }

  // Works in two steps: tokens up to a closing one go into a flat list of operands and operators,
  // then the list is reduced level by level. The closing token is consumed; callers that allow two
  // of them look at S.Token to see which one it was.
  double Expression(const TEndSet& End, bool InCondition) {
    TDeeper deeper(*this);
    std::vector<TItem> items;
    auto endsOperand = [&] { return !items.empty() && !items.back().IsOp; };
    auto operand = [&](double V) { items.push_back({false, 0, V}); };
    auto op = [&](std::uint8_t Code) { items.push_back({true, Code, 0}); };
    for (;;) {
      const std::uint8_t t = Next();
      if (End.Has(t)) break;
      switch (t) {
        case tkIdent:
          if (endsOperand()) Fail(kMissingOp);
          operand(Identifier());
          break;
        case tkInteger:
        case tkFloat: {
          QString text = S.TokenText;
          // A number token can carry its sign, so a-2 may arrive as a and "-2". After an operand
          // the sign becomes the operator and is cut from the text; after an operator, as in a*-2,
          // it stays with the number.
          if (endsOperand()) {
            if (text.at(0) != QLatin1Char('+') && text.at(0) != QLatin1Char('-')) Fail(kMissingOp);
            op(text.at(0) == QLatin1Char('+') ? opAdd : opSub);
            text.remove(0, 1);
          }
          operand(Literal(text));
          break;
        }
        case '!':
          if (endsOperand()) Fail(MissingOpText(End, InCondition));
          op(opNot);
          break;
        case '(':
          if (endsOperand()) Fail(kMissingOp);
          // The inner call rounds its own result, so (0.1+0.2)==0.3 gives 1. Without the
          // parentheses the unrounded sum is compared, which gives 0.
          operand(Expression({')', 0}, InCondition));
          break;
        default: {
          if (!items.empty() && items.back().IsOp) Fail(kAfterOp);
          if (items.empty()) Fail(kExpected);
          std::uint8_t code = 0;
          switch (t) {
            case ')': Fail(QStringLiteral("Лишняя \")\""));
            case '=':
              if (Next() != '=') Fail(QStringLiteral("Неверное присваивание"));
              code = opEq;
              break;
            case '<': {
              const std::uint8_t n = Next();
              if (n == '=')
                code = opLe;
              else if (n == '>')
                code = opNe;
              else {
                S.Back();
                code = opLt;
              }
              break;
            }
            case '>':
              if (Next() == '=')
                code = opGe;
              else {
                S.Back();
                code = opGt;
              }
              break;
            case '*': code = opMul; break;
            case '/': code = opDiv; break;
            case '^': code = opPow; break;
            case '&': code = opAnd; break;
            case '+': code = opAdd; break;
            case '-': code = opSub; break;
            case '|': code = opOr; break;
            default: Fail(MissingOpText(End, InCondition));
          }
          op(code);
          break;
        }
      }
    }
    // No operator is applied while suppressed, so a division by zero in a branch not taken adds no
    // message.
    if (Suppressed()) return 0;
    if (items.empty()) Fail(kExpected);
    // Negations bind tightest, the innermost first ("!!a" is a double negation).
    for (size_t i = items.size(); i-- > 0;) {
      // Going from right to left, the operand of a "!" is already reduced when its turn comes. For
      // !!5 the list goes from ! ! 5 to ! 0 and then to 1.
      if (!items[i].IsOp || items[i].Op != opNot) continue;
      if (i + 1 >= items.size() || items[i + 1].IsOp) Fail(kExpected);
      items[i] = {false, 0, items[i + 1].V == 0 ? 1.0 : 0.0};
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    // From here the list must alternate, with operands at even positions and operators at odd
    // ones; the steps of two below depend on it.
    if (items.empty() || items.back().IsOp || items.front().IsOp) Fail(kExpected);
    // Each pass applies one level and packs the rest to the left in place. For 2+3*4, level 2
    // leaves 2+12 and level 3 leaves 14. The write position w never passes i, so no unread item is
    // lost.
    for (int level = 2; level <= 4; ++level) {
      size_t w = 0;  // items[0..w] hold the reduced prefix
      for (size_t i = 1; i + 1 < items.size(); i += 2) {
        const TItem& o = items[i];
        if (LevelOf(o.Op) == level) {
          items[w].V = Apply(o.Op, items[w].V, items[i + 1].V);
        } else {
          items[++w] = o;
          items[++w] = items[i + 1];
        }
      }
      items.resize(w + 1);
    }
    return Through15Digits(items[0].V);
  }

  double Identifier() {
    const QString name = S.TokenText;
    int index = 0;
    // The order of lookup settles equal names: parameter, local, global, function. Аргумент is
    // both a parameter and a table function, and the parameter wins here.
    if (FindParam(name, index)) return ParamValue(index);
    if (TLocVariable* v = FindVar(name)) {
      if (!Suppressed()) v->Touched = true;
      return v->Value;
    }
    const int f = FindFunc(name);
    if (f >= 0) return Call(f);
    Fail(QStringLiteral("Неизвестный идентификатор: \"") + name + QLatin1Char('"'));
  }

  // The opening bracket is already consumed. A closing one is accepted at any point, so [] gives
  // an empty list.
  void List(std::vector<qint64>& Items) {
    TDeeper deeper(*this);
    enum { afterOpen, afterItem, afterComma } prev = afterOpen;
    for (;;) {
      const std::uint8_t t = Next();
      if (t == ']') return;
      if (t == tkInteger || t == tkIdent) {
        if (prev == afterItem) Fail(QStringLiteral("Пропущена запятая"));
        qint64 v = 0;
        if (t == tkInteger) {
          if (!ParseListInteger(S.TokenText, v)) Fail(QStringLiteral("Неверное задание списка"));
        } else {
          const QString& text = S.TokenText;
          bool digits = text.size() > 1 && text.at(0) == QLatin1Char('_');
          for (qsizetype i = 1; digits && i < text.size(); ++i) digits = text.at(i).isDigit() && text.at(i).unicode() < 128;
          if (!digits || !ParseListInteger(text.mid(1), v)) Fail(QStringLiteral("Ожидается \"]\" или \"н/у\""));
        }
        Items.push_back(v);
        prev = afterItem;
      } else if (t == ',') {
        if (prev != afterItem) Fail(QStringLiteral("Лишняя запятая"));
        prev = afterComma;
      } else {
        Fail(QStringLiteral("Неверное задание списка"));
      }
    }
  }

  double Call(int Index) {
    TDeeper deeper(*this);
    const TSysFuncDef& def = SysFuncTable()[static_cast<size_t>(Index)];
    std::vector<TFuncArg> args;
    const qsizetype n = def.ParKinds.size();
    if (n > 0) {
      if (Next() != '(') Fail(QStringLiteral("Недостаточно параметров при вызове функции"));
      for (qsizetype i = 0; i < n; ++i) {
        TFuncArg a;
        a.Kind = def.ParKinds.at(i).unicode();
        std::uint8_t t = 0;
        if (a.Kind == pkString) {
          Next();
          a.Str = S.TokenText;
          t = Next();
        } else if (a.Kind == pkList) {
          if (Next() != '[') Fail(QStringLiteral("Ожидается \"список\""));
          List(a.List);
          t = Next();
        } else {
          const std::uint8_t first = Next();
          if (first != tkIdent && first != tkInteger && first != tkFloat && first != '(') Fail(QStringLiteral("Неизвестный идентификатор"));
          // The first token was read just to test its kind and goes back for Expression. That
          // stops at a comma or a closing parenthesis, and the checks below decide which one this
          // position allows.
          S.Back();
          a.Num = Expression({',', ')'}, false);
          t = S.Token;
        }
        if (i + 1 < n && t != ',') Fail(QStringLiteral("Недостаточно параметров (либо пропущена запятая)"));
        if (i + 1 == n && t != ')') Fail(QStringLiteral("Лишний параметр или нет закрывающей скобки"));
        args.push_back(std::move(a));
      }
    }
    // The whole call has been read by now, so the scanner is past it even when no handler runs.
    if (Suppressed() || !P.FParseData) return 0;
    const TSysFuncHandler& h = P.FParseData->Handler(Index);
    if (!h) return 0;
    double r = 0;
    try {
      if (!h(args, r)) r = 0;
    } catch (const std::exception& e) {
      AddCalcMessage(QStringLiteral("Ош. при вызове системной функции ") + def.Name + QStringLiteral(" : ") + ErrorTextOf(e));
      return 0;
    }
    if (!std::isfinite(r)) {
      MathError("переполнение");
      return 0;
    }
    return r;
  }

  // Entered after НАЧАЛО has been read, and left once КОНЕЦ is consumed. Text that ends too early
  // is caught by Statement, which fails on tkEnd, so the loop cannot run on.
  void Block() {
    TDeeper deeper(*this);
    for (;;) {
      const std::uint8_t t = Next();
      if (t == kEnd) return;
      Statement(t);
    }
  }

  void Statement(std::uint8_t T) {
    switch (T) {
      case ';': return;
      case kBegin: Block(); return;
      case kIf: If(); return;
      case kRepeat: Repeat(); return;
      case tkIdent:
        if (S.TokenText.compare(QStringLiteral("Печать"), Qt::CaseInsensitive) == 0) {
          Print();
        } else if (!FindVar(S.TokenText) && FindFunc(S.TokenText) >= 0) {
          // A function may stand as a statement for the effects of its handler. Back returns to
          // the name so that Expression reads the whole call; the value is dropped.
          S.Back();
          Expression({';', 0}, false);
        } else {
          Assignment();
        }
        return;
      case tkEnd: Fail(QStringLiteral("Не ожидаемый конец формулы"));
      default: Fail(QStringLiteral("Ожидается \"если..то..иначе\" или \"присваивание\" или \"начало\""));
    }
  }

  void Assignment() {
    TLocVariable* v = FindVar(S.TokenText);
    if (!v) Fail(kExpected);
    if (Next() != '=') Fail(QStringLiteral("Ожидается \"=\""));
    const double value = Expression({';', 0}, false);
    if (!Suppressed()) {
      v->SetValue(value);
      v->Touched = true;
    }
  }

  // A branch is a block or a single assignment, which consumes its own ";". The branch not taken
  // is read here as well, because the scanner has to get past it.
  void Branch(bool Suppress) {
    TSkip skip(*this, Suppress);
    const std::uint8_t t = Next();
    if (t == kBegin)
      Block();
    else if (t == tkIdent)
      Assignment();
    else
      Fail(QStringLiteral("Ожидается \"начало\" или \"присваивание\""));
  }

  void If() {
    const double cond = Expression({kThen, 0}, true);
    Branch(cond == 0);
    // A token other than ИНАЧЕ was read as a look ahead and goes back, as it belongs to the
    // enclosing block. Inside a skipped IF the condition is 0, which alone would choose the else
    // branch, so SkipDepth is tested too.
    if (Next() == kElse)
      Branch(cond != 0 || SkipDepth > 0);
    else
      S.Back();
  }

  void Repeat() {
    if (Next() != '(') Fail(QStringLiteral("Пропущена \"(\"."));
    // Computed once, before the first pass, and cut to a whole number: 3.9 gives three passes and
    // 0.5 gives none.
    const double count = std::trunc(Expression({')', 0}, false));
    if (Next() != kBegin) Fail(QStringLiteral("Ожидается \"начало\"."));
    // Even with no passes the body is read once, to move the scanner beyond it.
    if (Suppressed() || !(count > 0)) {
      TSkip skip(*this, true);
      Block();
      return;
    }
    // This is the position of НАЧАЛО. SeekToken reads that token again, so Block starts with the
    // one after it on each pass.
    const int begin = S.TokenPos;
    for (double pass = 1;; ++pass) {
      Block();
      if (pass >= count) break;
      S.SeekToken(begin);
    }
  }

  // The line is built item by item and added at the end, unless suppressed. With СуммаВсего at
  // 12.5, Печать(5, СуммаВсего) gives ":5 СуммаВсего=12,50".
  void Print() {
    if (Next() != '(') Fail(QStringLiteral("Недостаточно параметров при вызове функции"));
    QString line;
    auto sep = [&] { return line.isEmpty() ? QStringLiteral(":") : QStringLiteral(","); };
    for (;;) {
      std::uint8_t t = Next();
      if (t == tkString) {
        line += sep() + QLatin1Char(' ') + S.TokenText;
        t = Next();
      } else if (t == tkInteger || t == tkFloat) {
        line += sep() + S.TokenText;
        t = Next();
      } else if (t == tkIdent) {
        const QString name = S.TokenText;
        if (FindFunc(name) >= 0) {
          S.Back();
          const double v = Expression({',', ')'}, false);
          line += QLatin1Char(' ') + name + QLatin1Char('=') + Money2(v);
          t = S.Token;
        } else {
          // One token of look ahead tells a lone name, shown as name=value, from the start of a
          // longer expression, shown by value alone. In the second case two Back calls are needed,
          // one for this token and one for the name.
          const std::uint8_t after = Next();
          if (after == ',' || after == ')') {
            int index = 0;
            double v = 0;
            if (FindParam(name, index))
              v = ParamValue(index);
            else if (TLocVariable* var = FindVar(name))
              v = var->Value;
            else
              Fail(QStringLiteral("Неизвестный идентификатор: \"") + name + QLatin1Char('"'));
            line += QLatin1Char(' ') + name + QLatin1Char('=') + Money2(v);
            t = after;
          } else {
            S.Back();
            S.Back();
            const double v = Expression({',', ')'}, false);
            line += sep() + Money2(v);
            t = S.Token;
          }
        }
      } else if (t == '(') {
        S.Back();
        Expression({',', ')'}, false);
        t = S.Token;
      } else {
        // A failure always says what it is: the editors show its text.
        Fail(kExpected);
      }
      if (t == ')') break;
      if (t != ',') Fail(QStringLiteral("Пропущена запятая"));
    }
    if (!Suppressed()) AddCalcMessage(line);
  }

  // Starts with S.Token and not with Next, because Reset has already made the first token current.
  // It stops with НАЧАЛО consumed, as Block expects; the ";" before НАЧАЛО may be left out.
  void Declarations() {
    bool afterIdent = false;
    for (std::uint8_t t = S.Token; t != kBegin; t = Next()) {
      if (t == tkIdent) {
        const QString& name = S.TokenText;
        int index = 0;
        if (afterIdent) Fail(QStringLiteral("Ожидается \";\" или \"начало\""));
        if (FindVar(name)) Fail(QStringLiteral("Повторное описание переменной"));
        if (FindFunc(name) >= 0) Fail(QStringLiteral("Название переменной не должно совпадать с обозначением системной функции"));
        // Identifier looks at parameters first, so a variable with such a name would be hidden
        // behind the parameter.
        if (FindParam(name, index)) Fail(QStringLiteral("Название переменной не должно совпадать с обозначением параметра н/у"));
        Locals.Add(name);
        afterIdent = true;
      } else if (t == ';') {
        if (!afterIdent) Fail(kExpected);
        afterIdent = false;
      } else {
        Fail(QStringLiteral("Ожидается \"переменная\" или \"начало\""));
      }
    }
  }
};

// ---- parser ----

TSmParser::TSmParser() {
  FKeyScanner.SetKeyWords(LanguageKeyWords());
  FLocals.Reset();
}

TSmParser::~TSmParser() {
  if (FParseData) FParseData->FParser = nullptr;
}

void TSmParser::SetParseData(TParseData* Data) {
  // The old environment is detached first; otherwise its destructor would later write to a parser
  // it no longer belongs to.
  if (FParseData) FParseData->FParser = nullptr;
  FParseData = Data;
  if (Data) Data->FParser = this;
}

bool TSmParser::Run(const QByteArray& Stream) {
  QByteArray text = Stream;
  if (const qsizetype z = text.indexOf('\0'); z >= 0) text.truncate(z);
  return RunText(TTextCodec::Win1251().Decode(text));
}

bool TSmParser::RunText(const QString& Text) {
  TLocVarList locals;
  // Puts the result variables at the front of the list before any declared name is added; the copy
  // at the end depends on these positions.
  locals.Reset();
  TRun run(*this, locals);
  TSmSysData::Instance().Params().GetParamNames(run.ParamNames);
  run.S.SetKeyWords(LanguageKeyWords());
  run.S.SetText(Text);
  bool ok = false;
  ErrorPos = 0;
  ErrorText.clear();
  try {
    run.S.Reset();
    run.Declarations();
    run.Block();
    if (run.Next() != tkEnd) Fail(QStringLiteral("Ожидается конец формулы"));
    ok = true;
  } catch (const ESpSyntaxError& e) {
    ErrorPos = run.S.TokenPos;
    ErrorText = e.Message();
  }
  // Done after a failure too, so FResults may then hold values of a run that stopped halfway; the
  // return value tells the two cases apart.
  for (size_t i = 0; i < FResults.size(); ++i) FResults[i] = locals.Items(static_cast<int>(i))->Value;
  return ok;
}
