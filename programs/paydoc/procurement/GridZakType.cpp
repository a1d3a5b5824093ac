/*
 * Adds two columns, the limit type and the single-supplier mark, to the common reference list and
 * matching editors to its edit window. The grid asks for the two fields in GetSelectFields, shows
 * them in GetColumns, turns the limit code into words in SetupFields and draws the mark as a
 * picture through the hooks set in its constructor. The window binds its controls to the same
 * field names, so these names must agree in all of these places.
 */
#include "GridZakType.h"

#include "AmbDBGrid.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "GridTemplate.h"
#include "ZakTypeRef.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Compares only the part after the last dot, ignoring case: "Typ.ByKotir" matches "ByKotir". A
// null column matches nothing.
bool IsColumn(TColumn* Column, const char* Field) {
  return Column && Column->FieldName().section(QLatin1Char('.'), -1).compare(QLatin1String(Field), Qt::CaseInsensitive) == 0;
}

}  // namespace

TGridZakType::TGridZakType(QWidget* Parent) : TGridSpr(Parent) {
  GridTemplate->Version = 3;
  TAmbDBGrid* grid = DataGrid();
  if (!grid) return;
  grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (IsColumn(Column, "ByKotir")) Alignment = taLeftJustify;
  };
  // The handler already on the grid is kept and called for the other columns; without this their
  // drawing would be lost.
  auto inherited = grid->OnDrawCell;
  grid->OnDrawCell = [this, inherited](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    if (!IsColumn(G->GridModel()->Column(Col), "SingleSrc")) {
      if (inherited) inherited(G, Col, Row, P, R, S);
      else G->DefaultDrawCell(P, {Col, Row}, R, S);
      return;
    }
    const QPalette& pal = G->palette();
    const QBrush background = (S & gdSelected) ? pal.brush(QPalette::Highlight) : pal.brush(QPalette::Base);
    // The drawn row is first mapped to a data-set row. A negative result means no data row, and
    // the cell is drawn unmarked.
    const int row = G->GridModel()->DataSetRow(Row);
    DMBmp->DrawImageCell(P, R, true, row >= 0 && RowSingleSrc(row), background);
  };
}

void TGridZakType::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Тип лимита;Typ.ByKotir;12") << QStringLiteral("Ед.поставщик;Typ.SingleSrc;12");
}

QString TGridZakType::GetSelectFields() {
  return TGridSpr::GetSelectFields() + QStringLiteral(",Typ.ByKotir,Typ.SingleSrc");
}

void TGridZakType::SetupFields(TDataSet* DataSet) {
  TGridSpr::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("ByKotir")) : nullptr)
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : ZakLimitTypeText(F.AsInteger()); };
}

// The scope makes Row current just for this read, so painting does not leave the list on another
// row. A closed data set, a missing field, null and 0 all give false.
bool TGridZakType::RowSingleSrc(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || Row < 0) return false;
  TActiveRowScope scope(*ds, Row);
  TField* f = ds->FindField(QStringLiteral("SingleSrc"));
  return f && !f->IsNull() && f->AsInteger() != 0;
}

TFormZakType::TFormZakType(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Справочник");
  auto* main = qobject_cast<QBoxLayout*>(PMain->layout());
  auto* line = new QWidget(PMain);
  line->setObjectName(QStringLiteral("pByKotir"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("Тип лимита"), line);
  label->setObjectName(QStringLiteral("lByKotir"));
  label->setMinimumWidth(90);
  EByKotir = new TFldComboBox(line);
  EByKotir->setObjectName(QStringLiteral("EByKotir"));
  EByKotir->SetFieldName(QStringLiteral("ByKotir"));
  QStringList choices;
  // A choice is the text, a semicolon and the code to store; codes for which ZakLimitTypeText has
  // no text are left out.
  for (int code = 0; code <= 2; ++code)
    if (const QString text = ZakLimitTypeText(code); !text.isEmpty()) choices << text + QLatin1Char(';') + QString::number(code);
  EByKotir->SetIsNumeric(true);
  EByKotir->SetChoiceList(choices);
  row->addWidget(label);
  row->addWidget(EByKotir, 1);
  ESingleSrc = new TFldCheckBox(PMain);
  ESingleSrc->setObjectName(QStringLiteral("ESingleSrc"));
  ESingleSrc->setText(QStringLiteral("Единственный поставщик"));
  ESingleSrc->SetFieldName(QStringLiteral("SingleSrc"));
  if (main) {
    main->addWidget(line);
    main->addWidget(ESingleSrc);
  }
}
