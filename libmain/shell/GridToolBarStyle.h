#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>

class QToolBar;

// The look of a list window's toolbar: where it docks, what its buttons show, whether it is
// always visible, flat buttons, and the floating position. A window's style may follow the
// program-wide DefaultToolBarStyle.
class TGridToolBarStyle : public QObject {
  Q_OBJECT
public:
  // Owner: the list window the style belongs to (its settings section), none for the default.
  explicit TGridToolBarStyle(QObject* Owner = nullptr);

  // Align: 0 floating, 1 top, 2 bottom, 3 left, 4 right. ButtonView: bit 0 captions, bit 1 images.
  // The four below answer the default style's value while this style uses the default.
  quint8 GetAlign() const;
  quint8 GetButtonView() const;
  bool GetVisible() const;
  bool GetFlat() const;
  int GetFloatLeft() const { return FFloatLeft; }
  int GetFloatTop() const { return FFloatTop; }
  int GetFloatWidth() const { return FFloatWidth; }
  // Always false for the default style, which ignores SetUseDefault.
  bool GetUseDefault() const;
  void SetUseDefault(bool Value);

  void SetAlign(quint8 Value) { FAlign = Value; }
  void SetButtonView(quint8 Value) { FButtonView = Value; }
  void SetVisible(bool Value) { FVisible = Value; }
  void SetFlat(bool Value) { FFlat = Value; }
  void SetFloatLeft(int Value) { FFloatLeft = Value; }
  void SetFloatTop(int Value) { FFloatTop = Value; }
  void SetFloatWidth(int Value) { FFloatWidth = Value; }

  bool IsDefault() const;
  // Takes the default style's values (UseDefault aside).
  void AssignDefault();
  // UseDefault, the effective Align, Visible, ButtonView, Flat and the float values of Source.
  void Assign(const TGridToolBarStyle& Source);

  // The per-user settings file: section ClassNameWithoutT of the owner [+ "_" + SubKey], or
  // "ButtonsViewType" for the default style. Nothing without that file.
  void SaveToIni(const QString& SubKey = QString());
  void LoadFromIni(const QString& SubKey = QString());
  QString SectionName(const QString& SubKey) const;

private:
  quint8 FAlign = 2;
  quint8 FButtonView = 3;
  bool FVisible = true;
  bool FFlat = false;
  int FFloatLeft = 0;
  int FFloatTop = 0;
  int FFloatWidth = 0;
  bool FUseDefault = false;
};

// The program-wide toolbar look: bottom, captions and images, always visible, not flat.
extern TGridToolBarStyle* const DefaultToolBarStyle;

// What every QToolBar carries for the common style: the "UserStyle" flag as a dynamic
// property, and the OnUpdateUserStyle event as the signal of a small companion object that the
// toolbar owns.
class TToolBarUserStyle : public QObject {
  Q_OBJECT
public:
  explicit TToolBarUserStyle(QToolBar* ToolBar);
  // The companion of ToolBar, made on first use.
  static TToolBarUserStyle* Of(QToolBar* ToolBar);
  static bool Get(QToolBar* ToolBar);
  // Switching the flag on fires the event once.
  static void Set(QToolBar* ToolBar, bool Value);
  void Fire();

signals:
  void OnUpdateUserStyle(QToolBar* ToolBar);
};

// Every toolbar with the UserStyle flag in every window of the application fires its
// OnUpdateUserStyle event (the common style window calls this after saving).
void RefreshToolbars();
