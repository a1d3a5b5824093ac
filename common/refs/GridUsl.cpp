#include "GridUsl.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "CustomRef.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "TableRec.h"
#include "UserRef.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr int kEmployeeRef = 3;

// The user table has EmpCode and the employee table exists; asked once per run.
bool UsersHaveEmployees(const TFldsRec* Rec) {
  if (!Rec || !Rec->FindField(QStringLiteral("EmpCode"))) return false;
  static int known = -1;
  if (known < 0) {
    std::vector<bool> found(1);
    TablesExists({QStringLiteral("Employee")}, found);
    known = found.at(0) ? 1 : 0;
  }
  return known == 1;
}
}  // namespace

TGridUsl::TGridUsl(QWidget* Parent) : TGridSpr(Parent) {}

void TGridUsl::ApplyRefRights() {
  TActionSet rights;
  Ref()->GetRights(rights);
  for (int action : {actAdd, actChange, actDelete, actCopy}) rights.reset(action);
  SetRights(rights);
}

TFormUsl::TFormUsl(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Пользователь");
  EDel = new TFldCheckBox(PMain);
  EDel->setObjectName(QStringLiteral("EDel"));
  EDel->setText(QStringLiteral("Скрыть"));
  EDel->SetFieldName(QStringLiteral("Del"));
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(EDel);
  EEmpCode = AddRefFormLookup(this, QStringLiteral("Сотрудник"), QStringLiteral("EEmpCode"), QStringLiteral("EmpCode"),
                              &LEmpCode);
}

TFormUsl::~TFormUsl() { EEmpCode->SetRef(nullptr); }

void TFormUsl::BindRefFields() {
  TFormRef::BindRefFields();
  // The name editor shows the login, which only the server's roles decide.
  eName->SetFieldName(QStringLiteral("UsrName"));
  eName->setReadOnly(true);
}

void TFormUsl::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  if (!Ref) return;
  const bool employees = UsersHaveEmployees(GetRecord());
  TCustomRef* emp = employees ? FOwnRefs.Find(kEmployeeRef) : nullptr;
  RefFormLine(EEmpCode)->setVisible(emp != nullptr);
  if (emp) BindRefFormLookup(EEmpCode, emp);
}

bool TFormUsl::ValidateRecord() {
  if (!TFormRef::ValidateRecord()) return false;
  if (!ModeIn(Mode, {actAdd, actChange, actCopy}) || !GetRecord()) return true;
  const TFldRec* login = GetRecord()->FindField(QStringLiteral("UsrName"));
  const TFldRec* code = GetRecord()->FindField(QStringLiteral("UsrCode"));
  if (!login || !UserLoginUsed(login->GetAsString(), code && !code->IsNull() ? code->GetAsInteger() : 0)) return true;
  ShowMessage(lName->text() + QStringLiteral(" уже есть!"));
  return false;
}

bool TFormUsl::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // A user is deleted for good, with his rights, not marked.
  if (SaveMode == actDelete) return TChildFormAvto::SaveRecord(SaveMode, Rec);
  return TFormRef::SaveRecord(SaveMode, Rec);
}
