#include "FormDbfExport.h"

#include "AmbEditCustom.h"
#include "Prompter.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

const QString kFilter = QStringLiteral("DBase (*.dbf)|*.dbf|Все (*.*)|*.*");

}  // namespace

TFormDbfExport::TFormDbfExport(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDbfExport"));
  setWindowTitle(QStringLiteral("Экспорт в DBF"));
  Mode = actChange;
  ResultMode = actChange;
  WritesRecord = false;
  FixedCaptions = true;
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelFile"));
  auto* grid = new QGridLayout(panel);
  Label1 = new QLabel(QStringLiteral("Файл"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  EFileName = new TAmbEditCustom(panel);
  EFileName->setObjectName(QStringLiteral("EFileName"));
  EFileName->Required = true;
  EFileName->SetLabelControl(Label1);
  EFileName->SetButtonEditStyle(AmbBESCustom);
  EFileName->SetButtonImage(36);
  EFileName->OnButtonClick = [this](QObject*) { EFileNameButtonClick(); };
  eWinFormat = new QCheckBox(QStringLiteral("Windows формат"), panel);
  eWinFormat->setObjectName(QStringLiteral("eWinFormat"));
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(EFileName, 0, 1);
  grid->addWidget(eWinFormat, 1, 1);
  AddControl(panel);
  SetLoadMode(false);
  resize(420, 110);
}

void TFormDbfExport::SetLoadMode(bool Value) {
  LoadMode = Value;
  QString ok;
  GetOkCaption(ok);
  BtnOk->setText(ok);
}

void TFormDbfExport::GetOkCaption(QString& Text) {
  Text = LoadMode ? QStringLiteral("Загрузить") : QStringLiteral("Сохранить");
}

QString TFormDbfExport::FileName() const { return EFileName->text().trimmed(); }
bool TFormDbfExport::WinFormat() const { return eWinFormat->isChecked(); }
void TFormDbfExport::SetFileName(const QString& Name) { EFileName->setText(Name); }
void TFormDbfExport::SetWinFormat(bool Value) { eWinFormat->setChecked(Value); }

void TFormDbfExport::EFileNameButtonClick() {
  QString name = FileName();
  const QString folder = name.isEmpty() ? QString() : QFileInfo(name).absolutePath();
  if (SelectFileName(name, windowTitle(), folder, QStringLiteral("dbf"), kFilter, LoadMode)) EFileName->setText(name);
}

bool TFormDbfExport::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  const QString name = FileName();
  if (LoadMode) {
    if (!QFileInfo::exists(name)) {
      ShowMessage(QStringLiteral("Файл :") + name + QStringLiteral(" не существует!"));
      return false;
    }
  } else if (QFileInfo::exists(name)) {
    return AskYesNo(QStringLiteral("Файл :") + name + QStringLiteral(" существует! Переписать?"), windowTitle(), true);
  }
  return true;
}
