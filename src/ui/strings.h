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
  QString settingsReadOnly;  // the settings cannot be saved on this computer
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
    QString tool, terms, privacy, verify, contacts, info;
  } nav;
  struct {
    QString snella, fedele, domanda;
  } modes;
  struct {
    QString snella, fedele, domanda;
  } modeHints;  // one line under the mode select: what the mode does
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
  std::function<QString(int)> partsMade;  // beside the split select: how many parts the limit makes
  QString retryLoad;
  QString discardEditsQuestion, discardEdits, keepEdits;
  QString pasteShortcutHint;  // tooltip of "Paste text": Ctrl+V pastes a document

  // Prepare screen: names, additional entries and local dictionaries
  QString addNames, subjectsLabel;
  std::function<QString(const QString&, int)> subjectOccurrences;  // "term — N occurrences"
  QString noVariants;
  std::function<QString(const QString&, int)> confirmVariant;  // the button of one variant
  QString ambiguousVariant;
  std::function<QString(int)> moreSubjects;  // shows the next subjects of a long list
  QString entriesLabel, entriesPlaceholder, entriesHint;
  QString applyEntries, applyNeedsFile, applyWhenIdle;
  QString dictionariesTitle, dictionaryToUse, personalDictionary, useDictionary, deleteDictionary;
  QString dictionarySelectHint, entriesLoaded, newDictionary, dictionaryName, confirmedNames;
  std::function<QString(const QString&)> deleteDictionaryQuestion;
  QString saveDictionary, saveDictionaryHint, dictionarySaved, dictionaryLocalOnly, dictionaryWhatIsSaved;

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
  // The browser could not be opened: the text is on the clipboard, the address is shown.
  std::function<QString(const QString&, const QString&)> sendCopiedNoBrowser;
  // Token counts before and after: ChatGPT before, after; Claude before, after.
  std::function<QString(qint64, qint64, qint64, qint64)> tokenFigures;
  std::function<QString(qint64)> tileTokens;
  QString saveResult;  // tooltip of "Save": saves the result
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

  // Batch view (two or more files)
  struct {
    QString heading, intro, yourFiles, retryNeeded, tryAgain, batchLimit, pageLimit;
    QString copyAll, copyAllUnprotected, saveZip, saveOne, cancelled;
    std::function<QString(int, int)> progress;  // files done, files to process
    std::function<QString(const QString&)> removeFile;
  } batch;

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
  QString information, thirdPartyNotices;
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
