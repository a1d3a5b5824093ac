// The formula language without a database: the scanner's tokens, the interpreter's values,
// messages and errors, and the limits that keep any typed text from crashing or hanging.
#include "CustomScanner.h"
#include "SmParser.h"

#include <gtest/gtest.h>
#include <ostream>

// Drives the scanner, the interpreter and the lists of parameters and system functions with short
// texts, comparing tokens, results, messages and error positions. Scan turns a text into pairs of
// kind and text, while Body wraps an expression into a whole formula whose value lands in
// СуммаВсего, element 1 of the result array. TStubData supplies the function handlers and is
// handed to the parser before a run. Messages go to one list shared by the whole process, so a
// test installs its own list around its runs and takes it out before that list is destroyed.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kExpected = QStringLiteral("Ожидается число,переменная или функция");

// Kinds mix three sorts of number: scanner kinds such as 1 for an identifier, keyword codes such
// as 5, and plain character codes such as '='.
struct TTokenCase {
  const char* Text;
  std::vector<std::pair<int, const char*>> Tokens;  // kind and text, the end of text left out
};

// Reset already stands on the first token, so each round stores the current token before it moves
// on.
std::vector<std::pair<int, QString>> Scan(const QString& Text) {
  TCustomScanner s;
  // 63 and 64 are also the character codes of "?" and "@", so the sign and the word give the same
  // kind: "? X @" scans like "если X то".
  s.SetKeyWords({{QStringLiteral("ЕСЛИ"), 63}, {QStringLiteral("ТО"), 64}, {QStringLiteral("НАЧАЛО"), 123}, {QStringLiteral("ПОВТОРИТЬ"), 5}});
  s.SetText(Text);
  s.Reset();
  std::vector<std::pair<int, QString>> out;
  // The guard of 100 tokens ends the loop even when the scanner stops advancing; the position
  // check below then reports it.
  for (int guard = 0; s.Token != tkEnd && guard < 100; ++guard, s.NextToken()) out.emplace_back(s.Token, s.TokenText);
  // The end token stands at the length of the text, so a trailing comment or blank must have been
  // consumed as well.
  EXPECT_EQ(s.TokenPos, Text.size());
  return out;
}

TEST(CustomScanner, TokensOfTheEdgeList) {
  // A minus directly before a digit belongs to the number, so "a-1" gives two tokens and "a - 1"
  // three. Malformed numbers such as "1E" and "." still come out as kind 4; refusing them is left
  // to the parser. "ё" is no identifier letter here and comes out alone under its windows-1251
  // code, 184.
  const TTokenCase cases[] = {
      {"если X то", {{63, "если"}, {1, "X"}, {64, "то"}}},
      {"? X @", {{63, "?"}, {1, "X"}, {64, "@"}}},
      {"повторить", {{5, "повторить"}}},
      {"x = 1; // note\ny", {{1, "x"}, {'=', "="}, {3, "1"}, {';', ";"}, {1, "y"}}},
      {"x // to the end", {{1, "x"}}},
      {"'abc", {{2, "abc"}}},
      {"'a b' 'c'", {{2, "a b"}, {2, "c"}}},
      {"1.2.3", {{4, "1.2"}, {4, ".3"}}},
      {"$1F", {{3, "$1F"}}},
      {"$", {{36, "$"}}},
      {"+ 1", {{43, "+"}, {3, "1"}}},
      {"a-1", {{1, "a"}, {3, "-1"}}},
      {"a - 1", {{1, "a"}, {'-', "-"}, {3, "1"}}},
      {"a-b", {{1, "a"}, {'-', "-"}, {1, "b"}}},
      {"12abc", {{3, "12"}, {1, "abc"}}},
      {"1E5 1E .", {{4, "1E5"}, {4, "1E"}, {4, "."}}},
      {"ёлка", {{184, "ё"}, {1, "лка"}}},
  };
  // The expected texts are converted to QString first, so that the vectors compare by content and
  // not by pointer.
  for (const TTokenCase& c : cases) {
    std::vector<std::pair<int, QString>> want;
    for (const auto& [k, t] : c.Tokens) want.emplace_back(k, QString::fromUtf8(t));
    EXPECT_EQ(Scan(QString::fromUtf8(c.Text)), want) << c.Text;
  }
}

TEST(CustomScanner, CharacterWindows1251LacksIsNoQuestionMark) {
  // U+263A has no byte in the page: it must not read as "?", which means ЕСЛИ.
  const QString text = QStringLiteral("\u263A x");
  const auto tokens = Scan(text);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_NE(tokens[0].first, 63);
  EXPECT_NE(tokens[0].first, int('?'));
  // Only the kind is affected by the missing code; the token text keeps the original character.
  EXPECT_EQ(tokens[0].second, QStringLiteral("\u263A"));
}

TEST(CustomScanner, BackAndSeekToken) {
  TCustomScanner s;
  s.SetKeyWords({{QStringLiteral("НАЧАЛО"), 123}});
  const QString text = QStringLiteral("a < b; НАЧАЛО c = 1");
  s.SetText(text);
  s.Reset();  // a
  EXPECT_EQ(s.NextToken(), '<');
  EXPECT_EQ(s.NextToken(), tkIdent);  // b
  // Stepping back from "b" restores both the kind and the position of "<", index 2, and the next
  // step reads "b" again.
  s.Back();
  EXPECT_EQ(s.Token, '<');
  EXPECT_EQ(s.TokenPos, 2);
  EXPECT_EQ(s.NextToken(), tkIdent);
  EXPECT_EQ(s.TokenText, QStringLiteral("b"));
  const int begin = static_cast<int>(text.indexOf(QStringLiteral("НАЧАЛО")));
  s.NextToken();
  s.NextToken();
  s.NextToken();  // c
  // Seeking takes a text index, not a token number: index 7 makes НАЧАЛО the current token again,
  // and scanning goes on from there.
  s.SeekToken(begin);
  EXPECT_EQ(s.Token, 123);
  EXPECT_EQ(s.NextToken(), tkIdent);
  EXPECT_EQ(s.TokenText, QStringLiteral("c"));
  // An index past the text gives the end token, and a negative one gives the first token.
  s.SeekToken(1000);
  EXPECT_EQ(s.Token, tkEnd);
  s.SeekToken(-5);
  EXPECT_EQ(s.TokenText, QStringLiteral("a"));
  // At the first token Back does nothing.
  s.Back();
  EXPECT_EQ(s.TokenPos, 0);
}

// Stub handlers: every function gives 10, СумРазд its section times 100.
class TStubData : public TParseData {
public:
  // The loop binds every table entry first; the two later calls replace the handlers of СумРазд
  // and Окр, so they must stay after it.
  TStubData() {
    for (const TSysFuncDef& f : SysFuncTable()) BindFunction(f.Name, [](const std::vector<TFuncArg>&, double& R) { R = 10; return true; });
    BindFunction(QStringLiteral("СумРазд"), [](const std::vector<TFuncArg>& A, double& R) { R = A.at(0).Num * 100; return true; });
    // The lambda only throws, so its return type has to be written out: it would be deduced as
    // void, which does not fit the handler type. The run turns the exception into a message and
    // the value 0 instead of failing.
    BindFunction(QStringLiteral("Окр"), [](const std::vector<TFuncArg>&, double&) -> bool { throw EAmbError(QStringLiteral("сбой")); });
  }
};

// Total is compared only for a successful run and Error only for a failed one, but Message is
// compared for both, so nullptr demands that no message at all was added.
struct TRunCase {
  const char* Text;
  bool Ok;
  double Total;             // СуммаВсего after the run
  const char* Error;        // the exact error text when not Ok
  const char* Message;      // the one message expected, or nullptr for none
};

// The expression begins at index 20 and is closed by the semicolon, so an unfinished one such as
// "1 +" meets ";" where an operand is due.
QString Body(const char* Expr) { return QStringLiteral("НАЧАЛО СуммаВсего = ") + QString::fromUtf8(Expr) + QStringLiteral("; КОНЕЦ"); }

TEST(SmParser, TableOfFormulas) {
  // Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64. "!" binds tighter than "+", so !0 + 1 is
  // 2, and "+" tighter than a comparison, so 3 <= 1 + 1 is 0. A mathematical error does not end
  // the run: the row stays Ok with total 0 and one message. 1E19 fails under "&" because it
  // exceeds the 64-bit integer range.
  const TRunCase exprs[] = {
      {"2 + 3 * 4", true, 14, "", nullptr},
      {"2 ^ 3 ^ 2", true, 64, "", nullptr},
      {"10 - 2 - 3", true, 5, "", nullptr},
      {"1 < 2 < 3", true, 1, "", nullptr},
      {"!0 + 1", true, 2, "", nullptr},
      {"6 & 3", true, 2, "", nullptr},
      {"5 | 2", true, 7, "", nullptr},
      {"2 * -1", true, -2, "", nullptr},
      {"!!5", true, 1, "", nullptr},
      {"(3 <= 3) + (2 <> 2) + (4 >= 5) + (1 == 1) + (3 <= 1 + 1)", true, 2, "", nullptr},
      {"1 / 0", true, 0, "", "Математическая ошибка: деление на ноль"},
      {"(-8) ^ (1/3)", true, 0, "", "Математическая ошибка: недопустимая операция"},
      {"0 ^ 2", true, 0, "", "Математическая ошибка: недопустимая операция"},
      {"1E19 & 1", true, 0, "", "Математическая ошибка: недопустимая операция"},
      {"1E308 * 10", true, 0, "", "Математическая ошибка: переполнение"},
      {"0.1 + 0.2", true, 0.3, "", nullptr},
      {"СумРазд(2) + Аргумент", true, 200, "", nullptr},
      {"Окр(2, 0, 1.005)", true, 0, "", "Ош. при вызове системной функции Окр : сбой"},
      {".", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"1E", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"$1F", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"1 ! 2", false, 0, "Пропущен оператор или \";\",", nullptr},
      {"1 2", false, 0, "Пропущен оператор или \";\"", nullptr},
      {"1 +", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"1 + )", false, 0, "После оператора может быть число,переменная,функция или \"(\"", nullptr},
      {"1 )", false, 0, "Лишняя \")\"", nullptr},
      {"1 = 2", false, 0, "Неверное присваивание", nullptr},
      {"1 # 2", false, 0, "Пропущен оператор или \";\",", nullptr},
      {"СумРазд 1", false, 0, "Недостаточно параметров при вызове функции", nullptr},
      {"СумРазд(-1) + СумРазд(-Аргумент)", false, 0, "Неизвестный идентификатор", nullptr},
      {"СумРабСб(1)", false, 0, "Недостаточно параметров (либо пропущена запятая)", nullptr},
      {"СумРазд(1, 2)", false, 0, "Лишний параметр или нет закрывающей скобки", nullptr},
      {"СумНачРасш(1, 0, 5)", false, 0, "Ожидается \"список\"", nullptr},
      {"СумНачРасш(1, 0, [1 2])", false, 0, "Пропущена запятая", nullptr},
      {"СумНачРасш(1, 0, [,1])", false, 0, "Лишняя запятая", nullptr},
      {"СумНачРасш(1, 0, [_x])", false, 0, "Ожидается \"]\" или \"н/у\"", nullptr},
      {"СумНачРасш(1, 0, [1.5])", false, 0, "Неверное задание списка", nullptr},
      {"СумНачРасш(1, 0, [_12, $1F, -3,]) + СумКодовПрз(1, [], [])", true, 20, "", nullptr},
      {"Неизвестное", false, 0, "Неизвестный идентификатор: \"Неизвестное\"", nullptr},
  };
  // Untaken code is still parsed and its names resolved: 1 / 0 in a skipped branch leaves no
  // message, yet an unknown name there fails the run. "a -1" reaches the parser as a name and the
  // number -1 and still subtracts, 5 - 1 = 4, whereas a minus before a variable is accepted only
  // as a binary operator. A repeat count drops its fraction, so 2.9 gives two rounds.
  const TRunCase formulas[] = {
      {"a; НАЧАЛО a = 5; СуммаВсего = a -1; КОНЕЦ", true, 4, "", nullptr},
      {"a; НАЧАЛО a = 5; СуммаВсего = -a; КОНЕЦ", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"a; НАЧАЛО a = 5; СуммаВсего = 2 * -a; КОНЕЦ", false, 0, "После оператора может быть число,переменная,функция или \"(\"", nullptr},
      {"НАЧАЛО ЕСЛИ 0 ТО СуммаВсего = 1 / 0; ИНАЧЕ СуммаВсего = 2; КОНЕЦ", true, 2, "", nullptr},
      {"x; НАЧАЛО ЕСЛИ 0 ТО x = Неизвестное; ИНАЧЕ x = 2; КОНЕЦ", false, 0, "Неизвестный идентификатор: \"Неизвестное\"", nullptr},
      {"НАЧАЛО ? 1 @ НАЧАЛО СуммаВсего = 3; КОНЕЦ # СуммаВсего = 4; КОНЕЦ", true, 3, "", nullptr},
      {"НАЧАЛО ЕСЛИ 1 ТО Печать('x'); КОНЕЦ", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"НАЧАЛО ЕСЛИ 1 ТО ; КОНЕЦ", false, 0, "Ожидается \"начало\" или \"присваивание\"", nullptr},
      {"i; НАЧАЛО ПОВТОРИТЬ(3) НАЧАЛО i = i + 1; КОНЕЦ СуммаВсего = i; КОНЕЦ", true, 3, "", nullptr},
      {"i; НАЧАЛО ПОВТОРИТЬ(2.9) НАЧАЛО i = i + 1; КОНЕЦ СуммаВсего = i; КОНЕЦ", true, 2, "", nullptr},
      {"НАЧАЛО ПОВТОРИТЬ(0) НАЧАЛО СуммаВсего = 9; КОНЕЦ СуммаВсего = СуммаВсего + 1; КОНЕЦ", true, 1, "", nullptr},
      {"НАЧАЛО ПОВТОРИТЬ 3 НАЧАЛО КОНЕЦ КОНЕЦ", false, 0, "Пропущена \"(\".", nullptr},
      {"НАЧАЛО ПОВТОРИТЬ(3) СуммаВсего = 1; КОНЕЦ", false, 0, "Ожидается \"начало\".", nullptr},
      {"НАЧАЛО ПОВТОРИТЬ(1E12) НАЧАЛО КОНЕЦ КОНЕЦ", false, 0, "Слишком много повторений", nullptr},
      {"x; y НАЧАЛО СуммаВсего = 1; КОНЕЦ", true, 1, "", nullptr},
      {"x y; НАЧАЛО КОНЕЦ", false, 0, "Ожидается \";\" или \"начало\"", nullptr},
      {"СуммаВсего; НАЧАЛО КОНЕЦ", false, 0, "Повторное описание переменной", nullptr},
      {"СумРазд; НАЧАЛО КОНЕЦ", false, 0, "Название переменной не должно совпадать с обозначением системной функции", nullptr},
      {"; НАЧАЛО КОНЕЦ", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"", false, 0, "Ожидается \"переменная\" или \"начало\"", nullptr},
      {"НАЧАЛО СуммаВсего = 1; КОНЕЦ // итог\n", true, 1, "", nullptr},
      {"НАЧАЛО КОНЕЦ x", false, 0, "Ожидается конец формулы", nullptr},
      {"НАЧАЛО СуммаВсего = 1;", false, 0, "Не ожидаемый конец формулы", nullptr},
      {"НАЧАЛО 5; КОНЕЦ", false, 0, "Ожидается \"если..то..иначе\" или \"присваивание\" или \"начало\"", nullptr},
      {"НАЧАЛО Аргумент = 1; КОНЕЦ", false, 0, "Неверное присваивание", nullptr},
      {"НАЧАЛО Печать = 1; КОНЕЦ", false, 0, "Недостаточно параметров при вызове функции", nullptr},
      {"НАЧАЛО СуммаВсего 1; КОНЕЦ", false, 0, "Ожидается \"=\"", nullptr},
      {"НАЧАЛО СумРазд(1); СуммаВсего = 1; КОНЕЦ", true, 1, "", nullptr},
      {"НАЧАЛО Печать('Итог', СуммаВсего) КОНЕЦ", true, 0, "", ": Итог СуммаВсего=0,00"},
      {"НАЧАЛО СуммаВсего = 2.5; Печать(1, 'a', СумРазд(1), СуммаВсего * 2, (7)) КОНЕЦ", true, 2.5, "", ":1, a СумРазд=100,00,5,00"},
      {"НАЧАЛО Печать(x) КОНЕЦ", false, 0, "Неизвестный идентификатор: \"x\"", nullptr},
      {"НАЧАЛО Печать(;) КОНЕЦ", false, 0, "Ожидается число,переменная или функция", nullptr},
      {"НАЧАЛО Печать('a' 'b') КОНЕЦ", false, 0, "Пропущена запятая", nullptr},
      {"НАЧАЛО ЕСЛИ 0 ТО НАЧАЛО Печать('a') КОНЕЦ КОНЕЦ", true, 0, "", nullptr},
  };
  TStubData data;
  // One parser serves all the rows, so a run must leave nothing to the next: x, declared in
  // earlier rows, has to be unknown again in Печать(x).
  TSmParser parser;
  parser.SetParseData(&data);
  // Parameter 0 is what Аргумент reads, so СумРазд(2) + Аргумент is 200 + 0.
  data.Params[0] = 0;
  auto check = [&](const QString& text, const TRunCase& c) {
    QStringList messages;
    SetCalcMessages(&messages);
    const bool ok = parser.RunText(text);
    // The global pointer is cleared before the local list goes out of scope; otherwise it would
    // dangle.
    SetCalcMessages(nullptr);
    std::array<double, 5> v{};
    parser.GetResultValues(v);
    EXPECT_EQ(ok, c.Ok) << text.toStdString() << ": " << parser.ErrorText.toStdString();
    if (c.Ok) {
      // The comparison allows a few units in the last place, since 0.1 + 0.2 in doubles is not
      // exactly 0.3.
      EXPECT_DOUBLE_EQ(v[1], c.Total) << text.toStdString();
    } else {
      EXPECT_EQ(parser.ErrorText, QString::fromUtf8(c.Error)) << text.toStdString();
      EXPECT_GE(parser.ErrorPos, 0);
      // The position may equal the length, which is where an unexpected end of the formula is
      // reported.
      EXPECT_LE(parser.ErrorPos, text.size());
    }
    EXPECT_EQ(messages, c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList()) << text.toStdString();
  };
  for (const TRunCase& c : exprs) check(Body(c.Text), c);
  for (const TRunCase& c : formulas) check(QString::fromUtf8(c.Text), c);
}

// Checking parses everything but calls for no values, so it accepts a missing right side that a
// real run refuses.
TEST(SmParser, CheckOnlyParsesWithoutEvaluating) {
  TStubData data;
  TSmParser parser;
  parser.SetParseData(&data);
  const QString empty = QStringLiteral("x; НАЧАЛО x = ; КОНЕЦ");
  parser.CheckOnly = true;
  QStringList messages;
  SetCalcMessages(&messages);
  EXPECT_TRUE(parser.RunText(empty));
  // The division by zero is not carried out here, which the empty message list below confirms.
  EXPECT_TRUE(parser.RunText(Body("1 / 0 + СумРазд(1)")));
  // Names are resolved even when only checking, so an unknown identifier is still an error.
  EXPECT_FALSE(parser.RunText(Body("Неизвестное")));
  EXPECT_TRUE(messages.isEmpty());
  parser.CheckOnly = false;
  EXPECT_FALSE(parser.RunText(empty));
  EXPECT_EQ(parser.ErrorText, kExpected);
  // The search starts at 3 to pass the semicolon of the declaration at index 1; the one that
  // stands in place of the value is at 14.
  EXPECT_EQ(parser.ErrorPos, empty.indexOf(QLatin1Char(';'), 3));
  SetCalcMessages(nullptr);
}

TEST(SmParser, ErrorPositionsAreTextIndexes) {
  // No parse data is set, so these formulas must run into their errors without any bound handler.
  TSmParser parser;
  // Positions count UTF-16 units from 0. In the last row the text has 22 units and the error lies
  // at 22, just past the final semicolon.
  struct {
    QString Text;
    qsizetype Pos;
  } cases[] = {
      {QStringLiteral("x y; НАЧАЛО КОНЕЦ"), 2},
      // A character the page lacks is one unit of the text and no token of the language.
      {QStringLiteral("НАЧАЛО \u263A 1 @ СуммаВсего = 3; КОНЕЦ"), 7},
      {QStringLiteral("НАЧАЛО СуммаВсего = 1 \U0001F600 2; КОНЕЦ"), 22},
      {QStringLiteral("НАЧАЛО СуммаВсего = 1;"), 22},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(parser.RunText(c.Text)) << c.Text.toStdString();
    EXPECT_EQ(parser.ErrorPos, c.Pos) << c.Text.toStdString() << ": " << parser.ErrorText.toStdString();
  }
}

TEST(SmParser, LongAndDeepTexts) {
  TSmParser parser;
  QStringList ones;
  // 300 terms are three times kMaxDepth, so a flat chain of additions must not count as nesting.
  for (int i = 0; i < 300; ++i) ones << QStringLiteral("1");
  EXPECT_TRUE(parser.RunText(QStringLiteral("НАЧАЛО СуммаВсего = ") + ones.join(QStringLiteral(" + ")) + QStringLiteral("; КОНЕЦ")))
      << parser.ErrorText.toStdString();
  std::array<double, 5> v{};
  parser.GetResultValues(v);
  EXPECT_EQ(v[1], 300);

  // The brackets are never closed, so the depth limit has to strike on the way in, before the end
  // of the text is reached.
  const QString deep = QStringLiteral("НАЧАЛО СуммаВсего = ") + QString(5000, QLatin1Char('(')) + QStringLiteral("1");
  EXPECT_FALSE(parser.RunText(deep));
  EXPECT_EQ(parser.ErrorText, QStringLiteral("Слишком глубокая вложенность"));
  QString blocks = QStringLiteral("НАЧАЛО ");
  // Nested blocks descend by another path than brackets and must stop at the same limit.
  for (int i = 0; i < 5000; ++i) blocks += QStringLiteral("ЕСЛИ 1 ТО НАЧАЛО ");
  EXPECT_FALSE(parser.RunText(blocks));
  EXPECT_EQ(parser.ErrorText, QStringLiteral("Слишком глубокая вложенность"));
  // Nested repeats multiply; the budget stops them as well.
  EXPECT_FALSE(parser.RunText(QStringLiteral(
      "НАЧАЛО ПОВТОРИТЬ(100000) НАЧАЛО ПОВТОРИТЬ(100000) НАЧАЛО СуммаВсего = СуммаВсего + 1; КОНЕЦ КОНЕЦ КОНЕЦ")));
  EXPECT_EQ(parser.ErrorText, QStringLiteral("Слишком много повторений"));
}

TEST(NuParamList, ParameterNamesAndTheirIndexes) {
  TNuParamList list;
  // The list takes ownership of the record. ParIndex is the slot in TParseData::Params that a
  // formula reads, and 0 marks a parameter formulas cannot use.
  auto add = [&](int Num, int Index, const char* Name) {
    auto p = std::make_unique<TNuFmtRec>();
    p->ParNum = Num;
    p->ParIndex = Index;
    p->NameInFrml = QString::fromUtf8(Name);
    list.Add(std::move(p));
  };
  add(2, 1, "Коэф");
  add(3, 0, "НеВФормулах");
  add(4, 1, "");
  int index = -1;
  // Аргумент is found at index 0 although it was never added, and case is ignored.
  EXPECT_TRUE(list.FindParam(QStringLiteral("аргумент"), index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(list.FindParam(QStringLiteral("КОЭФ"), index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.FindParam(QStringLiteral("НеВФормулах"), index));

  // A formula reads a parameter by its name, and may not declare a variable of that name.
  TSmSysData::Instance().Params().Add(std::make_unique<TNuFmtRec>(*static_cast<TNuFmtRec*>(list.Items(0))));
  TStubData data;
  // Slot 1 matches the ParIndex given to Коэф, so Коэф * 2 reads 7 and yields 14.
  data.Params[1] = 7;
  TSmParser parser;
  parser.SetParseData(&data);
  EXPECT_TRUE(parser.RunText(Body("Коэф * 2")));
  std::array<double, 5> v{};
  parser.GetResultValues(v);
  EXPECT_EQ(v[1], 14);
  EXPECT_FALSE(parser.RunText(QStringLiteral("Коэф; НАЧАЛО КОНЕЦ")));
  EXPECT_EQ(parser.ErrorText, QStringLiteral("Название переменной не должно совпадать с обозначением параметра н/у"));
  // The parameter list belongs to a shared instance; left filled, it would keep Коэф reserved for
  // tests that run later in the process.
  TSmSysData::Instance().Params().Clear();
}

TEST(SysFuncTable, FiftyEntriesFoundByEitherName) {
  const auto& t = SysFuncTable();
  // A wrong size stops the test here, because the lines below index the table directly.
  ASSERT_EQ(t.size(), 50u);
  // The Latin "C" inside the Cyrillic word is joined separately to make it visible; a Cyrillic
  // letter looks the same but would not compare equal.
  EXPECT_EQ(t[2].ParNames, QStringLiteral("(НомерРаздела, Номер") + QLatin1Char('C') + QStringLiteral("борника)"));
  EXPECT_EQ(FindSysFunc(QStringLiteral("суммаразделА")), 0);
  EXPECT_EQ(FindSysFunc(QStringLiteral("окр")), 49);
  // Печать is handled by the language itself and has no table entry, so the lookup answers -1.
  EXPECT_EQ(FindSysFunc(QStringLiteral("Печать")), -1);
  TParseData plain;
  // Comparing addresses requires the lookup to return the entry of the one shared table and not a
  // copy, and it works with no handler bound.
  EXPECT_EQ(plain.FindFunction(QStringLiteral("Рассчитать")), &t[48]);
}

}  // namespace
