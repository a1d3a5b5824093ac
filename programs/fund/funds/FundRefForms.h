#pragma once
#include "EditorsFwd.h"
#include "FormRef.h"
#include "GridSpr.h"

// The analytics list; on an article's page it shows and adds the analytics of that article.
class TGridParAnRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParAnRef(QWidget* Parent = nullptr);
  // The article's key when the list is the page of an article window, else 0.
  int ArticleKey();
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
};

// The article window "Статья расхода": code and name, and the page "Аналитика" with the
// article's analytics codes.
class TFormPargRef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPargRef(QWidget* Parent = nullptr);
  TAmbPageControl* Pages;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void ActivateCurrentPage() override;
  TGridParAnRef* AnalyticsPage() { return qobject_cast<TGridParAnRef*>(GetPageForm(1)); }
};

// The analytics window "Аналитика": code, name and the article it belongs to.
class TFormParAnRef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormParAnRef(QWidget* Parent = nullptr);
  QLabel* LParCode;
  TAmbFldRefLookup* EParCode;
  void SetRef(TCustomRef* Ref) override;
};
