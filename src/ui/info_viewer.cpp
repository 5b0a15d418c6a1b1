/*
 * Loads Markdown resources into a text browser and decides itself where a clicked link leads. Both
 * showPage and showNotices end in showResource, which sets the text and the title. A link to a
 * site path comes back through anchorClicked into showPage, so moving between pages reuses the
 * same window.
 */
#include "ui/info_viewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/platform.h"
#include "ui/routes.h"
#include "ui/strings.h"
#include "ui/theme.h"

namespace tarvela::ui {

InfoViewer::InfoViewer(Language language, QWidget* parent) : QDialog(parent), language_(language) {
  setObjectName(QStringLiteral("infoViewer"));
  // Closing deletes the dialog, so it must live on the heap and a pointer kept to it is invalid
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("infoText"));
  // The browser must not follow links itself; the handler below receives the clicks instead.
  browser_->setOpenLinks(false);
  browser_->document()->setDocumentMargin(18);
  // Links in the theme's accent colour, readable on the dark background too.
  QPalette palette = browser_->palette();
  palette.setColor(QPalette::Link, themeColors(currentTheme()).accent);
  palette.setColor(QPalette::LinkVisited, themeColors(currentTheme()).accentHover);
  browser_->setPalette(palette);
  // A site path such as "/privacy/" has no scheme and so counts as relative. A link with another
  // scheme, or a relative one without the leading slash, does nothing.
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http") ||
        url.scheme() == QLatin1String("mailto")) {
      platform::openUrl(url);
    } else if (url.isRelative() && url.path().startsWith(QLatin1Char('/'))) {
      showPage(url.path());
    }
  });
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(strings(language).close, QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("infoClose"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(browser_, 1);
  layout->addWidget(buttons);
}

void InfoViewer::showPage(const QString& path) { showResource(pageResource(path)); }

void InfoViewer::showNotices() { showResource(QStringLiteral(":/notices/THIRD-PARTY-NOTICES.md")); }

void InfoViewer::showResource(const QString& resource) {
  QFile file(resource);
  if (resource.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    browser_->setPlainText(strings(language_).pageNotFound);
    return;
  }
  const QString text = QString::fromUtf8(file.readAll());
  browser_->setMarkdown(text);
  // The first heading names the window.
  const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
  // "# Privacy" becomes "Privacy — Tarvela"; a first line without # marks is used unchanged.
  setWindowTitle(QString(firstLine).remove(QRegularExpression(QStringLiteral("^#+\\s*"))) + QStringLiteral(" — Tarvela"));
}

}  // namespace tarvela::ui
