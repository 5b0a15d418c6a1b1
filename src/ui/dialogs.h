// The program's modal questions and file choosers, with test hooks. The
// choosers start in the folder last chosen during this run; the save
// chooser filters by the suggested name's format.
//
// Tests cannot click through a native dialog, so each function first takes
// a queued answer when a test gave one (setNextAnswer, setNextOpenFiles,
// setNextSaveFile, setNextFolder) and shows the dialog only otherwise.
//
// Thread-safety: GUI thread only. Never throws.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvela::ui::dialogs {

// Asks a yes/no question; true for yes.
bool confirm(QWidget* parent, const QString& question, const QString& yes, const QString& no);
// The files chosen to open (empty when the user cancelled).
QStringList openFiles(QWidget* parent, const QString& title, const QString& filter);
// The path to save a file under, starting from a suggested name (empty when cancelled).
QString saveFile(QWidget* parent, const QString& suggestedName);
// The folder to save several files into (empty when cancelled).
QString chooseFolder(QWidget* parent);

void setNextAnswer(bool answer);
void setNextOpenFiles(const QStringList& files);
void setNextSaveFile(const QString& path);
void setNextFolder(const QString& folder);

}  // namespace tarvela::ui::dialogs
