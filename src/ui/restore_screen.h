// The Restore section: the assistant's reply comes in (pasted, dropped or
// loaded from a file), the real values go back in place of its Placeholders,
// and the restored text leaves by copy, drag or download.
//
// The values come from the session's map (the frame's SessionState) or from
// a Map file opened with its passphrase. What is restored, what was not
// recognised and what looks altered are shown with the result. The work
// itself (reading, decrypting, restoring, rendering) is the
// RestoreController's, off the GUI thread; this class draws its state.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>

#include "app/desktop/restore_controller.h"
#include "app/desktop/session_state.h"
#include "core/language.h"
#include "ui/shown_text.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvela::ui {

struct Strings;
class ReplyEdit;
class SpanHighlighter;

class RestoreScreen : public QWidget {
  Q_OBJECT

 public:
  // `session` is the frame's session state; it must outlive the screen.
  RestoreScreen(Language language, const desktop::SessionState* session, QWidget* parent = nullptr);

  desktop::RestoreController& controller() { return *controller_; }
  // The session's map changed or was dropped.
  void sessionChanged();
  // Shows the screen in another language and tells the controller; the
  // reply, the map in use, the passphrase typed and the result stay.
  void setLanguage(Language language);
  // Loads dropped or chosen files: the first one (a ".json" file is a Map file).
  void openPaths(const QStringList& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildInputCard(QVBoxLayout* page);
  void buildResultCard(QVBoxLayout* page);
  void refresh();
  void refreshResult();
  // The result's lines that are made of words and figures.
  void refreshResultTexts();
  QString messageText(const desktop::RestoreController::Message& message) const;
  // The outcome of the last action; null hides it.
  void setStatus(ShownText text);
  void chooseReply();
  void chooseMap();
  void copyRestored();
  void saveRestored();

  Language language_;
  const Strings* strings_;
  Translations translations_;
  ShownText statusText_;
  const desktop::SessionState* session_;
  desktop::RestoreController* controller_;

  QLabel* reading_ = nullptr;
  QLabel* blocked_ = nullptr;
  QLabel* noMap_ = nullptr;
  ReplyEdit* reply_ = nullptr;
  QComboBox* format_ = nullptr;
  QFrame* document_ = nullptr;
  QLabel* documentHeading_ = nullptr;
  QLabel* documentLine_ = nullptr;
  QCheckBox* useCurrentMap_ = nullptr;
  QFrame* mapControls_ = nullptr;
  QPushButton* loadMap_ = nullptr;
  QLabel* mapName_ = nullptr;
  QLabel* mapError_ = nullptr;
  QLineEdit* passphrase_ = nullptr;
  QPushButton* restoreButton_ = nullptr;
  QLabel* error_ = nullptr;

  QFrame* resultCard_ = nullptr;
  QLabel* uncertain_ = nullptr;
  QLabel* altered_ = nullptr;
  QLabel* summary_ = nullptr;
  QWidget* tileHolder_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* download_ = nullptr;
  QLabel* status_ = nullptr;
  QPlainTextEdit* restoredText_ = nullptr;
  SpanHighlighter* highlighter_ = nullptr;
  quint64 shownResult_ = ~quint64{0};  // the result serial drawn; none yet
};

}  // namespace tarvela::ui
