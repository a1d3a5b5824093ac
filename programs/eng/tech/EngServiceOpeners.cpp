/*
 * Registers the openers of the service, alarm and inspection windows. Each goes through Open,
 * which creates the grid inside the main form's OpenWindow and runs a set-up function on it before
 * returning it.
 */
#include "EngServiceOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "EngRights.h"
#include "EngSrb.h"
#include "FltNumeric.h"
#include "GridEngIns.h"
#include "GridEngPrs.h"
#include "GridEngZamer.h"
#include "WindowActions.h"

namespace {

// T needs its own Q_OBJECT, because its class name is the window's key; without the macro it would
// carry the name of its base. Setup must hold a function, as calling an empty std::function
// throws, hence the empty lambda for nSrb.
template <class T>
void Open(QWidget* Main, const std::function<void(T*)>& Setup, int Tag = 0) {
  auto* main = qobject_cast<TCustomMainForm*>(Main);
  if (!main) return;
  main->OpenWindow(
      QString::fromLatin1(T::staticMetaObject.className()),
      [Setup](QWidget* Owner) -> QWidget* {
        auto* w = new T(Owner);
        Setup(w);
        return w;
      },
      Tag);
}

// "Монтеры" and "Инженеры": the appointments up to today, removals not filtered.
void OpenPersonnel(QWidget* Main, int Group) {
  // Both items use the same class and so the same name; Group, 1 or 2, is also passed as Tag to
  // tell them apart.
  Open<TGridEngPrs>(
      Main,
      [Group](TGridEngPrs* G) {
        SetPersonnelGroup(G, Group);
        // Today is read when the window is built, so a window left open past midnight keeps the
        // earlier limit.
        G->FltBegDate->SetMaxValue(TDateTime::Today().Value());
        G->FltBegDate->SetValueOn(2, true);
        G->FltEndDate->SetValueOn(0, false);
        G->AskFilter = true;
        G->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
      },
      Group);
}

}  // namespace

void RegisterEngServiceOpeners() {
  RegisterEngOpener(QStringLiteral("nFitters"), [](QWidget* Main) { OpenPersonnel(Main, 1); });
  RegisterEngOpener(QStringLiteral("nEngineers"), [](QWidget* Main) { OpenPersonnel(Main, 2); });
  RegisterEngOpener(QStringLiteral("nRegl"), [](QWidget* Main) {
    Open<TGridEngSrv>(Main, [](TGridEngSrv* G) { G->SetSubType(QStringLiteral("1")); });
  });
  RegisterEngOpener(QStringLiteral("nZamer"), [](QWidget* Main) {
    Open<TGridEngZamer>(Main, [](TGridEngZamer* G) { G->SetSubType(QStringLiteral("1")); });
  });
  RegisterEngOpener(QStringLiteral("nSrb"), [](QWidget* Main) { Open<TGridEngSrbAll>(Main, [](TGridEngSrbAll*) {}); });
  RegisterEngOpener(QStringLiteral("nInsActs"), [](QWidget* Main) {
    Open<TGridEngIns>(Main, [](TGridEngIns* G) {
      G->AskFilter = true;
      G->SetActions(MakeActionSet({actChange, actView, actFilter, actSort}));
    });
  });
  RegisterEngOpener(QStringLiteral("nSugs"), [](QWidget* Main) {
    Open<TGridEngSug>(Main, [](TGridEngSug* G) {
      G->AskFilter = true;
      G->SetSubType(QStringLiteral("Main"));
      G->SetActions(MakeActionSet({actChange, actView, actFilter, actSort}));
    });
  });
}
