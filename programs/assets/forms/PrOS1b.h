#pragma once
#include "PrForm.h"

#include <QtCore/QList>
#include <memory>

class TAmbQuery;

// The four pages of the act on groups of assets OS-1b, each a band form of its own printed for
// one document key into the job already begun.

// Page 1: the sides, the dates, the account and maker shared by all cards, the basis and purpose.
class TPrOS1b_1 : public TPrDetailForm {
public:
  TPrOS1b_1();
  ~TPrOS1b_1() override;
  void SetDocKey(int Key) override;

  // One distinct value of the document's cards, empty when none or several.
  QString GetCardsInfo(const QString& Field, const QString& Source);
  // The receiving and handing-over subdivision-and-person pair after OrgText.
  void GetInOutSbdMol(const QString& OrgText);

  TprLabel *prLabelAc, *prLabelMaker, *LDocNum, *LDocDate, *LDocMY, *LExitMY;
  TprLabel *LOutFIO, *LInFIO, *LOutOKPO, *LInOKPO;
  QList<TprLabel*> LOutPost, LInPost, LOutName, LInName, LComm, LCelPered;

private:
  void TitlePPBeforePrint();
  // The organisation text of a correspondent, its post, initials and OKPO into one side.
  QString FillSide(int Spr, int Code, const QList<TprLabel*>& Post, TprLabel* Fio, TprLabel* Okpo);
  std::unique_ptr<TAmbQuery> QTmp;
};

// Page 2: the objects with their group, numbers and dates; the commission below.
class TPrOS1b_2 : public TPrDetailForm {
public:
  TPrOS1b_2();
  void SetDocKey(int Key) override;
  TprLabel *LNN, *LName, *EGrpShifr, *LInvNum, *LSerNum, *LMnfDate, *LActMY, *LMvDate;
  TprLabel *prLabelBossJob, *prLabelBoss, *prLabelEmp1Job, *prLabelEmp2Job, *prLabelFirst, *prLabelSecond;
  QList<TprLabel*> EZaklCom;

private:
  int FNN = 0;
};

// Page 3: the values of the cards; a write-off is signed by who handed it over.
class TPrOS1b_3 : public TPrDetailForm {
public:
  TPrOS1b_3();
  void SetDocKey(int Key) override;
  QString GetMatResponPerson();
  TprLabel *LMonth, *LLoss, *LSumRest, *LCost1, *LCost2, *LCost3, *LTerm;
  TprLabel *prLabelEmp, *LBuhFIO, *prLabelDay, *prLabelMonth, *prLabelYear;
};

// Page 4: the characteristics and precious materials; a receipt is signed by who accepted it.
class TPrOS1b_4 : public TPrDetailForm {
public:
  TPrOS1b_4();
  void SetDocKey(int Key) override;
  QString GetMatResponPerson();
  TprLabel *LName1, *LName8, *LName10, *LName11;
  TprLabel *prLabelEmp, *LBuhFIO;
};

// The materially responsible person of the document's cards when there is exactly one.
QString OS1bMatResponPerson(int DocKey);

// "Акт приема-передачи" of the movement-document list: kind 1 prints, 2 previews, 3 prints the
// documents Keys except transfers, 6 edits the act's parameters. Every page of every document
// goes into one job.
void PrintOS1b(int Kind, const QList<int>& Keys);
