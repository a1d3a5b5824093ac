#include "Colors.h"

#include <QtGui/QGuiApplication>

namespace {

struct TSystemColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// The platform's system colour indexes 0..30 and the palette entries that play their part.
TSystemColor SystemColor(int index) {
  using P = QPalette;
  switch (index) {
    case 0: return {P::Active, P::Mid};               // scroll bar
    case 1: return {P::Active, P::Dark};              // desktop
    case 2: return {P::Active, P::Highlight};         // active caption
    case 3: return {P::Inactive, P::Mid};             // inactive caption
    case 4: return {P::Active, P::Window};            // menu
    case 5: return {P::Active, P::Base};              // window
    case 6: return {P::Active, P::Shadow};            // window frame
    case 7: return {P::Active, P::WindowText};        // menu text
    case 8: return {P::Active, P::Text};              // window text
    case 9: return {P::Active, P::HighlightedText};   // caption text
    case 10: return {P::Active, P::Button};           // active border
    case 11: return {P::Inactive, P::Button};         // inactive border
    case 12: return {P::Active, P::Dark};             // MDI workspace
    case 13: return {P::Active, P::Highlight};        // highlight
    case 14: return {P::Active, P::HighlightedText};  // highlight text
    case 15: return {P::Active, P::Button};           // button face
    case 16: return {P::Active, P::Dark};             // button shadow
    case 17: return {P::Disabled, P::Text};           // grey text
    case 18: return {P::Active, P::ButtonText};       // button text
    case 19: return {P::Inactive, P::WindowText};     // inactive caption text
    case 20: return {P::Active, P::Light};            // button highlight
    case 21: return {P::Active, P::Shadow};           // 3D dark shadow
    case 22: return {P::Active, P::Midlight};         // 3D light
    case 23: return {P::Active, P::ToolTipText};      // info text
    case 24: return {P::Active, P::ToolTipBase};      // info background
    case 26: return {P::Active, P::Link};             // hot light
    case 27: return {P::Active, P::Highlight};        // gradient active caption
    case 28: return {P::Inactive, P::Mid};            // gradient inactive caption
    case 29: return {P::Active, P::Highlight};        // menu highlight
    case 30: return {P::Active, P::Window};           // menu bar
    default: return {P::Active, P::Window};
  }
}

}  // namespace

QColor ColorToQColor(TColor Color, const QPalette* Palette) {
  if (Color == clNone || Color == clDefault) return {};
  if (Color < 0) {
    const QPalette palette = Palette ? *Palette : QGuiApplication::palette();
    const TSystemColor sys = SystemColor(Color & 0xFF);
    return palette.color(sys.Group, sys.Role);
  }
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& Color) {
  return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}
