#pragma once
#include "AmbEditCustom.h"

#include <functional>
#include <QtCore/QStringList>
#include <QtWidgets/QListWidget>
#include <vector>

// The popup list of the drop-down editors: a top-level tool window that does not take the
// activation, so the edit keeps the focus while the list shows.
class TDropDownList_ : public QListWidget {
  Q_OBJECT
public:
  explicit TDropDownList_(QWidget* Edit);

  // Colour and font of the edit; the selection looks focused although the list never is.
  void TakeLook(const QWidget* Edit);
  // The height of one item (at least 11 pixels).
  int ItemHeight() const;
  // Border plus a shown vertical scroll bar: what the outer width adds to the client width.
  int ChromeWidth(bool ScrollBar) const;

  // Selects the first item that begins with the search text; the typed text restarts after a
  // pause of more than 2000 ms and holds at most 32 characters.
  void TypeChar(QChar Ch);
  void ClearSearch() { FSearch.clear(); }
  QString SearchText() const { return FSearch; }
  // Milliseconds of a monotonic clock; tests step over the pause with their own.
  std::function<qint64()> Clock;
  void ResetTyping() { FLastTyped = -1; }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  QString FSearch;
  qint64 FLastTyped = -1;
};

// An edit that offers a list below itself (above it near the bottom of the screen).
class TAmbFldDropDownCustom : public TAmbEditCustom {
  Q_OBJECT
public:
  explicit TAmbFldDropDownCustom(QWidget* Parent = nullptr);

  bool GlyphSetByUser = false;
  int DropDownCount = 8;
  int DropDownWidth = 0;
  bool DropDownOnKey = true;
  bool DropDownOnButton = true;
  TNotifyEvent OnBeforeDropDown;
  bool ListOpen() const { return FListOpen; }
  QWidget* PopupControl() const { return FPopup; }

  // The base prepares a closed list; the descendants show it.
  virtual void DropDown();
  virtual void CloseUp(bool Accept) { (void)Accept; }
  // Widens the list to a display control right beside the edit, then OnBeforeDropDown.
  virtual void PrepareDropDown();

  void UpdateButton() override;
  void ButtonGlyphChanged(QObject* Sender) override;
  void ButtonClick(QObject* Sender) override;
  bool HandleAccelKey(int Key, Qt::KeyboardModifiers Shift) override;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  // While the list shows: a press of a mouse button anywhere but on the edit, its button or the
  // list, and a move of the edit's window, close it without a choice.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // The descendant's list control; owned by the edit.
  void SetPopup(TDropDownList_* Popup);
  // Places the popup under the edit (above when it would pass the screen's bottom) and shows it.
  void ShowPopup(int Width, int Height);
  void HidePopup();
  TDropDownList_* FPopup = nullptr;
  bool FListOpen = false;

private:
  bool IsOwnPart(const QWidget* Widget) const;
};

// A drop-down over fixed lines "Text;Value".
class TAmbFldLookupCustom : public TAmbFldDropDownCustom {
  Q_OBJECT
public:
  explicit TAmbFldLookupCustom(QWidget* Parent = nullptr);

  TDropDownList_* List() const { return FPopup; }
  const QStringList& DropDownStrings() const { return FStrings; }
  void SetDropDownStrings(const QStringList& Lines);
  static QString LineText(const QString& Line);
  static QString LineValue(const QString& Line);

  QString GetValue() const;
  void SetValue(const QString& Value);

  void DropDown() override;
  void CloseUp(bool Accept) override;
  void ShowValue() override;
  bool PostText() override;
  void CheckRequired() override;

private:
  QStringList FStrings;
};

class TAmbFldLookup : public TAmbFldLookupCustom {
  Q_OBJECT
public:
  using TAmbFldLookupCustom::TAmbFldLookupCustom;
};

// A read-only pick list of the references 1, 2 and 3; its field receives the number.
class TAmbFldCorRef : public TAmbFldLookup {
  Q_OBJECT
public:
  explicit TAmbFldCorRef(QWidget* Parent = nullptr);
  // One line per number that names a reference, in the order given.
  void SetRefNumbers(const std::vector<int>& Numbers);
};
