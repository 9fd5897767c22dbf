/*
 * Loads Qt's translator and then the designer's, and keeps on the application those that loaded
 * until the object goes; Qt searches the last installed translator first, so the designer's texts
 * come before Qt's own.
 */
#include "ide/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

TTranslations::TTranslations(const QLocale& Locale, const QString& Folder) {
  FQt.setObjectName(QStringLiteral("QtTranslations"));
  FDesigner.setObjectName(QStringLiteral("DesignerTranslations"));
  FQtLoaded = FQt.load(Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&FQt);
  FDesignerLoaded =
      FDesigner.load(Locale, QStringLiteral(PD_PROGRAM_NAME), QStringLiteral("_"), Folder) &&
      QCoreApplication::installTranslator(&FDesigner);
}

// Each flag is true when its translator both loaded and was installed, so one that found no file
// is not removed.
TTranslations::~TTranslations() {
  if (FDesignerLoaded) QCoreApplication::removeTranslator(&FDesigner);
  if (FQtLoaded) QCoreApplication::removeTranslator(&FQt);
}

QString TranslationsFolder() {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/../share/" PD_PROGRAM_NAME "/translations");
}
