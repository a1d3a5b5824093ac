/*
 * Adds a right-click menu of references to a line edit and appends the name chosen there to the
 * edit's text. AttachRefPopup builds the menu, one action for each name the current reference list
 * knows, and wires the edit's context menu request to it. A request passes through CanPopup before
 * the menu shows, and a triggered action calls ChooseFrom with its position in RefNames.
 * References are looked up by name again at that moment, so the menu holds no reference pointers.
 */
#include "RefPopup.h"

#include "AmbEditCustom.h"
#include "CustomRef.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

TPopupMenu_::TPopupMenu_(QLineEdit* Edit) : QMenu(Edit), FEdit(Edit) { setObjectName(QStringLiteral("RefPopup")); }

bool TPopupMenu_::CanPopup() {
  if (!FEdit || FEdit->isReadOnly() || !FEdit->isEnabled() || FEdit->focusPolicy() == Qt::NoFocus) return false;
  if (!FEdit->hasFocus()) {
    FEdit->activateWindow();
    FEdit->setFocus(Qt::PopupFocusReason);
  }
  // An offscreen or inactive window may not give the focus at once; the widget is then the
  // focus widget of its window, which is what a click would make it.
  return FEdit->hasFocus() || (FEdit->window() && FEdit->window()->focusWidget() == FEdit);
}

bool TPopupMenu_::ChooseFrom(int Index) {
  if (Index < 0 || Index >= RefNames.size()) return false;
  TCustomRef* ref = CurrentRefList().RefByName(RefNames.at(Index));
  if (!ref) return false;
  Variant key;
  QString text;
  // The key alone is not enough: ReadByCode must load the chosen row before its name field can be
  // read below.
  if (!ref->SelectValue(key, text, false, true) || RefKeyIsEmpty(key) || !ref->ReadByCode(key)) return false;
  const QString name = ref->GetFieldValue(RefRoleName).ToString().trimmed();
  if (name.isEmpty()) return false;
  // Text "abc " and name "def" give "abc def"; an empty edit gets the name without a leading
  // space.
  QString current = FEdit->text().trimmed();
  if (!current.isEmpty()) current += QLatin1Char(' ');
  FEdit->setText(current + name);
  if (auto* bound = qobject_cast<TAmbEditCustom*>(FEdit); bound && bound->GetFldRec()) bound->PostToField();
  return true;
}

TPopupMenu_* AttachRefPopup(QLineEdit* Edit, const QStringList& RefNames) {
  if (!Edit) return nullptr;
  // The edit is the menu's Qt parent, so the menu is destroyed with it.
  auto* menu = new TPopupMenu_(Edit);
  for (const QString& name : RefNames) {
    TCustomRef* ref = CurrentRefList().RefByName(name);
    if (!ref) continue;
    // The index counts accepted names, not the names passed in. With A, B, C and B unknown, C gets
    // index 1, which is its place in menu->RefNames.
    const int index = int(menu->RefNames.size());
    menu->RefNames << name;
    QAction* item = menu->addAction(ref->GetCaption());
    QObject::connect(item, &QAction::triggered, menu, [menu, index] { menu->ChooseFrom(index); });
  }
  if (menu->RefNames.isEmpty()) {
    delete menu;
    return nullptr;
  }
  Edit->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(Edit, &QWidget::customContextMenuRequested, menu, [menu, Edit](const QPoint& At) {
    if (menu->CanPopup()) menu->popup(Edit->mapToGlobal(At));
  });
  if (Edit->toolTip().isEmpty()) Edit->setToolTip(QStringLiteral("Выбор из справочника по правой кнопке мыши"));
  return menu;
}

TPopupMenu_* AttachAddressMenu(QLineEdit* Edit, TTableRec* Record) {
  (void)Record;
  return AttachRefPopup(Edit, {QStringLiteral("улицы"), QStringLiteral("районы"), QStringLiteral("города")});
}
