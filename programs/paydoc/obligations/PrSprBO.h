#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <memory>

class QAction;
class QWidget;
class TAccGetText;
class TAmbQuery;

// The report name of kind 1 (maximum sums), 2 (current-year sums) or 3 (the saving).
QString SprBOReportName(int Kind);

// The entries an obligation's templates produced, for one of the three kinds, filled into the
// kind's Excel template: the obligation in "Hdr", one row per template in "BA_Range", its
// entries in "Lst_range".
class TRepSprBO : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSprBO(QObject* Owner = nullptr);
  ~TRepSprBO() override;

  int Kind = 0;
  int KeyCnt = 0;
  std::unique_ptr<TAmbQuery> QHdr;
  std::unique_ptr<TAmbQuery> QBA;
  std::unique_ptr<TAmbQuery> QLst;

  void SetKind(int Value);
  // Sources and parameters of KeyCnt; false when there is nothing to report (no such
  // obligation, a correction, no template rows).
  bool Prepare();

private:
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// One kind's item of a window's "Excel отчеты".
class TPr_SprBO : public QObject {
  Q_OBJECT
public:
  explicit TPr_SprBO(QObject* Owner = nullptr);
  int Kind = 0;
  QWidget* OwnerWindow = nullptr;
  // The item with its actions (1 print, 2 preview, 6 settings, 7 template); none without the
  // Excel report tables.
  QAction* CreateReportMenuItem(int AKind, const QList<int>& Actions);
  void ReportMenuClick(int Action);
};

// The demo template of a kind.
QByteArray SprBODemoTemplate(int Kind);
