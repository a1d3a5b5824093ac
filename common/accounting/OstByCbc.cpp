/*
 * Keeps hand-entered balances unique per budget, centre, holder, CBC, account and date. The list
 * decides in CheckAction whether a row may be changed and fills the defaults of a new one. The
 * edit window looks for a twin row in CheckBeforeSave, raises StampChanges in SaveRecord and sends
 * inserts and updates alike through WriteRecord, where the server has the last word. Blank codes
 * count as NULL both in the written values and in the twin query, so the two places have to change
 * together.
 */
#include "OstByCbc.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "CouSection.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormClass.h"
#include "Prompter.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <cmath>

namespace {

// 23505 is PostgreSQL's SQLSTATE for a broken unique constraint; WriteRecord words this one error
// as a duplicate and shows the others as query errors.
bool IsUniqueViolation(const EQueryException& E) { return E.SqlState() == QLatin1String("23505"); }

}  // namespace

// An empty DatabaseName means the current database. The database and the table name are set before
// Reopen, and the key with its counter after it.
TOstByCbcRec::TOstByCbcRec(const QString& Table, const QString& Counter, const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(Table);
  Reopen();
  SetKeyFields(QStringLiteral("Id"), Counter);
}

void TOstByCbcRec::GetValueLiteral(const TFldRec* Field, QString& Text) {
  const QString& name = Field->FieldName();
  // Names are matched without regard to case, and a value of blanks alone counts as empty: an Acc
  // of two spaces is written as NULL, not as a string. Other fields keep the base's literal.
  if ((name.compare(QStringLiteral("CBC"), Qt::CaseInsensitive) == 0 || name.compare(QStringLiteral("Acc"), Qt::CaseInsensitive) == 0) &&
      Field->GetAsString().trimmed().isEmpty()) {
    Text = QStringLiteral("NULL");
    return;
  }
  TLogRecCustom::GetValueLiteral(Field, Text);
}

// ==== the list ====

TGridOstByCbc::TGridOstByCbc(QWidget* Parent) : TGridTools(Parent) {}

void TGridOstByCbc::InitList(const QString& Table, const QString& Order, const TFormClass& EditForm) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = Table;
  KeyFields = QStringLiteral("Id");
  DefaultOrder = Order;
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = EditForm;
  TActionSet actions;
  GetActions(actions);
  // Selecting and refreshing are taken out of the set the list already has; the rest of it stays.
  for (int a : {actSelect, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  SetRights(RecordActionSet());
  // Only a notice without a Field refreshes the buttons. Their state depends on the centre of the
  // current row, so it has to be worked out again when the row changes, not on each field edit.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(900, 460);
}

void TGridOstByCbc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The UsrName column shows the change date followed by the author's initials, or the date alone
  // when no user is stored. The date is read from the same row at the moment of drawing, so the
  // query must also return ChgDate for it to appear.
  if (TField* f = DataSet->FindField(QStringLiteral("UsrName")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      TField* date = DataSet->FindField(QStringLiteral("ChgDate"));
      const QString when = date && !date->IsNull() ? date->DisplayText() : QString();
      const QString who = PersonInitials(F.AsString().trimmed());
      Text = who.isEmpty() ? when : when + QLatin1Char(' ') + who;
    };
}

bool TGridOstByCbc::CurrentRowAllowed() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TField* reg = ds->FindField(QStringLiteral("Reg"));
  // A missing Reg column or a NULL in it is treated as centre 0, and CouAllowed decides about that
  // like about any other number.
  return CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0);
}

void TGridOstByCbc::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // The row's centre can only take a permission away: what the base has disabled stays disabled.
  if (Control == BtnCopy || Control == BtnChange || Control == BtnDelete) Enabled = Enabled && CurrentRowAllowed();
}

void TGridOstByCbc::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  // Starts from the framework's state: an empty list leaves nothing to copy, change or delete.
  for (QAction* a : {BtnCopy, BtnChange, BtnDelete})
    if (a) {
      bool enabled = a->isEnabled();
      GetCommandEnabled(a, enabled);
      a->setEnabled(enabled);
    }
}

void TGridOstByCbc::CheckAction(int& Action, const Variant& Key) {
  // A row of another centre opens for viewing only, whichever way the change was asked.
  if ((Action == actChange || Action == actDelete || Action == actCopy) && !CurrentRowAllowed()) Action = actView;
  // The base sees the action already lowered to viewing, so it never prepares a change of a row
  // that is closed to the user.
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if ((Action != actAdd && Action != actCopy) || !rec) return;
  // A new or copied row has no change of its own yet; without this a copy would carry the source
  // row's author and date.
  for (const char* name : {"UserID", "ChgDate"})
    if (TFldRec* f = rec->FindField(QLatin1String(name))) f->Clear();
  // A copy keeps the centre, budget and date of its source; the defaults below are for an added
  // row only.
  if (Action != actAdd) return;
  // A balance cannot stand without a budget, so the addition is called off by handing actNone back
  // to the caller.
  if (CurrentBudCode() == 0) {
    ShowMessage(QStringLiteral("Не определен бюджет"));
    Action = actNone;
    return;
  }
  SetFieldOf(rec, QStringLiteral("Reg"), Variant(OwnCouNo()));
  SetFieldOf(rec, QStringLiteral("BudCode"), Variant(CurrentBudCode()));
  TDataSet* ds = GetDataSet();
  // With the cursor on a row dated 1 January the new row also starts at 1 January, which suits
  // entering a series for one date; an empty list or an empty date gives today.
  TField* date = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("DateRest")) : nullptr;
  SetFieldOf(rec, QStringLiteral("DateRest"), Variant(date && !date->IsNull() ? date->AsDateTime() : TDateTime::Today()));
}

// ==== the edit window ====

TFormOstByCbc::TFormOstByCbc(QWidget* Parent, const QString& Table, const QString& HolderField, const QString& Duplicate)
    : TChildFormAvto(Parent), Table(Table), HolderField(HolderField), Duplicate(Duplicate) {
  // "Менял" stands at the buttons and takes the room they leave.
  LChange = new QLabel(PanelBtn);
  LChange->setObjectName(QStringLiteral("LChange"));
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, LChange, 1);
}

void TFormOstByCbc::ShowChange() {
  const TFldRec* date = Record ? Record->FindField(QStringLiteral("ChgDate")) : nullptr;
  // The whole part of a TDateTime is the day, so floor drops the time: 45000.75 becomes 45000.
  // With neither user nor date the label keeps only its heading.
  const TDateTime when = date && !date->IsNull() ? TDateTime(std::floor(date->GetAsDateTime().Value())) : TDateTime();
  const int user = FieldIntOf(Record, QStringLiteral("UserID"));
  LChange->setText(QStringLiteral("Менял: ") + (user != 0 ? DateAndUserText(user, when)
                                                          : (when.IsZero() ? QString() : DateAndUserText(0, when))));
}

void TFormOstByCbc::FormShow() {
  TChildFormAvto::FormShow();
  ShowChange();
}

bool TFormOstByCbc::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  const auto literal = [this](const QString& Name) {
    const TFldRec* f = Record->FindField(Name);
    // Follows the rule of TOstByCbcRec::GetValueLiteral: a blank string is stored as NULL and must
    // be searched for as NULL, or the twin would be missed.
    if (!f || f->IsNull() || (dynamic_cast<const TFldString*>(f) && f->GetAsString().trimmed().isEmpty())) return QStringLiteral("NULL");
    return f->SqlLiteral();
  };
  // Empty values match each other, as the unique index has them.
  QStringList sql{QStringLiteral("SELECT Id FROM ") + Table};
  bool first = true;
  for (const QString& name : {QStringLiteral("BudCode"), QStringLiteral("Reg"), HolderField, QStringLiteral("CBC"), QStringLiteral("Acc"),
                              QStringLiteral("DateRest")}) {
    // A plain "=" against NULL is never true in SQL, so two rows with an empty CBC would not be
    // seen as equal; IS NOT DISTINCT FROM treats two NULLs as a match.
    sql << (first ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + name + QStringLiteral(" IS NOT DISTINCT FROM ") + literal(name);
    first = false;
  }
  // The row being edited is left out, otherwise saving it unchanged would report it as its own
  // duplicate. One match is enough, hence the limit.
  sql << QStringLiteral("AND Id<>") + SqlIntLiteral(FieldIntOf(Record, QStringLiteral("Id"))) << QStringLiteral("LIMIT 1");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  bool found = false;
  try {
    RunQueryLines(&q, true, sql);
    found = !q.IsEmpty();
  } catch (...) {
    // A failed check is not taken as "no duplicate": the query is closed and the error goes on to
    // the caller.
    q.Close();
    throw;
  }
  q.Close();
  if (found) {
    ShowMessage(Duplicate);
    return false;
  }
  return true;
}

bool TFormOstByCbc::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The flag is raised before the base starts saving, so that the write below it already stamps
  // the row; WriteRecord lowers it again when the write is refused.
  if (auto* rec = dynamic_cast<TOstByCbcRec*>(Rec)) rec->StampChanges = true;
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

bool TFormOstByCbc::WriteRecord(TFldsRec* Rec, bool Insert) {
  auto* rec = dynamic_cast<TOstByCbcRec*>(Rec);
  // The base methods are named explicitly: a virtual call would come back here through the
  // overrides and never end.
  if (!rec) return Insert ? TChildFormAvto::InsertRecord(Rec) : TChildFormAvto::UpdateRecord(Rec);
  // Another workstation may have saved the same balance since the check: the unique index
  // refuses the second one.
  try {
    // The raising variants are needed because the SQLSTATE travels in the exception; a plain false
    // could not tell a duplicate from another failure.
    return Insert ? rec->InsertRaising() : rec->UpdateRaising();
  } catch (const EQueryException& e) {
    rec->StampChanges = false;
    if (IsUniqueViolation(e)) ShowMessage(Duplicate);
    else ShowQueryError(e);
    return false;
  }
}

bool TFormOstByCbc::InsertRecord(TFldsRec* Rec) { return WriteRecord(Rec, true); }
bool TFormOstByCbc::UpdateRecord(TFldsRec* Rec) { return WriteRecord(Rec, false); }
