#pragma once
#include "AmbDBGrid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QAction;
class QLineEdit;
class QPainter;
class QRect;
class TAmbQuery;
class TDataSet;
class TGridCustomDataSet;

// Drops a posting list's work table when its window goes; a lost connection is let be.
void DropPostingWorkTable(const QString& Table);
// Fills a posting list's work table through Q with Fill, then closes Q and drops the scratch
// tables Scratch whether Fill succeeded or not; a failed drop is let be, Fill's error goes on.
void FillPostingWorkTable(TAmbQuery* Q, const QStringList& Scratch, const std::function<void()>& Fill);
// Shows the sum of the entries, the first field of Q's row, in Edit; empty when there is none.
void ShowPostingSum(QLineEdit* Edit, TAmbQuery* Q);
// The integer of Field on the grid's row Row (Missing when the row shows no record).
int PostingRowInt(TAmbDBGrid* Grid, TDataSet* Ds, int Row, const char* Field, int Missing = -1);
// Entry rows in navy, the others in black, unless the cell is focused or selected.
void DrawPostingCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State, bool Entry);
// A bold row's cell in the palette's colours (Bold), else the default drawing.
void DrawBoldRowCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State, bool Bold);
// A button at the end of the list's bar that runs Click.
QAction* AddPostingButton(TGridCustomDataSet* List, const char* Name, const QString& Caption, const QString& Hint,
                          const std::function<void()>& Click);
// The panel under the list with the read-only "Сумма по проводкам"; returns its edit.
QLineEdit* AddPostingSumPanel(QWidget* List);
