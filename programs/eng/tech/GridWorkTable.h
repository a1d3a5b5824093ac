#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbQuery;

// A report list read from a work table that its every opening builds: an opening from outside
// a build goes through PrepareQuery, which builds the table on QTmp.
class TGridWorkTable : public TGridTools {
  Q_OBJECT
public:
  explicit TGridWorkTable(QWidget* Parent = nullptr);
  ~TGridWorkTable() override;

  void SetQueryActive(bool Active) override;

protected:
  // Fills Table with the statements Fill gives and opens the list; the table goes after, whatever
  // the end.
  void BuildAndOpen(const QString& Table, const std::function<QStringList()>& Fill);

  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};
