#include "AssetsForms.h"

#include "AmbFunctionLibrary.h"
#include "FormNakl_M11.h"
#include "FormOS_1.h"
#include "FormOS_4B.h"
#include "GridMoveDoc.h"
#include "PreviewForm.h"
#include "PrRevala.h"
#include "RepSpravMF.h"
#include "ReportConfig.h"
#include "XLObject.h"

#include <QtWidgets/QMenu>

namespace {

const QList<int> kKinds = {1, 2, 6, 7};

// The list's hidden item of that name gives its place to the form's item.
void Replace(TGridMoveDoc* List, const char* Name, QAction* Item) {
  QMenu* menu = List->nPrints;
  QAction* old = menu ? menu->findChild<QAction*>(QLatin1String(Name), Qt::FindDirectChildrenOnly) : nullptr;
  if (!old)
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(Name)) old = a;
  Item->setObjectName(QLatin1String(Name));
  menu->insertAction(old, Item);
  if (old) {
    menu->removeAction(old);
    old->deleteLater();
  }
}

// The form of a write-off does nothing for another kind, even when reached.
void AddForm(TGridMoveDoc* List, const char* Name, const QString& Caption, bool WriteOffOnly, std::function<void(int Kind, int Key)> Run) {
  TRepMenuItem* item = RepCfgList().CreateMenuItem(List, Caption, [List, WriteOffOnly, Run](QObject* Sender) {
    auto* i = dynamic_cast<TRepMenuItem*>(Sender);
    if (!i) return;
    if (WriteOffOnly && (i->Kind == 1 || i->Kind == 2) && List->RowInt("FlgDir") != 3) return;
    Run(i->Kind, List->RowInt("i_key"));
  }, kKinds);
  item->setProperty("WriteOffOnly", WriteOffOnly);
  Replace(List, Name, item);
}

}  // namespace

void AddMoveDocFormItems(TGridMoveDoc* List) {
  if (!List || !List->nPrints || !XLReportTablesExist()) return;
  TpSpravMF* holder = SpravMFHolder();
  holder->List = List;
  if (TRepMenuItem* item = holder->CreateMenuItem(List, kKinds)) Replace(List, "nSpravMF", item);
  AddForm(List, "nOS4", QStringLiteral("Акт о списании объекта основных средств (ОС-4)"), true,
          [](int Kind, int Key) { PrintActOS4(false, false, Key, Kind); });
  AddForm(List, "nOS4A", QStringLiteral("Акт о списании автотранспортного средствa (ОС-4A)"), true,
          [](int Kind, int Key) { PrintActOS4(false, true, Key, Kind); });
  AddForm(List, "nOS4B", QStringLiteral("Акт о списании групп объектов основных средств (ОС-4б)"), true,
          [](int Kind, int Key) { PrintActOS4(true, false, Key, Kind); });
  AddForm(List, "nOS1", QStringLiteral("Акт приемки-передачи объектов основных средств (ОС-1)"), false,
          [](int Kind, int Key) { PrintActOS1(false, Kind, QString(), QString(), Key); });
  AddForm(List, "nOS1a", QStringLiteral("Акт о приеме-передаче здания (сооружения) (ОС-1a)"), false, [](int Kind, int Key) {
    PrintActOS1(false, Kind, QStringLiteral("Акт о приеме-передаче здания (сооружения)"), QStringLiteral("OS_1a"), Key);
  });
  AddForm(List, "nOS1b", QStringLiteral("Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)"), false,
          [](int Kind, int Key) { PrintActOS1(true, Kind, QString(), QString(), Key); });
  // The revaluation acts print the current, or with "Печать выбранных" the marked, transfers.
  TpRevala* acts[] = {new TpRevala1(List), new TpRevala2(List), new TpRevala3(List), new TpRevala4(List)};
  for (TpRevala* act : acts)
    if (QAction* item = act->CreateMenuItem(List, {1, 2, 3, 6, 7})) Replace(List, QStringLiteral("nRevala%1").arg(act->Act).toLatin1().constData(), item);
  AddForm(List, "nM11", QStringLiteral("Требование-накладная (ф-М11)"), false, [](int Kind, int Key) { PrintNaklM11(Kind, Key); });
  // The write-off acts are offered for a write-off only.
  QObject::connect(List->nPrints, &QMenu::aboutToShow, List, [List] {
    const bool writeOff = List->RowInt("FlgDir") == 3;
    for (QAction* a : List->nPrints->actions())
      if (a->property("WriteOffOnly").toBool()) a->setEnabled(writeOff);
  });
}

void InstallAssetsForms() {
  InstallAmbFunctionLibrary();
  PrnReportTemplates = true;
  MoveDocPrintHooks::AddItems = [](TGridMoveDoc* List) { AddMoveDocFormItems(List); };
}
