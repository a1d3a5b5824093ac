/*
 * Shows the objects of one contract at one step, with their guard kinds if wanted, and carries out
 * the changes made to them. Opening the list fixes the step in FShown, fills the temporary table
 * tmp_tmplo through QTmp and then selects from that table; the totals are worked out once the rows
 * are open. On the work desk the step is 0, the pending state, and there the totals are also
 * written into the contract's record in memory. Row edits and state changes end in Changed, which
 * rebuilds the list before it reports the change.
 */
#include "GridAgoByAgh.h"

#include "AgrChangeState.h"
#include "AgrDisting.h"
#include "AgrRecords.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AgrTransaction.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "Colors.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FormAgo.h"
#include "FormAgrMns.h"
#include "FormChgAgrState.h"
#include "FormNds.h"
#include "GridEngObj.h"
#include "EngRecords.h"
#include "Firm.h"
#include "Flat.h"
#include "PerechPrint.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLReportPoints.h"
#include "XLRun.h"
#include "FormXLReport.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// While no handler is set, the "Переподп." button does nothing.
std::function<void(TGridAgoByAgh* List)> TGridAgoByAgh::ResignHook;

namespace {

// Rows of two sorts share this table: Kind 0 is an object and Kind 1 is one of its guard kinds.
const QString kTmp = QStringLiteral("tmp_tmplo");

// Gives title;field;width, for example "Кв.;AprNum;5".
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

QLineEdit* Total(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  e->setMaximumWidth(110);
  return e;
}

// The format drops trailing zeros after the point but keeps one digit before it, so a zero sum
// shows as 0 and not as an empty box.
QString Money(Currency V) { return FormatCurr(QStringLiteral("#0.##"), V); }

}  // namespace

// QTmp is a second query beside qSelect, so helper statements can run while the rows stay open on
// the screen.
TGridAgoByAgh::TGridAgoByAgh(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridAgoByAgh"));
  DesignCaption = QStringLiteral("Объекты по договору");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only to the connection that created it, so the query that fills
  // it must use the same database as the one that reads it.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  TableName = QStringLiteral("AgrObj");
  KeyFields = QStringLiteral("ObjKey");
  SetMasterField(QStringLiteral("AgrKey"));
  SetStoreColumns(true);
  // An object's guard kinds follow it.
  DefaultOrder = QStringLiteral("OrdName,ObjKey,Kind");
  LCount = new QLabel(this);
  LCount->setObjectName(QStringLiteral("LCount"));
  // The casts here and for the totals rely on the base class having a vertical layout; the counter
  // goes above the grid and the totals below it.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, LCount);

  auto* totals = new QWidget(this);
  totals->setObjectName(QStringLiteral("PnlTotals"));
  auto* t = new QHBoxLayout(totals);
  t->setContentsMargins(4, 2, 4, 2);
  EObjSum = Total(totals, "EObjSum");
  ETaxRate = Total(totals, "ETaxRate");
  ETaxRate->setMaximumWidth(60);
  ETaxSum = Total(totals, "ETaxSum");
  ETotal = Total(totals, "ETotal");
  BtnNds = new QPushButton(QStringLiteral("Изменить НДС"), totals);
  BtnNds->setObjectName(QStringLiteral("BtnNds"));
  t->addWidget(new QLabel(QStringLiteral("Сумма"), totals));
  t->addWidget(EObjSum);
  t->addWidget(new QLabel(QStringLiteral("НДС"), totals));
  t->addWidget(ETaxRate);
  t->addWidget(new QLabel(QStringLiteral("%"), totals));
  t->addWidget(ETaxSum);
  t->addWidget(new QLabel(QStringLiteral("Всего"), totals));
  t->addWidget(ETotal);
  t->addWidget(BtnNds);
  t->addStretch(1);
  static_cast<QVBoxLayout*>(layout())->addWidget(totals);

  BtnObj = AddButton("BtnObj", QStringLiteral("Объекты"), QStringLiteral("Только объекты"), 0);
  BtnMns = AddButton("BtnMns", QStringLiteral("Ср-ва охр."), QStringLiteral("Объекты со средствами охраны"), 0);
  BtnRegObj = AddButton("BtnRegObj", QStringLiteral("Переподп."), QStringLiteral("Переподписать перечень"), 0);
  BtnContinue = AddButton("BtnContinue", QStringLiteral("Под охрану"), QStringLiteral("Взять под охрану"), 0);
  BtnStop = AddButton("BtnStop", QStringLiteral("Приостан."), QStringLiteral("Приостановить"), 0);
  BtnClr = AddButton("BtnClr", QStringLiteral("Снять"), QStringLiteral("Снять с охраны"), 0);
  BtnCau = AddButton("BtnCau", QStringLiteral("Причина"), QStringLiteral("Причина изменения"), 0);
  BtnRestore = AddButton("BtnRestore", QStringLiteral("Отменить"), QStringLiteral("Отменить изменения"), 0);
  BtnNewLst = AddButton("BtnPrintPerech", QStringLiteral("Печать перечня"), QStringLiteral("Печать перечня"), 0);
  connect(BtnNewLst, &QAction::triggered, this, [this] {
    RunCommand([this] {
      // A key of 0 means there is no stored contract to print.
      if (const int agr = MasterInt("AgrKey")) ShowPerech(qSelect->DatabaseName(), agr, ShownStep(), this);
    });
  });
  connect(BtnObj, &QAction::triggered, this, [this] {
    // The flag takes effect when the table is filled, so switching the view needs a full
    // reopening, not a mere repaint.
    ShowLines = false;
    Reopen();
  });
  connect(BtnMns, &QAction::triggered, this, [this] {
    ShowLines = true;
    Reopen();
  });
  // The numbers passed by these three buttons are the state codes: 1 under guard, 2 suspended, 3
  // removed.
  connect(BtnContinue, &QAction::triggered, this, [this] { RunCommand([this] { SetRowState(1); }); });
  connect(BtnStop, &QAction::triggered, this, [this] { RunCommand([this] { SetRowState(2); }); });
  connect(BtnClr, &QAction::triggered, this, [this] { RunCommand([this] { SetRowState(3); }); });
  connect(BtnCau, &QAction::triggered, this, [this] { RunCommand([this] { ChangeCause(); }); });
  connect(BtnRestore, &QAction::triggered, this, [this] { RunCommand([this] { RestorePending(); }); });
  connect(BtnRegObj, &QAction::triggered, this, [this] {
    if (ResignHook) ResignHook(this);
  });
  connect(BtnNds, &QPushButton::clicked, this, [this] { RunCommand([this] { ChangeVat(); }); });
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  CollectActions();
  // Copy adds an object from a technical object, so it needs no current row.
  if (auto* copy = qobject_cast<QAction*>(FindActionControl(actCopy))) {
    copy->setText(QStringLiteral("Тех.объект"));
    copy->setToolTip(QStringLiteral("Добавить технический объект"));
    SetControlTag(copy, 1000 + actCopy);
  }
  nExcel = AddButton("nExcel", QStringLiteral("Отчеты в Excel"), QStringLiteral("Отчеты в Excel"), 0);
  // Starts hidden, and BindReportPoint returns without touching it when the report point is not
  // registered.
  nExcel->setVisible(false);
  BindReportPoint();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  resize(900, 400);
}

TGridAgoByAgh::~TGridAgoByAgh() {
  // The handlers given to the report point capture this list. Left bound, they would be called on
  // a destroyed object.
  if (TXLReportPointData* points = XLReportPoints()) points->UnbindControl(QStringLiteral("PerechPrint"), nExcel);
}

void TGridAgoByAgh::BindReportPoint() {
  TXLReportPointData* points = XLReportPoints();
  if (!points || !points->FindPoint(QStringLiteral("PerechPrint"))) return;
  points->BindControl(
      QStringLiteral("PerechPrint"), nExcel,
      [this](TXLPointControlItem*, TXLPointParamData& Params) {
        // Parameters are matched by position: contract, step, work desk flag, contract record, and
        // two print settings. The empty value in fourth place holds the position of the record,
        // which is passed in another way below.
        const Variant values[] = {Variant(std::int64_t(MasterInt("AgrKey"))), Variant(std::int64_t(ShownStep())),
                                  Variant(std::int64_t(WorkDesk ? 1 : 0)), Variant(),
                                  Variant(std::int64_t(AgrSets().ContentTexts ? 1 : 0)), Variant(std::int64_t(AgrSets().PerechByAdr ? 1 : 0))};
        // The report may declare fewer parameters than are offered, and those beyond the sixth are
        // left untouched.
        for (int i = 0; i < Params.Count() && i < 6; ++i) {
          if (i == 3) Params.Param(i)->Record = MasterRecord;
          else Params.Param(i)->Value = values[i];
        }
      },
      [this](TXLPointControlItem* B) {
        // The report is given the contract's key, so edits still held in the record are stored
        // first. If that is refused, the report is not begun.
        if (!SaveMaster()) return;
        const QString name = XLObject()->Hdr().FieldByName(QStringLiteral("Name"))->GetAsString();
        B->BeginReport();
        // The work desk and the specifications go through the report's window, so the user sees
        // what the report is given before it runs.
        if (B->ReportForm && (ShownStep() == 0 || name.contains(QStringLiteral("Спецификация")))) {
          // Step 0 is not limited to the work desk: ShownStep also gives 0 for a contract that has
          // no current step.
          B->ReportForm->SetPointParams(&B->Params);
          B->ReportForm->ShowModal();
        } else {
          B->ExecuteReport(1, QString());
        }
        // Closes what BeginReport opened, whichever of the two ways the report was run.
        B->EndReport();
      },
      true, nullptr, true);
}

// Prepares a record for the form without storing it. The contract's record must be present, since
// its date is read without a check; CheckAction has the contract saved before an addition gets
// here.
std::unique_ptr<TAgrObjRec> TGridAgoByAgh::NewObjectRecord() {
  auto obj = std::make_unique<TAgrObjRec>(qSelect->DatabaseName());
  obj->ClearValues();
  Variant curDate;
  MasterRecord->FieldByName(QStringLiteral("CurDate"))->GetValue(curDate);
  SetFieldOf(obj.get(), QStringLiteral("begdate"), curDate);
  SetFieldOf(obj.get(), QStringLiteral("AgrCode"), Variant(std::int64_t(MasterInt("AgrKey"))));
  SetFieldOf(obj.get(), QStringLiteral("Kind"), Variant(std::int64_t(MasterInt("Kind"))));
  // Takes over the contract's state only if it is exactly 16; under a contract with 0 or 32 the
  // object starts at 0.
  SetFieldOf(obj.get(), QStringLiteral("CurStat"), Variant(std::int64_t(MasterInt("CurStat") == 16 ? 16 : 0)));
  SetFieldOf(obj.get(), QStringLiteral("TwnCode"), Variant(std::int64_t(AgrSets().Town)));
  SetFieldOf(obj.get(), QStringLiteral("RgnCode"), Variant(std::int64_t(AgrSets().Regn)));
  return obj;
}

// When set, it stands in for the selection window: it receives the list already filtered, fills
// Key and returns whether a choice was made.
std::function<bool(TGridEngObj* List, Variant& Key)> TGridAgoByAgh::SelectTechObjectHook;

// Returns the key of the chosen technical object, or 0 if nothing was chosen.
int TGridAgoByAgh::ChooseTechObject() {
  auto list = std::make_unique<TGridEngObj>(this);
  const int kind = MasterInt("Kind") == 2 ? 2 : 1;
  list->SetAgreementKind(kind);
  // The contract's kind decides which reference an owner must come from: flats for kind 2, firms
  // otherwise. A contract of kind 2 whose owner comes from the firm reference therefore opens the
  // list without the owner filter.
  const int ref = kind == 2 ? kFlatRef : kFirmRef;
  const int owner = MasterInt("CorCode");
  // The owner filter takes the contract's owner when the reference has it.
  if (owner != 0 && MasterInt("CorSpr") == ref) {
    list->FltOwnCode->SetValue(Variant(std::int64_t(owner)));
    // Empty text means the owner's code was not found in the reference. Switching the filter on
    // then would narrow the list to an owner the user cannot see.
    if (!list->FltOwnCode->GetValueText(0).isEmpty()) list->FltOwnCode->SetIsOn(true);
  }
  list->SetActions(MakeActionSet({actView, actSelect, actFilter}));
  Variant key;
  const bool chosen = SelectTechObjectHook ? SelectTechObjectHook(list.get(), key) : list->ExecuteSelect(key);
  return chosen ? key.ToInt() : 0;
}

// Copies the name and address from the technical object and still opens the form, so the user can
// complete the object or cancel it.
bool TGridAgoByAgh::AddFromTechObject() {
  const int tech = ChooseTechObject();
  if (tech == 0) return false;
  TEngObjRec eng(qSelect->DatabaseName());
  if (!eng.ReadByKey(Variant(std::int64_t(tech)))) {
    ShowMessage(QStringLiteral("Запись не найдена."));
    return false;
  }
  std::unique_ptr<TAgrObjRec> obj = NewObjectRecord();
  // The copied town and region replace the defaults set by NewObjectRecord. A field that the
  // source lacks is written as an empty value.
  for (const char* f : {"Name", "TwnCode", "RgnCode", "StrCode", "BldNum", "FlrNum", "AprNum", "EntNum"}) {
    Variant v;
    if (TFldRec* src = eng.FindField(QLatin1String(f))) src->GetValue(v);
    SetFieldOf(obj.get(), QLatin1String(f), v);
  }
  return AddObject(obj.get());
}

// The caller keeps ownership of Obj. The key is read after the form has closed, because a new
// object has no key before that.
bool TGridAgoByAgh::AddObject(TAgrObjRec* Obj) {
  const bool ok = ShowAgoForm(actAdd, Obj, 0);
  if (ok) {
    Variant key;
    Obj->FieldByName(QStringLiteral("ObjKey"))->GetValue(key);
    Changed(key);
  }
  return ok;
}

// Returns 0 when there is no contract record, so callers can treat a missing contract like one
// without a key.
int TGridAgoByAgh::MasterInt(const char* Name) { return MasterRecord ? FieldIntOf(MasterRecord, QLatin1String(Name)) : 0; }

// Picks the step in this order: 0 on the work desk, then a step set from outside, then the
// contract's current step from the database.
int TGridAgoByAgh::ShownStep() {
  if (WorkDesk) return 0;
  if (StepCode >= 1) return StepCode;
  // The header's current step as stored: the record may predate a state change.
  const int key = MasterInt("AgrKey");
  if (key == 0) return 0;
  // ShownStep, the filling of the table and the totals share this one query. None of them may be
  // called while the result of another is still being read.
  QTmp->Close();
  RunQueryLines(QTmp.get(), true, {QStringLiteral("SELECT HstCode FROM AgrHdr WHERE AgrKey=") + SqlIntLiteral(key)});
  // A contract that is not found and one with an empty step both count as step 0.
  const int step = QTmp->IsEmpty() || QTmp->Fields(0)->IsNull() ? 0 : QTmp->Fields(0)->AsInteger();
  QTmp->Close();
  return step;
}

// The fields named here are columns of the temporary table, so a new one must also be created and
// filled in FillStatements.
void TGridAgoByAgh::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Наименование", "name", 10) << Col("Статус", "stname", 9) << Col("Сумма", "lstsum", 10) << Col("Ставка НДС", "TaxRate", 10)
       << Col("Сумма НДС", "TaxSum", 10) << Col("Всего с НДС", "AllSum", 10) << Col("Причина", "cauname", 15)
       << Col("Комментарий", "caucomm", 15) << Col("В", "alw", 2) << Col("Кол.УУ", "PlnQnt", 7) << Col("Трф.УУ", "PlnTrf", 7)
       << Col("Сумма по УУ", "plnsum", 10) << Col("Сумма повр.", "timesum", 10) << Col("Улица", "srname", 15)
       << Col("Дом", "bldnum", 5) << Col("Кв.", "AprNum", 5) << Col("Этаж", "FlrNum", 5) << Col("Тел.", "Phone", 9)
       << Col("Город", "twname", 15) << Col("Район", "rgname", 15);
}

// Returns the statements in the order they must run, since later ones read what earlier ones
// wrote. FShown has to be set before the call.
QStringList TGridAgoByAgh::FillStatements() {
  const QString agr = SqlIntLiteral(MasterInt("AgrKey"));
  const QString h = SqlIntLiteral(FShown);
  QStringList sql;
  sql << QStringLiteral("CREATE TEMP TABLE ") + kTmp +
             QStringLiteral(" (OrdName VARCHAR(250), ObjKey INT, AgrCode INT, HstCode INT, Kind SMALLINT, LstKey INT, Name VARCHAR(250),"
                            " FlrNum VARCHAR(15), Phone VARCHAR(50), TwnCode INT, RgnCode INT, StrCode INT, BldNum VARCHAR(15),"
                            " AprNum VARCHAR(15), CurStat INT, LstSum NUMERIC(19,4), HdrSum NUMERIC(19,4), HdrTaxSum NUMERIC(19,4),"
                            " TaxRate DOUBLE PRECISION, TaxSum NUMERIC(19,4), AllSum NUMERIC(19,4), twname VARCHAR(100),"
                            " rgname VARCHAR(100), srname VARCHAR(100), cauname VARCHAR(100), caucomm VARCHAR(255), stname VARCHAR(8),"
                            " PlnQnt NUMERIC(28,2), PlnTrf NUMERIC(19,4), PlnSum NUMERIC(19,4), TimeSum NUMERIC(19,4), Alw VARCHAR(1),"
                            " AStat INT, OStat INT, LStat INT, CauCode INT);");
  // Objects come first. State bits of 12 mark a removed object, and such objects are left out.
  // OrdName repeats the name so that guard rows can later be sorted under their object.
  sql << QStringLiteral("INSERT INTO ") + kTmp +
             QStringLiteral(" (ObjKey, AgrCode, HstCode, OrdName, Name, Kind, FlrNum, Phone, TwnCode, RgnCode, StrCode, BldNum, AprNum,"
                            " CurStat, LstSum, PlnSum, TimeSum, PlnTrf, CauCode, CauComm)"
                            " SELECT o.ObjKey, s.AgrCode, s.HstCode, o.Name, o.Name, 0, o.FlrNum, s.Phone, o.TwnCode, o.RgnCode,"
                            " o.StrCode, o.BldNum, o.AprNum, s.SqnStat, s.LstSum, s.PlnSum, s.TimeSum, s.PlnTrf, s.CauCode, s.CauComm"
                            " FROM AgrObjSch s LEFT OUTER JOIN AgrObj o ON o.ObjKey=s.ObjCode"
                            " WHERE s.AgrCode=") +
             agr + QStringLiteral(" AND s.HstCode=") + h + QStringLiteral(" AND (s.SqnStat & 12)<>12;");
  // An object without a cause of its own takes the cause of the step. This has to precede the next
  // lookup, which turns the code into a name.
  sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET CauCode=h.CauCode FROM AgrHst h WHERE h.HstKey=") + h +
             QStringLiteral(" AND t.CauCode IS NULL;");
  // Runs while the table holds objects alone; done later, it would overwrite the quantities of the
  // guard rows. An object without guard lines gets NULL.
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET PlnQnt=(SELECT SUM(l.PlnQnt) FROM AgrObjLst l WHERE l.ObjCode=t.ObjKey AND l.HstCode=") + h +
             QStringLiteral(");");
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET twname=(SELECT r.name FROM reference r WHERE r.code=t.TwnCode),"
                            " rgname=(SELECT r.name FROM reference r WHERE r.code=t.RgnCode),"
                            " srname=(SELECT r.name FROM reference r WHERE r.code=t.StrCode),"
                            " cauname=(SELECT r.name FROM reference r WHERE r.code=t.CauCode);");
  // Guard rows are added after the address and cause lookups, so those columns stay empty for
  // them. They copy OrdName and ObjKey from their object, and with Kind 1 they sort directly after
  // it.
  if (ShowLines)
    sql << QStringLiteral("INSERT INTO ") + kTmp +
               QStringLiteral(" (ObjKey, AgrCode, HstCode, OrdName, Kind, LstKey, Name, CurStat, LstSum, PlnSum, TimeSum, PlnTrf, PlnQnt,"
                              " Alw) SELECT t.ObjKey, t.AgrCode, t.HstCode, t.OrdName, 1, al.LstKey, mn.name, al.SqnStat, al.LstSum,"
                              " al.PlnSum, al.TimeSum, al.PlnTrf, al.PlnQnt,"
                              " CASE WHEN COALESCE(al.ClcAlways,0)<>0 THEN '*' ELSE ' ' END"
                              " FROM ") +
               kTmp + QStringLiteral(" t JOIN AgrObjLst al ON al.ObjCode=t.ObjKey AND al.HstCode=") + h +
               QStringLiteral(" LEFT OUTER JOIN reference mn ON mn.code=al.MnsCode WHERE t.Kind=0;");
  // Placed after the guard rows so that both sorts of row are there when the VAT is worked out.
  AddTaxUpdateSql(sql, false, kTmp, QStringLiteral("AgrCode"), QStringLiteral("HstCode"), QStringLiteral("HdrSum"),
                  QStringLiteral("HdrTaxSum"), QStringLiteral("LstSum"), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"),
                  QStringLiteral("AllSum"), false);
  // Splits the packed state into contract, object and line parts, two bits each. For 37 (32+4+1)
  // AStat is 2, OStat is 1 and LStat is 1. It must run before CurStat is overwritten below.
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" SET AStat=((CurStat & 240)/16) & 3, OStat=((CurStat & 12)/4) & 3, LStat=CurStat & 3;");
  // The part with the highest code decides what is shown: in the example 2 wins, and the row reads
  // "приост." although the object itself is under guard. The separate parts remain for SetRowState
  // and ShowEditForm.
  sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET CurStat=GREATEST(LStat, OStat, AStat);");
  sql << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" SET stname=CASE CurStat & 3 WHEN 0 THEN 'предв.' WHEN 1 THEN 'охр.' WHEN 2 THEN 'приост.' ELSE 'расторг.' END;");
  return sql;
}

void TGridAgoByAgh::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // Replaces the text of the base class; the contract and step were already applied when the table
  // was filled.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kTmp, order});
}

void TGridAgoByAgh::PrepareQuery() {
  // The step is fixed once for each opening, so the rows, the totals and the forms opened from
  // them refer to the same step even if the contract moves on meanwhile.
  FShown = ShownStep();
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridToolBar::PrepareQuery();
    // This goes through the override below. OpensThroughBuild must answer no while the table is
    // being built, or the two methods would call each other without end.
    SetQueryActive(true);
  });
}

// Turns a plain opening into a full PrepareQuery, so the list does not show what an earlier
// opening left in the temporary table.
void TGridAgoByAgh::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

void TGridAgoByAgh::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

void TGridAgoByAgh::AfterOpen() {
  TGridToolBar::AfterOpen();
  // Counts rows, so with guard kinds shown the number is higher than the number of objects.
  LCount->setText(QStringLiteral(" Записей: ") + QString::number(qSelect->Active() ? qSelect->RecordCount() : 0));
  ShowSums();
}

// Takes the sum from the database and not from the rows on screen, so showing the guard kinds does
// not count money twice.
void TGridAgoByAgh::ShowSums() {
  const int agr = MasterInt("AgrKey");
  Currency sum;
  if (agr != 0) {
    // Lines are rounded before they are added: two lines of 10.004 give 20.00, whereas rounding
    // the total would give 20.01.
    OpenPendingLineSums(QTmp.get(), agr, FShown, QStringLiteral("SUM(ROUND(LstSum,2))"));
    if (!QTmp->IsEmpty() && !QTmp->Fields(0)->IsNull()) sum = QTmp->Fields(0)->AsCurrency();
    QTmp->Close();
  }
  double rate = 0;
  Currency tax;
  if (WorkDesk && MasterRecord) {
    // The pending sum and its tax are the header's, written with it.
    SetFieldOf(MasterRecord, QStringLiteral("ObjSum"), Variant(sum));
    rate = MasterRecord->FieldByName(QStringLiteral("TaxRate"))->GetAsFloat();
    // With a rate of 0 the tax is not recalculated, and the amount already in the contract's
    // record is shown as it stands.
    if (rate != 0) SetFieldOf(MasterRecord, QStringLiteral("TaxSum"), Variant(TaxOfSum(rate, sum)));
    tax = MasterRecord->FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency();
  } else if (agr != 0) {
    // Away from the work desk the rate and tax are read for the shown step, and the contract's
    // record is not changed.
    const TStepTax step = ReadStepTax(QTmp.get(), agr, FShown);
    rate = step.Rate;
    tax = step.Sum;
  }
  EObjSum->setText(Money(sum));
  ETaxRate->setText(FormatFloat(QStringLiteral("#0.##"), rate));
  ETaxSum->setText(Money(tax));
  ETotal->setText(Money(sum + tax));
}

TFldsRec* TGridAgoByAgh::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TAgrObjRec(qSelect->DatabaseName());
}

void TGridAgoByAgh::CheckAction(int& Action, const Variant& Key) {
  // A new object is written with its contract: the header is stored first.
  if ((Action == actAdd || Action == actCopy) && !SaveMaster()) {
    // If the contract cannot be saved the action is cancelled, because the new object would need
    // its key.
    Action = actNone;
    return;
  }
  if (Action == actCopy) {
    // Adding from a technical object is still adding, so the base class is asked about actAdd. If
    // it agrees, actCopy is restored, and ShowEditForm can tell the two apart.
    int add = actAdd;
    TGridToolBar::CheckAction(add, Key);
    Action = add == actNone ? actNone : actCopy;
    return;
  }
  TGridToolBar::CheckAction(Action, Key);
}

// Additions are handled before the check for an empty list, since a contract's first object has no
// current row. The other actions go to the object's form or to the guard kind's form, depending on
// the row.
bool TGridAgoByAgh::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  const bool line = qSelect->Active() && !qSelect->IsEmpty() && qSelect->FieldByName(QStringLiteral("Kind"))->AsInteger() == 1;
  if (Action == actCopy) return AddFromTechObject();
  // The temporary record lives until the end of this statement, long enough for the form that
  // AddObject shows.
  if (Action == actAdd) return AddObject(NewObjectRecord().get());
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  const int objKey = qSelect->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
  if (!line) {
    // A state other than 0 means the object has been under guard, so earlier steps may refer to
    // it.
    if (Action == actDelete && qSelect->FieldByName(QStringLiteral("OStat"))->AsInteger() != 0) {
      ShowMessage(QStringLiteral("По объекту существует история. Удаление запрещено."));
      return false;
    }
    TAgrObjRec obj(qSelect->DatabaseName());
    SetFieldOf(&obj, QStringLiteral("ObjKey"), Variant(std::int64_t(objKey)));
    if (!obj.Read()) {
      ShowMessage(QStringLiteral("Запись не найдена."));
      return false;
    }
    const bool ok = ShowAgoForm(Action, &obj, FShown);
    if (ok && Action != actView) Changed(Variant(std::int64_t(objKey)));
    return ok;
  }
  TAgrLstRec lst(qSelect->DatabaseName());
  SetFieldOf(&lst, QStringLiteral("LstKey"), Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("LstKey"))->AsInteger())));
  // A guard line is found by its key together with the step, as the same line can exist in several
  // steps.
  SetFieldOf(&lst, QStringLiteral("HstCode"), Variant(std::int64_t(FShown)));
  if (!lst.Read()) {
    ShowMessage(QStringLiteral("Запись не найдена."));
    return false;
  }
  TObjSchRec sch(qSelect->DatabaseName());
  ReadObjSchRow(objKey, FShown, sch);
  const bool ok = ShowAgrMnsForm(Action, &lst, &sch);
  if (ok && Action != actView) {
    // For the pending step the object's terms are written back along with the line. In a signed
    // step they are left as they are.
    if (FShown == 0) sch.Update();
    Changed(Variant(std::int64_t(objKey)));
  }
  return ok;
}

// Rebuilding comes before the notice: reopening recalculates the sums, and on the work desk puts
// them into the contract's record, so listeners find current figures. For a guard row the object's
// key is passed as well.
void TGridAgoByAgh::Changed(const Variant& Key) {
  LocateKey(Key);
  Reopen();
  DoDataChanged();
}

// States can change on the work desk only, for a contract that has itself left state 0, with the
// change action enabled and the right for the contract's kind.
bool TGridAgoByAgh::CanChangeStates() {
  if (!WorkDesk || !MasterRecord || MasterInt("CurStat") == 0 || !InActionSet(actChange, Actions)) return false;
  const TAgrRights* r = AgrRights();
  return r && (MasterInt("Kind") == 1 ? r->LegalContractsAbove(2) : r->IndividualContractsAbove(2));
}

// Returns true only after a change has been written; a refusal or a cancelled dialog gives false
// and leaves the data alone.
bool TGridAgoByAgh::SetRowState(int Target) {
  if (!qSelect->Active() || qSelect->IsEmpty() || !CanChangeStates()) return false;
  const bool line = qSelect->FieldByName(QStringLiteral("Kind"))->AsInteger() == 1;
  const int current = qSelect->FieldByName(line ? QStringLiteral("LStat") : QStringLiteral("OStat"))->AsInteger();
  // A press that has nothing to change says why, so that the clerk does not wait for it.
  if (current == Target) {
    // Indexed by the target state. The empty first entry keeps the numbers in step with the codes,
    // since the buttons pass 1 to 3.
    static const char* const states[] = {"", "под охраной", "приостановлен", "снят с охраны"};
    ShowMessage((line ? QStringLiteral("Вид охраны уже ") : QStringLiteral("Объект уже ")) + QString::fromUtf8(states[Target]) +
                QLatin1Char('.'));
    return false;
  }
  if (current == 0 && Target != 1) {
    ShowMessage((line ? QStringLiteral("Предварительный вид охраны") : QStringLiteral("Предварительный объект")) +
                QStringLiteral(" можно только взять под охрану."));
    return false;
  }
  const int objKey = qSelect->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
  if (!line) {
    if (Target == 3) {
      if (!AskYesNo(QStringLiteral("Полностью снять объект ?"), QStringLiteral("Объект"), true)) return false;
      // Removal also asks for the cause, and cancelling either dialog stops before the state is
      // touched.
      if (!ShowChangeObjectState(objKey)) return false;
    }
    // The object's state occupies the third and fourth bits, hence the factor of 4: 1 becomes 4, 2
    // becomes 8 and 3 becomes 12. After 12 the object leaves the list, as FillStatements skips it.
    SetObjectStateProc(QTmp.get(), objKey, StepCode, Target * 4);
  } else {
    if (Target == 3) {
      ShowMessage(QStringLiteral("Данное действие возможно только над объектами"));
      return false;
    }
    const QString lst = SqlIntLiteral(qSelect->FieldByName(QStringLiteral("LstKey"))->AsInteger());
    const QString step = SqlIntLiteral(StepCode);
    // The two updates belong together: if the second fails, the line must not keep its new state
    // alone.
    RunAgrTransaction(QTmp.get(), [&] {
      // 252 clears the two lowest bits and keeps the rest. Suspending a line with 21 gives 21 &
      // 252 = 20, and 20 | 2 = 22.
      RunQueryLines(QTmp.get(), false,
                    {QStringLiteral("UPDATE AgrObjLst SET SqnStat=(SqnStat & 252) | ") + SqlIntLiteral(Target) +
                         QStringLiteral(" WHERE LstKey=") + lst + QStringLiteral(" AND HstCode=") + step + QLatin1Char(';'),
                     // The object's rows of the step are touched so that their triggers see the change.
                     QStringLiteral("UPDATE AgrObjSch SET SqnStat=SqnStat WHERE ObjCode=") + SqlIntLiteral(objKey) +
                         QStringLiteral(" AND HstCode=") + step + QLatin1Char(';')});
    });
  }
  Changed(Variant(std::int64_t(objKey)));
  return true;
}

void TGridAgoByAgh::ChangeCause() {
  // A cause is recorded for an object, so the command ignores guard rows.
  if (!qSelect->Active() || qSelect->IsEmpty() || qSelect->FieldByName(QStringLiteral("Kind"))->AsInteger() != 0) return;
  const int objKey = qSelect->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
  if (ShowChangeObjectState(objKey)) Changed(Variant(std::int64_t(objKey)));
}

// Brings back the stored terms in place of the pending ones, then refreshes the record in memory
// and the list.
void TGridAgoByAgh::RestorePending() {
  const int agr = MasterInt("AgrKey");
  if (agr == 0) return;
  RestorePendingFromStep(QTmp.get(), agr, -1);
  if (MasterRecord) {
    QTmp->Close();
    // Restoring may change the rate and tax in the database. They are read back before the list
    // reopens, because ShowSums calculates from the record and would otherwise use the old rate.
    RunQueryLines(QTmp.get(), true, {QStringLiteral("SELECT TaxRate, TaxSum FROM AgrHdr WHERE AgrKey=") + SqlIntLiteral(agr)});
    if (!QTmp->IsEmpty()) {
      SetFieldOf(MasterRecord, QStringLiteral("TaxRate"), QTmp->Fields(0)->Value());
      SetFieldOf(MasterRecord, QStringLiteral("TaxSum"), QTmp->Fields(1)->Value());
    }
    QTmp->Close();
  }
  Reopen();
  DoDataChanged();
}

void TGridAgoByAgh::ChangeVat() {
  if (!MasterRecord || !ValidateMaster()) return;
  auto form = std::make_unique<TFormNds>(nullptr);
  // The form edits the contract's record in memory and does not store it; SaveMaster does that
  // after OK. Reopening then recalculates the VAT of the rows.
  form->WritesRecord = false;
  form->SetModeAndRecord(actChange, MasterRecord);
  if (form->ShowModal() != mrOk) return;
  SaveMaster();
  Reopen();
}

void TGridAgoByAgh::DoDataChanged() { TGridToolBar::DoDataChanged(); }

// Trims the requested actions before passing them on: away from the work desk nothing can be
// added, changed or deleted.
void TGridAgoByAgh::SetActions(const TActionSet& Set) {
  TActionSet set = Set;
  if (!WorkDesk)
    for (int a : {actAdd, actChange, actDelete, actCopy}) set.reset(size_t(a));
  // With this setting an object can be added only from a technical object, so actCopy stays
  // available while actAdd is removed.
  if (AgrSets().AObjFromTObj > 0) set.reset(size_t(actAdd));
  TGridToolBar::SetActions(set);
  UpdateButtons();
}

void TGridAgoByAgh::SetMasterRecord(TFldsRec* Rec) {
  TGridToolBar::SetMasterRecord(Rec);
  UpdateButtons();
}

void TGridAgoByAgh::RefreshActionControls() {
  TGridToolBar::RefreshActionControls();
  UpdateButtons();
}

void TGridAgoByAgh::UpdateButtons() {
  // The overrides above may run while the constructor is still at work, before the buttons exist.
  if (!BtnContinue) return;
  const bool states = CanChangeStates();
  // The commands that change states appear and disappear together, under the same test that
  // SetRowState repeats when it runs.
  for (QAction* a : {BtnRegObj, BtnContinue, BtnStop, BtnClr, BtnCau, BtnRestore}) a->setVisible(states);
  // Shown on the work desk even if it is disabled on the next lines, so the user sees that the VAT
  // exists but cannot be changed now.
  BtnNds->setVisible(WorkDesk);
  // The VAT is the contract's: a contract shown for viewing or deletion keeps it.
  BtnNds->setEnabled(InActionSet(actChange, Actions));
  BtnNewLst->setVisible(MasterInt("AgrKey") != 0);
}

void TGridAgoByAgh::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  DrawDistinctionRowCell(G, {Col, Row}, P, R, State, [this](TDataSet& Rec) -> TDistinctionLook {
    const TField* stat = Rec.FindField(QStringLiteral("CurStat"));
    const TField* kind = Rec.FindField(QStringLiteral("Kind"));
    // FillStatements has already reduced this value to a code from 0 to 3, so the style and colour
    // are asked for with part 0 and not for the packed parts.
    const int shown = stat ? stat->AsInteger() : 0;
    TFontStyles style = AgrDisting().FontStyleFor(shown, 0);
    // With the lines shown, the object rows stand out bold.
    if (ShowLines && kind && kind->AsInteger() == 0) style |= fsBold;
    return {style, AgrDisting().ColorFor(shown, 0)};
  });
}
