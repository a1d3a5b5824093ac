#pragma once
#include "AmbDateTime.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Kinds of folder entries, as bits of an attribute value.
enum TFileAttr : std::uint8_t {
  faReadOnly = 1,   // the user may not write it
  faHidden = 2,     // the name starts with "."
  faSysFile = 4,    // neither a plain file nor a folder (device, socket, pipe)
  faVolumeID = 8,   // never met here
  faDirectory = 16,
  faArchive = 32,   // a plain file
};
using TFileAttributes = std::uint8_t;
inline constexpr TFileAttributes faDefaultSearch = faReadOnly | faHidden | faSysFile | faArchive;
inline constexpr TFileAttributes faAllEntries = 63;

// One entry found. Name is the searched folder with its trailing "/" and the entry's name;
// times are local.
struct TFileInfo {
  QString Name;
  qint64 Size = 0;
  TDateTime CreationTime;
  TDateTime LastWriteTime;
  TDateTime LastAccessTime;
};

class TFileItem : public TFileInfo {
public:
  TFileItem() = default;
  explicit TFileItem(const TFileInfo& Info) : TFileInfo(Info) {}
};

// The entries a search found, owned by its TFindFile.
class TFiles {
public:
  TFileItem* Add();
  TFileItem* GetItem(int Index) const;
  int Count() const { return int(FItems.size()); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TFileItem>> FItems;
};

// A local time as days since 1899-12-30 with the time of day as the fraction; 0 when invalid.
TDateTime FileTimeToLocalDateTime(const QDateTime& Time);
// The attribute value of an entry (TFileAttr bits).
TFileAttributes FileAttributesOf(const QString& Path);

// Lists the entries of a folder matching Mask (case ignored; "*.*" matches every name), or of
// its whole tree breadth first: the folder, then its subfolders in name order, then theirs.
// Plain files are always listed; hidden, system and folder entries only when Attributes
// holds their bits. A folder with no other attribute only counts in DirCount.
class TFindFile : public QObject {
  Q_OBJECT
public:
  explicit TFindFile(QObject* Owner = nullptr);
  ~TFindFile() override;

  bool Aborted = false;
  int DirCount = 0;
  int FileCount = 0;
  TFileAttributes Attributes = faDefaultSearch;
  QString Path;
  bool Recursive = false;
  QString Mask = QStringLiteral("*.*");
  std::function<void(QObject* Sender)> OnBeforeSearch;
  std::function<void(QObject* Sender)> OnAfterSearch;
  std::function<void(QObject* Sender, const QString& Dir, bool& Abort)> OnEnterDirectory;
  std::function<void(QObject* Sender, TFileInfo& Info)> OnFileFound;

  TFiles Files;

  virtual void Execute();

protected:
  void SearchDir(QString Dir);
  void SearchTree(QString Dir);
  void ListSubDirs(QStringList& Queue, QString Dir);
  void AddFileItem(const TFileInfo& Info);

private:
  // The mask of the search under way: each search keeps its own, so a search started from an
  // event handler of another does not change the outer one's.
  TFileAttributes FSearchMask = faDefaultSearch;
};
