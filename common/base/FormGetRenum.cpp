#include "FormGetRenum.h"

#include "AmbError.h"
#include "FldEdit.h"
#include "NewWidget.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <memory>

TFormGetRenum::TFormGetRenum(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormGetRenum"));
  DesignCaption = QStringLiteral("Перенумерация");
  FixedCaptions = true;
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  auto* main = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  eBeg = new TFldEdit(main);
  eBeg->setObjectName(QStringLiteral("eBeg"));
  eInc = new TFldEdit(main);
  eInc->setObjectName(QStringLiteral("eInc"));
  g->addWidget(new QLabel(QStringLiteral("Начинать нумерацию с номера"), main), 0, 0);
  g->addWidget(eBeg, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Увеличивать следующий номер на"), main), 1, 0);
  g->addWidget(eInc, 1, 1);
  AddControl(main, 1);
  // The captions are fixed, so the OK button is named here.
  BtnOk->setText(QStringLiteral("Выполнить"));
  resize(360, 10);
}

void TFormGetRenum::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

namespace {

int WholeNumber(const QString& Text) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
  return n;
}

}  // namespace

bool AskRenumbering(int& Start, int& Step) {
  auto form = std::make_unique<TFormGetRenum>();
  form->SetModeAndRecord(actChange, nullptr);
  form->eBeg->setText(QString::number(Start > 0 ? Start : 1));
  form->eInc->setText(QString::number(Step > 0 ? Step : 1));
  if (form->ShowModal() != mrOk) return false;
  const int start = WholeNumber(form->eBeg->text());
  const int step = WholeNumber(form->eInc->text());
  Start = start;
  Step = step;
  return true;
}
