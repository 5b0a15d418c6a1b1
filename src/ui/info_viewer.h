// The program's own viewer of its informational pages (terms, privacy,
// verification, support, guides) and of the third-party notices.
// Pages are Markdown texts carried in the program's resources; links between
// them open in the viewer, web addresses in the user's browser. Nothing is
// fetched from the network.
//
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>

#include "core/language.h"

class QTextBrowser;

namespace tarvela::ui {

class InfoViewer : public QDialog {
  Q_OBJECT

 public:
  InfoViewer(Language language, QWidget* parent = nullptr);

  // Shows the page at a site path ("/privacy/", "/it/termini/").
  void showPage(const QString& path);
  // Shows the third-party notices: the software and data the program
  // contains or uses, with their licences (the file installed beside the
  // program as THIRD-PARTY-NOTICES.md).
  void showNotices();

 private:
  // Shows a Markdown resource, titled by its first heading; a missing
  // resource shows "page not found".
  void showResource(const QString& resource);

  Language language_;
  QTextBrowser* browser_;
};

}  // namespace tarvela::ui
