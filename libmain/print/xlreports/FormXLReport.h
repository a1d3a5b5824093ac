#pragma once
#include "AmbVariant.h"
#include "XLRun.h"

#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TAmbFormIni;
class TFltForm;
class TXLObject;
class TXLFltItem;
class TXLParamItem;
class TXLReport;

// The window that runs one Excel report definition (the global XLObject): the user sets its
// filter and parameters and shows or prints the filled workbook. A print point without a form
// uses it hidden as the holder of the run.
class TFormXLReport : public QDialog {
  Q_OBJECT
public:
  explicit TFormXLReport(QWidget* Parent = nullptr);
  ~TFormXLReport() override;

  QTabWidget* Pages;
  QWidget* PgFlt;
  QWidget* pgParam;
  QTableWidget* GridParam;
  TFltForm* FltForm = nullptr;
  QPushButton* BtnOk;
  QPushButton* BtnPrint;
  QPushButton* BtnDialog;
  QSpinBox* eCopyCount;
  QPushButton* BtnCancel;
  QProgressBar* ProgressBar;
  // Restores and saves the window's placement under SettingsSubType.
  TAmbFormIni* FormIni;

  QStringList QueryBefore;
  QStringList QueryAfter;
  int Copies = 1;
  // "WithoutParam" when the report has neither filter fields nor free parameters: the window's
  // size is stored apart.
  QString SettingsSubType;

  TXLReport* Report() const { return FReport; }
  TXLDataSetData* DataSets() const { return FDataSets.get(); }
  // The window on the header, the definition and the template of XLObject.
  void BindControls();
  // The print point's parameters (not owned; may be null) and the pages.
  void SetPointParams(const TXLPointParamData* Params);
  // One run: builds and shows (Show, or no FileName), prints (Print, Dialog) or writes FileName.
  void Run(bool Show, const QString& FileName, bool Dialog, bool Print);
  // The values shown in the grid into the parameters (the run buttons and Run read them).
  void ReadGrid();
  // The three run buttons.
  void BtnOkClick(QPushButton* Sender);
  // A template text with its calls expanded; Query is the query whose body it is.
  QString ExpandText(const QString& Text, TXLDataSetItem* Query);
  // The filter page, made when the window is first shown (a hidden run has none): the fields
  // with a drop-down query get it as their list, the saved configuration is applied and the
  // filter window bound.
  void OpenFilterPage();
  // The drop-down hook of such a field: the values of the first text column of its query.
  void FillDropDownList(TXLFltItem* Item);

protected:
  void showEvent(QShowEvent* Event) override;

private:
  struct TEngineParam {
    QString Name;
    Variant Value;
    bool Point = false;
  };
  TEngineParam* EngineParam(const QString& Name);
  std::vector<TXLParamItem*> GridParams() const;
  void FillGrid();
  // Column 1 of a row: a date edit with its calendar, a "Нет"/"Да" list, or a text edit that
  // takes only what the type can read.
  QWidget* MakeCell(const TXLParamItem& P);
  void RunScript(const QStringList& Lines);
  void Build(bool Show, const QString& FileName, bool Dialog, bool Print);
  TXLCallContext Context(TXLDataSetItem* Query) const;

  TXLObject* FObject;
  TXLReport* FReport;
  std::unique_ptr<TXLDataSetData> FDataSets;
  const TXLPointParamData* FPointParams = nullptr;
  std::vector<TEngineParam> FEngineParams;
};

// Makes the run window for XLObject with the point's parameters, shows it modally and frees it.
void ShowReportWindow(const TXLPointParamData* Params);
// Runs the window modally; tests drive it here instead.
extern std::function<int(TFormXLReport& Form)> XLReportExecHook;
// The value of a filter field that a parameter is tied to.
Variant XLFltFieldValue(TFltField* Field);
// Empty when the value counts as given; else the refusal text.
QString XLCheckRequiredParam(const TXLParamItem& Param);
