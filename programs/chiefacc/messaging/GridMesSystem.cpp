/*
 * Lists the program's users with the listener registrations of their running programs, sends a
 * typed message to such registrations, removes registrations whose session has ended, and shows a
 * user's stored messages. BuildQuery puts users and registrations into one result, where IsMess
 * tells the two kinds of row apart and AddressInfo carries the registration's key. RowText reads
 * the current row, CanDoAction decides from it, and AddCleanupLines and SendSystemMessage build
 * their SQL from it, so the dataset must stand on the intended row before they are called. The
 * history window gets its user and workstation from BtnHistoryClick before it is executed.
 */
#include "GridMesSystem.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FormPopupMessage.h"
#include "MessageThread.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

namespace {

// The name under which this program signs its messages. With no current arm, or with an arm whose
// label is empty, the program's base name is used, so the sender shown in the composer and the one
// sent agree.
QString ArmLabelText() {
  TVirtualArm* arm = CurrentVirtualArm();
  const QString label = arm ? arm->GetArmLabel() : QString();
  return label.isEmpty() ? ProgramBaseName() : label;
}

// The key trimmed and without its outer braces, so callers can add them or leave them off as the
// SQL function needs. Braces go only as a pair: "{ab}" gives "ab", while "{ab" stays as it is.
QString KeyText(const QString& Key) {
  QString k = Key.trimmed();
  if (k.startsWith(QLatin1Char('{')) && k.endsWith(QLatin1Char('}'))) k = k.mid(1, k.size() - 2);
  return k;
}

// Runs the statements as one script, joined by semicolons, so the lines passed in must not end
// with one themselves. An empty list does nothing, which lets callers pass on whatever they have
// collected.
void RunLines(const QStringList& Lines) {
  if (Lines.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  RunQueryLines(&q, false, {Lines.join(QStringLiteral(";\r\n"))});
}

}  // namespace

// In milliseconds. Zero or a negative value leaves the pause out.
int TGridMesSystem::SendPauseMs = 1500;

TGridMesSystem::TGridMesSystem(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMesSystem"));
  DesignCaption = QStringLiteral("Пользователи");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  KeyFields = QStringLiteral("TreeKey");
  SetStoreColumns(true);
  // Here actChange stands for sending a message and actDelete for removing an ended registration;
  // ShowEditForm gives them that meaning.
  SetActions(MakeActionSet({actChange, actDelete, actRefresh}));
  SetRights(MakeActionSet({actChange, actDelete, actView, actFilter, actRefresh}));
  AskFilter = false;

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  FltActive = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("ConnectCount"), QString(),
                                                       QStringLiteral("Подключенные"), QStringLiteral("FltActive"), FltFieldCount(flt, nullptr)));
  // Kept out of the generated condition: ConnectCount is computed by the allusers select, and SQL
  // does not let the WHERE of the same select use it. BuildQuery applies this field one step
  // later, in the users select.
  FltActive->ToSQL = false;
  FltActive->Value = true;
  FltActive->IsNull = false;
  FltActive->SetIsOn(true);
  FltLoginsSid = static_cast<TFltExist*>(CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QStringLiteral("SL.rolname"), QString(),
                                                        QStringLiteral("Есть вх.идентификатор"), QStringLiteral("FltLoginsSid"),
                                                        FltFieldCount(flt, nullptr)));
  // Tested by null because BuildQuery joins pg_roles with an outer join: a user without a role of
  // the same name has a null SL.rolname.
  FltLoginsSid->ByNull = true;
  FltLoginsSid->Value = true;
  FltLoginsSid->SetIsOn(true);

  BtnClear = new QAction(QStringLiteral("Почистить"), this);
  BtnClear->setObjectName(QStringLiteral("BtnClear"));
  BtnClear->setToolTip(QStringLiteral("Почистить потерянные записи"));
  ButtonBar->addAction(BtnClear);
  connect(BtnClear, &QAction::triggered, this, [this] { RunCommand([this] { BtnClearClick(); }); });
  BtnHistory = new QAction(QStringLiteral("История"), this);
  BtnHistory->setObjectName(QStringLiteral("BtnHistory"));
  BtnHistory->setToolTip(QStringLiteral("Просмотреть историю сообщений"));
  ButtonBar->addAction(BtnHistory);
  connect(BtnHistory, &QAction::triggered, this, [this] { RunCommand([this] { BtnHistoryClick(); }); });
  // "Сообщение" and "Удалить" follow the kind of the current row.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    // A change inside one field does not alter the kind of the row, so only a notice without a
    // field refreshes the buttons.
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  CollectActions();
  // The standard change button is reused for sending, so its caption and hint are replaced here.
  // The cast gives null when there is no such action, and nothing is relabelled then.
  if (auto* send = qobject_cast<QAction*>(FindActionControl(actChange))) {
    send->setText(QStringLiteral("Сообщение"));
    send->setToolTip(QStringLiteral("Послать сообщение (Ctrl+Enter)"));
  }
  resize(860, 440);
}

TGridMesSystem::~TGridMesSystem() = default;

// Each entry is caption;field;width. The fields are names from the final select of BuildQuery, so
// renaming a column there means renaming it here. The loginame column is filled on user rows and
// blank on registration rows, which makes each user's group stand out.
void TGridMesSystem::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("login;loginame;30") << QStringLiteral("Пользователь;UsrName;30") << QStringLiteral("АРМ;Arm;15")
       << QStringLiteral("Имя компьютера;hostname;15") << QStringLiteral("№ Сессии;spid;10") << QStringLiteral("Начало работы;LoginTime;20");
}

// Builds the list in steps: procs holds the live sessions of this database, allusers the users
// with their session counts, users the numbered ones that pass the filter, waits their
// registrations. The union numbers registrations after the users, so TreeKey is unique: with 3
// users the keys 1 to 3 are users and registrations start at 4. The final order puts a user
// (IsMess 0) before his registrations (IsMess 1). TreeKey is a position within this result, not a
// stored key, and may differ after the next read.
void TGridMesSystem::BuildQuery() {
  TGridTools::BuildQuery();
  // A null Del counts as not deleted. The condition lands inside allusers, so filter columns must
  // use the aliases Usl and SL that exist there.
  QString where = QStringLiteral("COALESCE(Usl.Del,0)=0");
  QString filter;
  GetWhere(filter);
  AppendAndCond(where, filter);
  // "Подключенные" is the window's own: by the number of live sessions of the login.
  QString connected;
  // Three cases: filter off adds nothing, on with true keeps users with at least one live session,
  // on with false keeps those with none. A user with two sessions has ConnectCount 2 and passes
  // the first test.
  if (FltActive->GetIsOn())
    connected = FltActive->Value ? QStringLiteral("WHERE u.ConnectCount<>0") : QStringLiteral("WHERE u.ConnectCount=0");
  qSelect->SQL().Assign({
      QStringLiteral("WITH procs AS (SELECT p.SpId, p.LoginTime, p.loginame, p.HostName FROM AmbProcInfo p"),
      QStringLiteral("  WHERE p.DbId = (SELECT oid FROM pg_database WHERE datname = current_database())::bigint::integer"),
      QStringLiteral("    AND AmbSessionAlive(p.SpId, p.LoginTime)),"),
      QStringLiteral("allusers AS (SELECT SL.rolname AS login, Usl.UsrCode, Usl.UsrName,"),
      QStringLiteral("  (SELECT COUNT(*) FROM procs s WHERE lower(s.loginame) = lower(SL.rolname)) AS ConnectCount"),
      QStringLiteral("  FROM UsrList Usl LEFT OUTER JOIN pg_roles SL ON lower(SL.rolname) = lower(Usl.UsrName)"),
      QStringLiteral("  WHERE ") + where + QStringLiteral("),"),
      QStringLiteral("users AS (SELECT u.*, row_number() OVER (ORDER BY u.UsrName, u.UsrCode) AS TreeKey FROM allusers u ") + connected +
          QStringLiteral("),"),
      // A registration whose program session has ended keeps empty session columns.
      QStringLiteral("waits AS (SELECT u.TreeKey AS TreeParent, u.login, u.UsrCode, u.UsrName, w.ID, w.ARM, Usl.ShrName,"),
      QStringLiteral("  s.SpId, s.LoginTime, s.HostName FROM AmbMessageWait w JOIN users u ON u.UsrCode = w.UserID"),
      QStringLiteral("  LEFT OUTER JOIN procs s ON s.SpId = w.ParentSPID AND s.LoginTime = w.ParentLoginTime"),
      QStringLiteral("  LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode = u.UsrCode)"),
      QStringLiteral("SELECT * FROM ("),
      QStringLiteral("SELECT u.TreeKey, u.TreeKey AS TreeParent, 0 AS IsMess, u.login AS SortLogin, u.login AS loginame, u.UsrCode, u.UsrName,"),
      QStringLiteral("  CAST(NULL AS VARCHAR(100)) AS Arm, CAST(NULL AS VARCHAR(128)) AS hostname, CAST(NULL AS INTEGER) AS spid,"),
      QStringLiteral("  CAST(NULL AS TIMESTAMP(0)) AS LoginTime, CAST(NULL AS VARCHAR(40)) AS AddressInfo, u.ConnectCount FROM users u"),
      QStringLiteral("UNION ALL"),
      QStringLiteral("SELECT (SELECT COUNT(*) FROM users) + row_number() OVER (ORDER BY w.TreeParent, w.ARM, w.ShrName, w.HostName, w.ID),"),
      QStringLiteral("  w.TreeParent, 1, w.login, '', w.UsrCode, w.UsrName, w.ARM, w.HostName, w.SpId, w.LoginTime::timestamp(0),"),
      QStringLiteral("  w.ID::text, NULL FROM waits w"),
      QStringLiteral(") t ORDER BY SortLogin NULLS FIRST, TreeParent, IsMess, TreeKey"),
  });
}

// Text of a field in the current row. A closed or empty list and an unknown field give an empty
// string, which toInt turns into 0, so callers need no checks of their own.
QString TGridMesSystem::RowText(const char* Field) const {
  TField* f = qSelect->Active() && !qSelect->IsEmpty() ? qSelect->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->AsString() : QString();
}

// Decides for the current row. The outer join in BuildQuery leaves spid and LoginTime null when
// the session has ended, so IsMess 1 with spid 4711 and a start time may be sent to, and IsMess 1
// with both empty may be deleted. A user row or an empty list allows neither.
bool TGridMesSystem::CanDoAction(int Action) {
  const bool listener = RowText("IsMess").toInt() != 0;
  const bool live = RowText("spid").toInt() != 0 && !RowText("LoginTime").isEmpty();
  if (Action == actChange) return listener && live;
  if (Action == actDelete) return listener && !live;
  return true;
}

// Can only narrow what the base class allows: a control it has disabled stays disabled. Other
// controls keep the base result.
void TGridMesSystem::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (!Enabled) return;
  if (Control == FindActionControl(actChange)) Enabled = CanDoAction(actChange);
  else if (Control == FindActionControl(actDelete)) Enabled = CanDoAction(actDelete);
}

// Adds two statements for the current row: the removal of its registration and an event raised
// under the same key. The key is put into braces for both, so "ab" becomes '{ab}'. The row's state
// is not tested here; both callers ask CanDoAction first.
void TGridMesSystem::AddCleanupLines(QStringList& Lines) {
  const QString key = SqlStrLiteral(QLatin1Char('{') + KeyText(RowText("AddressInfo")) + QLatin1Char('}'));
  Lines << QStringLiteral("DELETE FROM AmbMessageWait WHERE ID = AmbMessageKey(") + key + QLatin1Char(')')
        << QStringLiteral("SELECT AmbRaiseEvent(") + key + QStringLiteral(",'')");
}

// Sends Subject and Text, which ShowEditForm must have set, to the registration in the current
// row. User rows have a null AddressInfo, so the empty key ends the call at once. The key goes
// without braces here, unlike in AddCleanupLines. The message texts are typed by the user and
// enter the SQL through SqlStrLiteral.
void TGridMesSystem::SendSystemMessage() {
  const QString key = KeyText(RowText("AddressInfo"));
  if (key.isEmpty()) return;
  TAmbDatabase* db = CurrentDatabase();
  TAmbQuery q;
  q.SetDatabaseName(db->DatabaseName);
  q.SetParamCheck(false);
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT AmbSendMessage(") + SqlStrLiteral(key) + QLatin1Char(',') + SqlIntLiteral(db->GetUserCode()) +
                 QLatin1Char(',') + SqlStrLiteral(ArmLabelText()) + QLatin1Char(',') + SqlStrLiteral(Subject) + QLatin1Char(',') +
                 SqlStrLiteral(Text) + QLatin1Char(')')});
  q.Close();
}

// Takes over sending and removing when no form is handed in; other calls go to the base class.
// Returns true after the work was done and the list read again, false when the row does not allow
// the action or the user declined.
bool TGridMesSystem::ShowEditForm(int Action, TAmbForm* Form) {
  if (Form || (Action != actChange && Action != actDelete)) return TGridTools::ShowEditForm(Action, Form);
  // Tests the current row, also when other rows are marked; the marked ones are tested one by one
  // in the loop below.
  if (!CanDoAction(Action)) return false;
  if (Action == actDelete) {
    if (!AskYesNo(QStringLiteral("Удалить потерянную запись?"), QStringLiteral("Удаление"), true)) return false;
    QStringList lines;
    AddCleanupLines(lines);
    RunLines(lines);
    ReopenAtCurrentRow();
    return true;
  }
  const int marked = MarkedCount();
  TFormPopupMessage composer(this);
  composer.lShowType->hide();
  composer.eShowType->hide();
  composer.lSubj->hide();
  composer.LArm->setText(ArmLabelText());
  composer.LSender->setText(CurrentDatabase()->GetShortUserName());
  composer.lAddr->setText(QStringLiteral("Кому:"));
  // The time label has no use while composing, so it names the addressee instead: the number of
  // marked rows, or the user of the current row when none is marked.
  composer.LTime->setText(marked > 0 ? QStringLiteral("Адресатам...(") + QString::number(marked) + QLatin1Char(')') : RowText("UsrName"));
  composer.BtnSave->show();
  composer.BtnLoad->show();
  // Leaving here on cancel keeps Subject and Text of the previous send unchanged.
  if (composer.ShowModal() != mrOk) return false;
  Subject = composer.eSubj->currentText();
  Text = composer.eMess->toPlainText();
  if (marked > 0) {
    // The marked keys are collected first and the list is then walked once, because CanDoAction
    // and SendSystemMessage work on the current row. With the keys 4 and 7 marked, the loop acts
    // when it stands on these two rows.
    const QList<int> keys = MarkedRowKeys(Grid, qSelect, QStringLiteral("TreeKey"));
    const QSet<int> wanted(keys.begin(), keys.end());
    const TBookmark here = qSelect->GetBookmark();
    qSelect->DisableControls();
    try {
      // Marked user rows and registrations without a live session are passed over without a
      // message.
      for (qSelect->First(); !qSelect->Eof(); qSelect->Next())
        if (wanted.contains(qSelect->FieldByName(QStringLiteral("TreeKey"))->AsInteger()) && CanDoAction(actChange)) SendSystemMessage();
    } catch (...) {
      // An exception from a send must not leave the list with its controls disabled or on another
      // row, so both are restored before it goes on to the caller.
      qSelect->GotoBookmark(here);
      qSelect->EnableControls();
      throw;
    }
    qSelect->GotoBookmark(here);
    qSelect->EnableControls();
  } else {
    SendSystemMessage();
  }
  // The recipients' windows come up before the list is read again.
  if (SendPauseMs > 0) QThread::msleep(static_cast<unsigned long>(SendPauseMs));
  ReopenAtCurrentRow();
  return true;
}

// Collects the statements for every ended registration the list holds now and runs them together.
// Users kept out by the filter are not in the list, so their registrations stay.
void TGridMesSystem::BtnClearClick() {
  QStringList lines;
  const TBookmark here = qSelect->GetBookmark();
  qSelect->DisableControls();
  for (qSelect->First(); !qSelect->Eof(); qSelect->Next())
    if (CanDoAction(actDelete)) AddCleanupLines(lines);
  qSelect->GotoBookmark(here);
  qSelect->EnableControls();
  // Run after the walk, when row and controls are restored. Two ended registrations make four
  // statements; none makes an empty list, which RunLines ignores.
  RunLines(lines);
  ReopenAtCurrentRow();
}

// On a user row the history covers all his workstations, on a registration row only that row's
// Arm. An empty UsrCode also covers the empty list.
void TGridMesSystem::BtnHistoryClick() {
  if (RowText("UsrCode").isEmpty()) return;
  // A window of its own, shown modally over the list.
  TGridMessageHst history(nullptr);
  history.UserCode = RowText("UsrCode").toInt();
  if (RowText("IsMess").toInt() != 0) history.Workstation = RowText("Arm");
  history.setWindowTitle(QStringLiteral("История по ") + RowText("UsrName"));
  // User and workstation must be set by now, as the history's GetWhere puts them into its query.
  history.Execute();
  ReopenAtCurrentRow();
}

// Reads the list again whenever the window becomes active, since sessions start and end while the
// user works elsewhere. Qt sends ActivationChange on losing activation too, so isActiveWindow
// picks out the gain.
void TGridMesSystem::changeEvent(QEvent* Event) {
  TGridTools::changeEvent(Event);
  if (Event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The first activation follows the opening, which has just read the list.
  if (FSkipActivation) {
    FSkipActivation = false;
    return;
  }
  if (qSelect->Active()) ReopenAtCurrentRow();
}

// ==== TGridMessageHst ====

TGridMessageHst::TGridMessageHst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMessageHst"));
  DesignCaption = QStringLiteral("История сообщений");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  KeyFields = QStringLiteral("ID");
  SetStoreColumns(true);
  // Stored messages can be viewed and deleted; adding and changing are not offered.
  SetActions(MakeActionSet({actDelete, actView, actSort}));
  SetRights(MakeActionSet({actDelete, actView, actSort, actRefresh}));
  AskFilter = false;
  CollectActions();
  resize(860, 400);
}

TGridMessageHst::~TGridMessageHst() = default;

TFldsRec* TGridMessageHst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TMessageRec(qSelect->DatabaseName());
}

void TGridMessageHst::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("АРМ автора;ARMSender;15") << QStringLiteral("Автор;Sender;25") << QStringLiteral("Дата/время;RegDate DESC;20")
       << QStringLiteral("Тема;Subject;20") << QStringLiteral("Сообщение;Message;40");
}

// Replaces the text without asking the base class, so only user and workstation limit the list.
// User 5 with workstation "A" gives both conditions; an empty workstation leaves just the user.
void TGridMessageHst::GetWhere(QString& Text) {
  Text = QStringLiteral("Mes.UserID=") + SqlIntLiteral(UserCode);
  if (!Workstation.isEmpty()) AppendAndCond(Text, QStringLiteral("Mes.ARM=") + SqlStrLiteral(Workstation));
}

// The sender's name comes through an outer join, so a message whose sender has no row in UsrList
// still appears, with the code as text in place of the name. The ID at the end of the order keeps
// messages of the same moment in a fixed sequence.
void TGridMessageHst::BuildQuery() {
  TGridTools::BuildQuery();
  QString where;
  GetWhere(where);
  qSelect->SQL().Assign({QStringLiteral("SELECT Mes.ID, Mes.ARMSender, COALESCE(Usl.UsrName, Mes.Sender::text) AS Sender,"),
                         QStringLiteral("  Mes.RegDate, Mes.Subject, Mes.Message"), QStringLiteral("FROM AmbMessages Mes"),
                         QStringLiteral("LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode=Mes.Sender"), QStringLiteral("WHERE ") + where,
                         QStringLiteral("ORDER BY Mes.RegDate DESC NULLS LAST, Mes.ARM NULLS FIRST, Mes.ID DESC")});
}

// Views or deletes the current message; an empty list, a given form and other actions go to the
// base class. Viewing returns false because nothing in the list has changed.
bool TGridMessageHst::ShowEditForm(int Action, TAmbForm* Form) {
  if (Form || (Action != actView && Action != actDelete) || qSelect->IsEmpty()) return TGridTools::ShowEditForm(Action, Form);
  if (Action == actView) {
    TMessageItem item;
    item.ARM = qSelect->FieldByName(QStringLiteral("ArmSender"))->AsString();
    item.Sender = qSelect->FieldByName(QStringLiteral("Sender"))->AsString();
    item.RegDate = qSelect->FieldByName(QStringLiteral("RegDate"))->AsDateTime();
    item.Subject = qSelect->FieldByName(QStringLiteral("Subject"))->AsString();
    item.Message = qSelect->FieldByName(QStringLiteral("Message"))->AsString();
    // Declared after the item, so it is destroyed first and the item outlives the form that shows
    // it.
    TFormPopupMessage view(this);
    view.lShowType->hide();
    view.eShowType->hide();
    view.ShowItem(&item);
    view.ShowModal();
    return false;
  }
  if (!AskYesNo(QStringLiteral("Удалить сообщение?"), QStringLiteral("Удаление"), true)) return false;
  const int id = qSelect->FieldByName(QStringLiteral("ID"))->AsInteger();
  // Removes one stored row by its ID; registrations and other messages are not touched.
  RunLines({QStringLiteral("DELETE FROM AmbMessages WHERE ID=") + SqlIntLiteral(id)});
  ReopenAtCurrentRow();
  return true;
}
