#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// The bank directory import: the banks of a workbook sheet bring the bank name and
// correspondent account of every legal entity with their BIC up to date, and the bank directory
// AmbBank (when the table exists) gets its rows updated and the missing banks added.

// A sheet as the import reads it: column names from its first row, the texts of the rest.
struct TBankSheet {
  QStringList Columns;
  QList<QStringList> Rows;
};

// An .xlsx, or an .xls converted to one first. Raises EAmbError when the file is no workbook.
class TBankWorkbook {
public:
  void Open(const QString& FileName);
  QStringList SheetNames() const { return FNames; }
  TBankSheet Sheet(int Index) const;

private:
  QStringList FNames;
  QList<TBankSheet> FSheets;
};

// The three columns the import knows, in their order: label and import column.
struct TBankImportColumn {
  const char* Label;  // "БИК", "Наименование", "Корсчет"
  const char* Inner;  // "MFO", "Name", "Kabank"
};
const QList<TBankImportColumn>& BankImportColumns();
// The sheet column a label maps to unasked: the one named as the label (blanks trimmed).
QString DefaultBankColumn(const QString& Label, const QStringList& SheetColumns);

// Sheet column per import column (MFO, Name, Kabank); empty leaves the import column NULL.
struct TBankImportMap {
  QString MFO, Name, Kabank;
};

struct TBankImportResult {
  bool Ok = false;
  int Rows = 0;      // banks taken (one per BIC)
  int Skipped = 0;   // rows without a BIC
  QString Error;
};

// Runs the import in one transaction: rows without a BIC are left out, and of rows sharing a BIC
// the last one in the sheet stands. Log receives the lines of the run's log (without the time).
TBankImportResult ImportBanks(const TBankSheet& Sheet, const TBankImportMap& Map,
                              const std::function<void(const QString&)>& Log);

// Called inside the import's transaction after the legal entities are updated; tests make it
// throw to fail the run.
extern std::function<void()> BankImportStep;
