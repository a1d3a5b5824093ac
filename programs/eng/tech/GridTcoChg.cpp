/*
 * Shows state operations from a temporary table instead of reading EngHst directly. An opening
 * goes through PrepareQuery, which runs the FillStatements batch on QTmp and opens the list with
 * the select of BuildQuery; the tables are dropped afterwards. The filter acts at fill time on the
 * aliases Tho and Tco, while the select sees just the copied columns under Tmp. A new history or
 * object column therefore has to go into the table, the insert and the select.
 */
#include "GridTcoChg.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "EngObjSql.h"
#include "EngStates.h"
#include "Firm.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kTmp = QStringLiteral("tmp_TcoHst");

QString U8(const char* s) { return QString::fromUtf8(s); }

QString Col(const char* Title, const char* Field, int Width) {
  return U8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

TGridTcoChg::TGridTcoChg(QWidget* Parent) : TGridWorkTable(Parent) {
  setObjectName(QStringLiteral("GridTcoChg"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only in the session that created it, so the query that fills it
  // and the one that reads it must use the same database connection.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("HstKey");
  // HstKey comes last to give operations of one object at the same moment a steady order.
  DefaultOrder = QStringLiteral("OwnName,Tmp.TcoName,Tmp.HstDate,Tmp.HstKey");
  DesignCaption = QStringLiteral("Изменение состояний объектов");
  setWindowTitle(DesignCaption);

  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = DesignCaption;
  const auto end = [flt](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  const auto make = [&](const char* Class, TFltField* In, const QString& Field, const QString& Prefix, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, In, Field, Prefix, U8(Title), QLatin1String(Name), end(In));
  };
  const QString tco = QStringLiteral("Tco");
  FltHstDate = static_cast<TFltDate*>(make("TFltDate", nullptr, QStringLiteral("HstDate"), QStringLiteral("Tho"), "За период", "FltHstDate"));
  FltOper = static_cast<TFltBits*>(make("TFltBits", nullptr, QStringLiteral("Oper"), QStringLiteral("Tho"), "Операция", "FltOper"));
  const QStringList opers{QStringLiteral("Взятие под охрану;0"), QStringLiteral("Возобновление охраны;1"),
                          QStringLiteral("Приостановка охраны;2"), QStringLiteral("Снятие;3")};
  FltOper->SetChoiceList(&opers);
  // The first choice, taking under guard, is ticked from the start.
  FltOper->SetItemChecked(0, true);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltCauCode"), QStringLiteral("Причина"), QString(), QStringLiteral("Tho.CauCode"),
               kCauseRef, false);
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Объект"), tco, QStringLiteral("Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltOwner = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltOwner"), QStringLiteral("Собственник..."), QString(),
                          QStringLiteral("Tco.OwnCode"), kFirmRef, false);
  // Owner codes are read per list, so the kind of the object has to accompany the code; BuildQuery
  // resolves the owner's name by the same pair.
  FltOwner->FldSprNum = QStringLiteral("Tco.kind");
  auto* agr = AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"), QStringLiteral("AgrHdr"),
                           QStringLiteral("AgrNum"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  // Applied to the work table by the contracts' links, not as a condition of the history.
  agr->ToSQL = false;
  make("TFltDate", nullptr, QStringLiteral("BegDate"), tco, "Нач.обсл.", "FltBegDate");
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Tco.PcnCode"), kPcnRef, false);
  // Filters objects through a related table: EngObjPrp.objcode is matched with Tco.ObjKey, and the
  // property field nested below supplies the condition on PrpCode.
  auto* prp = static_cast<TFltLook*>(make("TFltLook", nullptr, QString(), QString(), "Код по свойствам", "FltPrp"));
  prp->Visible = true;
  prp->FieldName = QStringLiteral("ObjKey");
  prp->SetPrefix(tco);
  prp->RelTab = QStringLiteral("EngObjPrp");
  prp->RelFld = QStringLiteral("objcode");
  prp->SelectInJoin = false;
  AddFltSelect(flt, prp, end(prp), QStringLiteral("FltPrpCode"), QStringLiteral("Свойства объекта"), QString(), QStringLiteral("PrpCode"),
               kDeptPropertyRef, false);
  // The hook is optional; while it is not set, the list simply has no address filter.
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), tco);

  CollectActions();
  SetActions(MakeActionSet({actFilter, actSort}));
  AskFilter = true;
}

TGridTcoChg::~TGridTcoChg() = default;

void TGridTcoChg::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Код", "HstKey", 6) << Col("№ договора", "AgrNum", 11) << Col("Объект", "TcoName", 30) << Col("Дата", "HstDate", 10)
       << Col("Операция", "ThoOperName", 15) << Col("Причина", "CauName", 20) << Col("Собственник", "OwnName", 30)
       << Col("Комментарий", "Comm", 30);
}

void TGridTcoChg::GetDefaultSortFields(QStringList& List) {
  List.clear();
  List << QStringLiteral("Собственник;OwnName") << QStringLiteral("Объект;Tmp.TcoName")
       << QStringLiteral("Дата;Tmp.HstDate") << QStringLiteral("Операция;Tmp.ThoOper") << QStringLiteral("Код;Tmp.HstKey")
       << QStringLiteral("Причина;CauName") << QStringLiteral("Комментарий;Tmp.Comm");
}

// The order of the batch matters: the table is filled first, then cut down to the objects of the
// filtered contract, and after that the contract numbers are collected for the objects left. The
// outer join keeps an operation whose object is not found, as long as no condition on Tco is
// active. The name is cut to 60 characters because a longer one would make the insert into
// VARCHAR(60) fail.
QStringList TGridTcoChg::FillStatements() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  // May be empty when no field is on; the key condition added next makes sure that the WHERE of
  // the insert has something to stand on.
  QString cond = flt->GetSqlWhere();
  // Operations on keys belong to the keys' own history.
  AppendAndCond(cond, QStringLiteral("COALESCE(Tho.CluCode,0)=0"));
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (HstKey INT, HstDate TIMESTAMP(0), Comm VARCHAR(255), CauCode INT, ThoOper INT, TcoCode INT,"
                         " TcoName VARCHAR(60), TcoKind INT, TcoOwnCode INT);"),
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (HstKey, HstDate, Comm, CauCode, ThoOper, TcoCode, TcoKind, TcoOwnCode, TcoName)"
                         " SELECT Tho.HstKey, Tho.HstDate, Tho.Comm, Tho.CauCode, Tho.Oper, Tco.ObjKey, Tco.Kind, Tco.OwnCode, LEFT(Tco.Name,60)"
                         " FROM EngHst Tho LEFT OUTER JOIN EngObj Tco ON Tco.ObjKey=Tho.ObjCode WHERE ") +
          cond + QLatin1Char(';')};
  QStringList more;
  if (KeepObjectsOfAgreementFilter(more, true, kTmp, flt, QStringLiteral("TcoCode"))) sql << more;
  CollectObjectAgreements(more, true, kTmp, QStringLiteral("TcoCode"));
  sql << more;
  return sql;
}

// Cause code 0 means no cause and is kept from matching a reference row. The owner's name is
// looked up in list 1 or 2 according to TcoKind, and another kind gives an empty name. Filter
// conditions must not be repeated here, since Tho and Tco do not exist in this select.
void TGridTcoChg::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Tmp.HstKey, Tmp.HstDate, Tmp.Comm, Tmp.ThoOper, COALESCE(") + EngOperNameSql(QStringLiteral("Tmp.ThoOper")) +
           QStringLiteral(",'') AS ThoOperName, Tmp.TcoCode, Tmp.TcoName, Cau.Name AS CauName,"
                          " (CASE Tmp.TcoKind WHEN 2 THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=2 AND r.Code=Tmp.TcoOwnCode)"
                          " WHEN 1 THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=1 AND r.Code=Tmp.TcoOwnCode) ELSE '' END) AS OwnName,"
                          " Agh.AgrNum FROM ") +
           kTmp + QStringLiteral(" Tmp LEFT OUTER JOIN reference Cau ON Cau.code=Tmp.CauCode AND Tmp.CauCode<>0 ") +
           ObjectAgreementsJoin(QStringLiteral("Tmp.TcoCode")),
       order});
}

// The three tables are nested, the work table innermost, so the contract tables still exist while
// the list is opened. If the build throws, the caption keeps its former text.
void TGridTcoChg::PrepareQuery() {
  // The contract numbers' tables go with the work table, whatever the build's end.
  RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghSrc"), [this] {
    RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghDst"), [this] {
      BuildAndOpen(kTmp, [this] { return FillStatements(); });
    });
  });
  UpdateCaption();
}

// Joins the object kind and the period: with the owner field off it reads "Объекты и квартиры",
// otherwise the chosen owner list decides between flats and objects. A disabled bound is passed as
// 0.
void TGridTcoChg::UpdateCaption() {
  QString text = QStringLiteral("Изменение состояний объектов. ");
  if (!FltOwner->GetIsOn()) text += QStringLiteral("Объекты и квартиры ");
  else text += FltOwner->SprNum() == kFlatRef ? QStringLiteral("Квартиры ") : QStringLiteral("Объекты ");
  text += QStringLiteral("на ") + PeriodText(false, TDateTime(FltHstDate->MinOn() ? FltHstDate->MinValue() : 0),
                                              TDateTime(FltHstDate->MaxOn() ? FltHstDate->MaxValue() : 0));
  setWindowTitle(text);
}

void TGridTcoChg::DoShow() {
  TGridTools::DoShow();
  SetListSubType(this, 0);
}
