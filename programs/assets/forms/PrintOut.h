#pragma once
#include "PrForm.h"

#include <QtGui/QPageLayout>

class TDataSource;

// The write-off acts of one line: the ordinary act OS-4 with its second page, and the vehicle's
// act OS-4a with its own. The title bands read the caller's line query, positioned on the line.
// The head, the object's rows and the accounts table both write-off acts have; the title band
// reads the caller's line query, positioned on the line.
class TWriteOffActForm : public TPrTitleForm {
public:
  void Bind(TDataSource* Lines);
  TprLabel *lCapt, *lDate, *lDay, *lMonth, *lYear, *lCurrFirm, *lActMYD, *lActMYM, *lActMYY;
  TprLabel *lSbd, *lName, *lEmp, *lSerNum, *lInvNum, *lDbAcc, *lKrAcc, *lCost, *lLoss, *lComm;

protected:
  // Form Caption: the head of form Form (OKUD Code) titled Heading, the object's rows and the
  // accounts table.
  TWriteOffActForm(const QString& Caption, const QString& Form, const QString& Code, const QString& Heading);
  // The title band at Height, filled by TitlePPBeforePrint when printed.
  void FinishTitle(int Height);
  virtual void TitlePPBeforePrint() = 0;
  // The head, the date of receipt and the object's rows from line D.
  void FillObjectRows(TDataSet* D);
  TDataSet* Row() const;
  TDataSource* FLines = nullptr;
};

class TPrintOut : public TWriteOffActForm {
public:
  TPrintOut();
  TprLabel *lMnfDateY, *lMnfDateM, *AmrMYD, *AmrMYM, *AmrMYY, *lName2;

protected:
  void TitlePPBeforePrint() override;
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

class TPrintOutAvt : public TWriteOffActForm {
public:
  TPrintOutAvt();
  TprLabel *lAvType, *lModel, *lAvGrp, *lGosNum, *lTechNum, *lMnfDate, *lActMY;

private:
  void TitlePPBeforePrint() override;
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
