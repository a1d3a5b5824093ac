/*
 * Keeps the list of CBC and COSGU pairs under the title "Не закупки". Opening the list copies the
 * filtered rows of ZakCbcNoZak into tmp_Tmp, and the visible query reads that copy with the name
 * of the last editor joined on. Records are edited in ZakCbcNoZak itself, through a window that
 * requires both codes and checks the CBC before accepting.
 */
#include "GridZakCbcNoZak.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BuhRefs.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "LogRecAvto.h"
#include "QueryUtils.h"
#include "TempTableBuild.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakRules.h"
#include "ZakSection.h"
#include "TenderLists.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
const QString kTmp = QStringLiteral("#Tmp");
}  // namespace

TGridZakCbcNoZak::TGridZakCbcNoZak(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridZakCbcNoZak"));
  setWindowTitle(QStringLiteral("Не закупки"));
  AskFilter = false;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakCbcNoZak");
  KeyFields = QStringLiteral("Id");
  // The columns are those of tmp_Tmp, which BuildQuery must keep under the alias Tmp.
  DefaultOrder = QStringLiteral("Tmp.CBC,Tmp.COSGU");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormZakCbcNoZak>();
  SetTenderListActions(this, {actSelect, actFilter, actRefresh});
  resize(560, 420);
}

// Works on the real table, not on the temporary copy, so an edit shows in the list after the copy
// is made again.
TFldsRec* TGridZakCbcNoZak::CreateRecord() { return new TLogRecAvto(QStringLiteral("ZakCbcNoZak"), QStringLiteral("Id"), qSelect->DatabaseName()); }

void TGridZakCbcNoZak::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunDroppingTable(&q, kTmp, [&] {
    QString where;
    // The filter is applied while copying, which is why BuildQuery adds an order but no condition.
    GetWhereClause(where);
    // Clears a copy left in the session, which would make the CREATE below fail.
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp")});
    RunQueryLines(&q, false,
                  {QStringLiteral("CREATE TEMP TABLE tmp_Tmp (Id INT NULL, CBC VARCHAR(25) NULL, COSGU VARCHAR(3) NULL, UserID INT NULL,"
                                  " ChgDate TIMESTAMP(0) NULL)")});
    RunQueryLines(&q, false, {QStringLiteral("INSERT INTO tmp_Tmp (Id, CBC, COSGU, UserID, ChgDate)"),
                              QStringLiteral("SELECT Id, Cbc, COSGU, UserID, ChgDate FROM ZakCbcNoZak"), where});
    // Has to stay inside the callback and after the INSERT, since the list query reads tmp_Tmp.
    PrepareAndOpenQuery();
  });
}

void TGridZakCbcNoZak::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* usr = UserRef();
  QString order;
  GetOrderByClause(order);
  // UsrName is selected as NULL when there is no user reference, so the last column of the list
  // still finds its field.
  QStringList l{QStringLiteral("SELECT Tmp.ID, Tmp.CBC, Tmp.COSGU, ") +
                    (usr ? usr->QualifiedName(QStringLiteral("Usr")) : QStringLiteral("NULL")) + QStringLiteral(" UsrName, Tmp.ChgDate"),
                QStringLiteral("FROM tmp_Tmp Tmp")};
  if (usr) l << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Tmp.UserID"));
  l << order;
  qSelect->SQL().Assign(l);
}

void TGridZakCbcNoZak::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("КБК;Tmp.CBC;12") << QStringLiteral("КОСГУ;Tmp.COSGU;10") << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakCbcNoZak::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  ShowZakLastChange(DataSet);
}

TFormZakCbcNoZak::TFormZakCbcNoZak(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormZakCbcNoZak"));
  setWindowTitle(QStringLiteral("Не закупки"));
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  ECOSGU = ZakLookup(w, "ECOSGU", "COSGU", kBuhCosguRef);
  ECbc = ZakCbcEdit(w, "ECbc", "Cbc");
  g->addWidget(new QLabel(QStringLiteral("КОСГУ"), w), 0, 0);
  // The width hint of the OK button is handed over as a measure for the lookup's layout.
  g->addWidget(ZakLookupWithName(ECOSGU, BtnOk->sizeHint().width()), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("КБК "), w), 1, 0);
  g->addWidget(ECbc, 1, 1);
  g->setColumnStretch(1, 1);
  AddControl(w, 0);
  resize(420, 120);
}

void TFormZakCbcNoZak::SetChecking(bool Active) {
  // Both codes are mandatory while checking is active and free again afterwards.
  TChildFormAvto::SetChecking(Active);
  ECOSGU->Required = Active;
  ECbc->Required = Active;
}

// The CBC is examined only once the base validation has passed; a failure of either keeps the
// record from being accepted.
bool TFormZakCbcNoZak::ValidateRecord() { return TChildFormAvto::ValidateRecord() && ZakCbcAccepted(ECbc); }
