/*
 * Registers the settings of setl's payment requirements, composes their purpose and condition
 * texts, and prints the requirement and the letters that recall it. The flags travel from the
 * settings store into a configuration, through the settings window's record and back, and the text
 * functions read them from there. The requirement form prints rows its caller fills, while the two
 * recall functions fill the title record of their own form. In the recall forms the constructor
 * only lays out empty labels, and handlers run before each panel prints turn the current record
 * into captions. A record must therefore be posted before PrintDocument is called.
 */
#include "PltTrbForms.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilUtils.h"
#include "BillPrint.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "MoneyWords.h"
#include "PSFStdVForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "SetlParameters.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <algorithm>
#include <cmath>

using amb::bill::act::Label;
using amb::bill::act::Text;
using amb::bill::act::Trimmed;

namespace {

// Lookups go by these names: PrepareRecall asks for kPltTrbStr, and the requirement form's
// ReportName defaults to the text of kPltTreb. A renamed key has to change in those places too.
const QString kPltTrebA = QStringLiteral("PltTrebA");
const QString kPltTreb = QStringLiteral("PltTreb");
const QString kPltTrbStr = QStringLiteral("PltTrbStr");

// The requirement is always portrait: its settings window offers no orientation.
void HideOrientation(TFormRepCfg* Form) {
  // setRowVisible hides the caption along with the field, but only in the layout that holds the
  // field, hence the indexOf test. The plain hide that follows also covers a field placed outside
  // a form layout.
  for (QFormLayout* form : Form->findChildren<QFormLayout*>())
    if (form->indexOf(Form->EOrientation) >= 0) form->setRowVisible(Form->EOrientation, false);
  Form->EOrientation->hide();
}

// Runs the registration while static objects are initialised. Within one source file that follows
// the order of definition, so this constant has to stay below the three names it uses. The order
// against registrations in other source files is not fixed.
const bool kRegistered = [] {
  RegisterRequirementConfigs();
  return true;
}();

}  // namespace

// ---- settings ----

TRepCfgPltTrb::TRepCfgPltTrb() {
  DateFmtEnabled = true;
  // The settings window is made on demand by this factory. TFormPltTrb casts the configuration
  // back to TRepCfgPltTrb, so the two classes belong together.
  EditFormClass = [] { return std::make_unique<TFormPltTrb>(); };
}

// Without a settings store the three flags keep the values they have, and the answer is still
// true. A flag that was never stored reads as false.
bool TRepCfgPltTrb::Load() {
  TRepCfg::Load();
  if (TAmbSqlIniFile* ini = SettingsStore()) {
    RefSF = ini->ReadBool(Name(), QStringLiteral("RefSF"), false);
    DopCommed = ini->ReadBool(Name(), QStringLiteral("DopCommed"), false);
    AskDateDoc = ini->ReadBool(Name(), QStringLiteral("AskDateDoc"), false);
  }
  return true;
}

void TRepCfgPltTrb::Save() {
  TRepCfg::Save();
  // The last argument repeats the default that Load falls back to. Keep the two equal, so that a
  // flag reads back as it was saved.
  WriteSettingBool(Name(), QStringLiteral("RefSF"), RefSF, false);
  WriteSettingBool(Name(), QStringLiteral("DopCommed"), DopCommed, false);
  WriteSettingBool(Name(), QStringLiteral("AskDateDoc"), AskDateDoc, false);
}

void TRepCfgPltTrb::SetupEditForm(TFormRepCfg* Form) {
  TRepCfg::SetupEditForm(Form);
  // Comes after the base has set the window up, so that the base's own work on the controls cannot
  // bring the row back.
  HideOrientation(Form);
}

// The hiding is repeated because this class derives from TRepCfg directly; the recall letters have
// none of the three requirement flags.
void TRepCfgPltTrbStr::SetupEditForm(TFormRepCfg* Form) {
  TRepCfg::SetupEditForm(Form);
  HideOrientation(Form);
}

TFormPltTrb::TFormPltTrb(QWidget* Parent) : TFormRepCfg(Parent) {
  // Builds one frame with one check box and hands the box back through Check. Field must be a name
  // declared in DeclareFields, since that name ties the box to the record. Only the caption is
  // Cyrillic and needs fromUtf8; the other names are plain ASCII.
  auto panel = [&](const char* Name, const char* Box, const char* Field, const char* Caption, TFldCheckBox*& Check) {
    auto* p = new QFrame(this);
    p->setObjectName(QString::fromLatin1(Name));
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    Check = new TFldCheckBox(p);
    Check->setObjectName(QString::fromLatin1(Box));
    Check->SetFieldName(QString::fromLatin1(Field));
    Check->setText(QString::fromUtf8(Caption));
    l->addWidget(Check);
    AddControl(p);
    return p;
  };
  PRefSF = panel("PRefSF", "ERefSF", "RefSF", "печатать ссылку на счет-фактуру", ERefSF);
  PDopCommed = panel("PDopCommed", "EDopCommed", "DopCommed", "печатать дополнительный комментарий требования", EDopCommed);
  PAskDateDoc = panel("PAskDateDoc", "EAskDateDoc", "AskDateDoc", "запрашивать дату документа", EAskDateDoc);
}

void TFormPltTrb::DeclareFields(TTableRec* Rec) {
  TFormRepCfg::DeclareFields(Rec);
  // Flags are held in the record as integers, 0 or 1. A new flag needs its field here, a line in
  // ReadFromCfg and WriteToCfg, and one in the configuration's Load and Save.
  Rec->DeclareFields({"RefSF INT", "DopCommed INT", "AskDateDoc INT"});
}

void TFormPltTrb::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  // A configuration of another class has no such flags, so the cast fails and only the common
  // fields are filled.
  if (auto* cfg = dynamic_cast<TRepCfgPltTrb*>(Cfg())) {
    Rec->FieldByName(QStringLiteral("RefSF"))->SetAsInteger(cfg->RefSF ? 1 : 0);
    Rec->FieldByName(QStringLiteral("DopCommed"))->SetAsInteger(cfg->DopCommed ? 1 : 0);
    Rec->FieldByName(QStringLiteral("AskDateDoc"))->SetAsInteger(cfg->AskDateDoc ? 1 : 0);
  }
}

void TFormPltTrb::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  if (auto* cfg = dynamic_cast<TRepCfgPltTrb*>(Cfg())) {
    // Whatever is not zero counts as ticked.
    cfg->RefSF = Rec->FieldByName(QStringLiteral("RefSF"))->GetAsInteger() != 0;
    cfg->DopCommed = Rec->FieldByName(QStringLiteral("DopCommed"))->GetAsInteger() != 0;
    cfg->AskDateDoc = Rec->FieldByName(QStringLiteral("AskDateDoc"))->GetAsInteger() != 0;
  }
}

void RegisterRequirementConfigs() {
  TRepCfgList& list = RepCfgList();
  for (const auto& [name, caption] : {std::pair{kPltTrebA, QStringLiteral("Платежное требование с акцептом")},
                                      std::pair{kPltTreb, QStringLiteral("Платежное требование без акцепта")}}) {
    // An entry that already has the right class is left alone, so a second call keeps its settings
    // and its form.
    if (dynamic_cast<TRepCfgPltTrb*>(list.FindCfg(name))) continue;
    // What the earlier registration printed by a bill's key stays the form of a key print.
    TPrTitleFormClass form;
    // The form has to be taken before RemoveCfg; the old entry is not touched after that.
    if (TRepCfg* old = list.FindCfg(name)) form = old->FormClass;
    list.RemoveCfg(name);
    // With no earlier entry, or one without a form, a print by key gets the standard requirement
    // form.
    if (!form) form = [] { return std::make_unique<TprPltTrebForm>(); };
    RegisterRepCfg<TRepCfgPltTrb>(name, {.Caption = caption, .FormClass = form});
  }
  RegisterRepCfg<TRepCfgPltTrbStr>(kPltTrbStr, {.Caption = QStringLiteral("Отзыв платежного требования")});
}

TRepCfgPltTrb* RequirementConfig(const QString& Name) {
  // The answer is null when the configuration found is of another class. The text functions below
  // accept null and treat it as all flags off.
  return dynamic_cast<TRepCfgPltTrb*>(RepCfgList().CfgByName(Name));
}

// ---- texts ----

QString InvoiceReferenceText(const TRepCfgPltTrb* Config, const QString& NumReg, TDateTime DateReg, Currency SumDoc) {
  const QString num = NumReg.trimmed();
  // A blank number drops the whole reference, even when a date or sum is known. Otherwise the date
  // and the sum are each left out when zero: number " 15 " with neither gives " По счет-фактуре №
  // 15". The leading space separates it from the purpose line it is appended to.
  if (!Config || !Config->RefSF || num.isEmpty()) return QString();
  QString s = QStringLiteral(" По счет-фактуре № ") + num;
  if (!DateReg.IsZero()) s += QStringLiteral(" от ") + DateToStrDmy(DateReg) + QStringLiteral("г.");
  if (SumDoc != Currency()) s += QStringLiteral(" на сумму ") + FormatCurr(QStringLiteral("0.00"), SumDoc);
  return s;
}

QString DemandCommentText(const TRepCfgPltTrb* Config) {
  // The comment comes from the shared PltTrebPorAddPP object, not from Config, which only decides
  // whether it is printed.
  return Config && Config->DopCommed ? QLatin1Char(' ') + PltTrebPorAddPP().DemandComment : QString();
}

QString VatClauseText(double TaxRate, Currency TaxSum) {
  // The sum alone decides: a zero sum gives this text even when a rate is passed.
  if (TaxSum == Currency()) return QStringLiteral("НДС не облагается");
  QString s = QStringLiteral("В т.ч. НДС");
  // The rate is a double, so it is compared with a small tolerance, and a rate of practically zero
  // is left out. Rate 20 and sum 200 give "В т.ч. НДС(20%)=" followed by the sum with two
  // decimals.
  if (std::fabs(TaxRate) >= 1e-10) s += QLatin1Char('(') + FormatFloat(QStringLiteral("0.#"), TaxRate) + QStringLiteral("%)");
  return s + QLatin1Char('=') + FormatCurr(QStringLiteral("0.00"), TaxSum);
}

// Four dates of the same type stand in this list, and BillPurposeText takes three of them in the
// reverse order. The compiler will not notice a swap, so check calls by name: DateReg belongs to
// the invoice, DateDem to the contract, DateBegin and DateEnd to the purpose line.
QString RequirementPurposeText(const TRepCfgPltTrb* Config, const QString& Place, bool IsRest, const QString& ContractWord,
                               double TaxRate, Currency TaxSum, Currency SumDoc, TDateTime DateReg, const QString& NumReg,
                               TDateTime DateEnd, TDateTime DateBegin, TDateTime DateDem, const QString& NumDem, int PYear,
                               int PMonth) {
  QString period;
  return BillPurposeText(Place, IsRest, PMonth, PYear, NumDem, DateDem, DateBegin, DateEnd, ContractWord, period) +
         InvoiceReferenceText(Config, NumReg, DateReg, SumDoc) + DemandCommentText(Config) + QStringLiteral("\r\n") +
         VatClauseText(TaxRate, TaxSum);
}

QString RequirementConditionText(const QString& NumDem, bool WithAcceptance, TDateTime DateDem) {
  const QString num = NumDem.trimmed();
  // "Без акцепта" needs a contract to refer to. Number "7" without a date, or a date with a blank
  // number, therefore gives "С акцептом" even when WithAcceptance is false.
  if (WithAcceptance || DateDem.IsZero() || num.isEmpty()) return QStringLiteral("С акцептом");
  return QStringLiteral("Без акцепта. Согласно договору №") + num + QStringLiteral(" от ") + DateToStrDmy(DateDem) +
         QStringLiteral("г.");
}

// ---- the requirement ----

TPPltTrbForm::TPPltTrbForm() : MTitle(Data.get()) {
  KeyFieldName = QStringLiteral("KeyBill");
  Orientation = 0;
  const int inn = FirmInnWidth();
  // MTitle is a plain pointer to the table the base form owns in Data. It is closed while the
  // fields are added and opened again once the set is complete.
  MTitle->Close();
  // "Fix" gets 1024 characters because it holds the whole purpose with invoice reference, comment
  // and VAT clause. Wrapping the name in QByteArray compares the characters; comparing the bare
  // pointers would not.
  for (const char* f : {"Post", "PayCond", "AcceptDay", "NamePay", "AccountPay", "NameBankPay", "MFOPay", "RezField",
                        "KaBankPay", "NameRec", "AccountRec", "NameBankRec", "MFORec", "KaBankRec", "OperPay", "FixPay",
                        "NgBank", "TurnPay", "Fix", "DateSend"})
    MTitle->CreateField(QString::fromLatin1(f), ftString, QByteArray(f) == "Fix" ? 1024 : 255);
  MTitle->CreateField(QStringLiteral("NumReg"), ftString, 30);
  MTitle->CreateField(QStringLiteral("DateReg"), ftDateTime);
  MTitle->CreateField(QStringLiteral("SumDoc"), ftCurrency);
  MTitle->CreateField(QStringLiteral("InnPay"), ftString, inn);
  MTitle->CreateField(QStringLiteral("InnRec"), ftString, inn);
  MTitle->Open();
  // The caller's row prints as it stands: no query of the form's own is copied over it.
  TitlePP->SetQuery(MTitle);
  // Runs each time the title panel prints, so computed captions follow the row that the caller
  // posted last.
  TitlePP->BeforePrint = [this](TPrintPanel&) { FillComputed(); };
}

bool TPPltTrbForm::PreparePrint() {
  TRepCfg* cfg = RepCfgList().CfgByName(ReportName);
  // Cfg is null for a configuration of another class. The common settings below are read through
  // cfg, which does not depend on that cast.
  Cfg = dynamic_cast<TRepCfgPltTrb*>(cfg);
  // At least one copy is printed: a stored count of 0 becomes 1, and the same floor is applied to
  // the clerk's answer.
  int copies = std::max(1, BlankMode ? cfg->BlankCount : cfg->DocCount);
  if (cfg->CountFromUser || BlankMode) {
    // Blanks ask for the count every time, documents only when CountFromUser is set. A cancel
    // returns before the copy count, the margins or the printer are changed.
    if (!AskCopyCount(cfg->Caption, copies)) return false;
    copies = std::max(1, copies);
  }
  CopyCount = copies;
  if (PrinterUnavailable()) throw EAmbError(QStringLiteral("Принтер занят"));
  // The setting counts 1 for portrait and 2 for landscape, the form 0 and 1: a setting of 2
  // becomes 1 and selects Landscape below. Other values leave the form's own orientation, portrait
  // from the constructor.
  if (OrientationFromCfg && (cfg->Orientation == 1 || cfg->Orientation == 2)) Orientation = quint8(cfg->Orientation - 1);
  PreviewPrinter()->SetOrientation(Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  RepCfgName = cfg->Name();
  return true;
}

void TPPltTrbForm::FillComputed() {
  TPrPTStdForm::FillComputed();
  // Without a bill key or a row, as for a blank, the date stays as the base class left it.
  if (DocKey <= 0 || MTitle->IsEmpty()) return;
  // Once a date was asked, it replaces the bill's date even when it is zero, and the caption is
  // then empty.
  const TDateTime date = DocDateAsked ? DocDate : amb::bill::act::Date(MTitle, "DateReg");
  const bool longDate = RepCfgList().GetDateFmt(ReportName) != 0;
  LDate->SetCaption(date.IsZero() ? QString() : longDate ? DateTextLong(date) : DateToStrDmy(date));
}

// ---- recall letters ----

namespace {

// Both letters share this record. The list letter leaves the payer's name and account, the number,
// the date and the sum unfilled, because its bills come from the detail query.
void CreateRecallTitle(TMTable* T) {
  T->CreateField(QStringLiteral("NumReg"), ftString, 30);
  T->CreateField(QStringLiteral("DateReg"), ftDateTime);
  for (const char* f : {"NamePay", "AccountPay", "BankManagerPay", "NameRec", "Boss", "GlBuh"})
    T->CreateField(QString::fromLatin1(f), ftString, 255);
  T->CreateField(QStringLiteral("AllSum"), ftCurrency);
  T->CreateField(QStringLiteral("DateCur"), ftDate);
  T->Open();
}

void SetText(TMTable* T, const char* Field, const QString& Value) {
  T->FieldByName(QString::fromLatin1(Field))->SetAsString(Value);
}

// The letter's addressee at the top right, the text below it.
int RecallHead(TPrintPanel* B, TDataSource* D, TprLabel*& Manager, TprLabel*& Comm) {
  // The height starts at 0 and is set by the constructors once they know where their content ends.
  // The returned 210 is the first free line: the text block ends at 120 + 80 = 200, plus a gap of
  // 10.
  B->resize(729, 0);
  Manager = Label(B, 380, 10, 340, 60, QString(), "LBankManager", taLeftJustify, amb::bill::act::kPx10);
  Manager->SetWordWrap(true);
  Q_UNUSED(D);
  Comm = Label(B, 14, 120, 700, 80, QString(), "EComm", taLeftJustify, amb::bill::act::kPx10);
  Comm->SetWordWrap(true);
  return 210;
}

// Places the signers and the date from Y down and returns the height the panel needs. In the
// single letter Y is 210 + 20 = 230, giving 302; in the list's footer Y is 20, giving 92.
int RecallSigners(QWidget* B, TDataSource* D, int Y) {
  Label(B, 14, Y, 200, 16, QStringLiteral("Начальник отдела"), nullptr, taLeftJustify, amb::bill::act::kPx10);
  amb::bill::act::DBText(B, D, "Boss", 400, Y, 300, 16)->setObjectName(QStringLiteral("LBoss"));
  Label(B, 14, Y + 24, 200, 16, QStringLiteral("Гл.бухгалтер"), nullptr, taLeftJustify, amb::bill::act::kPx10);
  amb::bill::act::DBText(B, D, "GlBuh", 400, Y + 24, 300, 16)->setObjectName(QStringLiteral("LGlBuh"));
  amb::bill::act::DBText(B, D, "DateCur", 14, Y + 52, 200, 16)->setObjectName(QStringLiteral("LDateCur"));
  return Y + 72;
}

// Writes into the current row, so it has to be called between Append and Post.
void CopySigners(TMTable* T, TDateTime Date) {
  T->FieldByName(QStringLiteral("DateCur"))->SetAsDateTime(Date);
  SetText(T, "Boss", PltTrebPorAddPP().BossName);
  SetText(T, "GlBuh", PltTrebPorAddPP().ChiefAccName);
}

// Both letters use the one configuration kPltTrbStr, so its margins apply to either. On false the
// callers leave before they run their queries.
bool PrepareRecall(TPrForm* Form) {
  int copies = 1;
  TRepCfg* cfg = PrepareVForm(kPltTrbStr, false, copies);
  if (!cfg) return false;
  Form->CopyCount = copies;
  Form->LMargin = cfg->LMargin;
  Form->TMargin = cfg->TMargin;
  Form->RepCfgName = cfg->Name();
  return true;
}

}  // namespace

TPPltTrbStrForm::TPPltTrbStrForm() : MTitle(std::make_unique<TMTable>()) {
  Orientation = 0;
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  CreateRecallTitle(MTitle.get());
  TitleDS->SetDataSet(MTitle.get());
  TitlePP->SetQuery(MTitle.get());
  const int y = RecallHead(TitlePP, TitleDS.get(), LBankManager, EComm);
  TitlePP->resize(729, RecallSigners(TitlePP, TitleDS.get(), y + 20));
  // The sentence is composed here and not in the constructor, because the record has no row until
  // the caller fills it.
  TitlePP->BeforePrint = [this](TPrintPanel&) {
    TMTable* t = MTitle.get();
    LBankManager->SetCaption(Text(t, "BankManagerPay"));
    EComm->SetCaption(QStringLiteral("        ") + Text(t, "NameRec") +
                      QStringLiteral(" просит отозвать платежное требование № ") + Trimmed(t, "NumReg") +
                      QStringLiteral(" от ") + DateToStrDmy(amb::bill::act::Date(t, "DateReg")) + QStringLiteral(" года ") +
                      Text(t, "NamePay") + QStringLiteral(" на сумму ") +
                      PaySumText(QLatin1Char('-'), QStringLiteral("="), amb::bill::act::Money(t, "AllSum")) +
                      QStringLiteral(" руб. с расчетного счета № ") + Text(t, "AccountPay") + QLatin1Char('.'));
  };
}

TPPltTrbStrsForm::TPPltTrbStrsForm() : MTitle(std::make_unique<TMTable>()), QPayer(std::make_unique<TAmbQuery>()) {
  Orientation = 0;
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  QPayer->SetDatabaseName(CurrentDatabaseName());
  CreateRecallTitle(MTitle.get());
  TitleDS->SetDataSet(MTitle.get());
  TitlePP->SetQuery(MTitle.get());
  constexpr TAmbFrameTypes box = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
  int y = RecallHead(TitlePP, TitleDS.get(), LBankManager, EComm);
  const int px = amb::bill::act::kPx8;
  // The columns start at 14, 304, 464 and 604 and end at 714. The detail panel repeats these
  // positions and widths; change both together or the rows no longer line up with the heading.
  Label(TitlePP, 14, y, 290, 28, QStringLiteral("Плательщик"), nullptr, taCenter, px, true, box);
  Label(TitlePP, 304, y, 160, 28, QStringLiteral("Счет плательщика"), nullptr, taCenter, px, true, box);
  // Two labels of height 14, without a border where they meet, look like one cell of height 28
  // with two lines.
  Label(TitlePP, 464, y, 140, 14, QStringLiteral("Номер и дата"), nullptr, taCenter, px, true, AmbFrTop | AmbFrLeft | AmbFrRight);
  Label(TitlePP, 464, y + 14, 140, 14, QStringLiteral("документа"), nullptr, taCenter, px, true,
        AmbFrBottom | AmbFrLeft | AmbFrRight);
  Label(TitlePP, 604, y, 110, 28, QStringLiteral("Сумма"), nullptr, taCenter, px, true, box);
  TitlePP->resize(729, y + 28);
  TitlePP->BeforePrint = [this](TPrintPanel&) {
    LBankManager->SetCaption(Text(MTitle.get(), "BankManagerPay"));
    EComm->SetCaption(QStringLiteral("        ") + Text(MTitle.get(), "NameRec") +
                      QStringLiteral(" просит отозвать платежные требования:"));
  };

  TPrintPanel* d = DetailPP;
  d->resize(729, 28);
  // These empty labels only draw the cell borders. The texts are separate labels set 2 pixels in,
  // two lines of 13 at 1 and 14 within the row's height of 28.
  Label(d, 14, 0, 290, 28, QString(), nullptr, taLeftJustify, px, false, box);
  Label(d, 304, 0, 160, 28, QString(), nullptr, taLeftJustify, px, false, box);
  Label(d, 464, 0, 140, 28, QString(), nullptr, taLeftJustify, px, false, box);
  Label(d, 604, 0, 110, 28, QString(), nullptr, taLeftJustify, px, false, box);
  lName1 = Label(d, 16, 1, 286, 13, QString(), "lName1");
  lName2 = Label(d, 16, 14, 286, 13, QString(), "lName2");
  lAccount = Label(d, 306, 1, 156, 13, QString(), "lAccount");
  lNumDoc = Label(d, 466, 1, 136, 13, QString(), "lNumDoc");
  lDateDoc = Label(d, 466, 14, 136, 13, QString(), "lDateDoc");
  auto* sum = amb::bill::act::DBText(d, DetailDS.get(), "AllSum", 606, 1, 106, 13);
  sum->SetAlignment(taRightJustify);
  d->SetQuery(DetailQR.get());
  d->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    // Cleared for every row: if the payer query does not open, the previous bill's payer would
    // otherwise stay in the cells.
    for (TprLabel* l : {lName1, lName2, lAccount}) l->SetCaption(QString());
    lNumDoc->SetCaption(QStringLiteral("№ ") + Trimmed(q, "NumReg"));
    lDateDoc->SetCaption(QStringLiteral("от ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), amb::bill::act::Date(q, "DateReg")));
    // The payer is looked up anew for each bill, by directory and code, and the query is closed
    // again before the next row.
    OpenCorrespondentQuery(QPayer.get(), Text(q, "SprPay").toInt(), Text(q, "CodePay").toInt());
    if (QPayer->Active()) {
      SplitTextToLabels({lName1, lName2}, Text(QPayer.get(), "Name"));
      lAccount->SetCaption(Text(QPayer.get(), "Account"));
      QPayer->Close();
    }
  };
  FooterPP->resize(729, 0);
  // The signers are bound to TitleDS, so the footer shows the letter's own record and not the last
  // bill.
  FooterPP->resize(729, RecallSigners(FooterPP, TitleDS.get(), 20));
  PageHeaderPP->hide();
  PageFooterPP->hide();
}

void PrintRequirementRecall(int BillKey, TDateTime Date) {
  TPPltTrbStrForm form;
  if (!PrepareRecall(&form)) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT SprPay, CodePay, SprRec, CodeRec, NumReg, DateReg, SumPrc AllSum FROM Bill WHERE KeyBill = ") +
                 SqlIntLiteral(BillKey)});
  // The key names no bill, so nothing is printed, although the copies were already settled.
  if (q.IsEmpty()) return;
  TMTable* t = form.MTitle.get();
  t->DeleteAllRecords();
  t->Append();
  SetText(t, "NumReg", Text(&q, "NumReg"));
  t->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(amb::bill::act::Date(&q, "DateReg"));
  t->FieldByName(QStringLiteral("AllSum"))->SetAsCurrency(amb::bill::act::Money(&q, "AllSum"));
  CopySigners(t, Date);
  TAmbQuery side;
  side.SetDatabaseName(CurrentDatabaseName());
  // One query serves both sides in turn. The recipient's name has to be copied before the second
  // opening replaces the row with the payer's.
  OpenCorrespondentQuery(&side, Text(&q, "SprRec").toInt(), Text(&q, "CodeRec").toInt());
  SetText(t, "NameRec", Text(&side, "Name"));
  OpenCorrespondentQuery(&side, Text(&q, "SprPay").toInt(), Text(&q, "CodePay").toInt());
  SetText(t, "NamePay", Text(&side, "Name"));
  SetText(t, "AccountPay", Text(&side, "Account"));
  SetText(t, "BankManagerPay", Text(&side, "BankManager"));
  side.Close();
  t->Post();
  q.Close();
  form.SetDocKey(BillKey);
  form.PrintDocument();
}

void PrintRequirementRecallList(const QString& BillKeys, TDateTime Date) {
  const std::optional<std::vector<int>> keys = ParseBillKeys(BillKeys);
  // A list that cannot be parsed and an empty list both end here, before a form is made or the
  // clerk is asked.
  if (!keys || keys->empty()) return;
  QStringList list;
  for (const int key : *keys) list << QString::number(key);
  // Builds an array literal for the cast in the queries: keys 5 and 7 become "{5,7}". It is put
  // together from parsed integers, not from the caller's text.
  const Variant array(QLatin1Char('{') + list.join(QLatin1Char(',')) + QLatin1Char('}'));

  TPPltTrbStrsForm form;
  if (!PrepareRecall(&form)) return;
  TPrinterPreview* printer = PreviewPrinter();
  const bool preview = printer->PreviewMode;
  // The printer object is shared with other prints, so its mode is put back by a destructor, which
  // also runs when a query or the print raises.
  struct TRestore {
    TPrinterPreview* Printer;
    bool Mode;
    ~TRestore() { Printer->PreviewMode = Mode; }
  } restore{printer, preview};
  printer->PreviewMode = true;

  TMTable* t = form.MTitle.get();
  t->DeleteAllRecords();
  t->Append();
  CopySigners(t, Date);
  TAmbQuery side;
  side.SetDatabaseName(CurrentDatabaseName());
  // The sender here is the current firm, looked up in directory 1, whereas the single letter takes
  // the recipient named in its bill.
  OpenCorrespondentQuery(&side, 1, CurrentFirmCode());
  SetText(t, "NameRec", Text(&side, "Name"));
  // The letter goes to the bank of the first bill in the letter's own order.
  TAmbQuery first;
  first.SetDatabaseName(CurrentDatabaseName());
  first.SetParamCheck(true);
  // The order must stay the same as in the detail query below. KeyBill at the end settles bills
  // with equal number and date, so both queries agree on which comes first.
  first.SQL().SetText(QStringLiteral("SELECT SprPay, CodePay FROM Bill WHERE KeyBill = ANY(CAST(:Keys AS INTEGER[]))"
                                     " ORDER BY NumReg, DateReg, KeyBill LIMIT 1"));
  first.SetParamValue(QStringLiteral("Keys"), array);
  RunQuery(&first, true);
  // When no key matches a bill, the addressee stays empty and the letter is still printed.
  if (!first.IsEmpty()) {
    OpenCorrespondentQuery(&side, Text(&first, "SprPay").toInt(), Text(&first, "CodePay").toInt());
    SetText(t, "BankManagerPay", Text(&side, "BankManager"));
  }
  first.Close();
  side.Close();
  t->Post();

  TAmbQuery* d = form.DetailQR.get();
  d->SetParamCheck(true);
  // The text is only set here and left for the form to run. The detail handler reads each of these
  // columns by name, including the alias AllSum. A key listed twice still gives one row.
  d->SQL().SetText(QStringLiteral("SELECT SprPay, CodePay, NumReg, DateReg, SumPrc AllSum FROM Bill"
                                  " WHERE KeyBill = ANY(CAST(:Keys AS INTEGER[])) ORDER BY NumReg, DateReg, KeyBill"));
  d->SetParamValue(QStringLiteral("Keys"), array);
  form.PrintDocument();
}
