/*
 * Shows the user's list of subjects and, below it, a growing page of proposed variants to confirm.
 * Edits in the text box go straight to the controller, and refresh() brings the controller's text,
 * proposals and button states back. A changed proposals serial makes refresh() throw the boxes
 * away and start again at the first page; otherwise only the buttons are brought up to date.
 * Buttons remember positions in the controller's proposals, not pointers, so each use looks them
 * up again and checks the range. Texts of the boxes are set through stored functions, which lets
 * retranslate() change the language without rebuilding.
 */
#include "ui/subjects_card.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/desktop/document_controller.h"
#include "app/desktop/qt_text.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {
namespace {

constexpr size_t kSubjectsPerPage = 100;

using desktop::toQString;

// True when the review already holds `value` as a confirmed variant of `term`.
bool confirmed(const desktop::DocumentController& controller, const std::u16string& term,
               const std::u16string& value) {
  // The first subject with exactly this term settles the answer. A variant confirmed under another
  // term does not count, so the same value can still be offered there.
  for (const mask::Subject& subject : controller.review().subjects()) {
    if (subject.term != term) continue;
    return std::find(subject.variants.begin(), subject.variants.end(), value) != subject.variants.end();
  }
  return false;
}

}  // namespace

SubjectsCard::SubjectsCard(const Strings& strings, desktop::DocumentController& controller, QWidget* parent)
    : QWidget(parent), strings_(&strings), controller_(controller) {
  setObjectName(QStringLiteral("subjectsCard"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  label_ = makeLabel(QStringLiteral("subjectsLabel"), QStringLiteral("strong"), this);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("subjectsText"));
  text_->setTabChangesFocus(true);
  // Room for four lines plus 20 pixels for what surrounds them: a line spacing of 17 gives a
  // height of 88.
  text_->setFixedHeight(text_->fontMetrics().lineSpacing() * 4 + 20);
  label_->setBuddy(text_);
  // Every change of the text goes to the controller at once, which is why refresh() must silence
  // this signal when it writes the box itself.
  connect(text_, &QPlainTextEdit::textChanged, this, [this] { controller_.setSubjectsText(text_->toPlainText()); });

  proposals_ = new QWidget(this);
  proposals_->setObjectName(QStringLiteral("subjectProposals"));
  proposalsLayout_ = new QVBoxLayout(proposals_);
  proposalsLayout_->setContentsMargins(0, 0, 0, 0);
  proposalsLayout_->setSpacing(6);
  more_ = makeButton(QStringLiteral("moreSubjects"), QString(), QStringLiteral("link"), this);
  connect(more_, &QPushButton::clicked, this, &SubjectsCard::showMoreSubjects);

  layout->addWidget(label_);
  layout->addWidget(text_);
  layout->addWidget(proposals_);
  layout->addWidget(more_, 0, Qt::AlignLeft);
  // The label and the link were made without text. This fills them, and it already reads the
  // controller's proposals.
  retranslate(strings);
}

void SubjectsCard::retranslate(const Strings& strings) {
  strings_ = &strings;
  label_->setText(strings.subjectsLabel);
  text_->setAccessibleName(strings.subjectsLabel);
  // These functions write through plain pointers to the labels and buttons, so the list must hold
  // none whose widget has been deleted.
  for (const auto& makeText : proposalTexts_) makeText(strings);
  refreshMoreLink();
}

void SubjectsCard::refresh() {
  // Setting the text resets the cursor and the undo history, so it is skipped while the box
  // already matches, as it does after the user's own typing.
  if (text_->toPlainText() != controller_.subjectsText()) {
    // Without the blocker the text just read from the controller would be sent back to it as if
    // the user had typed it.
    const QSignalBlocker block(text_);
    text_->setPlainText(controller_.subjectsText());
  }
  if (shownSerial_ != controller_.proposalsSerial()) rebuildProposals();
  refreshButtons();
}

void SubjectsCard::rebuildProposals() {
  shownSerial_ = controller_.proposalsSerial();
  // Both lists point into the boxes deleted below, so they are emptied first.
  buttons_.clear();
  proposalTexts_.clear();
  // takeAt() hands over the layout item, which does not own its widget, so both are deleted, the
  // widget first because it is reached through the item. The labels and buttons inside go with
  // their box. An empty layout returns null and ends the loop.
  while (QLayoutItem* item = proposalsLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  shownSubjects_ = 0;
  showMoreSubjects();
}

void SubjectsCard::showMoreSubjects() {
  const auto& proposals = controller_.proposals();
  // With 250 proposals, successive calls stop at 100, 200 and 250.
  const size_t end = std::min(proposals.size(), shownSubjects_ + kSubjectsPerPage);
  // An index rather than an iterator, because the additions below may move the vector's storage.
  const size_t firstText = proposalTexts_.size();
  for (size_t s = shownSubjects_; s < end; ++s) {
    const detect::SubjectProposal& proposal = proposals[s];
    auto* box = new QWidget(proposals_);
    box->setObjectName(QStringLiteral("subject-%1").arg(s + 1));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* heading = makeLabel(QStringLiteral("subjectHeading"), QStringLiteral("strong"), box);
    const QString term = toQString(proposal.term);
    const int occurrences = static_cast<int>(proposal.occurrences());
    // The function keeps its own copies of the term and the count, so a later change of language
    // does not depend on the proposals still being there.
    proposalTexts_.push_back(
        [heading, term, occurrences](const Strings& t) { heading->setText(t.subjectOccurrences(term, occurrences)); });
    layout->addWidget(heading);
    if (proposal.variants.empty()) {
      auto* none = makeLabel(QStringLiteral("noVariants"), QStringLiteral("muted"), box);
      proposalTexts_.push_back([none](const Strings& t) { none->setText(t.noVariants); });
      layout->addWidget(none);
    }
    for (size_t v = 0; v < proposal.variants.size(); ++v) {
      const detect::VariantProposal& variant = proposal.variants[v];
      auto* button = makeButton(QStringLiteral("confirm-%1-%2").arg(s + 1).arg(v + 1), QString(), QString(), box);
      const QString value = toQString(variant.value);
      const int spans = static_cast<int>(variant.spans.size());
      proposalTexts_.push_back([button, value, spans](const Strings& t) {
        button->setText(t.confirmVariant(value, spans));
        button->setAccessibleName(button->text());
      });
      // A click does not take the focus: the button is disabled once clicked,
      // and a focus moving elsewhere would scroll the page away.
      button->setFocusPolicy(Qt::TabFocus);
      connect(button, &QPushButton::clicked, this, [this, s, v] {
        const auto& current = controller_.proposals();
        // The proposals may have been replaced since the button was made, so the positions are
        // checked against the current list before use.
        if (s >= current.size() || v >= current[s].variants.size()) return;
        const detect::SubjectProposal& p = current[s];
        controller_.confirmVariant(toQString(p.term), QString::fromStdString(p.type), toQString(p.variants[v].value),
                                   p.variants[v].spans);
      });
      layout->addWidget(button, 0, Qt::AlignLeft);
      buttons_.push_back(VariantButton{button, s, v});
      if (variant.ambiguous) {
        auto* note = makeLabel(QStringLiteral("ambiguousVariant"), QStringLiteral("muted"), box);
        proposalTexts_.push_back([note](const Strings& t) { note->setText(t.ambiguousVariant); });
        layout->addWidget(note);
      }
    }
    proposalsLayout_->addWidget(box);
  }
  shownSubjects_ = end;
  const size_t left = proposals.size() - shownSubjects_;
  more_->setVisible(left > 0);
  proposals_->setVisible(!proposals.empty());
  // Only the functions added by this call run; boxes from earlier pages already have their text.
  for (auto it = proposalTexts_.begin() + static_cast<std::ptrdiff_t>(firstText); it != proposalTexts_.end(); ++it) {
    (*it)(*strings_);
  }
  refreshMoreLink();
  refreshButtons();
}

void SubjectsCard::refreshMoreLink() {
  // The sizes are unsigned, so the shown count is capped before the subtraction. If 100 are shown
  // and the list has since shrunk to 40, the result is 0 instead of a huge number.
  const size_t left = controller_.proposals().size() - std::min(shownSubjects_, controller_.proposals().size());
  if (left == 0) return;
  // The number offered is the size of the next page, not of the rest: 150 left gives 100, 50 left
  // gives 50.
  more_->setText(strings_->moreSubjects(static_cast<int>(std::min(left, kSubjectsPerPage))));
  more_->setAccessibleName(more_->text());
}

void SubjectsCard::refreshButtons() {
  const auto& proposals = controller_.proposals();
  const bool canConfirm = controller_.hasResult() && !controller_.busy();
  for (const VariantButton& b : buttons_) {
    // Between a change of the proposals and the rebuild a position may no longer exist; such a
    // button keeps its state.
    if (b.subject >= proposals.size() || b.variant >= proposals[b.subject].variants.size()) continue;
    const detect::SubjectProposal& p = proposals[b.subject];
    const detect::VariantProposal& variant = p.variants[b.variant];
    b.button->setEnabled(canConfirm && !variant.ambiguous && !confirmed(controller_, p.term, variant.value));
  }
}

}  // namespace tarvela::ui
