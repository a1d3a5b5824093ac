/*
 * Fills the print menus of the movement-document list and of the card file, and gives assets' main
 * the hooks that lead here. InstallAssetsForms stores the hooks; when a list calls its hook, its
 * menu is built in two ways: AddCommand wakes an action the list already has, found by object
 * name, and Replace puts an item made by RepCfgList in such an action's place. The handlers read
 * the current row at the click, since the user moves through the list after the menu is built.
 * Forms that need the Excel report tables are added after XLReportTablesExist has said yes.
 */
#include "AssetsForms.h"

#include "ActSides.h"
#include "AmbFunctionLibrary.h"
#include "DragMetReports.h"
#include "FormMain.h"
#include "FormNakl_M11.h"
#include "FormOS_1.h"
#include "FormOS_4B.h"
#include "GridMoveDoc.h"
#include "PreviewForm.h"
#include "PrOS1b.h"
#include "PrRevala.h"
#include "PrRevalueForm.h"
#include "PrintInOut.h"
#include "PrintInvoice.h"
#include "PrintOS_10.h"
#include "PrintOut.h"
#include "RepSpravMF.h"
#include "ReportConfig.h"
#include "XLObject.h"

#include "GridCards.h"
#include "Rep504031.h"

#include <QtWidgets/QMenu>

namespace {

const QList<int> kKinds = {1, 2, 6, 7};

// The list's hidden item of that name gives its place to the form's item.
void Replace(TGridMoveDoc* List, const char* Name, QAction* Item) {
  QMenu* menu = List->nPrints;
  QAction* old = menu ? menu->findChild<QAction*>(QLatin1String(Name), Qt::FindDirectChildrenOnly) : nullptr;
  // A menu can show an action that is not its child, so the menu's own list is searched by name as
  // well. Of several with the same name the last one is taken.
  if (!old)
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String(Name)) old = a;
  Item->setObjectName(QLatin1String(Name));
  // With no old action the "before" argument is null, and Qt then appends the item at the end of
  // the menu. The insertion has to come before the removal below, because the old action marks the
  // place.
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
    // Kinds 1 and 2 stop here for a document that is not a write-off; kinds 6 and 7 go on whatever
    // the document. For FlgDir 1, kind 1 does nothing while kind 6 still reaches Run.
    if (WriteOffOnly && (i->Kind == 1 || i->Kind == 2) && List->RowInt("FlgDir") != 3) return;
    Run(i->Kind, List->RowInt("i_key"));
  }, kKinds);
  // Read back by the aboutToShow handler of AddMoveDocFormItems, which greys the item by it.
  item->setProperty("WriteOffOnly", WriteOffOnly);
  Replace(List, Name, item);
}

}  // namespace

namespace {

// A plain item of the list's print menu; Enabled answers for the current document.
void AddCommand(TGridMoveDoc* List, const char* Name, std::function<bool(int FlgDir)> Enabled, std::function<void(int Key, int FlgDir)> Run) {
  QAction* old = nullptr;
  for (QAction* a : List->nPrints->actions())
    if (a->objectName() == QLatin1String(Name)) old = a;
  if (!old) return;
  old->setVisible(true);
  // List is the connection's context object, so the connection ends with the list and the captured
  // pointer is not used after it.
  QObject::connect(old, &QAction::triggered, List, [List, Enabled, Run] {
    const int dir = List->RowInt("FlgDir");
    // Enabled is asked again here because an action can be triggered without the menu having been
    // opened, and then its grey state may belong to another row.
    if (List->RowInt("i_key") > 0 && Enabled(dir)) Run(List->RowInt("i_key"), dir);
  });
  QObject::connect(List->nPrints, &QMenu::aboutToShow, old, [List, old, Enabled] { old->setEnabled(Enabled(List->RowInt("FlgDir"))); });
}

void AddBandFormItems(TGridMoveDoc* List) {
  // FlgDir chooses the act: 2 prints the OS-2 invoice, 1 and 3 go to PrintActInOut, whose flag is
  // true for 1 and false for 3.
  AddCommand(List, "nPrintAct", [](int Dir) { return Dir >= 1 && Dir <= 3; }, [](int Key, int Dir) {
    if (Dir == 2) PrintInvoiceOS2(Key);
    else PrintActInOut(Key, Dir == 1);
  });
  AddCommand(List, "nPrintOut", [](int Dir) { return Dir == 3; }, [](int Key, int) { PrintWriteOffActs(Key); });
  AddCommand(List, "nPrintRevalue", [](int Dir) { return Dir == 2; },
             [](int Key, int) { TPrTitleForm::PrintByKey([] { return std::make_unique<TPrRevalueForm>(); }, Key); });
  TRepMenuItem* os1b = RepCfgList().CreateMenuItem(List, QStringLiteral("Акт приема-передачи"), [List](QObject* Sender) {
    auto* i = dynamic_cast<TRepMenuItem*>(Sender);
    if (!i) return;
    QList<int> keys;
    if (i->Kind == 3) keys = MarkedRowKeys(List->Grid, List->GetDataSet(), QStringLiteral("i_key"));
    // Kind 3 takes the marked rows; with none marked, and for the other kinds, the current
    // document is printed.
    if (keys.isEmpty() && List->RowInt("i_key") > 0) keys << List->RowInt("i_key");
    PrintOS1b(i->Kind, keys);
  }, {1, 2, 3, 6});
  Replace(List, "nPrintOS1b", os1b);
  TRepMenuItem* os10 = RepCfgList().CreateMenuItem(List, QStringLiteral("Опись инвентарных карточек по учету основных средств (ОС-10)"),
                                                   [](QObject* Sender) {
                                                     auto* i = dynamic_cast<TRepMenuItem*>(Sender);
                                                     if (!i || (i->Kind != 1 && i->Kind != 2)) return;
                                                     TPrForm::RunPrintMode([] { return std::make_unique<TPrintOS_10>(); }, i->Kind == 2);
                                                   },
                                                   {1, 2});
  Replace(List, "nOS10", os10);
}

}  // namespace

void AddCardFilePrintItems(TGridCards* Cards) {
  if (!Cards || !Cards->nPrints) return;
  TRepMenuItem* os10 = RepCfgList().CreateMenuItem(Cards, QStringLiteral("Опись инвентарных карточек по учету основных средств (ОС-10)"),
                                                   [Cards](QObject* Sender) {
                                                     auto* i = dynamic_cast<TRepMenuItem*>(Sender);
                                                     if (!i || i->Kind < 1 || i->Kind > 3) return;
                                                     TPrintOS_10 form;
                                                     // Kind 3 narrows the list to the marked cards: keys
                                                     // 12, 15 and 20 become "12,15,20" in CardKeys. With
                                                     // nothing marked it stops, as going on would print
                                                     // with CardKeys unset, just as kinds 1 and 2 do.
                                                     if (i->Kind == 3) {
                                                       QList<int> keys = MarkedRowKeys(Cards->Grid, Cards->GetDataSet(), QStringLiteral("OfcKey"));
                                                       QStringList list;
                                                       for (int k : keys) list << QString::number(k);
                                                       if (list.isEmpty()) return;
                                                       form.CardKeys = list.join(QLatin1Char(','));
                                                     }
                                                     // The form is handed over ready made, since CardKeys
                                                     // has to be set on it first; hence the empty
                                                     // factory.
                                                     TPrForm::RunPrintMode({}, i->Kind == 2, &form);
                                                   },
                                                   {1, 2, 3});
  os10->setObjectName(QStringLiteral("nOS10"));
  Cards->nPrints->addAction(os10);
  if (XLReportTablesExist()) {
    auto* holder = new Tp504031(Cards);
    if (QAction* item = holder->CreateMenuItem(Cards, {1, 2, 3, 6, 7})) Cards->nPrints->addAction(item);
  }
}

void AddMoveDocFormItems(TGridMoveDoc* List) {
  if (!List || !List->nPrints) return;
  // These come before the check for the report tables, so they are in the menu even where the
  // tables do not exist.
  AddBandFormItems(List);
  if (!XLReportTablesExist()) return;
  TpSpravMF* holder = SpravMFHolder();
  holder->List = List;
  if (TRepMenuItem* item = holder->CreateMenuItem(List, kKinds)) Replace(List, "nSpravMF", item);
  // The first flag of PrintActOS4 marks the act for a group of assets, the second the one for a
  // vehicle: ОС-4 passes neither, ОС-4A the second, ОС-4б the first.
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
  AddForm(List, "nOS1b", OS1bCaption(), false,
          [](int Kind, int Key) { PrintActOS1(true, Kind, QString(), QString(), Key); });
  // The revaluation acts print the current, or with "Печать выбранных" the marked, transfers.
  TpRevala* acts[] = {new TpRevala1(List), new TpRevala2(List), new TpRevala3(List), new TpRevala4(List)};
  // The number in act->Act gives the name of the action replaced, "nRevala1" for 1. The Latin-1
  // bytes are a temporary that lives to the end of the full expression, long enough for Replace to
  // copy the name.
  for (TpRevala* act : acts)
    if (QAction* item = act->CreateMenuItem(List, {1, 2, 3, 6, 7})) Replace(List, QStringLiteral("nRevala%1").arg(act->Act).toLatin1().constData(), item);
  AddForm(List, "nM11", QStringLiteral("Требование-накладная (ф-М11)"), false, [](int Kind, int Key) { PrintNaklM11(Kind, Key); });
  // The write-off acts are offered for a write-off only.
  QObject::connect(List->nPrints, &QMenu::aboutToShow, List, [List] {
    // Worked out at each opening of the menu, because the current document may have changed since
    // the last one.
    const bool writeOff = List->RowInt("FlgDir") == 3;
    for (QAction* a : List->nPrints->actions())
      if (a->property("WriteOffOnly").toBool()) a->setEnabled(writeOff);
  });
}

// Stores functions for later use; the menus themselves are built when the hooks are called.
void InstallAssetsForms() {
  InstallAmbFunctionLibrary();
  PrnReportTemplates = true;
  MoveDocPrintHooks::AddItems = [](TGridMoveDoc* List) { AddMoveDocFormItems(List); };
  AssetsCardFileHooks::AddPrintItems = [](TGridCards* Cards) { AddCardFilePrintItems(Cards); };
  AssetsMainHooks::RunDragOpis = RunDragMetInventory;
  AssetsMainHooks::RunDragMove = RunDragMetMovement;
}
