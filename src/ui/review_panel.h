// The review panel: the result editor of the prepare screen. It shows the
// text that will leave the program with every Placeholder drawn as a chip
// (click it to put the value back in clear, click the clear value to protect
// it again), marks for checking the values still in clear that were
// detected, confirmed or look like long numbers, offers "Protect this" for
// a selection, and lets the user edit the text.
//
// The panel holds no document state: it reports what the user asked for
// (toggle, add, edit) and the screen hands it to the controller, which
// builds a new result the panel then shows. It keeps only the marks it drew
// and the recorded selection.
//
// Marks are computed off the GUI thread (a long result has thousands) and
// painted under the text of the visible lines only; they move with the text
// while the user types, and keystrokes never wait for them.
// Keyboard: while protection is on, Tab and Shift+Tab move between the
// marks (then on to the next control) and Enter or Space activates the
// selected mark.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/mailbox.h"
#include "mask/session_map.h"
#include "ui/review_marks.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tarvela::ui {

struct Strings;
class ReviewPanel;

// The editor itself: plain text only, no drops, marks that act as buttons.
class ResultEditor : public QPlainTextEdit {
 public:
  ResultEditor(ReviewPanel& panel, QWidget* parent);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  ReviewPanel& panel_;
  QPoint pressAt_;
};

class ReviewPanel : public QFrame {
  Q_OBJECT

 public:
  // The longest text the editor takes (the program's input limit).
  static constexpr qsizetype kMaxTextLength = 20'000'000;
  // Texts from this length on are laid out off the GUI thread.
  static constexpr qsizetype kBackgroundTextLength = 200'000;

  explicit ReviewPanel(const Strings& strings, QWidget* parent = nullptr);
  ~ReviewPanel() override;

  // Shows every text in the language of `strings`. The text, the user's
  // edits, the marks, the selection and the view stay as they are.
  void retranslate(const Strings& strings);

  // A new result text: the marks and the recorded selection start afresh.
  // With `keepView` the scroll position and cursor stay where they were (a
  // rebuild of the same document after a review action).
  void showText(const QString& text, bool keepView);
  // What the marks depend on besides the text: the output's map, whether
  // protection is on, the review's values. Redraws the marks.
  void setContext(std::shared_ptr<const mask::SessionMap> map, bool protect,
                  std::vector<std::u16string> reviewValues);
  void setEditable(bool editable);
  // Redraws the marks in the colours of the theme now in effect.
  void themeChanged();

  QString text() const;
  ResultEditor* editor() const { return editor_; }
  const std::vector<Mark>& marks() const { return marks_; }
  bool marksCurrent() const { return marksVersion_ == textVersion_; }
  // Activates a mark as a click would (also used by the keyboard).
  void activateMark(const Mark& mark);
  // The mark at a text position, or null.
  const Mark* markAt(int position) const;

 signals:
  // A keystroke changed the text (outputs wait for edited()).
  void editing();
  // The edited text settled: a pause in typing, or the editor lost the focus.
  void edited(const QString& text);
  void toggleRequested(const QString& value, const QString& editorText);
  void addRequested(const QString& value, const QString& category, const QString& editorText);
  // A drop or a paste was refused; the message says why.
  void refused(const QString& message);
  // A new text is on screen (showText's text, once laid out).
  void textShown();
  // The marks of the current text are drawn.
  void marksDrawn();

 private:
  friend class ResultEditor;

  void textEdited();
  void flushEdit();
  void recordSelection();
  // Computes the marks of the text on screen (`content` when the caller has
  // it already) off the GUI thread.
  void scheduleMarks(std::shared_ptr<const std::u16string> content = nullptr);
  void drawMarks(std::vector<Mark> marks, quint64 version);
  void paintMarks();
  void adoptDocument(QTextDocument* document, bool keepView, std::shared_ptr<const std::u16string> content);
  void textShifted(int position, int removed, int added);
  QString markTooltip(const Mark& mark) const;
  bool moveMarkFocus(bool next);

  const Strings* strings_;
  desktop::MailboxPtr mailbox_;
  ResultEditor* editor_;
  QPushButton* protectThis_;
  QTimer* settle_;
  QTimer* marksTimer_;
  std::shared_ptr<const mask::SessionMap> map_;
  std::shared_ptr<const std::vector<std::u16string>> reviewValues_;
  bool protect_ = false;
  QString selection_;     // the recorded selection, trimmed
  QString received_;      // the text as last received
  bool edited_ = false;   // the user changed it since
  quint64 showSerial_ = 0;
  bool pendingShow_ = false;  // a long text is being laid out
  quint64 textVersion_ = 0;
  quint64 marksVersion_ = 0;
  std::vector<Mark> marks_;
};

}  // namespace tarvela::ui
