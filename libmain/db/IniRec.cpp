#include "IniRec.h"
#include "AmbIniFile.h"
#include "FldParser.h"
#include "FldRec.h"

tIniRec::~tIniRec() { Clear(); }

void tIniRec::Clear() {
  for (TFldsRec* r : FRecords) delete r;
  FRecords.clear();
}

void tIniRec::SetIniFile(TAmbIniFile* Store) {
  if (Store == FIniFile) return;
  FIniFile = Store;
  ReloadAll();
}

void tIniRec::ReloadAll() {
  if (!FIniFile) return;
  for (TFldsRec* r : FRecords) LoadRecord(r);
}

void tIniRec::LoadRecord(TFldsRec* Rec) {
  if (!Rec || !FIniFile) return;
  // Asked through ReadString, so a shared section is asked of the table.
  const QString missing = QStringLiteral("\x01");
  for (TFldRec* f : Rec->Fields())
    if (FIniFile->ReadString(Rec->RecName(), f->FieldName(), missing) != missing) f->LoadFromIni(*FIniFile, Rec->RecName());
}

TFldsRec* tIniRec::FindRecord(const QString& Name) const {
  for (TFldsRec* r : FRecords)
    if (r->RecName().compare(Name, Qt::CaseInsensitive) == 0) return r;
  return nullptr;
}

TFldsRec* tIniRec::DeclareRecord(const QString& Name, const QStringList& Decls) {
  if (TFldsRec* found = FindRecord(Name)) return found;
  auto* rec = new TFldsRec;
  rec->SetRecName(Name);
  FRecords.push_back(rec);
  TFldParser parser;
  for (const QString& d : Decls) {
    const QString text = d.trimmed();
    if (text.isEmpty()) continue;
    parser.Parse(text);
    if (rec->FindField(parser.Name)) continue;
    TFldRec* f = AddRecField(rec, parser.DataType, parser.Name);
    if (auto* s = dynamic_cast<TFldString*>(f)) s->SetSize(parser.Width);
    if (auto* fl = dynamic_cast<TFldFloat*>(f); fl && parser.DataType == ftBCD) fl->SetDecimals(parser.Decimals);
  }
  return rec;
}

tIniRec& SettingsRecords() {
  static tIniRec records;
  return records;
}
