#pragma once
#include "AmbVariant.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class TDataSet;
class TXLWorkbook;

// One data source of a report: its rows fill the named range RangeName of the template, one
// copy of the range per row. A source with a master alias fills its range (which lies inside
// the master's) once per master row, after its data set has been positioned on that row.
struct TXLDataSource {
  TDataSet* DataSet = nullptr;
  QString RangeName;
  QString Alias;
  QString MasterSourceAlias;
  QString MacroBefore;  // post-fill actions run around this source
  QString MacroAfter;
  bool Enabled = true;
  // The fields that have a display-text handler fill their text (an empty text leaves the cell
  // empty) instead of their value.
  bool DisplayTexts = false;
  // Positions a detail's data set on the master's current row. When not set and the data set
  // is a query, its parameters take the master's fields of the same names (NULL when the
  // master has none) and it is opened again.
  std::function<void(TXLDataSource& Detail, TDataSet& Master)> OnMasterRow;

  // The rows of DataSet under Alias into the range Range, once per row of the source Master.
  static TXLDataSource Of(TDataSet* DataSet, const char* Alias, const char* Range, const char* Master = nullptr) {
    TXLDataSource s;
    s.DataSet = DataSet;
    s.Alias = QLatin1String(Alias);
    s.RangeName = QLatin1String(Range);
    if (Master) s.MasterSourceAlias = QLatin1String(Master);
    return s;
  }
};

// A post-fill action: code that a template names where it once named a workbook macro.
using TXLMacro = std::function<void(TXLWorkbook& Book)>;
void RegisterXLMacro(const QString& Name, TXLMacro Action);
void UnregisterXLMacro(const QString& Name);

// A cell function: "{Name(Argument)}" in a cell stands for its result. The argument is a
// parameter ("@Name"), a field of a source ("Alias.Field") or a literal text; a program
// registers its functions at start, each with a category and a description for the editors.
using TXLFunction = std::function<Variant(const Variant& Argument)>;
struct TXLFunctionInfo {
  QString Name;
  QString Category;
  QString Description;
};
void RegisterXLFunction(const QString& Name, const QString& Category, const QString& Description, TXLFunction Function);
void UnregisterXLFunction(const QString& Name);
// The registered functions in the order of their registration.
std::vector<TXLFunctionInfo> XLFunctions();
// The result of a registered function (names compared ignoring case); false when none is.
bool CallXLFunction(const QString& Name, const Variant& Argument, Variant& Result);

// Fills an .xlsx template in place. Cell markup (docs/xlreport-templates.md): inside a source's
// range "{Alias.Field}" stands for a field of the source's current row (or of one of its
// masters); anywhere "{@Name}" stands for the parameter Name. A cell holding nothing but one
// mark takes the value with its type; other cells get the text with the marks replaced.
// Rows below a filled range move down; merged cells, formulas and defined names follow; the
// template's styles and row heights are kept, and the workbook recalculates when opened.
class TXLReport : public QObject {
  Q_OBJECT
public:
  explicit TXLReport(QObject* Owner = nullptr);
  ~TXLReport() override;

  QString XLSTemplate;  // .xlsx, or an .xls that is converted first
  std::vector<TXLDataSource> DataSources;
  // Adds the source Alias of DataSet filling RangeName.
  void AddSource(TDataSet* DataSet, const QString& Alias, const QString& RangeName);
  QString MacroBefore;
  QString MacroAfter;
  QString ActiveSheet;
  // With both set, the sheet holding that source's range is repeated once per value of the
  // field (in the order the values first come), named by the value; each copy is filled with
  // the source's rows of its value and their details.
  QString MultiSheetAlias;
  QString MultiSheetField;

  void SetParam(const QString& Name, const Variant& Value);
  void ClearParams() { FParams.clear(); }

  // Percent of the top-level rows filled so far.
  std::function<void(int Percent)> OnProgress;
  // Things skipped while filling (an unknown action, a range not found); collected in Messages.
  std::function<void(const QString& Text)> OnMessage;
  const QStringList& Messages() const { return FMessages; }

  // Fills the template into FileName (.xlsx).
  void BuildToFile(const QString& FileName);
  // Fills into a file of the office session and opens it with the desktop's application;
  // answers the file.
  QString BuildAndShow();

private:
  void Message(const QString& Text);
  void RunMacro(TXLWorkbook& Book, const QString& Name);
  bool FillSheets(TXLWorkbook& Book);
  std::vector<std::pair<QString, Variant>> FParams;
  QStringList FMessages;
};

// Converts a workbook into Target through the office layer; the extension of Target names the
// format (".xlsx", ".pdf"). Raises when the office program fails or is missing.
extern std::function<void(const QString& Source, const QString& Target)> XLConvertWorkbookHook;
void XLConvertWorkbook(const QString& Source, const QString& Target);
