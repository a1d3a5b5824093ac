#pragma once
#include "AmbForm.h"
#include "SqlMonitor.h"

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTabWidget;
class TSqlEditor;

// "Ambrel SQL Монитор": the statements the program sends, filtered, with their texts and errors;
// saved one by one or all as a script.
class TSqlMonForm : public TAmbForm, public ISqlMonitorView {
  Q_OBJECT
public:
  explicit TSqlMonForm(QWidget* Parent = nullptr);
  ~TSqlMonForm() override;

  // Options (section "SqlMonitor" of the per-user settings file).
  QString Dir;
  bool StopOnExit = true;
  bool StayOnTop = false;
  bool InsertGO = false;
  bool SaveAsDos = false;
  bool AutoStart = false;
  void LoadOptions();
  void SaveOptions();

  bool Recording() const;
  void SetRecording(bool On);
  // The item shown (null when none is selected).
  int CurrentItemIndex() const;
  void SelectItem(int Index);

  void ClearAll();
  void DeleteCurrent();
  // Asks for a file and writes the selected item, or every listed one.
  void SaveCurrent();
  void SaveAll();
  // The texts written for the selected item, or for all listed ones.
  QString SaveText(bool All) const;
  void EditFilter();
  // After the filter changed: every item without an error is tested again and the list rebuilt.
  void ApplyFilter();
  // The statement pane while its page is shown, else the error pane.
  TSqlEditor* ActiveEditor() const;

  QObject* ViewObject() override { return this; }
  void SqlItemChanged(TChange Change, quint64 Serial) override;

  QMenuBar* MainMenu;
  QPushButton* BtnOn;
  QPushButton* BtnClear;
  QPushButton* BtnSave;
  QPushButton* BtnDel;
  QListWidget* ReqList;
  QTabWidget* PageControl;
  TSqlEditor* eSql;
  TSqlEditor* eErr;
  QLabel* StatusPanels[4];
  QAction* nSave;
  QAction* nSaveAll;
  QAction* nClear;
  QAction* nDel;
  QAction* nFind;
  QAction* nFindAgain;
  QAction* nStayOnTop;
  QAction* nAutoStart;
  QAction* nStopOnExit;
  QAction* nParams;
  QAction* nInsertGO;
  QAction* nInsertComm;
  QAction* nSaveAsDos;
  QAction* nFilter;
  QAction* nEditorSettings;
  QAction* nExit;

protected:
  void showEvent(QShowEvent* Event) override;
  void DoClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void PutInList(quint64 Serial);
  void ShowItem(quint64 Serial);
  void ShowCount();
  void ShowFilterStatus();
  void UpdateCaret();
  void WriteFile(const QString& Title, bool All);
  void SwitchStayOnTop(bool On);
  int RowOfSerial(quint64 Serial) const;
  bool FSettingsApplied = false;
};

// The window, made on first use (with its options loaded); null from Existing when none.
TSqlMonForm* SqlMonitorForm();
TSqlMonForm* ExistingSqlMonitorForm();
// Hides the active monitor window, brings up an inactive one anew, shows a hidden one; the
// monitor records from then on.
void ToggleSqlMonitor();
