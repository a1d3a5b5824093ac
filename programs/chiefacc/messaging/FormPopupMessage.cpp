/*
 * Shows an instant message in a popup, keeps a store of remembered texts, and routes arriving
 * messages by the display mode. DeliverInstantMessage adds a message to the list and passes it to
 * the open monitor, the tray icon or a new popup. The popup reads its settings from the user's
 * settings file when first shown, writes the subjects on "Послать" and the display mode on
 * closing. The remembered texts have a section of their own, which RememberedTexts reads and
 * WriteRemembered replaces whole, both for the popup and for its picker.
 */
#include "FormPopupMessage.h"

#include "AmbApplication.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "DisplayFormats.h"
#include "FormMessageMon.h"
#include "FormString.h"
#include "MessageThread.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("PopupMessage");
const QString kTexts = QStringLiteral("FormPopupMessage_EMess");

QLabel* Caption(QWidget* Parent, const QString& Text) { return new QLabel(Text, Parent); }

QLabel* Value(QWidget* Parent, const char* Name) {
  auto* l = new QLabel(Parent);
  l->setObjectName(QLatin1String(Name));
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// The values of the remembered texts in key order.
QStringList RememberedTexts() {
  QStringList values;
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return values;
  QStringList lines;
  ini->ReadSectionValues(kTexts, lines);
  for (const QString& line : lines) {
    // Only the first "=" separates key and value, so "0=a=b" gives "a=b".
    const int eq = line.indexOf(QLatin1Char('='));
    values << (eq < 0 ? QString() : line.mid(eq + 1));
  }
  return values;
}

// Rewrites the whole section with keys counted from 0, so no old entry survives. First "a" with
// Others "b", "c" gives 0=a, 1=b, 2=c; an empty First is left out and Others start at 0.
void WriteRemembered(const QString& First, const QStringList& Others) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  ini->EraseSection(kTexts);
  int n = 0;
  if (!First.isEmpty()) ini->WriteString(kTexts, QString::number(n++), First);
  for (const QString& v : Others) ini->WriteString(kTexts, QString::number(n++), v);
}

// Null when there is no main form or it has no MDI area; ShowPopupMessage then opens a separate
// window.
QMdiArea* MainMdiArea() {
  QWidget* main = TAmbApplication::MainForm();
  return main ? main->findChild<QMdiArea*>() : nullptr;
}

}  // namespace

// ==== TFormPopupMessage ====

TFormPopupMessage::TFormPopupMessage(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormPopupMessage"));
  setWindowTitle(QStringLiteral("Сообщение"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  top->addWidget(Caption(this, QStringLiteral("АРМ:")), 0, 0);
  top->addWidget(LArm = Value(this, "LArm"), 0, 1);
  top->addWidget(Caption(this, QStringLiteral("От кого:")), 1, 0);
  top->addWidget(LSender = Value(this, "LSender"), 1, 1);
  lAddr = Caption(this, QStringLiteral("Дата/Время:"));
  lAddr->setObjectName(QStringLiteral("lAddr"));
  top->addWidget(lAddr, 2, 0);
  top->addWidget(LTime = Value(this, "LTime"), 2, 1);
  top->addWidget(Caption(this, QStringLiteral("Тема:")), 3, 0);
  auto* subj = new QHBoxLayout;
  // The label and the combo share one cell: ShowItem hides the combo, so a received message shows
  // its subject as plain text.
  lSubj = Value(this, "lSubj");
  eSubj = new QComboBox(this);
  eSubj->setObjectName(QStringLiteral("eSubj"));
  eSubj->setEditable(true);
  eSubj->setMaxVisibleItems(kMaxSubjects);
  eSubj->lineEdit()->setMaxLength(100);
  subj->addWidget(lSubj, 1);
  subj->addWidget(eSubj, 1);
  top->addLayout(subj, 3, 1);
  top->setColumnStretch(1, 1);
  root->addLayout(top);
  eMess = new QPlainTextEdit(this);
  eMess->setObjectName(QStringLiteral("eMess"));
  eMess->setMinimumSize(360, 120);
  root->addWidget(eMess, 1);

  PanelBtn = new QWidget(this);
  PanelBtn->setObjectName(QStringLiteral("PanelBtn"));
  auto* row = new QHBoxLayout(PanelBtn);
  row->setContentsMargins(0, 0, 0, 0);
  lShowType = new QLabel(QStringLiteral("В следующий раз"), PanelBtn);
  lShowType->setObjectName(QStringLiteral("lShowType"));
  eShowType = new QComboBox(PanelBtn);
  eShowType->setObjectName(QStringLiteral("eShowType"));
  // The position of a choice is the mode number itself, 0, 1 or 2. It is saved on closing and
  // compared in ShowPopupMessage and DeliverInstantMessage, so the order must not change.
  eShowType->addItems({QStringLiteral("Показывать как обычно"), QStringLiteral("Всегда наверху"), QStringLiteral("Не показывать")});
  BtnSave = new QPushButton(QStringLiteral("Запомнить"), PanelBtn);
  BtnSave->setObjectName(QStringLiteral("BtnSave"));
  BtnSave->setToolTip(QStringLiteral("Запомнить сообщение"));
  BtnSave->hide();
  BtnLoad = new QPushButton(QStringLiteral("Выбрать"), PanelBtn);
  BtnLoad->setObjectName(QStringLiteral("BtnLoad"));
  BtnLoad->setToolTip(QStringLiteral("Выбрать сообщение"));
  BtnLoad->hide();
  BtnOk = new QPushButton(QStringLiteral("Послать"), PanelBtn);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("Закрыть"), PanelBtn);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  row->addWidget(lShowType);
  row->addWidget(eShowType);
  row->addWidget(BtnSave);
  row->addWidget(BtnLoad);
  row->addStretch(1);
  row->addWidget(BtnOk);
  row->addWidget(BtnCancel);
  root->addWidget(PanelBtn);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnLoad, &QPushButton::clicked, this, [this] { BtnLoadClick(); });
  resize(480, 300);
}

TFormPopupMessage::~TFormPopupMessage() = default;

// The settings are loaded only once, because a window gets a show event each time it reappears and
// a second load would overwrite what the user has typed or chosen.
void TFormPopupMessage::showEvent(QShowEvent* Event) {
  if (!FShownOnce) {
    FShownOnce = true;
    if (TAmbIniFile* ini = UserSettingsFile()) {
      const QStringList subjects =
          ini->ReadString(kSection, QStringLiteral("Subjects"), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
      eSubj->clear();
      eSubj->addItems(subjects);
      const QString last = ini->ReadString(kSection, QStringLiteral("Subject"), QString());
      // A last subject that is no longer in the list is still put into the edit field.
      const int at = eSubj->findText(last);
      if (at >= 0) eSubj->setCurrentIndex(at);
      else eSubj->setEditText(last);
    }
    // Where popups may not be skipped the third choice is removed, and the next line brings the
    // saved mode into range: mode 2 with two choices left selects 1.
    if (!MessageList()->CanSkipPopups && eShowType->count() > 2) eShowType->removeItem(2);
    eShowType->setCurrentIndex(std::min(GetPopupShowType(), eShowType->count() - 1));
  }
  TAmbForm::showEvent(Event);
}

void TFormPopupMessage::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  // isVisibleTo asks whether the selector would show within this form, which holds even if the
  // form itself is already hidden. A popup whose selector was hidden leaves the saved mode alone.
  if (eShowType->isVisibleTo(this))
    if (TAmbIniFile* ini = UserSettingsFile()) {
      // The usual mode is stored as the absence of the key; an index of -1, no choice, counts as
      // the usual mode too.
      if (eShowType->currentIndex() <= 0) ini->DeleteKey(kSection, QStringLiteral("ShowType"));
      else ini->WriteString(kSection, QStringLiteral("ShowType"), QString::number(eShowType->currentIndex()));
    }
}

// Turns the window into a reading view. A null Item empties it, so the same window can be used
// when nothing is selected.
void TFormPopupMessage::ShowItem(TMessageItem* Item) {
  BtnOk->hide();
  eSubj->hide();
  eMess->setReadOnly(true);
  if (!Item) {
    for (QLabel* l : {LArm, LSender, LTime, lSubj}) l->clear();
    eMess->clear();
    return;
  }
  LArm->setText(Item->ARM);
  LSender->setText(Item->Sender);
  LTime->setText(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Item->RegDate));
  lSubj->setText(Item->Subject);
  eMess->setPlainText(Item->Message);
  // The message counts as read as soon as it is placed in the window.
  Item->Read = true;
}

// Checks and remembers the input, then closes with mrOk; the sending itself does not happen here.
// An incomplete message may go through if the user agrees, while one over kMaxText is refused
// outright.
void TFormPopupMessage::BtnOkClick() {
  eSubj->setEditText(eSubj->currentText().trimmed());
  const QString text = eMess->toPlainText().trimmed();
  // Set only if trimming changed something, since setPlainText resets the cursor and the undo
  // history.
  if (text != eMess->toPlainText()) eMess->setPlainText(text);
  const QString subject = eSubj->currentText();
  if (subject.isEmpty() || text.isEmpty()) {
    if (!AskYesNo(QStringLiteral("Сообщение заполненно не полностью. Отправить как есть?"), QStringLiteral("Незаконченное сообщение"), true)) {
      // The focus goes to what is missing: the text if there is a subject, otherwise the subject.
      if (!subject.isEmpty()) eMess->setFocus();
      else eSubj->setFocus();
      return;
    }
  }
  if (text.size() > kMaxText) {
    ShowMessage(QStringLiteral("Текст не должен превышать ") + QString::number(kMaxText) + QStringLiteral(" символов"));
    eMess->setFocus();
    return;
  }
  AddToRecentList(eSubj, subject);
  if (TAmbIniFile* ini = UserSettingsFile()) {
    if (subject.isEmpty()) ini->DeleteKey(kSection, QStringLiteral("Subject"));
    else ini->WriteString(kSection, QStringLiteral("Subject"), subject);
    ini->WriteString(kSection, QStringLiteral("Subjects"), JoinRecentList(eSubj));
  }
  SetModalResult(mrOk);
}

// Remembers the current text at the head of the store. An equal entry, ignoring case, is removed
// first, so saving it again moves it to the top.
void TFormPopupMessage::BtnSaveClick() {
  QString text = eMess->toPlainText();
  if (text.isEmpty()) return;
  // Each remembered text is stored as one line of the settings file, so line breaks become spaces.
  text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  QStringList values = RememberedTexts();
  for (int i = 0; i < values.size(); ++i)
    if (values.at(i).compare(text, Qt::CaseInsensitive) == 0) {
      values.removeAt(i);
      break;
    }
  WriteRemembered(text, values);
}

// The chosen text replaces the whole message; a cancelled choice leaves it as it was.
void TFormPopupMessage::BtnLoadClick() {
  TFormPopupMessage_GridMess picker(this);
  picker.LoadValues(RememberedTexts());
  QString value;
  if (picker.Select(value)) eMess->setPlainText(value);
}

// Moves Text to the front: "b" added to a, b, c gives b, a, c. The old entry is removed before the
// insert to avoid a duplicate, and entries beyond kMaxSubjects drop off the end.
void AddToRecentList(QComboBox* Combo, const QString& Text) {
  if (!Text.isEmpty()) {
    const int at = Combo->findText(Text);
    if (at >= 0) Combo->removeItem(at);
    Combo->insertItem(0, Text);
    Combo->setCurrentIndex(0);
  }
  while (Combo->count() > TFormPopupMessage::kMaxSubjects) Combo->removeItem(Combo->count() - 1);
}

// Gives the "a;b;c" form that showEvent splits again.
QString JoinRecentList(QComboBox* Combo) {
  QStringList items;
  for (int i = 0; i < Combo->count(); ++i) items << Combo->itemText(i);
  return items.join(QLatin1Char(';'));
}

// ==== TFormPopupMessage_GridMess ====

TFormPopupMessage_GridMess::TFormPopupMessage_GridMess(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormPopupMessage_GridMess"));
  setWindowTitle(QStringLiteral("Сообщения"));
  auto* root = new QVBoxLayout(this);
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("List"));
  root->addWidget(List, 1);
  auto* row = new QHBoxLayout;
  const auto button = [this, row](const char* Name, const QString& Text) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QLatin1String(Name));
    row->addWidget(b);
    return b;
  };
  BtnAdd = button("BtnAdd", QStringLiteral("Добавить"));
  BtnChange = button("BtnChange", QStringLiteral("Изменить"));
  BtnDelete = button("BtnDelete", QStringLiteral("Удалить"));
  row->addStretch(1);
  BtnSelect = button("BtnSelect", QStringLiteral("Выбрать"));
  root->addLayout(row);
  connect(BtnAdd, &QPushButton::clicked, this, [this] { RunAction(actAdd); });
  connect(BtnChange, &QPushButton::clicked, this, [this] { RunAction(actChange); });
  connect(BtnDelete, &QPushButton::clicked, this, [this] { RunAction(actDelete); });
  // Without a current row the result is mrNone, so the picker stays open.
  connect(BtnSelect, &QPushButton::clicked, this, [this] { SetModalResult(List->currentItem() ? mrOk : mrNone); });
  connect(List, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(mrOk); });
  resize(420, 300);
}

void TFormPopupMessage_GridMess::LoadValues(const QStringList& Values) {
  List->clear();
  for (const QString& v : Values) List->addItem(v.left(kMaxValue));
  if (List->count() > 0) List->setCurrentRow(0);
}

// Adding works on an empty list; changing and deleting need a current row. Changes stay in the
// list widget and set Modified, and Select writes them out later.
void TFormPopupMessage_GridMess::RunAction(int Action) {
  QListWidgetItem* current = List->currentItem();
  if (Action != actAdd && !current) return;
  if (Action == actDelete) {
    Modified = true;
    // Deleting a QListWidgetItem also takes it out of its list.
    delete current;
    return;
  }
  QString text = Action == actAdd ? QString() : current->text();
  if (!TFormString::InputString(QStringLiteral("Сообщение"), QStringLiteral("Значение"), Action, false, text)) return;
  Modified = true;
  if (Action == actAdd) {
    List->insertItem(0, text.left(kMaxValue));
    List->setCurrentRow(0);
  } else {
    current->setText(text.left(kMaxValue));
  }
}

// Edits are stored even when the picker is cancelled, while choosing a text without editing stores
// nothing. After an edit the chosen text goes first: choosing b from a, b, c writes b, a, c. Value
// is left untouched when nothing is chosen.
bool TFormPopupMessage_GridMess::Select(QString& Value) {
  const bool chosen = ShowModal() == mrOk && List->currentItem();
  if (chosen) Value = List->currentItem()->text();
  if (Modified) {
    QStringList others;
    for (int i = 0; i < List->count(); ++i) {
      const QString v = List->item(i)->text();
      // Empty entries are dropped, and so is each one equal to the chosen text, which is written
      // first on its own.
      if (!v.isEmpty() && !(chosen && v.compare(Value, Qt::CaseInsensitive) == 0)) others << v;
    }
    WriteRemembered(chosen ? Value : QString(), others);
  }
  return chosen;
}

// ==== delivery ====

TFormPopupMessage* ShowPopupMessage(TMessageItem* Item) {
  // The popup deletes itself when closed, so the returned pointer must not be used after that. If
  // something throws before it is shown, it is deleted here and the exception goes on.
  const int mode = GetPopupShowType();
  QWidget* main = TAmbApplication::MainForm();
  auto* popup = new TFormPopupMessage(main);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  try {
    popup->ShowItem(Item);
    // With no active window in the application, the main form is restored and brought forward
    // first.
    if (!QApplication::activeWindow() && main) {
      main->showNormal();
      main->raise();
      main->activateWindow();
    }
    // Only the usual mode uses the MDI area; the other modes, or a main form without an area, get
    // a separate window.
    QMdiArea* area = mode == 0 ? MainMdiArea() : nullptr;
    if (area) {
      QMdiSubWindow* sub = popup->ShowMdiChild(area);
      if (sub) sub->setWindowFlags(sub->windowFlags() | Qt::WindowMaximizeButtonHint);
      return popup;
    }
    // The flags are set before show(), because changing them on a visible widget hides it.
    popup->setWindowFlags(mode == 1 ? (Qt::Window | Qt::WindowStaysOnTopHint) : Qt::Window);
    popup->show();
    return popup;
  } catch (...) {
    delete popup;
    throw;
  }
}

void DeliverInstantMessage(const QString& Sender, const QString& ARM, const QString& Subject, TDateTime RegDate,
                           const QString& Message) {
  TMessageList* list = MessageList();
  // A message the list does not accept is not shown anywhere.
  if (!list->AddMessage(Sender, ARM, RegDate, Subject, Message)) return;
  // Relies on AddMessage placing the new item at the end of the list.
  TMessageItem* item = list->GetItem(list->Count() - 1);
  // An open monitor takes the message whatever the mode is. Otherwise mode 2 only updates the tray
  // icon, and the other modes open a popup.
  if (MonitorOpen) MessageMonitor()->AddAndShow(item);
  else if (GetPopupShowType() == 2) MessageMonitor()->UpdateTrayIcon();
  else ShowPopupMessage(item);
}
