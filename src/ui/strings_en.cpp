// The English interface texts.
#include "ui/locale_format.h"
#include "ui/strings_tables.h"

namespace tarvela::ui {

// Builds the English text table: it assigns the fields of a local Strings value one by one and
// returns it by value, so each call gives the caller a table of its own. Fixed texts are
// constants, while texts that depend on a count, a name or an address are lambdas, to be called
// when the value is known. The lambdas capture nothing, so they outlive the local table. The
// Italian builder fills the same fields, and a field forgotten in either one still compiles and
// keeps its default. Some messages quote labels set elsewhere in the table and must change with
// them.
Strings englishStrings() {
  Strings s;
  // This tag and the Language::en passed to formatNumber further down are set separately. The
  // lambdas cannot read the table, so a change here does not reach the numbers they print.
  s.locale = QStringLiteral("en-GB");

  s.appTitle = QStringLiteral("Tarvela");
  s.sectionReduce = QStringLiteral("Reduce");
  s.sectionRestore = QStringLiteral("Restore");
  s.sectionMore = QStringLiteral("More");
  s.navLabel = QStringLiteral("Sections");
  // Both labels name the theme that a click leads to, not the one now on screen. Swapping the two
  // would announce the opposite of what happens.
  s.themeDark = QStringLiteral("Switch to dark theme");
  s.themeLight = QStringLiteral("Switch to light theme");
  // noMap quotes this label word for word between «». Rename both together, or the message will
  // point to a button the user cannot find.
  s.clearAll = QStringLiteral("Clear everything");
  // Adjacent literals are joined before QStringLiteral sees them, with nothing added in between.
  // The space that closes each piece is therefore the only gap between two words: without it “no
  // longer be” and “able” would run together. The same holds for the other texts split over lines.
  s.clearWarning = QStringLiteral(
      "You are deleting the map, all saved dictionaries and preferences from this device. You will no longer be "
      "able to restore the data in texts already processed. We have no copy.");
  s.cleared = QStringLiteral("Everything cleared from Tarvela.");
  s.clearFailed = QStringLiteral(
      "The session was cleared, but some saved data could not be deleted. Try again or close Tarvela and remove "
      "its settings.");
  s.settingsReadOnly = QStringLiteral(
      "Tarvela cannot save anything on this computer (its settings folder is read-only): a theme you choose lasts "
      "until the window closes, and dictionaries cannot be saved.");
  s.leaveQuestion = QStringLiteral(
      "The map of this session has not been saved to a map file. If you leave now you will not be able to put the "
      "real data back into the AI's reply. Leave anyway?");
  s.close = QStringLiteral("Close");
  s.trademarks = QStringLiteral(
      "ChatGPT is a trademark of OpenAI; Claude is a trademark of Anthropic. Tarvela is not affiliated with, "
      "sponsored or endorsed by them.");
  s.leaves = QStringLiteral("Check the destination before sharing.");
  s.yes = QStringLiteral("Yes");
  s.no = QStringLiteral("No");
  s.cancel = QStringLiteral("Cancel");

  s.copy = QStringLiteral("Copy");
  s.copiedShort = QStringLiteral("Copied.");
  // «Save» here is the text of download, set on the next line, whose field name differs from the
  // word shown. dropNotDelivered quotes the same label.
  s.copyFailed = QStringLiteral("Copy failed: use «Save».");
  s.download = QStringLiteral("Save");
  s.converting = QStringLiteral("Preparing the file…");
  // Only %1 is a placeholder. The percent sign after it is not followed by a digit, so arg leaves
  // it in the text: 40 gives “Splitting into parts… 40%”. The argument must already be a
  // percentage, since nothing is computed here.
  s.splitting = [](int n) { return QStringLiteral("Splitting into parts… %1%").arg(n); };
  // Both suffixes are bare words with no hyphen, dot or space. Any separator has to come from the
  // code that joins them to a name. This one is the same in both languages, while partSuffix is
  // translated.
  s.fileSuffix = QStringLiteral("tarvela");
  s.partSuffix = QStringLiteral("part");

  s.nav.tool = QStringLiteral("Tool");
  s.nav.terms = QStringLiteral("Terms");
  s.nav.privacy = QStringLiteral("Privacy");
  s.nav.verify = QStringLiteral("Verification");
  s.nav.contacts = QStringLiteral("Contact");
  s.nav.info = QStringLiteral("Information");
  // The field names snella, fedele and domanda are shared by both languages and stay as they are.
  // Only the texts assigned to them are translated, here and in modeHints.
  s.modes.snella = QStringLiteral("Lean");
  s.modes.fedele = QStringLiteral("Faithful");
  s.modes.domanda = QStringLiteral("For a question");
  // The hints explain one mode through another: this one ends with what Faithful does, and the
  // hint for domanda starts from Lean. Those words are the labels in modes, so a renamed mode
  // needs its hints changed too.
  s.modeHints.snella = QStringLiteral(
      "Removes running headers and footers, page numbers, tables of contents, OCR noise and duplicates, then does "
      "what Faithful does.");
  s.modeHints.fedele = QStringLiteral(
      "Removes no content: normalises spaces and line breaks, rejoins wrapped lines, compacts tables, numbers "
      "repeated links.");
  s.modeHints.domanda =
      QStringLiteral("Reduces as Lean, then keeps only the paragraphs that answer your question.");
  s.formats.md = QStringLiteral("Markdown");
  s.formats.txt = QStringLiteral("Text");
  s.formats.pdf = QStringLiteral("PDF");
  // An ordered list: no split first, then 50,000, 100,000 and 180,000 tokens. The entries carry no
  // key, so position alone tells them apart. Keep the same order and length as in the Italian
  // table, or one position would mean different sizes in the two languages.
  s.limits = {QStringLiteral("No split"), QStringLiteral("50,000 tokens per part"),
              QStringLiteral("100,000 tokens per part"), QStringLiteral("180,000 tokens per part")};

  s.tabPrepare = QStringLiteral("Reduce");
  s.upload = QStringLiteral("Open a file");
  s.uploadHint = QStringLiteral("Drop a PDF, DOCX, TXT or MD file here, or click to choose one");
  s.chooseFiles = QStringLiteral("Choose files");
  // Begins with a space and a middle dot because it is a continuation, meant to follow other text
  // on the same line. Trimming it would glue the two together.
  s.dropChange = QStringLiteral(" · drop another file to replace it");
  s.dropZoneName = QStringLiteral("Open a file: PDF, DOCX, TXT, MD");
  s.pagesUnknown = QStringLiteral("pages —");
  // Exactly 1 has its own fixed text, and other values go through formatNumber and take the
  // plural, so 0 reads as “pages” as well. The unknown case is not handled here: pagesUnknown
  // above is a separate text, and no special value of n selects it.
  s.pageCount = [](int n) {
    return n == 1 ? QStringLiteral("1 page") : formatNumber(n, Language::en) + QStringLiteral(" pages");
  };
  s.statusProcessing = QStringLiteral("processing");
  s.statusReady = QStringLiteral("ready");
  s.statusPassword = QStringLiteral("password-protected");
  s.statusUnprocessable = QStringLiteral("cannot be processed");
  s.statusRetry = QStringLiteral("Try again");
  s.statusQueued = QStringLiteral("queued");
  s.removeFile = QStringLiteral("Remove file");
  s.pasteLabel = QStringLiteral("Paste text");
  s.pastePlaceholder = QStringLiteral("Paste the text here (an e-mail, instructions, part of a contract)…");
  s.pasteName = QStringLiteral("Text to reduce and protect");
  s.pasteUse = QStringLiteral("Use text");
  // A file name with its extension, not a label. It has no spaces, and a translation must keep the
  // .txt ending, which tells the type of the content.
  s.pasteFileName = QStringLiteral("pasted-text.txt");
  // The limit is a parameter here, while errTooManyPages and batch.pageLimit spell out 500 in
  // their texts. A new limit passed to this lambda would not update those two sentences. Plain arg
  // writes the digits without grouping.
  s.limitLine = [](int pages) {
    return QStringLiteral("Up to %1 pages · Processed on your computer").arg(pages);
  };
  // Expects the name of the one file that is loaded, not of those left out. There is a single arg
  // call, so a percent sign inside the file name is copied as it is and not read as a placeholder.
  s.severalFiles = [](const QString& name) {
    return QStringLiteral("Several files were dropped: only the first one, %1, is loaded. Load the others one at "
                          "a time.")
        .arg(name);
  };
  s.errFolder = QStringLiteral("A folder cannot be loaded: choose or drop the files inside it.");
  s.errUnreadableFile =
      QStringLiteral("The file cannot be opened: it may have been moved, deleted or locked by another program.");

  s.protect = QStringLiteral("Protect");
  s.reduce = QStringLiteral("Reduce");
  s.formatLabel = QStringLiteral("File format");
  s.modeLabel = QStringLiteral("How much to reduce");
  s.questionLabel = QStringLiteral("Your question about the document");
  s.questionPlaceholder = QStringLiteral("For example: when does the contract end and how do I cancel it?");
  s.questionApply = QStringLiteral("Keep only what is needed");
  s.split = QStringLiteral("Split into parts:");
  // The singular is a finished text with no placeholder, so arg is applied in the plural branch
  // only: 1 gives “makes 1 part”, 4 gives “makes 4 parts”. The verb makes it a continuation of a
  // phrase, not a title.
  s.partsMade = [](int n) { return n == 1 ? QStringLiteral("makes 1 part") : QStringLiteral("makes %1 parts").arg(n); };
  s.retryLoad = QStringLiteral("Try again");
  // Ends in a question whose two answers are the labels that follow, “Build again” and “Keep my
  // edits”. They say what each choice does instead of yes or no, so the three texts should be
  // reworded as a group.
  s.discardEditsQuestion = QStringLiteral(
      "This change builds the result again from the document: the edits you made to the result text will be lost. "
      "Go on?");
  s.discardEdits = QStringLiteral("Build again");
  s.keepEdits = QStringLiteral("Keep my edits");
  // Names the section by its visible title, the text of sectionReduce. A new title there has to be
  // repeated here.
  s.pasteShortcutHint = QStringLiteral("Paste a text as the document (Ctrl+V in the Reduce section)");

  s.addNames = QStringLiteral("Add names");
  s.subjectsLabel = QStringLiteral("Subjects to mask");
  s.subjectOccurrences = [](const QString& term, int n) {
    return QStringLiteral("%1 — %2 occurrences").arg(term).arg(n);
  };
  s.noVariants = QStringLiteral("No variants proposed. Still check the document and add anything missing.");
  s.confirmVariant = [](const QString& value, int n) {
    return QStringLiteral("Confirm variant: %1 (%2)").arg(value).arg(n);
  };
  s.ambiguousVariant =
      QStringLiteral("Ambiguous: multiple subjects. Select the value in the text and check its identity.");
  s.moreSubjects = [](int n) { return QStringLiteral("Show %1 more subjects").arg(n); };
  s.entriesLabel = QStringLiteral("Additional entries to mask");
  // The \n sequences break the placeholder into three lines, which show the one-entry-per-line
  // form by example. The last line shows the form with an equals sign. PERSONA is left in Italian
  // and is identical in both tables: it is part of the sample input, not prose to translate.
  s.entriesPlaceholder = QStringLiteral("One entry per line, for example:\nAlfa Costruzioni S.r.l.\nMario Bianchi=PERSONA");
  // The words between quotes are those of applyEntries, just below. Keep them identical.
  s.entriesHint = QStringLiteral(
      "One entry per line. They apply to the next file or with “Apply entries to document”. Always check the "
      "suggestions.");
  s.applyEntries = QStringLiteral("Apply entries to document");
  s.applyNeedsFile = QStringLiteral("Load a document to apply the entries.");
  s.applyWhenIdle = QStringLiteral("Wait for processing to finish before applying the entries.");
  s.dictionariesTitle = QStringLiteral("Local dictionaries");
  s.dictionaryToUse = QStringLiteral("Dictionary to use");
  s.personalDictionary = QStringLiteral("Personal dictionary");
  s.useDictionary = QStringLiteral("Use dictionary");
  s.deleteDictionary = QStringLiteral("Delete selected dictionary");
  s.dictionarySelectHint = QStringLiteral("Save a dictionary and select it to use or delete it.");
  s.entriesLoaded =
      QStringLiteral("Entries loaded. Confirm variants and check every category in the current document.");
  // The question tells the user to press Cancel, so it depends on the text of cancel.
  // clearDictionariesQuestion relies on the same word.
  s.deleteDictionaryQuestion = [](const QString& name) {
    return QStringLiteral("Permanently delete the dictionary “%1” from this computer? Other dictionaries will remain "
                          "saved. Press Cancel to keep it.")
        .arg(name);
  };
  s.newDictionary = QStringLiteral("New dictionary");
  s.dictionaryName = QStringLiteral("Client or case name");
  s.confirmedNames = QStringLiteral("Confirmed names to include when saving");
  s.saveDictionary = QStringLiteral("Save dictionary");
  s.saveDictionaryHint = QStringLiteral("Add at least one entry or confirm a name to save the dictionary.");
  s.dictionarySaved = QStringLiteral("Dictionary saved on this computer.");
  s.dictionaryLocalOnly = QStringLiteral(
      "Stays only on this computer. Don't save it on shared computers. If you clear Tarvela's data, it's lost.");
  // Quotes the text of saveDictionary. The sentence also makes a promise about what gets stored,
  // namely both lists and the confirmed names shown, so it has to follow any change in what saving
  // includes.
  s.dictionaryWhatIsSaved = QStringLiteral(
      "Entries in the two lists and the confirmed names shown here are saved by pressing “Save dictionary”. Later "
      "changes require another save. No syncing.");

  s.working = QStringLiteral("Processing…");
  s.ocrStart = QStringLiteral("Scanned PDF: recognising the text on your computer…");
  // Each arg call fills the lowest-numbered placeholder still present, so the order of the calls
  // matters: first the scanned pages c, then the total t. With 3 and 12 the text reads “3 of 12
  // pages”. Both are ints, and swapping them would compile and reverse the meaning.
  s.ocrPartial = [](int c, int t) {
    return QStringLiteral("Partly scanned PDF (%1 of %2 pages): recognising the text on your computer…").arg(c).arg(t);
  };
  s.ocrProgress = [](int page, int c) { return QStringLiteral("Page %1 of %2").arg(page).arg(c); };
  s.ocrNote = QStringLiteral("Document recognition runs on your computer, without uploading the document to a server.");
  s.ocrCancel = QStringLiteral("Cancel");
  s.ocrCancelled = QStringLiteral("Recognition cancelled.");
  // Two steps: the inner expression makes the noun phrase, “1 page” or for instance “3 pages”, and
  // the outer arg puts it in the place of %1. The outer text therefore never needs to know about
  // singular and plural.
  s.ocrDone = [](int p) {
    return QStringLiteral("Text recognised with OCR on %1: check names and numbers before protecting.")
        .arg(p == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(p));
  };
  s.errNoText = QStringLiteral("There is no readable text in the file.");
  s.errNoTextOcr = QStringLiteral(
      "Even after text recognition (OCR) we found no readable words: the image may be too blurry or empty.");
  s.errOcrFailed = QStringLiteral("Text recognition could not start. Try again: the file has not left your computer.");
  // The count is turned into text by formatNumber first, so arg inserts a ready string in the
  // English number style. The 500 is part of the sentence and does not follow the argument;
  // batch.pageLimit states the same figure.
  s.errTooManyPages = [](int pages) {
    return QStringLiteral("This document has about %1 pages: Tarvela processes up to 500 pages. Split it into "
                          "smaller parts.")
        .arg(formatNumber(pages, Language::en));
  };
  // Takes text, not a number: the caller has to list the pages beforehand, for example “3, 7”, and
  // chooses the separators. The sentence is always in the plural, and an empty list would leave a
  // gap after “pages”.
  s.unprocessedPages = [](const QString& pages) {
    return QStringLiteral("Unprocessed parts: pages %1 have missing or insufficient text, even after any OCR. The "
                          "result does not cover the entire document: check these pages in the original.")
        .arg(pages);
  };

  s.resultTitle = QStringLiteral("Result");
  // Begins with the percent sign itself, with no number and no placeholder. The figure has to be
  // put directly in front, so 38 gives “38% less for AI · ”. The ending, a dot between spaces,
  // expects more text after it.
  s.lessForAi = QStringLiteral("% less for AI · ");
  // Returns the noun alone. The number is left to the caller, unlike pageCount, which returns
  // both.
  s.pagesWord = [](int n) { return n == 1 ? QStringLiteral("page") : QStringLiteral("pages"); };
  // The first arg fills the number and the second the noun, which is chosen from the same n: 1
  // gives “1 covered item”, 0 and 5 give “items”.
  s.coveredItems = [](int n) {
    return QStringLiteral("%1 covered %2").arg(n).arg(n == 1 ? QStringLiteral("item") : QStringLiteral("items"));
  };
  s.reviewNeeded = QStringLiteral(
      "Check the highlighted parts (names, addresses, dates and other data) before pasting. Detection helps, it "
      "doesn't guarantee.");
  s.noDataFound = QStringLiteral("No data found: still check the text before pasting.");
  s.resultEditorName = QStringLiteral("Result text");
  s.copyText = QStringLiteral("Copy text");
  s.copyUnprotected = QStringLiteral("Copy UNPROTECTED text");
  s.otherActions = QStringLiteral("Other actions");
  s.sendChatGPT = QStringLiteral("Send to ChatGPT");
  s.sendClaude = QStringLiteral("Send to Claude");
  s.sendCopiedOpen = [](const QString& name) {
    return QStringLiteral("Text copied to the clipboard. %1 is opening in your browser: paste it into a new chat "
                          "(Ctrl+V).")
        .arg(name);
  };
  // The template uses %2 before %1: numbers bind to argument positions, so the address appears
  // first although it is passed second. Handing both strings to one arg call fills them in a
  // single pass. A percent sequence in the address, such as %20, is then not mistaken for a
  // placeholder.
  s.sendCopiedNoBrowser = [](const QString& name, const QString& address) {
    return QStringLiteral("Text copied to the clipboard. No browser could be opened: open %2 and paste the text into "
                          "a new %1 chat (Ctrl+V).")
        .arg(name, address);
  };
  // Four parameters of the same type, in the order before and after for ChatGPT, then before and
  // after for Claude. The compiler cannot notice a swap, so callers must keep this order. The
  // single arg call with four strings matches them to %1 to %4.
  s.tokenFigures = [](qint64 gptBefore, qint64 gptAfter, qint64 claudeBefore, qint64 claudeAfter) {
    // A local helper so that the four figures are formatted alike. The cast to double is explicit
    // because the count is a 64-bit integer; a double holds whole numbers exactly up to 2^53, far
    // above a token count.
    const auto n = [](qint64 v) { return formatNumber(static_cast<double>(v), Language::en); };
    return QStringLiteral("Tokens before → after: ChatGPT %1 → %2 · Claude %3 → %4")
        .arg(n(gptBefore), n(gptAfter), n(claudeBefore), n(claudeAfter));
  };
  // The unit carries its own leading space, since the number and the noun are simply concatenated.
  // Only 1 takes the singular.
  s.tileTokens = [](qint64 n) {
    return formatNumber(static_cast<double>(n), Language::en) + (n == 1 ? QStringLiteral(" token") : QStringLiteral(" tokens"));
  };
  s.saveResult = QStringLiteral("Save the result");
  // The trailing space is deliberate text: it separates this sentence from whatever is appended.
  // Without it the next word would touch the full stop.
  s.copied = QStringLiteral("Text copied. ");
  s.newFile = QStringLiteral("New file");
  s.tileDrag = QStringLiteral("drag it to your desktop or the chat");
  s.tileTooltip = QStringLiteral("Drag it into the Claude or ChatGPT chat, or click to save it");
  s.dropDelivered = QStringLiteral("Delivered: the destination received the file or the text.");
  // Gives two ways out by quoting copyText and download. Both labels must read here as they do on
  // screen.
  s.dropNotDelivered = QStringLiteral(
      "The destination did not take it. Use «Copy text» and paste into the chat (Ctrl+V): long text becomes an "
      "attachment. Or «Save» and drag the saved file.");
  s.saved = [](const QString& name) { return QStringLiteral("Saved: %1").arg(name); };
  s.saveFailed = QStringLiteral("The file could not be saved there. Choose another folder and try again.");

  s.protectBackOn = QStringLiteral("Turn Protect back on");
  s.receipt = QStringLiteral("Receipt");
  s.mapHint = QStringLiteral("To put the real data back into the AI’s reply, use “Restore data”");
  s.saveMap = QStringLiteral("Save the encrypted map");
  s.passPlaceholder = QStringLiteral("Passphrase (at least 8 characters)");
  s.passLabel = QStringLiteral("Passphrase");
  s.mapSaved = QStringLiteral("Encrypted map saved. It cannot be opened without the passphrase: keep it safe.");
  s.mapSaving = QStringLiteral("Encrypting the map…");
  // The 8 is repeated in passPlaceholder. Both are plain text, so a different minimum has to be
  // written in each of them and in their Italian versions.
  s.passTooShort = QStringLiteral("The passphrase must be at least 8 characters long.");
  s.passBlank = QStringLiteral("A passphrase made only of spaces protects nothing: choose one with letters, digits or "
                               "symbols.");
  s.historyFull = QStringLiteral(
      "Session history is full: new exports are blocked. Earlier exports are still available. Save the map "
      "before clearing the session.");
  s.exportBlocked = QStringLiteral("Export blocked: this version cannot be retained for reliable restoration.");
  s.placeholdersChanged = QStringLiteral(
      "Changed placeholders: restore the original labels to continue. Numbers, order and identities cannot change. "
      "Return to review to add or remove protection.");
  s.errNotFound = [](const QString& value) {
    return QStringLiteral("«%1» does not appear in the text.").arg(value);
  };

  s.previewName = QStringLiteral("Exact preview of the text to share (restoration map excluded)");
  s.protectThis = QStringLiteral("Protect this");
  s.uncoveredTip = QStringLiteral("Check: unprotected candidates and long numbers");
  // The figure of 20,000,000 is typed into the sentence and grouped by hand in the English style.
  // It does not come from a constant, so it must be kept equal to the limit in force.
  s.pasteTooLong = QStringLiteral(
      "The pasted text is too long: the result can hold at most 20,000,000 characters. Nothing was pasted.");
  // «Open a file» is the text of upload, which dropZoneName also begins with. Rename the three
  // together.
  s.dropRefused = QStringLiteral(
      "The result text does not take dropped content. To open a file, drop it on «Open a file».");

  s.tabRestore = QStringLiteral("Restore");
  s.restoreReading = QStringLiteral("Reading the file…");
  s.replyPlaceholder = QStringLiteral("Paste or drop the AI reply");
  s.replyLabel = QStringLiteral("AI answer");
  s.uploadReply = QStringLiteral("Open reply file");
  s.replyFileName = QStringLiteral("Reply file");
  s.restoreFormat = QStringLiteral("Format");
  // restoreFormats is a group apart from formats: it repeats md, txt and pdf and adds original and
  // docx. Changing a label in one group leaves the other untouched.
  s.restoreFormats.original = QStringLiteral("Same as original");
  s.restoreFormats.md = QStringLiteral("Markdown");
  s.restoreFormats.txt = QStringLiteral("Text");
  s.restoreFormats.pdf = QStringLiteral("PDF");
  s.restoreFormats.docx = QStringLiteral("Word");
  s.restoreSessionFiles = QStringLiteral("Document");
  s.restoreMapFiles = QStringLiteral("Map");
  // Ends with a space so that a number or a name can follow directly. restorePlaceholders below
  // has its space in front instead, because it follows a value.
  s.restoreDocumentName = QStringLiteral("Document ");
  s.restorePlaceholders = QStringLiteral(" placeholders");
  s.restoreMultipleBlocked = QStringLiteral(
      "This map contains multiple documents. Restoration is disabled: load a map containing a single document.");
  s.restoreLegacyBlocked =
      QStringLiteral("This file was created with an earlier version: restore from the original document.");
  s.noMap = QStringLiteral(
      "The answer contains placeholders, but Tarvela has no map for them: the session map is lost when you close "
      "Tarvela or use «Clear everything». Load the encrypted map you saved.");
  s.useSession = QStringLiteral("Current map");
  s.mapFile = QStringLiteral("Encrypted map");
  s.passShort = QStringLiteral("Passphrase");
  s.restore = QStringLiteral("Restore");
  s.mapUnreadable = QStringLiteral("The map file cannot be read.");
  s.loadMap = QStringLiteral("Load the encrypted map (.tarvela-map.json).");
  s.restoreHint = QStringLiteral(
      "Only labels that match the map are restored. Unknown placeholders remain visible. A number changed to another "
      "valid entry cannot be detected from the text alone: verify identities against the original.");
  s.restoreUncertain = QStringLiteral(
      "This version cannot be identified with certainty: ambiguous placeholders remain visible to avoid inserting "
      "data from another document.");
  s.restoreAltered = QStringLiteral("Altered placeholders detected");
  s.restored = QStringLiteral("Placeholders restored: ");
  // The leading space separates this piece from the value shown before it, and the trailing one
  // from its own count. Together with restored it frames two numbers on one line.
  s.unknown = QStringLiteral(" Not recognised: ");
  // A complete file name. The .md ending is part of the text and is the same in both languages,
  // while the words before it are translated.
  s.restoredFile = QStringLiteral("restored-answer.md");

  s.moreTitle = QStringLiteral("More");
  s.language = QStringLiteral("Language");
  // Written in both languages, and identical in both tables, so that it can be understood
  // whichever one is active.
  s.languageGroup = QStringLiteral("Lingua / Language");
  s.help = QStringLiteral("Help");
  s.guide = QStringLiteral("Guide");
  s.support = QStringLiteral("Support");
  s.contact = QStringLiteral("Contact");
  s.information = QStringLiteral("Information");
  s.thirdPartyNotices = QStringLiteral("Third-party notices");
  s.data = QStringLiteral("Data");
  s.clearDictionaries = QStringLiteral("Clear dictionaries");
  s.clearDictionariesQuestion = QStringLiteral(
      "Permanently delete all dictionaries saved on this computer? You cannot recover them. Press Cancel to keep "
      "them.");
  s.dictionariesCleared = QStringLiteral(
      "Dictionary deleted from this computer. Entries already open stay in the session until “Clear all”.");
  s.dictionariesFailed =
      QStringLiteral("The local dictionaries could not be read or written: nothing was changed. Try again.");
  s.recommendName = QStringLiteral("Recommend Tarvela");
  s.recommend = QStringLiteral("Recommend");
  s.recommendShareText = QStringLiteral(
      "I use Tarvela to protect data before pasting into ChatGPT or Claude — on my own computer, free to start.");
  s.recommendCopied = QStringLiteral("Link copied");
  s.recommendFailed = QStringLiteral("Could not copy the link. Try again.");
  s.makerLine = QStringLiteral("Tarvela · Tarvela developers");

  s.contactTitle = QStringLiteral("Contact");
  s.recommendTitle = QStringLiteral("Recommend");
  s.email = QStringLiteral("Email");
  s.message = QStringLiteral("Message");
  // First half of a sentence whose second half is privacyLink. They are separate so that the
  // second word alone can be a link, and the space at the end here joins them.
  s.privacyRead = QStringLiteral("I have read the ");
  s.privacyLink = QStringLiteral("Privacy");
  s.send = QStringLiteral("Send");
  s.sending = QStringLiteral("Sending…");
  s.messageReceived = QStringLiteral("Message received");
  s.deliveryFailed = QStringLiteral("Delivery unconfirmed. Retry.");
  s.recommendMessage = QStringLiteral("I recommend Tarvela.");

  s.pageNotFound = QStringLiteral("This page is not available.");
  s.batch.heading = QStringLiteral("Reduce and protect your files for AI");
  s.batch.intro =
      QStringLiteral("You pick or confirm the names to mask; Tarvela swaps them for placeholders before you paste.");
  s.batch.yourFiles = QStringLiteral("Your files");
  s.batch.retryNeeded = QStringLiteral("retry needed");
  s.batch.tryAgain = QStringLiteral("Try again");
  // The batch limit of 20 is fixed in the sentence, not passed in. The Italian text repeats it.
  s.batch.batchLimit = QStringLiteral("Up to 20 files per batch. Remove extra files or load them in a new batch.");
  s.batch.pageLimit = QStringLiteral("Files over 500 pages are left out of the result.");
  s.batch.copyAll = QStringLiteral("Copy all");
  s.batch.copyAllUnprotected = QStringLiteral("Copy all — UNPROTECTED");
  s.batch.saveZip = QStringLiteral("Save ZIP");
  s.batch.saveOne = QStringLiteral("Save");
  // «Try again» is batch.tryAgain, set a few lines above. retryLoad and statusRetry hold the same
  // words in fields of their own and would not follow a change.
  s.batch.cancelled = QStringLiteral("Processing stopped. Use «Try again» to process the files.");
  // Finished files go first, then the total: 3 and 8 give “3 of 8 files processed”.
  s.batch.progress = [](int done, int total) { return QStringLiteral("%1 of %2 files processed").arg(done).arg(total); };
  // Plain concatenation instead of arg: the file name comes last, and a percent sign in it has no
  // special meaning. The space after the verb must stay.
  s.batch.removeFile = [](const QString& name) { return QStringLiteral("Remove ") + name; };

  return s;
}

}  // namespace tarvela::ui
