#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <memory>

class QAction;
class TAmbQuery;
class TGridBankChek;

// "Чек": one cash check in its workbook template of the workstation key "paydoc": the check
// in the range of "Hdr", its lines in "Lst_range". A withdrawn or missing check prints nothing.
class TRepBankChek : public TXLObjectSimple {
public:
  explicit TRepBankChek(QObject* Owner = nullptr);
  ~TRepBankChek() override;

  std::unique_ptr<TAmbQuery> QHdr;
  std::unique_ptr<TAmbQuery> QLst;

  // Sets the sources and parameters for check Key; false when there is nothing to print.
  bool Prepare(int Key);
};

// The demo template: the check's head in the range "Hdr", the lines in "Lst_range".
QByteArray BankChekDemoTemplate();

// The item "Чек" of List's print menu with print (1), preview (2), print marked (3), print all
// (5), settings (6) and template (7); null without the Excel report tables.
QAction* AddBankChekPrintMenu(TGridBankChek* List);

// The print of Kind for the checks Keys: "Нет шаблона" without a template for 1, 2, 3 and 5;
// 6 opens the print settings, 7 the template editor.
void BankChekPrintAction(int Kind, const QList<int>& Keys);
