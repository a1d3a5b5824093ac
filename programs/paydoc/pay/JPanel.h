#pragma once
#include <QtWidgets/QFrame>
#include <functional>

enum TJPanelOrientation { clVertical, clHorizontal };

// A panel that collapses to a 19-pixel strip with a caption of its own and expands back to its
// remembered size; the small arrow button at its top left corner switches it.
class TJPanel : public QFrame {
  Q_OBJECT
public:
  explicit TJPanel(QWidget* Parent = nullptr);

  static constexpr int MinSize = 19;

  bool MinButton = true;
  QString Caption;
  QString MinCaption;
  TJPanelOrientation MinOrientation = clVertical;
  std::function<void(TJPanel*)> OnMinimize;

  bool Minimized() const { return FMinimized; }
  void SetMinimized(bool Value);
  // The arrow button's square in client coordinates.
  QRect ButtonRect() const { return QRect(1, 1, 17, 17); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  bool FMinimized = false;
  bool FPressed = false;
  int FRestoreSize = 0;
  QList<QWidget*> FHidden;
};
