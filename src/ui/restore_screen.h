// The Restore section. Restoring needs the map that protection produces, so
// until protection is part of the program the section explains what it will
// do; its place in the frame, tab and keys are final.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QWidget>

#include "core/language.h"

namespace tarvela::ui {

class RestoreScreen : public QWidget {
  Q_OBJECT

 public:
  explicit RestoreScreen(Language language, QWidget* parent = nullptr);
};

}  // namespace tarvela::ui
