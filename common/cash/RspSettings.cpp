/*
 * Holds the advance workstation's settings as fields of a record without a table and moves them
 * between that record and an ini-like store. Load starts from the defaults, overlays the stored
 * keys and then normalises the workplace list; Save writes the fields back. Configure lets the
 * dialog work on a copy and takes the values over on OK. Reading and writing pick the store
 * through the same method, so both use the same order of preference.
 */
#include "RspSettings.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "IniRec.h"
#include "Workplace.h"

namespace {

const QString kSection = QStringLiteral("RSP");

// '01' becomes 01. In '01','02' just the leading quote goes, because the next quote found is not
// the last character.
QString StripStoredQuotes(QString Text) {
  // A value stored in quotes loses them: a leading one, then a closing one at the very end.
  if (!Text.startsWith(QLatin1Char('\''))) return Text;
  Text.remove(0, 1);
  const qsizetype q = Text.indexOf(QLatin1Char('\''));
  if (q >= 0 && q == Text.size() - 1) Text.chop(1);
  return Text;
}

}  // namespace

std::function<bool(TIniRspRec& Copy)> TIniRspRec::EditDialog;

TIniRspRec::TIniRspRec() {
  SetRecName(kSection);
  DeclareFields({"CodeType0 INT", "CodeType1 INT", "FltPlaceRsp VARCHAR(255)", "zhoname VARCHAR(80)", "soname VARCHAR(80)"});
  SetDefaults();
}

void TIniRspRec::SetDefaults() {
  FieldByName(QStringLiteral("CodeType0"))->SetAsInteger(0);
  FieldByName(QStringLiteral("CodeType1"))->SetAsInteger(0);
  FieldByName(QStringLiteral("FltPlaceRsp"))->SetAsString(QString());
  FieldByName(QStringLiteral("zhoname"))->SetAsString(QStringLiteral("Журнал-ордер №3"));
  FieldByName(QStringLiteral("soname"))->SetAsString(QStringLiteral("Журнал-ордер №7"));
}

std::unique_ptr<TIniRspRec> TIniRspRec::CreateCopy() const {
  auto copy = std::make_unique<TIniRspRec>();
  // Store is a plain member and not a field, so AssignValues is not relied on for it; the copy
  // then works with the same store.
  copy->Store = Store;
  copy->AssignValues(*this);
  return copy;
}

TAmbIniFile* TIniRspRec::ActiveStore() const {
  if (Store) return Store;
  if (TAmbIniFile* ini = SettingsRecords().IniFile()) return ini;
  return SettingsStore();
}

bool TIniRspRec::Load() {
  // Defaults first, so a key missing from the store does not keep the value of an earlier load.
  SetDefaults();
  if (TAmbIniFile* ini = ActiveStore()) {
    for (TFldRec* f : Fields()) {
      if (!ini->ValueExists(kSection, f->FieldName())) continue;
      const QString text = ini->ReadString(kSection, f->FieldName(), QString());
      // Text that is not a number gives 0, as toInt does on failure.
      if (f->DataType() == ftInteger) f->SetAsInteger(text.trimmed().toInt());
      else f->SetAsString(text);
    }
  }
  TFldRec* places = FieldByName(QStringLiteral("FltPlaceRsp"));
  places->SetAsString(ResolvePlaceList(StripStoredQuotes(places->GetAsString())));
  SetModified(false);
  return true;
}

void TIniRspRec::Save() {
  TAmbIniFile* ini = ActiveStore();
  // Without a store nothing is written and the record stays marked as modified.
  if (!ini) return;
  for (const TFldRec* f : Fields()) ini->WriteString(kSection, f->FieldName(), f->GetAsString());
  SetModified(false);
}

bool TIniRspRec::Configure() {
  if (!EditDialog) return false;
  // Cancelling drops the copy, so this record keeps its values and the store is not touched.
  std::unique_ptr<TIniRspRec> copy = CreateCopy();
  if (!EditDialog(*copy)) return false;
  AssignValues(*copy);
  Save();
  return true;
}

bool TIniRspRec::LoadOrConfigure() { return Load() || Configure(); }

int TIniRspRec::CodeType0() const { return FieldByName(QStringLiteral("CodeType0"))->GetAsInteger(); }
int TIniRspRec::CodeType1() const { return FieldByName(QStringLiteral("CodeType1"))->GetAsInteger(); }
QString TIniRspRec::FltPlaceRsp() const { return FieldByName(QStringLiteral("FltPlaceRsp"))->GetAsString(); }
QString TIniRspRec::zhoname() const { return FieldByName(QStringLiteral("zhoname"))->GetAsString(); }
QString TIniRspRec::soname() const { return FieldByName(QStringLiteral("soname"))->GetAsString(); }

QString TIniRspRec::PlaceCondition(const QString& FieldName) const { return PlaceListCondition(FieldName, FltPlaceRsp().trimmed()); }

TIniRspRec& RspSettings() {
  static TIniRspRec settings;
  return settings;
}
