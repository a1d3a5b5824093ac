#pragma once
#include "CustomDBFlt.h"
#include "FltField.h"
#include <functional>
#include <vector>

class TFormDataSet;

enum TFltExpand { fexAll, fexNone, fexGrid };

// The filter of a list window: its fields' conditions become one WHERE text.
class TDBFlt : public TCustomDBFlt {
  Q_OBJECT
public:
  explicit TDBFlt(QObject* Owner = nullptr);
  ~TDBFlt() override;

  bool AutoSaveConfig = false;
  TFltExpand AllExpand = fexAll;
  bool ShowHint = false;
  bool ConfigApplied = false;
  int ConfigIndex = -1;
  std::function<void(TDBFlt* Sender, QString& Value)> OnSqlValue;
  std::function<void(TDBFlt* Sender, TFltField* Field, QString& Value)> OnUsrHint;
  std::function<void(QObject* Sender)> OnChange;
  std::function<void(QObject* Sender, TFltField* Field, bool& Checked, QString& Message)> OnCheckField;
  std::function<void(QObject* Sender, TFltField* Field, bool Checked)> OnSetIsOn;
  std::function<void(QObject* Sender, QString& Caption)> OnFieldSqlCaption;
  std::function<void(QObject* Sender, QString& Caption)> OnSqlCaption;
  std::function<void(QObject* Sender)> OnSaveLastConfig;

  int GetFieldCount() const override { return int(FFields.size()); }
  TFltField* GetField(int Index) const { return FFields.at(size_t(Index)); }
  bool IsActive() const;

  QString GetSqlWhere();
  void GetSqlWhere(QString& Text) override { Text = GetSqlWhere(); }
  QString GetFixSqlWhere();
  QString BuildCaption(const QString& Separator);
  QString GetCaptionText() { return BuildCaption(QStringLiteral(";")); }
  void GetCaptionText(QString& Text) override { Text = GetCaptionText(); }
  void ClearFields(bool All);

  TFltField* FindFieldByColumn(const QString& Prefix, const QString& FieldName);
  TFltField* FindFieldByColumnKind(const QString& Prefix, const QString& FieldName, int Kind);
  TFltField* FieldByColumn(const QString& Prefix, const QString& FieldName);
  TFltField* FindFieldByQualifiedName(const QString& Text);
  TFltField* FindFieldByName(const QString& Name, const QString& ClassName);
  int HiddenFieldCount() const;
  void ShowAllFields();

  void AddField(TFltField* Field);
  void RemoveField(TFltField* Field);
  void Changed();
  virtual void DoSetIsOn(TFltField* Field, bool On);
  virtual QString GetFieldHint(TFltField* Field);
  virtual bool SaveFieldStates(QStringList* Strings);
  virtual bool RestoreFieldStates(const QStringList* Strings, QStringList* Errors, const QString& Version,
                                  QStringList* Partial);
  void SetIdent(const QString& Value) override;
  void SetCanSave(bool Value);
  void SetAutoRead(bool Value);
  void SetFilterName(const QString& NewName);

  // Drops the search cache when it points at Field (the field leaves the filter or its group).
  void ForgetField(TFltField* Field);

private:
  friend class TFltField;
  std::vector<TFltField*> FFields;
  QString FCachePrefix, FCacheColumn;
  TFltField* FCacheField = nullptr;
};

// Gives every new list window a TDBFlt as its filter.
void InstallFilterHooks();
// The window's filter as a TDBFlt: a filter of another kind is replaced by a new TDBFlt named
// "Flt" (a window made before the filter hooks were installed keeps the plain one).
TDBFlt* EnsureDBFlt(TFormDataSet* Window);
