/*
 * Builds a saldo-turnover statement from bills and payments in temporary tables and shows it as a
 * list, together with the filter window that sets it up. A confirmed filter goes from the window's
 * field record into a plain TBPSOFilter, which the statement copies and turns into SQL. On
 * opening, the documents of the period are gathered into tmp_fltdoc, their kinds are read, and
 * tmp_report is then created with one money column for each kind. The order matters, because the
 * kinds decide the columns of tmp_report and of the list. The field "no" in tmp_report tells the
 * rows apart: 0 opening saldo, 1 data, 2 total, 3 closing saldo.
 */
#include "GridBPSO.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "BillKinds.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FieldConvert.h"
#include "FormFltBPMy.h"
#include "GridToExcel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "MoneyFields.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

const QString kFlt = QStringLiteral("tmp_fltdoc");
const QString kRep = QStringLiteral("tmp_report");

// The column is nullable because a SUM over no documents gives NULL; the arithmetic on these
// columns therefore goes through COALESCE.
QString Money(const QString& N) { return N + QStringLiteral(" NUMERIC(19,4) NULL"); }

struct TPlaceSide {
  int Direction = 0;
  QString Cond;  // the place condition on "Place", empty for none
};

// A place that is not found gives direction 0 and no condition, so the filter then rests on flgdir
// alone.
TPlaceSide PlaceSide(const QString& Id) {
  TPlaceSide s;
  if (TBilPlace* p = PlaceList().FindPlace(Id.trimmed())) {
    s.Direction = p->Direction;
    s.Cond = PlaceFieldCondition(p->GetPlaceCondition(), QStringLiteral("Place"));
  }
  return s;
}

// The document filter of bills (IsBill) or payments.
QString DocFilter(const TBPSOFilter& F, const TPlaceSide& P, bool IsBill) {
  QString s = QStringLiteral("flgdir=") + SqlIntLiteral(P.Direction);
  if (!P.Cond.trimmed().isEmpty()) s += QStringLiteral(" AND ") + P.Cond;
  const int kind = IsBill ? F.BilCodeType : F.PayCodeType;
  if (kind) s += QStringLiteral(" AND CodeType=") + SqlIntLiteral(kind);
  // The correspondent stands on the receiving side for direction 1 and on the paying side for
  // direction 0. A code is used only along with its reference number, so PayCode without PaySpr
  // filters nothing, while PaySpr alone admits the whole reference.
  if (F.PaySpr > 0) {
    s += (P.Direction ? QStringLiteral(" AND sprrec=") : QStringLiteral(" AND sprpay=")) + SqlIntLiteral(F.PaySpr);
    if (F.PayCode) s += (P.Direction ? QStringLiteral(" AND coderec=") : QStringLiteral(" AND codepay=")) + SqlIntLiteral(F.PayCode);
  }
  return s;
}

// Opening and closing saldo rows and the name in the caption appear only when this holds, as a
// code identifies a correspondent only within its reference.
bool OneCorrespondent(const TBPSOFilter& F) { return F.PaySpr > 0 && F.PayCode != 0; }

}  // namespace

// ---- the filter ----

TFormFltBPSO::TFormFltBPSO(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltBPSO"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр сальдо-оборотной ведомости");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FltBPSO"));
  // TypeOst has no field here: it passes straight between ETypeOst and Record in ShowFilterRecord
  // and Run.
  FRec.DeclareFields({"MinDateReg DATETIME", "MaxDateReg DATETIME", "BilCodeType INT", "PayCodeType INT", "Place CHAR(10)", "PaySpr INT",
                      "PayCode INT", "Analitic INT", "Razrez INT", "SumOst NUMERIC(19,4)"});
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("PFilter"));
  auto* form = new QFormLayout(body);
  form->setContentsMargins(6, 6, 6, 6);
  const auto date = [body](const char* Name, const char* Field) {
    auto* d = new TDateEdit(body);
    d->setObjectName(QLatin1String(Name));
    d->SetFieldName(QLatin1String(Field));
    return d;
  };
  // A look-up by shifr with its name beside it.
  const auto lookup = [body](TAmbFldRefLookup*& E, const char* Name, const char* Field, int Ref) {
    auto* row = new QWidget(body);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    E = NewFldRefLookup(row, QLatin1String(Name), QLatin1String(Field), 100, 260);
    // Zero means there is no fixed reference; the payer look-up is then given the field PaySpr as
    // the source of its reference number.
    if (Ref) E->SetSysNo(Ref);
    E->SetByShifr(true);
    h->addWidget(E);
    if (auto* name = row->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) h->addWidget(name, 1);
    return row;
  };
  eMinDateReg = date("eMinDateReg", "MinDateReg");
  eMaxDateReg = date("eMaxDateReg", "MaxDateReg");
  auto* dates = new QHBoxLayout;
  dates->addWidget(eMinDateReg);
  dates->addWidget(new QLabel(QStringLiteral("по"), body));
  dates->addWidget(eMaxDateReg);
  dates->addStretch();
  form->addRow(QStringLiteral("Дата рег-ции c"), dates);
  form->addRow(QStringLiteral("Тип счета"), lookup(EBilCodeType, "EBilCodeType", "BilCodeType", kBillKindRef));
  form->addRow(QStringLiteral("Тип платежа"), lookup(EPayCodeType, "EPayCodeType", "PayCodeType", kPayKindRef));
  EPlace = new QComboBox(body);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  FillPlaceBox(EPlace);
  form->addRow(QStringLiteral("Раб.место"), EPlace);
  form->addRow(QStringLiteral("Плательщик"), lookup(EPayCode, "EPayCode", "PayCode", 0));
  EPayCode->SetFieldNameRef(QStringLiteral("PaySpr"));
  EAnalitic = new QCheckBox(QStringLiteral("Аналитика"), body);
  EAnalitic->setObjectName(QStringLiteral("EAnalitic"));
  form->addRow(EAnalitic);
  ERazrez = new QComboBox(body);
  ERazrez->setObjectName(QStringLiteral("ERazrez"));
  // The index of an item is stored as Razrez, and PrepareQuery, BuildQuery and GetColumns branch
  // on that number, so the order of the items must not change.
  ERazrez->addItems({QStringLiteral("По документам"), QStringLiteral("По дням"), QStringLiteral("По корреспондентам")});
  form->addRow(QStringLiteral("Разрез"), ERazrez);
  ETypeOst = new QComboBox(body);
  ETypeOst->setObjectName(QStringLiteral("ETypeOst"));
  // The index is the value of TypeOst: 1 and 2 choose which rows PrepareQuery deletes, so the
  // order is fixed here too.
  ETypeOst->addItems({QStringLiteral("Не учитывать"), QStringLiteral("Больше"), QStringLiteral("Меньше")});
  form->addRow(QStringLiteral("Изменение задолженности для корреспондентов"), ETypeOst);
  ESumOst = new QLineEdit(body);
  ESumOst->setObjectName(QStringLiteral("ESumOst"));
  form->addRow(QStringLiteral("Значение"), ESumOst);
  AddControl(body);
  BindControlsToRecord(body, &FRec);
  // Connected only after the box is filled and the record and EPayCode exist, since SetPlace uses
  // both and filling the box would otherwise call it early.
  connect(EPlace, &QComboBox::currentIndexChanged, this, [this] { SetPlace(EPlace->currentData().toString()); });
  // The default period is the whole current month: on 15 February 2024 it runs from 1 to 29
  // February.
  const QDate today = QDate::currentDate();
  Record.MinDateReg = TDateTime::FromDate(QDate(today.year(), today.month(), 1));
  Record.MaxDateReg = TDateTime::FromDate(QDate(today.year(), today.month(), today.daysInMonth()));
  if (EPlace->count() > 0) Record.Place = EPlace->itemData(0).toString();
  Record.PaySpr = PayerRefOfPlace(Record.Place);
}

// Members are destroyed before the base class, so the window lets go of FRec while the record
// still exists.
TFormFltBPSO::~TFormFltBPSO() { SetRecord(nullptr); }

// The dates are mandatory only while checking is on; both are needed, as they go into the SQL as
// the bounds of the period.
void TFormFltBPSO::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  eMinDateReg->Required = Active;
  eMaxDateReg->Required = Active;
}

// The controls' input is validated only if the base check has passed.
bool TFormFltBPSO::CheckBeforeSave() { return TChildFormAvto::CheckBeforeSave() && ValidateControlsInput(this); }

// Keeps Place, PaySpr and PayCode consistent. It runs when the user picks a place and also when
// ShowFilterRecord loads one.
void TFormFltBPSO::SetPlace(const QString& Place) {
  TFldRec* spr = FRec.FieldByName(QStringLiteral("PaySpr"));
  const int ref = PayerRefOfPlace(Place.trimmed());
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(Place.trimmed());
  // Places that share a payer reference keep the chosen payer, because its code still means the
  // same correspondent.
  if (!spr->IsNull() && spr->GetAsInteger() == ref) return;
  // Another reference: the code no longer names the same correspondent.
  spr->SetAsInteger(ref);
  FRec.FieldByName(QStringLiteral("PayCode"))->Clear();
  // The look-up is bound again before it shows its value, since its reference number comes from
  // PaySpr, which has just changed.
  EPayCode->BindSysNoField();
  EPayCode->ShowFieldValue();
}

void TFormFltBPSO::ShowFilterRecord() {
  for (TAmbFldRefLookup* e : {EBilCodeType, EPayCodeType}) e->ShowFieldValue();
  EPayCode->BindSysNoField();
  EPayCode->ShowFieldValue();
  eMinDateReg->LoadFromField();
  eMaxDateReg->LoadFromField();
  const QString id = FRec.FieldByName(QStringLiteral("Place"))->GetAsString().trimmed();
  const int place = EPlace->findData(id);
  // Changing the index emits the signal that calls SetPlace. With the index unchanged no signal
  // comes, so SetPlace is called directly and PaySpr is brought in line in either case.
  if (place >= 0 && place != EPlace->currentIndex()) EPlace->setCurrentIndex(place);
  else SetPlace(id);
  EAnalitic->setChecked(FRec.FieldByName(QStringLiteral("Analitic"))->GetAsInteger() != 0);
  ERazrez->setCurrentIndex(FRec.FieldByName(QStringLiteral("Razrez"))->GetAsInteger());
  ETypeOst->setCurrentIndex(Record.TypeOst);
  const Currency sum = FRec.FieldByName(QStringLiteral("SumOst"))->GetAsCurrency();
  // A zero sum is shown as an empty line, and PostFilterRecord turns an empty line back into zero.
  ESumOst->setText(sum.IsZero() ? QString() : sum.ToString());
}

// Takes the look-ups, place, flags and sum from the controls into FRec. The two dates and ETypeOst
// are not handled here.
void TFormFltBPSO::PostFilterRecord() {
  for (TAmbFldRefLookup* e : {EBilCodeType, EPayCodeType, EPayCode}) e->PostToField();
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(EPlace->currentData().toString());
  FRec.FieldByName(QStringLiteral("Analitic"))->SetAsInteger(EAnalitic->isChecked() ? 1 : 0);
  FRec.FieldByName(QStringLiteral("Razrez"))->SetAsInteger(ERazrez->currentIndex());
  // A decimal comma is accepted: "12,5" is parsed as 12.5. Text that does not parse gives zero and
  // no message.
  Currency sum;
  FRec.FieldByName(QStringLiteral("SumOst"))
      ->SetAsCurrency(Currency::TryParse(ESumOst->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')), sum) ? sum : Currency());
}

bool TFormFltBPSO::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The controls are posted first so that the base class works on their current values.
  PostFilterRecord();
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

void TFormFltBPSO::RecordToFields() {
  const TBPSOFilter& r = Record;
  const auto setInt = [this](const char* Name, int Value) { FRec.FieldByName(QLatin1String(Name))->SetAsInteger(Value); };
  FRec.FieldByName(QStringLiteral("MinDateReg"))->StoreAsDateTime(r.MinDateReg);
  FRec.FieldByName(QStringLiteral("MaxDateReg"))->StoreAsDateTime(r.MaxDateReg);
  // A zero code is stored as NULL, meaning no choice; Run reads NULL back as 0, so the value
  // survives the round trip.
  const auto setCode = [this](const char* Name, int Value) {
    if (Value) FRec.FieldByName(QLatin1String(Name))->SetAsInteger(Value);
    else FRec.FieldByName(QLatin1String(Name))->Clear();
  };
  setCode("BilCodeType", r.BilCodeType);
  setCode("PayCodeType", r.PayCodeType);
  FRec.FieldByName(QStringLiteral("Place"))->SetAsString(r.Place.trimmed());
  // A filter without a payer reference gets the one that belongs to its place.
  setInt("PaySpr", r.PaySpr > 0 ? r.PaySpr : PayerRefOfPlace(r.Place.trimmed()));
  setCode("PayCode", r.PayCode);
  setInt("Analitic", r.Analitic);
  setInt("Razrez", r.Razrez);
  FRec.FieldByName(QStringLiteral("SumOst"))->SetAsCurrency(r.SumOst);
  // Comes last, so that the assignments above do not count as the user's changes.
  FRec.SetModified(false);
}

// Record changes only after OK. Until then all edits live in FRec and the controls.
bool TFormFltBPSO::Run() {
  RecordToFields();
  SetModeAndRecord(actChange, &FRec);
  ShowFilterRecord();
  if (ShowModal() != mrOk) {
    // After Cancel the fields are filled again from the untouched Record, which discards whatever
    // was edited in the window.
    RecordToFields();
    return false;
  }
  const auto getInt = [this](const char* Name) {
    const TFldRec* f = FRec.FieldByName(QLatin1String(Name));
    return f->IsNull() ? 0 : f->GetAsInteger();
  };
  Record.MinDateReg = FRec.FieldByName(QStringLiteral("MinDateReg"))->GetAsDateTime();
  Record.MaxDateReg = FRec.FieldByName(QStringLiteral("MaxDateReg"))->GetAsDateTime();
  Record.BilCodeType = getInt("BilCodeType");
  Record.PayCodeType = getInt("PayCodeType");
  Record.Place = FRec.FieldByName(QStringLiteral("Place"))->GetAsString().trimmed();
  Record.PaySpr = getInt("PaySpr");
  Record.PayCode = getInt("PayCode");
  Record.Analitic = getInt("Analitic");
  Record.Razrez = getInt("Razrez");
  Record.SumOst = FRec.FieldByName(QStringLiteral("SumOst"))->GetAsCurrency();
  Record.TypeOst = ETypeOst->currentIndex();
  return true;
}

bool ShowSaldoTurnoverFilter(TBPSOFilter& Record) {
  // One window serves every statement and is kept between calls, so its Record carries the last
  // filter over to a newly opened statement.
  static TFormFltBPSO* form = nullptr;
  if (!form) form = new TFormFltBPSO();
  // A statement without a filter of its own starts from the last one confirmed.
  if (Record.MinDateReg.IsZero()) Record = form->Record;
  // An already opened statement brings its own filter, which replaces the one left in the shared
  // window by another statement.
  form->Record = Record;
  if (!form->Run()) return false;
  Record = form->Record;
  return true;
}

// ---- the statement ----

TGridBPSO::TGridBPSO(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridBPSO"));
  DesignCaption = QStringLiteral("Сальдо-оборотная ведомость");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  // Temporary tables are visible only on the connection that created them, so the helper query
  // takes the database name of the list's query.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  AskFilter = true;
  CollectActions();
  resize(1000, 520);
}

// Defined here, where TAmbQuery is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TGridBPSO::~TGridBPSO() = default;

bool TGridBPSO::EditFilter() {
  if (!ShowSaldoTurnoverFilter(Filter)) return false;
  // The cut and the kinds decide which columns exist, so a new filter makes the old column list
  // invalid.
  SetRebuildColumns(true);
  return true;
}

// Reads tmp_fltdoc, so it must run after the statements of BuildSql and before tmp_report is
// created or its columns are listed.
void TGridBPSO::ReadKinds() {
  // Cleared even without "Аналитика", so that the kind columns of an earlier filter do not remain.
  Kinds.clear();
  if (!Filter.Analitic) return;
  QTmp->Close();
  // Documents without a kind count in the side's turnover only.
  RunQueryLines(QTmp.get(), true,
                {QStringLiteral("SELECT d.codetype, d.flgdir, rtrim(r.shifr) FROM (SELECT DISTINCT codetype, flgdir FROM ") + kFlt +
                 QStringLiteral(" WHERE codetype IS NOT NULL) d LEFT JOIN reference r ON r.code=d.codetype ORDER BY d.flgdir, r.shifr NULLS FIRST, d.codetype")});
  for (QTmp->First(); !QTmp->Eof(); QTmp->Next()) {
    TBPSOKind k;
    k.CodeType = QTmp->Fields(0)->AsInteger();
    k.Side = QTmp->Fields(1)->AsInteger();
    const QString prefix = k.Side ? QStringLiteral("kr_") : QStringLiteral("db_");
    // The side is part of the name, so a kind found on both sides gets two columns: kind 12 gives
    // db_12 and kr_12.
    k.FldName = prefix + QString::number(k.CodeType);
    k.FldLabel = (k.Side ? QStringLiteral("Кр ") : QStringLiteral("Дб ")) + QTmp->Fields(2)->AsString();
    Kinds.push_back(k);
  }
  QTmp->Close();
}

// Only drops leftovers of an earlier build and fills tmp_fltdoc. The statements for tmp_report are
// made in PrepareQuery, because they depend on the kinds read from this table.
QStringList TGridBPSO::BuildSql() {
  const TBPSOFilter& f = Filter;
  const TPlaceSide place = PlaceSide(f.Place);
  const QString range = QStringLiteral(" AND datereg>=") + SqlDateLiteral(f.MinDateReg) + QStringLiteral(" AND datereg<=") + SqlDateLiteral(f.MaxDateReg);
  QStringList s;
  s << QStringLiteral("DROP TABLE IF EXISTS ") + kFlt + QStringLiteral(", ") + kRep + QStringLiteral(", tmp_saldo")
    << QStringLiteral("CREATE TEMP TABLE ") + kFlt +
           QStringLiteral("(code INTEGER NOT NULL, isbill SMALLINT NULL, numreg VARCHAR(30) NULL, datereg TIMESTAMP(0) NULL, ") + Money(QStringLiteral("sumdoc")) +
           QStringLiteral(", codepay INTEGER NULL, sprpay INTEGER NULL, codetype INTEGER NULL, flgdir SMALLINT NULL)");
  // In tmp_fltdoc flgdir means the side, 0 debit and 1 credit, and no longer the document's
  // direction. Payments are therefore inverted: with direction 0 a bill goes to debit and a
  // payment to credit, with direction 1 the other way round. codepay and sprpay hold the
  // correspondent for both directions.
  for (bool bill : {true, false})
    s << QStringLiteral("INSERT INTO ") + kFlt + QStringLiteral("(code,isbill,numreg,datereg,sumdoc,codetype,flgdir,codepay,sprpay) SELECT ") +
             (bill ? QStringLiteral("keybill,1") : QStringLiteral("keypay,0")) + QStringLiteral(",numreg,datereg,COALESCE(sumprc,0),codetype,") +
             (bill ? QStringLiteral("COALESCE(flgdir,0)") : QStringLiteral("1-COALESCE(flgdir,0)")) +
             QStringLiteral(",CASE flgdir WHEN 0 THEN codepay ELSE coderec END,CASE flgdir WHEN 0 THEN sprpay ELSE sprrec END FROM ") +
             (bill ? QStringLiteral("bill") : QStringLiteral("pay")) + QStringLiteral(" WHERE ") + DocFilter(f, place, bill) + range;
  return s;
}

// Builds tmp_report inside FTmpBuild and then opens the list over it. The SQL is collected in a
// list first, and its order is essential: rows, opening saldo, turnovers, closing saldo, row
// filters, total, closing row.
void TGridBPSO::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kRep, [this] {
    const TBPSOFilter& f = Filter;
    const TPlaceSide place = PlaceSide(f.Place);
    const int cut = f.Razrez;
    const auto run = [this](const QStringList& Sql) {
      for (const QString& q : Sql) {
        QTmp->Close();
        RunQueryLines(QTmp.get(), false, {q});
      }
    };
    try {
      run(BuildSql());
      ReadKinds();
      const QString corCode = place.Direction ? QStringLiteral("coderec") : QStringLiteral("codepay");
      const QString corSpr = place.Direction ? QStringLiteral("sprrec") : QStringLiteral("sprpay");
      // Bills of direction 0 and payments of direction 1 raise the debt.
      const QString billSign = place.Direction ? QStringLiteral("-") : QString();
      const QString paySign = place.Direction ? QString() : QStringLiteral("-");
      // Strictly before the first day, while the period includes it, so no document counts in both
      // the opening saldo and the turnover.
      const QString before = QStringLiteral(" AND datereg<") + SqlDateLiteral(f.MinDateReg);
      QString cols = QStringLiteral("no INTEGER NULL");
      if (cut == 0) cols += QStringLiteral(", code INTEGER NULL, isbill SMALLINT NULL, numdoc VARCHAR(10) NULL, datedoc TIMESTAMP(0) NULL");
      else if (cut == 1) cols += QStringLiteral(", datedoc TIMESTAMP(0) NULL");
      else cols += QStringLiteral(", codepay INTEGER NULL, sprpay INTEGER NULL, korr VARCHAR(70) NULL, ") + Money(QStringLiteral("dbbeg")) + QStringLiteral(", ") +
                   Money(QStringLiteral("krbeg"));
      // Collects the columns that the total row will sum, in step with the columns being created.
      QStringList sums;
      if (cut == 2) sums << QStringLiteral("dbbeg") << QStringLiteral("krbeg");
      for (int side : {0, 1}) {
        for (const TBPSOKind& k : Kinds)
          if (k.Side == side) {
            cols += QStringLiteral(", ") + Money(k.FldName);
            sums << k.FldName;
          }
        const QString ob = side ? QStringLiteral("krob") : QStringLiteral("dbob");
        cols += QStringLiteral(", ") + Money(ob);
        sums << ob;
      }
      cols += QStringLiteral(", ") + Money(QStringLiteral("dbend")) + QStringLiteral(", ") + Money(QStringLiteral("krend"));
      sums << QStringLiteral("dbend") << QStringLiteral("krend");
      QStringList sql{QStringLiteral("CREATE TEMP TABLE ") + kRep + QLatin1Char('(') + cols + QLatin1Char(')')};
      // numreg may hold 30 characters but numdoc only 10, so it is cut explicitly; PostgreSQL
      // would reject a longer value.
      if (cut == 0)
        sql << QStringLiteral("INSERT INTO ") + kRep + QStringLiteral("(no,code,isbill,numdoc,datedoc) SELECT 1,code,isbill,left(numreg,10),datereg FROM ") + kFlt;
      else if (cut == 1)
        sql << QStringLiteral("INSERT INTO ") + kRep + QStringLiteral("(no,datedoc) SELECT DISTINCT 1,datereg FROM ") + kFlt;
      else
        sql << QStringLiteral("INSERT INTO ") + kRep + QStringLiteral("(no,codepay,sprpay) SELECT DISTINCT 1,codepay,sprpay FROM ") + kFlt;
      // A bill and a payment may have the same key, hence the match on isbill as well.
      // Correspondents are compared with IS NOT DISTINCT FROM so that documents without one, where
      // both sides are NULL, still find their row.
      const QString join = cut == 0   ? QStringLiteral(" AND d.code=r.code AND d.isbill=r.isbill")
                           : cut == 1 ? QStringLiteral(" AND d.datereg=r.datedoc")
                                      : QStringLiteral(" AND d.codepay IS NOT DISTINCT FROM r.codepay AND d.sprpay IS NOT DISTINCT FROM r.sprpay");
      // Read from bill and pay directly, since tmp_fltdoc holds only the period. The sign decides
      // the column: with direction 0, earlier bills of 500 and payments of 700 give -200, stored
      // as 200 in krbeg. Correspondents already in the report are updated and the others are then
      // inserted.
      if (cut == 2) {
        // Opening saldo by correspondent, also of those without a document in the range.
        sql << QStringLiteral("CREATE TEMP TABLE tmp_saldo(sprpay INTEGER NULL, codepay INTEGER NULL, ") + Money(QStringLiteral("s")) + QLatin1Char(')')
            << QStringLiteral("INSERT INTO tmp_saldo(sprpay,codepay,s) SELECT sprpay,codepay,SUM(s) FROM (") + QStringLiteral("SELECT ") + corSpr +
                   QStringLiteral(" sprpay,") + corCode + QStringLiteral(" codepay,") + billSign + QStringLiteral("COALESCE(sumprc,0) s FROM bill WHERE ") +
                   DocFilter(f, place, true) + before + QStringLiteral(" UNION ALL SELECT ") + corSpr + QStringLiteral(",") + corCode + QStringLiteral(",") +
                   paySign + QStringLiteral("COALESCE(sumprc,0) FROM pay WHERE ") + DocFilter(f, place, false) + before +
                   QStringLiteral(") x GROUP BY sprpay,codepay")
            << QStringLiteral("UPDATE ") + kRep +
                   QStringLiteral(" r SET dbbeg=CASE WHEN s.s>=0 THEN s.s END, krbeg=CASE WHEN s.s<0 THEN -s.s END FROM tmp_saldo s") +
                   QStringLiteral(" WHERE r.sprpay IS NOT DISTINCT FROM s.sprpay AND r.codepay IS NOT DISTINCT FROM s.codepay")
            << QStringLiteral("INSERT INTO ") + kRep + QStringLiteral("(no,sprpay,codepay,dbbeg,krbeg) SELECT 1,s.sprpay,s.codepay,") +
                   QStringLiteral("CASE WHEN s.s>=0 THEN s.s END,CASE WHEN s.s<0 THEN -s.s END FROM tmp_saldo s WHERE NOT EXISTS (SELECT 1 FROM ") + kRep +
                   QStringLiteral(" r WHERE r.sprpay IS NOT DISTINCT FROM s.sprpay AND r.codepay IS NOT DISTINCT FROM s.codepay)")
            << QStringLiteral("DROP TABLE tmp_saldo")
            << QStringLiteral("UPDATE ") + kRep + QStringLiteral(" r SET korr=left(a.Name,70) FROM AllRef a WHERE a.CodeSpr=r.sprpay AND a.Code=r.codepay");
      }
      // Each sum is taken by side with the same row match. A side's turnover has no condition on
      // the kind, so it can exceed the sum of its kind columns when some documents have no kind.
      for (int side : {0, 1}) {
        for (const TBPSOKind& k : Kinds)
          if (k.Side == side)
            sql << QStringLiteral("UPDATE ") + kRep + QStringLiteral(" r SET ") + k.FldName + QStringLiteral("=(SELECT SUM(sumdoc) FROM ") + kFlt +
                       QStringLiteral(" d WHERE d.flgdir=") + SqlIntLiteral(side) + join + QStringLiteral(" AND d.codetype=") + SqlIntLiteral(k.CodeType) +
                       QStringLiteral(") WHERE no<>2");
        sql << QStringLiteral("UPDATE ") + kRep + QStringLiteral(" r SET ") + (side ? QStringLiteral("krob") : QStringLiteral("dbob")) +
                   QStringLiteral("=(SELECT SUM(sumdoc) FROM ") + kFlt + QStringLiteral(" d WHERE d.flgdir=") + SqlIntLiteral(side) + join +
                   QStringLiteral(") WHERE no<>2");
      }
      // The closing saldo of the row itself, split by its sign; zero leaves both empty.
      const QString net = (cut == 2 ? QStringLiteral("COALESCE(dbbeg,0)-COALESCE(krbeg,0)+") : QString()) +
                          QStringLiteral("COALESCE(dbob,0)-COALESCE(krob,0)");
      // By correspondent the opening saldo takes part: dbbeg 100, dbob 50 and krob 200 give -50,
      // so krend is 50. In the other cuts the row shows only the net of its own documents.
      sql << QStringLiteral("UPDATE ") + kRep + QStringLiteral(" SET dbend=CASE WHEN ") + net + QStringLiteral(">0 THEN ") + net +
                 QStringLiteral(" END, krend=CASE WHEN ") + net + QStringLiteral("<0 THEN -(") + net + QStringLiteral(") END WHERE no<>2");
      // Drops correspondents with nothing to show. A correspondent chosen in the filter keeps its
      // row even when all its sums are zero.
      if (cut == 2 && f.PayCode == 0)
        sql << QStringLiteral("DELETE FROM ") + kRep +
                   QStringLiteral(" WHERE no=1 AND COALESCE(dbbeg,0)=0 AND COALESCE(krbeg,0)=0 AND COALESCE(dbob,0)=0 AND COALESCE(krob,0)=0") +
                   QStringLiteral(" AND COALESCE(dbend,0)=0 AND COALESCE(krend,0)=0");
      // By document or day there are no opening columns, so the opening saldo becomes a row with
      // no=0 and its amount stands in dbend or krend.
      if (cut != 2 && OneCorrespondent(f)) {
        const QString open = QStringLiteral("(SELECT COALESCE(SUM(") + billSign + QStringLiteral("COALESCE(sumprc,0)),0) FROM bill WHERE ") +
                             DocFilter(f, place, true) + before + QStringLiteral(")+(SELECT COALESCE(SUM(") + paySign +
                             QStringLiteral("COALESCE(sumprc,0)),0) FROM pay WHERE ") + DocFilter(f, place, false) + before + QLatin1Char(')');
        sql << QStringLiteral("INSERT INTO ") + kRep + (cut == 0 ? QStringLiteral("(no,numdoc,dbend,krend) SELECT 0,'Нач.сальдо',") : QStringLiteral("(no,dbend,krend) SELECT 0,")) +
                   QStringLiteral("GREATEST(o,0),GREATEST(-o,0) FROM (SELECT ") + open + QStringLiteral(" o) x");
      }
      // Compares the change over the period, without the opening saldo, and keeps only strictly
      // greater values. With a threshold of 100, turnovers of 250 and 150 differ by exactly 100,
      // and the row is dropped by "Больше" and by "Меньше" alike.
      if (cut == 2 && f.TypeOst == 1)
        sql << QStringLiteral("DELETE FROM ") + kRep + QStringLiteral(" WHERE COALESCE(dbob,0)-COALESCE(krob,0)<=") + SqlCurrLiteral(f.SumOst);
      if (cut == 2 && f.TypeOst == 2)
        sql << QStringLiteral("DELETE FROM ") + kRep + QStringLiteral(" WHERE COALESCE(dbob,0)-COALESCE(krob,0)>=") + SqlCurrLiteral(f.SumOst);
      // Summed only after the deletions above, so the total agrees with the rows left in the list.
      // The condition no=1 keeps the opening row out of it.
      QStringList set;
      for (const QString& c : sums) set << c + QStringLiteral("=(SELECT SUM(") + c + QStringLiteral(") FROM ") + kRep + QStringLiteral(" WHERE no=1)");
      sql << QStringLiteral("INSERT INTO ") + kRep +
                 (cut == 0 ? QStringLiteral("(no,numdoc) VALUES (2,'ИТОГО')") : cut == 1 ? QStringLiteral("(no) VALUES (2)") : QStringLiteral("(no,korr) VALUES (2,'ИТОГО')"))
          << QStringLiteral("UPDATE ") + kRep + QStringLiteral(" SET ") + set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE no=2");
      if (cut != 2 && OneCorrespondent(f)) {
        // Adds the opening row to the total row: an opening debit of 300 with totals of 100 in
        // dbend and 50 in krend gives a closing debit of 350. The data rows are left out because
        // the total already contains them.
        const QString closing = QStringLiteral("(SELECT COALESCE(SUM(dbend),0)-COALESCE(SUM(krend),0) FROM ") + kRep + QStringLiteral(" WHERE no IN (0,2))");
        sql << QStringLiteral("INSERT INTO ") + kRep + (cut == 0 ? QStringLiteral("(no,numdoc,dbend,krend) SELECT 3,'Кон.сальдо',") : QStringLiteral("(no,dbend,krend) SELECT 3,")) +
                   QStringLiteral("GREATEST(n,0),GREATEST(-n,0) FROM (SELECT ") + closing + QStringLiteral(" n) x");
      }
      // tmp_fltdoc is no longer needed here, while tmp_report must stay for the list to read.
      sql << QStringLiteral("DROP TABLE ") + kFlt;
      run(sql);
    } catch (...) {
      // A failure of this cleanup is swallowed so that the caller gets the original error.
      try {
        QTmp->Close();
        RunQueryLines(QTmp.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + kFlt + QStringLiteral(", tmp_saldo")});
      } catch (...) {
      }
      throw;
    }
    // The base versions are called by name; this class's own SetQueryActive could lead back into
    // PrepareQuery.
    TGridTools::PrepareQuery();
    TGridTools::SetQueryActive(true);
  });
}

// When FTmpBuild says the opening must go through a build, PrepareQuery both fills the table and
// opens the list, so nothing more is done here. Other calls go to the base class.
void TGridBPSO::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridBPSO::BuildQuery() {
  TGridTools::BuildQuery();
  const int cut = Filter.Razrez;
  // Sorting by "no" first puts the opening row on top and the total and closing rows at the
  // bottom, whatever their dates or names are.
  const QString order = cut == 0 ? QStringLiteral("ORDER BY no,datedoc NULLS FIRST,numdoc NULLS FIRST")
                        : cut == 1 ? QStringLiteral("ORDER BY no,datedoc NULLS FIRST")
                                   : QStringLiteral("ORDER BY no,korr NULLS FIRST");
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kRep, order});
}

void TGridBPSO::GetColumns(QStringList& List) {
  const int cut = Filter.Razrez;
  if (cut == 0) List << QStringLiteral("№ докум.;numdoc;10") << QStringLiteral("Дата;datedoc;10");
  else if (cut == 1) List << QStringLiteral("Дата;datedoc;10");
  else List << QStringLiteral("Корреспондент;korr;30") << QStringLiteral("Дб Нач.сальдо;dbbeg;14") << QStringLiteral("Кр Нач.сальдо;krbeg;14");
  // Follows the order in which tmp_report was created: the kinds of a side, then its turnover. The
  // field names come from Kinds, so they fit the table only once ReadKinds has run for the current
  // filter.
  for (int side : {0, 1}) {
    for (const TBPSOKind& k : Kinds)
      if (k.Side == side) List << k.FldLabel + QLatin1Char(';') + k.FldName + QStringLiteral(";14");
    List << (side ? QStringLiteral("Кр Обороты;krob;14") : QStringLiteral("Дб Обороты;dbob;14"));
  }
  List << QStringLiteral("Дб Кон.сальдо;dbend;14") << QStringLiteral("Кр Кон.сальдо;krend;14");
}

void TGridBPSO::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // Fields are picked by type because the names of the kind columns vary with the data.
  SetMoneyFields(this, DataSet, [](const TField& F) { return amb::IsDecimalFieldType(F.DataType()) || F.DataType() == ftCurrency; });
}

QObject* TGridBPSO::CreateTotals() {
  auto* totals = new TCalcGridTotal;
  totals->OnGetValue = [this](TCalcTotal*, TField*, double& Value) {
    TDataSet* ds = GetDataSet();
    const TField* no = ds ? ds->FindField(QStringLiteral("no")) : nullptr;
    // The total and saldo rows count as zero; otherwise the total row would double every sum.
    if (no && (no->IsNull() || no->AsInteger() != 1)) Value = 0;
  };
  return totals;
}

void TGridBPSO::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = QStringLiteral("Сальдо-оборотная ведомость ") + PeriodText(false, Filter.MinDateReg, Filter.MaxDateReg);
  // Cleared first so that the text of an earlier correspondent does not remain when the new filter
  // names none.
  CorText.clear();
  if (OneCorrespondent(Filter)) {
    QTmp->Close();
    RunQueryLines(QTmp.get(), true,
                  {QStringLiteral("SELECT rtrim(Shifr)||' '||rtrim(Name) FROM AllRef WHERE CodeSpr=") + SqlIntLiteral(Filter.PaySpr) +
                   QStringLiteral(" AND Code=") + SqlIntLiteral(Filter.PayCode)});
    if (!QTmp->Eof()) CorText = QTmp->Fields(0)->AsString();
    QTmp->Close();
    GridTitle = caption + QLatin1Char('\n') + CorText;
    caption += QStringLiteral(" (") + CorText + QLatin1Char(')');
  } else {
    GridTitle.clear();
  }
  setWindowTitle(caption);
}

void ShowSaldoTurnover() {
  auto* w = new TGridBPSO();
  w->NonModal = true;
  // No pointer is kept here, so the window is set to free itself on closing; this must be done
  // before Execute shows it.
  w->FreeOnClose = true;
  w->Execute();
}
