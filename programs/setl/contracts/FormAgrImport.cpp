/*
 * Shows the values of a contract file beside the rows of this database they match, and writes the
 * contract when the clerk presses OK. LoadFile parses the file into FData, fills the read-only
 * boxes from it and looks up a code for each name it can match; FindOwner then picks the
 * individual, and ShowOwnerContracts lists what that person already has. The clerk may correct the
 * look-ups or add the person, and their keys, not the texts on display, are what BtnOkClick hands
 * to ImportAgreementData together with FData. LoadFile must succeed before the window is shown,
 * because adding a person and saving both read FData, and the file name kept for deletion is set
 * there too.
 */
#include "FormAgrImport.h"

#include "AgrFileImport.h"
#include "AgrStates.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DialogButtons.h"
#include "Firm.h"
#include "Flat.h"
#include "GuardParams.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QFile>
#include <memory>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kTownRef = 108;
constexpr int kDistrictRef = 109;
constexpr int kStreetRef = 103;
constexpr int kAgrTypeRefNo = 506;

// A box that only displays: the clerk corrects a contract through the look-ups, never by typing
// over what came from the file.
QLineEdit* Shown(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  return e;
}

// Builds a look-up with its name display in one row, sets E to it and returns the row for the form
// layout. The display is found by its object name, the look-up's name plus "Name": for "ETwnCode"
// that is "ETwnCodeName". It takes the spare width; if no such child exists, the row holds the
// code alone.
QWidget* Lookup(QWidget* Parent, TAmbFldRefLookup*& E, const char* Name, int Number) {
  auto* w = new QWidget(Parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  E = NewFldRefLookup(w, QLatin1String(Name), QString(), 70, 220);
  E->SetSysNo(Number);
  l->addWidget(E);
  if (auto* name = w->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) l->addWidget(name, 1);
  return w;
}

// Null and empty become 0, but a stored -1 comes back as -1. Callers therefore meet two "nothing
// chosen" values and must test for > 0, as ShowOwnerContracts does, or clamp.
int KeyOf(TAmbFldRefLookup* E) {
  const Variant v = E->GetKeyValue();
  return v.IsNull() || v.IsEmpty() ? 0 : v.ToInt();
}

// The code of the row of Sql's one text column equal to Name, -1 when none.
int CodeByName(const QString& Sql, const QString& Name) {
  // A blank name is answered without a query, so it can't match rows whose own name is blank.
  if (Name.trimmed().isEmpty()) return -1;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Sql has to end in "=", since the quoted name is appended straight after it. With several rows
  // of the same name the lowest code wins, which keeps the result the same from one run to the
  // next.
  RunQueryLines(&q, true, {Sql + SqlStrLiteral(Name.trimmed()) + QStringLiteral(" ORDER BY 1 LIMIT 1")});
  const int code = q.IsEmpty() ? -1 : q.Fields(0)->AsInteger();
  q.Close();
  return code;
}

}  // namespace

TFormAgrImport::TFormAgrImport(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormAgrImport"));
  setWindowTitle(QStringLiteral("Импорт договора"));
  auto* v = new QVBoxLayout(this);
  auto* came = new QGroupBox(QStringLiteral("Пришли данные"), this);
  auto* cf = new QGridLayout(came);
  // Col counts caption-and-box pairs, not grid columns: Col 2 puts the caption in grid column 4
  // and the box in column 5. E is taken by reference, so the call itself sets the member pointer.
  const auto field = [&](int Row, int Col, const char* Caption, QLineEdit*& E, const char* Name) {
    E = Shown(came, Name);
    cf->addWidget(new QLabel(QString::fromUtf8(Caption), came), Row, Col * 2);
    cf->addWidget(E, Row, Col * 2 + 1);
  };
  field(0, 0, "Номер ", EAgrNum, "EAgrNum");
  field(0, 1, "от", EBegDate, "EBegDate");
  field(0, 2, "Тип договора", ETypeName, "ETypeName");
  field(1, 0, "ФИО", EFio, "EFio");
  field(1, 1, "Шифр", ENumCnt, "ENumCnt");
  field(1, 2, "Лиц.счет", EAccount, "EAccount");
  field(2, 0, "Адрес", EAddress, "EAddress");
  field(2, 1, "Паспорт", EPassport, "EPassport");
  field(2, 2, "Телефон", EPhone, "EPhone");
  field(3, 0, "Город", ETwnName, "ETwnName");
  field(3, 1, "Район", ERgnName, "ERgnName");
  field(3, 2, "Улица", EStrName, "EStrName");
  field(4, 0, "Дом", EBldNum, "EBldNum");
  field(4, 1, "Кв.", EAprNum, "EAprNum");
  field(4, 2, "Эт.", EFlrNum, "EFlrNum");
  field(5, 0, "Подъезд", EEntNum, "EEntNum");
  field(5, 1, "Собственник", ECorName, "ECorName");
  v->addWidget(came);
  auto* check = new QLabel(QStringLiteral("Проверьте данные по договору"), this);
  check->setObjectName(QStringLiteral("LCheck"));
  v->addWidget(check);

  auto* found = new QGroupBox(QStringLiteral("Нашли в нашей базе"), this);
  auto* ff = new QFormLayout(found);
  ff->addRow(QStringLiteral("Собственник"), Lookup(found, eCorCode, "eCorCode", kFlatRef));
  EOwnAddress = Shown(found, "EOwnAddress");
  EOwnPassport = Shown(found, "EOwnPassport");
  EOwnPhone = Shown(found, "EOwnPhone");
  EOwnAccount = Shown(found, "EOwnAccount");
  ff->addRow(QStringLiteral("Адрес"), EOwnAddress);
  ff->addRow(QStringLiteral("Паспорт"), EOwnPassport);
  ff->addRow(QStringLiteral("Телефон"), EOwnPhone);
  ff->addRow(QStringLiteral("Лиц.счет"), EOwnAccount);
  ff->addRow(QStringLiteral("Город"), Lookup(found, ETwnCode, "ETwnCode", kTownRef));
  ff->addRow(QStringLiteral("Район"), Lookup(found, ERgnCode, "ERgnCode", kDistrictRef));
  ff->addRow(QStringLiteral("Улица"), Lookup(found, EStrCode, "EStrCode", kStreetRef));
  ff->addRow(QStringLiteral("Тип договора"), Lookup(found, ETypeCode, "ETypeCode", kAgrTypeRefNo));
  ff->addRow(QStringLiteral("Отдел охраны"), Lookup(found, ERecCode, "ERecCode", kFirmRef));
  LMessage = new QLabel(found);
  LMessage->setObjectName(QStringLiteral("LMessage"));
  LMessage->setAutoFillBackground(true);
  ff->addRow(LMessage);
  LAgreements = new QLabel(found);
  LAgreements->setObjectName(QStringLiteral("LAgreements"));
  LAgreements->setAutoFillBackground(true);
  ff->addRow(LAgreements);
  GridAgr = new QTableWidget(0, 4, found);
  GridAgr->setObjectName(QStringLiteral("GridAgr"));
  GridAgr->setHorizontalHeaderLabels({QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Состояние"), QStringLiteral("Тип")});
  GridAgr->horizontalHeader()->setStretchLastSection(true);
  GridAgr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridAgr->setMaximumHeight(110);
  // Hidden until ShowOwnerContracts has rows to put in it.
  GridAgr->hide();
  ff->addRow(GridAgr);
  BtnAddFlat = new QPushButton(QStringLiteral("Добавить человека в справочник "), found);
  BtnAddFlat->setObjectName(QStringLiteral("BtnAddFlat"));
  ff->addRow(BtnAddFlat);
  v->addWidget(found, 1);
  AddOkCancelRow(this, v, QStringLiteral("Сохранить"), QStringLiteral("Отказ"), BtnOk, BtnCancel);
  connect(BtnAddFlat, &QPushButton::clicked, this, [this] { BtnAddFlatClick(); });
  // When the owner look-up reports a new record, the details beside it and the contract list have
  // to follow, or they would still describe the previous person.
  eCorCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eCorCodeUpdateRecord(); };
  resize(820, 640);
}

// Nothing on the window changes until the file has been opened and parsed: both failures show a
// message and return false before FFileName or a box is touched. After that the boxes are filled
// first, then the look-ups, then the owner.
bool TFormAgrImport::LoadFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(QStringLiteral("Не удалось прочитать файл ") + FileName);
    return false;
  }
  try {
    // The parser reports bad content by throwing. FData is assigned only when it returns, so a
    // failed parse leaves the earlier contents in place.
    FData = ParseAgreementFile(f.readAll());
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
    return false;
  }
  FFileName = FileName;
  const auto val = [this](const char* Name) { return FData.Values.value(QLatin1String(Name)).trimmed(); };
  EAgrNum->setText(val("AgrNum"));
  EBegDate->setText(val("BegDate"));
  EFio->setText(val("FIO"));
  EAddress->setText(val("address"));
  EPassport->setText(val("passport"));
  EPhone->setText(val("Phone"));
  ENumCnt->setText(val("numcnt"));
  EAccount->setText(val("Account"));
  ETwnName->setText(val("TwnName"));
  ERgnName->setText(val("RgnName"));
  EStrName->setText(val("StrName"));
  EBldNum->setText(val("BldNum"));
  EAprNum->setText(val("AprNum"));
  EFlrNum->setText(val("FlrNum"));
  EEntNum->setText(val("EntNum"));
  ECorName->setText(val("CorName"));
  ETypeName->setText(val("TypeName"));
  // Only types whose Agr_id is null or 0 are considered. A name without a match puts -1 in the
  // look-up, and BtnOkClick later turns that into 0 for the type.
  ETypeCode->SetKeyValue(Variant(std::int64_t(
      CodeByName(QStringLiteral("SELECT KeyAgrType FROM AgrType WHERE COALESCE(Agr_id,0)=0 AND trim(Name)="), val("TypeName")))));
  ERgnCode->SetKeyValue(Variant(std::int64_t(CodeByName(QStringLiteral("SELECT code FROM reference WHERE type='109' AND trim(name)="), val("RgnName")))));
  EStrCode->SetKeyValue(Variant(std::int64_t(CodeByName(QStringLiteral("SELECT code FROM reference WHERE type='103' AND trim(name)="), val("StrName")))));
  // The town is always the workstation's own.
  ETwnCode->SetKeyValue(Variant(std::int64_t(AgrDefaultTownCode())));
  // The department isn't matched against the file: the current firm is offered, and the clerk can
  // change it.
  ERecCode->SetKeyValue(Variant(std::int64_t(CurrentFirmCode())));
  // The owner is searched by CorName, while BtnAddFlatClick creates a person from FIO; the two are
  // separate values of the file.
  FindOwner(val("CorName"), true);
  if (FData.HasPrivileges) {
    LMessage->setText(QStringLiteral("У человека есть льготы!!!"));
    LMessage->setStyleSheet(QStringLiteral("background-color: aqua"));
  }
  return true;
}

// Clears the four detail boxes along with setting the key, so a caller must fill them after this
// call. Code -1 stands for no owner found.
void TFormAgrImport::SetOwner(int Code) {
  eCorCode->SetKeyValue(Variant(std::int64_t(Code)));
  for (QLineEdit* e : {EOwnAddress, EOwnPassport, EOwnPhone, EOwnAccount}) e->clear();
}

// Takes the first match by keycnt when several people share the name, and always ends by listing
// the contracts of whoever was set, which empties the list when nobody was. Reading switches on
// the warning about namesakes.
void TFormAgrImport::FindOwner(const QString& Fio, bool Reading) {
  // The Account column may be absent from Flat. Selecting NULL in its place keeps the query valid
  // and the column positions fixed, so the count stays at index 5 either way.
  const bool account = ColumnExists(CurrentDatabaseName(), QStringLiteral("Flat"), QStringLiteral("Account"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT keycnt, Address, Passport, Phone, ") + (account ? QStringLiteral("Account") : QStringLiteral("NULL")) +
                 QStringLiteral(", count(*) OVER () FROM Flat WHERE FIO=") + SqlStrLiteral(Fio.trimmed()) +
                 QStringLiteral(" AND COALESCE(Del,0)=0 ORDER BY keycnt")});
  if (q.IsEmpty()) {
    SetOwner(-1);
  } else {
    SetOwner(q.Fields(0)->AsInteger());
    EOwnAddress->setText(q.Fields(1)->AsString().trimmed());
    EOwnPassport->setText(q.Fields(2)->AsString().trimmed());
    EOwnPhone->setText(q.Fields(3)->AsString().trimmed());
    EOwnAccount->setText(q.Fields(4)->AsString().trimmed());
    // The window count repeats the total on every row, so the first row is enough: with three
    // people of that name Fields(5) is 3, the lowest keycnt is shown and the message says 3.
    if (Reading && q.Fields(5)->AsInteger() > 1) {
      LMessage->setText(QStringLiteral("Внимание! Найдено ") + QString::number(q.Fields(5)->AsInteger()) +
                        QStringLiteral(" людей с такой фамилией!"));
      LMessage->setStyleSheet(QStringLiteral("color: red"));
    }
  }
  q.Close();
  ShowOwnerContracts();
}

void TFormAgrImport::ShowOwnerContracts() {
  // Zero and -1 both mean no owner; the query is then skipped and the emptied grid is hidden
  // below.
  const int owner = KeyOf(eCorCode);
  GridAgr->setRowCount(0);
  if (owner > 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // An owner is a pair of reference and key, so CorCode counts only together with CorSpr=2. The
    // outer join keeps contracts whose type has no row in AgrType; their type cell stays blank.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT h.AgrNum, h.BegDate, h.CurStat, left(t.Name,20) FROM AgrHdr h LEFT OUTER JOIN AgrType t"
                                  " ON t.KeyAgrType=h.TypeCode WHERE h.CorSpr=2 AND h.CorCode=") +
                   SqlIntLiteral(owner) + QStringLiteral(" ORDER BY h.AgrKey")});
    for (q.First(); !q.Eof(); q.Next()) {
      const int row = GridAgr->rowCount();
      GridAgr->insertRow(row);
      GridAgr->setItem(row, 0, new QTableWidgetItem(q.Fields(0)->AsString().trimmed()));
      GridAgr->setItem(row, 1, new QTableWidgetItem(q.Fields(1)->IsNull() ? QString() : q.Fields(1)->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"))));
      GridAgr->setItem(row, 2, new QTableWidgetItem(ContractStateText(q.Fields(2)->AsInteger())));
      GridAgr->setItem(row, 3, new QTableWidgetItem(q.Fields(3)->AsString().trimmed()));
    }
    q.Close();
  }
  // The grid's own row count drives the grid, the text and its colour, so all three are also reset
  // when the next owner has no contracts.
  const bool any = GridAgr->rowCount() > 0;
  GridAgr->setVisible(any);
  LAgreements->setText(any ? QStringLiteral("У человека уже есть договоры!") : QString());
  LAgreements->setStyleSheet(any ? QStringLiteral("background-color: aqua") : QString());
}

void TFormAgrImport::eCorCodeUpdateRecord() {
  for (QLineEdit* e : {EOwnAddress, EOwnPassport, EOwnPhone, EOwnAccount}) e->clear();
  ShowOwnerContracts();
}

// Adds the person named in the file to the individuals and makes them the chosen owner. The row is
// inserted at once, independently of the contract: cancelling the window afterwards doesn't remove
// it.
void TFormAgrImport::BtnAddFlatClick() {
  const auto val = [this](const char* Name) { return FData.Values.value(QLatin1String(Name)).trimmed(); };
  const QString fio = val("FIO");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Counted afresh in the database and not taken from FindOwner, which searched by another value
  // of the file and may have run before other rows were added.
  RunQueryLines(&q, true, {QStringLiteral("SELECT count(*) FROM Flat WHERE FIO=") + SqlStrLiteral(fio) + QStringLiteral(" AND COALESCE(Del,0)=0")});
  const int found = q.Fields(0)->AsInteger();
  q.Close();
  if (found > 0) {
    LMessage->setText(QStringLiteral("Внимание! Найдено ") + QString::number(found) + QStringLiteral(" людей с такой фамилией!"));
    LMessage->setStyleSheet(QStringLiteral("background-color: aqua"));
    if (!AskYesNo(QStringLiteral("Уже есть человек с таким ФИО, будете добавлять"), QStringLiteral("Добавление физического лица"), true)) return;
  }
  // The individuals' own record: its key is drawn the way the reference draws it.
  TFlaTRefClass* ref = FlatRef();
  // Without the reference there is no record to fill, and the method ends with no message.
  std::unique_ptr<TTableRec> rec = ref ? ref->CreateRecord() : nullptr;
  if (!rec) return;
  rec->ClearValues();
  // The names serve both as keys of the file's values and as field names of the record. FindField
  // lets a field the table lacks be passed over.
  for (const char* f : {"numcnt", "family", "name", "patronymic", "address", "passport", "Phone", "FIO"})
    if (TFldRec* field = rec->FindField(QLatin1String(f))) field->SetAsString(val(f));
  // Only a non-zero number is stored: "0012" gives 12, while an empty text or "A12" converts to 0
  // and leaves the field cleared.
  if (TFldRec* field = rec->FindField(QStringLiteral("Account")); field && val("Account").toLongLong() != 0)
    field->SetAsInteger(val("Account").toInt());
  if (TFldRec* field = rec->FindField(QStringLiteral("Path"))) field->SetAsString(QStringLiteral("\\"));
  rec->InsertRaising();
  // Read after the insert, once the record carries its key. SetOwner has to come before the texts
  // below, because it clears those boxes.
  const int key = rec->FieldByName(QStringLiteral("keycnt"))->GetAsInteger();
  SetOwner(key);
  EOwnAddress->setText(val("address"));
  EOwnPassport->setText(val("passport"));
  EOwnPhone->setText(val("Phone"));
  ShowOwnerContracts();
}

// The save happens while the window is closing, so a failed write can still veto it and leave the
// clerk's choices on screen. Closing with any other result writes nothing.
void TFormAgrImport::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (CanClose && ModalResult() == mrOk) CanClose = BtnOkClick();
}

bool TFormAgrImport::BtnOkClick() {
  TAgrImportCodes codes;
  codes.CorCode = KeyOf(eCorCode);
  codes.RecCode = KeyOf(ERecCode);
  // A type that wasn't matched arrives as -1 and is passed on as 0. The other codes go through as
  // KeyOf gives them, so -1 can reach the import there.
  codes.TypeCode = std::max(KeyOf(ETypeCode), 0);
  codes.TwnCode = KeyOf(ETwnCode);
  codes.RgnCode = KeyOf(ERgnCode);
  codes.StrCode = KeyOf(EStrCode);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QString warning;
  try {
    // A failure resets FKey to -1, so ResultKey never reports a contract that wasn't written. A
    // warning, by contrast, comes with a successful write and is shown without stopping the close.
    FKey = ImportAgreementData(&q, FData, codes, warning);
  } catch (const std::exception& e) {
    FKey = -1;
    ShowMessage(QString::fromUtf8(e.what()));
    return false;
  }
  if (!warning.isEmpty()) ShowMessage(warning);
  // Asked only after the contract is written. The file is removed only on "yes", and a failed
  // removal merely shows a message: the result is still true because the contract exists.
  if (AskYesNo(QStringLiteral("Договор добавлен. Удалить файл? "), QStringLiteral("Добавление договора"), true) && !QFile::remove(FFileName))
    ShowMessage(QStringLiteral("Файл ") + FFileName + QStringLiteral(" удалить невозможно!"));
  return true;
}

// Returns -1 both when the file can't be loaded, in which case the window never opens, and when
// the clerk cancels, since FKey starts at -1. Mode has no effect.
int ImportAgreementFile(int Mode, const QString& FileName) {
  (void)Mode;
  TFormAgrImport form;
  if (!form.LoadFile(FileName)) return -1;
  form.ShowModal();
  return form.ResultKey();
}
