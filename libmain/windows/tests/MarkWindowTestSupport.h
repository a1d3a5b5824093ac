#pragma once
// Driving the mark windows (sort order, column set-up) with the mouse and keys.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "DataSet.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace marktest {

// The grid column showing the field, -1 when none does.
inline int ColumnOf(TAmbDBGrid* g, const char* field) {
  for (int i = 0; i < g->GridModel()->columnCount(); ++i)
    if (TColumn* c = g->GridModel()->Column(i); c && c->Field() && c->Field()->FieldName() == QLatin1String(field))
      return i;
  return -1;
}

// The centre of the cell, scrolled into view first as a user would.
inline QPoint CellCentre(TAmbDBGrid* g, int row, const char* field) {
  const QModelIndex cell = g->GridModel()->index(row, ColumnOf(g, field));
  g->scrollTo(cell);
  return g->visualRect(cell).center();
}

inline void ClickCell(TAmbDBGrid* g, int row, const char* field) {
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(g, row, field));
}

// Press, release, double click and release, as the platform delivers a user's double click.
inline void DoubleClickCell(TAmbDBGrid* g, int row, const char* field) {
  const QPoint p = CellCentre(g, row, field);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Presses on row From's cell of the field, drags past the start distance and drops on row To.
inline void DragRow(TAmbDBGrid* g, int from, int to, const char* field) {
  QWidget* vp = g->viewport();
  const QPoint start = CellCentre(g, from, field);
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, start);
  const int step = QApplication::startDragDistance() + 2;
  SendMouse(vp, QEvent::MouseMove, start + QPoint(0, to < from ? -step : step), Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, CellCentre(g, to, field), Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, CellCentre(g, to, field), Qt::NoButton);
}

// The text of every row's field, in table order.
inline QStringList Column(TDataSet* ds, const char* field) {
  QStringList out;
  for (int row = 0; row < ds->RowCount(); ++row) {
    TActiveRowScope scope(*ds, row);
    out << ds->FieldByName(QString::fromLatin1(field))->AsString();
  }
  return out;
}

}  // namespace marktest
