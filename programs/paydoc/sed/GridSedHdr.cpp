/*
 * Keeps the register of received days and the window of one day, and deletes days together with
 * their documents. In the register, adding means importing: the button pressed sets a flag,
 * CreateEditForm and SetupEditForm read it to choose and prepare the importer, and RunAdd takes
 * the flag back. The day window works out the export state of both directions in SetRecord and
 * hands it to its pages through the hooks in SedHdrHooks. A day whose statement documents already
 * have work done on them is not deleted, and one count query decides this for both the register
 * and DeleteSedDay.
 */
#include "GridSedHdr.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormImpSed.h"
#include "FormImpUved.h"
#include "FormImpXml.h"
#include "FormImpZF.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SedRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace SedHdrHooks {
// The day window asks this for the class of its pages by kind; while it is empty an empty class is
// returned.
std::function<TFormClass(int Kind)> PageFormClass;
std::function<void(TAmbForm* Page, int Kind, int HdrCode, int Direction, bool Exported)> InitPage;
}  // namespace SedHdrHooks

// Builds one query that adds up the postings, Pay rows and ClrPay rows found through the day's
// statement documents. Callers only compare the sum with 0: two postings and one payment give 3,
// which means the day is in use. DISTINCT keeps several documents with one import code from
// multiplying the rows.
QString SedDayWorkCountSql(int HdrId) {
  return QStringLiteral(
             "WITH imp AS (SELECT DISTINCT ImpCode FROM AmbSedLst WHERE HdrCode = %1),"
             " bnk AS (SELECT DISTINCT B.code, B.KeyPay FROM BANKDORDER B JOIN imp ON imp.ImpCode = B.ImpCode)"
             " SELECT (SELECT count(*) FROM bnk JOIN BUHPROV P ON P.Table_Id = 'border' AND P.Doc_Id = bnk.code)"
             " + (SELECT count(*) FROM bnk JOIN Pay ON Pay.KeyGroup = bnk.KeyPay)"
             " + (SELECT count(*) FROM bnk JOIN ClrPay C ON C.BnkCode = bnk.code)")
      .arg(SqlIntLiteral(HdrId));
}

// Deletes a day with its documents, or shows a message and returns false when work depends on it.
// An empty DatabaseName means the current database. An Id that matches no day deletes nothing and
// still returns true.
bool DeleteSedDay(int HdrId, const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  q.SetParamCheck(false);
  const auto exec = [&q](const QString& Sql) {
    q.Close();
    q.SQL().SetText(Sql);
    q.ExecSQL();
  };
  const QString id = SqlIntLiteral(HdrId);
  // Inside a caller's transaction the delete is part of it.
  bool busy = false;
  // The count runs inside the same transaction as the deletes and after the rows are locked; a
  // count taken earlier could be out of date by the time they run.
  RunInTransaction(&q, [&] {
    // The day, its documents and the statement documents made from them stay as they are
    // while the check and the delete run.
    exec(QStringLiteral("SELECT 1 FROM AmbSedHdr WHERE ID = ") + id + QStringLiteral(" FOR UPDATE"));
    exec(QStringLiteral("SELECT 1 FROM AmbSedLst WHERE HdrCode = ") + id + QStringLiteral(" FOR UPDATE"));
    exec(QStringLiteral("SELECT 1 FROM BANKDORDER B WHERE B.ImpCode IN (SELECT ImpCode FROM AmbSedLst WHERE HdrCode = ") + id +
         QStringLiteral(") FOR UPDATE"));
    q.Close();
    q.SQL().SetText(SedDayWorkCountSql(HdrId));
    q.Open();
    const qint64 work = q.Fields(0)->AsInt64();
    q.Close();
    // The result is carried out through busy, because the lambda's false only ends the
    // transaction's work.
    busy = work != 0;
    if (busy) return false;
    // The documents go before the day they refer to through HdrCode.
    exec(QStringLiteral("DELETE FROM AmbSedLst WHERE HdrCode = ") + id);
    exec(QStringLiteral("DELETE FROM AmbSedHdr WHERE ID = ") + id);
    return true;
  });
  // Shown after RunInTransaction has returned, so that a transaction started here does not hold
  // its locks while the message waits for the user.
  if (busy) ShowMessage(QString::fromUtf8(kSedDayHasWork));
  return !busy;
}

// ==== register ====

TGridSedHdr::TGridSedHdr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridSedHdr"));
  setWindowTitle(QStringLiteral("Реестр банковских выписок"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbSedHdr");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("Hdr.DateReg");
  SetStoreColumns(true);
  SetAutoSave(true);
  AskFilter = true;
  EditFormClass = TFormClass::Of<TFormSedHdr>();

  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по реестру банковских выписок");
  // Gives the position after the fields already in the filter. It is called anew for each field,
  // so the order of the calls is the order in the filter.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Hdr.DateReg"), QString(),
                                                     QStringLiteral("Дата выписки"), QStringLiteral("FltDateReg"), next()));
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltAccount"), QStringLiteral("Счёт"), QString(), QStringLiteral("Hdr.Account"),
               FltOpt(fsoSubMStr));
  AddFltString(flt, nullptr, next(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Hdr.Comm"),
               FltOpt(fsoSubMStr));
  for (const auto& [field, title, name] :
       {std::tuple{"Hdr.FlgCorr", "Корректирующий документ", "FltFlgCorr"}, std::tuple{"Hdr.IsUved", "Из уведомлений", "FltIsUved"}}) {
    auto* e = static_cast<TFltExist*>(CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QString::fromLatin1(field), QString(),
                                                     QString::fromUtf8(title), QString::fromLatin1(name), next()));
    e->IsNull = true;
  }

  TActionSet actions;
  GetActions(actions);
  for (int a : {actSelect, actCopy, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  SetRights(RecordActionSet());

  // Draws the correction flag as a check image and leaves the other columns to the default
  // drawing. The header and an empty register also take the default way.
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    TColumn* column = G->GridModel()->Column(Col);
    TDataSet* ds = G->GridModel()->DataSet();
    const int row = G->GridModel()->DataSetRow(Row);
    if (!column || !ds || ds->IsEmpty() || row < 0 || column->FieldName().compare(QLatin1String("FlgCorr"), Qt::CaseInsensitive) != 0) {
      G->DefaultDrawCell(P, {Col, Row}, R, S);
      return;
    }
    bool flag = false;
    {
      // The flag is read from the row being painted, which need not be the current one; the scope
      // ends before the drawing.
      TActiveRowScope scope(*ds, row);
      if (TField* f = ds->FindField(QStringLiteral("FlgCorr"))) flag = !f->IsNull() && f->AsInteger() != 0;
    }
    const bool selected = S & (gdSelected | gdFocused);
    const QColor back = selected ? G->palette().color(QPalette::Highlight) : G->palette().color(QPalette::Base);
    if (DMBmp) DMBmp->DrawImageCell(P, R, true, flag, QBrush(back));
  };
  CollectActions();
  resize(900, 480);
}

TGridSedHdr::~TGridSedHdr() = default;

// Switches the register between queries (kind 1) and statements: titles, the filter's title and,
// for statements, the extra import buttons. The kind also enters GetWhere and CreateEditForm, so
// it should be set before the register is opened.
void TGridSedHdr::SetRegisterKind(int Kind) {
  if (Kind == FKind) return;
  FKind = Kind;
  auto* flt = static_cast<TDBFlt*>(Flt);
  if (Kind == 1) {
    setWindowTitle(QStringLiteral("Реестр запросов на выяснение принадлежности платежа"));
    if (flt) flt->Title = QStringLiteral("Фильтр по реестру запросов");
    return;
  }
  setWindowTitle(QStringLiteral("Реестр банковских выписок"));
  if (flt) flt->Title = QStringLiteral("Фильтр по реестру банковских выписок");
  // The extra buttons are made once; a later switch back to statements finds BtnAddVt set and
  // stops here.
  if (!BtnAdd || BtnAddVt) return;
  BtnAdd->setText(QStringLiteral("Добавить( .vp)"));
  // The new actions take over the tag of BtnAdd, so whatever goes by the tag treats them like the
  // original button.
  const int tag = ControlTag(BtnAdd);
  const auto make = [this, tag](const char* Name, const char* Caption, const char* Hint) {
    auto* a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QLatin1String(Name));
    if (Hint) a->setToolTip(QString::fromUtf8(Hint));
    SetControlTag(a, tag);
    return a;
  };
  BtnAddVt = make("BtnAddVt", "Добавить( .vt)", nullptr);
  BtnAddUf = make("BtnAddUf", "Добавить( .uf)", "Загрузить из уведомлений");
  BtnAddXml = make("BtnAddXml", "Добавить( .xml)", "Загрузить из уведомлений формата .xml");
  const QList<QAction*> bar = ButtonBar->actions();
  const int at = bar.indexOf(BtnAdd);
  // The action that follows BtnAdd serves as the anchor. Inserting each new one before it gives
  // the order .vt, .uf, .xml; a null anchor makes QToolBar append them at the end.
  QAction* before = at >= 0 && at + 1 < bar.size() ? bar.at(at + 1) : nullptr;
  for (QAction* a : {BtnAddVt, BtnAddUf, BtnAddXml}) ButtonBar->insertAction(before, a);
  connect(BtnAddVt, &QAction::triggered, this, [this] { RunCommand([this] { RunAdd(FAddVt); }); });
  connect(BtnAddUf, &QAction::triggered, this, [this] { RunCommand([this] { RunAdd(FAddUf); }); });
  connect(BtnAddXml, &QAction::triggered, this, [this] { RunCommand([this] { RunAdd(FAddXml); }); });
  CollectActions();
}

// Flag is one of the FAdd members and holds for the length of one add. It has to be cleared on an
// exception too, or the next plain add would open the wrong importer.
void TGridSedHdr::RunAdd(bool& Flag) {
  Flag = true;
  try {
    PerformAction(actAdd, false);
  } catch (...) {
    Flag = false;
    throw;
  }
  Flag = false;
}

TFldsRec* TGridSedHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSedHdrRec(CurrentDatabaseName());
}

void TGridSedHdr::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  Hdr.*"), QStringLiteral("FROM AmbSedHdr Hdr"), where, order});
}

// The parentheses keep an OR in the filter from escaping the kind: "a OR b" becomes "(a OR b) AND
// kind". Days with a null kind count as 0, the statements.
void TGridSedHdr::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  const QString kind = QStringLiteral("COALESCE(Hdr.Kind,0) = ") + SqlIntLiteral(FKind);
  Text = Text.trimmed().isEmpty() ? kind : QStringLiteral("(") + Text + QStringLiteral(") AND ") + kind;
}

void TGridSedHdr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;Hdr.DateReg;10") << QStringLiteral("Счет;Hdr.Account;20") << QStringLiteral("Нач.остаток;Hdr.BegSum;10")
       << QStringLiteral("Дебет;Hdr.DbSum;10") << QStringLiteral("Кредит;Hdr.KrSum;10") << QStringLiteral("Кон.остаток;Hdr.EndSum;10")
       << QStringLiteral("Коррекция;Hdr.FlgCorr;10") << QStringLiteral("Из уведомлений;Hdr.IsUved;10")
       << QStringLiteral("Комментарий;Hdr.Comm;30");
}

// Actions other than adding open the usual day window. The kind is looked at before the flags, so
// a register of queries always gets the query importer; with no flag for .uf or .xml the statement
// importer is used, which learns of .vt in SetupEditForm.
TAmbForm* TGridSedHdr::CreateEditForm(int Action) {
  if (Action != actAdd) return TGridTools::CreateEditForm(Action);
  if (FKind == 1) return new TFormImpZF(this);
  if (FAddUf) return new TFormImpUved(this);
  if (FAddXml) return new TFormImpXml(this);
  return new TFormImpSed(this);
}

bool TGridSedHdr::SetupEditForm(int Action, TAmbForm* Form) {
  // The importers show their own controls over the register's new record.
  if (auto* imp = qobject_cast<TFormImpSed*>(Form)) {
    imp->ListWindow = this;
    imp->Setup(FAddVt, DataRec);
    return true;
  }
  // This cast to the common base catches both the query and the notice windows.
  if (auto* imp = qobject_cast<TFormImpDayCustom*>(Form)) {
    imp->ListWindow = this;
    imp->Setup(DataRec);
    return true;
  }
  if (auto* imp = qobject_cast<TFormImpXml*>(Form)) {
    imp->ListWindow = this;
    imp->Setup(DataRec);
    return true;
  }
  return TGridTools::SetupEditForm(Action, Form);
}

// Turns a delete into a view when work depends on the day, after telling the user why. The check
// takes no locks, so it is an early answer and does not replace the count made inside
// DeleteSedDay.
void TGridSedHdr::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action != actDelete || Key.IsNull()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(SedDayWorkCountSql(Key.ToInt()));
  q.Open();
  const qint64 work = q.Fields(0)->AsInt64();
  q.Close();
  if (work != 0) {
    ShowMessage(QString::fromUtf8(kSedDayHasWork));
    Action = actView;
  }
}

// ==== day window ====

TFormSedHdr::TFormSedHdr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSedHdr"));
  DesignCaption = QStringLiteral("Банковские выписки за день");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(PMain);
  g->setContentsMargins(6, 6, 6, 2);
  const auto label = [this](const char* Text) { return new QLabel(QString::fromUtf8(Text), PMain); };
  const auto edit = [this](const char* Name, const char* Field) {
    auto* e = new TFldEdit(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    return e;
  };
  const auto check = [this](const char* Name, const char* Field, const char* Caption) {
    auto* c = new TFldCheckBox(PMain);
    c->setObjectName(QLatin1String(Name));
    c->SetFieldName(QLatin1String(Field));
    c->setText(QString::fromUtf8(Caption));
    return c;
  };
  EDateReg = new TDateEdit(PMain);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  EAccount = edit("EAccount", "Account");
  EBegSum = edit("EBegSum", "BegSum");
  EDbSum = edit("EDbSum", "DbSum");
  EKrSum = edit("EKrSum", "KrSum");
  EEndSum = edit("EEndSum", "EndSum");
  EComm = edit("EComm", "Comm");
  EFlgCorr = check("EFlgCorr", "FlgCorr", "Документ коррекции");
  EIsUved = check("EIsUved", "IsUved", "Из уведомлений");
  g->addWidget(label("Дата выписки"), 0, 0);
  g->addWidget(EDateReg, 0, 1);
  g->addWidget(label("Лицевой счет"), 0, 2);
  g->addWidget(EAccount, 0, 3);
  g->addWidget(EFlgCorr, 0, 4);
  g->addWidget(EIsUved, 0, 5);
  g->addWidget(label("Нач.остаток"), 1, 0);
  g->addWidget(EBegSum, 1, 1);
  g->addWidget(label("Деб.обор."), 1, 2);
  g->addWidget(EDbSum, 1, 3);
  g->addWidget(label("Кред.обор."), 1, 4);
  g->addWidget(EKrSum, 1, 5);
  g->addWidget(label("Кон.остаток"), 1, 6);
  g->addWidget(EEndSum, 1, 7);
  g->addWidget(label("Комментарий"), 2, 0);
  g->addWidget(EComm, 2, 1, 1, 7);
  AddControl(PMain, 0);
  PageControl = new TAmbPageControl(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->AddPage(QStringLiteral("Входящие документы"), QStringLiteral("PGIn"));
  PageControl->AddPage(QStringLiteral("Исходящие документы"), QStringLiteral("PGOut"));
  AddControl(PageControl, 1);
  SetPageControl(PageControl);
  // Both pages are listed here by index: 0 for incoming, 1 for outgoing documents.
  AutoOpenPages << 0 << 1;

  auto* user = new QLabel(QStringLiteral("Пользователь"), PanelBtn);
  user->setObjectName(QStringLiteral("lUser"));
  lUserName = new QLabel(PanelBtn);
  lUserName->setObjectName(QStringLiteral("lUserName"));
  if (auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    bl->insertWidget(0, user);
    bl->insertWidget(1, lUserName);
  }
  resize(960, 600);
}

// The header controls are destroyed while this class is still whole, before the base destructor
// runs.
TFormSedHdr::~TFormSedHdr() {
  delete PMain;
  PMain = nullptr;
}

// Without a record, or with a null kind, the day counts as kind 0, a day of statements.
int TFormSedHdr::Kind() const {
  const TFldRec* f = Record ? Record->FindField(QStringLiteral("Kind")) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// Works out the export flags, the user line and the caption from the new record before the base
// takes it over, so they are ready for pages set up from then on. A null record leaves them as
// they were.
void TFormSedHdr::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    const TFldRec* idf = Rec->FindField(QStringLiteral("ID"));
    const QString id = SqlIntLiteral(idf && !idf->IsNull() ? idf->GetAsInteger() : 0);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    const auto any = [&q](const QString& Sql) {
      q.SQL().SetText(Sql);
      q.Open();
      const bool found = !q.IsEmpty();
      q.Close();
      return found;
    };
    // True when no document with IsDeb = 1 lacks a payment order, so a day without such documents
    // counts as exported. Of three documents, two with orders are not enough.
    FExportedIn = !any(QStringLiteral("SELECT Lst.Id FROM AmbSedLst Lst LEFT OUTER JOIN plp ON Lst.ImpCode = plp.ImpCode"
                                      " WHERE Lst.HdrCode = ") +
                       id + QStringLiteral(" AND Lst.IsDeb = 1 AND plp.KeyPlp IS NULL LIMIT 1"));
    // The outgoing side asks for less: one document with IsDeb = 2 that has a statement document
    // already makes it true.
    FExportedOut = any(QStringLiteral("SELECT Lst.Id FROM BANKDORDER Bnk JOIN AmbSedLst Lst ON Lst.ImpCode = Bnk.ImpCode"
                                      " WHERE Lst.HdrCode = ") +
                       id + QStringLiteral(" AND Lst.IsDeb = 2 LIMIT 1"));
    const TFldRec* user = Rec->FindField(QStringLiteral("UserName"));
    const TFldRec* date = Rec->FindField(QStringLiteral("ChgDate"));
    lUserName->setText((user && !user->IsNull() ? user->GetAsString().trimmed() : QString()) + QStringLiteral(" от ") +
                       (date && !date->IsNull() ? date->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString()));
    // Read from Rec and not through Kind(), because Kind() looks at Record, which the base call
    // below has yet to replace.
    const TFldRec* kind = Rec->FindField(QStringLiteral("Kind"));
    DesignCaption = kind && !kind->IsNull() && kind->GetAsInteger() != 0
                        ? QStringLiteral("Запросы на выяснение принадлежности платежа за день ")
                        : QStringLiteral("Банковские выписки за день");
  }
  TChildFormAvto::SetRecord(Rec);
}

// Replaces the text outright, so the caption is exactly the one SetRecord chose by kind.
void TFormSedHdr::GetCaptionText(QString& Text) { Text = DesignCaption; }

// The day's figures and marks come from the import and stay locked in every mode. The comment is
// not in the list and follows the base's rule for the mode.
void TFormSedHdr::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  for (QWidget* w : std::initializer_list<QWidget*>{EDateReg, EAccount, EBegSum, EDbSum, EKrSum, EEndSum, EFlgCorr, EIsUved})
    SetControlEnabled(w, false);
}

TFormClass TFormSedHdr::GetPageFormClass(int Index) {
  (void)Index;
  return SedHdrHooks::PageFormClass ? SedHdrHooks::PageFormClass(Kind()) : TFormClass();
}

void TFormSedHdr::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // Page 0 shows direction 1 and page 1 direction 2, the same numbers that SetRecord looks for in
  // IsDeb.
  const int direction = Index == 0 ? 1 : 2;
  int hdr = 0;
  if (TFldsRec* rec = GetRecord())
    if (const TFldRec* id = rec->FindField(QStringLiteral("ID")); id && !id->IsNull()) hdr = id->GetAsInteger();
  // A day without an ID is passed on as 0. The hook gets the flag for its own direction, and while
  // no hook is set the page keeps what the base gave it.
  if (SedHdrHooks::InitPage) SedHdrHooks::InitPage(Form, Kind(), hdr, direction, direction == 1 ? FExportedIn : FExportedOut);
}

// Documents come into a day by import, so adding, deleting and copying are taken out of whatever
// the base allows, while filter and sort are put in regardless of mode. The base's answer about
// editing is returned unchanged.
bool TFormSedHdr::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  for (int a : {actAdd, actDelete, actCopy}) Result.reset(size_t(a));
  Result.set(actFilter);
  Result.set(actSort);
  return editing;
}
