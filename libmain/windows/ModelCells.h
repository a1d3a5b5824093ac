#pragma once
// What the grid's and the tree list's models answer alike for a cell of a column.
#include "AmbApplication.h"
#include "Colors.h"
#include "DataSet.h"

#include <QtCore/QVariant>
#include <QtGui/QBrush>
#include <exception>
#include <functional>

inline Qt::Alignment ToQtAlignment(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// A column's colour as a brush for the view, none while it is the view's own (Plain).
inline QVariant ColumnBrush(TColor Colour, TColor Plain) {
  return Colour == Plain ? QVariant() : QVariant(QBrush(ColorToQColor(Colour)));
}

// The text typed into a cell put into Field on the data set's Row through Link (the set put into
// editing), or given to Instead when there is one; a failure is shown and answers false.
template <class TLink>
bool SetCellText(TDataSet* DataSet, int Row, TLink& Link, TField* Field, const QString& Text,
                 const std::function<bool(TField*, const QString&)>& Instead = nullptr) {
  try {
    if (DataSet->CurrentRow() != Row) DataSet->SetCurrentRow(Row);
    if (Instead) return Instead(Field, Text);
    if (!Link.Edit()) return false;
    Field->SetText(Text);
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
    return false;
  }
  return true;
}
