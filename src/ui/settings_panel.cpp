/*
 * Builds the settings widgets once, without texts, then fills them in two passes: retranslate()
 * sets the words and refresh() copies the controller's state into the widgets. User input travels
 * the other way, through signal handlers that call the controller. Switches, mode, split limit and
 * the applied question go through the rebuild_ callback, while the format and the question's typed
 * text are handed over directly. The handlers listen to signals that only user actions emit, so
 * refresh() can set the widgets without triggering another change.
 */
#include "ui/settings_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/desktop/document_controller.h"
#include "ui/names_box.h"
#include "ui/strings.h"
#include "ui/widgets.h"

namespace tarvela::ui {

namespace {

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// A key other than "txt" or "pdf" gets the Markdown name.
QString formatName(const Strings& s, const QString& key) {
  if (key == QLatin1String("txt")) return s.formats.txt;
  if (key == QLatin1String("pdf")) return s.formats.pdf;
  return s.formats.md;
}

// The modes in the order the select offers them, with their names and hints.
struct ModeTexts {
  // Kept as the item's data and passed to setMode(), so it must stay the same in every language;
  // only name and hint are translated.
  const char* mode;
  QString (*name)(const Strings&);
  QString (*hint)(const Strings&);
};
// A row's position here is also its index in modeSelect_: retranslate() and refresh() use that
// index to find the name and the hint, so the select must be filled from this array in this order.
const ModeTexts kModes[] = {
    {"snella", [](const Strings& s) { return s.modes.snella; }, [](const Strings& s) { return s.modeHints.snella; }},
    {"fedele", [](const Strings& s) { return s.modes.fedele; }, [](const Strings& s) { return s.modeHints.fedele; }},
    {"domanda", [](const Strings& s) { return s.modes.domanda; }, [](const Strings& s) { return s.modeHints.domanda; }},
};

// Same order as the texts in Strings::limits, which are matched by index. 0 means no split, and
// refresh() shows a number of parts only for limits above it.
const qint64 kSplitLimits[] = {0, 50000, 100000, 180000};

}  // namespace

// The order matters: the build steps add their rows to the layout installed first, and
// retranslate() comes last because it touches the widgets they create, the names box included. It
// ends in refresh(), so the panel shows the controller's state as soon as it is constructed.
SettingsPanel::SettingsPanel(const Strings& strings, desktop::DocumentController& controller,
                             desktop::PreferencesStore& store, const std::vector<std::string>& formats, Rebuild rebuild,
                             QWidget* parent)
    : QWidget(parent), strings_(&strings), controller_(controller), rebuild_(std::move(rebuild)) {
  setObjectName(QStringLiteral("settings"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(12);
  buildSwitches();
  buildFormats(formats);
  buildModeAndSplit();
  buildQuestion();
  namesBox_ = new NamesBox(strings, store, controller_, this);
  layout->addWidget(namesBox_);
  retranslate(strings);
}

void SettingsPanel::buildSwitches() {
  auto* switches = new QHBoxLayout;
  switches->setSpacing(28);
  protectSwitch_ = new QCheckBox(this);
  protectSwitch_->setObjectName(QStringLiteral("protectSwitch"));
  protectSwitch_->setProperty("role", QStringLiteral("switch"));
  // clicked, unlike toggled, is not emitted by setChecked(), so refresh() does not start a
  // rebuild. The new value is captured in the change, which takes effect only if rebuild_ runs it.
  connect(protectSwitch_, &QCheckBox::clicked, this,
          [this](bool on) { rebuild_([this, on] { controller_.setProtect(on); }); });
  reduceSwitch_ = new QCheckBox(this);
  reduceSwitch_->setObjectName(QStringLiteral("reduceSwitch"));
  reduceSwitch_->setProperty("role", QStringLiteral("switch"));
  connect(reduceSwitch_, &QCheckBox::clicked, this,
          [this](bool on) { rebuild_([this, on] { controller_.setReduce(on); }); });
  switches->addWidget(protectSwitch_);
  switches->addWidget(reduceSwitch_);
  switches->addStretch(1);
  // layout() returns a plain QLayout, which has no addLayout(); the cast holds because the
  // constructor installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(switches);
}

void SettingsPanel::buildFormats(const std::vector<std::string>& formats) {
  // The output formats the engine can write, as radio buttons.
  formatBox_ = new QWidget(this);
  formatBox_->setObjectName(QStringLiteral("formatGroup"));
  auto* formatRow = new QHBoxLayout(formatBox_);
  formatRow->setContentsMargins(0, 0, 0, 0);
  formatRow->setSpacing(16);
  formatLabel_ = makeLabel(QStringLiteral("formatLabel"), QStringLiteral("strong"), formatBox_);
  formatLabel_->setWordWrap(false);
  formatRow->addWidget(formatLabel_);
  formatGroup_ = new QButtonGroup(this);
  for (const std::string& key : formats) {
    auto* radio = new QRadioButton(formatBox_);
    radio->setObjectName(QStringLiteral("format-") + QString::fromStdString(key));
    // The key travels with the button: the click handler, retranslate() and refresh() read it from
    // this property, so none of them depends on the order of the formats.
    radio->setProperty("format", QString::fromStdString(key));
    // Only a starting choice: the refresh() at the end of construction selects the controller's
    // format when it is among those offered.
    radio->setChecked(key == "md");
    formatGroup_->addButton(radio);
    formatRow->addWidget(radio);
  }
  formatRow->addStretch(1);
  layout()->addWidget(formatBox_);
  connect(formatGroup_, &QButtonGroup::buttonClicked, this,
          [this](QAbstractButton* button) { controller_.setFormat(button->property("format").toString()); });
}

void SettingsPanel::buildModeAndSplit() {
  // The mode and the split limit on rows of their own, so that the settings
  // fit the narrowest window.
  modeRow_ = new QWidget(this);
  auto* modeRows = new QVBoxLayout(modeRow_);
  modeRows->setContentsMargins(0, 0, 0, 0);
  modeRows->setSpacing(10);
  auto* modeLayout = new QHBoxLayout;
  modeLayout->setSpacing(10);
  auto* splitLayout = new QHBoxLayout;
  splitLayout->setSpacing(10);
  modeLabel_ = makeLabel(QStringLiteral("modeLabel"), QStringLiteral("strong"), modeRow_);
  modeLabel_->setWordWrap(false);
  modeSelect_ = new QComboBox(modeRow_);
  modeSelect_->setObjectName(QStringLiteral("modeSelect"));
  // Items start with empty text and carry only their key; retranslate() fills in the names.
  for (const ModeTexts& mode : kModes) modeSelect_->addItem(QString(), QString::fromLatin1(mode.mode));
  // activated is also emitted when the user picks the item already selected, so the comparison
  // avoids a needless rebuild. It is not emitted by setCurrentIndex() in refresh().
  connect(modeSelect_, &QComboBox::activated, this, [this](int index) {
    const QString mode = modeSelect_->itemData(index).toString();
    if (mode != controller_.mode()) rebuild_([this, mode] { controller_.setMode(mode); });
  });
  splitLabel_ = makeLabel(QStringLiteral("splitLabel"), QStringLiteral("strong"), modeRow_);
  splitLabel_->setWordWrap(false);
  splitSelect_ = new QComboBox(modeRow_);
  splitSelect_->setObjectName(QStringLiteral("splitSelect"));
  for (qint64 limit : kSplitLimits) splitSelect_->addItem(QString(), limit);
  // As with the mode, picking the current limit again does nothing.
  connect(splitSelect_, &QComboBox::activated, this, [this](int index) {
    const qint64 limit = splitSelect_->itemData(index).toLongLong();
    if (limit != controller_.splitLimit()) rebuild_([this, limit] { controller_.setSplitLimit(limit); });
  });
  modeLayout->addWidget(modeLabel_);
  modeLayout->addWidget(modeSelect_);
  modeLayout->addStretch(1);
  modeHint_ = makeLabel(QStringLiteral("modeHint"), QStringLiteral("muted"), modeRow_);
  partsMade_ = makeLabel(QStringLiteral("partsMade"), QStringLiteral("muted"), modeRow_);
  partsMade_->setWordWrap(false);
  splitLayout->addWidget(splitLabel_);
  splitLayout->addWidget(splitSelect_);
  splitLayout->addWidget(partsMade_);
  splitLayout->addStretch(1);
  modeRows->addLayout(modeLayout);
  modeRows->addWidget(modeHint_);
  modeRows->addLayout(splitLayout);
  layout()->addWidget(modeRow_);
}

void SettingsPanel::buildQuestion() {
  questionRow_ = new QWidget(this);
  auto* questionLayout = new QHBoxLayout(questionRow_);
  questionLayout->setContentsMargins(0, 0, 0, 0);
  questionField_ = new QLineEdit(questionRow_);
  questionField_->setObjectName(QStringLiteral("questionField"));
  questionApply_ = makeButton(QStringLiteral("questionApply"), QString(), QStringLiteral("primary"), questionRow_);
  // Each keystroke reaches the controller without a rebuild; the result is asked for only by Enter
  // or the button. textEdited is not emitted by setText().
  connect(questionField_, &QLineEdit::textEdited, this, [this](const QString& text) { controller_.setQuestion(text); });
  // Enter in the field does not go through the button, so its disabled state gives no protection
  // there; the blank and busy checks are made here for both ways in.
  auto apply = [this] {
    if (!isBlank(questionField_->text()) && !controller_.busy()) rebuild_([this] { controller_.applyQuestion(); });
  };
  connect(questionField_, &QLineEdit::returnPressed, this, apply);
  connect(questionApply_, &QPushButton::clicked, this, apply);
  questionLayout->addWidget(questionField_, 1);
  questionLayout->addWidget(questionApply_);
  layout()->addWidget(questionRow_);
}

void SettingsPanel::retranslate(const Strings& strings) {
  // Only the pointer is kept and refresh() reads through it later, so the table must outlive its
  // use by the panel.
  strings_ = &strings;
  protectSwitch_->setText(strings.protect);
  protectSwitch_->setAccessibleName(strings.protect);
  reduceSwitch_->setText(strings.reduce);
  reduceSwitch_->setAccessibleName(strings.reduce);
  formatLabel_->setText(strings.formatLabel);
  formatBox_->setAccessibleName(strings.formatLabel);
  for (QAbstractButton* radio : formatGroup_->buttons()) {
    radio->setText(formatName(strings, radio->property("format").toString()));
  }
  modeLabel_->setText(strings.modeLabel);
  modeSelect_->setAccessibleName(strings.modeLabel);
  for (int i = 0; i < modeSelect_->count(); ++i) modeSelect_->setItemText(i, kModes[i].name(strings));
  splitLabel_->setText(strings.split);
  splitSelect_->setAccessibleName(strings.split);
  // value() gives an empty text when the table has fewer limits than the select, where operator[]
  // would go out of range.
  for (int i = 0; i < splitSelect_->count(); ++i) splitSelect_->setItemText(i, strings.limits.value(i));
  questionField_->setPlaceholderText(strings.questionPlaceholder);
  questionField_->setAccessibleName(strings.questionLabel);
  questionApply_->setText(strings.questionApply);
  questionApply_->setAccessibleName(strings.questionApply);
  namesBox_->retranslate(strings);
  // The mode hint and the number of parts depend on both language and state, so refresh() sets
  // them from the new table.
  refresh();
}

void SettingsPanel::refresh() {
  const desktop::DocumentController& c = controller_;
  reduceSwitch_->setChecked(c.reduce());
  protectSwitch_->setChecked(c.protect());
  protectSwitch_->setEnabled(!c.busy());
  modeSelect_->setVisible(c.reduce());
  modeSelect_->setEnabled(!c.busy());
  // findData() returns -1 for a mode not in the select; max() turns that into 0, the first row,
  // which also keeps the kModes lookup below in range.
  const int mode = std::max(0, modeSelect_->findData(c.mode()));
  modeSelect_->setCurrentIndex(mode);
  // A limit of 100000 selects index 2; one not offered, such as 70000, gives -1 and so shows index
  // 0.
  splitSelect_->setCurrentIndex(std::max(0, splitSelect_->findData(c.splitLimit())));
  modeLabel_->setVisible(c.reduce());
  modeHint_->setVisible(c.reduce());
  modeHint_->setText(kModes[mode].hint(*strings_));
  // The count is the number of output files, so it is shown only while a limit is set and outputs
  // are enabled.
  const bool partsKnown = c.splitLimit() > 0 && c.outputsEnabled();
  partsMade_->setVisible(partsKnown);
  if (partsKnown) partsMade_->setText(strings_->partsMade(static_cast<int>(c.files().size())));
  // Must match the key in kModes, or the question form would not appear for its mode.
  questionRow_->setVisible(c.reduce() && c.mode() == QLatin1String("domanda"));
  questionApply_->setEnabled(!isBlank(questionField_->text()) && !c.busy());
  namesBox_->refresh();
  for (QAbstractButton* radio : formatGroup_->buttons()) {
    // In an exclusive group the checked button cannot be unchecked directly: checking the matching
    // one clears it. If no format matches, the earlier choice stays.
    radio->setChecked(radio->property("format").toString() == c.format());
  }
}

}  // namespace tarvela::ui
