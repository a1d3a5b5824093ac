/*
 * Turns the properties a report sets for one of its figures into filter settings of a book of
 * entries, then opens that book. Execute runs Prepare and shows the list; Prepare alone lets a
 * caller adjust the filter fields before showing. The COSGU conditions bypass Prepare and reach
 * the list as soon as they are set. The list is held through a guarded pointer, which the methods
 * check before use.
 */
#include "GridProvDblClick.h"

#include "Budget.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "SqlUtils.h"

namespace {

QString CosguCond(const QString& Column, const QString& Text) {
  // The reports count an entry without COSGU (null or empty) under the empty code.
  if (Text.isEmpty()) return QStringLiteral("COALESCE(") + Column + QStringLiteral(",'') = ") + SqlStrLiteral(QString());
  // A text of 22 gives the pattern 22%, which takes in 221 and 226 alike.
  return SqlLikeCond(Column, SqlLikeEscape(Text, TLikeMode::Literal) + QLatin1Char('%'));
}

// A value list typed as the user would type it in the field: codes with "," and "*".
void SetValueList(TFltSelect* Field, const QString& Values) {
  // A blank list leaves the field as it stands: its condition is neither switched on nor cleared.
  if (!Field || Values.trimmed().isEmpty()) return;
  Field->SetCodeAndText(Variant(0), Field->MakeDisplayText(Values.trimmed(), QString()));
  Field->SetIsOn(true);
}

// Adds ticks and removes none; a code that the field does not offer is skipped.
void TickSources(TFltBits* Field, const QSet<int>& Codes) {
  if (!Field) return;
  for (int i = 0; i < Field->GetItemCount(); ++i) {
    const int code = Field->GetItem(i).Code;
    if (Codes.contains(code)) Field->SetItemChecked(code, true);
  }
}

}  // namespace

// ==== the list ====

TGridProvBySum::TGridProvBySum(QWidget* Parent) : TGridProv(Parent) {
  setObjectName(QStringLiteral("GridProvBySum"));
  if (auto* flt = qobject_cast<TDBFlt*>(Flt)) flt->SetCanSave(false);
  AskFilter = false;
  KeepAskFilter = false;
}

TGridProvBySum::~TGridProvBySum() = default;

void TGridProvBySum::GetSettingsName(QString& Name) { Name = QStringLiteral("GridProvBySum"); }

void TGridProvBySum::SetDebCosgu(const QString& Text) {
  FDebCosgu = Text;
  if (FltDebCOSGU) FltDebCOSGU->FixSQL = CosguCond(QStringLiteral("Prv.DebCosGU"), Text);
}

void TGridProvBySum::SetCreCosgu(const QString& Text) {
  FCreCosgu = Text;
  if (FltCreCOSGU) FltCreCOSGU->FixSQL = CosguCond(QStringLiteral("Prv.CreCosGU"), Text);
}

// ==== the component ====

TGridProvDblClick::TGridProvDblClick(QObject* Owner) : QObject(Owner), FList(new TGridProvBySum()) {
  // A list window of its own beside the report; it stays the component's when closed.
  FList->NonModal = true;
}

TGridProvDblClick::~TGridProvDblClick() { delete FList.data(); }

void TGridProvDblClick::SetDebCosgu(const QString& Text) {
  if (FList) FList->SetDebCosgu(Text);
}

void TGridProvDblClick::SetCreCosgu(const QString& Text) {
  if (FList) FList->SetCreCosgu(Text);
}

QString TGridProvDblClick::DebCosgu() const { return FList ? FList->DebCosgu() : QString(); }

QString TGridProvDblClick::CreCosgu() const { return FList ? FList->CreCosgu() : QString(); }

void TGridProvDblClick::Prepare() {
  TGridProvBySum* list = FList;
  if (!list) return;
  if (TFltDate* date = list->FltDateReg) {
    // A zero date switches its bound off: with DateFrom alone set, the list runs from that date on
    // without an end.
    date->SetMinValue(DateFrom.Value());
    date->SetMaxValue(DateTo.Value());
    date->SetMinOn(!DateFrom.IsZero());
    date->SetMaxOn(!DateTo.IsZero());
  }
  list->ExtraWhere = ExtraWhere;
  if (TFltBits* head = list->FltHeadCou) {
    // The list shows the centres of the figure, not the workstation's default.
    auto* from = qobject_cast<TFltBits*>(CentreFilter.data());
    // A caller's filter that is given but switched off leaves the list's centres alone, even when
    // CentreNo is set. Without one, CentreNo 5 ticks centre 5 alone.
    const bool byFilter = from && from->GetIsOn();
    if (byFilter || (!from && CentreNo != 0)) {
      // Ticks already there go first, or their centres would be added to those of the figure.
      for (int i = 0; i < head->GetItemCount(); ++i) head->SetItemChecked(head->GetItem(i).Code, false);
      if (byFilter) {
        for (int i = 0; i < from->GetItemCount(); ++i)
          if (from->GetItem(i).Checked) head->SetItemChecked(from->GetItem(i).Code, true);
      } else {
        head->SetItemChecked(CentreNo, true);
      }
    }
  }
  if (CurrentBudCode() != 0) list->BudgetLimit = CurrentBudCode();
  TickSources(list->FltSrcFinDeb, DebSrcFins);
  TickSources(list->FltSrcFinCre, CreSrcFins);
  // ZhoCode wins when both are set. It becomes the field's value, while ZhoShifr becomes a fixed
  // condition on the joined journal Zho.
  if (ZhoCode != 0 && list->FltZho) {
    list->FltZho->SetValue(Variant(ZhoCode));
    list->FltZho->SetIsOn(true);
  } else if (!ZhoShifr.isEmpty() && list->FltZho) {
    list->FltZho->FixSQL = QStringLiteral("Zho.Shifr=") + SqlStrLiteral(ZhoShifr);
  }
  SetValueList(list->FltDeb, DebAccounts);
  SetValueList(list->FltCre, CreAccounts);
  SetValueList(list->FltDebGrp, DebGroups);
  SetValueList(list->FltCreGrp, CreGroups);
}

void TGridProvDblClick::Execute() {
  if (!FList) return;
  Prepare();
  FList->Execute();
}
