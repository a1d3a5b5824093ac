/*
 * Shared helpers for the posting lists: two manage the work tables on the database side, the
 * others read and draw grid rows or add a button and a sum panel to a list window. They keep no
 * state of their own, so whatever they need comes in as arguments. Widgets made here belong to the
 * list passed in and go with it.
 */
#include "PostingGridRows.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "GridCustomDataSet.h"
#include "QueryUtils.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <memory>

// Table goes into the statement as it stands, so it must already be a valid SQL name.
void DropPostingWorkTable(const QString& Table) {
  TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName());
  if (!db || !db->Connected()) return;
  try {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + Table});
  } catch (...) {
  }
}

void FillPostingWorkTable(TAmbQuery* Q, const QStringList& Scratch, const std::function<void()>& Fill) {
  // Q is closed before the drop because it may still be reading a scratch table. Scratch of a and
  // b becomes one text, "DROP TABLE IF EXISTS a;DROP TABLE IF EXISTS b". The lambda catches its
  // own errors, so the bare throw below still passes on the one from Fill.
  const auto drop = [&] {
    try {
      Q->Close();
      QStringList drops;
      for (const QString& t : Scratch) drops << QStringLiteral("DROP TABLE IF EXISTS ") + t;
      RunQueryLines(Q, false, {drops.join(QLatin1Char(';'))});
    } catch (...) {
    }
  };
  try {
    Fill();
  } catch (...) {
    drop();
    throw;
  }
  drop();
}

// SUM over no rows yields NULL, which clears the edit instead of showing a zero.
void ShowPostingSum(QLineEdit* Edit, TAmbQuery* Q) {
  Edit->setText(Q->Fields(0)->IsNull() ? QString() : FormatFloat(QStringLiteral("#,##0.##"), Q->Fields(0)->AsCurrency().ToDouble()));
}

// Missing also stands for no grid, a closed data set or an unknown field, so pick a value the
// field can't hold.
int PostingRowInt(TAmbDBGrid* Grid, TDataSet* Ds, int Row, const char* Field, int Missing) {
  if (!Grid || !Ds || !Ds->Active()) return Missing;
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return Missing;
  TActiveRowScope scope(*Ds, row);
  const TField* f = Ds->FindField(QLatin1String(Field));
  return f ? f->AsInteger() : Missing;
}

void DrawPostingCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State, bool Entry) {
  if ((State & gdSelected) || (State & gdFocused)) {
    Grid->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  Grid->DrawCellStyled(P, {Col, Row}, R, Grid->palette().color(QPalette::Base), Entry ? QColor(0, 0, 128) : QColor(Qt::black),
                       Grid->font());
}

// Unlike DrawPostingCell, this draws selected cells itself when Bold is set, hence the highlight
// pair of colours.
void DrawBoldRowCell(TAmbDBGrid* Grid, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State, bool Bold) {
  if (!Bold) {
    Grid->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  QFont f = Grid->font();
  f.setBold(true);
  const QPalette& pal = Grid->palette();
  const bool sel = State & gdSelected;
  Grid->DrawCellStyled(P, {Col, Row}, R, sel ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
                       sel ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text), f);
}

// List is the context of the connection, so Click no longer runs once List is gone; what Click
// captures must live as long as List.
QAction* AddPostingButton(TGridCustomDataSet* List, const char* Name, const QString& Caption, const QString& Hint,
                          const std::function<void()>& Click) {
  auto* a = new QAction(Caption, List);
  a->setObjectName(QLatin1String(Name));
  a->setToolTip(Hint);
  List->ButtonBar->addAction(a);
  QObject::connect(a, &QAction::triggered, List, Click);
  return a;
}

// A list without a layout still gets the panel as a child, but nothing positions it. The returned
// edit belongs to the panel.
QLineEdit* AddPostingSumPanel(QWidget* List) {
  auto* panel = new QWidget(List);
  panel->setObjectName(QStringLiteral("PSum"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(new QLabel(QStringLiteral("Сумма по проводкам"), panel));
  auto* sum = new QLineEdit(panel);
  sum->setObjectName(QStringLiteral("eSumPrv"));
  sum->setReadOnly(true);
  sum->setFixedWidth(120);
  sum->setAlignment(Qt::AlignRight);
  row->addWidget(sum);
  row->addStretch();
  if (List->layout()) List->layout()->addWidget(panel);
  return sum;
}
