/*
 * Builds the signatory window of a commission's act and moves its texts between the editors and
 * the settings. The constructor adds the panels and then picks the editors out of one list by
 * position; ReadTexts and WriteTexts go through those same pointers. The act's own texts live in
 * ActCfg(), while the names and positions live in MfRepCfg().
 */
#include "CommissionActForm.h"

#include "MfRepCfg.h"
#include "MfSection.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>

TFormCommissionAct::TFormCommissionAct(const QString& Caption, const QString& ResultLabel, int Members, QWidget* Parent)
    : TFormMfAct(Caption, Parent) {
  // Gathers the editors in the order the panels are added. The indexes below rest on that order,
  // so a panel added or moved here shifts them.
  QList<QLineEdit*> e;
  AddPanel(QStringLiteral("PResOsm"), QString(),
           {{QStringLiteral("EResOsm"), QStringLiteral("В результате осмотра...")},
            {QStringLiteral("EPerPrilDoc"), QStringLiteral("Перечень прилагаемых документов")},
            {QStringLiteral("EResSpis"), ResultLabel}},
           e);
  AddPanel(QStringLiteral("PBoss"), QStringLiteral("Председатель комиссии"), {{QStringLiteral("EBossDol"), QString()}, {QStringLiteral("EBossFIO"), QString()}}, e);
  AddPanel(QStringLiteral("PFirst"), QStringLiteral("1-й член комиссии"), {{QStringLiteral("EFirstDol"), QString()}, {QStringLiteral("EFirstFIO"), QString()}}, e);
  AddPanel(QStringLiteral("PSecond"), QStringLiteral("2-й член комиссии"), {{QStringLiteral("ESecondDol"), QString()}, {QStringLiteral("ESecondFIO"), QString()}}, e);
  // The first two members have panels with names of their own, so the numbered ones start at 3.
  for (int n = 3; n <= Members; ++n)
    AddPanel(QStringLiteral("P%1").arg(n), QStringLiteral("%1-й член комиссии").arg(n),
             {{QStringLiteral("EDol%1").arg(n), QString()}, {QStringLiteral("EFIO%1").arg(n), QString()}}, e);
  AddPanel(QStringLiteral("PBuh"), QStringLiteral("Главный бухгалтер"), {{QStringLiteral("EBuhFIO"), QString()}}, e);
  POsnovanie = AddPanel(QStringLiteral("POsnovanie"), QString(), {{QStringLiteral("EOsnovanie"), QStringLiteral("Основание для составления акта")}}, e);
  EResOsm = e[0];
  EPerPrilDoc = e[1];
  EResSpis = e[2];
  EBossDol = e[3];
  EBossFIO = e[4];
  // Three texts and the chairman's pair fill 0 to 4, so member i has 5 + 2i and 6 + 2i. With four
  // members they end at 12, the accountant is 13 and the basis 14.
  for (int i = 0; i < Members; ++i) FMembers << std::pair{e[5 + 2 * i], e[6 + 2 * i]};
  EFirstDol = FMembers[0].first, EFirstFIO = FMembers[0].second;
  ESecondDol = FMembers[1].first, ESecondFIO = FMembers[1].second;
  // Members 3 and 4 are taken without a check, which is why Members must be at least four.
  EDol3 = FMembers[2].first, EFIO3 = FMembers[2].second;
  EDol4 = FMembers[3].first, EFIO4 = FMembers[3].second;
  EBuhFIO = e[5 + 2 * Members];
  EOsnovanie = e[6 + 2 * Members];
}

void TFormCommissionAct::ReadTexts() {
  TMfActRepCfg* cfg = ActCfg();
  TMfRepCfg* sign = MfRepCfg();
  EResOsm->setText(cfg->ResOsm());
  EPerPrilDoc->setText(cfg->PerPrilDoc());
  EResSpis->setText(cfg->ResSpis());
  EOsnovanie->setText(cfg->Osnovanie());
  EBossDol->setText(sign->MainDol());
  EBossFIO->setText(sign->MainFIO());
  for (int i = 0; i < FMembers.size(); ++i) {
    // Members are numbered from 1 in the settings and from 0 in the list.
    FMembers[i].first->setText(sign->MemberDol(i + 1));
    FMembers[i].second->setText(sign->MemberFIO(i + 1));
  }
  EBuhFIO->setText(sign->BuhFIO());
}

void TFormCommissionAct::WriteTexts() {
  TMfActRepCfg* cfg = ActCfg();
  TMfRepCfg* sign = MfRepCfg();
  cfg->SetResOsm(EResOsm->text().trimmed());
  cfg->SetPerPrilDoc(EPerPrilDoc->text().trimmed());
  cfg->SetResSpis(EResSpis->text().trimmed());
  cfg->SetOsnovanie(EOsnovanie->text().trimmed());
  sign->SetMainDol(EBossDol->text().trimmed());
  sign->SetMainFIO(EBossFIO->text().trimmed());
  for (int i = 0; i < FMembers.size(); ++i) {
    sign->SetMemberDol(i + 1, FMembers[i].first->text().trimmed());
    sign->SetMemberFIO(i + 1, FMembers[i].second->text().trimmed());
  }
  sign->SetBuhFIO(EBuhFIO->text().trimmed());
}
