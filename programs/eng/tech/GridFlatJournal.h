#pragma once
// "Журнал учета охраняемых квартир": every top-level flat on guard or suspended today, with its
// owner, address, contracts and their objects' telephone, the last overhaul and regulation
// service, its control devices and its detectors with quantities.
#include "GridWorkTable.h"

#include <memory>

class TAmbQuery;

class TGridFlatJournal : public TGridWorkTable {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFlatJournal(QWidget* Parent = nullptr);
  ~TGridFlatJournal() override;

  // The batch that fills the work tables of the journal.
  QStringList FillStatements();

  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
};
