/*
 * Builds the window in which agreement types are edited, copied, browsed and picked: a panel with
 * the correspondent kind above three pages. The kind shown by the radio buttons goes to the record
 * while editing and to the shared reference as its filter while browsing, and the parameter tree
 * follows it in both cases. A copy runs through two methods: SetModeAndRecord remembers the source
 * key and clears the record's own, then AfterSave passes the old and the new key to
 * CopyTypeContents. KindLocked decides both whether the kind may change and whether the type may
 * be deleted.
 */
#include "CustomFormAgrType.h"

#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomAgrTypeRC.h"
#include "DefParForm.h"
#include "FldRec.h"
#include "GridMaket.h"
#include "GridTypePar.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TCustomFormAgrType::TCustomFormAgrType(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("CustomFormAgrType"));
  pOther = new QWidget(this);
  pOther->setObjectName(QStringLiteral("pOther"));
  auto* ol = new QHBoxLayout(pOther);
  ol->setContentsMargins(4, 0, 4, 0);
  rgCorr = new QGroupBox(QStringLiteral(" Корреспондент "), pOther);
  rgCorr->setObjectName(QStringLiteral("rgCorr"));
  auto* rl = new QHBoxLayout(rgCorr);
  rbFirm = new QRadioButton(QStringLiteral("Юридическое лицо"), rgCorr);
  rbFirm->setObjectName(QStringLiteral("rbFirm"));
  rbFlat = new QRadioButton(QStringLiteral("Физическое лицо"), rgCorr);
  rbFlat->setObjectName(QStringLiteral("rbFlat"));
  rl->addWidget(rbFirm);
  rl->addWidget(rbFlat);
  rgCorrGroup = new QButtonGroup(this);
  // The ids 0 and 1 are not the stored kinds 1 and 2; ShownKind makes the kind from the checked
  // button, not from the id.
  rgCorrGroup->addButton(rbFirm, 0);
  rgCorrGroup->addButton(rbFlat, 1);
  ol->addWidget(rgCorr);
  ol->addWidget(new QLabel(QStringLiteral("Шаблон по умолчанию:"), pOther));
  lDefMkt = new QLabel(pOther);
  lDefMkt->setObjectName(QStringLiteral("lDefMkt"));
  ol->addWidget(lDefMkt, 1);
  AddControl(pOther);
  // idClicked comes from a user's click and not from setChecked, so BindControls can set the
  // buttons without writing to the record or refreshing pages.
  connect(rgCorrGroup, &QButtonGroup::idClicked, this, [this] { KindClicked(); });

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The pages must be added in the order of TPage, because those values serve as page indexes in
  // the rest of the class.
  Pages->AddPage(QStringLiteral("Параметры типа"), QStringLiteral("PgTypeParams"));
  Pages->AddPage(QStringLiteral("Шаблоны текста"), QStringLiteral("PgTemplates"));
  Pages->AddPage(QStringLiteral("Основные параметры"), QStringLiteral("PgMainParams"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // The templates are read with the window, so that their names are there for the default one.
  GetAutoOpenPages() << pgTemplates;
  resize(760, 560);
}

// Null when no reference is set or when it is of another class, so callers that use its members
// test the result first.
TCustomAgrTypeRC* TCustomFormAgrType::TypeRef() const { return dynamic_cast<TCustomAgrTypeRC*>(Ref()); }

// With neither button checked the answer is 1, the same default BindControls uses.
int TCustomFormAgrType::ShownKind() const { return rbFlat->isChecked() ? 2 : 1; }

void TCustomFormAgrType::SetRef(TCustomRef* R) {
  TFormRef::SetRef(R);
  if (R) setWindowTitle(R->GetCaption());
}

void TCustomFormAgrType::SetModeAndRecord(int NewMode, TFldsRec* Rec) {
  // A copy starts from its source's row: its key is remembered and the new row gets its own.
  if (NewMode == actCopy && Rec) {
    // The key has to be read before the loop below clears it. Copying type 12 leaves CopySource at
    // 12 and the record without a key; if the saved row gets key 31, AfterSave copies the contents
    // of 12 to 31.
    CopySource = FieldIntOf(Rec, QStringLiteral("KeyAgrType"));
    for (const char* key : {"KeyAgrType", "AgrType_id"})
      if (TFldRec* f = Rec->FindField(QLatin1String(key))) f->Clear();
  }
  TFormRef::SetModeAndRecord(NewMode, Rec);
}

void TCustomFormAgrType::BindControls() {
  TFormRef::BindControls();
  TCustomAgrTypeRC* ref = TypeRef();
  // Claims and suits are always of legal entities.
  pOther->setVisible(ref && !ref->TypeByKind && ref->AgrId != 3 && ref->AgrId != 4);
  // Any stored kind other than 2 is shown as a legal entity, and so is a window without a record.
  const int kind = GetRecord() ? FieldIntOf(GetRecord(), QStringLiteral("Kind")) : 1;
  (kind == 2 ? rbFlat : rbFirm)->setChecked(true);
  // Code 0 stands for no default template and leaves the label empty.
  const int mkt = GetRecord() ? FieldIntOf(GetRecord(), QStringLiteral("DefMktCode")) : 0;
  lDefMkt->setText(mkt ? TextTemplateName(mkt) : QString());
}

bool TCustomFormAgrType::KindLocked() {
  TCustomAgrTypeRC* ref = TypeRef();
  // A type with no key yet, new or being copied, cannot be referred to by anything, so its kind is
  // free and no query is run.
  if (!ref || !GetRecord() || FieldIntOf(GetRecord(), QStringLiteral("KeyAgrType")) == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(ref->GetDatabaseName());
  const QString code = SqlIntLiteral(FieldIntOf(GetRecord(), QStringLiteral("KeyAgrType")));
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM AgrMaket WHERE AgrTypeCode=") + code});
  // COUNT without GROUP BY returns exactly one row even when nothing matches, so the field can be
  // read without testing for an empty result.
  const bool templates = q.Fields(0)->AsInteger() != 0;
  q.Close();
  // The documents are counted by the area's own class, and only when no template has already
  // settled the answer.
  return templates || ref->GetDocumentCount() != 0;
}

void TCustomFormAgrType::ApplyModeToControls() {
  TFormRef::ApplyModeToControls();
  const bool browse = Mode == actSelect || Mode == ModeTypeParams;
  const bool edit = ModeIn(Mode, {actAdd, actChange, actCopy});
  // The base disables the panel outside editing; browsing switches the kind shown through it.
  if (browse) pOther->setEnabled(true);
  // KindLocked queries the database, so it stands last and is reached only in the editing modes.
  // In a plain view both parts are false and the group stays disabled.
  rgCorr->setEnabled(browse || (edit && !KindLocked()));
  if (Mode == ModeTypeParams) BtnOk->setVisible(false);
}

void TCustomFormAgrType::GetOkCaption(QString& Text) {
  TFormRef::GetOkCaption(Text);
  if (Mode == actSelect) Text = QStringLiteral("Выбрать");
}

void TCustomFormAgrType::GetCancelCaption(QString& Text) {
  TFormRef::GetCancelCaption(Text);
  if (Mode == ModeTypeParams) Text = QStringLiteral("Выход");
}

// Browsing changes no record: the kind becomes the filter of the reference, and the two pages that
// depend on it are marked for rereading. In the other modes the kind is written to the record at
// once.
void TCustomFormAgrType::KindClicked() {
  TCustomAgrTypeRC* ref = TypeRef();
  if (Mode == actSelect || Mode == ModeTypeParams) {
    if (ref) ref->SetCorrespondentKind(ShownKind());
    for (int p : {pgTypeParams, pgTemplates}) SetPageRefreshNeeded(p, true);
  } else if (GetRecord()) {
    SetFieldOf(GetRecord(), QStringLiteral("Kind"), Variant(std::int64_t(ShownKind())));
  }
  // The cast gives null while the tree's page has no form yet; OpenPageForm passes the kind when
  // that page is opened.
  if (auto* tree = qobject_cast<TDefParForm*>(GetPageForm(pgMainParams))) tree->SetKind(ShownKind());
}

bool TCustomFormAgrType::CheckBeforeSave() {
  if (!TFormRef::CheckBeforeSave()) return false;
  // The kind is written again here because a new type may be saved without a click on the buttons;
  // it then gets the 1 shown by default. Where the panel is hidden the buttons are not the user's
  // choice, and the record keeps its Kind.
  if (GetRecord() && pOther->isVisible()) SetFieldOf(GetRecord(), QStringLiteral("Kind"), Variant(std::int64_t(ShownKind())));
  return true;
}

bool TCustomFormAgrType::DeleteRecord(TFldsRec* Rec) {
  // The same test as for the kind: a type with templates or documents is refused with a message,
  // and the base deletion is not reached.
  if (KindLocked()) {
    ShowMessage(QStringLiteral("Удаление невозможно.\r\nНеобходимо сначала удалить все шаблоны и документы этого типа."));
    return false;
  }
  return TFormRef::DeleteRecord(Rec);
}

// New parameter keys continue from the table's maximum: with a maximum of 40, source keys 7, 9 and
// 12 become 41, 42 and 43. Templates are copied one by one because the key the database gives each
// new row is needed at once, to attach the copied ParRefs rows to it. A source without parameters
// or templates simply adds nothing.
void TCustomFormAgrType::CopyTypeContents(const QString& DatabaseName, int From, int To) {
  // A DO block takes no bound parameters, so both keys are written into its text as integer
  // literals.
  const QString from = SqlIntLiteral(From), to = SqlIntLiteral(To);
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  // One statement, so one transaction: a failure leaves no half-copied type.
  RunQueryLines(&q, false,
                {QStringLiteral("DO $$ DECLARE r RECORD; k INTEGER; BEGIN"),
                 // Parameter keys are MAX + 1 of the table; the lock keeps two copies apart.
                 QStringLiteral(" LOCK TABLE AgrParm IN EXCLUSIVE MODE;"),
                 QStringLiteral(" INSERT INTO AgrParm (KeyPar, AgrTypeCode, Name, Comm, DefValue)"
                                " SELECT (SELECT COALESCE(MAX(KeyPar),0) FROM AgrParm) + row_number() OVER (ORDER BY KeyPar), ") +
                     to + QStringLiteral(", Name, Comm, DefValue FROM AgrParm WHERE AgrTypeCode=") + from + QLatin1Char(';'),
                 QStringLiteral(" FOR r IN SELECT KeyMkt, Name, Maket FROM AgrMaket WHERE AgrTypeCode=") + from +
                     QStringLiteral(" ORDER BY KeyMkt LOOP"),
                 QStringLiteral("  INSERT INTO AgrMaket (AgrTypeCode, Name, Maket) VALUES (") + to +
                     QStringLiteral(", r.Name, r.Maket) RETURNING KeyMkt INTO k;"),
                 QStringLiteral("  INSERT INTO ParRefs (MktCode, ParName) SELECT k, ParName FROM ParRefs WHERE MktCode=r.KeyMkt;"),
                 QStringLiteral(" END LOOP;"), QStringLiteral("END $$;")});
}

void TCustomFormAgrType::AfterSave(int SaveMode, TFldsRec* Rec) {
  TFormRef::AfterSave(SaveMode, Rec);
  // A chosen type makes the selection show types of its kind.
  if (SaveMode == actSelect && Rec && TypeRef()) TypeRef()->SetCorrespondentKind(FieldIntOf(Rec, QStringLiteral("Kind")) == 2 ? 2 : 1);
  // Only a copy with a remembered source goes on. Rec must already hold the key of the new row, as
  // it is the target of the copying.
  if (SaveMode != actCopy || CopySource == 0 || !Rec) return;
  CopyTypeContents(TypeRef() ? TypeRef()->GetDatabaseName() : QString(), CopySource, FieldIntOf(Rec, QStringLiteral("KeyAgrType")));
}

TFormClass TCustomFormAgrType::GetPageFormClass(int Index) {
  switch (Index) {
    case pgTypeParams: return TFormClass::Of<TGridTypePar>();
    case pgTemplates: return TFormClass::Of<TGridMaket>();
    case pgMainParams: return TFormClass::Of<TDefParForm>();
    default: return TFormClass();
  }
}

void TCustomFormAgrType::InitPageForm(TAmbForm* Form, int Index) {
  TFormRef::InitPageForm(Form, Index);
  // The form is recognised by its class, and a cast that does not match gives null, so one of
  // these branches at most applies to a form.
  if (auto* params = qobject_cast<TGridTypePar*>(Form)) params->SetTypeRef(TypeRef());
  if (auto* templates = qobject_cast<TGridMaket*>(Form)) templates->SetTypeRef(TypeRef());
  if (auto* tree = qobject_cast<TDefParForm*>(Form)) {
    // Makes the tree also list parameters of negative kind, which GridBuild otherwise leaves out.
    tree->WithTypeParams = true;
    tree->SetTypeRef(TypeRef());
  }
}

void TCustomFormAgrType::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // The tree depends on the kind and not on a record, so it bypasses the base opening and its
  // modes.
  if (auto* tree = qobject_cast<TDefParForm*>(Form)) {
    tree->SetKind(ShownKind());
    return;
  }
  // Pages are edited in the modes that edit the type, and in the two browsing modes.
  const bool editable = ModeIn(PageMode, {actAdd, actChange, actSelect, actCopy}) || PageMode == ModeTypeParams;
  // The window's modes are reduced to two for the pages: actCopy, for example, opens a page with
  // actChange, and a mode outside the list opens it with actView.
  TFormRef::OpenPageForm(Form, Index, Rec, editable ? actChange : actView);
}
