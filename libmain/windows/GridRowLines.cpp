/*
 * Gives a grid's rows a height of several text lines and renews it after font changes, through a
 * helper object that the grid owns.
 */
#include "GridRowLines.h"

#include "AmbDBGrid.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>

namespace {

class TRowLines : public QObject {
public:
  TRowLines(TAmbDBGrid* Grid, int Lines) : QObject(Grid), FGrid(Grid), FLines(Lines) {
    Grid->installEventFilter(this);
    Apply();
  }
  void Apply() { FGrid->verticalHeader()->setDefaultSectionSize(FLines * (QFontMetrics(FGrid->font()).height() + 4)); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // The filter sees the event before the grid does, so the height is set later, after the grid's
    // own reaction.
    if (Watched == FGrid && Event->type() == QEvent::FontChange) QMetaObject::invokeMethod(this, [this] { Apply(); }, Qt::QueuedConnection);
    return false;
  }

private:
  TAmbDBGrid* FGrid;
  int FLines;
};

}  // namespace

void KeepRowLines(TAmbDBGrid* Grid, int Lines) {
  if (Grid) new TRowLines(Grid, Lines);
}
