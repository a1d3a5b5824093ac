/*
 * Keeps one shared object with the user's e-payment rights in step with the loaded rights: its
 * constructor registers a callback, each notification runs Load again, and the destructor
 * unregisters the same function and owner pair.
 */
#include "SetlRight.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace {

constexpr int kViewAction = 4;

TActionSet DefaultActions() {
  TActionSet s;
  s.set(kViewAction);
  return s;
}

void RightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TSetlRight*>(Owner)->Load(Rights); }

}  // namespace

TSetlRight::TSetlRight(QObject* Owner) : QObject(Owner), Actions(DefaultActions()) {
  AddCurrentRightsNotify(&RightsLoaded, this);
}

TSetlRight::~TSetlRight() { RemoveCurrentRightsNotify(&RightsLoaded, this); }

void TSetlRight::Load(TUsrRights& Rights) {
  // Everything falls back to view alone first, so the early return for a missing right leaves no
  // permission from the previous load.
  Actions = DefaultActions();
  CanSetup = CanImport = CanExport = false;
  const TUsrRight* r = Rights.FindRight(QStringLiteral("Договорная"), QStringLiteral("Электронные платежи"));
  if (!r) return;
  RightToAccessSet(r, Actions);
  if (dynamic_cast<const TSetOfRight*>(r)) {
    CanSetup = r->IsIn(QStringLiteral("Настройка"));
    CanImport = r->IsIn(QStringLiteral("Импорт"));
    CanExport = r->IsIn(QStringLiteral("Экспорт"));
  }
}

TSetlRight* SetlRights() {
  static QPointer<TSetlRight> rights;
  // The QPointer turns null when the application deletes the object, so no dangling pointer is
  // returned.
  if (!rights) rights = new TSetlRight(QCoreApplication::instance());
  return rights;
}
