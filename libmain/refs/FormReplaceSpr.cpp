/*
 * Lets the user choose the row that is to replace a given reference row, and holds the label and
 * editor layout this dialog uses. Setup fills a private record with two fields, OldCode and
 * NewCode, both holding the old key, and binds one lookup to each. The old one stays disabled, and
 * the caller reads NewKey afterwards, which needs Setup to have created the field.
 */
#include "FormReplaceSpr.h"
#include "AmbFldRefLookup.h"
#include "CustomRef.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>

namespace RefDialogLayout {

// Stacks the rows from the top and answers where the next one would start. With a label 16 high
// and an editor 24 high, the label stands at 4, the editor at 4+16+2=22, and the result is
// 22+24+4=50.
int PlaceRows(QWidget* Panel, const QList<QPair<QLabel*, TAmbFldRefLookup*>>& Rows, int EditWidth) {
  const int width = Panel->width();
  int y = 4;
  for (const auto& row : Rows) {
    QLabel* label = row.first;
    TAmbFldRefLookup* edit = row.second;
    label->adjustSize();
    label->move(4, y);
    y += label->height() + 2;
    const int h = edit->sizeHint().height();
    QWidget* display = edit->DisplayControl();
    if (display) {
      // The edit part is kept inside the panel but not below 20 pixels: a panel 460 wide with
      // EditWidth 94 gives min(94, 452)=94. The name display takes what is left, or zero width.
      const int w = qMax(20, qMin(EditWidth, width - 8));
      edit->setGeometry(4, y, w, h);
      edit->EditWidth = w;
      const int left = 4 + w + edit->LabelGap;
      display->setGeometry(left, y, qMax(0, width - 4 - left), h);
    } else {
      edit->setGeometry(4, y, qMax(20, width - 8), h);
    }
    y += h + 4;
  }
  return y;
}

namespace {

// Keeps a panel's rows laid out when it changes size.
class TRowsAnchor : public QObject {
public:
  // The panel owns the filter, so both go together and FollowResize need not keep the pointer.
  TRowsAnchor(QWidget* Panel, std::function<void()> Layout) : QObject(Panel), FLayout(std::move(Layout)) {
    Panel->installEventFilter(this);
  }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize && FLayout) FLayout();
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FLayout;
};

}  // namespace

void FollowResize(QWidget* Panel, std::function<void()> Layout) { new TRowsAnchor(Panel, std::move(Layout)); }

}  // namespace RefDialogLayout

TFormReplaceSpr::TFormReplaceSpr(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormReplaceSpr"));
  setWindowTitle(QStringLiteral("Замена "));
  DesignCaption = windowTitle();
  WritesRecord = false;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  LOldCode = new QLabel(QStringLiteral("Заменить во всех зависимых таблицах значение"), PMain);
  LOldCode->setObjectName(QStringLiteral("LOldCode"));
  EOldCode = new TAmbFldRefLookup(PMain);
  EOldCode->setObjectName(QStringLiteral("EOldCode"));
  LNewCode = new QLabel(QStringLiteral("на значение"), PMain);
  LNewCode->setObjectName(QStringLiteral("LNewCode"));
  ENewCode = new TAmbFldRefLookup(PMain);
  ENewCode->setObjectName(QStringLiteral("ENewCode"));
  EOldCode->SetFieldName(QStringLiteral("OldCode"));
  ENewCode->SetFieldName(QStringLiteral("NewCode"));
  ENewCode->Required = true;
  AddControl(PMain);
  RefDialogLayout::FollowResize(PMain, [this] { LayoutEditors(); });
  resize(460, 10);
  PMain->setMinimumHeight(RefDialogLayout::PlaceRows(PMain, {{LOldCode, EOldCode}, {LNewCode, ENewCode}}, 94));
}

TFormReplaceSpr::~TFormReplaceSpr() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  // LayoutEditors tests this pointer and does nothing once the panel is gone.
  PMain = nullptr;
}

void TFormReplaceSpr::Setup(TCustomRef& Ref, const Variant& OldKey) {
  FRef = &Ref;
  const TFldRec* key = Ref.FieldByRole(RefRoleCode);
  // Without a mapped key field both fields are made as integers.
  const TFieldType type = key ? key->DataType() : ftInteger;
  for (const QString& name : {QStringLiteral("OldCode"), QStringLiteral("NewCode")}) {
    TFldRec* f = AddRecField(&FRec, type, name);
    if (key) CopyKindSettings(*key, *f);
    f->SetValue(OldKey);
  }
  // Filling in the starting key is no change by the user, so the record starts out unmodified.
  FRec.SetModified(false);
  for (TAmbFldRefLookup* e : {EOldCode, ENewCode}) e->SetupForRef(&Ref, BtnOk->minimumWidth(), nullptr, true, 4);
  EOldCode->SetLabelControl(LOldCode);
  ENewCode->SetLabelControl(LNewCode);
  SetModeAndRecord(actChange, &FRec);
  // Comes after SetModeAndRecord, since change mode may enable the editors.
  EOldCode->setEnabled(false);
}

// Equals the old key until the user picks another row.
Variant TFormReplaceSpr::NewKey() const { return FRec.FieldByName(QStringLiteral("NewCode"))->Value(); }

QString TFormReplaceSpr::OldCodeText() const { return EOldCode->text(); }

void TFormReplaceSpr::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Each time the mode is applied the base class may enable the old row's editor again, so it is
  // disabled once more.
  EOldCode->setEnabled(false);
}

// The result depends on the panel's width and not on its height, so raising the minimum height
// from within a resize settles after one more pass.
void TFormReplaceSpr::LayoutEditors() {
  if (!PMain) return;
  const int h = RefDialogLayout::PlaceRows(PMain, {{LOldCode, EOldCode}, {LNewCode, ENewCode}}, BtnOk->width());
  PMain->setMinimumHeight(h);
}

void TFormReplaceSpr::FormShow() {
  TChildFormAvto::FormShow();
  // The rows are placed before the window takes its height, because the size hint needs the
  // panel's new minimum height.
  LayoutEditors();
  resize(width(), sizeHint().height());
  ENewCode->setFocus();
}
