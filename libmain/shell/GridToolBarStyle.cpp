#include "GridToolBarStyle.h"

#include "AmbIniFile.h"
#include "ShellSettings.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>
#include <memory>

namespace {
const QString kDefaultSection = QStringLiteral("ButtonsViewType");
std::unique_ptr<TGridToolBarStyle> GDefaultStyle = std::make_unique<TGridToolBarStyle>();
}  // namespace

TGridToolBarStyle* const DefaultToolBarStyle = GDefaultStyle.get();

TGridToolBarStyle::TGridToolBarStyle(QObject* Owner) : QObject(Owner) {}

bool TGridToolBarStyle::IsDefault() const { return this == DefaultToolBarStyle; }

quint8 TGridToolBarStyle::GetAlign() const { return GetUseDefault() ? DefaultToolBarStyle->GetAlign() : FAlign; }

quint8 TGridToolBarStyle::GetButtonView() const {
  return GetUseDefault() ? DefaultToolBarStyle->GetButtonView() : FButtonView;
}

bool TGridToolBarStyle::GetVisible() const { return GetUseDefault() ? DefaultToolBarStyle->GetVisible() : FVisible; }

bool TGridToolBarStyle::GetFlat() const { return GetUseDefault() ? DefaultToolBarStyle->GetFlat() : FFlat; }

bool TGridToolBarStyle::GetUseDefault() const { return !IsDefault() && FUseDefault; }

void TGridToolBarStyle::SetUseDefault(bool Value) {
  if (!IsDefault()) FUseDefault = Value;
}

void TGridToolBarStyle::AssignDefault() {
  const TGridToolBarStyle* d = DefaultToolBarStyle;
  if (d == this) return;
  FAlign = d->GetAlign();
  FButtonView = d->GetButtonView();
  FVisible = d->GetVisible();
  FFlat = d->GetFlat();
  FFloatLeft = d->GetFloatLeft();
  FFloatTop = d->GetFloatTop();
  FFloatWidth = d->GetFloatWidth();
}

void TGridToolBarStyle::Assign(const TGridToolBarStyle& Source) {
  if (&Source == this) return;
  SetUseDefault(Source.GetUseDefault());
  FAlign = Source.GetAlign();
  FVisible = Source.GetVisible();
  FButtonView = Source.GetButtonView();
  FFlat = Source.GetFlat();
  FFloatLeft = Source.GetFloatLeft();
  FFloatTop = Source.GetFloatTop();
  FFloatWidth = Source.GetFloatWidth();
}

QString TGridToolBarStyle::SectionName(const QString& SubKey) const {
  if (IsDefault()) return kDefaultSection;
  QString section = ClassNameWithoutT(parent());
  if (!SubKey.isEmpty()) section += QLatin1Char('_') + SubKey;
  return section;
}

void TGridToolBarStyle::SaveToIni(const QString& SubKey) {
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!ini) return;
  const QString section = SectionName(SubKey);
  if (GetUseDefault()) {
    ini->EraseSection(section);
  } else {
    ini->WriteInteger(section, QStringLiteral("Align"), FAlign);
    ini->WriteBool(section, QStringLiteral("Visible"), FVisible);
    ini->WriteBool(section, QStringLiteral("Images"), FButtonView & 2);
    ini->WriteBool(section, QStringLiteral("Captions"), FButtonView & 1);
    ini->WriteBool(section, QStringLiteral("Flat"), FFlat);
    if (!IsDefault()) ini->WriteBool(section, QStringLiteral("Def"), false);
  }
  if (GetAlign() == 0) {
    ini->WriteInteger(section, QStringLiteral("FloatLeft"), FFloatLeft);
    ini->WriteInteger(section, QStringLiteral("FloatTop"), FFloatTop);
    ini->WriteInteger(section, QStringLiteral("FloatWidth"), FFloatWidth);
  }
}

void TGridToolBarStyle::LoadFromIni(const QString& SubKey) {
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!ini) return;
  const QString section = SectionName(SubKey);
  const TGridToolBarStyle* d = DefaultToolBarStyle;
  if (!IsDefault()) FUseDefault = ini->ReadBool(section, QStringLiteral("Def"), true);
  if (GetUseDefault()) {
    AssignDefault();
  } else {
    FAlign = quint8(ini->ReadInteger(section, QStringLiteral("Align"), d->GetAlign()));
    FVisible = ini->ReadBool(section, QStringLiteral("Visible"), d->GetVisible());
    const bool images = ini->ReadBool(section, QStringLiteral("Images"), d->GetButtonView() & 2);
    const bool captions = ini->ReadBool(section, QStringLiteral("Captions"), d->GetButtonView() & 1);
    FButtonView = quint8((images ? 2 : 0) | (captions ? 1 : 0));
    FFlat = ini->ReadBool(section, QStringLiteral("Flat"), d->GetFlat());
  }
  FFloatLeft = ini->ReadInteger(section, QStringLiteral("FloatLeft"), d->GetFloatLeft());
  FFloatTop = ini->ReadInteger(section, QStringLiteral("FloatTop"), d->GetFloatTop());
  FFloatWidth = ini->ReadInteger(section, QStringLiteral("FloatWidth"), d->GetFloatWidth());
}

TToolBarUserStyle::TToolBarUserStyle(QToolBar* ToolBar) : QObject(ToolBar) {
  setObjectName(QStringLiteral("UserStyleEvent"));
}

TToolBarUserStyle* TToolBarUserStyle::Of(QToolBar* ToolBar) {
  if (auto* existing = ToolBar->findChild<TToolBarUserStyle*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
  return new TToolBarUserStyle(ToolBar);
}

bool TToolBarUserStyle::Get(QToolBar* ToolBar) { return ToolBar->property("UserStyle").toBool(); }

void TToolBarUserStyle::Set(QToolBar* ToolBar, bool Value) {
  if (Get(ToolBar) == Value) return;
  ToolBar->setProperty("UserStyle", Value);
  if (Value) Of(ToolBar)->Fire();
}

void TToolBarUserStyle::Fire() { emit OnUpdateUserStyle(static_cast<QToolBar*>(parent())); }

void RefreshToolbars() {
  for (QWidget* window : QApplication::topLevelWidgets())
    for (QToolBar* bar : window->findChildren<QToolBar*>())
      if (TToolBarUserStyle::Get(bar)) TToolBarUserStyle::Of(bar)->Fire();
}
