#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAccGetText;
class TAmbQuery;
class TGridTools;

// The report name of the distribution document's accounting certificate.
QString SprBuhOfReportName();

// The accounting certificate (form 0504833) of one distribution document: the header, the own
// legal entity and one row per entry of the document's lines in "Lst_range" of the source "Lst",
// ordered by the debit budget classification code and COSGU.
class TRepSprBuhOf : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSprBuhOf(QObject* Owner = nullptr);
  ~TRepSprBuhOf() override;

  int DocKey = 0;

  void Prepare();
  void Execute(bool Print, bool Dialog) override;
  TAmbQuery* Query() const { return FQuery.get(); }

private:
  std::unique_ptr<TAmbQuery> FQuery;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// The certificate's item of the distribution documents' list.
class TPr_SprBuhOf : public QObject {
  Q_OBJECT
public:
  explicit TPr_SprBuhOf(QObject* Owner = nullptr);

  QPointer<TGridTools> List;

  // None when the database has no Excel report tables.
  QAction* CreateReportMenuItem(const QList<int>& Kinds);
  void ReportMenuClick(int Kind);
};

// A demo template: the title with the parameters and one line per entry in "Lst_range".
QByteArray SprBuhOfDemoTemplate();
