#pragma once
// "Журнал кроссировки": at a date, every key in use with its state, agreement, object and owner
// beside its line and station pairs, and every cross-connection record that no key holds.
#include "AmbDateTime.h"
#include "GridWorkTable.h"

#include <memory>

class TAmbQuery;
class TFltDateSimple;
class TFltField;

class TGridCrsMag : public TGridWorkTable {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCrsMag(QWidget* Parent = nullptr);
  ~TGridCrsMag() override;

  TFltDateSimple* FltDate = nullptr;
  TFltField* FltClue = nullptr;
  TFltField* FltPswCode = nullptr;
  QAction* nTotals = nullptr;

  TDateTime JournalDate() const;
  // The batch that fills the journal's table at the date.
  QStringList FillStatements();
  // "Итого": the five counts over the whole list, one per line.
  QString TotalsText();

  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;

protected:
  void DoShow() override;
};
