/*
 * Extends the invoice with a sample payment order printed below its footer. PrepareSchetPP asks
 * for the service name and gathers the income codes and branch into one shared record, which the
 * form reads when the footer prints, together with the bill's title query. It therefore has to
 * run, and return true, before each print that should show fresh values.
 */
#include "PrSchetPPForm.h"

#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FormStringCheck.h"
#include "PrintPanel.h"
#include "RecArmSection.h"
#include "TableRec.h"
#include "WindowActions.h"

namespace {

const QString kName = QStringLiteral("SchetPP");

// Takes the band's full width at creation and sets no mark, so landscape widening leaves it alone.
// Only labels higher than 20 wrap, such as those of 36 and 54; the 18-high ones hold a single
// line.
TprLabel* Label(QWidget* Band, int Y, int H, const QString& Text = QString()) {
  auto* l = new TprLabel(Band, Text);
  l->SetAutoSize(false);
  l->setGeometry(0, Y, Band->width(), H);
  l->SetHMargin(2);
  l->SetTransparent(true);
  l->SetWordWrap(H > 20);
  return l;
}

// A missing dataset or field gives an empty string, so the sample still prints with that place
// blank.
QString Field(TDataSet* D, const char* Name) {
  TField* f = D ? D->FindField(QString::fromLatin1(Name)) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

const bool kRegistered = [] {
  SchetPPConfig();
  return true;
}();

}  // namespace

// One record for the whole program, created on first use. It outlives a print, which is how the
// last KbkFromBill choice becomes the next dialog's initial state.
TSchetPPData& SchetPPData() {
  static TSchetPPData data;
  return data;
}

// Pads the number to two digits: 5 gives "цоу-05", while 12 stays as it is.
QString SchetPPBranchText(int Branch) { return QStringLiteral("цоу-") + QStringLiteral("%1").arg(Branch, 2, 10, QLatin1Char('0')); }

// Empty parts keep their place between the commas, and without a date the text after "от" is
// blank. The sum follows after a space, outside the comma list, with two decimals.
QString SchetPPPurpose(const QString& Code, const QString& Source, int Branch, const QString& Service, const QString& NumTrb,
                       TDateTime DateTrb, Currency Sum) {
  const QStringList parts{QStringLiteral("Код дохода ") + Code, QStringLiteral("источник дохода ") + Source,
                          SchetPPBranchText(Branch), Service,
                          QStringLiteral("по счету ") + NumTrb + QStringLiteral(" от ") +
                              (DateTrb.IsZero() ? QString() : DateTrb.ToDate().toString(QStringLiteral("dd.MM.yyyy")))};
  return parts.join(QStringLiteral(", ")) + QStringLiteral(" Сумма ") + Sum.ToString(2);
}

QStringList SchetPPHistory(QStringList List, const QString& Name) {
  // Removing comes before prepending; the other way round the new entry would be deleted as well.
  // A repeated name thus moves to the front. A list of 20 is kept whole, and one of 21 is cut to
  // its first 19.
  List.removeAll(Name);
  List.prepend(Name);
  if (List.size() > 20) List = List.mid(0, 19);
  return List;
}

bool PrepareSchetPP(const QString& Section) {
  TSchetPPData& data = SchetPPData();
  TAmbIniFile* ini = SettingsStore();
  QString name = ini ? ini->ReadString(Section, QStringLiteral("SchetPPNomName"), QString()) : QString();
  QStringList history;
  if (ini)
    for (const QString& s : ini->ReadString(Section, QStringLiteral("SchetPPNomList"), QString()).split(QLatin1Char(';')))
      if (!s.isEmpty()) history << s;
  // Cleared before the section is looked up, so a missing section or field leaves blanks instead
  // of the previous bill's values.
  data.KodDohName.clear();
  data.IstDohName.clear();
  data.Branch = 0;
  if (TVirtualArm* arm = CurrentVirtualArm())
    if (auto* s = dynamic_cast<TRecArmSection*>(arm->FindSection(QStringLiteral("Invoice")))) {
      if (TFldRec* f = s->Record()->FindField(QStringLiteral("KodDohName"))) data.KodDohName = f->GetAsString();
      if (TFldRec* f = s->Record()->FindField(QStringLiteral("IstDohName"))) data.IstDohName = f->GetAsString();
      if (TFldRec* f = s->Record()->FindField(QStringLiteral("Branch"))) data.Branch = f->GetAsInteger();
    }
  bool kbk = data.KbkFromBill;
  // On cancel the service name, the flag and the stored history keep their old values, though the
  // income names and the branch have already been refreshed. Edits go to the local copies until
  // the dialog is accepted.
  if (!TFormStringCheck::Execute(QStringLiteral("Услуга"), QStringLiteral("Введите наименование"), actPrint, true, &history, name, kbk))
    return false;
  data.NomName = name;
  data.KbkFromBill = kbk;
  // Without a settings store the dialog still works; the name just isn't remembered.
  if (ini) {
    ini->WriteString(Section, QStringLiteral("SchetPPNomName"), name);
    ini->WriteString(Section, QStringLiteral("SchetPPNomList"), SchetPPHistory(history, name).join(QLatin1Char(';')));
  }
  return true;
}

TprSchetPPForm::TprSchetPPForm() {
  TPrintPanel* f = FooterPP;
  // The base constructor has already laid out the footer, so the sample starts 10 below its
  // height: 177 gives 187, and the band ends up 421 high.
  int y = f->height() + 10;
  LSample = Label(f, y, 18, QStringLiteral("Образец заполнения платежного поручения"));
  LSample->SetAlignment(taCenter);
  y += 22;
  LPayRecipient = Label(f, y, 36);
  y += 38;
  LPayAccount = Label(f, y, 18);
  y += 20;
  LPayBank = Label(f, y, 36);
  y += 38;
  LPayPurpose = Label(f, y, 54);
  y += 56;
  LPayCode = Label(f, y, 18);
  y += 20;
  LPayOktmo = Label(f, y, 18);
  y += 20;
  LPayPeriod = Label(f, y, 18);
  y += 20;
  f->resize(f->width(), y);
  // Copies the base form's handler before replacing it. Without the call to that copy the totals
  // and the comment would stay unfilled.
  const auto footer = f->BeforePrint;
  f->BeforePrint = [this, footer](TPrintPanel& Panel) {
    if (footer) footer(Panel);
    FillPayment();
  };
}

void TprSchetPPForm::FillPayment() {
  TDataSet* q = TitleQR.get();
  const TSchetPPData& data = SchetPPData();
  LPayRecipient->SetCaption(QStringLiteral("ИНН ") + Field(q, "InnRec") + QStringLiteral(" КПП ") + Field(q, "KPPRec") +
                            QStringLiteral("\r\n") + Field(q, "NameRec"));
  LPayAccount->SetCaption(QStringLiteral("Сч. № ") + Field(q, "AccountRec"));
  LPayBank->SetCaption(Field(q, "NameBankRec") + QStringLiteral("\r\nБИК ") + Field(q, "MfoRec") + QStringLiteral(" Сч. № ") +
                       Field(q, "KabankRec"));
  // One choice feeds both the purpose text and the separate code line, so the two can't disagree.
  const QString code = data.KbkFromBill ? Field(q, "BClasCode") : data.KodDohName;
  TField* date = q ? q->FindField(QStringLiteral("DateTrb")) : nullptr;
  TField* sum = q ? q->FindField(QStringLiteral("SumPrc")) : nullptr;
  const TDateTime d = date && !date->IsNull() ? date->AsDateTime() : TDateTime();
  // Rounds halves away from zero before formatting, so 1.125 prints as 1.13; a missing field
  // counts as zero.
  const Currency total = sum ? sum->AsCurrency().Round(2, TRoundMode::HalfAway) : Currency();
  LPayPurpose->SetCaption(SchetPPPurpose(code, data.IstDohName, data.Branch, data.NomName, Field(q, "NumTrb"), d, total));
  LPayCode->SetCaption(QStringLiteral("Код ") + code);
  // Falls back to the older territory code when the newer is empty, whereas the invoice's title
  // chooses between them by date.
  const QString oktmo = Field(q, "OktmoRec");
  LPayOktmo->SetCaption(QStringLiteral("ОКТМО ") + (oktmo.isEmpty() ? Field(q, "OkatoRec") : oktmo));
  LPayPeriod->SetCaption(d.IsZero() ? QStringLiteral("МС.") : QStringLiteral("МС.") + d.ToDate().toString(QStringLiteral("MM.yyyy")));
}

// Shares the settings class and the settings window with the plain invoice; the printed form is
// what differs.
TRepCfg* SchetPPConfig() {
  return RegisterRepCfg(kName, [] { return std::make_unique<TRepCfgSchet>(); },
                        {.Caption = QStringLiteral("Счет + ПП"),
                         .FormClass = [] { return std::make_unique<TprSchetPPForm>(); },
                         .EditFormClass = [] { return std::make_unique<TFormRepCfgSch>(); }});
}
