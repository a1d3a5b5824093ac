#pragma once
#include "AmbDateTime.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <bitset>
#include <cstdint>
#include <functional>

// Positions are 1-based and 0 means "not found", as the callers count them.

namespace amb {
// The platform's Trim: drops blanks and control characters at both ends, nothing else
// (a non-breaking space stays).
QString TrimBlanks(const QString& s);
}  // namespace amb

// ---- Token lists: a token runs up to the next one-character delimiter ----

// The token at Pos up to the next Delim; Pos moves past that Delim (or past the end). In
// quote-aware mode a Delim inside a pair of ' or " does not split and the quotes stay.
QString NextToken(const QString& S, const QString& Delim, int& Pos, bool QuoteAware = false);
int TokenCount(const QString& S, const QString& Delim);
QString TokenAt(const QString& S, const QString& Delim, int Index);
int TokenIndex(const QString& List, const QString& Delim, const QString& Item);  // ignoring case
bool TokenInList(const QString& List, const QString& Delim, const QString& Item);
void SplitToStrings(const QString& S, QStringList& Strings, const QString& Delim, bool QuoteAware = false);
void AppendDelimited(QString& S, const QString& Delim, const QString& Item);
void AddLines(QStringList& Strings, const QStringList& Lines, bool Clear);
void AppendLinesText(QString& S, const QStringList& Lines);
void ReplaceInLines(QStringList& List, const QString& Old, const QString& New, bool WholeWord, bool CaseSensitive);

// ---- Search and replace ----

// A word-aware search with its own copy of the word-character table, so extra word characters
// stay private to one search.
class TAmbStrSearch {
public:
  TAmbStrSearch();
  void AddWordChars(const QString& S);
  bool IsAllWordChars(const QString& S) const;
  int Find(const QString& S, const QString& SubStr, int From, bool CaseSensitive, bool WholeWord) const;

private:
  bool IsWordChar(QChar c) const { return FWordChars.test(c.unicode()); }
  std::bitset<0x10000> FWordChars;
};

int StrFind(const QString& S, const QString& SubStr, int From, bool CaseSensitive, bool WholeWord);
QString ReplaceSubStr(const QString& S, const QString& Old, const QString& New, bool WholeWord, bool CaseSensitive,
                      bool All);
// Mode 1: Text contains Pattern; 2: equal; 3: Text ends with it; others: Text begins with it.
bool TextMatches(const QString& Pattern, const QString& Text, int Mode, bool CaseSensitive);
int LastCharPos(const QString& Chars, const QString& S);
void SplitAtLastChar(const QString& S, QChar Ch, QString& Left, QString& Right);
QString JoinWithSep(const QString& Sep, const QString& A, const QString& B);
QString RepeatStr(const QString& S, int Count);
QString PadLeftTrimmed(const QString& S, int Width, const QString& PadStr);
QString RemoveLineBreaks(const QString& S);
QString WrapInSlashes(const QString& S);
// "(code) name" texts of the references.
void SplitParenPrefix(const QString& S, QString& Prefix, QString& Rest);
QString JoinParenPrefix(const QString& Prefix, const QString& Rest);
QString ShortenPersonName(const QString& FullName);

// ---- Numbers: never the user's locale ----

double StrToFloatDot(const QString& S);              // 0 for any text that is no number
double StrToFloatSep(const QString& S, QChar Sep);   // Sep 0: the suite's separator; EConvertError
double StrToFloatOrZero(const QString& S);
double StrToFloatLoose(const QString& S);
QString FloatToStrDot(double Value, int Decimals, bool FixedDecimals);
QString FloatToStrDot3(double Value);
QString FloatToStrSep(QChar Sep, int Decimals, double Value);
QString FloatToStrSep(QChar Sep, double Value);
QString IntToBase32(std::int64_t N);

// ---- Dates ----

QString DateToStrDmy(TDateTime D);
QString DateTimeToStrDmy(TDateTime D);
TDateTime StrToDateDmy(const QString& S);
TDateTime ParseMdyDate(const QString& S);
QString ShortMonthName(int M);
QString MonthNameNominative(int M);
QString ShortDayName(int D);

// ---- Code paths: levels of tree codes separated by "\" ----

QString JoinCodePath(const QString& Sep, const QString& A, const QString& B);
void SplitCodePath(const QString& Path, const QString& Sep, QString& Parent, QString& Last);
void SplitLastPathPart(const QString& S, QString& Dir, QString& Name);

// ---- Code pages and clipboard ----

// IBM866 bytes; characters the page lacks become '?' and are counted in *Unencodable.
QByteArray StrToOem(const QString& S, int* Unencodable = nullptr);
QString OemToStr(const QByteArray& S);

// The clipboard lives in the GUI layer, which fills these at start-up; without them the
// clipboard routines do nothing.
struct TClipboardHooks {
  std::function<void(const QString&)> SetText;
  std::function<QString()> GetText;
};
TClipboardHooks& ClipboardHooks();
void CopyTextToClipboard(const QString& S);
QString GetClipboardText();
