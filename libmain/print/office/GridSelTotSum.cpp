/*
 * Fills a two-column table with one record per AddTotal call and hands it to the inherited list
 * window. The format of each total is kept in a list parallel to the records, so a record's
 * position picks the format its value is shown with. ExecuteTotalsWindow goes through the hook
 * when one is set.
 */
#include "GridSelTotSum.h"

#include "AmbDBGrid.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "WindowActions.h"

namespace TotalsHooks {
std::function<void(TGridSelTotSum* Window)> Execute;
}

TGridSelTotSum::TGridSelTotSum(QWidget* Parent) : TGridTools(Parent) {
  TField* name = Table.CreateField(QStringLiteral("Name"), ftString, 100);
  name->SetDisplayLabel(QStringLiteral("Колонка"));
  name->SetDisplayWidth(30);
  TField* value = Table.CreateField(QStringLiteral("Value"), ftFloat);
  value->SetDisplayLabel(QStringLiteral("Сумма"));
  value->SetDisplayWidth(14);
  value->SetDisplayFormat(QStringLiteral("#,##0.###"));
  // RecNo counts from 1, so the third record reads FFormats[2]. A null value, an empty format or a
  // position outside the list falls back to the field's default text.
  value->OnGetText = [this](TField& F, QString& Text, bool Display) {
    const int row = Table.RecNo() - 1;
    const QString format = row >= 0 && row < FFormats.size() ? FFormats.at(row) : QString();
    Text = Display && !format.isEmpty() && !F.IsNull() ? FormatFloat(format, F.AsFloat()) : F.DefaultText(Display);
  };
  Table.Open();
  SetActions(MakeActionSet({}));
  SetDataSet(&Table);
  // Room for both columns at their display widths.
  resize(480, 300);
}

TGridSelTotSum::~TGridSelTotSum() {
  // Table is a member, destroyed before the base class, so the grid and the window must let go of
  // it here.
  if (Grid) Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

void TGridSelTotSum::SetTotalsCaption(const QString& Caption) {
  DesignCaption = Caption;
  setWindowTitle(Caption);
}

void TGridSelTotSum::SetValueFormat(const QString& DisplayFormat) {
  Table.FieldByName(QStringLiteral("Value"))->SetDisplayFormat(DisplayFormat);
}

void TGridSelTotSum::AddTotal(const QString& Name, double Value, const QString& Format) {
  // Stored even when empty: skipping one would shift the formats of all later rows.
  FFormats << Format;
  Table.AppendRecord({Variant(Name), Variant(Value)});
}

void ExecuteTotalsWindow(TGridSelTotSum* Window) {
  if (TotalsHooks::Execute)
    TotalsHooks::Execute(Window);
  else
    Window->Execute();
}
