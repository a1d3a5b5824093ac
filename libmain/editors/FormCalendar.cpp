#include "FormCalendar.h"

#include "AmbCalendar.h"
#include "AmbFormIni.h"
#include "DMBmp.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "SessionSettings.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace {

constexpr int kDesignWidth = 194;
constexpr int kDesignHeight = 221;
constexpr int kStepButtonWidth = 27;

QToolButton* MakeButton(QWidget* Parent, const char* Name, const QString& Text, const QString& Hint) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(Hint);
  // Like speed buttons: the calendar keeps the focus, so its keys always work.
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolButtonStyle(Text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
  return b;
}

QString DmyText(TDateTime Date) { return FormatDateTime(QStringLiteral("dd.mm.yyyy"), Date); }

}  // namespace

TFormCalendar::TFormCalendar(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormCalendar"));
  setWindowTitle(QStringLiteral("Календарь"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  AmbFormIni1 = new TAmbFormIni(this);

  PTop = new QFrame(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  BtnMonthDec = MakeButton(PTop, "BtnMonthDec", QStringLiteral("М-"), QStringLiteral("Предыдущий месяц(Ctrl-Влево)"));
  BtnMonthInc = MakeButton(PTop, "BtnMonthInc", QStringLiteral("М+"), QStringLiteral("Следующий месяц(Ctrl-Вправо)"));
  BtnYearDec = MakeButton(PTop, "BtnYearDec", QStringLiteral("Г-"), QStringLiteral("Предыдущий год(Ctrl-Вниз)"));
  BtnYearInc = MakeButton(PTop, "BtnYearInc", QStringLiteral("Г+"), QStringLiteral("Следующий год(Ctrl-Вверх)"));
  BtnClear = MakeButton(PTop, "BtnClear", QString(), QStringLiteral("Очистить (Пробел)"));
  BtnOk = MakeButton(PTop, "BtnOk", QString(), QStringLiteral("Выбрать(Enter)"));
  BtnCancel = MakeButton(PTop, "BtnCancel", QString(), QStringLiteral("Выйти(Esc)"));

  PBottom = new QFrame(this);
  PBottom->setObjectName(QStringLiteral("PBottom"));
  BtnDate = MakeButton(PBottom, "BtnDate", QStringLiteral("Сегодня: ") + DmyText(TDateTime::Today()),
                       QStringLiteral("Текущая дата(Ctrl+Пробел)"));

  Calendar = new TAmbCalendar(this);
  Calendar->setObjectName(QStringLiteral("Calendar"));
  Calendar->SetStartOfWeek(1);
  Calendar->SetUseCurrentDate(false);
  Calendar->OnChange = [this](TAmbCalendar*) { CalendarChange(); };
  Calendar->installEventFilter(this);

  DMBmp->AssignButtonGlyph(24, BtnOk);
  DMBmp->AssignButtonGlyph(25, BtnCancel);
  DMBmp->AssignButtonGlyph(55, BtnClear);

  connect(BtnMonthDec, &QToolButton::clicked, this, &TFormCalendar::MonthDec);
  connect(BtnMonthInc, &QToolButton::clicked, this, &TFormCalendar::MonthInc);
  connect(BtnYearDec, &QToolButton::clicked, this, &TFormCalendar::YearDec);
  connect(BtnYearInc, &QToolButton::clicked, this, &TFormCalendar::YearInc);
  connect(BtnClear, &QToolButton::clicked, this, &TFormCalendar::Clear);
  connect(BtnOk, &QToolButton::clicked, this, &TFormCalendar::Choose);
  connect(BtnCancel, &QToolButton::clicked, this, &TFormCalendar::Cancel);
  connect(BtnDate, &QToolButton::clicked, this, &TFormCalendar::ChooseToday);

  // The designed size, grown where the window font needs more; the remembered size comes next,
  // so that an opener placing the dialog later is not overridden.
  const QSize need = Calendar->sizeHint() + QSize(0, 2 * (fontMetrics().height() + 8));
  resize(std::max(kDesignWidth, need.width()), std::max(kDesignHeight, need.height()));
  EnsureLoaded();
  PlaceButtons();
  if (height() <= 151) resize(width(), PBottom->height() + 151);
  SetDate(TDateTime());
}

void TFormCalendar::SetDate(TDateTime Value) {
  FDate = Value;
  Calendar->SetCalendarDate(Value.IsZero() ? TDateTime::Today() : Value);
}

void TFormCalendar::CalendarChange() {
  setWindowTitle(DmyText(Calendar->CalendarDate()));
  if (OnDateChange) OnDateChange(Calendar);
}

bool TFormCalendar::AtMonthEnd() const { return Calendar->Day() == Calendar->DaysThisMonth(); }

void TFormCalendar::ToMonthEnd(int DeltaMonths) {
  // Day 0 of the month after the target is the target's last day.
  Calendar->SetCalendarDate(DateFromYearMonthDay(Calendar->Year(), Calendar->Month() + DeltaMonths + 1, 0));
}

void TFormCalendar::MonthDec() {
  if (AtMonthEnd()) ToMonthEnd(-1);
  else Calendar->PrevMonth();
}

void TFormCalendar::MonthInc() {
  if (AtMonthEnd()) ToMonthEnd(1);
  else Calendar->NextMonth();
}

void TFormCalendar::YearDec() {
  if (AtMonthEnd()) ToMonthEnd(-12);
  else Calendar->PrevYear();
}

void TFormCalendar::YearInc() {
  if (AtMonthEnd()) ToMonthEnd(12);
  else Calendar->NextYear();
}

void TFormCalendar::Choose() {
  FDate = Calendar->CalendarDate();
  SetModalResult(mrOk);
}

void TFormCalendar::ChooseToday() {
  Calendar->SetCalendarDate(TDateTime::Today());
  Choose();
}

void TFormCalendar::Clear() {
  FDate = TDateTime();
  SetModalResult(mrOk);
}

void TFormCalendar::Cancel() { SetModalResult(mrCancel); }

void TFormCalendar::DoClose(TCloseAction& Action) {
  // The change fires, so that a date edit following the calendar goes back too.
  if (ModalResult() != mrOk) Calendar->SetCalendarDate(FSavedDate);
  TAmbForm::DoClose(Action);
}

void TFormCalendar::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  if (Event->spontaneous()) return;
  FButtonsDown = GlbCalendarBtnOKDown;
  QWidget* panel = FButtonsDown ? PBottom : PTop;
  for (QToolButton* b : {BtnOk, BtnCancel})
    if (b->parentWidget() != panel) {
      b->setParent(panel);
      b->show();
    }
  BtnClear->setText(FButtonsDown ? QStringLiteral("Очистить") : QString());
  BtnClear->setToolButtonStyle(FButtonsDown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  PlaceButtons();
  FSavedDate = FDate;
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint at = pos();
    if (frame.bottom() > area.bottom()) at.ry() -= frame.height();
    if (frame.right() > area.right()) at.rx() -= frame.width();
    if (at != pos()) move(at);
  }
  Calendar->setFocus();
}

void TFormCalendar::resizeEvent(QResizeEvent* Event) {
  TAmbForm::resizeEvent(Event);
  PlaceButtons();
}

void TFormCalendar::PlaceButtons() {
  const int w = width();
  const int h = fontMetrics().height() + 8;  // panel and button height
  PTop->setGeometry(0, 0, w, h);
  PBottom->setGeometry(0, height() - h, w, h);
  Calendar->setGeometry(0, h, w, std::max(height() - 2 * h, 0));

  const int step = std::max(kStepButtonWidth, BtnMonthDec->fontMetrics().horizontalAdvance(QStringLiteral("М+")) + 10);
  int x = 0;
  for (QToolButton* b : {BtnMonthDec, BtnMonthInc, BtnYearDec, BtnYearInc}) {
    b->setGeometry(x, 0, step, h);
    x += step;
  }
  if (FButtonsDown) {
    BtnClear->setGeometry(x, 0, std::max(w - x, h), h);
    BtnCancel->setGeometry(w - h, 0, h, h);
    BtnOk->setGeometry(w - 2 * h, 0, h, h);
    BtnDate->setGeometry(0, 0, std::max(w - 2 * h, 0), h);
  } else {
    for (QToolButton* b : {BtnClear, BtnOk, BtnCancel}) {
      b->setGeometry(x, 0, h, h);
      x += h;
    }
    BtnDate->setGeometry(0, 0, w, h);
  }
}

bool TFormCalendar::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Calendar) {
    if (Event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(Event);
      if (CalendarKey(key->key(), key->modifiers())) return true;
    } else if (Event->type() == QEvent::MouseButtonDblClick) {
      Choose();
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

bool TFormCalendar::CalendarKey(int Key, Qt::KeyboardModifiers Modifiers) {
  const bool shifted = Modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
  const TDateTime date = Calendar->CalendarDate();
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose();
      return true;
    case Qt::Key_Escape:
      Cancel();
      return true;
    case Qt::Key_Space:
      if (shifted) ChooseToday();
      else Clear();
      return true;
    case Qt::Key_Left:
      if (shifted) MonthDec();
      else Calendar->SetCalendarDate(date.AddDays(-1));
      return true;
    case Qt::Key_Right:
      if (shifted) MonthInc();
      else Calendar->SetCalendarDate(date.AddDays(1));
      return true;
    case Qt::Key_Up:
      if (shifted) YearInc();
      else Calendar->SetCalendarDate(date.AddDays(-7));
      return true;
    case Qt::Key_Down:
      if (shifted) YearDec();
      else Calendar->SetCalendarDate(date.AddDays(7));
      return true;
    case Qt::Key_Home:
      Calendar->SetCalendarDate(shifted ? FirstDayOfYear(date) : FirstDayOfMonth(date));
      return true;
    case Qt::Key_End:
      Calendar->SetCalendarDate(shifted ? LastDayOfYear(date) : LastDayOfMonth(date));
      return true;
    default:
      return false;
  }
}
