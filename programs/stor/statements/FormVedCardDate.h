#pragma once
#include "GridTools.h"

#include <QtCore/QList>
#include <QtCore/QPair>

#include "AmbDateTime.h"

class TFltField;
class TAmbQuery;

// Moves the opening date of each card to its date, sets its opening balances to 0 and recomputes
// its current balances from every line on or after that date (receipts minus issues; sums by the
// lines' prices times package quantities; an average-priced card of no packages gets the price
// 0). One transaction on Query's connection: a failure changes no card and passes on.
void ResetCardOpeningDates(TAmbQuery* Query, const QList<QPair<int, TDateTime>>& Cards);

// "Карточки с подозрительными датами": the cards of one card file that have lines dated before
// their opening date, with the earliest such date, and the utility that resets them to it.
class TFormVedCardDate : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormVedCardDate(QWidget* Parent = nullptr);

  // Binds the card file (before Execute); Cou is the card file window's centre field or null.
  void SetCardFile(int Key, TFltField* Cou);
  bool Changed = false;
  QAction* NSetDocDate = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void NSetDocDateClick();

private:
  int FCardFile = 0;
  TFltField* FCou = nullptr;
};
