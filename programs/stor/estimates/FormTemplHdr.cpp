/*
 * Lists the template headers kept in SmHdr, edits one in a two-page window, and lets the user pick
 * which template sections go into another header. The journal hands the key of the copied row to
 * the window through ActionKey and CopySource, and the window uses it when the new header is
 * inserted. OpenedAs keeps the requested mode, so a template already stored in this window is
 * still treated as new. The contents page needs a stored header, so the number is checked and the
 * record saved before that page is activated. The section dialog returns section numbers, which
 * the copying methods pass on with the name of one line table.
 */
#include "FormTemplHdr.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "DBFlt.h"
#include "FltDef.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormCalc.h"
#include "FormSoder.h"
#include "GridSmLst.h"
#include "LookupWithName.h"
#include "Prompter.h"
#include "SmControls.h"
#include "SmCopy.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

// ==== the journal ====

TGridTemplHdr::TGridTemplHdr(QWidget* Parent) : TGridToolBar(Parent) {
  StartHeaderJournal(*this, "GridTemplHdr", QStringLiteral("Типовые сметы"), QStringLiteral("Hdr.RegNum,Hdr.RegDate"), QStringLiteral("3"));
  EditFormClass = TFormClass::Of<TFormTemplHdr>();
  RegisterEstimateFilterDefs();
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр Типовых смет");
  TFltDefList& defs = FltDefList();
  CreateFltFromDef(defs, flt, FltFieldCount(flt, nullptr), nullptr, QString(), QString(), QStringLiteral("Шифр"), QStringLiteral("Hdr"),
                   QStringLiteral("RegNum"), kSmFltGroup);
  CreateFltFromDef(defs, flt, FltFieldCount(flt, nullptr), nullptr, QString(), QString(), QStringLiteral("Наименование"),
                   QStringLiteral("Hdr"), QStringLiteral("ObjName"), kSmFltGroup);
  AddCommentFilter(flt, FltFieldCount(flt, nullptr), QStringLiteral("Hdr"));
  // The rights come from the estimate section's TmplRights when there is such a section. Without
  // one the general record rights stand. The action set built next is what the journal offers, and
  // the rights are applied to it separately.
  TActionSet rights = RecordActionSet();
  if (TSmSection* s = EstimateSection()) rights = s->TmplRights;
  TActionSet set = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint});
  SetActions(set);
  SetRights(rights);
  CollectActions();
  resize(640, 420);
}

// The record is opened on the database that the journal's own query reads, so the edited row and
// the listed row come from the same place.
TFldsRec* TGridTemplHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TSmHdrRec(qSelect->DatabaseName());
}

void TGridTemplHdr::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The outer joins keep a template in the list even when its TypeCode or CntCode matches no row.
  // With inner joins such templates would vanish from the journal.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Hdr.HdrKey,Hdr.RegNum,Hdr.RegDate,Hdr.CloseDate,Hdr.AllSum,Hdr.ObjName,"),
                         QStringLiteral("Typ.Name TypName,Cnt.RegNum CntRegNum,Cnt.RegDate CntRegDate, Hdr.DocKind"),
                         QStringLiteral("FROM SmHdr Hdr"), QStringLiteral("LEFT OUTER JOIN Reference Typ ON Hdr.TypeCode=Typ.Code"),
                         QStringLiteral("LEFT OUTER JOIN SmCnt Cnt ON Hdr.CntCode=Cnt.CntKey"), where, order});
}

// SmHdr holds other kinds of headers too. This condition is added to whatever the base class
// already put into Text, and it keeps the journal to templates.
void TGridTemplHdr::GetWhere(QString& Text) {
  TGridToolBar::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Hdr.DocKind=") + SqlIntLiteral(smTemplate));
}

// The second part of each entry names a field that the SELECT in BuildQuery returns, so a new
// column needs its field there as well.
void TGridTemplHdr::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Шифр;RegNum;8") << QStringLiteral("Наименование;ObjName;20") << QStringLiteral("Сумма;AllSum;8");
}

void TGridTemplHdr::GetSortFields(QStringList& List) {
  List << QStringLiteral("Шифр;RegNum") << QStringLiteral("Наименование;ObjName");
}

// The base call comes first because it takes Action by reference and may change it. The key is
// stored for whatever action follows, and SetupEditForm reads it for a copy. For an added record
// the fields are preset here: without DocKind set to smTemplate, the new header would not pass the
// condition in GetWhere and would not show in this journal.
void TGridTemplHdr::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  ActionKey = Key.ToInt();
  if (Action != actAdd || !DataRec) return;
  for (const auto& [name, value] : {std::pair{"DocKind", int(smTemplate)}, std::pair{"HdrCode", 0}, std::pair{"MktCode", -1}})
    if (TFldRec* f = DataRec->FindField(QLatin1String(name))) f->SetAsInteger(value);
}

// CopySource is set for a copy and otherwise stays 0, which InsertRecord takes as "nothing to
// copy". It is set before the base class goes on with the form.
bool TGridTemplHdr::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* t = qobject_cast<TFormTemplHdr*>(Form); t && Action == actCopy) t->CopySource = ActionKey;
  return TGridToolBar::SetupEditForm(Action, Form);
}

// ==== the template window ====

TFormTemplHdr::TFormTemplHdr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormTemplHdr"));
  DesignCaption = QStringLiteral("Типовая смета");
  TakeLock = true;
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // Page 0 is filled right here. Page 1 gets no controls of its own: its content is the TFormSoder
  // class named by GetPageFormClass.
  QWidget* descr = Pages->AddPage(QStringLiteral("Описание"), QStringLiteral("pgTempl"));
  Pages->AddPage(QStringLiteral("Содержание"), QStringLiteral("pgSoder"));
  auto* form = new QFormLayout(descr);
  auto edit = [descr](const char* Name, const char* Field) {
    auto* e = new TFldEdit(descr);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    return e;
  };
  TmplRegNum = edit("TmplRegNum", "RegNum");
  EName = edit("EName", "ObjName");
  ETypeCode = NewFldRefLookup(descr, QStringLiteral("ETypeCode"), QStringLiteral("TypeCode"), 80);
  ETypeCode->SetSysNo(kSmTypeRef);
  eComm2 = edit("eComm2", "Comm");
  eAllSum = edit("eAllSum", "AllSum");
  eAllSum->setReadOnly(true);
  form->addRow(QStringLiteral("Шифр"), TmplRegNum);
  form->addRow(QStringLiteral("Наименование"), EName);
  form->addRow(QStringLiteral("Тип"), LookupWithName(ETypeCode));
  form->addRow(QStringLiteral("Комментарий"), eComm2);
  form->addRow(QStringLiteral("Всего"), eAllSum);
  AddControl(Pages, 1);
  SetPageControl(Pages);
  AutoOpenPages << 1;
  BtnCalc = new QPushButton(QStringLiteral("Рассчитать"), PanelBtn);
  BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
  BtnCalc->setToolTip(QStringLiteral("Рассчитать смету (акт)"));
  MakeSmBtn = new QPushButton(QStringLiteral("Создать смету"), PanelBtn);
  MakeSmBtn->setObjectName(QStringLiteral("MakeSmBtn"));
  // Both buttons are inserted at position 0, so the later one ends up first: BtnCalc, then
  // MakeSmBtn, then whatever the panel already had.
  if (auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    bl->insertWidget(0, MakeSmBtn);
    bl->insertWidget(0, BtnCalc);
  }
  connect(BtnCalc, &QPushButton::clicked, this, [this] { BtnCalcClick(); });
  connect(MakeSmBtn, &QPushButton::clicked, this, [this] { MakeSmBtnClick(); });
  Pages->setCurrentIndex(0);
  TmplRegNum->setFocus();
  resize(820, 560);
}

// Gives null when the form on page 1 is not a TFormSoder or does not exist, so callers must test
// the result.
TFormSoder* TFormTemplHdr::Contents() { return qobject_cast<TFormSoder*>(GetPageForm(1)); }

// Outside adding, changing and copying both buttons are hidden and the description page is
// disabled as a whole. The contents page is not touched here.
void TFormTemplHdr::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = ModeIn(Mode, {actAdd, actChange, actCopy});
  BtnCalc->setVisible(editing);
  MakeSmBtn->setVisible(editing);
  if (QWidget* p = GetPage(0)) p->setEnabled(editing);
}

TFormClass TFormTemplHdr::GetPageFormClass(int Index) { return Index == 1 ? TFormClass::Of<TFormSoder>() : TFormClass(); }

void TFormTemplHdr::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* c = qobject_cast<TFormSoder*>(Form)) c->SetSubType(QStringLiteral("Шаблон"));
}

bool TFormTemplHdr::CheckBeforeSave() {
  // The calculation writes the total; the window never does.
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(QStringLiteral("AllSum"))) f->SetNotWritten(true);
  return TChildFormAvto::CheckBeforeSave();
}

// Keeps a new template from leaving the description without a number, since opening the contents
// stores the record. OpenedAs is tested beside Mode because after the first save Mode may be
// actChange while the template still counts as new. The number is sought in the record and then in
// the edit, whose text may not have reached the record yet: an empty field with " 12 " typed
// passes, two blank values do not.
void TFormTemplHdr::PageChanging(QObject* Sender, bool& AllowChange) {
  TChildFormAvto::PageChanging(Sender, AllowChange);
  if (!AllowChange || !(ModeIn(Mode, {actAdd, actCopy}) || ModeIn(OpenedAs, {actAdd, actCopy})) || Pages->currentIndex() != 0) return;
  QString num = FieldTextOf(GetRecord(), QStringLiteral("RegNum")).trimmed();
  if (num.isEmpty()) num = TmplRegNum->text().trimmed();
  if (!num.isEmpty()) return;
  AllowChange = false;
  ShowMessage(QStringLiteral("Заполните обязательные поля"));
  if (TmplRegNum->isVisible()) TmplRegNum->setFocus();
}

// The requested mode is noted before the base class resolves it, because the result may differ and
// PageChanging and InsertRecord need the original request.
int TFormTemplHdr::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  OpenedAs = RequestedMode;
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

bool TFormTemplHdr::InsertRecord(TFldsRec* Rec) {
  // A copy is stored with the source's sections and lines, once it has its own key.
  auto* hdr = dynamic_cast<TSmHdrRec*>(Rec);
  // The content is copied when the window was opened for a copy, a source key is known and the
  // record is a TSmHdrRec. If one of these fails, for example CopySource is 0, the header alone is
  // inserted.
  if (OpenedAs != actCopy || CopySource <= 0 || !hdr) return TChildFormAvto::InsertRecord(Rec);
  return InsertHeaderWith(*hdr, [&] { return CopyEstimateContent(*hdr, CopySource); });
}

void TFormTemplHdr::ActivateCurrentPage() {
  // The contents hang on the template's key: a new template is stored when they are opened.
  TFldsRec* rec = GetRecord();
  // The save must come before the base call, which activates the page. An unchanged record is not
  // saved again, and neither is one shown outside an edit mode.
  if (IsEditMode(Mode) && Pages->currentIndex() == 1 && rec && (rec->Modified() || RecordModified)) SaveFromPage();
  TChildFormAvto::ActivateCurrentPage();
}

// The calculation gets keys, not the record, so unsaved edits have to be stored first; if the
// check or the save fails, nothing is calculated.
void TFormTemplHdr::BtnCalcClick() {
  if (ModeIn(Mode, {actAdd, actChange, actCopy})) {
    if (!CheckBeforeSave() || !SaveRecord(actChange, GetRecord())) return;
  }
  RunEstimateCalculation(FieldIntOf(GetRecord(), QStringLiteral("HdrKey")), FieldIntOf(GetRecord(), QStringLiteral("CntCode")));
  Pages->setCurrentIndex(1);
  // CheckBeforeSave keeps the window from writing AllSum, so the new total reaches the screen by
  // reading the record again and then refreshing the edit.
  if (auto* rec = dynamic_cast<TTableRec*>(GetRecord())) rec->Read();
  eAllSum->ShowFieldValue();
  if (TFormSoder* c = Contents()) {
    // Index 2 is the third page of the contents, the calculated values, so the user lands on the
    // results.
    c->Pages->setCurrentIndex(2);
    c->RefreshContents();
  }
}

// With no record, or one of another type, the click does nothing.
void TFormTemplHdr::MakeSmBtnClick() {
  if (auto* rec = dynamic_cast<TSmHdrRec*>(GetRecord())) MakeEstimateFromTemplate(*rec);
}

// Shared by the three copying methods below, which differ in the line table they name. A cancelled
// dialog or a template without such lines ends it before anything is copied. The target database
// is the one of the window's record, or the current one when there is no table record.
void TFormTemplHdr::CopyLines(int DestKey, int TemplateKey, const QString& Table) {
  TFormIssLst dialog(this);
  if (!dialog.ChooseSections(TemplateKey, Table)) return;
  const auto* rec = dynamic_cast<TTableRec*>(GetRecord());
  CopyTemplateSections(rec ? rec->DatabaseName() : CurrentDatabaseName(), DestKey, TemplateKey, Table, dialog.CheckedSections());
}

void TFormTemplHdr::CopyTemplateMaterials(int DestKey, int TemplateKey) { CopyLines(DestKey, TemplateKey, QStringLiteral("SmLsn")); }
void TFormTemplHdr::CopyTemplateWorks(int DestKey, int TemplateKey) { CopyLines(DestKey, TemplateKey, QStringLiteral("SmLsw")); }
void TFormTemplHdr::CopyTemplateCalcValues(int DestKey, int TemplateKey) { CopyLines(DestKey, TemplateKey, QStringLiteral("SmLst")); }

// ==== the section choice ====

std::function<void(TFormIssLst*)> TFormIssLst::OnShow;

TFormIssLst::TFormIssLst(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormIssLst"));
  setWindowTitle(QStringLiteral("Смета"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Список добавляемых разделов:"), this));
  IssList = new QListWidget(this);
  IssList->setObjectName(QStringLiteral("IssList"));
  v->addWidget(IssList, 1);
  auto* h = new QHBoxLayout;
  h->addStretch(1);
  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  h->addWidget(BtnOk);
  h->addWidget(BtnCancel);
  v->addLayout(h);
  // The buttons do no more than set the dialog's result, and ChooseSections turns that into its
  // return value.
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(320, 300);
}

// Fills the list with the sections that TemplateSectionsOf gives for this line table and then asks
// the user. An empty list shows the message and returns false without opening the dialog.
bool TFormIssLst::ChooseSections(int TemplateKey, const QString& LineTable) {
  const QList<TTemplSection> sections = TemplateSectionsOf(CurrentDatabaseName(), TemplateKey, LineTable);
  if (sections.isEmpty()) {
    ShowMessage(QStringLiteral("В типовой смете нет нужных элементов"));
    return false;
  }
  IssList->clear();
  for (const TTemplSection& s : sections) {
    // Section number 0 is listed with an empty caption, but it can be ticked like the others.
    auto* item = new QListWidgetItem(s.IssNum == 0 ? QString() : s.Name, IssList);
    // The number travels with the item, so CheckedSections does not depend on captions, which may
    // be empty or repeated.
    item->setData(Qt::UserRole, s.IssNum);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // When OnShow is set it replaces exec(), so the handler must call accept() or click BtnOk
  // itself. If it does neither, the result of a fresh dialog is Rejected and the choice counts as
  // cancelled. The hook is static and so applies to every instance until it is cleared.
  if (OnShow) {
    OnShow(this);
    return result() == QDialog::Accepted;
  }
  return exec() == QDialog::Accepted;
}

// Returns section numbers in list order. The result is empty when the user has unticked
// everything, even though the dialog was accepted.
QList<int> TFormIssLst::CheckedSections() const {
  QList<int> out;
  for (int i = 0; i < IssList->count(); ++i)
    if (IssList->item(i)->checkState() == Qt::Checked) out << IssList->item(i)->data(Qt::UserRole).toInt();
  return out;
}
