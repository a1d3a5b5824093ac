#pragma once
#include "AmbDateTime.h"

#include <QtCore/QHash>
#include <QtCore/QString>

// What the inventory statement window and its print dialog leave for the band statement, its
// title page and the Excel forms: kept until the next refresh or dialog.
struct TInventoryPrintState {
  TDateTime Date;
  QString Number;
  bool PrintCurDate = false;
  bool PrintFilter = false;
  QString FilterCaption;
  // The name of the only responsible person of the listed assets; empty for none or several.
  QString Person;
  QString Subdivision;
  QString Account;
};
TInventoryPrintState& InventoryPrintState();

// The title page's texts in "MfRepSect": read once when made, written only on a change other
// than letter case. The Excel forms' settings read "Osn" and "Mesto" through this holder, so
// both show one stored value.
class TMfInvTitRepCfg {
public:
  TMfInvTitRepCfg();
  QString Osn() const { return Value(QStringLiteral("Osn")); }
  QString Mesto() const { return Value(QStringLiteral("Mesto")); }
  QString Nalich() const { return Value(QStringLiteral("Nalich")); }
  void SetOsn(const QString& V) { Store(QStringLiteral("Osn"), V); }
  void SetMesto(const QString& V) { Store(QStringLiteral("Mesto"), V); }
  void SetNalich(const QString& V) { Store(QStringLiteral("Nalich"), V); }

private:
  QString Value(const QString& Key) const { return FValues.value(Key); }
  void Store(const QString& Key, const QString& V);
  QHash<QString, QString> FValues;
};

// The one holder of the run, made on first use.
TMfInvTitRepCfg* MfInvTitRepCfg();
// Forgets it, so that the next use reads the store again (tests, the end of the run).
void FreeMfInvTitRepCfg();
