#include "RecSource.h"
#include "AmbQuery.h"
#include "TableRec.h"
#include <algorithm>

namespace {
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

// ---- TRecSource ----

TRecSource::~TRecSource() {
  SetTableRec(nullptr);
  while (!FLinks.empty()) RemoveLink(FLinks.back());
}

void TRecSource::Unbind() {
  if (!FTableRec) return;
  EraseOne(FTableRec->FSources, this);
  FTableRec = nullptr;
  const std::vector<TRecLink*> links = FLinks;
  for (TRecLink* l : links) l->RecordChanged();
}

void TRecSource::SetTableRec(TTableRec* Rec) {
  if (Rec == FTableRec) return;
  Unbind();
  if (!Rec) return;
  Rec->FSources.push_back(this);
  FTableRec = Rec;
  const std::vector<TRecLink*> links = FLinks;
  for (TRecLink* l : links) l->RecordChanged();
}

void TRecSource::AddLink(TRecLink* Link) {
  FLinks.push_back(Link);
  Link->FSource = this;
  Link->RecordChanged();
}

void TRecSource::RemoveLink(TRecLink* Link) {
  Link->FSource = nullptr;
  EraseOne(FLinks, Link);
  Link->RecordChanged();
}

void TRecSource::FieldChanged(TFldRec* Field) {
  const std::vector<TRecLink*> links = FLinks;
  for (TRecLink* l : links) l->FieldChanged(Field);
  if (OnRecordChanged) OnRecordChanged(Field);
}

// ---- TRecLink ----

TRecLink::~TRecLink() {
  if (FSource) {
    FSource->FLinks.erase(std::remove(FSource->FLinks.begin(), FSource->FLinks.end(), this), FSource->FLinks.end());
    FSource = nullptr;
  }
  if (FTableRec) EraseOne(FTableRec->FDirectLinks, static_cast<TRecLink*>(this));
}

void TRecLink::SetSource(TRecSource* Source) {
  if (Source == FSource) return;
  if (FSource) FSource->RemoveLink(this);
  if (FTableRec) {
    // The source's record counts from now on.
    EraseOne(FTableRec->FDirectLinks, static_cast<TRecLink*>(this));
    FTableRec = nullptr;
  }
  if (Source) Source->AddLink(this);
}

TTableRec* TRecLink::GetTableRec() const { return FSource ? FSource->TableRec() : FTableRec; }

void TRecLink::SetTableRec(TTableRec* Rec) {
  if (FSource) return;
  if (FTableRec) EraseOne(FTableRec->FDirectLinks, static_cast<TRecLink*>(this));
  FTableRec = Rec;
  // The record tells its direct links when it goes away.
  if (Rec) Rec->FDirectLinks.push_back(this);
  RecordChanged();
}

// ---- TFieldsRecLink ----

TFieldsRecLink::~TFieldsRecLink() {
  OnDataChange = nullptr;
  OnUpdateData = nullptr;
}

void TFieldsRecLink::SetFieldCount(int N) {
  if (N < 0) N = 0;
  if (N == FieldCount()) return;
  FEntries.assign(static_cast<size_t>(N), TEntry());
  for (int i = 0; i < N; ++i) ResolveField(i);
}

void TFieldsRecLink::SetFieldName(int I, const QString& Name) {
  TEntry& e = FEntries.at(static_cast<size_t>(I));
  if (e.Name == Name) return;
  e.Name = Name;
  ResolveField(I);
}

void TFieldsRecLink::ResolveField(int I) {
  TEntry& e = FEntries.at(static_cast<size_t>(I));
  TTableRec* rec = GetTableRec();
  e.Field = rec ? rec->FindField(e.Name) : nullptr;
}

void TFieldsRecLink::RecordChanged() {
  for (int i = FieldCount() - 1; i >= 0; --i) ResolveField(i);
  FieldChanged(nullptr);
}

void TFieldsRecLink::FieldChanged(TFldRec* Field) {
  if (Field && std::none_of(FEntries.begin(), FEntries.end(), [Field](const TEntry& e) { return e.Field == Field; }))
    return;
  if (OnDataChange) OnDataChange(this);
  Modified = false;
}

void TFieldsRecLink::UpdateRecord() {
  if (!Modified) return;
  if (FieldCount() > 0 && OnUpdateData) OnUpdateData(this);
  Modified = false;
}

// ---- TFieldRecLink ----

TFieldRecLink::TFieldRecLink() { FEntries.resize(1); }

void TFieldRecLink::ResolveField(int I) {
  TFldRec* previous = GetField(I);
  TFieldsRecLink::ResolveField(I);
  if (GetField(I) != previous) FieldChanged(nullptr);
}

// ---- record definitions ----

const TDefFld* TDefRec::FindField(const QString& Name) const {
  for (const TDefFld& f : Fields)
    if (f.Name.compare(Name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

void TDefRec::OpenRows(TAmbQuery& Query, int Top, const QString& Where) const {
  QStringList lines{QStringLiteral("SELECT"), QStringLiteral("Hdr.*"), QStringLiteral("FROM ") + TableName + QStringLiteral(" Hdr"),
                    Where.isEmpty() ? QString() : QStringLiteral("WHERE ") + Where};
  if (Top != 0) lines << QStringLiteral("LIMIT ") + QString::number(Top);
  Query.Close();
  RunQueryLines(&Query, true, lines);
}

TDefRec* TDefRecList::Add() {
  FItems.push_back(std::make_unique<TDefRec>());
  return FItems.back().get();
}

TDefRec* TDefRecList::Find(const QString& TableName) const {
  for (const auto& d : FItems)
    if (d->TableName.compare(TableName, Qt::CaseInsensitive) == 0) return d.get();
  return nullptr;
}

TDefRecList& DefRecList() {
  static TDefRecList list;
  return list;
}
