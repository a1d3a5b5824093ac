#pragma once
#include "AmbForm.h"

#include <QtCore/QStringList>

class QAction;
class QActionGroup;
class QMenuBar;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TFormPopupMessage;
class TMessageItem;

// "Ambrel Монитор сообщений": every instant message received since the start, the selected one
// shown below, saved one or all to windows-1251 text; the display mode of popups; and the
// animated tray icon that stands for unread messages while popups are off (only where the
// desktop has a tray).
class TFormMessageMon : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMessageMon(QWidget* Parent = nullptr);
  ~TFormMessageMon() override;

  QMenuBar* MainMenu;
  QAction* nSave;
  QAction* nSaveAll;
  QAction* nShowNormal;
  QAction* nShowOnTop;
  QAction* nShowNone;
  QAction* nExit;
  QTreeWidget* lView;
  TFormPopupMessage* Popup;
  QSystemTrayIcon* TrayIcon = nullptr;
  QTimer* TrayAnimation;
  TMessageItem* CurrentItem = nullptr;
  QString SaveDir;

  void LoadSettings();
  void AddListItem(TMessageItem* Item);
  void AddAndShow(TMessageItem* Item);
  void ShowItem(TMessageItem* Item);
  void UpdateTrayIcon();
  // The tray is lit (with or without a desktop tray to show it).
  bool TrayActive() const { return FTrayActive; }
  // The lines of one message as saved: its number and fields between the text markers.
  static QStringList MessageLines(const TMessageItem* Item, int Number);
  // Writes Lines as windows-1251 with CR LF; false when the file cannot be written.
  static bool WriteLines(const QString& FileName, const QStringList& Lines);

  void SaveClick();
  void SaveAllClick();
  void TrayClick();

protected:
  void showEvent(QShowEvent* Event) override;
  void DoClose(TCloseAction& Action) override;

private:
  void SetShowType(int Mode);
  bool AskFile(const QString& Title, QString& FileName);
  QActionGroup* FModes;
  bool FTrayActive = false;
  int FFrame = 0;
};

extern bool MonitorOpen;
// The monitor, made hidden on first use.
TFormMessageMon* MessageMonitor();
// Shows, brings back or hides the monitor.
void ToggleMessageMonitor();
// The Alt+C entry "Message Monitor" of the object inspectors.
void RegisterMonitorInspector();
