/*
 * Shows the saved commission members, chief accountant and two act texts for editing, and stores
 * them again when the window is accepted. The widgets hold the values in between: FormShow copies
 * the settings into them and WriteBack copies them back, so FormShow has to run first, or
 * WriteBack would replace the saved values with blanks. EditActParams keeps that order.
 */
#include "ActParamForm.h"

#include "MfRepCfg.h"
#include "MfSection.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

// Empty by default. When set, it runs in place of exec, and its result is read as a dialog code.
std::function<int(TActParamForm& Form)> ActParamExecHook;

TActParamForm::TActParamForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("ActParamForm"));
  setWindowTitle(QStringLiteral("Параметры акта о приеме-передаче"));
  auto* g = new QGridLayout(this);
  // The object name repeats the member's name, so a widget can be found by it.
  auto edit = [this](const char* Name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(Name));
    e->setMinimumWidth(220);
    return e;
  };
  int row = 0;
  // Takes the member pointers by reference and assigns them, so one call creates a name edit and a
  // job edit and lays them out on one grid row.
  auto pair = [&](const QString& Caption, QLineEdit*& Name, const char* NameObj, QLineEdit*& Job, const char* JobObj) {
    Name = edit(NameObj);
    Job = edit(JobObj);
    g->addWidget(new QLabel(Caption, this), row, 0);
    g->addWidget(Name, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Должность"), this), row, 2);
    g->addWidget(Job, row, 3);
    ++row;
  };
  pair(QStringLiteral("Председатель комиссии"), eBossMemCom, "eBossMemCom", eBossMemJob, "eBossMemJob");
  pair(QStringLiteral("1-й член комиссии"), eFirstMemCom, "eFirstMemCom", eFirstMemJob, "eFirstMemJob");
  pair(QStringLiteral("2-й член комиссии"), eSecondMemCom, "eSecondMemCom", eSecondMemJob, "eSecondMemJob");
  pair(QStringLiteral("Главный бухгалтер"), eChiefacc, "eChiefacc", eChiefaccJob, "eChiefaccJob");
  auto memo = [&](const QString& Caption, const char* Name) {
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(QLatin1String(Name));
    m->setMinimumHeight(70);
    g->addWidget(new QLabel(Caption, this), row, 0, Qt::AlignTop);
    // The memo spans the three columns to the right of its caption; row moves on here, after the
    // caption has used it.
    g->addWidget(m, row++, 1, 1, 3);
    return m;
  };
  eCelPered = memo(QStringLiteral("Цель передачи"), "eCelPered");
  eZaklCom = memo(QStringLiteral("Заключение комиссии"), "eZaklCom");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("BtnOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  // Four pairs take rows 0 to 3 and the two memos rows 4 and 5, so the buttons land on row 6
  // across all four columns.
  g->addLayout(buttons, row, 0, 1, 4);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An ordinary method, not a Qt show event: showing the window does not call it.
void TActParamForm::FormShow() {
  TMfRepCfg* cfg = MfRepCfg();
  eBossMemCom->setText(cfg->MainFIO());
  eBossMemJob->setText(cfg->MainDol());
  eFirstMemCom->setText(cfg->MemberFIO(1));
  eFirstMemJob->setText(cfg->MemberDol(1));
  eSecondMemCom->setText(cfg->MemberFIO(2));
  eSecondMemJob->setText(cfg->MemberDol(2));
  eChiefacc->setText(cfg->BuhFIO());
  eChiefaccJob->setText(cfg->BuhDol());
  eCelPered->setPlainText(OS1BCfg()->CelPered());
  eZaklCom->setPlainText(OS1BCfg()->ZaklCom());
}

// Stores the texts without trimming or checking, so an emptied edit clears its setting.
void TActParamForm::WriteBack() {
  TMfRepCfg* cfg = MfRepCfg();
  cfg->SetMainFIO(eBossMemCom->text());
  cfg->SetMainDol(eBossMemJob->text());
  cfg->SetMemberFIO(1, eFirstMemCom->text());
  cfg->SetMemberDol(1, eFirstMemJob->text());
  cfg->SetMemberFIO(2, eSecondMemCom->text());
  cfg->SetMemberDol(2, eSecondMemJob->text());
  cfg->SetBuhFIO(eChiefacc->text());
  cfg->SetBuhDol(eChiefaccJob->text());
  OS1BCfg()->SetCelPered(eCelPered->toPlainText());
  OS1BCfg()->SetZaklCom(eZaklCom->toPlainText());
}

void EditActParams() {
  TActParamForm form;
  form.FormShow();
  const int result = ActParamExecHook ? ActParamExecHook(form) : form.exec();
  // Cancel, Escape or any other result drops the edits along with the form.
  if (result == QDialog::Accepted) form.WriteBack();
}
