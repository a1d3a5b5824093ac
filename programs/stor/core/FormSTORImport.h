#pragma once
#include "FormWorkbookImport.h"

#include <QtCore/QString>

class TWorkbookSheet;

// The head centre's opening stock from the other accounting program's nomenclature workbook:
// the sheet into the work table, the derived rows, and the staged references and cards of
// centre 100, which the matching windows and "Завершение импорта (картотеки)" finish.

// The item code of the workbook: longer than ten characters it loses its first "000".
QString ShortenNomCode(const QString& S);
// The import proper: every row is read and converted first, then the work table, the
// derivation, the matching and the staged cards are written in one transaction.
bool LoadHeadStockToStaging(const TWorkbookSheet& Sheet);

// "Импорт STOR из Excel": the file, and "Импорт" runs the import of its first visible sheet.
class TFormSTORImport : public TFormWorkbookImport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSTORImport(QWidget* Parent = nullptr);
  ~TFormSTORImport() override;

  // Reads the workbook named in "Файл"; false after "Файл не является номенклатурой".
  bool OpenStorWorkbook();
  void CloseStorWorkbook();

protected:
  bool ImportSheet(const TWorkbookSheet& Sheet) override;
};

// The menu command: asks for the workbook (kept in "CbcFile" of "Excell") and imports it.
bool ImportStorFromExcel();
