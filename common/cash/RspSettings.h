#pragma once
#include "TableRec.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class TAmbIniFile;

// The advance workstation's own settings, section "RSP" of the settings store: the purposes
// preset on new issue and return documents, the workplaces whose documents and cards are shown
// (a comma list; empty: all) and the titles of the two journal-orders. Till reads the workplace
// condition too, with the defaults when it never stored them.
// A record without a table: the field editors of the dialog bind to it.
class TIniRspRec : public TTableRec {
public:
  TIniRspRec();
  // A record with the same fields and values (the dialog edits such a copy).
  std::unique_ptr<TIniRspRec> CreateCopy() const;

  // Reads the five keys (a missing key gives the default); always true.
  bool Load();
  void Save();
  // The dialog over a copy; on OK the values come back and are saved. False when cancelled or
  // when no dialog is installed.
  bool Configure();
  bool LoadOrConfigure();

  int CodeType0() const;
  int CodeType1() const;
  QString FltPlaceRsp() const;
  QString zhoname() const;
  QString soname() const;
  // FieldName = 'A' or FieldName IN ('A','B') for the listed workplaces; empty for all.
  QString PlaceCondition(const QString& FieldName) const;

  // The store read and written; the program's settings store when unset.
  TAmbIniFile* Store = nullptr;
  TAmbIniFile* ActiveStore() const;

  // The settings dialog; filled by the advance workstation's library. True on OK.
  static std::function<bool(TIniRspRec& Copy)> EditDialog;

private:
  void SetDefaults();
};

// The program's one settings record.
TIniRspRec& RspSettings();
