#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QPointer>
#include <memory>
#include <vector>

class QMenu;
class TAmbQuery;
class TGridMoveDoc;
class TRepMenuItem;

// "Справка по форме 0504833": the accounting entries of one asset document.
class TRepSpravMF : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepSpravMF(QObject* Owner = nullptr);
  ~TRepSpravMF() override;

  int DocKey = 0;
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::vector<std::unique_ptr<TAmbQuery>> FQueries;
};

// The certificate's item of the document lists: one holder for the run, pointed at the newest
// list; the item of a list prints that list's current document.
class TpSpravMF : public QObject {
  Q_OBJECT
public:
  explicit TpSpravMF(QObject* Owner = nullptr);
  QPointer<TGridMoveDoc> List;
  // Null when the Excel report tables do not exist.
  TRepMenuItem* CreateMenuItem(QObject* Owner, const QList<int>& Kinds);
  void MenuClick(TGridMoveDoc* From, int Kind);
};

// The program's one holder, made on first use.
TpSpravMF* SpravMFHolder();
