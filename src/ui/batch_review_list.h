// The review panels of the batch view: one panel per ready file, in the
// order of the files, each showing that file's text with its Placeholders
// as chips, its map and the values to check.
//
// A panel's edit, click and "Protect this" go to the batch controller for
// its file; the controller builds the new texts and the list shows them
// (panels of the same files keep their view). Panels cannot be edited while
// the batch works.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <vector>

#include "app/desktop/batch_controller.h"

class QVBoxLayout;

namespace tarvela::ui {

struct Strings;
class ReviewPanel;

class BatchReviewList : public QWidget {
  Q_OBJECT

 public:
  // REQUIRES: `controller` outlives the list.
  BatchReviewList(const Strings& strings, desktop::BatchController& controller, QWidget* parent = nullptr);

  // Shows the controller's ready files (new texts when they changed).
  void refresh();
  void retranslate(const Strings& strings);
  // The panel of the file at `fileIndex`, or null.
  ReviewPanel* panel(size_t fileIndex) const;
  // The user is typing in a panel and the edit has not settled yet: what
  // leaves the program must wait for it.
  bool editPending() const { return editPending_; }

 signals:
  // Typing began in a panel, or the edit settled (see editPending()).
  void editPendingChanged();
  // A panel refused a paste or a drop; the message says why.
  void refused(const QString& message);

 private:
  struct Shown {
    size_t fileIndex;
    ReviewPanel* panel;
  };

  void rebuild(const std::vector<size_t>& ready);
  void setEditPending(bool pending);

  const Strings* strings_;
  desktop::BatchController& controller_;
  QVBoxLayout* layout_;
  std::vector<Shown> panels_;
  quint64 shownSerial_ = 0;
  bool shownProtect_ = true;
  bool shown_ = false;  // some texts were shown
  bool editPending_ = false;
};

}  // namespace tarvela::ui
