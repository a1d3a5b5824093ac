#include "ChiefaccArm.h"

#include "BuhSection.h"
#include "Firm.h"
#include "GridOptions.h"
#include "HeadRight.h"
#include "SessionSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace ChiefaccHooks {
std::function<void()> RegisterMesSection;
std::function<void()> RegisterZakSection;
std::function<void()> ShowPendingMessages;
std::function<TMesAvailability()> MesAvailability;
std::function<void()> OpenMessageList;
std::function<void()> OpenSystemMessages;
}  // namespace ChiefaccHooks

namespace {

// Qt shows a tip for 10 s (longer for long texts); chiefacc keeps them four times as long.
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

bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

TChiefaccMesOptions& ChiefaccMesOptions() {
  static TChiefaccMesOptions options;
  return options;
}

void SetChiefaccOptions() {
  ProgramId = QStringLiteral("chiefacc");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  GlbGridCellTips = true;
  ChiefaccMesOptions().AskOnNew = false;
  ChiefaccMesOptions().NewFirst = true;
}

bool HasAmbrelSwitch(const QStringList& Arguments) {
  for (int i = 1; i < Arguments.size(); ++i) {
    QString a = Arguments.at(i).trimmed();
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('-'))) a = a.mid(1).trimmed();
    if (a.compare(QLatin1String("Ambrel"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void InstallLongHints() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new TLongHints(app));
}

TChiefaccArm::TChiefaccArm(QObject* Owner) : TCustomArm(Owner), FRights(new THeadRight(this)) {
  // Date periods of filters are not synchronised unless the user's settings say so.
  VarFltSynchroDates = false;
}

TChiefaccArm::~TChiefaccArm() = default;

bool TChiefaccArm::OpenSession() {
  if (!TCustomArm::OpenSession()) return false;
  if (!Registered(QStringLiteral("Бухгалтерия")))
    RegisterArmSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия"));
  if (ChiefaccHooks::RegisterMesSection && !Registered(QStringLiteral("MesSection"))) ChiefaccHooks::RegisterMesSection();
  if (ChiefaccHooks::RegisterZakSection && !Registered(QStringLiteral("ZakSection"))) ChiefaccHooks::RegisterZakSection();
  return true;
}

bool TChiefaccArm::LoadSectionSettings() {
  const bool result = TCustomArm::LoadSectionSettings();
  if (result) LoadCurrentFirmCode();
  return result;
}
