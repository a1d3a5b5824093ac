#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

#include "AmbDateTime.h"

// A settings file with the rules of the old profile files: "[Section]" lines, "Name=Value"
// lines, names compared ignoring case, the first match wins, and every line we do not touch
// stays as it was, byte for byte. windows-1251 on disk; a file that comes as UTF-8 stays UTF-8,
// and so does one that gets a character windows-1251 cannot hold.
//
// Every change is written at once (through a temporary file and a rename); every operation
// first looks whether the file changed on disk, so several objects on one file see each
// other's writes.
class TAmbIniFile {
 public:
  explicit TAmbIniFile(const QString& FileName);
  virtual ~TAmbIniFile();
  TAmbIniFile(const TAmbIniFile&) = delete;
  TAmbIniFile& operator=(const TAmbIniFile&) = delete;

  const QString& FileName() const { return FFileName; }

  // Blanks around names and values are dropped; a value in matching double or single quotes
  // comes without them, whatever its length.
  virtual QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
  // A new key goes after the last key of its section, a new section to the end of the file.
  // A value that a read would change (blanks at its ends, a pair of quotes around it) is
  // written in one more pair of double quotes, so it reads back as it was written.
  // Raises EAmbError when the file cannot be written.
  virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value);
  // Key names of the section, each once, in file order; the list is cleared first.
  virtual void ReadSection(const QString& Section, QStringList& Strings);
  // Section names, each once, in file order; the list is cleared first.
  virtual void ReadSections(QStringList& Strings);
  // Name=Value lines of the section (values as ReadString gives them); cleared first.
  virtual void ReadSectionValues(const QString& Section, QStringList& Strings);
  // Name=Value lines with each value as the file holds it, its quotes kept, and the writer of
  // such a value: for files whose values are items of a connection string, where a quote is
  // part of the item's syntax.
  void ReadSectionStoredValues(const QString& Section, QStringList& Strings);
  void WriteStoredString(const QString& Section, const QString& Ident, const QString& Stored);
  // Removes the section's header and all its lines. Always writes the file, so it also tells
  // whether the file can be written (and makes a missing one).
  virtual void EraseSection(const QString& Section);
  virtual void DeleteKey(const QString& Section, const QString& Ident);

  // A section with at least one key.
  bool SectionExists(const QString& Section);
  bool ValueExists(const QString& Section, const QString& Ident);

  // Integers in decimal, or hexadecimal after "$" or "0x"; Default for any other text.
  int ReadInteger(const QString& Section, const QString& Ident, int Default);
  void WriteInteger(const QString& Section, const QString& Ident, int Value);
  // "1"/"0"; any integer other than 0 reads as true.
  bool ReadBool(const QString& Section, const QString& Ident, bool Default);
  void WriteBool(const QString& Section, const QString& Ident, bool Value);
  // dd.mm.yyyy (and h:mm[:ss] for ReadDateTime); Default for a text that is no date.
  TDateTime ReadDate(const QString& Section, const QString& Ident, TDateTime Default);
  TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default);
  void WriteDate(const QString& Section, const QString& Ident, TDateTime Value);
  // The suite's decimal ","; Default for a text that is no number.
  double ReadFloat(const QString& Section, const QString& Ident, double Default);
  void WriteFloat(const QString& Section, const QString& Ident, double Value);

  // Write-unless-default: the key is deleted when Value equals Default, else written. An empty
  // Section becomes "No Section", an empty Ident the current time (NormalizeIniKey).
  void WriteIntegerUnlessDefault(QString Section, QString Ident, int Value, int Default);
  // Equal ignoring case.
  void WriteStringUnlessDefault(QString Section, QString Ident, const QString& Value, const QString& Default);
  void WriteBoolUnlessDefault(QString Section, QString Ident, bool Value, bool Default);
  // Written as DD.MM.YYYY.
  void WriteDateUnlessDefault(QString Section, QString Ident, TDateTime Value, TDateTime Default);
  // Written with "." and at most Decimals digits, no trailing zeros.
  void WriteFloatUnlessDefault(QString Section, QString Ident, double Value, double Default, int Decimals);
  // A number written with "."; 0 for a text that is no number; Default when missing or empty.
  double ReadFloatDot(const QString& Section, const QString& Ident, double Default);

 protected:
  // What a read returns for the stored text of a value: trimmed and unquoted.
  static QString ProfileValue(const QString& Stored);
  // What a write stores for a value, on one line; ProfileValue gives the value back.
  static QString StoredValue(const QString& Value);
  // Puts the Name=Value Lines, in order, in place of every copy of the section (where its
  // first copy stood, else at the end), in one write; no lines leave no section. For files
  // that rewrite whole sections often, where a write per key would rewrite the file per key.
  void ReplaceSection(const QString& Section, const QStringList& Lines);

 private:
  void PutValue(const QString& Section, const QString& Ident, const QString& Stored);
  struct TLine {
    enum TKind { Other, Section, Key };
    QString Text;      // the line without its line end
    QByteArray Bytes;  // its bytes on disk, valid while not Changed
    QByteArray Eol;    // "\r\n", "\n", or empty for a last line without one
    bool Changed = false;
    TKind Kind = Other;
    QString Name;   // section or key name, trimmed
    QString Value;  // key value, trimmed, quotes kept
  };

  void Refresh();
  void Load(const QByteArray& bytes);
  void Save();
  TLine NewLine(const QString& text) const;
  static void Parse(TLine& line);
  int FindSection(const QString& name) const;
  int SectionEnd(int header) const;
  int FindKey(int header, const QString& ident) const;

  QString FFileName;
  std::vector<TLine> FLines;
  QByteArray FRaw;  // the file's bytes as last read or written
  QByteArray FEol = QByteArrayLiteral("\r\n");
  bool FLoaded = false;
  bool FExists = false;
  bool FUnreadable = false;
  bool FUtf8 = false;
  bool FBom = false;
};

// An empty (after trimming) Section becomes "No Section", an empty Ident NowKeyText; otherwise
// both stay as they are.
void NormalizeIniKey(QString& Section, QString& Ident);
// The current time as dd.mm.yyyy H:mm:ss.
QString NowKeyText();

// The lines of Text as one comma-text value: joined by ",", a line quoted (inner quotes
// doubled) when it holds a control character, a blank, a comma or a double quote.
void IniWriteLines(TAmbIniFile& Ini, QString Section, QString Ident, const QString& Text);
// The value (Default when missing) split as comma text, the items joined by "\n".
QString IniReadLines(TAmbIniFile& Ini, const QString& Section, const QString& Ident, const QString& Default);

// A key that holds a password ("...Password", "...Passwd", "...Pwd", ignoring case): a file
// with such a key is kept private (0600), and its value never leaves the local file.
bool IsSecretIniKey(const QString& Ident);
