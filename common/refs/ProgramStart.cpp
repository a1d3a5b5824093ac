#include "ProgramStart.h"

#include "CustomArm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace {

// Qt shows a tip for 10 s (longer for long texts).
constexpr int kHintHidePause = 4 * 10000;

class TLongHints : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::ToolTip)
      if (auto* w = qobject_cast<QWidget*>(Watched); w && w->toolTipDuration() < 0) w->setToolTipDuration(kHintHidePause);
    return false;
  }
};

}  // namespace

void InstallLongHints() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new TLongHints(app));
}

bool ArmSectionRegistered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}
