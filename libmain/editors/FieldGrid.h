#pragma once
#include <QtCore/QString>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

#include "NewWidget.h"

// Labels and field editors in two columns of a grid layout, one row each: Add makes the editor
// named Name for the record field Field, with its caption on the left.
struct TFieldGrid {
  QWidget* Panel;
  QGridLayout* Grid;
  int Row = 0;
  template <class T>
  T* Add(const QString& Caption, const char* Name, const char* Field, QLabel** Label = nullptr) {
    auto* l = new QLabel(Caption, Panel);
    auto* e = NewFieldEditor<T>(Panel, Name, Field);
    Grid->addWidget(l, Row, 0);
    Grid->addWidget(e, Row, 1);
    ++Row;
    if (Label) *Label = l;
    return e;
  }
};
