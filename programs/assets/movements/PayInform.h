#pragma once
#include "AmbDateTime.h"
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <memory>

class TAmbQuery;
class TGridMoveDoc;

// What the movement document list keeps for its payment notices while it lives: the first
// collected document's month, correspondent, number and budget, and the notice's date and text
// prefix once asked.
struct TMoveDocNoticeState {
  TDateTime Month;
  QString Corr;
  QString Num;
  int BudCode = 0;
  QString BudName;
  TDateTime Date;
  QString Templ;
  bool Asked = false;
  QList<int> Docs;
};

// "Извещение": the entries of every line of the collected movement documents of one month,
// correspondent and budget, the asset's name on each line's first entry row, filled into the
// template "PayInform" of the program key "Invoice".
class TRepPayInform : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepPayInform(QObject* Owner = nullptr);
  ~TRepPayInform() override;

  TDateTime RegDate;
  TDateTime Month;
  QString Templ;
  QString RecName;
  QString BudName;
  QString Num;
  QList<int> Docs;

  // Parameters and the data source "QDet".
  void Prepare();
  void Execute(bool Print, bool Dialog) override;
  TAmbQuery* Detail() const { return FDet.get(); }

private:
  std::unique_ptr<TAmbQuery> FDet;
};

// The marked documents of the list (the current one when none is marked) gathered into State:
// one month ("Даты документов попадают в разные периоды"), one correspondent ("Разные
// финансовые получатели"), one budget ("Разные бюджеты"). The list's position is kept.
bool CollectPayInformDocs(TGridMoveDoc* List, TMoveDocNoticeState& State);

// The print item "Извещение" of the list, by its kind (1 print, 2 show, 6 settings, 7 template).
void RunPayInform(TGridMoveDoc* List, int Kind);

// A demo template "PayInform".
QByteArray PayInformDemoTemplate();
