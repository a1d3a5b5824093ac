#pragma once
#include "AmbDateTime.h"
#include "RecArmSection.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbQuery;
class TMessageThread;
class TUsrRights;

// The update event of the messaging section: raised with the key of a mail-like message a
// notification named, or with none; the message list window listens to it.
class TMesUpdateEvent : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  void Raise(const QString& Param = QString()) { emit Raised(Param); }
signals:
  void Raised(const QString& Param);
};

// The workstation section "MesSection" of messaging: which kinds of messages the database
// carries, the folder counters of the user's mail-like messages, the instant-message listener
// (started at open, stopped at close) and the update event that notifications of mail-like
// messages raise instead of a popup.
class TMesSection : public TRecArmSection {
public:
  TMesSection();
  ~TMesSection() override;

  std::unique_ptr<TMesUpdateEvent> UpdateEvent;
  // Keys of the unread incoming mail-like messages of the last count, sorted.
  QStringList UnreadIds;
  bool InstantAvailable = false;
  bool MailAvailable = false;
  bool CanSendSystem = false;
  bool NewMessages = false;
  bool CountersValid = false;
  // All and unread by folder kind (1 to 6); kind 4 has no condition and stays 0.
  int AllCount[7] = {};
  int UnreadCount[7] = {};

  // Program options of notification: ask first (the switch "Ambrel"), show unread at once.
  static bool AskBeforeShowing;
  static bool AutoShowUnread;
  // The message list window's openers (with a question, or the new messages); filled by the
  // layer that has that window, false without it.
  static std::function<bool(const QString& Question)> OpenMessageList;
  static std::function<bool()> ShowNewMessages;

  bool Open() override;
  void Close() override;
  virtual void StartListener();
  virtual void StopListener();

  void CountMessages();
  bool NotifyNewMessages();
  bool HasListenerTables();
  bool HasMailTables();
  bool FilterNotification(const QString& Sender, const QString& ARM, TDateTime RegDate, const QString& Subject, const QString& Message);
  void ReadRights(TUsrRights& Rights);

  TMessageThread* Listener() const { return FListener.get(); }
  // The listener's failure to start, for the clerk and the tests.
  QString ListenerError;

private:
  std::unique_ptr<TMessageThread> FListener;
  bool FRightsNotify = false;
};

// The section of the current workstation; raises when it is not there.
TMesSection* CurrentMesSection();

QString FolderCondition(int Kind);
QString SenderCondition(int UserCode, const QString& Alias);
QString RecipientCondition(const QString& Alias);
QString CurrentProgramId();
QString CurrentComputerName();
int CurrentUserCode();
QString CurrentUserName();
