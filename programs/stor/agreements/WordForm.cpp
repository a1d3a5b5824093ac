/*
 * Runs the windows that edit a Word text of an agreement and a template of a type, two classes
 * over a shared base. ResolveMode loads the stored document into the object behind WordObject(),
 * FormShow attaches it to the window, and DoClosed writes it back after OK, once the row has its
 * key. In between, the document can be replaced from a chosen file through LoadFile or, for a
 * text, from its template through GenerateIntoForm. Without Word the windows edit the row's fields
 * and leave documents alone. The type's DefMktCode, reached through TypeRef, names the default
 * template.
 */
#include "WordForm.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AgrTextGeneration.h"
#include "CustomAgrTypeRC.h"
#include "DefParForm.h"
#include "DocxTemplate.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormDataSet.h"
#include "GridMaket.h"
#include "GaugeMessageForm.h"
#include "MSBlob.h"
#include "WaitCursor.h"
#include "OfficeAutomation.h"
#include "OfficeConvert.h"
#include "OleContainer.h"
#include "Prompter.h"
#include "QueryCloser.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WParList.h"
#include "WindowActions.h"
#include "WordObject.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Returns 0 for a missing record, an unknown field and NULL, so 0 means "no key" or "no template"
// throughout these windows.
int IntField(TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = Rec ? Rec->FindField(Name) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

void SetIntField(TFldsRec* Rec, const QString& Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(Name) : nullptr) f->SetAsInteger(Value);
}

TFldEdit* BoundEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

// A new button goes to the far left, so buttons stand in the reverse order of their making.
QPushButton* PanelButton(TChildFormAvto* Form, const char* Name, const QString& Caption) {
  auto* b = new QPushButton(Caption, Form->PanelBtn);
  b->setObjectName(QLatin1String(Name));
  if (auto* box = qobject_cast<QBoxLayout*>(Form->PanelBtn->layout())) box->insertWidget(0, b);
  return b;
}

int TypeDefault(TCustomAgrTypeRC* Ref) { return Ref ? IntField(Ref->Record(), QStringLiteral("DefMktCode")) : 0; }

// Writes the record in memory as well as the table, so that TypeDefault sees the new value without
// a reload. Key 0 clears the default; without a type record nothing is written.
void SetTypeDefault(TCustomAgrTypeRC* Ref, int Key) {
  if (!Ref || !Ref->Record()) return;
  SetIntField(Ref->Record(), QStringLiteral("DefMktCode"), Key);
  TAmbQuery q;
  q.SetDatabaseName(Ref->GetDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("UPDATE AgrType SET DefMktCode=") + SqlIntLiteral(Key),
                            QStringLiteral("WHERE KeyAgrType=") + SqlIntLiteral(Ref->CurrentCode())});
}

}  // namespace

// ---- TWordForm ----

TWordForm::TWordForm(QWidget* Parent) : TChildFormAvto(Parent) {
  UpdateChangedOnly = true;
  BtnText = PanelButton(this, "BtnText", QStringLiteral("Текст"));
  connect(BtnText, &QPushButton::clicked, this, [this] { BtnTextClick(); });
}

int TWordForm::OwnKey() { return IntField(GetRecord(), KeyField()); }

void TWordForm::SaveText(const QString& Table, const QString& BlobField, const QString& KeyField) {
  WordObject()->SaveDocument(Table, BlobField, KeyField);
}

QString TWordForm::GetDocumentCaption() {
  const TFldRec* f = GetRecord() ? GetRecord()->FindField(IsDocument ? QStringLiteral("Comm") : QStringLiteral("Name")) : nullptr;
  return f ? f->GetAsString() : QString();
}

void TWordForm::OpenDocument() {
  if (!WordAvailable()) return;
  TWordObject* word = WordObject();
  word->PrepareDocument();
  word->AttachToForm(this, GetDocumentCaption());
}

// SourceKey, if set, names the document to load; otherwise it is the record's own key, which the
// list's current row overrides for a copy and for templates. Copying template 12 from the list
// thus loads document 12.
int TWordForm::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  FRequestedMode = RequestedMode;
  // The row whose document the window starts from, before a new row takes the record's key.
  int source = SourceKey ? SourceKey : IntField(Rec, KeyField());
  if (auto* list = qobject_cast<TFormDataSet*>(ListWindow.data()); list && !SourceKey && (RequestedMode == actCopy || !IsDocument)) {
    Variant key;
    list->GetCurrentKey(key);
    if (!key.IsNull() && !key.IsEmpty()) source = key.ToInt();
  }
  const int result = TChildFormAvto::ResolveMode(RequestedMode, Rec);
  if (result == 0 || !WordAvailable()) return result;
  TWordObject* word = WordObject();
  const QString table = IsDocument ? QStringLiteral("AgrDoc") : QStringLiteral("AgrMaket");
  const QString blob = IsDocument ? QStringLiteral("Doc") : QStringLiteral("Maket");
  // For a new row there is nothing to load, so the blob is only told where the document will go;
  // DoClosed adds the key.
  if (RequestedMode == actAdd) {
    word->ClearStored();
    word->Blob->DatabaseName = CurrentDatabaseName();
    word->Blob->TableName = table;
    word->Blob->FieldName = blob;
    word->Blob->KeyField = KeyField();
  } else {
    word->LoadFromDatabase(source, table, KeyField(), blob);
  }
  return result;
}

void TWordForm::FormShow() {
  TChildFormAvto::FormShow();
  if (WordAvailable())
    OpenDocument();
  else
    BtnText->setEnabled(false);
}

void TWordForm::BtnTextClick() {
  // The row must go through SaveFromPage first; when that fails the text is not shown.
  if (!SaveFromPage()) return;
  TWordObject* word = WordObject();
  if (word->Container()->State() == osEmpty) OpenDocument();
  word->ShowWord();
}

// Saves only after OK, and only with a reason: a file was loaded, the text was changed, or the row
// is a copy, whose document must be stored under the new key even if untouched. SaveText still
// needs the document, so the container is emptied last.
void TWordForm::DoClosed() {
  TChildFormAvto::DoClosed();
  if (!WordAvailable()) return;
  TWordObject* word = WordObject();
  word->CloseDocument();
  if (ModalResult() == mrOk && (FileOpened || word->Modified() || FRequestedMode == actCopy)) {
    // A new row has its key only once it is stored: at save, or when a page needed it.
    if (FRequestedMode == actAdd || FRequestedMode == actCopy) word->Blob->KeyValue = Variant(OwnKey());
    if (IsDocument)
      SaveText(QStringLiteral("AgrDoc"), QStringLiteral("Doc"), QStringLiteral("KeyAgrDoc"));
    else
      SaveText(QStringLiteral("AgrMaket"), QStringLiteral("Maket"), QStringLiteral("KeyMkt"));
  }
  word->Container()->DestroyObject();
}

// Puts the chosen file into the container and accepts it only if it opens as a template. The
// document held before is kept in memory and put back when the conversion, the class check or the
// trial opening throws EAmbError, and the error goes on to the caller. False means no file was
// chosen; Folder changes only on success.
bool TWordForm::LoadFile(QString& Folder) {
  QString file;
  if (!SelectFileName(file, QStringLiteral("Выбор файла"), Folder, QStringLiteral("doc"),
                      QStringLiteral("Word файлы *.doc;*.docx|*.doc;*.docx|Все *.*|*.*"), true))
    return false;
  TOleContainer* container = WordObject()->Container();
  const QByteArray kept = container->State() == osEmpty ? QByteArray() : WordObject()->CurrentDocument();
  try {
    TWaitCursor wait;
    container->DestroyObject();
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("doc")) {
      // The filler reads .docx only: the office program converts the older format first.
      QTemporaryDir dir;
      const QString target = dir.path() + QStringLiteral("/") + QFileInfo(file).completeBaseName() + QStringLiteral(".docx");
      ConvertOfficeDocument(file, target);
      // The converted file has to be loaded inside this block, since the temporary folder is
      // deleted at its end.
      container->CreateObjectFromFile(target);
    } else {
      container->CreateObjectFromFile(file);
    }
    if (!container->OleClassName().contains(QStringLiteral("Word."))) throw EAmbError(QStringLiteral("Необходимо выбрать Word файл"));
    TDocxTemplate check;
    check.Open(WordObject()->CurrentDocument());
  } catch (const EAmbError&) {
    container->DestroyObject();
    if (!kept.isEmpty()) container->LoadFromStream(kept);
    throw;
  }
  // DoClosed saves on this flag even if Word reports no change.
  FileOpened = true;
  Folder = QFileInfo(file).absolutePath();
  WordObject()->SetModified(true);
  return true;
}

// ---- TWordDocForm ----

bool GlbCheckUnfilledParams = false;

TWordDocForm::TWordDocForm(QWidget* Parent) : TWordForm(Parent) {
  setObjectName(QStringLiteral("WordDocForm"));
  DesignCaption = QStringLiteral("Текст");
  setWindowTitle(DesignCaption);
  IsDocument = true;
  // Inserted at the left in turn, the buttons would stand as По шаблону, Открыть, Текст; moving
  // BtnBrowse to 0 afterwards gives the wanted order.
  BtnBrowse = PanelButton(this, "BtnBrowse", QStringLiteral("Открыть"));
  BtnMaket = PanelButton(this, "BtnMaket", QStringLiteral("По шаблону"));
  if (auto* box = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    // Открыть, По шаблону, Текст, then the base's Сохранить and Отказ.
    box->removeWidget(BtnBrowse);
    box->insertWidget(0, BtnBrowse);
  }
  connect(BtnMaket, &QPushButton::clicked, this, [this] { BtnMaketClick(); });
  connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  EDate = BoundEdit(main, "EDate", "DateDoc");
  EComm = BoundEdit(main, "EComm", "Comm");
  EComm->setMaxLength(255);
  auto* templ = new QWidget(main);
  auto* th = new QHBoxLayout(templ);
  th->setContentsMargins(0, 0, 0, 0);
  th->setSpacing(0);
  eTemplate = new QComboBox(templ);
  eTemplate->setObjectName(QStringLiteral("eTemplate"));
  // The activated signal comes only from the user's choice, so setting the index in code does not
  // ask about the text again.
  connect(eTemplate, &QComboBox::activated, this, [this](int) { eTemplateAfterCloseUp(); });
  eTemplateButton = new QToolButton(templ);
  eTemplateButton->setObjectName(QStringLiteral("eTemplateButton"));
  eTemplateButton->setText(QStringLiteral("..."));
  connect(eTemplateButton, &QToolButton::clicked, this, [this] { eTemplateButtonClick(); });
  th->addWidget(eTemplate, 1);
  th->addWidget(eTemplateButton);
  int row = 0;
  for (const auto& [caption, editor] : {std::pair<const char*, QWidget*>{"Дата", EDate}, {"Описание", EComm}, {"Шаблон", templ}}) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), main), row, 0);
    g->addWidget(editor, row++, 1);
  }
  g->setColumnStretch(1, 1);
  AddControl(main, 0);
  if (TAmbIniFile* ini = UserSettingsFile()) LastDir = ini->ReadString(QStringLiteral("WordDocForm"), QStringLiteral("LastDir"), QString());
  resize(520, 10);
}

TWordDocForm::~TWordDocForm() {
  if (TAmbIniFile* ini = UserSettingsFile())
    ini->WriteStringUnlessDefault(QStringLiteral("WordDocForm"), QStringLiteral("LastDir"), LastDir, QString());
}

int TWordDocForm::RecordMktCode() { return IntField(GetRecord(), QStringLiteral("MktCode")); }

// Ties the window to the agreement's type and fills the record of a new text: agreement key,
// family, today's date and the type's default template, for a copy too. Ref must not be null, nor
// Rec for an add or a copy. The old key of a copy is put in SourceKey before the key fields are
// cleared; ResolveMode then loads the document of that row, say 40, although the record's own key
// is empty.
void TWordDocForm::SetupForType(int Mode, TFldsRec* Agreement, TCustomAgrTypeRC* Ref, TFldsRec* Rec) {
  Ref->SetAgreementRecord(Agreement);
  Ref->LoadAgreementType();
  IsDocument = true;
  SetAgrType(Ref);
  if (Mode != actAdd && Mode != actCopy) return;
  if (Mode == actCopy) {
    // The copy is a new row: its keys come from the insert.
    SourceKey = IntField(Rec, QStringLiteral("KeyAgrDoc"));
    for (const char* name : {"KeyAgrDoc", "AgrDoc_id"})
      if (TFldRec* f = Rec->FindField(QLatin1String(name))) f->SetValue(Variant());
  }
  Variant key;
  Ref->GetAgreementKey(key);
  if (TFldRec* f = Rec->FindField(QStringLiteral("AgrCode"))) f->SetValue(key);
  SetIntField(Rec, QStringLiteral("Agr_ID"), Ref->AgrId);
  if (TFldRec* f = Rec->FindField(QStringLiteral("DateDoc"))) f->SetAsDateTime(TDateTime::FromDate(QDate::currentDate()));
  SetIntField(Rec, QStringLiteral("MktCode"), TypeDefault(Ref));
}

void TWordDocForm::FillTemplates() {
  eTemplate->clear();
  // The blank entry carries 0, so a template code of 0 finds it; callers also fall back to it for
  // a code that is not listed.
  eTemplate->addItem(QString(), 0);
  if (!TypeRef) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT KeyMkt, AgrTypeCode, Name"), QStringLiteral("FROM AgrMaket"),
                           QStringLiteral("WHERE AgrTypeCode=") + SqlIntLiteral(TypeRef->CurrentCode()),
                           QStringLiteral("ORDER BY AgrTypeCode, Name")});
  for (q.First(); !q.Eof(); q.Next()) eTemplate->addItem(q.FieldByName(QStringLiteral("Name"))->AsString(), q.Fields(0)->AsInteger());
  q.Close();
}

void TWordDocForm::BindControls() {
  TWordForm::BindControls();
  FillTemplates();
  const int key = FRequestedMode == actAdd ? TypeDefault(TypeRef) : RecordMktCode();
  const int at = eTemplate->findData(key);
  eTemplate->setCurrentIndex(at < 0 ? 0 : at);
}

void TWordDocForm::FormShow() {
  TWordForm::FormShow();
  // Opening a file and choosing or filling a template all concern the document, so they are off
  // without Word; date and description are not affected.
  const bool word = WordAvailable();
  BtnBrowse->setEnabled(word);
  BtnMaket->setEnabled(word);
  eTemplate->setEnabled(word);
  eTemplateButton->setEnabled(word);
}

// With a stored text and template 5 in the record, choosing 5 again passes silently and choosing 8
// asks. The comparison is with the record, so this must run before MktCode is changed.
bool TWordDocForm::MayChangeTemplate(int Chosen) {
  return !WordObject()->HasStoredDocument() || Chosen == RecordMktCode() ||
         AskYesNo(QStringLiteral("Текущий текст будет уничтожен?"), QStringLiteral("Текст договора"), true);
}

// A refusal puts the drop-down back to the record's template. The blank entry changes neither the
// record nor the type; any other choice goes into the record and also becomes the type's default
// for later texts.
void TWordDocForm::eTemplateAfterCloseUp() {
  const int chosen = eTemplate->currentData().toInt();
  if (!MayChangeTemplate(chosen)) {
    const int at = eTemplate->findData(RecordMktCode());
    eTemplate->setCurrentIndex(at < 0 ? 0 : at);
    return;
  }
  if (chosen == 0) return;
  SetIntField(GetRecord(), QStringLiteral("MktCode"), chosen);
  SetModified(true);
  SetTypeDefault(TypeRef, chosen);
}

void TWordDocForm::eTemplateButtonClick() {
  if (!TypeRef) return;
  int key = RecordMktCode();
  QString name;
  // key enters as the record's template and leaves as the chosen one; a cancelled choice or a
  // refused question leaves the record as it was.
  if (!SelectTextTemplate(TypeRef, key, name) || !MayChangeTemplate(key)) return;
  SetIntField(GetRecord(), QStringLiteral("MktCode"), key);
  SetModified(true);
  // A template added in the chooser is not in the drop-down yet.
  FillTemplates();
  const int at = eTemplate->findData(key);
  eTemplate->setCurrentIndex(at < 0 ? 0 : at);
  SetTypeDefault(TypeRef, key);
}

// With a stored text the user has three ways: Yes fills the template again, No opens the text as
// it is, and Cancel, the preset button, does nothing. Without one the answer is already Yes. The
// check for unfilled parameters runs only when GlbCheckUnfilledParams is on.
void TWordDocForm::BtnMaketClick() {
  const int mkt = RecordMktCode();
  if (mkt == 0) {
    ShowMessage(QStringLiteral("Выберите шаблон!"));
    return;
  }
  int answer = IDYES;
  if (WordObject()->HasStoredDocument())
    answer = AppMessageBox(QStringLiteral("Ранее созданный текст будет изменён. Создать текст заново?"),
                           QStringLiteral("Создание текста по шаблону"), MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON3);
  if (answer == IDYES) {
    if (GlbCheckUnfilledParams && HasUnfilledParams() &&
        !AskYesNo(QStringLiteral("Найдены незаполненные параметры. Продолжать создание текста?"), QStringLiteral("Параметры"), true))
      return;
    GenerateIntoForm(TypeRef, mkt, this);
  } else if (answer == IDNO) {
    BtnText->click();
  }
}

// The COALESCE makes NULL values count as well. The condition is appended with AND, so
// ParValueWhere has to return a clause that already has its WHERE.
bool TWordDocForm::HasUnfilledParams() {
  if (!TypeRef) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  TQueryCloser closer(q);
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM AgrParValue") + TypeRef->ParValueWhere() +
                           QStringLiteral(" AND COALESCE(ParValue,'')=''")});
  return q.Fields(0)->AsInteger() != 0;
}

void TWordDocForm::BtnBrowseClick() {
  QString folder = LastDir;
  if (!LoadFile(folder)) return;
  LastDir = folder;
  WordObject()->ShowWord();
}

// ---- TMaketForm ----

TMaketForm::TMaketForm(QWidget* Parent) : TWordForm(Parent) {
  setObjectName(QStringLiteral("MaketForm"));
  DesignCaption = QStringLiteral("Шаблоны");
  setWindowTitle(DesignCaption);
  BtnBrowse = PanelButton(this, "BtnBrowse", QStringLiteral("Открыть"));
  connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  eType = new QLineEdit(main);
  eType->setObjectName(QStringLiteral("eType"));
  eType->setReadOnly(true);
  eName = BoundEdit(main, "eName", "Name");
  eName->setMaxLength(100);
  chkDefault = new QCheckBox(QStringLiteral("Использовать по умолчанию для данного типа"), main);
  chkDefault->setObjectName(QStringLiteral("chkDefault"));
  auto* typeLabel = new QLabel(QStringLiteral("Тип договора:"), main);
  typeLabel->setObjectName(QStringLiteral("lType"));
  g->addWidget(typeLabel, 0, 0);
  g->addWidget(eType, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Название. . . :"), main), 1, 0);
  g->addWidget(eName, 1, 1);
  g->addWidget(chkDefault, 2, 0, 1, 2);
  Tree = new TDefParForm(main);
  // The parameter window is embedded: Qt::Widget makes it a plain child in the grid instead of a
  // window of its own.
  Tree->setWindowFlags(Qt::Widget);
  Tree->WithTypeParams = true;
  Tree->Grid->setToolTip(QStringLiteral("Двойной щелчок мышью или Ctrl-W - вставить параметр в шаблон"));
  Tree->Grid->installEventFilter(this);
  connect(Tree->Grid, &QTreeWidget::itemDoubleClicked, this, [this] { InsertSelectedParam(); });
  g->addWidget(Tree, 3, 0, 1, 2);
  g->setColumnStretch(1, 1);
  g->setRowStretch(3, 1);
  AddControl(main, 1);
  resize(520, 460);
}

void TMaketForm::SetAgrType(TCustomAgrTypeRC* Ref) {
  TWordForm::SetAgrType(Ref);
  if (Ref) SetRecordTitle(Ref->GetTemplatesCaption());
}

// A stored template can belong to another type than the one TypeRef stands on, so the reference is
// moved to the record's AgrTypeCode before the base goes on. A new or copied template stays with
// the current type.
void TMaketForm::RecordChanged() {
  if (GetRecord() && TypeRef && Mode != actAdd && Mode != actCopy) {
    Variant code;
    if (const TFldRec* f = GetRecord()->FindField(QStringLiteral("AgrTypeCode"))) f->GetValue(code);
    TypeRef->ReadByCode(code);
  }
  TWordForm::RecordChanged();
}

void TMaketForm::BindControls() {
  TWordForm::BindControls();
  if (auto* label = findChild<QLabel*>(QStringLiteral("lType")); label && TypeRef) label->setText(TypeRef->GetTypeCaption() + QLatin1Char(':'));
  if (!TypeRef) return;
  const TFldRec* name = TypeRef->Record() ? TypeRef->Record()->FindField(QStringLiteral("Name")) : nullptr;
  eType->setText(name ? name->GetAsString() : QString());
  // The key test matters for a new template: its key is 0, and a type without a default also gives
  // 0, so the box would show as checked.
  chkDefault->setChecked(OwnKey() != 0 && TypeDefault(TypeRef) == OwnKey());
  // The tree lists every kind's parameters and shows the type's; the reference keeps its own kind.
  const int kind = TypeRef->CorrespondentKind;
  TypeRef->CorrespondentKind = -1;
  TypeRef->ReloadParams();
  TypeRef->CorrespondentKind = kind;
  // Type parameters are added to the same list, so they are loaded after ReloadParams has filled
  // it.
  TypeRef->ReloadTypeParams();
  Tree->SetTypeRef(TypeRef);
  Tree->SetKind(TypeRef->CurrentKind());
  Tree->GridBuild();
  Tree->Grid->setToolTip(Mode == actDelete || Mode == actView ? QString()
                                                               : QStringLiteral("Двойной щелчок мышью или Ctrl-W - вставить параметр в шаблон"));
}

void TMaketForm::ApplyModeToControls() {
  TWordForm::ApplyModeToControls();
  BtnBrowse->setEnabled(WordAvailable() && IsEditMode(Mode));
  const bool editable = Mode != actDelete && Mode != actView;
  eName->setEnabled(editable);
  chkDefault->setEnabled(editable);
  // The tree stays enabled for viewing too; InsertSelectedParam itself refuses when the template
  // is only viewed or deleted.
  Tree->setEnabled(true);
}

// Brings the type's default in line with the box once the row is stored and OwnKey is known. For
// template 12: checked with default 7 sets 12, unchecked with default 12 sets 0, unchecked with
// default 7 leaves 7, as another template holds it.
void TMaketForm::AfterSave(int SaveMode, TFldsRec* Rec) {
  TWordForm::AfterSave(SaveMode, Rec);
  if (!IsEditMode(SaveMode)) return;
  const int key = OwnKey();
  if (chkDefault->isChecked() && key != 0 && TypeDefault(TypeRef) != key)
    SetTypeDefault(TypeRef, key);
  else if (!chkDefault->isChecked() && key != 0 && TypeDefault(TypeRef) == key)
    SetTypeDefault(TypeRef, 0);
}

void TMaketForm::InsertSelectedParam() {
  // FormShow turns BtnText off without Word, so its state also tells whether a template can be
  // edited here. Tree nodes without a Param are passed over below.
  if (!BtnText->isEnabled() || Mode == actDelete || Mode == actView || !TypeRef) return;
  auto* node = dynamic_cast<TParamTreeNode*>(Tree->Grid->currentItem());
  if (!node || !node->Param) return;
  // Another program's cursor is out of reach: the marker goes to the clipboard.
  if (TypeRef->InsertParamMarker(node->Param->Name))
    ShowMessage(QStringLiteral("Параметр ") + node->Param->GetMarker() +
                QStringLiteral(" скопирован в буфер обмена: вставьте его в текст шаблона (Ctrl+V)."));
}

bool TMaketForm::FormKeyDown(QKeyEvent* Event) {
  // The comparison is exact: Ctrl-Shift-R, for instance, goes to the base.
  if (Event->modifiers() == Qt::ControlModifier) {
    switch (Event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        BtnOk->click();
        return true;
      case Qt::Key_R:
        if (BtnText->isEnabled()) BtnText->click();
        return true;
      case Qt::Key_W:
        InsertSelectedParam();
        return true;
      default:
        break;
    }
  }
  return TWordForm::FormKeyDown(Event);
}

void TMaketForm::BtnBrowseClick() {
  QString folder;
  if (TAmbIniFile* ini = UserSettingsFile()) folder = ini->ReadString(QStringLiteral("MaketForm"), QStringLiteral("LastDir"), QString());
  if (!LoadFile(folder)) return;
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteString(QStringLiteral("MaketForm"), QStringLiteral("LastDir"), folder);
  WordObject()->ShowWord();
}

// Called from DoClosed, when the row has its key. Finds which parameters the template uses, saves
// their names under that key and only then stores the document. With no type, or a document that
// cannot be opened, neither is written.
void TMaketForm::SaveText(const QString& Table, const QString& BlobField, const QString& KeyField) {
  if (!TypeRef) return;
  QStringList names{QStringLiteral("AmbrelWordLib Version 1.0")};
  const TWordGauge gauge;
  TDocxTemplate doc;
  try {
    doc.Open(WordObject()->CurrentDocument());
  } catch (const EAmbError& e) {
    AppMessageBox(QStringLiteral("Ошибка при работе с Microsoft Word\r\n") + e.Message(), QGuiApplication::applicationDisplayName(),
                  MB_OK | MB_ICONERROR);
    return;
  }
  TWParList* list = TypeRef->ParamList();
  // The mark tells where a parameter occurs: Sum used in the body and twice in the footer gives
  // two entries, Sum and Sum followed by character 2.
  const struct {
    TDocxStoryKind Kind;
    QString Mark;
  } passes[] = {{dsMain, QString()}, {dsHeader, QString(QChar(1))}, {dsFooter, QString(QChar(2))}};
  for (const auto& pass : passes)
    for (int i = 0; i < list->Count(); ++i) {
      // Lets a cancel by the user get through, so that GaugeCancelled can change during the scan.
      QCoreApplication::processEvents();
      // A cancelled scan writes neither the names nor the document.
      if (GaugeCancelled) return;
      const QString name = list->GetItem(i)->Name;
      for (int s : doc.Stories(pass.Kind))
        if (doc.FindMarker(s, name).Found()) {
          names << name + pass.Mark;
          break;
        }
    }
  TypeRef->SaveTemplateParamNames(names, OwnKey());
  TWordForm::SaveText(Table, BlobField, KeyField);
}
