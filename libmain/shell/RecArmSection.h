#pragma once
#include "CustomArm.h"

#include <QtCore/QHash>

class TFldRec;
class TTableRec;

// A section whose options are the fields of a record, kept in the settings store under the
// section's name and, for the fields the store does not take, in a table of the database
// (one row per section and field name).
class TRecArmSection : public TCustomArmSection {
public:
  TRecArmSection();
  ~TRecArmSection() override;

  TTableRec* Record() const { return FRecord.get(); }
  TFldRec* FieldByName(const QString& Name) const;
  // The table storage: the section's column, the field-name column and the value columns
  // (comma-separated). Empty in the base.
  QString SectionColumn;
  QString NameColumn;
  QString ValueColumns;

  bool LoadSettings() override;
  void SaveSettings() override;
  void SetDatabase(TAmbDatabase* Database) override;
  bool Open() override;

  virtual void DeclareFields() {}
  virtual void FieldChanged(TFldRec* Field) { (void)Field; }
  // The field is kept in the settings store (else in the table).
  virtual bool AcceptField(TFldRec* Field) { (void)Field; return true; }
  virtual bool TableExists();
  virtual void StoreFields();
  virtual bool LoadFromTable();
  // Replaces the section's rows of the table fields in one transaction; true when it ran.
  virtual bool SaveToTable();
  virtual bool LoadFields();
  virtual void GetTableFields(QStringList& List);
  virtual void GetDefaultText(TFldRec* Field, QString& Text);
  virtual void GetFieldValues(const QString& FieldName, QString& Text);
  virtual void ReadField(const QString& FieldName, const QString& Column, QString& Text);
  virtual void WriteField(const QString& FieldName, const QString& Column, const QString& Value);
  virtual void ReadIniString(const QString& Section, const QString& Ident, const QString& Default, QString& Value);
  virtual void WriteIniString(const QString& Section, const QString& Ident, const QString& Value, const QString& Default);

protected:
  // The field's text when the section opened.
  QString FieldDefaultText(const TFldRec* Field) const { return FDefaults.value(Field); }

private:
  QStringList ValueColumnList() const;
  std::unique_ptr<TTableRec> FRecord;
  QHash<const TFldRec*, QString> FDefaults;
};
