#pragma once
#include "GridTools.h"

#include <memory>

class QAction;
class TFltBoolean;
class TFltExist;
class TMessageRec;

// "Пользователи": the suite's users, each followed by the listener registrations of his running
// programs (workstation, computer, session, start). System messages go to the marked or the
// current registration; a registration whose program session has ended is listed with empty
// session columns and is removed here ("Почистить", or one by one).
class TGridMesSystem : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMesSystem(QWidget* Parent = nullptr);
  ~TGridMesSystem() override;

  TFltBoolean* FltActive;
  TFltExist* FltLoginsSid;
  QAction* BtnClear;
  QAction* BtnHistory;
  // The composer's subject and text of the last send.
  QString Subject, Text;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

  // Send (2) on a live listener row, remove (3) on a listener row whose session has ended.
  bool CanDoAction(int Action);
  void AddCleanupLines(QStringList& Lines);
  // The composed message to the current row's registration.
  void SendSystemMessage();
  void BtnClearClick();
  void BtnHistoryClick();

  // Pause after sending, before the list is read again.
  static int SendPauseMs;

protected:
  void changeEvent(QEvent* Event) override;

private:
  QString RowText(const char* Field) const;
  bool FSkipActivation = true;
};

// The stored instant messages of one user, of one of his workstations when one is given.
class TGridMessageHst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMessageHst(QWidget* Parent = nullptr);
  ~TGridMessageHst() override;

  int UserCode = 0;
  QString Workstation;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
};
