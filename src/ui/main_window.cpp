/*
 * Builds the window frame around a stack of scrollable section panels and connects the screens
 * inside them. The prepare, batch and restore screens share one session by pointer, and signals
 * tell the restore screen when it changes. The frame is built once, while the sections are thrown
 * away and rebuilt when everything is cleared; a change of language is passed to the existing
 * screens instead. Selecting a section goes through showSection, which keeps the stack, the
 * checked tab and the keyboard focus in step.
 */
#include "ui/main_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/desktop/preferences_store.h"
#include "ui/batch_screen.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/more_tab.h"
#include "ui/prepare_screen.h"
#include "ui/qt_translations.h"
#include "ui/restore_screen.h"
#include "ui/shortcuts.h"
#include "ui/strings.h"
#include "ui/theme.h"

namespace tarvela::ui {

namespace {

constexpr int kRailWidth = 176;
constexpr int kCompactWidth = 767;  // at this width or less the tabs move to a bottom bar
constexpr int kContentMaxWidth = 980;

// An unknown id gets the Reduce label, matching the fallback in showSection.
QString sectionLabel(const Strings& s, const QString& id) {
  if (id == QLatin1String("ripristina")) return s.sectionRestore;
  if (id == QLatin1String("altro")) return s.sectionMore;
  return s.sectionReduce;
}

}  // namespace

MainWindow::MainWindow(FrameOptions options, desktop::PreferencesStore& preferences, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), preferences_(preferences) {
  useQtTranslations(options_.language);
  setObjectName(QStringLiteral("mainWindow"));
  setWindowIcon(windowIcon());
  setMinimumSize(760, 560);
  resize(1200, 840);
  // Only the theme can be applied this early: refreshThemeDecor needs the header and the tabs,
  // which do not exist yet.
  applyStoredTheme();

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("centralArea"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildHeader());

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  rail_ = new QFrame(central);
  rail_->setObjectName(QStringLiteral("navRail"));
  rail_->setFixedWidth(kRailWidth);
  auto* railLayout = new QVBoxLayout(rail_);
  railLayout->setContentsMargins(10, 14, 10, 14);
  railLayout->setSpacing(4);
  tabs_ = new QButtonGroup(this);
  // Exclusive, so clicking the tab already selected cannot leave the group with none checked.
  tabs_->setExclusive(true);
  for (const QString& id : kSections) {
    auto* tab = new QToolButton(rail_);
    tab->setObjectName(QStringLiteral("nav-") + id);
    tab->setProperty("role", QStringLiteral("nav"));
    tab->setProperty("section", id);
    tab->setCheckable(true);
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tab->setIconSize(QSize(20, 20));
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tab->setCursor(Qt::PointingHandCursor);
    // Lets eventFilter handle the arrow, Home and End keys before the button does.
    tab->installEventFilter(this);
    // The clicked signal does not fire on setChecked, so showSection can update the tabs without
    // calling itself again.
    connect(tab, &QToolButton::clicked, this, [this, id] { showSection(id); });
    tabs_->addButton(tab);
    tabButtons_[id] = tab;
    railLayout->addWidget(tab);
  }
  railLayout->addStretch(1);
  body->addWidget(rail_);

  stack_ = new QStackedWidget(central);
  stack_->setObjectName(QStringLiteral("content"));
  body->addWidget(stack_, 1);
  column->addLayout(body, 1);

  bottomBar_ = new QFrame(central);
  bottomBar_->setObjectName(QStringLiteral("bottomBar"));
  bottomLayout_ = new QHBoxLayout(bottomBar_);
  bottomLayout_->setContentsMargins(6, 4, 6, 4);
  bottomLayout_->setSpacing(4);
  // Starts empty and hidden; setCompact moves the tab buttons of the rail into it, so there is no
  // second set to keep in step.
  bottomBar_->hide();
  column->addWidget(bottomBar_);

  feedback_ = new QLabel(central);
  feedback_->setObjectName(QStringLiteral("feedback"));
  feedback_->setWordWrap(true);
  feedback_->hide();
  column->addWidget(feedback_);
  setCentralWidget(central);

  // The order matters from here: showSection looks up the panels made by buildSections, and
  // retranslateFrame and refreshThemeDecor write to the labels and tabs created above.
  buildSections();
  installShortcuts(*this);
  retranslateFrame();
  refreshThemeDecor();
  showSection(options_.startSection);
  if (!preferences_.writable()) setFeedback(textOf(&Strings::settingsReadOnly));
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildHeader() {
  auto* header = new QFrame(this);
  header->setObjectName(QStringLiteral("header"));
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(18, 10, 18, 10);
  layout->setSpacing(10);
  brand_ = new QLabel(header);
  brand_->setObjectName(QStringLiteral("brandMark"));
  brandName_ = new QLabel(header);
  brandName_->setObjectName(QStringLiteral("brandName"));
  layout->addWidget(brand_);
  layout->addWidget(brandName_);
  layout->addStretch(1);
  themeSwitch_ = new QPushButton(header);
  themeSwitch_->setObjectName(QStringLiteral("themeSwitch"));
  themeSwitch_->setCursor(Qt::PointingHandCursor);
  connect(themeSwitch_, &QPushButton::clicked, this, &MainWindow::toggleTheme);
  layout->addWidget(themeSwitch_);
  return header;
}

// Runs at start and again from clearEverything, so it first discards the old panels. The Reduce
// section has to be built before Restore, because the connections to the restore screen need the
// prepare and batch screens of the same round.
void MainWindow::buildSections() {
  for (auto& [id, panel] : panels_) {
    stack_->removeWidget(panel);
    // Deletion is deferred because the rebuild can start from a signal of the MoreTab inside one
    // of these panels; deleting at once would destroy the sender while its signal is still being
    // delivered.
    panel->deleteLater();
  }
  panels_.clear();
  for (const QString& id : kSections) {
    auto* panel = new QScrollArea(stack_);
    panel->setObjectName(QStringLiteral("panel-") + id);
    // The holder follows the panel's width, which is needed because horizontal scrolling is off.
    panel->setWidgetResizable(true);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(panel);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(32, 26, 32, 32);
    QWidget* content = nullptr;
    if (id == QLatin1String("riduci")) {
      content = buildReduceSection(holder);
    } else if (id == QLatin1String("ripristina")) {
      auto* restore = restore_ = new RestoreScreen(options_.language, &session_, holder);
      // The prepare screen is built first: its session changes reach the Restore section.
      if (prepare_) {
        connect(&prepare_->controller(), &desktop::DocumentController::sessionMapChanged, restore,
                &RestoreScreen::sessionChanged);
        connect(prepare_, &PrepareScreen::sessionCleared, restore, &RestoreScreen::sessionChanged);
        connect(&batch_->controller(), &desktop::BatchController::sessionMapChanged, restore,
                &RestoreScreen::sessionChanged);
        connect(&batch_->controller(), &desktop::BatchController::sessionCleared, restore,
                &RestoreScreen::sessionChanged);
      }
      content = restore;
    } else {
      auto* more = more_ = new MoreTab(options_.language, preferences_, options_.contactEndpoint, holder);
      // Nothing is lost by a change of language: no question is asked.
      connect(more, &MoreTab::languageSwitchRequested, this, &MainWindow::setLanguage);
      connect(more, &MoreTab::clearEverythingRequested, this, &MainWindow::clearEverything);
      connect(more, &MoreTab::feedback, this, &MainWindow::setFeedback);
      content = more;
    }
    content->setMaximumWidth(kContentMaxWidth);
    centre->addStretch(1);
    // The weight of 100 against 1 on each side gives the content nearly the whole width until it
    // reaches its maximum; beyond that the stretches share the rest. With 1080 available, the
    // content takes 980 and about 50 remains on each side.
    centre->addWidget(content, 100, Qt::AlignTop);
    centre->addStretch(1);
    panel->setWidget(holder);
    stack_->addWidget(panel);
    panels_[id] = panel;
  }
}

QWidget* MainWindow::buildReduceSection(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  prepare_ = new PrepareScreen(options_.engine(), options_.language, &session_, preferences_, section);
  // Qt calls slots in the order they were connected. This connection is made before the one to the
  // restore screen, so the session is already empty when RestoreScreen::sessionChanged runs.
  connect(prepare_, &PrepareScreen::sessionCleared, this, [this] { session_.clear(); });
  batch_ = new BatchScreen(desktop::pipelineBatchReader(), options_.language, &session_, section);
  batch_->hide();
  layout->addWidget(prepare_);
  layout->addWidget(batch_);
  // Keeps exactly one of the two screens visible. The lambda captures only this and is copied into
  // each connection below, so it stays valid after the function returns.
  const auto showBatch = [this](bool on) {
    // Going back to the single-file screen cancels the batch, so it does not carry on behind a
    // hidden screen.
    if (!on) batch_->controller().cancel();
    batch_->setVisible(on);
    prepare_->setVisible(!on);
  };
  connect(prepare_, &PrepareScreen::batchRequested, this, [this, showBatch](const QStringList& paths) {
    showBatch(true);
    batch_->start(paths);
  });
  connect(batch_, &BatchScreen::singleFileRequested, this, [this, showBatch](const QString& path) {
    showBatch(false);
    prepare_->openPaths({path});
  });
  connect(batch_, &BatchScreen::newFileRequested, this, [this, showBatch] {
    showBatch(false);
    prepare_->chooseFiles();
  });
  return section;
}

void MainWindow::showSection(const QString& id) {
  const QString section = kSections.contains(id) ? id : QStringLiteral("riduci");
  // Read before current_ changes, so that focus moves only if the old tab had it and a switch made
  // by code does not take it from another widget. Testing count first keeps operator[] from
  // inserting a null button for an id without a tab.
  const bool hadFocus = tabButtons_.count(current_) && tabButtons_[current_]->hasFocus();
  current_ = section;
  stack_->setCurrentWidget(panels_[section]);
  for (auto& [tabId, tab] : tabButtons_) {
    const bool selected = tabId == section;
    tab->setChecked(selected);
    // Only the selected tab is in the keyboard tab order.
    tab->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
  }
  if (hadFocus) tabButtons_[section]->setFocus(Qt::TabFocusReason);
}

// Moves selection and focus together among the tabs, since the unselected ones are out of the Tab
// order. The arrows wrap round: with three tabs, Left on index 0 gives (0 + 3 - 1) % 3 = 2. Other
// keys leave next at -1 and go on to the normal handling.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* tab = qobject_cast<QToolButton*>(watched);
  if (tab && event->type() == QEvent::KeyPress) {
    const int index = kSections.indexOf(tab->property("section").toString());
    const int count = static_cast<int>(kSections.size());
    int next = -1;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Home: next = 0; break;
      case Qt::Key_End: next = count - 1; break;
      case Qt::Key_Right:
      case Qt::Key_Down: next = (index + 1) % count; break;
      case Qt::Key_Left:
      case Qt::Key_Up: next = (index + count - 1) % count; break;
      default: break;
    }
    if (next >= 0) {
      showSection(kSections[next]);
      tabButtons_[kSections[next]]->setFocus(Qt::TabFocusReason);
      // Consumes the key, so the button does not also apply its own arrow navigation.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setLanguage(Language language) {
  if (language == options_.language) return;
  // Stored first, because retranslateFrame and refreshThemeDecor read the language from here.
  options_.language = language;
  useQtTranslations(language);
  retranslateFrame();
  // Needed although the theme is unchanged: the theme switch's tooltip and accessible name are set
  // there.
  refreshThemeDecor();
  prepare_->setLanguage(language);
  restore_->setLanguage(language);
  more_->setLanguage(language);
  batch_->setLanguage(language);
}

void MainWindow::retranslateFrame() {
  const Strings& s = strings(options_.language);
  setWindowTitle(s.appTitle);
  brandName_->setText(s.appTitle);
  for (auto& [id, tab] : tabButtons_) {
    tab->setText(sectionLabel(s, id));
    tab->setAccessibleName(sectionLabel(s, id));
  }
  rail_->setAccessibleName(s.navLabel);
  bottomBar_->setAccessibleName(s.navLabel);
  // feedbackText_ holds a function from the string table to a text, not the text itself, so
  // setting it again shows the same message in the new language.
  setFeedback(feedbackText_);
}

// Returns true when leaving may go ahead, without a question if the session does not need one.
bool MainWindow::confirmLeaving() {
  if (!session_.needsLeaveConfirmation()) return true;
  const Strings& s = strings(options_.language);
  return dialogs::confirm(this, s.leaveQuestion, s.yes, s.no);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (confirmLeaving()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::clearEverything() {
  const Strings& s = strings(options_.language);
  if (!dialogs::confirm(this, s.clearWarning, s.clearAll, s.cancel)) return;
  // The session and the stored data are cleared before the rebuild, so the new screens start from
  // what is left. The rebuild happens even if removal fails; only the final message differs.
  session_.clear();
  const bool removed = preferences_.clearStoredData();
  ++generation_;
  buildSections();
  showSection(QStringLiteral("riduci"));
  // Clearing may have changed the stored theme, so it is read again, and the new prepare screen is
  // told through refreshThemeDecor.
  applyStoredTheme();
  refreshThemeDecor();
  setFeedback(textOf(removed ? &Strings::cleared : &Strings::clearFailed));
}

void MainWindow::toggleTheme() {
  const QString next = currentTheme() == Theme::dark ? QStringLiteral("light") : QStringLiteral("dark");
  desktop::PreferencesUpdate update;
  update.theme = next;
  // A failed save is reported, but the theme still changes in the running window.
  if (!preferences_.update(update)) setFeedback(textOf(&Strings::settingsReadOnly));
  applyTheme(next == QLatin1String("dark") ? Theme::dark : Theme::light);
  refreshThemeDecor();
}

void MainWindow::applyStoredTheme() { applyTheme(effectiveTheme(preferences_.storedTheme())); }

// The icons are pixmaps with their colours painted in, so they must be drawn again after a theme
// change. The switch shows the theme a click leads to: in the dark theme, the sun and the light
// theme's name.
void MainWindow::refreshThemeDecor() {
  const Strings& s = strings(options_.language);
  const bool dark = currentTheme() == Theme::dark;
  themeSwitch_->setText(dark ? QStringLiteral("☀") : QStringLiteral("☾"));
  themeSwitch_->setAccessibleName(dark ? s.themeLight : s.themeDark);
  themeSwitch_->setToolTip(dark ? s.themeLight : s.themeDark);
  const ThemeColors& colors = themeColors(currentTheme());
  brand_->setPixmap(brandMark(30, colors.accent, colors.onAccent));
  for (auto& [id, tab] : tabButtons_) tab->setIcon(sectionIcon(id, colors.muted, colors.accent));
  if (prepare_) prepare_->themeChanged();
}

// An empty function hides the line, so the message takes no space in the layout.
void MainWindow::setFeedback(ShownText text) {
  feedbackText_ = std::move(text);
  feedback_->setText(feedbackText_ ? feedbackText_(strings(options_.language)) : QString());
  feedback_->setVisible(feedbackText_ != nullptr);
}

void MainWindow::setCompact(bool compact) {
  // Each resize calls this, so nothing is moved unless the mode really changes.
  if (compact == compact_) return;
  compact_ = compact;
  auto* railLayout = static_cast<QVBoxLayout*>(rail_->layout());
  for (const QString& id : kSections) {
    QToolButton* tab = tabButtons_[id];
    if (compact) {
      railLayout->removeWidget(tab);
      bottomLayout_->addWidget(tab, 1);
      tab->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    } else {
      bottomLayout_->removeWidget(tab);
      // The rail's layout ends in a stretch, so appending would put the tabs below it; inserting
      // at the section's index restores the order above it.
      railLayout->insertWidget(static_cast<int>(kSections.indexOf(id)), tab);
      tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
  }
  rail_->setVisible(!compact);
  bottomBar_->setVisible(compact);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The minimum width is 760, so the bottom bar serves widths from 760 to 767 and the rail returns
  // at 768.
  setCompact(width() <= kCompactWidth);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // With no stored preference the theme follows the system's.
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange) {
    if (!preferences_.storedTheme()) {
      const Theme theme = effectiveTheme(std::nullopt);
      // Palette events can arrive without a change between light and dark; the comparison avoids
      // applying the same theme again.
      if (theme != currentTheme()) {
        applyTheme(theme);
        refreshThemeDecor();
      }
    }
  }
}

}  // namespace tarvela::ui
