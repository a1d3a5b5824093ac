#pragma once

class QLabel;
class QMainWindow;
class QWidget;

// Puts Below under the grid of a list's grid panel; the grid keeps the room that is left.
void PutUnderGrid(QMainWindow* PanelGrid, QWidget* Below);
// A label named Name under the grid, for the list's totals or messages.
QLabel* AddLabelUnderGrid(QMainWindow* PanelGrid, const char* Name);
