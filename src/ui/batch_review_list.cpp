/*
 * Keeps one review panel for each ready file in step with the batch controller. refresh() pulls
 * the files and texts from the controller, calls rebuild() when the set of ready files differs
 * from the panels, and then fills the panels. What the user does in a panel goes back to the
 * controller under the file index bound when the panel was made, and an unfinished edit is
 * announced through editPendingChanged().
 */
#include "ui/batch_review_list.h"

#include <QVBoxLayout>

#include "app/batch.h"
#include "ui/review_panel.h"

namespace tarvela::ui {

BatchReviewList::BatchReviewList(const Strings& strings, desktop::BatchController& controller, QWidget* parent)
    : QWidget(parent), strings_(&strings), controller_(controller), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("batchReviewList"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(12);
}

ReviewPanel* BatchReviewList::panel(size_t fileIndex) const {
  for (const Shown& shown : panels_) {
    if (shown.fileIndex == fileIndex) return shown.panel;
  }
  return nullptr;
}

// deleteLater() leaves the old panels alive until control is back in the event loop, so a panel
// whose own signal led here is not destroyed while its code still runs.
void BatchReviewList::rebuild(const std::vector<size_t>& ready) {
  for (const Shown& shown : panels_) shown.panel->deleteLater();
  panels_.clear();
  setEditPending(false);
  for (size_t index : ready) {
    auto* panel = new ReviewPanel(*strings_, this);
    panel->setObjectName(QStringLiteral("batchReview-") + QString::number(index));
    connect(panel, &ReviewPanel::editing, this, [this] { setEditPending(true); });
    // The pending flag is cleared before editFile(), so anything the controller sets off from
    // there already sees the edit as settled.
    connect(panel, &ReviewPanel::edited, this, [this, index](const QString& text) {
      setEditPending(false);
      controller_.editFile(index, text);
    });
    connect(panel, &ReviewPanel::toggleRequested, this,
            [this, index](const QString& value, const QString&) { controller_.toggleValue(index, value); });
    connect(panel, &ReviewPanel::addRequested, this,
            [this, index](const QString& value, const QString& category, const QString&) {
              controller_.addValue(index, value, category);
            });
    connect(panel, &ReviewPanel::refused, this, &BatchReviewList::refused);
    layout_->addWidget(panel);
    panels_.push_back({index, panel});
  }
}

void BatchReviewList::setEditPending(bool pending) {
  if (editPending_ == pending) return;
  editPending_ = pending;
  emit editPendingChanged();
}

void BatchReviewList::refresh() {
  const desktop::BatchController& c = controller_;
  std::vector<size_t> ready;
  for (size_t i = 0; i < c.files().size(); ++i) {
    if (c.readyFile(i)) ready.push_back(i);
  }
  // shown_ forces the first pass: the starting serial 0 and protect = true could equal the
  // controller's own values and hide the first texts.
  const bool newTexts = !shown_ || c.textsSerial() != shownSerial_ || c.protect() != shownProtect_;
  if (newTexts) {
    std::vector<size_t> current;
    for (const Shown& shown : panels_) current.push_back(shown.fileIndex);
    // The same files keep their panels and their view; other files get new ones.
    const bool sameFiles = current == ready;
    if (!sameFiles) rebuild(ready);
    for (const Shown& shown : panels_) {
      // The dereference relies on panels_ holding exactly the indices of `ready` by now, for which
      // readyFile() has just returned non-null.
      const BatchFileResult& file = *c.readyFile(shown.fileIndex);
      shown.panel->showText(QString::fromStdU16String(file.rendered.text), sameFiles);
      shown.panel->setContext(c.protect() ? c.fileMap(shown.fileIndex) : nullptr, c.protect(),
                              c.reviewValues(shown.fileIndex));
    }
    shownSerial_ = c.textsSerial();
    shownProtect_ = c.protect();
    shown_ = true;
  }
  // Done on every refresh, because the working state is no part of the newTexts comparison.
  for (const Shown& shown : panels_) shown.panel->setEditable(!c.working());
  setVisible(!panels_.empty());
}

void BatchReviewList::retranslate(const Strings& strings) {
  strings_ = &strings;
  for (const Shown& shown : panels_) shown.panel->retranslate(strings);
}

}  // namespace tarvela::ui
