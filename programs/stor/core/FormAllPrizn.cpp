/*
 * Asks for two object keys, source and destination, in a small modal form that edits its own
 * two-field record. ChooseAllAssets hands over the document type before showing the form, because
 * FormShow decides from it which side is open and which must be filled. After OK the keys are read
 * back from the record through SrcKey and DstKey while the form still exists.
 */
#include "FormAllPrizn.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "OfcRef.h"
#include "StorDefAP.h"
#include "StorDocDef.h"
#include "StorDef.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Sides of an attribute definition.
constexpr int kDstSide = 0;
// The numbers go straight into Filled and Required of the definition, so they must keep its
// numbering of the sides.
constexpr int kSrcSide = 1;

}  // namespace

TFormAllPrizn::TFormAllPrizn(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAllPrizn"));
  DesignCaption = QStringLiteral("Основные ср-ва для всех позиций");
  setWindowTitle(DesignCaption);
  FixedCaptions = true;
  WritesRecord = false;
  NoModeCheck = true;
  FRec.SetRecName(QStringLiteral("AllPrizn"));
  // The lookups bind to these two names, and SrcKey and DstKey read them.
  FRec.DeclareFields({"OFSrc INT", "OFDst INT"});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  LCaption = new QLabel(DesignCaption, PMain);
  LCaption->setObjectName(QStringLiteral("LCaption"));
  v->addWidget(LCaption);
  auto* sides = new QHBoxLayout;
  v->addLayout(sides);
  auto side = [&](const char* PanelName, const QString& Caption, const char* Name, const char* Field, QWidget*& Panel) {
    Panel = new QWidget(PMain);
    Panel->setObjectName(QString::fromLatin1(PanelName));
    auto* h = new QHBoxLayout(Panel);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(Caption, Panel);
    auto* lookup = new TAmbFldRefLookup(Panel);
    lookup->setObjectName(QString::fromLatin1(Name));
    lookup->SetFieldName(QString::fromLatin1(Field));
    lookup->SetLabelControl(label);
    lookup->setFixedWidth(90);
    auto* name = new TAmbLabel(Panel);
    name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(BtnOk->sizeHint().width());
    lookup->SetDisplayControl(name);
    if (TCustomRef* ref = OfcRef()) lookup->SetupForRef(ref, 90, label, true, 4);
    h->addWidget(label);
    h->addWidget(lookup);
    h->addWidget(name, 1);
    // Each side takes half of the width.
    sides->addWidget(Panel, 1);
    return lookup;
  };
  EOFSrc = side("PSrc", QStringLiteral("Источник"), "EOFSrc", "OFSrc", PSrc);
  EOFDst = side("PDst", QStringLiteral("Приемник"), "EOFDst", "OFDst", PDst);
  AddControl(PMain, 1);
  BtnOk->setText(QStringLiteral("Проставить"));
  BtnCancel->setText(QStringLiteral("Отказ"));
  resize(720, 10);
}

TFormAllPrizn::~TFormAllPrizn() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  // Deleting a child takes it off its Qt parent's list, so the base class does not free it twice.
  // The panels and lookups went with it.
  PMain = nullptr;
}

void TFormAllPrizn::SetDocType(const TStorDocType* DocType) { FDocType = DocType; }

void TFormAllPrizn::FormShow() {
  TChildFormAvto::FormShow();
  // With no document type, or one without attributes, def is null and both sides end up disabled.
  const TStorApDef* def = FDocType && FDocType->ApDefCount() > 0 ? FDocType->ApDef(0) : nullptr;
  auto apply = [def](TAmbFldRefLookup* Lookup, int Side) {
    Lookup->setEnabled(def && def->Filled(Side));
    // A side that is not filled is never required, whatever Required says, so a disabled editor is
    // not marked as mandatory.
    Lookup->Required = def && def->Filled(Side) && def->Required(Side);
  };
  apply(EOFSrc, kSrcSide);
  apply(EOFDst, kDstSide);
}

// A disabled side gives 0 whatever its field holds.
int TFormAllPrizn::SrcKey() { return EOFSrc->isEnabled() ? FRec.FieldByName(QStringLiteral("OFSrc"))->GetAsInteger() : 0; }

int TFormAllPrizn::DstKey() { return EOFDst->isEnabled() ? FRec.FieldByName(QStringLiteral("OFDst"))->GetAsInteger() : 0; }

bool ChooseAllAssets(const TStorDocType* DocType, int& Src, int& Dst) {
  // Cleared first, so that a cancelled window does not leave the caller's old keys in place.
  Src = 0;
  Dst = 0;
  TFormAllPrizn form;
  form.SetDocType(DocType);
  form.SetModeAndRecord(actChange, form.GetRecord());
  if (form.ShowModal() != mrOk) return false;
  Src = form.SrcKey();
  Dst = form.DstKey();
  return true;
}
