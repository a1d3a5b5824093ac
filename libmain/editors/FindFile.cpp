#include "FindFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

TFileItem* TFiles::Add() {
  FItems.push_back(std::make_unique<TFileItem>());
  return FItems.back().get();
}

TFileItem* TFiles::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

TDateTime FileTimeToLocalDateTime(const QDateTime& Time) {
  return Time.isValid() ? TDateTime::FromDateTime(Time.toLocalTime()) : TDateTime();
}

namespace {

TFileAttributes AttributesOf(const QFileInfo& Info) {
  TFileAttributes attr = 0;
  if (!Info.isWritable()) attr |= faReadOnly;
  if (Info.fileName().startsWith(QLatin1Char('.'))) attr |= faHidden;
  if (Info.isDir()) attr |= faDirectory;
  else if (Info.isFile()) attr |= faArchive;
  else attr |= faSysFile;
  return attr;
}

QString WithSlash(QString Dir) {
  if (!Dir.endsWith(QLatin1Char('/'))) Dir += QLatin1Char('/');
  return Dir;
}

// The old pattern rules: "*.*" (and "*") match every name, letters match in either case.
QRegularExpression MaskExpression(const QString& Mask) {
  const QString mask = Mask.isEmpty() || Mask == QStringLiteral("*.*") ? QStringLiteral("*") : Mask;
  return QRegularExpression(
      QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion),
      QRegularExpression::CaseInsensitiveOption);
}

// The entries of Dir in name order, "." and ".." left out; nothing when it cannot be listed.
QFileInfoList ListFolder(const QString& Dir) {
  QDir dir(Dir);
  if (!dir.exists()) return {};
  return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
}

}  // namespace

TFileAttributes FileAttributesOf(const QString& Path) { return AttributesOf(QFileInfo(Path)); }

TFindFile::TFindFile(QObject* Owner) : QObject(Owner) {}

TFindFile::~TFindFile() = default;

void TFindFile::Execute() {
  FSearchMask = Attributes;
  Files.Clear();
  DirCount = 0;
  FileCount = 0;
  if (OnBeforeSearch) OnBeforeSearch(this);
  if (!Path.isEmpty()) {
    if (Recursive) SearchTree(Path);
    else SearchDir(Path);
  }
  if (OnAfterSearch) OnAfterSearch(this);
}

void TFindFile::SearchDir(QString Dir) {
  Dir = WithSlash(Dir);
  if (OnEnterDirectory) OnEnterDirectory(this, Dir, Aborted);
  if (Aborted) return;
  const QRegularExpression mask = MaskExpression(Mask);
  // Plain files always come; hidden, system and folder entries only when the mask asks.
  const TFileAttributes filtered = faHidden | faSysFile | faVolumeID | faDirectory;
  for (const QFileInfo& entry : ListFolder(Dir)) {
    const TFileAttributes attr = AttributesOf(entry);
    if ((attr & filtered & ~FSearchMask) != 0) continue;
    if (!mask.match(entry.fileName()).hasMatch()) continue;
    if (attr == faDirectory) {
      ++DirCount;
      continue;
    }
    TFileInfo info;
    info.Name = Dir + entry.fileName();
    info.Size = entry.isDir() ? 0 : entry.size();
    info.CreationTime = FileTimeToLocalDateTime(entry.birthTime().isValid() ? entry.birthTime() : entry.lastModified());
    info.LastWriteTime = FileTimeToLocalDateTime(entry.lastModified());
    info.LastAccessTime = FileTimeToLocalDateTime(entry.lastRead());
    AddFileItem(info);
    if (OnFileFound) OnFileFound(this, info);
    ++FileCount;
  }
}

void TFindFile::SearchTree(QString Dir) {
  QStringList queue{WithSlash(Dir)};
  while (!queue.isEmpty()) {
    const QString folder = queue.first();
    ListSubDirs(queue, folder);
    SearchDir(folder);
    queue.removeFirst();
    if (Aborted) break;
  }
}

void TFindFile::ListSubDirs(QStringList& Queue, QString Dir) {
  Dir = WithSlash(Dir);
  for (const QFileInfo& entry : ListFolder(Dir))
    // A link to a folder is not entered: it may lead back up the tree.
    if (entry.isDir() && !entry.isSymLink()) Queue.append(Dir + entry.fileName());
}

void TFindFile::AddFileItem(const TFileInfo& Info) { *Files.Add() = TFileItem(Info); }
