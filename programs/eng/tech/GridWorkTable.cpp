/*
 * Sends an opening of the list that starts outside a build to PrepareQuery; BuildAndOpen then
 * fills the table on QTmp and opens the list inside FTmpBuild.Run, where SetQueryActive takes the
 * base path.
 */
#include "GridWorkTable.h"

#include "AmbQuery.h"
#include "QueryUtils.h"

TGridWorkTable::TGridWorkTable(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {}

TGridWorkTable::~TGridWorkTable() = default;

void TGridWorkTable::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridWorkTable::BuildAndOpen(const QString& Table, const std::function<QStringList()>& Fill) {
  FTmpBuild.Run(QTmp.get(), Table, [&] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, Fill());
    PrepareAndOpenQuery();
  });
}
