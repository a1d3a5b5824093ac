#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

// Every program carries its version as a block of text compiled into its file: the marker
// "AMBREL-VERSION:", the four numbers Major.Minor.Release.Build, then "Key=Value" strings
// separated by the unit separator 0x1F, up to a NUL. The version of any program file (the
// running one, an update copy) is read from these bytes; a file is never run to learn it.

// The running program's file. Tests point it at another file; an empty name restores the
// program's own.
QString ProgramFileName();
void SetProgramFileName(const QString& FileName);

// Reads the program file's version block, replacing one read earlier; false when the file has
// none (then the numbers are zeros and the strings empty).
bool LoadVersionInfo();
// A string of the block ("ProductName", "FileVersion", "LegalCopyright", "Comments"); the
// block is read on first use.
QString GetVersionString(const QString& Key);
QString GetProductName();
QString GetFileVersion();
QString GetCopyright();
QString GetComments();
// "Версия 1.0 (Сборка 0.5)", with " пререлиз" inside the brackets for a pre-release and, with
// WithDate, " от " and the program file's time; empty without a version block.
QString GetVersionText(bool WithDate);

// The four numbers of any file; zeros when it carries no version block.
void GetFileVersionNumbers(const QString& FileName, int& Major, int& Minor, int& Release, int& Build);

// "5.2 (Сборка 1.7)".
QString FormatVersion(int Major, int Minor, int Release, int Build);
// -1, 0, 1: the first version against the second, number by number.
int CompareVersions(int Major1, int Minor1, int Release1, int Build1, int Major2, int Minor2, int Release2,
                    int Build2);
// The first version is not lower than the second.
bool VersionAtLeast(int Major1, int Minor1, int Release1, int Build1, int Major2, int Minor2, int Release2,
                    int Build2);

// The parsed version block of a file's bytes.
struct TVersionBlock {
  bool Found = false;
  int Major = 0, Minor = 0, Release = 0, Build = 0;
  bool PreRelease = false;
  QString ProductName, FileVersion, LegalCopyright, Comments;
};
TVersionBlock ParseVersionBlock(const QByteArray& Bytes);
TVersionBlock ReadFileVersionBlock(const QString& FileName);
