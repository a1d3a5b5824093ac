#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <memory>

class QAction;
class QWidget;
class TAmbQuery;

// The Excel prints of a payment order's request page: the cash-expense request and the refund
// request, each a workbook template kept under its name for the workstation key "VErod".
enum class TPayRequestKind { Cash, Refund };

class TRepPay : public TXLObjectSimple {
public:
  explicit TRepPay(TPayRequestKind Kind, QObject* Owner = nullptr);
  ~TRepPay() override;

  TPayRequestKind Kind;
  std::unique_ptr<TAmbQuery> QTitle;
  std::unique_ptr<TAmbQuery> QOsnov;

  static QString ReportNameOf(TPayRequestKind Kind);
  // The title's SQL for order Key with Separator between roubles and kopecks.
  QStringList TitleSql(int Key, const QString& Separator) const;
  // Sets the sources, parameters and closing action for order Key and opens the queries.
  void Prepare(int Key);
};

// The demo template of Kind: the title in the range "Title", the basis documents in
// "Range_Osnov" (cash-expense request) or "RangeOsnov" (refund request).
QByteArray PayRequestDemoTemplate(TPayRequestKind Kind);

// A report item "Заявка на кассовый расход" / "Заявка на возврат" with a sub-item per kind of
// Kinds (1 print, 2 view, 3 print marked, 5 print all, 6 settings, 7 template), or null when the
// database has no Excel report tables. Clicks run PayRequestAction for the owner window.
QAction* AddCashRequestMenu(QWidget* Owner, const QList<int>& Kinds);
QAction* AddRefundRequestMenu(QWidget* Owner, const QList<int>& Kinds);

// The orders a request item of Owner prints: the current, marked or all rows of the order list;
// an edit window's order, saved first when it is being entered or changed (none when refused).
QList<int> PayRequestKeys(QWidget* Owner, int Kind);

// The print of Kind for the orders Keys (1 print, 2 view, 3/5 print each): "Нет шаблона" without
// a template; 6 opens the print settings, 7 the template editor.
void PayRequestAction(TPayRequestKind Request, int Kind, const QList<int>& Keys);
