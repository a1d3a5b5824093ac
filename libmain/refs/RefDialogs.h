#pragma once
#include "AmbVariant.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QStringList>

class QComboBox;
class QLabel;
class TAmbFldRefLookup;
class TCustomRef;

// The small value-selection window: one reference lookup under a label; "Выбрать" takes the
// chosen key. Settings sub-type "RefSelect".
class TFormRefSelect : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormRefSelect(QWidget* Parent = nullptr);
  ~TFormRefSelect() override;

  QWidget* PTop;
  QLabel* LRef;
  TAmbFldRefLookup* ERef;

  // Caption (a blank when empty), label text, the reference, Required and the starting key.
  void Setup(TCustomRef& Ref, const QString& Caption, const QString& LabelText, bool Required, const Variant& Key);
  // The editor's key.
  Variant Key() const;

  void FormShow() override;

protected:
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetCaptionText(QString& Text) override { Text = DesignCaption; }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Выбрать"); }

private:
  void LayoutEditor();
  TTableRec FRec;  // the editors bind to table records only
};

// The index selection dialog: a drop-down list (choice only) of items under a label.
// Settings sub-type "IndexSelect".
class TFormIndexSelect : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormIndexSelect(QWidget* Parent = nullptr);

  QWidget* PTop;
  QLabel* LIndex;
  QComboBox* EIndex;

  void Setup(const QString& Caption, const QString& LabelText, const QStringList& Items, bool Modified, int Index);
  int Index() const;

  void FormShow() override;

protected:
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetCaptionText(QString& Text) override { Text = DesignCaption; }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Выбрать"); }
};

// Fills RefDialogHooks::RunSelectValue and RunSelectIndex with the two windows above.
void InstallRefDialogHooks();
