/*
 * Runs two small modal choices and offers them to the program through RefDialogHooks.
 * InstallRefDialogHooks stores two lambdas; each builds its form on the stack, fills it with
 * Setup, shows it and copies the result out only on mrOk, so a cancelled dialog leaves the
 * caller's variable as it was. Both forms turn WritesRecord off: the reference form keeps its key
 * in a record of its own, the index form binds none. Setup has to come before ShowModal, since it
 * supplies the caption, content and mode.
 */
#include "RefDialogs.h"
#include "AmbFldRefLookup.h"
#include "CustomRef.h"
#include "FormReplaceSpr.h"
#include "RefClass.h"
#include "WindowActions.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

QString CaptionOrBlank(const QString& Caption) { return Caption.isEmpty() ? QStringLiteral(" ") : Caption; }

}  // namespace

// ---- value selection ----

TFormRefSelect::TFormRefSelect(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRefSelect"));
  WritesRecord = false;
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  LRef = new QLabel(PTop);
  LRef->setObjectName(QStringLiteral("LRef"));
  ERef = new TAmbFldRefLookup(PTop);
  ERef->setObjectName(QStringLiteral("ERef"));
  // Setup adds a record field of this name and Key reads it back, so the three names must agree.
  ERef->SetFieldName(QStringLiteral("RefKey"));
  AddControl(PTop);
  SetSubType(QStringLiteral("RefSelect"));
  RefDialogLayout::FollowResize(PTop, [this] { LayoutEditor(); });
  resize(400, 10);
}

TFormRefSelect::~TFormRefSelect() {
  // The editor is bound to FRec, which goes before the base class frees it.
  delete PTop;
  // LayoutEditor tests for null, so a layout call arriving after this point does nothing.
  PTop = nullptr;
}

void TFormRefSelect::Setup(TCustomRef& Ref, const QString& Caption, const QString& LabelText, bool Required,
                           const Variant& Key) {
  DesignCaption = CaptionOrBlank(Caption);
  setWindowTitle(DesignCaption);
  LRef->setText(LabelText);
  const TFldRec* key = Ref.FieldByRole(RefRoleCode);
  // Without a code-role field the key is held as an integer; otherwise the new field takes that
  // field's type and kind settings.
  TFldRec* f = AddRecField(&FRec, key ? key->DataType() : ftInteger, QStringLiteral("RefKey"));
  if (key) CopyKindSettings(*key, *f);
  f->SetValue(Key);
  // Follows SetValue so that the starting key does not count as a change.
  FRec.SetModified(false);
  ERef->Required = Required;
  ERef->SetupForRef(&Ref, BtnOk->minimumWidth(), LRef, true, 4);
  SetModeAndRecord(actChange, &FRec);
  LayoutEditor();
}

Variant TFormRefSelect::Key() const { return FRec.FieldByName(QStringLiteral("RefKey"))->Value(); }

void TFormRefSelect::LayoutEditor() {
  if (!PTop) return;
  PTop->setMinimumHeight(RefDialogLayout::PlaceRows(PTop, {{LRef, ERef}}, BtnOk->width()));
}

void TFormRefSelect::FormShow() {
  TChildFormAvto::FormShow();
  LayoutEditor();
  // LayoutEditor has just set the panel's minimum height, which feeds the size hint; the height of
  // 10 from the constructor gives way to it here.
  resize(width(), sizeHint().height());
  ERef->setFocus();
}

// ---- index selection ----

TFormIndexSelect::TFormIndexSelect(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormIndexSelect"));
  WritesRecord = false;
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* rows = new QVBoxLayout(PTop);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(4);
  LIndex = new QLabel(PTop);
  LIndex->setObjectName(QStringLiteral("LIndex"));
  EIndex = new QComboBox(PTop);
  EIndex->setObjectName(QStringLiteral("EIndex"));
  EIndex->setEditable(false);
  LIndex->setBuddy(EIndex);
  rows->addWidget(LIndex);
  rows->addWidget(EIndex);
  AddControl(PTop);
  SetSubType(QStringLiteral("IndexSelect"));
  resize(400, 10);
}

void TFormIndexSelect::Setup(const QString& Caption, const QString& LabelText, const QStringList& Items, bool Modified,
                             int Index) {
  DesignCaption = CaptionOrBlank(Caption);
  setWindowTitle(DesignCaption);
  LIndex->setText(LabelText);
  EIndex->clear();
  EIndex->addItems(Items);
  // Qt makes the first item current when an empty box is filled, so "nothing chosen" needs an
  // explicit -1. With three items, 2 selects the last one, while 3 or -1 leaves the box without a
  // choice.
  EIndex->setCurrentIndex(Index >= 0 && Index < Items.size() ? Index : -1);
  SetModeAndRecord(actChange, nullptr);
  // No record is bound here to carry the modified state, so the caller's flag is set on the form
  // directly.
  SetModified(Modified);
}

int TFormIndexSelect::Index() const { return EIndex->currentIndex(); }

void TFormIndexSelect::FormShow() {
  TChildFormAvto::FormShow();
  resize(width(), sizeHint().height());
  EIndex->setFocus();
}

// ---- hooks ----

void InstallRefDialogHooks() {
  RefDialogHooks::RunSelectValue = [](TCustomRef& Ref, const QString& Caption, const QString& LabelText, bool Required,
                                      Variant& Key) {
    TFormRefSelect form;
    form.Setup(Ref, Caption, LabelText, Required, Key);
    if (form.ShowModal() != mrOk) return false;
    Key = form.Key();
    return true;
  };
  RefDialogHooks::RunSelectIndex = [](const QString& Caption, const QString& LabelText, const QStringList& Items,
                                      bool Modified, int& Index) {
    TFormIndexSelect form;
    form.Setup(Caption, LabelText, Items, Modified, Index);
    if (form.ShowModal() != mrOk) return false;
    Index = form.Index();
    return true;
  };
}
