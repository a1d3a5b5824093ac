/*
 * Builds the dialog that edits the options of a filter grid's current row. The constructor creates
 * one panel per group of options; UpdateControls copies the row's field into the controls and
 * shows the panels that suit its class, and ControlChanged carries a user's change back and
 * refreshes both sides. FUpdating keeps the first direction from setting off the second. Run shows
 * the dialog and opens a new one as long as it closes with mrOk.
 */
#include "FormFltRow.h"
#include "AmbFormIni.h"
#include "DBFlt.h"
#include "FltGrid.h"
#include "FltLook.h"
#include "FltSelect.h"
#include "GridFltRef_.h"
#include "FltNumeric.h"
#include "FltString.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

QWidget* Panel(QWidget* Parent, const char* Name) {
  // The parent given here owns the widget and deletes it, so the form keeps plain pointers to its
  // controls.
  auto* w = new QWidget(Parent);
  w->setObjectName(QLatin1String(Name));
  return w;
}

QCheckBox* Check(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* c = new QCheckBox(Caption, Parent);
  c->setObjectName(QLatin1String(Name));
  return c;
}

// A panel holding one check box.
QWidget* CheckPanel(QWidget* Parent, const char* PanelName, const char* Name, const QString& Caption,
                    QCheckBox*& Box) {
  // The panel is returned and the box comes back through the reference, so one call fills both
  // members, such as PIsOn and EIsOn.
  QWidget* p = Panel(Parent, PanelName);
  auto* l = new QHBoxLayout(p);
  l->setContentsMargins(8, 2, 8, 2);
  Box = Check(p, Name, Caption);
  l->addWidget(Box);
  return p;
}

}  // namespace

TFormFltRow::TFormFltRow(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormFltRow"));
  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(0, 4, 0, 0);
  FLayout->setSpacing(0);

  PIsOn = CheckPanel(this, "PIsOn", "EIsOn", QStringLiteral("Включено"), EIsOn);
  PInvert = CheckPanel(this, "PInvert", "EInvert", QStringLiteral("Инвертировано"), EInvert);
  PExpanded = CheckPanel(this, "PExpanded", "EExpanded", QStringLiteral("Развернуто"), EExpanded);
  PIncBounds = CheckPanel(this, "PIncBounds", "EIncBounds", QStringLiteral("С границами"), EIncBounds);

  PStr = Panel(this, "PStr");
  {
    auto* l = new QGridLayout(PStr);
    l->setContentsMargins(8, 2, 8, 4);
    l->setVerticalSpacing(2);
    ECaseSenstive = Check(PStr, "ECaseSenstive", QStringLiteral("Различать прописные и заглавные буквы"));
    ELike = new QComboBox(PStr);
    ELike->setObjectName(QStringLiteral("ELike"));
    // The order is a contract with UpdateControls and ControlChanged: 0 is fsoSubLStr, 1 is
    // fsoSubRStr, 2 is fsoSubMStr, and 3 means none of them, an exact match.
    ELike->addItems({QStringLiteral("Искать подстроку с начала"), QStringLiteral("Искать подстроку в конце"),
                     QStringLiteral("Искать подстроку"), QStringLiteral("Должно совпадать")});
    ELike->setMaxVisibleItems(ELike->count());
    EAsterisk = Check(PStr, "EAsterisk", QStringLiteral("Использовать звездочку (*)"));
    EWithSeparator = Check(PStr, "EWithSeparator", QStringLiteral("Использовать разделитель"));
    ESeparator = new QLineEdit(PStr);
    ESeparator->setObjectName(QStringLiteral("ESeparator"));
    // One character keeps two readings alike: UpdateControls splits the value at the whole
    // separator string, while the field's BuildSql cuts at each of its characters.
    ESeparator->setMaxLength(1);
    ESeparator->setFixedWidth(ESeparator->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    EMemo = new QPlainTextEdit(PStr);
    EMemo->setObjectName(QStringLiteral("EMemo"));
    // Room for five text lines plus a margin: with a font height of 16 this gives 16 * 5 + 10 =
    // 90.
    EMemo->setFixedHeight(EMemo->fontMetrics().height() * 5 + 10);
    l->addWidget(ECaseSenstive, 0, 0, 1, 2);
    l->addWidget(ELike, 1, 0, 1, 2);
    l->addWidget(EAsterisk, 2, 0, 1, 2);
    l->addWidget(EWithSeparator, 3, 0);
    l->addWidget(ESeparator, 3, 1, Qt::AlignLeft);
    l->addItem(new QSpacerItem(0, 4), 4, 0);
    l->addWidget(EMemo, 5, 0, 1, 2);
    l->setColumnStretch(1, 1);
  }

  PAsterisk = Panel(this, "PAsterisk");
  {
    auto* l = new QGridLayout(PAsterisk);
    l->setContentsMargins(8, 2, 8, 2);
    l->setVerticalSpacing(2);
    ELeftAsteriskAdd = Check(PAsterisk, "ELeftAsteriskAdd", QStringLiteral("Добавлять левую звездочку (*)"));
    ELeftAsterisk = new QLineEdit(PAsterisk);
    ELeftAsterisk->setObjectName(QStringLiteral("ELeftAsterisk"));
    auto* ll = new QLabel(QStringLiteral("Заменитель левой звездочки (*)"), PAsterisk);
    ll->setBuddy(ELeftAsterisk);
    ERightAsteriskAdd = Check(PAsterisk, "ERightAsteriskAdd", QStringLiteral("Добавлять правую звездочку (*)"));
    ERightAsterisk = new QLineEdit(PAsterisk);
    ERightAsterisk->setObjectName(QStringLiteral("ERightAsterisk"));
    auto* lr = new QLabel(QStringLiteral("Заменитель правой звездочки (*)"), PAsterisk);
    lr->setBuddy(ERightAsterisk);
    l->addWidget(ELeftAsteriskAdd, 0, 0, 1, 2);
    l->addWidget(ll, 1, 0);
    l->addWidget(ELeftAsterisk, 1, 1);
    l->addWidget(ERightAsteriskAdd, 2, 0, 1, 2);
    l->addWidget(lr, 3, 0);
    l->addWidget(ERightAsterisk, 3, 1);
  }

  PByPath = CheckPanel(this, "PByPath", "EByPath", QStringLiteral("Выбирать элементы группы"), EByPath);

  // Left empty here; UpdateGridRef puts the selection grid in when a row first needs it.
  PGridRef = Panel(this, "PGridRef");
  {
    auto* l = new QVBoxLayout(PGridRef);
    l->setContentsMargins(0, 0, 0, 0);
  }

  PFltLook = Panel(this, "PFltLook");
  {
    auto* l = new QHBoxLayout(PFltLook);
    l->setContentsMargins(8, 2, 8, 2);
    LWithOR = new QLabel(QStringLiteral("Логическая операция"), PFltLook);
    EWithOR = new QComboBox(PFltLook);
    EWithOR->setObjectName(QStringLiteral("EWithOR"));
    // Index 1 stands for WithOR being true and index 0 for false, so the order of the items
    // matters.
    EWithOR->addItems({QStringLiteral("И"), QStringLiteral("ИЛИ")});
    LWithOR->setBuddy(EWithOR);
    l->addWidget(LWithOR);
    l->addWidget(EWithOR, 1);
  }

  PanelBtn = Panel(this, "PanelBtn");
  {
    auto* l = new QHBoxLayout(PanelBtn);
    l->setContentsMargins(6, 6, 6, 6);
    auto button = [this](const char* Name, const QString& Caption) {
      auto* b = new QPushButton(Caption, PanelBtn);
      b->setObjectName(QLatin1String(Name));
      // Push buttons in a Qt dialog are auto-default, so Enter pressed in a line edit could click
      // one and, for instance, hide the field.
      b->setAutoDefault(false);
      return b;
    };
    BtnUsrVisible = button("BtnUsrVisible", QStringLiteral("Скрыть"));
    BtnShowAll = button("BtnShowAll", QStringLiteral("Показать все"));
    BtnCancel = button("BtnCancel", QStringLiteral("Закрыть"));
    BtnCancel->setToolTip(QStringLiteral("Esc,F10"));
    l->addWidget(BtnUsrVisible);
    l->addWidget(BtnShowAll);
    l->addStretch(1);
    l->addWidget(BtnCancel);
  }
  // Any result but mrOk ends the loop in Run, so this button closes the dialog for good.
  SetButtonModalResult(BtnCancel, mrCancel);

  for (QWidget* p : {PIsOn, PInvert, PExpanded, PIncBounds, PStr, PAsterisk, PByPath, PGridRef, PFltLook, PanelBtn})
    FLayout->addWidget(p);
  FLayout->addStretch(0);

  // Connected last, so filling the combo boxes above, which changes their current index, calls
  // nothing. The list type is spelled out because the pointers have different types. BtnCancel is
  // left out, as it only closes the form.
  for (QObject* c : std::initializer_list<QObject*>{EIsOn, EInvert, EExpanded, EIncBounds, ECaseSenstive, ELike,
                                                    EAsterisk, EWithSeparator, ESeparator, EMemo, ELeftAsteriskAdd,
                                                    ELeftAsterisk, ERightAsteriskAdd, ERightAsterisk, EByPath,
                                                    EWithOR, BtnUsrVisible, BtnShowAll})
    ConnectChange(c);
  setMinimumWidth(340);
}

TFormFltRow::~TFormFltRow() = default;

void TFormFltRow::ConnectChange(QObject* Control) {
  // Line edits use textEdited, which fires for the user's typing but not for setText. The toggled,
  // currentIndexChanged and textChanged signals also fire on changes made by code, which is why
  // FUpdating is needed. A control of another type is left unconnected.
  if (auto* c = qobject_cast<QCheckBox*>(Control))
    connect(c, &QCheckBox::toggled, this, [this, c] { ControlChanged(c); });
  else if (auto* b = qobject_cast<QPushButton*>(Control))
    connect(b, &QPushButton::clicked, this, [this, b] { ControlChanged(b); });
  else if (auto* cb = qobject_cast<QComboBox*>(Control))
    connect(cb, &QComboBox::currentIndexChanged, this, [this, cb] { ControlChanged(cb); });
  else if (auto* e = qobject_cast<QLineEdit*>(Control))
    connect(e, &QLineEdit::textEdited, this, [this, e] { ControlChanged(e); });
  else if (auto* m = qobject_cast<QPlainTextEdit*>(Control))
    connect(m, &QPlainTextEdit::textChanged, this, [this, m] { ControlChanged(m); });
}

// The grid is borrowed and must outlive its use here. Until it is set, the form shows no row and
// ControlChanged does nothing.
void TFormFltRow::SetGrid(TCustomFltGrid* Grid) {
  FGrid = Grid;
  UpdateControls();
}

// Looked up on each call instead of being stored, because the grid's current row can change while
// the form is open.
TFltGridRow* TFormFltRow::Row() const { return FGrid ? FGrid->GetCurrentRow() : nullptr; }

void TFormFltRow::UpdateControls() {
  if (FUpdating) return;
  TFltGridRow* row = Row();
  // Leaves before FUpdating is set; returning after that would keep the flag up and make the form
  // ignore all later changes.
  if (!row) return;
  // The setters below emit the signals ControlChanged listens to. Without the flag, each would be
  // taken for a user's change and written back to the field.
  FUpdating = true;
  TFltField* f = row->Field;
  const int vi = row->ValueIndex;
  setWindowTitle(row->ValueTitle());
  // The form keeps two limits apart: UsrIsOn decides whether the switch is shown, UsrReadOnly
  // whether it can be changed.
  PIsOn->setVisible(f->UsrIsOn);
  EIsOn->setChecked(f->GetValueOn(vi));
  EIsOn->setEnabled(!f->UsrReadOnly);
  EInvert->setChecked(f->GetValueInverted(vi));
  EInvert->setEnabled(f->CanInvert && !f->UsrReadOnly);
  PExpanded->setVisible(row->IsExpandable());
  EExpanded->setChecked(FGrid->Rows()->IsExpanded(FGrid->Row()));
  BtnUsrVisible->setEnabled(f->UsrVisible && FGrid->CanHideField());

  // The casts give null for a field of another class, which hides the panel and skips its
  // controls.
  auto* str = qobject_cast<TFltString*>(f);
  PStr->setVisible(str);
  if (str) {
    // Ticked when neither case option is set; either of them, upper or lower, leaves it clear.
    ECaseSenstive->setChecked(!str->HasOption(fsoUpCase) && !str->HasOption(fsoLoCase));
    const QString sep = str->GetSeparator();
    // The memo shows one piece per line: "a,b" with a comma separator fills two lines, and without
    // a separator the whole value is one entry.
    QStringList lines = sep.isEmpty() ? QStringList{str->Value} : str->Value.split(sep);
    // Written only when the text differs, since setPlainText moves the cursor to the start and
    // clears the undo history.
    if (EMemo->toPlainText() != lines.join(QLatin1Char('\n'))) EMemo->setPlainText(lines.join(QLatin1Char('\n')));
    ELike->setCurrentIndex(str->HasOption(fsoSubLStr)   ? 0
                           : str->HasOption(fsoSubRStr) ? 1
                           : str->HasOption(fsoSubMStr) ? 2
                                                        : 3);
    EAsterisk->setChecked(str->HasOption(fsoAstAsLike));
    EWithSeparator->setChecked(str->WithSeparator);
    ESeparator->setText(str->Separator);
  }
  auto* num = qobject_cast<TFltNumeric*>(f);
  // Bounds matter only to a numeric field that is not simple, so the panel needs both tests.
  PIncBounds->setVisible(num && !num->IsSimple());
  if (num) EIncBounds->setChecked(num->IncBounds);
  auto* look = qobject_cast<TFltLook*>(f);
  PFltLook->setVisible(look);
  if (look) EWithOR->setCurrentIndex(look->WithOR ? 1 : 0);
  auto* sel = qobject_cast<TFltSelect*>(f);
  PAsterisk->setVisible(sel && sel->ByShifr);
  if (sel && sel->ByShifr) {
    ELeftAsterisk->setText(sel->LeftAsterisk);
    ERightAsterisk->setText(sel->RightAsterisk);
    ELeftAsteriskAdd->setChecked(sel->LeftAsteriskAdd);
    ERightAsteriskAdd->setChecked(sel->RightAsteriskAdd);
  }
  PByPath->setVisible(sel && sel->UsrByPath && sel->PathUsable());
  if (sel) EByPath->setChecked(sel->ByPath);
  UpdateGridRef();
  FUpdating = false;
  // The panels shown above may have changed, so the height is worked out again.
  FitHeight();
}

void TFormFltRow::UpdateGridRef() {
  TFltGridRow* row = Row();
  auto* sel = row ? qobject_cast<TFltSelect*>(row->Field) : nullptr;
  // The grid is useful only for a field in multiple selection whose selection table exists; in
  // other cases the panel stays hidden and nothing is created.
  const bool show = sel && sel->MultiSelected() && sel->HasSelectionTable();
  PGridRef->setVisible(show);
  if (!show) return;
  // Created once and then kept; on later calls only the field it shows is changed, by the lines
  // below.
  if (!GridRef) {
    GridRef = new TGridFltRef_(PGridRef);
    GridRef->SetMasterWindow(this);
    GridRef->SetStoreColumns(true);
    GridRef->Embed(PGridRef);
  }
  GridRef->SetField(sel, FGrid);
  GridRef->SetSubType(sel->objectName());
  GridRef->LoadColumnTemplate();
  GridRef->show();
  // Ten times the height of a check box row: a hint of 24 gives 240.
  PGridRef->setFixedHeight(PIsOn->sizeHint().height() * 10);
}

void TFormFltRow::ControlChanged(QObject* Sender) {
  // Drops signals caused by UpdateControls itself and those that come before SetGrid.
  if (FUpdating || !FGrid) return;
  TFltGridRow* row = Row();
  if (!row) return;
  TCustomFltGrid* grid = FGrid;
  // The cast is unchecked, so call this only in branches where Sender is known to be a check box.
  auto checked = [Sender] { return static_cast<QCheckBox*>(Sender)->isChecked(); };
  // Expanding belongs to the grid's rows, not to the field's value, so it is handled before the
  // commit and without DoChange.
  if (Sender == EExpanded) {
    grid->Rows()->SetExpanded(grid->Row(), checked());
    grid->viewport()->update();
    grid->ReloadEditText();
    UpdateControls();
    return;
  }
  // Text still open in the grid's editor goes to the field first; otherwise the reload at the end
  // would work from the older value. The row is then fetched afresh, so the pointer from before
  // the commit is not used again.
  grid->CommitEdit();
  row = Row();
  if (!row) return;
  TFltField* f = row->Field;
  const int vi = row->ValueIndex;
  // Both buttons change which rows exist. After Rebuild, row and f are no longer touched, and mrOk
  // makes Run open a new form for the row that is then current.
  if (Sender == BtnUsrVisible || Sender == BtnShowAll) {
    if (Sender == BtnUsrVisible) f->SetUsrVisible(false);
    else grid->ShowAllFields();
    if (grid->OnUsrVisibleChange) grid->OnUsrVisibleChange();
    grid->Rebuild();
    SetModalResult(mrOk);
    return;
  }
  if (Sender == EIsOn) f->SetValueOn(vi, checked());
  else if (Sender == EInvert) f->SetValueInverted(vi, checked());
  else if (Sender == EIncBounds) {
    if (auto* num = qobject_cast<TFltNumeric*>(f)) {
      // IncBounds is a plain member, so DoChange has to announce the write. The same holds for
      // WithOR and the separator settings below.
      num->IncBounds = checked();
      num->DoChange();
    }
  } else if (auto* look = qobject_cast<TFltLook*>(f); look && Sender == EWithOR) {
    look->WithOR = EWithOR->currentIndex() != 0;
    look->DoChange();
  } else if (auto* sel = qobject_cast<TFltSelect*>(f)) {
    if (Sender == ELeftAsteriskAdd) sel->LeftAsteriskAdd = checked();
    else if (Sender == ERightAsteriskAdd) sel->RightAsteriskAdd = checked();
    else if (Sender == ELeftAsterisk) sel->LeftAsterisk = ELeftAsterisk->text();
    else if (Sender == ERightAsterisk) sel->RightAsterisk = ERightAsterisk->text();
    else if (Sender == EByPath) sel->ByPath = checked();
    // One notice serves all five settings above, and it must come after the assignment so that
    // listeners see the new value.
    sel->DoChange();
  } else if (auto* str = qobject_cast<TFltString*>(f)) {
    TFltStrOptions o = str->Options();
    if (Sender == ECaseSenstive) {
      // Unticking sets upper case and clears lower, so at most one case bit reaches SetOptions.
      if (checked()) o &= ~(FltOpt(fsoUpCase) | FltOpt(fsoLoCase));
      else o = (o & ~FltOpt(fsoLoCase)) | FltOpt(fsoUpCase);
      str->SetOptions(o);
    } else if (Sender == ELike) {
      // All three bits are cleared before one is set. Going from fsoSubLStr to index 2 without
      // this would pass both bits, and SetOptions would keep fsoSubLStr. Index 3 sets none.
      o &= ~(FltOpt(fsoSubLStr) | FltOpt(fsoSubRStr) | FltOpt(fsoSubMStr));
      const int i = ELike->currentIndex();
      if (i == 0) o |= FltOpt(fsoSubLStr);
      else if (i == 1) o |= FltOpt(fsoSubRStr);
      else if (i == 2) o |= FltOpt(fsoSubMStr);
      str->SetOptions(o);
    } else if (Sender == EAsterisk) {
      str->SetOptions(checked() ? o | FltOpt(fsoAstAsLike) : o & ~FltOpt(fsoAstAsLike));
    } else if (Sender == EWithSeparator) {
      str->WithSeparator = checked();
      str->DoChange();
    } else if (Sender == ESeparator) {
      // Only the separator changes, not the value: "a,b" becomes a single memo line once the
      // separator is ";".
      str->Separator = ESeparator->text();
      str->DoChange();
    } else if (Sender == EMemo) {
      QStringList lines = EMemo->toPlainText().split(QLatin1Char('\n'));
      // Empty lines are dropped, so an Enter at the end of the memo does not add an empty piece,
      // which BuildSql would turn into a test for empty text.
      lines.removeAll(QString());
      // Written past the field's notice, as typing into the memo should not rebuild anything.
      str->Value = lines.join(str->Separator);
      grid->ReloadEditText();
      grid->viewport()->update();
      // Must return before UpdateControls. After "a" and Enter the value is just "a", so the memo
      // would be rewritten without the new line and the user could never start a second one.
      return;
    }
  }
  // Reached by every change that did not return above: the grid's editor and then the form take
  // over what the field made of it, such as options settled by SetOptions.
  grid->ReloadEditText();
  UpdateControls();
}

void TFormFltRow::Run(TCustomFltGrid* Grid, QWidget* Parent) {
  // Checked again on each round, because hiding a field may leave the grid without a current row.
  while (Grid && Grid->GetCurrentRow()) {
    // Deleted at the end of each round, although it may have a parent; a Qt child removes itself
    // from its parent when destroyed.
    std::unique_ptr<TFormFltRow> form(new TFormFltRow(Parent));
    form->SetGrid(Grid);
    // Called after SetGrid, so the handler gets a form already filled from the row, and before it
    // is shown.
    if (OnCreated) OnCreated(form.get());
    if (form->ShowModal() != mrOk) break;
  }
}

void TFormFltRow::FitHeight() {
  // setFixedHeight can cause a resize event, whose handler calls this method again; the flag stops
  // that loop.
  if (FFitting) return;
  FFitting = true;
  // Applies pending layout changes first, so the size hint counts the panels just shown or hidden.
  FLayout->activate();
  // Children of a hidden form report themselves as not visible, hence the second test. Only a
  // visible form whose button panel is hidden keeps its present height.
  const int h = PanelBtn->isVisible() || !isVisible() ? FLayout->sizeHint().height() : height();
  setFixedHeight(h);
  FFitting = false;
}

void TFormFltRow::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  // A form can be shown more than once; auto-save is switched on the first time only, while the
  // height is fitted on every show.
  if (!FShown) {
    FShown = true;
    AmbFormIni1->SetAutoSave(true);
  }
  FitHeight();
}

void TFormFltRow::resizeEvent(QResizeEvent* Event) {
  TAmbForm::resizeEvent(Event);
  // A resize from outside is brought back to the fitted height; the call made by FitHeight itself
  // ends at its flag.
  FitHeight();
}

void TFormFltRow::keyPressEvent(QKeyEvent* Event) {
  // Only the bare keys count; with a modifier they go to the base class.
  if ((Event->key() == Qt::Key_Escape || Event->key() == Qt::Key_F10) && Event->modifiers() == Qt::NoModifier) {
    // Clicking the button gives the same mrCancel as the mouse does. If the button is hidden or
    // disabled, the key is still used up and the form stays open.
    if (BtnCancel->isVisible() && BtnCancel->isEnabled()) BtnCancel->click();
    return;
  }
  TAmbForm::keyPressEvent(Event);
}
