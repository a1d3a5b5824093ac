/*
 * Saves and restores where windows stand, and keeps windows and their titles fitting the space
 * they have. The write and read functions first turn a form into the widget that carries its
 * placement, then convert between that widget's geometry and one comma-separated settings value;
 * the Save and Load functions are shorter ways into them. The remaining functions work on live
 * windows without settings: two move a window back into its screen or MDI area, and two share a
 * dynamic property that holds a caption's original lines.
 */
#include "FormPlacement.h"

#include "AmbForm.h"
#include "AmbIniFile.h"
#include "ShellSettings.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace {

const QString kSection = QStringLiteral("FormSize");


// A TAmbForm reports its own sub-window; for another widget the direct parent must be the
// sub-window.
QMdiSubWindow* SubWindowOf(QWidget* form) {
  if (auto* amb = qobject_cast<TAmbForm*>(form)) return amb->MdiSubWindow();
  return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// Another sub-window of the same area is active and maximised.
bool OtherChildMaximized(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) return false;
  QMdiSubWindow* active = area->activeSubWindow();
  return active && active != sub && active->isMaximized();
}

// Unlike the test above, this one also counts maximised siblings that are not active. With a null
// sub it gives false, so top-level windows pass.
bool AnyOtherChildMaximized(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) return false;
  for (QMdiSubWindow* other : area->subWindowList())
    if (other != sub && other->isMaximized()) return true;
  return false;
}

}  // namespace

QWidget* PlacementWidget(QWidget* Form) {
  if (!Form) return nullptr;
  if (QMdiSubWindow* sub = SubWindowOf(Form)) return sub;
  return Form->isWindow() ? Form : nullptr;
}

void WriteFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix, int WidthCut, int HeightCut,
                        int Version) {
  WriteFormPlacement(Ini, Form, ClassNameWithoutT(Form), Suffix, WidthCut, HeightCut, Version);
}

// The cuts are taken off the stored size only: a window 500 wide with WidthCut 60 is stored as
// 440, and reading does not add the 60 back.
void WriteFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Name, const QString& Suffix, int WidthCut,
                        int HeightCut, int Version) {
  QWidget* w = PlacementWidget(Form);
  if (!w) return;
  // A window's own area, not its frame: the frame is not known again until the window manager
  // has framed the next one, and a place taken for the area would climb by the title bar.
  QRect r = w->isWindow() ? w->geometry() : QRect(w->pos(), w->size());
  if ((w->isMaximized() || w->isMinimized()) && w->isWindow() && w->normalGeometry().isValid())
    r = w->normalGeometry();  // the place the window returns to, not the maximised one
  // Minimised is tested first and stored as 1, but reading turns each state other than 2 into 0,
  // so a window closed minimised comes back normal.
  const int state = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
  QString value = QStringLiteral("%1,%2,%3,%4,%5")
                      .arg(r.left())
                      .arg(r.top())
                      .arg(r.width() - WidthCut)
                      .arg(r.height() - HeightCut)
                      .arg(state);
  if (Version != 0) value += QLatin1Char(',') + QString::number(Version);
  Ini.WriteStringUnlessDefault(kSection, Name + QLatin1Char('_') + Suffix, value, QString());
}

void ReadFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix, int MinVersion) {
  ReadFormPlacement(Ini, Form, ClassNameWithoutT(Form), Suffix, MinVersion);
}

void ReadFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Name, const QString& Suffix, int MinVersion) {
  QWidget* w = PlacementWidget(Form);
  if (!w) return;
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w);
  const QPoint now = w->isWindow() ? w->geometry().topLeft() : w->pos();
  // These values stand in for whatever the settings lack: the present size, the present position
  // for a top-level window, and the area's corner for a sub-window.
  const int defaults[6] = {sub ? 0 : now.x(), sub ? 0 : now.y(), w->width(), w->height(), 0, 0};
  int v[6];
  std::copy(std::begin(defaults), std::end(defaults), v);
  const QString stored = Ini.ReadString(kSection, Name + QLatin1Char('_') + Suffix, QString());
  if (!stored.isEmpty()) {
    const QStringList parts = stored.split(QLatin1Char(','));
    // Each part stands alone: a missing or unreadable one keeps its default. "10,20,,300,2" gives
    // left 10, top 20, the present width, height 300, state 2 and version 0; with MinVersion 1 the
    // four bounds then fall back to the defaults and only state 2 remains.
    for (int i = 0; i < 6 && i < parts.size(); ++i) {
      bool ok = false;
      const int n = parts[i].trimmed().toInt(&ok);
      if (ok) v[i] = n;
    }
  }
  if (v[5] < MinVersion)
    for (int i = 0; i < 4; ++i) v[i] = defaults[i];
  int state = v[4];
  // This does not maximise the sub-window, since the last step finds the same maximised sibling
  // and holds back. Its effect is that the return to normal below is skipped.
  if (sub && OtherChildMaximized(sub)) state = 2;
  if (state != 2) state = 0;
  const int left = std::max(v[0], 0);
  const int top = std::max(v[1], 0);
  // Back to normal first, so that the bounds set below apply to the normal window. A hidden window
  // gets only its state flags changed, because showNormal would show it.
  if (state == 0 && (w->isMaximized() || w->isMinimized())) {
    if (w->isVisible()) w->showNormal();
    else w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  }
  const QPoint at = w->isWindow() ? w->geometry().topLeft() : w->pos();
  if (left != at.x() || top != at.y() || v[2] != w->width() || v[3] != w->height()) {
    if (w->isWindow()) {
      w->setGeometry(left, top, v[2], v[3]);
    } else {
      w->move(left, top);
      w->resize(v[2], v[3]);
    }
  }
  // Comes after the bounds are set, so the window has them to return to when it leaves the
  // maximised state.
  if (state == 2 && !w->isMaximized() && !AnyOtherChildMaximized(sub)) {
    if (w->isVisible()) w->showMaximized();
    else w->setWindowState(w->windowState() | Qt::WindowMaximized);
  }
}

void SaveFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix) {
  WriteFormPlacement(Ini, Form, Suffix, 0, 0, 0);
}

void LoadFormPlacement(TAmbIniFile& Ini, QWidget* Form, const QString& Suffix, int MinVersion) {
  ReadFormPlacement(Ini, Form, Suffix, MinVersion);
}

void SaveFormPlacement(QWidget* Form, const QString& Suffix) {
  if (TAmbIniFile* ini = ShellUserSettingsFile()) SaveFormPlacement(*ini, Form, Suffix);
}

void LoadFormPlacement(QWidget* Form, const QString& Suffix) {
  if (TAmbIniFile* ini = ShellUserSettingsFile()) LoadFormPlacement(*ini, Form, Suffix, 0);
}

void PlaceWindowOnScreen(QWidget* Window, const QSize& Designed) {
  if (!Window || !Window->isWindow()) return;
  const Qt::WindowType type = Window->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return;
  if (Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  const QRect now = Window->geometry();
  // The screen under the window's centre counts; a centre off every screen, as after a monitor was
  // unplugged, falls back to the window's own screen and then the primary one.
  QScreen* screen = QGuiApplication::screenAt(now.center());
  if (!screen) screen = Window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Before the window manager framed it the frame is unknown: room is left for a title bar.
  QMargins frame(now.left() - Window->frameGeometry().left(), now.top() - Window->frameGeometry().top(),
                 Window->frameGeometry().right() - now.right(), Window->frameGeometry().bottom() - now.bottom());
  if (frame.isNull() && QGuiApplication::platformName() != QLatin1String("offscreen")) frame = QMargins(4, 30, 4, 4);
  // The room is for the window's own area, with the frame already taken off. An available area of
  // 1920 by 1080 at 0,0 with margins 4,30,4,4 leaves 1912 by 1046 starting at 4,30, so a window at
  // 0,0 does not fit and is placed anew.
  const QRect room = screen->availableGeometry().marginsRemoved(frame);
  if (room.contains(now)) return;
  QSize size = Designed.isValid() && !Designed.isEmpty() ? Designed : now.size();
  // The bound comes last, so the room wins over the minimum size when both cannot be met.
  size = size.expandedTo(Window->minimumSize()).boundedTo(room.size());
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(room.center());
  Window->setGeometry(placed);
}

namespace {

const char* const kCaptionLines = "AmbCaptionLines";

// Blank lines vanish and the rest are trimmed: "A\r\n\r\n B" becomes "A — B".
QString OneLine(const QString& Caption) {
  QStringList parts;
  for (const QString& part : QString(Caption).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QRegularExpression(QStringLiteral("[\r\n]"))))
    if (!part.trimmed().isEmpty()) parts << part.trimmed();
  return parts.join(QStringLiteral(" — "));
}

}  // namespace

void KeepTitleOnOneLine(QWidget* Window) {
  // A window inside an MDI area shows its title on its subwindow's frame.
  if (!Window || !(Window->isWindow() || qobject_cast<QMdiSubWindow*>(Window) || qobject_cast<QMdiSubWindow*>(Window->parentWidget())))
    return;
  const QString title = Window->windowTitle();
  if (title.contains(QLatin1Char('\r')) || title.contains(QLatin1Char('\n'))) {
    // Stored before the title changes: if setting the title leads back here, the stored lines
    // already fold to the new title and are kept.
    Window->setProperty(kCaptionLines, title);
    Window->setWindowTitle(OneLine(title));
    return;
  }
  const QVariant lines = Window->property(kCaptionLines);
  // A one-line title that the stored lines do not fold to is a new caption, so the old lines are
  // dropped; otherwise WindowCaptionLines would go on returning them.
  if (lines.isValid() && OneLine(lines.toString()) != title) Window->setProperty(kCaptionLines, QVariant());
}

QString WindowCaptionLines(const QWidget* Window) {
  if (!Window) return {};
  const QVariant lines = Window->property(kCaptionLines);
  return lines.isValid() ? lines.toString() : Window->windowTitle();
}

void PlaceSubWindowInArea(QMdiSubWindow* Sub) {
  QMdiArea* area = Sub ? Sub->mdiArea() : nullptr;
  if (!area || Sub->isMaximized() || Sub->isMinimized()) return;
  const QRect room = area->viewport()->rect();
  // An area without any size yet would shrink the sub-window to nothing.
  if (room.isEmpty()) return;
  QRect r = Sub->geometry();
  // The size is cut first, so the moves below can satisfy opposite edges together. In an area 800
  // wide, a sub-window 300 wide at 600 ends at 899; its right edge moves to 799 and its left to
  // 500.
  r.setSize(r.size().boundedTo(room.size()));
  if (r.right() > room.right()) r.moveRight(room.right());
  if (r.bottom() > room.bottom()) r.moveBottom(room.bottom());
  if (r.left() < room.left()) r.moveLeft(room.left());
  if (r.top() < room.top()) r.moveTop(room.top());
  if (r != Sub->geometry()) Sub->setGeometry(r);
}
