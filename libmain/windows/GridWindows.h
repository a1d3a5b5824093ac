#pragma once
#include "GridTools.h"

#include <QtCore/QPointer>
#include <memory>

class TMTable;

// "Управление окнами": the open windows of the root of the window that was active when the list
// opened. The user brings one forward or minimises, restores, maximises or closes the marked
// ones (or the current one).
class TGridWindows : public TGridTools {
  Q_OBJECT
public:
  explicit TGridWindows(QWidget* Parent = nullptr);
  ~TGridWindows() override;

  TMTable* MTable;
  QAction* BtnMinimize;
  QAction* BtnNormal;
  QAction* BtnMaximize;
  QAction* BtnFree;

  // The window the list belongs to (the active one when the list opened) and its root.
  void SetActiveForm(QWidget* Form);
  QWidget* RootWindow() const { return FRoot; }
  // Refills the table with the root's open windows; the first row becomes current.
  void FillWindows();
  // The window of a row: the root for -1, else the registry item's window.
  QWidget* WindowOfSid(int Sid) const;
  // The windows of the marked rows, or of the current row without marks.
  QList<QWidget*> TargetWindows();
  // 1 minimise, 2 restore, 3 maximise, 4 close (each window may refuse).
  void ApplyToWindows(int Command);
  // Brings the window of the current row forward.
  void GoToWindow();

  void PrepareQuery() override;

private:
  std::unique_ptr<TMTable> FTable;
  QPointer<QWidget> FActive;
  QPointer<QWidget> FRoot;
};

// Opens the window list modally (owner: the main window), keeps it while it is shown and brings
// the chosen window forward. Installed into ShowWindowListHook by InstallWindowListHook.
void ShowGridWindows();
// The window list being shown, if any.
TGridWindows* OpenWindowList();
void InstallWindowListHook();
