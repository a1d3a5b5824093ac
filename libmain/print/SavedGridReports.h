#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

#include "AmbError.h"

class TDataSet;
class TMTable;
class IAmbDBGrid;

// Failures of the saved reports' files (bad names, unreadable or foreign files).
class ESavedReportError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// The folder of the saved reports; empty until ReadReportsDir ran or someone set it.
extern QString ReportsDir;
// Saved reports use the XML extension instead of "adtg".
extern bool SavedReportsXml;

// Reads ReportsDir from the settings store ("Boot"/"ReportsDir"; default the settings folder)
// and normalises it. False without a settings store.
bool ReadReportsDir();
// A full folder path without a trailing separator (the root stays as it is).
QString NormalizeReportsDir(const QString& Dir);
QString ReportFileExt(bool Xml);

// File names of report N inside Folder.
QString ReportLabelFile(const QString& Folder, int No);
QString ReportDataFile(const QString& Folder, int No);

// Folder/FileName for a plain file name; a name with a separator, "." or ".." raises
// ESavedReportError, so a typed name never leaves the folder.
QString SafeFileInFolder(const QString& Folder, const QString& FileName);

// Saves the rows of DataSet in the suite's record-set file; nothing for a data set without
// rows. FileName gets ".adtg" without an extension and is taken inside Folder when one is
// given; a name ending in ".xml" gets the XML form (typed columns, one element per row,
// binary values in hex), any other the binary form. False when nothing was written.
bool SaveDataSetToFile(TDataSet* DataSet, const QString& FileName, const QString& Folder = QString());
// Replaces Table's fields and rows with those of a record-set file of either form.
void LoadDataSetFromFile(TMTable* Table, const QString& FileName);

// One line of the report list.
struct TSavedReportItem {
  QString Name;
  int No = 0;
};
// Reports of Folder in file-name order; label files without an integer number are skipped.
std::vector<TSavedReportItem> ListSavedReports(const QString& Folder);

// The number the OK button of the report list settles on. Save mode: a new number above all
// others, or, when Confirm agrees, the number of the report with the same name (IsNew false).
// Open mode: the number of the named report. False when the dialog has to stay open.
bool ResolveReportNo(const std::vector<TSavedReportItem>& Items, const QString& Name, bool OpenMode,
                     const std::function<bool()>& ConfirmReplace, int& ReportNo, bool& IsNew);

// Deletes both files of report N in ReportsDir; each failure is shown and skipped.
void DeleteReportFiles(int No);

// One saved column.
struct TSavedReportColumn {
  QString Caption;
  bool Visible = true;
  int Alignment = 0;  // 0 left, 1 right, 2 centre
};

// Writes report No into Folder: the label file and the rows of DataSet with the columns of
// Grid first (Grid may be null: every field, visible) and every other field after them. An
// existing report No is replaced only once both new files are whole.
void WriteGridReport(const QString& Folder, int No, const QString& Name, const QStringList& PrintHeader,
                     TDataSet* DataSet, IAmbDBGrid* Grid);

// A report read back: its name, header and columns, and the rows loaded into Table (fields
// "f0"... captioned and shown as saved). False, with the label file removed and the message
// shown, when the data file is missing.
struct TLoadedReport {
  QString Name;
  QStringList PrintHeader;
  std::vector<TSavedReportColumn> Columns;
  // The alignments are only taken when their count matches the captions'.
  bool AlignmentSaved = false;
};
bool ReadGridReport(const QString& Folder, int No, TMTable* Table, TLoadedReport& Report);

// The list windows' "Сохранить отчет ...": asks for a name in the report list and saves the
// grid's rows. False when nothing was saved.
bool SaveGridReport(IAmbDBGrid* Grid, const QString& Caption, const QStringList& PrintHeader);
