// The result card of the Reduce section: the built result of the
// DocumentController and what the user can do with it. It shows the summary
// (saving, pages, items covered) and the token figures, the review notice,
// the conversion and split progress or failure, the result text in the
// ReviewPanel, the actions (copy, Protect back on, save, send to ChatGPT or
// Claude, new file) with the outcome of the last one on the action line, a
// tile for each produced file, the Receipt button and, while protecting,
// the MapBox.
//
// Nothing leaves the program before the controller commits it: copy, send,
// save, a tile's save or drag first commit their version. A refused commit
// lets nothing out and, where there is a reason to give (the history is
// full, export is blocked), says it on the action line. A dialog the user
// cancels commits nothing.
//
// While the same document is built again, its last result stays on screen,
// read-only, so that the section keeps its length. The card hides itself
// while there is no result to show.
//
// The card holds only presentation state; the result, its review and the
// settings belong to the controller. Messages that belong to the screen's
// status line (a review request refused, the Receipt and the Map file saved
// or not) go to `showStatus`, as ShownText so they follow the language.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QFrame>
#include <functional>

#include "app/desktop/document_controller.h"
#include "ui/shown_text.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvela::ui {

struct Strings;
class MapBox;
class ReviewPanel;

class ResultCard : public QFrame {
  Q_OBJECT

 public:
  // Runs a change that builds the result again, or declines it.
  using Rebuild = std::function<void(const std::function<void()>& change)>;
  // Shows a message on the screen's status line; null hides the line.
  using ShowStatus = std::function<void(ShownText)>;

  // REQUIRES: the controller outlives the card.
  ResultCard(const Strings& strings, desktop::DocumentController& controller, Rebuild rebuild, ShowStatus showStatus,
             QWidget* parent = nullptr);

  // Shows the controller's state (call on each of its changes).
  void refresh();
  // Shows every text in the language of `strings`, the action line's
  // message included; the result text and its edits stay.
  void retranslate(const Strings& strings);
  // Redraws what depends on the theme.
  void themeChanged();

  // Copies the whole result to the clipboard (Copy text, Ctrl+Shift+C).
  void copyResult();
  // Saves the result (Save, Ctrl+S): one file where the user chooses,
  // several parts into a chosen folder, each numbered rather than written
  // over a file already there.
  void saveResult();
  // Empties the action line (a new document is on its way).
  void clearActionStatus();

 signals:
  // "New file": the user wants to leave this result and choose another file.
  void newFileRequested();

 private:
  void buildActions(QVBoxLayout* layout);
  void buildFilesAndMap(QVBoxLayout* layout);
  void showResultText();
  void refreshTiles();
  void refreshReview();
  void sendTo(const QString& assistant, const QUrl& address);
  // Saves one file; `commit` runs once a path is chosen and may refuse.
  void saveOne(const desktop::OutputFile& file, const std::function<bool()>& commit);
  void saveReceipt();
  void saveMap(const QString& passphrase);
  // Commits what is about to leave; false (with the reason on the action
  // line) when the action must not happen.
  bool committed(desktop::Commit outcome);
  // The outcome of a result action, shown under the action buttons.
  void setActionStatus(ShownText text);
  void showActionStatus();

  const Strings* strings_;
  desktop::DocumentController& controller_;
  Rebuild rebuild_;
  ShowStatus showStatus_;
  QString tilesKey_;             // the files the tiles show
  quint64 markedProposals_ = 0;  // the proposals the review panel marks
  ShownText actionStatusText_;   // the outcome of the last result action, if any

  QLabel* summary_;
  QLabel* tokenFigures_;
  QLabel* reviewNotice_;
  QLabel* conversionStatus_;
  QLabel* conversionError_;
  ReviewPanel* review_;
  QLabel* placeholdersAlert_;
  QPushButton* copyButton_;
  QCheckBox* protectBackOn_;
  QWidget* otherActions_;
  QPushButton* downloadButton_;
  QPushButton* sendChatGPT_;
  QPushButton* sendClaude_;
  QPushButton* newFile_;
  QLabel* actionStatus_;
  QWidget* tiles_;
  QVBoxLayout* tilesLayout_;
  QPushButton* receiptButton_;
  MapBox* mapBox_;
};

}  // namespace tarvela::ui
