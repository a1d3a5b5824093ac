#pragma once
#include "GridTools.h"

class TCustomAgrTypeRC;

// The text templates of document types: every template of the reference's family (General), the
// templates of the reference's current type (a page of the type window), or a chooser of one.
class TGridMaket : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMaket(QWidget* Parent = nullptr);

  TCustomAgrTypeRC* TypeRef = nullptr;
  bool General = false;
  // Binds the type reference: the caption and the rights are the reference's.
  void SetTypeRef(TCustomAgrTypeRC* Ref);

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// Every template of the reference's family, modally.
void ShowTextTemplates(TCustomAgrTypeRC* TypeRef);
// A template of the reference's current type chosen in its list, starting on KeyMkt; false
// when the user chose none.
bool SelectTextTemplate(TCustomAgrTypeRC* TypeRef, int& KeyMkt, QString& Name);
// The template's name when exactly one row has the key, else empty.
QString TextTemplateName(int KeyMkt);
