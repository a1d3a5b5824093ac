#pragma once
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QSyntaxHighlighter>
#include <vector>

// A colouring attribute of the formula highlighter; an invalid colour is "no colour".
struct TZrplAttr {
  QString Name;
  QColor Foreground;
  QColor Background;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TZrplAttr&) const = default;
};

// Settings colours are stored as the old integer colours (blue in the high byte); 536870911
// stands for no colour.
constexpr int kNoColor = 536870911;
int ColorToInt(const QColor& Color);
QColor IntToColor(int Value);
QString StyleText(const TZrplAttr& Attr);
void ParseStyleText(const QString& Text, TZrplAttr& Attr);

// The highlighter of the formula language: keywords first in one word hash, then the words of
// the procedure, variable and external lists, the first list that holds a word deciding it.
class TSynZrplSyn : public QSyntaxHighlighter {
  Q_OBJECT
public:
  // Attribute indexes, in the settings window's order; tkNone has no attribute.
  enum TKind { tkSpace, tkComment, tkIdent, tkKey, tkProc, tkVar, tkExt, tkCode, tkNumber, tkString, tkSymbol, tkNone };
  struct TToken {
    int Start = 0;
    int Length = 0;
    int Kind = tkNone;
  };

  explicit TSynZrplSyn(QObject* Parent = nullptr);
  static QString LanguageName() { return QStringLiteral("AmbZrpl"); }
  static const QStringList& KeyWords();
  static std::vector<TZrplAttr> DefaultAttributes();

  std::vector<TZrplAttr> Attributes;
  void SetAttributes(const std::vector<TZrplAttr>& Value);

  QStringList ProcWords() const { return FProc; }
  QStringList VarWords() const { return FVar; }
  QStringList ExtWords() const { return FExt; }
  void SetProcWords(const QStringList& Words);
  void SetVarWords(const QStringList& Words);
  void SetExtWords(const QStringList& Words);

  int WordKind(const QString& Word) const;
  std::vector<TToken> Tokens(const QString& Line) const;
  // The token that holds the character at Pos of Line; tkNone when none.
  int KindAt(const QString& Line, int Pos) const;

protected:
  void highlightBlock(const QString& Text) override;

private:
  void RebuildHash();
  QStringList FProc, FVar, FExt;
  QHash<QString, int> FWords;  // upper-cased word -> kind
};
