/*
 * Builds the small widgets that the technical windows share: bound editors, rows of controls,
 * look-ups with their name display and the zoom bar. The widgets get Qt parents that own them, so
 * callers keep plain pointers. A look-up and its name display are tied by object name alone, the
 * display being called as the look-up plus "Name".
 */
#include "EngFormControls.h"

#include "AmbFldRefLookup.h"
#include "ChildFormAvto.h"
#include "DateEdit.h"
#include "FldEdit.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TFldEdit* EngFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (Width) e->setMaximumWidth(Width);
  return e;
}

TDateEdit* EngDateEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setMaximumWidth(110);
  return e;
}

QWidget* EngControlRow(QWidget* Parent, const char* Name, std::initializer_list<std::pair<const char*, QWidget*>> Items) {
  auto* w = new QWidget(Parent);
  w->setObjectName(QLatin1String(Name));
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  // Tells whether the caller placed a widget in Items itself.
  const auto listed = [&Items](const QWidget* W) {
    for (const auto& item : Items)
      if (item.second == W) return true;
    return false;
  };
  for (const auto& [text, edit] : Items) {
    if (text && *text) l->addWidget(new QLabel(QString::fromUtf8(text), w));
    if (!edit) continue;
    QWidget* name = Parent->findChild<QWidget*>(edit->objectName() + QStringLiteral("Name"));
    edit->setParent(w);
    l->addWidget(edit);
    // A name display listed in Items is left for its own turn, so it keeps the position the caller
    // gave it.
    if (name && qobject_cast<TAmbFldRefLookup*>(edit) && !listed(name)) {
      name->setParent(w);
      l->addWidget(name, 1);
    }
  }
  l->addStretch(1);
  return w;
}

QWidget* EngLookupWithName(QWidget* Parent, TAmbFldRefLookup*& E, const char* Name, const char* Field, int Ref) {
  auto* w = new QWidget(Parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  E = NewFldRefLookup(w, QLatin1String(Name), QLatin1String(Field), 70, 200);
  E->SetSysNo(Ref);
  l->addWidget(E);
  if (auto* n = w->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) l->addWidget(n, 1);
  return w;
}

QGridLayout* EngOkOnlyGrid(TChildFormAvto* Form, QWidget*& Panel) {
  Form->NoModeCheck = true;
  Form->FitToButtons = true;
  Panel = new QWidget(Form);
  auto* g = new QGridLayout(Panel);
  g->setContentsMargins(0, 0, 0, 0);
  return g;
}

// Clicked is copied into the connections, as it is called long after this function has returned;
// List as context ends them with the list.
QWidget* EngZoomBar(QWidget* List, QWidget* Grid, QPushButton*& ZoomIn, QPushButton*& ZoomOut, const std::function<void()>& Clicked) {
  auto* top = new QWidget(List);
  top->setObjectName(QStringLiteral("pTop"));
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(2, 2, 2, 2);
  ZoomIn = new QPushButton(QStringLiteral("Раскрыть"), top);
  ZoomIn->setObjectName(QStringLiteral("BtnZoomIn"));
  ZoomOut = new QPushButton(QStringLiteral("Свернуть"), top);
  ZoomOut->setObjectName(QStringLiteral("BtnZoomOut"));
  for (QPushButton* b : {ZoomIn, ZoomOut}) {
    b->setCheckable(true);
    // Auto-exclusion works among buttons of one parent, so both have to stay children of the bar.
    b->setAutoExclusive(true);
    tl->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, List, [Clicked] { Clicked(); });
  }
  // setChecked emits no clicked signal, so Clicked does not run while the window is being built.
  ZoomIn->setChecked(true);
  tl->addStretch(1);
  // Taking the grid's index puts the bar directly above it. In a list whose layout is no box
  // layout the bar is created but not placed.
  if (auto* box = qobject_cast<QBoxLayout*>(List->layout())) box->insertWidget(box->indexOf(Grid), top);
  top->setVisible(false);
  return top;
}
