/*
 * Finds the advance payments of the bill in BillKey and lets one be chosen. Load reads them into
 * FRows and shows them in the grid under the same row numbers; Pick copies one row into Rec and
 * FChosenKey. Choose joins the two and opens the dialog when there is more than one payment, while
 * ListAdvancePayments returns the keys without asking. BillKey must be set before either is
 * called.
 */
#include "FormAvansSFChoice.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DisplayFormats.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TFormAvansSFChoice::TFormAvansSFChoice(QWidget* Parent)
    : QDialog(Parent), Rec(std::make_unique<TMTable>()), FRows(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("FormAvansSFChoice"));
  setWindowTitle(QStringLiteral("Выбор авансового платежа"));
  // The field names match the columns of the query in Load, because Pick copies values by name.
  Rec->CreateField(QStringLiteral("KeyLsp"), ftInteger);
  Rec->CreateField(QStringLiteral("DatePay"), ftDateTime);
  Rec->CreateField(QStringLiteral("SumPay"), ftCurrency);
  // Ten characters, the length to which the query cuts the number.
  Rec->CreateField(QStringLiteral("PayNumReg"), ftString, 10);
  Rec->Open();

  Grid = new QTableWidget(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setColumnCount(3);
  Grid->setHorizontalHeaderLabels({QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Сумма")});
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  EDate = new QLineEdit(this);
  EDate->setObjectName(QStringLiteral("EDate"));
  EDate->setReadOnly(true);
  BtnOk = new QPushButton(QStringLiteral("Печать"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Дата"), EDate);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid);
  layout->addLayout(form);
  layout->addLayout(buttons);
  resize(420, 300);

  // The choice follows the current row, by mouse or keyboard, so the accepting handlers have
  // nothing left to copy.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int Row) { Pick(Row); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
  connect(BtnOk, &QPushButton::clicked, this, [this] { accept(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TFormAvansSFChoice::~TFormAvansSFChoice() = default;

void TFormAvansSFChoice::Load() {
  // Only payments strictly between the bill for payment and the invoice count, and only on a
  // bill whose blocks total above zero.
  const QString key = SqlIntLiteral(BillKey);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Both date comparisons are strict: with plain dates, a bill for payment of 1 March and an
  // invoice of 20 March admit payments of 2 to 19 March. A null date on either side fails the
  // comparison, and a bill without blocks has a null total, so both give no rows. Allocations
  // without a DatePay sort first, away from the last row that Choose preselects, and KeyLsp
  // settles equal dates.
  q.SQL().Assign({QStringLiteral("SELECT lsp.KeyLsp, p.DateReg DatePay, lsp.SumPay, left(p.NumReg, 10) PayNumReg"),
                  QStringLiteral("FROM listpay lsp"),
                  QStringLiteral("JOIN pay p ON p.keypay = lsp.keypay"),
                  QStringLiteral("JOIN bill b ON b.keybill = lsp.keybill"),
                  QStringLiteral("WHERE lsp.keybill = ") + key,
                  QStringLiteral("  AND p.DateReg > b.DateTrb AND p.DateReg < b.DateReg"),
                  QStringLiteral("  AND (SELECT SUM(SumAll) FROM listblc WHERE keybill = ") + key + QStringLiteral(") > 0"),
                  QStringLiteral("ORDER BY lsp.DatePay NULLS FIRST, lsp.KeyLsp")});
  q.Open();
  // The rows are copied so that they outlive the query, which is closed right after.
  FRows->CopyDataSet(&q);
  q.Close();
  // Going through zero rows discards the old cells before the new ones are set.
  Grid->setRowCount(0);
  Grid->setRowCount(FRows->RowCount());
  for (int row = 0; row < FRows->RowCount(); ++row) {
    TActiveRowScope scope(*FRows, row);
    const auto text = [this](const char* F) {
      TField* f = FRows->FieldByName(QString::fromLatin1(F));
      // A null number is shown as an empty cell.
      return f->IsNull() ? QString() : f->AsString().trimmed();
    };
    Grid->setItem(row, 0, new QTableWidgetItem(text("PayNumReg")));
    Grid->setItem(row, 1, new QTableWidgetItem(DateToStrDmy(FRows->FieldByName(QStringLiteral("DatePay"))->AsDateTime())));
    Grid->setItem(row, 2, new QTableWidgetItem(FormatCurr(QStringLiteral("###0.00"),
                                                          FRows->FieldByName(QStringLiteral("SumPay"))->AsCurrency())));
  }
}

void TFormAvansSFChoice::Pick(int Row) {
  // The table reports row -1 when it has no current cell, for instance while being emptied; such a
  // call leaves the choice alone.
  if (Row < 0 || Row >= FRows->RowCount()) return;
  TActiveRowScope scope(*FRows, Row);
  // Rec holds one record at most, so the previous choice goes first.
  Rec->DeleteAllRecords();
  Rec->Append();
  for (const char* f : {"KeyLsp", "DatePay", "SumPay", "PayNumReg"})
    Rec->FieldByName(QString::fromLatin1(f))->SetValue(FRows->FieldByName(QString::fromLatin1(f))->Value());
  Rec->Post();
  FChosenKey = FRows->FieldByName(QStringLiteral("KeyLsp"))->AsInteger();
  EDate->setText(DateToStrDmy(FRows->FieldByName(QStringLiteral("DatePay"))->AsDateTime()));
}

bool TFormAvansSFChoice::Choose() {
  // Clears the key of an earlier call. Rec is not cleared when there are no payments, so the
  // caller must go by the result.
  FChosenKey = 0;
  Load();
  const int count = FRows->RowCount();
  if (count == 0) return false;
  // The last row is the latest payment: of three, row 2 is preselected. Pick is also called
  // directly, so the choice does not hang on the grid's signal, and picking the same row twice
  // changes nothing.
  Grid->setCurrentCell(count - 1, 0);
  Pick(count - 1);
  if (count == 1) return true;
  // After a cancel FChosenKey still names the row last picked; the result tells whether it was
  // confirmed.
  return exec() == QDialog::Accepted && FChosenKey != 0;
}

void TFormAvansSFChoice::ListAdvancePayments(QList<int>& List) {
  // The list is emptied first, so a bill without advance payments gives an empty list. The grid is
  // refilled too, but no row is picked.
  List.clear();
  Load();
  for (int row = 0; row < FRows->RowCount(); ++row) {
    TActiveRowScope scope(*FRows, row);
    List << FRows->FieldByName(QStringLiteral("KeyLsp"))->AsInteger();
  }
}
