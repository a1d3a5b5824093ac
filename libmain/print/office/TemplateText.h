#pragma once
#include "AmbError.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QIODevice;

// A template the scanner cannot read: "<reason> on line <n>".
class EParserError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// A template file that cannot be opened for reading.
class EFOpenError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// The line-buffered scanner of template texts. It hands out one token at a time and can copy
// the blanks it skips to a text of the caller's, so that an expansion reproduces everything it
// does not replace. A token never spans a line end, which is why only whole lines are scanned
// from the buffer: the unfinished last line waits for the next refill.
class TTemplateParser {
public:
  enum TTokenKind { tkEOF, tkSymbol, tkLineEnd, tkChar };
  static constexpr int BufSize = 4096;

  explicit TTemplateParser(const QString& Source);

  // Skips blanks and control characters other than the line feed (appended to BlanksTo when
  // given), then reads one token.
  void NextToken(QString* BlanksTo = nullptr);
  TTokenKind Kind() const { return FKind; }
  const QString& TokenString() const { return FToken; }
  // Lines are counted from 1; a line feed token moves to the next.
  int SourceLine() const { return FSourceLine; }
  // Characters taken from the source so far (the buffer's position in it plus the scan position).
  qint64 SourcePos() const { return FOrigin + FPos; }

  static bool IsWordChar(QChar C);

private:
  // Moves the unread rest to the front and fills the buffer; false when nothing is left.
  bool ReadBuffer();
  void SkipBlanks(QString* BlanksTo);

  const QString& FSource;
  int FSourcePos = 0;
  QString FBuffer;
  int FPos = 0;   // scan position
  int FEnd = 0;   // end of the text that may be scanned
  int FFill = 0;  // end of the data in the buffer
  qint64 FOrigin = 0;
  int FSourceLine = 1;
  TTokenKind FKind = tkEOF;
  QString FToken;
};

// Copies a text and replaces each call written "<#" name arguments ">" by the text that
// GetCallText gives for it.
class TCustomTemplateText : public QObject {
  Q_OBJECT
public:
  explicit TCustomTemplateText(QObject* Owner = nullptr);

  const QStringList& TextDoc() const { return FTextDoc; }
  // Takes a copy of the lines; the file name is cleared.
  void SetTextDoc(const QStringList& Lines);
  const QString& TextFile() const { return FTextFile; }
  // Another name (ignoring case) clears TextDoc.
  void SetTextFile(const QString& FileName);

  // The text of one call; the base writes the call back without its arguments.
  virtual void GetCallText(const QString& Name, const QStringList& Args, QString& Text);
  // Expands TextFile when one is named, else the lines of TextDoc.
  virtual void Expand(QString& Text);
  // Expands what Source holds from its position on (UTF-8, or windows-1251 when it is not).
  virtual void ExpandStream(QIODevice* Source, QString& Text);
  virtual void ExpandText(const QString& S, QString& Text);

private:
  QStringList FTextDoc;
  QString FTextFile;
};

class TTemplateText;
using TTemplateTextEvent =
    std::function<void(TTemplateText* Sender, const QString& Name, QString& Text, const QStringList& Args)>;

// A template text whose calls are answered by an event; without one every call vanishes.
class TTemplateText : public TCustomTemplateText {
  Q_OBJECT
public:
  using TCustomTemplateText::TCustomTemplateText;

  TTemplateTextEvent OnText;
  void GetCallText(const QString& Name, const QStringList& Args, QString& Text) override;
};
