/*
 * Wraps the grid and a second widget in a new central widget, giving the grid all the stretch; the
 * label helper goes through the same wrapping.
 */
#include "UnderGrid.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QVBoxLayout>

void PutUnderGrid(QMainWindow* PanelGrid, QWidget* Below) {
  // Taken out first, since setCentralWidget would otherwise delete the grid as the old central
  // widget.
  QWidget* grid = PanelGrid->takeCentralWidget();
  auto* centre = new QWidget(PanelGrid);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(grid, 1);
  layout->addWidget(Below);
  PanelGrid->setCentralWidget(centre);
}

QLabel* AddLabelUnderGrid(QMainWindow* PanelGrid, const char* Name) {
  auto* label = new QLabel;
  label->setObjectName(QLatin1String(Name));
  PutUnderGrid(PanelGrid, label);
  return label;
}
