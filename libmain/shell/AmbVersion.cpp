/*
 * Finds the version block in a program file's bytes and turns it into numbers, strings and display
 * text. Reading runs from ReadFileVersionBlock, which maps the file, through ParseBytes, which
 * looks for the marker, to ParseAt, which accepts or rejects what follows it. The running
 * program's block is kept in gBlock: the getters reach it through Block(), which loads it on first
 * use. GetFileVersionNumbers reads its file anew and leaves gBlock alone.
 */
#include "AmbVersion.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <optional>

namespace {

QString gProgramFileName;
// Empty until the first load. A file without a version block fills it too, with Found false, so
// the search is not repeated at every getter call.
std::optional<TVersionBlock> gBlock;

// Put together at run time, so that the only copy of the whole marker in a program file is
// the version block itself.
QByteArray MarkerKey() {
  QByteArray key("AMBREL");
  key += "-VERSION:";
  return key;
}

// Moves p past the digits it reads; no digit gives false. At most nine are taken, so the value
// fits an int; a tenth stays at p and fails the next check in ParseAt.
bool ReadNumber(const char*& p, const char* end, int& value) {
  const char* start = p;
  qint64 n = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - start < 9) n = n * 10 + (*p++ - '0');
  if (p == start) return false;
  value = static_cast<int>(n);
  return true;
}

// The block that starts at p (just after the marker), or nothing when these bytes are not one.
std::optional<TVersionBlock> ParseAt(const char* p, const char* end) {
  TVersionBlock b;
  int* numbers[] = {&b.Major, &b.Minor, &b.Release, &b.Build};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p >= end || *p != '.') return std::nullopt;
      ++p;
    }
    if (!ReadNumber(p, end, *numbers[i])) return std::nullopt;
  }
  if (p < end && *p != '\0' && *p != '\x1f') return std::nullopt;
  b.Found = true;
  // The strings: at most a few kilobytes up to the NUL.
  const char* stop = p;
  while (stop < end && *stop != '\0' && stop - p < 8192) ++stop;
  // When strings follow, p stands on the separator itself, so the first field is empty and eq <= 0
  // passes over it, as over a field without a key.
  const QList<QByteArray> fields = QByteArray(p, stop - p).split('\x1f');
  for (const QByteArray& f : fields) {
    const qsizetype eq = f.indexOf('=');
    if (eq <= 0) continue;
    const QByteArray key = f.left(eq);
    const QString value = QString::fromUtf8(f.mid(eq + 1));
    if (key == "ProductName") b.ProductName = value;
    else if (key == "FileVersion") b.FileVersion = value;
    else if (key == "LegalCopyright") b.LegalCopyright = value;
    else if (key == "Comments") b.Comments = value;
    else if (key == "PreRelease") b.PreRelease = value.trimmed().toInt() != 0;
  }
  return b;
}

TVersionBlock ParseBytes(const char* data, qsizetype size) {
  const QByteArray key = MarkerKey();
  const QByteArrayView all(data, size);
  // The marker may also occur where no version follows; such a hit is passed over and the search
  // resumes one byte later. The first hit that parses wins.
  for (qsizetype at = all.indexOf(key); at >= 0; at = all.indexOf(key, at + 1)) {
    if (auto b = ParseAt(data + at + key.size(), data + size)) return *b;
  }
  return {};
}

const TVersionBlock& Block() {
  if (!gBlock) LoadVersionInfo();
  return *gBlock;
}

}  // namespace

QString ProgramFileName() {
  return gProgramFileName.isEmpty() ? QCoreApplication::applicationFilePath() : gProgramFileName;
}

// The cached block belongs to the former file, so it is dropped and the next getter reads the new
// one.
void SetProgramFileName(const QString& FileName) {
  gProgramFileName = FileName;
  gBlock.reset();
}

TVersionBlock ParseVersionBlock(const QByteArray& Bytes) { return ParseBytes(Bytes.constData(), Bytes.size()); }

TVersionBlock ReadFileVersionBlock(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return {};
  // Where mapping fails, the file is read into memory instead. The strings in b are copies made by
  // fromUtf8, so they outlive the unmap.
  if (uchar* mapped = f.map(0, f.size())) {
    const TVersionBlock b = ParseBytes(reinterpret_cast<const char*>(mapped), f.size());
    f.unmap(mapped);
    return b;
  }
  return ParseVersionBlock(f.readAll());
}

bool LoadVersionInfo() {
  gBlock = ReadFileVersionBlock(ProgramFileName());
  return gBlock->Found;
}

QString GetVersionString(const QString& Key) {
  const TVersionBlock& b = Block();
  if (Key.compare(QLatin1String("ProductName"), Qt::CaseInsensitive) == 0) return b.ProductName;
  if (Key.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0) return b.FileVersion;
  if (Key.compare(QLatin1String("LegalCopyright"), Qt::CaseInsensitive) == 0) return b.LegalCopyright;
  if (Key.compare(QLatin1String("Comments"), Qt::CaseInsensitive) == 0) return b.Comments;
  return QString();
}

QString GetProductName() { return GetVersionString(QStringLiteral("ProductName")); }
QString GetFileVersion() { return GetVersionString(QStringLiteral("FileVersion")); }
QString GetCopyright() { return GetVersionString(QStringLiteral("LegalCopyright")); }
QString GetComments() { return GetVersionString(QStringLiteral("Comments")); }

QString GetVersionText(bool WithDate) {
  const TVersionBlock& b = Block();
  if (!b.Found) return QString();
  QString text = QStringLiteral("Версия %1.%2 (Сборка %3.%4").arg(b.Major).arg(b.Minor).arg(b.Release).arg(b.Build);
  if (b.PreRelease) text += QStringLiteral(" пререлиз");
  text += QLatin1Char(')');
  if (WithDate) {
    // The time is the file's own modification time; the block carries none.
    const QDateTime t = QFileInfo(ProgramFileName()).lastModified();
    text += QStringLiteral(" от ") + t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
  }
  return text;
}

void GetFileVersionNumbers(const QString& FileName, int& Major, int& Minor, int& Release, int& Build) {
  const TVersionBlock b = ReadFileVersionBlock(FileName);
  Major = b.Major;
  Minor = b.Minor;
  Release = b.Release;
  Build = b.Build;
}

QString FormatVersion(int Major, int Minor, int Release, int Build) {
  return QStringLiteral("%1.%2 (Сборка %3.%4)").arg(Major).arg(Minor).arg(Release).arg(Build);
}

int CompareVersions(int Major1, int Minor1, int Release1, int Build1, int Major2, int Minor2, int Release2,
                    int Build2) {
  const int a[] = {Major1, Minor1, Release1, Build1};
  const int b[] = {Major2, Minor2, Release2, Build2};
  for (int i = 0; i < 4; ++i) {
    if (a[i] < b[i]) return -1;
    if (a[i] > b[i]) return 1;
  }
  return 0;
}

bool VersionAtLeast(int Major1, int Minor1, int Release1, int Build1, int Major2, int Minor2, int Release2,
                    int Build2) {
  return CompareVersions(Major1, Minor1, Release1, Build1, Major2, Minor2, Release2, Build2) >= 0;
}
