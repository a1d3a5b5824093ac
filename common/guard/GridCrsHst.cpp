/*
 * Shows the life of a key as dated lines: each holding by an object, each state the holding went
 * through, and the cross-connection alone for a key never held. Opening runs PrepareQuery, which
 * has KeyHistoryStatements gather all this in tmp_crsh and then opens a SELECT over that table.
 * The key and call sign in the filter limit what is gathered, so SetKey must be called before the
 * list opens. AfterReopen puts the same two values into the window title, and RunAlarmTriggers
 * passes the current line's object and key on to ShowAlarmTriggers.
 */
#include "GridCrsHst.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltConditions.h"
#include "DataSet.h"
#include "EngRights.h"
#include "EngSrb.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "NomOps.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kTmp = QStringLiteral("tmp_crsh");

QString U(const char* S) { return QString::fromUtf8(S); }

// The same call sign (empty as 0) and key number in two rows.
QString SamePair(const char* A, const char* B) {
  // An empty value counts as 0 on both sides, as a plain = with NULL would never match. %1 and %2
  // are table aliases and each appears twice.
  return QStringLiteral("COALESCE(%1.PswCode,0)=COALESCE(%2.PswCode,0) AND COALESCE(%1.Clue,0)=COALESCE(%2.Clue,0)")
      .arg(QLatin1String(A), QLatin1String(B));
}

}  // namespace

// KeyCond is used unchanged on EngCross and on EngObjClu, both under the alias c, so it may name
// only columns that both tables have. Rows are numbered 1 for a cross-connection, 2 for a holding
// and 3 for a state of a holding. A key held once with two states gives three lines, one numbered
// 2 and two numbered 3; a key never held gives one line per cross-connection, numbered 1.
QStringList KeyHistoryStatements(const QString& KeyCond) {
  const QString where = KeyCond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + KeyCond;
  // The holdings take their CrsCode from the rows 1 before those are deleted, and the rows 3 copy
  // it from the rows 2. Where a pair has several cross-connections the lowest code is used. Rows 2
  // have no CluStat, so their status text falls to 'предв.'. The reserve mark is written before
  // the fault mark, so a cross-connection with both flags shows 'Испорч.'. With Kind 2 the object
  // name is left blank and the owner is sought under CodeSpr 2, otherwise under 1.
  return {
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (No INT, PswCode INT, Clue INT, CluCode INT DEFAULT 0, ObjCode INT, Phone VARCHAR(30), Post VARCHAR(90),"
                         " Comm VARCHAR(255), BegDate TIMESTAMP(0), HstCode INT, CluStat INT, CluNStat VARCHAR(10), Kind SMALLINT, OwnCode INT,"
                         " StrCode INT, StrName VARCHAR(100), ObjName VARCHAR(60), OwnName VARCHAR(255), BldNum VARCHAR(15), AprNum VARCHAR(15),"
                         " CrsCode INT DEFAULT 0, ATSCode INT, LPair INT, LRow VARCHAR(2), LFrame INT, LPCode INT, SPair INT, SFrame INT,"
                         " SRow VARCHAR(2), SPCode INT, FlgErr SMALLINT, FlgRez SMALLINT, CrsNStat VARCHAR(10), AprCode INT,"
                         " PswName VARCHAR(100), LpName VARCHAR(100), LsName VARCHAR(100), AprName VARCHAR(255), AtsName VARCHAR(100));"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (No, CrsCode, PswCode, Clue, Comm) SELECT 1, c.CrsKey, c.PswCode, c.Clue, c.Comm FROM EngCross c") +
          where + QLatin1Char(';'),
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (No, CluCode, PswCode, Clue, BegDate, Comm) SELECT 2, c.CluKey, c.PswCode, c.Clue, c.BegDate, c.Comm FROM EngObjClu c") +
          where + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET CrsCode=COALESCE((SELECT min(x.CrsCode) FROM ") + kTmp +
          QStringLiteral(" x WHERE x.No=1 AND ") + SamePair("x", "t") + QStringLiteral("),0) WHERE t.No=2;"),
      // A cross-connection shows alone only for a key never held.
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" t WHERE t.No=1 AND EXISTS (SELECT 1 FROM ") + kTmp +
          QStringLiteral(" x WHERE x.No<>1 AND ") + SamePair("x", "t") + QStringLiteral(");"),
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (No, PswCode, Clue, BegDate, Comm, CrsCode, CluCode, HstCode, CluStat)"
                         " SELECT 3, t.PswCode, t.Clue, h.HstDate, h.Comm, t.CrsCode, t.CluCode, h.HstKey, h.CluStat FROM EngHst h JOIN ") +
          kTmp + QStringLiteral(" t ON t.No=2 AND h.CluCode=t.CluCode;"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET CluNStat=CASE t.CluStat WHEN 16 THEN 'охр.' WHEN 32 THEN 'приост.' WHEN 48 THEN 'расторгн.' ELSE 'предв.' END,"
                         " ObjCode=k.ObjCode, Phone=k.Phone, Post=k.Post FROM EngObjClu k WHERE t.No<>1 AND k.CluKey=t.CluCode;"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET Kind=o.Kind, ObjName=CASE WHEN o.Kind=2 THEN '' ELSE left(o.Name,60) END, OwnCode=o.OwnCode, StrCode=o.StrCode,"
                         " BldNum=o.BldNum, AprNum=o.AprNum, StrName=(SELECT r.name FROM reference r WHERE r.code=o.StrCode),"
                         " OwnName=(SELECT r.Name FROM AllRef r WHERE r.CodeSpr=CASE WHEN o.Kind=2 THEN 2 ELSE 1 END AND r.Code=o.OwnCode)"
                         " FROM EngObj o WHERE o.ObjKey=t.ObjCode;"),
      // The pair's cross-connection: the one found for the holding, else the pair's first.
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET LPair=c.LPair, LRow=c.LRow, LFrame=c.LFrame, LPCode=c.LPCode, SPair=c.SPair, SRow=c.SRow, SFrame=c.SFrame,"
                         " SPCode=c.SPCode, FlgErr=c.FlgErr, FlgRez=c.FlgRez, AprCode=c.AprCode, AtsCode=c.AtsCode FROM EngCross c"
                         " WHERE c.CrsKey=COALESCE(NULLIF(t.CrsCode,0), (SELECT min(c2.CrsKey) FROM EngCross c2 WHERE ") +
          SamePair("c2", "t") + QStringLiteral("));"),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET CrsNStat='Резерв.' WHERE COALESCE(CrsCode,0)<>0 AND COALESCE(FlgRez,0)<>0;"),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET CrsNStat='Испорч.' WHERE COALESCE(CrsCode,0)<>0 AND COALESCE(FlgErr,0)<>0;"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET PswName=(SELECT r.name FROM reference r WHERE r.code=t.PswCode),"
                         " LpName=(SELECT r.name FROM reference r WHERE r.code=t.LPCode), LsName=(SELECT r.name FROM reference r WHERE r.code=t.SPCode),"
                         " AtsName=(SELECT r.name FROM reference r WHERE r.code=t.AtsCode),"
                         " AprName=(SELECT n.name FROM Nomenclature n WHERE n.KeyNom=t.AprCode);")};
}

TgridCrsHst::TgridCrsHst(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("gridCrsHst"));
  setWindowTitle(U("История ключа"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  // tmp_crsh has no CrsKey column; BuildQuery supplies it as another name for CrsCode.
  KeyFields = QStringLiteral("CrsKey");
  SetStoreColumns(true);
  // BegDate comes last, so the lines of one key follow each other by date.
  DefaultOrder = QStringLiteral("Clue,PswName,BegDate");
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltClue = CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("c.Clue"), QString(), U("Ключ"), QStringLiteral("FltClue"),
                           at());
  // The alias c exists only in the build statements, so the two key fields stay out of the final
  // WHERE clause.
  FltClue->ToSQL = false;
  FltPswCode = AddFltSelect(flt, nullptr, at(), QStringLiteral("FltPswCode"), U("Позывной"), QString(), QStringLiteral("c.PswCode"),
                            kCallSignRef, false);
  FltPswCode->ToSQL = false;
  BtnSrb = AddButton("BtnSrb", U("Сработки"), U("Ложные сработки"), 0);
  connect(BtnSrb, &QAction::triggered, this, [this] { RunCommand([this] { RunAlarmTriggers(); }); });
  // A line with CluCode 0 is a bare cross-connection without a contract state and is drawn
  // plainly. For the others the mask drops the low four bits: CluStat 35 is drawn as 32.
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      if (Rec.FieldByName(QStringLiteral("CluCode"))->AsInteger() == 0) G->DefaultDrawCell(P, {Col, Row}, R, S);
      else DrawContractStateCell(Rec.FieldByName(QStringLiteral("CluStat"))->AsInteger() & 240, G, P, R, S, {Col, Row});
    });
  };
  SetActions(MakeActionSet({actFilter, actSort}));
  CollectActions();
  resize(980, 420);
}

TgridCrsHst::~TgridCrsHst() = default;

// Both fields are switched on whatever the values, even for a call sign of 0. Nothing is reopened
// here; the values take effect at the next build.
void TgridCrsHst::SetKey(int Clue, int PswCode, const QString& PswName) {
  if (auto* clue = qobject_cast<TFltNumeric*>(FltClue)) {
    clue->SetMinValue(Clue);
    clue->SetMinOn(true);
    clue->SetIsOn(true);
  }
  if (auto* psw = qobject_cast<TFltSelect*>(FltPswCode)) {
    psw->SetValueWithText(Variant(PswCode), PswName);
    psw->SetIsOn(true);
  }
}

void TgridCrsHst::UpdateCommands() {
  TGridToolBar::UpdateCommands();
  for (QAction* a : {BtnAdd, BtnCopy, BtnChange, BtnView, BtnDelete, BtnRefresh}) a->setVisible(false);
  BtnSrb->setVisible(EngRightsInstance()->FalseAlarmsAbove(0));
  // The command works on the current row, so an empty or closed list leaves it disabled.
  BtnSrb->setEnabled(IsDataSetActive() && GetRecordCount() > 0);
}

void TgridCrsHst::GetColumns(QStringList& List) {
  List.clear();
  List << U("Ключ;Clue;3") << U("Позывной;PswName;10") << U("Сост.кл.;CrsNStat;8") << U("Статус;CluNStat;10") << U("С;BegDate;8")
       << U("Объект;ObjName;30") << U("Собственник;OwnName;30") << U("Улица;StrName;30") << U("Дом;BldNum;3") << U("Кв.;AprNum;3")
       << U("Телефон;Phone;10") << U("Шкафные данные;Post;15") << U("ЛПара;LPair;4") << U("ЛРяд;LRow;3") << U("ЛРамка;LFrame;3")
       << U("ЛСтойка;LPName;10") << U("СПара;SPair;4") << U("СРяд;SRow;3") << U("СРамка;SFrame;3") << U("ССтойка;LSName;10")
       << U("Оконечн.устройство;AprName;10") << U("АТС;AtsName;10") << U("Комментарий;Comm;10");
}

void TgridCrsHst::BuildQuery() {
  TGridCustomDataSet::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT t.*, t.CrsCode AS CrsKey FROM ") + kTmp + QStringLiteral(" t"), where, order});
}

void TgridCrsHst::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QTmp->Close();
    // An empty condition gathers the history of all keys.
    RunQueryLines(QTmp.get(), false, KeyHistoryStatements(OnItemsCondition({FltClue, FltPswCode})));
    TGridToolBar::PrepareQuery();
    // Opened through the base class, since the table is already filled and needs no second build.
    TGridToolBar::SetQueryActive(true);
  });
}

void TgridCrsHst::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TgridCrsHst::AfterReopen() {
  TGridToolBar::AfterReopen();
  QString clue, psw;
  // A part whose field is off stays blank in the title. The cast drops any decimals of the numeric
  // filter value, so key 15 shows as 15.
  if (auto* c = qobject_cast<TFltNumeric*>(FltClue); c && c->GetIsOn() && c->MinOn()) clue = QString::number(qint64(c->MinValue()));
  if (auto* p = qobject_cast<TFltSelect*>(FltPswCode); p && p->GetIsOn()) psw = p->GetValueText(0);
  setWindowTitle(U("История: ключ ") + clue + U(" позывной ") + psw);
}

void TgridCrsHst::RunAlarmTriggers() {
  TDataSet* ds = GetDataSet();
  // Without a current row there is no object or key to pass on.
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  ShowAlarmTriggers(ds->FieldByName(QStringLiteral("ObjCode"))->AsInteger(), ds->FieldByName(QStringLiteral("Clue"))->AsInteger(),
                    ds->FieldByName(QStringLiteral("Kind"))->AsInteger(), 0, ds->FieldByName(QStringLiteral("PswCode"))->AsInteger(), this);
}
