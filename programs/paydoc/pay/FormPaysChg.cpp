/*
 * Builds a window of rows, each a check box with an editor for one payment field, for changing the
 * marked payments together. The helpers at the top make the rows, and the constructor assembles
 * them and hides those that do not apply. SetRecord then adapts the captions, the field bindings
 * and the visible rows to the record before the base class receives it. A ticked box on a visible
 * row makes its editors required in SetChecking for the source of finance, type, workplace and
 * both correspondents. CheckBeforeSave refuses when none of the boxes it looks at is ticked.
 */
#include "FormPaysChg.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BillKinds.h"
#include "Budget.h"
#include "CustomRef.h"
#include "Employee.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "TableRec.h"
#include "Workplace.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Makes one row and returns it, handing the check box back through Box. The fixed box width lines
// up the editors of all rows. The layout must remain a QHBoxLayout, because RefLookup and CorPair
// cast to it without a check.
QWidget* Panel(QWidget* Parent, const char* Name, TFldCheckBox*& Box, const char* BoxName, const char* Caption) {
  auto* p = new QWidget(Parent);
  p->setObjectName(QString::fromLatin1(Name));
  auto* h = new QHBoxLayout(p);
  h->setContentsMargins(4, 2, 4, 2);
  Box = new TFldCheckBox(p);
  Box->setObjectName(QString::fromLatin1(BoxName));
  Box->setText(QString::fromUtf8(Caption));
  Box->setFixedWidth(210);
  h->addWidget(Box);
  return p;
}

// Adds a reference lookup and a sunken label for the name of the chosen entry. The label's object
// name is derived from the lookup's: "ECodeType" gives "ECodeTypeName". The label takes the
// stretch, so the lookup keeps its width when the window grows.
TAmbFldRefLookup* RefLookup(QWidget* Panel, const char* Name, const char* Field, int SysNo, int Width) {
  auto* l = new TAmbFldRefLookup(Panel);
  l->setObjectName(QString::fromLatin1(Name));
  l->SetFieldName(QString::fromLatin1(Field));
  l->SetSysNo(SysNo);
  // The display field and the choice by shifr come from the reference itself; without a reference
  // object the lookup keeps its defaults for both.
  if (TCustomRef* ref = l->Ref()) {
    l->SetDisplayFieldName(ref->FieldName(RefRoleName));
    l->SetByShifr(ref->HasShifrField());
  }
  l->setFixedWidth(Width);
  auto* name = new QLabel(Panel);
  name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  l->SetDisplayControl(name);
  auto* h = static_cast<QHBoxLayout*>(Panel->layout());
  h->addWidget(l);
  h->addWidget(name, 1);
  return l;
}

// Builds the two linked editors of a correspondent, the kind and the code within it, but leaves
// them without fields. Bind does that separately because SetRecord has to bind the same editors
// again.
void CorPair(QWidget* Panel, const char* KindName, const char* CodeName, TAmbFldCorRef*& Kind, TAmbFldRefLookup*& Code) {
  Kind = new TAmbFldCorRef(Panel);
  Kind->setObjectName(QString::fromLatin1(KindName));
  Kind->SetRefNumbers({1, 2});
  Kind->setFixedWidth(150);
  Code = new TAmbFldRefLookup(Panel);
  Code->setObjectName(QString::fromLatin1(CodeName));
  Code->setFixedWidth(110);
  auto* name = new QLabel(Panel);
  // Replaces every capital E, and these names have just the first one: "ECodePay" gives
  // "NCodePay".
  name->setObjectName(QString::fromLatin1(CodeName).replace(QLatin1Char('E'), QLatin1Char('N')));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  Code->SetDisplayControl(name);
  auto* h = static_cast<QHBoxLayout*>(Panel->layout());
  h->addWidget(Kind);
  h->addWidget(Code);
  h->addWidget(name, 1);
}

// The code editor gets the kind's field as well, since a code means something only within the
// reference that the kind selects. The two field names must therefore belong to the same pair,
// such as SprPay with CodePay.
void Bind(TAmbFldCorRef* Kind, TAmbFldRefLookup* Code, const char* KindField, const char* CodeField) {
  Kind->SetFieldName(QString::fromLatin1(KindField));
  Code->SetFieldName(QString::fromLatin1(CodeField));
  Code->SetFieldNameRef(QString::fromLatin1(KindField));
}

}  // namespace

TFormPaysChg::TFormPaysChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Изменение отмеченных"));
  FixedCaptions = true;
  WritesRecord = false;
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("PBody"));
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);

  PSrcFin = Panel(body, "PSrcFin", CbSrcFin, "CbSrcFin", "Ист.финансирования");
  ESrcFin = new TFldComboBox(PSrcFin);
  ESrcFin->setObjectName(QStringLiteral("ESrcFin"));
  ESrcFin->SetFieldName(QStringLiteral("SrcFin"));
  ESrcFin->SetStyle(csDropDownList);
  ESrcFin->SetIsNumeric(true);
  PSrcFin->layout()->addWidget(ESrcFin);
  // This row has no name label to take up the spare width, so a stretch keeps the combo box at the
  // left.
  static_cast<QHBoxLayout*>(PSrcFin->layout())->addStretch(1);

  PCodeType = Panel(body, "PCodeType", CbCodeType, "CbCodeType", "Тип");
  ECodeType = RefLookup(PCodeType, "ECodeType", "CodeType", kPayKindRef, 110);
  pRegion = Panel(body, "pRegion", CbRegion, "CbRegion", "Район");
  eRgnCode = RefLookup(pRegion, "eRgnCode", "RgnCode", 0, 110);
  pPlace = Panel(body, "pPlace", CbPlace, "CbPlace", "Рабочее место");
  EPlace = RefLookup(pPlace, "EPlace", "Place", kWorkplaceRef, 110);
  PPay = Panel(body, "PPay", CbPay, "CbPay", "Корреспондент (финансовый)");
  CorPair(PPay, "ESprPay", "ECodePay", ESprPay, ECodePay);
  PDst = Panel(body, "PDst", CbDst, "CbDst", "Корреспондент (Грузовой)");
  CorPair(PDst, "ESprDst", "ECodeDst", ESprDst, ECodeDst);
  // Starting bindings, the same as SetRecord chooses for a record whose FlgDir is 0.
  Bind(ESprPay, ECodePay, "SprPay", "CodePay");
  Bind(ESprDst, ECodeDst, "SprDst", "CodeDst");
  pAccount = Panel(body, "pAccount", CbAccount, "CbAccount", "Расчетный счет");
  EAccount = new TFldComboBox(pAccount);
  EAccount->setObjectName(QStringLiteral("EAccount"));
  EAccount->SetFieldName(QStringLiteral("Account"));
  pAccount->layout()->addWidget(EAccount);
  PnCrucial = Panel(body, "PnCrucial", CbCrucial, "CbCrucial", "Ответственный");
  ECrucial = RefLookup(PnCrucial, "ECrucial", "Crucial", kEmployeeRef, 110);
  // The order of this list is the order of the rows on screen. Hidden rows are added too, as the
  // layout gives them no space.
  for (QWidget* p : {PSrcFin, PCodeType, pRegion, pPlace, PPay, PDst, pAccount, PnCrucial}) v->addWidget(p);
  v->addStretch(1);

  // The source of finance only where payments carry it.
  TBilCustomSection* bil = nullptr;
  // The section may fail to load. That counts as payments without a source of finance, so the
  // window still opens, just without that row.
  try {
    bil = BilSection();
  } catch (...) {
    bil = nullptr;
  }
  FSrcFin = bil && bil->HasPaySrcFin();
  if (FSrcFin) {
    QStringList lines;
    FillSrcFinList(lines);
    ESrcFin->SetChoiceList(lines);
  }
  PSrcFin->setVisible(FSrcFin);
  pAccount->setVisible(false);
  AddControl(body, 1);
  resize(640, 300);
  // Comes after the setVisible calls above, because the height depends on which rows are hidden.
  FitHeight();
}

// Sets the height to 70 plus the size hint of each row that is not hidden: three rows of 30 give
// 70 + 90 = 160. It has to run again whenever a row is shown or hidden.
void TFormPaysChg::FitHeight() {
  int h = 70;
  for (QWidget* p : {PSrcFin, PCodeType, pRegion, pPlace, PPay, PDst, pAccount, PnCrucial})
    if (!p->isHidden()) h += p->sizeHint().height();
  resize(width(), h);
}

void TFormPaysChg::GetCaptionText(QString& Text) { Text = QStringLiteral("Изменение отмеченных"); }

void TFormPaysChg::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

// Fits the rows to the record. A null record skips this and leaves captions, bindings and rows as
// they are.
void TFormPaysChg::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    pRegion->setVisible(false);
    // The row appears only for records that have the field, so its editor is not offered without a
    // place to store the value.
    const bool crucial = Rec->FindField(QStringLiteral("Crucial")) != nullptr;
    PnCrucial->setVisible(crucial);
    const TFldRec* dir = Rec->FindField(QStringLiteral("FlgDir"));
    // A missing, null or zero FlgDir selects the payer and consignee fields, and another value the
    // recipient and shipper fields. Both branches set both captions and bindings in full, so
    // nothing remains from a record of the other direction.
    if (!dir || dir->IsNull() || dir->GetAsInteger() == 0) {
      CbPay->setText(QStringLiteral("Плательщик"));
      Bind(ESprPay, ECodePay, "SprPay", "CodePay");
      CbDst->setText(QStringLiteral("Грузополучатель"));
      Bind(ESprDst, ECodeDst, "SprDst", "CodeDst");
    } else {
      CbPay->setText(QStringLiteral("Получатель"));
      Bind(ESprPay, ECodePay, "SprRec", "CodeRec");
      CbDst->setText(QStringLiteral("Грузоотправитель"));
      Bind(ESprDst, ECodeDst, "SprSrc", "CodeSrc");
    }
    FitHeight();
  }
  // Called last, so the base class gets the record when the editors already carry their final
  // field names.
  TChildFormAvto::SetRecord(Rec);
}

void TFormPaysChg::ApplyModeToControls() {
  // The base class goes first, so the caption set below stays on the button whatever the mode put
  // there.
  TChildFormAvto::ApplyModeToControls();
  QString ok;
  GetOkCaption(ok);
  BtnOk->setText(ok);
}

void TFormPaysChg::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // An editor is required while checking is active, its box is ticked and its row is not hidden.
  // With CbPay ticked, SetChecking(true) requires both the kind and the code of that
  // correspondent, and SetChecking(false) lifts every requirement set here.
  const auto need = [Active](TFldCheckBox* Box, QWidget* Panel) { return Active && Box->isChecked() && !Panel->isHidden(); };
  ESrcFin->Required = need(CbSrcFin, PSrcFin) && FSrcFin;
  ECodeType->Required = need(CbCodeType, PCodeType);
  EPlace->Required = need(CbPlace, pPlace);
  ESprPay->Required = ECodePay->Required = need(CbPay, PPay);
  ESprDst->Required = ECodeDst->Required = need(CbDst, PDst);
}

bool TFormPaysChg::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // The source of finance counts only when its row is shown. The other four need no such test,
  // since no code here hides their rows.
  const bool any = CbCodeType->isChecked() || (CbSrcFin->isChecked() && !PSrcFin->isHidden()) || CbPlace->isChecked() ||
                   CbPay->isChecked() || CbDst->isChecked();
  if (!any) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return true;
}
