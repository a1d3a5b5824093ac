/*
 * Caches the saved texts of the asset forms in memory and writes changes through to the settings
 * store. A holder reads its keys when constructed; the accessors create it on first call and then
 * return the same object until FreeMfFormCfgs.
 */
#include "MfRepCfg.h"

#include "AmbSqlIniFile.h"
#include "DataSet.h"

#include <memory>

namespace {
const QString kSection = QStringLiteral("MfRepSect");
const QStringList kActKeys = {QStringLiteral("Osnovanie"), QStringLiteral("ResOsm"), QStringLiteral("PerPrilDoc"),
                              QStringLiteral("ResSpis")};

struct THolders {
  std::unique_ptr<TMfNakl_M11RepCfg> M11;
  std::unique_ptr<TMfOS_1RepCfg> OS1;
  std::unique_ptr<TMfOS_4BRepCfg> OS4B;
  std::unique_ptr<TMfOS_1BRepCfg> OS1B;
};

THolders& Holders() {
  static THolders h;
  return h;
}

template <class T>
T* Holder(std::unique_ptr<T>& P) {
  if (!P) P = std::make_unique<T>();
  return P.get();
}
}  // namespace

QString SlashWrap(const QString& Name) { return Name.isEmpty() ? QString() : QStringLiteral("/ ") + Name + QStringLiteral(" /"); }

TMfRepTexts::TMfRepTexts(const QStringList& Keys, QObject* Owner) : QObject(Owner) {
  TAmbIniFile* ini = SettingsStore();
  // Keys are held in lower case, so lookups ignore case, while the store gets the original
  // spelling. Without a store every text starts empty.
  for (const QString& k : Keys) FValues.insert(k.toLower(), ini ? ini->ReadString(kSection, k, QString()) : QString());
}

QString TMfRepTexts::Value(const QString& Key) const { return FValues.value(Key.toLower()); }

void TMfRepTexts::StoreValue(const QString& Key, const QString& NewValue) {
  if (Value(Key).compare(NewValue, Qt::CaseInsensitive) == 0) return;
  // Memory is updated first, so a new text lasts for the holder's life even when there is no store
  // to write to.
  FValues.insert(Key.toLower(), NewValue);
  if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kSection, Key, NewValue);
}

TMfNakl_M11RepCfg::TMfNakl_M11RepCfg()
    : TMfRepTexts({QStringLiteral("Kogo"), QStringLiteral("Treb"), QStringLiteral("Razr"), QStringLiteral("RazrG"),
                   QStringLiteral("OtpustilDol"), QStringLiteral("OtpustilFio"), QStringLiteral("PolutsilDol"),
                   QStringLiteral("PolutsilFio")}) {}

// OS1 and OS4B load these same four keys into separate copies; a holder already made does not see
// a text stored through the other.
TMfActRepCfg::TMfActRepCfg() : TMfRepTexts(kActKeys) {}

TMfOS_1BRepCfg::TMfOS_1BRepCfg() : TMfRepTexts({QStringLiteral("CelPered"), QStringLiteral("ZaklCom")}) {}

TMfNakl_M11RepCfg* NaklM11Cfg() { return Holder(Holders().M11); }
TMfOS_1RepCfg* OS1Cfg() { return Holder(Holders().OS1); }
TMfOS_4BRepCfg* OS4BCfg() { return Holder(Holders().OS4B); }
TMfOS_1BRepCfg* OS1BCfg() { return Holder(Holders().OS1B); }

// Pointers obtained earlier from the accessors are invalid after this; call the accessor again for
// a new holder.
void FreeMfFormCfgs() {
  THolders& h = Holders();
  h.M11.reset();
  h.OS1.reset();
  h.OS4B.reset();
  h.OS1B.reset();
}
