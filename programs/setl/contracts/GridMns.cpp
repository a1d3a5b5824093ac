/*
 * Lists guard-kind lines out of a temporary table instead of straight from the contract tables. An
 * opening call to SetQueryActive is led to PrepareQuery, which runs FillStatements on QTmp and
 * then opens qSelect on the text BuildQuery made. The filter works in two places: most conditions
 * go into the INSERT that fills the table, while the owner's name is tested in the final SELECT,
 * as it is known only after the fill. FKind, set by SetKind, limits the fill to one contract kind
 * and chooses the owner reference.
 */
#include "GridMns.h"

#include "AgrDisting.h"
#include "AgrFilters.h"
#include "AgrRecords.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Colors.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormAgrMns.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>

namespace {

const QString kTmp = QStringLiteral("tmp_tmplst");

// Field names come in mixed case: GetColumns writes agrnum, while the tests ask for AgrNum.
bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// The field is cast unchecked, so it must be a TFltBits. Codes come back in the order of the
// choice list, and an empty vector means nothing is ticked.
std::vector<int> CheckedCodes(TFltField* F) {
  auto* bits = static_cast<TFltBits*>(F);
  std::vector<int> codes;
  for (int i = 0; i < bits->GetItemCount(); ++i)
    if (bits->GetItem(i).Checked) codes.push_back(bits->GetItem(i).Code);
  return codes;
}

TFltBits* States(TDBFlt* Flt, const QString& Column, const char* Title, const char* Name, int Step, int Mask) {
  auto* f = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, nullptr, Column, QString(), QString::fromUtf8(Title),
                                                  QLatin1String(Name), FltFieldCount(Flt, nullptr)));
  const QStringList items{QStringLiteral("На охране;") + QString::number(Step), QStringLiteral("Приостановлен;") + QString::number(2 * Step),
                          QStringLiteral("Расторгнут;") + QString::number(3 * Step)};
  f->SetChoiceList(&items);
  f->Mask = Mask;
  // Guarded and suspended are ticked from the start, terminated is not.
  f->SetItemChecked(Step, true);
  f->SetItemChecked(2 * Step, true);
  return f;
}

}  // namespace

// A line's state is the gravest found on its contract, object and own bits. With a.CurStat 16,
// o.CurStat 8 and l.SqnStat 1 the line counts as 2, suspended, because its object is. Values other
// than 1, 2 and 3 add no term.
QString LineStateTermsSql(const std::vector<int>& Values) {
  const QString a = QStringLiteral("(a.CurStat & 48)");
  const QString o = QStringLiteral("(o.CurStat & 12)");
  const QString l = QStringLiteral("(l.SqnStat & 3)");
  QStringList terms;
  for (int v : Values) {
    // Suspended needs one level at suspended and none at terminated. Each alternative names one
    // level as the source and rules out termination on the other two.
    if (v == 2)
      terms << QStringLiteral("((%1=32 AND %2<>12 AND %3<>3) OR (%1<>48 AND %2=8 AND %3<>3) OR (%1<>48 AND %2<>12 AND %3=2))").arg(a, o, l);
    else if (v == 1)
      terms << QStringLiteral("((a.CurStat & 32)=0 AND (o.CurStat & 8)=0 AND %1=1)").arg(l);
    else if (v == 3)
      terms << QStringLiteral("(%1=48 OR %2=12 OR %3=3)").arg(a, o, l);
  }
  // The outer parentheses let the filter put NOT in front of the whole OR chain. An empty list
  // stays an empty string, so that no "()" reaches the SQL.
  return terms.isEmpty() ? QString() : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

TGridMns::TGridMns(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridMns"));
  DesignCaption = QStringLiteral("Общий список видов охраны");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only in the session that made it, so the filling query must work
  // on the same database connection as qSelect.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("LstKey");
  SetStoreColumns(true);
  SetAutoSave(true);
  DefaultOrder = QStringLiteral("SgnDate");
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawDistinctionRowCell(G, {Col, Row}, P, R, S, GuardLineLook);
  };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Same(Column->FieldName(), "AgrNum")) Alignment = taRightJustify;
  };
  // The filter fields have to exist before SetKind below, which uses FltTypeCode and FltCorCode
  // without a check.
  CreateFilterFields();
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
  // FKind starts at 0, so this call passes the early return in SetKind and sets the caption, owner
  // reference and subtype.
  SetKind(1);
}

TGridMns::~TGridMns() = default;

void TGridMns::CreateFilterFields() {
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр видов охраны");
  // The current count is the index for the next field, so the fields stand in the order of the
  // calls below.
  const auto atEnd = [flt]() { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const QString& Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, nullptr, Field, QString(), QString::fromUtf8(Title), QLatin1String(Name), atEnd());
  };
  FltTypeCode = AddAghTypeFilter(flt, nullptr, atEnd(), QStringLiteral("a.TypeCode"));
  AddAgrNumFilter(flt, nullptr, atEnd(), QStringLiteral("a.agrnum"));
  make("TFltDate", QStringLiteral("a.begdate"), "Дата договора", "FltBegDate");
  States(flt, QStringLiteral("a.CurStat"), "Состояние договора", "FltAgrState", 16, 48);
  FltObjState = States(flt, QStringLiteral("o.CurStat"), "Состояние объекта", "FltObjState", 4, 12);
  // An object's state also depends on its contract's, which a plain mask on o.CurStat cannot
  // express, so the handler replaces the whole condition. NOT is added only to a filled text,
  // since "(NOT )" would be invalid SQL.
  FltObjState->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = ObjectStateTermsSql(CheckedCodes(F), QStringLiteral("a.CurStat"), QStringLiteral("o.CurStat"), true);
    if (!Value.isEmpty() && F->GetInverted()) Value = QStringLiteral("(NOT ") + Value + QLatin1Char(')');
    Replace = rsReplace;
  };
  FltCorCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltCorCode"), QStringLiteral("Собственник"), QString(),
                            QStringLiteral("a.corcode"), 1, false);
  // An owner code names somebody only together with its reference number, the same pair by which
  // FillStatements looks up corname.
  FltCorCode->FldSprNum = QStringLiteral("a.corspr");
  FltName = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltName"), QStringLiteral("Название собственника"), QString(),
                         QStringLiteral("corname"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // The INSERT has no corname to test, as a later UPDATE fills it. BuildQuery applies this field
  // to the finished table instead.
  FltName->ToSQL = false;
  AddMnsFilter(flt, nullptr, atEnd(), QStringLiteral("l.mnscode"));
  FltLineState = States(flt, QStringLiteral("l.SqnStat"), "Состояние вида охраны", "FltLstState", 1, 3);
  FltLineState->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = LineStateTermsSql(CheckedCodes(F));
    if (!Value.isEmpty() && F->GetInverted()) Value = QStringLiteral("(NOT ") + Value + QLatin1Char(')');
    Replace = rsReplace;
  };
  // Every line state is listed until the clerk narrows it.
  FltLineState->SetIsOn(false);
  make("TFltDate", QStringLiteral("a.sgndate"), "", "FltSgnDate")->SetTitle(QStringLiteral("Дата вз. ") + QStringLiteral("под охрану"));
  make("TFltReal", QStringLiteral("l.lstsum"), "Сумма по виду охраны", "FltLstSum");
  make("TFltBoolean", QStringLiteral("l.ClcAlways"), "Начисляется всегда", "FltClcAlways");
  auto* range = static_cast<TFltBits*>(make("TFltBits", QStringLiteral("l.timeflg"), "Диапазон действия", "FltTimeFlg"));
  // These codes are the ones the CASE for timenm in FillStatements turns into short names, so both
  // must change together.
  const QStringList ranges{QStringLiteral("Рабочее вр.;0"), QStringLiteral("Нерабочее;1"), QStringLiteral("Круглосуточно;2")};
  range->SetChoiceList(&ranges);
  make("TFltReal", QStringLiteral("l.TimeTrf"), "Вр.тариф", "FltTimeTrf");
  make("TFltReal", QStringLiteral("l.PlnQnt"), "Кол-во усл.уст.", "FltPlnQnt");
  make("TFltReal", QStringLiteral("l.PlnTrf"), "Тариф усл.уст.", "FltPlnTrf");
}

// Any Kind but 2 counts as 1. The type filter is told even when the kind stays the same; the rest
// is done only on a change.
void TGridMns::SetKind(int Kind) {
  const int k = Kind == 2 ? 2 : 1;
  FltTypeCode->SetKind(k);
  if (k == FKind) return;
  FKind = k;
  // An owner picked from the other kind's reference would mean someone else under the new one, so
  // that condition is switched off before the reference changes.
  if (FltCorCode->SprNum() != FKind) FltCorCode->SetIsOn(false);
  FltCorCode->SetSprNum(FKind);
  DesignCaption = QStringLiteral("Общий список средств охраны ") + (FKind == 1 ? QStringLiteral("объектов") : QStringLiteral("квартир"));
  setWindowTitle(DesignCaption);
  SetSubType(QString::number(FKind));
}

void TGridMns::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ дог.", "agrnum", 30) << Col("Дата подп.", "sgndate", 10) << Col("Дата изм.", "curdate", 10) << Col("Объект", "objname", 15)
       << Col("Адрес", "Address", 20) << Col("Вид охраны", "mnsname", 10) << Col("Сумма итого", "lstsum", 10)
       << Col("Ставка НДС", "TaxRate", 10) << Col("Сумма НДС", "TaxSum", 10) << Col("Всего с НДС", "AllSum", 10)
       << Col("Сумма повр.", "timesum", 10) << Col("Сумма УУ", "Plnsum", 10) << Col("Комментарий", "comm", 15)
       << Col("Собственник", "corname", 15) << Col("Ст.дог.", "asname", 10) << Col("Ст.об.", "osname", 10) << Col("Ст.в.о.", "lsname", 10)
       << Col("Вр.действия", "timenm", 10) << Col("Кол-во часов", "timeqnt", 10) << Col("Вр.тариф", "timetrf", 10)
       << Col("Кол-во УУ", "plnqnt", 10) << Col("Тариф УУ", "plntrf", 10) << Col("Сект.охр.", "sectgrd", 10);
}

void TGridMns::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  if (Same(FieldName, "AgrNum") || Same(FieldName, "DeptNum")) {
    // Contract numbers are text. Right-aligned to 30 characters, the width of AgrNum in the
    // temporary table, "9" and "10" line up at the last digit, whereas plain text puts "10" before
    // "9".
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(FieldName, 30));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

// The fill joins AgrHdr by contract and step with an outer join, so a line of an older step gets
// null header columns. The conditions on a.HstCode and a.kind are not true for nulls, and that is
// what drops such lines.
void TGridMns::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Only the lines of each contract's current signed step.
  AppendAndCond(Text, QStringLiteral("a.HstCode<>0 AND a.kind=") + SqlIntLiteral(FKind));
}

// The statements must run in this order: create, insert, merge the state bits, turn them into
// names, look up owner and guard kind, then add the tax. The CREATE fails while a table of that
// name exists in the session, so the list cannot be run twice over the same table.
QStringList TGridMns::FillStatements() {
  QString where;
  GetWhereClause(where);
  // The first UPDATE packs the states into separate bits, 3 for the line, 12 for the object and 48
  // for the contract. AgrStat 16, ObjStat 8 and SqnStat 1 give ObjStat 24 and SqnStat 25, from
  // which the next statement derives osname and lsname. COALESCE keeps a missing object from
  // making the result null, and in Address it leaves out a missing number with its space. LIMIT 1
  // keeps a doubled owner entry from failing the UPDATE.
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (AgrNum VARCHAR(30), AgrKey INT, SgnDate TIMESTAMP(0), asname VARCHAR(15), corname VARCHAR(200),"
                         " ObjName VARCHAR(255), osname VARCHAR(15), lsname VARCHAR(15), MnsName VARCHAR(100), CurDate TIMESTAMP(0),"
                         " HstCode INT, CorCode INT, CorSpr SMALLINT, LstKey INT, ObjCode INT, MnsCode INT, SqnStat INT, ObjStat INT,"
                         " AgrStat INT, TimeNm VARCHAR(12), TimeQnt NUMERIC(28,2), TimeFlg SMALLINT, TimeTrf NUMERIC(19,4),"
                         " TimeSum NUMERIC(19,4), ClcAlways SMALLINT, PlnQnt NUMERIC(28,2), PlnTrf NUMERIC(19,4), PlnSum NUMERIC(19,4),"
                         " LstSum NUMERIC(19,4), HdrSum NUMERIC(19,4), HdrTaxSum NUMERIC(19,4), TaxRate DOUBLE PRECISION,"
                         " TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4), SectGrd VARCHAR(60), Comm VARCHAR(255), Address VARCHAR(255));"),
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (AgrNum, AgrKey, SgnDate, CurDate, HstCode, CorCode, CorSpr, LstKey, ObjCode, MnsCode, SqnStat, TimeQnt, TimeFlg,"
                         " TimeTrf, TimeSum, ClcAlways, PlnQnt, PlnTrf, PlnSum, LstSum, SectGrd, Comm, ObjStat, AgrStat, ObjName, Address)"
                         " SELECT a.AgrNum, a.AgrKey, a.SgnDate, a.CurDate, a.HstCode, a.CorCode, a.CorSpr, l.LstKey, l.ObjCode, l.MnsCode,"
                         " l.SqnStat, l.TimeQnt, l.TimeFlg, l.TimeTrf, l.TimeSum, l.ClcAlways, l.PlnQnt, l.PlnTrf, l.PlnSum, l.LstSum,"
                         " l.SectGrd, l.Comm, o.CurStat, a.CurStat, o.Name,"
                         " left(COALESCE(Str.Name,'')||COALESCE(' '||o.BldNum,'')||COALESCE(' '||o.AprNum,''),255)"
                         " FROM AgrObjLst l LEFT OUTER JOIN AgrObj o ON o.ObjKey=l.ObjCode"
                         " LEFT OUTER JOIN AgrHdr a ON a.agrkey=l.agrcode AND a.hstcode=l.hstcode"
                         " LEFT OUTER JOIN Reference Str ON Str.Code=o.StrCode ") +
          where + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" SET ObjStat=(COALESCE(ObjStat,0) & 12) | (COALESCE(AgrStat,0) & 48),"
                         " SqnStat=(COALESCE(SqnStat,0) & 3) | (COALESCE(ObjStat,0) & 12) | (COALESCE(AgrStat,0) & 48);"),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET asname=") + AgrStateCaseSql(QStringLiteral("AgrStat")) +
          QStringLiteral(", osname=") + ObjectOrContractStateCaseSql(QStringLiteral("ObjStat")) + QStringLiteral(", lsname=") +
          EffectiveStateCaseSql(QStringLiteral("SqnStat")) +
          QStringLiteral(", timenm=CASE TimeFlg WHEN 0 THEN 'раб.' WHEN 1 THEN 'н.р.' WHEN 2 THEN 'к/с' ELSE 'в/о' END;"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET corname=(SELECT r.name FROM allref r WHERE r.codespr=t.corspr AND r.code=t.corcode LIMIT 1),"
                         " mnsname=(SELECT r.name FROM reference r WHERE r.code=t.MnsCode);")};
  // The INSERT leaves the tax columns empty. These statements fill them from the keys and LstSum
  // already in the table, so they stand last.
  AddTaxUpdateSql(sql, false, kTmp, QStringLiteral("AgrKey"), QStringLiteral("HstCode"), QStringLiteral("HdrSum"),
                  QStringLiteral("HdrTaxSum"), QStringLiteral("LstSum"), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"),
                  QStringLiteral("AllSum"), false);
  return sql;
}

// Sets only the text of the final SELECT; the table is filled by PrepareQuery. The order names
// bare columns of the temporary table, so the aliases a, o and l used by the filter do not exist
// here.
void TGridMns::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT * FROM ") + kTmp};
  if (FltName && FltName->GetIsOn())
    if (const QString c = FltName->GetSql(); !c.isEmpty()) sql << QStringLiteral("WHERE ") + c;
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridMns::PrepareQuery() {
  // The fill has to be finished before qSelect is prepared and opened on the table.
  // SetQueryActive(true) inside the callback comes back through the method below, where
  // OpensThroughBuild must answer false during a build, or the two would call each other without
  // end.
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridMns::SetQueryActive(bool Active) {
  // PrepareQuery opens the dataset itself, so a diverted call ends here. Other calls, such as
  // closing, go straight to the base class.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridMns::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (DataSet) SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

bool TGridMns::ExecuteAction(int Action) {
  if (Action != actView) return TGridTools::ExecuteAction(Action);
  // An empty list still counts as handled, so the base class does not get the view action.
  if (!qSelect->Active() || qSelect->IsEmpty()) return true;
  const int hst = qSelect->FieldByName(QStringLiteral("HstCode"))->AsInteger();
  TAgrLstRec line(qSelect->DatabaseName());
  SetFieldOf(&line, QStringLiteral("LstKey"), Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("LstKey"))->AsInteger())));
  SetFieldOf(&line, QStringLiteral("HstCode"), Variant(std::int64_t(hst)));
  // The list is a snapshot from the last fill, so the line may have been deleted since. It is read
  // again by its key and step.
  if (!line.Read()) {
    ShowMessage(QStringLiteral("Запись не найдена."));
    return true;
  }
  TObjSchRec row(qSelect->DatabaseName());
  // The object is read as of the same step as the line. When it is not found, the form opens with
  // a null object row.
  const bool hasRow = ReadObjSchRow(qSelect->FieldByName(QStringLiteral("ObjCode"))->AsInteger(), hst, row);
  ShowAgrMnsForm(actView, &line, hasRow ? &row : nullptr);
  return true;
}

