#include "PaySection.h"

#include "AmbDatabase.h"
#include "AmbEditCustom.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BnkRec.h"
#include "BuhSection.h"
#include "Budget.h"
#include "CbSettings.h"
#include "CustomRef.h"
#include "Firm.h"
#include "InputValidation.h"
#include "PlpRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtWidgets/QLabel>
#include <cmath>

namespace {

const QString kSomeCfg = QStringLiteral("SomeCfg");
const QString kImageCfg = QStringLiteral("ImageCfg");

QString DefaultNomCodeName() { return QStringLiteral("Номенклатурный код:"); }

void AddShared(const QString& Section) {
  TAmbSqlIniFile* store = SettingsStore();
  if (store && !store->IsSharedSection(Section)) store->SharedSections() << Section;
}

}  // namespace

bool CngNomerToResh = false;

TPaySection::TPaySection() { NomCodeName = DefaultNomCodeName(); }

TPaySection::~TPaySection() = default;

bool TPaySection::Open() {
  AddShared(QStringLiteral("DemandSect"));
  AddShared(kSomeCfg);
  AddShared(QStringLiteral("PlpSvodReg"));
  const QString db = GetDatabaseName();
  FPltRec = std::make_unique<TPltRec>(db);
  FPlpRec = std::make_unique<TPlpRec>(db);
  FChekRec = std::make_unique<TBankChekRec>(db);
  return true;
}

void TPaySection::Close() {
  FChekRec.reset();
  FPlpRec.reset();
  FPltRec.reset();
}

QString PayCentreKey(const QString& Name) { return Name + CurRegCodeStr(); }

void LoadPaySumSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return;
  const QString sep = s->ReadString(kSomeCfg, PayCentreKey(QStringLiteral("CbSeparator")), QStringLiteral("-"));
  CbSeparator = sep.isEmpty() ? QChar(QLatin1Char(' ')) : sep.at(0);
  CbZero = s->ReadString(kSomeCfg, PayCentreKey(QStringLiteral("CbZero")), QStringLiteral("="));
  CbRequired = s->ReadBool(kSomeCfg, PayCentreKey(QStringLiteral("CbRequired")), false);
  CngNomerToResh = s->ReadBool(kSomeCfg, PayCentreKey(QStringLiteral("CngNomerToResh")), false);
}

void SavePaySumSettings() {
  WriteSettingString(kSomeCfg, PayCentreKey(QStringLiteral("CbSeparator")), QString(CbSeparator), QStringLiteral("-"));
  WriteSettingString(kSomeCfg, PayCentreKey(QStringLiteral("CbZero")), CbZero, QStringLiteral("="));
  WriteSettingBool(kSomeCfg, PayCentreKey(QStringLiteral("CbRequired")), CbRequired, false);
  WriteSettingBool(kSomeCfg, PayCentreKey(QStringLiteral("CngNomerToResh")), CngNomerToResh, false);
}

bool TPaySection::LoadSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return true;
  FixMaxLength = s->ReadInteger(kSomeCfg, PayCentreKey(QStringLiteral("FixMaxLength")), 0);
  NomCodeName = s->ReadString(kSomeCfg, PayCentreKey(QStringLiteral("NomCodeName")), DefaultNomCodeName());
  DefTwainSource = s->ReadInteger(kSomeCfg, PayCentreKey(QStringLiteral("DefTwainSource")), -1);
  ImagePath = s->ReadString(kImageCfg, PayCentreKey(QStringLiteral("ImagePath")), QString());
  // Numbering by the last key is what installations ran; counting per payer is chosen here.
  SetPayNumbering(s->ReadBool(kSomeCfg, PayCentreKey(QStringLiteral("NumByPayer")), false) ? TPayNumbering::MaxPerPayer
                                                                                            : TPayNumbering::ByLastKey);
  LoadPaySumSettings();
  return true;
}

void TPaySection::SaveSettings() {
  WriteSettingInteger(kSomeCfg, PayCentreKey(QStringLiteral("FixMaxLength")), FixMaxLength, 0);
  WriteSettingInteger(kSomeCfg, PayCentreKey(QStringLiteral("DefTwainSource")), DefTwainSource, -1);
  WriteSettingString(kImageCfg, PayCentreKey(QStringLiteral("ImagePath")), ImagePath, QString());
  WriteSettingBool(kSomeCfg, PayCentreKey(QStringLiteral("NumByPayer")), PayNumbering() == TPayNumbering::MaxPerPayer, false);
}

TPaySection* PaySection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  auto* s = dynamic_cast<TPaySection*>(arm->SectionByName(QStringLiteral("Pay")));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}

TPltRec* PaySectionPltRec() { return PaySection()->PltRec(); }
TPlpRec* PaySectionPlpRec() { return PaySection()->PlpRec(); }
TBankChekRec* PaySectionChekRec() { return PaySection()->ChekRec(); }

bool CheckPayDocNumber(TTableRec* Rec, const QString& GroupField, TAmbEditCustom* NumberEdit, bool Select) {
  if (!Rec) return false;
  TFldRec* num = Rec->FieldByName(QStringLiteral("NumDoc"));
  if (Select) {
    const int next = NextPayDocNumber(*Rec, GroupField);
    num->SetAsInteger(next);
    if (NumberEdit) NumberEdit->setText(QString::number(next));
    return true;
  }
  int value = 0;
  if (!ValidateEditInteger(value, NumberEdit, NumberEdit && NumberEdit->Required)) return false;
  num->SetAsInteger(value);
  return true;
}

TFirmRequisites ReadFirmRequisites(int Code) {
  TFirmRequisites r;
  if (Code == 0) return r;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Inn, KPP, NameBank, Account, Mfo, Kabank FROM Firm WHERE code = ") + SqlIntLiteral(Code)});
  RunQuery(&q, true);
  if (q.IsEmpty()) return r;
  const auto v = [&q](const char* F) { return q.FieldByName(QString::fromLatin1(F))->AsString().trimmed(); };
  r.Found = true;
  r.Inn = v("Inn");
  r.Kpp = v("KPP");
  r.NameBank = v("NameBank");
  r.Account = v("Account");
  r.Mfo = v("Mfo");
  r.Kabank = v("Kabank");
  return r;
}

void ChoosePayDocCbc(TFldsRec* Rec, const QString& Field, TAmbEditCustom* Edit) {
  if (!Rec || !Edit) return;
  const QString typed = Edit->text().trimmed();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Shifr, BegDate, EndDate FROM CBCRef WHERE COALESCE(Del,0) = 0 AND Shifr LIKE ") +
                  SqlStrLiteral(SqlLikeEscape(typed, TLikeMode::Literal) + QLatin1Char('%')) + QStringLiteral(" ORDER BY Shifr")});
  RunQuery(&q, true);
  QString chosen;
  TDateTime beg, end;
  int rows = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    ++rows;
    const QString s = q.FieldByName(QStringLiteral("Shifr"))->AsString().trimmed();
    if (rows == 1 || s == typed) {
      chosen = s;
      beg = q.FieldByName(QStringLiteral("BegDate"))->AsDateTime();
      end = q.FieldByName(QStringLiteral("EndDate"))->AsDateTime();
      if (chosen == typed) break;
    }
  }
  q.Close();
  if (rows != 1 && chosen != typed) {
    TCustomRef* ref = CbcRef();
    Variant key;
    QString text;
    if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull()) return;
    q.SQL().Assign({QStringLiteral("SELECT Shifr, BegDate, EndDate FROM CBCRef WHERE Id = ") + SqlIntLiteral(key.ToInt())});
    RunQuery(&q, true);
    if (q.IsEmpty()) return;
    chosen = q.FieldByName(QStringLiteral("Shifr"))->AsString().trimmed();
    beg = q.FieldByName(QStringLiteral("BegDate"))->AsDateTime();
    end = q.FieldByName(QStringLiteral("EndDate"))->AsDateTime();
    q.Close();
  }
  if (chosen.isEmpty()) return;
  TFldRec* date = Rec->FindField(QStringLiteral("DateReg"));
  const double d = date && !date->IsNull() ? std::floor(date->GetAsDateTime().Value()) : 0;
  if ((!beg.IsZero() && std::floor(beg.Value()) > d) || (!end.IsZero() && std::floor(end.Value()) < d))
    ShowMessage(QStringLiteral("Даты документа и КВК не соответствуют!"));
  if (TFldRec* f = Rec->FindField(Field)) f->SetAsString(chosen);
  Edit->setText(chosen);
}

void FillFirmBankLabels(QLabel* InnLabel, QLabel* KppLabel, QLabel* BankNameLabel, QLabel* AccountLabel, QLabel* BicLabel,
                        QLabel* CorrAccountLabel) {
  TCustomRef* ref = FirmRef();
  const TTableRec* rec = ref ? ref->Record() : nullptr;
  auto put = [rec](QLabel* Label, const char* Name) {
    if (!Label) return;
    const TFldRec* f = rec ? rec->FindField(QString::fromLatin1(Name)) : nullptr;
    Label->setText(f ? f->GetAsString() : QString());
  };
  put(InnLabel, "INN");
  put(KppLabel, "KPP");
  put(BankNameLabel, "namebank");
  put(AccountLabel, "account");
  put(BicLabel, "mfo");
  put(CorrAccountLabel, "kabank");
}
