// The export commands of the payment order list.
#include "AmbDBGrid.h"
#include "AmbVersion.h"
#include "Budget.h"
#include "DataSet.h"
#include "DataSetWalk.h"
#include "FileDialogs.h"
#include "GridPlp.h"
#include "PaySection.h"
#include "PlpExport.h"
#include "PltPorForm.h"
#include "Prompter.h"
#include "StandInRowMark.h"

#include <QtCore/QDir>
#include <QtWidgets/QMenu>
#include <algorithm>

void TGridPlp::AddExportMenu() {
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  for (const TExpCommand& c : ExpCommands()) {
    // Each exports orders of the list, so it waits for the list to hold one.
    QAction* a = AddMenuItem(nUtils, c.Item, QString::fromUtf8(c.Caption), 2000);
    connect(a, &QAction::triggered, this, [this, a] { RunCommand([this, a] { nExpSelClick(a); }); });
  }
  ChooseExportFolder = [](QString& Dir) {
    return SelectFolder(Dir, 1 | 2 | 4, QStringLiteral("Папка для экспорта"));
  };
}

void TGridPlp::nExpSelClick(QAction* Item) {
  const TExpCommand* cmd = Item ? FindExpCommand(Item->objectName()) : nullptr;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!cmd || !ds || !grid || !ds->Active() || ds->IsEmpty()) return;

  TPlpExportInput in;
  in.Command = cmd;
  in.BudgetName = CurrentBudName();
  in.Product = GetProductName();
  in.Version = GetFileVersion();
  in.Today = TDateTime::Today();
  in.NomerToResh = CngNomerToResh;
  if (TPltPorRepCfg* cfg = PltPorCfg()) {
    in.CBCEmpty = cfg->CBCEmpty;
    in.SpaceNazn = cfg->SpaceNazn != 0;
  }
  if ((cmd->Group != TExpGroup::Order || qstrcmp(cmd->Tag, "2007.07") == 0) && in.BudgetName.isEmpty()) {
    ShowMessage(QStringLiteral("Не определен бюджет!"));
    return;
  }
  // No mark: the current row stands in for the operation and loses its mark afterwards.
  const TStandInRowMark standIn(grid);

  const int count = grid->SelectedRows().Count();
  if (!AskYesNo(QStringLiteral("Экспортировать ") + QString::number(count) + QStringLiteral(" документа(ов)?"),
                QStringLiteral("Экспорт"), true))
    return;

  // The marked rows in list order.
  QList<QPair<int, int>> rows;
  WalkKeepingPlace(ds, [&] {
    for (int i = 0; i < count; ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      rows.append({ds->RecNo(), ds->FieldByName(QStringLiteral("keyplp"))->AsInteger()});
    }
  });
  std::sort(rows.begin(), rows.end());
  for (const auto& r : rows) in.Keys << r.second;

  const QString refusal = CheckPlpExport(in);
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return;
  }
  QString dir = LastExpDir;
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::currentPath();
  if (!ChooseExportFolder || !ChooseExportFolder(dir)) return;
  dir = dir.trimmed();
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))) dir.chop(1);
  LastExpDir = dir;
  in.Folder = dir;
  const TPlpExportResult res = ExportPlpOrders(in, ExportCounter);
  ShowMessage(res.Message);
  if (res.Ok) Reopen();
}
