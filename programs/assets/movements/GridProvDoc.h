#pragma once
#include "GridTools.h"

#include <memory>

// "Распределение проводок по документам": the entries of the distribution lines of the current
// chart, each with its line's cost code; an entry opens in the entry window.
class TGridProvDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvDoc(QWidget* Parent = nullptr);
  ~TGridProvDoc() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  // The filter's own condition with the chart and the lines' table id.
  void FltSqlValue(QString& Value);

private:
  std::unique_ptr<TFldsRec> FRec;
};
