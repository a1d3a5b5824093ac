#include "FormFltBPMy.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CorPayAnalysis.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

void FillPlaceBox(QComboBox* Box) {
  Box->clear();
  for (int i = 0; i < PlaceList().Count(); ++i) {
    TBilPlace* p = PlaceList().Places(i);
    if (p->Visible()) Box->addItem(p->Caption(), p->Id());
  }
}

TFormFltBPMy::TFormFltBPMy(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormFltBPMy"));
  setWindowTitle(QStringLiteral("Фильтр"));
  auto* top = new QVBoxLayout(this);
  FBody = new QWidget(this);
  auto* form = new QFormLayout(FBody);
  form->setContentsMargins(0, 0, 0, 0);
  top->addWidget(FBody);
  EPlace = new QComboBox(this);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  FillPlaceBox(EPlace);
  form->addRow(QStringLiteral("Требования"), EPlace);
  auto pair = [this](QComboBox*& M, QSpinBox*& Y, const char* MN, const char* YN) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    M = new QComboBox(w);
    M->setObjectName(QLatin1String(MN));
    for (int m = 1; m <= 12; ++m) {
      QString n = MonthNameNominative(m);
      if (!n.isEmpty()) n[0] = n[0].toUpper();
      M->addItem(n, m);
    }
    Y = new QSpinBox(w);
    Y->setObjectName(QLatin1String(YN));
    Y->setRange(1990, 2100);
    h->addWidget(M);
    h->addWidget(Y);
    return w;
  };
  form->addRow(QStringLiteral("Начало периода"), pair(EMinMonth, EMinYear, "EMinMonth", "EMinYear"));
  form->addRow(QStringLiteral("Конец периода"), pair(EMaxMonth, EMaxYear, "EMaxMonth", "EMaxYear"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BtnOk = new QPushButton(QStringLiteral("Применить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  top->addLayout(buttons);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormFltBPMy::ShowValues(const TFltBPMyValues& In) {
  TFltBPMyValues v = In;
  if (v.Place.trimmed().isEmpty() && PlaceList().Count() > 0) v.Place = PlaceList().Places(0)->Id();
  if (v.MinMonth == 0) {
    const QDate today = QDate::currentDate();
    v.MinMonth = v.MaxMonth = today.month();
    v.MinYear = v.MaxYear = today.year();
  }
  const int place = EPlace->findData(v.Place.trimmed());
  if (place >= 0) EPlace->setCurrentIndex(place);
  EMinMonth->setCurrentIndex(v.MinMonth - 1);
  EMinYear->setValue(v.MinYear);
  EMaxMonth->setCurrentIndex(v.MaxMonth - 1);
  EMaxYear->setValue(v.MaxYear);
}

void TFormFltBPMy::ReadValues(TFltBPMyValues& V) const {
  V.Place = EPlace->currentData().toString();
  V.MinMonth = EMinMonth->currentIndex() + 1;
  V.MinYear = EMinYear->value();
  V.MaxMonth = EMaxMonth->currentIndex() + 1;
  V.MaxYear = EMaxYear->value();
}

bool TFormFltBPMy::Run(TFltBPMyValues& V) {
  ShowValues(V);
  if (exec() != QDialog::Accepted) return false;
  ReadValues(V);
  return true;
}

TFormFltBPMYCor::TFormFltBPMYCor(QWidget* Parent) : TFormFltBPMy(Parent) {
  setObjectName(QStringLiteral("FormFltBPMYCor"));
  auto* w = new QWidget(FBody);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  pKorrSpr = new QComboBox(w);
  pKorrSpr->setObjectName(QStringLiteral("pKorrSpr"));
  pKorrSpr->addItem(QStringLiteral("Юридические лица"), 1);
  pKorrSpr->addItem(QStringLiteral("Физические лица"), 2);
  pKorrSpr->addItem(QStringLiteral("Сотрудники"), 3);
  pKorrCode = new QLineEdit(w);
  pKorrCode->setObjectName(QStringLiteral("pKorrCode"));
  h->addWidget(pKorrSpr);
  h->addWidget(pKorrCode);
  static_cast<QFormLayout*>(FBody->layout())->addRow(QStringLiteral("Плательщик"), w);
  connect(EPlace, &QComboBox::currentIndexChanged, this, [this] { SetPlace(); });
}

void TFormFltBPMYCor::SetPlace() {
  // Another place's payers are another reference: the payer chosen no longer fits.
  const int ref = PayerRefOfPlace(EPlace->currentData().toString());
  if (ref > 0 && pKorrSpr->currentData().toInt() != ref) {
    pKorrSpr->setCurrentIndex(qMax(0, pKorrSpr->findData(ref)));
    pKorrCode->clear();
  }
}

void TFormFltBPMYCor::ShowValues(const TFltBPMyValues& V) {
  TFormFltBPMy::ShowValues(V);
  const int spr = V.PaySpr > 0 ? V.PaySpr : PayerRefOfPlace(EPlace->currentData().toString());
  pKorrSpr->setCurrentIndex(qMax(0, pKorrSpr->findData(spr)));
  pKorrCode->setText(V.PayCode ? QString::number(V.PayCode) : QString());
}

void TFormFltBPMYCor::ReadValues(TFltBPMyValues& V) const {
  TFormFltBPMy::ReadValues(V);
  V.PaySpr = pKorrSpr->currentData().toInt();
  V.PayCode = pKorrCode->text().trimmed().toInt();
}

void ShowCorPayAnalysis() {
  static TFormFltBPMYCor* form = nullptr;
  static TFltBPMyValues values;
  TAmbQuery query;
  query.SetDatabaseName(CurrentDatabaseName());
  query.SetParamCheck(false);
  while (ShowFilterDialog(form, QStringLiteral("Расшифровка платежей по корреспонденту"), values)) {
    QString cond;
    if (TBilPlace* p = PlaceList().FindPlace(values.Place.trimmed())) cond = p->GetPlaceCondition();
    RunCorPayAnalysis(&query, values.PaySpr, values.PayCode, values.MinYear, values.MinMonth, values.MaxYear, values.MaxMonth, 0, cond);
  }
}
