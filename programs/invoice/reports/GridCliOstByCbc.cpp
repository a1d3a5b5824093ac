#include "GridCliOstByCbc.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltSelect.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <cmath>

namespace {

TFltField* Add(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

bool IsUniqueViolation(const EQueryException& E) { return E.SqlState() == QLatin1String("23505"); }

QString NameItem(TCustomRef* Ref, const char* Alias, const char* As) {
  return Ref ? Ref->NameSelectItem(QLatin1String(Alias)) : QStringLiteral("NULL ") + QLatin1String(As);
}

}  // namespace

TCliOstByCbcRec::TCliOstByCbcRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("AmbCliOstByCbc"));
  Reopen();
  SetKeyFields(QStringLiteral("Id"), QStringLiteral("Id"));
}

void TCliOstByCbcRec::GetValueLiteral(const TFldRec* Field, QString& Text) {
  const QString& name = Field->FieldName();
  if ((name.compare(QStringLiteral("CBC"), Qt::CaseInsensitive) == 0 || name.compare(QStringLiteral("Acc"), Qt::CaseInsensitive) == 0) &&
      Field->GetAsString().trimmed().isEmpty()) {
    Text = QStringLiteral("NULL");
    return;
  }
  TLogRecCustom::GetValueLiteral(Field, Text);
}

// ==== the list ====

TGridCliOstByCbc::TGridCliOstByCbc(QWidget* Parent) : TGridTools(Parent) {
  const QString name = UniqueComponentName(Parent, QLatin1String(staticMetaObject.className()));
  setObjectName(name.isEmpty() ? QStringLiteral("GridCliOstByCbc") : name);
  GridTemplate->Version = 2;
  DesignCaption = QStringLiteral("Остатки клиентов по КБК");
  setWindowTitle(DesignCaption);
  auto* flt = EnsureDBFlt(this);
  Add(flt, "TFltDate", QStringLiteral("Doc.DateRest"), "Дата", "FltDateRest");
  // The centre's condition is the list's own (GetWhere).
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Doc.Reg"));
  if (FltCou) FltCou->ToSQL = false;
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltFirmCode"), QStringLiteral("Клиенты"), QString(),
               QStringLiteral("Doc.FirmCode"), kFirmRef, true);
  AddCbcFilter(flt, nullptr, QStringLiteral("Doc.CBC"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  Add(flt, "TFltReal", QStringLiteral("Doc.SumRest"), "Остаток", "FltSumRest");

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbCliOstByCbc");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Doc.DateRest,RegName,FirmName,Doc.CBC");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormCliOstByCbc>();
  TActionSet actions;
  GetActions(actions);
  for (int a : {actSelect, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  SetRights(RecordActionSet());
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(900, 460);
}

TGridCliOstByCbc::~TGridCliOstByCbc() { SetRecord(nullptr); }

TFldsRec* TGridCliOstByCbc::CreateRecord() { return new TCliOstByCbcRec(qSelect->DatabaseName()); }

void TGridCliOstByCbc::BuildQuery() {
  TGridTools::BuildQuery();
  TCustomRef* firm = FirmRef();
  TCustomRef* cou = FindRefByNumber(kCouRef);
  TCustomRef* usr = UserRef();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT Doc.Id,Doc.DateRest,Doc.Reg,") + NameItem(cou, "Reg", "RegName") + QLatin1Char(','),
                  QStringLiteral("Doc.FirmCode,") + NameItem(firm, "Firm", "FirmName") + QLatin1Char(','),
                  QStringLiteral("Doc.CBC,Doc.SumRest,Doc.Acc,Doc.BudCode,Doc.UserID,Doc.ChgDate,") + NameItem(usr, "Usr", "UsrName"),
                  QStringLiteral("FROM AmbCliOstByCbc Doc")};
  if (firm) sql << firm->GetJoin(QStringLiteral("Firm"), QStringLiteral("Doc.FirmCode"));
  if (cou) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Doc.Reg"));
  if (usr) sql << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Doc.UserID"));
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridCliOstByCbc::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;Doc.DateRest;10") << QStringLiteral("ЦОУ;RegName;12") << QStringLiteral("Клиент;FirmName;30")
       << QStringLiteral("КБК;Doc.CBC;15") << QStringLiteral("Счет;Doc.Acc;15") << QStringLiteral("Сумма;Doc.SumRest;12")
       << QStringLiteral("Изменил;UsrName;20");
}

void TGridCliOstByCbc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("UsrName")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      TField* date = DataSet->FindField(QStringLiteral("ChgDate"));
      const QString when = date && !date->IsNull() ? date->DisplayText() : QString();
      const QString who = PersonInitials(F.AsString().trimmed());
      Text = who.isEmpty() ? when : when + QLatin1Char(' ') + who;
    };
}

void TGridCliOstByCbc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Doc.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Doc.BudCode=") + SqlIntLiteral(CurrentBudCode()));
}

bool TGridCliOstByCbc::CurrentRowAllowed() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TField* reg = ds->FindField(QStringLiteral("Reg"));
  return CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0);
}

void TGridCliOstByCbc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control == BtnCopy || Control == BtnChange || Control == BtnDelete) Enabled = Enabled && CurrentRowAllowed();
}

void TGridCliOstByCbc::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  for (QAction* a : {BtnCopy, BtnChange, BtnDelete})
    if (a) {
      bool enabled = true;
      GetCommandEnabled(a, enabled);
      a->setEnabled(enabled);
    }
}

void TGridCliOstByCbc::CheckAction(int& Action, const Variant& Key) {
  // A row of another centre opens for viewing only, whichever way the change was asked.
  if ((Action == actChange || Action == actDelete || Action == actCopy) && !CurrentRowAllowed()) Action = actView;
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if ((Action != actAdd && Action != actCopy) || !rec) return;
  for (const char* name : {"UserID", "ChgDate"})
    if (TFldRec* f = rec->FindField(QLatin1String(name))) f->Clear();
  if (Action != actAdd) return;
  if (CurrentBudCode() == 0) {
    ShowMessage(QStringLiteral("Не определен бюджет"));
    Action = actNone;
    return;
  }
  SetFieldOf(rec, QStringLiteral("Reg"), Variant(OwnCouNo()));
  SetFieldOf(rec, QStringLiteral("BudCode"), Variant(CurrentBudCode()));
  TDataSet* ds = GetDataSet();
  TField* date = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("DateRest")) : nullptr;
  SetFieldOf(rec, QStringLiteral("DateRest"), Variant(date && !date->IsNull() ? date->AsDateTime() : TDateTime::Today()));
}

// ==== the edit window ====

TFormCliOstByCbc::TFormCliOstByCbc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCliOstByCbc"));
  DesignCaption = QStringLiteral("Остатки клиентов по КБК");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  int row = 0;
  const auto add = [&](QWidget* Panel, QGridLayout* Grid, const char* Caption, QWidget* Editor, QWidget* Display = nullptr) {
    Grid->addWidget(new QLabel(QString::fromUtf8(Caption), Panel), row, 0);
    Grid->addWidget(Editor, row, 1);
    if (Display) Grid->addWidget(Display, row, 2);
    ++row;
  };
  EDateRest = new TDateEdit(PMain);
  EDateRest->setObjectName(QStringLiteral("EDateRest"));
  EDateRest->SetFieldName(QStringLiteral("DateRest"));
  EDateRest->setFixedWidth(110);
  add(PMain, grid, "Дата", EDateRest);
  ESumRest = new TFldEdit(PMain);
  ESumRest->setObjectName(QStringLiteral("ESumRest"));
  ESumRest->SetFieldName(QStringLiteral("SumRest"));
  ESumRest->setFixedWidth(130);
  add(PMain, grid, "Сумма", ESumRest);
  ECBC = new TFldEdit(PMain);
  ECBC->setObjectName(QStringLiteral("ECBC"));
  ECBC->SetFieldName(QStringLiteral("CBC"));
  ECBC->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECBC->OnButtonClick = [this](QObject*) { ECBCButtonClick(); };
  add(PMain, grid, "КБК", ECBC);
  // The name labels are as wide as the OK button, as the other balance windows have them.
  QWidget* ok = GetOkButton();
  const int nameWidth = std::max(250, ok ? ok->width() : 0);
  EReg = NewFldRefLookup(PMain, QStringLiteral("EReg"), QStringLiteral("Reg"), 90, nameWidth);
  EReg->SetSysNo(kCouRef);
  add(PMain, grid, "ЦОУ", EReg, EReg->DisplayControl());
  EFirmCode = NewFldRefLookup(PMain, QStringLiteral("EFirmCode"), QStringLiteral("FirmCode"), 90, nameWidth);
  EFirmCode->SetSysNo(kFirmRef);
  add(PMain, grid, "Клиент", EFirmCode, EFirmCode->DisplayControl());
  EAcc = NewFldRefLookup(PMain, QStringLiteral("EAcc"), QStringLiteral("Acc"), 110, nameWidth);
  EAcc->SetSysNo(kBuhPlanRef);
  add(PMain, grid, "Счет", EAcc, EAcc->DisplayControl());
  grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  PBudget = new QWidget(this);
  PBudget->setObjectName(QStringLiteral("PBudget"));
  auto* budGrid = new QGridLayout(PBudget);
  row = 0;
  EBudCode = NewFldRefLookup(PBudget, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 90, nameWidth);
  EBudCode->SetSysNo(kBudgetRef);
  add(PBudget, budGrid, "Бюджет", EBudCode, EBudCode->DisplayControl());
  budGrid->setColumnStretch(2, 1);
  AddControl(PBudget, 0);
  // "Менял" stands at the buttons and takes the room they leave.
  LChange = new QLabel(PanelBtn);
  LChange->setObjectName(QStringLiteral("LChange"));
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, LChange, 1);
  resize(560, 320);
}

TFormCliOstByCbc::~TFormCliOstByCbc() {
  delete PMain;
  PMain = nullptr;
  delete PBudget;
  PBudget = nullptr;
}

void TFormCliOstByCbc::ShowChange() {
  const TFldRec* date = Record ? Record->FindField(QStringLiteral("ChgDate")) : nullptr;
  const TDateTime when = date && !date->IsNull() ? TDateTime(std::floor(date->GetAsDateTime().Value())) : TDateTime();
  const int user = FieldIntOf(Record, QStringLiteral("UserID"));
  LChange->setText(QStringLiteral("Менял: ") + (user != 0 ? DateAndUserText(user, when)
                                                          : (when.IsZero() ? QString() : DateAndUserText(0, when))));
}

void TFormCliOstByCbc::FormShow() {
  TChildFormAvto::FormShow();
  ShowChange();
}

void TFormCliOstByCbc::ECBCButtonClick() {
  if (!SelectCbcForEdit(ECBC, false)) return;
  if (TCBCRef* ref = CbcRef()) {
    const TDateTime date = Record ? Record->FieldByName(QStringLiteral("DateRest"))->GetAsDateTime() : TDateTime();
    const TDateTime beg = ref->GetFieldValue(QStringLiteral("BegDate")).ToDateTime();
    const TDateTime end = ref->GetFieldValue(QStringLiteral("EndDate")).ToDateTime();
    if ((beg != TDateTime() && beg > date) || (end != TDateTime() && end < date))
      ShowMessage(QStringLiteral("Даты документа и КВК не соответствуют!"));
    ref->Where.clear();
  }
  ECBC->ShowFieldValue();
  SetModified(true);
}

void TFormCliOstByCbc::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EFirmCode->Required = Active;
  EDateRest->Required = Active;
  ECBC->Required = Active;
}

bool TFormCliOstByCbc::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  const auto literal = [this](const char* Name) {
    const TFldRec* f = Record->FindField(QLatin1String(Name));
    if (!f || f->IsNull() || (dynamic_cast<const TFldString*>(f) && f->GetAsString().trimmed().isEmpty())) return QStringLiteral("NULL");
    return f->SqlLiteral();
  };
  // Empty values match each other, as the unique index has them.
  QStringList sql{QStringLiteral("SELECT Id FROM AmbCliOstByCbc")};
  bool first = true;
  for (const char* name : {"BudCode", "Reg", "FirmCode", "CBC", "Acc", "DateRest"}) {
    sql << (first ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + QLatin1String(name) + QStringLiteral(" IS NOT DISTINCT FROM ") + literal(name);
    first = false;
  }
  sql << QStringLiteral("AND Id<>") + SqlIntLiteral(FieldIntOf(Record, QStringLiteral("Id"))) << QStringLiteral("LIMIT 1");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  bool found = false;
  try {
    RunQueryLines(&q, true, sql);
    found = !q.IsEmpty();
  } catch (...) {
    q.Close();
    throw;
  }
  q.Close();
  if (found) {
    ShowMessage(kCliOstByCbcDuplicate);
    return false;
  }
  return true;
}

bool TFormCliOstByCbc::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (auto* rec = dynamic_cast<TCliOstByCbcRec*>(Rec)) rec->StampChanges = true;
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

bool TFormCliOstByCbc::WriteRecord(TFldsRec* Rec, bool Insert) {
  auto* rec = dynamic_cast<TCliOstByCbcRec*>(Rec);
  if (!rec) return Insert ? TChildFormAvto::InsertRecord(Rec) : TChildFormAvto::UpdateRecord(Rec);
  // Another workstation may have saved the same balance since the check: the unique index
  // refuses the second one.
  try {
    return Insert ? rec->InsertRaising() : rec->UpdateRaising();
  } catch (const EQueryException& e) {
    rec->StampChanges = false;
    if (IsUniqueViolation(e)) ShowMessage(kCliOstByCbcDuplicate);
    else ShowQueryError(e);
    return false;
  }
}

bool TFormCliOstByCbc::InsertRecord(TFldsRec* Rec) { return WriteRecord(Rec, true); }
bool TFormCliOstByCbc::UpdateRecord(TFldsRec* Rec) { return WriteRecord(Rec, false); }
