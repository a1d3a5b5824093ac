/*
 * Shows an agreement's parameter values from an in-memory table and writes each change to
 * AgrParValue as it happens. LoadValues fills MTable and then attaches its Before handlers, and
 * from there every post or delete, from the grid or the edit form, runs its SQL before the memory
 * row changes. FLoading and EditChange tell these handlers who is acting: the loader, the edit
 * form or the user in the grid. LastType remembers which type was loaded, so that a repeated load
 * does not replace the rows.
 */
#include "GridParByAgr.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "Colors.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomAgrTypeRC.h"
#include "DataSetUtils.h"
#include "FldRec.h"
#include "QueryCloser.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

const QColor NonValueColor(0xDC, 0xDC, 0xDC);

// A null becomes the bare word NULL, which fits both an assignment and the IS NOT DISTINCT FROM
// tests of RowCondition.
QString TextLiteral(const TField* F) { return !F || F->IsNull() ? QStringLiteral("NULL") : SqlStrLiteral(F->AsString()); }
QString TextLiteral(const Variant& V) { return V.IsNull() || V.IsEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(V.ToString()); }

bool IsValueField(const QString& Name) { return Name.compare(QLatin1String("ParValue"), Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- TGridParByAgr ----

TGridParByAgr::TGridParByAgr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridParByAgr"));
  DesignCaption = QStringLiteral("Параметры по договору");
  setWindowTitle(DesignCaption);
  Grid->setStyleSheet(QString());
  Grid->setPalette(palette());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  // The grid works on the memory table and not on the base class's query.
  SetDataSet(&MTable);
  EditFormClass = TFormClass::Of<TFormAgrParValue>();
  BtnRefresh->setText(QStringLiteral("По типу"));
  BtnRefresh->setToolTip(QStringLiteral("Обновить список параметров "));
  // Columns other than ParValue get a grey ground to show that they cannot be typed into. Selected
  // and focused cells keep the usual drawing.
  Grid->OnDrawCell = [](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    TColumn* column = G->GridModel()->Column(Col);
    if ((State & (gdSelected | gdFocused)) || !column || !column->Field() || IsValueField(column->Field()->FieldName())) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    G->DrawCellStyled(P, {Col, Row}, R, NonValueColor, ColorToQColor(column->FontColor(), &G->palette()), G->font());
  };
  // Whatever column the user moves to, the selection is sent back to the value column.
  connect(Grid, &TAmbDBGrid::SelectedIndexChanged, this, [this](int) { SelectValueColumn(); });
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  UpdateGridEnabled();
}

// The name column appears only when the window stands alone, not inside a parent.
void TGridParByAgr::GetColumns(QStringList& List) {
  if (!IsParented()) List << QStringLiteral("Параметр;ParName;20");
  List << QStringLiteral("Описание;ParComm;30") << QStringLiteral("Значение;ParValue;20");
}

void TGridParByAgr::SelectValueColumn() {
  // Without rows the grid has no current cell: the column cannot be selected, and asking again
  // on every change would never end.
  if (!Grid || !MTable.Active() || !DataSetHasRecords(&MTable)) return;
  TField* value = MTable.FindField(QStringLiteral("ParValue"));
  // Comparing before setting ends the recursion: the change calls this method again, which then
  // finds ParValue already selected.
  if (value && Grid->SelectedField() != value) Grid->SetSelectedField(value);
}

void TGridParByAgr::showEvent(QShowEvent* Event) {
  TGridTools::showEvent(Event);
  SelectValueColumn();
}

void TGridParByAgr::UpdateGridEnabled() { Grid->setEnabled(MTable.Active() && DataSetHasRecords(&MTable)); }

// Loads only when the type differs from LastType or the table is closed. For the same type the
// rows in memory stay, edits included.
void TGridParByAgr::LoadValues() {
  if (!TypeRef || !TypeRef->AgreementRecord) {
    UpdateGridEnabled();
    return;
  }
  Variant type;
  // The type is either the correspondent's kind or the code held in the agreement record,
  // depending on how the reference defines types.
  if (TypeRef->TypeByKind) {
    type = Variant(TypeRef->GetCorrespondentKind());
  } else if (const TFldRec* f = TypeRef->AgreementRecord->FindField(TypeRef->GetTypeCodeFieldName())) {
    f->GetValue(type);
  }
  if (type == LastType && MTable.Active()) {
    UpdateGridEnabled();
    return;
  }
  LastType = type;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TQueryCloser closer(q);
  RunQueryLines(&q, true, {QStringLiteral("SELECT"), QStringLiteral("ParName,ParComm,ParValue"), QStringLiteral("FROM AgrParValue"),
                           TypeRef->ParValueWhere(), QStringLiteral("ORDER BY ParName")});
  // During the copy the rows are inserted by the program. With the handlers attached, the loaded
  // rows would be treated as user changes, so they are detached and FLoading is set.
  FLoading = true;
  MTable.BeforeInsert = nullptr;
  MTable.BeforeDelete = nullptr;
  MTable.BeforePost = nullptr;
  MTable.BeforeEdit = nullptr;
  try {
    MTable.Close();
    MTable.CopyDataSet(&q);
  } catch (...) {
    FLoading = false;
    throw;
  }
  FLoading = false;
  // Typing in the grid can change the value alone. ShowEditForm lifts this lock for the moment of
  // its own writes.
  for (int i = 0; i < MTable.FieldCount(); ++i)
    if (TField* f = MTable.Fields(i); !IsValueField(f->FieldName())) f->SetReadOnly(true);
  // Attached only after the copy is complete. From here on, changes to MTable reach the database.
  MTable.BeforeInsert = [this](TDataSet& D) { BlockInsert(D); };
  MTable.BeforeDelete = [this](TDataSet& D) { DeleteValue(D); };
  MTable.BeforePost = [this](TDataSet& D) { PostValue(D); };
  MTable.BeforeEdit = [this](TDataSet& D) { RememberValue(D); };
  UpdateGridEnabled();
}

// Replaces all values of the agreement with the defaults of its type, so anything entered before
// is lost. The delete must come first, or the old rows would remain beside the new ones.
void TGridParByAgr::WriteDefaults() {
  if (!TypeRef) return;
  // Sets the reference to the agreement's type before CurrentCode() is used in the insert below.
  TypeRef->LoadAgreementType();
  Variant k;
  TypeRef->GetAgreementKey(k);
  const QString key = SqlVarLiteral(k), area = SqlIntLiteral(TypeRef->AgrId);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false,
                {QStringLiteral("DELETE FROM AgrParValue"), QStringLiteral("WHERE AgrCode=") + key, QStringLiteral("AND Agr_Id=") + area + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO AgrParValue("), QStringLiteral("AgrCode,Agr_Id,ParName,ParComm,ParValue"), QStringLiteral(") SELECT"),
                 key + QLatin1Char(','), area + QLatin1Char(','), QStringLiteral("Name,Comm,DefValue"), QStringLiteral("FROM AgrParm"),
                 QStringLiteral("WHERE AgrTypeCode=") + SqlIntLiteral(TypeRef->CurrentCode())});
}

// Picks one row by its content. The old value is passed in because the field may already hold the
// new one: after 5 is edited to 7, the search must be for 5. If two rows have the same name,
// description and value 5, ctid, PostgreSQL's physical row address, with LIMIT 1 limits the change
// to one of them.
QString TGridParByAgr::RowCondition(const Variant& Value) const {
  Variant k;
  TypeRef->GetAgreementKey(k);
  // A NULL description or value is a value like any other here; one row of equal ones changes.
  return QStringLiteral("WHERE ctid=(SELECT ctid FROM AgrParValue WHERE AgrCode=") + SqlVarLiteral(k) + QStringLiteral(" AND Agr_Id=") +
         SqlIntLiteral(TypeRef->AgrId) + QStringLiteral(" AND ParName IS NOT DISTINCT FROM ") +
         TextLiteral(MTable.FieldByName(QStringLiteral("ParName"))) + QStringLiteral(" AND ParComm IS NOT DISTINCT FROM ") +
         TextLiteral(MTable.FieldByName(QStringLiteral("ParComm"))) + QStringLiteral(" AND ParValue IS NOT DISTINCT FROM ") +
         TextLiteral(Value) + QStringLiteral(" LIMIT 1)");
}

void TGridParByAgr::BlockInsert(TDataSet& DataSet) {
  (void)DataSet;
  // An insert started in the grid itself is dropped silently. New rows come only from the loader
  // or from the edit form.
  if (!EditChange && !FLoading) throw EAbort();
}

// Runs before the edit starts, while the field still holds the value that is in the database.
void TGridParByAgr::RememberValue(TDataSet& DataSet) { OldValue = DataSet.FieldByName(QStringLiteral("ParValue"))->Value(); }

// Runs before the memory row is posted, so an exception here stops the post and memory does not
// get ahead of the database.
void TGridParByAgr::PostValue(TDataSet& DataSet) {
  if (FLoading || !TypeRef) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TField* value = DataSet.FieldByName(QStringLiteral("ParValue"));
  if (DataSet.State() == dsEdit) {
    // RETURNING 1 gives a row only if something was updated. An empty result means that the row
    // was changed or removed elsewhere.
    RunQueryLines(&q, true, {QStringLiteral("UPDATE AgrParValue SET"), QStringLiteral("ParValue=") + TextLiteral(value), RowCondition(OldValue),
                             QStringLiteral("RETURNING 1")});
    const bool matched = !q.IsEmpty();
    q.Close();
    if (!matched)
      throw EAmbError(QStringLiteral("Значение параметра \"") + DataSet.FieldByName(QStringLiteral("ParName"))->AsString() +
                      QStringLiteral("\" не найдено в базе данных (его изменили или удалили на другом рабочем месте): изменение не сохранено. "
                                     "Обновите список параметров."));
    // The database now holds the new value, so a further search for this row must start from it.
    OldValue = value->Value();
  } else {
    Variant k;
    TypeRef->GetAgreementKey(k);
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO AgrParValue("), QStringLiteral("AgrCode,Agr_Id,ParName,ParComm,ParValue"), QStringLiteral(") VALUES ("),
                   SqlVarLiteral(k) + QLatin1Char(','), SqlIntLiteral(TypeRef->AgrId) + QLatin1Char(','),
                   TextLiteral(DataSet.FieldByName(QStringLiteral("ParName"))) + QLatin1Char(','),
                   TextLiteral(DataSet.FieldByName(QStringLiteral("ParComm"))) + QLatin1Char(','), TextLiteral(value), QStringLiteral(")")});
  }
  DoDataChanged();
}

// Deleting is allowed only through the edit form. The SQL runs first, and a row not found raises
// an error that keeps the memory row.
void TGridParByAgr::DeleteValue(TDataSet& DataSet) {
  if (!EditChange) throw EAbort();
  if (!TypeRef) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("DELETE FROM AgrParValue"), RowCondition(DataSet.FieldByName(QStringLiteral("ParValue"))->Value()), QStringLiteral("RETURNING 1")});
  const bool matched = !q.IsEmpty();
  q.Close();
  if (!matched)
    throw EAmbError(QStringLiteral("Значение параметра \"") + DataSet.FieldByName(QStringLiteral("ParName"))->AsString() +
                    QStringLiteral("\" не найдено в базе данных (его изменили или удалили на другом рабочем месте). Обновите список параметров."));
  DoDataChanged();
}

void TGridParByAgr::PrepareQuery() { LoadValues(); }

// The in-memory rows are this window's data: they are loaded by LoadValues, never reopened.
void TGridParByAgr::SetQueryActive(bool Active) { (void)Active; }

void TGridParByAgr::SetActions(const TActionSet& Set) {
  TActionSet set = Set;
  // Refreshing refills the values, so it is offered exactly when adding is.
  if (InActionSet(actAdd, set))
    set = set | MakeActionSet({actRefresh});
  else
    set = set & ~MakeActionSet({actRefresh});
  TGridTools::SetActions(set);
  const int mode = GetMasterMode();
  GridEdit = mode == 1 || mode == 2 || mode == 8;
  if (IAmbDBGrid* g = GetGridIntf()) g->SetAllowEdit(GridEdit);
}

// The form's editors are filled by hand from the current memory row. For adding, or with no rows,
// they start empty.
bool TGridParByAgr::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridTools::SetupEditForm(Action, Form);
  if (auto* f = qobject_cast<TFormAgrParValue*>(Form)) {
    const bool row = Action != actAdd && MTable.Active() && DataSetHasRecords(&MTable);
    auto text = [&](const char* Name) { return row ? MTable.FieldByName(QLatin1String(Name))->AsString() : QString(); };
    f->EParName->setText(text("ParName"));
    f->EParComm->setText(text("ParComm"));
    f->EParValue->setText(text("ParValue"));
  }
  return result;
}

// Applies the confirmed form to MTable, whose handlers do the SQL. It returns false even after a
// successful change, since by then the row has already been written.
bool TGridParByAgr::ShowEditForm(int Action, TAmbForm* Form) {
  auto* f = qobject_cast<TFormAgrParValue*>(Form);
  if (!f || !TGridTools::ShowEditForm(Action, Form)) return false;
  // Lets the insert and delete handlers through. The guard clears the flag on every way out,
  // including an exception from a post.
  EditChange = true;
  struct TReset {
    bool& B;
    ~TReset() { B = false; }
  } reset{EditChange};
  auto put = [&](const char* Name, QLineEdit* E, bool Always) {
    TField* field = MTable.FieldByName(QLatin1String(Name));
    if (!Always && field->ReadOnly()) return;
    // The lock is opened for this one write and then put back as it was, so the grid stays closed
    // for names and descriptions.
    const bool ro = field->ReadOnly();
    field->SetReadOnly(false);
    field->SetAsString(E->text());
    field->SetReadOnly(ro);
  };
  switch (Action) {
    case actAdd:
    // Copying differs from adding only in the texts that the form started with. Both append a new
    // row.
    case actCopy:
      MTable.Append();
      put("ParName", f->EParName, true);
      put("ParComm", f->EParComm, true);
      put("ParValue", f->EParValue, true);
      MTable.Post();
      break;
    // Only the value is written back, which matches what the UPDATE in PostValue stores.
    case actChange:
      MTable.Edit();
      put("ParValue", f->EParValue, true);
      MTable.Post();
      break;
    case actDelete:
      MTable.Delete();
      break;
    default:
      break;
  }
  return false;
}

// A cell still being edited is not yet in the database. Posting it runs PostValue, whose error
// reaches the caller.
void TGridParByAgr::PostPending() {
  if (MTable.Active() && (MTable.State() == dsEdit || MTable.State() == dsInsert)) MTable.Post();
}

bool TGridParByAgr::CanClose() {
  PostPending();
  return TGridTools::CanClose();
}

// The grid is enabled or disabled by whether rows exist, so this comes before others are told of
// the change.
void TGridParByAgr::DoDataChanged() {
  UpdateGridEnabled();
  TGridTools::DoDataChanged();
}

int TGridParByAgr::Execute() {
  // Defaults are written in mode 1 and once per window, because a second run would wipe the values
  // entered since the first.
  if (GetMasterMode() == 1 && !DefaultsFilled) {
    WriteDefaults();
    DefaultsFilled = true;
  }
  if (!ReopenPending) LoadValues();
  return TGridTools::Execute();
}

bool TGridParByAgr::Relocate() {
  BtnRefreshClick();
  return true;
}

void TGridParByAgr::BtnRefreshClick() {
  // Posted first, so that an unfinished edit is stored before the user is asked about refilling.
  // If the answer is no, that edit stays.
  PostPending();
  if (!TypeRef || !TypeRef->AskRefillParValues(QString())) return;
  // Without this LoadValues would see the same type again and keep the old rows.
  LastType = Variant();
  LoadValues();
  DoDataChanged();
}

// ---- TFormAgrParValue ----

TFormAgrParValue::TFormAgrParValue(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgrParValue"));
  DesignCaption = QStringLiteral("Значение параметра");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  auto edit = [main](const char* Name, int Length) {
    auto* e = new QLineEdit(main);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(Length);
    return e;
  };
  EParName = edit("EParName", 50);
  EParComm = edit("EParComm", 255);
  EParValue = edit("EParValue", 2000);
  int row = 0;
  // The label uses the row number as it is and the editor advances it afterwards, so both land on
  // the same row.
  for (const auto& [caption, editor] : {std::pair{"Название", EParName}, {"Описание", EParComm}, {"Значение", EParValue}}) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), main), row, 0);
    g->addWidget(editor, row++, 1);
  }
  g->setColumnStretch(1, 1);
  AddControl(main, 0);
  resize(420, 10);
  adjustSize();
}

// In mode 2 only the value stays open, in line with the actChange branch that writes ParValue
// alone.
void TFormAgrParValue::SetMode(int Value) {
  TChildFormAvto::SetMode(Value);
  EParName->setEnabled(Value != 2);
  EParComm->setEnabled(Value != 2);
}
