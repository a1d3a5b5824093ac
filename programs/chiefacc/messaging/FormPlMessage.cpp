/*
 * Runs the window of one message over a TPlMessageRec: it binds the fields, saves a draft or
 * sends, answers, confirms and prints. SetRecord keeps a copy of the incoming record, BindControls
 * gives the combos the choices the record itself names, and each combo queries the database only
 * when it drops down. The Send flag, raised by btnSendClick, turns the next SaveRecord into a
 * sending instead of a draft save. Answers and receipts are records of their own, filled by
 * PrepareReply and inserted before they are edited or sent. A receipt carries in CodeReciept the
 * ID of the message it confirms, and the queries here find it by that.
 */
#include "FormPlMessage.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "GridPlMessage.h"
#include "MesSection.h"
#include "PlMessageRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SelLstForm.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Quotes the caption of nReciept, so the two texts have to change together.
const QString kWarning = QStringLiteral(
    "Данное сообщение Вы не сможете закрыть, пока не отправите подтверждение о прочтении (отправка подтверждения - внизу кнопка "
    "\"Подтвердить\")");

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint = QString()) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QLatin1String(Name));
  if (!Hint.isEmpty()) b->setToolTip(Hint);
  return b;
}

// The percent signs go inside the literal, so the text is found anywhere in the column and in any
// letter case. An empty Text would match every value that is not NULL, which is why the callers
// leave the condition out when nothing was typed.
QString Like(const QString& Column, const QString& Text) {
  return Column + QStringLiteral(" ILIKE ") + SqlStrLiteral(QLatin1Char('%') + Text + QLatin1Char('%'));
}

}  // namespace

// ==== TMesLookupCombo ====

void TMesLookupCombo::showPopup() {
  // The hook has to run before the base class opens the list, or the old choices would be shown.
  if (BeforeOpen) BeforeOpen(this);
  TFldComboBox::showPopup();
}

// Takes the first column as the key and the last as the text to show. With Numeric a row (12,
// Name) becomes "Name;12", otherwise only the text is kept; a query of one column serves as both.
void TMesLookupCombo::Fill(const QStringList& Sql, bool Numeric) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  RunQueryLines(&q, true, Sql);
  QStringList lines;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString text = q.Fields(q.FieldCount() - 1)->AsString();
    lines << (Numeric ? text + QLatin1Char(';') + q.Fields(0)->AsString() : text);
  }
  q.Close();
  // Replacing the choices may disturb the edit field, so the typed text is put back. Only
  // csDropDown allows free typing; a csDropDownList shows one of its choices and gets nothing
  // back.
  const QString typed = currentText();
  SetChoiceList(lines);
  if (Style() == csDropDown) setEditText(typed);
}

// ==== TFormPlMessage ====

std::function<bool(const QStringList&, QString&)> TFormPlMessage::SelectUsers;
// Shared by all windows: nPrintClick passes it to Print, where a file name means a PDF without any
// dialog and an empty one the preview.
QString TPrMess::OutputFile;

// Builds both pages and connects the buttons before any record is set. For that reason the
// handlers ask Message() when they run and do not hold a record from here.
TFormPlMessage::TFormPlMessage(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPlMessage"));
  DesignCaption = QStringLiteral("Сообщение");
  setWindowTitle(DesignCaption);

  // The buttons of the panel, right to left: "Выход", "В черновик", "Отправить", "Ответить",
  // "Подтвердить"; the last change on the left.
  BtnOk->setText(QStringLiteral("В черновик"));
  // The layout comes from the base class. If it is not a box layout, the new widgets remain
  // children of the panel but are not placed by it.
  auto* bar = qobject_cast<QBoxLayout*>(PanelBtn->layout());
  auto* who = new QLabel(QStringLiteral("Пользователь"), PanelBtn);
  lUserName = new QLabel(PanelBtn);
  lUserName->setObjectName(QStringLiteral("lUserName"));
  nReciept = Button(PanelBtn, "nReciept", QStringLiteral("Подтвердить"), QStringLiteral("Подтвердить получение сообщения"));
  nMessage = Button(PanelBtn, "nMessage", QStringLiteral("Ответить"), QStringLiteral("Формирование ответа на сообщение"));
  nPrint = Button(PanelBtn, "nPrint", QStringLiteral("Печать"));
  btnSend = Button(PanelBtn, "btnSend", QStringLiteral("Отправить"));
  if (bar) {
    // Counting from 0 puts the new widgets ahead of those already in the panel: the user label and
    // name at 0 and 1, the stretch at 2, the four buttons at 3 to 6.
    int at = 0;
    for (QWidget* w : {static_cast<QWidget*>(who), static_cast<QWidget*>(lUserName)}) bar->insertWidget(at++, w);
    bar->insertStretch(at++, 1);
    for (QWidget* w : {nPrint, nReciept, nMessage, btnSend}) bar->insertWidget(at++, w);
  }
  connect(btnSend, &QPushButton::clicked, this, [this] { btnSendClick(); });
  connect(nMessage, &QPushButton::clicked, this, [this] { nMessageClick(); });
  connect(nReciept, &QPushButton::clicked, this, [this] { SendReceipt(); });
  connect(nPrint, &QPushButton::clicked, this, [this] { nPrintClick(); });

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Содержание сообщения"), QStringLiteral("TabMain"));
  auto* g = new QGridLayout(main);
  lWarning = new QLabel(kWarning, main);
  lWarning->setObjectName(QStringLiteral("lWarning"));
  lWarning->setAlignment(Qt::AlignCenter);
  lWarning->setWordWrap(true);
  lWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  lWarning->hide();
  g->addWidget(lWarning, 0, 0, 1, 4);

  const auto label = [main](const QString& Text) { return new QLabel(Text, main); };
  // A numeric field holds a user's code, so its combo accepts only listed choices; a text field
  // also takes whatever is typed.
  const auto combo = [main](const char* Name, const char* Field, bool Numeric) {
    auto* c = new TMesLookupCombo(main);
    c->setObjectName(QLatin1String(Name));
    c->SetFieldName(QLatin1String(Field));
    c->SetIsNumeric(Numeric);
    c->SetStyle(Numeric ? csDropDownList : csDropDown);
    return c;
  };
  ESrcUsrCode = combo("ESrcUsrCode", "SrcUsrCode", true);
  EDstUsrCode = combo("EDstUsrCode", "DstUsrCode", true);
  EDstUsrCode->Required = true;
  // These combos have no free text to search by, so the lookup gets an empty string and lists
  // every user not marked as deleted.
  for (TMesLookupCombo* c : {ESrcUsrCode, EDstUsrCode})
    c->BeforeOpen = [](TMesLookupCombo* C) { C->Fill(UserLookupSql(QString()), true); };
  ESubject = combo("ESubject", "Subject", false);
  ESubject->Required = true;
  ESubject->SetMaxLength(100);
  ESubject->BeforeOpen = [this](TMesLookupCombo* C) { SubjectBeforeOpen(C); };
  EDstProgID = combo("EDstProgID", "DstProgID", false);
  EDstCompName = combo("EDstCompName", "DstCompName", false);
  // The database is settled at each drop-down, since the record arrives after the constructor;
  // without a record the current database is used.
  EDstProgID->BeforeOpen = [this](TMesLookupCombo* C) {
    C->Fill(TargetLookupSql(Message() ? Message()->DatabaseName() : CurrentDatabaseName(), C->currentText(), true), false);
  };
  EDstCompName->BeforeOpen = [this](TMesLookupCombo* C) {
    C->Fill(TargetLookupSql(Message() ? Message()->DatabaseName() : CurrentDatabaseName(), C->currentText(), false), false);
  };
  ESrcProgID = new TFldEdit(main);
  ESrcProgID->setObjectName(QStringLiteral("ESrcProgID"));
  ESrcProgID->SetFieldName(QStringLiteral("SrcProgID"));
  ESrcCompName = new TFldEdit(main);
  ESrcCompName->setObjectName(QStringLiteral("ESrcCompName"));
  ESrcCompName->SetFieldName(QStringLiteral("SrcCompName"));
  auto* copies = new QWidget(main);
  auto* ch = new QHBoxLayout(copies);
  ch->setContentsMargins(0, 0, 0, 0);
  EDstNames = new QLineEdit(copies);
  EDstNames->setObjectName(QStringLiteral("EDstNames"));
  EDstNames->setReadOnly(true);
  EDstNamesButton = new QToolButton(copies);
  EDstNamesButton->setObjectName(QStringLiteral("EDstNamesButton"));
  EDstNamesButton->setText(QStringLiteral("..."));
  ch->addWidget(EDstNames, 1);
  ch->addWidget(EDstNamesButton);
  connect(EDstNamesButton, &QToolButton::clicked, this, [this] { eEMultySrcStrButtonClick(); });

  g->addWidget(label(QStringLiteral("Отправитель")), 1, 0);
  g->addWidget(ESrcUsrCode, 1, 1);
  g->addWidget(label(QStringLiteral("С компьютера")), 1, 2);
  g->addWidget(ESrcCompName, 1, 3);
  g->addWidget(label(QStringLiteral("Получатель")), 2, 0);
  g->addWidget(EDstUsrCode, 2, 1);
  g->addWidget(label(QStringLiteral("На компьютер")), 2, 2);
  g->addWidget(EDstCompName, 2, 3);
  g->addWidget(label(QStringLiteral("Копия")), 3, 0);
  g->addWidget(copies, 3, 1, 1, 3);
  g->addWidget(label(QStringLiteral("Тема")), 4, 0);
  g->addWidget(ESubject, 4, 1, 1, 3);
  g->addWidget(label(QStringLiteral("Из программы")), 5, 0);
  g->addWidget(ESrcProgID, 5, 1);
  g->addWidget(label(QStringLiteral("В программу")), 5, 2);
  g->addWidget(EDstProgID, 5, 3);
  auto* flags = new QHBoxLayout;
  lNeedReciept = new QLabel(QStringLiteral("***"), main);
  lNeedReciept->setObjectName(QStringLiteral("lNeedReciept"));
  EFlgReciept = new TFldCheckBox(main);
  EFlgReciept->setObjectName(QStringLiteral("EFlgReciept"));
  EFlgReciept->setText(QStringLiteral("Треб.ответ"));
  EFlgReciept->SetFieldName(QStringLiteral("FlgReciept"));
  EFlgRead = new TFldCheckBox(main);
  EFlgRead->setObjectName(QStringLiteral("EFlgRead"));
  EFlgRead->setText(QStringLiteral("Треб.подтв."));
  EFlgRead->SetFieldName(QStringLiteral("FlgRead"));
  flags->addWidget(EFlgReciept);
  flags->addWidget(EFlgRead);
  flags->addStretch(1);
  flags->addWidget(lNeedReciept);
  g->addLayout(flags, 6, 0, 1, 4);
  eBody = new TFldMemoEdit(main);
  eBody->setObjectName(QStringLiteral("eBody"));
  eBody->SetFieldName(QStringLiteral("Body"));
  eBody->Required = true;
  eBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  g->addWidget(eBody, 7, 0, 1, 4);
  g->setRowStretch(7, 1);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);

  QWidget* log = Pages->AddPage(QStringLiteral("История просмотра"), QStringLiteral("TabLog"));
  auto* lv = new QVBoxLayout(log);
  LogList = new TGridPlMessageLog(log);
  // Makes the list an ordinary child widget, so that it sits in the page and does not open as a
  // window of its own.
  LogList->setWindowFlags(Qt::Widget);
  lv->addWidget(LogList, 1);
  // The viewing history is queried only when its page, index 1, is opened, and not again while
  // qSelect stays active. NonModal is set before Execute so that the embedded list does not start
  // a modal run.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
    if (Index == 1 && Message() && !LogList->qSelect->Active()) {
      LogList->NonModal = true;
      LogList->Execute();
    }
  });
  AddControl(Pages, 1);
  resize(720, 520);
}

TFormPlMessage::~TFormPlMessage() = default;

TPlMessageRec* TFormPlMessage::Message() const { return dynamic_cast<TPlMessageRec*>(Record); }

// The copy is taken before the base class gets the record, so it holds the values as they came in;
// SaveRecord compares against it. A null record leaves both the copy and the log's master as they
// were.
void TFormPlMessage::SetRecord(TFldsRec* Rec) {
  if (auto* m = dynamic_cast<TPlMessageRec*>(Rec)) FSaved = std::make_unique<TPlMessageRec>(*m);
  TChildFormAvto::SetRecord(Rec);
  if (Rec) LogList->SetMasterRecord(Rec);
}

// The choices go in before the base class binds the fields, so that a list-only combo already has
// a line for its code. The labels and EDstNames are not bound to fields and are filled by hand
// afterwards.
void TFormPlMessage::BindControls() {
  TPlMessageRec* m = Message();
  // The users' names stand as the only choices until the lists drop down.
  if (m) {
    // A user without a name still shows as his code.
    const auto line = [m](const char* Name, const char* Code) {
      // Code 12 with a blank name gives "12;12".
      const QString name = m->Str(Name).trimmed();
      return (name.isEmpty() ? QString::number(m->Int(Code)) : name) + QLatin1Char(';') + QString::number(m->Int(Code));
    };
    ESrcUsrCode->SetChoiceList({line("SrcUsrName", "SrcUsrCode")});
    // Code 0 means that no recipient is chosen yet, so the list stays empty and no user "0" is
    // offered.
    EDstUsrCode->SetChoiceList(m->Int("DstUsrCode") != 0 ? QStringList{line("DstUsrName", "DstUsrCode")} : QStringList{});
    for (auto [combo, field] : {std::pair{ESubject, "Subject"}, std::pair{EDstProgID, "DstProgID"}, std::pair{EDstCompName, "DstCompName"}})
      combo->SetChoiceList(m->Str(field).isEmpty() ? QStringList{} : QStringList{m->Str(field)});
  }
  TChildFormAvto::BindControls();
  if (!m) return;
  lUserName->setText(ChangeStampText(m));
  EDstNames->setText(m->Str("DstNames"));
  if (!IsEditMode(Mode)) BtnCancel->setText(QStringLiteral("Выход"));
  // A message with Status 0 has not been sent, so no reply to it is looked for and the label keeps
  // its "***".
  if (m->Int("Status") != 0) lNeedReciept->setText(ReceiptInfo());
}

// Looks for the earliest message whose CodeReciept is this message's ID and returns its date and
// subject, or "***" when there is none. The record must be set; BindControls calls this only after
// checking it.
QString TFormPlMessage::ReceiptInfo() {
  TPlMessageRec* m = Message();
  TAmbQuery q;
  q.SetDatabaseName(m->DatabaseName());
  q.SetParamCheck(false);
  RunQueryLines(&q, true, {QStringLiteral("SELECT RegDate, Subject FROM PlMessages WHERE CodeReciept=") +
                               m->FieldByName(QStringLiteral("ID"))->SqlLiteral() + QStringLiteral(" ORDER BY RegDate LIMIT 1")});
  QString text = QStringLiteral("***");
  if (!q.IsEmpty())
    text = FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), q.Fields(0)->AsDateTime()) + QStringLiteral(" Тема: ") + q.Fields(1)->AsString();
  q.Close();
  return text;
}

// Both reply buttons need a message that has been sent and that came from somebody else. The
// sender's fields are disabled in every mode, after the base class has applied its own rules,
// because the sender is not for the user to choose.
void TFormPlMessage::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  TPlMessageRec* m = Message();
  const bool received = m && m->Int("Status") != 0 && m->Int("SrcUsrCode") != CurrentUserCode();
  nReciept->setEnabled(received);
  nMessage->setEnabled(received);
  ESrcUsrCode->setEnabled(false);
  ESrcProgID->setEnabled(false);
  ESrcCompName->setEnabled(false);
}

void TFormPlMessage::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  btnSend->setVisible(Mode != actView);
}

// The order matters: ApplyModeToControls sets the reply buttons by its general rule, and
// UpdateReceiptWarning then adjusts them and the closing buttons for a receipt still due. The
// focus goes to the recipient only if he can be changed.
void TFormPlMessage::FormShow() {
  TChildFormAvto::FormShow();
  ApplyModeToControls();
  UpdateReceiptWarning(true);
  if (EDstUsrCode->isEnabled()) EDstUsrCode->setFocus();
}

// The sender is required only while the check runs. ESrcUsrCode is disabled for the user, so its
// code has to come with the record.
bool TFormPlMessage::CheckBeforeSave() {
  ESrcUsrCode->Required = true;
  const bool ok = TChildFormAvto::CheckBeforeSave();
  ESrcUsrCode->Required = false;
  return ok;
}

// With Send raised the message goes to SendPlMessage and the base class save is skipped; otherwise
// it is saved as a draft. The recipient's name is brought into line with his code first, so both
// paths use the same pair.
bool TFormPlMessage::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* m = dynamic_cast<TPlMessageRec*>(Rec);
  if (m) {
    // The recipient's name goes with his code.
    if (m->Int("DstUsrCode") == 0) m->SetStr("DstUsrName", QString());
    else if (!EDstUsrCode->currentText().isEmpty()) m->SetStr("DstUsrName", EDstUsrCode->currentText());
  }
  if (Send && m) {
    if (!SendPlMessage(*m)) {
      // Lowering the flag makes the next save an ordinary draft save, and returning false reports
      // that nothing was sent.
      Send = false;
      return false;
    }
    // This path does not reach the base class save, so the record's lock is released here.
    UnlockRecord(Rec);
    return true;
  }
  // A new record is marked for stamping in any case, an existing one only when it differs from the
  // copy in FSaved. Saving an untouched draft thus does not ask for a new change stamp.
  if (m && ModeIn(SaveMode, {actAdd, actCopy})) m->StampChanges = true;
  else if (m && SaveMode == actChange && FSaved && CompareRecords(*m, *FSaved, QStringLiteral("ID"), false) != 0) m->StampChanges = true;
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

// Opening a message also writes the viewing log, but only when it comes from a folder and is to be
// viewed or changed; adding and copying are not logged. Folder therefore has to be set before the
// mode is resolved.
int TFormPlMessage::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  auto* m = dynamic_cast<TPlMessageRec*>(Rec);
  if (m && Folder != -1 && (RequestedMode == actChange || RequestedMode == actView))
    WriteReadLog(m->Query(), m->KeyText(), m->Int("SrcUsrCode"), m->Str("SrcCompName"));
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

// Sending uses the normal closing with mrOk, during which SaveRecord looks at Send, so the flag
// must be raised first. A window outside a modal loop has to be closed explicitly. If it is still
// visible afterwards, the flag is lowered so that a later "В черновик" does not send.
void TFormPlMessage::btnSendClick() {
  Send = true;
  SetModalResult(mrOk);
  if (!InModal()) close();
  // A refused send leaves the window open as a draft.
  if (isVisible()) Send = false;
}

// Holds the window while a receipt is due. That takes a sent message from somebody else with
// FlgRead set, opened to view or change; in other cases the warning is hidden and the buttons are
// left alone. KeepReceiptButton is true on showing and false right after a receipt was sent.
void TFormPlMessage::UpdateReceiptWarning(bool KeepReceiptButton) {
  TPlMessageRec* m = Message();
  if (!m || m->Int("Status") == 0 || m->Int("SrcUsrCode") == CurrentUserCode() || m->Int("FlgRead") == 0 ||
      !(Mode == actChange || Mode == actView)) {
    lWarning->hide();
    return;
  }
  TAmbQuery q;
  q.SetDatabaseName(m->DatabaseName());
  q.SetParamCheck(false);
  // Only a reply written by the recipient counts: message 57 to user 12 is confirmed by a row with
  // CodeReciept 57 and SrcUsrCode 12.
  RunQueryLines(&q, true, {QStringLiteral("SELECT msg.ID FROM PlMessages msg WHERE msg.CodeReciept=") + m->FieldByName(QStringLiteral("ID"))->SqlLiteral() +
                           QStringLiteral(" AND msg.SrcUsrCode=") + SqlIntLiteral(m->Int("DstUsrCode"))});
  const bool confirmed = !q.IsEmpty();
  q.Close();
  lWarning->setVisible(!confirmed);
  // Until the receipt is found neither button lets the user leave; once it is found both are
  // released.
  BtnOk->setEnabled(confirmed);
  BtnCancel->setEnabled(confirmed);
  // After sending, the button follows the result and goes dark once confirmed. On showing, a
  // confirmed message leaves it as ApplyModeToControls set it.
  if (!KeepReceiptButton) nReciept->setEnabled(!confirmed);
  else if (!confirmed) nReciept->setEnabled(true);
}

void TFormPlMessage::SendReceipt() {
  TPlMessageRec* m = Message();
  if (!m) return;
  // The button is enabled for anyone who is not the sender, so whether the user is the recipient
  // is tested here.
  if (m->Int("DstUsrCode") != CurrentUserCode()) {
    ShowMessage(QStringLiteral("Вы не являетесь получателем письма! Исходящее сообщение не будет сформированно."));
    return;
  }
  TPlMessageRec receipt(m->DatabaseName());
  PrepareReply(*m, receipt);
  // This link is what UpdateReceiptWarning and ReceiptInfo search by; without it the window would
  // go on demanding a receipt.
  receipt.FieldByName(QStringLiteral("CodeReciept"))->AssignValue(*m->FieldByName(QStringLiteral("ID")));
  receipt.SetStr("Body", QStringLiteral("Это сообщение является подтверждением получения сообщения.\r\nОригинал:\r\n") + m->Str("Body"));
  receipt.StampChanges = true;
  if (!receipt.Insert()) return;
  // Sent as the answer window's "Отправить" would send it.
  if (!SendPlMessage(receipt)) return;
  // Reached only when both the insert and the sending succeeded; the state of the buttons is then
  // read anew from the database.
  UpdateReceiptWarning(false);
}

// The answer is inserted first so that the window can open it with actChange like any existing
// message. Closing with OK is not enough to keep it: its Status must also have become nonzero.
void TFormPlMessage::nMessageClick() {
  TPlMessageRec* m = Message();
  if (!m) return;
  TPlMessageRec answer(m->DatabaseName());
  PrepareReply(*m, answer);
  answer.StampChanges = true;
  if (!answer.Insert()) return;
  // A sent answer has told its recipient; anything else leaves no answer behind.
  if (!EditRecordInWindow(actChange, &answer) || answer.Int("Status") == 0) answer.Delete();
}

void TFormPlMessage::nPrintClick() {
  TPlMessageRec* m = Message();
  if (!m) return;
  TPrMess pr;
  TAmbQuery q;
  q.SetDatabaseName(m->DatabaseName());
  q.SetParamCheck(false);
  // Sorted by date, so the first row is the first viewing; an empty log prints as not read.
  RunQueryLines(&q, true, {QStringLiteral("SELECT ViewDate FROM PlMessagesLog WHERE MessageID=") + m->FieldByName(QStringLiteral("ID"))->SqlLiteral() +
                           QStringLiteral(" ORDER BY ViewDate")});
  pr.ViewDate = q.IsEmpty() ? QStringLiteral(" не прочитано") : FormatDateTime(QStringLiteral("dd mmmm yyyy"), q.Fields(0)->AsDateTime());
  q.Close();
  pr.Subject = m->Str("Subject");
  pr.SrcUsrName = m->Str("SrcUsrName");
  pr.RegDate = FormatDateTime(QStringLiteral("dd mmmm yyyy"), m->FieldByName(QStringLiteral("RegDate"))->GetAsDateTime());
  pr.Body = m->Str("Body");
  pr.Print(TPrMess::OutputFile);
}

// Picks the users who get a copy. The list leaves out deleted users as well as the sender and the
// main recipient, who take part already. A cancelled choice changes nothing.
void TFormPlMessage::eEMultySrcStrButtonClick() {
  TPlMessageRec* m = Message();
  if (!m) return;
  const QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Usl.UsrCode, Usl.UsrName FullName"), QStringLiteral("FROM UsrList Usl"),
                        QStringLiteral("WHERE COALESCE(Usl.Del,0)=0 AND NOT (COALESCE(Usl.UsrCode,0) IN (") + SqlIntLiteral(m->Int("DstUsrCode")) +
                            QLatin1Char(',') + SqlIntLiteral(m->Int("SrcUsrCode")) + QStringLiteral("))"),
                        QStringLiteral("ORDER BY FullName")};
  QString selected;
  QStringList names;
  bool ok = false;
  // When the hook is set it answers in place of the selection dialog.
  if (SelectUsers) {
    ok = SelectUsers(sql, selected);
  } else {
    TLstTempl templ;
    templ.KeyField = QStringLiteral("UsrCode");
    templ.NameField = QStringLiteral("FullName");
    ok = SelectListFromSql(false, templ, selected, nullptr, sql, QStringLiteral("Список пользователей "));
  }
  if (!ok) return;
  // The names in the order of the chosen codes.
  TAmbQuery q;
  q.SetDatabaseName(m->DatabaseName());
  q.SetParamCheck(false);
  QString text;
  // For "5,,9" the empty part is skipped and users 5 and 9 are looked up in that order. A code
  // without a user adds no name.
  for (const QString& code : selected.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    RunQueryLines(&q, true, {QStringLiteral("SELECT UsrName FROM UsrList WHERE UsrCode=") + SqlIntLiteral(code.trimmed().toInt())});
    if (!q.IsEmpty()) CollectUserName(text, q.Fields(0)->AsString());
    q.Close();
  }
  // EDstNames is a plain read-only edit without a field name, so the record and the display are
  // both updated by hand.
  m->SetStr("DstCodes", selected);
  m->SetStr("DstNames", text);
  EDstNames->setText(text);
}

// Offers subjects used before, narrowed by the sender and by what is typed. Either condition may
// be empty, so AND and WHERE are added only when there is something for them to join.
void TFormPlMessage::SubjectBeforeOpen(TMesLookupCombo* Combo) {
  TPlMessageRec* m = Message();
  QString cond = m ? SenderCondition(m->Int("SrcUsrCode"), QString()) : QString();
  const QString typed = Combo->currentText().trimmed();
  if (!typed.isEmpty()) cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + Like(QStringLiteral("Subject"), typed);
  Combo->Fill({QStringLiteral("SELECT DISTINCT Subject FROM PlMessages") + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond),
               QStringLiteral("ORDER BY Subject")},
              false);
}

QStringList TFormPlMessage::UserLookupSql(const QString& Typed) {
  QString text = Typed.trimmed();
  // "Name <abc>" searches for "abc". Without the closing bracket everything after the first "<" is
  // used, and empty brackets leave the name unfiltered.
  if (const int lt = text.indexOf(QLatin1Char('<')); lt >= 0) {
    text = text.mid(lt + 1).trimmed();
    if (const int gt = text.indexOf(QLatin1Char('>')); gt >= 0) text = text.left(gt).trimmed();
  }
  QString where = QStringLiteral("WHERE COALESCE(Usl.Del,0)=0");
  if (!text.isEmpty()) where += QStringLiteral(" AND ") + Like(QStringLiteral("Usl.UsrName"), text);
  return {QStringLiteral("SELECT"), QStringLiteral("Usl.UsrCode, Usl.UsrName FullName"), QStringLiteral("FROM UsrList Usl"), where,
          QStringLiteral("ORDER BY FullName")};
}

// Lists programs or computers from AmbProgramLog where that table exists, otherwise the targets of
// earlier messages. The source column is renamed to the target field, for example "ProgID
// DstProgID", so the same ORDER BY serves both sources.
QStringList TFormPlMessage::TargetLookupSql(const QString& DatabaseName, const QString& Typed, bool Program) {
  const QString target = Program ? QStringLiteral("DstProgID") : QStringLiteral("DstCompName");
  const bool log = TableExists(QStringLiteral("AmbProgramLog"), DatabaseName);
  const QString source = log ? (Program ? QStringLiteral("ProgID") : QStringLiteral("CompName")) : target;
  QStringList cond;
  // Keeps to programs and computers logged within the last two months.
  if (log) cond << QStringLiteral("LastDate>=") + SqlDateLiteral(IncMonthKeepMonthEnd(-2, TDateTime::Today()));
  const QString text = Typed.trimmed();
  // With nothing typed only blank targets are dropped; the comparison with '' excludes NULL as
  // well.
  cond << (text.isEmpty() ? source + QStringLiteral("<>''") : Like(source, text));
  return {QStringLiteral("SELECT DISTINCT"), source + QLatin1Char(' ') + target,
          log ? QStringLiteral("FROM AmbProgramLog") : QStringLiteral("FROM PlMessages"), QStringLiteral("WHERE ") + cond.join(QStringLiteral(" AND ")),
          QStringLiteral("ORDER BY ") + target};
}

// The window is destroyed on every way out. An EAbort ends quietly and any other exception shows a
// message, but both return false, so nMessageClick treats them like a cancelled edit.
bool EditRecordInWindow(int Mode, TPlMessageRec* Rec) {
  try {
    std::unique_ptr<TFormPlMessage> form(TChildFormAvto::CreateForRecord<TFormPlMessage>(nullptr, Mode, Rec));
    return form->ShowModal() == mrOk;
  } catch (const EAbort&) {
    return false;
  } catch (...) {
    ShowMessage(QStringLiteral("Невозможно показать форму!"));
    return false;
  }
}

// A field that is missing or NULL is skipped, and the space is added only when both parts are
// there.
QString ChangeStampText(const TFldsRec* Rec) {
  QString text;
  if (!Rec) return text;
  if (const TFldRec* f = Rec->FindField(QStringLiteral("UserName")); f && !f->IsNull()) text = f->GetAsString();
  if (const TFldRec* f = Rec->FindField(QStringLiteral("ChgDate")); f && !f->IsNull())
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + f->GetDisplayText();
  return text;
}

void CollectUserName(QString& Names, const QString& Name) {
  if (!Names.isEmpty()) Names += QLatin1Char(',');
  Names += Name;
}

// ==== TPrMess ====

QStringList TPrMess::Lines() const {
  // Print makes one paragraph of each entry; the body is a single entry even when it has line
  // breaks of its own.
  return {QStringLiteral("Тема: ") + Subject, QStringLiteral("От кого: ") + SrcUsrName, QStringLiteral("Дата отправки: ") + RegDate,
          QStringLiteral("Дата просмотра: ") + ViewDate, QStringLiteral("Текст сообщения"), Body};
}

void TPrMess::Print(const QString& PdfFile) const {
  QTextDocument doc;
  QString html;
  // Escaping comes before the line breaks are replaced, or the inserted <br> would itself be
  // printed as text. The pre-wrap style keeps runs of spaces.
  for (const QString& line : Lines()) html += QStringLiteral("<p style=\"white-space:pre-wrap\">") + line.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")) + QStringLiteral("</p>");
  doc.setHtml(html);
  if (!PdfFile.isEmpty()) {
    QPdfWriter writer(PdfFile);
    writer.setPageSize(QPageSize(QPageSize::A4));
    doc.print(&writer);
    return;
  }
  QPrinter printer;
  QPrintPreviewDialog preview(&printer);
  // The preview asks for the pages each time it redraws. Capturing doc by reference holds because
  // exec() returns before doc goes out of scope.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&doc](QPrinter* P) { doc.print(P); });
  preview.exec();
}
