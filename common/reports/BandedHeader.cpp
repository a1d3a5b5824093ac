/*
 * Rebuilds a grid's header as a tree of sections over its existing columns. Each function clears
 * the old sections, walks the columns in order and adds one leaf per column, whose ColumnIndex
 * ties it back to that column. HeaderChanged comes last, once the sections and the height are in
 * place.
 */
#include "BandedHeader.h"

#include "AmbDBGridView.h"

#include <QtCore/QHash>

// Only neighbours are merged: bands A, A, none, A give a section A with two leaves, a lone leaf
// and then a second section A. Band and WrapColumn receive the field name in lower case.
void SetBandedHeader(TAmbDBGridView* Grid, const std::function<QString(const QString& Field)>& Band, bool WrapGroup,
                     const std::function<bool(const QString& Field)>& WrapColumn) {
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  TDBGridColumns& columns = Grid->Columns();
  THeaderSection* group = nullptr;
  for (int i = 0; i < columns.Count(); ++i) {
    const QString field = columns[i]->FieldName().toLower();
    const QString b = Band(field);
    if (b.isEmpty()) group = nullptr;
    else if (!group || group->Caption != b) {
      group = top.Add();
      group->Caption = b;
      group->Alignment = taCenter;
      if (WrapGroup) group->WordWrap = true;
    }
    THeaderSection* leaf = group ? group->Sections.Add() : top.Add();
    leaf->Caption = columns[i]->Caption();
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
    leaf->WordWrap = WrapColumn(field);
  }
  Grid->HeaderLines = 3;
  Grid->HeaderChanged();
}

void SetWrappedHeader(TAmbDBGridView* Grid, int Lines) {
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    THeaderSection* s = top.Add();
    s->Caption = columns[i]->Caption();
    s->ColumnIndex = i;
    s->Alignment = taCenter;
    s->WordWrap = true;
  }
  if (Lines > 0) Grid->HeaderLines = Lines;
  Grid->HeaderChanged();
}

// Unlike the banded header, equal keys meet even when their columns are apart: with keys K, none,
// K the section K holds columns 0 and 2, and column 1 stands after it. Group receives the field
// name in its original case, and the first column of a key decides the caption.
void SetGroupedHeader(TAmbDBGridView* Grid, const std::function<THeaderGroup(const QString& Field)>& Group, int Lines) {
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  QHash<QString, THeaderSection*> groups;
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    TColumn* c = columns[i];
    const THeaderGroup g = Group(c->FieldName());
    THeaderSection* parent = nullptr;
    if (!g.Key.isEmpty()) {
      // A new key gets a null pointer from the hash, which marks the section as still to be made;
      // assigning through the reference stores it.
      THeaderSection*& section = groups[g.Key];
      if (!section) {
        section = top.Add();
        section->Caption = g.Caption;
        section->Alignment = taCenter;
        section->WordWrap = true;
      }
      parent = section;
    }
    THeaderSection* leaf = parent ? parent->Sections.Add() : top.Add();
    leaf->Caption = c->Caption();
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
    leaf->WordWrap = true;
  }
  Grid->HeaderLines = Lines;
  Grid->HeaderChanged();
}
