#include "AmbFormIni.h"

#include "AmbIniFile.h"
#include "AmbStyle.h"
#include "FormPlacement.h"
#include "ShellSettings.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <cmath>

namespace {

constexpr int kDesignTextHeight = 13;

int ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}

// Value × Num / Den to the nearest integer, the product first.
int Scaled(int value, int num, int den) {
  const double exact = double(qint64(value) * num) / den;
  return int(exact < 0 ? -std::floor(-exact + 0.5) : std::floor(exact + 0.5));
}

}  // namespace

TAmbFormIni::TAmbFormIni(QObject* Owner)
    : QObject(Owner), FFontLink([this](TAmbFont*) { ApplyFont(); }) {
  setObjectName(QStringLiteral("AmbFormIni1"));
  FFontLink.SetFont(&CommonStyle->FormFont);
  FPixelsPerInch = ScreenPixelsPerInch();
  FWindow = qobject_cast<QWidget*>(Owner);
}

TAmbFormIni::~TAmbFormIni() { WindowDestroying(); }

void TAmbFormIni::WindowDestroying() {
  if (!FWindow) return;
  SaveIfAuto();
  FWindow = nullptr;
}

void TAmbFormIni::NoteWindowName() { FWindowName = ClassNameWithoutT(FWindow); }

void TAmbFormIni::Loaded() {
  if (!FLoading) return;
  FLoading = false;
  NoteWindowName();
  ApplyFont();
  Restore();
}

void TAmbFormIni::SetUserStyle(bool Value) {
  if (FUserStyle == Value) return;
  FUserStyle = Value;
  ApplyFont();
}

void TAmbFormIni::SetAutoSave(bool Value) {
  if (FAutoSave == Value) return;
  FAutoSave = Value;
  Restore();
}

void TAmbFormIni::SetSubType(const QString& Value) {
  if (FSubType.compare(Value, Qt::CaseInsensitive) == 0) return;
  if (!FSubType.isEmpty()) SaveIfAuto();
  FSubType = Value;
  Restore();
}

void TAmbFormIni::SetPixelsPerInch(int Value) {
  if (Value == FPixelsPerInch) return;
  if (Value != 0 && Value <= 35) return;
  if (FLoading && FPixelsPerInch == 0) return;
  FPixelsPerInch = Value;
}

int TAmbFormIni::TextHeight() const {
  if (!FWindow) return 0;
  return QFontMetrics(FWindow->font()).height();
}

void TAmbFormIni::SetWindow(QWidget* Value) {
  if (FWindow == Value) return;
  SaveIfAuto();
  FWindow = Value;
  if (!FLoading) NoteWindowName();
  ApplyFont();
}

void TAmbFormIni::ApplyFont() {
  if (FLoading || !FUserStyle || !FWindow) return;
  ApplyFontToWidget(FWindow, CommonStyle->FormFont.Font());
}

void TAmbFormIni::Restore() {
  if (FLoading || !FAutoSave || !FWindow) return;
  if (TAmbIniFile* ini = ShellUserSettingsFile()) ReadFormPlacement(*ini, FWindow, FWindowName, FSubType, Version);
}

void TAmbFormIni::Save() {
  if (FLoading || !FWindow) return;
  if (TAmbIniFile* ini = ShellUserSettingsFile()) WriteFormPlacement(*ini, FWindow, FWindowName, FSubType, WidthCut, HeightCut, Version);
}

void TAmbFormIni::SaveIfAuto() {
  if (FAutoSave) Save();
}

void TAmbFormIni::ScaleToFont() {
  FPixelsPerInch = FWindow ? ScreenPixelsPerInch() : 96;
  const int current = TextHeight();
  if (!FWindow || current == kDesignTextHeight || current == 0) return;
  QWidget* w = PlacementWidget(FWindow);
  if (!w) w = FWindow;
  const int left = Scaled(w->x(), current, kDesignTextHeight);
  const int top = Scaled(w->y(), current, kDesignTextHeight);
  const int right = Scaled(w->x() + w->width(), current, kDesignTextHeight);
  const int bottom = Scaled(w->y() + w->height(), current, kDesignTextHeight);
  w->move(left, top);
  w->resize(right - left, bottom - top);
}
