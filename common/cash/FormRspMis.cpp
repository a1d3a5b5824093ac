/*
 * Edits one advance report: the top panel holds its fields, and a page control below shows the
 * report's documents when a form class for them has been supplied. SetRecord loads a record, fills
 * in the employee's number and subdivision, and lets UpdateControls decide what may be changed.
 * UpdateControls runs again after a mode change, on showing the window and when a page reports
 * changed data, because its answer depends on documents stored in the database at that moment.
 * RspMisDocumentsPageClass has to be assigned before the window is constructed, since the
 * constructor decides whether the page is visible.
 */
#include "FormRspMis.h"
#include "RspFormControls.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "Employee.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "Subdivision.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormClass RspMisDocumentsPageClass;

namespace {

// The label has no field name, so nothing binds it to the record. Its text has to be set by hand,
// which ShowEmployee does.
QLabel* Panel(QWidget* Parent, const char* Name, int Width) {
  auto* l = new QLabel(Parent);
  l->setObjectName(QLatin1String(Name));
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(Width);
  return l;
}

}  // namespace

TFormRspMis::TFormRspMis(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspMis"));
  DesignCaption = QStringLiteral("Авансовый отчет");
  setWindowTitle(DesignCaption);
  QGridLayout* grid = NewRspMainGrid(this);
  PMain = grid->parentWidget();
  const auto label = [this](const QString& Text) { return new QLabel(Text, PMain); };
  const auto date = [](QWidget* Owner, const char* Name, const char* Field) {
    auto* e = new TDateEdit(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(110);
    return e;
  };

  grid->addWidget(label(QStringLiteral("Дата")), 0, 0);
  auto* top = new QWidget(PMain);
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(0, 0, 0, 0);
  EDateReg = date(top, "EDateReg", "DateReg");
  tl->addWidget(EDateReg);
  LNumReg = new QLabel(QStringLiteral("Рег.номер"), top);
  tl->addWidget(LNumReg);
  ENumReg = new TFldEdit(top);
  ENumReg->setObjectName(QStringLiteral("ENumReg"));
  ENumReg->SetFieldName(QStringLiteral("NumReg"));
  ENumReg->setFixedWidth(100);
  tl->addWidget(ENumReg);
  tl->addWidget(new QLabel(QStringLiteral("Дата отчета"), top));
  EDateRep = date(top, "EDateRep", "DateRep");
  tl->addWidget(EDateRep);
  EClosed = new TFldCheckBox(top);
  EClosed->setObjectName(QStringLiteral("EClosed"));
  EClosed->setText(QStringLiteral("Закрыта"));
  EClosed->SetFieldName(QStringLiteral("Closed"));
  tl->addWidget(EClosed);
  tl->addStretch(1);
  grid->addWidget(top, 0, 1, 1, 3);

  grid->addWidget(label(QStringLiteral("Назначение")), 1, 0);
  ECodeType = NewFldRefLookup(PMain, QStringLiteral("ECodeType"), QStringLiteral("CodeType"), 90);
  ECodeType->SetSysNo(kKasTypeRef);
  grid->addWidget(ECodeType, 1, 1);
  grid->addWidget(ECodeType->DisplayControl(), 1, 2, 1, 2);

  grid->addWidget(label(QStringLiteral("ФИО")), 2, 0);
  ECodeEmp = NewFldRefLookup(PMain, QStringLiteral("ECodeEmp"), QStringLiteral("CodeEmp"), 90);
  ECodeEmp->SetSysNo(kEmployeeRef);
  grid->addWidget(ECodeEmp, 2, 1);
  grid->addWidget(ECodeEmp->DisplayControl(), 2, 2, 1, 2);

  grid->addWidget(label(QStringLiteral("Таб.номер")), 3, 0);
  ETabNum = Panel(PMain, "ETabNum", 90);
  grid->addWidget(ETabNum, 3, 1);
  auto* sbdRow = new QWidget(PMain);
  auto* sl = new QHBoxLayout(sbdRow);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->addWidget(new QLabel(QStringLiteral("Подразделение"), sbdRow));
  ESbdName = Panel(sbdRow, "ESbdName", 150);
  sl->addWidget(ESbdName, 1);
  grid->addWidget(sbdRow, 3, 2, 1, 2);

  grid->addWidget(label(QStringLiteral("Комментарий")), 4, 0);
  EComm = new TFldEdit(PMain);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("Comm"));
  grid->addWidget(EComm, 4, 1, 1, 3);

  grid->addWidget(label(QStringLiteral("Бюджет")), 5, 0);
  EBudCode = NewFldRefLookup(PMain, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 90);
  EBudCode->SetSysNo(kBudgetRef);
  grid->addWidget(EBudCode, 5, 1);
  const TRspBudgetRow budget = NewRspBudgetRow(PMain, EBudCode);
  ESrcFin = budget.ESrcFin;
  EReg = budget.EReg;
  QWidget* budRow = budget.Row;
  grid->addWidget(budRow, 5, 2, 1, 2);
  grid->setColumnStretch(3, 1);
  AddControl(PMain, 0);

  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->AddPage(QStringLiteral("Документы"), QStringLiteral("PGDoc"));
  PageControl1->AddPage(QStringLiteral("Кас.ордера"), QStringLiteral("PGKO"));
  PageControl1->setTabVisible(1, false);
  // Without a form class for the documents the whole page control is hidden, not just its tab,
  // because the second tab is hidden in either case and an empty frame would remain. With one,
  // page 0 is also put on the list of pages to open by themselves.
  const bool documents = static_cast<bool>(RspMisDocumentsPageClass);
  PageControl1->setTabVisible(0, documents);
  PageControl1->setVisible(documents);
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  if (documents) AutoOpenPages << 0;

  // The number and subdivision are not fields of the report, so they have to be looked up again
  // whenever the employee lookup updates the record. Otherwise the labels would still describe the
  // previous person.
  ECodeEmp->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShowEmployee(); };
  resize(720, documents ? 560 : 10);
}

TFormRspMis::~TFormRspMis() {
  // Deleting the panel here destroys the field controls in it while this class's part of the
  // window still exists. The base destructor, which runs later, then finds no such children left.
  delete PMain;
  PMain = nullptr;
}

// Index 0 is the documents page. Another index gets an empty class, which means there is no form
// for that page.
TFormClass TFormRspMis::GetPageFormClass(int Index) { return Index == 0 ? RspMisDocumentsPageClass : TFormClass(); }

bool TFormRspMis::HasDocuments() {
  // A report without an Id has not been stored yet, so no document can refer to it and the query
  // is spared. COUNT(*) returns exactly one row even when nothing matches, so field 0 can be read
  // without an emptiness test: a count of 3 gives true, 0 gives false.
  const int id = FieldIntOf(Record, "Id");
  if (id == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM RSPDOC WHERE RspMis=") + SqlIntLiteral(id)});
  const bool any = q.Fields(0)->AsInteger() > 0;
  q.Close();
  return any;
}

void TFormRspMis::ShowEmployee() {
  // Both texts start empty and are written to the labels at the end on every path. A report with
  // no employee, or with a code not found in Employee, therefore clears what the previous record
  // showed.
  QString tabNum, sbd;
  if (const int emp = FieldIntOf(Record, "CodeEmp"); emp != 0) {
    // Without a subdivision reference the query selects a NULL under the same column name and adds
    // no join. The result then still has two columns, and reading Fields(1) below stays valid.
    TSbdRefClass* ref = SubdivisionRef();
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT e.tabnum,") + (ref ? ref->NameSelectItem(QStringLiteral("Sbd")) : QStringLiteral("CAST(NULL AS VARCHAR(1)) SbdName")),
                   QStringLiteral("FROM Employee e"), ref ? ref->GetJoin(QStringLiteral("Sbd"), QStringLiteral("e.SbdCode")) : QString(),
                   QStringLiteral("WHERE e.keyemp=") + SqlIntLiteral(emp)});
    if (!q.IsEmpty()) {
      tabNum = q.Fields(0)->AsString().trimmed();
      sbd = q.Fields(1)->AsString().trimmed();
    }
    q.Close();
  }
  ETabNum->setText(tabNum);
  ESbdName->setText(sbd);
}

void TFormRspMis::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    // The registration number is shown only when the record really has a NumReg field. The label
    // and the edit are switched together, so no caption is left without its field.
    const bool numReg = Rec->FindField(QStringLiteral("NumReg")) != nullptr;
    LNumReg->setVisible(numReg);
    ENumReg->setVisible(numReg);
  }
  TChildFormAvto::SetRecord(Rec);
  ShowEmployee();
  UpdateControls();
}

void TFormRspMis::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  UpdateControls();
}

void TFormRspMis::BindControls() {
  TChildFormAvto::BindControls();
  // The list is filled after the base class has bound the controls, and it is given the record's
  // present Reg value.
  FillCouDropDown(EReg, FieldIntOf(Record, "Reg"), 1, false, false, true);
}

void TFormRspMis::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  UpdateControls();
}

void TFormRspMis::FormShow() {
  TChildFormAvto::FormShow();
  UpdateControls();
  // Focus goes to the date only if it can be edited; in a view-only window the focus stays where
  // the base class left it.
  if (EDateReg->isEnabled()) EDateReg->setFocus(Qt::OtherFocusReason);
}

// A report belongs to an accountable person: it is not saved without one.
void TFormRspMis::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // The employee is required only while the check is active, so the field may stay empty during
  // editing.
  ECodeEmp->Required = Active;
}

void TFormRspMis::UpdateControls() {
  // Outside the edit modes the state set by the base class stands. Going further would enable
  // controls in a window that is only for viewing.
  if (!Record || !IsEditMode(Mode)) return;
  // Once documents hang on the report its employee is fixed, since they were entered for that
  // person. HasDocuments asks the database on each call, so adding the first document or deleting
  // the last one takes effect as soon as PageDataChanged arrives.
  SetControlEnabled(ECodeEmp, !HasDocuments());
  SetControlEnabled(EReg, OwnCouNo() == HeadCouNo());
}
