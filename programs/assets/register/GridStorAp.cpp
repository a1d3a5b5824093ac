/*
 * Lists the stock lines linked to the card in the master record, read from StorApVal with the
 * material's name joined in. The card's key is taken when the query is built.
 */
#include "GridStorAp.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "SqlUtils.h"

TGridStorAp::TGridStorAp(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStorAp"));
  setWindowTitle(QStringLiteral("Материалы"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetAutoSave(true);
  SetStoreColumns(true);
}

void TGridStorAp::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;DateReg;8") << QStringLiteral("№ Док.;NumReg;10") << QStringLiteral("Опер;Oper;2")
       << QStringLiteral("Наименование;Name;50") << QStringLiteral("Кол-во;Cnt;10") << QStringLiteral("Цена;Cost;10")
       << QStringLiteral("Сумма;ValSum;10");
}

// A missing master, a master without OfcKey and a null key all search for key 0. The outer join
// keeps lines whose code has no Nomenclature row, with an empty name, and a null FlgDir shows as
// '-'.
void TGridStorAp::BuildQuery() {
  const TFldRec* card = MasterRecord ? MasterRecord->FindField(QStringLiteral("OfcKey")) : nullptr;
  const int key = card && !card->IsNull() ? card->GetAsInteger() : 0;
  // Table ids are stored in lower case; the comparison folds the stored one too.
  qSelect->SQL().Assign({QStringLiteral("Select u.DateReg, u.NumReg, n.Name, u.Cnt, u.Cost, u.ValSum,"),
                         QStringLiteral("Case COALESCE(u.FlgDir,0) when 0 then '-' else '+' end Oper"),
                         QStringLiteral("from StorApVal u"), QStringLiteral("left outer join Nomenclature n on (n.KeyNom=u.ValCode)"),
                         QStringLiteral("where u.ApType=8 and lower(u.Tbl_id)='storlsn' and u.ApVal=") + SqlIntLiteral(key)});
}
