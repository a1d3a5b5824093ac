#pragma once
#include "ChildFormAvto.h"
#include "PrForm.h"
#include "TableRec.h"

#include <QtCore/QList>

class QLineEdit;
class TprLabel;

// The join of the document's source party (its supplier, or the own entity on an issue) as
// Alias; the forms name it under "От кого" when neither a person nor a warehouse is given.
QString StorSourcePartyJoin(const QString& Alias);

// "Фактура": the invoice-type document with its lines and total.
class TprFactForm : public TPrDetailForm {
public:
  TprFactForm();
  TprLabel* LCurFirm;
  TprLabel* LTitle;
  TprLabel* lSrcName;
  TprLabel* LRecipient;
  TprLabel* lTot;
  TprLabel* lComm;

protected:
  virtual void TitleQRAfterOpen();
  virtual void DetailPPBeforePrint();
  void FooterPPBeforePrint();
  TprLabel* CName;
  TprLabel* CEdizm;
  TprLabel* CQuantity;
  TprLabel* CCost;
  TprLabel* CSum;
  Currency FTotal;
};

// "Требование на склад": the requisition; its rows numbered from 1 in each copy.
class TprInMoveForm : public TPrDetailForm {
public:
  TprInMoveForm();
  TprLabel* LFirmName;
  TprLabel* LTitle;
  TprLabel* lSrcName;
  TprLabel* LMedName;
  TprLabel* LRecipient;
  TprLabel* lNumber;
  TprLabel* lName;
  TprLabel* lTot;

private:
  void TitleQRAfterOpen();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();
  TprLabel* CEdizm;
  TprLabel* CQuantity;
  TprLabel* CQuantity2;
  TprLabel* CCost;
  TprLabel* CSum;
  int FNumber = 0;
  Currency FTotal;
};

// "Акт о списании": the write-off act; the first print of a series asks for the commission and
// the order, later ones of the series use what was confirmed.
class TprActSpForm : public TPrDetailForm {
public:
  TprActSpForm();
  bool PrintDocument() override;
  TprLabel* EBoss;
  TprLabel* LTitle;
  TprLabel* LCurFirm;
  TprLabel* LRsp;
  TprLabel* LSklad;
  TprLabel* eNumPrik;
  TprLabel* eDayPrik;
  TprLabel* eMonthPrik;
  TprLabel* eYearPrik;
  TprLabel* lTot;
  TprLabel* lComm;
  QList<TprLabel*> EDol;
  QList<TprLabel*> EFIO;

  // What the last confirmed dialog left for the title (forgotten by tests).
  static void ForgetOrder();

private:
  void TitlePPBeforePrint();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();
  QList<TprLabel*> FCells;
  Currency FTotal;
};

// "Параметры печати ": the commission members, who filled the document, the order and the
// filling date; each caller shows the panels it needs and writes the values back on OK.
class TFormStorCfgActSp : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorCfgActSp(QWidget* Parent = nullptr);
  ~TFormStorCfgActSp() override;

  QWidget* PInvVed;
  QWidget* pRab;
  QWidget* PanelPrik;
  QWidget* PDateFill;
  QList<QWidget*> Members;
  QList<QLineEdit*> EDol;
  QList<QLineEdit*> EFIO;
  QLineEdit* eRabDol;
  QLineEdit* eRabFio;
  QLineEdit* ENumPrik;
  QLineEdit* EDatePrik;
  QLineEdit* EDateFill;

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Печать"); }
  // Modal; true on "Печать".
  bool Run();

private:
  TTableRec FRec;
};

// Registers "Fact", "InMove" and "ActSp" unless registered.
void RegisterStorDocForms();
