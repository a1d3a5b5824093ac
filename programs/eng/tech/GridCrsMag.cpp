/*
 * Builds the cross-connection journal in a temporary table and shows it as a sortable, filterable
 * list. The constructor makes two sorts of filters: date, key and call sign steer FillStatements
 * while it fills the table, and the others become the WHERE that BuildQuery puts on the finished
 * table. PrepareQuery hands the table name and the fill batch to BuildAndOpen. The table name and
 * its column names are the link between the batch, the filters, the sort list and the columns, so
 * a column renamed in one place must be renamed in the rest.
 */
#include "GridCrsMag.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngObjSql.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "NomOps.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QMenuBar>

namespace {

// Shared by the fill batch, the final SELECT and BuildAndOpen, which must all mean the same table.
const QString kTmp = QStringLiteral("tmp_CrsMag");

QString U8(const char* s) { return QString::fromUtf8(s); }

// Builds a column description as title, field and width parted by semicolons: Col("Ключ", "Clue",
// 5) gives "Ключ;Clue;5". A title or field must therefore hold no semicolon of its own.
QString Col(const char* Title, const char* Field, int Width) {
  return U8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// A pair's group: its number, row, frame and rack, compared on the finished table.
void AddPairGroup(TDBFlt* Flt, const char* Name, const char* Title, const char* Pair, const char* Row, const char* Frame, const char* Rack) {
  // The group itself has no field, so it passes empty field and table names; its four children
  // carry the conditions. Their names grow from Name: "FltLPair" gives FltLPairPair, FltLPairRow,
  // FltLPairFrame and FltLPairRack, which keeps the line and station groups apart.
  auto* g = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, QString(), QString(), U8(Title), QLatin1String(Name),
                                                  FltFieldCount(Flt, nullptr)));
  g->Visible = true;
  // A position far beyond the group's four fields, passed for each of them instead of a count.
  constexpr int kEnd = 1000;
  CreateFltField(QStringLiteral("TFltInteger"), Flt, g, QLatin1String(Pair), QStringLiteral("Tmp"), QStringLiteral("Номер"),
                 QLatin1String(Name) + QStringLiteral("Pair"), kEnd);
  AddFltString(Flt, g, kEnd, QLatin1String(Name) + QStringLiteral("Row"), QStringLiteral("Ряд"), QStringLiteral("Tmp"), QLatin1String(Row),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  CreateFltField(QStringLiteral("TFltInteger"), Flt, g, QLatin1String(Frame), QStringLiteral("Tmp"), QStringLiteral("Рамка"),
                 QLatin1String(Name) + QStringLiteral("Frame"), kEnd);
  // The rack is chosen from a reference and compared by its code (LPCode or SPCode), not by the
  // name shown in the list.
  AddFltSelect(Flt, g, kEnd, QLatin1String(Name) + QStringLiteral("Rack"), QStringLiteral("Стойка"), QStringLiteral("Tmp"), QLatin1String(Rack),
               kRackRef, false);
}

}  // namespace

// Sets up the filters, the totals command and the row colouring. Filters bound to "Tmp" name the
// alias that BuildQuery gives the temporary table, so they have a meaning only in that final
// SELECT.
TGridCrsMag::TGridCrsMag(QWidget* Parent) : TGridWorkTable(Parent) {
  setObjectName(QStringLiteral("GridCrsMag"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // Both queries take one database name because a temporary table can be seen only from the
  // session that created it.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  // The identity column of the temporary table is the row key. CluCode would not do: it repeats
  // when a key belongs to several agreements and is null on a cross-connection without a key.
  KeyFields = QStringLiteral("CrsKey");
  DefaultOrder = QStringLiteral("Tmp.Clue, Tmp.PswName");
  DesignCaption = QStringLiteral("Журнал кроссировки");
  setWindowTitle(DesignCaption);

  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  // Counts the fields anew at each call, so every filter is added after those already created.
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  FltDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QString(), QString(),
                                                        QStringLiteral("Дата"), QStringLiteral("FltDate"), end()));
  // The date starts as today and switched on. Switching it off also means today, as JournalDate
  // shows.
  FltDate->SetMinValue(TDateTime::Today().Value());
  FltDate->SetIsOn(true);
  // The field is given without a table on purpose: the same condition is used in FillStatements
  // against EngObjClu and against EngCross, and both have a Clue column. The call sign filter
  // below works the same way with PswCode.
  FltClue = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Clue"), QString(), QStringLiteral("Ключ"),
                           QStringLiteral("FltClue"), end());
  FltPswCode = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPswCode"), QStringLiteral("Позывной"), QString(), QStringLiteral("PswCode"),
                            kCallSignRef, false);
  // The date, key and call sign shape the build; the rest sift the finished table.
  for (TFltField* f : std::initializer_list<TFltField*>{FltDate, FltClue, FltPswCode}) f->ToSQL = false;
  AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"), QStringLiteral("Tmp"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  // The owner filter comes from a hook that may be unset; the journal then simply has no such
  // filter. It needs both the owner's code and the object's kind, which the batch copies from
  // EngObj.
  if (EngObjHooks::AddOwnerFilter) EngObjHooks::AddOwnerFilter(flt, end(), QStringLiteral("Tmp.OwnCode"), QStringLiteral("Tmp.kind"));
  AddFltString(flt, nullptr, end(), QStringLiteral("FltTcoName"), QStringLiteral("Объект"), QStringLiteral("Tmp"), QStringLiteral("TcoName"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddPairGroup(flt, "FltLPair", "Линейная пара", "LPair", "LRow", "LFrame", "LPCode");
  AddPairGroup(flt, "FltSPair", "Станционная пара", "SPair", "SRow", "SFrame", "SPCode");
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltAprCode"), QStringLiteral("Оконечн.устройство"), QStringLiteral("Tmp"),
               QStringLiteral("AprCode"), kDeviceNomRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltAtsCode"), QStringLiteral("АТС"), QStringLiteral("Tmp"), QStringLiteral("AtsCode"), kAtsRef,
               false);
  CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("FlgErr"), QStringLiteral("Tmp"), QStringLiteral("Неисправные"),
                 QStringLiteral("FltFlgErr"), end());
  CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("FlgRez"), QStringLiteral("Tmp"), QStringLiteral("Зарезервированные"),
                 QStringLiteral("FltFlgRez"), end());

  nTotals = MenuBar->addAction(QStringLiteral("Итого"));
  nTotals->setObjectName(QStringLiteral("nTotals"));
  connect(nTotals, &QAction::triggered, this, [this] { RunCommand([this] { ShowMessage(TotalsText()); }); });

  // Colours a row by the state of its key. Rows with no CluCode, the cross-connections that no key
  // holds, have no state and are drawn in the default way. The mask 48 keeps the bits 16 and 32,
  // so the result is 0, 16, 32 or 48, the values that the batch turns into status words.
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawListRowCell(G, {Col, Row}, P, R, S, [&](TDataSet& Rec) {
      TField* key = Rec.FindField(QStringLiteral("CluCode"));
      if (!key || key->IsNull()) G->DefaultDrawCell(P, {Col, Row}, R, S);
      else DrawContractStateCell(Rec.FieldByName(QStringLiteral("CluStat"))->AsInteger() & 48, G, P, R, S, {Col, Row});
    });
  };
  CollectActions();
  SetActions(MakeActionSet({actFilter, actSort}));
  AskFilter = true;
}

TGridCrsMag::~TGridCrsMag() = default;

// The date the journal is built for: the filter's value when it is on, otherwise today. FltDate
// keeps its date in MinValue.
TDateTime TGridCrsMag::JournalDate() const { return FltDate->GetIsOn() ? TDateTime(FltDate->MinValue()) : TDateTime::Today(); }

// The fields named here must exist in the temporary table that FillStatements creates. LPName and
// LSName are the rack names looked up from LPCode and SPCode, so LSName belongs to the station
// pair in spite of its first letter.
void TGridCrsMag::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Ключ", "Clue", 5) << Col("Позывной", "PswName", 10) << Col("Н", "StrErr", 2) << Col("Р", "StrRez", 2) << Col("Статус", "CluNStat", 10)
       << Col("С", "BegDate", 10) << AgrNumColumn(QStringLiteral("AgrNum"), 11) << Col("От", "AgrDate", 10)
       << ObjectColumn(QStringLiteral("TcoName"), 30) << Col("Собственник", "OwnName", 30);
  AddAddressColumns(List, QStringLiteral("StrName"));
  List << Col("Телефон", "Phone", 10) << Col("Шкафные данные", "Post", 15) << Col("ЛПара", "LPair", 4) << Col("ЛРяд", "LRow", 3)
       << Col("ЛРамка", "LFrame", 3) << Col("ЛСтойка", "LPName", 10) << Col("СПара", "SPair", 4) << Col("СРяд", "SRow", 3)
       << Col("СРамка", "SFrame", 3) << Col("ССтойка", "LSName", 10) << Col("Оконечн.устройство", "AprName", 10) << Col("АТС", "AtsName", 10)
       << Col("Комментарий", "Comm", 10);
}

// Each entry is a caption and the expression to sort by, parted by a semicolon. The expressions
// use the alias Tmp, because GetOrderByClause supplies the ORDER BY for the SELECT in BuildQuery.
void TGridCrsMag::GetDefaultSortFields(QStringList& List) {
  List.clear();
  List << QStringLiteral("Ключ;Tmp.Clue") << QStringLiteral("Позывной;Tmp.PswName") << QStringLiteral("№ договора;Tmp.AgrNum")
       << QStringLiteral("От;Tmp.AgrDate") << QStringLiteral("Объект;Tmp.TcoName") << QStringLiteral("Статус;Tmp.CluNStat")
       << QStringLiteral("С;Tmp.BegDate") << QStringLiteral("Собственник;Tmp.OwnName") << QStringLiteral("Улица;Tmp.StrName")
       << QStringLiteral("Дом;Tmp.BldNum") << QStringLiteral("Оконечн.устройство;Tmp.AprName") << QStringLiteral("АТС;Tmp.AtsName");
}

// Returns the statements in the order they must run, since each works on what the former ones
// left. The column No marks where a row came from: 1 is a key with no history by the date, 2 a key
// with its latest history row, 3 a key paired with an agreement, 4 a cross-connection that no row
// holds. Rows of a later stage replace those of the earlier one for the same key, so a key is not
// listed under two stages.
QStringList TGridCrsMag::FillStatements() {
  const QString t = kTmp;
  // "On or before the date": the whole day of the date counts.
  const QString next = SqlDayAfterLiteral(JournalDate());
  // Each part begins with AND because it is added to a WHERE that already has a condition. It goes
  // into the first insert and into the insert of keyless cross-connections, so a chosen key or
  // call sign narrows both sources.
  QString keyCond;
  if (FltClue->GetIsOn()) keyCond += QStringLiteral(" AND ") + FltClue->GetSql();
  if (FltPswCode->GetIsOn()) keyCond += QStringLiteral(" AND ") + FltPswCode->GetSql();
  // The columns carried over to the agreement rows. The SELECT that feeds them lists the same
  // names with the prefix r in the same order; a column added here must be added there at the same
  // place.
  const QString copied = QStringLiteral("PswCode, Clue, CluCode, BegDate, CluStat, Comm, ObjCode, Phone, Post, CluNStat");
  // With the date 10 March, comparisons run below 11 March, so history written at 15:00 on the
  // 10th counts. If two history rows share the latest time, the larger HstKey wins. A key whose
  // latest state is 48 is deleted before the search for unheld cross-connections; that is why its
  // pair can return as a row with No 4. IS NOT DISTINCT FROM lets an empty call sign or key match
  // another empty one, which plain equality would not. Of several cross-connections with the same
  // call sign and key, the smallest CrsKey supplies the pairs.
  return {
      QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + t +
          QStringLiteral(" (CrsKey INT GENERATED BY DEFAULT AS IDENTITY, No INT, PswCode INT, Clue INT, CluCode INT, ObjCode INT, Phone VARCHAR(30),"
                         " Post VARCHAR(90), Comm VARCHAR(255), BegDate TIMESTAMP(0), HstCode INT, CluStat INT, CluNStat VARCHAR(10),"
                         " AgrHdrCode INT, AgrNum VARCHAR(30), AgrDate TIMESTAMP(0), TcoName VARCHAR(60), Kind SMALLINT, OwnCode INT,"
                         " StrCode INT, OwnName VARCHAR(150), StrName VARCHAR(100), BldNum VARCHAR(15), AprNum VARCHAR(15), CrsCode INT,"
                         " ATSCode INT, LPair INT, LRow VARCHAR(2), LFrame INT, LPCode INT, SPair INT, SFrame INT, SRow VARCHAR(2), SPCode INT,"
                         " FlgErr SMALLINT, FlgRez SMALLINT, StrErr VARCHAR(1), StrRez VARCHAR(1), AprCode INT, PswName VARCHAR(30),"
                         " LpName VARCHAR(30), LsName VARCHAR(30), AprName VARCHAR(30), AtsName VARCHAR(30));"),
      // Keys begun by the date.
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (No, CluCode) SELECT 1, CluKey FROM EngObjClu WHERE COALESCE(BegDate,'1899-12-30')<") +
          next + keyCond + QLatin1Char(';'),
      // Their latest history rows by the date.
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (No, CluCode, BegDate) SELECT 2, r.CluCode, max(h.HstDate) FROM ") + t +
          QStringLiteral(" r JOIN EngHst h ON h.CluCode=r.CluCode AND h.HstDate<") + next + QStringLiteral(" WHERE r.No=1 GROUP BY r.CluCode;"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET HstCode=(SELECT max(h.HstKey) FROM EngHst h WHERE h.CluCode=t.CluCode AND h.HstDate=t.BegDate)") +
          QStringLiteral(" WHERE No=2;"),
      QStringLiteral("DELETE FROM ") + t + QStringLiteral(" r WHERE r.No=1 AND EXISTS (SELECT 1 FROM ") + t +
          QStringLiteral(" x WHERE x.No=2 AND x.CluCode=r.CluCode);"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET CluStat=h.CluStat, Comm=h.Comm FROM EngHst h WHERE t.No=2 AND h.HstKey=t.HstCode;"),
      // A removed key is out; a cross-connection of its call sign and key comes back keyless.
      QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE No=2 AND CluStat=48;"),
      QStringLiteral("UPDATE ") + t +
          QStringLiteral(" SET CluNStat=CASE COALESCE(CluStat,0) WHEN 16 THEN 'на охр.' WHEN 32 THEN 'приост.' WHEN 48 THEN 'расторгн.'"
                         " ELSE 'предв.' END;"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET BegDate=c.BegDate, Comm=c.Comm FROM EngObjClu c WHERE t.No=1 AND c.CluKey=t.CluCode;"),
      QStringLiteral("UPDATE ") + t +
          QStringLiteral(" t SET PswCode=c.PswCode, Clue=c.Clue, ObjCode=c.ObjCode, Phone=c.Phone, Post=c.Post FROM EngObjClu c"
                         " WHERE c.CluKey=t.CluCode;"),
      // One row per key and agreement of the guard kinds linked to it.
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (No, AgrHdrCode, ") + copied + QStringLiteral(") SELECT DISTINCT 3, l.AgrCode, ") +
          QStringLiteral("r.PswCode, r.Clue, r.CluCode, r.BegDate, r.CluStat, r.Comm, r.ObjCode, r.Phone, r.Post, r.CluNStat FROM ") + t +
          QStringLiteral(" r JOIN EngObjCluMns m ON m.EngCluCode=r.CluCode JOIN AgrObjLst l ON l.LstKey=m.AgrObjLstCode WHERE r.No IN (1,2);"),
      QStringLiteral("DELETE FROM ") + t + QStringLiteral(" r WHERE r.No IN (1,2) AND EXISTS (SELECT 1 FROM ") + t +
          QStringLiteral(" x WHERE x.No=3 AND x.CluCode=r.CluCode);"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET AgrNum=h.AgrNum, AgrDate=h.SgnDate FROM AgrHdr h WHERE h.AgrKey=t.AgrHdrCode;"),
      QStringLiteral("UPDATE ") + t +
          QStringLiteral(" t SET Kind=o.Kind, TcoName=CASE WHEN o.Kind=2 THEN '' ELSE o.Name END, OwnCode=o.OwnCode, StrCode=o.StrCode,"
                         " BldNum=o.BldNum, AprNum=o.AprNum FROM EngObj o WHERE o.ObjKey=t.ObjCode;"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET StrName=left(s.name,100) FROM reference s WHERE s.code=t.StrCode;"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET OwnName=left(") + OwnerNameExpr(QStringLiteral("t")) + QStringLiteral(",150);"),
      // Cross-connections that no row holds yet.
      QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (No, PswCode, Clue, Comm) SELECT 4, c.PswCode, c.Clue, c.Comm FROM EngCross c WHERE NOT EXISTS") +
          QStringLiteral(" (SELECT 1 FROM ") + t + QStringLiteral(" x WHERE x.PswCode IS NOT DISTINCT FROM c.PswCode AND x.Clue IS NOT DISTINCT FROM c.Clue)") +
          keyCond + QLatin1Char(';'),
      QStringLiteral("DELETE FROM ") + t + QStringLiteral(" r WHERE r.No=4 AND EXISTS (SELECT 1 FROM ") + t +
          QStringLiteral(" x WHERE x.No=4 AND x.PswCode IS NOT DISTINCT FROM r.PswCode AND x.Clue IS NOT DISTINCT FROM r.Clue AND x.CrsKey<r.CrsKey);"),
      QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET CrsCode=(SELECT min(c.CrsKey) FROM EngCross c WHERE c.PswCode IS NOT DISTINCT FROM t.PswCode") +
          QStringLiteral(" AND c.Clue IS NOT DISTINCT FROM t.Clue);"),
      QStringLiteral("UPDATE ") + t +
          QStringLiteral(" t SET LPair=c.LPair, LRow=c.LRow, LFrame=c.LFrame, LPCode=c.LPCode, SPair=c.SPair, SFrame=c.SFrame, SRow=c.SRow,"
                         " SPCode=c.SPCode, FlgErr=c.FlgErr, FlgRez=c.FlgRez, AprCode=c.AprCode, ATSCode=c.AtsCode,"
                         " StrRez=CASE WHEN COALESCE(c.FlgRez,0)<>0 THEN '*' END, StrErr=CASE WHEN COALESCE(c.FlgErr,0)<>0 THEN '*' END"
                         " FROM EngCross c WHERE c.CrsKey=t.CrsCode;"),
      QStringLiteral("UPDATE ") + t +
          QStringLiteral(" t SET PswName=left((SELECT r.name FROM reference r WHERE r.code=t.PswCode),30),"
                         " LpName=left((SELECT r.name FROM reference r WHERE r.code=t.LPCode),30),"
                         " LsName=left((SELECT r.name FROM reference r WHERE r.code=t.SPCode),30),"
                         " AtsName=left((SELECT r.name FROM reference r WHERE r.code=t.ATSCode),30),"
                         " AprName=left((SELECT n.name FROM Nomenclature n WHERE n.keyNom=t.AprCode),30);")};
}

// Replaces whatever SQL the base left with a plain SELECT over the finished table. The filters and
// the sort order act here, after the batch, so they can use computed columns such as AprName or
// StrName.
void TGridCrsMag::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // May be empty when no filter is on; the word WHERE is then left out too.
  const QString cond = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.* FROM ") + kTmp + QStringLiteral(" Tmp") +
                             (cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond),
                         order});
}

// The batch is passed as a function, so the statements are put together from the filter values at
// the moment it is called.
void TGridCrsMag::PrepareQuery() {
  BuildAndOpen(kTmp, [this] { return FillStatements(); });
}

// Counts by walking the open data set, so the figures follow the filters in force. Rows are
// counted, not keys: a key linked to two agreements adds two to the total and two to the keys in
// use. With no open data set the text is still returned, with five zeros.
QString TGridCrsMag::TotalsText() {
  int all = 0, keyed = 0, faulty = 0, reserved = 0, prelim = 0;
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active()) {
    // The walk moves the current row of the list itself, so the place is remembered and restored
    // afterwards.
    const TBookmark keep = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      ++all;
      // CluCode is null only on rows taken from a cross-connection without a key.
      if (!ds->FieldByName(QStringLiteral("CluCode"))->IsNull()) ++keyed;
      if (ds->FieldByName(QStringLiteral("StrErr"))->AsString() == QLatin1String("*")) ++faulty;
      if (ds->FieldByName(QStringLiteral("StrRez"))->AsString() == QLatin1String("*")) ++reserved;
      // Compares the status word written by the batch, so the two spellings must stay equal.
      // Keyless rows are inserted after that word is set and have none, hence they are not counted
      // as preliminary.
      if (ds->FieldByName(QStringLiteral("CluNStat"))->AsString() == QStringLiteral("предв.")) ++prelim;
    }
    if (!keep.isEmpty()) ds->GotoBookmark(keep);
  }
  return QStringLiteral("Общее количество: %1\nЗадействованных: %2\nНеисправных: %3\nЗарезервированных: %4\nПредварительных: %5")
      .arg(all)
      .arg(keyed)
      .arg(faulty)
      .arg(reserved)
      .arg(prelim);
}

void TGridCrsMag::DoShow() {
  TGridTools::DoShow();
  SetListSubType(this, 0);
}
