#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

// The treasury's exchange text files: windows-1251 lines of "|"-separated fields, three envelope
// lines (FK, FROM, TO), then the records. One reader and one writer for every kind paydoc reads or
// writes; the record layouts read live in TxRecords.h.

// One line of a file, split at "|". Field 0 is the tag; a field past the end reads as empty.
class TTxLine {
public:
  TTxLine() = default;
  TTxLine(const QString& text, int lineNo);

  const QString& Text() const { return FText; }
  int LineNo() const { return FLineNo; }
  int Count() const { return FFields.size(); }
  QString Tag() const { return Field(0); }
  bool TagIs(const QString& tag) const;  // ignoring case
  QString Field(int i) const;

  // "dd.mm.yyyy"; an empty field is no date (zero). A bad date raises EConvertError.
  TDateTime Date(int i) const;
  // "." decimal, no groups; empty or unparsable reads as 0, kept to four decimals.
  Currency Money(int i) const;
  // Decimal digits; empty or unparsable reads as 0.
  int Int(int i) const;
  // A GUID in 8-4-4-4-12 grouping, braces added; empty stays empty.
  QString Guid(int i) const;

private:
  QString FText;
  QStringList FFields;
  int FLineNo = 0;
};

// A whole file: its lines with their numbers (1-based), blank lines kept so numbers stay those
// of the file.
class TTxFile {
public:
  // Splits at CR LF, a lone CR and a lone LF alike.
  static TTxFile FromBytes(const QByteArray& bytes);
  static TTxFile FromText(const QString& text);
  // Raises EAmbError with the system's message when the file cannot be read.
  static TTxFile Load(const QString& fileName);

  int LineCount() const { return FLines.size(); }
  const TTxLine& Line(int index) const { return FLines[index]; }  // 0-based

  // At least four lines, "FK|", "FROM|", "TO|" at the start of lines 1-3; with a header prefix
  // ("VP|", ...) line 4 starts with it and has at least two fields.
  bool EnvelopeOk(const QString& headerPrefix = QString()) const;

private:
  QVector<TTxLine> FLines;
};

// Settings of the cleaning of written text values.
struct TTxCleanOptions {
  bool KeepUnderscore = false;  // the field keeps "_" (numbers of basis documents)
  bool NomerToResh = false;     // "№" becomes "#"
};

// A CR and the character after it become one blank, a lone LF is dropped, "|" is removed, "_"
// unless kept, and "№" becomes "#" when asked.
QString TxClean(const QString& value, const TTxCleanOptions& options);

QString TxDate(TDateTime d);               // "dd.mm.yyyy", empty for no date
QString TxMoney(Currency c);               // "0.##": "." and at most two decimals, no trailing zeros
QString TxKopecks(Currency c);             // the sum times 100, truncated, as an integer
// The kind of sending as its code: "почтой" 1, "телеграфом" 2, "электронно" 3, "срочно" 4, else 0.
int TxPostCode(const QString& post);

// Folder, sender code, day, counter (two base-32 digits), ".", kind, month.
QString TxFileName(const QString& folder, const QString& sender, TDateTime date, int counter,
                   const QString& kind);

// Builds a file line by line. Values are written as given; callers clean text values first.
class TTxWriter {
public:
  // "FK", the version tag, product, version and one empty field, closed by "|".
  void AddEnvelopeFk(const QString& versionTag, const QString& product, const QString& version);
  // The fields joined by "|" with a closing "|".
  void AddRecord(const QStringList& fields);
  void AddEmptyLine();

  const QStringList& Lines() const { return FLines; }
  // windows-1251, CR LF after every line. A character the code page lacks is not written as "?":
  // false, with the 1-based number of the first line holding one.
  bool ToBytes(QByteArray& out, int* badLine = nullptr) const;

private:
  QStringList FLines;
};

// W's bytes into Out for an export; the refusal when a line holds a character windows-1251
// lacks, else empty.
QString TxExportBytes(const TTxWriter& W, QByteArray& Out);
