#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

#include <QtCore/QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TMessageItem;

// One instant message shown read-only (a popup, the monitor's viewer, the history), or the
// composer of a system message: subject with its recent list, text with remembered texts.
class TFormPopupMessage : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPopupMessage(QWidget* Parent = nullptr);
  ~TFormPopupMessage() override;

  static constexpr int kMaxText = 2000;
  static constexpr int kMaxSubjects = 32;

  QWidget* PanelBtn;
  QPushButton* BtnCancel;
  QLabel* lShowType;
  QComboBox* eShowType;
  QPushButton* BtnSave;
  QPushButton* BtnLoad;
  QPushButton* BtnOk;
  QLabel* LArm;
  QLabel* LSender;
  QLabel* lAddr;
  QLabel* LTime;
  QLabel* lSubj;
  QComboBox* eSubj;
  QPlainTextEdit* eMess;

  // Read-only display of Item; null clears it. The item counts as read.
  void ShowItem(TMessageItem* Item);

  void BtnOkClick();
  void BtnSaveClick();
  void BtnLoadClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void DoClose(TCloseAction& Action) override;

private:
  bool FShownOnce = false;
};

// Puts Text at the top of the combo's items (moved when there, inserted else), selects it and
// keeps at most 32 items.
void AddToRecentList(QComboBox* Combo, const QString& Text);
// The combo's items joined with ";".
QString JoinRecentList(QComboBox* Combo);

// The remembered message texts: a list to choose one from, with add, change and delete.
class TFormPopupMessage_GridMess : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPopupMessage_GridMess(QWidget* Parent = nullptr);

  static constexpr int kMaxValue = 255;

  QListWidget* List;
  QPushButton* BtnAdd;
  QPushButton* BtnChange;
  QPushButton* BtnDelete;
  QPushButton* BtnSelect;
  bool Modified = false;

  // The section's values in key order, cut to 255 characters.
  void LoadValues(const QStringList& Values);
  // Modal choice; true with Value when a row was chosen. A changed list is written back.
  bool Select(QString& Value);

  void RunAction(int Action);
};

// The message from the listener, in the main thread: to the monitor when it is open, to the
// tray icon when popups are off, else to a new popup. Nothing for a message the list did not take.
void DeliverInstantMessage(const QString& Sender, const QString& ARM, const QString& Subject, TDateTime RegDate,
                           const QString& Message);
// A new popup showing Item.
TFormPopupMessage* ShowPopupMessage(TMessageItem* Item);
