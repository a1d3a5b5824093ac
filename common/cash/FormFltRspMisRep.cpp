/*
 * Edits the options of the journal-order in a modal window and keeps them in memory for the run.
 * RspMisRepOptions supplies the current values, Setup puts them into the window, and Options reads
 * them back. When the window is saved, SaveRecord calls Apply, which replaces the run's options
 * and stores the two texts. Dates and texts pass through an in-memory record bound to the editors,
 * while the flags live only in the check boxes.
 */
#include "FormFltRspMisRep.h"

#include "AmbSqlIniFile.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "RspFormControls.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("RspMisRep");

// Loaded tells untouched defaults from options already prepared, so empty texts or dates do not
// trigger another read.
struct TKeptOptions {
  TRspMisRepOptions Options;
  bool Loaded = false;
};

TKeptOptions& Kept() {
  static TKeptOptions kept;
  return kept;
}

}  // namespace

// The first call sets the period from the first of the current month to today: on 17 March it is 1
// to 17 March. Without a settings store the two texts stay empty, and since Loaded is already set,
// they are not looked up again until a reset. The result is a reference to the kept options, so
// writing through it changes them for the whole run.
TRspMisRepOptions& RspMisRepOptions() {
  TKeptOptions& k = Kept();
  if (!k.Loaded) {
    k.Loaded = true;
    const QDate today = QDate::currentDate();
    k.Options.DateBeg = TDateTime::EncodeDate(today.year(), today.month(), 1);
    k.Options.DateEnd = TDateTime::EncodeDate(today.year(), today.month(), today.day());
    if (TAmbSqlIniFile* ini = SettingsStore()) {
      k.Options.Isp = ini->ReadString(kSection, QStringLiteral("Isp"), QString());
      k.Options.Prov = ini->ReadString(kSection, QStringLiteral("Prov"), QString());
    }
  }
  return k.Options;
}

void ResetRspMisRepOptions() { Kept() = TKeptOptions(); }

TFormFltRspMisRep::TFormFltRspMisRep(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFltRspMisRep"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр журнала-ордера");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("FltRspMisRep"));
  // The record is declared here in memory; the editors and the Setup and Options methods find its
  // fields by these names, so a renamed field must be renamed in all of them.
  FRec.DeclareFields(QStringList{QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"), QStringLiteral("Isp VARCHAR(100)"),
                                 QStringLiteral("Prov VARCHAR(100)")});

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  // A null owner puts the box on the main panel; the finance boxes pass their group instead.
  const auto check = [this](const char* Name, const QString& Caption, QWidget* Owner) {
    auto* c = new QCheckBox(Caption, Owner ? Owner : PMain);
    c->setObjectName(QLatin1String(Name));
    return c;
  };
  const TRspPeriodRow period = NewRspPeriodRow(PMain, QStringLiteral("За период"));
  EDateBeg = period.EDateBeg;
  EDateEnd = period.EDateEnd;
  grid->addWidget(period.Row, 0, 0, 1, 2);
  EByCbc = check("EByCbc", QStringLiteral("Выводить КБК"), nullptr);
  grid->addWidget(EByCbc, 1, 0, 1, 2);
  GSrcFin = new QGroupBox(QStringLiteral("Источник финансирования"), PMain);
  GSrcFin->setObjectName(QStringLiteral("GSrcFin"));
  auto* gl = new QVBoxLayout(GSrcFin);
  ESrcFin1 = check("ESrcFin1", QStringLiteral("Бюджет"), GSrcFin);
  ESrcFin2 = check("ESrcFin2", QStringLiteral("ПД (Предпринимательская деятельность)"), GSrcFin);
  ESrcFin3 = check("ESrcFin3", QStringLiteral("ЦС и БП (Целевые средства и безвозмездные поступления)"), GSrcFin);
  for (QCheckBox* c : {ESrcFin1, ESrcFin2, ESrcFin3}) gl->addWidget(c);
  grid->addWidget(GSrcFin, 2, 0, 1, 2);
  EWithClosed = check("EWithClosed", QStringLiteral("С закрытыми"), nullptr);
  grid->addWidget(EWithClosed, 3, 0, 1, 2);
  EAccTotals = check("EAccTotals", QStringLiteral("Всего по проводкам"), nullptr);
  grid->addWidget(EAccTotals, 4, 0, 1, 2);
  const auto text = [&](const char* Name, const char* Field, const QString& Caption, int Row) {
    grid->addWidget(new QLabel(Caption, PMain), Row, 0);
    auto* e = new TFldEdit(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    grid->addWidget(e, Row, 1);
    return e;
  };
  EIsp = text("EIsp", "Isp", QStringLiteral("Исполнитель"), 5);
  EProv = text("EProv", "Prov", QStringLiteral("Проверил"), 6);
  grid->setColumnStretch(1, 1);
  AddControl(PMain);
  resize(440, 10);
}

TFormFltRspMisRep::~TFormFltRspMisRep() {
  // The editors go first, while the record they are bound to still exists. Left to the base
  // destructor, they would be deleted after FRec, which is a member and is destroyed earlier.
  delete PMain;
  PMain = nullptr;
}

// A zero date becomes a null field, so its editor is empty. The modified mark is cleared after
// filling because loading the values is not a user's edit. The record is bound last, when it is
// complete.
void TFormFltRspMisRep::Setup(const TRspMisRepOptions& Options) {
  const auto date = [this](const char* Name, TDateTime D) {
    if (D.IsZero()) FRec.FieldByName(QLatin1String(Name))->Clear();
    else FRec.FieldByName(QLatin1String(Name))->SetAsDateTime(D);
  };
  date("DateBeg", Options.DateBeg);
  date("DateEnd", Options.DateEnd);
  FRec.FieldByName(QStringLiteral("Isp"))->SetAsString(Options.Isp);
  FRec.FieldByName(QStringLiteral("Prov"))->SetAsString(Options.Prov);
  FRec.SetModified(false);
  EByCbc->setChecked(Options.ByCbc);
  // The mask is split into its bits: 5 is 1 + 4, so the first and third boxes are ticked and the
  // second is not.
  ESrcFin1->setChecked((Options.SrcFinMask & 1) != 0);
  ESrcFin2->setChecked((Options.SrcFinMask & 2) != 0);
  ESrcFin3->setChecked((Options.SrcFinMask & 4) != 0);
  EWithClosed->setChecked(Options.WithClosed);
  EAccTotals->setChecked(Options.AccTotals);
  SetModeAndRecord(actChange, &FRec);
}

// The reverse of Setup: a null date becomes a zero TDateTime, and the ticked finance boxes add up
// to the mask, the second and third giving 2 + 4 = 6. The texts lose their outer spaces.
TRspMisRepOptions TFormFltRspMisRep::Options() const {
  TRspMisRepOptions o;
  const auto date = [this](const char* Name) {
    const TFldRec* f = FRec.FieldByName(QLatin1String(Name));
    return f->IsNull() ? TDateTime() : f->GetAsDateTime();
  };
  o.DateBeg = date("DateBeg");
  o.DateEnd = date("DateEnd");
  o.ByCbc = EByCbc->isChecked();
  o.SrcFinMask = (ESrcFin1->isChecked() ? 1 : 0) | (ESrcFin2->isChecked() ? 2 : 0) | (ESrcFin3->isChecked() ? 4 : 0);
  o.WithClosed = EWithClosed->isChecked();
  o.AccTotals = EAccTotals->isChecked();
  o.Isp = FRec.FieldByName(QStringLiteral("Isp"))->GetAsString().trimmed();
  o.Prov = FRec.FieldByName(QStringLiteral("Prov"))->GetAsString().trimmed();
  return o;
}

// All options last for the run, but only the two texts are written to the settings; dates and
// flags start from their defaults in the next one.
void TFormFltRspMisRep::Apply() {
  const TRspMisRepOptions o = Options();
  RspMisRepOptions() = o;
  WriteSettingString(kSection, QStringLiteral("Isp"), o.Isp, QString());
  WriteSettingString(kSection, QStringLiteral("Prov"), o.Prov, QString());
}

// Nothing is applied here: SaveRecord does that, and the result only tells the caller whether the
// window was accepted.
bool TFormFltRspMisRep::Run() { return ShowModal() == mrOk; }

void TFormFltRspMisRep::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

void TFormFltRspMisRep::GetModeName(QString& Text) { Text.clear(); }

bool TFormFltRspMisRep::ValidateRecord() { return CheckDateRange(EDateBeg, EDateEnd); }

// If the inherited save refuses, the run's options and the stored texts stay as they were.
bool TFormFltRspMisRep::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  Apply();
  return true;
}
