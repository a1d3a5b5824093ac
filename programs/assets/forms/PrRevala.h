#pragma once
#include "ReportConfig.h"
#include "XLObjectSimple.h"

#include <QtCore/QPointer>
#include <memory>
#include <vector>

class QAction;
class TAmbQuery;
class TGridMoveDoc;

// The revaluation acts over internal-transfer documents: 1 the change of wear, 2 and 3 the
// change of cost of building and of other accounts, 4 the change of cost by revaluation group.
class TReppReval : public TXLObjectSimple {
  Q_OBJECT
public:
  TReppReval(int Act, QObject* Owner);
  ~TReppReval() override;

  const int Act;
  // The keys of the documents, ","-joined; the number of the last one.
  QString DocKeys;
  QString DocNumber;
  bool OnlyBuildings = false;
  bool OnlyOther = false;
  bool PrintDirect = false;

  // The report names of the four acts, 1 to 4.
  static QString ActName(int Act);
  // "Нужно выбрать документы перемещения!!!" without documents; else the parameters and sources.
  bool Prepare();
  void Execute(bool Print, bool Dialog) override;
  // The working table of acts 1 and 4, dropped once the act is built (also on error).
  static QString WorkTable() { return QStringLiteral("#TmpReval"); }

private:
  QString AccountCondition(bool& Joins) const;
  TAmbQuery* NewSource(const QString& Alias, const QString& Range, const QStringList& Sql);
  std::vector<std::unique_ptr<TAmbQuery>> FQueries;
};

class TReppReval1 : public TReppReval {
  Q_OBJECT
public:
  explicit TReppReval1(QObject* Owner = nullptr) : TReppReval(1, Owner) {}
};
class TReppReval2 : public TReppReval {
  Q_OBJECT
public:
  explicit TReppReval2(QObject* Owner = nullptr) : TReppReval(2, Owner) {}
};
class TReppReval3 : public TReppReval {
  Q_OBJECT
public:
  explicit TReppReval3(QObject* Owner = nullptr) : TReppReval(3, Owner) {}
};
class TReppReval4 : public TReppReval {
  Q_OBJECT
public:
  explicit TReppReval4(QObject* Owner = nullptr) : TReppReval(4, Owner) {}
};

// The item of one act in a movement-document list's print menu.
class TpRevala : public QObject {
  Q_OBJECT
public:
  TpRevala(TGridMoveDoc* List, int Act);
  QPointer<TGridMoveDoc> List;
  const int Act;
  // Null when the Excel report tables do not exist.
  QAction* CreateMenuItem(QObject* Owner, const TRepCfgList::TKinds& Kinds);
  // Kind 1 and 2 the current document, 3 the marked ones; the dialog's "На принтер без просмотра"
  // decides between printing and showing. 6 settings, 7 template editing.
  void MenuClick(int Kind);
};

class TpRevala1 : public TpRevala {
  Q_OBJECT
public:
  explicit TpRevala1(TGridMoveDoc* List) : TpRevala(List, 1) {}
};
class TpRevala2 : public TpRevala {
  Q_OBJECT
public:
  explicit TpRevala2(TGridMoveDoc* List) : TpRevala(List, 2) {}
};
class TpRevala3 : public TpRevala {
  Q_OBJECT
public:
  explicit TpRevala3(TGridMoveDoc* List) : TpRevala(List, 3) {}
};
class TpRevala4 : public TpRevala {
  Q_OBJECT
public:
  explicit TpRevala4(TGridMoveDoc* List) : TpRevala(List, 4) {}
};

// The act of that number.
std::unique_ptr<TReppReval> NewRevalAct(int Act);
