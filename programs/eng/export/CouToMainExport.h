#pragma once
#include "AmbDateTime.h"
#include "FtpCopyFile.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbQuery;
class TDataSet;

// One export run to the main office: collects the rows changed since the last run (or hanging
// on the starting objects), writes them into a package in the temporary folder and delivers
// every waiting package to the target, oldest first.
class TCouToMainExport {
public:
  TCouToMainExport();
  virtual ~TCouToMainExport();

  // True when the run reached delivery (also with nothing to send).
  bool Run(QString& ResultText);
  // True when a package was written.
  bool BuildPackage(const QString& FileName);

  // The server's time unless set; stamps the file name, the header and the marks.
  std::function<TDateTime()> Clock;
  TDateTime ExportDate;
  bool Error = false;
  bool HasData = false;
  bool LinkedOnly = false;
  std::unique_ptr<TAmbQuery> Query;

  virtual void CollectObjects() {}
  virtual QString GetTargetPath();
  virtual QString GetProxy();
  virtual QString GetOptions();
  virtual QString GetTempPath();
  virtual void ShowError(const QString& Text);
  virtual void Log(const QString& Text);

  // The folder packages wait in: the setting, or one in the per-user data folder.
  QString TempFolder();
  void Exec(const QString& Sql);
  // The package's name for the export date-time.
  static QString PackageName(TDateTime Date);

protected:
  // Step Step of Table from the distinct values of Expr over From (join and WHERE); a key that
  // another step holds is left out. The next step's number.
  int AddKeys(const QString& Table, const QString& Key, int Step, const QString& Expr, const QString& From);
  // Marks the keys of Table as exported with kind Kind (with their row versions when Versioned).
  void MarkExported(int Kind, const QString& Table, bool Versioned);
  // A row of Source changed since its kind-Kind mark.
  static QString ChangedCond(const QString& Alias, const QString& KeyColumn, int Kind);
  QString DateSql() const;

private:
  // Fills the work tables; BodyReady(n) says the body's first n tables are final.
  void Collect(const std::function<void(size_t)>& BodyReady);
  int Count(const QString& Sql);
};

// Changes since the last export.
class TCouToMainExportChg : public TCouToMainExport {
public:
  void CollectObjects() override;
};

// The objects marked in the objects list (or its current row).
class TCouToMainExportGrid : public TCouToMainExport {
public:
  explicit TCouToMainExportGrid(TDataSet* Grid, QList<int> Marked = {});
  void CollectObjects() override;

private:
  TDataSet* FGrid;
  QList<int> FMarked;
};

// Delivers a package with its MD5 companion; its warnings log and set the export's error flag.
class TCopyFileCou_ : public TFtpCopyFile {
public:
  explicit TCopyFileCou_(TCouToMainExport* Export) : FExport(Export) {}
  void ReportWarning(const QString& Text) override;
  void ReportInfo(const QString& Text) override;

private:
  TCouToMainExport* FExport;
};

bool ExportChangedToMain();
// Keys: the marked objects' keys; empty takes the grid's current row.
bool ExportMarkedToMain(TDataSet* Grid, const QList<int>& Keys);

// The body tables as the office creates them (for the golden files and the benchmark).
QStringList CouBodyTableNames();
