// The interface texts, one table per language.
//
// Every visible text, accessible name, tooltip and question of the desktop
// program comes from the table of the current language; texts that depend on
// values are functions of those values. Members carry the names of the
// program's string keys; groups (nav, modes, formats, limits) are nested.
//
// Thread-safety: the tables are built once and immutable afterwards.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/language.h"

namespace tarvela::ui {

struct Strings {
  QString locale;  // "en-GB" / "it-IT"

  // Frame
  QString appTitle;
  QString sectionReduce, sectionRestore, sectionMore;
  QString navLabel;  // accessible name of the tab list
  QString themeDark, themeLight;
  QString clearAll, clearWarning, cleared, clearFailed;
  QString leaveQuestion;
  QString close;
  QString trademarks;
  QString leaves;
  QString yes, no, cancel;

  // Shared output texts
  QString copy, copiedShort, copyFailed, download, converting;
  std::function<QString(int)> splitting;
  QString fileSuffix, partSuffix;

  struct {
    QString tool, terms, privacy, cookies, verify, contacts, info;
  } nav;
  struct {
    QString snella, fedele, domanda;
  } modes;
  struct {
    QString md, txt, pdf;
  } formats;
  QStringList limits;  // no split, 50,000, 100,000, 180,000 tokens per part

  // Prepare screen: upload card
  QString tabPrepare;
  QString upload, uploadHint, chooseFiles;
  QString dropChange;
  QString dropZoneName;
  QString pagesUnknown;
  std::function<QString(int)> pageCount;
  QString statusProcessing, statusReady, statusPassword, statusUnprocessable, statusRetry, statusQueued;
  QString removeFile;
  QString pasteLabel, pastePlaceholder, pasteName, pasteUse, pasteFileName;
  std::function<QString(int)> limitLine;
  std::function<QString(const QString&)> severalFiles;
  QString errFolder, errUnreadableFile;

  // Prepare screen: settings
  QString protect, reduce;
  QString formatLabel, modeLabel;
  QString questionLabel, questionPlaceholder, questionApply;
  QString split;

  // Prepare screen: progress and messages
  QString working;
  QString ocrStart;
  std::function<QString(int, int)> ocrPartial;
  std::function<QString(int, int)> ocrProgress;
  QString ocrNote, ocrCancel, ocrCancelled;
  std::function<QString(int)> ocrDone;
  QString errNoText, errNoTextOcr, errOcrFailed;
  std::function<QString(int)> errTooManyPages;
  std::function<QString(const QString&)> unprocessedPages;

  // Result card
  QString resultTitle;
  QString lessForAi;
  std::function<QString(int)> pagesWord;  // "page" / "pages" for a count
  std::function<QString(int)> coveredItems;
  QString reviewNeeded, noDataFound;
  QString resultEditorName;
  QString copyText, copyUnprotected;
  QString otherActions;
  QString sendChatGPT, sendClaude;
  std::function<QString(const QString&)> sendCopiedOpen;
  QString copied;
  QString newFile;
  QString tileDrag, tileTooltip;
  QString dropDelivered, dropNotDelivered;
  std::function<QString(const QString&)> saved;
  QString saveFailed;

  // Result card: protection
  QString protectBackOn;
  QString receipt;
  QString mapHint, saveMap, passPlaceholder, passLabel, mapSaved, mapSaving, passBlank, passTooShort;
  QString historyFull, exportBlocked, placeholdersChanged;
  std::function<QString(const QString&)> errNotFound;

  // Review panel
  QString previewName, protectThis, uncoveredTip, pasteTooLong, dropRefused;

  // Restore section
  QString tabRestore;
  QString restoreReading;
  QString replyPlaceholder, replyLabel, uploadReply, replyFileName;
  QString restoreFormat;
  struct {
    QString original, md, txt, pdf, docx;
  } restoreFormats;
  QString restoreSessionFiles, restoreMapFiles, restoreDocumentName, restorePlaceholders;
  QString restoreMultipleBlocked, restoreLegacyBlocked;
  QString noMap;
  QString useSession, mapFile, passShort, restore;
  QString mapUnreadable, loadMap;
  QString restoreHint, restoreUncertain, restoreAltered;
  QString restored, unknown;
  QString restoredFile;  // the name of the restored text saved without a rendered file

  // More tab
  QString moreTitle;
  QString language, languageGroup;
  QString help, guide, support, contact;
  QString information;
  QString data, clearDictionaries, clearDictionariesQuestion, dictionariesCleared, dictionariesFailed;
  QString recommendName, recommend, recommendShareText, recommendCopied, recommendFailed;
  QString makerLine;

  // Contact dialog
  QString contactTitle, recommendTitle;
  QString email, message, privacyRead, privacyLink, send, sending, messageReceived, deliveryFailed;
  QString recommendMessage;

  // Informational pages
  QString pageNotFound;
};

// The table of a language.
const Strings& strings(Language language);

}  // namespace tarvela::ui
