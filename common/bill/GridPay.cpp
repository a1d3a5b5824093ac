/*
 * Lists payments from a temporary table that is filled anew for each opening, and runs the
 * commands on them. An opening goes through PrepareQuery, which fills the table under the filters,
 * reads the totals, and opens the list before the table goes away. Adding and copying pass through
 * CheckAction, which prepares the record or cancels the action, then CreateEditForm and
 * AfterEditForm. The date and source of finance for the next payment are kept for the whole
 * process, so payment lists share them. Optional columns are probed once in the constructor, and
 * the table, the list query and the filters must follow the same flags.
 */
#include "GridPay.h"
#include "WriteJournal.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DateUtils.h"
#include "DBFlt.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormDate.h"
#include "FormPay.h"
#include "GisGmp.h"
#include "GridPayLsp.h"
#include "GridTemplate.h"
#include "FormPayZach.h"
#include "PayStorno.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "Workplace.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <libpq-fe.h>

namespace {

// QTmp fills this table and qSelect reads it, so both queries have to work in the same database
// session.
const QString kTmp = QStringLiteral("tmp_TmpPays");
constexpr int kStornoCopy = 1;  // FlgSts below 2: a storno copy shows no reversed sum
// In the SumStr expression of BuildTmpPays, rows with FlgSts below this value lose their reversed
// sum when they belong to another payment's group.
constexpr int kRestPayment = 2;
// The CodeSpr value under which both EmpCode and Crucial are looked up in AllRef.
constexpr int kEmpRefNo = 3;

// The process-wide state of the list: the date of the next new payment and the source of
// finance it takes.
struct TPayListState {
  // A zero date means that none has been chosen yet, and NextPayDate then puts today's date here.
  TDateTime NextDate;
  int LastSrcFin = 0;
};

TPayListState& State() {
  static TPayListState s;
  return s;
}

// BilBudgetsInUse is a replaceable function. While none is set, budgets count as in use.
bool BudgetsOn() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// A missing record or field is passed over silently, so callers can name columns that some
// databases do not have.
void Set(TFldsRec* Rec, const char* Name, const Variant& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetValue(Value);
}

int IntOf(TFldsRec* Rec, const char* Name) {
  // A missing record or field reads as 0, which the callers treat as no value.
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

// Rounds to two places with halves going away from zero, so 2.345 becomes 2.35 and -2.345 becomes
// -2.35.
QString Sum(Currency C) { return FormatFloat(QStringLiteral("#,##0.##;;"), C.Round(2, TRoundMode::HalfAway).ToDouble()); }

// Ignores case because PostgreSQL folds unquoted column names to lower case, while the code writes
// them in mixed case.
bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  // A query still open from the step before is closed first, since QTmp is used again for every
  // step of the build.
  Query->Close();
  RunQueryLines(Query, Open, Lines);
}

}  // namespace

TGridPay::TGridPay(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridPay"));
  DesignCaption = QStringLiteral("Платежи");
  setWindowTitle(DesignCaption);
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // QTmp takes over the database of qSelect, so that the temporary table it creates can be seen by
  // the list.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("pay");
  KeyFields = QStringLiteral("keypay");
  SetStoreColumns(true);
  SetAutoSave(true);
  // Sorting starts with the date and goes on with the number right-aligned to 10 places. AddColumn
  // uses the same expression for the number columns.
  DefaultOrder = QStringLiteral("DateReg,") + SqlRightAlignExpr(QStringLiteral("NumReg"), 10);
  GridTemplate->Version = 2;
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  TBilCustomSection* section = BilSectionOrNull();
  SetRights(section ? section->PayRights : RecordActionSet());

  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  LTotals->setContentsMargins(4, 2, 4, 2);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid) + 1, LTotals);

  // Each button is inserted directly before the filter action, so the buttons appear in the order
  // of these calls. The handler runs inside RunCommand, like the menu commands below.
  auto button = [this](const char* Name, const QString& Caption, void (TGridPay::*Handler)()) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QLatin1String(Name));
    connect(a, &QAction::triggered, this, [this, Handler] { RunCommand([this, Handler] { (this->*Handler)(); }); });
    ButtonBar->insertAction(qobject_cast<QAction*>(FindActionControl(actFilter)), a);
    return a;
  };
  BtnStorno = button("BtnStorno", QStringLiteral("Сторно"), &TGridPay::BtnStornoClick);
  BtnPZach = button("BtnPZach", QStringLiteral("Перезачет"), &TGridPay::BtnPZachClick);
  BtnLSP = button("BtnLSP", QStringLiteral("Разноска"), &TGridPay::BtnLSPClick);

  // This menu asks for the direction of a new payment when the list shows both directions. The
  // data of its items, 0 and 1, are the FlgDir values that NPMAddInClick passes on.
  NPMAddIn = new QMenu(this);
  NPMAddIn->setObjectName(QStringLiteral("NPMAddIn"));
  NIncoming = NPMAddIn->addAction(QStringLiteral("Входящий"));
  NIncoming->setObjectName(QStringLiteral("NIncoming"));
  NIncoming->setData(0);
  NOutgoing = NPMAddIn->addAction(QStringLiteral("Исходящий"));
  NOutgoing->setObjectName(QStringLiteral("NOutgoing"));
  NOutgoing->setData(1);
  for (QAction* a : {NIncoming, NOutgoing})
    connect(a, &QAction::triggered, this, [this, a] { RunCommand([this, a] { NPMAddInClick(a->data().toInt()); }); });

  NBud = AddMenuItem(nActions, "NBud", QStringLiteral("Бюджет"), 0);
  BuildUtilsMenu();
  NBud->setVisible(BudgetsOn());
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });
  NProvColor = AddMenuItem(nSetup, "NProvColor", QStringLiteral("Без проводок отмечать цветом"), 0);
  NProvColor->setCheckable(true);
  TAmbSqlIniFile* ini = SettingsStore();
  // The setting is more than a display switch: it decides whether the PrvCnt column is built and
  // selected at all.
  FProvColor = ini && ini->ReadInteger(QStringLiteral("Bil"), QStringLiteral("PayWithoutProvColor"), 0) != 0;
  NProvColor->setChecked(FProvColor);
  connect(NProvColor, &QAction::triggered, this, [this] { RunCommand([this] { NProvColorClick(); }); });

  // These flags must be known before CreateFilters, which adds the EmpCode and Crucial filters by
  // them. BuildTmpPays, BuildQuery and GetColumns later rely on the same flags, so a missing
  // column is never named in the SQL.
  FHasCrucial = ColumnExists(qSelect->DatabaseName(), QStringLiteral("pay"), QStringLiteral("Crucial"));
  FHasEmpCode = ColumnExists(qSelect->DatabaseName(), QStringLiteral("pay"), QStringLiteral("EmpCode"));
  FHasTax = ColumnExists(qSelect->DatabaseName(), QStringLiteral("pay"), QStringLiteral("TaxPaySum"));
  CreateFilters();

  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  // The payment numbers are text but line up like numbers, while Reg is a number that SetupFields
  // shows as text and so stands on the left.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    const QString f = Column->FieldName();
    if (Same(f, "NumReg") || Same(f, "NumRec")) Alignment = taRightJustify;
    else if (Same(f, "Reg")) Alignment = taLeftJustify;
  };
  CollectActions();
  resize(1000, 520);
}

TGridPay::~TGridPay() = default;

// ---- process state ----

TDateTime TGridPay::NextPayDate() {
  // Today's date is stored at the first call and then stays until an added payment or
  // ResetProcessState replaces it.
  if (State().NextDate.Value() == 0) State().NextDate = TDateTime::FromDate(QDate::currentDate());
  return State().NextDate;
}

void TGridPay::ResetProcessState() { State() = TPayListState(); }

// ---- filters ----

void TGridPay::GetFromTable(QString& Text) { Text = QStringLiteral("Pay Pay"); }

void TGridPay::CreateFilters() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр по платежам");
  TBilCustomSection* section = BilSectionOrNull();
  const bool corNames = section && section->HasPayCorNames();
  const bool srcFin = section && section->HasPaySrcFin();
  // Counts the filter fields anew at each call, so a field created with it goes after those
  // already added. A value computed once would put later fields in the wrong place.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };

  FltFlgDir = AddPayDirFilter(flt, nullptr, QStringLiteral("Pay.FlgDir"));
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Pay.DateReg"));
  SetMainDateFilter(FltDateReg);
  AddPayCodeTypeFilter(flt, nullptr, QStringLiteral("Pay.CodeType"));
  FltPlace = AddPayPlaceFilter(flt, nullptr, QStringLiteral("Pay.Place"));
  AddPayCorNameFilter(flt, QStringLiteral("Pay.FlgDir"));
  // When payments carry typed correspondent names, the payer and consignee filters work by group.
  // Otherwise they use the plain filters.
  if (corNames) AddBilPayerGroupFilter(flt, QStringLiteral("Pay."));
  else AddBilPayerFilter(flt, QStringLiteral("Pay."));
  AddBilRecipientFilter(flt, QStringLiteral("Pay."));
  if (corNames) AddBilConsigneeGroupFilter(flt, QStringLiteral("Pay."));
  else AddBilConsigneeFilter(flt, QStringLiteral("Pay."));
  AddBilShipperFilter(flt, QStringLiteral("Pay."));
  AddBilNumRegFilter(flt, QStringLiteral("Pay.NumReg"));
  AddBilNumDemFilter(flt, QStringLiteral("Pay.NumDem"));
  AddPayNumRecFilter(flt, QStringLiteral("Pay.NumRec"));

  FltAvsPay = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("AvsPay"), QString(),
                                                           QStringLiteral("Авансовые платежи"), QStringLiteral("FltAvsPay"), atEnd()));
  FltAvsPay->SQLType = vtpInteger;
  FltAvsPay->SetStrings({QStringLiteral("Не сформированы входящие СФ=0"), QStringLiteral("Не сформированы исходящие СФ=1"),
                         QStringLiteral("Сформированы входящие больше платежа=2"), QStringLiteral("Сформированы исходящие больше платежа=3"),
                         QStringLiteral("Любые авансовые платежи=4")});
  FltAvsPay->Value = Variant(std::int64_t(4));
  // AvsPay is not a column of Pay, so the filter must stay out of the WHERE clause.
  // AdvanceCondition turns its value into a condition on the finished temporary table, where the
  // advance sums exist.
  FltAvsPay->ToSQL = false;
  FltAvsPay->CanInvert = false;

  AddBilCommFilter(flt, QStringLiteral("Pay.Comm"));
  if (FHasEmpCode) AddBilEmpFilter(flt, QStringLiteral("Pay.EmpCode"));

  FltPayFullPay = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("FullPay"), QString(),
                                                           QStringLiteral("Неразнесённые"), QStringLiteral("FltPayFullPay"), atEnd()));
  FltPayFullPay->Value = true;
  // This filter is also kept out of the WHERE clause. BuildTmpPays applies it by deleting rows
  // once SumRest is known.
  FltPayFullPay->ToSQL = false;
  FltPayFullPay->CanInvert = false;

  // The filter compares the plain difference of the stored sums. For a payment of 100 with 120
  // allocated it sees -20, while the SumRest column of the list shows 0.
  CreateFltField(QStringLiteral("TFltReal"), flt, nullptr,
                 QStringLiteral("COALESCE(Pay.sumprc,0)-COALESCE(Pay.sumpay,0)-COALESCE(Pay.sumstr,0)"), QString(),
                 QStringLiteral("Неоплаченный остаток"), QStringLiteral("FltSumRest"), atEnd());
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltPacket"), QStringLiteral("Пакет"), QString(), QStringLiteral("Pay.Packet"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  if (srcFin) AddSrcFinFilter(flt, nullptr, atEnd(), QStringLiteral("Pay.SrcFin"));
  FltCou = AddCouFilter(flt, QStringLiteral("Pay.Reg"));
  // GetWhere adds the centre condition through CouCondition, so the filter must not add one of its
  // own.
  if (FltCou) FltCou->ToSQL = false;
  if (FHasCrucial) {
    TFltSelect* crucial = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("fltCrucial"), QStringLiteral("Ответственный"), QString(),
                                       QStringLiteral("Pay.Crucial"), kEmpRefNo, false);
    (void)crucial;
  }
  // Gives FltSqlValue the chance to add the current budget to the condition the filters produce.
  flt->OnSqlValue = [this](TDBFlt*, QString& Value) { FltSqlValue(Value); };
  flt->SetCanSave(true);
  flt->SetAutoRead(true);
}

int TGridPay::GetDirection() {
  // Answers -1 when the direction filter is off, which means that the list shows both directions.
  // CheckAction and AfterReopen test for this.
  if (!FltFlgDir || !FltFlgDir->GetIsOn()) return -1;
  return FltFlgDir->Value.ToInt();
}

void TGridPay::SetDirection(int Direction) {
  if (!FltFlgDir) return;
  if (Direction == 0 || Direction == 1) {
    FltFlgDir->Value = Variant(std::int64_t(Direction));
    FltFlgDir->SetIsOn(true);
  } else {
    // Any value other than 0 or 1 switches the filter off, so both directions are listed.
    FltFlgDir->SetIsOn(false);
  }
}

void TGridPay::FltSqlValue(QString& Value) {
  // Budget code 0 means that no budget is chosen, and then payments of all budgets remain.
  if (BudgetsOn() && CurrentBudCode() != 0) AppendAndCond(Value, QStringLiteral("Pay.BudCode=") + SqlIntLiteral(CurrentBudCode()));
}

void TGridPay::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QString cou;
  // The condition is worked out from the own centre and the state of the centre filter. An empty
  // answer adds nothing.
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Pay.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

QString TGridPay::AdvanceCondition() const {
  // Both ReadTotals and BuildQuery use this condition, so the totals cover the same rows as the
  // list. Missing sums count as 0: with an advance of 100 and no SumSFInAvs, value 0 tests 100>0
  // and keeps the payment. An empty result means no restriction.
  if (!FltAvsPay || !FltAvsPay->GetIsOn()) return {};
  switch (FltAvsPay->Value.ToInt()) {
    case 0: return QStringLiteral("COALESCE(SumPayAvs,0)>COALESCE(SumSFInAvs,0)");
    case 1: return QStringLiteral("COALESCE(SumPayAvs,0)>COALESCE(SumSFOutAvs,0)");
    case 2: return QStringLiteral("COALESCE(SumPayAvs,0)<COALESCE(SumSFInAvs,0)");
    case 3: return QStringLiteral("COALESCE(SumPayAvs,0)<COALESCE(SumSFOutAvs,0)");
    default: return QStringLiteral("COALESCE(SumPayAvs,0)<>0");
  }
}

// ---- building the list ----

void TGridPay::BuildTmpPays(TAmbQuery* Query) {
  TBilCustomSection* section = BilSectionOrNull();
  const bool corNames = section && section->HasPayCorNames();
  const bool srcFin = section && section->HasPaySrcFin();
  const bool budgets = BudgetsOn();

  // Each entry is a column name, a space and its type. The names are cut out of these entries
  // further down, so the name must come first and contain no space.
  QStringList columns{QStringLiteral("FlgDir SMALLINT"),        QStringLiteral("DateReg TIMESTAMP(0)"),
                      QStringLiteral("NumReg VARCHAR(30)"),     QStringLiteral("NumRec VARCHAR(30)"),
                      QStringLiteral("DateRec TIMESTAMP(0)"),   QStringLiteral("CorName VARCHAR(255)"),
                      QStringLiteral("CorPayName VARCHAR(255)"), QStringLiteral("CodePay INTEGER"),
                      QStringLiteral("SprPay SMALLINT"),        QStringLiteral("CodeRec INTEGER"),
                      QStringLiteral("SprRec SMALLINT"),        QStringLiteral("SumPrc NUMERIC(19,4)"),
                      QStringLiteral("SumPay NUMERIC(19,4)"),   QStringLiteral("SumStr NUMERIC(19,4)"),
                      QStringLiteral("SumStrOrig NUMERIC(19,4)"), QStringLiteral("SumRest NUMERIC(19,4)"),
                      QStringLiteral("TaxPayRate DOUBLE PRECISION"), QStringLiteral("TaxPaySum NUMERIC(19,4)"),
                      QStringLiteral("SumAll NUMERIC(19,4)"),   QStringLiteral("Packet VARCHAR(10)"),
                      QStringLiteral("Place VARCHAR(10)"),      QStringLiteral("Comm VARCHAR(255)"),
                      QStringLiteral("FlgSts SMALLINT"),        QStringLiteral("SumPayAvs NUMERIC(19,4)"),
                      QStringLiteral("SumSFInAvs NUMERIC(19,4)"), QStringLiteral("SumSFOutAvs NUMERIC(19,4)"),
                      QStringLiteral("TypeName VARCHAR(255)"),  QStringLiteral("Reg SMALLINT"),
                      QStringLiteral("KeyGroup INTEGER"),       QStringLiteral("KeyPay INTEGER")};
  // Without a tax column the literal 0 takes its place, so SumAll equals SumPrc, or 0 if that is
  // NULL.
  const QString tax = FHasTax ? QStringLiteral("COALESCE(Pay.TaxPaySum,0)") : QStringLiteral("0");
  // Values match the columns by position, so an insertion in one list needs the same place in the
  // other. A row whose KeyGroup is another payment shows SumStr as 0 while FlgSts is below 2:
  // KeyPay 12, KeyGroup 10 and FlgSts 1 give 0, and SumStrOrig keeps the stored sum. SumRest for
  // 1000 with 300 allocated and 200 reversed is 500. Once the allocated amount reaches the payment
  // in absolute value, it is 0.
  QStringList values{QStringLiteral("Pay.FlgDir"),
                     QStringLiteral("Pay.DateReg"),
                     QStringLiteral("Pay.NumReg"),
                     QStringLiteral("Pay.NumRec"),
                     QStringLiteral("Pay.DateRec"),
                     CorNameSql(QStringLiteral("Pay.FlgDir")),
                     corNames ? QStringLiteral("Pay.CorPayName") : QStringLiteral("''"),
                     QStringLiteral("Pay.CodePay"),
                     QStringLiteral("Pay.SprPay"),
                     QStringLiteral("Pay.CodeRec"),
                     QStringLiteral("Pay.SprRec"),
                     QStringLiteral("Pay.SumPrc"),
                     QStringLiteral("Pay.SumPay"),
                     QStringLiteral("CASE WHEN COALESCE(Pay.KeyGroup,0)<>COALESCE(Pay.KeyPay,0) AND COALESCE(Pay.KeyGroup,0)<>0") +
                         QStringLiteral(" AND COALESCE(Pay.FlgSts,0)<") + QString::number(kRestPayment) +
                         QStringLiteral(" THEN 0 ELSE Pay.SumStr END"),
                     QStringLiteral("Pay.SumStr"),
                     QStringLiteral("CASE WHEN ABS(COALESCE(Pay.SumPrc,0))>ABS(COALESCE(Pay.SumPay,0))") +
                         QStringLiteral(" THEN COALESCE(Pay.SumPrc,0)-COALESCE(Pay.SumPay,0)-COALESCE(Pay.SumStr,0) ELSE 0 END"),
                     FHasTax ? QStringLiteral("Pay.TaxPayRate") : QStringLiteral("0"),
                     tax,
                     tax + QStringLiteral("+COALESCE(Pay.sumprc,0)"),
                     QStringLiteral("Pay.Packet"),
                     QStringLiteral("Pay.Place"),
                     QStringLiteral("Pay.Comm"),
                     QStringLiteral("Pay.FlgSts"),
                     QStringLiteral("NULL"),
                     QStringLiteral("NULL"),
                     QStringLiteral("NULL"),
                     QStringLiteral("Typ.Name"),
                     QStringLiteral("Pay.Reg"),
                     QStringLiteral("Pay.KeyGroup"),
                     QStringLiteral("Pay.KeyPay")};
  // Each optional block appends to both lists, or later values would land in the wrong columns.
  // PrvCnt starts at 0 and is counted in the last step.
  if (FProvColor) {
    columns << QStringLiteral("PrvCnt INTEGER");
    values << QStringLiteral("0");
  }
  if (budgets) {
    columns << QStringLiteral("BudCode INTEGER");
    values << QStringLiteral("Pay.BudCode");
  }
  if (FHasEmpCode) {
    columns << QStringLiteral("EmpName VARCHAR(255)");
    values << QStringLiteral("Emp.Name");
  }
  // The code alone is stored here. BuildQuery joins AllRef for the person's name, whereas EmpName
  // is already filled as text.
  if (FHasCrucial) {
    columns << QStringLiteral("Crucial INTEGER");
    values << QStringLiteral("Pay.Crucial");
  }
  if (srcFin) {
    columns << QStringLiteral("SrcFin INTEGER");
    values << QStringLiteral("Pay.SrcFin");
  }
  QStringList names;
  for (const QString& c : columns) names << c.section(QLatin1Char(' '), 0, 0);

  // The filters act here, on the Pay table itself, so the temporary table holds just the rows that
  // passed them.
  QString from, where;
  GetFromTable(from);
  GetWhereClause(where);
  // The outer joins keep payments whose type or correspondent is not found in the references.
  QStringList insert{QStringLiteral("INSERT INTO ") + kTmp + QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')'),
                     QStringLiteral("SELECT ") + values.join(QStringLiteral(",\n")), QStringLiteral("FROM ") + from,
                     QStringLiteral("LEFT OUTER JOIN Reference Typ ON Typ.Code = Pay.CodeType"), CorPayRecJoinsSql(QStringLiteral("Pay."))};
  if (FHasEmpCode) insert << QStringLiteral("LEFT OUTER JOIN AllRef Emp ON Emp.CodeSpr=") + QString::number(kEmpRefNo) + QStringLiteral(" AND Emp.Code=Pay.EmpCode");
  insert << where << QStringLiteral(";");

  // DROP comes first because the session may still hold a table of this name, and CREATE would
  // then fail.
  Run(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';'),
              QStringLiteral("CREATE TEMP TABLE ") + kTmp + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(");")});
  Run(Query, insert);
  // The order matters: the sums are computed first, then the allocation filter removes rows, and
  // the entries are counted last, for the rows that are left.
  QStringList steps;
  // The payer's name as typed on the payment; a payment without one keeps the reference's name.
  if (corNames) steps << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET CorName = CorPayName WHERE FlgDir=0 AND COALESCE(CorPayName,'')<>'';");
  // The advance part of a payment: what is not allocated to invoices dated up to the payment,
  // and the advance invoices made from it.
  steps << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET SumPayAvs = Dst.SumAll - COALESCE((SELECT SUM(lsp.SumPay) FROM listpay lsp") +
               QStringLiteral(" LEFT OUTER JOIN bill bil ON bil.keybill=lsp.keybill") +
               QStringLiteral(" WHERE lsp.KeyPay=Dst.KeyPay AND bil.DateReg<=Dst.DateReg),0);")
        << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET SumSFInAvs = s.SumIn, SumSFOutAvs = s.SumOut FROM (") +
               QStringLiteral("SELECT t.SrcID, SUM(CASE WHEN bil.FlgDir=1 THEN bil.SumPrc END) SumIn, SUM(CASE WHEN bil.FlgDir=0 THEN bil.SumPrc END) SumOut") +
               QStringLiteral(" FROM TblToTbl t JOIN bill bil ON bil.keybill=t.DstID JOIN ") + kTmp + QStringLiteral(" k ON k.KeyPay=t.SrcID") +
               QStringLiteral(" WHERE lower(t.SrcTbl)='pay' AND lower(t.DstTbl)='bill' AND t.Kind=3 AND bil.Place='АВАНС'") +
               QStringLiteral(" GROUP BY t.SrcID) s WHERE s.SrcID=Dst.KeyPay;");
  // With the value true, rows with a rest below 0.009 go and the unallocated payments stay; with
  // false it is the reverse. The small bound treats a remainder such as 0.005 as nothing. Deleting
  // here also keeps the rows out of the totals.
  if (FltPayFullPay && FltPayFullPay->GetIsOn())
    steps << QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE ") + (FltPayFullPay->Value ? QString() : QStringLiteral("NOT ")) +
                 QStringLiteral("COALESCE(SumRest,0)<0.009;");
  // Counts the accounting entries whose head document is the payment. CellColor marks the rows
  // where this stays 0.
  if (FProvColor)
    steps << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET PrvCnt = (SELECT COUNT(*) FROM BUHPROV Src") +
                 QStringLiteral(" WHERE Dst.KeyPay=Src.HDoc_id AND Src.HTable_Id='pay');");
  Run(Query, steps);
}

void TGridPay::ReadTotals(TAmbQuery* Query) {
  const QString advance = AdvanceCondition();
  // COALESCE turns the sums of an empty table into zeros. The fields are read by position below,
  // so the order of the SELECT list has to stay as it is.
  Run(Query,
      {QStringLiteral("SELECT COUNT(*),COALESCE(SUM(SumPrc),0),COALESCE(SUM(SumPay),0),COALESCE(SUM(SumRest),0),COALESCE(SUM(TaxPaySum),0)"),
       QStringLiteral("FROM ") + kTmp, advance.isEmpty() ? QString() : QStringLiteral("WHERE ") + advance},
      true);
  FCount = Query->Fields(0)->AsInteger();
  FSumPrc = Query->Fields(1)->AsCurrency();
  FSumPay = Query->Fields(2)->AsCurrency();
  FSumRest = Query->Fields(3)->AsCurrency();
  FTaxPaySum = Query->Fields(4)->AsCurrency();
  Query->Close();
  QString text = QStringLiteral(" Кол-во платежей : ") + QString::number(FCount) + QStringLiteral(" на сумму : ") + Sum(FSumPrc) +
                 QStringLiteral(" разнесено : ") + Sum(FSumPay) + QStringLiteral(" остаток : ") + Sum(FSumRest);
  if (FHasTax) text += QStringLiteral(" налог : ") + Sum(FTaxPaySum);
  LTotals->setText(text);
}

// The build, the totals and the opening happen in one call because all three read the temporary
// table.
void TGridPay::PrepareQuery() {
  // The table lives for one build: the list's rows are read (the cursor materialised) before
  // it is dropped, also after a failure.
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    // The totals need the finished table, including the deletion made by the allocation filter.
    BuildTmpPays(QTmp.get());
    ReadTotals(QTmp.get());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridPay::SetQueryActive(bool Active) {
  // The list reads a table that exists only while it is built: every opening builds it.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    // PrepareQuery calls this method again with true while the build is running. That inner call
    // has to reach the base class below, or opening the list would recurse without end.
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridPay::BuildQuery() {
  TGridTools::BuildQuery();
  TBilCustomSection* section = BilSectionOrNull();
  // Reads columns of the temporary table, not of Pay. Each optional column here must be guarded by
  // the same flag as in BuildTmpPays, or the query would name a column that was not created.
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("DateReg,NumReg,NumRec,DateRec,CorName,"), QStringLiteral("CodePay, SprPay, CodeRec, SprRec,")};
  if (FProvColor) sql << QStringLiteral("PrvCnt,");
  sql << PayDirTextSql(QStringLiteral("FlgDir")) + QStringLiteral(" FlgDirName,FlgDir,")
      << QStringLiteral("SumPrc,SumPay,SumRest,SumStr,SumStrOrig,TaxPayRate,TaxPaySum,SumAll,")
      << QStringLiteral("SumPayAvs,SumSFInAvs,SumSFOutAvs,TypeName,") << QStringLiteral("Reg,");
  if (FHasEmpCode) sql << QStringLiteral("EmpName,");
  // The temporary table has just the code of this person, so the name comes from the AllRef join
  // added below under the same flag.
  if (FHasCrucial) sql << QStringLiteral("Emp.Name,");
  if (section && section->HasPaySrcFin()) sql << QStringLiteral("SrcFin,");
  if (BudgetsOn()) sql << QStringLiteral("BudCode,");
  sql << QStringLiteral("Comm,Packet,Place,keypay") << QStringLiteral("FROM ") + kTmp;
  if (FHasCrucial)
    sql << QStringLiteral("LEFT OUTER JOIN AllRef Emp ON Emp.CodeSpr=") + QString::number(kEmpRefNo) + QStringLiteral(" AND Emp.Code=") + kTmp +
               QStringLiteral(".Crucial");
  // Repeats the condition of ReadTotals, so the rows shown and the line of totals agree.
  const QString advance = AdvanceCondition();
  if (!advance.isEmpty()) sql << QStringLiteral("WHERE ") + advance;
  QString order;
  GetOrderByClause(order);
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridPay::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  TBilCustomSection* section = BilSectionOrNull();
  // An entry gives the title, the field and the width. The optional columns follow the same flags
  // as the query, since a column without its field would have nothing to show.
  List << QStringLiteral("Напр;FlgDirName;5;v") << QStringLiteral("Дата;DateReg;10") << QStringLiteral("Номер;NumReg;10")
       << QStringLiteral("Документ;NumRec;10") << QStringLiteral("От;DateRec;10") << QStringLiteral("Корреспондент;CorName;30")
       << QStringLiteral("Сумма;SumPrc;12") << QStringLiteral("Разнесено;SumPay;12") << QStringLiteral("Остаток;SumRest;12")
       << QStringLiteral("Тип;TypeName;15") << QStringLiteral("Сторно;SumStr;12") << QStringLiteral("Ставка;TaxPayRate;6")
       << QStringLiteral("Налог;TaxPaySum;12") << QStringLiteral("Всего;SumAll;12") << QStringLiteral("Сумма аванса;SumPayAvs;10")
       << QStringLiteral("Вход. СФ аванс;SumSFInAvs;10") << QStringLiteral("Исход. СФ аванс;SumSFOutAvs;10");
  if (FHasEmpCode) List << QStringLiteral("Через кого;EmpName;20");
  if (FHasCrucial) List << QStringLiteral("Ответственный;Emp.Name;20");
  List << QStringLiteral("Комментарий;Comm;30") << QStringLiteral("Место;Place;8") << QStringLiteral("Пакет;Packet;10");
  if (section && section->HasPaySrcFin()) List << QStringLiteral("Ист.фин.;SrcFin;10");
  List << QStringLiteral("ЦОУ;Reg;12");
}

void TGridPay::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Numbers sort as right-aligned text, so "9" comes before "10".
  if (Same(FieldName, "NumReg") || Same(FieldName, "NumRec")) {
    // The sort expression goes to the base class in place of the field name.
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(FieldName, 10));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

void TGridPay::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // FindField is used so that a column absent from the current query is simply skipped.
  for (const char* name : {"SumPrc", "SumPay", "SumRest", "SumStr", "SumStrOrig", "TaxPaySum", "SumAll", "SumPayAvs", "SumSFInAvs", "SumSFOutAvs"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("TaxPayRate"))) f->SetDisplayFormat(QStringLiteral("#,##0.##;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& Sender, QString& Text, bool) { Text = Sender.IsNull() ? QString() : SrcFinName(Sender.AsInteger()); };
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    ShowCouNumberText(f);
}

void TGridPay::AfterReopen() {
  // Builds the window title from the direction, the period and the budget. It can also be called
  // without a reopening, as NBudClick does to show the new budget at once.
  QString caption = QStringLiteral("Платежи");
  const int dir = GetDirection();
  if (dir == 0) caption += QStringLiteral(" (входящие)");
  else if (dir == 1) caption += QStringLiteral(" (исходящие)");
  // A side of the period that is switched off is passed as date 0.
  if (FltDateReg && FltDateReg->GetIsOn())
    caption += QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinOn() ? FltDateReg->MinValue() : 0),
                                             TDateTime(FltDateReg->MaxOn() ? FltDateReg->MaxValue() : 0));
  if (BudgetsOn() && CurrentBudCode() != 0) {
    const QString name = CurrentBudName().trimmed();
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  setWindowTitle(caption);
}

// ---- colour ----

QColor TGridPay::CellColor(const QString& FieldName) {
  TDataSet* ds = GetDataSet();
  // An invalid colour means no special colour. The mark is limited to the NumReg cell and to lists
  // built with PrvCnt.
  if (!FProvColor || !ds || !ds->Active() || ds->IsEmpty() || !Same(FieldName, "NumReg")) return {};
  TField* count = ds->FindField(QStringLiteral("PrvCnt"));
  // A list opened before the setting was switched on has no PrvCnt and stays uncoloured.
  if (!count || count->AsInteger() != 0) return {};
  return QColor(Qt::green);
}

void TGridPay::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  G->DrawCellOnRowColour(P, {Col, Row}, R, State, [this](TColumn* C) { return CellColor(C->FieldName()); });
}

// ---- record actions ----

void TGridPay::EnsureRecord() {
  // A list that was opened without Execute has not made its record yet.
  if (DataRec) return;
  // FOwnRec keeps ownership of this record, and DataRec then points to it for the record commands.
  FOwnRec.reset(CreateRecord());
  SetRecord(FOwnRec.get());
}

TFldsRec* TGridPay::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPayRec(qSelect->DatabaseName());
}

// Prepares the record before its window opens. Action is also the answer: setting it to actNone
// cancels the operation without an error. Actions other than adding and copying need nothing
// beyond the base class.
void TGridPay::CheckAction(int& Action, const Variant& Key) {
  EnsureRecord();
  TGridTools::CheckAction(Action, Key);
  TFldsRec* pay = DataRec;
  if (!pay || (Action != actAdd && Action != actCopy)) return;
  TBilCustomSection* section = BilSection();
  // A new payment or a copy carries the workplace, so neither is started while it is unknown.
  if (section->PlacePay.trimmed().isEmpty()) throw EAmbError(QStringLiteral("Не определено рабочее место"));
  if (Action == actCopy) {
    // The copy is its own group with nothing allocated or reversed; its window's "Сохранить"
    // stores it with the source's entries.
    Set(pay, "Reg", Variant(OwnCouNo()));
    Set(pay, "KeyGroup", Variant(0));
    Set(pay, "SumPay", Variant(Currency()));
    Set(pay, "SumStr", Variant(Currency()));
    // CreateEditForm hands this key to the window, which needs it to find the source's entries.
    FCopySource = Key.ToInt();
    return;
  }
  int dir = GetDirection();
  // The direction comes from the filter if it names one. Otherwise the first pass shows the menu
  // and cancels, since popup returns before a choice is made, and the chosen item starts the
  // action again with FAddDirection set to 0 or 1.
  if (dir != 0 && dir != 1) {
    // A new payment needs a direction: the list that shows both asks for one.
    if (FAddDirection < 0) {
      Action = actNone;
      QWidget* anchor = ButtonBar->widgetForAction(BtnAdd);
      NPMAddIn->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
      return;
    }
    dir = FAddDirection;
    // The choice is used once, so the next new payment asks again.
    FAddDirection = -1;
  }
  // The defaults are set first, and the centre, date, source of finance and budget below are
  // written over them.
  section->InitNewPayment(pay, dir, section->PlacePay);
  Set(pay, "Reg", Variant(OwnCouNo()));
  Set(pay, "DateReg", Variant(NextPayDate()));
  if (section->HasPaySrcFin()) Set(pay, "SrcFin", Variant(State().LastSrcFin));
  if (BudgetsOn() && pay->FindField(QStringLiteral("BudCode"))) {
    // The budget is sought in order: the current one, that of the master record, and then the
    // user's choice. Without a choice, or with code 0, the payment is not started.
    int budget = CurrentBudCode();
    if (budget == 0) budget = IntOf(MasterRecord, "BudCode");
    if (budget == 0) {
      Variant chosen;
      QString text;
      TCustomRef* ref = BudgetRef();
      if (!ref || !ref->SelectValue(chosen, text, true, true) || chosen.IsNull() || chosen.ToInt() == 0) {
        Action = actNone;
        return;
      }
      budget = chosen.ToInt();
    }
    Set(pay, "BudCode", Variant(budget));
  }
}

// Inserts the prepared payment and copies the accounting entries of SourceKey to it in one
// transaction. If a step fails, the key in the record is cleared and the error goes on to the
// caller.
void InsertPaymentCopy(TPayRec* pay, int SourceKey) {
  TBuhSection* buh = BuhSection();
  // Entries dated before the first open date are not copied. A zero date sets no such limit.
  const TDateTime open = buh ? buh->FirstOpenDate(IntOf(pay, "BudCode")) : TDateTime();

  TAmbQuery q;
  q.SetDatabaseName(pay->DatabaseName());
  try {
    RunInTransaction(&q, [&] {
      pay->InsertRaising();
      // The key exists only after the insert. It becomes both Doc_Id and HDoc_Id of the copied
      // entries, which ties them to the new payment instead of the source.
      const int key = IntOf(pay, "keypay");
      // This record is never stored. It supplies the list of columns BUHPROV has in this database.
      TProvRec prov(pay->DatabaseName());
      // Columns that get new values. fixed and values are matched by position, so whatever is
      // inserted in one must go to the same index in the other.
      QStringList fixed{QStringLiteral("Place"), QStringLiteral("Shuser"), QStringLiteral("Doc_Id"), QStringLiteral("Table_Id"), QStringLiteral("HDoc_Id")};
      QStringList values{SqlStrLiteral(CurrentPlace().left(8)), SqlStrLiteral(CurrentLoginName().left(8)), SqlIntLiteral(key),
                         QStringLiteral("'pay'"), SqlIntLiteral(key)};
      if (prov.FindField(QStringLiteral("ExeId"))) {
        fixed.prepend(QStringLiteral("ExeId"));
        values.prepend(SqlIntLiteral(SettingsStore() ? SettingsStore()->FileId() : 0));
      }
      if (prov.FindField(QStringLiteral("ChgDate")) && prov.FindField(QStringLiteral("UserID"))) {
        TAmbDatabase* db = FindAmbDatabase(pay->DatabaseName());
        // The index is looked up again after each insertion. With ExeId at 0 and Place at 1,
        // ChgDate goes to 1 and pushes Place to 2, and its value goes to 1 as well. UserID then
        // goes to 2 in both lists.
        fixed.insert(fixed.indexOf(QStringLiteral("Place")), QStringLiteral("ChgDate"));
        values.insert(fixed.indexOf(QStringLiteral("ChgDate")), QStringLiteral("LOCALTIMESTAMP"));
        fixed.insert(fixed.indexOf(QStringLiteral("Place")), QStringLiteral("UserID"));
        values.insert(fixed.indexOf(QStringLiteral("UserID")), SqlIntLiteral(db ? db->GetUserCode() : 0));
      }
      QStringList others;
      for (const TFldRec* f : prov.Fields()) {
        const QString& name = f->FieldName();
        // KeyProv is left out so that the new entries do not take over the keys of the source. The
        // fixed columns are left out because an INSERT may not name a column twice.
        bool skip = Same(name, "KeyProv");
        for (const QString& c : fixed) skip = skip || c.compare(name, Qt::CaseInsensitive) == 0;
        if (!skip) others << name;
      }
      // The new entries are selected from the same table: the other columns are copied as they
      // are, and the fixed ones are replaced by the literals in values.
      QStringList sql{QStringLiteral("INSERT INTO BUHPROV(") + others.join(QLatin1Char(',')) + QLatin1Char(',') + fixed.join(QLatin1Char(',')) + QLatin1Char(')'),
                      QStringLiteral("SELECT ") + others.join(QLatin1Char(',')) + QLatin1Char(',') + values.join(QLatin1Char(',')),
                      QStringLiteral("FROM BUHPROV"), QStringLiteral("WHERE HDoc_Id=") + SqlIntLiteral(SourceKey), QStringLiteral("AND HTable_Id='pay'")};
      if (open.Value() != 0) sql << QStringLiteral("AND DateReg>=") + SqlDateLiteral(open);
      const QString plan = PlanIdCondSql(QStringLiteral("Plan_Id"));
      if (!plan.isEmpty()) sql << QStringLiteral("AND ") + plan;
      // The entries are inserted in the order of the source.
      sql << QStringLiteral("ORDER BY KeyProv");
      Run(&q, sql);
      // Stored for a page of a window still open: the copy's entries go with it if it is left unsaved.
      if (TWriteJournal* journal = TWriteJournal::Active())
        journal->NoteRowsInserted(pay->DatabaseName(), QStringLiteral("BUHPROV"), QStringLiteral("KeyProv"),
                                  QStringLiteral("Table_Id='pay' AND Doc_Id=") + SqlIntLiteral(key));
    });
  } catch (...) {
    // Nothing of the copy was kept: the record is new again.
    if (TFldRec* k = pay->FindField(QStringLiteral("keypay"))) k->Clear();
    throw;
  }
  q.Close();
}

TAmbForm* TGridPay::CreateEditForm(int Action) {
  // A window class set from outside takes precedence and is created by the base class, without the
  // place and the copy source set below.
  if (EditFormClass) return TGridTools::CreateEditForm(Action);
  auto* form = new TFormPay(this);
  form->PlaceText = PlaceText;
  // CheckAction has stored the source key by now, as it runs before the window is made.
  if (Action == actCopy) form->CopyOf = FCopySource;
  return form;
}

void TGridPay::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  // Only an added payment that was saved changes the defaults for the next one. A copy or a
  // cancelled window leaves them as they were.
  if (!Result || Action != actAdd || !DataRec) return;
  if (const TFldRec* d = DataRec->FindField(QStringLiteral("DateReg")); d && d->GetAsDateTime().Value() != 0)
    State().NextDate = d->GetAsDateTime();
  TBilCustomSection* section = BilSectionOrNull();
  if (section && section->HasPaySrcFin()) State().LastSrcFin = IntOf(DataRec, "SrcFin");
}

void TGridPay::UpdateCommands() {
  TGridTools::UpdateCommands();
  // Storno, offset and allocation all change payments, so their buttons follow the visibility of
  // the change button, which the base class has just updated. They also need a row to work on.
  const bool change = BtnChange && BtnChange->isVisible();
  BtnStorno->setVisible(change);
  BtnPZach->setVisible(change);
  BtnLSP->setVisible(change);
  const bool rows = HasRecords();
  BtnStorno->setEnabled(change && rows);
  BtnPZach->setEnabled(change && rows);
  BtnLSP->setEnabled(change && rows);
}

// ---- commands ----

void TGridPay::NPMAddInClick(int Direction) {
  // CheckAction reads this field during the call. It is reset on both ways out, because a
  // direction left over from a cancelled or failed action would be taken for the next new payment
  // without asking.
  FAddDirection = Direction;
  try {
    ExecuteRecordAction(actAdd);
  } catch (...) {
    FAddDirection = -1;
    throw;
  }
  FAddDirection = -1;
}

void TGridPay::BtnStornoClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int key = CurrentKey().ToInt();
  TDateTime date = TDateTime::FromDate(QDate::currentDate());
  const QString caption = QStringLiteral("Документ ") + ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed() + QStringLiteral(" от ") +
                          DateToStrDmy(ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime()) + QStringLiteral(" сторнируем датой:");
  // Nothing has been changed up to here, so declining the date ends the command without a trace.
  if (!InputRequiredDate(caption, date)) return;
  int copy = 0;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      // The wait cursor is a stacked override, so it has to be restored after a failure as well as
      // after success.
      copy = StornoPayment(key, date, qSelect->DatabaseName());
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  }
  // The list moves to the storno copy if one was made, otherwise it stays on the payment: key 15
  // with copy 21 gives 21, and with 0 it gives 15. The row is named before the reopening.
  LocateKey(Variant(copy != 0 ? copy : key));
  Reopen();
}

// Reads the full payment for commands that need more than the columns of the list. A null result
// means that the command must stop; an empty list gives it silently, a failed read after a
// message. Key receives the current key even if the read then fails.
TTableRec* TGridPay::ReadCurrentPayment(Variant& Key) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return nullptr;
  Key = CurrentKey();
  EnsureRecord();
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  if (!rec || !rec->ReadByKey(Key)) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return nullptr;
  }
  return rec;
}

void TGridPay::BtnPZachClick() {
  Variant key;
  TTableRec* rec = ReadCurrentPayment(key);
  if (!rec) return;
  const TFldRec* reversed = rec->FindField(QStringLiteral("SumStr"));
  // The absolute value is taken so that a negative reversal counts too, and a tiny remainder is
  // not treated as one.
  if (reversed && reversed->GetAsCurrency().Abs() > Currency::FromRaw(90)) {
    ShowMessage(QStringLiteral("Документ уже сторнирован."));
    return;
  }
  TFormPayZach form(this);
  form.SetMode(actAdd);
  // The window works on DataRec, the record ReadCurrentPayment has just refreshed.
  form.SetRecord(DataRec);
  form.CheckModeOrAbort();
  // Without mrOk the list keeps its rows and position, with no rebuild.
  if (form.ShowModal() != mrOk) return;
  LocateKey(key);
  Reopen();
}

void TGridPay::BtnLSPClick() {
  Variant key;
  TTableRec* rec = ReadCurrentPayment(key);
  if (!rec) return;
  TGridPayLsp lsp;
  lsp.SetSubType(QStringLiteral("Main"));
  lsp.PlaceText = PlaceText;
  // The master field, record and key tie the allocation list to this one payment, so they are set
  // before Execute. The record belongs to this grid and stays valid until the call returns.
  lsp.SetMasterField(QStringLiteral("keypay"));
  lsp.SetMasterRecord(rec);
  lsp.SetMasterKey(key);
  lsp.Execute();
  // Rebuilding the table is worth its cost only after a change, when the allocated sum and the
  // rest of the payment may differ.
  if (lsp.Changed) {
    LocateKey(key);
    Reopen();
  }
}

void TGridPay::NBudClick() {
  if (!ChangeBudgetDialog()) return;
  // The title is renewed first, then the list is built again because the budget is part of its
  // condition.
  AfterReopen();
  LocateKey(CurrentKey());
  Reopen();
}

void TGridPay::NProvColorClick() {
  FProvColor = NProvColor->isChecked();
  if (TAmbSqlIniFile* ini = SettingsStore()) ini->WriteInteger(QStringLiteral("Bil"), QStringLiteral("PayWithoutProvColor"), FProvColor ? 1 : 0);
  // The list must be rebuilt, not just repainted, because PrvCnt is counted only while the setting
  // is on. An empty list has no rows to mark and waits for its next opening.
  if (HasRecords()) {
    LocateKey(CurrentKey());
    Reopen();
  }
}

// ---- the main window's list ----

void ShowPaymentList(int Direction) {
  TGridPay* w = nullptr;
  bool made = true;
  // The form list may hand back a window that already exists, and made then tells whether it is
  // new. Without a form list a new window is created each time.
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
  else w = new TGridPay();
  if (made) {
    // These settings are given to a new window only. One found open keeps its own direction and
    // places and is merely executed again.
    TBilCustomSection* section = BilSectionOrNull();
    w->AskFilter = true;
    w->NonModal = true;
    w->FreeOnClose = true;
    w->PlaceText = section ? section->FltPlaceBill : QString();
    w->SetDirection(Direction);
    if (w->FltPlace && section) w->FltPlace->SetPlaces(section->FltPlacePay);
  }
  w->Execute();
}
