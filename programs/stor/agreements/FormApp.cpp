/*
 * Builds the application form and its two variants, one with a passport line and one with bank and
 * licence pages, and keeps the application in step with a correspondent. Picking a code in
 * ECorCode runs ECorCodeUpdateRecord, which sets or clears the link, copies the correspondent's
 * values through the virtual CopyFromCorrespondent and then re-locks the editors. The link state
 * lives in the record's CorSpr field, so that field must be written before either of those steps.
 * The derived constructors extend the copy and lock lists of the base and so take part in the same
 * path.
 */
#include "FormApp.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AppRefs.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FieldGrid.h"
#include "FldRec.h"
#include "RefClass.h"
#include "RefFormRows.h"
#include "RefPopup.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

// ==== TFormApp ====

TFormApp::TFormApp(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormApp"));
  DesignCaption = QStringLiteral("Заявление");
  // The date beside the registration number.
  auto* dateLabel = new QLabel(QStringLiteral("От"), pShifr);
  eRegDate = new TDateEdit(pShifr);
  eRegDate->setObjectName(QStringLiteral("eRegDate"));
  eRegDate->SetFieldName(QStringLiteral("RegDate"));
  eRegDate->SetLabelControl(dateLabel);
  // Each insert shifts the later widgets by one, so the label goes in at 2 and the date editor at
  // 3, right after its label.
  if (auto* row = qobject_cast<QBoxLayout*>(pShifr->layout())) {
    row->insertWidget(2, dateLabel);
    row->insertWidget(3, eRegDate);
  }
  eComm = AddLine("Комментарий", "eComm", "comm");
  eAddress = AddLine("Адрес", "eAddress", "address");
  AttachAddressMenu(eAddress);
  ePhone = AddLine("Телефон", "ePhone", "Phone");
  ECorCode = AddRefFormLookup(this, QStringLiteral("Корреспондент"), QStringLiteral("ECorCode"), QStringLiteral("CorCode"));
  btnAdd = new QPushButton(QStringLiteral("В справочник"), RefFormLine(ECorCode));
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAdd->setToolTip(QStringLiteral("Отправить в справочник"));
  if (auto* row = qobject_cast<QBoxLayout*>(RefFormLine(ECorCode)->layout())) row->addWidget(btnAdd);
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  // The base class copies and locks through these two lists. eName is locked but not listed for
  // copying, because ECorCodeUpdateRecord fills it from the field that the reference uses for
  // names.
  CopiedEditors = {{eAddress, "address"}, {ePhone, "Phone"}};
  LinkedLocked = {eName, eAddress, ePhone};
}

// Captions hold Cyrillic text and are decoded as UTF-8, while object and field names are plain
// Latin-1.
TFldEdit* TFormApp::AddLine(const char* Caption, const char* Name, const char* Field) {
  return AddRefFormEdit(this, QString::fromUtf8(Caption), QLatin1String(Name), QLatin1String(Field));
}

// A bound application reference decides the kind. The record's own Kind field is used just when
// the reference is of another class or absent.
int TFormApp::Kind() {
  if (auto* ref = dynamic_cast<TAppRefClass*>(Ref())) return ref->AppKind();
  return FieldIntOf(GetRecord(), QStringLiteral("Kind"));
}

// CorSpr holds the kind of the linked correspondent, and 0 means no link. CorCode alone does not
// count as a link here.
bool TFormApp::Linked() { return FieldIntOf(GetRecord(), QStringLiteral("CorSpr")) != 0; }

// Runs on each binding, so it must stand being called again: the lookup gets the number of its
// reference before the base binds the record, the display label is created once, and the prepared
// number is taken afresh.
void TFormApp::SetRef(TCustomRef* Ref) {
  // The correspondent is looked up in the reference of the application's kind.
  if (Ref)
    if (auto* app = dynamic_cast<TAppRefClass*>(Ref)) ECorCode->SetSysNo(app->AppKind());
  TFormRef::SetRef(Ref);
  // Set after the reference: binding it replaces the lookup's handlers.
  ECorCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECorCodeUpdateRecord(); };
  if (ECorCode->Ref() && !ECorCode->DisplayControl()) ECorCode->CreateDisplayLabel(eShifr->width(), true, 4);
  // Emptied first, so that a number from an earlier binding cannot excuse a duplicate in change
  // mode. It is filled again for adding and copying alone.
  FPreparedCode.clear();
  if (ModeIn(Mode, {actAdd, actCopy}))
    if (TFldsRec* rec = GetRecord())
      if (const TFldRec* f = rec->FindField(QStringLiteral("RegNum"))) FPreparedCode = f->GetAsString();
}

// Skips the base check while the number is still the prepared one, ignoring case: with "A-15"
// prepared, "a-15" passes at once, but "A-16" goes to the base check.
bool TFormApp::HasDuplicate() {
  // The number the server gave a new application is its own.
  if (!FPreparedCode.isEmpty())
    if (const TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("RegNum")) : nullptr;
        f && f->GetAsString().compare(FPreparedCode, Qt::CaseInsensitive) == 0)
      return false;
  return TFormRef::HasDuplicate();
}

// Copies as text into the record first and then redraws the editor from the record. A missing
// record, editor or field on either side leaves the application's value as it was, with no error.
void TFormApp::CopyValue(TFldEdit* Editor, const char* CorField) {
  TCustomRef* ref = ECorCode->Ref();
  TTableRec* cor = ref ? ref->Record() : nullptr;
  TFldsRec* rec = GetRecord();
  if (!cor || !rec || !Editor) return;
  const TFldRec* from = cor->FindField(QLatin1String(CorField));
  TFldRec* to = rec->FindField(Editor->FieldName());
  if (!from || !to) return;
  to->SetAsString(from->GetAsString());
  Editor->ShowFieldValue();
}

// Reads the correspondent's current record, so the reference must already stand on the linked row
// when this is called.
void TFormApp::CopyFromCorrespondent() {
  if (!Linked()) return;
  for (const auto& [editor, field] : CopiedEditors) CopyValue(editor, field);
}

// Handler of the correspondent lookup. A nonzero code links and a zero code unlinks, and in both
// cases the editors are locked or released at the end.
void TFormApp::ECorCodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const int code = FieldIntOf(rec, QStringLiteral("CorCode"));
  if (code != 0) {
    // Written before the copying below, which does nothing while CorSpr is 0.
    SetFieldOf(rec, QStringLiteral("CorSpr"), Variant(Kind()));
    if (TCustomRef* ref = ECorCode->Ref(); ref && ref->ReadByCode(Variant(code)))
      if (TFldRec* name = rec->FindField(QStringLiteral("name")))
        if (const TFldRec* cor = ref->Record()->FindField(ref->FieldName(RefRoleName))) {
          name->SetAsString(cor->GetAsString().trimmed());
          eName->ShowFieldValue();
        }
  } else {
    // Unlinking clears the mark alone: the values copied earlier stay in the application, and the
    // editors open for changing them.
    SetFieldOf(rec, QStringLiteral("CorSpr"), Variant(0));
  }
  CopyFromCorrespondent();
  ApplyModeToControls();
}

// Must be called after every change of CorSpr or CorCode, since the locks and the button are
// worked out here and do not follow the record by themselves.
void TFormApp::ApplyModeToControls() {
  TFormRef::ApplyModeToControls();
  const bool linked = Linked();
  for (QWidget* w : LinkedLocked)
    if (auto* e = dynamic_cast<TAmbEditCustom*>(w)) e->setReadOnly(linked);
  // The button is offered only for an application being changed that has no correspondent code
  // yet.
  btnAdd->setVisible(Mode == actChange && FieldIntOf(GetRecord(), QStringLiteral("CorCode")) == 0);
}

// Fills the reference's record from the application, lets the user finish it in the reference's
// own form, and links the two only after a key exists. An early return before that point leaves
// the link fields of the application untouched.
void TFormApp::btnAddClick() {
  if (!CheckBeforeSave()) return;
  TCustomRef* ref = ECorCode->Ref();
  auto* app = dynamic_cast<TTableRec*>(GetRecord());
  TTableRec* cor = ref ? ref->Record() : nullptr;
  if (!cor || !app) return;
  // The record may still hold the correspondent read last, and fields that the application lacks
  // would keep those values.
  cor->ClearValues();
  const bool individual = Kind() == 2;
  QStringList exclude;
  // An individual's Account is left out of the copy when the reference has a field of that name.
  if (individual && cor->FindField(QStringLiteral("Account"))) exclude << QStringLiteral("Account");
  QString list;
  app->GetFieldList(exclude, list, QString());
  // Only names known to both records are passed on. If the application lists "name,RegNum,address"
  // and the reference has no RegNum, "name,address" is copied.
  QStringList common;
  for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (cor->FindField(name.trimmed())) common << name.trimmed();
  AssignFieldList(*cor, *app, common.join(QLatin1Char(',')), QString(), QString());
  const QString regNum = app->FieldByName(QStringLiteral("RegNum"))->GetAsString();
  if (TFldRec* shifr = cor->FindField(ref->FieldName(RefRoleShifr))) shifr->SetAsString(regNum);
  // The literal is a single backslash, escaped for C++.
  if (TFldRec* path = cor->FindField(ref->FieldName(RefRolePath))) path->SetAsString(QStringLiteral("\\"));
  if (individual) {
    const QString name = app->FieldByName(QStringLiteral("name"))->GetAsString();
    // With a family field present, the whole name goes there undivided, and the separate name
    // field is emptied because the copy above may have put the same text in it.
    if (TFldRec* family = cor->FindField(QStringLiteral("family"))) {
      family->SetAsString(name);
      if (TFldRec* first = cor->FindField(QStringLiteral("name"))) first->Clear();
    }
    if (TFldRec* fio = cor->FindField(QStringLiteral("FIO"))) fio->SetAsString(name);
  }
  // A false result ends here, with the application still unlinked.
  if (!EditRefRecord(ref, actAdd, cor)) return;
  // The individuals are keyed by keycnt: the reference's own key is the link.
  const TFldRec* key = cor->FindField(ref->FieldName(RefRoleCode));
  if (!key || key->IsNull()) return;
  // Both fields are needed: CorSpr is what Linked() tests, and CorCode says which correspondent it
  // is. Update then stores them before the controls are refreshed.
  SetFieldOf(app, QStringLiteral("CorSpr"), Variant(Kind()));
  SetFieldOf(app, QStringLiteral("CorCode"), Variant(key->GetAsInteger()));
  if (!app->Update()) return;
  ECorCode->ShowFieldValue();
  ApplyModeToControls();
}

// ==== TFormAppFlat ====

TFormAppFlat::TFormAppFlat(QWidget* Parent) : TFormApp(Parent) {
  setObjectName(QStringLiteral("FormAppFlat"));
  ePassport = AddLine("Документ", "ePassport", "Passport");
  // Adding to the base lists is enough for Passport to be copied and locked, so this class
  // overrides nothing.
  CopiedEditors.push_back({ePassport, "Passport"});
  LinkedLocked.push_back(ePassport);
}

// ==== TFormAppFirm ====

TFormAppFirm::TFormAppFirm(QWidget* Parent) : TFormApp(Parent) {
  setObjectName(QStringLiteral("FormAppFirm"));
  eInn = AddLine("ИНН", "eInn", "Inn");
  eKPP = AddLine("КПП", "eKPP", "KPP");
  eFIO = AddLine("ФИО руководителя", "eFIO", "FIO");
  ePrim = AddLine("Примечание", "ePrim", "Prim");
  // The editors are children of the two pages, and most are held only in local variables. They are
  // reached later through the lists filled below.
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  auto* recv = new QWidget(Pages);
  recv->setObjectName(QStringLiteral("pageRecv"));
  auto* other = new QWidget(Pages);
  other->setObjectName(QStringLiteral("pageOther"));
  Pages->addTab(recv, QStringLiteral("Реквизиты"));
  Pages->addTab(other, QStringLiteral("Дополнительно"));
  TFieldGrid r{recv, new QGridLayout(recv)};
  TFldEdit* eNameBank = r.Add<TFldEdit>(QStringLiteral("Банк"), "eNameBank", "NameBank");
  TFldEdit* eAccount = r.Add<TFldEdit>(QStringLiteral("Р/с"), "eAccount", "Account");
  TFldEdit* eMFO = r.Add<TFldEdit>(QStringLiteral("БИК"), "eMFO", "MFO");
  TFldEdit* eKabank = r.Add<TFldEdit>(QStringLiteral("К/с"), "eKabank", "Kabank");
  TFldEdit* eOKONH = r.Add<TFldEdit>(QStringLiteral("ОКОНХ"), "eOKONH", "OKONH");
  TFldEdit* eOKPO = r.Add<TFldEdit>(QStringLiteral("ОКПО"), "eOKPO", "OKPO");
  TFldEdit* eCountry = r.Add<TFldEdit>(QStringLiteral("Страна"), "eCountry", "Country");
  TFldEdit* eCity = r.Add<TFldEdit>(QStringLiteral("Город"), "eCity", "City");
  TFldEdit* eBranchBank = r.Add<TFldEdit>(QStringLiteral("Филиал"), "eBranchBank", "BranchBank");
  r.Grid->setRowStretch(r.Row, 1);
  TFieldGrid o{other, new QGridLayout(other)};
  TFldEdit* el_id = o.Add<TFldEdit>(QStringLiteral("Номер лицензии"), "el_id", "l_id");
  el_date = o.Add<TDateEdit>(QStringLiteral("Дата выдачи"), "el_date", "l_date");
  TFldEdit* eLicense = o.Add<TFldEdit>(QStringLiteral("Основание деятельности"), "eLicense", "License");
  TFldEdit* eFIO_R = o.Add<TFldEdit>(QStringLiteral("ФИО руководителя(род.падеж)"), "eFIO_R", "FIO_R");
  TFldEdit* ePost = o.Add<TFldEdit>(QStringLiteral("Должность(им.падеж)"), "ePost", "Post");
  TFldEdit* ePost_r = o.Add<TFldEdit>(QStringLiteral("Должность(род.падеж)"), "ePost_r", "Post_r");
  o.Grid->setRowStretch(o.Row, 1);
  AddControl(Pages, 1);
  // The correspondent's fields in this order; KPP is the application's own.
  for (const auto& [editor, field] : std::vector<std::pair<TFldEdit*, const char*>>{
           {eNameBank, "NameBank"}, {eBranchBank, "BranchBank"}, {eAccount, "Account"}, {eInn, "Inn"}, {eMFO, "MFO"},
           {eKabank, "Kabank"}, {eOKONH, "OKONH"}, {eOKPO, "OKPO"}, {eFIO, "FIO"}, {eCountry, "Country"}, {eCity, "City"},
           {ePrim, "Prim"}, {el_id, "l_id"}})
    CopiedEditors.push_back({editor, field});
  // Kept apart from CopiedEditors because these fields are copied after the licence date, which
  // needs a step of its own.
  FLicenceTail = {{eLicense, "License"}, {eFIO_R, "FIO_R"}, {ePost, "Post"}, {ePost_r, "Post_r"}};
  // A new editor that is copied must be added here too, or it stays editable while linked. eKPP is
  // in neither list, and el_date is handled in ApplyModeToControls.
  for (QWidget* w : std::initializer_list<QWidget*>{eInn, eFIO, ePrim, eNameBank, eAccount, eMFO, eKabank, eOKONH, eOKPO, eCountry,
                                                    eCity, eBranchBank, el_id, eLicense, eFIO_R, ePost, ePost_r})
    LinkedLocked.push_back(w);
  resize(560, 520);
}

// Copies in three steps: the base list, the licence date, then the licence tail. The base's return
// on an unlinked application does not stop this method, so the link is tested again.
void TFormAppFirm::CopyFromCorrespondent() {
  TFormApp::CopyFromCorrespondent();
  if (!Linked()) return;
  TCustomRef* ref = ECorCode->Ref();
  TTableRec* cor = ref ? ref->Record() : nullptr;
  // A correspondent without a licence date leaves the application's own.
  if (const TFldRec* from = cor ? cor->FindField(QStringLiteral("l_date")) : nullptr)
    if (TFldRec* to = GetRecord() ? GetRecord()->FindField(QStringLiteral("l_date")) : nullptr) {
      // Passed as a value and not through text as in CopyValue. The test above is for the field
      // and not its content, so an empty l_date is handed over as it is.
      to->SetValue(from->Value());
      el_date->ShowFieldValue();
    }
  for (const auto& [editor, field] : FLicenceTail) CopyValue(editor, field);
}

// The date editor is disabled rather than made read-only. It is open only when the form is in an
// edit mode and the application is unlinked.
void TFormAppFirm::ApplyModeToControls() {
  TFormApp::ApplyModeToControls();
  el_date->setEnabled(IsEditMode(Mode) && !Linked());
}
