/*
 * Builds the parts of the main menu that depend on data: the used card files or document types,
 * and the print configurations. BuildDefMenu gives each item the key of its definition, and a
 * click passes that key to OpenByCode. Both builders can be called again, since they drop the
 * earlier items first.
 */
#include "StorMenu.h"

#include "ReportConfig.h"
#include "StorDef.h"
#include "TableRec.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

TMIGridByCode::TMIGridByCode(QObject* Owner) : QAction(Owner) {
  // Code is read at the click, so it may be set after construction, as BuildDefMenu does.
  connect(this, &QAction::triggered, this, [this] { OpenByCode(Code); });
}

void TMIGridByCode::OpenByCode(int Code) {
  if (OnOpenByCode) OnOpenByCode(Code);
}

namespace {

void InsertAt(QWidget* Parent, QAction* Action, int Index) {
  const QList<QAction*> actions = Parent->actions();
  // An index outside the list gives nullptr, which makes insertAction append: with two actions, 1
  // inserts before the second, while 2 or -1 adds at the end.
  QAction* before = Index >= 0 && Index < actions.size() ? actions.at(Index) : nullptr;
  Parent->insertAction(before, Action);
}

// The group number of a definition; 0 when its table has none.
int GroupOf(const TStorDefItem* Item, bool& HasGroups) {
  const TTableRec* rec = Item->Record();
  const TFldRec* f = rec ? rec->FindField(QStringLiteral("GrpNum")) : nullptr;
  // The flag is set but never cleared here, so one definition with the field is enough.
  if (f) HasGroups = true;
  return f ? f->GetAsInteger() : 0;
}

}  // namespace

void BuildDefMenu(const TStorDefList& List, QWidget* Parent, const QString& Caption, const TMIGridByCodeClass& ItemClass,
                  QAction*& Item, int Index) {
  // The old item goes before the count is checked, so Item is nullptr when nothing is used.
  if (Item) {
    // A submenu goes with its menu, which owns its items.
    if (QMenu* m = Item->menu())
      delete m;
    else
      delete Item;
    Item = nullptr;
  }
  const TMIGridByCodeClass make = ItemClass ? ItemClass : [](QObject* Owner) { return new TMIGridByCode(Owner); };
  const int used = List.UsedCount();
  if (used == 0 || !Parent) return;
  if (used == 1) {
    TMIGridByCode* one = make(Parent);
    one->Code = List.UsedItem(0)->Key();
    one->setText(Caption);
    Item = one;
  } else {
    auto* menu = new QMenu(Caption, Parent);
    bool hasGroups = false;
    // Starting from the first definition's group avoids a leading separator. Groups 1, 1, 2 give
    // one before the third item; 1, 2, 1 would give two, so the list should come sorted by group.
    int group = GroupOf(List.UsedItem(0), hasGroups);
    for (int i = 0; i < used; ++i) {
      const TStorDefItem* def = List.UsedItem(i);
      const int g = GroupOf(def, hasGroups);
      if (hasGroups && g != group) menu->addSeparator();
      group = g;
      TMIGridByCode* sub = make(menu);
      sub->Code = def->Key();
      sub->setText(def->GetName());
      menu->addAction(sub);
    }
    Item = menu->menuAction();
  }
  Item->setObjectName(QStringLiteral("DefMenu_") + Caption);
  InsertAt(Parent, Item, Index);
}

void BuildPrintCfgMenu(QMenu* Item, bool CanPrint) {
  if (!Item) return;
  // Cleared before the right is checked, so a user without it gets an empty menu.
  Item->clear();
  if (!CanPrint) return;
  QStringList names{QStringLiteral("InvenVed")};
  for (int i = 0; i < PrintVariantCount(); ++i)
    if (!PrintVariantName(i).isEmpty()) names << PrintVariantName(i);
  TRepCfgList& list = RepCfgList();
  list.AddMenuItems(Item, names.join(QLatin1Char(',')), [&list](QObject* Sender) { list.SetupItemClick(Sender); }, {6});
}
