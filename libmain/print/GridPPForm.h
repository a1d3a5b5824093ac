#pragma once
#include "ChildFormAvto.h"
#include "GridPrintParms.h"

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;
class TAmbEditCustom;
class TFldCheckBox;
class TFldComboBox;
class TTableRec;

using TGridPrintCallback = std::function<void()>;

// The dialog "Параметры печати": one set of grid print parameters shown through an in-memory
// record whose fields the editors are bound to. The parameters change only on OK; a print
// started from the dialog uses the values being edited and puts the opening ones back after.
class TGridPPForm : public TChildFormAvto {
  Q_OBJECT
public:
  TGridPPForm(TGridPrintParms* Parms, TGridPrintCallback PrintSelection, TGridPrintCallback PrintAll,
              QWidget* Parent = nullptr);
  ~TGridPPForm() override;

  QGroupBox* PMain;
  TAmbEditCustom* ECaption;
  TFldComboBox* EOrientation;
  TFldComboBox* EPaperSize;
  TFldComboBox* EPrinterIndex;
  TFldCheckBox* ERepeatFirstColumn;
  TFldCheckBox* EIsShowPreview;
  TFldCheckBox* EDirectToPrinter;
  TFldCheckBox* ePrintSqlCaption;
  TFldCheckBox* ECutColumn;
  TFldCheckBox* EDetailAutoHeight;
  TFldCheckBox* eIsLargeCaption;
  TFldCheckBox* EByPageWidth;
  QLabel* EWarning;
  QGroupBox* PDirTmp;
  TAmbEditCustom* EPrnDirTmp;
  QGroupBox* gbCurrentDate;
  TFldCheckBox* ECurrentDateOptions;
  TFldComboBox* ECurrentDatePosition;
  TAmbEditCustom* ECurDatText;
  TFldComboBox* ECurrentDateAlignment;
  QGroupBox* PBounds;
  TAmbEditCustom* ELMargin;
  TAmbEditCustom* ERMargin;
  TAmbEditCustom* ETMargin;
  TAmbEditCustom* EBMargin;
  TAmbEditCustom* ECaptionBMargin;
  TAmbEditCustom* EBetweenLine;
  QFrame* PLeft;
  QGroupBox* gbPagination;
  TFldCheckBox* EPagination;
  TFldComboBox* EPgNmbPosition;
  TFldComboBox* EPgNmbAlignment;
  QGroupBox* gbTotals;
  TFldCheckBox* ETotals;
  TAmbEditCustom* ETotText;
  TAmbEditCustom* ETotFrmt;
  QFrame* PLines;
  TFldComboBox* EDrawType;
  QPushButton* btnDefault;
  QPushButton* BtnPrinter;
  QToolButton* BtnPrint;
  QAction* BtnPrintAll;
  QAction* BtnPrintSel;

  TTableRec* Rec() const { return FRec.get(); }
  TGridPrintParms* Parms() const { return FParms; }
  // Shows the templates folder group (program defaults) or "По умолчанию" (a window's own).
  void SetDefaultsMode(bool Defaults);

  void ReadParms();
  void WriteParms(TFldsRec* Source);

  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void FormShow() override;

protected:
  void FormClose(TCloseAction& Action) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void FillPrinters();
  void FillPapers();
  void PrinterIndexChanged();
  void BtnPrinterClick();
  void DirectToPrinterChanged();
  void PrnDirTmpButtonClick();
  void btnDefaultClick();
  // Prints with the record's values, then puts the opening values back.
  void PrintFromDialog(bool Selection);
  // Shows every editor's field again after the record changed under it.
  void ShowFields();

  TGridPrintParms* FParms;
  TGridPrintCallback FPrintSelection;
  TGridPrintCallback FPrintAll;
  QAction* FPrintItem = nullptr;
  std::unique_ptr<TTableRec> FRec;
  std::unique_ptr<TTableRec> FOpening;
  int FSavedPrinterIndex = -1;
  bool FTemplatesShown = false;
};

// Runs the dialog on Parms; true when confirmed (Parms then hold the edited values).
bool ShowGridPrintDialog(TGridPrintParms* Parms, TGridPrintCallback PrintSelection = {},
                         TGridPrintCallback PrintAll = {});
// The dialog on the program's defaults; saves them when confirmed.
void ShowDefaultGridPrintDialog();

// The folder the templates of grid reports are taken from: a relative one lies in the
// program's folder.
QString ReportTemplatesFolder();
