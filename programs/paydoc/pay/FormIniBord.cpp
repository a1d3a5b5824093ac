/*
 * Edits the current account, the payment settings and the sum format in one window and puts them
 * back where they live. Setup copies the values from the bank section, the pay section and the
 * global sum settings; SaveRecord takes them back. The account, the length limit and the image
 * path pass through FRec, to which their editors are bound by field name. The separator, the zero
 * text and the two check boxes are plain widgets without a field, so both methods move them by
 * hand. EditBankSettings runs the whole sequence: construct, Setup, then ShowModal.
 */
#include "FormIniBord.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "CbSettings.h"
#include "FileDialogs.h"
#include "FldEdit.h"
#include "PaySection.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormIniBord::TFormIniBord(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormIniBord"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка");
  setWindowTitle(DesignCaption);
  // The account is held either as a number in AccCode or as text in Account, depending on the bank
  // section. The name is fixed here once, and the record declaration, the editor and both copying
  // methods use it, so they cannot disagree on the field.
  FAccountField = BnkSection()->AccountFieldName();
  FRec.SetRecName(QStringLiteral("IniBord"));
  FRec.DeclareFields({FAccountField == QLatin1String("AccCode") ? QStringLiteral("AccCode INT") : QStringLiteral("Account CHAR(20)"),
                      QStringLiteral("FixMaxLength INT"), QStringLiteral("ImagePath CHAR(250)")});

  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* rows = new QVBoxLayout(PTop);
  rows->setContentsMargins(4, 4, 4, 4);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setColumnStretch(2, 1);
  rows->addLayout(grid);

  LAccount = new QLabel(QStringLiteral("Расч.счет"), PTop);
  LAccount->setObjectName(QStringLiteral("LAccount"));
  EAccount = new TAmbFldRefLookup(PTop);
  EAccount->setObjectName(QStringLiteral("EAccount"));
  EAccount->SetFieldName(FAccountField);
  EAccount->setFixedWidth(170);
  auto* accName = new TAmbLabel(PTop);
  accName->setObjectName(QStringLiteral("EAccountName"));
  accName->SetBevelInner(bvLowered);
  EAccount->SetDisplayControl(accName);
  grid->addWidget(LAccount, 0, 0);
  grid->addWidget(EAccount, 0, 1);
  grid->addWidget(accName, 0, 2);

  LFixMaxLength = new QLabel(QStringLiteral("Макс.длина назначения"), PTop);
  LFixMaxLength->setObjectName(QStringLiteral("LFixMaxLength"));
  EFixMaxLength = new TFldEdit(PTop);
  EFixMaxLength->setObjectName(QStringLiteral("EFixMaxLength"));
  EFixMaxLength->SetFieldName(QStringLiteral("FixMaxLength"));
  EFixMaxLength->SetLabelControl(LFixMaxLength);
  EFixMaxLength->setFixedWidth(80);
  grid->addWidget(LFixMaxLength, 1, 0);
  grid->addWidget(EFixMaxLength, 1, 1);

  LImagePath = new QLabel(QStringLiteral("Папка сохранения образа"), PTop);
  LImagePath->setObjectName(QStringLiteral("LImagePath"));
  EImagePath = new TFldEdit(PTop);
  EImagePath->setObjectName(QStringLiteral("EImagePath"));
  EImagePath->SetFieldName(QStringLiteral("ImagePath"));
  EImagePath->SetLabelControl(LImagePath);
  EImagePath->SetButtonEditStyle(AmbBESCustom);
  // The browse button leads to BrowseImagePath; the path can also be typed into the field.
  EImagePath->OnButtonClick = [this](QObject*) { BrowseImagePath(); };
  grid->addWidget(LImagePath, 2, 0);
  grid->addWidget(EImagePath, 2, 1, 1, 2);

  GSum = new QGroupBox(QStringLiteral("Формат суммы центробанка при печати платежных документов"), PTop);
  GSum->setObjectName(QStringLiteral("GSum"));
  auto* sum = new QGridLayout(GSum);
  auto* lSep = new QLabel(QStringLiteral("Разделитель к копейкам"), GSum);
  // This and the other sum controls have no field in FRec. A new control of this kind needs a line
  // in Setup and another in SaveRecord, or its value is neither shown nor kept.
  ECbSeparator = new QLineEdit(GSum);
  ECbSeparator->setObjectName(QStringLiteral("ECbSeparator"));
  // One character at most, matching SaveRecord, which stores a single QChar.
  ECbSeparator->setMaxLength(1);
  ECbSeparator->setFixedWidth(40);
  auto* lZero = new QLabel(QStringLiteral("Печатается на месте нулевых копеек"), GSum);
  ECbZero = new QLineEdit(GSum);
  ECbZero->setObjectName(QStringLiteral("ECbZero"));
  ECbZero->setFixedWidth(40);
  ECbRequired = new QCheckBox(QStringLiteral("В сумме прописью печатаются нулевые копейки"), GSum);
  ECbRequired->setObjectName(QStringLiteral("ECbRequired"));
  sum->addWidget(lSep, 0, 0);
  sum->addWidget(ECbSeparator, 0, 1);
  sum->addWidget(lZero, 1, 0);
  sum->addWidget(ECbZero, 1, 1);
  sum->addWidget(ECbRequired, 2, 0, 1, 2);
  sum->setColumnStretch(2, 1);
  rows->addWidget(GSum);
  ECngNomerToResh = new QCheckBox(QStringLiteral("Заменять в экспорте заявок на кассовый расход № на #"), PTop);
  ECngNomerToResh->setObjectName(QStringLiteral("ECngNomerToResh"));
  rows->addWidget(ECngNomerToResh);
  AddControl(PTop);
  resize(560, 10);
}

// A deleted child widget removes itself from its parent, so the base destructor does not free PTop
// a second time.
TFormIniBord::~TFormIniBord() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  PTop = nullptr;
}

void TFormIniBord::Setup() {
  TBnkSection* bank = BnkSection();
  TPaySection* pay = PaySection();
  // The values are put into FRec first and the record is given to the form on the last line, when
  // it is complete.
  FRec.FieldByName(FAccountField)->SetValue(bank->CurrentAccountValue());
  FRec.FieldByName(QStringLiteral("FixMaxLength"))->SetAsInteger(pay->FixMaxLength);
  FRec.FieldByName(QStringLiteral("ImagePath"))->SetAsString(pay->ImagePath);
  // Filling the fields is not an edit by the user, so the modified mark is cleared before the form
  // gets the record.
  FRec.SetModified(false);
  ECbSeparator->setText(QString(CbSeparator));
  ECbZero->setText(CbZero);
  ECbRequired->setChecked(CbRequired);
  ECngNomerToResh->setChecked(CngNomerToResh);
  EAccount->SetupForRef(BrsRef(), 170, LAccount, true, 4);
  SetModeAndRecord(actChange, &FRec);
}

void TFormIniBord::BrowseImagePath() {
  QString dir = EImagePath->text().trimmed();
  // Nothing chosen yet: start in the user's own data folder.
  if (dir.isEmpty()) dir = TAmbLocalServer::UserDataFolder();
  // The dialog takes dir as its starting folder and gives the choice back in the same variable. On
  // cancel neither the editor nor the record is touched.
  if (!SelectFolder(dir, 1, QStringLiteral("Папка для сохранения образа документа."))) return;
  EImagePath->setText(dir);
  // SaveRecord reads the path from FRec and not from the editor, so the chosen folder is written
  // to both.
  FRec.FieldByName(QStringLiteral("ImagePath"))->SetAsString(dir);
}

bool TFormIniBord::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // Nothing is stored unless the base class agrees; a refusal leaves the globals and both sections
  // as they were.
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  const QString sep = ECbSeparator->text();
  // An empty field gives a space and otherwise the first character counts: "-" is stored as '-',
  // and "" as ' '. The test also keeps at(0) off an empty string.
  CbSeparator = sep.isEmpty() ? QChar(QLatin1Char(' ')) : sep.at(0);
  CbZero = ECbZero->text();
  CbRequired = ECbRequired->isChecked();
  CngNomerToResh = ECngNomerToResh->isChecked();
  // Takes no arguments, so the four globals above have to be assigned before this call.
  SavePaySumSettings();
  const QString image = FRec.FieldByName(QStringLiteral("ImagePath"))->GetAsString().trimmed();
  WriteSettingString(QStringLiteral("ImageCfg"), PayCentreKey(QStringLiteral("ImagePath")), image, QString());

  TBnkSection* bank = BnkSection();
  const TFldRec* acc = FRec.FieldByName(FAccountField);
  Variant account;
  acc->GetValue(account);
  // A cleared account becomes the empty value of its kind, 0 for a code and an empty string for an
  // account number, so the comparison and the section get a value of the right type.
  if (acc->IsNull()) account = bank->UsesAccCode() ? Variant(0) : Variant(QString());
  // Compared as text, so the type each variant holds does not matter. The section is marked
  // modified only on a real change, and pressing OK without edits leaves it unmarked.
  if (account.ToString() != bank->CurrentAccountValue().ToString()) {
    bank->SetCurrentAccount(account);
    bank->SetModified(true);
  }
  TPaySection* pay = PaySection();
  const int fixMax = FRec.FieldByName(QStringLiteral("FixMaxLength"))->GetAsInteger();
  if (fixMax != pay->FixMaxLength) {
    pay->FixMaxLength = fixMax;
    pay->SetModified(true);
  }
  // The path was already written to the settings above, so here the section in memory is just
  // brought into line, without the modified mark that FixMaxLength needs.
  pay->ImagePath = image;
  return true;
}

// The form and its record live on the stack and end with this call. What lasts is what SaveRecord
// put into the sections, the globals and the settings.
bool EditBankSettings() {
  TFormIniBord form;
  form.Setup();
  return form.ShowModal() == mrOk;
}
