/*
 * Builds field-bound editors, an unbound read-only line and a lookup row, and turns a street code
 * or state number into text. Each widget is created under a Qt parent, which then owns it, so
 * callers do not delete what they receive. The bound builders set just an object name and a
 * column; filling and saving the values is left to the field classes.
 */
#include "AgrFormControls.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "SqlUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

TFldEdit* AgrFieldEdit(QWidget* Parent, const char* Name, const QString& Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(Field);
  if (Width) e->setMaximumWidth(Width);
  return e;
}

TFldCheckBox* AgrFieldCheck(QWidget* Parent, const char* Name, const QString& Field, const QString& Text) {
  auto* e = new TFldCheckBox(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(Field);
  e->setText(Text);
  return e;
}

QLineEdit* AgrShownLine(QWidget* Parent, const char* Name, int Width) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  if (Width) e->setMaximumWidth(Width);
  return e;
}

QWidget* AgrFieldLookup(QWidget* Parent, TAmbFldRefLookup*& E, const char* Name, const QString& Field, int Number, int NameWidth,
                        bool Required) {
  auto* w = new QWidget(Parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  E = NewFldRefLookup(w, QLatin1String(Name), Field, 70, NameWidth);
  E->SetSysNo(Number);
  E->Required = Required;
  l->addWidget(E);
  // The name display is found by object name: for Name "EStr" it is "EStrName". It takes the spare
  // width through stretch 1; if it is not found, the row holds the editor alone.
  if (auto* name = w->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) l->addWidget(name, 1);
  return w;
}

QString AgrStreetName(int Code) {
  if (!Code) return QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT name FROM reference WHERE code=") + SqlIntLiteral(Code)});
  // A code without a row gives an empty name too.
  const QString name = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  return name;
}

QString AgrStateCaption(int State) {
  switch (State) {
    case 0: return QStringLiteral("предварит.");
    case 1: return QStringLiteral("на охране");
    case 2: return QStringLiteral("приостановл.");
    case 3: return QStringLiteral("расторгнут");
    default: return QString();
  }
}
