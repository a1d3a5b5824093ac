/*
 * Lists the posting templates kept in buhoperref for one direction and one pair of reference
 * tables, and edits a single rule in a small modal dialog. ShowLineTemplates fills the grid's
 * settings and runs it; opening the query builds a temporary table of head and rule rows, selects
 * from it and drops it. An action copies the current row into a rule record and hands it to the
 * dialog, which works on its own copy of the three codes and touches the rule only on OK. The mode
 * helpers at the top prepare a plain dialog for adding, changing, deleting, viewing or copying.
 */
#include "GridORSpr.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FieldControls.h"
#include "FormHbo.h"
#include "PostingGridRows.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Lives only while SetQueryActive opens the query: built before the select, dropped right after
// it.
const QString kTmp = QStringLiteral("tmp_ORSpr");

// A missing field and a NULL both read as 0. Head rows leave dref_id and op_code NULL, so those
// come back as 0 from here.
int IntOf(TDataSet* Ds, const char* Name) {
  const TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

// ==== mode routines ====

void SetFormControlsEnabled(QWidget* Form, bool Enabled) {
  // The search reaches nested children too. With Enabled true it also switches on controls that
  // were disabled earlier, so exceptions have to be set after this call.
  for (QWidget* w : Form->findChildren<QWidget*>())
    if (!qobject_cast<QLabel*>(w)) w->setEnabled(Enabled);
}

// A mode that is not in the table leaves the caption without a suffix. The title is set even when
// there is no ok button.
void ApplyEditModeCaption(QWidget* Form, int Mode, QAbstractButton* OkButton, const QString& Caption) {
  static const struct {
    int Mode;
    const char* Suffix;
  } suffixes[] = {{actAdd, " (Добавление)"}, {actChange, " (Изменение)"}, {actDelete, " (Удаление)"}, {actView, " (Просмотр)"}, {actCopy, " (Копирование)"}};
  QString title = Caption;
  for (const auto& s : suffixes)
    if (s.Mode == Mode) title += QString::fromUtf8(s.Suffix);
  Form->setWindowTitle(title);
  if (!OkButton) return;
  OkButton->setText(Mode == actDelete ? QStringLiteral("Удалить") : Mode == actView ? QStringLiteral("Выйти") : QStringLiteral("Сохранить"));
  OkButton->setEnabled(Mode != actView);
  OkButton->setVisible(Mode != actView);
}

// The order matters. In delete and view modes the first call disables the buttons with everything
// else; the cancel button is then switched back on, and ApplyEditModeCaption re-enables ok for
// delete, so that a deletion can be confirmed over read-only fields.
void ApplyEditMode(QWidget* Form, int Mode, QAbstractButton* OkButton, const QString& Caption, QAbstractButton* CancelButton) {
  const bool readOnly = Mode == actDelete || Mode == actView;
  SetFormControlsEnabled(Form, !readOnly);
  if (CancelButton) {
    CancelButton->setEnabled(true);
    CancelButton->setText(QStringLiteral("Выйти"));
  }
  ApplyEditModeCaption(Form, Mode, OkButton, Caption);
}

// ==== TFormORspr ====

TFormORspr::TFormORspr(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormORspr"));
  setWindowTitle(QStringLiteral("Проводка"));
  Values.SetRecName(QStringLiteral("ORspr"));
  // The editors below are tied to these names, and Prepare and okClick read and write them, so a
  // renamed field has to change in all these places.
  Values.DeclareFields(QStringList{QStringLiteral("dref_id INT"), QStringLiteral("ref_id INT"), QStringLiteral("code INT")});
  auto* box = new QVBoxLayout(this);
  // Label and Edit are references to the form's members, so a call also fills those pointers. The
  // line is returned so that a name control can be appended once the editor knows its reference.
  const auto row = [this, box](QLabel*& Label, TAmbFldRefLookup*& Edit, const char* LabelName, const char* Name, const char* Field) {
    auto* line = new QHBoxLayout;
    Label = new QLabel(this);
    Label->setObjectName(QLatin1String(LabelName));
    Label->setMinimumWidth(110);
    Edit = new TAmbFldRefLookup(this);
    Edit->setObjectName(QLatin1String(Name));
    Edit->SetFieldName(QLatin1String(Field));
    Edit->setFixedWidth(100);
    line->addWidget(Label);
    line->addWidget(Edit);
    box->addLayout(line);
    return line;
  };
  FRow1 = row(LSpr1, ESpr1, "LSpr1", "ESpr1", "dref_id");
  FRow2 = row(LSpr2, ESpr2, "LSpr2", "ESpr2", "ref_id");
  QHBoxLayout* l3 = row(Label1, EOper, "Label1", "EOper", "code");
  Label1->setText(QStringLiteral("Шаблон"));
  // The template reference is fixed, so this editor is set up at once. The other two wait for
  // Prepare, which receives their references.
  EOper->SetupForRef(BuhHboRef(), 100, Label1, true, 4);
  EOper->SetRecord(&Values);
  if (QWidget* name = EOper->DisplayControl()) l3->addWidget(name, 1);
  auto* buttons = new QHBoxLayout;
  ok = new QPushButton(QStringLiteral("Сохранить"), this);
  ok->setObjectName(QStringLiteral("ok"));
  BtnCancel = new QPushButton(QStringLiteral("Выход"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(BtnCancel);
  box->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  resize(520, 160);
}

TFormORspr::~TFormORspr() {
  // The editors are bound to Values, which goes before the base frees them.
  delete ESpr1;
  delete ESpr2;
  delete EOper;
  ESpr1 = ESpr2 = EOper = nullptr;
}

// Has to run before ShowModal: it loads Values from the rule and sets the mode okClick acts on.
// The rule remains the caller's and must outlive the dialog.
void TFormORspr::Prepare(int AMode, tORrec* ARule, TCustomRef* KindRef, TCustomRef* LineRef) {
  Mode = AMode;
  Rule = ARule;
  Values.FieldByName(QStringLiteral("dref_id"))->SetAsInteger(Rule->dref_id());
  Values.FieldByName(QStringLiteral("ref_id"))->SetAsInteger(Rule->ref_id());
  Values.FieldByName(QStringLiteral("code"))->SetAsInteger(Rule->code());
  ApplyEditMode(this, Mode, ok, QStringLiteral("Шаблон"), BtnCancel);
  const auto bind = [this](QLabel* Label, TAmbFldRefLookup* Edit, QHBoxLayout* Row, TCustomRef* Ref) {
    // Without a reference the row keeps its empty label and an editor not bound to Values.
    if (!Ref) return;
    Label->setText(Ref->GetCaption());
    Edit->SetupForRef(Ref, 100, Label, true, 4);
    Edit->SetRecord(&Values);
    if (QWidget* name = Edit->DisplayControl()) Row->addWidget(name, 1);
  };
  bind(LSpr1, ESpr1, FRow1, KindRef);
  bind(LSpr2, ESpr2, FRow2, LineRef);
  EOper->SetRecord(&Values);
  // Change edits only the template.
  if (Mode == actChange) {
    // Must follow ApplyEditMode, which enables these two again in change mode.
    ESpr1->setEnabled(false);
    ESpr2->setEnabled(false);
  }
}

// When adding, changing or copying, a failed check keeps the dialog open with the rule untouched.
// Both keys are set before StoreCode, so the template goes in under the keys just entered. Delete
// skips the check, since its fields are read-only.
void TFormORspr::okClick() {
  const bool edit = Mode == actAdd || Mode == actChange || Mode == actCopy;
  if (edit && !ValidateControlsInput(this)) return;
  if (edit) {
    Rule->set_dref_id(Values.FieldByName(QStringLiteral("dref_id"))->GetAsInteger());
    Rule->set_ref_id(Values.FieldByName(QStringLiteral("ref_id"))->GetAsInteger());
    Rule->StoreCode(Values.FieldByName(QStringLiteral("code"))->GetAsInteger());
  } else if (Mode == actDelete) {
    Rule->Delete();
  }
  SetModalResult(mrOk);
}

// After a confirmed edit Rule holds the entered keys and template, which the grid uses to find the
// row again.
bool ShowRuleDialog(int Mode, tORrec& Rule, TCustomRef* KindRef, TCustomRef* LineRef) {
  TFormORspr form;
  form.Prepare(Mode, &Rule, KindRef, LineRef);
  return form.ShowModal() == mrOk;
}

// ==== TGridORSpr ====

TGridORSpr::TGridORSpr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridORSpr"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  // The key arrays given to LocateKey follow this order. op_no is part of the key because a head
  // row and its rules share ref_id.
  KeyFields = QStringLiteral("op_no,ref_id,dref_id,op_code");
  SetVariantKey(true);
  if (BtnView) {
    BtnView->setText(QStringLiteral("Шаблон"));
    BtnView->setToolTip(QStringLiteral("Редакция шаблона операций"));
  }
  // The row being painted need not be the current one, so the data set is moved to it just for
  // reading op_no. A negative index means no record stands behind the painted row, and it is drawn
  // as an ordinary one.
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    TDataSet* ds = GetDataSet();
    bool head = false;
    if (ds && ds->Active()) {
      const int row = G->GridModel()->DataSetRow(Row);
      if (row >= 0) {
        TActiveRowScope scope(*ds, row);
        head = IntOf(ds, "op_no") == 0;
      }
    }
    DrawBoldRowCell(G, Col, Row, P, R, State, head);
  };
  CollectActions();
  resize(720, 420);
}

// The check for records comes first because IntOf would give 0 for a missing value, which would
// look like a head row.
bool TGridORSpr::IsHeadRow() {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() && HasRecords() && IntOf(ds, "op_no") == 0;
}

// On a head row shifrtext and name describe the tax or fee; on a rule row they describe the block
// type, and op_name is filled only there.
void TGridORSpr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Шифр;shifrtext;30") << QStringLiteral("Наименование;name;30") << QStringLiteral("Операция;op_name;30");
}

// A head row and its rules carry the same shifr and ref_id, so op_no puts the head (0) above the
// rules (1). For ref_id 5 with block types 2 and 3 the rows are (0,5), then (1,5,2) and (1,5,3) if
// their dshifr sort that way.
void TGridORSpr::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kTmp, QStringLiteral("ORDER BY shifr NULLS FIRST,ref_id,op_no,dshifr NULLS FIRST,dref_id")});
}

// Closing, or opening before LineRef is set, goes straight to the base. Otherwise the temporary
// table is filled first; work takes the database name of qSelect because a temporary table is
// visible only within its own session.
void TGridORSpr::SetQueryActive(bool Active) {
  if (!Active || !LineRef) {
    TGridTools::SetQueryActive(Active);
    return;
  }
  TAmbQuery work;
  work.SetDatabaseName(qSelect->DatabaseName());
  // Errors are swallowed here so that a failed drop cannot replace the exception being rethrown
  // below.
  const auto drop = [&work] {
    try {
      work.Close();
      RunQueryLines(&work, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTmp});
    } catch (...) {
    }
  };
  const QString t = LineRef->GetTableName();
  const QString code = LineRef->FieldName(RefRoleCode);
  const QString path = LineRef->FieldName(RefRolePath);
  const QString shifr = LineRef->FieldName(RefRoleShifr);
  const QString name = LineRef->FieldName(RefRoleName);
  // A reference without groups has no path: the code alone sorts and shows.
  const QString full = (path.isEmpty() ? QString() : QStringLiteral("COALESCE(r.") + path + QStringLiteral(",'')||")) + QStringLiteral("COALESCE(r.") + shifr +
                       QStringLiteral(",'')");
  try {
    // Rules come first, without those whose template is 0, so a tax or fee with no template gets
    // no head row. Heads are then derived as the distinct ref_id of the rules, and only afterwards
    // is shifr set, so that both kinds of row receive it. The last update is limited to op_no=0 to
    // keep the block type's text on the rules. The left() calls cut texts to the column widths.
    RunQueryLines(&work, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + kTmp +
                       QStringLiteral(" (op_no SMALLINT NULL,ref_id INT NULL,shifr VARCHAR(100) NULL,dref_id INT NULL,dshifr VARCHAR(8) NULL,"
                                      "shifrtext VARCHAR(100) NULL,name VARCHAR(70) NULL,op_code INT NULL,op_name VARCHAR(70) NULL);"),
                   QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(op_no,ref_id,dref_id,op_code) SELECT 1,ref_id,dref_id,code FROM buhoperref"),
                   QStringLiteral("WHERE flgdir=") + SqlIntLiteral(Direction) + QStringLiteral(" AND table_id=") + SqlStrLiteral(Kind.toLower()) +
                       QStringLiteral(" AND dtable_id=") + SqlStrLiteral(DKind.toLower()) + QStringLiteral(" AND COALESCE(code,0)<>0;"),
                   QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET dshifr=left(r.shifr,8),shifrtext=r.shifr,name=left(r.name,70)"),
                   QStringLiteral("FROM reference r WHERE t.dref_id=r.code;"),
                   QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET op_name=left(o.name,70) FROM buhhoper o WHERE t.op_code=o.code;"),
                   QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(op_no,ref_id) SELECT DISTINCT 0,ref_id FROM ") + kTmp + QLatin1Char(';'),
                   QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET shifr=left(") + full + QStringLiteral(",100) FROM ") + t +
                       QStringLiteral(" r WHERE t.ref_id=r.") + code + QLatin1Char(';'),
                   QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET shifrtext=left(") + full + QStringLiteral(",100),name=left(r.") + name +
                       QStringLiteral(",70) FROM ") + t + QStringLiteral(" r WHERE t.op_no=0 AND t.ref_id=r.") + code + QLatin1Char(';')});
    TGridTools::SetQueryActive(true);
  } catch (...) {
    drop();
    throw;
  }
  drop();
}

// A head row has no rule behind it, so only adding stays possible there. The base runs first
// because it may change Action itself.
void TGridORSpr::DoBeforeAction(int& Action) {
  TGridTools::DoBeforeAction(Action);
  if ((Action == actChange || Action == actDelete || Action == actView || Action == actCopy) && IsHeadRow()) Action = actNone;
}

// View opens the operation template itself; the other actions open the rule dialog. False means
// nothing was confirmed.
bool TGridORSpr::RunActionAndLocate(int Action) {
  if (Action == actView) {
    TDataSet* ds = GetDataSet();
    if (!ds || !ds->Active() || !HasRecords()) return false;
    int code = IntOf(ds, "op_code");
    // Taken before the editor opens, so the grid returns to the rule the user started from.
    const Variant key = Variant::Array({Variant(1), Variant(IntOf(ds, "ref_id")), Variant(IntOf(ds, "dref_id")), Variant(code)});
    if (!EditOperationTemplate(2, code)) return false;
    LocateKey(key);
    return true;
  }
  TDataSet* ds = GetDataSet();
  const bool row = ds && ds->Active() && HasRecords();
  FRule.ClearValues();
  // Adding, or having no current row, starts from zero codes; copying starts from the current
  // row's. The direction and the two table ids come from the grid, so a new rule belongs to the
  // list on screen.
  FRule.set_code(Action == actAdd || !row ? 0 : IntOf(ds, "op_code"));
  FRule.set_ref_id(Action == actAdd || !row ? 0 : IntOf(ds, "ref_id"));
  FRule.set_dref_id(Action == actAdd || !row ? 0 : IntOf(ds, "dref_id"));
  FRule.set_account(QString());
  FRule.set_flgdir(Direction);
  FRule.set_table_id(Kind);
  FRule.set_dtable_id(DKind);
  if (!ShowRuleDialog(Action, FRule, KindRef, LineRef)) return false;
  if (Action != actDelete)
    LocateKey(Variant::Array({Variant(1), Variant(FRule.ref_id()), Variant(FRule.dref_id()), Variant(FRule.code())}));
  return true;
}

bool TGridORSpr::ExecuteAction(int Action) {
  if (Action == actView) return ExecuteRecordAction(Action);
  return TGridTools::ExecuteAction(Action);
}

// The settings must be in place before Execute, because the query text is made from them. The
// references stay owned by the caller.
void ShowLineTemplates(const QString& Caption, int Direction, const QString& TableId, TCustomRef* LineRef, TCustomRef* KindRef,
                       const QString& DTableId) {
  TGridORSpr grid;
  grid.setWindowTitle(Caption);
  grid.Direction = Direction;
  grid.Kind = TableId;
  grid.DKind = DTableId;
  grid.KindRef = KindRef;
  grid.LineRef = LineRef;
  grid.Execute();
}
