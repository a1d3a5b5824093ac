#include "FormPayInform.h"

#include "DialogButtons.h"
#include "Prompter.h"

#include <QtCore/QDate>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

TDateTime ParseDate(const QString& Text) {
  const QDate d = QDate::fromString(Text.trimmed(), QStringLiteral("dd.MM.yyyy"));
  return d.isValid() ? TDateTime::FromDate(d) : TDateTime();
}

}  // namespace

TFormPayInform::TFormPayInform(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormPayInform"));
  setWindowTitle(QStringLiteral("Извещение"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  auto edit = [&](const char* Name, const QString& Caption, int Width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(Name));
    if (Width > 0) e->setFixedWidth(Width);
    f->addRow(Caption, e);
    return e;
  };
  ETempl = edit("ETempl", QStringLiteral("Шаблон надписи"), 0);
  EDate = edit("EDate", QStringLiteral("Дата"), 100);
  ENum = edit("ENum", QStringLiteral("№ извещения"), 100);
  ECnt = edit("ECnt", QStringLiteral("Количество копий"), 60);
  v->addLayout(f);
  AddOkCancelRow(this, v, QStringLiteral("OK"), QStringLiteral("Выход"), BtnOk, BtnCancel);
  resize(420, 10);
}

void TFormPayInform::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk) return;
  if (ParseDate(EDate->text()).IsZero()) {
    ShowMessage(QStringLiteral("Обязательный ввод!\nДата"));
    EDate->setFocus();
    CanClose = false;
  }
}

bool TFormPayInform::Execute(QString& Templ, TDateTime& Date, QString& Num, int& Copies) {
  TFormPayInform form;
  form.ETempl->setText(Templ);
  form.EDate->setText(Date.IsZero() ? QString() : Date.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  form.ENum->setText(Num);
  form.ECnt->setText(QString::number(Copies));
  if (form.ShowModal() != mrOk) return false;
  Templ = form.ETempl->text().trimmed();
  Date = ParseDate(form.EDate->text());
  Num = form.ENum->text().trimmed();
  bool ok = false;
  const int copies = form.ECnt->text().trimmed().toInt(&ok);
  Copies = ok && copies > 0 ? copies : 1;
  return true;
}
