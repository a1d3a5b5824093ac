#pragma once
#include <QtCore/QSize>
#include <QtCore/QString>

class QMdiSubWindow;
class QWidget;
class TAmbIniFile;

// A window's placement in a settings file: section "FormSize", key ClassNameWithoutT(Form) +
// "_" + Suffix, value "Left,Top,Width,Height,State[,Version]" (state 0 normal, 1 minimised,
// 2 maximised). A window placed inside another one is neither saved nor restored; an MDI child
// form keeps the placement of its sub-window.
void WriteFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix, int WidthCut, int HeightCut,
                        int Version);
// Bounds older than MinVersion are not applied (the state still is).
void ReadFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix, int MinVersion);
void SaveFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix);
void LoadFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix, int MinVersion);
// The same under a settings name given by the caller instead of ClassNameWithoutT(Form): a
// window that is being destroyed no longer knows its own class.
void WriteFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Name, const QString& Suffix, int WidthCut,
                        int HeightCut, int Version);
void ReadFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Name, const QString& Suffix, int MinVersion);
// The same on the shell's per-user settings file (nothing without one).
void SaveFormPlacement(QWidget* Form, const QString& Suffix);
void LoadFormPlacement(QWidget* Form, const QString& Suffix);

// The widget that carries Form's placement: the MDI sub-window of an MDI child form, the form
// itself when it is a window, else null.
QWidget* PlacementWidget(QWidget* Form);

// A window that would not stand wholly on its screen (its frame included) takes its Designed
// size, no larger than the screen, centred on it. Maximised windows are left alone.
void PlaceWindowOnScreen(QWidget* Window, const QSize& Designed);

// A title bar shows one line: a window caption holding line breaks is shown with " — " between
// its lines, and the caption as given is kept for what prints it (WindowCaptionLines).
void KeepTitleOnOneLine(QWidget* Window);
QString WindowCaptionLines(const QWidget* Window);

// A sub-window stands wholly inside its area: no larger than it, moved in from its edges.
void PlaceSubWindowInArea(QMdiSubWindow* Sub);
