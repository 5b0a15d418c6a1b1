// The subjects of the "Add names" box: the list of people and companies to
// mask, one per line, and, for the document on screen, each subject's
// proposed variants with a button that confirms one variant at a time.
//
// A subject shows its line and the number of occurrences of its variants (or
// that none was proposed); a variant's button is disabled while it is
// ambiguous (a note says why), once it is confirmed for that subject, and
// while the document is busy. A long list shows its subjects a hundred at a
// time, so that thousands of lines never freeze the window.
//
// The list text and the proposals belong to the DocumentController; the
// card shows them and hands the user's changes back.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvela::desktop {
class DocumentController;
}

namespace tarvela::ui {

struct Strings;

class SubjectsCard : public QWidget {
  Q_OBJECT

 public:
  SubjectsCard(const Strings& strings, desktop::DocumentController& controller, QWidget* parent = nullptr);

  // Shows the controller's state (call on each of its changes).
  void refresh();
  // Shows every text in the language of `strings`; the proposals shown stay.
  void retranslate(const Strings& strings);

 private:
  void rebuildProposals();
  void showMoreSubjects();
  void refreshMoreLink();
  void refreshButtons();

  const Strings* strings_;
  desktop::DocumentController& controller_;
  QLabel* label_;
  QPlainTextEdit* text_;
  QWidget* proposals_;
  QVBoxLayout* proposalsLayout_;
  QPushButton* more_;
  quint64 shownSerial_ = ~quint64(0);
  size_t shownSubjects_ = 0;
  struct VariantButton {
    QPushButton* button;
    size_t subject;
    size_t variant;
  };
  std::vector<VariantButton> buttons_;
  // How each text of the proposals shown is made, to make it again in
  // another language.
  std::vector<std::function<void(const Strings&)>> proposalTexts_;
};

}  // namespace tarvela::ui
