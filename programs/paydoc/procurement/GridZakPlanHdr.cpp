/*
 * Shows procurement plan items from a temporary table, so that a totals row can stand among them.
 * On opening, PrepareQuery takes the condition from GetWhere, hands over the table's definition,
 * its columns and the totals insert, and passes the opening of the list as a callback; BuildQuery
 * selects from that table. The column IsAll marks the totals row, and the captions and command
 * states depend on it. New items pass through CheckAction, which either numbers them or fills them
 * from a chosen procurement, depending on a flag that is set only while AddFromProcurement runs.
 */
#include "GridZakPlanHdr.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "CouListFilter.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DMBmp.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormZakPlanHdr.h"
#include "GridCellImage.h"
#include "GridRowLines.h"
#include "GridTemplate.h"
#include "GridZakHdr.h"
#include "LogRecAvto.h"
#include "PlanZakReports.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "ZakRules.h"
#include "ZakSection.h"
#include "ZakTypeRef.h"

namespace {

// The same name is written out in the CREATE, INSERT and FROM texts below, so a change has to be
// made in all of them.
const QString kTmp = QStringLiteral("tmp_ZakPlanHdr");

// The columns the work table keeps of every item, in its order.
const char* const kColumns =
    "Id,NumReg,DateReg,DateBeg,DateEnd,DateExec,Q,TypeCode,SrcFin,COSGU,Cbc,Comm,BegCost,YearSum,OKPD,OKVED,MinComm,EDIzm,"
    "Quantity,FinComm,DateIzm,IzmComm,ForGuard,DateRazm,Zakl,UserID,ChgDate,Reg";

}  // namespace

// A replaceable function, so the choice can be made without showing the register. A cancelled
// choice and a NULL key both give 0, which the caller takes as nothing chosen.
std::function<int(TGridZakHdr& Register)> RunPlanZakSelector = [](TGridZakHdr& Register) {
  Variant key;
  if (!Register.ExecuteSelect(key) || key.IsNull()) return 0;
  return key.ToInt();
};

TGridZakPlanHdr::TGridZakPlanHdr(QWidget* Parent) : TGridDBGridView(Parent) {
  setObjectName(QStringLiteral("GridZakPlanHdr"));
  setWindowTitle(QStringLiteral("Планы закупок"));
  GridTemplate->Version = 4;
  auto* flt = EnsureDBFlt(this);
  // Each call reads the field count anew and appends at the end, so the order of the calls is the
  // order of the filter fields. Titles hold Cyrillic text and are therefore decoded as UTF-8,
  // unlike the class, column and object names.
  auto make = [flt](const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QString::fromLatin1(Column), QString(), QString::fromUtf8(Title),
                          QString::fromLatin1(Name), FltFieldCount(flt, nullptr));
  };
  const TFltStrOptions anywhere = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike);
  make("TFltIntSimple", "Hdr.NumReg", "№ закупки", "FltNumReg");
  FltDateBeg = make("TFltDate", "Hdr.DateBeg", "Срок действия (с))", "FltDateBeg");
  FltDateUtv = make("TFltDateSimple", "", "Дата утверждения", "FltDateUtv");
  // This field has no column, so it is kept out of the SQL condition and serves as a date to be
  // read. Today is filled in as a ready value while the field itself starts switched off.
  if (auto* utv = dynamic_cast<TFltNumeric*>(FltDateUtv)) {
    utv->SetValue(TDateTime::Today().Value());
    utv->SetIsOn(false);
    utv->ToSQL = false;
  }
  TFltField* dateEnd = make("TFltDate", "Hdr.DateEnd", "Срок действия (по))", "FltDateEnd");
  TFltField* q = make("TFltInteger", "Hdr.Q", "Квартал", "FltQ");
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltTypeCode"), QStringLiteral("Тип закупки"), QString(),
               QStringLiteral("Hdr.TypeCode"), kZakTypeRef, true);
  TFltField* src = AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Hdr.SrcFin"));
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCOSGU"), QStringLiteral("КОСГУ"), QString(),
               QStringLiteral("Hdr.COSGU"), 306, true);
  AddCbcFilter(flt, nullptr, QStringLiteral("Hdr.Cbc"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCbc"));
  TFltField* cost = make("TFltReal", "Hdr.BegCost", "Цена закупки", "FltCost");
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Наименование объекта закупки"),
               QString(), QStringLiteral("Hdr.Comm"), anywhere);
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOKPD"), QStringLiteral("ОКПД"), QString(),
               QStringLiteral("Hdr.OKPD"), anywhere);
  TFltField* dateReg = make("TFltDate", "Hdr.DateReg", "Дата регистрации", "FltDateReg");
  make("TFltBoolean", "Hdr.ForGuard", "Для обеспечения обороны страны", "FltForGuard");
  make("TFltPeriod", "Hdr.DateRazm", "Срок размещения заказа", "FltDateRazm");
  make("TFltBoolean", "Hdr.Zakl", "Заключен", "FltZakl");
  for (TFltField* f : {FltDateBeg, dateEnd, q, src, cost, dateReg})
    if (f) f->Zoomed = true;
  FltCou = AddListCouFilter(flt, QStringLiteral("Hdr.Reg"));
  if (FltCou) FltCou->SetIsOn(false);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakPlanHdr");
  KeyFields = QStringLiteral("Id");
  // Handed on by GetOrderBy as the fallback order; the alias Hdr must match the one in the FROM
  // text of BuildQuery.
  DefaultOrder = QStringLiteral("Hdr.DateReg,Hdr.NumReg");
  SetAutoSave(true);
  SetStoreColumns(true);
  if (Grid) Grid->SetMultiSelected(true);
  EditFormClass = TFormClass::Of<TFormZakPlanHdr>();
  TZakSection* zak = FindZakSection();
  // Has to come before the test for actAdd below. Without a procurement section the set of rights
  // is empty, and the button for adding from a procurement is not made.
  SetRights(zak ? zak->ZakRights : TActionSet());
  if (InActionSet(actAdd, Rights) && BtnAdd) {
    BtnFromZak = AddButton("BtnFromZak", QStringLiteral("Из закупки"), QStringLiteral("Из закупки"), 0);
    SetControlTag(BtnFromZak, 1001);
    if (DMBmp) DMBmp->AssignItemImage(BtnFromZak, 57, false);
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(BtnAdd);
    ButtonBar->removeAction(BtnFromZak);
    // Moves the button to just behind BtnAdd: with BtnAdd at position 2 it goes before the action
    // that was at 3. A null first argument makes Qt append it at the end, which covers a bar
    // without BtnAdd.
    ButtonBar->insertAction(at >= 0 && at + 1 < now.size() ? now.at(at + 1) : nullptr, BtnFromZak);
    connect(BtnFromZak, &QAction::triggered, this, [this] { RunCommand([this] { AddFromProcurement(); }); });
  }
  ZakDropChooseAndRefresh(*this);
  if (XLReportTablesExist() && nPrints) {
    // Each goes to the top, so the last one made stands first.
    for (TPlanZakKind kind : {TPlanZakKind::FormPlan, TPlanZakKind::PlanGraph, TPlanZakKind::PlanGraphRazm}) {
      auto* menu = new TMenu_(this, kind);
      ReportMenus << menu;
      if (QAction* item = menu->CreateMenuItem()) {
        // Looked up again on each pass, because the previous pass may have put a new item first.
        // If all three items are made, they end up as PlanGraphRazm, PlanGraph, FormPlan from the
        // top.
        QAction* first = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
        nPrints->insertAction(first, item);
      }
    }
  }
  if (TAmbDBGrid* grid = DataGrid()) {
    // Reg is a number in the table but is shown as text by SetupFields, so it is aligned like
    // text.
    grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
      if (Column && Column->FieldName().compare(QStringLiteral("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
    };
    // The two flags show the shared mark when set, no number.
    grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
      TColumn* column = G->GridModel()->Column(Col);
      const QString name = column ? column->FieldName() : QString();
      TDataSet* ds = GetDataSet();
      const int row = G->GridModel()->DataSetRow(Row);
      if ((name.compare(QLatin1String("ForGuard"), Qt::CaseInsensitive) != 0 && name.compare(QLatin1String("Zakl"), Qt::CaseInsensitive) != 0) || !ds ||
          !ds->Active() || ds->IsEmpty() || row < 0) {
        G->DefaultDrawCell(P, {Col, Row}, R, S);
        return;
      }
      // The ordinary drawing comes first and the mark is painted over it. SetupFields empties the
      // text of both flags, so no digit shows under the mark.
      G->DefaultDrawCell(P, {Col, Row}, R, S);
      // A field gives the value of the dataset's active row, while painting runs over all visible
      // rows. Without this scope the cells would show the flag of the current row instead of their
      // own.
      TActiveRowScope scope(*ds, row);
      TField* f = ds->FindField(name);
      // NULL counts as not set. The totals row gets no mark either, since its insert leaves both
      // flags NULL.
      if (f && !f->IsNull() && f->AsInteger() != 0) DrawSharedCellImage(P, R, 0);
    };
    KeepRowLines(grid, 2);
  }
  resize(1000, 420);
}

TGridZakPlanHdr::~TGridZakPlanHdr() = default;

TFldsRec* TGridZakPlanHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Built on the stored table, not on the temporary copy that the list displays.
  return new TLogRecAvto(QStringLiteral("ZakPlanHdr"));
}

void TGridZakPlanHdr::AddFromProcurement() {
  FFromProcurement = true;
  // The destructor clears the flag on an exception too. If it stayed set, the next ordinary add
  // would open the procurement choice.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FFromProcurement};
  ExecuteAction(actAdd);
}

void TGridZakPlanHdr::CheckAction(int& Action, const Variant& Key) {
  TGridDBGridView::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  if (FFromProcurement) {
    FillFromProcurement();
    // Number and date are not generated on this path; they come with the copied procurement. If
    // nothing was chosen, the record is left as it was and Action is unchanged.
    return;
  }
  TFldRec* date = DataRec->FindField(QStringLiteral("DateReg"));
  TFldRec* num = DataRec->FindField(QStringLiteral("NumReg"));
  if (!date || !num) return;
  // The date has to be settled before the number, which is derived from it. A copy keeps the date
  // of its source, so its number is worked out for that date and not for today.
  if (Action == actAdd) date->SetAsDateTime(TDateTime::Today());
  num->SetAsInteger(ZakNextNumReg(date->GetAsDateTime(), QStringLiteral("ZakPlanHdr")));
}

void TGridZakPlanHdr::FillFromProcurement() {
  int key = 0;
  {
    // The block limits the life of the register: it is gone before the query below runs, and only
    // the chosen key remains.
    TGridZakHdr reg;
    reg.AskFilter = false;
    // Filter settings made during this choice must not replace those saved for the ordinary
    // register.
    if (TDBFlt* flt = EnsureDBFlt(&reg)) flt->SetCanSave(false);
    reg.SetFormSubType(QStringLiteral("Sel"));
    TActionSet actions;
    reg.GetActions(actions);
    actions.set(size_t(actSelect));
    reg.SetActions(actions);
    // Choosing is all this register does here, whatever the procurement rights.
    TActionSet rights = reg.Rights;
    rights.set(size_t(actSelect));
    reg.SetRights(rights);
    // An empty function is treated like a cancelled choice.
    key = RunPlanZakSelector ? RunPlanZakSelector(reg) : 0;
  }
  if (key == 0 || !DataRec) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT * FROM ZakHdr WHERE Id=") + SqlIntLiteral(key)});
  RunQuery(&q, true);
  // The procurement may no longer exist by now; the record then stays untouched.
  if (q.Eof()) return;
  // Copies by column name: a column that the plan record lacks is skipped, and a NULL clears the
  // field, so no earlier value survives from the record.
  for (int i = 0; i < q.FieldCount(); ++i) {
    TField* src = q.Fields(i);
    TFldRec* dst = DataRec->FindField(src->FieldName());
    if (!dst) continue;
    if (src->IsNull()) dst->Clear();
    else dst->SetValue(src->AsVariant());
  }
  // The loop has also copied the procurement's own Id, which must not become the key of the new
  // plan item.
  if (TFldRec* id = DataRec->FindField(QStringLiteral("Id"))) id->Clear();
  // The starting price is taken from Cost, whatever the loop put here: a procurement with Cost
  // 150000 gives BegCost 150000, and one without a cost gives an empty field. DateRazm is filled
  // from DatePlc in the same way, so both steps must follow the loop.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("BegCost"))) {
    TField* cost = q.FindField(QStringLiteral("Cost"));
    if (!cost || cost->IsNull()) f->Clear();
    else f->SetValue(cost->AsVariant());
  }
  if (TFldRec* f = DataRec->FindField(QStringLiteral("DateRazm"))) {
    TField* plc = q.FindField(QStringLiteral("DatePlc"));
    if (!plc || plc->IsNull()) f->Clear();
    else f->SetValue(plc->AsVariant());
  }
  q.Close();
}

void TGridZakPlanHdr::GetWhere(QString& Text) {
  // A fixed condition replaces everything else: neither the user's filter nor the restriction by
  // Reg is added to it.
  if (!FixedCondition.trimmed().isEmpty()) {
    Text = FixedCondition;
    return;
  }
  TGridDBGridView::GetWhere(Text);
  AppendCouCondition(Text, FltCou, QStringLiteral("Hdr.Reg"));
}

void TGridZakPlanHdr::GetOrderBy(QString& Text) {
  TGridDBGridView::GetOrderBy(Text);
  // The result is put straight after ORDER BY in BuildQuery, so it must not be empty.
  Text = ZakPlanOrder(Text, DefaultOrder);
}

void TGridZakPlanHdr::PrepareQuery() {
  TAmbQuery q;
  // Uses the same database as qSelect, because a temporary table is visible only to the session
  // that created it.
  q.SetDatabaseName(qSelect->DatabaseName());
  QString where;
  GetWhere(where);
  // The list of columns leaves out IsAll, which the totals insert sets to 1. Items priced 100, 200
  // and 300 give a totals row with BegCost 600 and NULL in most other columns. HAVING prevents
  // that row on an empty list, where a bare SUM would still return one. The opening is passed as a
  // callback because the query cannot run before the table exists.
  FillZakPlanTable(&q, kTmp,
                   QStringLiteral("CREATE TEMP TABLE tmp_ZakPlanHdr (IsAll SMALLINT NULL, Id INT NULL, NumReg INT NULL,"
                                  " DateReg TIMESTAMP(0) NULL, DateBeg TIMESTAMP(0) NULL, DateEnd TIMESTAMP(0) NULL, DateExec TIMESTAMP(0) NULL,"
                                  " Q SMALLINT NULL, TypeCode INT NULL, SrcFin INT NULL, COSGU VARCHAR(3) NULL, Cbc VARCHAR(25) NULL,"
                                  " Comm VARCHAR(250) NULL, BegCost NUMERIC(19,4) NULL, YearSum NUMERIC(19,4) NULL, OKPD VARCHAR(12) NULL,"
                                  " OKVED VARCHAR(8) NULL, MinComm VARCHAR(150) NULL, EDIzm INT NULL, Quantity NUMERIC(19,3) NULL,"
                                  " FinComm VARCHAR(150) NULL, DateIzm TIMESTAMP(0) NULL, IzmComm VARCHAR(150) NULL, ForGuard SMALLINT NULL,"
                                  " DateRazm TIMESTAMP(0) NULL, Zakl SMALLINT NULL, UserID INT NULL, ChgDate TIMESTAMP(0) NULL, Reg INT NULL)"),
                   QString::fromLatin1(kColumns), where,
                   QStringLiteral("INSERT INTO tmp_ZakPlanHdr (IsAll,Cbc,BegCost) SELECT 1,'',SUM(BegCost) FROM tmp_ZakPlanHdr HAVING COUNT(*)>0"),
                   [this] { PrepareAndOpenQuery(); });
}

void TGridZakPlanHdr::BuildQuery() {
  TGridDBGridView::BuildQuery();
  QString order;
  GetOrderBy(order);
  QStringList hdrColumns;
  // Turns "Id,NumReg" into "Hdr.Id,Hdr.NumReg". UserID is left out of the result, as the join
  // below supplies the user's name in its place.
  for (const QString& c : QString::fromLatin1(kColumns).split(QLatin1Char(',')))
    if (c != QLatin1String("UserID")) hdrColumns << QStringLiteral("Hdr.") + c;
  // Replaces whatever text the base has built. The joins must stay outer ones: the totals row has
  // no type, unit or user, and an inner join would drop it.
  qSelect->SQL().Assign({QStringLiteral("SELECT Hdr.IsAll,") + hdrColumns.join(QLatin1Char(',')) + QLatin1Char(','),
                         QStringLiteral("Typ.name TypName,UnitSymbol(Ei.StdName,Ei.Shifr) EiShifr,Usr.Comm UsrName"), QStringLiteral("FROM tmp_ZakPlanHdr Hdr"),
                         QStringLiteral("LEFT OUTER JOIN ZakType Typ ON Typ.Id=Hdr.TypeCode"),
                         SqlLeftJoinReference(QStringLiteral("Ei"), QStringLiteral("Hdr.EDIzm")),
                         // The users reference names a user by its column Comm (the full name).
                         QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode=Hdr.UserID"), QStringLiteral("ORDER BY ") + order});
}

void TGridZakPlanHdr::GetColumns(QStringList& List) {
  // Drops the base's columns. Each entry holds caption, field and width, and its field must be in
  // the select list of BuildQuery, where TypName, EiShifr and UsrName are aliases. The captions
  // "с" and "по" make sense only under the common band that RebuildColumns puts above them.
  List.clear();
  List << QStringLiteral("№ заказа (лота);Hdr.NumReg;10") << QStringLiteral("Дата регистрации;Hdr.DateReg;10")
       << QStringLiteral("Тип закупки;TypName;10") << QStringLiteral("Начальная (максимальная) цена;Hdr.BegCost;12")
       << QStringLiteral("Размер выплат в текущем году исполнения;Hdr.YearSum;12") << QStringLiteral("Объект закупки;Hdr.Comm;30")
       << QStringLiteral("ОКПД;Hdr.OKPD;12") << QStringLiteral("Ист.фин.;Hdr.SrcFin;10") << QStringLiteral("КОСГУ;Hdr.COSGU;10")
       << QStringLiteral("КБК;Hdr.Cbc;18") << QStringLiteral("ОКВЭД;Hdr.OKVED;10") << QStringLiteral("Ед.изм.;EiShifr;10")
       << QStringLiteral("Количество (объем);Hdr.Quantity;10") << QStringLiteral("с;Hdr.DateBeg;10") << QStringLiteral("по;Hdr.DateEnd;10")
       << QStringLiteral("Срок исполнения;Hdr.DateExec;10") << QStringLiteral("Квартал;Hdr.Q;8")
       << QStringLiteral("Минимально необходимые требования, предъявляемые к предмету контракта;Hdr.MinComm;30")
       << QStringLiteral("Условия финансового обеспечения исполнении контракта (включая размер аванса);Hdr.FinComm;30")
       << QStringLiteral("Дата изменения;Hdr.DateIzm;10") << QStringLiteral("Обоснование внесения изменений;Hdr.IzmComm;30")
       << QStringLiteral("Для обеспечения обороны страны;Hdr.ForGuard;10") << QStringLiteral("Срок размещения заказа;Hdr.DateRazm;10")
       << QStringLiteral("Заключен;Hdr.Zakl;10") << QStringLiteral("ЦОУ;Hdr.Reg;10") << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakPlanHdr::SetupFields(TDataSet* DataSet) {
  TGridDBGridView::SetupFields(DataSet);
  if (!DataSet) return;
  // The text handler of NumReg reads this field for the row being shown, so both must belong to
  // the same dataset.
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  // The blank third section hides a zero quarter; the quantity below is treated likewise.
  if (TField* f = DataSet->FindField(QStringLiteral("Q"))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("Quantity"))) f->SetDisplayFormat(QStringLiteral("###0.###;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("DateRazm"))) f->SetDisplayFormat(QStringLiteral("mm.yyyy"));
  if (TField* f = DataSet->FindField(QStringLiteral("NumReg")); f && all)
    f->OnGetText = [all](TField& F, QString& Text, bool) { Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : F.AsString(); };
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    f->OnGetText = [](TField& F, QString& Text, bool) {
      // Both NULL and 0 mean that no number is to be shown.
      Text = F.IsNull() || F.AsInteger() == 0 ? QString() : CouNumberText(F.AsInteger());
    };
  // The flags are drawn as a mark, never as a number.
  for (const char* n : {"ForGuard", "Zakl"})
    if (TField* f = DataSet->FindField(QString::fromLatin1(n))) f->OnGetText = [](TField&, QString& Text, bool) { Text.clear(); };
  ShowZakLastChange(DataSet);
}

void TGridZakPlanHdr::RebuildColumns() {
  TGridDBGridView::RebuildColumns();
  if (!Grid) return;
  // Centred, wrapped captions; the term's two dates under one band.
  THeaderSections& top = Grid->HeaderSections();
  // The columns can be rebuilt repeatedly, and old sections would otherwise pile up with outdated
  // column indexes.
  top.Clear();
  THeaderSection* term = nullptr;
  for (int i = 0; i < Grid->Columns().Count(); ++i) {
    TColumn* c = Grid->Columns().Items(i);
    const bool dated = !c->FieldName().compare(QLatin1String("DateBeg"), Qt::CaseInsensitive) ||
                       !c->FieldName().compare(QLatin1String("DateEnd"), Qt::CaseInsensitive);
    THeaderSections* parent = &top;
    if (dated) {
      // The band is made at the first of the two date columns and shared by the second, so it
      // stands where that first column stands. In the order given by GetColumns these are columns
      // 13 and 14. If neither is present, no band appears.
      if (!term) {
        term = top.Add();
        term->Caption = QStringLiteral("Срок действия");
        term->WordWrap = true;
      }
      parent = &term->Sections;
    }
    THeaderSection* s = parent->Add();
    s->Caption = c->Caption();
    // Ties the caption to its column by position, counted over all columns, also for a section
    // nested in the band.
    s->ColumnIndex = i;
    s->WordWrap = true;
  }
  // The longest captions take three lines in their columns.
  Grid->HeaderLines = 3;
  // Comes last, when all sections and the line count are in place.
  Grid->HeaderChanged();
}

bool TGridZakPlanHdr::IsTotalsRow() const {
  TDataSet* ds = GetDataSet();
  // A closed or empty list counts as not being on the totals row, unlike OnTotalsRow in
  // TGridZakPage, which answers true there.
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  TField* f = ds->FindField(QStringLiteral("IsAll"));
  return f && f->AsInteger() != 0;
}

void TGridZakPlanHdr::RefreshActionControls() {
  // The base sets the ordinary states first; run afterwards, it could enable the buttons again.
  // Adding stays possible on the totals row, since it does not act on the current item.
  TGridDBGridView::RefreshActionControls();
  if (IsTotalsRow())
    for (QAction* a : {BtnChange, BtnDelete, BtnView, BtnCopy, BtnSelect})
      if (a) a->setEnabled(false);
}
