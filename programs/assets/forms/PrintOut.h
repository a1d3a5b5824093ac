#pragma once
#include "PrForm.h"

#include <QtGui/QPageLayout>

class TDataSource;

// The write-off acts of one line: the ordinary act OS-4 with its second page, and the vehicle's
// act OS-4a with its own. The title bands read the caller's line query, positioned on the line.
class TPrintOut : public TPrTitleForm {
public:
  TPrintOut();
  void Bind(TDataSource* Lines);
  TprLabel *lCapt, *lDate, *lDay, *lMonth, *lYear, *lCurrFirm, *lMnfDateY, *lMnfDateM, *lActMYD, *lActMYM, *lActMYY, *AmrMYD, *AmrMYM, *AmrMYY;
  TprLabel *lSbd, *lName, *lName2, *lEmp, *lSerNum, *lInvNum, *lDbAcc, *lKrAcc, *lCost, *lLoss, *lComm;

protected:
  void TitlePPBeforePrint();
  TDataSet* Row() const;
  TDataSource* FLines = nullptr;
};

// "Результаты от выбытия объекта": landscape for its own page only.
class TPrintOut1 : public TPrTitleForm {
public:
  TPrintOut1();
  void BeforePrint() override;
  void AfterPrint() override;

private:
  QPageLayout::Orientation FSaved = QPageLayout::Portrait;
};

class TPrintOutAvt : public TPrTitleForm {
public:
  TPrintOutAvt();
  void Bind(TDataSource* Lines);
  TprLabel *lCapt, *lDate, *lDay, *lMonth, *lYear, *lCurrFirm, *lActMYD, *lActMYM, *lActMYY;
  TprLabel *lSbd, *lName, *lEmp, *lSerNum, *lInvNum, *lDbAcc, *lKrAcc, *lCost, *lLoss, *lAvType, *lModel, *lAvGrp, *lGosNum, *lTechNum,
      *lComm, *lMnfDate, *lActMY;

private:
  void TitlePPBeforePrint();
  TDataSource* FLines = nullptr;
};

class TPrintOutAvt1 : public TPrTitleForm {
public:
  TPrintOutAvt1();
};

// The lines' query of the write-off acts of a document, in the fields the acts read.
QStringList WriteOffLinesSql(int DocKey);
// "Печать Акта на списание": one act (and its second page) per line by its OfType: 0 and 1 the
// ordinary act, 2 the vehicle's, any other nothing. Each page is a job of its own, so that each
// keeps its orientation.
void PrintWriteOffActs(int DocKey);
