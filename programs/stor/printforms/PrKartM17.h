#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAmbQuery;
class TGridStorCard;

inline const QString kKartM17 = QStringLiteral("KartM17");

// "Карточка М-17": the requisites of one stock card and a row per document and correspondent
// that moved material onto or off it since its opening balance, with the balance after each date.
class TReppkartm17 : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TReppkartm17(QObject* Owner = nullptr);
  ~TReppkartm17() override;

  int CardKey = 0;

  // The parameters and sources of the card; "#TmpInvCard" stays until Finish.
  void Prepare();
  // Closes the sources and drops "#TmpInvCard", quietly.
  void Finish();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FTitle, FLst;
};

// The card file window's print component of the card: its report item and its clicks.
class Tpkartm17 : public QObject {
  Q_OBJECT
public:
  explicit Tpkartm17(TGridStorCard* Window);
  QPointer<TGridStorCard> Window;
  // Null without the Excel report tables.
  QAction* Item = nullptr;
  void Click(QObject* Sender);
};

// Registers "KartM17" unless registered.
void RegisterKartM17();
// The item "Карточка М-17" in the card file window's print menu after "Печать выделенного
// фрагмента".
void AddKartM17Item(TGridStorCard* Window);
