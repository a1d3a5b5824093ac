#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <vector>

// One keyword of a scanner's table and the token kind it gives.
struct TKeyWordDef {
  QString Word;
  std::uint8_t Code = 0;
};

// Token kinds of the scanner itself; a keyword gives its table code, a single character its
// own windows-1251 code.
enum : std::uint8_t { tkEnd = 0, tkIdent = 1, tkString = 2, tkInteger = 3, tkFloat = 4 };

// Turns formula text into tokens. The text is scanned as windows-1251 bytes, one per UTF-16
// unit, so every offset is also an index into the text; a character windows-1251 lacks becomes
// a byte that no rule of the language accepts. The offsets of the tokens read so far are kept,
// so that Back and SeekToken re-read a token from its start.
class TCustomScanner {
public:
  TCustomScanner() = default;

  std::uint8_t Token = tkEnd;
  QString TokenText;
  int TokenPos = 0;

  // The text to scan; not read until Reset.
  void SetText(const QString& Text);
  // A windows-1251 byte stream, decoded once.
  void SetStream(const QByteArray& Stream);
  bool HasStream() const { return FHasStream; }
  int Size() const { return static_cast<int>(FCodes.size()); }

  void SetKeyWords(const std::vector<TKeyWordDef>& Words);
  void Reset();
  std::uint8_t NextToken();
  void Back();
  void SeekToken(int Pos);
  std::uint8_t LookupKeyWord(const QString& Text) const;
  // Tokens read since Reset, re-reads included: the interpreter's budget against endless loops.
  std::int64_t TokensRead() const { return FTokensRead; }

  // The literal tests of the scanner, on windows-1251 text.
  static bool IsIntegerLiteral(const QByteArray& S);
  static bool IsFloatLiteral(const QByteArray& S);

private:
  void ScanAt(int Pos);

  QString FText;
  std::vector<std::uint8_t> FCodes;
  bool FHasStream = false;
  int FReadPos = 0;
  std::vector<int> FStarts;  // start of each token read, in text order
  std::vector<TKeyWordDef> FKeyWords;
  std::vector<QString> FUpperWords;
  std::int64_t FTokensRead = 0;
};
