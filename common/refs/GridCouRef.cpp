/*
 * Extends the generic reference list for centres with a closed mark, the organisation's name and
 * two buttons that mark groups of rows by number. AddJoins supplies the Firm alias from which
 * GetSelectFields takes the name, so the two depend on each other. After a successful change or
 * delete, AfterEditForm carries the row over from tmp_Cou to AmbReg. The buttons are created in
 * the constructor but reach the toolbar in SetRef.
 */
#include "GridCouRef.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "Firm.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

TGridCouRef::TGridCouRef(QWidget* Parent) : TGridSpr(Parent) {
  KeepSort = true;
  BtnArea = new QAction(QStringLiteral("Область"), this);
  BtnArea->setObjectName(QStringLiteral("BtnArea"));
  BtnArea->setToolTip(QStringLiteral("Отметить область"));
  BtnArea->setData(2000);
  BtnCity = new QAction(QStringLiteral("Город"), this);
  BtnCity->setObjectName(QStringLiteral("BtnCity"));
  BtnCity->setToolTip(QStringLiteral("Отметить город"));
  BtnCity->setData(2000);
  connect(BtnArea, &QAction::triggered, this, [this] { MarkArea(); });
  connect(BtnCity, &QAction::triggered, this, [this] { MarkCity(); });
}

void TGridCouRef::SetRef(TCustomRef* Ref) {
  TGridSpr::SetRef(Ref);
  // SetRef may be called again, and the second test keeps the buttons from being inserted twice.
  if (!ButtonBar || ButtonBar->actions().contains(BtnArea)) return;
  auto* before = qobject_cast<QAction*>(FindActionControl(actFilter));
  // Both go in front of the filter button, area first. If that button is not found, before is null
  // and QToolBar appends them at the end.
  ButtonBar->insertAction(before, BtnArea);
  ButtonBar->insertAction(before, BtnCity);
  for (QAction* a : {BtnArea, BtnCity})
    if (auto* button = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(a)))
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TGridCouRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Закрыт;IsClose;10") << QStringLiteral("Организация;FirmName;40");
}

QString TGridCouRef::GetSelectFields() {
  const QString a = Ref()->GetAliasPrefix();
  // The flag is selected as text under its own name: 1 becomes the closed mark and any other
  // value, NULL included, an empty string.
  return TGridSpr::GetSelectFields() + QStringLiteral(",CASE ") + a +
         QStringLiteral("IsClose WHEN 1 THEN 'Закрыт' ELSE '' END IsClose,") + a + QStringLiteral("FirmCode,") +
         FirmRef()->QualifiedName(QStringLiteral("Firm")) + QStringLiteral(" FirmName");
}

void TGridCouRef::AddJoins(QStringList& Sql) {
  Sql << FirmRef()->GetJoin(QStringLiteral("Firm"), Ref()->GetAliasPrefix() + QStringLiteral("FirmCode"));
}

void TGridCouRef::AfterOpen() {
  TGridSpr::AfterOpen();
  if (TField* id = GetDataSet() ? GetDataSet()->FindField(QStringLiteral("Id")) : nullptr)
    id->OnGetText = [](TField& F, QString& Text, bool) {
      // Pads the number to three digits for display only: 7 is shown as 007, while 1234 stays as
      // it is. The stored value does not change.
      Text = F.IsNull() ? QString() : QStringLiteral("%1").arg(F.AsInteger(), 3, 10, QLatin1Char('0'));
    };
}

void TGridCouRef::AfterEditForm(bool Result, int Action) {
  TGridSpr::AfterEditForm(Result, Action);
  // A cancelled window changes nothing, and a newly added row is not carried over here.
  if (!Result || (Action != actChange && Action != actDelete)) return;
  TDataSet* ds = GetDataSet();
  TField* key = ds ? ds->FindField(QStringLiteral("Id")) : nullptr;
  if (!key || key->IsNull()) return;
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  // Being a plain update, this affects only a centre that already has a row in AmbReg with the
  // same Id.
  q.SQL().Assign({QStringLiteral("UPDATE AmbReg Dst SET"), QStringLiteral("Shifr=Src.Shifr,"), QStringLiteral("Del=Src.Del,"),
                  QStringLiteral("Name=Src.Name,"), QStringLiteral("FirmCode=Src.FirmCode,"),
                  QStringLiteral("IsClose=Src.IsClose"), QStringLiteral("FROM tmp_Cou Src"),
                  QStringLiteral("WHERE Src.Id=Dst.Id AND Dst.Id=") + SqlIntLiteral(key->AsInteger())});
  RunQuery(&q, false);
}

void TGridCouRef::MarkArea() { MarkWhere([](int n) { return n > kCityHeadCou; }); }
// Numbers from 1 to kCityHeadCou are city and higher ones are area; zero and negative numbers fall
// into neither group.
void TGridCouRef::MarkCity() { MarkWhere([](int n) { return n >= 1 && n <= kCityHeadCou; }); }

void TGridCouRef::MarkWhere(const std::function<bool(int)>& Take) {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active()) return;
  const TBookmark at = ds->GetBookmark();
  ds->DisableControls();
  try {
    // Rows are added to the current selection and earlier marks are not cleared, so pressing both
    // buttons marks both groups.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (Take(ds->FieldByName(QStringLiteral("Id"))->AsInteger())) grid->SelectedRows().Insert(ds->GetBookmark());
  } catch (...) {
    // Position and controls are restored on failure too; otherwise the grid would stay detached
    // from its data.
    ds->GotoBookmark(at);
    ds->EnableControls();
    throw;
  }
  ds->GotoBookmark(at);
  ds->EnableControls();
  // The selection was changed directly, so the grid is asked to repaint and show the new marks.
  grid->viewport()->update();
}
