/*
 * Lists contracts in one of two ways: those reached through contract objects linked to a technical
 * object, or, with no object set, those matching the owner filter. SetMasterRecord or the chooser
 * function puts the object's key into ObjKey, and BuildQuery reads it afresh each time it composes
 * the SELECT, so the key must be set before the query is built. Viewing a row is handed to a hook
 * that another module fills.
 */
#include "GridEngAgh.h"

#include "AgrDisting.h"
#include "AgrRecords.h"
#include "AgrStates.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltSelect.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace EngAghHooks {
// Stays empty until assigned. ExecuteAction tests it first, because calling an empty std::function
// throws std::bad_function_call.
std::function<void(int AgrKey, QWidget* Parent)> ShowAgreement;
}  // namespace EngAghHooks

namespace {

// Joins the parts with semicolons: Col("Тип", "AgrTypeName", 10) gives "Тип;AgrTypeName;10".
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

TGridEngAgh::TGridEngAgh(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridEngAgh"));
  DesignCaption = QStringLiteral("Договоры по объекту");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("agrkey");
  SetStoreColumns(true);
  Order->AutoSave = true;
  DefaultOrder = QStringLiteral("agrnum");
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltCorCode = AddFltSelect(flt, nullptr, 0, QStringLiteral("FltCorCode"), QStringLiteral("Собственник из списка"), QString(),
                            QStringLiteral("a.corcode"), 1, false);
  FltCorCode->FldSprNum = QStringLiteral("a.corspr");
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      // The mask 48 keeps bits 16 and 32 of the state, so a CurStat of 37 is drawn as 32.
      DrawContractStateCell(Rec.FieldByName(QStringLiteral("CurStat"))->AsInteger() & 48, G, P, R, S, {Col, Row});
    });
  };
  CollectActions();
  SetActions(MakeActionSet({actView, actSort}));
}

void TGridEngAgh::SetMasterRecord(TFldsRec* Rec) {
  TGridToolBar::SetMasterRecord(Rec);
  // A null record, or one without an ObjKey field, leaves the previous object key in force.
  if (Rec && Rec->FindField(QStringLiteral("ObjKey"))) ObjKey = FieldIntOf(Rec, QStringLiteral("ObjKey"));
}

void TGridEngAgh::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ договора", "agrnum", 30) << Col("Дата подп.", "sgndate", 10) << Col("Дата изм.", "curdate", 10)
       << Col("Сост.дог.", "AgStName", 10) << Col("Тип", "AgrTypeName", 10) << Col("Собственник", "corname", 30);
}

void TGridEngAgh::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QString where;
  // With an object set, the link alone decides which contracts appear, and the filter is not
  // consulted.
  if (ObjKey != 0) {
    // One row per contract object linked to the object as a whole.
    where = QStringLiteral("JOIN AgrObj o ON o.AgrCode=a.AgrKey JOIN EngObjCluMns mns ON mns.AgrObjLstCode=o.ObjKey"
                           " WHERE mns.EngObjCode=") +
            SqlIntLiteral(ObjKey) + QStringLiteral(" AND COALESCE(mns.EngCluCode,0)=0");
  } else {
    where = QStringLiteral("WHERE a.Kind=") + SqlIntLiteral(FltCorCode->SprNum());
    // The kind condition has already opened the WHERE clause, so the filter text is joined with
    // AND, and only when there is some.
    if (const QString c = static_cast<TDBFlt*>(Flt)->GetSqlWhere(); !c.isEmpty()) where += QStringLiteral(" AND ") + c;
  }
  // The inner query is wrapped as q so that the order clause can name computed columns such as
  // corname. A zero or null CorSpr takes the owner from AgrAPP by AppCode, otherwise from allref
  // by CorSpr and CorCode.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT * FROM (SELECT a.AgrKey AS agrkey, a.AgrNum AS agrnum, a.SgnDate AS sgndate, a.CurDate AS curdate,"
                      " a.CurStat, a.CorSpr AS corspr, CASE WHEN COALESCE(a.CorSpr,0)=0 THEN a.AppCode ELSE a.CorCode END AS corcode,") +
           AgrStateCaseSql(QStringLiteral("a.CurStat")) +
           QStringLiteral(" AS AgStName, t.name AS AgrTypeName, CASE WHEN COALESCE(a.CorSpr,0)=0 THEN (SELECT p.Name FROM AgrAPP p WHERE"
                          " p.AppKey=a.AppCode) ELSE (SELECT r.name FROM allref r WHERE r.codespr=a.CorSpr AND r.code=a.CorCode LIMIT 1)"
                          " END AS corname FROM AgrHdr a LEFT OUTER JOIN agrtype t ON t.keyagrtype=a.TypeCode ") +
           where + QStringLiteral(") q"),
       order});
}

TFldsRec* TGridEngAgh::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TAgrHRec(qSelect->DatabaseName());
}

bool TGridEngAgh::ExecuteAction(int Action) {
  if (Action == actView) {
    // Viewing counts as handled even when there is no row or no hook.
    if (qSelect->Active() && !qSelect->IsEmpty() && EngAghHooks::ShowAgreement)
      EngAghHooks::ShowAgreement(qSelect->FieldByName(QStringLiteral("agrkey"))->AsInteger(), this);
    return true;
  }
  return TGridToolBar::ExecuteAction(Action);
}

int SelectObjectAgreement(int ObjKey, QWidget* Parent) {
  // The unique_ptr deletes the grid on every return path. A QObject detaches from its parent when
  // destroyed, so the parent does not delete it again.
  auto grid = std::make_unique<TGridEngAgh>(Parent);
  grid->ObjKey = ObjKey;
  grid->SetActions(MakeActionSet({actView, actSelect, actSort}));
  Variant k;
  if (!grid->ExecuteSelect(k)) return 0;
  return k.ToInt();
}
