// The settings of the Reduce section for the loaded document: the Protect
// and Reduce switches, the output format, the reduction mode with its hint,
// the split limit with the number of parts it makes, the question form of
// the "domanda" mode and the "Add names" box.
//
// The settings belong to the DocumentController: the panel shows them and
// hands the user's changes to it. A change that builds the result again goes
// through `rebuild`, which may ask first and decline (the panel then shows
// the controller's settings again).
//
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvela::desktop {
class DocumentController;
class PreferencesStore;
}  // namespace tarvela::desktop

namespace tarvela::ui {

struct Strings;
class NamesBox;

class SettingsPanel : public QWidget {
  Q_OBJECT

 public:
  // Runs a change that builds the result again, or declines it.
  using Rebuild = std::function<void(const std::function<void()>& change)>;

  // `formats` are the output formats offered, in order. REQUIRES: the
  // controller and the store outlive the panel.
  SettingsPanel(const Strings& strings, desktop::DocumentController& controller, desktop::PreferencesStore& store,
                const std::vector<std::string>& formats, Rebuild rebuild, QWidget* parent = nullptr);

  // Shows the controller's state (call on each of its changes).
  void refresh();
  // Shows every text in the language of `strings`; settings and typed text stay.
  void retranslate(const Strings& strings);

 private:
  void buildSwitches();
  void buildFormats(const std::vector<std::string>& formats);
  void buildModeAndSplit();
  void buildQuestion();

  const Strings* strings_;
  desktop::DocumentController& controller_;
  Rebuild rebuild_;

  QCheckBox* protectSwitch_;
  QCheckBox* reduceSwitch_;
  QLabel* formatLabel_;
  QWidget* formatBox_;
  QButtonGroup* formatGroup_;
  QWidget* modeRow_;
  QLabel* modeLabel_;
  QComboBox* modeSelect_;
  QLabel* modeHint_;
  QLabel* splitLabel_;
  QComboBox* splitSelect_;
  QLabel* partsMade_;
  QWidget* questionRow_;
  QLineEdit* questionField_;
  QPushButton* questionApply_;
  NamesBox* namesBox_;
};

}  // namespace tarvela::ui
