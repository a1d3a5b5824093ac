#pragma once
#include "MfDocReport.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class QAction;
class TGridCards;

// "101.34.310.2" as "310.101.34.2": a non-empty third segment moves to the front; then Prefix,
// the account and Suffix joined by "-", empty parts left out.
QString FormatAccountPath(const QString& Account, const QString& Prefix, const QString& Suffix);

// The inventory card 0504031 of one asset card: its attributes, characteristics and metals, and
// its receipts, transfers (revaluations left out) and write-offs.
class TRepp504031 : public TMfDocReport {
  Q_OBJECT
public:
  explicit TRepp504031(QObject* Owner = nullptr);
  ~TRepp504031() override;
  void Prepare() override;
  void Execute(bool Print, bool Dialog) override;
};

// The card file's item "Инвентарная карточка 504031".
class Tp504031 : public QObject {
  Q_OBJECT
public:
  explicit Tp504031(TGridCards* Cards);
  // Null when the Excel report tables do not exist.
  QAction* CreateMenuItem(QObject* Owner, const QList<int>& Kinds);
  void MenuClick(int Kind);
  TGridCards* Cards;
};
