/*
 * Lists the act lines written off into a stock document, or into one of its lines, by reading
 * StorLsnJoin and joining the act, its line, the nomenclature and the unit. The key comes from the
 * master record, so the master and ByLine have to be in place before BuildQuery runs. GetColumns
 * and SetupFields then address the result by the aliases that the query gives.
 */
#include "GridLsnAct.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "SqlUtils.h"
#include "FldRec.h"
#include "GridSMLsnEdit.h"
#include "WindowActions.h"

// The hook is tested first because calling an empty std::function throws; a workstation that has
// not filled it simply answers false.
bool StorActsInUse() { return StorActHooks::ActsInUse && StorActHooks::ActsInUse(); }

TGridLsnAct::TGridLsnAct(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridLsnAct"));
  setWindowTitle(QStringLiteral("Списано с актов"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("LsjKey");
  SetStoreColumns(true);
  SetActions(TActionSet());
  CollectActions();
  resize(700, 240);
}

TGridLsnAct::~TGridLsnAct() = default;

void TGridLsnAct::BuildQuery() {
  TGridToolBar::BuildQuery();
  // The key is read from the master at each build: keylsn when the master is a line, keydoc when
  // it is a document.
  const QString where = ByLine ? QStringLiteral("WHERE Lsj.LsnCode=") + SqlIntLiteral(FieldIntOf(MasterRecord, "keylsn"))
                               : QStringLiteral("WHERE Lsj.DocCode=") + SqlIntLiteral(FieldIntOf(MasterRecord, "keydoc"));
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Lsj.Id LsjKey,"), QStringLiteral("Lsj.SrcId ActKeyLsn,"),
                         QStringLiteral("Lsj.HSrcId ActHdrCode,"),
                         QStringLiteral("Smn.NomCode,'('||COALESCE(Nom.Shifr,'')||')'||COALESCE(Nom.Name,'') NomName,"),
                         QStringLiteral("Nom.CodeIzm,UnitSymbol(Pac.StdName,Pac.Name) PacName,"), QStringLiteral("Lsj.Cnt,Smn.Cost,"), QStringLiteral("Sma.RegNum,Sma.RegDate"),
                         QStringLiteral("FROM StorLsnJoin Lsj"), QStringLiteral("LEFT OUTER JOIN SmHdr Sma ON Lsj.HSrcId=Sma.HdrKey"),
                         QStringLiteral("LEFT OUTER JOIN SmLsn Smn ON Lsj.SrcId=Smn.LsnKey"),
                         QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom=Smn.NomCode"),
                         QStringLiteral("LEFT OUTER JOIN Reference Pac ON Nom.CodeIzm=Pac.Code"), where,
                         // The write-off names its source table in either case.
                         QStringLiteral("AND lower(Lsj.SrcTbl)='smlsn'"),
                         ByLine ? QStringLiteral("ORDER BY NomName") : QStringLiteral("ORDER BY Nom.Name")});
}

void TGridLsnAct::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номенклатура;NomName;30") << QStringLiteral("Ед.изм.;PacName;8") << QStringLiteral("Кол-во;Cnt;12")
       << QStringLiteral("Цена;Cost;12") << QStringLiteral("Акт;RegNum;10") << QStringLiteral("От;RegDate;10");
}

void TGridLsnAct::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  // The quantity format is applied only when there is a data set and it has the field Cnt.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("Cnt")) : nullptr) f->SetDisplayFormat(QtyDisplayFormat());
}
