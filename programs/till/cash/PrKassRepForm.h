#pragma once
#include "PrForm.h"
#include "ReportConfig.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TGridKasBook;
class TprLabel;

// "KasBook": copies go to the printer driver (the form prints once), the orientation is the
// form's own, and the top margin is 1000 even when stored as 0.
class TRepCfgKasBook : public TRepCfg {
public:
  TRepCfgKasBook();
  bool Load() override;
};
TRepCfgKasBook* KasBookConfig();

// "Вид печати": which of the two documents to print and the sheet number.
class TPrintDopParam : public QDialog {
  Q_OBJECT
public:
  explicit TPrintDopParam(QWidget* Parent = nullptr);
  QCheckBox* EPrintList;
  QCheckBox* EPrintRep;
  QLineEdit* EList;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
};

// The loose sheet of the cash book (form 0504514) and the cashier's report over the rows of
// the cashier's report window. Each page header shows the page counter (blank at 0) and moves
// it on; only the first one carries the opening balances.
class TPrKassRepForm : public TPrDetailForm {
public:
  explicit TPrKassRepForm(TGridKasBook* Book);

  TGridKasBook* Book;
  int PageCounter = 0;
  bool FirstHeader = true;
  QString SheetLine;
  TprLabel *LTitle, *LFirmName, *LRepCaption, *LVarList, *LFondStat, *LPageNo, *LBegTitle, *LBegBud, *LBegNo;
  TprLabel *LNumpp, *DNumDoc, *DKorrName, *DKorrSch, *DPriBud, *DRasBud, *DPriNo, *DRasNo;
  TprLabel *LPriBud, *LRasBud, *LPriNo, *LRasNo, *LEndBud, *LEndNo, *LEndAll, *LKasName, *LGlbName, *LInCount, *LOutCount, *LKolList;
  TprLabel *LSumTitle, *LEndTitle, *LEndAllTitle;
};
