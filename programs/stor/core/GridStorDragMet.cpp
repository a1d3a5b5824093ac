/*
 * Lists the metals of the master card's nomenclature item, each weight multiplied in SQL by the
 * card's quantity. That quantity is written into the query text as a literal, so a changed card
 * needs the query built again. The action set stays at sorting, whichever set a caller passes.
 */
#include "GridStorDragMet.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

constexpr int kMetalKindsRefNo = 3203;

}  // namespace

TGridStorDragMet::TGridStorDragMet(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridStorDragMet"));
  setWindowTitle(QStringLiteral("Драг.металлы"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("ID");
  SetStoreColumns(true);
  SetAutoSave(true);
  DefaultOrder = QStringLiteral("Vid.Shifr");
  SetActions(MakeActionSet({actSort}));
}

TGridStorDragMet::~TGridStorDragMet() = default;

void TGridStorDragMet::SetActions(const TActionSet& Set) {
  (void)Set;
  TGridTools::SetActions(MakeActionSet({actSort}));
}

void TGridStorDragMet::ShowAgain() {
  // The card's quantity may have changed since.
  ReopenPending = true;
  TGridTools::ShowAgain();
}

void TGridStorDragMet::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("Шифр;Vid.Shifr;20"), QStringLiteral("Наименование;Vid.Name;20"), QStringLiteral("Вес (гр.);Weight;20")};
}

void TGridStorDragMet::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The third section applies to zero: a zero weight shows as a blank.
  if (TField* f = DataSet->FindField(QStringLiteral("Weight"))) f->SetDisplayFormat(QStringLiteral("0.#######;; "));
}

void TGridStorDragMet::BuildQuery() {
  TGridTools::BuildQuery();
  TFldRec* cnt = MasterRecord ? MasterRecord->FindField(QStringLiteral("CntPac")) : nullptr;
  // A NULL factor makes each product NULL, so the metals stay listed with an empty weight. With
  // weight 0.12 and quantity 3 the row gives 0.36.
  TFldRec* nom = MasterRecord ? MasterRecord->FindField(QStringLiteral("NomCode")) : nullptr;
  // No quantity on the card: no weights.
  const QString quantity = cnt && !cnt->IsNull() ? cnt->GetAsCurrency().ToString(3) : QStringLiteral("NULL");
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Met.ID,Met.Weight*") + quantity + QStringLiteral(" Weight,"),
                  QStringLiteral("Met.VidMet,Vid.Shifr,Vid.Name"), QStringLiteral("FROM NomDragMet Met")};
  // Both joins must provide the alias Vid, because the columns and the default order name
  // Vid.Shifr and Vid.Name.
  if (TCustomRef* kinds = FindRefByNumber(kMetalKindsRefNo))
    sql << kinds->GetJoin(QStringLiteral("Vid"), QStringLiteral("Met.VidMet"));
  else
    sql << QStringLiteral("LEFT OUTER JOIN reference Vid ON Vid.code=Met.VidMet");
  // A card without an item is queried as item 0.
  sql << QStringLiteral("WHERE Met.NomCode=") + SqlIntLiteral(nom && !nom->IsNull() ? nom->GetAsInteger() : 0) << order;
  qSelect->SQL().Assign(sql);
}
