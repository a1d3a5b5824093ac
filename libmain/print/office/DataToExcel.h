#pragma once
#include "AmbContainers.h"
#include "AmbVariant.h"
#include "ExcelSheet.h"
#include "FieldTypes.h"
#include "ITreeExportList.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TField;
class TMTable;
struct lxw_workbook;

enum TExcelAlignment { eaLeft, eaRight, eaCenter };
enum TExcelLayout { elTop, elCenter, elBottom };

// Excel's codes for alignment and page orientation.
int ExcelHAlign(TExcelAlignment Alignment);
int ExcelVAlign(TExcelLayout Layout);
int ExcelOrientation(bool Landscape);

// The text of a field as a cell of pasted tab-separated text (quoted, see the cpp).
QString FieldToCsvText(TField* Field, bool UseDisplayText);
// Excel number formats in the local notation: blank grouping, "," as the decimal separator.
QString DisplayFormatToExcel(const QString& DisplayFormat, double Value);
QString NumberFormatForField(TField* Field, bool UseDisplayText);
QString NumberFormatForType(TFieldType FieldType);
QString NumberFormatWithDecimals(const QString& Decimals);
// A local number format in the notation a workbook file stores ("# ##0,00р." ->
// "#,##0.00\"р.\"").
QString ExcelFileNumberFormat(const QString& LocalFormat);

// Where exported workbooks go to be shown; tests replace it.
namespace DataToExcelHooks {
// Opens the written workbook with the desktop's application; OleContainerHooks::OpenDocument
// when that is set, else the desktop services.
extern std::function<bool(const QUrl&)> ShowWorkbook;
}  // namespace DataToExcelHooks

// The export base: the rows to write are kept as texts and number formats in Table (fields
// Data<i> and Format<i> per output column i), then written into a new workbook.
class TDataToExcel : public QObject {
  Q_OBJECT
public:
  explicit TDataToExcel(QObject* Owner = nullptr);
  ~TDataToExcel() override;

  std::unique_ptr<TMTable> Table;
  QString Title;
  // Lets the owner change a cell text (IsFormat false) or number format (IsFormat true).
  std::function<void(TDataToExcel* Sender, TField* Field, QString& Text, bool IsFormat)> OnGetCellText;

  // The written workbook; empty until an export wrote one.
  const QString& FileName() const { return FFileName; }

  virtual QString GetTitle();
  // Writes the workbook; with Show it is opened for the user.
  virtual void Export(bool Show);
  virtual bool Prepare();
  virtual void Fill();

protected:
  // The cell at Row, Col (0-based) from a pasted cell text and its local number format: the
  // value keeps its kind (number, date, text) as Excel reads such a paste.
  void WriteCell(int Row, int Col, const QString& Text, const QString& Format);
  void WriteCell(int Row, int Col, const QString& Text, const TExcelCellStyle& Style);
  // The Data and Format fields of one more output column.
  void AddColumnFields(int Index);
  // Appends a row and passes the texts through OnGetCellText.
  void AppendCellRow(const std::vector<TField*>& Fields, bool WithFormats);

  // Open only while Fill runs.
  lxw_workbook* Excel = nullptr;
  TExcelSheet* Sheet = nullptr;

private:
  std::unique_ptr<TExcelSheet> FSheet;
  QString FFileName;
};

class TTreeToExcel : public TDataToExcel {
  Q_OBJECT
public:
  explicit TTreeToExcel(QObject* Owner = nullptr) : TDataToExcel(Owner) {}
  ITreeExportList* Tree = nullptr;
  bool WithHeader = false;
  bool Prepare() override;
};

class TCalcItem : public TNumericItem {
public:
  TField* Field = nullptr;
  QString Caption;
};

// Column totals of the shown or marked rows, shown in a totals window.
// A column whose figures add up: numeric, and not a whole-number column that names its rows
// (a register's "№", a "Код"), nor a yes/no flag.
bool IsTotalledColumn(const TField* Field, const QString& Caption);
// The form of a column's total: a count is whole in its field's form, anything else takes Format
// when given, else the field's own display format.
QString TotalFormat(const TField* Field, const QString& Format);

class TCalcTotal : public QObject {
  Q_OBJECT
public:
  explicit TCalcTotal(QObject* Owner = nullptr);
  ~TCalcTotal() override;

  std::vector<std::unique_ptr<TCalcItem>> Items;
  QString DisplayFormat;
  std::function<void(TCalcTotal* Sender, TField* Field, QString& Caption, bool& Include)> OnAddColumn;
  std::function<void(TCalcTotal* Sender, TField* Field, double& Value)> OnGetValue;

  TCalcItem* AddItem(TField* Field, const QString& Caption);

  virtual int GetRecordCount() { return 0; }
  virtual int GetSelectedCount() { return 0; }
  virtual bool Prepare();
  virtual void AddCurrentRow();
  virtual void ShowTotals();
};

class TCalcTreeTotal : public TCalcTotal {
  Q_OBJECT
public:
  explicit TCalcTreeTotal(QObject* Owner = nullptr) : TCalcTotal(Owner) {}
  ITreeExportList* Tree = nullptr;
  int GetRecordCount() override;
  int GetSelectedCount() override;
  bool Prepare() override;
};
