#include "BilFormControls.h"

#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldLabel.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

QGridLayout* NewBilTopGrid(QWidget* Window) {
  auto* top = new QWidget(Window);
  top->setObjectName(QStringLiteral("PTop"));
  auto* g = new QGridLayout(top);
  g->setContentsMargins(4, 4, 4, 4);
  return g;
}

TFldEdit* NewBilEdit(QWidget* Parent, const char* Name, const char* Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (Width > 0) e->setFixedWidth(Width);
  return e;
}

TDateEdit* NewBilDate(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setFixedWidth(100);
  return e;
}

TAmbFldRefLookup* NewBilRef(QWidget* Parent, const char* Name, const char* Field, int SysNo) {
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (SysNo) e->SetSysNo(SysNo);
  e->setMinimumWidth(90);
  return e;
}

TFldLabel* NewBilSumLabel(QGridLayout* Grid, const char* Name, const char* Field, const QString& Caption, int Row, int Col) {
  QWidget* panel = Grid->parentWidget();
  auto* label = new TFldLabel(panel);
  label->setObjectName(QLatin1String(Name));
  label->SetFieldName(QLatin1String(Field));
  label->SetBevelInner(bvLowered);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(110);
  Grid->addWidget(new QLabel(Caption, panel), Row, Col);
  Grid->addWidget(label, Row, Col + 1);
  return label;
}

TFldComboBox* NewBilSrcFin(QWidget* Parent) {
  auto* e = new TFldComboBox(Parent);
  e->setObjectName(QStringLiteral("ESrcFin"));
  e->SetFieldName(QStringLiteral("SrcFin"));
  e->SetStyle(csDropDownList);
  e->SetIsNumeric(true);
  return e;
}

void LayBilRow(QWidget* Strip, std::initializer_list<QWidget*> Items) {
  auto* h = new QHBoxLayout(Strip);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* i : Items) h->addWidget(i);
  h->addStretch(1);
}

QWidget* BilControlRow(QWidget* Parent, std::initializer_list<QWidget*> Items) {
  auto* w = new QWidget(Parent);
  for (QWidget* i : Items) i->setParent(w);
  LayBilRow(w, Items);
  return w;
}
