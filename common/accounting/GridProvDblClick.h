#pragma once
#include "AmbDateTime.h"
#include "GridProv.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

class TFltField;

// The book of entries as the drill-down opens it: its settings kept apart from the book's, its
// filter neither read from nor saved to the settings and not asked before opening.
class TGridProvBySum : public TGridProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvBySum(QWidget* Parent = nullptr);
  ~TGridProvBySum() override;

  // A COSGU prefix of the side's entries; an empty text keeps only entries without COSGU.
  void SetDebCosgu(const QString& Text);
  void SetCreCosgu(const QString& Text);
  QString DebCosgu() const { return FDebCosgu; }
  QString CreCosgu() const { return FCreCosgu; }

  void GetSettingsName(QString& Name) override;

private:
  QString FDebCosgu;
  QString FCreCosgu;
};

// The drill-down of the suite's reports: from a figure to the entries behind it. The caller
// sets the period, the accounts, centres and journal of the figure (or reaches the list's
// filter fields directly) and runs Execute; the list is the component's and goes with it.
class TGridProvDblClick : public QObject {
  Q_OBJECT
public:
  explicit TGridProvDblClick(QObject* Owner = nullptr);
  ~TGridProvDblClick() override;

  TGridProvBySum* ProvList() const { return FList; }
  QString ExtraWhere;
  // 0 leaves that bound open.
  TDateTime DateFrom;
  TDateTime DateTo;
  // A centre bit filter of the caller whose ticked centres the list takes.
  QPointer<TFltField> CentreFilter;
  // Ticked when no CentreFilter is given (0: none).
  int CentreNo = 0;
  int ZhoCode = 0;
  // Used when ZhoCode is 0.
  QString ZhoShifr;
  // Value lists of the account filters and of the account-group filters.
  QString DebAccounts;
  QString CreAccounts;
  QString DebGroups;
  QString CreGroups;
  QSet<int> DebSrcFins;
  QSet<int> CreSrcFins;

  void SetDebCosgu(const QString& Text);
  void SetCreCosgu(const QString& Text);
  QString DebCosgu() const;
  QString CreCosgu() const;

  // Sets the list up from the properties and shows it.
  void Execute();
  // The set-up of Execute without the showing.
  void Prepare();

private:
  QPointer<TGridProvBySum> FList;
};
