#pragma once
// The labelled grid of the card windows (the card, the wear record): pairs of columns, each a
// label, its editor and, for a lookup, the chosen row's sunken name.
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"

#include <QtCore/QHash>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <type_traits>

// Editor named Name on Field, labelled Caption, at Row in column pair Col of G, 110 wide; a
// lookup's name beside it. Labels keeps the label for the editor.
template <class E>
E* PlaceCardEditor(QWidget* Owner, QGridLayout* G, int Row, int Col, E* Editor, const QString& Caption, const char* Name, const char* Field,
                   QHash<QWidget*, QLabel*>& Labels) {
  auto* label = new QLabel(Caption, Owner);
  Editor->setObjectName(QString::fromLatin1(Name));
  Editor->SetFieldName(QString::fromLatin1(Field));
  if constexpr (requires { Editor->SetLabelControl(label); }) Editor->SetLabelControl(label);
  Editor->setFixedWidth(110);
  G->addWidget(label, Row, Col * 3);
  G->addWidget(Editor, Row, Col * 3 + 1);
  Labels.insert(Editor, label);
  if constexpr (std::is_same_v<E, TAmbFldRefLookup>) {
    auto* name = new TAmbLabel(Owner);
    name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(140);
    Editor->SetDisplayControl(name);
    G->addWidget(name, Row, Col * 3 + 2);
  }
  return Editor;
}

// The grid of Owner for two column pairs, the names taking the spare width.
inline QGridLayout* CardFormGrid(QWidget* Owner) {
  auto* grid = new QGridLayout(Owner);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);
  return grid;
}
