#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "Currency.h"

#include <QtCore/QMap>
#include <QtCore/QString>

class TXLWorkbook;

// A department's budget execution analysis read from the workbook the analysis report makes:
// the header from the first sheet, the lines from the first visible one. Every amount is read
// before anything is written; the replacement of earlier rows is one transaction.

// Digits, "-" and one decimal separator ("," or "."), other characters dropped; exact to four
// decimals.
Currency ParseImportNumber(const QString& Text, bool NonZero);

// The texts of one sheet's cells by row and column (from 1).
class TImportSheet {
public:
  TImportSheet(TXLWorkbook& Book, int Index);
  QString Cell(int Row, int Column) const;  // ReadExcelCell
  int LastRow() const { return FLastRow; }

private:
  QMap<std::pair<int, int>, QString> FCells;
  int FLastRow = 0;
};

struct TCbcImportHeader {
  int Reg = 0;
  QString RegName;
  int Year = 0;
  int Period = 0;
  QString PeriodText;
  TDateTime DateBeg;
  TDateTime DateEnd;
};

// Reads and checks the header; the first failing check shows its message and answers false.
bool ReadImportHeader(TXLWorkbook& Book, TCbcImportHeader& Header);
// The first visible sheet, -1 when every sheet is hidden.
int FindVisibleSheet(TXLWorkbook& Book);
// Stores the lines of the sheet; false when the user kept the earlier rows or no line came.
// An amount that cannot be read raises before anything is written.
bool ImportSheet(TXLWorkbook& Book, int Sheet, const TCbcImportHeader& Header);

class QLineEdit;

// "Импорт отчета из Excel": shows what the workbook's header says; "Импорт" stores its lines.
class TFormCbcImport : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCbcImport(QWidget* Parent = nullptr);
  ~TFormCbcImport() override;

  QLineEdit* EFile;
  QLineEdit* EDateBeg;
  QLineEdit* EDateEnd;
  QLineEdit* EYear;
  QLineEdit* EPeriod;
  QLineEdit* EReg;
  QLineEdit* ERegName;
  TCbcImportHeader Header;

  // Reads the workbook named in "Файл" and checks its header; false after the check's message.
  bool OpenWorkbook();
  void CloseExcel();
  void FormShow();
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Импорт"); }
  void DoClosed() override;

private:
  std::unique_ptr<TXLWorkbook> FBook;
};

// Asks for the workbook (remembering it in "CbcFile" of "Excell") and imports it through the
// window; the department and period of what came in.
bool ImportAnalysisFromExcel(int& Reg, QString& RegName, TDateTime& DateBeg, TDateTime& DateEnd);
