#include "GridAlias.h"

#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "FormAlias.h"
#include "WindowActions.h"

#include <QtCore/QCollator>
#include <algorithm>
#include <memory>

TGridAlias::TGridAlias(QWidget* Parent) : TGridMTable(Parent) {
  setObjectName(QStringLiteral("GridAlias"));
  setWindowTitle(QStringLiteral("Алиасы"));
  Table.CreateField(QStringLiteral("NN"), ftInteger)->SetVisible(false);
  Table.CreateField(QStringLiteral("Alias"), ftString, 70)->SetDisplayLabel(QStringLiteral("Псевдоним базы данных"));
  Table.CreateField(QStringLiteral("Connection"), ftString, 255)->SetDisplayLabel(QStringLiteral("Строка инициализации"));
  KeyFields = QStringLiteral("Alias");
  VariantKey = true;
  FillTable();
  SetDataSet(&Table);
  SetActions(AliasFileReadOnly() ? MakeActionSet({actView})
                                 : MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

TGridAlias::~TGridAlias() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

void TGridAlias::FillTable() {
  QStringList names;
  ReadAliasNames(names);
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  Table.Close();
  Table.Open();
  int nn = 0;
  for (const QString& name : names) {
    QStringList params;
    ReadAliasParams(name, params);
    Table.AppendRecord({Variant(++nn), Variant(name), Variant(MaskConnStrPassword(AliasParamsToConnStr(params)).left(255))});
  }
  Table.First();
}

void TGridAlias::PrepareQuery() {
  // The alias file is the source: a refresh reads it again.
  SetQueryActive(false);
  FillTable();
}

void TGridAlias::AfterReopen() {
  TGridMTable::AfterReopen();
  if (FLocateName.isEmpty()) return;
  LocateAlias(FLocateName);
  FLocateName.clear();
}

QString TGridAlias::CurrentAlias() {
  if (!Table.Active() || Table.IsEmpty()) return {};
  return Table.FieldByName(QStringLiteral("Alias"))->AsString();
}

void TGridAlias::LocateAlias(const QString& Alias) {
  if (Alias.isEmpty() || !Table.Active()) return;
  if (Table.Locate(QStringLiteral("Alias"), Variant(Alias), TLocateOptions(loCaseInsensitive))) return;
  for (int row = 0; row < Table.RowCount(); ++row) {
    Table.SetRecNo(row + 1);
    if (Table.FieldByName(QStringLiteral("Alias"))->AsString().startsWith(Alias, Qt::CaseInsensitive)) return;
  }
  Table.First();
}

bool TGridAlias::RunActionAndLocate(int Action) {
  const QString current = CurrentAlias();
  if (Action != actAdd && current.isEmpty()) return false;
  const QString name = (Action == actAdd || Action == actCopy) ? QString() : current;
  QStringList params;
  if (Action != actAdd) ReadAliasParams(current, params);
  auto form = std::make_unique<TFormAlias>(this);
  form->SetAliasName(name);
  form->SetParams(&params);
  form->Mode = Action;
  form->ResultMode = Action;
  if (form->ShowModal() != mrOk) return false;
  if (Action == actView) return true;
  if (Action == actDelete) {
    DeleteAlias(current);
    Table.Delete();
    return true;
  }
  const QString newName = form->AliasName();
  // The new section goes in before the old one leaves, so a failure keeps the alias.
  WriteAliasParams(newName, form->Params());
  if (Action == actChange && current.compare(newName, Qt::CaseInsensitive) != 0) DeleteAlias(current);
  FLocateName = newName;
  return true;
}

bool ChooseAlias(QString& Alias, bool SelectMode, const QString& Caption) {
  TGridAlias grid(TAmbApplication::MainForm());
  grid.setWindowTitle(Caption.isEmpty() ? QStringLiteral("Выберите Alias") : Caption);
  if (SelectMode) {
    TActionSet actions;
    grid.GetActions(actions);
    actions.set(actSelect);
    grid.SetActions(actions);
  }
  grid.LocateAlias(Alias);
  if (grid.ShowModal() != mrOk) return false;
  const QString chosen = grid.CurrentAlias();
  if (chosen.isEmpty()) return false;
  Alias = chosen;
  return true;
}

bool CheckOrChooseAlias(QString& Alias, bool AskIfEmpty, bool AlwaysAsk, const QString& Caption) {
  Alias = Alias.trimmed();
  if (!AlwaysAsk && Alias.isEmpty() && AskIfEmpty) {
    // With one alias there is nothing to choose.
    QStringList names;
    ReadAliasNames(names);
    if (names.size() == 1) {
      Alias = names.front();
      return true;
    }
  }
  if (AlwaysAsk || (AliasIndex(Alias) < 0 && (!Alias.isEmpty() || AskIfEmpty))) return ChooseAlias(Alias, true, Caption);
  return true;
}

bool ChooseAliasAlways(QString& Alias) { return CheckOrChooseAlias(Alias, true, true, QString()); }

QString ReadOrChooseAlias(TAmbIniFile& Ini, const QString& Section, const QString& Ident, const QString& Caption) {
  QString alias;
  ReadIniValue(Ini, alias, Section, Ident);
  if (!CheckOrChooseAlias(alias, true, false, Caption)) return {};
  WriteIniValue(Ini, alias, Section, Ident);
  return alias;
}
