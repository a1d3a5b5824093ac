#pragma once
#include "XLObjectSimple.h"

#include <memory>

class TAmbQuery;

// The Excel forms of stock documents filled for one document: the act of write-off of material
// stocks, the requisition-waybill M-11, the certificate by form 0504833 and the statement of
// materials for needs. Each holds the key of the document its next Execute fills.

// "Акт о списании материальных запасов".
class TReppActSpMC : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TReppActSpMC(QObject* Owner = nullptr);
  ~TReppActSpMC() override;
  int DocKey = 0;
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FTitle, FLst;
};

// "Требование-накладная М-11".
class TRepXls_ : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepXls_(QObject* Owner = nullptr);
  ~TRepXls_() override;
  int DocKey = 0;
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FLst;
};

// "Справка по форме 0504833": the document's entries line by line, or the line's own accounts
// where it has no posting sum.
class TRepSpravHead : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSpravHead(QObject* Owner = nullptr);
  ~TRepSpravHead() override;
  int DocKey = 0;
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FHdr, FLst;
};

// The group act OS-1b of a stock document on the form of the asset act: the document's number
// and date, its source as the issuing and its destination as the receiving side, each line's
// item, nomenclature number, quantity, price and sum, and the totals.
class TRepStorOS_1b : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepStorOS_1b(QObject* Owner = nullptr);
  ~TRepStorOS_1b() override;
  int DocKey = 0;
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FLst, FChars;
};

// "Ведомость мат. на нужды": a template without data.
class TRepVedomost : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepVedomost(QObject* Owner = nullptr);
  int DocKey = 0;
  void Execute(bool Print, bool Dialog) override;
};

// Registers the five configurations and their item factories with the print dispatcher.
void RegisterStorExcelForms();
