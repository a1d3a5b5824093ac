#pragma once
#include "AmbDateTime.h"
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAmbQuery;
class TGridStorCard;

// "Карточка МЦ (ф. 0504041)": for each chosen stock card its title and every document line that
// moved material onto or off it, filled into the template stored in the database.
class TRepKart0504041 : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepKart0504041(QObject* Owner = nullptr);
  ~TRepKart0504041() override;

  // The cards to fill and the filling date (none: the blank date form).
  QList<int> Cards;
  TDateTime FillDate;

  // The queries, parameters and sources of the chosen cards.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FTtl;
  std::unique_ptr<TAmbQuery> FLst;
};

// The card file window's print component of this form: its report item and its clicks.
class TpKart0504041 : public QObject {
  Q_OBJECT
public:
  explicit TpKart0504041(TGridStorCard* Window);
  QPointer<TGridStorCard> Window;
  // "Карточка МЦ (ф. 0504041)" with print, view, print selected, settings and template
  // editing; null without the Excel report tables.
  QAction* Item = nullptr;
  // Kind: 1 print, 2 view, 3 print selected, 6 settings, 7 template editing.
  void Click(int Kind);
};

// The configurations "Kart0504041" and "InvenVed" and the card file windows' item (once).
void InstallStorStatements();
