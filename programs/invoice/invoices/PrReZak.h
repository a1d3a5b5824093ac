#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAmbQuery;
class TGridBilInv;

// The registers of purchases: a numbered table of the goods lines of the marked invoices with
// the suppliers' names, filled into a stored template. Lines are numbered 1, 2, ... by invoice
// date, invoice and line, so the lines of one invoice stay together.
class TRepPrReZak : public TXLObjectSimple {
  Q_OBJECT
public:
  // With a contract: no VAT columns, the contract text and the own organisation's head.
  explicit TRepPrReZak(bool WithContract = false, QObject* Owner = nullptr);
  ~TRepPrReZak() override;

  bool WithContract;
  // The marked invoices.
  QList<int> Keys;
  // The rows, the source "QLst" in the range "Lst_range".
  std::unique_ptr<TAmbQuery> QLst;
  QString TableName() const;

  // Builds the table and opens the rows; the table is dropped on every path.
  void Prepare();
  void Finish();
};

class TRepPrReZakD : public TRepPrReZak {
  Q_OBJECT
public:
  explicit TRepPrReZakD(QObject* Owner = nullptr);
};

// The print items of the two registers in an invoice list, after "Печать выделенного фрагмента".
class TPrReZak : public QObject {
  Q_OBJECT
public:
  explicit TPrReZak(TGridBilInv* List, bool WithContract = false);

  QPointer<TGridBilInv> List;
  bool WithContract;
  // Null without the Excel report tables.
  QAction* Item = nullptr;

  // Kind: 1 print, 2 view in Excel, 6 print settings, 7 template editing.
  void Click(int Kind);
};

class TPrReZakD : public TPrReZak {
  Q_OBJECT
public:
  explicit TPrReZakD(TGridBilInv* List);
};

// Registers the configurations "PrReZak" and "PrReZakD" when the program has none of that name.
void RegisterPrReZakConfigs();
