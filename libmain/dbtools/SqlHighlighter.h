#pragma once
#include "AmbFont.h"
#include "Colors.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QSyntaxHighlighter>
#include <vector>

class QTextBlock;

// One kind of token the SQL highlighter tells apart: its name (the settings keys are built from
// it), colours as the settings files keep them (clNone: none) and font styles.
struct TSqlTokenKind {
  QString Name;
  TColor Foreground = clNone;
  TColor Background = clNone;
  TFontStyles Style = 0;
};

// The token kinds in the highlighter's order, with their default colours and styles.
std::vector<TSqlTokenKind> DefaultSqlTokenKinds();

// Highlights PostgreSQL text: keywords, data types, functions, PL/pgSQL words, condition
// names, the catalogue schemas, client batch words, the table-name words, strings, numbers,
// comments, variables and parameters, symbols.
class TSqlHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
public:
  // Indexes into Kinds().
  enum TKind {
    tkComment, tkDataType, tkDefaultPackages, tkException, tkFunction, tkIdentifier, tkNumber, tkPLSQL,
    tkReservedWord, tkSQLPlus, tkSpace, tkString, tkSymbol, tkTableName, tkVariable, tkKindCount
  };

  explicit TSqlHighlighter(QTextDocument* Parent = nullptr);

  const std::vector<TSqlTokenKind>& Kinds() const { return FKinds; }
  void SetKinds(const std::vector<TSqlTokenKind>& Kinds);
  int KindIndex(const QString& Name) const;
  const QStringList& TableNames() const { return FTableNames; }
  void SetTableNames(const QStringList& Names);

  // The kind of the token holding the character at Position of Block (-1 outside any).
  int KindAt(const QTextBlock& Block, int Position) const;

protected:
  void highlightBlock(const QString& Text) override;

private:
  QTextCharFormat Format(int Kind) const;
  int WordKind(const QString& Word) const;

  std::vector<TSqlTokenKind> FKinds;
  QStringList FTableNames;
  QSet<QString> FTableSet;
};
