#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <optional>

namespace tarvela::ui::dialogs {

namespace {

std::optional<bool> nextAnswer;
std::optional<QStringList> nextOpenFiles;
std::optional<QString> nextSaveFile;
std::optional<QString> nextFolder;

template <typename T>
std::optional<T> take(std::optional<T>& queued) {
  std::optional<T> value = std::move(queued);
  queued.reset();
  return value;
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

}  // namespace

bool confirm(QWidget* parent, const QString& question, const QString& yes, const QString& no) {
  if (auto answer = take(nextAnswer)) return *answer;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvela"), question, QMessageBox::NoButton, parent);
  QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
  QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
  box.setDefaultButton(noButton);
  box.exec();
  return box.clickedButton() == yesButton;
}

QStringList openFiles(QWidget* parent, const QString& title, const QString& filter) {
  if (auto files = take(nextOpenFiles)) return *files;
  return QFileDialog::getOpenFileNames(parent, title, documentsFolder(), filter);
}

QString saveFile(QWidget* parent, const QString& suggestedName) {
  if (auto path = take(nextSaveFile)) return *path;
  return QFileDialog::getSaveFileName(parent, QString(), documentsFolder() + QLatin1Char('/') + suggestedName);
}

QString chooseFolder(QWidget* parent) {
  if (auto folder = take(nextFolder)) return *folder;
  return QFileDialog::getExistingDirectory(parent, QString(), documentsFolder());
}

void setNextAnswer(bool answer) { nextAnswer = answer; }
void setNextOpenFiles(const QStringList& files) { nextOpenFiles = files; }
void setNextSaveFile(const QString& path) { nextSaveFile = path; }
void setNextFolder(const QString& folder) { nextFolder = folder; }

}  // namespace tarvela::ui::dialogs
