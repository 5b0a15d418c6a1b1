#include "ui/review_panel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QThread>
#include <QPainter>
#include <QTextLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/desktop/qt_text.h"
#include "app/desktop/worker.h"
#include "core/regex.h"
#include "mask/placeholder.h"
#include "ui/strings.h"
#include "ui/theme.h"

namespace tarvela::ui {

namespace {

constexpr int kEditSettleMs = 400;  // pause in typing before an edit is taken
constexpr int kMarksSettleMs = 250;  // pause in typing before the marks are redrawn

using desktop::toQString;
using desktop::toU16;

// A selection's text with line breaks as "\n", trimmed.
QString selectionText(const QTextCursor& cursor) {
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text.trimmed();
}

}  // namespace

// --- the editor ------------------------------------------------------------

// Drops stay enabled so that a drop can be refused with a word to the user.
ResultEditor::ResultEditor(ReviewPanel& panel, QWidget* parent) : QPlainTextEdit(parent), panel_(panel) {}

bool ResultEditor::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void ResultEditor::insertFromMimeData(const QMimeData* source) {
  // Plain text only, never formatting; refused when the result would pass
  // the longest text the program takes.
  if (!source->hasText()) return;
  const QString pasted = source->text();
  const QTextCursor cursor = textCursor();
  const qsizetype after = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart()) +
                          pasted.size();
  if (after > ReviewPanel::kMaxTextLength) {
    emit panel_.refused(panel_.strings_->pasteTooLong);
    return;
  }
  insertPlainText(pasted);
}

void ResultEditor::dragEnterEvent(QDragEnterEvent* event) {
  event->setDropAction(Qt::IgnoreAction);
  event->ignore();
  emit panel_.refused(panel_.strings_->dropRefused);
}

void ResultEditor::dropEvent(QDropEvent* event) { event->ignore(); }

void ResultEditor::mousePressEvent(QMouseEvent* event) {
  pressAt_ = event->position().toPoint();
  QPlainTextEdit::mousePressEvent(event);
}

void ResultEditor::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && !textCursor().hasSelection() &&
      (at - pressAt_).manhattanLength() < 4) {
    // The character under the pointer: the cursor position left of the
    // point, unless the point lies right of that character's middle.
    const QTextCursor hit = cursorForPosition(at);
    int position = hit.position();
    if (position > 0 && cursorRect(hit).left() > at.x()) --position;
    if (const Mark* mark = panel_.markAt(position)) {
      panel_.activateMark(*mark);
      return;
    }
  }
  panel_.recordSelection();
}

void ResultEditor::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && panel_.protect_ &&
      textCursor().hasSelection()) {
    // A mark selected with Tab acts as a button.
    const QTextCursor cursor = textCursor();
    const Mark* mark = panel_.markAt(cursor.selectionStart());
    if (mark && static_cast<int>(mark->start) == cursor.selectionStart() &&
        static_cast<int>(mark->end) == cursor.selectionEnd()) {
      panel_.activateMark(*mark);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ResultEditor::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  panel_.recordSelection();
}

void ResultEditor::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  panel_.flushEdit();
}

void ResultEditor::paintEvent(QPaintEvent* event) {
  // The marks are painted under the text of the visible blocks only, so a
  // result with thousands of them costs no more than the lines on screen.
  const std::vector<Mark>& marks = panel_.marks_;
  if (!marks.empty()) {
    const ThemeColors& colors = themeColors(currentTheme());
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF offset = contentOffset();
    const QRect area = event->rect();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const QRectF box = blockBoundingGeometry(block).translated(offset);
      if (box.top() > area.bottom()) break;
      if (!block.isVisible() || box.bottom() < area.top()) continue;
      const size_t blockStart = static_cast<size_t>(block.position());
      const size_t blockEnd = blockStart + static_cast<size_t>(block.length());
      // Marks are sorted and do not overlap: their ends are sorted too.
      auto it = std::upper_bound(marks.begin(), marks.end(), blockStart,
                                 [](size_t v, const Mark& m) { return v < m.end; });
      const QTextLayout* layout = block.layout();
      const QPointF origin = box.topLeft() + layout->position();
      for (; it != marks.end() && it->start < blockEnd; ++it) {
        const int from = static_cast<int>(std::max(it->start, blockStart) - blockStart);
        const int to = static_cast<int>(std::min(it->end, blockEnd) - blockStart);
        if (from >= to) continue;
        const bool chip = it->kind == Mark::Kind::Chip;
        const int first = layout->lineForTextPosition(from).lineNumber();
        const int last = layout->lineForTextPosition(std::max(from, to - 1)).lineNumber();
        if (first < 0 || last < 0) continue;
        for (int n = first; n <= last; ++n) {
          const QTextLine line = layout->lineAt(n);
          const int lineStart = line.textStart();
          const int lineEnd = lineStart + line.textLength();
          const qreal x1 = line.cursorToX(std::max(from, lineStart));
          const qreal x2 = line.cursorToX(std::min(to, lineEnd));
          const QRectF rect = QRectF(x1, line.y(), x2 - x1, line.height()).translated(origin);
          if (chip) {
            painter.setPen(QPen(colors.accent, 1));
            painter.setBrush(colors.accentSoft);
            painter.drawRoundedRect(rect.adjusted(-1, 0.5, 1, -0.5), 3, 3);
          } else {
            painter.setPen(Qt::NoPen);
            painter.fillRect(rect, colors.warningSoft);
            painter.setPen(QPen(colors.warningText, 1, Qt::DotLine));
            painter.drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
          }
        }
      }
    }
  }
  QPlainTextEdit::paintEvent(event);
}

bool ResultEditor::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QTextCursor hit = cursorForPosition(help->pos());
    int position = hit.position();
    if (position > 0 && cursorRect(hit).left() > help->pos().x()) --position;
    if (const Mark* mark = panel_.markAt(position)) {
      QToolTip::showText(help->globalPos(), panel_.markTooltip(*mark), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QPlainTextEdit::viewportEvent(event);
}

bool ResultEditor::focusNextPrevChild(bool next) {
  // Tab walks the marks first, while protection is on.
  if (hasFocus() && panel_.moveMarkFocus(next)) return true;
  return QPlainTextEdit::focusNextPrevChild(next);
}

// --- the panel -------------------------------------------------------------

ReviewPanel::ReviewPanel(const Strings& strings, QWidget* parent)
    : QFrame(parent), strings_(&strings), mailbox_(std::make_shared<desktop::Mailbox>(this)) {
  setObjectName(QStringLiteral("reviewPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);

  protectThis_ = new QPushButton(this);
  protectThis_->setObjectName(QStringLiteral("protectThis"));
  // Clicking must not take the selection away from the editor.
  protectThis_->setFocusPolicy(Qt::TabFocus);
  protectThis_->setCursor(Qt::PointingHandCursor);
  // Its row keeps its height while the button is hidden, so the text does
  // not move under the pointer when a selection shows it.
  QSizePolicy keepSpace = protectThis_->sizePolicy();
  keepSpace.setRetainSizeWhenHidden(true);
  protectThis_->setSizePolicy(keepSpace);
  protectThis_->hide();
  connect(protectThis_, &QPushButton::clicked, this, [this] {
    if (selection_.isEmpty() || !protect_) return;
    const QString value = selection_;
    selection_.clear();
    protectThis_->hide();
    emit addRequested(value, QStringLiteral("RISERVATO"), text());
  });
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addStretch(1);
  top->addWidget(protectThis_);
  layout->addLayout(top);

  editor_ = new ResultEditor(*this, this);
  editor_->setObjectName(QStringLiteral("resultEditor"));
  editor_->setMinimumHeight(320);
  editor_->setTabChangesFocus(true);
  layout->addWidget(editor_, 1);

  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kEditSettleMs);
  // Every settled edit is reported, even one that brings the text back to
  // what it was: it lifts the block the intermediate text caused.
  connect(settle_, &QTimer::timeout, this, [this] { emit edited(text()); });
  marksTimer_ = new QTimer(this);
  marksTimer_->setSingleShot(true);
  marksTimer_->setInterval(kMarksSettleMs);
  connect(marksTimer_, &QTimer::timeout, this, [this] { scheduleMarks(); });
  connect(editor_, &QPlainTextEdit::textChanged, this, &ReviewPanel::textEdited);
  connect(editor_->document(), &QTextDocument::contentsChange, this, &ReviewPanel::textShifted);
  connect(editor_, &QPlainTextEdit::selectionChanged, this, [this] {
    if (!editor_->textCursor().hasSelection() && !selection_.isEmpty()) recordSelection();
  });
  retranslate(strings);
}

ReviewPanel::~ReviewPanel() { mailbox_->close(); }

void ReviewPanel::retranslate(const Strings& strings) {
  strings_ = &strings;
  setAccessibleName(strings.previewName);
  protectThis_->setText(strings.protectThis);
  protectThis_->setAccessibleName(strings.protectThis);
  editor_->setAccessibleName(strings.resultEditorName);
}

QString ReviewPanel::text() const {
  // The text as received costs nothing to hand out; an edited one is read
  // back from the editor.
  return edited_ ? editor_->toPlainText() : received_;
}

void ReviewPanel::setEditable(bool editable) { editor_->setReadOnly(!editable); }

void ReviewPanel::showText(const QString& text, bool keepView) {
  settle_->stop();
  marksTimer_->stop();
  const quint64 serial = ++showSerial_;
  received_ = text;
  edited_ = false;
  if (text.size() < kBackgroundTextLength) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(editor_->document()->defaultFont());
    document->setPlainText(text);
    pendingShow_ = false;
    adoptDocument(document.release(), keepView, nullptr);
    return;
  }
  pendingShow_ = true;
  // A long text is laid into its document off the GUI thread; the document
  // then moves to the GUI thread and replaces the one on screen. A newer
  // text makes this one stale: it is then dropped.
  const QFont font = editor_->document()->defaultFont();
  QThread* gui = thread();
  const desktop::MailboxPtr mailbox = mailbox_;
  desktop::startWorker([=, this] {
    auto* document = new QTextDocument;
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(font);
    document->setPlainText(text);
    document->moveToThread(gui);
    auto content = std::make_shared<const std::u16string>(toU16(text));
    // Deleted on the GUI thread unless the panel adopts it first (a stale
    // text, or a panel gone meanwhile).
    struct Pending {
      QTextDocument* document = nullptr;
      ~Pending() {
        if (document) document->deleteLater();
      }
    };
    auto pending = std::make_shared<Pending>();
    pending->document = document;
    mailbox->post([=, this] {
      if (serial != showSerial_) return;
      pendingShow_ = false;
      adoptDocument(std::exchange(pending->document, nullptr), keepView, content);
    });
  });
}

void ReviewPanel::adoptDocument(QTextDocument* document, bool keepView,
                                std::shared_ptr<const std::u16string> content) {
  const int scroll = editor_->verticalScrollBar()->value();
  const int cursor = editor_->textCursor().position();
  QTextDocument* old = editor_->document();
  disconnect(old, &QTextDocument::contentsChange, this, &ReviewPanel::textShifted);
  // The editor's first document belongs to it and goes with setDocument;
  // the ones the panel gave it are the panel's to delete.
  const bool ours = old->parent() == editor_;
  marks_.clear();
  {
    const QSignalBlocker block(editor_);
    editor_->setDocument(document);
  }
  document->setParent(editor_);
  if (ours) old->deleteLater();
  connect(document, &QTextDocument::contentsChange, this, &ReviewPanel::textShifted);
  ++textVersion_;
  selection_.clear();
  protectThis_->hide();
  if (keepView) {
    QTextCursor restored(document);
    restored.setPosition(std::min(cursor, document->characterCount() - 1));
    editor_->setTextCursor(restored);
    editor_->verticalScrollBar()->setValue(scroll);
  }
  emit textShown();
  scheduleMarks(std::move(content));
}

void ReviewPanel::setContext(std::shared_ptr<const mask::SessionMap> map, bool protect,
                             std::vector<std::u16string> reviewValues) {
  map_ = std::move(map);
  protect_ = protect;
  reviewValues_ = std::make_shared<const std::vector<std::u16string>>(std::move(reviewValues));
  if (!protect_) {
    selection_.clear();
    protectThis_->hide();
  }
  ++textVersion_;  // the marks of the old context are stale
  if (!pendingShow_) scheduleMarks();  // else the text on its way brings them
}

void ReviewPanel::textEdited() {
  edited_ = true;
  ++textVersion_;
  emit editing();
  settle_->start();
  marksTimer_->start();
}

void ReviewPanel::flushEdit() {
  if (!settle_->isActive()) return;
  settle_->stop();
  emit edited(text());
}

void ReviewPanel::recordSelection() {
  const QTextCursor cursor = editor_->textCursor();
  selection_ = cursor.hasSelection() ? selectionText(cursor) : QString();
  const bool show = protect_ && !selection_.isEmpty();
  protectThis_->setVisible(show);
  if (show) protectThis_->setEnabled(!mask::placeholderPattern().test(toU16(selection_)));
}

void ReviewPanel::scheduleMarks(std::shared_ptr<const std::u16string> content) {
  const quint64 version = textVersion_;
  auto text = content ? std::move(content) : std::make_shared<const std::u16string>(toU16(editor_->toPlainText()));
  auto map = map_;
  auto values = reviewValues_ ? reviewValues_ : std::make_shared<const std::vector<std::u16string>>();
  const desktop::MailboxPtr mailbox = mailbox_;
  desktop::startWorker([=, this] {
    auto marks = std::make_shared<std::vector<Mark>>(computeMarks(*text, map.get(), *values));
    mailbox->post([=, this] { drawMarks(std::move(*marks), version); });
  });
}

void ReviewPanel::drawMarks(std::vector<Mark> marks, quint64 version) {
  if (version != textVersion_) return;  // the text changed meanwhile: newer marks follow
  marks_ = std::move(marks);
  marksVersion_ = version;
  paintMarks();
  emit marksDrawn();
}

void ReviewPanel::themeChanged() {
  if (marksCurrent()) paintMarks();
}

void ReviewPanel::paintMarks() { editor_->viewport()->update(); }

void ReviewPanel::textShifted(int position, int removed, int added) {
  // Marks after an edit move with the text; marks the edit touched go until
  // the marks are computed again.
  if (marks_.empty()) return;
  const size_t from = static_cast<size_t>(position);
  const size_t to = from + static_cast<size_t>(removed);
  const long long delta = static_cast<long long>(added) - removed;
  std::vector<Mark> kept;
  kept.reserve(marks_.size());
  for (Mark& mark : marks_) {
    if (mark.end <= from) {
      kept.push_back(std::move(mark));
    } else if (mark.start >= to) {
      mark.start = static_cast<size_t>(static_cast<long long>(mark.start) + delta);
      mark.end = static_cast<size_t>(static_cast<long long>(mark.end) + delta);
      kept.push_back(std::move(mark));
    }
  }
  marks_ = std::move(kept);
}

const Mark* ReviewPanel::markAt(int position) const {
  if (!marksCurrent() || position < 0) return nullptr;
  const size_t p = static_cast<size_t>(position);
  auto it = std::upper_bound(marks_.begin(), marks_.end(), p, [](size_t v, const Mark& m) { return v < m.start; });
  if (it == marks_.begin()) return nullptr;
  --it;
  return p < it->end ? &*it : nullptr;
}

void ReviewPanel::activateMark(const Mark& mark) {
  if (!protect_) return;  // marks are drawn but do nothing without protection
  const QString current = text();
  if (mark.kind == Mark::Kind::Chip) {
    emit toggleRequested(toQString(mark.original), current);
    return;
  }
  const QString value = current.mid(static_cast<qsizetype>(mark.start), static_cast<qsizetype>(mark.end - mark.start));
  if (mark.reviewValue) {
    emit toggleRequested(value, current);
  } else {
    emit addRequested(value, QStringLiteral("RISERVATO"), current);
  }
}

QString ReviewPanel::markTooltip(const Mark& mark) const {
  return mark.kind == Mark::Kind::Chip ? toQString(mark.original) : strings_->uncoveredTip;
}

bool ReviewPanel::moveMarkFocus(bool next) {
  if (!protect_ || !marksCurrent() || marks_.empty()) return false;
  const QTextCursor cursor = editor_->textCursor();
  const size_t from = static_cast<size_t>(cursor.hasSelection() ? cursor.selectionStart() : cursor.position());
  const Mark* target = nullptr;
  if (next) {
    // The first mark after the selected one (or at/after the cursor).
    const size_t after = cursor.hasSelection() ? from + 1 : from;
    auto it = std::lower_bound(marks_.begin(), marks_.end(), after,
                               [](const Mark& m, size_t v) { return m.start < v; });
    if (it != marks_.end()) target = &*it;
  } else {
    auto it = std::lower_bound(marks_.begin(), marks_.end(), from, [](const Mark& m, size_t v) { return m.start < v; });
    if (it != marks_.begin()) target = &*std::prev(it);
  }
  if (!target) return false;
  QTextCursor select(editor_->document());
  select.setPosition(static_cast<int>(target->start));
  select.setPosition(static_cast<int>(target->end), QTextCursor::KeepAnchor);
  editor_->setTextCursor(select);
  const QString shownText = text().mid(static_cast<qsizetype>(target->start),
                                       static_cast<qsizetype>(target->end - target->start));
  // Announced as a button: a chip by its Placeholder and value (pressed),
  // any other mark by its text.
  editor_->setAccessibleDescription(target->kind == Mark::Kind::Chip
                                        ? shownText + QStringLiteral(": ") + toQString(target->original)
                                        : shownText);
  recordSelection();
  return true;
}

}  // namespace tarvela::ui
