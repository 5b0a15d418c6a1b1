/*
 * Switches Qt's own texts and the default QLocale together, keeping the translator alive between
 * calls because Qt does not own it.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace tarvela::ui {

void useQtTranslations(Language language) {
  static std::unique_ptr<QTranslator> current;
  // Taken out before the next line destroys it; on the first call there is none.
  if (current) QCoreApplication::removeTranslator(current.get());
  current = std::make_unique<QTranslator>();
  QLocale::setDefault(language == Language::it ? QLocale(QLocale::Italian, QLocale::Italy)
                                               : QLocale(QLocale::English, QLocale::UnitedKingdom));
  // English is Qt's own language: nothing to load.
  if (language == Language::it &&
      current->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(current.get());
  }
}

}  // namespace tarvela::ui
