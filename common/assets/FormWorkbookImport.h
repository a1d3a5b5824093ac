#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QString>
#include <memory>

class QLineEdit;
class TWorkbookSheet;
class TXLWorkbook;

// A take-over import window: the chosen workbook in "Файл" (read-only), and "Импорт" runs the
// import of its first visible sheet, saying "Файл записан в базу данных" or "Импорт не удался".
// The workbook stays open from the header check until the window closes.
class TFormWorkbookImport : public TChildFormAvto {
  Q_OBJECT
public:
  TFormWorkbookImport(QWidget* Parent, const QString& Name, const QString& Caption);
  ~TFormWorkbookImport() override;

  QLineEdit* EFileName;

  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Импорт"); }
  void DoClosed() override;

protected:
  // Opens the workbook named in "Файл" and checks that cell (1,1) reads Header; otherwise shows
  // "Файл не является " + Kind, closes it and answers false.
  bool OpenWorkbook(const QString& Header, const QString& Kind);
  void CloseWorkbook();
  // The import proper of the sheet; false when it failed.
  virtual bool ImportSheet(const TWorkbookSheet& Sheet) = 0;

private:
  std::unique_ptr<TXLWorkbook> FBook;
};

// Asks for an import workbook under Title, starting in the folder of the file last chosen under
// Key of section "Excell" of the user's settings, and keeps the choice there; false when the
// clerk cancelled.
bool SelectImportWorkbook(const QString& Key, const QString& Title, QString& File);
