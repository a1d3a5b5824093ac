/*
 * Splits formula text into tokens on demand, holding one current token in Token, TokenText and
 * TokenPos. SetText stores the text with a parallel array of windows-1251 codes, and Reset then
 * reads the first token. NextToken moves on from FReadPos, while Back and SeekToken use FStarts,
 * the rising list of token starts seen so far. ScanAt does the recognition for the three of them
 * and leaves FStarts to its callers.
 */
#include "CustomScanner.h"

#include "TextCodec.h"

#include <algorithm>

namespace {

// The byte windows-1251 leaves undefined: what a character the page lacks scans as.
constexpr std::uint8_t kForeign = 0x98;

// Control characters count as blank, so line breaks separate tokens like spaces do.
bool IsBlank(std::uint8_t c) { return c <= 32 || c == 127; }
bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 192; }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(std::uint8_t c) { return IsLetter(c) || IsDigit(c); }
bool IsHexDigit(std::uint8_t c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Deliberately wide: it gathers whatever could belong to a number, with E for exponents among the
// hex digits, and ScanAt then shortens the run to a valid literal.
bool IsNumberChar(std::uint8_t c) { return c == '$' || c == '+' || c == '-' || c == '.' || IsHexDigit(c); }
bool IsNumberStart(std::uint8_t c) { return c == '$' || c == '+' || c == '-' || c == '.' || IsDigit(c); }
bool IsSign(char c) { return c == '+' || c == '-'; }

}  // namespace

// One code per character keeps positions equal in FCodes and FText, so tokens are recognised by
// code but cut from the original text. The current token does not change until Reset is called.
void TCustomScanner::SetText(const QString& Text) {
  FText = Text;
  FCodes.resize(static_cast<size_t>(Text.size()));
  const TTextCodec& page = TTextCodec::Win1251();
  for (qsizetype i = 0; i < Text.size(); ++i) {
    std::uint8_t b = 0;
    FCodes[static_cast<size_t>(i)] = page.TryEncodeChar(Text.at(i).unicode(), b) ? b : kForeign;
  }
  FHasStream = true;
}

void TCustomScanner::SetStream(const QByteArray& Stream) { SetText(TTextCodec::Win1251().Decode(Stream)); }

// FUpperWords runs parallel to FKeyWords by index, so both are rebuilt together. Reset follows
// because the current token may have another code under the new words.
void TCustomScanner::SetKeyWords(const std::vector<TKeyWordDef>& Words) {
  FKeyWords = Words;
  FUpperWords.clear();
  for (const TKeyWordDef& w : FKeyWords) FUpperWords.push_back(w.Word.toUpper());
  Reset();
}

// The position and history are cleared before NextToken, which starts from them. With no text set,
// the token stays tkEnd.
void TCustomScanner::Reset() {
  Token = tkEnd;
  TokenText.clear();
  TokenPos = 0;
  FReadPos = 0;
  FStarts.clear();
  FTokensRead = 0;
  if (FHasStream) NextToken();
}

// Compares without case and returns the code of the first match; with duplicate words the earlier
// one counts.
std::uint8_t TCustomScanner::LookupKeyWord(const QString& Text) const {
  if (FKeyWords.empty()) return tkIdent;
  const QString upper = Text.toUpper();
  for (size_t i = 0; i < FKeyWords.size(); ++i)
    if (FUpperWords[i] == upper) return FKeyWords[i].Code;
  return tkIdent;
}

// Accepts several leading signs, then decimal digits, or "$" with at least one hex digit: "-12"
// and "$1F" pass, a lone "-" or "$" does not.
bool TCustomScanner::IsIntegerLiteral(const QByteArray& S) {
  qsizetype i = 0;
  while (i < S.size() && IsSign(S.at(i))) ++i;
  if (i == S.size()) return false;
  bool hex = false;
  if (S.at(i) == '$') {
    hex = true;
    ++i;
    if (i == S.size()) return false;
  }
  for (; i < S.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(S.at(i));
    if (hex ? !IsHexDigit(c) : !IsDigit(c)) return false;
  }
  return true;
}

bool TCustomScanner::IsFloatLiteral(const QByteArray& S) {
  if (S.isEmpty()) return false;
  bool dot = false, exp = false;
  for (qsizetype i = 0; i < S.size(); ++i) {
    const char c = S.at(i);
    if (IsSign(c)) {
      const bool leading = i == 0 && S.size() > 1;
      // A sign inside the number is allowed just behind the exponent letter, so "1.5E-3" passes
      // while "1-2" is refused.
      const bool afterExp = i > 0 && (S.at(i - 1) == 'E' || S.at(i - 1) == 'e') && exp;
      if (!leading && !afterExp) return false;
    } else if (IsDigit(static_cast<std::uint8_t>(c))) {
    } else if (c == '.') {
      // One point at most, and none after the exponent: "1E5.2" is refused.
      if (dot || exp) return false;
      dot = true;
    } else if (c == 'E' || c == 'e') {
      if (i == 0 || exp) return false;
      exp = true;
    } else {
      return false;
    }
  }
  return true;
}

void TCustomScanner::ScanAt(int Pos) {
  const int size = Size();
  int p = std::clamp(Pos, 0, size);
  // A second round happens after a comment; every other case returns.
  for (;;) {
    Token = tkEnd;
    TokenText.clear();
    while (p < size && IsBlank(FCodes[static_cast<size_t>(p)])) ++p;
    if (p >= size) {
      // At the end the token is tkEnd, positioned at the text's length, so scanning again stays
      // there.
      TokenPos = size;
      FReadPos = size;
      return;
    }
    TokenPos = p;
    const std::uint8_t c = FCodes[static_cast<size_t>(p)];
    if (IsLetter(c)) {
      int e = p + 1;
      while (e < size && IsIdentChar(FCodes[static_cast<size_t>(e)])) ++e;
      TokenText = FText.mid(p, e - p);
      Token = LookupKeyWord(TokenText);
      FReadPos = e;
      return;
    }
    if (IsNumberStart(c)) {
      int e = p + 1;
      while (e < size && IsNumberChar(FCodes[static_cast<size_t>(e)])) ++e;
      // Tries the longest run first and drops characters from its end until a literal fits. For
      // "12-3" the lengths 4 and 3 fail and "12" is taken; the next scan starts at "-" and reads
      // -3 as one signed integer.
      for (int len = e - p; len >= 1; --len) {
        const QByteArray run(reinterpret_cast<const char*>(FCodes.data()) + p, len);
        std::uint8_t kind = tkEnd;
        if (IsIntegerLiteral(run))
          kind = tkInteger;
        else if (IsFloatLiteral(run))
          kind = tkFloat;
        if (kind != tkEnd) {
          Token = kind;
          TokenText = FText.mid(p, len);
          FReadPos = p + len;
          return;
        }
      }
      // No literal fits, as with a lone sign, so the character's own code becomes the token.
      Token = c;
      TokenText = FText.mid(p, 1);
      FReadPos = p + 1;
      return;
    }
    if (c == '\'') {
      int e = p + 1;
      while (e < size && FCodes[static_cast<size_t>(e)] != '\'') ++e;
      Token = tkString;
      // The text goes without its quotes, though TokenPos points at the opening one. An unclosed
      // string runs to the end of the text, and min keeps FReadPos from passing it.
      TokenText = FText.mid(p + 1, e - p - 1);
      FReadPos = std::min(e + 1, size);
      return;
    }
    if (c == '/' && p + 1 < size && FCodes[static_cast<size_t>(p + 1)] == '/') {
      p += 2;
      while (p < size && FCodes[static_cast<size_t>(p)] != '\n') ++p;
      if (p < size) ++p;
      continue;
    }
    Token = c;
    TokenText = FText.mid(p, 1);
    FReadPos = p + 1;
    return;
  }
}

std::uint8_t TCustomScanner::NextToken() {
  ++FTokensRead;
  ScanAt(FReadPos);
  // Adding only larger positions keeps FStarts strictly rising, and repeated reads at the end of
  // the text add nothing.
  if (FStarts.empty() || FStarts.back() < TokenPos) FStarts.push_back(TokenPos);
  return Token;
}

// Removes the current start and scans again at the one before it. In "a b" the starts are 0 and 2;
// from "b" it drops 2 and rereads "a", after which NextToken finds "b" again. At the first token
// it does nothing.
void TCustomScanner::Back() {
  if (TokenPos == 0 || FStarts.size() < 2) return;
  // The current token is the last start kept (the end of text is kept once).
  if (FStarts.back() == TokenPos) FStarts.pop_back();
  ScanAt(FStarts.back());
}

// Scans from Pos itself, even if that is inside a word, and skips blanks and comments from there.
void TCustomScanner::SeekToken(int Pos) {
  Pos = std::max(Pos, 0);
  // Forgets the starts behind Pos so that Back stays within the text before it: with 0, 4 and 9
  // kept, seeking 5 leaves 0 and 4. The binary search depends on the rising order.
  FStarts.erase(std::upper_bound(FStarts.begin(), FStarts.end(), Pos), FStarts.end());
  if (Pos >= Size()) {
    ScanAt(Size());
  } else {
    ScanAt(Pos);
  }
  if (FStarts.empty() || FStarts.back() < TokenPos) FStarts.push_back(TokenPos);
}
