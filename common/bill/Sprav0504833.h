#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QPointer>
#include <memory>

class QAction;
class QWidget;
class TAmbQuery;

// "Справка по форме 0504833" of one bill: the issuing centre, the bill's number and date, and
// the bill's entries with its first goods line and the taxes it includes, filled into a
// stored template. The rows wait in the connection's tmp_Dop, dropped on every path.
class TRepSprav0504833 : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSprav0504833(QObject* Owner = nullptr);
  ~TRepSprav0504833() override;

  int KeyBill = 0;
  // "Hdr" (range "Hdr_Range") and "Lst" (range "Lst_Range"); Deb and Cre of Lst hold the
  // account texts with their codes.
  std::unique_ptr<TAmbQuery> QHdr, QLst;
  // The parameters "Title" and "Date" as last set.
  QString TitleText, DateText;

  // Opens the sources and sets "Title" and "Date" for KeyBill.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;
};

// Holds the bill list the print item was last made for; one per program.
class TpSprav0504833 : public QObject {
  Q_OBJECT
public:
  explicit TpSprav0504833(QObject* Owner = nullptr) : QObject(Owner) {}
  QPointer<QWidget> Holder;
  // Kind as the report menus number it: 1 print, 2 view, 3 marked rows, 5 all rows, 6
  // settings, 7 template.
  void Sprav0504833MenuClick(int Kind);
};

TpSprav0504833* Sprav0504833();
// The item "Справка по форме 0504833" with a sub-item per kind for Holder, a bill list or a
// bill edit window; null without the Excel report tables.
QAction* AddSprav0504833Menu(QWidget* Holder, const QList<int>& Kinds);
// Adds the configuration "Sprav0504833" unless the program has it.
void RegisterSprav0504833Config();
