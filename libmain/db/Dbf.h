#pragma once
#include "AmbVariant.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <vector>

// One column of a dBase file: C text, N and F numbers, D dates, L logical values.
struct TDbfField {
  QString Name;  // at most 10 characters
  char Type = 'C';
  int Length = 10;
  int Decimals = 0;
};

// A dBase III file held in memory: the column list and the rows, read from and written to disk
// whole. Text is IBM866 (the DOS page) or windows-1251 ("Windows формат"), marked by the
// language driver byte of the header (0x26 or 0xC9).
//
// Values: C a string (trailing blanks dropped), N and F an integer (no decimals), a Currency
// (up to 4 decimals) or a double, D a TDateTime (the zero date for a blank one), L a Boolean;
// blank numbers and unknown logical values ("?") are Null.
class TDbf {
public:
  QList<TDbfField> Fields;
  std::vector<std::vector<Variant>> Rows;
  // The page of the text: windows-1251 when set, else IBM866.
  bool WinFormat = false;
  // The day of writing the header carries; today when null (golden files fix it).
  QDate HeaderDate;

  int FieldIndex(const QString& Name) const;  // ignoring case; -1 when absent
  void AddField(const QString& Name, char Type, int Length, int Decimals = 0);
  // A row of Null values, appended; its index.
  int AppendRow();

  // Reads the file (records marked deleted are skipped). The header's language driver decides
  // the page where it names one; else WinFormat does. EAmbError on a file that is no dBase file,
  // holds fewer records than its header says or has a NUL inside a value.
  void LoadFromFile(const QString& FileName);
  // Writes the file through a temporary file that replaces it; text longer than its column is
  // cut, and a character the page lacks is written as '?'. EAmbError for a number that does not
  // fit its column or a file that cannot be written.
  void SaveToFile(const QString& FileName) const;
};
