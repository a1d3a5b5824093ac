#include "PostingGridRows.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "GridCustomDataSet.h"
#include "QueryUtils.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <memory>

void DropPostingWorkTable(const QString& Table) {
  TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName());
  if (!db || !db->Connected()) return;
  try {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + Table});
  } catch (...) {
  }
}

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

QAction* AddPostingButton(TGridCustomDataSet* List, const char* Name, const QString& Caption, const QString& Hint,
                          const std::function<void()>& Click) {
  auto* a = new QAction(Caption, List);
  a->setObjectName(QLatin1String(Name));
  a->setToolTip(Hint);
  List->ButtonBar->addAction(a);
  QObject::connect(a, &QAction::triggered, List, Click);
  return a;
}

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
