#pragma once
#include "GridTools.h"

#include <QtCore/QList>

class TFltCou;

// "Итоговые суммы по журналам операций": the entries of the period summed month by month, one
// column per journal of operations present, with the total row last.
class TGridMB0511811ZhOp : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMB0511811ZhOp(QWidget* Parent = nullptr);
  ~TGridMB0511811ZhOp() override;

  struct TJournal {
    // 0 for entries without a journal: their column is the bare "F" and stays empty.
    int Code = 0;
    bool HasCode = false;
    QString Shifr;
    QString Column() const { return HasCode ? QStringLiteral("F") + QString::number(Code) : QStringLiteral("F"); }
  };

  TFltCou* FltCou = nullptr;
  const QList<TJournal>& Journals() const { return FJournals; }

  void GetColumns(QStringList& List) override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;

  static QStringList WorkTables();

private:
  void BuildTables(class TAmbQuery* Query);
  QList<TJournal> FJournals;
};
