/*
 * Lets the user pick a workbook, checks its header and hands one sheet to the import that a
 * derived window supplies. OpenWorkbook loads FBook from the path in EFileName, SaveRecord passes
 * the sheet to ImportSheet, and DoClosed releases the book. SaveRecord can succeed only while
 * FBook is loaded, so OpenWorkbook has to come first.
 */
#include "FormWorkbookImport.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "CardWorkbook.h"
#include "Prompter.h"
#include "XLWorkbook.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

TFormWorkbookImport::TFormWorkbookImport(QWidget* Parent, const QString& Name, const QString& Caption) : TChildFormAvto(Parent) {
  setObjectName(Name);
  DesignCaption = Caption;
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  auto* p = new QWidget(this);
  p->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(p);
  EFileName = new QLineEdit(p);
  EFileName->setObjectName(QStringLiteral("EFileName"));
  EFileName->setReadOnly(true);
  EFileName->setMinimumWidth(360);
  g->addWidget(new QLabel(QStringLiteral("Файл"), p), 0, 0);
  g->addWidget(EFileName, 0, 1);
  AddControl(p);
  SetMode(actChange);
  BtnOk->setText(QStringLiteral("Импорт"));
}

TFormWorkbookImport::~TFormWorkbookImport() = default;

bool TFormWorkbookImport::OpenWorkbook(const QString& Header, const QString& Kind) {
  FBook = LoadImportWorkbook(EFileName->text());
  // The null test must stay first, since the header check dereferences the book. A file that did
  // not load and one with another header give the same message.
  if (!FBook || !WorkbookHeaderIs(*FBook, Header)) {
    ShowMessage(QStringLiteral("Файл не является ") + Kind);
    CloseWorkbook();
    return false;
  }
  return true;
}

void TFormWorkbookImport::CloseWorkbook() { FBook.reset(); }

bool TFormWorkbookImport::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  // With no book loaded, && stops before FBook is dereferenced and the failure message is shown.
  const bool ok = FBook && ImportSheet(TWorkbookSheet(*FBook, VisibleSheet(*FBook, 1)));
  ShowMessage(ok ? QStringLiteral("Файл записан в базу данных") : QStringLiteral("Импорт не удался"));
  return ok;
}

void TFormWorkbookImport::DoClosed() {
  CloseWorkbook();
  TChildFormAvto::DoClosed();
}

bool SelectImportWorkbook(const QString& Key, const QString& Title, QString& File) {
  TAmbIniFile* ini = UserSettingsFile();
  // Whatever the caller had in File is overwritten here, even if the dialog is then cancelled.
  File = ini ? ini->ReadString(QStringLiteral("Excell"), Key, QString()) : QString();
  if (!SelectFileName(File, Title, File.isEmpty() ? QString() : QFileInfo(File).absolutePath(), QStringLiteral("xls"),
                      QStringLiteral("Файлы Excell|*.xls;*.xlsx"), true))
    return false;
  if (ini) ini->WriteString(QStringLiteral("Excell"), Key, File);
  return true;
}
