/*
 * Edits one OfCard object and, in a second window, a group of such objects. The constructor lays
 * out the editors and ties the lookups to references the window owns; BindControls then fills
 * default dates and adapts the car page to the record. ValidateRecord queries the table for
 * duplicates before a save, and SaveRecord turns a deletion into a switch of the del field. The
 * group window replaces the duplicate check of its base class with a query of its own, which
 * depends on the code having been copied to shifr beforehand.
 */
#include "FormOfc.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "Employee.h"
#include "FldEdit.h"
#include "OfcRef.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "Subdivision.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Takes two grid cells, the label in Col and the editor in Col + 1, so a second pair in the same
// row starts at column 2. The label is also handed to the editor, from where the constructor
// fetches it again for SetupForRef.
template <class E>
E* Put(QWidget* Owner, QGridLayout* G, int Row, int Col, E* Editor, const QString& Caption, const char* Name, const char* Field) {
  auto* label = new QLabel(Caption, Owner);
  Editor->setObjectName(QLatin1String(Name));
  Editor->SetFieldName(QLatin1String(Field));
  Editor->SetLabelControl(label);
  G->addWidget(label, Row, Col);
  G->addWidget(Editor, Row, Col + 1);
  return Editor;
}

// The name of the chosen entry appears in a label across columns 2 to 4, so a lookup fills its
// whole row. That label is named after the editor: EReg gets "ERegName".
TAmbFldRefLookup* PutLookup(QWidget* Owner, QGridLayout* G, int Row, const QString& Caption, const char* Name, const char* Field) {
  auto* edit = Put(Owner, G, Row, 0, new TAmbFldRefLookup(Owner), Caption, Name, Field);
  edit->setFixedWidth(110);
  auto* display = new TAmbLabel(Owner);
  display->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(200);
  edit->SetDisplayControl(display);
  G->addWidget(display, Row, 2, 1, 3);
  return edit;
}

// A missing record and a missing field both give null, which IntOf turns into 0 and Literal into
// NULL.
TFldRec* Field(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }

int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Field(Rec, Name);
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// NULL fits the IS [NOT] DISTINCT FROM conditions below; behind a plain = it matches no row.
QString Literal(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Field(Rec, Name);
  return f ? f->SqlLiteral() : QStringLiteral("NULL");
}

}  // namespace

TFormOfc::TFormOfc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormOfc"));
  DesignCaption = QStringLiteral("Основное средство");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(main);
  v->setContentsMargins(4, 4, 4, 4);
  Pages = new TAmbPageControl(main);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgOfc = Pages->AddPage(QStringLiteral("Осн.средство"), QStringLiteral("PgOfc"));
  auto* g = new QGridLayout(PgOfc);
  EShifr = Put(PgOfc, g, 0, 0, new TFldEdit(PgOfc), QStringLiteral("Инв.№"), "EShifr", "shifr");
  EShifr->Required = true;
  EName = Put(PgOfc, g, 1, 0, new TFldEdit(PgOfc), QStringLiteral("Наименование"), "EName", "name");
  // Put has already placed the editor in one cell; it is taken out first so that the layout holds
  // it once, now across four columns.
  g->removeWidget(EName);
  g->addWidget(EName, 1, 1, 1, 4);
  EBegDate = Put(PgOfc, g, 2, 0, new TDateEdit(PgOfc), QStringLiteral("Дата покупки"), "EBegDate", "begdate");
  EBegDate->Required = true;
  ECodeEmp = PutLookup(PgOfc, g, 3, QStringLiteral("Мат.отв.лицо"), "ECodeEmp", "CodeEmp");
  ESbdCode = PutLookup(PgOfc, g, 4, QStringLiteral("Подразделение"), "ESbdCode", "SbdCode");
  GPassport = new QGroupBox(QStringLiteral(" Тех.паспорт "), PgOfc);
  GPassport->setObjectName(QStringLiteral("GPassport"));
  auto* pg = new QGridLayout(GPassport);
  ETpNum = Put(GPassport, pg, 0, 0, new TFldEdit(GPassport), QStringLiteral("Номер"), "ETpNum", "tpnum");
  ETpSer = Put(GPassport, pg, 0, 2, new TFldEdit(GPassport), QStringLiteral("Серия"), "ETpSer", "tpser");
  EMnfDate = Put(GPassport, pg, 1, 0, new TDateEdit(GPassport), QStringLiteral("Дата вып."), "EMnfDate", "mnfdate");
  g->addWidget(GPassport, 5, 0, 1, 5);
  g->setRowStretch(6, 1);
  g->setColumnStretch(4, 1);

  PgAvto = Pages->AddPage(QStringLiteral("Автомобиль"), QStringLiteral("PgAvto"));
  auto* a = new QGridLayout(PgAvto);
  EGosNum = Put(PgAvto, a, 0, 0, new TFldEdit(PgAvto), QStringLiteral("Гос.№"), "EGosNum", "gosnum");
  EAvType = PutLookup(PgAvto, a, 1, QStringLiteral("Марка"), "EAvType", "AvType");
  EAvGrp = PutLookup(PgAvto, a, 2, QStringLiteral("Экспл.группа"), "EAvGrp", "AvGrp");
  GMove = new QGroupBox(QStringLiteral(" Кап.ремонт (покупка) "), PgAvto);
  GMove->setObjectName(QStringLiteral("GMove"));
  auto* mg = new QGridLayout(GMove);
  EMvDate = Put(GMove, mg, 0, 0, new TDateEdit(GMove), QStringLiteral("Дата"), "EMvDate", "mvdate");
  EMoveCnt = Put(GMove, mg, 1, 0, new TFldEdit(GMove), QStringLiteral("Нач.пробег"), "EMoveCnt", "movecnt");
  GSpeed = new QGroupBox(QStringLiteral(" Спидометр "), PgAvto);
  GSpeed->setObjectName(QStringLiteral("GSpeed"));
  auto* sg = new QGridLayout(GSpeed);
  ESpDate = Put(GSpeed, sg, 0, 0, new TDateEdit(GSpeed), QStringLiteral("Дата"), "ESpDate", "spdate");
  ESpdCnt = Put(GSpeed, sg, 1, 0, new TFldEdit(GSpeed), QStringLiteral("Показания"), "ESpdCnt", "spdcnt");
  a->addWidget(GMove, 3, 0, 1, 2);
  a->addWidget(GSpeed, 3, 2, 1, 3);
  a->setRowStretch(4, 1);
  a->setColumnStretch(4, 1);
  v->addWidget(Pages, 1);

  auto* below = new QWidget(main);
  auto* bg = new QGridLayout(below);
  bg->setContentsMargins(0, 0, 0, 0);
  EReg = PutLookup(below, bg, 0, QStringLiteral("ЦОУ"), "EReg", "Reg");
  // The centre is shown but cannot be changed here.
  EReg->setEnabled(false);
  bg->setColumnStretch(4, 1);
  v->addWidget(below);
  AddControl(main, 1);

  // Comes after the layout because it passes on the width and the label that PutLookup has set.
  ECodeEmp->SetupForRef(FOwnRefs.Ref(kEmployeeRef), ECodeEmp->width(), ECodeEmp->LabelControl(), true, 4);
  ESbdCode->SetupForRef(FOwnRefs.Ref(kSubdivisionRef), ESbdCode->width(), ESbdCode->LabelControl(), true, 4);
  EAvType->SetupForRef(FOwnRefs.Ref(kAvTypeRef), EAvType->width(), EAvType->LabelControl(), true, 4);
  EAvGrp->SetupForRef(FOwnRefs.Ref(kAvGroupRef), EAvGrp->width(), EAvGrp->LabelControl(), true, 4);
  // Unlike the four above, this reference is optional: when Find gives none, EReg stays unbound.
  if (TCustomRef* cou = FOwnRefs.Find(kCouRef)) EReg->SetupForRef(cou, EReg->width(), EReg->LabelControl(), true, 4);
  resize(620, 380);
}

TFormOfc::~TFormOfc() {
  // The lookups are child widgets and outlive FOwnRefs, which goes before the base class deletes
  // them, so each has to drop its reference here. A new lookup bound to FOwnRefs belongs in this
  // list.
  for (TAmbFldRefLookup* e : {ECodeEmp, ESbdCode, EAvType, EAvGrp, EReg}) e->SetRef(nullptr);
}

// Type 2 is a car; an empty or missing OfType reads as 0 and so is none. The cast only serves to
// call GetRecord from a const method.
bool TFormOfc::IsCar() const { return IntOf(const_cast<TFormOfc*>(this)->GetRecord(), "OfType") == 2; }

void TFormOfc::BindControls() {
  TFldsRec* rec = GetRecord();
  // A new object is bought today, its car data dated today.
  if (rec && ModeIn(Mode, {actAdd, actCopy}))
    for (const char* name : {"begdate", "mvdate", "spdate"})
      if (TFldRec* f = Field(rec, name); f && f->IsNull()) f->SetAsDateTime(TDateTime::Today());
  TChildFormAvto::BindControls();
  const bool car = IsCar();
  // Set for both outcomes, so binding a record of the other kind shows or hides the page again.
  Pages->setTabVisible(Pages->indexOf(PgAvto), car);
  // The make and the group are asked of cars only.
  EAvType->Required = car;
  EAvGrp->Required = car;
}

void TFormOfc::FormShow() {
  TChildFormAvto::FormShow();
  // Deleting a row already marked as deleted restores it, see SaveRecord, so the button says so.
  if (Mode == actDelete && IntOf(GetRecord(), "del") != 0) BtnOk->setText(QStringLiteral("Восстановить"));
  if (IsEditMode(Mode)) {
    Pages->setCurrentWidget(PgOfc);
    EShifr->setFocus();
  }
}

// Where is joined to the key condition with AND, so an OR in it needs its own brackets. The query
// runs in the database of the record's table, or in the current one for a record of another kind.
// IS DISTINCT FROM matters for a new row: its key is NULL, and a plain <> would then exclude every
// row instead of none.
bool TFormOfc::OtherRowExists(const QString& Where) {
  TFldsRec* rec = GetRecord();
  auto* table = dynamic_cast<TTableRec*>(rec);
  TAmbQuery q;
  q.SetDatabaseName(table ? table->DatabaseName() : CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM OfCard"), QStringLiteral("WHERE ") + Where,
                           QStringLiteral("AND keyOfc IS DISTINCT FROM ") + Literal(rec, "keyOfc")});
  const bool found = !q.IsEmpty() && q.Fields(0)->AsInteger() > 0;
  q.Close();
  return found;
}

bool TFormOfc::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!ModeIn(Mode, {actAdd, actChange, actCopy})) return true;
  TFldsRec* rec = GetRecord();
  if (!rec) return true;
  // Duplicates are sought among rows of the same deletion state, so a deleted object does not
  // block its number for a live one.
  const QString del = QStringLiteral("COALESCE(del,0)=") + SqlIntLiteral(IntOf(rec, "del"));
  // The number may repeat in another group. Objects with a NULL path are compared with each other,
  // which a plain = would not do.
  if (OtherRowExists(QStringLiteral("path IS NOT DISTINCT FROM ") + Literal(rec, "path") + QStringLiteral(" AND ") + del +
                     QStringLiteral(" AND shifr=") + Literal(rec, "shifr"))) {
    ShowMessage(QStringLiteral("Уже есть такой инв.№"));
    Pages->setCurrentWidget(PgOfc);
    EShifr->setFocus();
    return false;
  }
  // A car without a state number yet repeats nobody's.
  const TFldRec* gos = Field(rec, "gosnum");
  // No path here: a state number must not repeat in any group. Trimming only decides whether there
  // is a number; the query compares the value as entered.
  if (IsCar() && gos && !gos->GetAsString().trimmed().isEmpty() &&
      OtherRowExists(del + QStringLiteral(" AND gosnum=") + gos->SqlLiteral())) {
    ShowMessage(QStringLiteral("Уже есть такой гос.№"));
    Pages->setCurrentWidget(PgAvto);
    EGosNum->setFocus();
    return false;
  }
  return true;
}

bool TFormOfc::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // Adding, changing and the other modes are left to the base class.
  if (SaveMode != actDelete) return TChildFormAvto::SaveRecord(SaveMode, Rec);
  // Deleting marks the row or restores it; the row stays.
  TFldRec* del = Field(Rec, "del");
  if (!del) return false;
  // An empty or zero mark becomes 1 and anything else 0, so the same command deletes and restores.
  del->SetAsInteger(del->IsNull() || del->GetAsInteger() == 0 ? 1 : 0);
  const bool written = UpdateRecord(Rec);
  // The lock is given up only after a successful write; on failure the record stays locked and the
  // caller gets false.
  if (written) UnlockRecord(Rec);
  return written;
}

// ---- TFormOfcGrp ----

TFormOfcGrp::TFormOfcGrp(QWidget* Parent) : TFormRef(Parent) { setObjectName(QStringLiteral("FormOfcGrp")); }

// The caption is set after the base class call, so that this text is the one that stays.
void TFormOfcGrp::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  lShifr->setText(QStringLiteral("Шифр группы"));
}

void TFormOfcGrp::SetupGroupFlag() { eFlgGrp->setVisible(false); }

// A code equal to the opening one, ignoring case, passes without a query, so changing other fields
// of a group raises no complaint. Otherwise another row with the same path, deletion state and
// shifr counts as a duplicate. The table comes from the reference, and an empty NULL key of a new
// row excludes nothing.
bool TFormOfcGrp::HasDuplicate() {
  TFldsRec* rec = GetRecord();
  TCustomRef* ref = Ref();
  if (!rec || !ref) return false;
  const TFldRec* code = rec->FindField(ref->FieldName(RefRoleShifr));
  if (code && code->GetAsString().compare(OpeningCode(), Qt::CaseInsensitive) == 0) return false;
  auto* table = dynamic_cast<TTableRec*>(rec);
  TAmbQuery q;
  q.SetDatabaseName(table ? table->DatabaseName() : CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM ") + ref->GetTableName(),
                           QStringLiteral("WHERE path IS NOT DISTINCT FROM ") + Literal(rec, "path"),
                           QStringLiteral("AND COALESCE(del,0)=") + SqlIntLiteral(IntOf(rec, "del")),
                           QStringLiteral("AND shifr=") + Literal(rec, "shifr"),
                           QStringLiteral("AND keyofc IS DISTINCT FROM ") + Literal(rec, "keyOfc")});
  const bool found = !q.IsEmpty() && q.Fields(0)->AsInteger() > 0;
  q.Close();
  return found;
}

// The reference may keep its code in a column other than shifr. HasDuplicate compares shifr, so
// the copy is made before the base class validates; with the code already in shifr there is
// nothing to copy.
bool TFormOfcGrp::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  TCustomRef* ref = Ref();
  // A car group's code stands in both columns.
  if (rec && ref && IsEditMode(Mode)) {
    const QString column = ref->FieldName(RefRoleShifr);
    if (column.compare(QLatin1String("shifr"), Qt::CaseInsensitive) != 0)
      if (TFldRec* from = rec->FindField(column))
        if (TFldRec* to = Field(rec, "shifr")) to->SetAsString(from->GetAsString());
  }
  return TFormRef::ValidateRecord();
}
