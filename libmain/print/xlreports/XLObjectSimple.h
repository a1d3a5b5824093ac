#pragma once
#include "XLObject.h"

#include <QtWidgets/QDialog>
#include <functional>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QLineEdit;
class QMenu;
class TOfficeSession;
class TOleContainer;
class TXLReport;
class QWidget;

// Prints a filled workbook through the office layer's workbook printing: Copies copies to the
// printer, or through the print dialog; the conversion runs in Session when one is given. False
// when the dialog was cancelled. Tests put a recorder in the hook.
extern std::function<bool(QWidget* Parent, const QString& FileName, int Copies, bool Dialog, TOfficeSession* Session)>
    XLPrintWorkbookHook;
bool XLPrintWorkbook(QWidget* Parent, const QString& FileName, int Copies, bool Dialog, TOfficeSession* Session = nullptr);

// A print form that is a workbook: the template is kept, by report name and workstation, in an
// XLReportHdr row; a subclass prepares the data sets, adds them to Report and runs Execute.
class TXLObjectSimple : public TXLObject {
  Q_OBJECT
public:
  explicit TXLObjectSimple(QObject* Owner = nullptr);
  ~TXLObjectSimple() override;

  TXLReport* Report() const { return FReport; }
  QString Arm;
  QString Comm;
  TOleContainer* Container() const { return FContainer; }
  bool DialogPrint = false;
  bool AskDuplex = false;
  bool Duplex = false;
  bool UseXlsx = false;

  const QString& Name() const { return FName; }
  void SetReportName(const QString& Name);
  bool LoadTemplate();
  // The template editor on the header in Mode (1 new, 2 change); true when closed with OK.
  bool EditTemplate(int Mode);
  bool EditPrintSettings();

  virtual bool IsSheetIncluded(int SheetIndex);
  virtual void Execute(bool Print, bool Dialog);
  virtual void BuildReport(bool Show, const QString& FileName, bool Print, bool Dialog);

  // The template file name made from a report name.
  static QString TemplateFileName(const QString& Name);

private:
  void PrintFile(const QString& Target, int Copies, bool Dialog);
  QString FName;
  TXLReport* FReport;
  TOleContainer* FContainer;
};

// The two kinds of a report item that work on the report itself: 6 its print settings, 7 its
// template (a new one when HasTemplate is false). True when Kind was one of them.
bool RunXLSetupKind(TXLObjectSimple& Report, int Kind, bool HasTemplate);
// The start of a report item's click where the kinds Builds build the report: loads Report's
// template and runs the kinds 6 and 7 itself. True when Kind is one to build and the template is
// there; without one it says "Нет шаблона".
bool StartXLReportKind(TXLObjectSimple& Report, int Kind, std::initializer_list<int> Builds = {1, 2, 3, 5});

// A report item's menu Title on Parent: one item per kind of Kinds, in that order, captioned as
// the kind is named ("Печать" 1, "Просмотр" 2, "Печать выбранных" 3, "Печать всех" 5,
// "Настройка" 6, "Редакция шаблона" 7), holding it as the property "Kind" and named ItemName
// with the kind after it when ItemName is given; a click runs Run with the kind.
QMenu* XLReportKindMenu(const QString& Title, QWidget* Parent, std::initializer_list<int> Kinds, const std::function<void(int Kind)>& Run,
                        const QString& ItemName = {});

// "Настройка печати": the number of copies and whether the printer dialog comes first.
class TFormXLCfg : public QDialog {
  Q_OBJECT
public:
  explicit TFormXLCfg(QWidget* Parent = nullptr);
  QLineEdit* ECopies;
  QCheckBox* EDialogPrint;
};

// Runs the settings dialog; tests replace it to drive the dialog without an event loop.
extern std::function<int(TFormXLCfg& Form)> XLCfgExecHook;
