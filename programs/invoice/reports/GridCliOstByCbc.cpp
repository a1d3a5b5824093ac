/*
 * Lists the opening balances of clients by budget classification code and edits them one at a
 * time. The list window builds its own SELECT over AmbCliOstByCbc, joining names from the
 * references that are available, and gives InitList the table, the default order and the edit
 * form's class. CreateRecord supplies a record for the same table and database, and the form's
 * editors are tied to that record's fields by name. Behaviour common to balances of this sort
 * comes from the base classes, so the overrides mostly add to it.
 */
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
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Creates a filter field from its class name and puts it after those already in the filter. Titles
// are decoded as UTF-8 because they are Cyrillic, while class and object names are plain Latin
// text.
TFltField* Add(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

// Keeps the name column in the result when its reference is missing: for RegName the item becomes
// NULL RegName. As is used only in that case, so it must equal the column name the reference gives
// for Alias, or the sort order and the grid columns would not find it.
QString NameItem(TCustomRef* Ref, const char* Alias, const char* As) {
  return Ref ? Ref->NameSelectItem(QLatin1String(Alias)) : QStringLiteral("NULL ") + QLatin1String(As);
}

}  // namespace

// Binds the record to its table and to Id as the key field; the rest is left to the base record.
TCliOstByCbcRec::TCliOstByCbcRec(const QString& DatabaseName)
    : TOstByCbcRec(QStringLiteral("AmbCliOstByCbc"), QStringLiteral("Id"), DatabaseName) {}

// ==== the list ====

TGridCliOstByCbc::TGridCliOstByCbc(QWidget* Parent) : TGridOstByCbc(Parent) {
  // Several windows of this class may share one parent, so a unique object name is asked for, with
  // a fixed one used if none is returned.
  const QString name = UniqueComponentName(Parent, QLatin1String(staticMetaObject.className()));
  setObjectName(name.isEmpty() ? QStringLiteral("GridCliOstByCbc") : name);
  GridTemplate->Version = 2;
  DesignCaption = QStringLiteral("Остатки клиентов по КБК");
  setWindowTitle(DesignCaption);
  auto* flt = EnsureDBFlt(this);
  Add(flt, "TFltDate", QStringLiteral("Doc.DateRest"), "Дата", "FltDateRest");
  // The centre's condition is the list's own (GetWhere).
  FltCou = AddHeadCouFilter(flt, QStringLiteral("Doc.Reg"));
  // The filter may not have been created, hence the test. Its value still counts: GetWhere hands
  // the filter to CouCondition, and leaving ToSQL on would let the filter write a condition of its
  // own besides.
  if (FltCou) FltCou->ToSQL = false;
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltFirmCode"), QStringLiteral("Клиенты"), QString(),
               QStringLiteral("Doc.FirmCode"), kFirmRef, true);
  AddCbcFilter(flt, nullptr, QStringLiteral("Doc.CBC"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  Add(flt, "TFltReal", QStringLiteral("Doc.SumRest"), "Остаток", "FltSumRest");
  // The default order mixes table columns with the aliases RegName and FirmName, so BuildQuery has
  // to go on producing both.
  InitList(QStringLiteral("AmbCliOstByCbc"), QStringLiteral("Doc.DateRest,RegName,FirmName,Doc.CBC"), TFormClass::Of<TFormCliOstByCbc>());
}

// Releases the record while this class's part of the object still exists, before the base
// destructors run.
TGridCliOstByCbc::~TGridCliOstByCbc() { SetRecord(nullptr); }

TFldsRec* TGridCliOstByCbc::CreateRecord() { return new TCliOstByCbcRec(qSelect->DatabaseName()); }

// Puts the text together in the order SQL demands: select list, FROM, joins, WHERE, ORDER BY. The
// condition and the order come from the base helpers, which is why the aliases Doc, RegName and
// FirmName must stay as the constructor and GetWhere use them.
void TGridCliOstByCbc::BuildQuery() {
  TGridOstByCbc::BuildQuery();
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
  // The joins are added under the same test that NameItem makes for the select list. An absent
  // reference thus loses both its join and its name together, and the statement stays valid.
  if (firm) sql << firm->GetJoin(QStringLiteral("Firm"), QStringLiteral("Doc.FirmCode"));
  if (cou) sql << cou->GetJoin(QStringLiteral("Reg"), QStringLiteral("Doc.Reg"));
  if (usr) sql << usr->GetJoin(QStringLiteral("Usr"), QStringLiteral("Doc.UserID"));
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridCliOstByCbc::GetColumns(QStringList& List) {
  // Starts from an empty list, so columns collected earlier do not appear beside these.
  List.clear();
  List << QStringLiteral("Дата;Doc.DateRest;10") << QStringLiteral("ЦОУ;RegName;12") << QStringLiteral("Клиент;FirmName;30")
       << QStringLiteral("КБК;Doc.CBC;15") << QStringLiteral("Счет;Doc.Acc;15") << QStringLiteral("Сумма;Doc.SumRest;12")
       << QStringLiteral("Изменил;UsrName;20");
}

// Adds the centre and the budget to the filter's own condition. Both are optional, and an empty
// centre condition is not appended.
void TGridCliOstByCbc::GetWhere(QString& Text) {
  TGridOstByCbc::GetWhere(Text);
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Doc.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
  // A budget code of 0 means no restriction here, so balances of all budgets are listed.
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Doc.BudCode=") + SqlIntLiteral(CurrentBudCode()));
}

// ==== the edit window ====

TFormCliOstByCbc::TFormCliOstByCbc(QWidget* Parent)
    : TFormOstByCbc(Parent, QStringLiteral("AmbCliOstByCbc"), QStringLiteral("FirmCode"), kCliOstByCbcDuplicate) {
  // Builds the form in two panels, the balance itself and its budget, each handed to the base form
  // by AddControl. An editor finds its value through the field name given to it, so these names
  // must match the columns of AmbCliOstByCbc.
  setObjectName(QStringLiteral("FormCliOstByCbc"));
  DesignCaption = QStringLiteral("Остатки клиентов по КБК");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  int row = 0;
  // Lays out one line: caption, editor and, for a reference, the label with the name found. It
  // captures row by reference and moves it on, so the order of the calls is the order on the
  // screen.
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
  // Never below 250, also when there is no OK button: a button 90 wide gives 250, one 300 wide
  // gives 300.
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
  // The second panel has a grid of its own, so the shared counter starts again from 0.
  row = 0;
  EBudCode = NewFldRefLookup(PBudget, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 90, nameWidth);
  EBudCode->SetSysNo(kBudgetRef);
  add(PBudget, budGrid, "Бюджет", EBudCode, EBudCode->DisplayControl());
  budGrid->setColumnStretch(2, 1);
  AddControl(PBudget, 0);
  resize(560, 320);
}

// Deletes both panels, and the editors in them, before the base destructors run. Qt takes a
// deleted child off its parent's list, so the form does not delete them a second time.
TFormCliOstByCbc::~TFormCliOstByCbc() {
  delete PMain;
  PMain = nullptr;
  delete PBudget;
  PBudget = nullptr;
}

// Offers the codes for the date of the balance, taken from the record, or for an empty date when
// there is no record. If nothing is selected, the method returns before touching the edit or the
// modified mark.
void TFormCliOstByCbc::ECBCButtonClick() {
  if (!SelectCbcForDocument(ECBC, Record ? Record->FieldByName(QStringLiteral("DateRest"))->GetAsDateTime() : TDateTime())) return;
  // The edit is redrawn from its field and the form marked as modified here, because the choice
  // was made by code and not typed by the user.
  ECBC->ShowFieldValue();
  SetModified(true);
}

// Makes client, date and code mandatory while checking is on and lifts this when it goes off. Sum,
// centre, account and budget are not set here, so any demand on them is up to the base form.
void TFormCliOstByCbc::SetChecking(bool Active) {
  TFormOstByCbc::SetChecking(Active);
  EFirmCode->Required = Active;
  EDateRest->Required = Active;
  ECBC->Required = Active;
}

