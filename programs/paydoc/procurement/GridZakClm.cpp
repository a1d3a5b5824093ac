/*
 * Lists procurement claims with their sums and edits a single claim with its lines. PrepareQuery
 * applies the filter while copying claims into the temporary table tmp_ZakClm, adds the sums and a
 * total row, and then opens the query over that table, whose text BuildQuery writes. The IsAll
 * mark of the total row matters to sorting, cell text and permission checks alike. A narrower list
 * fixes the status at 1 and lets several rows be marked. The edit window prepares its choices
 * before it takes the record, then enables the header by mode and leaves the page of lines usable.
 */
#include "GridZakClm.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "GridZakClmLst.h"
#include "GridRowLines.h"
#include "GridZakLst.h"
#include "LogRecAvto.h"
#include "ZakRules.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "ZakSection.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kTmp = QStringLiteral("tmp_ZakClm");

bool IsField(const TColumn* Column, const char* Name) {
  return Column && Column->FieldName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// An unknown code gives an empty text; SetupFields relies on this when it passes -1 for a null
// status.
QString ClaimStatusText(int Status) {
  switch (Status) {
    case 0: return QStringLiteral("предварительная");
    case 1: return QStringLiteral("оформленный");
    case 2: return QStringLiteral("принятый");
    default: return QString();
  }
}

// Text and code are joined by a semicolon, so code 2 becomes "принятый;2". The list's filter joins
// these lines with commas, while the edit window takes them as a list.
QStringList ClaimStatusChoices(std::initializer_list<int> Codes) {
  QStringList lines;
  for (int c : Codes) lines << ClaimStatusText(c) + QLatin1Char(';') + QString::number(c);
  return lines;
}

// The right to change purchases also widens what may be done with claims: MaySee then admits
// claims of other centres, claims tied to a purchase and changes to accepted ones. A missing
// section, or a standard exception on the way to it, counts as no right.
bool ZakProcurementRight() {
  try {
    if (TZakSection* zak = CurrentZakSection()) return InActionSet(actChange, zak->ZakRights);
  } catch (const std::exception&) {
  }
  return false;
}

int ZakClaimNextNumReg(TDateTime DateReg) { return ZakNextNumReg(DateReg, QStringLiteral("ZakClaim")); }

// ---- TGridZakClm ----

TGridZakClm::TGridZakClm(QWidget* Parent) : TGridDBGridView(Parent) {
  setObjectName(QStringLiteral("GridZakClm"));
  setWindowTitle(QStringLiteral("Заявки"));
  auto* flt = EnsureDBFlt(this);
  // Each new field takes the current field count as its position, so the order of these calls sets
  // the order of the fields in the filter.
  auto make = [flt](const char* Class, const char* Column, const char* Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QString::fromLatin1(Column), QString(),
                          QString::fromUtf8(Title), QString::fromLatin1(Name), FltFieldCount(flt, nullptr));
  };
  // The field class is chosen by name and the result is cast, so FltStatus can be null and is
  // tested before each use.
  FltStatus = dynamic_cast<TFltBits*>(make("TFltBits", "Hdr.Status", "Статус", "FltStatus"));
  if (FltStatus) FltStatus->SetChoiceText(ClaimStatusChoices({0, 1, 2}).join(QLatin1Char(',')));
  make("TFltIntSimple", "Hdr.NumReg", "№ заявки", "FltNumReg");
  TFltField* dateReg = make("TFltDate", "Hdr.DateReg", "Дата регистрации", "FltDateReg");
  make("TFltIntSimple", "Zak.NumReg", "№ закупки", "FltZakNumReg");
  TFltField* zakDate = make("TFltDate", "Zak.DateReg", "Дата закупки", "FltZakDateReg");
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(),
               QStringLiteral("Hdr.Comm"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike));
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Hdr.Reg"));
  TFltField* dateBeg = make("TFltDate", "Hdr.DateBeg", "Срок действия (с))", "FltDateBeg");
  TFltField* dateEnd = make("TFltDate", "Hdr.DateEnd", "Срок действия (по))", "FltDateEnd");
  // The status and date conditions start switched off; the number, comment and centre fields stay
  // as they were created.
  for (TFltField* f : {static_cast<TFltField*>(FltStatus), dateReg, zakDate, dateBeg, dateEnd})
    if (f) f->SetIsOn(false);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakClaim");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Hdr.DateReg,Hdr.NumReg");
  SetAutoSave(true);
  SetStoreColumns(true);
  SetRebuildColumns(true);
  EditFormClass = TFormClass::Of<TFormZakClm>();
  ZakDropChooseAndRefresh(*this);
  if (TZakSection* zak = FindZakSection()) SetRights(zak->ClaimRights);
  if (Grid) {
    Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
      // Status is stored as a number but shown as words, so it is aligned like text.
      if (IsField(Column, "Status")) Alignment = taLeftJustify;
    };
    KeepRowLines(Grid, 2);
  }
  resize(1000, 420);
}

TFldsRec* TGridZakClm::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLogRecAvto(QStringLiteral("ZakClaim"), QStringLiteral("Id"), qSelect->DatabaseName());
}

// A new or copied claim gets the user's own centre and a fresh number. The base class may change
// Action, so it runs before the test. The date is settled before the number, because the number is
// derived from it: an added claim takes today, while a copy keeps its source date unless that is
// empty.
void TGridZakClm::CheckAction(int& Action, const Variant& Key) {
  TGridDBGridView::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Reg"))) f->SetAsInteger(OwnCouNo());
  TFldRec* date = DataRec->FindField(QStringLiteral("DateReg"));
  TFldRec* num = DataRec->FindField(QStringLiteral("NumReg"));
  if (!date || !num) return;
  if (Action == actAdd || date->IsNull()) date->SetAsDateTime(TDateTime::Today());
  num->SetAsInteger(ZakClaimNextNumReg(date->GetAsDateTime()));
}

void TGridZakClm::PrepareQuery() {
  TAmbQuery q;
  // A temporary table is visible just to the database session that made it, so this query has to
  // work on the same database as qSelect, which reads the table afterwards.
  q.SetDatabaseName(qSelect->DatabaseName());
  // BuildQuery joins tmp_Cou, so that table has to exist before the list opens.
  if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
  QString where;
  // The condition uses the aliases Hdr and Zak for ZakClaim and ZakHdr, so it belongs in the
  // INSERT below; in the final query Hdr is the temporary table.
  GetWhere(where);
  // Each refresh creates the table under the same name, and CREATE would fail if one from an
  // earlier run were still there.
  DropTableQuiet(&q, kTmp);
  RunDroppingTable(&q, kTmp, [&] {
    RunQueryLines(&q, false,
                  {QStringLiteral("CREATE TEMP TABLE tmp_ZakClm (IsAll SMALLINT NULL, Id INT NULL, Reg SMALLINT NULL, NumReg INT NULL,"
                                  " DateReg TIMESTAMP(3) NULL, ZakCode INT NULL, ZakNumReg INT NULL, ZakDateReg TIMESTAMP(3) NULL,"
                                  " DateBeg TIMESTAMP(3) NULL, DateEnd TIMESTAMP(3) NULL, LstSumAll NUMERIC(19,4) NULL,"
                                  " ConSumAll NUMERIC(19,4) NULL, Comm VARCHAR(250) NULL, Status SMALLINT NULL, UserID INT NULL,"
                                  " ChgDate TIMESTAMP(3) NULL)")});
    RunQueryLines(&q, false, {QStringLiteral("CREATE INDEX ON tmp_ZakClm (Id)")});
    // Rows from here carry IsAll 0. The outer join lets in claims that have no purchase. With a
    // blank condition the word WHERE is left out too, since standing alone it would be a syntax
    // error.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO tmp_ZakClm (IsAll,Id,Reg,NumReg,DateReg,ZakCode,ZakNumReg,ZakDateReg,DateBeg,DateEnd,"
                                  "Comm,Status,UserID,ChgDate)"),
                   QStringLiteral("SELECT 0,Hdr.Id,Hdr.Reg,Hdr.NumReg,Hdr.DateReg,Hdr.ZakCode,Zak.NumReg,Zak.DateReg,Hdr.DateBeg,"
                                  "Hdr.DateEnd,Hdr.Comm,Hdr.Status,Hdr.UserID,Hdr.ChgDate"),
                   QStringLiteral("FROM ZakClaim Hdr"), QStringLiteral("LEFT OUTER JOIN ZakHdr Zak ON Zak.Id=Hdr.ZakCode"),
                   where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where});
    // SUM leaves out the lines without confirmed values.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE tmp_ZakClm Hdr SET LstSumAll=Lst.LstSumAll,ConSumAll=Lst.ConSumAll"
                                  " FROM (SELECT Lst.HdrCode,SUM(Lst.SumAll) LstSumAll,SUM(Lst.NewSumAll) ConSumAll"
                                  " FROM tmp_ZakClm Hdr JOIN ZakClaimLst Lst ON Lst.HdrCode=Hdr.Id GROUP BY Lst.HdrCode) Lst"
                                  " WHERE Hdr.Id=Lst.HdrCode")});
    // The total row is added after the sums per claim, as it adds those up: claims of 100 and 250
    // give one row with IsAll 1 and 350. Its other columns stay null, and HAVING keeps an empty
    // list from getting a total at all.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO tmp_ZakClm (IsAll,LstSumAll,ConSumAll)"
                                  " SELECT 1,SUM(LstSumAll),SUM(ConSumAll) FROM tmp_ZakClm HAVING COUNT(*)>0")});
    // The query reads tmp_ZakClm, so it is opened inside the callback, once the table is filled.
    PrepareAndOpenQuery();
  });
}

// Replaces whatever text the base class wrote. The temporary table takes over the alias Hdr and
// the column names of ZakClaim, so an order such as Hdr.DateReg works here as well. The outer
// joins keep the total row, whose Reg and UserID are null.
void TGridZakClm::BuildQuery() {
  TGridDBGridView::BuildQuery();
  QString order;
  GetOrderBy(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT Hdr.Id,Hdr.IsAll,Hdr.Reg,Hdr.NumReg,Hdr.DateReg,Hdr.DateBeg,Hdr.DateEnd,Hdr.ZakCode,"),
                         QStringLiteral("Hdr.ZakNumReg,Hdr.ZakDateReg,Hdr.LstSumAll,Hdr.ConSumAll,Hdr.Comm,Hdr.Status,"),
                         QStringLiteral("Cou.Name RegName,Usr.Comm UsrName,Hdr.ChgDate"), QStringLiteral("FROM tmp_ZakClm Hdr"),
                         QStringLiteral("LEFT OUTER JOIN tmp_Cou Cou ON Cou.Id=Hdr.Reg"),
                         QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode=Hdr.UserID"), QStringLiteral("ORDER BY ") + order});
}

// IsAll comes first, so the total row stays last even when the user's order is descending. With no
// order chosen the result is Hdr.IsAll,Hdr.DateReg,Hdr.NumReg.
void TGridZakClm::GetOrderBy(QString& Text) {
  TGridDBGridView::GetOrderBy(Text);
  Text = QStringLiteral("Hdr.IsAll,") + (Text.trimmed().isEmpty() ? DefaultOrder : Text);
}

void TGridZakClm::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Статус;Hdr.Status;10") << QStringLiteral("№ заявки;Hdr.NumReg;10")
       << QStringLiteral("Дата регистрации;Hdr.DateReg;10") << QStringLiteral("ЦОУ;RegName;15")
       << QStringLiteral("№ закупки;Hdr.ZakNumReg;10") << QStringLiteral("Дата;Hdr.ZakDateReg;10")
       << QStringLiteral("Комментарий;Hdr.Comm;30") << QStringLiteral("Сумма;Hdr.LstSumAll;12")
       << QStringLiteral("Подтверждено;Hdr.ConSumAll;12") << QStringLiteral("с;Hdr.DateBeg;10")
       << QStringLiteral("по;Hdr.DateEnd;10") << QStringLiteral("Последнее изменение;UsrName;15");
}

// The Status handler reads IsAll of the current row through the captured field, which belongs to
// the same data set. The total row shows its caption in this column, and a null status is shown as
// blank.
void TGridZakClm::SetupFields(TDataSet* DataSet) {
  TGridDBGridView::SetupFields(DataSet);
  if (!DataSet) return;
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  if (TField* f = DataSet->FindField(QStringLiteral("Status")); f && all)
    f->OnGetText = [all](TField& F, QString& Text, bool) {
      Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : ClaimStatusText(F.IsNull() ? -1 : F.AsInteger());
    };
  // A claim without a purchase shows a blank number, whether that is stored as null or as 0.
  if (TField* f = DataSet->FindField(QStringLiteral("ZakNumReg")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() || F.AsInteger() == 0 ? QString() : F.AsString(); };
  ShowZakLastChange(DataSet, QStringLiteral("dd.MM.yyyy hh:mm"));
}

// Builds a header of two levels from the columns the base class leaves, so the base call has to
// come first. A group is created when its first column turns up and takes its place there, and a
// group with no columns gets no caption. In the order of GetColumns, columns 4 and 5 share the
// purchase group, 7 and 8 the specification, 9 and 10 the validity period, and the rest stand
// directly on the top level.
void TGridZakClm::RebuildColumnsIfNeeded() {
  TGridDBGridView::RebuildColumnsIfNeeded();
  if (!Grid) return;
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  THeaderSection* groups[3] = {nullptr, nullptr, nullptr};
  const char* groupNames[3] = {"Срок действия", "Закупка", "Спецификация"};
  auto groupOf = [](const QString& Field) {
    if (!Field.compare(QStringLiteral("DateBeg"), Qt::CaseInsensitive) || !Field.compare(QStringLiteral("DateEnd"), Qt::CaseInsensitive)) return 0;
    if (!Field.compare(QStringLiteral("ZakNumReg"), Qt::CaseInsensitive) || !Field.compare(QStringLiteral("ZakDateReg"), Qt::CaseInsensitive)) return 1;
    if (!Field.compare(QStringLiteral("LstSumAll"), Qt::CaseInsensitive) || !Field.compare(QStringLiteral("ConSumAll"), Qt::CaseInsensitive)) return 2;
    return -1;
  };
  for (int i = 0; i < Grid->Columns().Count(); ++i) {
    TColumn* c = Grid->Columns().Items(i);
    c->WordWrap = true;
    const int g = groupOf(c->FieldName());
    THeaderSections* parent = &top;
    if (g >= 0) {
      if (!groups[g]) {
        groups[g] = top.Add();
        groups[g]->Caption = QString::fromUtf8(groupNames[g]);
        groups[g]->Alignment = taCenter;
        groups[g]->WordWrap = true;
      }
      parent = &groups[g]->Sections;
    }
    THeaderSection* s = parent->Add();
    s->Caption = c->Caption();
    // Ties the caption to its grid column, so this must be the position in Columns and not the
    // place within the group.
    s->ColumnIndex = i;
    s->WordWrap = true;
    s->Alignment = taCenter;
  }
  Grid->HeaderLines = 2;
  Grid->HeaderChanged();
}

// Tells whether the current row may be viewed or, with Changing, altered. A closed or empty list
// and the total row give false.
bool TGridZakClm::MaySee(bool Changing) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  auto value = [ds](const char* Name) {
    TField* f = ds->FindField(QLatin1String(Name));
    // A missing or null field counts as 0, so a claim with a null ZakCode is treated as having no
    // purchase.
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  if (value("IsAll") == 1) return false;
  const bool right = ZakProcurementRight();
  const bool see = (value("ZakCode") == 0 || right) && (CouAllowed(value("Reg")) || right);
  // With the procurement right the answer is yes. Without it the claim must have no purchase and
  // belong to an allowed centre, and status 2 rules out changes: such a claim with status 2 can be
  // viewed but not edited.
  return see && (!Changing || value("Status") != 2 || right);
}

// The base class decides first and the row check can only take permission away. Copying is held to
// the stricter rule for changes, not to the one for viewing.
void TGridZakClm::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridDBGridView::GetCommandEnabled(Control, Enabled);
  if (Control == BtnView) Enabled = Enabled && MaySee(false);
  if (Control == BtnChange || Control == BtnDelete || Control == BtnCopy) Enabled = Enabled && MaySee(true);
}

// ---- TGridZakClmWork ----

TGridZakClmWork::TGridZakClmWork(QWidget* Parent) : TGridZakClm(Parent) {
  setObjectName(QStringLiteral("GridZakClmWork"));
  if (FltStatus) {
    // The choices run 0, 1, 2, so position 1 is also status code 1.
    FltStatus->SetItemChecked(1, true);
    FltStatus->SetIsOn(true);
    FltStatus->UsrReadOnly = true;
    // The condition below holds whatever the field says.
    FltStatus->ToSQL = false;
  }
  if (Grid) Grid->SetMultiSelect(true);
}

// PrepareQuery gets its condition through this virtual method, so other claims are left out while
// the temporary table is filled and the total row covers just these.
void TGridZakClmWork::GetWhere(QString& Text) {
  TGridZakClm::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Hdr.Status=1"));
}

// A stored filter could bring back other status marks, so the fixed state from the constructor is
// set again after loading. The result is still the one from the base class.
bool TGridZakClmWork::LoadFilter() {
  const bool loaded = TGridZakClm::LoadFilter();
  if (FltStatus) {
    for (int c : {0, 2}) FltStatus->SetItemChecked(c, false);
    FltStatus->SetItemChecked(1, true);
    FltStatus->SetIsOn(true);
    FltStatus->UsrReadOnly = true;
    FltStatus->ToSQL = false;
  }
  return loaded;
}

QList<int> TGridZakClmWork::MarkedKeys() { return ZakMarkedKeys(*this); }

// ---- TFormZakClm ----

TFormZakClm::TFormZakClm(QWidget* Parent) : TFormZakWindow(Parent, QStringLiteral("Заявка")) {
  FitToButtons = true;
  auto* v = new QVBoxLayout(PMain);
  auto* top = new QWidget(PMain);
  auto* grid = new QGridLayout(top);
  grid->setContentsMargins(0, 0, 0, 0);
  // Col counts pairs of label and editor, so pair 2 takes grid columns 4 and 5.
  auto add = [&](auto* Editor, int Row, int Col, const QString& Caption, const char* Name, const char* Field) {
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    grid->addWidget(new QLabel(Caption, top), Row, Col * 2);
    grid->addWidget(Editor, Row, Col * 2 + 1);
    return Editor;
  };
  EDateReg = add(new TDateEdit(top), 0, 0, QStringLiteral("Рег.дата"), "EDateReg", "DateReg");
  ENumReg = add(new TFldEdit(top), 1, 0, QStringLiteral("Рег.№"), "ENumReg", "NumReg");
  EDateBeg = add(new TDateEdit(top), 0, 1, QStringLiteral("Срок действия с"), "EDateBeg", "DateBeg");
  EDateEnd = add(new TDateEdit(top), 1, 1, QStringLiteral("по"), "EDateEnd", "DateEnd");
  EStatus = add(new TFldComboBox(top), 0, 2, QStringLiteral("Статус"), "EStatus", "Status");
  EReg = add(new TAmbFldLookup(top), 1, 2, QStringLiteral("ЦОУ"), "EReg", "Reg");
  EComm = new TFldEdit(top);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("Comm"));
  grid->addWidget(new QLabel(QStringLiteral("Комметарий"), top), 2, 0);
  // Spans columns 1 to 5, which is the width of the three pairs without the first label.
  grid->addWidget(EComm, 2, 1, 1, 5);
  EStatus->SetStyle(csDropDownList);
  EStatus->SetIsNumeric(true);
  // A starting list without code 2; SetRecord replaces it according to the claim's status and the
  // user's rights.
  EStatus->SetChoiceList(ClaimStatusChoices({0, 1}));
  grid->setColumnStretch(5, 1);
  v->addWidget(top);
  Pages = new TAmbPageControl(PMain);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgLst = Pages->AddPage(QStringLiteral("Спецификация"), QStringLiteral("PgLst"));
  v->addWidget(Pages, 1);
  AddControl(PMain, 1);
  SetPageControl(Pages);
  resize(900, 480);
}

// Fills the choice lists before the base class takes the record, so that its values have matching
// entries by then. Code 2 is offered to users with the procurement right, and also for a claim
// that already has it, as its status could not be shown otherwise.
void TFormZakClm::SetRecord(TFldsRec* Rec) {
  const TFldRec* status = Rec ? Rec->FindField(QStringLiteral("Status")) : nullptr;
  OfferCentres(EReg, Rec);
  const bool accepted = status && !status->IsNull() && status->GetAsInteger() == 2;
  EStatus->SetChoiceList(accepted || ZakProcurementRight() ? ClaimStatusChoices({0, 1, 2}) : ClaimStatusChoices({0, 1}));
  TFormZakWindow::SetRecord(Rec);
}

void TFormZakClm::ApplyModeToControls() {
  TFormZakWindow::ApplyModeToControls();
  // The header fields go with the mode; the lines list on the page follows it itself, so its
  // "Просмотр" stays at hand in a viewed claim.
  const bool editing = IsEditMode(Mode);
  // In Qt a disabled parent disables its children, so PMain has to be enabled for the page of
  // lines to stay usable.
  PMain->setEnabled(true);
  // Direct children are enough: disabling the header panel takes its editors along.
  for (QWidget* c : PMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (c != Pages) c->setEnabled(editing);
  const TFldRec* status = GetRecord() ? GetRecord()->FindField(QStringLiteral("Status")) : nullptr;
  // The status of an accepted claim stays locked without the procurement right, even in an editing
  // mode; otherwise the list from SetRecord would let the user set it back to 0 or 1.
  if (status && !status->IsNull() && status->GetAsInteger() == 2 && !ZakProcurementRight()) EStatus->setEnabled(false);
}

// Goes by the page widget, not by a fixed index; other pages get an empty class.
TFormClass TFormZakClm::GetPageFormClass(int Index) {
  if (Pages->widget(Index) == PgLst) return TFormClass::Of<TGridZakClmLst>();
  return {};
}

void TFormZakClm::InitPageForm(TAmbForm* Form, int Index) {
  TFormZakWindow::InitPageForm(Form, Index);
  // Gives the list of lines a way back to the claim window it belongs to.
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->MasterWindow = this;
}
