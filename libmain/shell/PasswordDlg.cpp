#include "PasswordDlg.h"
#include "EditForm.h"

#include "AliasFile.h"
#include "AmbError.h"
#include "ArmHooks.h"
#include "CustomArm.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "StrUtils.h"
#include "TableRec.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

QString PasswordDlgCaption = QStringLiteral("Вход в систему");

namespace {

// A lookup edit: an editable combo box whose drop-down may be switched off (no button, no
// drop-down on a key).
class TLookupEdit : public QComboBox {
public:
  explicit TLookupEdit(QWidget* Parent) : QComboBox(Parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
  }
  void SetDropDown(bool Value) {
    FDropDown = Value;
    setStyleSheet(Value ? QString() : QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
  }
  void showPopup() override {
    if (FDropDown) QComboBox::showPopup();
  }

private:
  bool FDropDown = true;
};

QString FieldText(TTableRec* Rec, const char* Name) { return Rec->FieldByName(QLatin1String(Name))->GetAsString(); }

}  // namespace

TPasswordDlg::TPasswordDlg(QWidget* Parent) : TAmbForm(Parent), FRecord(std::make_unique<TTableRec>()) {
  setObjectName(QStringLiteral("PasswordDlg"));
  setWindowTitle(PasswordDlgCaption);
  FRecord->DeclareFields({"Password VARCHAR(255)", "Name VARCHAR(255)", "Alias VARCHAR(255)"});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PTop = new QFrame(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* grid = new QGridLayout(PTop);
  grid->setContentsMargins(8, 8, 4, 4);
  grid->setHorizontalSpacing(8);
  LName = new QLabel(QStringLiteral("Ваше имя"), PTop);
  LName->setObjectName(QStringLiteral("LName"));
  auto* name = new TLookupEdit(PTop);
  name->SetDropDown(GlbPasswordSelectUsers);
  EName = name;
  EName->setObjectName(QStringLiteral("EName"));
  LPassword = new QLabel(QStringLiteral("Пароль"), PTop);
  LPassword->setObjectName(QStringLiteral("LPassword"));
  EPassword = new QLineEdit(PTop);
  EPassword->setObjectName(QStringLiteral("EPassword"));
  EPassword->setEchoMode(QLineEdit::Password);
  EPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  LAlias = new QLabel(QStringLiteral("Алиас"), PTop);
  LAlias->setObjectName(QStringLiteral("LAlias"));
  EAlias = new TLookupEdit(PTop);
  EAlias->setObjectName(QStringLiteral("EAlias"));
  BtnEdit = new QToolButton(PTop);
  BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
  BtnEdit->setText(QStringLiteral("..."));
  BtnEdit->setToolTip(QStringLiteral("Редактировать список алиасов"));
  BtnEdit->setFocusPolicy(Qt::NoFocus);
  BtnEdit->setEnabled(bool(ArmHooks::CheckOrChooseAlias));
  LName->setBuddy(EName);
  LPassword->setBuddy(EPassword);
  LAlias->setBuddy(EAlias);
  for (QWidget* w : {static_cast<QWidget*>(EName), static_cast<QWidget*>(EPassword), static_cast<QWidget*>(EAlias)})
    w->setMinimumWidth(180);
  grid->addWidget(LName, 0, 0);
  grid->addWidget(EName, 0, 1, 1, 2);
  grid->addWidget(LPassword, 1, 0);
  grid->addWidget(EPassword, 1, 1, 1, 2);
  grid->addWidget(LAlias, 2, 0);
  grid->addWidget(EAlias, 2, 1);
  grid->addWidget(BtnEdit, 2, 2);
  grid->setColumnStretch(1, 1);
  // An alias that does not check the server's certificate: the password goes to whoever
  // answers at its address, and the user should know before typing it.
  auto* weakTls = new QLabel(PTop);
  weakTls->setObjectName(QStringLiteral("LWeakTls"));
  weakTls->setWordWrap(true);
  weakTls->setStyleSheet(QStringLiteral("color: #a00000;"));
  weakTls->hide();
  grid->addWidget(weakTls, 3, 0, 1, 3);
  const auto showMode = [this, weakTls](const QString& Alias) {
    QString mode;
    try {
      QStringList params;
      if (AliasExists(Alias)) ReadAliasParams(Alias, params);
      mode = AliasWeakSslMode(params);
    } catch (const EAmbError&) {
    }
    weakTls->setText(QStringLiteral("Алиас не проверяет сертификат сервера (sslmode=%1): пароль получит любой, "
                                    "кто ответит по этому адресу").arg(mode));
    weakTls->setVisible(!mode.isEmpty());
  };
  connect(EAlias, &QComboBox::editTextChanged, this, showMode);
  layout->addWidget(PTop);

  plastUsers = new QFrame(this);
  plastUsers->setObjectName(QStringLiteral("plastUsers"));
  auto* usersLayout = new QVBoxLayout(plastUsers);
  usersLayout->setContentsMargins(8, 0, 4, 4);
  lstUserlist = new QListWidget(plastUsers);
  lstUserlist->setObjectName(QStringLiteral("lstUserlist"));
  lstUserlist->setMinimumHeight(80);
  usersLayout->addWidget(lstUserlist);
  layout->addWidget(plastUsers, 1);
  plastUsers->setVisible(ShowLastUsers);
  connect(lstUserlist, &QListWidget::itemDoubleClicked, this, [this] { lstUserlistDblClick(); });

  PanelBtn = MakeButtonPanel(this, QStringLiteral("OK"), QStringLiteral("Выход"), BtnOk, BtnCancel);
  layout->addWidget(PanelBtn);
  connect(BtnOk, &QPushButton::clicked, this, [this] { Confirm(); });
  SetButtonModalResult(BtnCancel, mrCancel);
  connect(BtnEdit, &QToolButton::clicked, this, [this] { BtnEditClick(); });

  FillAliases();
  WatchKeys(this);
  setMinimumWidth(320);
}

TPasswordDlg::~TPasswordDlg() = default;

void TPasswordDlg::WatchKeys(QWidget* Widget) {
  // The dialog hears every key before its controls do.
  for (QWidget* w : Widget->findChildren<QWidget*>()) w->installEventFilter(this);
}

void TPasswordDlg::FillAliases() {
  QStringList names;
  try {
    ReadAliasNames(names);
  } catch (const EAmbError&) {
    names.clear();
  }
  names.sort(Qt::CaseInsensitive);
  const QString current = EAlias->currentText();
  EAlias->clear();
  EAlias->addItems(names);
  EAlias->setEditText(current);
}

void TPasswordDlg::SetAliasVisible(bool Value) {
  FAliasVisible = Value;
  LAlias->setVisible(Value);
  EAlias->setVisible(Value);
  BtnEdit->setVisible(Value);
  if (isVisible()) adjustSize();
}

void TPasswordDlg::RecordToControls() {
  EName->setEditText(FieldText(FRecord.get(), "Name"));
  EPassword->setText(FieldText(FRecord.get(), "Password"));
  EAlias->setEditText(FieldText(FRecord.get(), "Alias"));
}

void TPasswordDlg::ControlsToRecord() {
  FRecord->FieldByName(QStringLiteral("Name"))->SetAsString(EName->currentText());
  FRecord->FieldByName(QStringLiteral("Password"))->SetAsString(EPassword->text());
  FRecord->FieldByName(QStringLiteral("Alias"))->SetAsString(EAlias->currentText());
}

bool TPasswordDlg::CheckBeforeSave() {
  const QString alias = FieldText(FRecord.get(), "Alias");
  if (FAliasVisible && !AliasExists(alias)) {
    ShowMessage(QStringLiteral("Нет алиаса: ") + alias);
    return false;
  }
  return true;
}

void TPasswordDlg::Confirm() {
  ControlsToRecord();
  if (CheckBeforeSave()) SetModalResult(mrOk);
}

void TPasswordDlg::BtnEditClick() {
  if (!ArmHooks::CheckOrChooseAlias) return;
  QString alias = EAlias->currentText();
  const bool chosen = ArmHooks::CheckOrChooseAlias(alias, true);
  FillAliases();
  if (chosen) EAlias->setEditText(alias);
}

void TPasswordDlg::lstUserlistDblClick() {
  QListWidgetItem* item = lstUserlist->currentItem();
  if (!item) return;
  EName->setEditText(item->text());
  EPassword->setFocus();
}

void TPasswordDlg::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  FormShow();
}

void TPasswordDlg::FormShow() {
  const QString name = EName->currentText();
  if (ShowLastUsers) {
    const QList<QListWidgetItem*> found = lstUserlist->findItems(name, Qt::MatchFixedString);
    if (!name.isEmpty() && !found.isEmpty()) {
      lstUserlist->setCurrentItem(found.front());
      lstUserlist->setFocus();
    } else if (!name.isEmpty()) {
      EPassword->setFocus();
    } else {
      EName->setFocus();
    }
  } else if (!name.isEmpty()) {
    EPassword->setFocus();
  } else {
    EName->setFocus();
  }
  if (!name.isEmpty() && LockLoginName && CurrentVirtualArm() && !CurrentVirtualArm()->HasSwitch(QStringLiteral("Ambrel"))) {
    if (plastUsers->isVisible()) plastUsers->setEnabled(false);
    else if (EName->isVisible()) EName->setEnabled(false);
  }
}

bool TPasswordDlg::FormKeyDown(QObject* Target, QKeyEvent* Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  const int key = Event->key();
  if (mods == Qt::AltModifier && key == Qt::Key_A) {
    SetAliasVisible(!FAliasVisible);
    adjustSize();
    return true;
  }
  if (mods == Qt::AltModifier && key == Qt::Key_M) {
    if (ArmHooks::ToggleSqlMonitor) ArmHooks::ToggleSqlMonitor();
    return true;
  }
  if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    if (ShowLastUsers && Target == lstUserlist && lstUserlist->currentItem()) {
      lstUserlistDblClick();
      return true;
    }
    Confirm();
    return true;
  }
  if (mods == Qt::NoModifier && key == Qt::Key_F2) {
    Confirm();
    return true;
  }
  if (mods == Qt::NoModifier && (key == Qt::Key_Escape || key == Qt::Key_F10)) {
    SetModalResult(mrCancel);
    if (!InModal()) close();
    return true;
  }
  return false;
}

bool TPasswordDlg::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && FormKeyDown(Watched, static_cast<QKeyEvent*>(Event))) return true;
  return TAmbForm::eventFilter(Watched, Event);
}

void TPasswordDlg::keyPressEvent(QKeyEvent* Event) {
  if (FormKeyDown(this, Event)) return;
  TAmbForm::keyPressEvent(Event);
}

bool ShowLoginDialog(const TPasswordDlgClass& DialogClass, bool WithAlias, QString& Alias, const QString& Caption,
                     QString& Password, QString& Login) {
  std::unique_ptr<TPasswordDlg> dlg(DialogClass ? DialogClass() : new TPasswordDlg);
  if (!Caption.isEmpty()) dlg->setWindowTitle(Caption);
  dlg->SetAliasVisible(WithAlias);
  QStringList names;
  SplitToStrings(Login, names, QStringLiteral(","));
  if (GlbPasswordSelectUsers || ShowLastUsers) {
    if (GlbPasswordSelectUsers) dlg->EName->clear();
    if (ShowLastUsers) dlg->lstUserlist->clear();
    for (const QString& n : names) {
      if (GlbPasswordSelectUsers) dlg->EName->addItem(n);
      if (ShowLastUsers) dlg->lstUserlist->addItem(n);
    }
  }
  TTableRec* rec = dlg->GetRecord();
  rec->FieldByName(QStringLiteral("Name"))->SetAsString(names.isEmpty() ? QString() : names.front());
  rec->FieldByName(QStringLiteral("Password"))->SetAsString(QString());
  rec->FieldByName(QStringLiteral("Alias"))->SetAsString(Alias);
  dlg->RecordToControls();
  if (dlg->ShowModal() != mrOk) return false;
  Login = FieldText(rec, "Name");
  Password = FieldText(rec, "Password");
  Alias = FieldText(rec, "Alias");
  return true;
}
