/*
 * Shows the saved reports of the shared folder ReportsDir in a modal dialog and turns a typed or
 * double-clicked name into a report number. ExecuteReportsList runs the window, and BtnOkClick has
 * ResolveReportNo fill ReportNo and IsNew before it accepts. A row of ReportsList and its index in
 * FItems must stay equal, since deletion looks the report up by row. Moving to another folder
 * changes ReportsDir itself, so the choice outlives the window.
 */
#include "ReportsListForm.h"

#include <QtCore/QDir>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "Prompter.h"
#include "WaitCursor.h"

TReportsListForm::TReportsListForm(bool openMode, QWidget* parent) : QDialog(parent), OpenMode(openMode) {
  setWindowTitle(OpenMode ? QStringLiteral("Открытие отчета") : QStringLiteral("Сохранение отчета"));
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Имя отчета:"), this));
  eDescr = new QLineEdit(this);
  eDescr->setObjectName(QStringLiteral("eDescr"));
  lay->addWidget(eDescr);
  ReportsList = new QListWidget(this);
  ReportsList->setObjectName(QStringLiteral("ReportsList"));
  ReportsList->setMinimumSize(300, 200);
  lay->addWidget(ReportsList);
  DirLabel = new QLabel(this);
  DirLabel->setObjectName(QStringLiteral("DirLabel"));
  lay->addWidget(DirLabel);
  DirectoryListBox1 = new QListWidget(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setMinimumHeight(100);
  lay->addWidget(DirectoryListBox1);
  auto* buttons = new QHBoxLayout;
  BtnOk = new QPushButton(QStringLiteral("ОК"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnDel = new QPushButton(QStringLiteral("Удалить"), this);
  BtnDel->setObjectName(QStringLiteral("BtnDel"));
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnDel);
  buttons->addWidget(BtnCancel);
  lay->addLayout(buttons);

  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ReportsList, &QListWidget::currentRowChanged, this, [this] { UpdateDel(); });
  connect(ReportsList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { eDescr->setText(item->text()); });
  connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    SetFolder(QDir(ReportsDir).filePath(item->text()));
  });
  // textEdited comes from the user's typing and not from setText, so a double click leaves the
  // delete button as it is. Typing turns it off until the current row changes or the list is
  // refilled.
  connect(eDescr, &QLineEdit::textEdited, this, [this] { BtnDel->setEnabled(false); });

  TWaitCursor wait;
  if (ReportsDir.isEmpty()) ReadReportsDir();
  // A stored folder that is gone gives way to the current directory, which NormalizeReportsDir
  // makes of an empty name.
  if (!ReportsDir.isEmpty() && !QDir(ReportsDir).exists()) ReportsDir = NormalizeReportsDir(QString());
  FillFolders();
  FillList();
}

void TReportsListForm::FillFolders() {
  DirectoryListBox1->clear();
  DirLabel->setText(ReportsDir);
  if (ReportsDir.isEmpty()) return;
  const QDir dir(ReportsDir);
  // Going up works by path cleaning: from /data/rpt the row gives /data/rpt/.., which SetFolder
  // turns into /data. The root has no parent and gets no such row.
  if (!dir.isRoot()) DirectoryListBox1->addItem(QStringLiteral(".."));
  DirectoryListBox1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void TReportsListForm::SetFolder(const QString& Dir) {
  if (!QDir(Dir).exists()) return;
  ReportsDir = NormalizeReportsDir(Dir);
  FillFolders();
  FillList();
}

void TReportsListForm::FillList() {
  FItems = ListSavedReports(ReportsDir);
  ReportsList->clear();
  for (const TSavedReportItem& item : FItems) ReportsList->addItem(item.Name);
  UpdateDel();
}

void TReportsListForm::UpdateDel() { BtnDel->setEnabled(ReportsList->currentRow() >= 0); }

void TReportsListForm::BtnOkClick() {
  QString name = eDescr->text();
  while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
  const auto askName = [this] {
    ShowMessage(QStringLiteral("Введите название отчета!"));
    eDescr->setFocus();
  };
  if (name.isEmpty()) return askName();
  const auto confirm = [this] {
    return AppMessageBox(QStringLiteral("Отчет с таким названием существует. Заменить его?"), windowTitle(),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  // In open mode false means that no report has this name, so the user is asked again. In save
  // mode it means that the replacement was refused, and the window just stays open.
  if (!ResolveReportNo(FItems, name, OpenMode, confirm, ReportNo, IsNew)) {
    if (OpenMode) askName();
    return;
  }
  accept();
}

void TReportsListForm::BtnDelClick() {
  const int row = ReportsList->currentRow();
  if (row < 0 || row >= static_cast<int>(FItems.size())) return;
  const QString text = QStringLiteral("Удалить отчет \"") + FItems[size_t(row)].Name + QStringLiteral("\"?");
  if (AppMessageBox(text, QStringLiteral("Удаление отчета"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  DeleteReportFiles(FItems[size_t(row)].No);
  // Erased together with the list row to keep the two indexes in step.
  FItems.erase(FItems.begin() + row);
  delete ReportsList->takeItem(row);
  // The selection keeps its position: of rows 0 to 3, deleting row 1 selects the new row 1, and
  // deleting row 3 selects row 2.
  if (ReportsList->count() > 0) ReportsList->setCurrentRow(row < ReportsList->count() ? row : ReportsList->count() - 1);
  UpdateDel();
}

bool ExecuteReportsList(bool OpenMode, QString& Name, int& ReportNo, bool& IsNew) {
  TReportsListForm form(OpenMode);
  form.eDescr->setText(Name);
  // On cancel Name, ReportNo and IsNew keep what the caller put there.
  if (form.exec() != QDialog::Accepted) return false;
  Name = form.eDescr->text().trimmed();
  ReportNo = form.ReportNo;
  IsNew = form.IsNew;
  return true;
}
