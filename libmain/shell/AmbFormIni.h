#pragma once
#include "AmbFont.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

// The settings component of a window (object name "AmbFormIni1"): gives the window the common
// window font and restores and saves its placement in the per-user settings file.
//
// It starts "loading": nothing is applied until Loaded() (TAmbForm runs it before the window
// is first shown; other windows call it at the end of their construction).
class TAmbFormIni : public QObject {
  Q_OBJECT
public:
  // The window is Owner when Owner is a widget.
  explicit TAmbFormIni(QObject* Owner);
  ~TAmbFormIni() override;

  void Loaded();
  bool IsLoading() const { return FLoading; }

  bool UserStyle() const { return FUserStyle; }
  void SetUserStyle(bool Value);
  bool AutoSave() const { return FAutoSave; }
  void SetAutoSave(bool Value);
  const QString& SubType() const { return FSubType; }
  void SetSubType(const QString& Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);
  // The height of "0" in the window's font; 0 without a window.
  int TextHeight() const;

  QWidget* Window() const { return FWindow; }
  void SetWindow(QWidget* Value);

  int WidthCut = 0;
  int HeightCut = 0;
  int Version = 0;

  // The window takes the common window font (unless loading or UserStyle is off).
  void ApplyFont();
  // Placement from the per-user settings file under SubType, Version as the minimum version.
  void Restore();
  void Save();
  void SaveIfAuto();
  // Windows were laid out for a text height of 13: with another height the window's edges
  // are scaled by it (children and fonts stay).
  void ScaleToFont();

  // The window is going away: its placement is saved while it can still be read.
  void WindowDestroying();

private:
  void NoteWindowName();
  QPointer<QWidget> FWindow;
  QString FWindowName;  // ClassNameWithoutT of the window, taken while it was whole
  TAmbFontLink FFontLink;
  bool FLoading = true;
  bool FUserStyle = true;
  bool FAutoSave = true;
  QString FSubType;
  int FPixelsPerInch = 96;
};
