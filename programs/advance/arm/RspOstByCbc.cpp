#include "RspOstByCbc.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "CashFilters.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Employee.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltNumeric.h"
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

namespace {

TFltField* Add(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

// Each list gets a name of its own, so that a card's page and a standalone list keep apart.
QString UniqueName(const char* ClassName) {
  static int counter = 0;
  return QString::fromLatin1(ClassName).mid(1) + QString::number(++counter);
}

bool IsUniqueViolation(const EQueryException& E) { return E.SqlState() == QLatin1String("23505"); }

}  // namespace

TRspOstByCbcRec::TRspOstByCbcRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("AmbRspOstByCbc"));
  Reopen();
  SetKeyFields(QStringLiteral("Id"), QString());
}

void TRspOstByCbcRec::GetValueLiteral(const TFldRec* Field, QString& Text) {
  const QString& name = Field->FieldName();
  if ((name.compare(QStringLiteral("CBC"), Qt::CaseInsensitive) == 0 || name.compare(QStringLiteral("Acc"), Qt::CaseInsensitive) == 0) &&
      Field->GetAsString().trimmed().isEmpty()) {
    Text = QStringLiteral("NULL");
    return;
  }
  TLogRecCustom::GetValueLiteral(Field, Text);
}

// ==== the list ====

TGridRspOstByCbc::TGridRspOstByCbc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(UniqueName(staticMetaObject.className()));
  setWindowTitle(QStringLiteral("Остатки подотчета по КБК"));
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  Add(flt, "TFltDate", QStringLiteral("Doc.DateRest"), "Дата", "FltDateRest");
  // The centre's condition is the list's own (GetWhere).
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Doc.Reg"));
  if (FltCou) FltCou->ToSQL = false;
  AddRspEmpFilter(flt, QStringLiteral("Doc.CodeEmp"));
  AddCbcFilter(flt, nullptr, QStringLiteral("Doc.CBC"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  Add(flt, "TFltReal", QStringLiteral("Doc.SumRest"), "Остаток", "FltSumRest");

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbRspOstByCbc");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Doc.DateRest,RegName,EmpName,Doc.CBC");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormRspOstByCbc>();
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

TGridRspOstByCbc::~TGridRspOstByCbc() { SetRecord(nullptr); }

TFldsRec* TGridRspOstByCbc::CreateRecord() { return new TRspOstByCbcRec(qSelect->DatabaseName()); }

void TGridRspOstByCbc::BuildQuery() {
  TGridTools::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  TCustomRef* cou = FindRefByNumber(kCouRef);
  TCustomRef* usr = UserRef();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT Doc.Id,Doc.DateRest,Doc.Acc,Doc.BudCode,"),
                  QStringLiteral("Doc.Reg,") + (cou ? cou->QualifiedName(QStringLiteral("Reg")) : QStringLiteral("NULL")) + QStringLiteral(" RegName,"),
                  QStringLiteral("Doc.CodeEmp,") + (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("NULL")) + QStringLiteral(" EmpName,"),
                  QStringLiteral("Doc.CBC,Doc.SumRest,"),
                  QStringLiteral("Doc.UserID,Doc.ChgDate,") + (usr ? usr->QualifiedName(QStringLiteral("Usr")) : QStringLiteral("NULL")) +
                      QStringLiteral(" UsrName"),
                  QStringLiteral("FROM AmbRspOstByCbc Doc"), QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Doc.CodeEmp")};
  if (cou) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Doc.Reg"));
  if (usr) sql << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Doc.UserID"));
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridRspOstByCbc::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;Doc.DateRest;10") << QStringLiteral("ЦОУ;RegName;12") << QStringLiteral("Ф.И.О.;EmpName;30")
       << QStringLiteral("КБК;Doc.CBC;15") << QStringLiteral("Счет;Doc.Acc;25") << QStringLiteral("Сумма;Doc.SumRest;12")
       << QStringLiteral("Изменил;UsrName;20");
}

void TGridRspOstByCbc::SetupFields(TDataSet* DataSet) {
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

void TGridRspOstByCbc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  if (FltCou) {
    QString cou;
    CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Doc.Reg"));
    if (!cou.isEmpty()) AppendAndCond(Text, cou);
  }
  if (MasterRecord)
    if (const TFldRec* emp = MasterRecord->FindField(QStringLiteral("CodeEmp")))
      AppendAndCond(Text, QStringLiteral("Doc.CodeEmp = ") + SqlIntLiteral(emp->IsNull() ? 0 : emp->GetAsInteger()));
}

bool TGridRspOstByCbc::CurrentRowAllowed() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TField* reg = ds->FindField(QStringLiteral("Reg"));
  return CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0);
}

void TGridRspOstByCbc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control == BtnCopy || Control == BtnChange || Control == BtnDelete) Enabled = Enabled && CurrentRowAllowed();
}

void TGridRspOstByCbc::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  for (QAction* a : {BtnCopy, BtnChange, BtnDelete})
    if (a) {
      bool enabled = true;
      GetCommandEnabled(a, enabled);
      a->setEnabled(enabled);
    }
}

void TGridRspOstByCbc::CheckAction(int& Action, const Variant& Key) {
  // A row of another centre opens for viewing only, whichever way the change was asked.
  if ((Action == actChange || Action == actDelete || Action == actCopy) && !CurrentRowAllowed()) Action = actView;
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if ((Action != actAdd && Action != actCopy) || !rec) return;
  for (const char* name : {"UserID", "ChgDate"})
    if (TFldRec* f = rec->FindField(QLatin1String(name))) f->Clear();
  if (Action == actAdd) {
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
  if (MasterRecord)
    if (const TFldRec* emp = MasterRecord->FindField(QStringLiteral("CodeEmp"))) {
      if (emp->IsNull()) SetFieldOf(rec, QStringLiteral("CodeEmp"), Variant());
      else SetFieldOf(rec, QStringLiteral("CodeEmp"), Variant(emp->GetAsInteger()));
    }
}

// ==== the edit window ====

TFormRspOstByCbc::TFormRspOstByCbc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspOstByCbc"));
  DesignCaption = QStringLiteral("Остатки подотчента по КБК");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  int row = 0;
  const auto add = [&](const char* Caption, QWidget* Editor, QWidget* Display = nullptr) {
    grid->addWidget(new QLabel(QString::fromUtf8(Caption), PMain), row, 0);
    grid->addWidget(Editor, row, 1);
    if (Display) grid->addWidget(Display, row, 2);
    ++row;
  };
  EDateRest = new TDateEdit(PMain);
  EDateRest->setObjectName(QStringLiteral("EDateRest"));
  EDateRest->SetFieldName(QStringLiteral("DateRest"));
  EDateRest->setFixedWidth(110);
  add("Дата", EDateRest);
  ESumRest = new TFldEdit(PMain);
  ESumRest->setObjectName(QStringLiteral("ESumRest"));
  ESumRest->SetFieldName(QStringLiteral("SumRest"));
  ESumRest->setFixedWidth(130);
  add("Сумма", ESumRest);
  ECBC = new TFldEdit(PMain);
  ECBC->setObjectName(QStringLiteral("ECBC"));
  ECBC->SetFieldName(QStringLiteral("CBC"));
  ECBC->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECBC->OnButtonClick = [this](QObject*) { SelectCbcForEdit(ECBC, true); };
  add("КБК", ECBC);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->setFixedWidth(200);
  add("ЦОУ", EReg);
  ECodeEmp = NewFldRefLookup(PMain, QStringLiteral("ECodeEmp"), QStringLiteral("CodeEmp"), 90, 250);
  ECodeEmp->SetSysNo(kEmployeeRef);
  add("Ф.И.О.", ECodeEmp, ECodeEmp->DisplayControl());
  EAcc = NewFldRefLookup(PMain, QStringLiteral("EAcc"), QStringLiteral("Acc"), 110, 250);
  EAcc->SetSysNo(kBuhPlanRef);
  add("Счет", EAcc, EAcc->DisplayControl());
  EBudCode = NewFldRefLookup(PMain, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 90, 250);
  EBudCode->SetSysNo(kBudgetRef);
  add("Бюджет", EBudCode, EBudCode->DisplayControl());
  grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  // "Менял" stands at the buttons.
  LChange = new QLabel(PanelBtn);
  LChange->setObjectName(QStringLiteral("LChange"));
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, LChange, 1);
  resize(560, 300);
}

TFormRspOstByCbc::~TFormRspOstByCbc() {
  delete PMain;
  PMain = nullptr;
}

void TFormRspOstByCbc::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  FillCouDropDown(EReg, FieldIntOf(Rec, QStringLiteral("Reg")), 1, true, true, false);
}

void TFormRspOstByCbc::ShowChange() {
  const TFldRec* date = Record ? Record->FindField(QStringLiteral("ChgDate")) : nullptr;
  const TDateTime when = date && !date->IsNull() ? TDateTime(std::floor(date->GetAsDateTime().Value())) : TDateTime();
  const int user = FieldIntOf(Record, QStringLiteral("UserID"));
  LChange->setText(QStringLiteral("Менял: ") + (user != 0 ? DateAndUserText(user, when)
                                                          : (when.IsZero() ? QString() : DateAndUserText(0, when))));
}

void TFormRspOstByCbc::FormShow() {
  TChildFormAvto::FormShow();
  ShowChange();
}

void TFormRspOstByCbc::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ECodeEmp->Required = Active;
  EDateRest->Required = Active;
  ECBC->Required = Active;
}

bool TFormRspOstByCbc::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  const auto literal = [this](const char* Name) {
    const TFldRec* f = Record->FindField(QLatin1String(Name));
    if (!f || f->IsNull() || (dynamic_cast<const TFldString*>(f) && f->GetAsString().trimmed().isEmpty())) return QStringLiteral("NULL");
    return f->SqlLiteral();
  };
  QStringList sql{QStringLiteral("SELECT Id FROM AmbRspOstByCbc")};
  bool first = true;
  for (const char* name : {"BudCode", "Reg", "CodeEmp", "CBC", "Acc", "DateRest"}) {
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
    ShowMessage(kRspOstByCbcDuplicate);
    return false;
  }
  return true;
}

bool TFormRspOstByCbc::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (auto* rec = dynamic_cast<TRspOstByCbcRec*>(Rec)) rec->StampChanges = true;
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

bool TFormRspOstByCbc::WriteRecord(TFldsRec* Rec, bool Insert) {
  auto* rec = dynamic_cast<TRspOstByCbcRec*>(Rec);
  if (!rec) return Insert ? TChildFormAvto::InsertRecord(Rec) : TChildFormAvto::UpdateRecord(Rec);
  // Another workstation may have saved the same balance since the check: the unique index
  // refuses the second one.
  try {
    return Insert ? rec->InsertRaising() : rec->UpdateRaising();
  } catch (const EQueryException& e) {
    rec->StampChanges = false;
    if (IsUniqueViolation(e)) ShowMessage(kRspOstByCbcDuplicate);
    else ShowQueryError(e);
    return false;
  }
}

bool TFormRspOstByCbc::InsertRecord(TFldsRec* Rec) { return WriteRecord(Rec, true); }
bool TFormRspOstByCbc::UpdateRecord(TFldsRec* Rec) { return WriteRecord(Rec, false); }
