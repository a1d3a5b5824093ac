#pragma once
#include <QtWidgets/QDialog>

#include <vector>

#include "SavedGridReports.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The list of saved reports: picks a report to open, or a name (new or existing) to save under.
class TReportsListForm : public QDialog {
  Q_OBJECT
public:
  TReportsListForm(bool OpenMode, QWidget* Parent = nullptr);

  bool OpenMode;
  int ReportNo = 0;
  bool IsNew = true;

  QLineEdit* eDescr;
  QListWidget* ReportsList;
  // The folder of the reports: ".." and its subfolders; activating one moves there.
  QLabel* DirLabel;
  QListWidget* DirectoryListBox1;
  QPushButton* BtnOk;
  QPushButton* BtnDel;
  QPushButton* BtnCancel;

  void FillList();
  // Makes Dir the reports folder and refills both lists.
  void SetFolder(const QString& Dir);

private:
  void BtnOkClick();
  void BtnDelClick();
  void UpdateDel();
  void FillFolders();
  std::vector<TSavedReportItem> FItems;
};

// Runs the list; Name comes in as the proposed name and goes out as the chosen one.
bool ExecuteReportsList(bool OpenMode, QString& Name, int& ReportNo, bool& IsNew);
