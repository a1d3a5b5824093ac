/*
 * Lists contracts from a temporary table that is filled, read and dropped within one build:
 * FillStatements writes the SQL, PrepareQuery runs it and opens the list, and BuildQuery selects
 * from the table. Most filter fields feed the filling SQL; the owner's name is applied by the
 * outer query, and a few conditions are written by hand. SetKind switches filters, columns and
 * permitted actions between legal entities and individuals. SelectAgreement runs the same grid as
 * a chooser, after trying to settle the contract without a window. Static initialisers at the end
 * register the list openers and the chooser hooks.
 */
#include "GridAgr.h"

#include "GridCellImage.h"
#include "SetlOpeners.h"

#include "AgrCopy.h"
#include "AgrExchange.h"
#include "AgrDisting.h"
#include "AgrFilters.h"
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AgrStates.h"
#include "EngSrb.h"
#include "AgrSums.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BillKinds.h"
#include "FormAgrBil.h"
#include "Budget.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "Employee.h"
#include "EngObjSql.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridTemplate.h"
#include "QueryUtils.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "XLReportPoints.h"
#include "Workplace.h"

#include <QtGui/QPainter>

// ShowAgrHeadFormHook is defined with its value by the header window's unit (FormAgrHead.cpp).

namespace {

// All instances use this one name. A temporary table belongs to its database session, and
// FillStatements drops a leftover of the same name before it creates the table.
const QString kTmp = QStringLiteral("tmp_tmpagrs");
constexpr int kFirmRefNo = 1;
constexpr int kEmployeeRefNo = 3;
constexpr int kBudgetRefNo = 31;
// The picture of a contract marked for attention.
constexpr int kNotabeneImage = 3;

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// An unknown reference number gives false, so the filter is then made without multiple selection.
bool RefMulti(int Number) {
  const TCustomRef* ref = FindRefByNumber(Number);
  return ref && ref->SelectionTableSupport;
}

// The same query object serves one build after another, so it is closed before it gets new
// statements.
void Run(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// "Title;Field;Width" lines of the columns.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

// ---- TgridAgr ----

TgridAgr::TgridAgr(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("gridAgr"));
  DesignCaption = QStringLiteral("Список договоров");
  setWindowTitle(DesignCaption);
  // Has to come before CreateFilterFields, which casts Flt to TDBFlt without a check.
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The table is filled through QTmp and read through qSelect, so both must work on the same
  // database; otherwise the SELECT would not find the table.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("AgrHdr");
  KeyFields = QStringLiteral("AgrKey");
  SetStoreColumns(true);
  SetAutoSave(true);
  GridTemplate->Version = 4;
  // The same expression that AddColumn gives this column, so the default order and the column
  // agree on how contract numbers compare.
  DefaultOrder = SqlRightAlignExpr(QStringLiteral("ah.AgrNum"), 30);
  TActionSet actions;
  GetActions(actions);
  actions.reset(size_t(actSelect));
  SetActions(actions);

  {
    // Account and Notabene are optional columns of the header. The probe record tells whether they
    // exist, and the flags keep them out of the SQL where they do not, since naming a missing
    // column would make the statement fail. All three flags must be known here, because
    // CreateFilterFields below reads FHasAccount and FExportMarks.
    TAgrHRec probe(qSelect->DatabaseName());
    FHasAccount = probe.FindField(QStringLiteral("Account")) != nullptr;
    FHasNotabene = probe.FindField(QStringLiteral("Notabene")) != nullptr;
  }
  FExportMarks = TableExists(QStringLiteral("AgrExpRec"), qSelect->DatabaseName());
  CreateFilterFields();

  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    const QString f = Column->FieldName();
    if (Same(f, "AgrNum")) Alignment = taRightJustify;
    else if (Same(f, "HstOper")) Alignment = taLeftJustify;
  };
  CreateMarkedActions();
  CollectActions();
  resize(1000, 520);
}

TgridAgr::~TgridAgr() {
  // The print point keeps no binding to a menu that is gone.
  if (nExcel)
    for (const char* id : {"GridAgrFirmPoint", "GridAgrFlatPoint"}) XLReportPoints()->UnbindControl(QLatin1String(id), nExcel->menuAction());
}

// There is no separate flag for the chooser mode. The constructor clears actSelect and
// SelectAgreement sets it, so the answer can change during the life of the grid.
bool TgridAgr::IsSelector() const { return InActionSet(actSelect, Actions); }

// ---- filter ----

void TgridAgr::CreateFilterFields() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр договоров");
  // Gives the position after the last child of the given parent: with three fields present the
  // next one gets 3. The order of the calls below is therefore the order of the fields in the
  // filter.
  const auto atEnd = [flt](TFltField* Parent = nullptr) { return FltFieldCount(flt, Parent); };
  const auto make = [&](const char* Class, TFltField* Parent, const QString& Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, Parent, Field, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                          atEnd(Parent));
  };
  const auto text = [&](TFltField* Parent, const char* Name, const char* Title, const QString& Field, TFltStrOption Option) {
    return AddFltString(flt, Parent, atEnd(Parent), QLatin1String(Name), QString::fromUtf8(Title), QString(), Field,
                        FltOpt(fsoUpCase) | FltOpt(Option));
  };
  // Ties ah.agrkey to the agrcode column of a related table. Child fields such as rgncode or
  // prvcode then name columns of that table without an alias.
  const auto group = [&](const char* Table, const char* Title, const char* Name) {
    auto* g = static_cast<TFltLook*>(make("TFltLook", nullptr, QStringLiteral("ah.agrkey"), Title, Name));
    g->RelTab = QLatin1String(Table);
    g->RelFld = QStringLiteral("agrcode");
    g->SelectInJoin = false;
    g->Visible = true;
    return g;
  };

  FltAgrsagrnum = text(nullptr, "FltAgrsagrnum", "Номер договора", QStringLiteral("ah.AgrNum"), fsoSubLStr);
  FltKind = static_cast<TFltBits*>(make("TFltBits", nullptr, QStringLiteral("ah.kind"), "Вид договора", "FltKind"));
  const QStringList kinds{QStringLiteral("С юр.лицами;1"), QStringLiteral("С физ.лицами;2")};
  // The number after each semicolon is the item's key, which SetKind uses to tick 1 or 2.
  FltKind->SetChoiceList(&kinds);
  FltAghTypeCode = AddAghTypeFilter(flt, nullptr, atEnd(), QStringLiteral("ah.typecode"));
  FltCorCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltCorCode"), QStringLiteral("Собственник из списка"),
                            QString(), QStringLiteral("ah.corcode"), kFirmRefNo, false);
  // An owner is known by reference number and code together. The code alone could match a firm and
  // an individual alike.
  FltCorCode->FldSprNum = QStringLiteral("ah.corspr");
  FltName = text(nullptr, "FltName", "Название собственника", QStringLiteral("ah.ncorr"), fsoSubMStr);
  // The owner's name exists only in the list's table: the outer query applies it.
  FltName->ToSQL = false;
  FltAghState = AddAgrStateFilter(flt, nullptr, atEnd(), QStringLiteral("ah.CurStat"));
  FltAgrssgndate = static_cast<TFltDate*>(CreateFltField(
      QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("ah.sgndate"), QString(),
      QStringLiteral("Дата взятия ") + QStringLiteral("Под охрану").toLower(), QStringLiteral("FltAgrssgndate"), atEnd()));
  FltAgrsbegdate = static_cast<TFltDate*>(make("TFltDate", nullptr, QStringLiteral("ah.begdate"), "Дата договора", "FltAgrsbegdate"));
  FltInspectCode = AddEmployeeFilter(flt, nullptr, atEnd(), QStringLiteral("ah.InspectCode"), QStringLiteral("Инспектор"),
                                     QStringLiteral("FltInspectCode"));
  FltAgrsEndd = static_cast<TFltDateEnd*>(CreateFltField(QStringLiteral("TFltDateEnd"), flt, nullptr, QStringLiteral("enddate"),
                                                         QStringLiteral("ah"), QStringLiteral("Окончание договора"),
                                                         QStringLiteral("FltAgrsEndd"), atEnd()));
  FltAgrscurdate = static_cast<TFltDate*>(make("TFltDate", nullptr, QStringLiteral("ah.curdate"), "Дата послед.изменений", "FltAgrscurdate"));
  FltAgrslstsum = static_cast<TFltReal*>(make("TFltReal", nullptr, QStringLiteral("ah.lstsum"), "Сумма перечня", "FltAgrslstsum"));
  FltAgrsFirm = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltAgrsFirm"), QStringLiteral("Исполнитель"), QString(),
                             QStringLiteral("ah.RecCode"), kFirmRefNo, RefMulti(kFirmRefNo));
  FltMnsCode = AddMnsFilter(flt, nullptr, atEnd(), QStringLiteral("Mns.mnscode"));
  // The alias Mns exists just inside the subselect that GetWhere writes, so the general filter SQL
  // must leave this field out. The same holds for FltPrpCode and its alias Prp.
  FltMnsCode->ToSQL = false;

  FltAgrskeyagr = group("AgrObj", "код по объекту", "FltAgrskeyagr");
  FltAgrsname = text(FltAgrskeyagr, "FltAgrsname", "Наименование объекта", QStringLiteral("name"), fsoSubMStr);
  FltAgrsrgncode = AddFltSelect(flt, FltAgrskeyagr, atEnd(FltAgrskeyagr), QStringLiteral("FltAgrsrgncode"),
                                QStringLiteral("Район объекта"), QString(), QStringLiteral("rgncode"), kRegionRef,
                                RefMulti(kRegionRef));
  FltAgrsstrcode = AddFltSelect(flt, FltAgrskeyagr, atEnd(FltAgrskeyagr), QStringLiteral("FltAgrsstrcode"),
                                QStringLiteral("Улица объекта"), QString(), QStringLiteral("strcode"), kStreetRef,
                                RefMulti(kStreetRef));
  FltPrpCode = AddPrpFilter(flt, nullptr, atEnd(), QStringLiteral("Prp.PrpCode"));
  FltPrpCode->ToSQL = false;

  FltAgrPriv = group("agrprvlg", "Код по льготам", "FltAgrPriv");
  FltPrvCode = AddPrvFilter(flt, FltAgrPriv, atEnd(FltAgrPriv), QStringLiteral("prvcode"));
  FltAgrSch = group("AgrObjSch", "Код по ObjSch", "FltAgrSch");
  FltObjCost = static_cast<TFltReal*>(make("TFltReal", FltAgrSch, QStringLiteral("ObjCost"), "Сумма оценки", "FltObjCost"));
  FltNeedM = static_cast<TFltBoolean*>(make("TFltBoolean", FltAgrSch, QStringLiteral("needm"), "Вскрытие с понятыми", "FltNeedM"));
  FltHasDog = static_cast<TFltBoolean*>(make("TFltBoolean", FltAgrSch, QStringLiteral("hasdog"), "Наличие собаки", "FltHasDog"));
  // The object terms of the contract's current signed step, or the pending ones of a contract
  // never signed.
  const TOnSqlValue currentStep = [](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
    // The text is appended to the field's own condition, hence the leading AND. COALESCE makes
    // NULL and 0 equal: a contract with hstcode NULL matches terms with hstcode 0, and one with 57
    // matches the terms of step 57 alone.
    Value = QStringLiteral(" AND COALESCE(AgrObjSch.hstcode,0)=COALESCE(ah.hstcode,0)");
    Replace = rsAppend;
  };
  for (TFltField* f : {static_cast<TFltField*>(FltObjCost), static_cast<TFltField*>(FltNeedM), static_cast<TFltField*>(FltHasDog)})
    f->OnSqlValue = currentStep;

  // This field and the next one use the alias Hst, which the INSERT in FillStatements defines by
  // joining AgrHst. Renaming it there would break both filters.
  FltCauCode = AddAgrCauseFilter(flt, nullptr, atEnd(), QStringLiteral("Hst.CauCode"));
  FltHstComm = text(nullptr, "FltHstComm", "Комментарий к изменениям", QStringLiteral("Hst.comm"), fsoSubMStr);
  if (FHasAccount)
    FltAgrAccount = text(FltAgrskeyagr, "FltAgrAccount", "Лицевой счет", QStringLiteral("ah.Account"), fsoSubMStr);
  FltBudCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltBudCode"), QStringLiteral("Бюджет собственника"), QString(),
                            QStringLiteral("ah.BudCode"), kBudgetRefNo, RefMulti(kBudgetRefNo));
  FltAgrKey = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltAgrKey"), QStringLiteral("Код договора"), QString(),
                           QStringLiteral("ah.AgrKey"), 0);
  FltAgrKey->IsNumeric = true;
  if (FExportMarks) {
    FltExpDate = static_cast<TFltBoolean*>(make("TFltBoolean", nullptr, QString(), "Экспортировано", "FltExpDate"));
    // The export date is known only after the temporary table has been updated from AgrExpRec.
    // FillStatements therefore applies this filter by deleting rows, not through the WHERE clause.
    FltExpDate->ToSQL = false;
  }
  flt->SetCanSave(true);
  flt->SetAutoRead(true);
}

void TgridAgr::SetKind(int Kind) {
  // A repeated call with the same kind changes nothing and does not refresh the rights either,
  // which is why Execute calls ApplyKindRights itself.
  if (Kind == FKind) return;
  FKind = Kind;
  FltAghTypeCode->SetKind(Kind);
  FltKind->SetUsrEdit(false);
  FltKind->SetItemChecked(1, Kind == 1);
  FltKind->SetItemChecked(2, Kind == 2);
  // A chosen owner code has no meaning in another reference, so the filter is switched off when
  // the reference changes. If the number already fits, the filter stays on; the hooks at the end
  // of the file rely on this when they preset an owner.
  if (FltCorCode->SprNum() != Kind) FltCorCode->SetIsOn(false);
  FltCorCode->SetSprNum(Kind);
  const bool flats = Kind == 2;
  for (TFltField* f : {static_cast<TFltField*>(FltPrvCode), static_cast<TFltField*>(FltNeedM), static_cast<TFltField*>(FltHasDog),
                       static_cast<TFltField*>(FltObjCost)})
    f->SetUsrEdit(flats);
  // The terms and privilege groups take part in the SQL for individuals alone. For another kind
  // their values are left out even when a child field is still switched on.
  FltAgrSch->ToSQL = flats;
  FltAgrPriv->ToSQL = flats;
  // The field is made just when the header has an Account column, so the pointer may be null.
  if (FltAgrAccount) FltAgrAccount->SetUsrEdit(Kind == 1);
  ApplyKindRights();
}

void TgridAgr::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // The guard kinds of the contract's current signed list; inverted, contracts never signed
  // are kept too.
  if (FltMnsCode->GetIsOn()) {
    // For a contract with hstcode NULL the subselect finds no row, so IN gives false and not NULL.
    // That is what lets the inverted form keep such contracts. The last condition does the same
    // for hstcode 0, whose pending lines must not count as a signed list.
    QString cond = QStringLiteral("ah.agrkey IN (SELECT DISTINCT Mns.agrcode FROM AgrObjLst Mns WHERE ") + FltMnsCode->BuildSql() +
                   QStringLiteral(" AND Mns.hstcode=ah.hstcode AND Mns.hstcode<>0)");
    // The negation covers the whole IN test: inverted, it asks for contracts with no matching
    // line, not for those that also have some other line.
    if (FltMnsCode->GetInverted()) cond = QStringLiteral("NOT (") + cond + QLatin1Char(')');
    AppendAndCond(Text, cond);
  }
  if (FltPrpCode->GetIsOn()) {
    // Objects with both bits of 12 set are passed over: CurStat 12 or 28 drops out, 4 or 8 still
    // counts. Inverted, a contract whose property hangs on such an object alone is kept.
    QString cond = QStringLiteral("ah.agrkey IN (SELECT DISTINCT Prp.agrcode FROM AgrObjPrp Prp JOIN AgrObj Obj ON "
                                  "Obj.ObjKey=Prp.ObjCode AND (Obj.CurStat&12)<>12 WHERE ") +
                   FltPrpCode->BuildSql() + QLatin1Char(')');
    if (FltPrpCode->GetInverted()) cond = QStringLiteral("NOT (") + cond + QLatin1Char(')');
    AppendAndCond(Text, cond);
  }
}

// ---- building the list ----

QStringList TgridAgr::FillStatements() {
  QStringList columns{QStringLiteral("AgrKey INTEGER"), QStringLiteral("Kind SMALLINT"), QStringLiteral("Clue INTEGER"),
                      QStringLiteral("PswCode INTEGER")};
  if (FExportMarks) columns << QStringLiteral("ExpDate TIMESTAMP(3)");
  columns << QStringLiteral("TypeCode INTEGER") << QStringLiteral("InspectCode INTEGER") << QStringLiteral("InspectName VARCHAR(255)")
          << QStringLiteral("AgrNum VARCHAR(30)") << QStringLiteral("SchNum VARCHAR(30)") << QStringLiteral("AppCode INTEGER")
          << QStringLiteral("MktCode INTEGER") << QStringLiteral("CorSpr SMALLINT") << QStringLiteral("CorCode INTEGER")
          << QStringLiteral("nstate VARCHAR(10)") << QStringLiteral("ncorr VARCHAR(70)") << QStringLiteral("shcorr VARCHAR(40)")
          << QStringLiteral("LstSum NUMERIC(19,4)") << QStringLiteral("TaxRate DOUBLE PRECISION") << QStringLiteral("TaxSum NUMERIC(19,4)")
          << QStringLiteral("AllSum NUMERIC(19,4)") << QStringLiteral("ntype VARCHAR(50)") << QStringLiteral("BegDate TIMESTAMP(0)")
          << QStringLiteral("SgnDate TIMESTAMP(0)") << QStringLiteral("CurDate TIMESTAMP(0)") << QStringLiteral("CurStat INTEGER")
          << QStringLiteral("hstcode INTEGER") << QStringLiteral("NB SMALLINT") << QStringLiteral("Phone VARCHAR(50)")
          << QStringLiteral("CntClue INTEGER") << QStringLiteral("ParClu VARCHAR(250)") << QStringLiteral("Address VARCHAR(255)");
  if (FHasAccount) columns << QStringLiteral("Account VARCHAR(30)");

  // Names and values are paired by position, so an entry added to one list needs its partner at
  // the same place in the other. Owner, phone, address, call sign and export date are absent here
  // because later statements fill them.
  QStringList into{QStringLiteral("AgrKey"),  QStringLiteral("Kind"),        QStringLiteral("TypeCode"), QStringLiteral("AgrNum"),
                   QStringLiteral("SchNum"),  QStringLiteral("AppCode"),     QStringLiteral("MktCode"),  QStringLiteral("InspectCode"),
                   QStringLiteral("CorSpr"),  QStringLiteral("CorCode"),     QStringLiteral("BegDate"),  QStringLiteral("SgnDate"),
                   QStringLiteral("CurDate"), QStringLiteral("CurStat"),     QStringLiteral("hstcode"),  QStringLiteral("CntClue"),
                   QStringLiteral("ParClu"),  QStringLiteral("nstate"),      QStringLiteral("ntype"),    QStringLiteral("InspectName"),
                   QStringLiteral("LstSum"),  QStringLiteral("TaxRate"),     QStringLiteral("TaxSum"),   QStringLiteral("AllSum")};
  // A contract never signed takes the header's tax (its sum comes from its pending lines
  // below); a signed one the header's sum and the tax of its current step.
  const QString never = QStringLiteral("COALESCE(ah.hstcode,0)=0");
  // With hstcode 0, a header tax of 20 and pending lines of 100, the row first gets LstSum 0 and
  // AllSum 20; the later UPDATE makes them 100 and 120. A signed contract with header sum 100 and
  // step tax 20 gets 120 at once. The type name is cut to 50 characters to fit its column.
  QStringList values{QStringLiteral("ah.AgrKey"),  QStringLiteral("ah.Kind"),        QStringLiteral("ah.TypeCode"), QStringLiteral("ah.AgrNum"),
                     QStringLiteral("ah.AgrNum"),  QStringLiteral("ah.AppCode"),     QStringLiteral("ah.MktCode"),  QStringLiteral("ah.InspectCode"),
                     QStringLiteral("ah.CorSpr"),  QStringLiteral("ah.CorCode"),     QStringLiteral("ah.BegDate"),  QStringLiteral("ah.SgnDate"),
                     QStringLiteral("ah.CurDate"), QStringLiteral("ah.CurStat"),     QStringLiteral("ah.hstcode"),  QStringLiteral("ah.CntClue"),
                     QStringLiteral("ah.ParClu"),  AgrStateCaseSql(QStringLiteral("ah.CurStat")), QStringLiteral("LEFT(Typ.Name,50)"),
                     QStringLiteral("Ins.Name"),
                     QStringLiteral("CASE WHEN %1 THEN 0 ELSE ah.LstSum END").arg(never),
                     QStringLiteral("CASE WHEN %1 THEN ah.TaxRate ELSE Hst.TaxRate END").arg(never),
                     QStringLiteral("CASE WHEN %1 THEN ah.TaxSum ELSE Hst.TaxSum END").arg(never),
                     QStringLiteral("CASE WHEN %1 THEN COALESCE(ah.TaxSum,0) ELSE COALESCE(ah.LstSum,0)+COALESCE(Hst.TaxSum,0) END").arg(never)};
  if (FHasNotabene) {
    // The mark is a check box: any stored value but empty or zero counts as set.
    into << QStringLiteral("NB");
    // A value of blanks is trimmed to '', turned into NULL and then into '0', which gives 0; a
    // stored 5 gives 1. The cast lets TRIM work on a column that is not text.
    values << QStringLiteral("CASE WHEN COALESCE(NULLIF(TRIM(CAST(ah.Notabene AS TEXT)),''),'0')<>'0' THEN 1 ELSE 0 END");
  }
  if (FHasAccount) {
    into << QStringLiteral("Account");
    values << QStringLiteral("ah.Account");
  }
  QString where;
  // The filter conditions name the aliases ah and Hst, so the SELECT below has to define both.
  GetWhereClause(where);

  QStringList sql;
  // Dropping first lets the statements run again in a session where the table is still present.
  sql << QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';')
      << QStringLiteral("CREATE TEMP TABLE ") + kTmp + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(");");
  // The outer joins keep contracts whose step, type or inspector is not found; the columns taken
  // from them are then NULL.
  sql << QStringLiteral("INSERT INTO ") + kTmp + QLatin1Char('(') + into.join(QLatin1Char(',')) + QStringLiteral(")\nSELECT ") +
             values.join(QLatin1Char(',')) +
             QStringLiteral("\nFROM AgrHdr ah LEFT OUTER JOIN AgrHst Hst ON Hst.AgrCode=ah.AgrKey AND Hst.HstKey=ah.hstcode") +
             QStringLiteral("\nLEFT OUTER JOIN AgrType Typ ON Typ.KeyAgrType=ah.TypeCode") +
             QStringLiteral("\nLEFT OUTER JOIN AllRef Ins ON Ins.CodeSpr=%1 AND Ins.Code=ah.InspectCode\n").arg(kEmployeeRefNo) + where +
             QLatin1Char(';');
  if (FExportMarks) {
    sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET ExpDate=e.ExpDate FROM AgrExpRec e WHERE e.Id=t.AgrKey AND e.Kind=4;");
    // With the filter set to true the rows without an export date are deleted and the exported
    // ones stay; set to false it is the other way round. A contract without a matching row in
    // AgrExpRec still has NULL here. Deleting at this point also spares the later updates the rows
    // that would not be shown.
    if (FltExpDate && FltExpDate->GetIsOn())
      sql << QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE ExpDate IS ") +
                 (FltExpDate->Value ? QStringLiteral("NULL;") : QStringLiteral("NOT NULL;"));
  }
  // The owner: the application for owners of reference 0, else the common references.
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET ncorr=LEFT(a.Name,70), shcorr=LEFT(a.RegNum,40) FROM AgrAPP a "
                            "WHERE COALESCE(t.CorSpr,0)=0 AND a.AppKey=t.AppCode;")
      // Each owner once, as one look-up in its own reference's table.
      << QStringLiteral("WITH o AS MATERIALIZED (SELECT k.CorSpr, k.CorCode, LEFT(r.Name,70) Name, LEFT(r.Shifr,40) Shifr FROM "
                        "(SELECT DISTINCT CorSpr, CorCode FROM ") + kTmp +
             QStringLiteral(" WHERE COALESCE(CorSpr,0)<>0) k, LATERAL (SELECT a.Name, a.Shifr FROM AllRef a "
                            "WHERE a.CodeSpr=k.CorSpr AND a.Code=k.CorCode LIMIT 1) r)\nUPDATE ") + kTmp +
             QStringLiteral(" t SET ncorr=o.Name, shcorr=o.Shifr FROM o WHERE t.CorSpr=o.CorSpr AND t.CorCode=o.CorCode;");
  // Never signed: the counted lines of the pending copy.
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET LstSum=s.Sum, AllSum=s.Sum+COALESCE(t.TaxSum,0) FROM (SELECT l.AgrCode, SUM(l.LstSum) Sum "
                            "FROM AgrObjLst l JOIN ") + kTmp +
             QStringLiteral(" k ON k.AgrKey=l.AgrCode AND COALESCE(k.hstcode,0)=0 WHERE l.HstCode=0 AND ("
                            "(COALESCE(l.ClcAlways,0)=0 AND (l.SqnStat & 10)=0) OR "
                            "(COALESCE(l.ClcAlways,0)<>0 AND (l.SqnStat & 3)<>3 AND (l.SqnStat & 240)<>48 AND (l.SqnStat & 12)<>12))"
                            " GROUP BY l.AgrCode) s WHERE s.AgrCode=t.AgrKey;");
  // DISTINCT ON with its ORDER BY leaves one row per contract: with objects 12 and 15, phone and
  // address come from 12. Without it the UPDATE could match several rows and take an unpredictable
  // one. For other kinds these columns stay NULL, and the call sign join in BuildQuery finds
  // nothing.
  if (FKind == 2) {
    // The flat of the contract in the row's step, and the call sign of the key of its object.
    sql << QStringLiteral("UPDATE ") + kTmp +
               QStringLiteral(" t SET Phone=s.Phone, Address=s.Name FROM (SELECT DISTINCT ON (sch.AgrCode) sch.AgrCode, sch.Phone, o.Name "
                              "FROM AgrObjSch sch JOIN AgrObj o ON o.ObjKey=sch.ObjCode JOIN ") + kTmp +
               QStringLiteral(" k ON k.AgrKey=sch.AgrCode AND COALESCE(sch.HstCode,0)=COALESCE(k.hstcode,0) "
                              "ORDER BY sch.AgrCode, o.ObjKey) s WHERE s.AgrCode=t.AgrKey;")
        << QStringLiteral("UPDATE ") + kTmp +
               QStringLiteral(" t SET PswCode=s.PswCode FROM (SELECT DISTINCT ON (sch.AgrCode) sch.AgrCode, c.PswCode "
                              "FROM AgrObjSch sch JOIN ") + kTmp +
               QStringLiteral(" k ON k.AgrKey=sch.AgrCode AND COALESCE(sch.HstCode,0)=COALESCE(k.hstcode,0) "
                              "JOIN EngObjCluMns m ON m.AgrObjLstCode=sch.ObjCode AND COALESCE(m.EngCluCode,0)=0 "
                              "JOIN EngObjClu c ON c.ObjCode=m.EngObjCode "
                              "ORDER BY sch.AgrCode, sch.ObjCode, c.CluKey) s WHERE s.AgrCode=t.AgrKey;");
  }
  // The order of the statements counts: the table must exist and be filled before the updates, and
  // the pending sums must come after the INSERT that put zeros in their place.
  return sql;
}

void TgridAgr::BuildTmpAgrs() {
  // The statements are written anew for each build, so they carry the filter values and the kind
  // of that moment.
  QStringList sql = FillStatements();
  Run(QTmp.get(), sql);
}

void TgridAgr::PrepareQuery() {
  // The table lives for one build: the list's rows are read before it is dropped, also after a
  // failure.
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    // The table has to be filled before the opening, because the list's SELECT reads it. During
    // the build SetQueryActive must get through to the base class; if it chose the build again, it
    // would call PrepareQuery without end.
    BuildTmpAgrs();
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TgridAgr::SetQueryActive(bool Active) {
  // Every opening builds the table it reads.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TgridAgr::BuildQuery() {
  TGridTools::BuildQuery();
  // The temporary table takes the alias ah, as AgrHdr does in the filling SQL, so column and
  // filter expressions such as ah.ncorr fit both. The Type conditions stand in the joins and not
  // in a WHERE, which would drop contracts without a cause or call sign.
  QStringList sql{QStringLiteral("SELECT ah.*, Psw.Name PswName, Hst.comm HstComm, Hst.Oper HstOper, Cau.Name CauName"),
                  QStringLiteral("FROM ") + kTmp + QStringLiteral(" ah"),
                  QStringLiteral("LEFT OUTER JOIN AgrHst Hst ON Hst.AgrCode=ah.AgrKey AND Hst.HstKey=ah.hstcode"),
                  QStringLiteral("LEFT OUTER JOIN reference Cau ON Cau.Code=Hst.CauCode AND Cau.Type='agrcau'"),
                  QStringLiteral("LEFT OUTER JOIN reference Psw ON Psw.Code=ah.PswCode AND Psw.Type='позывные'")};
  // This is the one filter applied here, since ncorr is filled by updates after the INSERT and
  // could not be tested there. An empty condition must not leave a bare WHERE behind.
  if (FltName->GetIsOn()) {
    const QString name = FltName->GetSql();
    if (!name.isEmpty()) sql << QStringLiteral("WHERE ") + name;
  }
  QString order;
  GetOrderByClause(order);
  sql << order;
  qSelect->SQL().Assign(sql);
}

// ---- columns and fields ----

void TgridAgr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Whatever the base class put into the list is discarded, so the columns below are the full set.
  List.clear();
  List << Col("№ договора", "ah.AgrNum", 30) << Col("Код", "ah.CorCode", 5) << Col("Состояние", "ah.nstate", 10)
       << Col("Собственник", "ah.ncorr", 20) << Col("Шифр собст.", "ah.shcorr", 10) << Col("Сумма", "ah.LstSum", 12)
       << Col("Ставка НДС", "ah.TaxRate", 10) << Col("Сумма НДС", "ah.TaxSum", 12) << Col("Всего с НДС", "ah.AllSum", 12)
       << Col("Инспектор", "ah.InspectName", 10) << Col("Тип", "ah.ntype", 10) << Col("Дог.от", "ah.BegDate", 10)
       << Col("Охр.с", "ah.SgnDate", 10) << Col("Дата изм.", "ah.CurDate", 10) << Col("Операция изм.", "HstOper", 10)
       << Col("Причина изм.", "CauName", 10);
  if (FHasNotabene) List << Col("Внимание", "ah.NB", 6);
  List << Col("Комментарий изм.", "HstComm", 10);
  if (FKind == 2) List << Col("Телефон", "Phone", 10) << Col("Адрес", "Address", 20);
  // Account is listed under the same flag that adds it to the temporary table, and so is ExpDate
  // below. Listing either without its flag would name a column the table does not have.
  if (FKind != 2 && FHasAccount) List << Col("Лицевой счет", "Account", 15);
  if (FKind == 2) List << Col("Комментарий", "ParClu", 20) << Col("Ключей от вх.двери", "CntClue", 10) << Col("Позывной", "PswName", 10);
  if (FExportMarks) List << Col("Экспорт", "ah.ExpDate", 10);
}

void TgridAgr::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Numbers kept as text sort by value: "9" before "10".
  if (Same(FieldName, "ah.AgrNum") || Same(FieldName, "ah.DeptNum")) {
    // The width 30 equals the declared length of AgrNum in the temporary table, so the longest
    // number still fits.
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(FieldName, 30));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

void TgridAgr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
  QString money;
  GetMoneyFormat(money);
  for (const char* name : {"LstSum", "AllSum"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
  // The field holds the operation's code and is shown as a name. NULL, as for a contract never
  // signed, gives an empty cell and not the name of operation 0.
  if (TField* f = DataSet->FindField(QStringLiteral("HstOper")))
    f->OnGetText = [](TField& Sender, QString& Text, bool) { Text = Sender.IsNull() ? QString() : AgrOperationName(Sender.AsInteger()); };
}

// ---- drawing ----

void TgridAgr::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  // A negative row means that the grid line has no data row behind it. Such cells, like those of a
  // closed data set, get the default drawing, and no field is read.
  if (!column || !ds || !ds->Active() || row < 0) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  // Makes the drawn row the active one while the scope lives. It has to stand before any field is
  // read, or the cells would show values of the current row.
  TActiveRowScope scope(*ds, row);
  if (Same(column->FieldName(), "NB")) {
    // The mark is a picture in a cleared cell.
    const bool selected = (State & (gdSelected | gdFocused)) != 0;
    // The default drawing is skipped for this column because it would print the stored 1 or 0. The
    // background must then be painted here, with the selection colour where it applies.
    P->fillRect(R, G->palette().color(selected ? QPalette::Highlight : QPalette::Base));
    TField* nb = ds->FindField(QStringLiteral("NB"));
    if (nb && !ds->IsEmpty() && nb->AsString().trimmed() == QLatin1String("1")) DrawSharedCellImage(P, R, kNotabeneImage);
    return;
  }
  TField* stat = ds->FindField(QStringLiteral("CurStat"));
  if (!stat || ds->IsEmpty()) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  // Bits 16 and 32 of the state alone reach the drawing: CurStat 18 & 48 gives 16.
  DrawContractStateCell(stat->AsInteger() & 48, G, P, R, State, {Col, Row});
}

// ---- rights, commands and showing ----

TFldsRec* TgridAgr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TAgrHRec(qSelect->DatabaseName());
}

void TgridAgr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (!DataRec) return;
  // Deleting is allowed for CurStat 0 only. Setting Action to actNone stops the action after the
  // message.
  if (Action == actDelete && FieldIntOf(DataRec, QStringLiteral("CurStat")) != 0) {
    ShowMessage(QStringLiteral("Удалить договор можно только до подписания."));
    Action = actNone;
  } else if (Action == actCopy) {
    auto* header = dynamic_cast<TAgrHRec*>(DataRec);
    // Source 0 means there is nothing to copy, be it a record of another class or an empty key,
    // and the action is cancelled. The step is reset first so that none is left over from an
    // earlier copy.
    FCopySource = header && !Key.IsNull() && !Key.IsEmpty() ? Key.ToInt() : 0;
    FCopyStep = 0;
    if (FCopySource == 0) Action = actNone;
    else FCopyStep = PrepareAgreementCopy(header);
  }
}

bool TgridAgr::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  // Without the hook the result is false and no window is shown; the grid's own Form is not used.
  return ShowAgrHeadFormHook && ShowAgrHeadFormHook(this, Action);
}

void TgridAgr::ApplyKindRights() {
  const TAgrRights* rights = AgrRights();
  // Without a rights object editing stays off. A list of both kinds needs the right for legal
  // entities and the one for individuals, because a row may be of either kind.
  bool edit = false;
  if (rights) {
    if (FKind == 1) edit = rights->LegalContractsAbove(1);
    else if (FKind == 2) edit = rights->IndividualContractsAbove(1);
    else edit = rights->LegalContractsAbove(1) && rights->IndividualContractsAbove(1);
  }
  // Bits are only taken away from the rights here. The actions below, in contrast, are switched on
  // again when the grid is not a chooser.
  TActionSet allowed = Rights;
  if (!edit)
    for (int a : {actAdd, actChange, actDelete, actCopy}) allowed.reset(size_t(a));
  TActionSet actions = Actions;
  for (int a : {actAdd, actChange, actDelete}) {
    if (IsSelector()) actions.reset(size_t(a));
    else actions.set(size_t(a));
  }
  // The header window and the list's own actions open, copy and delete contracts; without them
  // the list only lists.
  if (!ShowAgrHeadFormHook)
    for (int a : {actAdd, actChange, actDelete, actView, actCopy}) actions.reset(size_t(a));
  const bool flatsSigned = FKind == 2 && rights && rights->IndividualContractsAbove(2) && !IsSelector();
  // Each menu action is tested before use, as it may not have been made.
  for (QAction* a : {nSignMarked, nSuspendMarked, nRollBackMarked, nResignMarked})
    if (a) a->setVisible(flatsSigned);
  const bool numbers = rights && rights->Allowed(2) && !IsSelector();
  if (nChangeNumber) nChangeNumber->setVisible(numbers);
  for (QAction* a : {nAddProperty, nRemoveProperty})
    if (a) a->setVisible(!IsSelector());
  if (nExportFile) nExportFile->setVisible(FKind == 2 && !IsSelector());
  // Importing adds contracts, so it needs actAdd both in the rights and in the action set. The
  // intersection of the local sets is used because SetRights and SetActions are called further
  // down.
  if (nImportFile) nImportFile->setVisible(FKind == 2 && !IsSelector() && InActionSet(actAdd, allowed & actions));
  if (nImportZip) nImportZip->setVisible(!IsSelector() && AgrExchangeImportAllowed());
  BindReportPoint();
  RebuildInvoicesMenu();
  if (nInvoices) nInvoices->menuAction()->setVisible(rights && rights->ClaimsAbove(0) && !IsSelector() && (FKind == 1 || FKind == 2));
  if (BtnGenBill) BtnGenBill->setVisible(rights && rights->ClaimsAbove(2) && !IsSelector());
  if (nChangeMarked) nChangeMarked->setVisible(!IsSelector() && InActionSet(actChange, allowed & actions));
  if (nUtils) nUtils->menuAction()->setVisible(!IsSelector());
  // A copy is made in the header window and stored when it is saved.
  if (IsSelector() || !ShowAgrHeadFormHook) actions.reset(size_t(actCopy));
  else actions.set(size_t(actCopy));
  SetRights(allowed);
  SetActions(actions);
  // The subtype joins the kind and the chooser digit: "20" is the list of individuals, "21" the
  // same list as a chooser. A kind not yet set counts as 0 and gives "00".
  SetSubType(QString::number(qMax(FKind, 0)) + (IsSelector() ? QLatin1Char('1') : QLatin1Char('0')));
}

int TgridAgr::Execute() {
  // A negative kind means that no caller has chosen one, and the list then covers both. The rights
  // are applied again because the action set may have changed since SetKind, as when
  // SelectAgreement adds actSelect.
  if (FKind < 0) SetKind(0);
  ApplyKindRights();
  return TGridTools::Execute();
}

void TgridAgr::AfterReopen() {
  QString caption = QStringLiteral("Список договоров");
  if (FKind == 1) caption += QStringLiteral(" (с юр.лицами)");
  else if (FKind == 2) caption += QStringLiteral(" (с физ.лицами)");
  setWindowTitle(caption);
}

// Key and AgrNum go in and out. A number may be settled at once by a look-up; otherwise the
// chooser opens. With SkipLookup false an empty number returns true with Key 0, so true does not
// prove that a contract was chosen.
bool TgridAgr::SelectAgreement(int Kind, bool SkipLookup, QString& OwnerName, QString& AgrNum, int& Key) {
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  if (!rec) {
    SetRecord(CreateRecord());
    rec = dynamic_cast<TTableRec*>(DataRec);
  }
  if (rec) rec->ClearValues();
  const QString typed = AgrNum.trimmed();
  // An empty number or one with an asterisk drops the old key; the asterisk also prevents the
  // look-up below, so the chooser opens.
  if (typed.isEmpty() || typed.contains(QLatin1Char('*'))) {
    Key = 0;
  } else if (Key != 0) {
    // The old key survives only if its contract still bears the typed number, ignoring case: key
    // 41 with number "7/A" is kept for "7/a" and becomes 0 for "8".
    const TFldRec* num = rec ? rec->FindField(QStringLiteral("AgrNum")) : nullptr;
    if (!rec || !rec->ReadByKey(Variant(Key)) || !num || num->GetAsString().trimmed().compare(typed, Qt::CaseInsensitive) != 0) Key = 0;
  }
  if (!SkipLookup) {
    // Emptying the field counts as a valid answer. Key was already set to 0 above, so number and
    // owner are cleared to match.
    if (typed.isEmpty()) {
      AgrNum.clear();
      OwnerName.clear();
      return true;
    }
    QString number = typed;
    int found = 0;
    QString owner;
    if (!typed.contains(QLatin1Char('*')) && FindAgreementByNumber(QTmp.get(), true, Kind, number, found, owner)) {
      Key = found;
      AgrNum = number.trimmed();
      OwnerName = owner;
      return true;
    }
  }

  // The selector.
  SetKind(Kind);
  // Kind 0 offers contracts of both sorts, so the user may edit the kind filter that SetKind has
  // locked. It is switched off just when it was locked, so a choice made by the user survives a
  // second call.
  if (Kind == 0) {
    if (!FltKind->UsrEdit) FltKind->SetIsOn(false);
    FltKind->SetUsrEdit(true);
    if (FltCorCode->SprNum() != 0) {
      FltCorCode->SetIsOn(false);
      FltCorCode->SetSprNum(0);
    }
  } else {
    // The typed text becomes the number filter. An empty one switches the filter off, so that no
    // number from an earlier search narrows the list.
    FltAgrsagrnum->Value = typed;
    FltAgrsagrnum->SetIsOn(!typed.isEmpty());
    FltAghState->SetItemChecked(0, false);
    FltAghState->SetItemChecked(32, false);
    FltAghState->SetItemChecked(16, true);
  }
  TActionSet actions = Actions;
  // From here on IsSelector is true, and the next ApplyKindRights takes out adding, changing,
  // deleting and copying.
  actions.set(size_t(actSelect));
  SetActions(actions);
  StoredKey = Variant(Key);
  LocateKey(Variant(Key));
  Variant chosen;
  // The chosen row is read after the window closes; the query is closed below.
  const bool keepOpen = KeepQueryOpen;
  // The old setting is put back on both paths, after a normal return and after an exception, which
  // is passed on. Otherwise the grid would keep its query open from then on.
  KeepQueryOpen = true;
  bool picked = false;
  try {
    picked = ExecuteSelect(chosen);
  } catch (...) {
    KeepQueryOpen = keepOpen;
    throw;
  }
  KeepQueryOpen = keepOpen;
  Key = picked ? chosen.ToInt() : 0;
  const bool result = Key != 0;
  if (result) {
    // Number and owner are read from the row the user left current. If the data set is not open,
    // the caller's texts stay unchanged while Key is still set.
    TDataSet* ds = GetDataSet();
    if (ds && ds->Active()) {
      AgrNum = ds->FieldByName(QStringLiteral("AgrNum"))->AsString().trimmed();
      OwnerName = ds->FieldByName(QStringLiteral("ncorr"))->AsString();
    }
  }
  // The query was kept open for the reading above, so it is closed here, after the last use of its
  // fields and also when nothing was chosen.
  SetQueryActive(false);
  return result;
}

// ---- TGridAgrFlat ----

TGridAgrFlat::TGridAgrFlat(QWidget* Parent) : TgridAgr(Parent) {
  setObjectName(QStringLiteral("GridAgrFlat"));
  // The base's creation ran its own fields only.
  AddExistenceFilters();
}

void TGridAgrFlat::CreateFilterFields() {
  // While the base part is being constructed, a virtual call reaches the base version and not this
  // override. That is why the constructor adds the existence filters itself.
  TgridAgr::CreateFilterFields();
  AddExistenceFilters();
}

void TGridAgrFlat::AddExistenceFilters() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The counting subselect takes the place of a column name. It refers to ah, so it works just in
  // a statement that defines this alias.
  const auto exist = [flt](const char* Name, const char* Title, const QString& Count) {
    return static_cast<TFltExist*>(CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, Count, QString(),
                                                  QString::fromUtf8(Title), QLatin1String(Name), FltFieldCount(flt, nullptr)));
  };
  FltWrkExist = exist("FltWrkExist", "Наличие рабочего стола",
                      QStringLiteral("(SELECT COUNT(*) FROM AgrObjSch s WHERE s.AgrCode=ah.AgrKey AND COALESCE(s.HstCode,0)=0)"));
  // With HstCode NULL in the header the comparison is not true for any row, so a contract without
  // a current step counts 0. The filter above treats NULL and 0 alike instead, because both mark
  // pending terms.
  FltLastExist = exist("FltLastExist", "Наличие текущего состояния",
                       QStringLiteral("(SELECT COUNT(*) FROM AgrObjSch s WHERE s.AgrCode=ah.AgrKey AND s.HstCode=ah.HstCode)"));
}

// ---- the main window's lists ----

void OpenAgreementList(int Kind) {
  TgridAgr* w = nullptr;
  bool made = true;
  if (Kind == 2) {
    TGridAgrFlat* flat = nullptr;
    // The type of the pointer tells the form list which class to look for or create, so each list
    // has its own variable. Without a form list a new window is made each time.
    if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, flat);
    else flat = new TGridAgrFlat();
    w = flat;
  } else {
    if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
    else w = new TgridAgr();
  }
  if (made) {
    // A window that was found keeps its kind and settings; only a new one is set up. It has no
    // parent here, so FreeOnClose makes it release itself. Any kind but 2 opens the list of legal
    // entities.
    w->NonModal = true;
    w->FreeOnClose = true;
    w->SetKind(Kind == 2 ? 2 : 1);
  }
  w->Execute();
}

namespace {
// setl's main window finds the two lists through its opener table.
const bool kAgrListOpenersRegistered = [] {
  // The constant exists for its initialiser, which registers both openers before the main window
  // can look them up.
  RegisterSetlOpener(kOpenAgrList, [](QWidget*, int) { OpenAgreementList(1); });
  RegisterSetlOpener(kOpenAgrFlatList, [](QWidget*, int) { OpenAgreementList(2); });
  return true;
}();

// The bill windows choose a bill's contract in this list, filtered by the bill's payer.
const bool kAgreementChoiceRegistered = [] {
  SelectAgreementHook = [](int& Key, const QString& Number, int PayRef, int PayCode) {
    TgridAgr grid;
    const int kind = PayRef == 2 ? 2 : 1;
    if (PayCode != 0 && grid.FltCorCode) {
      // The reference number is set before SelectAgreement calls SetKind, which then finds it
      // unchanged and leaves the payer filter on. The number also has to precede the code, which
      // belongs to that reference.
      grid.FltCorCode->SetSprNum(kind);
      grid.FltCorCode->SetValue(Variant(PayCode));
      grid.FltCorCode->SetIsOn(true);
    }
    // Owner and number are local, so the caller gets back the key alone. SkipLookup is true: the
    // chooser opens even if the number would identify a contract.
    QString owner, number = Number;
    return grid.SelectAgreement(kind, true, owner, number, Key) && Key != 0;
  };
  // The alarm trigger window chooses its contract here, prefiltered by the object's owner.
  EngSrbHooks::SelectAgreement = [](int Kind, int OwnCode, int& Key) {
    TgridAgr grid;
    if (OwnCode != 0 && grid.FltCorCode) {
      grid.FltCorCode->SetSprNum(Kind == 2 ? 2 : 1);
      grid.FltCorCode->SetValue(Variant(OwnCode));
      grid.FltCorCode->SetIsOn(true);
    }
    QString owner, number;
    // Clearing the key makes the chooser start without a preselected contract. With the empty
    // number it also leaves the number filter off.
    Key = 0;
    return grid.SelectAgreement(Kind == 2 ? 2 : 1, true, owner, number, Key) && Key != 0;
  };
  return true;
}();
}  // namespace
