/*
 * Edits the report folder, the department number and the department name held in the shared
 * TBuhState, using a record in memory as the go-between. The constructor declares that record,
 * builds editors bound to its fields by name, fills it through FormShow and then hands it to the
 * base class. Saving passes through CheckBeforeSave, which refuses a department that is not an
 * integer, and then SaveRecord, which updates the state and the stored settings together.
 */
#include "FormPathCbcSet.h"

#include "AmbError.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "NewWidget.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// A field that does not exist reads as an empty string, just like an empty value, and outer spaces
// are cut before the callers test or store the text.
QString ValueOf(TFldsRec* Rec, const char* Name) {
  TFldRec* f = Rec->FindField(QLatin1String(Name));
  return f ? f->GetAsString().trimmed() : QString();
}

}  // namespace

TFormPathCbcSet::TFormPathCbcSet(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPathCbcSet"));
  DesignCaption = QStringLiteral("Настройка для сохранения отчета");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  auto values = std::make_unique<TTableRec>();
  // The department stays text here so that a wrong entry is answered, not converted away.
  values->DeclareFields({"CurPathCbc VARCHAR(255)", "CurReg VARCHAR(20)", "CurRegName VARCHAR(50)"});
  FValues = std::move(values);
  auto* p = new QWidget(this);
  p->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(p);
  auto* row = new QWidget(p);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  ECurPathCbc = NewFieldEditor<TFldEdit>(row, "ECurPathCbc", "CurPathCbc");
  ECurPathCbc->setMinimumWidth(320);
  BtnCurPathCbc = new QPushButton(QStringLiteral("..."), row);
  BtnCurPathCbc->setObjectName(QStringLiteral("BtnCurPathCbc"));
  BtnCurPathCbc->setFixedWidth(24);
  BtnCurPathCbc->setAutoDefault(false);
  h->addWidget(ECurPathCbc, 1);
  h->addWidget(BtnCurPathCbc);
  ECurReg = NewFieldEditor<TFldEdit>(p, "ECurReg", "CurReg");
  ECurReg->setFixedWidth(80);
  ECurRegName = NewFieldEditor<TFldEdit>(p, "ECurRegName", "CurRegName");
  ECurRegName->setMaxLength(50);
  g->addWidget(new QLabel(QStringLiteral("Папка сохранения отчета"), p), 0, 0);
  g->addWidget(row, 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Отдел"), p), 1, 0);
  g->addWidget(ECurReg, 1, 1);
  g->addWidget(ECurRegName, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(p);
  connect(BtnCurPathCbc, &QPushButton::clicked, this, &TFormPathCbcSet::ECurPathCbcButtonClick);
  SetMode(actChange);
  // FormShow writes into FValues, so it can run only after the record has been created, and it
  // runs before SetRecord so that the editors are bound to values already filled in.
  FormShow();
  SetRecord(FValues.get());
}

TFormPathCbcSet::~TFormPathCbcSet() = default;

void TFormPathCbcSet::FormShow() {
  const TBuhState& s = BuhState();
  // The results of FindField are used unchecked: these names must stay the same as those declared
  // in the constructor.
  FValues->FindField(QStringLiteral("CurPathCbc"))->SetAsString(s.CurPathCbc);
  FValues->FindField(QStringLiteral("CurReg"))->SetAsString(QString::number(s.CurReg));
  FValues->FindField(QStringLiteral("CurRegName"))->SetAsString(s.CurRegName);
}

void TFormPathCbcSet::ECurPathCbcButtonClick() {
  const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Папка для сохранения отчета."), ECurPathCbc->text());
  // An empty result means the folder dialog was cancelled; the path already entered then stays.
  if (!dir.isEmpty()) ECurPathCbc->setText(dir);
}

bool TFormPathCbcSet::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  const QString reg = ValueOf(FValues.get(), "CurReg");
  bool ok = false;
  // Only the success flag matters here. "12" passes, while an empty text, "12a" or "3000000000",
  // which does not fit an int, is refused and the focus goes back to the field.
  reg.toInt(&ok);
  if (!ok) {
    ShowMessage(QStringLiteral("'%1' не является целым числом").arg(reg));
    ECurReg->setFocus();
    return false;
  }
  return true;
}

bool TFormPathCbcSet::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  TBuhState& s = BuhState();
  s.CurPathCbc = ValueOf(FValues.get(), "CurPathCbc");
  // Relies on CheckBeforeSave having run: toInt without a flag would quietly turn a wrong entry
  // into department 0.
  s.CurReg = ValueOf(FValues.get(), "CurReg").toInt();
  s.CurRegName = ValueOf(FValues.get(), "CurRegName");
  WriteSettingString(QStringLiteral("buh"), QStringLiteral("CurPathCbc"), s.CurPathCbc, QString());
  WriteSettingInteger(QStringLiteral("buh"), QStringLiteral("CurReg"), s.CurReg, 0);
  WriteSettingString(QStringLiteral("buh"), QStringLiteral("CurRegName"), s.CurRegName, QString());
  return true;
}
