#pragma once
#include "PrForm.h"
#include "XLObjectSimple.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <memory>

class QAction;
class QMenu;
class TGridBilBook;
class TprLabel;

// The band forms of the book (landscape): the own organisation in the title, a row per book
// line in the window's order, the nine totals after "ВСЕГО" and the chief accountant's line.
class TPrNewBookSalesForm : public TPrDetailForm {
public:
  TPrNewBookSalesForm();
  ~TPrNewBookSalesForm() override;

  TprLabel* DateB;
  TprLabel* DateE;
  TprLabel* LName;
  TprLabel* LInnTitle;
  // The purchase book's INN " / " KPP of the row; none in the sales book.
  TprLabel* LInn = nullptr;
  // The totals after "ВСЕГО": SumAll, SumAll18, NDS18, SumAll10, NDS10, SumAll0, SumAll20, NDS20, SumFree.
  TprLabel* LTotals[9] = {};

  // The rows of BookTable in the order Order ("ORDER BY …"; the form's own when empty).
  void SetBook(const QString& BookTable, const QString& Order);
  // The book goes on landscape paper.
  void BeforePrint() override;

protected:
  explicit TPrNewBookSalesForm(bool Purchase);
  struct TColumn;
  bool FPurchase;
  std::vector<std::pair<TprLabel*, QStringList>> FCells;
  void FillRow();
  void FillFooter();
  void FillTitle();
};

class TPrNewBookBayForm : public TPrNewBookSalesForm {
public:
  TPrNewBookBayForm();
};

// The Excel books of the window, each a template of the group "INVOICE".
class TRepPrBookXls : public TXLObjectSimple {
  Q_OBJECT
public:
  // Layout: 0 the sales book, 14 its 2014 layout; the 2015 ones are the subclasses.
  explicit TRepPrBookXls(TGridBilBook* Book, QObject* Owner = nullptr);
  ~TRepPrBookXls() override;

  QPointer<TGridBilBook> Book;
  // The rows of the 2015 layouts (the older ones take the window's list query).
  std::unique_ptr<TAmbQuery> QLst;
  // "Продажа за период с ", "Покупка за период с ", "За период с " or empty for none.
  QString PeriodText = QStringLiteral("Продажа за период с ");
  bool Layout2015 = false;
  bool WithNds = false;
  bool Clears = false;
  bool PaymentsList = false;

  // Sets the parameters and the rows, then runs the workbook.
  void Execute(bool Print, bool Dialog) override;
  // The parameters and rows without running (Execute's first part).
  void Prepare();
};

class TRepPrBookXls14 : public TRepPrBookXls {
  Q_OBJECT
public:
  explicit TRepPrBookXls14(TGridBilBook* Book, QObject* Owner = nullptr);
};

class TRepPrBookXls15 : public TRepPrBookXls {
  Q_OBJECT
public:
  explicit TRepPrBookXls15(TGridBilBook* Book, QObject* Owner = nullptr);
};

class TRepPrBookXls15Pok : public TRepPrBookXls {
  Q_OBJECT
public:
  explicit TRepPrBookXls15Pok(TGridBilBook* Book, QObject* Owner = nullptr);
};

class TRepPrBookXls15SFOut : public TRepPrBookXls {
  Q_OBJECT
public:
  explicit TRepPrBookXls15SFOut(TGridBilBook* Book, QObject* Owner = nullptr);
};

class TRepPrBookXls15SFIn : public TRepPrBookXls {
  Q_OBJECT
public:
  explicit TRepPrBookXls15SFIn(TGridBilBook* Book, QObject* Owner = nullptr);
};

// Holds the book window for the menu items of the six Excel books.
class TPrBookXls : public QObject {
  Q_OBJECT
public:
  explicit TPrBookXls(TGridBilBook* Book);

  QPointer<TGridBilBook> Book;
  // One submenu per report, in the table's order: print, view, settings and (with the right
  // "Редакция шаблонов отчетов") template editing.
  QList<QAction*> Items;

  // Shows the items of the window's book: the first two always, then by direction.
  void UpdateVisibility();
  // Index into Items; Kind 1 print, 2 view, 6 settings, 7 template.
  void Click(int Index, int Kind);
  std::unique_ptr<TRepPrBookXls> CreateReport(int Index) const;
};

// Deletes column A of every sheet of a filled workbook, moving the other cells left.
void DeleteFirstColumn(class TXLWorkbook& Book);
