/*
 * Runs the messaging part of a program: checks what the database supports, counts the current
 * user's mail by folder and keeps a listener for instant notices. Open goes from the table checks
 * to the first count and then to the listener; Close undoes this and is also run by the
 * destructor. A notice that carries a message key becomes an event instead of a text.
 * CountMessages refreshes the counters and the set of unread keys, from which NotifyNewMessages
 * learns whether there is anything to announce. The free functions at the end supply the SQL
 * conditions that define the folders.
 */
#include "MesSection.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "DataSet.h"
#include "MessageThread.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "UsrRights.h"

#include <QtCore/QUuid>
#include <algorithm>

namespace {

const QString kZeroKey = QStringLiteral("'00000000-0000-0000-0000-000000000000'::uuid");

QString Col(const QString& Alias, const QString& Column) { return Alias.isEmpty() ? Column : Alias + QLatin1Char('.') + Column; }

// Needs the outer query to name the message table Ms. The IS NOT NULL test matters: a single NULL
// in the subquery would make NOT IN yield NULL, and messages still awaiting an answer would drop
// out.
QString AnswerPending() {
  return QStringLiteral("Ms.Status=1 AND COALESCE(Ms.FlgReciept,0)<>0 AND NOT (Ms.ID IN (SELECT Rc.CodeReciept FROM PlMessages Rc "
                        "WHERE Rc.ParentCode = Ms.ID AND Rc.CodeReciept IS NOT NULL))");
}

TAmbDatabase* SectionDatabase(const TCustomArmSection* Section) {
  return Section->Database() ? Section->Database() : CurrentDatabase();
}

}  // namespace

bool TMesSection::AskBeforeShowing = false;
bool TMesSection::AutoShowUnread = true;
std::function<bool(const QString&)> TMesSection::OpenMessageList;
std::function<bool()> TMesSection::ShowNewMessages;

TMesSection::TMesSection() : UpdateEvent(std::make_unique<TMesUpdateEvent>()) {}

TMesSection::~TMesSection() { Close(); }

// Missing tables are not a failure: the section opens with the flags off. MailAvailable implies
// InstantAvailable, so mail is not counted without the listener's tables.
bool TMesSection::Open() {
  if (!TRecArmSection::Open()) return false;
  InstantAvailable = HasListenerTables();
  MailAvailable = InstantAvailable && HasMailTables();
  if (!InstantAvailable) return true;
  if (MailAvailable) CountMessages();
  // The handler captures this, so Close has to clear it before the section is gone.
  MessageList()->OnFilter = [this](const QString& Sender, const QString& ARM, TDateTime RegDate, const QString& Subject,
                                   const QString& Message) { return FilterNotification(Sender, ARM, RegDate, Subject, Message); };
  StartListener();
  SectionDatabase(this)->Rights().AddNotify(RightsNotifyOf<TMesSection, &TMesSection::ReadRights>, this);
  FRightsNotify = true;
  return true;
}

void TMesSection::Close() {
  if (FRightsNotify) {
    FRightsNotify = false;
    // The database is looked up by name and skipped if it is no longer found, so closing does not
    // depend on it still being there.
    if (TAmbDatabase* db = FindAmbDatabase(GetDatabaseName().isEmpty() ? CurrentDatabaseName() : GetDatabaseName()))
      db->Rights().RemoveNotify(RightsNotifyOf<TMesSection, &TMesSection::ReadRights>, this);
  }
  StopListener();
  MessageList()->OnFilter = nullptr;
}

void TMesSection::StartListener() {
  auto listener = std::make_unique<TMessageThread>();
  TVirtualArm* arm = Arm() ? Arm() : CurrentVirtualArm();
  const QString label = arm ? arm->GetArmLabel() : QString();
  // The listener's own connection is made from the section's database.
  TAmbDatabase* previous = nullptr;
  // The current database is exchanged just for the call to Open and put back before the result is
  // examined, so a failed start restores it too.
  const bool swap = Database() && Database() != CurrentDatabase();
  if (swap) previous = ExchangeCurrentDatabase(Database());
  const bool opened = listener->Open(label.isEmpty() ? CurrentProgramId() : label);
  if (swap) ExchangeCurrentDatabase(previous);
  if (opened) {
    ListenerError.clear();
    FListener = std::move(listener);
  } else {
    // Messaging works on without instant messages.
    ListenerError = listener->ErrorText();
  }
}

void TMesSection::StopListener() {
  if (!FListener) return;
  FListener->Finit();
  FListener.reset();
}

// to_regprocedure gives NULL for an unknown function where a direct call would raise an error, so
// the query can always answer 0 or 1.
bool TMesSection::HasListenerTables() {
  TAmbDatabase* db = SectionDatabase(this);
  if (!::TableExists(QStringLiteral("AmbMessageWait"), db->DatabaseName)) return false;
  TAmbQuery q;
  q.SetDatabaseName(db->DatabaseName);
  q.SetParamCheck(false);
  q.SQL().Assign({QStringLiteral("SELECT CASE WHEN to_regprocedure('ambreadmessage(integer,integer)') IS NULL THEN 0 ELSE 1 END AS r")});
  RunQuery(&q, true);
  return q.Fields(0)->AsInteger() != 0;
}

// CompName is checked because CountMessages joins the view log by computer and would fail without
// that column.
bool TMesSection::HasMailTables() {
  const QString db = SectionDatabase(this)->DatabaseName;
  return ::TableExists(QStringLiteral("PlMessages"), db) && ColumnExists(db, QStringLiteral("PlMessagesLog"), QStringLiteral("CompName"));
}

// CanSendSystem keeps its former value when the right is absent or is not a boolean one.
void TMesSection::ReadRights(TUsrRights& Rights) {
  if (const TUsrRight* r = Rights.FindRight(QStringLiteral("Сообщения"), QStringLiteral("Отправлять системные сообщения")))
    if (dynamic_cast<const TBooleanRight*>(r)) CanSendSystem = r->GetAsBoolean();
}

bool TMesSection::FilterNotification(const QString& Sender, const QString& ARM, TDateTime RegDate, const QString& Subject,
                                     const QString& Message) {
  (void)Sender;
  (void)ARM;
  (void)RegDate;
  (void)Subject;
  if (!Message.startsWith(QLatin1String("GUID: "))) return false;
  // Skips the 6 characters of the prefix and takes 38: a 36-character UUID with its two braces.
  // Anything after the closing brace is ignored.
  const QString key = Message.mid(6, 38);
  if (!key.startsWith(QLatin1Char('{')) || !key.endsWith(QLatin1Char('}')) || QUuid::fromString(key).isNull()) return false;
  UpdateEvent->Raise(key);
  return true;
}

void TMesSection::CountMessages() {
  const int user = CurrentUserCode();
  const QString comp = SqlStrLiteral(CurrentComputerName());
  const QString prog = SqlStrLiteral(CurrentProgramId());
  // One row per message the user sent or received, receipts excluded. ViewCnt covers views by this
  // user on this computer in this program. The two joins multiply rows, so 2 receipts and 1 view
  // give ViewCnt 2; the conditions below just compare it with 0, which stays correct.
  const QString cnt =
      QStringLiteral("WITH MsCount AS (SELECT Ms.ID, COUNT(MsRes.RegDate) ReciCnt, COUNT(Log.ViewDate) ViewCnt FROM PlMessages Ms "
                     "LEFT OUTER JOIN PlMessages MsRes ON MsRes.CodeReciept=Ms.ID "
                     "LEFT OUTER JOIN PlMessagesLog Log ON Log.MessageID=Ms.ID AND Log.UsrCode=") +
      SqlIntLiteral(user) + QStringLiteral(" AND upper(Log.CompName)=upper(") + comp + QStringLiteral(") AND upper(Log.ProgID)=upper(") +
      prog + QStringLiteral(") WHERE ((") + SenderCondition(user, QStringLiteral("Ms")) + QStringLiteral(") OR (") +
      RecipientCondition(QStringLiteral("Ms")) + QStringLiteral(")) AND COALESCE(Ms.CodeReciept,") + kZeroKey + QStringLiteral(")=") +
      kZeroKey + QStringLiteral(" GROUP BY Ms.ID) ");
  // The user must also be the addressee, so in the sender's folders 2 and 6 just messages sent to
  // oneself can count as unread.
  const auto unreadCond = [user](int Kind) {
    return QStringLiteral("Ms.DstUsrCode=") + SqlIntLiteral(user) + QStringLiteral(" AND MsCount.ViewCnt=0 AND ") + FolderCondition(Kind);
  };
  TAmbQuery q;
  q.SetDatabaseName(SectionDatabase(this)->DatabaseName);
  q.SetParamCheck(false);
  // Stays false until both queries are done, so an exception on the way leaves the zeroed counters
  // marked invalid.
  CountersValid = false;
  std::fill(std::begin(AllCount), std::end(AllCount), 0);
  std::fill(std::begin(UnreadCount), std::end(UnreadCount), 0);

  q.SQL().Assign({cnt + QStringLiteral("SELECT DISTINCT Ms.ID::text AS id FROM MsCount JOIN PlMessages Ms ON MsCount.ID=Ms.ID WHERE ") +
                  unreadCond(1) + QStringLiteral(" ORDER BY 1")});
  RunQuery(&q, true);
  QStringList keys;
  for (q.First(); !q.Eof(); q.Next()) keys << QLatin1Char('{') + q.Fields(0)->AsString().toUpper() + QLatin1Char('}');
  q.Close();
  // Sorted again here because the binary search needs QString order, which the database's
  // collation need not follow.
  std::sort(keys.begin(), keys.end());
  NewMessages = false;
  // Compares keys, not totals: going from A, B to B, C reports C as new although the count is
  // still 2, while going from A, B to B reports nothing.
  for (const QString& k : keys)
    if (!std::binary_search(UnreadIds.begin(), UnreadIds.end(), k)) {
      NewMessages = true;
      break;
    }
  UnreadIds = keys;

  QStringList parts;
  // One row per folder, all from a single statement. Index 4 is not queried and stays 0.
  for (int kind : {1, 2, 3, 5, 6})
    parts << QStringLiteral("SELECT ") + SqlIntLiteral(kind) +
                 QStringLiteral(" AS AType, (SELECT COUNT(*) FROM PlMessages Ms JOIN MsCount ON MsCount.ID=Ms.ID WHERE ") + FolderCondition(kind) +
                 QStringLiteral(") AS AllCount, (SELECT COUNT(*) FROM MsCount JOIN PlMessages Ms ON MsCount.ID=Ms.ID WHERE ") +
                 unreadCond(kind) + QStringLiteral(") AS Unreaded");
  q.SQL().Assign({cnt + parts.join(QStringLiteral(" UNION ALL "))});
  RunQuery(&q, true);
  for (q.First(); !q.Eof(); q.Next()) {
    const int kind = q.FieldByName(QStringLiteral("AType"))->AsInteger();
    if (kind < 1 || kind > 6) continue;
    AllCount[kind] = q.FieldByName(QStringLiteral("AllCount"))->AsInteger();
    // Folder 1 takes its number from the keys already read, so it agrees with UnreadIds even if a
    // message arrives between the two queries.
    UnreadCount[kind] = kind == 1 ? int(keys.size()) : q.FieldByName(QStringLiteral("Unreaded"))->AsInteger();
  }
  // Drafts have no unread count.
  UnreadCount[3] = 0;
  CountersValid = true;
}

// The flag is cleared before the callback runs, so the same messages are announced once, even if
// the callback leads back here. An unset callback gives false.
bool TMesSection::NotifyNewMessages() {
  if (!NewMessages) return false;
  NewMessages = false;
  if (AskBeforeShowing) return OpenMessageList && OpenMessageList(QStringLiteral("Есть новые сообщения! Посмотрим?"));
  return ShowNewMessages && ShowNewMessages();
}

// Throws rather than returning null, so callers need no check.
TMesSection* CurrentMesSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Секция MesSection не найдена"));
  auto* section = dynamic_cast<TMesSection*>(arm->SectionByName(QStringLiteral("MesSection")));
  if (!section) throw EAmbError(QStringLiteral("Секция MesSection не найдена"));
  return section;
}

// The text refers to the alias Ms. An unknown kind gives a condition that is valid SQL but matches
// no rows.
QString FolderCondition(int Kind) {
  switch (Kind) {
    case 1:
    case 21: return QStringLiteral("Ms.Status=1 AND ") + RecipientCondition(QStringLiteral("Ms"));
    case 2:
      // Of several rows sharing one GrpCode, just the one whose ID equals it is taken, so three
      // such rows show as one sent message.
      return QStringLiteral("Ms.Status=1 AND Ms.ID = Ms.GrpCode AND ") + SenderCondition(CurrentUserCode(), QStringLiteral("Ms"));
    // A NULL Status counts as a draft.
    case 3: return QStringLiteral("COALESCE(Ms.Status,0)=0 AND ") + SenderCondition(CurrentUserCode(), QStringLiteral("Ms"));
    case 5: return AnswerPending() + QStringLiteral(" AND ") + RecipientCondition(QStringLiteral("Ms"));
    case 6: return AnswerPending() + QStringLiteral(" AND ") + SenderCondition(CurrentUserCode(), QStringLiteral("Ms"));
    default: return QStringLiteral("1 = 0");
  }
}

// The result is a bare AND chain; put it in parentheses before joining it with OR, as
// CountMessages does. Computer names are compared without regard to case.
QString SenderCondition(int UserCode, const QString& Alias) {
  return Col(Alias, QStringLiteral("SrcUsrCode=")) + SqlIntLiteral(UserCode) + QStringLiteral(" AND upper(") +
         Col(Alias, QStringLiteral("SrcCompName")) + QStringLiteral(")=upper(") + SqlStrLiteral(CurrentComputerName()) + QLatin1Char(')');
}

// A NULL program or computer means no restriction: a row with DstProgID NULL and DstCompName 'pc1'
// reaches the user on PC1 in whichever program is running.
QString RecipientCondition(const QString& Alias) {
  const QString up = QStringLiteral("upper(") ;
  return Col(Alias, QStringLiteral("DstUsrCode=")) + SqlIntLiteral(CurrentUserCode()) + QStringLiteral(" AND upper(COALESCE(") +
         Col(Alias, QStringLiteral("DstProgID")) + QStringLiteral(",'')) IN ('',") + up + SqlStrLiteral(CurrentProgramId()) +
         QStringLiteral(")) AND upper(COALESCE(") + Col(Alias, QStringLiteral("DstCompName")) + QStringLiteral(",'')) IN ('',") + up +
         SqlStrLiteral(CurrentComputerName()) + QStringLiteral("))");
}

QString CurrentProgramId() { return ProgramId.isEmpty() ? ProgramBaseName() : ProgramId; }

QString CurrentComputerName() { return LocalComputerName(); }

// The arm's user takes precedence; the database's user is the fallback when there is no arm.
int CurrentUserCode() {
  if (TCustomArm* arm = CurrentArm()) return arm->GetUserCode();
  return CurrentDatabase()->GetUserCode();
}

QString CurrentUserName() {
  TVirtualArm* arm = CurrentVirtualArm();
  TAmbDatabase* db = arm ? arm->GetDatabase() : CurrentDatabase();
  return db->GetUserName();
}
