/*
 * Binds one modal dialog to a grid for the length of a use: Prepare stores the grid, dataset and
 * field, user actions call Search, and Release drops the pointers. Search builds a field list and
 * passes it with the text and options to LocateText. The options live in program-wide Find*
 * variables, which LoadOptions copies into the buttons and OptionsChanged copies back and on to
 * the grid locator's options. The last text is also kept outside the dialog, so FindNext can
 * repeat a search without showing anything.
 */
#include "FormFind.h"

#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbFormIni.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "GridFindOptions.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "StrUtils.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// Created with the main form as parent, the dialog may be destroyed along with it. The guarded
// pointer then turns null and Instance builds a new dialog instead of returning a dead one.
QPointer<TFormFind> GInstance;
QString GLastText;
constexpr int kHistoryLimit = 14;

bool VoskSwitch() { return TokenInList(ProgramSwitches, QStringLiteral(";"), QStringLiteral("Vosk")); }

}  // namespace

TFormFind::TFormFind(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormFind"));
  setWindowTitle(QStringLiteral("Поиск"));
  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  // Stays off until showEvent turns it on, so a dialog created only for FindNext, which never
  // shows it, keeps it off.
  AmbFormIni1->SetAutoSave(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* grid = new QGridLayout(Panel1);
  auto* l1 = new QLabel(QStringLiteral("Текст для поиска"), Panel1);
  auto* l2 = new QLabel(QStringLiteral("По колонке"), Panel1);
  EText = new QComboBox(Panel1);
  EText->setObjectName(QStringLiteral("EText"));
  EText->setEditable(true);
  // Qt would otherwise add the text to the list on Enter. The history is kept by DoClose alone.
  EText->setInsertPolicy(QComboBox::NoInsert);
  EText->setMinimumWidth(260);
  EFields = new QComboBox(Panel1);
  EFields->setObjectName(QStringLiteral("EFields"));
  grid->addWidget(l1, 0, 0);
  grid->addWidget(EText, 0, 1);
  grid->addWidget(l2, 1, 0);
  grid->addWidget(EFields, 1, 1);
  l1->setBuddy(EText);
  l2->setBuddy(EFields);
  layout->addWidget(Panel1);

  ButtonBar = new QToolBar(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(ButtonBar);
  const auto add = [this](const char* name, const QString& caption, const QString& hint, bool checkable) {
    QAction* a = ButtonBar->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    a->setCheckable(checkable);
    if (QWidget* w = ButtonBar->widgetForAction(a)) w->setObjectName(QLatin1String(name));
    return a;
  };
  BtnDown = add("BtnDown", QStringLiteral("Вниз"), QStringLiteral("Вниз"), true);
  BtnLocator = add("BtnLocator", QStringLiteral("Локатор"), QStringLiteral("Локатор"), true);
  BtnUp = add("BtnUp", QStringLiteral("Вверх"), QStringLiteral("Вверх"), true);
  ButtonBar->addSeparator();
  BtnBegin = add("BtnBegin", QStringLiteral("=*"), QStringLiteral("Искать с начала"), true);
  BtnMiddle = add("BtnMiddle", QStringLiteral("* "), QStringLiteral("Искать по подстроке"), true);
  BtnEqual = add("BtnEqual", QStringLiteral("= "), QStringLiteral("Должно совпадать"), true);
  BtnEnd = add("BtnEnd", QStringLiteral("*="), QStringLiteral("Искать в конце"), true);
  ButtonBar->addSeparator();
  BtnCompare = add("BtnCompare", QStringLiteral("Буквы"), QStringLiteral("Различать большие и маленькие буквы"), true);
  BtnAvto = add("BtnAvto", QStringLiteral("Авто"), QStringLiteral("Автоматический поиск"), true);
  BtnCentered = add("BtnCentered", QStringLiteral("Центрировать"), QStringLiteral("Позиционировать на середину"), true);
  ButtonBar->addSeparator();
  BtnAll = add("BtnAll", QStringLiteral("Выбрать"), QStringLiteral("Выбрать (Ctrl-Enter)"), false);
  BtnOk = add("BtnOk", QStringLiteral("Искать"), QStringLiteral("Искать"), false);
  BtnCancel = add("BtnCancel", QStringLiteral("Закрыть"), QStringLiteral("Закрыть (Esc)"), false);

  // Action groups are exclusive by default, so checking one button unchecks the others of its
  // group. Direction and the mode chain in OptionsChanged rely on that.
  auto* direction = new QActionGroup(this);
  for (QAction* a : {BtnDown, BtnLocator, BtnUp}) direction->addAction(a);
  auto* mode = new QActionGroup(this);
  for (QAction* a : {BtnBegin, BtnMiddle, BtnEqual, BtnEnd}) mode->addAction(a);

  BtnDown->setIcon(DMBmp->ImageList.Icon(20));
  BtnLocator->setIcon(DMBmp->ImageList.Icon(22));
  BtnUp->setIcon(DMBmp->ImageList.Icon(21));
  const std::pair<QAction*, int> pictures[] = {{BtnAll, 23},     {BtnOk, 24},   {BtnCancel, 25}, {BtnCompare, 26},
                                              {BtnAvto, 37},    {BtnCentered, 38}, {BtnBegin, 28}, {BtnMiddle, 29},
                                              {BtnEqual, 30},   {BtnEnd, 31}};
  for (const auto& [item, code] : pictures) DMBmp->AssignItemImage(item, code, false);

  // Runs before the toggled signals are connected, and calls OptionsChanged itself, so the grid's
  // locator options are filled from the start.
  LoadOptions();
  // With this switch on, the option buttons show the loaded values but the user cannot change
  // them. The text, the column and the three command buttons stay usable.
  if (VoskSwitch())
    for (QAction* a : {BtnDown, BtnLocator, BtnUp, BtnBegin, BtnMiddle, BtnEqual, BtnEnd, BtnCompare, BtnAvto, BtnCentered})
      a->setEnabled(false);

  for (QAction* a : {BtnDown, BtnLocator, BtnUp, BtnBegin, BtnMiddle, BtnEqual, BtnEnd, BtnCompare, BtnAvto, BtnCentered})
    connect(a, &QAction::toggled, this, [this] { OptionsChanged(); });
  connect(BtnAll, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
  // Exceptions must not pass through Qt's signal delivery, so they are caught inside the slot and
  // handed to the application's handler. The text slot below does the same.
  connect(BtnOk, &QAction::triggered, this, [this] {
    try {
      Search(EText->currentText(), Direction());
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  });
  connect(BtnCancel, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
  connect(EText, &QComboBox::editTextChanged, this, [this](const QString& text) {
    try {
      ETextChange(text);
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  });
  connect(EFields, &QComboBox::currentIndexChanged, this, [this](int index) { EFieldsChange(index); });
  // Both the combo box and its inner line edit are watched, because a key press can be delivered
  // to either.
  EText->installEventFilter(this);
  if (EText->lineEdit()) EText->lineEdit()->installEventFilter(this);
}

TFormFind::~TFormFind() = default;

TFormFind* TFormFind::Instance() {
  if (!GInstance) GInstance = new TFormFind(TAmbApplication::MainForm());
  return GInstance;
}

QString TFormFind::LastText() { return GLastText; }

// Newest first, since DoClose inserts at the top.
QStringList TFormFind::History() const {
  QStringList list;
  for (int i = 0; i < EText->count(); ++i) list << EText->itemText(i);
  return list;
}

// ---- options ----

void TFormFind::LoadOptions() {
  // Each setChecked can fire toggled. Without the flag, the first one would write half-loaded
  // buttons back: changing the direction would overwrite FindCaseSens with the old state of
  // BtnCompare before that setting is read below.
  FSetting = true;
  // A stored value out of range is pulled to the nearest valid one: 7 becomes 2 and checks BtnUp.
  // OptionsChanged at the end then stores the corrected value.
  const int dir = std::clamp(FindTypeDir, 0, 2);
  (dir == 0 ? BtnDown : dir == 2 ? BtnUp : BtnLocator)->setChecked(true);
  QAction* modes[] = {BtnBegin, BtnMiddle, BtnEqual, BtnEnd};
  modes[std::clamp(FindTypeComp, 0, 3)]->setChecked(true);
  BtnCompare->setChecked(FindCaseSens);
  BtnAvto->setChecked(FindAuto);
  BtnCentered->setChecked(FindCentered);
  FSetting = false;
  OptionsChanged();
}

// One click in a group toggles two actions, so this runs twice. The last run sees the final state
// of the buttons.
void TFormFind::OptionsChanged() {
  if (FSetting) return;
  FindTypeDir = Direction();
  // The numbers are positions in the modes array of LoadOptions: 0 beginning, 1 part, 2 whole, 3
  // end. Both places must keep the same order.
  FindTypeComp = BtnMiddle->isChecked() ? 1 : BtnEqual->isChecked() ? 2 : BtnEnd->isChecked() ? 3 : 0;
  FindCaseSens = BtnCompare->isChecked();
  FindAuto = BtnAvto->isChecked();
  FindCentered = BtnCentered->isChecked();
  // The grid's locator searches the same way.
  TGridFindOptions& o = GridFindOptions();
  o.Direction = FindTypeDir;
  o.MatchMode = FindTypeComp;
  o.CaseSensitive = FindCaseSens;
  o.AutoSearch = FindAuto;
  o.Centered = FindCentered;
}

int TFormFind::Direction() const { return BtnDown->isChecked() ? 0 : BtnUp->isChecked() ? 2 : 1; }

// ---- a use ----

bool TFormFind::Prepare(IAmbDBGrid* Grid, bool SelectVisible, TField* Field, const QString& Char) {
  // The refusals come before any member is changed, so a caller that gets false has nothing to
  // release.
  if (!Grid || Grid->GetColumnCount() <= 0) return false;
  TDataSource* source = Grid->GetDataSource();
  TDataSet* ds = source ? source->DataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  LoadOptions();
  FGrid = Grid;
  FGridObject = Grid->GetGrid();
  FDataSet = ds;
  BtnAll->setVisible(SelectVisible);
  FField = Field ? Field : Grid->GetSelectedField();
  FChar = Char;
  // Without the block, adding the first item would make it current and call EFieldsChange with
  // index 0. As FGrid is already set, that would clear the FField just chosen.
  const QSignalBlocker block(EFields);
  EFields->clear();
  EFields->addItem(QStringLiteral("По всем"));
  int chosen = -1;
  for (int i = 0; i < Grid->GetColumnCount(); ++i) {
    QString caption;
    Grid->GetColumnCaption(i, caption);
    EFields->addItem(caption);
    // Item 0 stands for all columns, so column i is item i + 1: a field in column 2 selects item
    // 3. The first column with the field wins. For a field with no column the index stays -1, and
    // the search is still limited to that field.
    if (chosen < 0 && FField && Grid->GetColumnField(i) == FField) chosen = i + 1;
  }
  EFields->setCurrentIndex(chosen);
  return true;
}

// The dialog outlives the grids it serves, so no pointer may stay behind. A null FGrid also stops
// ETextChange from searching between uses.
void TFormFind::Release() {
  FGrid = nullptr;
  FDataSet = nullptr;
  FField = nullptr;
  FGridObject = nullptr;
}

bool TFormFind::FindFirst(IAmbDBGrid* Grid, bool SelectVisible, TField* Field, const QString& Char) {
  TFormFind* form = Instance();
  if (!form->Prepare(Grid, SelectVisible, Field, Char)) return false;
  // The result tells how the dialog was closed, not whether a text was found: after a successful
  // search, "Закрыть" still gives false.
  const TModalResult result = form->ShowModal();
  form->Release();
  return result == mrOk;
}

bool TFormFind::FindNext(IAmbDBGrid* Grid, bool SelectVisible, TField* Field) {
  if (GLastText.isEmpty()) return FindFirst(Grid, SelectVisible, Field);
  TFormFind* form = Instance();
  if (!form->Prepare(Grid, SelectVisible, Field, QString())) return false;
  bool found = false;
  try {
    // Passes 0 whatever direction button is checked. A miss is reported by message as usual.
    // Release must run on the exception path too.
    found = form->Search(GLastText, 0);
  } catch (...) {
    form->Release();
    throw;
  }
  form->Release();
  return found;
}

QString TFormFind::FieldList() const {
  // FGrid alone cannot show that the grid was destroyed; FGridObject turns null when that happens,
  // so both are tested before the grid is used.
  if (!FGrid || !FGridObject) return {};
  // A chosen field is searched even when its column is hidden. The visibility test below applies
  // only to the search over all columns.
  if (FField) return FField->FieldName();
  QString list;
  for (int i = 0; i < FGrid->GetColumnCount(); ++i) {
    if (!FGrid->GetColumnVisible(i)) continue;
    if (TField* f = FGrid->GetColumnField(i)) AppendDelimited(list, QStringLiteral(";"), f->FieldName());
  }
  return list;
}

bool TFormFind::Search(const QString& Text, int Direction, bool Automatic) {
  if (Text.isEmpty()) {
    ShowMessage(QStringLiteral("Нет текста!"));
    return false;
  }
  // Stored before the lookup, so FindNext also repeats a text that was not found.
  GLastText = Text;
  const QString fields = FieldList();
  QString found;
  if (!fields.isEmpty() && FDataSet && FDataSet->Active()) {
    // Anything other than 1 or 2 counts as down.
    const int mode = Direction == 1 ? 1 : Direction == 2 ? 2 : 0;
    found = LocateText(Text, fields, FDataSet, mode, FindTypeComp, FindCaseSens, FindCentered);
  }
  if (!found.isEmpty()) {
    // Scrolling needs a Qt item view with a current cell. For a grid of another class the cast
    // gives null and nothing is scrolled here.
    if (FindCentered)
      if (auto* view = qobject_cast<QAbstractItemView*>(FGridObject.data()))
        if (view->currentIndex().isValid()) view->scrollTo(view->currentIndex(), QAbstractItemView::PositionAtCenter);
    return true;
  }
  // Silent in two cases: while showEvent puts in the starting text, and while typing in locator
  // mode, where a message would interrupt the user's typing. An automatic search down or up still
  // reports a miss.
  if (FMessages && !(Automatic && Direction == 1))
    ShowMessage(QStringLiteral("Текст \"") + Text + QStringLiteral("\" не найден!"));
  return false;
}

// ---- events ----

void TFormFind::ETextChange(const QString& Text) {
  if (FindAuto && !Text.isEmpty() && FGrid) {
    // Going from "abc" to "ab" shortens the text to its own beginning, so it is searched again
    // only in locator mode. Going from "abc" to "x" is shorter too, but not a beginning, and is
    // searched in any direction.
    const int dir = Direction();
    // Only a letter deleted from the end is not searched for again; a text typed over the
    // selected one is new.
    if (Text.size() >= FLastText.size() || !FLastText.startsWith(Text)) Search(Text, dir, true);
    else if (dir == 1) Search(Text, dir, true);
  }
  FLastText = Text;
}

void TFormFind::EFieldsChange(int Index) {
  // Index -1 means that no item is current, and leaves the field as it is. Item 3 picks column 2;
  // item 0 clears the field, which makes FieldList gather the visible columns.
  if (!FGrid || Index < 0) return;
  FField = Index == 0 ? nullptr : FGrid->GetColumnField(Index - 1);
}

void TFormFind::TextEnter() {
  const QString text = EText->currentText();
  if (text.isEmpty()) return;
  // With automatic search in locator mode, typing has already found the first match from the top.
  // Searching from the top again would land on the same row, so Enter goes on downward.
  if (FindAuto && Direction() == 1) Search(text, 0);
  else Search(text, Direction());
}

bool TFormFind::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == EText || Watched == EText->lineEdit()) && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Masking drops the keypad modifier, so Enter on the numeric keypad also counts as pressed
    // without modifiers.
    const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
      try {
        TextEnter();
      } catch (...) {
        TAmbApplication::HandleException(std::current_exception());
      }
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::ControlModifier) {
      // When Prepare has hidden "Выбрать", Ctrl-Enter is swallowed without closing the dialog.
      if (BtnAll->isVisible()) BtnAll->trigger();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      BtnCancel->trigger();
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

void TFormFind::keyPressEvent(QKeyEvent* Event) {
  // Serves the keys when the focus is outside the text box, for example in EFields. Plain Enter is
  // not handled here and goes to the base class.
  const auto mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && mods == Qt::ControlModifier) {
    if (BtnAll->isVisible()) BtnAll->trigger();
    return;
  }
  if (Event->key() == Qt::Key_Escape) {
    BtnCancel->trigger();
    return;
  }
  TAmbForm::keyPressEvent(Event);
}

void TFormFind::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  AmbFormIni1->SetAutoSave(true);
  EText->setFocus(Qt::OtherFocusReason);
  // Set before the starting text goes in, so that ETextChange compares it with what the box held
  // until now.
  FLastText = EText->currentText();
  if (!FChar.isEmpty()) {
    FMessages = false;
    try {
      EText->lineEdit()->selectAll();
      // Changing the text fires editTextChanged, so with automatic search on, the first letter is
      // looked up at once. Messages are off around this call and must be back on afterwards, also
      // after an exception.
      EText->setEditText(FChar);
    } catch (...) {
      FMessages = true;
      TAmbApplication::HandleException(std::current_exception());
    }
    FMessages = true;
  } else if (EText->lineEdit()) {
    // The previous text is kept but selected, so the first key typed replaces it.
    EText->lineEdit()->selectAll();
  }
}

void TFormFind::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  // Copied first, because removing the current item below can change the text in the box.
  const QString text = EText->currentText();
  if (text.isEmpty()) return;
  // The list changes below also alter the edit text. FGrid can still be set here, so an unblocked
  // signal could start a search while the dialog closes.
  const QSignalBlocker block(EText);
  // Runs backward so that a removal does not shift the items still to be checked. Case is ignored:
  // a new "Abc" replaces an older "abc".
  for (int i = EText->count() - 1; i >= 0; --i)
    if (EText->itemText(i).compare(text, Qt::CaseInsensitive) == 0) EText->removeItem(i);
  // With 14 texts stored, a new one makes 15, and the loop below drops the oldest from the end.
  EText->insertItem(0, text);
  while (EText->count() > kHistoryLimit) EText->removeItem(EText->count() - 1);
  EText->setCurrentIndex(0);
}
