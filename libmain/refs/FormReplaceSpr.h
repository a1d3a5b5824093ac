#pragma once
#include "AmbVariant.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <functional>

class QLabel;
class TAmbFldRefLookup;
class TCustomRef;

// The window of the replacement of one reference row by another in all dependent tables: the
// old row (fixed) and the new one (required). It writes no record; the caller takes NewKey.
class TFormReplaceSpr : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormReplaceSpr(QWidget* Parent = nullptr);
  ~TFormReplaceSpr() override;

  QWidget* PMain;
  QLabel* LOldCode;
  QLabel* LNewCode;
  TAmbFldRefLookup* EOldCode;
  TAmbFldRefLookup* ENewCode;

  // Binds both editors to Ref, both starting on OldKey, in change mode.
  void Setup(TCustomRef& Ref, const Variant& OldKey);
  Variant NewKey() const;
  // The old row as EOldCode shows it.
  QString OldCodeText() const;

  void FormShow() override;
  void ApplyModeToControls() override;

protected:
  void GetModeName(QString& Text) override { Text.clear(); }

private:
  void LayoutEditors();
  TTableRec FRec;  // the editors bind to table records only
  TCustomRef* FRef = nullptr;
};

// Lays out a label and a reference lookup under it in a panel made in code: the label at 4, 4,
// the editor below at 4 pixels from the edges, its name display beside an edit as wide as
// EditWidth. Used by the small reference dialogs; answers the panel's height for its rows.
namespace RefDialogLayout {
int PlaceRows(QWidget* Panel, const QList<QPair<QLabel*, TAmbFldRefLookup*>>& Rows, int EditWidth);
// Runs Layout whenever Panel changes size (rows anchored left, top and right).
void FollowResize(QWidget* Panel, std::function<void()> Layout);
}
