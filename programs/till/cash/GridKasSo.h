#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <QtCore/QMap>
#include <memory>

class TAmbQuery;

// "Сальдо-оборотная ведомость" of the cash desk: per correspondent of the orders the balance of
// the cash accounts' entries at the start, the receipts and expenses of the period by
// correspondent account and the balance at the end, and a total line.
class TGridKasSo : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasSo(QWidget* Parent = nullptr);
  ~TGridKasSo() override;

  TDateTime DateBeg;
  TDateTime DateEnd;

  void UpdateCaption();
  static QStringList WorkTables();

  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  void BuildTables(TAmbQuery* Q);
  std::unique_ptr<TAmbQuery> QTmp;
  QMap<QString, QString> FTitles;
};
