/*
 * Asks for one recipient and one consignor and writes them to a whole set of bills.
 * SetBillRecipients fills an in-memory record with defaults, lets the form edit it, and on OK
 * updates all the bills with one statement. The form itself never touches the bill table.
 */
#include "FormSetCargo.h"

#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BilSides.h"
#include "BilUtils.h"
#include "FldRec.h"
#include "Firm.h"
#include "TableRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <optional>
#include <vector>

namespace {

// Label, Ref and Code are handed back through the references. The fourth cell is a label tied to
// the code lookup as its display control; its object name is derived from the lookup's, so "EMO"
// gives "EMOName".
void MakeSide(QWidget* Parent, QGridLayout* Grid, int Row, const char* LabelName, const QString& Caption, const char* RefName,
              const char* CodeName, QLabel*& Label, TAmbFldCorRef*& Ref, TAmbFldRefLookup*& Code) {
  Label = new QLabel(Caption, Parent);
  Label->setObjectName(QString::fromLatin1(LabelName));
  Ref = new TAmbFldCorRef(Parent);
  Ref->setObjectName(QString::fromLatin1(RefName));
  Ref->SetRefNumbers({1, 2});
  Ref->setFixedWidth(150);
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QString::fromLatin1(CodeName));
  Code->setFixedWidth(100);
  auto* name = new QLabel(Parent);
  name->setObjectName(QString::fromLatin1(CodeName) + QStringLiteral("Name"));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  name->setMinimumWidth(200);
  Code->SetDisplayControl(name);
  Grid->addWidget(Label, Row, 0);
  Grid->addWidget(Ref, Row, 1);
  Grid->addWidget(Code, Row, 2);
  Grid->addWidget(name, Row, 3);
}

// The code lookup is told the reference field too, because a code identifies a firm only together
// with the reference it comes from.
void Bind(TAmbFldCorRef* Ref, TAmbFldRefLookup* Code, void (*SprField)(int, bool, QString&), void (*CodeField)(int, bool, QString&)) {
  QString spr, code;
  SprField(0, false, spr);
  CodeField(0, false, code);
  Ref->SetFieldName(spr);
  Code->SetFieldName(code);
  Code->SetFieldNameRef(spr);
}

// A cleared field becomes a null Variant, so the update stores NULL and not 0. Name has to be a
// field the record declares.
Variant ValueOf(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FieldByName(QString::fromLatin1(Name));
  return f->IsNull() ? Variant() : Variant(f->GetAsInteger());
}

}  // namespace

TFormSetCargo::TFormSetCargo(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSetCargo"));
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Установить получателей");
  setWindowTitle(DesignCaption);
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("PTop"));
  auto* grid = new QGridLayout(body);
  // The lookups end where the OK button begins.
  grid->setContentsMargins(4, 4, 4 + 4 + BtnCancel->minimumWidth() + 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setColumnStretch(3, 1);
  MakeSide(body, grid, 0, "LMO", QStringLiteral("Получатель"), "RMO", "EMO", LMO, RMO, EMO);
  MakeSide(body, grid, 1, "LAO", QStringLiteral("Грузоотправитель"), "RAO", "EAO", LAO, RAO, EAO);
  AddControl(body);
  resize(620, 120);
}

// Field names are set before the base class receives the record, so that the controls are already
// bound when it does. A null record skips the binding and is still passed on.
void TFormSetCargo::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    Bind(RMO, EMO, PayRecSprField, PayRecCodeField);
    Bind(RAO, EAO, DstSrcSprField, DstSrcCodeField);
  }
  TChildFormAvto::SetRecord(Rec);
}

// Only the recipient pair becomes required; the consignor may be left empty.
void TFormSetCargo::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  RMO->Required = Active;
  EMO->Required = Active;
}

void DeclareSetCargoFields(TTableRec& Rec) {
  Rec.SetRecName(QStringLiteral("SetCargo"));
  Rec.DeclareFields({"SprRec INTEGER", "CodeRec INTEGER", "SprSrc INTEGER", "CodeSrc INTEGER"});
}

bool SetBillRecipients(const QString& Keys) {
  const std::optional<std::vector<int>> keys = ParseBillKeys(Keys);
  // Unreadable or empty keys end the call before any dialog appears.
  if (!keys || keys->empty()) return false;
  TTableRec rec;
  DeclareSetCargoFields(rec);
  const int firm = CurrentFirmCode();
  rec.FieldByName(QStringLiteral("SprRec"))->SetAsInteger(1);
  rec.FieldByName(QStringLiteral("SprSrc"))->SetAsInteger(1);
  rec.FieldByName(QStringLiteral("CodeSrc"))->SetAsInteger(firm);
  rec.FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(AgrSets().CodeRec != 0 ? AgrSets().CodeRec : firm);
  // The defaults should not count as changes made by the user.
  rec.SetModified(false);
  {
    // The inner scope destroys the form before the record it edits is read for the update.
    TFormSetCargo form;
    form.SetModeAndRecord(actChange, &rec);
    if (form.ShowModal() != mrOk) return false;
  }
  QStringList list;
  for (const int key : *keys) list << QString::number(key);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(true);
  q.SQL().SetText(QStringLiteral("UPDATE bill SET SprRec=:SprRec,SprSrc=:SprSrc,CodeSrc=:CodeSrc,CodeRec=:CodeRec"
                                 " WHERE keybill=ANY(CAST(:Keys AS INTEGER[]))"));
  for (const char* name : {"SprRec", "SprSrc", "CodeSrc", "CodeRec"}) q.SetParamValue(QString::fromLatin1(name), ValueOf(rec, name));
  // Keys 4, 7 and 9 become the array text {4,7,9}. A single statement covers them all, so a
  // failure leaves no bill half of the set was changed for.
  q.SetParamValue(QStringLiteral("Keys"), Variant(QLatin1Char('{') + list.join(QLatin1Char(',')) + QLatin1Char('}')));
  const bool done = TryRunQuery(&q, false);
  q.Close();
  return done;
}
