/*
 * Builds the settings window for printing cash orders and carries its values between the record
 * behind the editors and two stores: the shared texts of KOPrintTexts() and a TRepCfgKO
 * configuration. DeclareFields adds the columns, ReadFromCfg fills them and WriteToCfg sends them
 * back, so a field name must read the same there and in the constructor. The entries font bypasses
 * the record: it lives in FFont and the EDetailFont box, with FFilling telling a change made by
 * code from a click.
 */
#include "FormRepCfgKO.h"

#include "AmbFldRefLookup.h"
#include "Employee.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "KasPrint.h"
#include "TableRec.h"
#include "NewWidget.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

namespace {

TAmbFldRefLookup* Person(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetSysNo(kEmployeeRef);
  e->setMinimumWidth(90);
  return e;
}

const QString kDefaultGlbCaption = QStringLiteral("Главный бухгалтер");

}  // namespace

TFormRepCfgKO::TFormRepCfgKO(QWidget* Parent) : TFormRepCfg(Parent) {
  DesignCaption = QStringLiteral("Настройка печати ордеров");
  setWindowTitle(DesignCaption);
  auto* box = new QGroupBox(this);
  box->setObjectName(QStringLiteral("PKO"));
  auto* g = new QGridLayout(box);
  EDetailFont = new QCheckBox(QStringLiteral("Менять шрифт проводок"), box);
  EDetailFont->setObjectName(QStringLiteral("EDetailFont"));
  ECodeBoss = Person(box, "ECodeBoss", "CodeBoss");
  EBossPost = NewFieldEditor<TFldEdit>(box, "EBossPost", "BossPost");
  EGlbPost = NewFieldEditor<TFldEdit>(box, "EGlbPost", "GlbPost");
  LCodeGlb = new QLabel(kDefaultGlbCaption, box);
  LCodeGlb->setObjectName(QStringLiteral("LCodeGlb"));
  ECodeGlb = Person(box, "ECodeGlb", "CodeGlb");
  ECodeKas = Person(box, "ECodeKas", "CodeKas");
  EWithoutTaxStr = NewFieldEditor<TFldEdit>(box, "EWithoutTaxStr", "WithoutTaxStr");
  ETaxStr = NewFieldEditor<TFldEdit>(box, "ETaxStr", "TaxStr");
  ENSPStr = NewFieldEditor<TFldEdit>(box, "ENSPStr", "NSPStr");
  EOutCBCInComm = new TFldCheckBox(box);
  EOutCBCInComm->setObjectName(QStringLiteral("EOutCBCInComm"));
  EOutCBCInComm->SetFieldName(QStringLiteral("OutCBCInComm"));
  EOutCBCInComm->setText(QStringLiteral("Печатать КБК перед приложением"));
  int row = 0;
  // The label and its editor share one row because row grows only in the second call: with row at
  // 1 both land in row 1 and the next pair gets 2. The order of the calls is therefore the order
  // on screen.
  auto add = [&](const QString& Caption, QWidget* W) {
    g->addWidget(new QLabel(Caption, box), row, 0);
    g->addWidget(W, row++, 1);
  };
  g->addWidget(EDetailFont, row++, 0, 1, 2);
  add(QStringLiteral("Руководитель организации"), ECodeBoss);
  add(QStringLiteral("Должность рук.организации"), EBossPost);
  add(QStringLiteral("Должность гл. бухгалтера"), EGlbPost);
  // Placed by hand because add creates its own label, while this one must stay reachable for later
  // caption changes.
  g->addWidget(LCodeGlb, row, 0);
  g->addWidget(ECodeGlb, row++, 1);
  add(QStringLiteral("Кассир"), ECodeKas);
  add(QStringLiteral("При отсутствии НДС печатать"), EWithoutTaxStr);
  g->addWidget(new QLabel(QStringLiteral("В строке \"В том числе\" печатать"), box), row++, 0, 1, 2);
  add(QStringLiteral("Для НДС"), ETaxStr);
  add(QStringLiteral("Для налога с продаж"), ENSPStr);
  g->addWidget(EOutCBCInComm, row++, 0, 1, 2);
  g->setColumnStretch(1, 1);
  AddControl(box);
  connect(EDetailFont, &QCheckBox::toggled, this, [this](bool On) { DetailFontToggled(On); });
  // The accountant's caption follows the post as it is typed; a post of blanks only brings the
  // default caption back.
  connect(EGlbPost, &QLineEdit::textChanged, this,
          [this](const QString& Text) { LCodeGlb->setText(Text.trimmed().isEmpty() ? kDefaultGlbCaption : Text.trimmed()); });
}

void TFormRepCfgKO::SetReportName(const QString& Name) {
  TFormRepCfg::SetReportName(Name);
  DesignCaption = QStringLiteral("Настройка печати ордеров");
  setWindowTitle(DesignCaption);
}

void TFormRepCfgKO::DetailFontToggled(bool On) {
  // Unticking asks nothing and keeps FFont, so the next tick opens the dialog on the last chosen
  // font.
  if (FFilling || !On) return;
  TFont font = FFont;
  if (ChooseFont(font)) {
    FFont = font;
    return;
  }
  // Cancelling the dialog keeps the parent font.
  FFilling = true;
  EDetailFont->setChecked(false);
  FFilling = false;
}

void TFormRepCfgKO::DeclareFields(TTableRec* Rec) {
  TFormRepCfg::DeclareFields(Rec);
  Rec->DeclareFields({"CodeBoss INT", "BossPost VARCHAR(100)", "GlbPost VARCHAR(100)", "CodeGlb INT", "CodeKas INT",
                      "WithoutTaxStr VARCHAR(100)", "TaxStr VARCHAR(100)", "NSPStr VARCHAR(100)", "OutCBCInComm TINYINT"});
}

void TFormRepCfgKO::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  TKOPrintTexts& t = KOPrintTexts();
  // Load comes before the copying below, so the record takes the values it brings in.
  t.Load();
  Rec->FieldByName(QStringLiteral("CodeBoss"))->SetAsInteger(t.CodeBoss);
  Rec->FieldByName(QStringLiteral("BossPost"))->SetAsString(t.BossPost);
  Rec->FieldByName(QStringLiteral("GlbPost"))->SetAsString(t.GlbPost);
  Rec->FieldByName(QStringLiteral("CodeGlb"))->SetAsInteger(t.CodeGlb);
  Rec->FieldByName(QStringLiteral("CodeKas"))->SetAsInteger(t.CodeKas);
  Rec->FieldByName(QStringLiteral("WithoutTaxStr"))->SetAsString(t.WithoutTaxStr);
  Rec->FieldByName(QStringLiteral("TaxStr"))->SetAsString(t.TaxStr);
  Rec->FieldByName(QStringLiteral("NSPStr"))->SetAsString(t.NSPStr);
  Rec->FieldByName(QStringLiteral("OutCBCInComm"))->SetAsInteger(t.OutCBCInComm ? 1 : 0);
  // Set directly as well, since textChanged stays silent when the editor's text does not differ.
  LCodeGlb->setText(t.GlbPost.trimmed().isEmpty() ? kDefaultGlbCaption : t.GlbPost.trimmed());
  // Ticking the box from code would otherwise open the font dialog while the window is being
  // filled.
  FFilling = true;
  if (auto* cfg = dynamic_cast<TRepCfgKO*>(Cfg())) {
    FFont = cfg->DetailFont;
    // The box is the inverse of the stored flag: DetailParentFont false means a font of its own,
    // so the box is ticked.
    EDetailFont->setChecked(!cfg->DetailParentFont);
  }
  FFilling = false;
}

void TFormRepCfgKO::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  TKOPrintTexts& t = KOPrintTexts();
  auto text = [Rec](const char* Field) { return Rec->FieldByName(QLatin1String(Field))->GetAsString(); };
  auto number = [Rec](const char* Field) { return Rec->FieldByName(QLatin1String(Field))->GetAsInteger(); };
  t.CodeBoss = number("CodeBoss");
  t.BossPost = text("BossPost");
  t.GlbPost = text("GlbPost");
  t.CodeGlb = number("CodeGlb");
  t.CodeKas = number("CodeKas");
  t.WithoutTaxStr = text("WithoutTaxStr");
  t.TaxStr = text("TaxStr");
  t.NSPStr = text("NSPStr");
  t.OutCBCInComm = number("OutCBCInComm") != 0;
  t.Save();
  if (auto* cfg = dynamic_cast<TRepCfgKO*>(Cfg())) {
    cfg->DetailParentFont = !EDetailFont->isChecked();
    // An unticked box leaves the configuration's earlier DetailFont in place, and ReadFromCfg
    // offers it again later.
    if (EDetailFont->isChecked()) cfg->DetailFont = FFont;
  }
}
