#pragma once
#include "AmbVariant.h"
#include "ChildFormAvto.h"
#include "XLRun.h"

#include <QtCore/QPointer>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TAmbPageControl;
class TFltForm;
class TOleContainer;
class TXLObject;
class TXLFltItem;
class TXLParamItem;
class TXLReport;

// The window that runs one Excel report definition (the global XLObject): the user sets its
// filter and parameters and shows or prints the filled workbook. It is an edit window on the
// report's header record in change mode that writes nothing; its filter page hosts the filter
// window, made when the window is shown. A print point without a form uses it hidden as the
// holder of the run. The base's BtnOk is "Показать" (it runs, the window stays) and its
// BtnCancel "Выход".
class TFormXLReport : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormXLReport(QWidget* Parent = nullptr);
  ~TFormXLReport() override;

  TAmbPageControl* Pages;
  QWidget* PgFlt;
  QWidget* pgParam;
  QTableWidget* GridParam;
  // The filter page's window once the page is opened.
  QPointer<TFltForm> FltForm;
  QPushButton* BtnPrint;
  QPushButton* BtnDialog;
  QSpinBox* eCopyCount;
  QProgressBar* ProgressBar;
  // The template workbook, loaded when the window is bound; each run writes it into a folder of
  // its own.
  TOleContainer* XLContainer;

  QStringList QueryBefore;
  QStringList QueryAfter;
  int Copies = 1;
  // "WithoutParam" when the report has neither filter fields nor free parameters: the window's
  // size is stored apart.
  QString SettingsSubType;

  TXLReport* Report() const { return FReport; }
  TXLDataSetData* DataSets() const { return FDataSets.get(); }
  // The window on the header, the definition and the template of XLObject.
  void BindControls() override;
  // The filter page holds the filter window: the fields with a drop-down query get it as their
  // list and the saved configuration is applied when it is made; it is bound to the report's
  // filter when it opens.
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void GetCaptionText(QString& Text) override;
  // The window binds no field controls: its cells edit the parameters, not the header.
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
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
  // The drop-down hook of a filter field with a drop-down query: the values of the first text
  // column of its query.
  void FillDropDownList(TXLFltItem* Item);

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

// Makes the run window for XLObject's header in change mode with the point's parameters, shows
// it modally and frees it; a refused mode shows nothing.
void ShowReportWindow(const TXLPointParamData* Params);
// Runs the window modally; tests drive it here instead.
extern std::function<int(TFormXLReport& Form)> XLReportExecHook;
// The value of a filter field that a parameter is tied to.
Variant XLFltFieldValue(TFltField* Field);
// Empty when the value counts as given; else the refusal text.
QString XLCheckRequiredParam(const TXLParamItem& Param);
