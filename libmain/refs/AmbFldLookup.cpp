#include "AmbFldLookup.h"

#include "AmbSpeedButton.h"
#include "CustomRef.h"
#include "FldRec.h"
#include "InputValidation.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

// ---- TDropDownList_ ----

TDropDownList_::TDropDownList_(QWidget* Edit) : QListWidget(Edit) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::Box);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  Clock = [] {
    static QElapsedTimer timer = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    return timer.elapsed();
  };
  hide();
}

void TDropDownList_::TakeLook(const QWidget* Edit) {
  QPalette p = Edit->palette();
  // The list's window is never active: its selection would otherwise look unfocused.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
  setPalette(p);
  setFont(Edit->font());
}

int TDropDownList_::ItemHeight() const {
  const int hint = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
  return qMax(hint, 11);
}

int TDropDownList_::ChromeWidth(bool ScrollBar) const {
  const int bar = ScrollBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
  return 2 * frameWidth() + bar;
}

void TDropDownList_::TypeChar(QChar Ch) {
  const qint64 now = Clock();
  if (FLastTyped < 0 || now - FLastTyped > 2000) FSearch.clear();
  if (FSearch.size() < 32) FSearch += Ch;
  FLastTyped = now;
  for (int i = 0; i < count(); ++i)
    if (item(i)->text().startsWith(FSearch, Qt::CaseInsensitive)) {
      setCurrentRow(i);
      return;
    }
}

void TDropDownList_::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Escape) {
    FSearch.clear();
    return;
  }
  const QString typed = Event->text();
  if (typed.size() == 1 && typed.at(0).unicode() >= 32) {
    TypeChar(typed.at(0));
    return;
  }
  QListWidget::keyPressEvent(Event);
}

void TDropDownList_::mouseReleaseEvent(QMouseEvent* Event) {
  QListWidget::mouseReleaseEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  if (auto* edit = qobject_cast<TAmbFldDropDownCustom*>(parentWidget()))
    edit->CloseUp(viewport()->rect().contains(viewport()->mapFromGlobal(Event->globalPosition().toPoint())));
}

// ---- TAmbFldDropDownCustom ----

TAmbFldDropDownCustom::TAmbFldDropDownCustom(QWidget* Parent) : TAmbEditCustom(Parent) {
  SetButtonEditStyle(AmbBESCustom);
}

void TAmbFldDropDownCustom::SetPopup(TDropDownList_* Popup) {
  delete FPopup;
  FPopup = Popup;
}

void TAmbFldDropDownCustom::UpdateButton() {
  TAmbEditCustom::UpdateButton();
  if (Button()) SetButtonImage(32);
  GlyphSetByUser = false;
}

void TAmbFldDropDownCustom::ButtonGlyphChanged(QObject* Sender) {
  TAmbEditCustom::ButtonGlyphChanged(Sender);
  GlyphSetByUser = true;
}

void TAmbFldDropDownCustom::DropDown() {
  if (!FListOpen) PrepareDropDown();
}

void TAmbFldDropDownCustom::PrepareDropDown() {
  if (QWidget* display = DisplayControl(); display && display->parentWidget() == parentWidget()) {
    const QRect e = geometry();
    const QRect d = display->geometry();
    const int gap = d.left() - (e.right() + 1);
    if (gap >= 0 && gap <= 9 && std::abs(d.top() - e.top()) < 3 && std::abs(d.bottom() - e.bottom()) < 3)
      DropDownWidth = d.right() + 1 - e.left() - 2;
  }
  if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TAmbFldDropDownCustom::ShowPopup(int Width, int Height) {
  FPopup->resize(Width, Height);
  QPoint pos = mapToGlobal(QPoint(0, height()));
  const QScreen* scr = QGuiApplication::screenAt(pos);
  if (!scr) scr = screen();
  if (scr) {
    const QRect area = scr->geometry();
    if (pos.y() + Height > area.y() + area.height()) pos = mapToGlobal(QPoint(0, -Height));
  }
  FPopup->move(pos);
  FPopup->ClearSearch();
  FPopup->ResetTyping();
  FPopup->show();
  if (FPopup->currentRow() >= 0) FPopup->scrollToItem(FPopup->currentItem(), QAbstractItemView::PositionAtCenter);
  FListOpen = true;
  qApp->installEventFilter(this);
  update();
}

void TAmbFldDropDownCustom::HidePopup() {
  qApp->removeEventFilter(this);
  FPopup->hide();
  FListOpen = false;
  update();
}

bool TAmbFldDropDownCustom::IsOwnPart(const QWidget* Widget) const {
  return Widget == this || isAncestorOf(Widget) || (FPopup && (Widget == FPopup || FPopup->isAncestorOf(Widget)));
}

bool TAmbFldDropDownCustom::eventFilter(QObject* Watched, QEvent* Event) {
  if (FListOpen && Watched->isWidgetType()) {
    const auto* widget = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
        if (!IsOwnPart(widget)) CloseUp(false);
        break;
      case QEvent::Move:
        if (widget == window()) CloseUp(false);
        break;
      default: break;
    }
  }
  return TAmbEditCustom::eventFilter(Watched, Event);
}

void TAmbFldDropDownCustom::ButtonClick(QObject* Sender) {
  if (FListOpen) {
    CloseUp(false);
    return;
  }
  if (CanFocusControl(this) && !hasFocus()) {
    setFocus(Qt::OtherFocusReason);
    if (!hasFocus()) return;
  }
  if (DropDownOnButton)
    DropDown();
  else if (OnButtonClick)
    OnButtonClick(Sender);
}

bool TAmbFldDropDownCustom::HandleAccelKey(int Key, Qt::KeyboardModifiers Shift) {
  if ((Key != Qt::Key_Up && Key != Qt::Key_Down) || (Shift & Qt::ShiftModifier)) return false;
  const Qt::KeyboardModifiers mods = Shift & (Qt::ControlModifier | Qt::AltModifier);
  if (FListOpen) {
    if (mods == Qt::NoModifier) return false;
    CloseUp(true);
    return true;
  }
  if (mods == Qt::NoModifier && WordWrap) return false;
  const bool buttonShown = Button() && Button()->isVisible();
  if (DropDownOnKey && (mods == Qt::NoModifier || mods == Qt::ControlModifier ||
                        (mods == Qt::AltModifier && buttonShown && DropDownOnButton))) {
    DropDown();
    return true;
  }
  if (buttonShown) {
    ButtonClick(Button());
    return true;
  }
  return false;
}

void TAmbFldDropDownCustom::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (FListOpen && (enter || key == Qt::Key_Escape) && !(mods & Qt::AltModifier)) {
    CloseUp(enter);
    if (enter) PressTabIfEnterAsTab();
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const bool buttonShown = Button() && Button()->isVisible();
    if (DropDownOnKey && ((mods == Qt::NoModifier && !WordWrap && !FListOpen) || mods == Qt::ControlModifier ||
                          (mods == Qt::AltModifier && buttonShown && DropDownOnButton))) {
      if (FListOpen)
        CloseUp(true);
      else
        DropDown();
      return;
    }
    if (FListOpen) {
      if (mods == Qt::NoModifier) {
        QApplication::sendEvent(FPopup, Event);
      } else if (mods == Qt::ShiftModifier) {
        TAmbEditCustom::keyPressEvent(Event);
      } else {
        TAmbEditCustom::keyPressEvent(Event);
        QApplication::sendEvent(FPopup, Event);
      }
      return;
    }
  }
  if (FListOpen) {
    QApplication::sendEvent(FPopup, Event);
    return;
  }
  TAmbEditCustom::keyPressEvent(Event);
}

void TAmbFldDropDownCustom::focusOutEvent(QFocusEvent* Event) {
  if (FListOpen) CloseUp(false);
  TAmbEditCustom::focusOutEvent(Event);
}

// ---- TAmbFldLookupCustom ----

TAmbFldLookupCustom::TAmbFldLookupCustom(QWidget* Parent) : TAmbFldDropDownCustom(Parent) {
  SetPopup(new TDropDownList_(this));
}

QString TAmbFldLookupCustom::LineText(const QString& Line) {
  const qsizetype at = Line.indexOf(QLatin1Char(';'));
  return at < 0 || at == Line.size() - 1 ? Line : Line.left(at);
}

QString TAmbFldLookupCustom::LineValue(const QString& Line) {
  const qsizetype at = Line.indexOf(QLatin1Char(';'));
  return at < 0 || at == Line.size() - 1 ? Line : Line.mid(at + 1);
}

void TAmbFldLookupCustom::SetDropDownStrings(const QStringList& Lines) {
  FStrings = Lines;
  FPopup->clear();
  for (const QString& line : FStrings) FPopup->addItem(LineText(line));
}

QString TAmbFldLookupCustom::GetValue() const {
  const int row = FPopup->currentRow();
  if (isReadOnly() && row >= 0 && row < FStrings.size()) return LineValue(FStrings.at(row));
  return text();
}

void TAmbFldLookupCustom::SetValue(const QString& Value) {
  int found = -1;
  for (int i = 0; i < FStrings.size() && found < 0; ++i)
    if (LineValue(FStrings.at(i)).compare(Value, Qt::CaseInsensitive) == 0) found = i;
  FPopup->setCurrentRow(found);
  if (isReadOnly())
    setText(found >= 0 ? LineText(FStrings.at(found)) : QString());
  else
    setText(Value);
}

void TAmbFldLookupCustom::DropDown() {
  if (FListOpen) return;
  TAmbFldDropDownCustom::DropDown();
  FPopup->TakeLook(this);
  const int lines = int(FStrings.size());
  const int rows = qMin(lines, DropDownCount);
  const int height = rows * FPopup->ItemHeight() + 4;
  // Selection: the item shown by the edit, else the first that begins with its text.
  const QString shown = text();
  auto matches = [&](int Row, Qt::CaseSensitivity Cs) {
    const QString& line = FStrings.at(Row);
    return (isReadOnly() ? LineText(line) : LineValue(line)).compare(shown, Cs) == 0;
  };
  int row = FPopup->currentRow();
  if (row < 0 || row >= lines || !matches(row, Qt::CaseSensitive)) {
    row = -1;
    for (int i = 0; i < lines && row < 0; ++i)
      if (matches(i, Qt::CaseInsensitive)) row = i;
  }
  for (int i = 0; i < lines && row < 0; ++i)
    if (LineText(FStrings.at(i)).startsWith(shown, Qt::CaseInsensitive)) row = i;
  FPopup->setCurrentRow(row);
  const int chrome = FPopup->ChromeWidth(lines > rows);
  int width = DropDownWidth > 0 ? DropDownWidth : this->width();
  if (DropDownWidth <= 0) {
    // The client area takes the widest text (with the items' own margins), at most twice the
    // edit's width.
    const int margin = 2 * (FPopup->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FPopup) + 1);
    int widest = 0;
    for (const QString& line : FStrings) widest = qMax(widest, FPopup->fontMetrics().horizontalAdvance(LineText(line)));
    width = qMin(widest + margin, 2 * this->width()) + chrome;
  }
  ShowPopup(width, height);
}

void TAmbFldLookupCustom::CloseUp(bool Accept) {
  if (!FListOpen) return;
  const int row = FPopup->currentRow();
  const bool chosen = row >= 0 && row < FStrings.size();
  const QString text = chosen ? (isReadOnly() ? LineText(FStrings.at(row)) : LineValue(FStrings.at(row))) : QString();
  HidePopup();
  if (Accept && chosen) {
    setText(text);
    PostToField();
  }
}

void TAmbFldLookupCustom::ShowValue() {
  if (const TFldRec* field = GetFldRec()) SetValue(field->GetAsString());
}

bool TAmbFldLookupCustom::PostText() {
  if (!isReadOnly()) return TAmbFldDropDownCustom::PostText();
  if (!ChecksRequired()) return true;
  if (TFldRec* field = GetFldRec()) {
    const QString value = GetValue();
    if (value != field->GetAsString()) field->SetAsString(value);
  }
  DoUpdateRecord();
  return true;
}

void TAmbFldLookupCustom::CheckRequired() {
  TAmbFldDropDownCustom::CheckRequired();
  if (Required && IsShowingForCheck() && isReadOnly() && FPopup->currentRow() < 0)
    RaiseInputError(QStringLiteral("Обязательный ввод!"));
}

// ---- TAmbFldCorRef ----

TAmbFldCorRef::TAmbFldCorRef(QWidget* Parent) : TAmbFldLookup(Parent) {
  setReadOnly(true);
  SetRefNumbers({1, 2, 3});
}

void TAmbFldCorRef::SetRefNumbers(const std::vector<int>& Numbers) {
  QStringList lines;
  for (int number : Numbers) {
    QString table, caption;
    if (GetRefTableAndCaption(number, table, caption)) lines << caption + QLatin1Char(';') + QString::number(number);
  }
  SetDropDownStrings(lines);
}
