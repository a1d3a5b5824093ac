// Template texts: what passes unchanged, how calls are cut into a name and arguments, and the
// line buffer of the scanner on long texts.
#include "TemplateText.h"
#include "TextCodec.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Expands template texts and compares the result with the expected text, taking them from strings,
// line lists, files and streams. Recorder answers each call with its name and arguments in
// brackets, so a wrong cut shows up in the output; one test drives the scanner beneath directly,
// token by token. Long generated texts then push calls and words across the scanner's buffer.
// PrintTo is in the global namespace, where QString is declared, so that gtest finds it and prints
// readable strings on failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Answers every call with "[name|arg,arg]" and keeps the argument lists it was given.
struct Recorder {
  TTemplateText Text;
  QList<QStringList> Args;
  Recorder() {
    Text.OnText = [this](TTemplateText*, const QString& Name, QString& Out, const QStringList& A) {
      Args << A;
      Out = QLatin1Char('[') + Name + QLatin1Char('|') + A.join(QLatin1Char(',')) + QLatin1Char(']');
    };
  }
  QString Expand(const QString& S) {
    QString out;
    Text.ExpandText(S, out);
    return out;
  }
};

TEST(TemplateText, ExpandsCallsAndCopiesTheRest) {
  struct Row {
    const char* Name;
    const char* Source;
    const char* Expected;
  };
  // Blanks after "<" are skipped in search of "#": "< #F a>" is a call, while "a < b" comes out as
  // "a <b". A line feed is no such blank; it stays, even inside an argument. Between arguments
  // each blank separates, so "a  b" gives a, an empty argument and b, but blanks before the name
  // and before ">" add none. Calls do not nest: "<#A <#B>>" ends at the first ">", with "<#B" as
  // its argument and the second ">" copied.
  const Row rows[] = {
      {"no calls, line breaks kept", "SELECT a,\r\n  b\tFROM t\r\nWHERE x = 'y'\r\n", "SELECT a,\r\n  b\tFROM t\r\nWHERE x = 'y'\r\n"},
      {"blanks at both ends", "  \n a  \n  ", "  \n a  \n  "},
      {"empty text", "", ""},
      {"operators <> and <=", "a<>b AND c <= d OR e < >f", "a<>b AND c <= d OR e <>f"},
      {"a blank after < is lost", "WHERE a < b", "WHERE a <b"},
      {"a line feed after < stays", "a <\nb", "a <\nb"},
      {"< at the end", "a <", "a <"},
      {"# and > alone", "a#b > c", "a#b > c"},
      {"name and arguments", "x=<#FltOn Sum 1>", "x=[FltOn|Sum,1]"},
      {"no arguments", "WHERE <#FilterSQL>\r\n", "WHERE [FilterSQL|]\r\n"},
      {"blanks after the call are copied", "<#F>  x\n", "[F|]  x\n"},
      {"word right after the call", "<#F>x", "[F|]x"},
      {"blank between < and #", "< #F a>", "[F|a]"},
      {"blanks around the name and arguments", "<#  F   a b  >", "[F|a,b]"},
      {"two blanks make an empty argument", "<#F a  b>", "[F|a,,b]"},
      {"Cyrillic names", "<#Сумма_прописью Итого 2> руб.", "[Сумма_прописью|Итого,2] руб."},
      {"several calls on lines", "a <#F 1>\nb <#G>, <#H x>\n", "a [F|1]\nb [G|], [H|x]\n"},
      {"quotes are plain characters", "'<#F>' + '< x'", "'[F|]' + '<x'"},
      {"a call ends at the first >", "<#A <#B>>", "[A|<#B]>"},
      {"<< before a call", "a<<#F>", "a<[F|]"},
      {"unterminated call takes the rest", "a <#F x y  ", "a [F|x,y]"},
      {"unterminated call over lines", "a <#F x\nb", "a [F|x\nb]"},
  };
  for (const Row& r : rows) {
    Recorder rec;
    EXPECT_EQ(rec.Expand(U(r.Source)), U(r.Expected)) << r.Name;
  }
}

TEST(TemplateText, ArgumentListsReachTheOwner) {
  Recorder rec;
  rec.Expand(QStringLiteral("<#FltOn Sum 1> <#FilterSQL> <#F  a  >"));
  ASSERT_EQ(rec.Args.size(), 3);
  EXPECT_EQ(rec.Args[0], (QStringList{QStringLiteral("Sum"), QStringLiteral("1")}));
  // The bracketed text cannot show this: an empty list and a list of one empty string both join to
  // nothing. A call without arguments must give the empty list.
  EXPECT_TRUE(rec.Args[1].isEmpty());
  EXPECT_EQ(rec.Args[2], (QStringList{QStringLiteral("a")}));
}

TEST(TemplateText, BaseWritesTheCallBackAndEventlessTextDropsIt) {
  TCustomTemplateText base;
  QString out;
  base.ExpandText(QStringLiteral("x <#FltOn Sum 1> y"), out);
  // Without an override the call comes back with its name alone; the arguments Sum and 1 are
  // dropped.
  EXPECT_EQ(out, QStringLiteral("x <#FltOn> y"));
  TTemplateText silent;
  // out still holds the first result, so the match also shows that ExpandText replaces its
  // contents. The blanks on both sides of the dropped call remain, hence two in a row.
  silent.ExpandText(QStringLiteral("x <#FltOn Sum 1> y"), out);
  EXPECT_EQ(out, QStringLiteral("x  y"));
}

TEST(TemplateText, ScannerTokensAndLines) {
  const QString source = U("SELECT a1_Б,Ёж\n 'x'№");
  TTemplateParser p(source);
  struct Tok {
    TTemplateParser::TTokenKind Kind;
    const char* Text;
    int Line;
  };
  const Tok expected[] = {{TTemplateParser::tkSymbol, "SELECT", 1}, {TTemplateParser::tkSymbol, "a1_Б", 1},
                          {TTemplateParser::tkChar, ",", 1},        {TTemplateParser::tkSymbol, "Ёж", 1},
                          {TTemplateParser::tkLineEnd, "\n", 2},    {TTemplateParser::tkChar, "'", 2},
                          {TTemplateParser::tkSymbol, "x", 2},      {TTemplateParser::tkChar, "'", 2},
                          {TTemplateParser::tkChar, "№", 2},        {TTemplateParser::tkEOF, "", 2}};
  QString blanks;
  for (const Tok& t : expected) {
    p.NextToken(&blanks);
    EXPECT_EQ(p.Kind(), t.Kind) << t.Text;
    EXPECT_EQ(p.TokenString(), U(t.Text));
    EXPECT_EQ(p.SourceLine(), t.Line) << t.Text;
  }
  // NextToken adds the skipped blanks to the string it is given: one before a1_Б and one at the
  // start of the second line.
  EXPECT_EQ(blanks, QStringLiteral("  "));
  EXPECT_EQ(p.SourcePos(), source.size());
}

TEST(TemplateText, LongTextsGoThroughTheBufferLineByLine) {
  // Lines of many lengths, some close to the buffer, so that calls and words sit on every
  // refill boundary.
  QString source, expected;
  for (int i = 0; i < 400; ++i) {
    // The lengths climb by 37 and wrap at 3900: 3885 for i = 105, then 22 for i = 106. Odd lines
    // put a word directly against the call, even ones a run of blanks, so both kinds get split by
    // a refill.
    const QString pad(i * 37 % 3900, QLatin1Char(i % 2 ? 'w' : ' '));
    source += pad + QStringLiteral("<#F %1>;").arg(i) + QLatin1Char('\n');
    expected += pad + QStringLiteral("[F|%1];").arg(i) + QLatin1Char('\n');
  }
  Recorder rec;
  EXPECT_EQ(rec.Expand(source), expected);

  // A line just short of the buffer passes; one that fills it names its line.
  const QString fits = QStringLiteral("a\n") + QString(TTemplateParser::BufSize - 1, QLatin1Char('x')) + QStringLiteral("\nb");
  EXPECT_EQ(rec.Expand(fits), fits);
  const QString tooLong = QStringLiteral("a\nb\n") + QString(TTemplateParser::BufSize + 10, QLatin1Char('x'));
  try {
    rec.Expand(tooLong);
    FAIL() << "no parser error";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Line too long on line 3"));
  }
}

TEST(TemplateText, TextDocTextFileAndStreams) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("q.sql"));
  {
    // The file is local to this block, so it is closed and its bytes are on disk before Expand
    // reads it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TTextCodec::Win1251().Encode(U("SELECT 'Итого' <#F Сумма>\r\n")));
  }
  Recorder rec;
  rec.Text.SetTextDoc({QStringLiteral("a <#G>"), QStringLiteral("b")});
  QString out;
  rec.Text.Expand(out);
  // Every line of the list gets a CR LF, the last one too.
  EXPECT_EQ(out, QStringLiteral("a [G|]\r\nb\r\n"));

  rec.Text.SetTextFile(path);
  // The lines and the file name exclude each other: setting one empties the other.
  EXPECT_TRUE(rec.Text.TextDoc().isEmpty());
  rec.Text.Expand(out);
  EXPECT_EQ(out, U("SELECT 'Итого' [F|Сумма]\r\n"));  // windows-1251 on disk

  rec.Text.SetTextDoc({QStringLiteral("x")});
  EXPECT_TRUE(rec.Text.TextFile().isEmpty());
  rec.Text.SetTextFile(QString());  // the same (empty) name: the lines stay
  EXPECT_EQ(rec.Text.TextDoc(), QStringList{QStringLiteral("x")});
  rec.Text.SetTextFile(QStringLiteral("A.SQL"));
  rec.Text.SetTextFile(QStringLiteral("a.sql"));
  // The second name differs just in letter case, counts as the same, and so the first spelling is
  // kept.
  EXPECT_EQ(rec.Text.TextFile(), QStringLiteral("A.SQL"));

  rec.Text.SetTextFile(dir.filePath(QStringLiteral("missing.sql")));
  // Setting a missing file's name raises nothing; the error comes when Expand opens it.
  EXPECT_THROW(rec.Text.Expand(out), EFOpenError);

  QByteArray bytes = QByteArrayLiteral("skip|") + U("Ёж <#F 1>").toUtf8();
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Expansion starts at the stream's current position, here past the five bytes of "skip|".
  buffer.seek(5);
  rec.Text.ExpandStream(&buffer, out);
  EXPECT_EQ(out, U("Ёж [F|1]"));
}

}  // namespace
