#pragma once
#include "AmbForm.h"
#include "SqlHighlighter.h"

#include <QtWidgets/QSpinBox>

class QCheckBox;
class QFrame;
class QListWidget;
class QPushButton;
class TAmbIniFile;
class TSqlEditor;

// Reads the SQL editor settings of the per-user settings file ("SQLHLSets", the font in "Font")
// and gives them to Editor; the three SQL panes do it when they open. Without the file the
// editor keeps its defaults.
void ApplySqlEditorSettings(TSqlEditor* Editor);
// The settings dialog for Editor; on OK the settings are saved and Editor takes them. False
// for cancel (and for a null editor).
bool EditSqlEditorSettings(TSqlEditor* Editor);
// Writes the settings of Editor (token kinds, table names, gutter, edge, font) to Ini.
void SaveSqlEditorSettings(TAmbIniFile& Ini, const TSqlEditor& Editor);

// A numeric up-down field in which an empty text, "-" or "+" stands for 0.
class TUpDownEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TUpDownEdit(QWidget* Parent = nullptr);
  // The number the text stands for.
  int Value() const;

signals:
  // Every change of the text, with the number it stands for.
  void Changed(int Value);

protected:
  QValidator::State validate(QString& Text, int& Pos) const override;
  int valueFromText(const QString& Text) const override;
};

// "Настройка редактора": colours and styles per token kind, table-name words, gutter, right
// edge, font, with a preview of a sample script.
class TSqlSetForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TSqlSetForm(QWidget* Parent = nullptr);

  // Takes the token kinds, table names, font, gutter and edge of Editor.
  void LoadFrom(const TSqlEditor& Editor);
  // Gives the dialog's settings to Editor.
  void ApplyTo(TSqlEditor& Editor) const;
  // The preview's text for the current table names.
  void BuildSample();
  void SelectKind(int Index);

  QListWidget* eParams;
  QFrame* sForeColor;
  QFrame* sBackColor;
  QPushButton* BtnForeColor;
  QPushButton* BtnBackColor;
  QCheckBox* cbBold;
  QCheckBox* cbItalic;
  QCheckBox* cbUnder;
  QCheckBox* cbStrike;
  QPushButton* BtnTables;
  TUpDownEdit* eGutter;
  TUpDownEdit* eEdge;
  QFrame* sGuteColor;
  QPushButton* BtnGuteColor;
  QPushButton* BtnEdit;
  TSqlEditor* eSql;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // The colour dialog; tests replace it. True with Color holding the choice.
  static std::function<bool(TColor& Color, QWidget* Parent)> ChooseColor;

private:
  void ShowKind();
  void StyleChanged();
  void PickColor(bool Foreground);
  void PickGutterColor();
  void EditTables();
  void EditFont();
  static void Paint(QFrame* Swatch, TColor Color);
  bool FShowing = false;
};
