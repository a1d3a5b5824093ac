#pragma once
#include "Currency.h"

#include <QtCore/QString>
#include <memory>
#include <string>
#include <vector>

class QDate;
class QSaveFile;

// A tax-office file written in windows-1251 as its elements come, never held as a tree: the
// declaration, one element per line, two blanks per level, CR LF. The file appears whole at
// Commit or not at all (an old file of that name stays). A character the code page lacks is
// never replaced: Commit refuses the file and counts such characters.
class TXmlWriter1251 {
public:
  // An element's name, encoded once for the many rows that repeat it.
  class TName {
  public:
    explicit TName(const char* Utf8);

  private:
    friend class TXmlWriter1251;
    std::string FBytes;
    int FBad = 0;
  };

  // Opens the file; EAmbError when it cannot be written.
  explicit TXmlWriter1251(const QString& Path);
  ~TXmlWriter1251();
  TXmlWriter1251(const TXmlWriter1251&) = delete;
  TXmlWriter1251& operator=(const TXmlWriter1251&) = delete;

  // An element with children, open until its End; one that gets none is written <Name/>.
  void Begin(const TName& Name);
  void End();
  // An element of text: Text with the blanks around it cut, <Name/> when nothing is left.
  void Value(const TName& Name, const QString& Text);
  void Value(const TName& Name, const char* Latin1);
  // As Value, for text given as UTF-8 bytes (a cell as the server sent it).
  void ValueUtf8(const TName& Name, const char* Data, qsizetype Size);
  // The sum with two decimals, rounded half away from zero.
  void Money(const TName& Name, Currency Sum);
  void Number(const TName& Name, long long N);
  // dd.MM.yyyy; an empty element for an invalid date.
  void Date(const TName& Name, const QDate& D);

  // EAmbError naming the count of characters without a byte in windows-1251, or the write
  // failure; nothing is left on disk after either.
  void Commit();

private:
  void Open(const TName& Name);
  void CloseValue(const TName& Name);
  void Flush();

  std::unique_ptr<QSaveFile> FFile;
  QString FPath;
  std::string FOut;
  std::vector<const TName*> FOpen;
  // The last element begun has no child yet: its '>' waits for one.
  bool FPending = false;
  int FBad = 0;
};
