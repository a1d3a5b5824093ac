#include "ChildFormAvto.h"

#include "AmbContainers.h"
#include "AmbError.h"
#include "AmbFormIni.h"
#include "AmbFormList.h"
#include "AmbLockList.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbPageControl.h"
#include "ComponentUtils.h"
#include "DisplayFormats.h"
#include "FieldControls.h"
#include "FormDataSet.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RecSource.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <functional>

bool GlbEditCloseSaves = false;
bool GlbEditAskSave = true;
int GlbEditCancelKey = 0;
bool GlbEditButtonsRight = false;

namespace {

// The open edit windows in the order they were made: a second window on a locked document
// looks here for the one already showing it.
std::vector<TChildFormAvto*>& EditWindows() {
  static std::vector<TChildFormAvto*> windows;
  return windows;
}

QString KeyFieldName(const TFldsRec* Rec) {
  const auto* rec = dynamic_cast<const TTableRec*>(Rec);
  return rec ? rec->PrimaryFields().section(QLatin1Char(','), 0, 0).trimmed() : QString();
}

// A mouse press on the OK button moves the focus to it first: when an editor's exit check kept
// the focus (it has told the clerk why), the press goes no further, as F2 does not save then, so
// the window neither closes nor repeats the editor's message by its own check.
class TOkPressGuard : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
      auto* button = static_cast<QWidget*>(Watched);
      if ((button->focusPolicy() & Qt::ClickFocus) && button->window()->focusWidget() != button) return true;
    }
    return false;
  }
};

}  // namespace

// ---- creation ----

TChildFormAvto::TChildFormAvto(QWidget* Parent) : TAmbForm(Parent) {
  EditWindows().push_back(this);
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(4);

  PanelBtn = new QFrame(this);
  PanelBtn->setObjectName(QStringLiteral("PanelBtn"));
  auto* buttons = new QHBoxLayout(PanelBtn);
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->setSpacing(4);
  BtnOk = new QPushButton(QStringLiteral("Сохранить"), PanelBtn);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setToolTip(QStringLiteral("F2,Ctrl+Enter"));
  BtnOk->setMinimumSize(94, 25);
  BtnOk->setAutoDefault(false);
  BtnCancel = new QToolButton(PanelBtn);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  BtnCancel->setText(QStringLiteral("Отказ"));
  BtnCancel->setToolTip(QStringLiteral("F10"));
  BtnCancel->setMinimumSize(94, 25);
  buttons->addStretch(1);
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  FLayout->addWidget(PanelBtn);
  SetButtonModalResult(BtnOk, mrOk);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  BtnOk->installEventFilter(new TOkPressGuard(BtnOk));
  connect(BtnCancel, &QToolButton::clicked, this, [this] { BtnCancelClick(); });

  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  AmbFormIni1->SetAutoSave(false);
  FDataSrc = std::make_unique<TRecSource>();
  DataSrc = FDataSrc.get();

  ButtonsRight = GlbEditButtonsRight;
  AutoSaveAllowed = true;
  DesignCaption = windowTitle();
  WritesRecord = true;
}

TChildFormAvto::~TChildFormAvto() {
  auto& windows = EditWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  if (FormList()) FormList()->Remove(this);
  // Editors hold links into the record source: they go first.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  FDataSrc.reset();
}

void TChildFormAvto::AddControl(QWidget* W, int Stretch) {
  FLayout->insertWidget(FLayout->indexOf(PanelBtn), W, Stretch);
}

bool TChildFormAvto::IsParented() const {
  return !isWindow() && !qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool TChildFormAvto::event(QEvent* Event) {
  const bool result = TAmbForm::event(Event);
  if (Event->type() == QEvent::ParentChange && IsParented()) ParentSet();
  return result;
}

void TChildFormAvto::ParentSet() { PanelBtn->hide(); }

// ---- modes ----

bool TChildFormAvto::ModeIn(int Value, std::initializer_list<int> Modes) {
  TActionSet set;
  TranslateModeSet(MakeActionSet(Modes), set);
  return InActionSet(Value, set);
}

bool TChildFormAvto::IsEditMode(int Value) { return ModeIn(Value, {actAdd, actChange, actCopy}); }

namespace {
// Set while a page stores its window's new record for the key of its first line.
thread_local bool gStoringForPage = false;
}  // namespace

void TChildFormAvto::SetModeAndRecord(int NewMode, TFldsRec* Rec) {
  AdoptPages();
  SetMode(NewMode);
  SetRecord(Rec);
  CheckModeOrAbort();
}

void TChildFormAvto::CheckModeOrAbort() {
  ResultMode = ResolveMode(Mode, GetRecord());
  if (ResultMode == 0) throw EAbort();
}

int TChildFormAvto::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  LockHeld = false;
  if (!WritesRecord || NoModeCheck) return RequestedMode;
  if (ModeIn(RequestedMode, {actAdd, actCopy})) {
    // A new record is written by "Сохранить", or by a page that needs its key first
    // (SaveFromPage): nothing is left behind by "Выход", a crash or a killed program, and no
    // number is taken for nothing. A copy's lines come with it when it is stored.
    if (!RecordStored) return RequestedMode;
    bool viewOnly = false;
    LockRecord(Rec, viewOnly);
    return actChange;
  }
  if (ModeIn(RequestedMode, {actView})) return actView;
  bool viewOnly = false;
  int result = RequestedMode;
  if (!LockRecord(Rec, viewOnly)) {
    result = viewOnly ? actView : 0;
    if (result != 0) {
      SetMode(result);
      ApplyModeToControls();
      UpdateButtons();
    }
  }
  return result;
}

// ---- record ----

void TChildFormAvto::SetRecord(TFldsRec* Rec) {
  Record = Rec;
  DataSrc->SetTableRec(dynamic_cast<TTableRec*>(Rec));
  RecordChanged();
}

void TChildFormAvto::RecordChanged() {
  for (const QPointer<TAmbForm>& f : PageForms)
    if (auto* edit = qobject_cast<TChildFormAvto*>(f.data())) edit->SetMasterRecord(GetRecord());
  SetModified(false);
  if (GetRecord()) {
    BindControls();
    ApplyModeToControls();
  }
  UpdateButtons();
  if (GetRecord()) AfterRecordShown();
}

void TChildFormAvto::SetMasterRecord(TFldsRec* Rec) {
  BindControlsToRecord(this, Rec, [this](QWidget* Control, bool& Accept) { AcceptFieldControl(Control, Accept); });
  MasterRecord = Rec;
}

void TChildFormAvto::BindControls() {
  BindControlsToRecord(this, GetRecord(), [this](QWidget* Control, bool& Accept) { AcceptFieldControl(Control, Accept); });
}

void TChildFormAvto::GetKeyValue(Variant& Key) {
  Key = Variant(0);
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  if (const TFldRec* f = rec->FindField(KeyFieldName(rec))) Key = f->IsNull() ? Variant::Null() : f->Value();
}

bool TChildFormAvto::RunBeforeInsert(TFldsRec* Rec) {
  if (!BeforeInsert) return true;
  if (!BeforeInsert(Rec)) return false;
  BeforeInsert = nullptr;
  return true;
}

bool TChildFormAvto::InsertRecord(TFldsRec* Rec) {
  if (!RunBeforeInsert(Rec)) return false;
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  return !rec || rec->Insert();
}

bool TChildFormAvto::UpdateRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  return !rec || rec->Update();
}

bool TChildFormAvto::DeleteRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  return !rec || rec->Delete();
}

void TChildFormAvto::SetModified(bool Value) {
  if (PageDataChangedFlag != Value) PageDataChangedFlag = Value;
  UpdateButtons();
}

// ---- locks ----

bool TChildFormAvto::LockRecord(TFldsRec* Rec, bool& ViewOnly) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  if (!TakeLock || !rec) return true;
  QString user, arm, comment;
  LockHolderIdentity(user, arm);
  GetLockComment(Rec, comment);
  const TFldRec* keyField = rec->FindField(KeyFieldName(rec));
  const QString docId = keyField ? keyField->GetAsString() : QString();
  const QString table = rec->GetTableName();
  QString question;
  // The server answers a session about its own lock as free: this program's own hold of the
  // document is found in its lock list.
  if (IsLockedHere(table, docId)) {
    Variant key;
    GetKeyValue(key);
    auto& windows = EditWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      TChildFormAvto* other = *it;
      if (other == this || !other->isVisible()) continue;
      TFldsRec* otherRec = other->GetRecord();
      Variant otherKey;
      other->GetKeyValue(otherKey);
      if (otherRec && otherRec->GetTableName().compare(table, Qt::CaseInsensitive) == 0 && VarsEqual(otherKey, key)) {
        if (AppMessageBox(QStringLiteral("С этим документом вы уже работаете\r\nПерейти на него?"),
                          QStringLiteral("Блокировка"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
          BringFormForward(other);
        ViewOnly = false;
        return false;
      }
      if (other->InModal()) break;
    }
    question = QStringLiteral("С этим документом вы уже работаете\r\nОткрыть на просмотр?");
  } else {
    TDateTime date;
    if (!LockDoc(rec->Query(), table, docId, date, arm, user, true, comment)) {
      LockHeld = true;
      return true;
    }
    QStringList lines;
    if (!comment.isEmpty()) lines << comment;
    lines << QStringLiteral("Запись заблокирована ") + FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), date);
    if (!user.isEmpty()) lines << QStringLiteral("Пользователь: ") + user;
    if (!arm.isEmpty()) lines << QStringLiteral("Программа: ") + arm;
    lines << QStringLiteral("Открыть на просмотр?");
    question = lines.join(QStringLiteral("\r\n"));
  }
  ViewOnly = AppMessageBox(question, QStringLiteral("Блокировка"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  return false;
}

void TChildFormAvto::UnlockRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  if (!rec || !LockHeld) return;
  const TFldRec* keyField = rec->FindField(KeyFieldName(rec));
  LockHeld = false;
  UnlockDoc(rec->Query(), rec->GetTableName(), keyField ? keyField->GetAsString() : QString());
}

// ---- controls and captions ----

void TChildFormAvto::ApplyModeToControls() {
  const bool editing = IsEditMode(Mode);
  // What a view left disabled inside a panel of pages is given back to the panel first.
  static const char* const kViewDisabled = "ambViewDisabled";
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property(kViewDisabled).toBool()) {
      w->setProperty(kViewDisabled, QVariant());
      w->setEnabled(true);
    }
  std::function<void(QWidget*, bool)> apply = [&](QWidget* C, bool Nested) {
    const auto set = [&](QWidget* W) {
      const bool own = !W->testAttribute(Qt::WA_ForceDisabled);
      SetControlEnabled(W, editing);
      if (Nested && own && W->testAttribute(Qt::WA_ForceDisabled)) W->setProperty(kViewDisabled, true);
    };
    if (PageControl && C == PageControl) {
      // Pages that host a window stay enabled: the window follows the mode itself.
      for (int i = 0; i < PageControl->count(); ++i)
        if (!GetPageForm(i) && !GetPageFormClass(i)) set(PageControl->widget(i));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(C)) {
      for (int i = 0; i < tabs->count(); ++i) set(tabs->widget(i));
    } else if (!editing && C->findChild<QTabWidget*>()) {
      // A panel holding pages stays enabled in a view, so that its pages still turn.
      for (QWidget* w : C->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !qobject_cast<QLabel*>(w)) apply(w, true);
    } else {
      set(C);
    }
  };
  const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    QWidget* c = *it;
    if (c->isWindow() || c == PanelBtn || qobject_cast<QLabel*>(c) || qobject_cast<QSplitter*>(c)) continue;
    apply(c, false);
  }
}

void TChildFormAvto::SetControlEnabled(QWidget* Control, bool Enabled) {
  if (Control) Control->setEnabled(Enabled);
}

void TChildFormAvto::UpdateButtons() {
  // What the pages stored is taken back by "Выход": the window can always be left.
  BtnCancel->setEnabled(true);
  if (QWidget* ok = GetOkButton()) ok->setVisible(!ModeIn(Mode, {actView}));
}

QWidget* TChildFormAvto::GetOkButton() { return BtnOk; }

void TChildFormAvto::GetCaptionText(QString& Text) {
  QString className = QString::fromLatin1(metaObject()->className());
  className = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
  if (DesignCaption.trimmed().isEmpty() || DesignCaption == className || DesignCaption == className.mid(1))
    Text = QStringLiteral("Запись");
  else
    Text = DesignCaption;
}

void TChildFormAvto::GetModeName(QString& Text) { Text = ActionModeName(Mode); }

void TChildFormAvto::GetOkCaption(QString& Text) {
  Text = ModeIn(Mode, {actDelete}) ? QStringLiteral("Удалить") : QStringLiteral("Сохранить");
}

void TChildFormAvto::GetCancelCaption(QString& Text) { Text = QStringLiteral("Выход"); }

void TChildFormAvto::SetRecordTitle(const QString& Text) {
  DesignCaption = Text;
  FDesignCaptionTaken = true;
  QString caption, mode;
  GetCaptionText(caption);
  GetModeName(mode);
  setWindowTitle(FixedCaptions || mode.isEmpty() ? caption : caption + QStringLiteral(" (") + mode + QLatin1Char(')'));
}

void TChildFormAvto::GetSubType(QString& Text) { Text = AmbFormIni1->SubType(); }

void TChildFormAvto::SetSubType(const QString& Text) { AmbFormIni1->SetSubType(Text); }

void TChildFormAvto::SetAutoSave(bool Value) {
  const bool value = Value && AutoSaveAllowed;
  if (AmbFormIni1->AutoSave() != value) AmbFormIni1->SetAutoSave(value);
}

void TChildFormAvto::SetAutoSaveAllowed(bool Value) {
  AutoSaveAllowed = Value;
  if (!Value) SetAutoSave(false);
}

int TChildFormAvto::GetButtonsTop() { return PanelBtn->geometry().bottom() + 1; }

// ---- events ----

void TChildFormAvto::DoRefresh() {
  if (OnRefresh) OnRefresh(this);
}

bool TChildFormAvto::DoOnCanSave() {
  bool canSave = true;
  if (OnCanSave) OnCanSave(this, canSave);
  return canSave;
}

void TChildFormAvto::DoClosed() {
  if (OnClosed) OnClosed(this);
}

void TChildFormAvto::DoOnAlreadyShown() {
  if (OnAlreadyShown) OnAlreadyShown(this);
}

// ---- showing ----

void TChildFormAvto::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  if (!Event->spontaneous() && !FShowHandled) FormShow();
}

void TChildFormAvto::FormShow() {
  // Once per showing: a page window's show may come directly from its host before its page
  // ever appears, and a page that comes and goes with its tab is still the same showing.
  FShowHandled = true;
  BringFormToFront(this);
  AdoptPages();
  if (!FDesignCaptionTaken) {
    FDesignCaptionTaken = true;
    if (DesignCaption.isEmpty()) DesignCaption = windowTitle();
  }
  QString caption;
  GetCaptionText(caption);
  if (FixedCaptions) {
    setWindowTitle(caption);
  } else {
    QString mode, ok, cancel;
    GetModeName(mode);
    setWindowTitle(mode.isEmpty() ? caption : caption + QStringLiteral(" (") + mode + QLatin1Char(')'));
    GetOkCaption(ok);
    if (auto* button = qobject_cast<QAbstractButton*>(GetOkButton())) button->setText(ok);
    GetCancelCaption(cancel);
    BtnCancel->setText(cancel);
  }
  OpenAutoPages();
  AfterShow();
  SetAutoSave(true);
  SetModalResult(mrNone);
  if (TFldsRec* rec = GetRecord()) {
    RecordModified = rec->Modified();
    rec->SetModified(false);
  }
  FormResize();
}

void TChildFormAvto::AfterShow() { ActivateCurrentPage(); }

void TChildFormAvto::ShowRecord(int NewMode, TFldsRec* Rec) {
  SetMasterRecord(Rec);
  SetMode(NewMode);
  SetRecord(Rec);
  CheckModeOrAbort();
  UpdateButtons();
  setVisible(true);
}

// ---- checks and saving ----

bool TChildFormAvto::CheckMandatoryInput() {
  if (!MasterRecord || ModeIn(Mode, {actDelete, actView})) return true;
  return CheckControlsRecursive(this) && ValidateControlsInput(this);
}

namespace {
// A field's value as the clerk sees it: a null looks as an empty text, a zero or an empty date
// does, so an editor that posts its blank over a null has changed nothing of the clerk's.
QString SeenValue(const TFldRec* F) {
  if (F->IsNull()) return QString();
  const TFieldType t = F->DataType();
  if ((IsIntegerFieldType(t) || IsFloatFieldType(t)) && F->GetAsFloat() == 0) return QString();
  if (IsDateFieldType(t) && F->GetAsDateTime().IsZero()) return QString();
  return F->GetAsString();
}

QStringList SeenValues(const TFldsRec* Rec) {
  QStringList values;
  for (const TFldRec* f : Rec->Fields()) values << SeenValue(f);
  return values;
}
}  // namespace

bool TChildFormAvto::CheckBeforeSave() {
  AdoptPages();
  // The check posts every editor; one that writes its blank over a null changes nothing of the
  // clerk's, and the record is no more changed than it was.
  TFldsRec* rec = GetRecord();
  const bool modified = rec && rec->Modified();
  const QStringList seen = rec ? SeenValues(rec) : QStringList();
  SetChecking(true);
  bool result = true;
  try {
    if (!CheckMandatoryInput()) {
      result = false;
    } else if (!ModeIn(Mode, {actDelete, actView}) && !(CheckControlsRecursive(this) && ValidateControlsInput(this))) {
      result = false;
    } else {
      for (int i = 0; i < int(PageForms.size()) && result; ++i) {
        TAmbForm* form = PageForms[size_t(i)];
        if (!form) continue;
        // A page that stores its new record for its first line cannot have a line yet.
        if (!gStoringForPage && !CheckMandatoryPage(i)) {
          result = false;
        } else if (!PageControl || PageControl->isTabVisible(i)) {
          result = ValidatePageForm(form);
        }
      }
    }
  } catch (...) {
    SetChecking(false);
    throw;
  }
  SetChecking(false);
  if (rec && rec == GetRecord() && !modified && rec->Modified() && SeenValues(rec) == seen) rec->SetModified(false);
  return result;
}

bool TChildFormAvto::SaveRecord(int SaveMode, TFldsRec* Rec) {
  bool written = true;
  if (WritesRecord) {
    if (ModeIn(SaveMode, {actAdd, actCopy})) {
      written = InsertRecord(Rec);
      if (written) {
        ResultMode = actChange;
        RecordModified = false;
      }
    } else if (ModeIn(SaveMode, {actChange})) {
      const bool untouched = UpdateChangedOnly && !(Rec && Rec->Modified()) && !RecordModified;
      if (!untouched) {
        written = UpdateRecord(Rec);
        if (written) RecordModified = false;
      }
    } else if (ModeIn(SaveMode, {actDelete})) {
      written = DeleteRecord(Rec);
    }
  }
  // The document stays locked until it is written; a failed write keeps the window and its lock.
  if (written) UnlockRecord(Rec);
  return written;
}

namespace {
// Rows shown by the window's page lists: they hang on its record.
bool PagesHoldRows(const TChildFormAvto* Form) {
  for (const QPointer<TAmbForm>& f : Form->PageForms)
    if (auto* list = qobject_cast<TFormDataSet*>(f.data()); list && list->GetRecordCount() > 0) return true;
  return false;
}
}  // namespace

bool TChildFormAvto::CancelRecord(int CancelMode, TFldsRec* Rec) {
  // A window that keeps its stored rows keeps them once its pages hold rows hung on them.
  if (KeepStoredOnCancel && PagesHoldRows(this)) {
    StoredJournal.Clear();
    UnlockRecord(Rec);
    return true;
  }
  // A new record stored for its pages' key, or before the window opened, goes with the window.
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  const bool stored = WritesRecord && ModeIn(Mode, {actAdd, actCopy}) && !ModeIn(CancelMode, {actAdd, actCopy});
  if (StoredJournal.IsEmpty() && !stored) {
    UnlockRecord(Rec);
    return true;
  }
  const QString database = rec ? rec->DatabaseName() : CurrentDatabaseName();
  TAmbQuery q;
  q.SetDatabaseName(database);
  try {
    RunInTransaction(&q, [&] {
      if (stored) TakeBackOwn(Rec);
      QString key;
      if (rec) rec->GetKeyCondition(key);
      const bool recordTaken = rec && StoredJournal.HoldsInsert(database, rec->RecName(), key);
      StoredJournal.TakeBack(database);
      if (stored && !recordTaken && !DeleteRecord(Rec)) throw EAbort();
    });
  } catch (const std::exception& E) {
    if (!dynamic_cast<const EAbort*>(&E)) ShowQueryError(E);
    return false;
  }
  UnlockRecord(Rec);
  return true;
}

bool TChildFormAvto::SaveFromPage() {
  TFldsRec* rec = GetRecord();
  if (!rec || !IsEditMode(Mode)) return true;
  const bool changed = rec->Modified() || RecordModified;
  const QStringList seen = SeenValues(rec);
  bool checked = false;
  {
    const bool outer = gStoringForPage;
    gStoringForPage = ModeIn(ResultMode, {actAdd, actCopy});
    try {
      checked = CheckBeforeSave() && ValidateRecord();
    } catch (...) {
      gStoringForPage = outer;
      throw;
    }
    gStoringForPage = outer;
  }
  if (!checked) return false;
  if (!WritesRecord) return true;
  TWriteJournalScope journal(&StoredJournal);
  if (ModeIn(ResultMode, {actAdd, actCopy})) {
    if (!InsertRecord(rec)) return false;
    ResultMode = actChange;
    RecordModified = false;
    // The stored record is edited on as any other: under its lock.
    bool viewOnly = false;
    LockRecord(rec, viewOnly);
    SetModified(true);
    return true;
  }
  // A page needs only the key of a record already stored: one the clerk did not change is not
  // written again, and the window stays as unchanged as it was.
  if (!changed && SeenValues(rec) == seen) {
    rec->SetModified(false);
    return true;
  }
  // A refused write leaves the record holding what is not stored: the next try writes it.
  RecordModified = true;
  if (!UpdateRecord(rec)) return false;
  RecordModified = false;
  SetModified(true);
  return true;
}

bool TChildFormAvto::CloseMeansSave() {
  return IsEditMode(Mode) && GlbEditCloseSaves && !BtnCancel->isEnabled();
}

namespace {
// An editor posts when the focus leaves it: what the clerk typed into the focused one is in no
// field yet when Esc or the close box ends the window.
bool FocusHoldsTyping(QWidget* Window) {
  for (QWidget* w = Window->focusWidget(); w && w != Window; w = w->parentWidget())
    if (auto* editor = dynamic_cast<IFldEditControl*>(w)) return editor->HoldsUnposted();
  return false;
}
}  // namespace

bool TChildFormAvto::MustAskSave() {
  TFldsRec* rec = GetRecord();
  // What the pages stored is never dropped or kept without a word; a window that keeps its stored
  // rows once its pages hold some decides that by the rows.
  if (IsEditMode(Mode) && !StoredJournal.IsEmpty() && !KeepStoredOnCancel) return true;
  if (ModeIn(Mode, {actChange}) && PageDataChangedFlag) return true;
  // A window on another's page is closed by its host, which has asked already.
  if (IsParented() && OutermostForm()) return false;
  return IsEditMode(Mode) && GlbEditAskSave && WritesRecord &&
         ((rec && rec->Modified()) || PageDataChangedFlag || FocusHoldsTyping(this));
}

int TChildFormAvto::AskSaveChanges() {
  QString ok;
  if (auto* button = qobject_cast<QAbstractButton*>(GetOkButton())) ok = button->text();
  return AppMessageBox(ok + QLatin1Char('?'), QStringLiteral("Запись была изменена"), MB_YESNOCANCEL | MB_ICONQUESTION);
}

TAmbForm* TChildFormAvto::OutermostForm() {
  TAmbForm* outer = nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TAmbForm*>(w)) outer = f;
  return outer;
}

void TChildFormAvto::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (CanClose) FormCloseQuery(CanClose);
}

void TChildFormAvto::FormCloseQuery(bool& CanClose) {
  if (FormList() && !FormList()->CloseChildren(this)) {
    CloseAction = 0;
    return;
  }
  CanClose = true;
  TAmbForm* outer = IsParented() ? OutermostForm() : nullptr;
  bool confirmed = (outer ? outer->ModalResult() : ModalResult()) == mrOk;
  if (!confirmed) {
    if (IsEditMode(Mode)) {
      if (CloseMeansSave()) {
        confirmed = true;
        CanClose = true;
      } else if (MustAskSave()) {
        switch (AskSaveChanges()) {
          case IDYES:
            SetModalResult(mrOk);
            confirmed = true;
            CanClose = true;
            break;
          case IDNO:
            SetModalResult(mrCancel);
            CanClose = true;
            break;
          default:
            SetModalResult(mrNone);
            CanClose = false;
            return;
        }
      }
    }
  }
  if (confirmed) {
    if (IsEditMode(Mode)) CanClose = CheckBeforeSave();
    if (CanClose) {
      if (!ValidateRecord() || !SaveRecord(ResultMode, GetRecord())) {
        CanClose = false;
      } else {
        // Saved inside another window's document: what it stored is that one's to take back.
        if (TWriteJournal* host = TWriteJournal::Active(); host && host != &StoredJournal) StoredJournal.MoveTo(*host);
        else StoredJournal.Clear();
        if (WritesRecord) AfterSave(ResultMode, GetRecord());
        AfterSaveClose(CanClose);
      }
    }
  } else if (CanClose) {
    CanClose = CancelRecord(ResultMode, GetRecord());
  }
  if (!CanClose) {
    // A window that stays open is no longer confirmed: its next close is asked afresh.
    if (!InModal()) SetModalResult(mrNone);
    return;
  }
  DoClosed();
  for (const QPointer<TAmbForm>& f : PageForms)
    if (f) f->close();
  if (InModal()) SetRecord(nullptr);
}

void TChildFormAvto::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  FormClose(Action);
}

void TChildFormAvto::FormClose(TCloseAction& Action) {
  FShowHandled = false;
  if (CloseAction != 0) {
    Action = TCloseAction(CloseAction);
    // A window that did not block its list repositions and reopens it; a modal one leaves that
    // to the record action that opened it.
    auto* list = qobject_cast<TFormDataSet*>(ListWindow.data());
    if (!InModal() && list && ModalResult() == mrOk && (Action == caHide || Action == caFree)) {
      Variant key;
      if (ModeIn(Mode, {actDelete})) list->GetKeyAfterDelete(key);
      else GetKeyValue(key);
      list->LocateKey(key);
      list->DoDataChanged();
      list->Reopen();
    }
  }
  if (!InModal()) SetRecord(nullptr);
}

// ---- buttons and keys ----

void TChildFormAvto::BtnOkClick() {
  // The button's modal result ends a modal show; a window that does not block closes itself.
  if (!InModal()) close();
}

void TChildFormAvto::BtnCancelClick() {
  SetModalResult(mrCancel);
  if (!InModal()) close();
}

bool TChildFormAvto::IsCancelKey(int Key) {
  return Key == Qt::Key_F10 || (GlbEditCancelKey != 0 && Key == GlbEditCancelKey);
}

bool TChildFormAvto::FormKeyDown(QKeyEvent* Event) {
  if (IsParented()) return false;
  const int key = Event->key();
  const Qt::KeyboardModifiers mods =
      Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if ((key == Qt::Key_F2 && mods == Qt::NoModifier) || (enter && mods == Qt::ControlModifier)) {
    Event->accept();
    if (BtnOk->isVisible() && BtnOk->isEnabled()) {
      BtnOk->setFocus();
      // An editor that refuses to let the focus go keeps the window open.
      if (focusWidget() == BtnOk) BtnOk->click();
    }
    return true;
  }
  if (IsCancelKey(key) && mods == Qt::NoModifier) {
    Event->accept();
    if (BtnCancel->isVisible() && BtnCancel->isEnabled()) BtnCancel->click();
    return true;
  }
  // Esc leaves as F10 does: what waits to be saved is asked about.
  if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    Event->accept();
    if (BtnCancel->isVisible() && BtnCancel->isEnabled()) BtnCancel->click();
    return true;
  }
  if (enter && mods == Qt::NoModifier && GlbControlEnterAsTab && PageControl &&
      (focusWidget() == PageControl || focusWidget() == PageControl->tabBar())) {
    Event->accept();
    focusNextChild();
    return true;
  }
  return false;
}

void TChildFormAvto::keyPressEvent(QKeyEvent* Event) {
  if (!FormKeyDown(Event)) TAmbForm::keyPressEvent(Event);
}
