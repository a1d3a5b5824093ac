/*
 * Shows the closing dates of the current chart, the balances stored for them and the history of
 * closing and rolling back. Both the date picker and the balance list take their dates from
 * buhost, so a date is offered only while rows for it exist. The balance list turns its date,
 * budget and centre choices into conditions each time the query is built, and a row opens in a
 * form for viewing only. The history list stands apart: it reads BuhPlanHst for all charts and
 * turns codes into words only on display.
 */
#include "GridDateOst.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "FltString.h"
#include "GridTemplate.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

namespace {

// One pattern both writes the choice list and reads the chosen text back, so the two must stay the
// same. This is Qt's notation, where MM is the month and mm would be minutes.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

}  // namespace

// Any code other than 1 and 3 gives an empty text, so an unknown operation shows as a blank cell.
QString PlanHstOperationText(int Del) {
  if (Del == 1) return QStringLiteral("Закрытие");
  if (Del == 3) return QStringLiteral("Откат");
  return {};
}

// ==== TGridDateClose ====

TGridDateClose::TGridDateClose(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDateClose"));
  setWindowTitle(QStringLiteral("Выбор удаляемого периода"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("DateClose");
  // The key is a date and not a number, so it is handled as a variant.
  SetVariantKey(true);
  SetActions(MakeActionSet({actSelect}));
  SetRights(MakeActionSet({actSelect, actView}));
  MenuBar->setVisible(false);
  // The select button is only relabelled. This list deletes nothing itself: it lets a period be
  // picked and leaves the rest to its caller.
  BtnSelect->setText(QStringLiteral("Удалить"));
  if (BtnSelectPan) BtnSelectPan->setText(QStringLiteral("Удалить"));
  CollectActions();
  resize(260, 320);
}

void TGridDateClose::AfterFirstOpen() {
  TGridTools::AfterFirstOpen();
  // StartDate must be set before the list is opened. A default value means that no date was asked
  // for, and the cursor stays where it is. The search waits for the first opening because there
  // are no rows before it.
  if (StartDate != TDateTime()) LocateKey(Variant(StartDate));
}

void TGridDateClose::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата;DateClose;10");
}

void TGridDateClose::BuildQuery() {
  TGridTools::BuildQuery();
  // Many balances share one closing date, and DISTINCT leaves one row for each.
  qSelect->SQL().Assign({QStringLiteral("SELECT DISTINCT DateClose FROM buhost"),
                         QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")), QStringLiteral("ORDER BY DateClose")});
}

// ==== TGridBalance ====

TGridBalance::TGridBalance(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBalance"));
  setWindowTitle(QStringLiteral("Остатки по счетам"));
  FRec = std::make_unique<TBuhOstRec>(BuhDatabaseName());
  SetRecord(FRec.get());
  qSelect->SetDatabaseName(BuhDatabaseName());
  TableName = QStringLiteral("buhost");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("ost.path");
  SetStoreColumns(true);
  GridTemplate->Version = 1;
  EditFormClass = TFormClass::Of<TFormDateOst>();
  SetActions(MakeActionSet({actView, actFilter, actSort}));

  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по остаткам");
  FltDateClose = AddFltString(flt, nullptr, -1, QStringLiteral("FltDateClose"), QStringLiteral("Дата закрытия"), QString(),
                              QStringLiteral("ost.dateclose"), 0);
  // The list reads the date itself: the text is a date, not a pattern.
  FltDateClose->ToSQL = false;
  const QStringList dates = CloseDates();
  FltDateClose->SetChoiceList(&dates);
  // The dates are read again at each drop-down, so a period closed or removed while the list is
  // open shows up in the choices.
  FltDateClose->OnBeforeDropDown = [this](QObject*) {
    const QStringList fresh = CloseDates();
    FltDateClose->SetChoiceList(&fresh);
  };
  // CloseDates puts the newest first, so the list opens on the last closing. With no dates the
  // value is not set here, and GetWhere adds no date condition unless it finds a valid date.
  if (!dates.isEmpty()) FltDateClose->Value = dates.first();
  FltDateClose->SetIsOn(true);
  FltCou = AddHeadCouFilter(flt, QStringLiteral("ost.Reg"));
  // Only the head workstation chooses centres; the list reads the field itself.
  if (FltCou) FltCou->ToSQL = false;
  CollectActions();
  resize(900, 460);
}

TGridBalance::~TGridBalance() = default;

// Returns the closing dates as text, newest first. Sorting is left to the database, because dates
// written with the day first would not sort properly as text. Null dates are left out since they
// cannot be offered as a choice.
QStringList TGridBalance::CloseDates() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT DISTINCT DateClose FROM buhost"),
                                QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND DateClose IS NOT NULL"),
                                QStringLiteral("ORDER BY DateClose DESC")});
  QStringList dates;
  for (q->First(); !q->Eof(); q->Next()) dates << q->Fields(0)->AsDateTime().ToDate().toString(kDateFormat);
  return dates;
}

TFldsRec* TGridBalance::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBuhOstRec(BuhDatabaseName());
}

void TGridBalance::GetColumns(QStringList& List) {
  List.clear();
  // The names are the aliases given in BuildQuery, such as debt for debbeg and datecl for
  // dateclose; a change on one side needs the same on the other.
  List << QStringLiteral("Счет;path;15") << QStringLiteral("Наименование;name;50") << QStringLiteral("Дебет;debt;15")
       << QStringLiteral("Кредит;cred;15") << QStringLiteral("ЦОУ;ost.Reg;10") << QStringLiteral("Дата;datecl;15")
       << QStringLiteral("КВК;Cbc;20") << QStringLiteral("КОСГУ;Cosgu;5");
}

void TGridBalance::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // A date the user typed is read as a date, never passed on as text.
  const QDate date = FltDateClose && FltDateClose->GetIsOn() ? QDate::fromString(FltDateClose->Value.trimmed(), kDateFormat) : QDate();
  // Switched-off, empty or unreadable text gives an invalid date, and the list then covers all
  // closing dates instead of failing.
  if (date.isValid()) AppendAndCond(Text, QStringLiteral("ost.dateclose=") + SqlDateLiteral(TDateTime::FromDate(date)));
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("ost.plan_id")));
  // Budget code 0 stands for no choice and leaves all budgets in the list.
  if (const int bud = CurrentBudCode(); bud != 0) AppendAndCond(Text, QStringLiteral("ost.BudCode=") + SqlIntLiteral(bud));
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("ost.Reg"));
  AppendAndCond(Text, cou);
}

void TGridBalance::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  // GetWhere returns bare conditions, so the WHERE keyword is added below, and only when there are
  // any.
  GetWhere(where);
  GetOrderByClause(order);
  // The outer join keeps a balance whose account is gone from the chart, with an empty name.
  // Plan_Id is part of the join because the same path may exist in several charts, which would
  // repeat the balance and sum it more than once by eye.
  qSelect->SQL().Assign({QStringLiteral("SELECT ost.plan_id, ost.path path, pln.name name,"),
                         QStringLiteral("ost.dateclose datecl,ost.debbeg debt, ost.crebeg cred, ost.BudCode,"),
                         QStringLiteral("ost.Id, ost.CBC, ost.Reg, ost.COSGU "), QStringLiteral("FROM buhost ost"),
                         QStringLiteral("LEFT OUTER JOIN buhplan pln ON ost.path = pln.path AND pln.Plan_Id=ost.Plan_Id"),
                         where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, order});
}

// ==== TFormDateOst ====

TFormDateOst::TFormDateOst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDateOst"));
  DesignCaption = QStringLiteral("Остаток по счету");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  // The lookup brings its own display control for the account's name, which is placed in the third
  // column below. The form has no checks or saving of its own, as TGridBalance offers it for
  // viewing only.
  EPath = NewFldRefLookup(main, QStringLiteral("EPath"), QStringLiteral("Path"), 120, 260);
  EDebBeg = new TFldEdit(main);
  EDebBeg->setObjectName(QStringLiteral("EDebBeg"));
  EDebBeg->SetFieldName(QStringLiteral("debbeg"));
  ECreBeg = new TFldEdit(main);
  ECreBeg->setObjectName(QStringLiteral("ECreBeg"));
  ECreBeg->SetFieldName(QStringLiteral("crebeg"));
  g->addWidget(new QLabel(QStringLiteral("Счет"), main), 0, 0);
  g->addWidget(EPath, 0, 1);
  g->addWidget(EPath->DisplayControl(), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Дебет"), main), 1, 0);
  g->addWidget(EDebBeg, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Кредит"), main), 2, 0);
  g->addWidget(ECreBeg, 2, 1);
  g->setColumnStretch(2, 1);
  AddControl(main, 1);
  EPath->SetupForRef(BuhPlanRef(), EPath->width(), nullptr, true, 4);
  resize(520, 10);
}

// ==== TGridPlanHstExist ====

TGridPlanHstExist::TGridPlanHstExist(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPlanHstExist"));
  setWindowTitle(QStringLiteral("История закрытия плана счетов"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Doc.ChgDate,Doc.Id");
  SetAutoSave(true);
  // Sorting is the only action, so the history cannot be changed from here.
  SetActions(MakeActionSet({actSort}));
  // The operation is a word, set to the left like one.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    // A column may have no field, so both pointers are checked before the name is compared.
    if (Column && Column->Field() && Column->Field()->FieldName().compare(QLatin1String("Del"), Qt::CaseInsensitive) == 0)
      Alignment = taLeftJustify;
  };
  CollectActions();
  resize(640, 360);
}

void TGridPlanHstExist::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("План;Doc.Plan_Id;10") << QStringLiteral("Закрытие;Doc.DateClose;10") << QStringLiteral("Операция;Doc.Del;10")
       << QStringLiteral("Id;ExeId.Section;15") << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridPlanHstExist::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  TUslRef* users = UserRef();
  // There is no condition on the chart, so the history of all charts is listed and the first
  // column tells them apart. Both joins only add names: without the user reference UsrName is
  // selected empty, which keeps the column and the handler in SetupFields working.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Doc.Id,Doc.Plan_Id,Doc.DateClose,Doc.Del,"),
                         QStringLiteral("Doc.ExeId,ExeId.Section,"),
                         QStringLiteral("Doc.UserID,Doc.ChgDate,") + (users ? users->NameSelectItem(QStringLiteral("Usr")) : QStringLiteral("'' UsrName")),
                         QStringLiteral("FROM BuhPlanHst Doc"), users ? users->GetJoin(QStringLiteral("Usr"), QStringLiteral("Doc.UserID")) : QString(),
                         QStringLiteral("LEFT OUTER JOIN AmbSqlIniFile ExeId ON Doc.ExeId=ExeId.Id"), order});
}

void TGridPlanHstExist::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* del = DataSet->FindField(QStringLiteral("Del"))) {
    // Only the shown text changes. The field keeps its number, so sorting by this column follows
    // the codes 1 and 3 and not the words.
    del->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : PlanHstOperationText(F.AsInteger()); };
  }
  // Joins the user's initials and the time of the change in one cell. The handler reads ChgDate
  // from the same row through DataSet, so that field must stay in the SELECT; if it is missing or
  // null, the name stands alone.
  if (TField* user = DataSet->FindField(QStringLiteral("UsrName")))
    user->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      Text = PersonInitials(F.AsString().trimmed());
      const TField* date = DataSet->FindField(QStringLiteral("ChgDate"));
      // This pattern is not Qt's: here mm is the month and nn the minutes, unlike in kDateFormat.
      if (date && !date->IsNull()) Text += QStringLiteral(", ") + FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), date->AsDateTime());
    };
}
