#pragma once
#include "BankImport.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class TAmbPageControl;

// "Импорт из Excel": the banks of a workbook sheet refresh the legal entities' bank data and the
// bank directory. The sheet's columns are mapped onto BIC, name and correspondent account; the
// run's log stays on its page, and the window stays open for the next file.
class TFormImpBank : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpBank(QWidget* Parent = nullptr);
  ~TFormImpBank() override;

  QLineEdit* eFileName;
  QAction* eFileNameButton;
  TAmbPageControl* Pages;
  QTableWidget* gColumnList;
  QComboBox* bxBooks;
  QTableWidget* gExcel;
  QPlainTextEdit* mProcess;

  // Opens in change mode on the window's own record.
  void Setup();
  // The file chosen or typed: opened, its sheets listed, the first one shown.
  void OpenFile(const QString& FileName);
  void eFileNameButtonClick();
  // The sheet of bxBooks into gExcel, and the column map rebuilt.
  void OpenSheet();
  // The map as the grid shows it.
  TBankImportMap ColumnMap() const;
  // Runs the import of the open sheet.
  void RunImport();

  bool ValidateRecord() override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Импорт"); }
  void GetCancelCaption(QString& Text) override { Text = QStringLiteral("Закрыть"); }

private:
  void AddLog(const QString& Text);
  TTableRec FRec;
  std::unique_ptr<TBankWorkbook> FBook;
  TBankSheet FSheet;
  QString FFile;
};
