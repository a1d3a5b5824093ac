/*
 * Expands calls of the form "<#Name arg arg>" in a template and copies all other text.
 * TTemplateParser cuts the source into words, line ends and single characters and hands the blanks
 * between them over separately; ExpandWith puts both back in order and asks the owner's
 * GetCallText for each call. Lines, files and streams all end in ExpandText. The parser reads
 * through a fixed buffer and scans whole lines only, so no token is cut at its edge.
 */
#include "TemplateText.h"

#include "StrUtils.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QStringDecoder>

namespace {

const QString& CallOpen() {
  static const QString s = QStringLiteral("<");
  return s;
}

// Template files and streams written on the old workstations are windows-1251; anything that
// reads as UTF-8 is taken as UTF-8.
QString DecodeTemplate(const QByteArray& Bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(Bytes);
  if (!utf8.hasError()) return text;
  return TTextCodec::Win1251().Decode(Bytes);
}

QString ExpandWith(TCustomTemplateText& Owner, const QString& Source) {
  QString out;
  TTemplateParser parser(Source);
  // Blanks before a token go straight into out, so leading blanks are kept.
  parser.NextToken(&out);
  while (parser.Kind() != TTemplateParser::tkEOF) {
    if (parser.TokenString() != CallOpen()) {
      out += parser.TokenString();
      parser.NextToken(&out);
      continue;
    }
    // The blanks between "<" and what follows are not copied.
    parser.NextToken();
    if (parser.Kind() == TTemplateParser::tkChar && parser.TokenString() == QLatin1String("#")) {
      QString call;
      parser.NextToken(&call);
      // Without a closing ">" the rest of the source becomes the call.
      while (parser.Kind() != TTemplateParser::tkEOF && parser.TokenString() != QLatin1String(">")) {
        call += parser.TokenString();
        parser.NextToken(&call);
      }
      call = amb::TrimBlanks(call);
      // "<#Sum a b>" gives the name "Sum" and the rest "a b"; "<#F>" has no blank, so the whole
      // call is the name and args stays empty.
      const qsizetype blank = call.indexOf(QLatin1Char(' '));
      const QString name = blank < 0 ? call : call.left(blank);
      const QString rest = blank < 0 ? QString() : amb::TrimBlanks(call.mid(blank + 1));
      QStringList args;
      if (!rest.isEmpty()) SplitToStrings(rest, args, QStringLiteral(" "));
      QString text;
      Owner.GetCallText(name, args, text);
      // The answer goes to the output, not back to the parser, so a call inside it is not
      // expanded.
      out += text;
      // Moves past ">". It comes after the text is added, as the blanks it collects belong behind
      // it.
      if (parser.Kind() != TTemplateParser::tkEOF) parser.NextToken(&out);
      continue;
    }
    out += CallOpen();
    // The token after "<" goes round the loop again, so "<<#F>" still expands its call.
  }
  return out;
}

}  // namespace

// ---- TTemplateParser ----

TTemplateParser::TTemplateParser(const QString& Source) : FSource(Source) {
  FBuffer.resize(BufSize);
}

bool TTemplateParser::IsWordChar(QChar C) {
  static const TAmbStrSearch words;
  return words.IsAllWordChars(QString(C));
}

// Moves the unread rest to the front and fills up from the source. FEnd bounds what may be
// scanned, FFill what is held: in a full buffer with its last line end at index 90, FEnd is 91 and
// the tail waits for the next call. False means nothing is left.
bool TTemplateParser::ReadBuffer() {
  const int rest = FFill - FPos;
  FOrigin += FPos;
  if (rest > 0 && FPos > 0) std::copy(FBuffer.cbegin() + FPos, FBuffer.cbegin() + FFill, FBuffer.begin());
  FPos = 0;
  FFill = rest;
  const int take = std::min<int>(BufSize - FFill, static_cast<int>(FSource.size()) - FSourcePos);
  if (take > 0) {
    std::copy(FSource.cbegin() + FSourcePos, FSource.cbegin() + FSourcePos + take, FBuffer.begin() + FFill);
    FSourcePos += take;
    FFill += take;
  }
  // A buffer that is not full holds the end of the source, so a last line without a line end is
  // scanned too.
  FEnd = FFill;
  if (FFill == BufSize) {
    // Only whole lines are scanned; a line that fills the buffer can never be.
    const qsizetype lf = QStringView(FBuffer).first(FFill).lastIndexOf(QLatin1Char('\n'));
    if (lf < 0)
      throw EParserError(QStringLiteral("%1 on line %2").arg(QStringLiteral("Line too long")).arg(FSourceLine));
    FEnd = static_cast<int>(lf) + 1;
  }
  return FFill > 0;
}

void TTemplateParser::SkipBlanks(QString* BlanksTo) {
  for (;;) {
    if (FPos >= FEnd) {
      if (!ReadBuffer()) return;
      continue;
    }
    const QChar c = FBuffer.at(FPos);
    // A line end is a token, not a blank. A carriage return counts as a blank and is passed on
    // through BlanksTo.
    if (c.unicode() > 32 || c == QLatin1Char('\n')) return;
    if (BlanksTo) *BlanksTo += c;
    ++FPos;
  }
}

void TTemplateParser::NextToken(QString* BlanksTo) {
  SkipBlanks(BlanksTo);
  // Still true after SkipBlanks only when the source is used up.
  if (FPos >= FEnd) {
    FKind = tkEOF;
    FToken.clear();
    return;
  }
  const int start = FPos;
  const QChar c = FBuffer.at(FPos);
  if (c == QLatin1Char('\n')) {
    ++FPos;
    ++FSourceLine;
    FKind = tkLineEnd;
  } else if (IsWordChar(c)) {
    while (FPos < FEnd && IsWordChar(FBuffer.at(FPos))) ++FPos;
    FKind = tkSymbol;
  } else {
    ++FPos;
    FKind = tkChar;
  }
  FToken = FBuffer.mid(start, FPos - start);
}

// ---- TCustomTemplateText ----

TCustomTemplateText::TCustomTemplateText(QObject* Owner) : QObject(Owner) {}

void TCustomTemplateText::SetTextDoc(const QStringList& Lines) {
  FTextDoc = Lines;
  // Expand chooses by FTextFile, so it must be empty for the lines to be used.
  FTextFile.clear();
}

void TCustomTemplateText::SetTextFile(const QString& FileName) {
  // The same name again changes nothing; an empty name while no file is set therefore keeps the
  // lines.
  if (FileName.compare(FTextFile, Qt::CaseInsensitive) == 0) return;
  FTextDoc.clear();
  FTextFile = FileName;
}

void TCustomTemplateText::GetCallText(const QString& Name, const QStringList& Args, QString& Text) {
  (void)Args;
  // Puts the call back by its name, so a class that overrides nothing leaves "<#F>" as it was.
  Text = QStringLiteral("<#") + Name + QLatin1Char('>');
}

void TCustomTemplateText::Expand(QString& Text) {
  // The file is opened anew at each Expand, so changes to it show the next time.
  if (FTextFile.isEmpty()) {
    QString source;
    AppendLinesText(source, FTextDoc);
    ExpandText(source, Text);
    return;
  }
  QFile file(FTextFile);
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FTextFile, file.errorString()));
  ExpandStream(&file, Text);
}

void TCustomTemplateText::ExpandStream(QIODevice* Source, QString& Text) {
  ExpandText(DecodeTemplate(Source->readAll()), Text);
}

void TCustomTemplateText::ExpandText(const QString& S, QString& Text) { Text = ExpandWith(*this, S); }

// ---- TTemplateText ----

void TTemplateText::GetCallText(const QString& Name, const QStringList& Args, QString& Text) {
  // Without a handler, or when it sets nothing, the call vanishes from the result.
  Text.clear();
  if (OnText) OnText(this, Name, Text, Args);
}
