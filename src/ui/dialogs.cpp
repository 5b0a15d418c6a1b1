/*
 * Wraps Qt's modal question and file choosers so that each call first uses up a queued answer and
 * only then opens a dialog. The choosers share one remembered folder, which a real choice updates;
 * a queued answer returns before that and leaves it alone.
 */
#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <optional>

namespace tarvela::ui::dialogs {

namespace {

// Each slot holds one answer at most, so setting it twice before a call keeps only the later one.
std::optional<bool> nextAnswer;
std::optional<QStringList> nextOpenFiles;
std::optional<QString> nextSaveFile;
std::optional<QString> nextFolder;

template <typename T>
std::optional<T> take(std::optional<T>& queued) {
  // Moving from an optional leaves it engaged, so without the reset the same slot would answer the
  // next call too.
  std::optional<T> value = std::move(queued);
  queued.reset();
  return value;
}

// The folder the choosers start in: the last one the user chose a file or
// folder in during this run, else the documents folder.
QString& lastFolder() {
  static QString folder;
  return folder;
}

QString startFolder() {
  // The remembered folder may have been deleted or its drive removed since, so it is checked on
  // each use.
  if (!lastFolder().isEmpty() && QDir(lastFolder()).exists()) return lastFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(documents).exists() ? documents : QDir::homePath();
}

void remember(const QString& folder) {
  // A cancelled folder chooser gives an empty path, which must not erase the earlier choice.
  if (!folder.isEmpty()) lastFolder() = folder;
}

// The filter of a file name's own format ("Markdown (*.md)" style, from its extension).
QString filterOf(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  // For "notes.md" this gives "MD (*.md)". Only the last extension counts, so "a.tar.gz" gives "GZ
  // (*.gz)".
  return suffix.isEmpty() ? QString() : QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix);
}

}  // namespace

bool confirm(QWidget* parent, const QString& question, const QString& yes, const QString& no) {
  // The condition tests whether an answer is queued, not its value, so a queued false returns
  // false without a dialog.
  if (auto answer = take(nextAnswer)) return *answer;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvela"), question, QMessageBox::NoButton, parent);
  QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
  QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
  // Enter picks the refusal unless the user moves to the other button; closing the box also counts
  // as no.
  box.setDefaultButton(noButton);
  box.exec();
  return box.clickedButton() == yesButton;
}

QStringList openFiles(QWidget* parent, const QString& title, const QString& filter) {
  if (auto files = take(nextOpenFiles)) return *files;
  const QStringList files = QFileDialog::getOpenFileNames(parent, title, startFolder(), filter);
  if (!files.isEmpty()) remember(QFileInfo(files.first()).absolutePath());
  return files;
}

QString saveFile(QWidget* parent, const QString& suggestedName) {
  if (auto path = take(nextSaveFile)) return *path;
  const QString path =
      QFileDialog::getSaveFileName(parent, QString(), startFolder() + QLatin1Char('/') + suggestedName, filterOf(suggestedName));
  if (!path.isEmpty()) remember(QFileInfo(path).absolutePath());
  return path;
}

QString chooseFolder(QWidget* parent) {
  if (auto folder = take(nextFolder)) return *folder;
  const QString folder = QFileDialog::getExistingDirectory(parent, QString(), startFolder());
  remember(folder);
  return folder;
}

void setNextAnswer(bool answer) { nextAnswer = answer; }
void setNextOpenFiles(const QStringList& files) { nextOpenFiles = files; }
void setNextSaveFile(const QString& path) { nextSaveFile = path; }
void setNextFolder(const QString& folder) { nextFolder = folder; }

}  // namespace tarvela::ui::dialogs
