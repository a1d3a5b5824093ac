/*
 * Holds the fields of a list window's filter and turns those switched on into WHERE text and a
 * readable caption. Top-level fields sit in FFields and may have children: searches and state
 * saving go down the tree, while the SQL and caption builders ask the top-level fields alone.
 * Field states travel as text lines keyed by object name and class name, which the configuration
 * code in FltConfig stores and hands back. A one-entry search cache points into the tree, so it
 * has to be dropped when the cached field leaves.
 */
#include "DBFlt.h"
#include "AmbHooks.h"
#include "FltConfig.h"
#include "FormDataSet.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <QtWidgets/QWidget>

namespace {

// A condition that comes from outside the fields goes in parentheses, so an OR inside it
// cannot escape the AND chain.
QString Enclosed(const QString& Cond) { return Cond.isEmpty() ? Cond : QLatin1Char('(') + Cond + QLatin1Char(')'); }

// Visits a field before its children and stops at the first Visit that returns true; the result
// tells whether it stopped. A visitor that must see the whole tree returns false.
template <class F>
bool WalkTree(TFltField* Field, F&& Visit) {
  if (Visit(Field)) return true;
  for (int i = 0; i < Field->GetChildCount(); ++i)
    if (WalkTree(Field->GetChild(i), Visit)) return true;
  return false;
}

}  // namespace

TDBFlt::TDBFlt(QObject* Owner) : TCustomDBFlt(Owner) {
  AutoSaveConfig = VarFltDefaultAutoSave;
}

// The loop counts on a deleted field leaving FFields by itself; one that stayed listed would be
// deleted twice.
TDBFlt::~TDBFlt() {
  // The next start applies the configuration used last.
  StoreCurrentConfigIndex(this);
  // Whoever listens may already be gone.
  OnChange = nullptr;
  OnSetIsOn = nullptr;
  while (!FFields.empty()) delete FFields.back();
}

bool TDBFlt::IsActive() const {
  for (TFltField* f : FFields)
    if (f->GetIsOn()) return true;
  return false;
}

// With fields A and B switched on and a handler that supplies C, the text takes the shape (A AND
// B) AND (C), followed by the fixed conditions.
QString TDBFlt::GetSqlWhere() {
  QString text;
  for (TFltField* f : FFields)
    if (f->GetIsOn() && f->ToSQL) AppendAndCond(text, f->GetSql());
  text = Enclosed(text);
  if (OnSqlValue) {
    QString value;
    OnSqlValue(this, value);
    AppendAndCond(text, Enclosed(value));
  }
  AppendAndCond(text, GetFixSqlWhere());
  if (OnSaveLastConfig) OnSaveLastConfig(this);
  return text;
}

// IsOn is not asked here, so a field that is switched off still contributes its fixed condition.
QString TDBFlt::GetFixSqlWhere() {
  QString text;
  for (TFltField* f : FFields) AppendAndCond(text, Enclosed(f->GetFixSQLText()));
  return text;
}

QString TDBFlt::BuildCaption(const QString& Separator) {
  QString text;
  for (TFltField* f : FFields) {
    if (!f->GetIsOn() || !f->UsrEdit) continue;
    const QString value = f->GetSqlCaption();
    // A field titled Date with the value 5 gives "Date: 5"; one without caption text is dropped so
    // that no bare title appears.
    if (!value.isEmpty()) AppendDelimited(text, Separator, f->Title + QStringLiteral(": ") + value);
  }
  if (OnSqlCaption) OnSqlCaption(this, text);
  return text;
}

void TDBFlt::ClearFields(bool All) {
  std::function<void(TFltField*)> clear = [&](TFltField* f) {
    // Without All, a field closed to editing also shields its children, because the return comes
    // before the loop. A read-only field keeps its state even with All.
    if (!All && !f->UsrEdit) return;
    for (int i = 0; i < f->GetChildCount(); ++i) clear(f->GetChild(i));
    if (!f->UsrReadOnly) f->SetIsOn(false);
  };
  // Iterating over a copy keeps the loop valid if switching a field off leads to AddField or
  // RemoveField.
  const std::vector<TFltField*> fields = FFields;
  for (TFltField* f : fields) clear(f);
}

TFltField* TDBFlt::FindFieldByColumn(const QString& Prefix, const QString& FieldName) {
  return FindFieldByColumnKind(Prefix, FieldName, 0);
}

TFltField* TDBFlt::FindFieldByColumnKind(const QString& Prefix, const QString& FieldName, int Kind) {
  // The cache compares exact text while the walk ignores case, so another spelling only costs a
  // new walk. A failed search is not remembered, and a field added later can be found.
  if (FCacheField && Prefix == FCachePrefix && FieldName == FCacheColumn &&
      (Kind == 0 || FCacheField->KindCode() == Kind))
    return FCacheField;
  TFltField* found = nullptr;
  for (TFltField* top : FFields)
    if (WalkTree(top, [&](TFltField* f) {
          if (f->GetPrefix().compare(Prefix, Qt::CaseInsensitive) == 0 &&
              f->FieldName.compare(FieldName, Qt::CaseInsensitive) == 0 && (Kind == 0 || f->KindCode() == Kind)) {
            found = f;
            return true;
          }
          return false;
        }))
      break;
  if (found) {
    FCachePrefix = Prefix;
    FCacheColumn = FieldName;
    FCacheField = found;
  }
  return found;
}

TFltField* TDBFlt::FieldByColumn(const QString& Prefix, const QString& FieldName) {
  if (TFltField* f = FindFieldByColumn(Prefix, FieldName)) return f;
  throw EFltError(QStringLiteral("Поле %1.%2  в фильтре %3 не найдено.").arg(Prefix, FieldName, Title));
}

TFltField* TDBFlt::FindFieldByQualifiedName(const QString& Text) {
  // The first dot splits the text: "a.b.c" means column "b.c" with prefix "a". Text without a dot
  // matches a field whose prefix is empty.
  const qsizetype dot = Text.indexOf(QLatin1Char('.'));
  if (dot < 0) return FindFieldByColumn(QString(), Text);
  return FindFieldByColumn(Text.left(dot), Text.mid(dot + 1));
}

TFltField* TDBFlt::FindFieldByName(const QString& Name, const QString& ClassName) {
  TFltField* found = nullptr;
  for (TFltField* top : FFields)
    if (WalkTree(top, [&](TFltField* f) {
          if (f->objectName().compare(Name, Qt::CaseInsensitive) == 0 &&
              QString::fromLatin1(f->metaObject()->className()).compare(ClassName, Qt::CaseInsensitive) == 0) {
            found = f;
            return true;
          }
          return false;
        }))
      break;
  return found;
}

int TDBFlt::HiddenFieldCount() const {
  int n = 0;
  for (TFltField* top : FFields) WalkTree(top, [&](TFltField* f) { n += f->UsrVisible ? 0 : 1; return false; });
  return n;
}

void TDBFlt::ShowAllFields() {
  for (TFltField* top : FFields) WalkTree(top, [](TFltField* f) { f->UsrVisible = true; return false; });
}

void TDBFlt::AddField(TFltField* Field) {
  FFields.push_back(Field);
  Changed();
}

// The field is not deleted here. It must still be able to answer ContainsField, since ForgetField
// also drops a cached descendant.
void TDBFlt::RemoveField(TFltField* Field) {
  std::erase(FFields, Field);
  ForgetField(Field);
  Changed();
}

void TDBFlt::ForgetField(TFltField* Field) {
  if (FCacheField && (FCacheField == Field || Field->ContainsField(FCacheField))) {
    FCacheField = nullptr;
    FCachePrefix.clear();
    FCacheColumn.clear();
  }
}

void TDBFlt::Changed() {
  if (OnChange) OnChange(this);
}

void TDBFlt::DoSetIsOn(TFltField* Field, bool On) {
  if (OnSetIsOn) OnSetIsOn(this, Field, On);
}

QString TDBFlt::GetFieldHint(TFltField* Field) {
  if (!ShowHint || !Field) return {};
  QString hint = Field->Title;
  if (OnUsrHint) OnUsrHint(this, Field, hint);
  return hint;
}

bool TDBFlt::SaveFieldStates(QStringList* Strings) {
  if (!Strings) return false;
  Strings->clear();
  bool ok = true;
  for (TFltField* top : FFields)
    if (WalkTree(top, [&](TFltField* f) {
          QStringList scratch;
          // A failing field ends the walk, and lines gathered before it stay in Strings, so the
          // result must be checked before they are used.
          if (!f->SaveToStrings(&scratch)) {
            ok = false;
            return true;
          }
          const QString prefix =
              f->objectName() + QLatin1Char('.') + QString::fromLatin1(f->metaObject()->className()) + QLatin1Char('.');
          for (const QString& line : scratch) Strings->append(prefix + line);
          return false;
        }))
      break;
  return ok;
}

bool TDBFlt::RestoreFieldStates(const QStringList* Strings, QStringList* Errors, const QString& Version,
                                QStringList* Partial) {
  Q_UNUSED(Version);
  if (!Strings) return false;
  QStringList copy = *Strings;
  bool ok = true;
  std::function<bool(TFltField*)> restore = [&](TFltField* f) -> bool {
    // A field that cannot be restored is passed over together with its children, and the rest goes
    // on.
    if (!f->CanRestore()) return true;
    const QString prefix = f->objectName() + QLatin1Char('.') + QString::fromLatin1(f->metaObject()->className());
    QStringList lines;
    // Going backwards lets removeAt leave the unvisited indexes alone, and prepend brings the
    // lines back to their stored order. For the prefix "F1.C", the line "F1.C.V=3" yields "V=3",
    // while "F1.CX.V=3" fails the dot test. Used lines are removed, so a later field with the same
    // key does not get them again.
    for (qsizetype i = copy.size() - 1; i >= 0; --i) {
      const QString& line = copy.at(i);
      if (line.size() > prefix.size() && line.startsWith(prefix, Qt::CaseInsensitive) &&
          line.at(prefix.size()) == QLatin1Char('.')) {
        lines.prepend(line.mid(prefix.size() + 1));
        copy.removeAt(i);
      }
    }
    if (!lines.isEmpty()) {
      bool partial = false;
      try {
        if (!f->LoadFromStrings(lines, partial)) {
          if (Errors) Errors->append(f->Title);
        } else if (partial && Partial) {
          Partial->append(f->Title);
        }
      } catch (const std::exception&) {
        // An exception ends the whole restore with false, whereas a plain refusal above only lists
        // the field's title.
        if (Errors) Errors->append(f->Title);
        ok = false;
        return false;
      }
    }
    for (int i = 0; i < f->GetChildCount(); ++i)
      if (!restore(f->GetChild(i))) return false;
    return true;
  };
  const std::vector<TFltField*> fields = FFields;
  for (TFltField* f : fields)
    if (!restore(f)) break;
  return ok;
}

void TDBFlt::SetIdent(const QString& Value) {
  if (Value == Ident()) return;
  auto* control = qobject_cast<QWidget*>(parent());
  if (ConfigApplied && control && control->isVisible()) {
    if (AmbHooks::ShowMessage) AmbHooks::ShowMessage(QStringLiteral("Изменять \"Ident\" у активного фильтра запрещено"));
    return;
  }
  // Ident is part of the key of the filter's section, so the applied mark and the index belong to
  // the old section and are reset.
  TCustomDBFlt::SetIdent(Value);
  ConfigApplied = false;
  ConfigIndex = -1;
}

void TDBFlt::SetCanSave(bool Value) {
  // The index is stored while CanSave still holds its old value. AutoRead cannot stay on without
  // CanSave.
  if (!Value && CanSave) StoreCurrentConfigIndex(this);
  CanSave = Value;
  if (!Value) AutoRead = false;
}

void TDBFlt::SetAutoRead(bool Value) {
  if (CanSave) AutoRead = Value;
}

void TDBFlt::SetFilterName(const QString& NewName) {
  const QString old = objectName();
  if (old == NewName) return;
  // Renaming "Flt" to "Main" turns the top-level field "FltDate" into "MainDate". Saved state
  // lines carry object names, so lines stored under the old name no longer match the field.
  if (!old.isEmpty())
    for (TFltField* f : FFields)
      if (f->objectName().startsWith(old)) f->setObjectName(NewName + f->objectName().mid(old.size()));
  setObjectName(NewName);
}

void InstallFilterHooks() {
  ListFilterHooks::CreateFilter = [](QObject* Owner) -> TCustomDBFlt* { return new TDBFlt(Owner); };
}

TDBFlt* EnsureDBFlt(TFormDataSet* Window) {
  // The cast also fails for a null filter, which then gets a new one. The old filter is deleted
  // after the window points to its successor.
  if (!qobject_cast<TDBFlt*>(Window->Flt)) {
    TCustomDBFlt* old = Window->Flt;
    Window->Flt = new TDBFlt(Window);
    Window->Flt->setObjectName(QStringLiteral("Flt"));
    delete old;
  }
  return static_cast<TDBFlt*>(Window->Flt);
}
