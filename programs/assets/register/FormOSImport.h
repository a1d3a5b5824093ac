#pragma once
#include "FormWorkbookImport.h"

#include <QtCore/QString>

class TWorkbookSheet;

// The head centre's cards from the other accounting program's workbooks: the OKOF classifier
// (mode 1), the extra characteristics (mode 2) and the card workbook (mode 0), each into its
// work table; the card workbook then becomes staged rows of centre 100. Every row is read and
// converted before anything is written; the work table, the derivation and the staged rows of
// one import are one transaction.

// The organisation-type letters given to the subdivisions staged from the card workbook
// (section "Excell", key "SbdShifr" of the program's settings).
QString StagedSubdivisionShifr();

bool ImportOkofSheet(const TWorkbookSheet& Sheet);
bool ImportExtraSheet(const TWorkbookSheet& Sheet);
bool ImportCardSheet(const TWorkbookSheet& Sheet);

// "Импорт ОС из Excel": the file, and "Импорт" runs the import of its mode on the first
// visible sheet.
class TFormOSImport : public TFormWorkbookImport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOSImport(QWidget* Parent = nullptr);
  ~TFormOSImport() override;

  int Mode = 0;
  int FirstRow = 2;

  // Reads the workbook named in "Файл" and checks the header of its mode; false after the
  // message.
  bool OpenImportWorkbook();
  void CloseImportWorkbook();

protected:
  bool ImportSheet(const TWorkbookSheet& Sheet) override;
};

// The menu action of a mode: asks for the workbook (kept in "CbcFile" + mode of "Excell") and
// imports it through the window; true when it closed with "Импорт".
bool RunExcelImport(int Mode);
