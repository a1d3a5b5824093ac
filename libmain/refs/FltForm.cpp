/*
 * Lets the user edit a filter in a grid, modally or embedded as a page, and manage the filter's
 * saved configurations. SetFilter binds a filter, lists its configurations and takes a snapshot of
 * the field states; the grid then edits the filter itself, so cancelling means restoring that
 * snapshot. A successful configuration load replaces the snapshot. Closing saves automatically if
 * that is ticked, or restores after a cancel, and then unbinds the filter. Positions in the combo
 * box are one above configuration indices, because its first item is the unnamed state.
 */
#include "FltForm.h"
#include "AmbApplication.h"
#include "AmbSqlIniFile.h"
#include "CustomDBFlt.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "FieldControls.h"
#include "FltConfig.h"
#include "FltGrid.h"
#include "FormFltRow.h"
#include "FormPlacement.h"
#include "FormString.h"
#include "Prompter.h"
#include "SessionSettings.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// The caption of eVal's item 0, the state that belongs to no saved configuration (index -1).
const QString kNoName = QStringLiteral("<Без имени>");

// The filter window as the list windows' filter page sees it.
class TFltFormPage : public IFilterPage {
public:
  // The form gets Page as its parent, so it can be destroyed together with the page while this
  // adapter still exists. The QPointer then reads as null, the setters do nothing and CheckFields
  // answers true.
  explicit TFltFormPage(QWidget* Page) : FForm(new TFltForm(Page)) { FForm->Embed(Page); }
  QWidget* PageWidget() override { return FForm; }
  // A filter that is no TDBFlt casts to null and unbinds the window, just as a null filter does.
  void SetFilter(TCustomDBFlt* Filter) override {
    if (FForm) FForm->SetFilter(qobject_cast<TDBFlt*>(Filter));
  }
  void CancelChanges() override {
    if (!FForm) return;
    // The restore has to come first, since it works on the filter that SetFilter(nullptr) lets go
    // of.
    FForm->CancelChanges();
    // Nothing of the cancelled edit may be saved when the page goes away.
    FForm->SetFilter(nullptr);
  }
  bool CheckFields() override { return !FForm || FForm->CheckFields(); }

private:
  QPointer<TFltForm> FForm;
};

}  // namespace

TFltForm::TFltForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FltForm"));
  setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Фильтр"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pServ = new QWidget(this);
  pServ->setObjectName(QStringLiteral("pServ"));
  {
    auto* l = new QHBoxLayout(pServ);
    l->setContentsMargins(3, 3, 3, 3);
    l->setSpacing(6);
    eVal = new QComboBox(pServ);
    eVal->setObjectName(QStringLiteral("eVal"));
    eVal->setMaxVisibleItems(16);
    // The list drops below the box, whatever item is current.
    eVal->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    BtnSets = new QToolButton(pServ);
    BtnSets->setObjectName(QStringLiteral("BtnSets"));
    BtnSets->setText(QStringLiteral("..."));
    BtnSets->setToolTip(QStringLiteral("Конфигурации"));
    l->addWidget(eVal, 1);
    l->addWidget(BtnSets);
  }
  layout->addWidget(pServ);

  Grid = new TFltGrid(this);
  Grid->SetUserStyle(true);
  Grid->OnClueClick = [this](QObject* Sender, int X, int Y) { GridClueClick(Sender, X, Y); };
  // The field hint depends on the viewport's mouse events, which reach eventFilter through this
  // installation.
  Grid->viewport()->installEventFilter(this);
  layout->addWidget(Grid, 1);

  lUsrCnt = new QLabel(this);
  lUsrCnt->setObjectName(QStringLiteral("lUsrCnt"));
  lUsrCnt->setAlignment(Qt::AlignCenter);
  lUsrCnt->hide();
  layout->addWidget(lUsrCnt);

  pBtn = new QWidget(this);
  pBtn->setObjectName(QStringLiteral("pBtn"));
  {
    auto* l = new QHBoxLayout(pBtn);
    l->setContentsMargins(4, 4, 4, 4);
    auto button = [this](const char* Name, const QString& Caption, const QString& Hint) {
      auto* b = new QPushButton(Caption, pBtn);
      b->setObjectName(QLatin1String(Name));
      b->setToolTip(Hint);
      // In a dialog, an auto-default button would react to Enter, a key the grid needs to commit a
      // value or flip a check row.
      b->setAutoDefault(false);
      return b;
    };
    ButReset = button("ButReset", QStringLiteral("Вернуть"), QStringLiteral("Вернуть все значения до редактирования"));
    BtnClear = button("BtnClear", QStringLiteral("Выключить"), QStringLiteral("Выключить все поля"));
    ButOk = button("ButOk", QStringLiteral("Применить"), QStringLiteral("Применить фильтр (F2)"));
    ButCancel = button("ButCancel", QStringLiteral("Отказ"), QStringLiteral("Отказ (F10)"));
    DMBmp->AssignButtonGlyph(24, ButOk);
    DMBmp->AssignButtonGlyph(25, ButCancel);
    l->addWidget(ButReset);
    l->addWidget(BtnClear);
    l->addStretch(1);
    l->addWidget(ButOk);
    l->addWidget(ButCancel);
  }
  layout->addWidget(pBtn);

  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(200);
  // Fires once, 200 ms after a hint appears. Until then mouse moves leave the hint up, so a slight
  // movement during the click that raised it does not take it away.
  connect(Timer, &QTimer::timeout, this, [this] {
    Timer->stop();
    FHintMayHide = true;
  });

  FltMenu = new QMenu(this);
  FltMenu->setObjectName(QStringLiteral("FltMenu"));
  auto item = [this](const char* Name, const QString& Caption) {
    QAction* a = FltMenu->addAction(Caption);
    a->setObjectName(QLatin1String(Name));
    return a;
  };
  nSave = item("nSave", QStringLiteral("Сохранить"));
  nSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
  nSaveAs = item("nSaveAs", QStringLiteral("Сохранить как ..."));
  nSaveAs->setShortcut(QKeySequence(Qt::Key_F7));
  nRename = item("nRename", QStringLiteral("Сменить название"));
  nDel = item("nDel", QStringLiteral("Удалить"));
  nReload = item("nReload", QStringLiteral("Перечитать текущую"));
  FltMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
  nDef = item("nDef", QStringLiteral("По умолчанию"));
  nDef->setCheckable(true);
  nSaveLast = item("nSaveLast", QStringLiteral("Автосохранение"));
  nSaveLast->setCheckable(true);
  // The keys are the window's own (F7, Ctrl+F7); the menu only names them.
  for (QAction* a : FltMenu->actions()) a->setShortcutContext(Qt::WidgetShortcut);
  connect(nSave, &QAction::triggered, this, [this] { nSaveClick(); });
  connect(nSaveAs, &QAction::triggered, this, [this] { nSaveAsClick(); });
  connect(nRename, &QAction::triggered, this, [this] { nRenameClick(); });
  connect(nDel, &QAction::triggered, this, [this] { nDelClick(); });
  connect(nReload, &QAction::triggered, this, [this] { nReloadClick(); });
  connect(nDef, &QAction::triggered, this, [this] { nDefClick(); });
  connect(nSaveLast, &QAction::triggered, this, [this] { nSaveLastClick(); });
  connect(BtnSets, &QToolButton::clicked, this,
          [this] { FltMenu->popup(BtnSets->mapToGlobal(QPoint(0, BtnSets->height()))); });
  // This signal also comes when code changes the combo box, for instance through clear or addItem;
  // FillConfigs and LoadConfig raise FFilling around such changes.
  connect(eVal, &QComboBox::currentIndexChanged, this, [this](int Index) { eValChange(Index); });
  connect(ButReset, &QPushButton::clicked, this, [this] { ButResetClick(); });
  connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
  connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
  connect(ButCancel, &QPushButton::clicked, this, [this] { ButCancelClick(); });

  ButReset->setVisible(false);
  eVal->setEnabled(false);
  UpdateMenu();
  resize(380, 420);
}

TFltForm::~TFltForm() {
  // After a regular close DoClose has already unbound the filter, and SaveLastConfig returns at
  // once. The call matters for a window destroyed without being closed.
  if (EffectiveResult() != mrCancel) SaveLastConfig();
  // FPlacementKey is filled on the first show of a top-level window, so one that was never shown
  // stores no placement.
  if (isWindow() && !FPlacementKey.isEmpty() && (windowFlags() & Qt::WindowMaximizeButtonHint))
    SaveFormPlacement(this, FPlacementKey);
  // The filter can outlive this window, and its callback captures this.
  if (FFilter) FFilter->OnSaveLastConfig = nullptr;
  // The hint label was created without a parent, so Qt would not delete it along with the window.
  delete FHint;
}

bool TFltForm::Execute(TDBFlt* Filter, bool& Modified) {
  std::unique_ptr<TFltForm> form(new TFltForm(nullptr));
  form->SetFilter(Filter);
  if (OnExecute) OnExecute(form.get());
  // The result of the edit is read after the window has closed: Modified() then answers from
  // FModifiedKept, which DoClose fills before it unbinds the filter.
  const bool ok = form->ShowModal() == mrOk;
  Modified = form->Modified();
  return ok;
}

bool TFltForm::Execute(TDBFlt* Filter) {
  bool modified = false;
  return Execute(Filter, modified);
}

TIniFltList* TFltForm::List() const { return FList ? FList : GetIniFltList(); }

// Null when there is no filter, no store or no section for the filter. The configuration commands
// then do nothing, and UpdateMenu hides their menu items.
TIniFltItem* TFltForm::Item() const {
  TIniFltList* list = List();
  return FFilter && list ? list->FindItem(list->GetSectionName(FFilter)) : nullptr;
}

TDBFlt* TFltForm::Filter() const { return FFilter; }

bool TFltForm::Modified() const { return FFilter ? Grid->Modified() : FModifiedKept; }

void TFltForm::SetFilter(TDBFlt* Filter) {
  // The outgoing filter loses its callback before FFilter changes; otherwise it could still ask
  // this window to save a different filter.
  if (FFilter) FFilter->OnSaveLastConfig = nullptr;
  FFilter = Filter;
  Grid->SetFilter(Filter);
  Grid->SetModified(false);
  // setChecked raises no triggered signal, so showing the stored setting does not write it back.
  nSaveLast->setChecked(ReadAutoSaveConfig(Filter, List()));
  if (Filter) {
    eVal->setEnabled(Item() != nullptr);
    // This selects an item in eVal but loads nothing: the filter keeps the state it came with, and
    // the snapshot below records that state.
    FillConfigs(Filter->AutoRead);
    FSnapshot.clear();
    Filter->SaveFieldStates(&FSnapshot);
    setWindowTitle(Filter->Title);
    Grid->setFocus();
    UpdateUsrCnt();
    Grid->OnUsrVisibleChange = [this] { UpdateUsrCnt(); };
    Filter->OnSaveLastConfig = [this](QObject*) { SaveLastConfig(); };
  } else {
    FillConfigs(false);
    eVal->setEnabled(false);
    lUsrCnt->hide();
    Grid->OnUsrVisibleChange = nullptr;
  }
  ButReset->setVisible(Filter != nullptr);
}

int TFltForm::SelectedConfig() const {
  TIniFltItem* item = Item();
  // Item 0 is the unnamed state, so combo item 3 means configuration 2, and item 0 gives -1.
  const int i = eVal->currentIndex() - 1;
  return item && i >= 0 && i < item->ConfigCount() ? i : -1;
}

void TFltForm::FillConfigs(bool AutoRead) {
  FFilling = true;
  eVal->clear();
  TIniFltItem* item = Item();
  if (FFilter && item) {
    if (!item->Loaded) item->LoadSection();
    eVal->addItem(kNoName);
    for (int i = 0; i < item->ConfigCount(); ++i)
      eVal->addItem(item->GetConfigName(i) + (i == item->DefaultIndex() ? QStringLiteral(" (по умолчанию)") : QString()));
    // The filter's own index wins. With AutoRead an index of -1 gives way to the default:
    // ConfigIndex -1 and DefaultIndex 2 select combo item 3.
    int sel = FFilter->ConfigIndex;
    if (AutoRead && sel == -1) sel = item->DefaultIndex();
    // An index out of range or a broken configuration falls back to the unnamed item. IsBroken is
    // asked after the range tests, so it gets an existing index.
    if (sel < -1 || sel >= item->ConfigCount() || (sel >= 0 && item->IsBroken(sel))) sel = -1;
    eVal->setCurrentIndex(sel + 1);
  }
  // LoadConfig returns to this item when a load fails, so it has to follow each refill. For an
  // empty combo box it is -1.
  FShownIndex = eVal->currentIndex();
  FFilling = false;
  UpdateMenu();
}

void TFltForm::UpdateMenu() {
  TIniFltItem* item = Item();
  for (QAction* a : FltMenu->actions())
    if (!a->isSeparator()) a->setVisible(item != nullptr);
  const int sel = SelectedConfig();
  for (QAction* a : {nRename, nDel, nReload, nDef}) a->setEnabled(sel >= 0);
  // A click flips a checkable action by itself; this sets the tick back to what the store says.
  nDef->setChecked(item && sel >= 0 && sel == item->DefaultIndex());
}

void TFltForm::UpdateUsrCnt() {
  const int n = FFilter ? FFilter->HiddenFieldCount() : 0;
  lUsrCnt->setText(QStringLiteral("Скрыто полей: ") + QString::number(n));
  lUsrCnt->setVisible(n > 0);
}

void TFltForm::eValChange(int Index) {
  if (FFilling || !FFilter) return;
  const int sel = Index - 1;
  // Picking the configuration the filter already carries reloads nothing; nReloadClick exists for
  // that.
  if (sel != FFilter->ConfigIndex) LoadConfig(sel);
  else FShownIndex = eVal->currentIndex();
  UpdateMenu();
}

// Loads a configuration, or brings the filter back to where it was. The current field states are
// kept first; when ApplyConfigAt answers false or throws, they are restored and eVal returns to
// its former item. After a success the loaded state becomes the snapshot, so a later cancel goes
// back to the loaded configuration and not to the state before it.
void TFltForm::LoadConfig(int Index) {
  TDBFlt* flt = FFilter;
  if (!flt) return;
  QStringList kept;
  flt->SaveFieldStates(&kept);
  const QStringList snapshot = FSnapshot;
  bool ok = false;
  try {
    ok = ApplyConfigAt(flt, Index, List());
  } catch (const std::exception&) {
    ok = false;
  }
  if (ok) {
    FSnapshot.clear();
    flt->SaveFieldStates(&FSnapshot);
    FShownIndex = eVal->currentIndex();
  } else {
    FSnapshot = snapshot;
    try {
      flt->RestoreFieldStates(&kept, nullptr, QString(), nullptr);
    } catch (const std::exception&) {
    }
    // eVal still shows the refused choice. FFilling keeps this correction from starting another
    // load.
    FFilling = true;
    eVal->setCurrentIndex(FShownIndex);
    FFilling = false;
  }
  // The rows are rebuilt after a failure too, because the attempt may have changed fields before
  // it gave up.
  Grid->Rebuild();
  Grid->SetModified(false);
  UpdateUsrCnt();
  Grid->setFocus();
  UpdateMenu();
}

void TFltForm::nSaveAsClick() {
  if (!FFilter || !Item()) return;
  // Refilling without AutoRead makes eVal show the filter's own ConfigIndex and not the default
  // configuration.
  if (SaveConfigAs(FFilter, List())) FillConfigs(false);
}

void TFltForm::nSaveClick() {
  if (!FFilter || !Item()) return;
  const int sel = SelectedConfig();
  // The unnamed state has no configuration to overwrite, so saving it becomes "save as".
  if (sel < 0) {
    nSaveAsClick();
    return;
  }
  if (SaveConfigAt(FFilter, sel, List())) FillConfigs(false);
}

void TFltForm::nRenameClick() {
  TIniFltItem* item = Item();
  const int sel = SelectedConfig();
  if (!FFilter || !item || sel < 0) return;
  QString name = item->GetConfigName(sel);
  if (!TFormString::InputString(QStringLiteral("Изменить ..."), QStringLiteral("Название"), 2, true, name)) return;
  if (RenameConfigAt(FFilter, sel, name.trimmed(), List())) FillConfigs(false);
}

void TFltForm::nDelClick() {
  const int sel = SelectedConfig();
  if (!FFilter || !Item() || sel < 0) return;
  if (!AskYesNo(QStringLiteral("Вы хотите удалить данную конфигурацию ?"), eVal->currentText(), true)) return;
  if (DeleteConfigAt(FFilter, sel, List())) FillConfigs(FFilter->AutoRead);
}

void TFltForm::nDefClick() {
  const int sel = SelectedConfig();
  if (!FFilter || !Item() || sel < 0) {
    // The click has already flipped the action's tick; UpdateMenu puts it right.
    UpdateMenu();
    return;
  }
  ToggleDefaultConfig(FFilter, sel, List());
  FillConfigs(false);
}

void TFltForm::nReloadClick() {
  const int sel = SelectedConfig();
  // Goes straight to LoadConfig, since eValChange would skip a configuration that is already in
  // force.
  if (FFilter && Item() && sel >= 0) LoadConfig(sel);
}

void TFltForm::nSaveLastClick() {
  // The action ticks itself; the file follows.
  if (FFilter) WriteAutoSaveConfig(FFilter, nSaveLast->isChecked(), List());
}

void TFltForm::SaveLastConfig() {
  if (!FFilter || !nSaveLast->isChecked()) return;
  const int sel = SelectedConfig();
  if (sel < 0) SaveEmptyConfig(FFilter, List());
  else SaveConfigAt(FFilter, sel, List());
}

void TFltForm::CancelChanges() { ButResetClick(); }

// Restores the states recorded at binding or at the last successful load. If the filter refuses or
// throws, the method stops there and the grid keeps its rows and its modified flag.
void TFltForm::ButResetClick() {
  if (!FFilter) return;
  bool ok = false;
  try {
    ok = FFilter->RestoreFieldStates(&FSnapshot, nullptr, QString(), nullptr);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return;
  UpdateUsrCnt();
  Grid->Rebuild();
  Grid->SetModified(false);
  Grid->setFocus();
}

void TFltForm::BtnClearClick() {
  if (FFilter) FFilter->ClearFields(false);
}

// Checks a field and then its children, depth first. The first refusal brings the field's row
// forward and throws, which ends the whole walk in CheckFields. A field with UsrEdit off is
// skipped together with its children.
void TFltForm::CheckField(TFltField* Field) {
  if (!Field->UsrEdit) return;
  // Starts as true, so a handler that leaves it alone accepts the field.
  bool checked = true;
  QString message = QLatin1Char('"') + Field->Title + QStringLiteral("\": ");
  FFilter->OnCheckField(FFilter, Field, checked, message);
  if (!checked) {
    if (IsControlAccessible(Grid)) ShowAndFocusControl(Grid);
    TFltField* top = Field;
    while (top->ParentField()) top = top->ParentField();
    if (top->CanExpand()) top->Zoomed = true;
    // The grid hides a field when it or an ancestor has UsrVisible off, so the whole chain is
    // switched on.
    for (TFltField* f = Field; f; f = f->ParentField()) f->UsrVisible = true;
    Grid->Rebuild();
    const TFltGridRow* current = Grid->GetCurrentRow();
    // Rebuild went back to row 1, so the field's row has to be looked up unless it is that very
    // row.
    if (!current || current->Field != Field)
      for (int i = 0; i < Grid->Rows()->ShownCount(); ++i)
        if (Grid->Rows()->ShownRow(i)->Field == Field) {
          // Grid row 0 is the header, so shown index 4 is grid row 5.
          Grid->SetRow(i + 1);
          break;
        }
    UpdateUsrCnt();
    throw EAmbError(message);
  }
  for (int i = 0; i < Field->GetChildCount(); ++i) CheckField(Field->GetChild(i));
}

bool TFltForm::CheckFields() {
  if (!FFilter || !FFilter->OnCheckField) return true;
  try {
    for (int i = 0; i < FFilter->GetFieldCount(); ++i) CheckField(FFilter->GetField(i));
  } catch (const std::exception& e) {
    TAmbApplication::ShowException(e);
    return false;
  }
  return true;
}

void TFltForm::ButOkClick() {
  // An embedded window hides this button and leaves the answer to its host.
  if (!ButOk->isVisible()) return;
  // Taking the focus from the in-place editor makes it commit the typed text; the explicit commit
  // below covers an editor that had no focus.
  ButOk->setFocus();
  // The result is not used here. The focus change may have committed already, in which case this
  // call finds nothing modified and returns true, while EditRefused still remembers the refusal.
  Grid->CommitEdit();
  // The user sees the value the field made of the typing first; the next click closes.
  if (Grid->EditRefused()) {
    Grid->ClearEditRefused();
    Grid->setFocus();
    return;
  }
  if (!CheckFields()) return;
  SetModalResult(mrOk);
  if (!InModal()) close();
}

void TFltForm::ButCancelClick() {
  // DoClose reads this flag and skips its restore when an embedded window was cancelled by its own
  // button.
  FCancelledByButton = true;
  SetModalResult(mrCancel);
  if (!InModal()) close();
}

void TFltForm::GridClueClick(QObject*, int, int) {
  if (!Grid->GetCurrentRow()) return;
  TFormFltRow::Run(Grid, this);
  UpdateUsrCnt();
}

// An embedded window takes the answer of the outermost TAmbForm around it, whose buttons the user
// presses. The loop overwrites outer on its way up, so the topmost form wins; if there is none,
// the window's own result counts.
int TFltForm::EffectiveResult() const {
  if (!IsEmbedded()) return ModalResult();
  const TAmbForm* outer = nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<const TAmbForm*>(w)) outer = f;
  return outer ? outer->ModalResult() : ModalResult();
}

// The order matters: saving and restoring need the bound filter, and the modified flag has to be
// kept before SetFilter(nullptr), whose rebuild clears it.
void TFltForm::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  const int result = EffectiveResult();
  if (result != mrCancel) SaveLastConfig();
  else if (!IsEmbedded() || !FCancelledByButton) ButResetClick();
  FSnapshot.clear();
  FModifiedKept = Grid->Modified();
  if (FFilter) FFilter->OnSaveLastConfig = nullptr;
  FFilter = nullptr;
  Grid->SetFilter(nullptr);
  HideHint();
}

void TFltForm::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  // F2 and F10 work through the buttons, so hiding a button also disables its key; the key is
  // consumed either way.
  if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
    if (ButOk->isVisible()) ButOk->click();
    return;
  }
  if (key == Qt::Key_F10 && mods == Qt::NoModifier) {
    if (ButCancel->isVisible()) ButCancel->click();
    return;
  }
  if (key == Qt::Key_F7 && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
    if (pServ->isVisible()) {
      if (mods == Qt::ControlModifier) nSaveClick();
      else nSaveAsClick();
    }
    return;
  }
  TAmbForm::keyPressEvent(Event);
}

// Stores the placement under the class name of the filter's owner without its leading T: an owner
// of class TOrderList gives OrderList. A filter without an owner gives its object name, and no
// filter gives this window's own class name without the first letter.
QString TFltForm::PlacementKey() const {
  if (!FFilter) return QString::fromLatin1(metaObject()->className()).mid(1);
  if (QObject* owner = FFilter->parent()) {
    const QString name = QString::fromLatin1(owner->metaObject()->className());
    return name.startsWith(QLatin1Char('T')) ? name.mid(1) : name;
  }
  return FFilter->objectName();
}

void TFltForm::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  if (FFirstShow) {
    FFirstShow = false;
    if (isWindow()) {
      if (const QScreen* screen = this->screen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
      }
      // The key is taken while the filter is still bound, because the destructor needs it after
      // DoClose has let the filter go. The window is centred beforehand, so a stored placement can
      // override that.
      FPlacementKey = PlacementKey();
      LoadFormPlacement(this, FPlacementKey);
    }
    if (Grid->GetCurrentRow()) Grid->setFocus();
  }
}

void TFltForm::changeEvent(QEvent* Event) {
  TAmbForm::changeEvent(Event);
  if (Event->type() == QEvent::ParentChange && !isWindow()) {
    // Embedded: the host window has its own buttons.
    ButOk->hide();
    ButCancel->hide();
  }
}

void TFltForm::ShowFieldHint(const QPoint& ViewportPos) {
  const QString text = Grid->GetHintText(ViewportPos);
  if (text.isEmpty()) return;
  HideHint();
  FHint = new QLabel(text, nullptr, Qt::ToolTip);
  FHint->setObjectName(QStringLiteral("HintWindow"));
  FHint->setFrameShape(QFrame::Box);
  FHint->setAutoFillBackground(true);
  FHint->setFont(Grid->font());
  const QFontMetrics fm(Grid->font());
  // One text line plus 2 pixels serves both as the hint's height and as its distance below the
  // click: a font height of 16 gives 18 for each.
  const int h = fm.height() + 2;
  const QPoint at = Grid->viewport()->mapToGlobal(ViewportPos);
  FHint->setGeometry(at.x(), at.y() + h, fm.horizontalAdvance(text) + 8, h);
  FHint->show();
  FHintMayHide = false;
  Timer->start();
}

void TFltForm::HideHint() {
  if (FHint) FHint->deleteLater();
  FHint = nullptr;
}

bool TFltForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Grid->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      ShowFieldHint(static_cast<QMouseEvent*>(Event)->position().toPoint());
    } else if (Event->type() == QEvent::MouseMove && FHint && FHintMayHide) {
      HideHint();
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

void InstallFltFormHooks() {
  ListFilterHooks::CreateFilterPage = [](QWidget* Page) -> IFilterPage* { return new TFltFormPage(Page); };
}
