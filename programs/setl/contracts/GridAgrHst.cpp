/*
 * Shows the change history of guard contracts in two list windows, one row per contract step or
 * per object in a step. Opening a list fills a temporary table with set-based statements and then
 * selects from that table. Filter conditions on the source tables go into the INSERT, while those
 * on values settled later by UPDATEs go into the outer SELECT. Control runs from SetQueryActive
 * through PrepareQuery to the build, whose callback runs FillStatements and then opens the list.
 * Both windows are reached through openers registered while the program's static objects are
 * initialized.
 */
#include "GridAgrHst.h"

#include "AgrFilters.h"
#include "AgrRecords.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "RefRegList.h"
#include "DBFlt.h"
#include "Employee.h"
#include "Firm.h"
#include "Flat.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormAgo.h"
#include "FormAgrHead.h"
#include "SetlOpeners.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>

namespace {

// These names go to the build, the fill statements and the outer SELECT alike, so they must stay
// the same in all three. CREATE TEMP TABLE is written without IF NOT EXISTS and fails if the
// session still holds a table of that name.
const QString kHst = QStringLiteral("tmp_tmphst");
const QString kSch = QStringLiteral("tmp_objsch");

// Packs a column as title, field and width: "Дата", "hsgndate" and 10 become "Дата;hsgndate;10". A
// semicolon inside the title would shift the parts after it.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// The position in Texts is the operation code, so reordering the array renames operations. There
// is no ELSE: a code outside 0 to 4, or NULL, gives NULL. The array reference in the signature
// makes the compiler insist on exactly five texts.
QString OperCase(const QString& Field, const char* const (&Texts)[5]) {
  QString s = QStringLiteral("CASE ") + Field;
  for (int i = 0; i < 5; ++i) s += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(SqlStrLiteral(QString::fromUtf8(Texts[i])));
  return s + QStringLiteral(" END");
}

// An item is "caption;code", and the code is what gets compared with Field. The cast is unchecked,
// so the class name string and the cast type must agree. The current field count as position puts
// the filter after those already made.
TFltBits* Bits(TDBFlt* Flt, const QString& Field, const char* Title, const char* Name, const QStringList& Items) {
  auto* f = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, nullptr, Field, QString(), QString::fromUtf8(Title),
                                                  QLatin1String(Name), FltFieldCount(Flt, nullptr)));
  f->SetChoiceList(&Items);
  return f;
}

TFltString* Text(TDBFlt* Flt, const char* Name, const char* Title, const QString& Field) {
  return AddFltString(Flt, nullptr, FltFieldCount(Flt, nullptr), QLatin1String(Name), QString::fromUtf8(Title), QString(), Field,
                      FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
}

// Executors are chosen several at a time where their reference can.
bool RefMulti(int Number) {
  // A reference number that is not found counts as single choice.
  const TCustomRef* ref = FindRefByNumber(Number);
  return ref && ref->SelectionTableSupport;
}

// Returns false without a window when the contract can't be read. The record lives on this stack
// frame, so the window must be done with it when ShowAgrHeadForm returns.
bool ShowContract(int Key, int Mode) {
  TAgrHRec rec;
  if (!rec.ReadByKey(Variant(std::int64_t(Key)))) return false;
  return ShowAgrHeadForm(Mode, &rec);
}

}  // namespace

// ---- changes of contracts ----

TGridAgrHst::TGridAgrHst(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridAgrHst"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only in the session that created it, so the filling query has to
  // work on the same database as the list.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("HstKey");
  SetStoreColumns(true);
  SetAutoSave(true);
  DefaultOrder = QStringLiteral("hsgndate");
  CreateFilterFields();
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
  // Comes after CreateFilterFields because SetKind passes over the type and owner filters while
  // they are null, and they would then miss their kind.
  SetKind(1);
}

// Defined where AmbQuery.h is included, since unique_ptr needs the complete TAmbQuery to delete
// it.
TGridAgrHst::~TGridAgrHst() = default;

// Fields prefixed h. or a. refer to the aliases of the INSERT in FillStatements, so renaming an
// alias there breaks the filter here. The unprefixed corname is a column of the temporary table.
void TGridAgrHst::CreateFilterFields() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр по изменениям договоров");
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("h.sgndate"), QString(), QStringLiteral("Период"),
                 QStringLiteral("Fltsqndate"), FltFieldCount(flt, nullptr));
  // The codes are the positions of the texts in FillStatements, so both lists must change
  // together.
  Bits(flt, QStringLiteral("h.oper"), "Тип изменения", "Fltoper",
       {QStringLiteral("Подписан;0"), QStringLiteral("Возобновлен;1"), QStringLiteral("Приостановлен;2"), QStringLiteral("Расторгнут;3"),
        QStringLiteral("Переподписан;4")});
  AddAgrCauseFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("h.CauCode"));
  Text(flt, "Fltcomm", "Комментарий к изменению", QStringLiteral("h.comm"));
  FltName = Text(flt, "FltName", "Наименование собственника", QStringLiteral("corname"));
  // The owner's name is in the list's table only: the outer query applies it.
  FltName->ToSQL = false;
  // An owner is identified by two columns, the reference and the code within it. The field is
  // hidden, yet SetKind still keeps its reference in step with the kind.
  FltOwner = AddAgrOwnerFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("a.CorCode"), QStringLiteral("a.CorSpr"));
  FltOwner->Visible = false;
  FltOwner->UsrVisible = false;
  FltType = AddAghTypeFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("a.TypeCode"));
  Text(flt, "Fltagrnum", "№ договора", QStringLiteral("a.agrnum"));
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRecCode"), QStringLiteral("Исполнитель"), QString(),
               QStringLiteral("a.RecCode"), kFirmRef, RefMulti(kFirmRef));
  AddEmployeeFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("a.InspectCode"), QStringLiteral("Инспектор"),
                    QStringLiteral("FltInspectCode"));
}

// Any value but 2 becomes 1, so 0 ("both" in the contract list) means legal entities here. The
// kind reaches the rows through GetWhere, which is why OpenList sets it before Execute.
void TGridAgrHst::SetKind(int Kind) {
  FKind = Kind == 2 ? 2 : 1;
  if (FltType) FltType->SetKind(FKind);
  // An owner chosen for the other kind would name a row of the other reference.
  if (const int ref = FKind == 1 ? kFirmRef : kFlatRef; FltOwner && FltOwner->SprNum() != ref) {
    // Reached only when the reference really differs, so setting the same kind again keeps the
    // chosen owner.
    FltOwner->SetIsOn(false);
    FltOwner->ChangeSprNum(ref);
  }
  DesignCaption = QStringLiteral("Выборка изменений договоров ") + (FKind == 1 ? QStringLiteral("с юр.лицами") : QStringLiteral("с физ.лицами"));
  setWindowTitle(DesignCaption);
  SetSubType(QString::number(FKind));
}

// Field names must be columns of tmp_tmphst, because the outer query is a plain SELECT * from it.
void TGridAgrHst::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ договора", "agrnum", 30) << Col("Дата", "hsgndate", 10) << Col("Операция", "opname", 10) << Col("Причина", "cauname", 10)
       << Col("Комментарий", "comm", 20) << Col("Посл.изм.дог.", "curdate", 10) << Col("Дата подп.дог.", "asgndate", 10)
       << Col("Нов.сумма", "sqnlstsum", 14) << Col("Ставка НДС", "TaxRate", 10) << Col("Сумма НДС", "TaxSum", 12)
       << Col("Всего с НДС", "AllSum", 12) << Col("Собственник", "corname", 20) << Col("Тип дог.", "typename", 10)
       << Col("Тек.ст.дог.", "asname", 10);
}

// The contract key breaks ties: the default order becomes "hsgndate,agrkey", which keeps steps of
// one contract together when several contracts changed at the same moment.
void TGridAgrHst::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  AppendDelimited(Text, QStringLiteral(","), QStringLiteral("agrkey"));
}

// The condition also decides the effect of the LEFT JOIN in FillStatements: a step without a
// header has a NULL kind, fails the comparison and drops out.
void TGridAgrHst::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("a.kind=") + SqlIntLiteral(FKind));
}

// The order is fixed: the table is created, filled from the history, and then the UPDATEs turn the
// codes it now holds into names. The filter uses the aliases h and a, so it fits only the INSERT.
QStringList TGridAgrHst::FillStatements() {
  // Indexed by operation code. opname is VARCHAR(15), so a longer text would make the UPDATE fail.
  static const char* const texts[5] = {"вз.под охр.", "возобновл.", "приостан.", "расторг.", "переподп."};
  QString where;
  GetWhereClause(where);
  // AllSum counts a missing amount as zero: 1000 with tax 200 gives 1200, with NULL tax 1000,
  // while TaxSum itself stays NULL. An owner with reference 0 or NULL is named from AgrAPP by
  // AppCode, any other from allref by reference and code. LIMIT 1 there keeps duplicate rows from
  // failing the subquery; the type and cause lookups have no such limit and rely on unique keys.
  return {QStringLiteral("CREATE TEMP TABLE ") + kHst +
              QStringLiteral(" (hsgndate TIMESTAMP(0), AgrNum VARCHAR(30), corname VARCHAR(200), opname VARCHAR(15), cauname VARCHAR(100),"
                             " HstKey INT, agrkey INT, SqnStat INT, SqnLstSum NUMERIC(19,4), TaxRate DOUBLE PRECISION, TaxSum NUMERIC(19,4),"
                             " AllSum NUMERIC(19,4), CauCode INT, Comm VARCHAR(255), oper SMALLINT, TypeCode INT, AppCode INT, CorSpr INT,"
                             " CorCode INT, aSgnDate TIMESTAMP(0), CurDate TIMESTAMP(0), CurStat INT, asname VARCHAR(15),"
                             " hsname VARCHAR(15), typename VARCHAR(100));"),
          QStringLiteral("INSERT INTO ") + kHst +
              QStringLiteral(" (hsgndate, HstKey, agrkey, SqnStat, SqnLstSum, CauCode, Comm, oper, TypeCode, AgrNum, AppCode, CorSpr, CorCode,"
                             " aSgnDate, CurDate, CurStat, TaxRate, TaxSum, AllSum)"
                             " SELECT h.sgndate, h.HstKey, h.AgrCode, h.SqnStat, h.SqnLstSum, h.CauCode, h.Comm, h.oper, a.TypeCode, a.AgrNum,"
                             " a.AppCode, a.CorSpr, a.CorCode, a.SgnDate, a.CurDate, a.CurStat, h.TaxRate, h.TaxSum,"
                             " COALESCE(h.TaxSum,0)+COALESCE(h.SqnLstSum,0) FROM AgrHst h LEFT OUTER JOIN AgrHdr a ON a.agrkey=h.agrcode ") +
              where + QLatin1Char(';'),
          QStringLiteral("UPDATE ") + kHst + QStringLiteral(" SET opname=") + OperCase(QStringLiteral("oper"), texts) +
              QStringLiteral(", asname=") + AgrStateCaseSql(QStringLiteral("CurStat")) + QStringLiteral(", hsname=") +
              AgrStateCaseSql(QStringLiteral("SqnStat")) + QLatin1Char(';'),
          QStringLiteral("UPDATE ") + kHst +
              QStringLiteral(" t SET corname=CASE WHEN COALESCE(t.corspr,0)=0 THEN (SELECT p.Name FROM AgrAPP p WHERE p.AppKey=t.appcode)"
                             " ELSE (SELECT r.name FROM allref r WHERE r.codespr=t.corspr AND r.code=t.corcode LIMIT 1) END,"
                             " typename=(SELECT y.name FROM agrtype y WHERE y.keyagrtype=t.typecode),"
                             " cauname=(SELECT c.name FROM reference c WHERE c.code=t.caucode);")};
}

// The inherited build runs first because Assign then replaces the list's SQL text. The owner name
// is tested here since corname is still NULL when the INSERT applies the other filters. A filter
// that is on but yields no condition adds no WHERE.
void TGridAgrHst::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT * FROM ") + kHst};
  if (FltName && FltName->GetIsOn())
    if (const QString c = FltName->GetSql(); !c.isEmpty()) sql << QStringLiteral("WHERE ") + c;
  sql << order;
  qSelect->SQL().Assign(sql);
}

// The table must be filled before the list's query is prepared and opened, and the list is opened
// inside the callback, while the table is there. SetQueryActive is entered again from here, so
// OpensThroughBuild must answer false during the build or the two would call each other without
// end.
void TGridAgrHst::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kHst, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

// An opening that OpensThroughBuild claims becomes a full rebuild, so the rows follow the current
// filter. Other requests, closing among them, go to the inherited method.
void TGridAgrHst::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

bool TGridAgrHst::ExecuteAction(int Action) {
  if (Action == actView) {
    // Opens the contract of the row by agrkey, not the step: HstKey identifies the row but is no
    // contract key.
    if (qSelect->Active() && !qSelect->IsEmpty()) ShowContract(qSelect->FieldByName(QStringLiteral("agrkey"))->AsInteger(), actView);
    // Answers true for an empty list too, so the inherited handling of the view action does not
    // run.
    return true;
  }
  return TGridTools::ExecuteAction(Action);
}

// ---- changes of objects ----

TGridAgoHst::TGridAgoHst(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridAgoHst"));
  // Set before CreateFilterFields, which builds the filter's title from it.
  DesignCaption = QStringLiteral("Изменения объектов");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  // Taken from AgrObjSch.schkey: a row is one object in one step, so neither the object key nor
  // the step key alone would identify it.
  KeyFields = QStringLiteral("schcode");
  SetStoreColumns(true);
  SetAutoSave(true);
  DefaultOrder = QStringLiteral("name,agrcode,hstdate");
  BtnViewAgr = AddButton("BtnViewAgr", QStringLiteral("Просм.дог."), QStringLiteral("Просмотр договора"), 0);
  connect(BtnViewAgr, &QAction::triggered, this, [this] { RunCommand([this] { ViewContract(); }); });
  CreateFilterFields();
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
}

TGridAgoHst::~TGridAgoHst() = default;

// The prefixes h, a, o and s are the aliases of the four tables joined in FillStatements; the
// unprefixed soper belongs to the temporary table.
void TGridAgoHst::CreateFilterFields() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  auto* date = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("h.sgndate"), QString(),
                                                     QStringLiteral("Дата изменения"), QStringLiteral("FltObjsgndate"), FltFieldCount(flt, nullptr)));
  // Offered from the start of the year; the clerk turns it on.
  date->SetMinValue(TDateTime::FromDate(QDate(QDate::currentDate().year(), 1, 1)).Value());
  Text(flt, "FltObjagrnum", "Номер договора", QStringLiteral("a.agrnum"));
  Bits(flt, QStringLiteral("h.oper"), "Операция над договором", "FltObjHoper",
       {QStringLiteral("Вз.под охр.;0"), QStringLiteral("Возобновлен;1"), QStringLiteral("Приостановл.;2"), QStringLiteral("Расторгнут;3"),
        QStringLiteral("Нов.перечень;4")});
  FltObjSoper = Bits(flt, QStringLiteral("soper"), "Операция над объектом", "FltObjSoper",
                     {QStringLiteral("Принят под охр.;1"), QStringLiteral("Изм.сост.;2"), QStringLiteral("Нов.перечень;3"), QStringLiteral("Снят;4")});
  // The object's operation is settled in the list's table: the outer query applies it.
  FltObjSoper->ToSQL = false;
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCorCode"), QStringLiteral("Собственник"), QString(),
               QStringLiteral("a.corcode"), kFirmRef, false);
  AddAgrCauseFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("s.CauCode"));
  auto* stat = Bits(flt, QStringLiteral("a.curstat"), "Тек.статус договора", "FltObjcurstat",
                    {QStringLiteral("На охране;16"), QStringLiteral("Приостановлен;32"), QStringLiteral("Расторгнут;48")});
  // The codes are combinations of bits 16 and 32, and the status carries other bits as well. Under
  // the mask a status of 36 counts as 32, suspended.
  stat->Mask = 48;
  FltObjState = Bits(flt, QStringLiteral("o.CurStat"), "Тек.статус объекта", "FltObjState",
                     {QStringLiteral("На охране;4"), QStringLiteral("Приостановлен;8"), QStringLiteral("Расторгнут;12")});
  // An object's state depends on its own bits and on those of its contract, which a comparison
  // with the ticked codes can't express. The handler therefore collects the codes and puts
  // ObjectStateCondition in place of the field's own condition.
  FltObjState->OnSqlValue = [this](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
    QList<int> states;
    for (int i = 0; i < FltObjState->GetItemCount(); ++i)
      if (FltObjState->GetItem(i).Checked) states << FltObjState->GetItem(i).Code;
    Value = ObjectStateCondition(states);
    Replace = rsReplace;
  };
}

// Bits 4 and 8 of o.CurStat hold the object's own state, bits 16 and 32 that of its contract; both
// bits of a pair together mean terminated. Codes other than 4, 8 and 12 add nothing, and with no
// known code the result is empty.
QString TGridAgoHst::ObjectStateCondition(const QList<int>& States) {
  // A suspended contract suspends its objects and a terminated one ends them.
  QStringList parts;
  // Traced: 20 (16+4) is on guard. 36 (32+4) is suspended through its contract although the
  // object's own bits say on guard, and 24 (16+8) is suspended by itself. 52 (48+4) is terminated
  // through its contract and 44 (32+12) by itself; termination wins over suspension, so neither
  // matches code 8.
  for (int state : States) {
    if (state == 4) parts << QStringLiteral("((o.CurStat & 32)=0 AND (o.CurStat & 12)=4)");
    else if (state == 8)
      parts << QStringLiteral("(((o.CurStat & 48)=32 AND (o.CurStat & 12)<>12) OR ((o.CurStat & 48)<>48 AND (o.CurStat & 12)=8))");
    else if (state == 12) parts << QStringLiteral("((o.CurStat & 48)=48 OR (o.CurStat & 12)=12)");
  }
  // The outer parentheses keep the "or" parts together when the condition is joined to others with
  // AND.
  return parts.isEmpty() ? QString() : QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

void TGridAgoHst::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Наименование", "name", 15) << Col("№ дог.", "agrnum", 30) << Col("Дата дог.", "begdate", 10) << Col("Дата изм.", "hstdate", 10)
       << Col("Посл.дата", "objdate", 10) << Col("Посл.сумма", "olstsum", 10) << Col("Ставка НДС(п)", "OTaxRate", 10)
       << Col("Сумма НДС(п)", "OTaxSum", 10) << Col("Всего с НДС(п)", "OAllSum", 10) << Col("Сумма до изм.", "slstsum", 10)
       << Col("Ставка НДС", "STaxRate", 10) << Col("Сумма НДС", "STaxSum", 10) << Col("Всего с НДС", "SAllSum", 10)
       << Col("Собственник", "corname", 15) << Col("Ст.дог.", "asname", 10) << Col("Тек.статус", "osname", 10)
       << Col("Изм.статус", "hsname", 10) << Col("Адрес", "addr", 20) << Col("Причина", "cauname", 10) << Col("Опер.над дог.", "hopname", 10)
       << Col("Опер.над об.", "sopname", 10);
}

// FillStatements lists its four tables with commas, so these conditions are the join itself, and
// losing one multiplies the rows. The dates are inclusive: an object signed on 1 March and last
// changed on 1 June shows steps of both days and between, not one of July. An object without a row
// in the step is left out.
void TGridAgoHst::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Steps of the object's own contract, between its first signing and its last change, with
  // its row of that step; contracts with legal entities only.
  for (const char* c : {"h.agrcode=o.agrcode", "o.sgndate<=h.sgndate", "o.curdate>=h.sgndate", "o.agrcode=a.agrkey",
                        "s.objcode=o.objkey", "s.hstcode=h.hstkey", "a.kind=1"})
    AppendAndCond(Text, QLatin1String(c));
}

QStringList TGridAgoHst::FillStatements() {
  // Indexed by the contract's operation code; hopname takes at most 15 characters.
  static const char* const texts[5] = {"Вз.под охр.", "Возобновлен", "Приостановл.", "Расторгнут", "Нов.перечень"};
  QString where;
  GetWhereClause(where);
  // The row keeps two step keys: hstcode is the step shown, Ohstcode the contract's current step
  // from a.HstCode. Likewise slstsum comes from the object's row of that step and olstsum from the
  // object itself.
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE ") + kSch +
          QStringLiteral(" (agrcode INT, objkey INT, schcode INT, hstcode INT, Ohstcode INT, agrnum VARCHAR(30), name VARCHAR(255),"
                         " begdate TIMESTAMP(0), hstdate TIMESTAMP(0), objdate TIMESTAMP(0), hoper SMALLINT, soper SMALLINT,"
                         " hopname VARCHAR(15), sopname VARCHAR(15), agrstat INT, objstat INT, hststat INT, asname VARCHAR(15),"
                         " osname VARCHAR(15), hsname VARCHAR(15), corspr INT, corcode INT, corname VARCHAR(200), addr VARCHAR(255),"
                         " twncode INT, strcode INT, BldNum VARCHAR(15), slstsum NUMERIC(19,4), SHdrSum NUMERIC(19,4),"
                         " SHdrTaxSum NUMERIC(19,4), STaxRate DOUBLE PRECISION, STaxSum NUMERIC(19,4), SAllSum NUMERIC(19,4),"
                         " olstsum NUMERIC(19,4), OHdrSum NUMERIC(19,4), OHdrTaxSum NUMERIC(19,4), OTaxRate DOUBLE PRECISION,"
                         " OTaxSum NUMERIC(19,4), OAllSum NUMERIC(19,4), caucode INT, cauname VARCHAR(100));"),
      QStringLiteral("INSERT INTO ") + kSch +
          QStringLiteral(" (agrcode, objkey, schcode, hstcode, Ohstcode, agrnum, name, begdate, hstdate, objdate, hoper, soper, agrstat,"
                         " objstat, hststat, corspr, corcode, twncode, strcode, BldNum, slstsum, olstsum, caucode)"
                         " SELECT a.agrkey, o.objkey, s.schkey, h.hstkey, a.HstCode, a.agrnum, o.name, a.begdate, h.sgndate, o.curdate,"
                         " h.oper, s.oper, a.curstat, o.curstat, s.sqnstat, a.corspr, a.corcode, o.twncode, o.strcode, o.BldNum,"
                         " s.lstsum, o.lstsum, s.caucode FROM AgrHst h, AgrObj o, AgrHdr a, AgrObjSch s ") +
          where + QLatin1Char(';')};
  // Works on the object's present sum with the contract's current step. It must follow the INSERT,
  // which supplies the sum and the step key but leaves the header and tax columns empty.
  AddTaxUpdateSql(sql, false, kSch, QStringLiteral("agrcode"), QStringLiteral("Ohstcode"), QStringLiteral("OHdrSum"),
                  QStringLiteral("OHdrTaxSum"), QStringLiteral("olstsum"), QStringLiteral("OTaxRate"), QStringLiteral("OTaxSum"),
                  QStringLiteral("OAllSum"), false);
  // The same for the sum of the step shown, with hstcode and the S columns.
  AddTaxUpdateSql(sql, false, kSch, QStringLiteral("agrcode"), QStringLiteral("hstcode"), QStringLiteral("SHdrSum"),
                  QStringLiteral("SHdrTaxSum"), QStringLiteral("slstsum"), QStringLiteral("STaxRate"), QStringLiteral("STaxSum"),
                  QStringLiteral("SAllSum"), false);
  // Code 4, removed, is derived: the contract was terminated, the operation is NULL, or the state
  // has both object bits. A row with operation 1 and state 28 becomes 4, as 28 & 12 = 12. This has
  // to be a statement of its own before the naming, because the expressions of one UPDATE see the
  // old values and sopname would get the former operation.
  sql << QStringLiteral("UPDATE ") + kSch + QStringLiteral(" SET soper=4 WHERE hoper=3 OR soper IS NULL OR (hststat & 12)=12;");
  sql << QStringLiteral("UPDATE ") + kSch + QStringLiteral(" SET hopname=") + OperCase(QStringLiteral("hoper"), texts) +
             QStringLiteral(", sopname=") + StepOperCaseSql(QStringLiteral("soper")) + QStringLiteral(", asname=") +
             AgrStateCaseSql(QStringLiteral("agrstat")) + QStringLiteral(", osname=") + ObjectOrContractStateCaseSql(QStringLiteral("objstat")) +
             QStringLiteral(", hsname=") + ObjectOrContractStateCaseSql(QStringLiteral("hststat")) + QLatin1Char(';');
  // Concatenating NULL gives NULL in SQL, so without COALESCE one missing part would wipe out the
  // whole address. left() cuts it to the 255 characters of the column, which would otherwise
  // reject a longer text.
  sql << QStringLiteral("UPDATE ") + kSch +
             QStringLiteral(" t SET corname=(SELECT r.name FROM allref r WHERE r.codespr=t.corspr AND r.code=t.corcode LIMIT 1),"
                            " addr=left(COALESCE((SELECT n.name FROM reference n WHERE n.code=t.twncode),'')||' '||"
                            "COALESCE((SELECT n.name FROM reference n WHERE n.code=t.strcode),'')||' '||COALESCE(t.BldNum,''),255),"
                            " cauname=(SELECT c.name FROM reference c WHERE c.code=t.caucode);");
  return sql;
}

// soper is filtered here, after the UPDATE that assigns code 4; tested in the INSERT, the filter
// would see the stored operation instead.
void TGridAgoHst::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT * FROM ") + kSch};
  if (FltObjSoper && FltObjSoper->GetIsOn())
    if (const QString c = FltObjSoper->GetSql(); !c.isEmpty()) sql << QStringLiteral("WHERE ") + c;
  sql << order;
  qSelect->SQL().Assign(sql);
}

// Follows the same sequence as in the contract list: fill, prepare, then open from inside the
// build.
void TGridAgoHst::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kSch, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridAgoHst::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

// Views the object, read afresh by its key, as of the row's step: hstcode goes along to the
// window. An object that can't be read opens nothing, and the action still counts as handled.
bool TGridAgoHst::ExecuteAction(int Action) {
  if (Action == actView) {
    if (!qSelect->Active() || qSelect->IsEmpty()) return true;
    TAgrObjRec obj(qSelect->DatabaseName());
    SetFieldOf(&obj, QStringLiteral("ObjKey"), Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("objkey"))->AsInteger())));
    if (obj.Read()) ShowAgoForm(actView, &obj, qSelect->FieldByName(QStringLiteral("hstcode"))->AsInteger());
    return true;
  }
  return TGridTools::ExecuteAction(Action);
}

// agrcode holds the contract's key here. The check is needed because the button is separate from
// the view action and may be pressed on an empty list.
void TGridAgoHst::ViewContract() {
  if (qSelect->Active() && !qSelect->IsEmpty()) ShowContract(qSelect->FieldByName(QStringLiteral("agrcode"))->AsInteger(), actView);
}

namespace {

// The kind is set before Execute so that the first build already selects by it. The object list
// ignores Kind, as its GetWhere fixes legal entities, and if constexpr leaves the SetKind call out
// of its instance. The window has no parent and no owner here, so FreeOnClose is what releases it.
template <class T>
void OpenList(int Kind) {
  auto* list = new T();
  if constexpr (std::is_same_v<T, TGridAgrHst>) list->SetKind(Kind);
  list->NonModal = true;
  list->FreeOnClose = true;
  list->Execute();
}

// The constant exists for its initializer, which registers the openers as a side effect during
// static initialization; RegisterSetlOpener must therefore be usable that early. The handlers
// ignore their arguments, and the opener's name alone decides list and kind.
const bool kHistoryOpenersRegistered = [] {
  RegisterSetlOpener(QStringLiteral("nHstFirm"), [](QWidget*, int) { OpenList<TGridAgrHst>(1); });
  RegisterSetlOpener(QStringLiteral("nHstFlat"), [](QWidget*, int) { OpenList<TGridAgrHst>(2); });
  RegisterSetlOpener(QStringLiteral("nObjSch"), [](QWidget*, int) { OpenList<TGridAgoHst>(1); });
  return true;
}();

}  // namespace
