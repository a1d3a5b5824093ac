/*
 * Lets the user pick a contract from those named in a payer's bills at one place. The constructor
 * builds the window and runs the query, and SelectPayerContract shows it modally and copies the
 * number and date from the current row. The grid's cursor is thus the selection itself, and the
 * query must stay open until both values are read.
 */
#include "GridDog.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TGridDog::TGridDog(int Payer, const QString& Place, TDateTime DateTo, QWidget* Parent)
    : TAmbForm(Parent), Query(std::make_unique<TAmbQuery>()), FSource(std::make_unique<TDataSource>(Query.get())) {
  setObjectName(QStringLiteral("GridDog"));
  setWindowTitle(QStringLiteral("Договора"));
  auto* v = new QVBoxLayout(this);
  Grid = new TAmbDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  Grid->SetReadOnly(true);
  v->addWidget(Grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnSelect = new QPushButton(QStringLiteral("Выбрать"), this);
  BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
  BtnCancel = new QPushButton(QStringLiteral("Выход"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnSelect);
  buttons->addWidget(BtnCancel);
  v->addLayout(buttons);
  SetButtonModalResult(BtnSelect, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
  // Goes through the button, so a double click gives the same result as pressing it and does
  // nothing while it is disabled.
  connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (BtnSelect->isEnabled()) BtnSelect->click();
  });

  Query->SetDatabaseName(CurrentDatabaseName());
  // DISTINCT folds several bills of one contract into a single row; bills registered on DateTo
  // itself are included.
  Query->SQL().Assign({QStringLiteral("select distinct datedem, numdem"), QStringLiteral("from bill where"),
                       QStringLiteral("place=") + SqlStrLiteral(Place), QStringLiteral("and codepay=") + SqlIntLiteral(Payer),
                       QStringLiteral("and datereg<=") + SqlDateLiteral(DateTo), QStringLiteral("order by datedem, numdem")});
  // If the query fails, the window still opens with its columns, but nothing can be selected.
  const bool open = TryRunQuery(Query.get(), true);
  Grid->SetDataSource(FSource.get());
  Grid->Columns().Clear();
  const std::pair<const char*, const char*> columns[] = {{"numdem", "Номер"}, {"datedem", "Дата"}};
  for (const auto& [field, caption] : columns) {
    TColumn* c = Grid->Columns().Add();
    c->SetFieldName(QLatin1String(field));
    c->SetCaption(QString::fromUtf8(caption));
  }
  if (open) {
    Query->FieldByName(QStringLiteral("datedem"))->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    // Rows run by ascending date, so the cursor starts on the latest contract.
    Query->Last();
  }
  // Keeps NumDem and DateDem from being read without a current row.
  BtnSelect->setEnabled(open && !Query->IsEmpty());
  resize(360, 400);
}

// The grid is a child widget, deleted by the base class after the data source and query members
// are gone, so it is detached from them first.
TGridDog::~TGridDog() { Grid->SetDataSource(nullptr); }

QString TGridDog::NumDem() const { return Query->FieldByName(QStringLiteral("numdem"))->AsString(); }
TDateTime TGridDog::DateDem() const { return Query->FieldByName(QStringLiteral("datedem"))->AsDateTime(); }

// Unless the choice is confirmed, NumDem and DateDem keep the caller's values.
bool SelectPayerContract(int Payer, QString& NumDem, TDateTime& DateDem, const QString& Place, TDateTime DateTo, QWidget* Parent) {
  TGridDog grid(Payer, Place, DateTo, Parent);
  if (grid.ShowModal() != mrOk) return false;
  NumDem = grid.NumDem();
  DateDem = grid.DateDem();
  return true;
}
