/*
 * Shows the list of typed documents, adds corrections to it, sends negated copies to the higher
 * body and builds a statement of the listed documents' entries. Record actions go through
 * CheckAction, which fills or refuses the record before the edit window opens. SendMode is the
 * state that marks a copy as a sending: SendToHigher sets it, CheckAction and CreateEditForm read
 * it. Marked documents skip the window and are written straight to BUHUNIDOC and BUHPROV, one
 * transaction each. The statement grid borrows the list's filter and gathers its rows in a
 * temporary table that lives only while the query is opened.
 */
#include "GridUD.h"

#include "BuhGetText.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "FormDate.h"
#include "FormUD.h"
#include "GridTemplate.h"
#include "HeadRight.h"
#include "PrSprBuh.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "UDRec.h"
#include "WindowActions.h"

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <memory>

namespace {

QString Q(const QString& S) { return SqlStrLiteral(S); }
QString N(int V) { return SqlIntLiteral(V); }

// Does nothing when the record is null or has no such field, so callers can name columns that some
// databases lack.
void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsInteger(Value);
}

void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsString(Value);
}

// Closes the query first, since one TAmbQuery serves several statements in turn. It is for
// statements that return no rows; the SELECT in SendMarked calls RunQueryLines itself with true.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// A filter that is missing or switched off gives an empty text. A bound that is off is passed to
// PeriodText as date 0, so a period with only a lower bound still gets its text.
QString DateFilterText(TFltDate* Flt) {
  if (!Flt || !Flt->GetIsOn()) return {};
  return PeriodText(false, TDateTime(Flt->MinOn() ? Flt->MinValue() : 0), TDateTime(Flt->MaxOn() ? Flt->MaxValue() : 0));
}

}  // namespace

QString HigherBodyName() {
  QString name;
  if (TAmbSqlIniFile* ini = SettingsStore()) name = ini->ReadString(QStringLiteral("chiefacc"), QStringLiteral("HigherBodyName"), QString());
  // A setting made of spaces counts as not set, so the texts and the button caption never end in a
  // blank name because of it.
  if (name.trimmed().isEmpty()) name = CouShortName(kHeadBodyCou);
  return name.trimmed();
}

QString SendingNote() { return QStringLiteral("Отправлено: ") + HigherBodyName() + QStringLiteral(". "); }

// ==== TGridUD ====

TGridUD::TGridUD(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridUD"));
  setWindowTitle(QStringLiteral("Типовые документы"));
  // The record first: the filter asks it whether documents carry their kind.
  FRec = std::make_unique<TUDRec>(CurrentDatabaseName());
  SetRecord(FRec.get());
  SetStoreColumns(true);
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по типовым документам");
  // The number of fields already in the filter serves as the position of the next one, so the
  // order of the calls below is the order of the fields. Moving a call moves its field.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("UD.DateReg"), QString(),
                                                     QStringLiteral("Дата док-та"), QStringLiteral("FltDateReg"), next()));
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltNumDoc"), QStringLiteral("№ док-та"), QString(), QStringLiteral("UD.NumDoc"),
               FltOpt(fsoSubLStr));
  AddPrvPlaceFilter(flt, QStringLiteral("UD.Place"));
  TFltPrvShuser* user = AddPrvUserFilter(flt, QStringLiteral("UD.Shuser"));
  user->DateFilter = FltDateReg;
  user->Table = QStringLiteral("BUHUNIDOC");
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodeSpr"), QStringLiteral("Тип документа"), QString(), QStringLiteral("UD.CodeSpr"),
               kDocTypeRef, true);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("UD.Comm"),
               FltOpt(fsoSubMStr));
  auto* type = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr,
                                                            QStringLiteral("COALESCE(UD.FlgType,0)"), QString(), QStringLiteral("Тип"),
                                                            QStringLiteral("FltFlgType"), next()));
  type->SetStrings({QStringLiteral("Обычные=0"), QStringLiteral("Корректирующие=1")});
  type->ButtonAlways = false;
  // The kind can be chosen only where the record says that documents carry it. The SQL expression
  // counts a null kind as 0, an ordinary document.
  type->SetUsrEdit(HasFlgType());
  FltFlgType = type;
  FltCou = AddCouFilter(flt, QStringLiteral("UD.Reg"));
  // The list's condition reads the centre field itself.
  FltCou->ToSQL = false;
  TFltField* key = CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("UD.KeyDoc"), QString(), QStringLiteral("Код"),
                                  QStringLiteral("FltKeyDoc"), next());
  key->IsNumeric = true;
  // Documents of the current chart only.
  flt->OnSqlValue = [](TDBFlt*, QString& Value) { Value = PlanIdCondSql(QStringLiteral("Ud.Plan_Id")); };

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BUHUNIDOC");
  KeyFields = QStringLiteral("KeyDoc");
  DefaultOrder = QStringLiteral("UD.datereg,UD.KeyDoc");
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormUD>();

  // The tag is 1000 plus the action number, here 1000 + 101 = 1101.
  BtnAddCor = AddButton("BtnAddCor", QStringLiteral("Коррекция"), QStringLiteral("Добавить документ,корректирующий проводки"),
                        1000 + actAddCorrection);
  if (DMBmp) DMBmp->AssignItemImage(BtnAddCor, 50, false);
  // The button is taken out before the bar is listed, so that its old place does not shift the
  // positions. It goes back in right after the add button, or at the end when the add button is
  // last or not on the bar.
  ButtonBar->removeAction(BtnAddCor);
  const QList<QAction*> bar = ButtonBar->actions();
  const int addAt = bar.indexOf(BtnAdd);
  if (addAt >= 0 && addAt + 1 < bar.size()) ButtonBar->insertAction(bar.at(addAt + 1), BtnAddCor);
  else ButtonBar->addAction(BtnAddCor);

  NUDPrv = MenuBar->addAction(QStringLiteral("Проводки"));
  NUDPrv->setObjectName(QStringLiteral("NUDPrv"));
  SetControlTag(NUDPrv, 2000);
  connect(NUDPrv, &QAction::triggered, this, [this] { RunCommand([this] { NUDPrvClick(); }); });
  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });

  // Called from the constructor, SetActions and SetRights run this class's own versions, which put
  // in the correcting action. The first asks HasFlgType, so the record must already be set.
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  SetRights(HeadRights ? HeadRights->DocRights : RecordActionSet());
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("Reg"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };

  // Rights is read here, so this has to stay below SetRights. At other centres, or without the
  // copy right, BtnSend stays null and its users must test it.
  if (InActionSet(actCopy, Rights) && OwnCouNo() == kHeadBodyCou) {
    BtnSend = new QAction(QStringLiteral("Отправить: ") + HigherBodyName(), this);
    BtnSend->setObjectName(QStringLiteral("BtnSend"));
    BtnSend->setToolTip(QStringLiteral("Отправить документы со сторнированными суммами: ") + HigherBodyName());
    SetControlTag(BtnSend, 2000);
    if (DMBmp) DMBmp->AssignItemImage(BtnSend, 15, false);
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(BtnAddCor);
    if (at >= 0 && at + 1 < now.size()) ButtonBar->insertAction(now.at(at + 1), BtnSend);
    else ButtonBar->addAction(BtnSend);
    connect(BtnSend, &QAction::triggered, this, [this] { RunCommand([this] { SendToHigher(); }); });
  }
  PrSprBuh = new TPr_SprBuh(this);
  PrSprBuh->Kind = 1;
  PrSprBuh->OwnerWindow = this;
  // No menu item may come back, and then the bar is left alone. Otherwise the item goes right
  // after the sort button, or to the end if that is last or absent.
  if (QAction* item = PrSprBuh->CreateReportMenuItem(1, {1, 2, 6, 7})) {
    const QList<QAction*> now = ButtonBar->actions();
    const int at = now.indexOf(BtnSort);
    if (at >= 0 && at + 1 < now.size()) ButtonBar->insertAction(now.at(at + 1), item);
    else ButtonBar->addAction(item);
  }
  CollectActions();
  // The buttons follow the current row.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    // A change that names a single field is ignored; only a change of the whole row refreshes the
    // buttons.
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  if (BtnSend) SetItemDisplayMode(BtnSend, 1, true);
  SetItemDisplayMode(BtnAddCor, 1, true);
  resize(960, 480);
}

// The base class outlives FRec during destruction, so the record is detached first and the base is
// not left with a pointer to a deleted object.
TGridUD::~TGridUD() { SetRecord(nullptr); }

bool TGridUD::HasFlgType() {
  // Answers false when no record is set or it is of another class, so the callers need no check of
  // their own.
  auto* rec = dynamic_cast<TUDRec*>(DataRec);
  return rec && rec->HasFlgType();
}

TFldsRec* TGridUD::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TUDRec(CurrentDatabaseName());
}

TAmbForm* TGridUD::CreateEditForm(int Action) {
  TAmbForm* form = TGridTools::CreateEditForm(Action);
  // The window is told at creation whether it serves a sending, because SendMode is switched off
  // again as soon as the action returns.
  if (auto* ud = qobject_cast<TFormUD*>(form)) ud->SendCopy = SendMode;
  return form;
}

bool TGridUD::ShowEditForm(int Action, TAmbForm* Form) {
  // For a copy the window also gets the key of the document being copied, as the record it edits
  // is to become a new document. A null key is passed as 0.
  if (auto* ud = qobject_cast<TFormUD*>(Form); ud && Action == actCopy) {
    const Variant key = CurrentKey();
    ud->SourceKey = key.IsNull() ? 0 : key.ToInt();
  }
  return TGridTools::ShowEditForm(Action, Form);
}

void TGridUD::CheckAction(int& Action, const Variant& Key) {
  // The base knows a correction only as an add, so the action is replaced before the call and the
  // request is kept for FlgType below. For example, 101 comes in, actAdd goes on, and FlgType
  // becomes 1; a plain add gives 0.
  const int requested = Action;
  if (Action == actAddCorrection) Action = actAdd;
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  // The base call may itself refuse the action, and then the record must not be touched.
  if (Action == actNone || !rec) return;
  // A new document, copied or typed, belongs to the centre that adds it and not to the centre of
  // its source.
  if (Action == actAdd || Action == actCopy) SetInt(rec, "Reg", OwnCouNo());
  if (Action == actCopy && SendMode) {
    const TFldRec* comm = rec->FindField(QStringLiteral("Comm"));
    // The note comes first and the result is cut to 255 characters, so a long comment loses its
    // end and never the note.
    SetText(rec, "Comm", (SendingNote() + (comm ? comm->GetAsString().trimmed() : QString())).left(255));
  }
  if (Action == actCopy) {
    TDateTime date = rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
    // A copy needs a date of its own. Cancelling the question or giving a date that UDDateOpen
    // refuses for the budget ends the action before any window is shown.
    if (!InputDate(QStringLiteral("Дата документа"), date, true)) {
      Action = actNone;
      return;
    }
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(date);
    if (!UDDateOpen(FieldIntOf(rec, "BudCode"), QStringLiteral("Дата регистрации"), date)) {
      Action = actNone;
      return;
    }
  }
  if (Action == actAdd) {
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(BuhCurDocDate());
    SetText(rec, "Place", CurrentPlace());
    SetText(rec, "Shuser", CurrentLoginName().left(8));
    SetInt(rec, "BudCode", CurrentBudCode());
    if (HasFlgType()) SetInt(rec, "FlgType", requested == actAddCorrection ? 1 : 0);
  }
  // A document whose date is closed for its budget can still be opened, but only to view: both
  // change and delete turn into actView.
  if ((Action == actChange || Action == actDelete) &&
      !UDDateOpen(FieldIntOf(rec, "BudCode"), QStringLiteral("Дата регистрации"), rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime()))
    Action = actView;
}

void TGridUD::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  // The correcting action is offered only together with adding and only where documents carry
  // their kind. SetRights below leaves the kind out, so this is the place that hides the action in
  // databases without it.
  if (s.test(actAdd) && HasFlgType()) s.set(actAddCorrection);
  TGridTools::SetActions(s);
}

void TGridUD::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(actAddCorrection);
  TGridTools::SetRights(s);
}

void TGridUD::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  Set.set(actAddCorrection);
}

bool TGridUD::ExecuteAction(int Action) {
  if (Action != actAddCorrection) return TGridTools::ExecuteAction(Action);
  // The correction does not go through the base method, so the steps before a command and the
  // check of the button are made here. The action number is passed on unchanged, because
  // CheckAction has to see 101 to set the kind.
  BeforeCommand();
  if (!IsCommandAvailable(BtnAddCor)) return false;
  return ExecuteRecordAction(Action);
}

void TGridUD::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // The kind mark is not a column of the table but a name made up in the SELECT, so it is not
  // added by this way. GetColumns lists it itself.
  if (FieldName.compare(QLatin1String("FlgTypeStr"), Qt::CaseInsensitive) == 0) return;
  TGridTools::AddColumn(List, Title, FieldName);
}

void TGridUD::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("UD.KeyDoc,UD.codespr,UD.datereg,UD.numdoc,"), QStringLiteral("UD.Reg,"),
                  QStringLiteral("UD.sumdoc,Ref.name,UD.comm,UD.place,UD.shuser")};
  // A null or 0 kind shows as a blank, anything else as the mark. GetColumns asks the same
  // HasFlgType, and the two must agree or the grid would name a field the query does not return.
  if (HasFlgType()) sql << QStringLiteral(",CASE COALESCE(UD.FlgType,0) WHEN 0 THEN ' ' ELSE 'К' END FlgTypeStr");
  // The outer join keeps documents whose type code is not in the reference; their type name is
  // null. The filter fields and columns rely on the aliases UD and Ref.
  sql << QStringLiteral("FROM BUHUNIDOC UD") << QStringLiteral("LEFT OUTER JOIN reference Ref ON UD.codespr=Ref.code") << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridUD::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Budget code 0 means that no budget is chosen, and the list then covers all budgets. With code
  // 3 the condition gets UD.BudCode=3.
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("UD.BudCode=") + N(CurrentBudCode()));
  QString cou;
  // The centre filter is kept out of the filter's own SQL, so its condition is built here and
  // added only when it is not empty.
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("UD.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

void TGridUD::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (HasFlgType()) List << QStringLiteral(" ;FlgTypeStr;1");
  List << QStringLiteral("Дата док.;UD.datereg;10") << QStringLiteral("№ док-та;UD.numdoc;10") << QStringLiteral("Сумма;UD.sumdoc;14")
       << QStringLiteral("Документ;Ref.name;15") << QStringLiteral("Комментарий;UD.comm;30") << QStringLiteral("АРМ;UD.place;8")
       << QStringLiteral("Польз-ль;UD.shuser;8") << QStringLiteral("Добавил ЦОУ;UD.Reg;12") << QStringLiteral("Код;UD.KeyDoc;10;v");
}

QString TGridUD::ListCaption() {
  QString caption = QStringLiteral("Типовые документы ") + DateFilterText(FltDateReg);
  if (CurrentBudCode() != 0) {
    const QString name = CurrentBudName();
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  return caption;
}

void TGridUD::AfterReopen() {
  TGridTools::AfterReopen();
  setWindowTitle(ListCaption());
}

void TGridUD::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The centre number is shown as text, which is why the constructor aligns this column to the
  // left.
  if (TField* f = DataSet->FindField(QStringLiteral("Reg")))
    ShowCouNumberText(f);
}

void TGridUD::RefreshActionControls() {
  // The base sets the buttons first and UpdateButtons only switches some off. In the reverse order
  // the base could enable them again.
  TGridTools::RefreshActionControls();
  UpdateButtons();
}

void TGridUD::UpdateButtons() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  if (CurrentBudCode() == 0) {
    if (BtnAdd) BtnAdd->setEnabled(false);
    BtnAddCor->setEnabled(false);
  }
  const TField* reg = ds->FindField(QStringLiteral("Reg"));
  // A document without a centre is checked as centre 0.
  if (!CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0)) {
    if (BtnChange) BtnChange->setEnabled(false);
    if (BtnDelete) BtnDelete->setEnabled(false);
  }
}

void TGridUD::NBudClick() {
  // Cancelling leaves the list as it is. After a choice the caption is renewed and the list
  // reopened, with the current key handed to LocateKey before Reopen, the same order as in
  // SendMarked.
  if (!ChangeBudgetDialog()) return;
  AfterReopen();
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

void TGridUD::NUDPrvClick() {
  TGridUDProv statement(this);
  statement.setWindowFlag(Qt::Window, true);
  // The filter is only borrowed. The statement lives on the stack and ShowModal returns before
  // this method ends, so the pointer does not outlive the list.
  statement.ListFilter = static_cast<TDBFlt*>(Flt);
  statement.SetStoreColumns(true);
  statement.SetRebuildColumns(true);
  statement.SetActions(TActionSet());
  statement.setWindowTitle(QStringLiteral("Оборотная ведомость ") + DateFilterText(FltDateReg));
  statement.ShowModal();
}

void TGridUD::SendToHigher() {
  TAmbDBGrid* grid = DataGrid();
  // With no marked rows the current document goes through the ordinary copy action, with the date
  // question and the edit window. SendMode is reset on both ways out, since a flag left on would
  // turn the next plain copy into a sending.
  if (!grid || grid->SelectedRows().Count() == 0) {
    SendMode = true;
    try {
      PerformAction(actCopy, false);
    } catch (...) {
      SendMode = false;
      throw;
    }
    SendMode = false;
    return;
  }
  if (!AskYesNo(QStringLiteral("Отправить выделенные документы (") + QString::number(grid->SelectedRows().Count()) + QStringLiteral(") : ") +
                    HigherBodyName() + QStringLiteral("?"),
                QString(), true))
    return;
  SendMarked();
}

void TGridUD::SendMarked() {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  auto* rec = dynamic_cast<TUDRec*>(DataRec);
  if (!grid || !ds || !rec) return;
  TAmbQuery q;
  q.SetDatabaseName(rec->DatabaseName());
  const QString tid = Q(UniDocTableId());
  const QString note = SendingNote();
  int lastNew = 0;
  // The first mark is taken each time and removed only after its commit, so the loop ends when no
  // marks are left. If it stops early, the documents still marked are those not sent.
  while (grid->SelectedRows().Count() > 0) {
    const TBookmark mark = grid->SelectedRows().Items(0);
    ds->GotoBookmark(mark);
    // Documents sent before this one are already committed, so the list is reopened at the last
    // copy rather than left showing the old rows.
    if (!ReloadCurrentRecord()) {
      ShowMessage(QStringLiteral("Не могу прочитать запись!"));
      if (lastNew != 0) {
        LocateKey(Variant(lastNew));
        Reopen();
      }
      return;
    }
    // The source key is saved before the record turns into the new document: its sum is zeroed,
    // its centre replaced and its key cleared, so that the insert gives it a key of its own.
    const int source = FieldIntOf(rec, "KeyDoc");
    rec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency());
    SetInt(rec, "Reg", OwnCouNo());
    rec->FieldByName(QStringLiteral("KeyDoc"))->Clear();
    // The new document, its entries, its sum and the source's note land together.
    Exec(&q, {QStringLiteral("BEGIN")});
    try {
      rec->InsertRaising();
      const int key = FieldIntOf(rec, "KeyDoc");
      // The order of these columns must match the SELECT below item by item, as the insert pairs
      // them by position.
      const QString cols = QStringLiteral("Plan_Id,NumDoc,DateDoc,DateReg,Deb,Cre,Place,Shuser,BudCode,DebCBC,DebCOSGU,CreCBC,CreCOSGU,"
                                          "Reg,DebReg,CreReg,SumPrv,Comm,Sign,Value,ZhoCode,Zho,Doc_Id,Table_Id,HDoc_Id,HTable_Id,OperDocCode");
      // Each entry is copied with its sum negated, so 1500.00 becomes -1500.00, and with 100, the
      // head body, in all three centre columns. Doc_Id and HDoc_Id both point to the new document.
      // Entries dated before the opening balance date are left out.
      Exec(&q, {QStringLiteral("INSERT INTO BUHPROV (") + cols + QLatin1Char(')'),
                QStringLiteral("SELECT Prv.Plan_Id,Prv.NumDoc,Prv.DateDoc,Prv.DateReg,Prv.Deb,Prv.Cre,Prv.Place,Prv.Shuser,Prv.BudCode,"
                               "Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,100,100,100,-Prv.SumPrv,Prv.Comm,Prv.Sign,Prv.Value,"
                               "Prv.ZhoCode,Prv.Zho,") +
                    N(key) + QStringLiteral(",Prv.Table_Id,") + N(key) + QStringLiteral(",Prv.HTable_Id,Prv.OperDocCode"),
                QStringLiteral("FROM BUHPROV Prv"),
                QStringLiteral("WHERE Prv.Table_Id=") + tid + QStringLiteral(" AND Prv.Doc_ID=") + N(source),
                QStringLiteral("AND Prv.DateReg>=") + SqlDateLiteral(OpeningBalanceDate())});
      q.Close();
      // The document's sum is taken from the entries just written: copies of 1000 and 500 give
      // -1500. With no entries SUM returns null, which is read as zero, and the update is skipped
      // because the row was inserted with zero.
      RunQueryLines(&q, true, {QStringLiteral("SELECT"), QStringLiteral("SUM(SumPrv)"), QStringLiteral("FROM BUHPROV"),
                               QStringLiteral("WHERE Table_Id=") + tid + QStringLiteral(" AND Doc_ID=") + N(key)});
      const Currency sum = q.Fields(0)->IsNull() ? Currency() : q.Fields(0)->AsCurrency();
      q.Close();
      rec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(sum);
      if (!sum.IsZero())
        Exec(&q, {QStringLiteral("UPDATE BUHUNIDOC SET"), QStringLiteral("SumDoc=") + SqlCurrLiteral(sum), QStringLiteral("WHERE KeyDoc=") + N(key)});
      Exec(&q, {QStringLiteral("UPDATE BUHUNIDOC SET"), QStringLiteral("Comm=left(") + Q(note) + QStringLiteral("||COALESCE(Comm,''),255)"),
                QStringLiteral("WHERE KeyDoc=") + N(source)});
      Exec(&q, {QStringLiteral("COMMIT")});
      lastNew = key;
    } catch (...) {
      try {
        // A failing rollback is swallowed so that the throw below passes on the first error, the
        // one that explains what went wrong.
        Exec(&q, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
      q.Close();
      if (lastNew != 0) {
        LocateKey(Variant(lastNew));
        Reopen();
      }
      throw;
    }
    grid->SelectedRows().Remove(mark);
  }
  LocateKey(Variant(lastNew));
  Reopen();
}

// ==== TGridUDProv ====

namespace {
// A temporary table is seen only by its own database session, so a fixed name does not clash
// between users.
const QString kStatement = QStringLiteral("tmp_UDPrv");
}

TGridUDProv::TGridUDProv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridUDProv"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetAutoSave(true);
  resize(820, 460);
}

void TGridUDProv::GetWhere(QString& Text) {
  // The text is replaced, not extended: the statement's only condition is the list's filter.
  // Without a filter it is empty and documents are not limited.
  Text = ListFilter ? ListFilter->GetSqlWhere() : QString();
}

void TGridUDProv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Комментарий;comm;30") << QStringLiteral("Дата;datereg;10") << QStringLiteral("№ док-та;numdoc;10")
       << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("deb")) << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("cre"))
       << QStringLiteral("Сумма;sumprv;14");
}

void TGridUDProv::BuildQuery() {
  TGridTools::BuildQuery();
  // Entries have no = 1 and the total no = 2, which keeps the total at the bottom whatever the
  // dates.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kStatement, QStringLiteral("ORDER BY no,datereg NULLS FIRST")});
}

void TGridUDProv::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  QString where;
  GetWhereClause(where);
  const QString acc = QStringLiteral("VARCHAR(") + N(AccPathSize()) + QLatin1Char(')');
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Errors of the drop are ignored: after a failure they would hide the real error, and after
  // success the rows are already read.
  const auto drop = [&] {
    try {
      Exec(&q, {QStringLiteral("DROP TABLE IF EXISTS ") + kStatement});
    } catch (...) {
    }
  };
  try {
    // The documents go in first as rows with no = 0, and each entry joined to them gives a row
    // with no = 1. The helper rows are then deleted and the total is added. Two documents with
    // entries 100, 50 and -30 leave three rows and a total of 120. A document without entries
    // disappears, and with no entries at all the total row remains with a null sum.
    Exec(&q, {QStringLiteral("DROP TABLE IF EXISTS ") + kStatement + QLatin1Char(';'),
              QStringLiteral("CREATE TEMP TABLE ") + kStatement + QStringLiteral("(no SMALLINT NULL,doc_id INT NULL,comm VARCHAR(100) NULL,") +
                  QStringLiteral("datereg TIMESTAMP(0) NULL,numdoc VARCHAR(10) NULL,deb ") + acc + QStringLiteral(" NULL,cre ") + acc +
                  QStringLiteral(" NULL,sumprv NUMERIC(19,4) NULL);"),
              QStringLiteral("INSERT INTO ") + kStatement + QStringLiteral("(no,doc_id,comm,datereg,numdoc)"),
              QStringLiteral("SELECT 0,UD.KeyDoc,left(UD.comm,100),UD.datereg,UD.numdoc"), QStringLiteral("FROM BUHUNIDOC UD"),
              QStringLiteral("LEFT OUTER JOIN reference Ref ON UD.codespr=Ref.code"), where + QLatin1Char(';'),
              QStringLiteral("INSERT INTO ") + kStatement + QStringLiteral("(no,doc_id,comm,datereg,numdoc,deb,cre,sumprv)"),
              QStringLiteral("SELECT 1,Dst.doc_id,Dst.comm,Dst.datereg,Dst.numdoc,Src.deb,Src.cre,Src.sumprv"),
              QStringLiteral("FROM ") + kStatement + QStringLiteral(" Dst,BUHPROV Src"),
              QStringLiteral("WHERE Src.table_id=") + Q(UniDocTableId()) + QStringLiteral(" AND Src.doc_id=Dst.doc_id;"),
              QStringLiteral("DELETE FROM ") + kStatement + QStringLiteral(" WHERE no=0;"),
              QStringLiteral("INSERT INTO ") + kStatement + QStringLiteral("(no,comm,sumprv)"),
              QStringLiteral("SELECT 2,'Итого по документам',SUM(sumprv)"), QStringLiteral("FROM ") + kStatement});
    // The base opens the SELECT from BuildQuery, so the table must be filled by now and may be
    // dropped only afterwards.
    TGridTools::SetQueryActive(true);
  } catch (...) {
    drop();
    throw;
  }
  // The statement's rows stay with the query.
  drop();
}
