#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <memory>

class QAction;
class QWidget;
class TAccGetText;
class TAmbQuery;

// The report name of the accounting certificate.
QString SprBuhReportName();

// The accounting certificate of one universal document, filled into its Excel template: the
// document's entries in the range "Lst_range" of the source "Lst", the legal entity's
// particulars and the document's date as parameters.
class TRepSprBuh : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSprBuh(QObject* Owner = nullptr);
  ~TRepSprBuh() override;

  int DocKey = 0;
  int Kind = -1;

  void SetKind(int Value);
  // Sources, parameters and the query of DocKey, then the template filled and printed or shown.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;
  TAmbQuery* Query() const { return FQuery.get(); }

private:
  std::unique_ptr<TAmbQuery> FQuery;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// The certificate's report menu of one window (the list or a document's edit window).
class TPr_SprBuh : public QObject {
  Q_OBJECT
public:
  explicit TPr_SprBuh(QObject* Owner = nullptr);

  int Kind = 0;
  QWidget* OwnerWindow = nullptr;

  // The report's item with the given kinds (1 print, 2 preview, 3 print marked, 5 print all,
  // 6 settings, 7 template); none when the database has no Excel report tables.
  QAction* CreateReportMenuItem(int AKind, const QList<int>& Kinds);
  // A click on an item of kind K.
  void ReportMenuClick(int K);
};

// A demo template: a title with the parameters and one line per entry in "Lst_range".
QByteArray SprBuhDemoTemplate();
