// The designer's texts in the user's language. The designer's own come from
// planner-designer_<language>.qm in its translations folder, Qt's (its
// dialogs' buttons, say) from Qt's own translations; each from the first of
// the locale's languages that has one, so that a language without one keeps
// the texts as written.
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

class TTranslations {
 public:
  // Installs on the application, which must exist, what Folder and Qt hold
  // for Locale; the texts go back to what they were when this goes.
  TTranslations(const QLocale& Locale, const QString& Folder);
  ~TTranslations();
  TTranslations(const TTranslations&) = delete;
  TTranslations& operator=(const TTranslations&) = delete;

  // True when Folder had the designer's texts for the locale.
  bool Translated() const { return FDesignerLoaded; }

 private:
  QTranslator FQt;
  QTranslator FDesigner;
  bool FQtLoaded = false;
  bool FDesignerLoaded = false;
};

// The folder an installed designer keeps its translations in, and the build
// tree too: share/planner-designer/translations beside bin/.
QString TranslationsFolder();
