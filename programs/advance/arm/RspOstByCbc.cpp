/*
 * Lists the accountable persons' balances by budget classification code and edits one of them in a
 * window. The list builds its SELECT from the filters, the sort order and, when it hangs on a
 * master record, that record's employee; new and copied rows receive the same employee. Column
 * names tie the parts together: the aliases made in BuildQuery are used again by the default order
 * and by GetColumns. The window binds its editors to the record by field name and refills the
 * centre list whenever a record is set.
 */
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
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

// The number of filters already present is passed as the last argument, so each new one is
// numbered after those before it: with three in place it gets 3.
TFltField* Add(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

// Each list gets a name of its own, so that a card's page and a standalone list keep apart.
QString UniqueName(const char* ClassName) {
  // The counter runs on for the whole process and mid(1) drops the first letter of the class name,
  // so TGridRspOstByCbc gives GridRspOstByCbc1, then GridRspOstByCbc2.
  static int counter = 0;
  return QString::fromLatin1(ClassName).mid(1) + QString::number(++counter);
}

}  // namespace

TRspOstByCbcRec::TRspOstByCbcRec(const QString& DatabaseName)
    : TOstByCbcRec(QStringLiteral("AmbRspOstByCbc"), QString(), DatabaseName) {}

// ==== the list ====

TGridRspOstByCbc::TGridRspOstByCbc(QWidget* Parent) : TGridOstByCbc(Parent) {
  setObjectName(UniqueName(staticMetaObject.className()));
  setWindowTitle(QStringLiteral("Остатки подотчета по КБК"));
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  Add(flt, "TFltDate", QStringLiteral("Doc.DateRest"), "Дата", "FltDateRest");
  // The centre's condition is the list's own (GetWhere).
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Doc.Reg"));
  // With ToSQL left on, the filter could add its own condition beside the one GetWhere appends.
  // The pointer may be null, and GetWhere tests it again.
  if (FltCou) FltCou->ToSQL = false;
  AddRspEmpFilter(flt, QStringLiteral("Doc.CodeEmp"));
  AddCbcFilter(flt, nullptr, QStringLiteral("Doc.CBC"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  Add(flt, "TFltReal", QStringLiteral("Doc.SumRest"), "Остаток", "FltSumRest");
  // RegName and EmpName are aliases from BuildQuery, not table columns; renaming them there means
  // changing them here as well.
  InitList(QStringLiteral("AmbRspOstByCbc"), QStringLiteral("Doc.DateRest,RegName,EmpName,Doc.CBC"), TFormClass::Of<TFormRspOstByCbc>());
}

// The record is released while this class's part of the object still exists; once the base
// destructor runs, overrides made here are no longer reached.
TGridRspOstByCbc::~TGridRspOstByCbc() { SetRecord(nullptr); }

// The record works on the same database as the list's query.
TFldsRec* TGridRspOstByCbc::CreateRecord() { return new TRspOstByCbcRec(qSelect->DatabaseName()); }

void TGridRspOstByCbc::BuildQuery() {
  TGridOstByCbc::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  TCustomRef* cou = FindRefByNumber(kCouRef);
  TCustomRef* usr = UserRef();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // A reference that isn't available yields NULL under the same alias, so the columns and the sort
  // order stay valid. The outer join to Employee keeps balances whose employee has no matching
  // row. The prefixes Reg, Emp and Usr must agree with the join aliases.
  QStringList sql{QStringLiteral("SELECT Doc.Id,Doc.DateRest,Doc.Acc,Doc.BudCode,"),
                  QStringLiteral("Doc.Reg,") + (cou ? cou->QualifiedName(QStringLiteral("Reg")) : QStringLiteral("NULL")) + QStringLiteral(" RegName,"),
                  QStringLiteral("Doc.CodeEmp,") + (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("NULL")) + QStringLiteral(" EmpName,"),
                  QStringLiteral("Doc.CBC,Doc.SumRest,"),
                  QStringLiteral("Doc.UserID,Doc.ChgDate,") + (usr ? usr->QualifiedName(QStringLiteral("Usr")) : QStringLiteral("NULL")) +
                      QStringLiteral(" UsrName"),
                  QStringLiteral("FROM AmbRspOstByCbc Doc"), QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Doc.CodeEmp")};
  // These joins depend on the same pointers as the name expressions above, so no expression refers
  // to a table that wasn't joined.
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

// All parts are joined by AND. Under a master record with CodeEmp 57 the text gains "Doc.CodeEmp =
// 57"; a null number becomes 0, so the condition stays in place instead of opening the list to
// every employee. A master record without that field adds nothing.
void TGridRspOstByCbc::GetWhere(QString& Text) {
  TGridOstByCbc::GetWhere(Text);
  if (FltCou) {
    QString cou;
    CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Doc.Reg"));
    if (!cou.isEmpty()) AppendAndCond(Text, cou);
  }
  if (MasterRecord)
    if (const TFldRec* emp = MasterRecord->FindField(QStringLiteral("CodeEmp")))
      AppendAndCond(Text, QStringLiteral("Doc.CodeEmp = ") + SqlIntLiteral(emp->IsNull() ? 0 : emp->GetAsInteger()));
}

// The inherited check runs first because it takes Action by reference and may change it; the test
// below must see the final value. A copied row also takes the master's employee, whatever its
// source row held.
void TGridRspOstByCbc::CheckAction(int& Action, const Variant& Key) {
  TGridOstByCbc::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if ((Action != actAdd && Action != actCopy) || !rec) return;
  if (MasterRecord)
    if (const TFldRec* emp = MasterRecord->FindField(QStringLiteral("CodeEmp"))) {
      // A null number is passed on as null, not as 0, so the field stays empty for the required
      // check in SetChecking.
      if (emp->IsNull()) SetFieldOf(rec, QStringLiteral("CodeEmp"), Variant());
      else SetFieldOf(rec, QStringLiteral("CodeEmp"), Variant(emp->GetAsInteger()));
    }
}

// ==== the edit window ====

TFormRspOstByCbc::TFormRspOstByCbc(QWidget* Parent)
    : TFormOstByCbc(Parent, QStringLiteral("AmbRspOstByCbc"), QStringLiteral("CodeEmp"), kRspOstByCbcDuplicate) {
  setObjectName(QStringLiteral("FormRspOstByCbc"));
  DesignCaption = QStringLiteral("Остатки подотчента по КБК");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  int row = 0;
  // Each call fills one grid row and moves the shared counter on, so the order of the calls is the
  // order on screen. Display is the optional third cell, used by the lookups that show a name
  // beside the code.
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
  // Capturing this is sound because the editor is a child of PMain, which the window's destructor
  // deletes.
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
  // Spare width goes to the names in the third column, while the captions and editors keep their
  // size.
  grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  resize(560, 300);
}

// Deleting PMain takes all its child editors with it before the base destructor runs. Qt removes a
// deleted child from its parent, so the window doesn't delete it a second time.
TFormRspOstByCbc::~TFormRspOstByCbc() {
  delete PMain;
  PMain = nullptr;
}

// The centre list is filled anew for each record because the record's own Reg is an input to it.
void TFormRspOstByCbc::SetRecord(TFldsRec* Rec) {
  TFormOstByCbc::SetRecord(Rec);
  FillCouDropDown(EReg, FieldIntOf(Rec, QStringLiteral("Reg")), 1, true, true, false);
}

// The flags follow Active both ways, so switching the check off lifts the requirement again. Sum,
// centre, account and budget aren't made required here.
void TFormRspOstByCbc::SetChecking(bool Active) {
  TFormOstByCbc::SetChecking(Active);
  ECodeEmp->Required = Active;
  EDateRest->Required = Active;
  ECBC->Required = Active;
}

