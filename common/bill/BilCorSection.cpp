/*
 * Registers the section under "Bill" during static initialisation, declares its two integer fields
 * on a record named AmbIniFile and lets a modal form edit them. The accessors reach those fields
 * by name, so the constructor has to declare them first. BilCorSection finds the section through
 * the current workstation.
 */
#include "BilCorSection.h"

#include "AmbError.h"
#include "FormBilCor.h"
#include "TableRec.h"

namespace {

const bool GRegistered = [] {
  RegisterArmSection(ArmSectionClass<TBilCorSection>(), QStringLiteral("Bill"),
                     QStringLiteral("Настройка \"неопределенных\" корреспондентов"));
  return true;
}();

}  // namespace

TBilCorSection::TBilCorSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AmbIniFile"));
  DeclareFields();
}

void TBilCorSection::DeclareFields() { Record()->DeclareFields({"FirmCode INT", "FlatCode INT"}); }

int TBilCorSection::FirmCode() const { return FieldByName(QStringLiteral("FirmCode"))->GetAsInteger(); }
int TBilCorSection::FlatCode() const { return FieldByName(QStringLiteral("FlatCode"))->GetAsInteger(); }
void TBilCorSection::SetFirmCode(int Code) { FieldByName(QStringLiteral("FirmCode"))->SetAsInteger(Code); }
void TBilCorSection::SetFlatCode(int Code) { FieldByName(QStringLiteral("FlatCode"))->SetAsInteger(Code); }

bool TBilCorSection::EditSettings() {
  TFormBilCor form;
  form.Setup(this);
  return form.ShowModal() == mrOk;
}

TBilCorSection* BilCorSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  // The name must match the one registered above; "Bil", with one l, is the different section that
  // BilSection looks up.
  auto* s = dynamic_cast<TBilCorSection*>(arm->SectionByName(QStringLiteral("Bill")));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}
